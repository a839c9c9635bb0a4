import type { Crop, SeedPacket } from '../../lib/shapes';
import { numberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Select, Textarea } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { cropTitle } from './plannerChoices';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The packet to edit, or null for a new packet. */
  packet: SeedPacket | null;
  crops: readonly Crop[];
}

const units = ['packets', 'grams', 'oz', 'seeds'];

const fieldsOf = (packet: SeedPacket | null, crops: readonly Crop[]) => ({
  cropId: String(packet?.crop_id ?? crops[0]?.id ?? ''),
  source: packet?.source ?? '',
  purchaseDate: packet?.purchase_date ?? '',
  quantity: String(packet?.quantity_remaining ?? 1),
  unit: packet?.quantity_unit ?? 'packets',
  notes: packet?.viability_notes ?? '',
});

export function SeedPacketDialog({ open, onClose, packet, crops }: Props) {
  const [fields, update] = useDialogFields([packet, crops], () => fieldsOf(packet, crops));

  const save = usePageWrite(
    'upsert_seed_packet',
    () => ({
      payload: {
        id: packet?.id ?? null,
        crop_id: Number(fields.cropId),
        source: fields.source,
        purchase_date: fields.purchaseDate || null,
        quantity_remaining: numberOf(fields.quantity),
        quantity_unit: fields.unit,
        viability_notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={packet ? 'Edit seed packet' : 'Add seed packet'}
      save={save}
      canSave={fields.cropId !== ''}
      keepsFailure
      widthClass="max-w-xl"
    >
      <div className="flex flex-col gap-3">
        <FieldLabel label="Crop">
          <Select value={fields.cropId} onChange={(e) => update({ cropId: e.target.value })}>
            {crops.map((c) => (
              <option key={c.id} value={c.id}>
                {cropTitle(c.name, c.variety)}
              </option>
            ))}
          </Select>
        </FieldLabel>
        {/* Source's placeholder takes 262 px: half of the usual dialog's row leaves it 203. */}
        <div className="grid grid-cols-[3fr_2fr] gap-3">
          <FieldLabel label="Source">
            <Input
              placeholder="e.g. Johnny's, Baker Creek, saved seed"
              value={fields.source}
              onChange={(e) => update({ source: e.target.value })}
            />
          </FieldLabel>
          <FieldLabel label="Purchase date">
            <Input type="date" value={fields.purchaseDate} onChange={(e) => update({ purchaseDate: e.target.value })} />
          </FieldLabel>
        </div>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Quantity remaining">
            <Input
              type="number"
              step={0.5}
              min={0}
              value={fields.quantity}
              onChange={(e) => update({ quantity: e.target.value })}
            />
          </FieldLabel>
          <FieldLabel label="Unit">
            <Select value={fields.unit} onChange={(e) => update({ unit: e.target.value })}>
              {units.map((u) => (
                <option key={u} value={u}>
                  {u}
                </option>
              ))}
            </Select>
          </FieldLabel>
        </div>
        <FieldLabel label="Viability notes">
          <Textarea
            className="min-h-[72px]"
            placeholder="Germination test results, storage conditions…"
            value={fields.notes}
            onChange={(e) => update({ notes: e.target.value })}
          />
        </FieldLabel>
      </div>
    </FormDialog>
  );
}
