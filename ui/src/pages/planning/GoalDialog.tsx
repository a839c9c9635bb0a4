import type { AnnualGoal } from '../../lib/shapes';
import { useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Select } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';
import { goalCategoryLabels, goalCategoryOptions } from './goalVocabulary';

interface Props {
  open: boolean;
  onClose: () => void;
  year: number;
  /** The goal to edit, or null for a new goal. */
  editing: AnnualGoal | null;
}

const fieldsOf = (goal: AnnualGoal | null, year: number) => ({
  description: goal?.description ?? '',
  category: goal?.category ?? 'garden',
  targetDate: goal ? (goal.target_date ?? '') : `${year}-12-31`,
  progress: goal?.progress_percent ?? 0,
  notes: goal?.notes ?? '',
});

export function GoalDialog({ open, onClose, year, editing }: Props) {
  const [fields, update] = useDialogFields([open, editing, year], () => fieldsOf(editing, year));

  const save = usePageWrite(
    'upsert_annual_goal',
    () => ({
      payload: {
        id: editing?.id ?? null,
        year,
        description: fields.description,
        category: fields.category,
        target_date: fields.targetDate || null,
        progress_percent: fields.progress,
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_annual_goal', (id: number) => ({ id }), { onStored: onClose });

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={editing ? 'Edit goal' : 'New goal'}
      widthClass="max-w-lg"
      save={save}
      canSave={fields.description.trim() !== ''}
      deletion={editing ? { write: remove, id: editing.id, confirm: 'Delete this goal?' } : undefined}
    >
      <div className="flex flex-col gap-3">
        <FieldLabel label="Description">
          <Input
            placeholder="What do you want to get done this year?"
            value={fields.description}
            onChange={(e) => update({ description: e.target.value })}
          />
        </FieldLabel>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Category">
            <Select value={fields.category} onChange={(e) => update({ category: e.target.value })}>
              {goalCategoryOptions.map((c) => (
                <option key={c} value={c}>
                  {goalCategoryLabels[c]}
                </option>
              ))}
            </Select>
          </FieldLabel>
          <FieldLabel label="Target date">
            <Input type="date" value={fields.targetDate} onChange={(e) => update({ targetDate: e.target.value })} />
          </FieldLabel>
        </div>
        <FieldLabel label={`Progress · ${fields.progress}%`}>
          <input
            type="range"
            min={0}
            max={100}
            step={5}
            value={fields.progress}
            onChange={(e) => update({ progress: Number(e.target.value) })}
            className="w-full accent-primary"
          />
        </FieldLabel>
        <NotesField value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
