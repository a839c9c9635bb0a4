import { useId } from 'react';

import type { Bed, GarlicRecord } from '../../lib/shapes';
import { numberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Select } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';
import { garlicGrades } from './garlicCharts';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The record to edit, or null for a new record. */
  record: GarlicRecord | null;
  beds: readonly Bed[];
}

const varietySuggestions = ['Music', 'German Red', 'Chesnok Red', 'Purple Glazer', 'Spanish Roja'];

type Grades = Record<(typeof garlicGrades)[number], string>;

function fieldsOf(record: GarlicRecord | null) {
  const grades = Object.fromEntries(
    garlicGrades.map((g) => [g, String(record?.size_grade_distribution[g] ?? 0)]),
  ) as Grades;
  return {
    year: String(record?.year ?? new Date().getFullYear()),
    variety: record?.variety ?? 'Music',
    cloves: String(record?.cloves_planted ?? 0),
    bedId: record?.bed_id?.toString() ?? '',
    plantingDate: record?.planting_date ?? '',
    harvestDate: record?.harvest_date ?? '',
    harvestLbs: String(record?.harvest_weight_lbs ?? 0),
    curedLbs: String(record?.cured_weight_lbs ?? 0),
    replant: String(record?.replant_cloves ?? 0),
    grades,
    notes: record?.notes ?? '',
  };
}

export function GarlicRecordDialog({ open, onClose, record, beds }: Props) {
  const suggestionsId = useId();
  const [fields, update] = useDialogFields([record], () => fieldsOf(record));

  const save = usePageWrite(
    'upsert_garlic_record',
    () => ({
      payload: {
        id: record?.id ?? null,
        year: numberOf(fields.year),
        variety: fields.variety.trim(),
        cloves_planted: Math.round(numberOf(fields.cloves)),
        planting_date: fields.plantingDate || null,
        bed_id: fields.bedId === '' ? null : Number(fields.bedId),
        harvest_date: fields.harvestDate || null,
        harvest_weight_lbs: numberOf(fields.harvestLbs),
        cured_weight_lbs: numberOf(fields.curedLbs),
        replant_cloves: Math.round(numberOf(fields.replant)),
        size_grade_distribution: Object.fromEntries(
          garlicGrades.map((g) => [g, numberOf(fields.grades[g])] as const).filter(([, count]) => count > 0),
        ),
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );

  const numberField = (label: string, key: 'year' | 'cloves' | 'harvestLbs' | 'curedLbs' | 'replant', step?: number) => (
    <FieldLabel label={label}>
      <Input type="number" step={step} value={fields[key]} onChange={(e) => update({ [key]: e.target.value })} />
    </FieldLabel>
  );

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={record ? `Edit ${record.year} ${record.variety}` : 'New Garlic Record'}
      description="Harvest weights and size grades for a single variety-year."
      widthClass="max-w-2xl"
      save={save}
      canSave={fields.variety.trim() !== ''}
      saveLabel="Save record"
      keepsFailure
    >
      <div className="flex flex-col gap-4">
        <div className="grid grid-cols-2 gap-3">
          {numberField('Year', 'year')}
          <FieldLabel label="Variety">
            <Input
              list={suggestionsId}
              placeholder="e.g. Music, German Red"
              value={fields.variety}
              onChange={(e) => update({ variety: e.target.value })}
            />
            <datalist id={suggestionsId}>
              {varietySuggestions.map((v) => (
                <option key={v} value={v} />
              ))}
            </datalist>
          </FieldLabel>
          {numberField('Cloves planted', 'cloves')}
          <FieldLabel label="Bed">
            <Select value={fields.bedId} onChange={(e) => update({ bedId: e.target.value })}>
              <option value="">— none —</option>
              {beds.map((b) => (
                <option key={b.id} value={b.id}>
                  {b.name}
                </option>
              ))}
            </Select>
          </FieldLabel>
          <FieldLabel label="Planting date">
            <Input type="date" value={fields.plantingDate} onChange={(e) => update({ plantingDate: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Harvest date">
            <Input type="date" value={fields.harvestDate} onChange={(e) => update({ harvestDate: e.target.value })} />
          </FieldLabel>
          {numberField('Harvest weight (lbs)', 'harvestLbs', 0.1)}
          {numberField('Cured weight (lbs)', 'curedLbs', 0.1)}
          {numberField('Replant cloves set aside', 'replant')}
        </div>
        <div className="flex flex-col gap-2">
          <h3 className="text-sm font-medium">Size grade distribution</h3>
          <div className="grid grid-cols-6 gap-2">
            {garlicGrades.map((grade) => (
              <FieldLabel key={grade} label={grade}>
                <Input
                  type="number"
                  className="h-8 px-2"
                  value={fields.grades[grade]}
                  onChange={(e) => update({ grades: { ...fields.grades, [grade]: e.target.value } })}
                />
              </FieldLabel>
            ))}
          </div>
        </div>
        <NotesField
          className="min-h-[80px]"
          placeholder="Curing notes, weather, observations…"
          value={fields.notes}
          onChange={(notes) => update({ notes })}
        />
      </div>
    </FormDialog>
  );
}
