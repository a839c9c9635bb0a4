import { useState } from 'react';

import type { Bed, Crop } from '../../lib/shapes';
import { numberOf, optionalNumberOf } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { Button } from '../../widgets/Button';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Select } from '../../widgets/fields';
import { Modal } from '../../widgets/Modal';
import { NotesField } from '../../widgets/NotesField';
import { cropTitle } from '../garden/plannerChoices';

interface Props {
  open: boolean;
  onClose: () => void;
  year: number;
  crops: Crop[];
  beds: Bed[];
}

const series = {
  firstWeek: '10',
  lastWeek: '28',
  interval: '3',
  transplantOffset: '',
  harvestOffset: '55',
  harvestWindow: '14',
  quantity: '',
};
type Series = typeof series;

const presets: { label: string; values: Series }[] = [
  {
    label: 'Preset: lettuce every 3 wk',
    values: { firstWeek: '10', lastWeek: '30', interval: '3', transplantOffset: '28', harvestOffset: '55', harvestWindow: '10', quantity: '24' },
  },
  {
    label: 'Preset: radish every 2 wk',
    values: { firstWeek: '12', lastWeek: '36', interval: '2', transplantOffset: '', harvestOffset: '28', harvestWindow: '7', quantity: '80' },
  },
];

// The fields stay as last entered from one opening to the next; only the result box clears.
export function SuccessionTemplateDialog({ open, onClose, year, crops, beds }: Props) {
  const [cropChoice, setCropChoice] = useState<number | null>(null);
  const [bedId, setBedId] = useState<number | null>(null);
  const [values, setValues] = useState(series);
  const [notes, setNotes] = useState('');
  const cropId = cropChoice ?? crops[0]?.id ?? null;

  const apply = usePageWrite(
    'apply_succession_template',
    (crop: number) => ({
      payload: {
        crop_id: crop,
        year,
        bed_id: bedId,
        first_week: numberOf(values.firstWeek),
        last_week: numberOf(values.lastWeek),
        interval_weeks: numberOf(values.interval),
        transplant_offset_days: optionalNumberOf(values.transplantOffset),
        harvest_offset_days: numberOf(values.harvestOffset),
        harvest_window_days: numberOf(values.harvestWindow),
        quantity_per_planting: optionalNumberOf(values.quantity),
        notes,
      },
    }),
    { keysFor: () => ({ year }) },
  );

  const close = () => {
    apply.reset();
    onClose();
  };
  const set = (changes: Partial<Series>) => setValues((v) => ({ ...v, ...changes }));
  const numberField = (label: string, key: keyof Series, extra: { min?: number; max?: number; placeholder?: string } = {}) => (
    <FieldLabel label={label}>
      <Input type="number" {...extra} value={values[key]} onChange={(e) => set({ [key]: e.target.value })} />
    </FieldLabel>
  );
  const created = apply.data?.length;

  return (
    <Modal
      open={open}
      onClose={close}
      failure={apply.error}
      failureClassName="mb-3"
      title="Apply succession template"
      description="Generate repeating plantings at a fixed interval across the season."
      widthClass="max-w-2xl"
      footer={
        <>
          <Button size="sm" variant="ghost" onClick={close}>
            Close
          </Button>
          <Button size="sm" disabled={apply.isPending || cropId === null} onClick={() => cropId !== null && apply.mutate(cropId)}>
            {apply.isPending ? 'Applying…' : 'Generate plantings'}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        {apply.isSuccess && created !== undefined ? (
          <div className="rounded-md border border-primary/40 bg-primary/10 px-3 py-2 text-sm" role="status">
            {`Created ${created} planting${created === 1 ? '' : 's'}.`}
          </div>
        ) : null}
        <div className="flex flex-wrap gap-2">
          {presets.map((p) => (
            <Button key={p.label} size="sm" variant="outline" onClick={() => setValues(p.values)}>
              {p.label}
            </Button>
          ))}
        </div>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Crop">
            <Select value={cropId ?? ''} onChange={(e) => setCropChoice(Number(e.target.value))}>
              {crops.map((c) => (
                <option key={c.id} value={c.id}>
                  {cropTitle(c.name, c.variety)}
                </option>
              ))}
            </Select>
          </FieldLabel>
          <FieldLabel label="Bed (optional)">
            <Select value={bedId ?? ''} onChange={(e) => setBedId(e.target.value === '' ? null : Number(e.target.value))}>
              <option value="">— none —</option>
              {beds.map((b) => (
                <option key={b.id} value={b.id}>
                  {b.name}
                </option>
              ))}
            </Select>
          </FieldLabel>
        </div>
        <div className="grid grid-cols-3 gap-3">
          {numberField('First week', 'firstWeek', { min: 1, max: 52 })}
          {numberField('Last week', 'lastWeek', { min: 1, max: 52 })}
          {numberField('Interval (weeks)', 'interval', { min: 1 })}
        </div>
        <div className="grid grid-cols-3 gap-3">
          {numberField('Transplant offset (days)', 'transplantOffset', { placeholder: 'blank = direct sow' })}
          {numberField('Harvest offset (days)', 'harvestOffset')}
          {numberField('Harvest window (days)', 'harvestWindow')}
        </div>
        <div className="grid grid-cols-2 gap-3">{numberField('Qty per planting', 'quantity')}</div>
        <NotesField className="min-h-[56px]" value={notes} onChange={setNotes} />
      </div>
    </Modal>
  );
}
