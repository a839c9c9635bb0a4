import { todayUtcIsoDate } from '../../lib/dates';
import type { FinancialTransaction } from '../../lib/shapes';
import { numberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { ChoiceField } from '../../widgets/ChoiceField';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Select } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';
import { financeCategoryOptions, paymentMethods } from './vocabulary';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The transaction to edit, or null for a new one. */
  record: FinancialTransaction | null;
}

const directions = [
  { value: 'out', label: 'Outgoing (expense)' },
  { value: 'in', label: 'Incoming (income)' },
];

const fieldsOf = (record: FinancialTransaction | null) => ({
  // The day the core stamps: the UTC day, which in the evening west of UTC is already tomorrow.
  date: record?.date ?? todayUtcIsoDate(),
  amount: String(record?.amount ?? 0),
  direction: record?.direction === 'in' ? 'in' : 'out',
  // A category or method outside the choices is kept, so that saving untouched sends it back.
  category: record?.category ?? 'supplies',
  description: record?.description ?? '',
  paymentMethod: record?.payment_method ?? 'credit',
  notes: record?.notes ?? '',
});

export function TransactionDialog({ open, onClose, record }: Props) {
  const [fields, update] = useDialogFields([open, record], () => fieldsOf(record));
  const amount = numberOf(fields.amount);

  const save = usePageWrite(
    'upsert_financial_transaction',
    () => ({
      payload: {
        id: record?.id ?? null,
        date: fields.date,
        amount,
        category: fields.category,
        description: fields.description,
        payment_method: fields.paymentMethod,
        direction: fields.direction,
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_financial_transaction', (id: number) => ({ id }), { onStored: onClose });

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={record ? 'Edit transaction' : 'New transaction'}
      save={save}
      canSave={amount >= 0}
      deletion={record ? { write: remove, id: record.id, confirm: 'Delete this transaction?' } : undefined}
    >
      <div className="flex flex-col gap-3">
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Date">
            <Input type="date" value={fields.date} onChange={(e) => update({ date: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Amount ($)">
            <Input type="number" step={0.01} min={0} value={fields.amount} onChange={(e) => update({ amount: e.target.value })} />
          </FieldLabel>
        </div>
        <div className="grid grid-cols-2 gap-3">
          <ChoiceField label="Direction" value={fields.direction} choices={directions} onChange={(direction) => update({ direction })} />
          <ChoiceField label="Category" value={fields.category} choices={financeCategoryOptions} onChange={(category) => update({ category })} />
        </div>
        <FieldLabel label="Description">
          <Input placeholder="What was this for?" value={fields.description} onChange={(e) => update({ description: e.target.value })} />
        </FieldLabel>
        <FieldLabel label="Payment method">
          <Select value={fields.paymentMethod} onChange={(e) => update({ paymentMethod: e.target.value })}>
            {paymentMethods.map((m) => (
              <option key={m} value={m}>
                {m}
              </option>
            ))}
          </Select>
        </FieldLabel>
        <NotesField className="min-h-[60px]" value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
