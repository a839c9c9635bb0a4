import type { FinancialGoal } from '../../lib/shapes';
import { numberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { ChoiceField } from '../../widgets/ChoiceField';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';
import { financeCategoryOptions } from './vocabulary';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The goal to edit, or null for a new one. */
  goal: FinancialGoal | null;
}

const goalKinds = [
  { value: 'savings', label: 'Savings target' },
  { value: 'spend-cap', label: 'Spending cap' },
];

const fieldsOf = (goal: FinancialGoal | null) => ({
  name: goal?.name ?? '',
  kind: goal?.kind === 'spend-cap' ? 'spend-cap' : 'savings',
  category: goal?.category ?? 'supplies',
  targetAmount: String(goal?.target_amount ?? 1000),
  targetDate: goal?.target_date ?? '',
  progressAmount: String(goal?.progress_amount ?? 0),
  notes: goal?.notes ?? '',
});

export function FinancialGoalDialog({ open, onClose, goal }: Props) {
  const [fields, update] = useDialogFields([open, goal], () => fieldsOf(goal));

  const save = usePageWrite(
    'upsert_financial_goal',
    () => ({
      payload: {
        id: goal?.id ?? null,
        name: fields.name,
        category: fields.category,
        kind: fields.kind,
        target_amount: numberOf(fields.targetAmount),
        target_date: fields.targetDate === '' ? null : fields.targetDate,
        progress_amount: numberOf(fields.progressAmount),
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={goal ? 'Edit financial goal' : 'New financial goal'}
      save={save}
      canSave={fields.name.trim() !== ''}
    >
      <div className="flex flex-col gap-3">
        <FieldLabel label="Name">
          <Input value={fields.name} onChange={(e) => update({ name: e.target.value })} />
        </FieldLabel>
        <div className="grid grid-cols-2 gap-3">
          <ChoiceField label="Kind" value={fields.kind} choices={goalKinds} onChange={(kind) => update({ kind })} />
          <ChoiceField label="Category" value={fields.category} choices={financeCategoryOptions} onChange={(category) => update({ category })} />
        </div>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Target amount ($)">
            <Input type="number" min={0} step={0.01} value={fields.targetAmount} onChange={(e) => update({ targetAmount: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Target date">
            <Input type="date" value={fields.targetDate} onChange={(e) => update({ targetDate: e.target.value })} />
          </FieldLabel>
        </div>
        <FieldLabel label="Progress amount ($)">
          <Input type="number" min={0} step={0.01} value={fields.progressAmount} onChange={(e) => update({ progressAmount: e.target.value })} />
        </FieldLabel>
        <NotesField className="min-h-[60px]" value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
