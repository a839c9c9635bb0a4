import type { MaintenanceMaterial } from '../../lib/shapes';
import { textBinding, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Select } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';
import { AttachmentsPanel } from '../attachments/AttachmentsPanel';
import { ChoiceField } from '../../widgets/ChoiceField';
import { projectIdOf, ProjectOptions, useProjectChoices } from './ProjectOptions';
import { materialTypes } from './vocabulary';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The material to edit, or null for a new one. */
  editing: MaintenanceMaterial | null;
}

const fieldsOf = (material: MaintenanceMaterial | null) => ({
  name: material?.name ?? '',
  type: material?.type ?? 'paint',
  brand: material?.brand ?? '',
  sku: material?.sku ?? '',
  colorOrSpec: material?.color_or_spec ?? '',
  locationUsed: material?.location_used ?? '',
  vendor: material?.vendor ?? '',
  purchaseDate: material?.purchase_date ?? '',
  projectId: String(material?.project_id ?? ''),
  notes: material?.notes ?? '',
});

export function MaterialDialog({ open, onClose, editing }: Props) {
  const [fields, update] = useDialogFields([open, editing], () => fieldsOf(editing));
  const projects = useProjectChoices(open);

  const save = usePageWrite(
    'upsert_maintenance_material',
    () => ({
      payload: {
        id: editing?.id ?? null,
        name: fields.name,
        type: fields.type,
        brand: fields.brand,
        sku: fields.sku,
        color_or_spec: fields.colorOrSpec,
        location_used: fields.locationUsed,
        purchase_date: fields.purchaseDate || null,
        vendor: fields.vendor,
        project_id: projectIdOf(fields.projectId),
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_maintenance_material', (id: number) => ({ id }), { onStored: onClose });

  const text = textBinding(fields, update);

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={editing ? 'Edit material/supply' : 'Add material/supply'}
      widthClass="max-w-[36rem]"
      save={save}
      canSave={fields.name.trim() !== ''}
      deletion={editing ? { write: remove, id: editing.id, confirm: `Delete "${editing.name}"?` } : undefined}
    >
      <div className="flex flex-col gap-3">
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Name">
            <Input {...text('name')} />
          </FieldLabel>
          <ChoiceField label="Type" value={fields.type} choices={materialTypes} onChange={(type) => update({ type })} />
        </div>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Brand">
            <Input {...text('brand')} />
          </FieldLabel>
          <FieldLabel label="SKU / part #">
            <Input {...text('sku')} />
          </FieldLabel>
        </div>
        <FieldLabel label="Color / specification">
          <Input placeholder={'"Behr Stonefield Gray", "14x1in screws, stainless"…'} {...text('colorOrSpec')} />
        </FieldLabel>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Location used (room/area)">
            <Input {...text('locationUsed')} />
          </FieldLabel>
          <FieldLabel label="Vendor">
            <Input {...text('vendor')} />
          </FieldLabel>
        </div>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Purchase date">
            <Input type="date" value={fields.purchaseDate} onChange={(e) => update({ purchaseDate: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Project (optional)">
            <Select value={fields.projectId} onChange={(e) => update({ projectId: e.target.value })}>
              <ProjectOptions projects={projects} />
            </Select>
          </FieldLabel>
        </div>
        <NotesField value={fields.notes} onChange={(notes) => update({ notes })} />
        {editing ? (
          <div className="flex flex-col gap-2 border-t pt-3">
            <span className="text-sm font-medium">Receipt</span>
            <AttachmentsPanel entityType="maintenance_material" entityId={editing.id} />
          </div>
        ) : null}
      </div>
    </FormDialog>
  );
}
