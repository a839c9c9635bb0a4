import { todayUtcIsoDate } from '../../lib/dates';
import type { BarterExchange } from '../../lib/shapes';
import { textBinding, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The exchange to edit, or null for a new one. */
  exchange: BarterExchange | null;
}

const fieldsOf = (exchange: BarterExchange | null) => ({
  date: exchange?.date ?? todayUtcIsoDate(),
  counterparty: exchange?.counterparty ?? '',
  given_item: exchange?.given_item ?? '',
  given_quantity: exchange?.given_quantity ?? '',
  received_item: exchange?.received_item ?? '',
  received_value: exchange?.received_value ?? '',
  notes: exchange?.notes ?? '',
});

export function BarterExchangeDialog({ open, onClose, exchange }: Props) {
  const [fields, update] = useDialogFields([open, exchange], () => fieldsOf(exchange));
  const save = usePageWrite('upsert_barter_exchange', () => ({ payload: { id: exchange?.id ?? null, ...fields } }), {
    onStored: onClose,
  });
  const text = textBinding(fields, update);

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={exchange ? 'Edit exchange' : 'New exchange'}
      description="Record a swap with a neighbor or friend."
      save={save}
      canSave={fields.counterparty.trim() !== ''}
    >
      <div className="flex flex-col gap-3">
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Date">
            <Input type="date" {...text('date')} />
          </FieldLabel>
          <FieldLabel label="Counterparty">
            <Input placeholder="Neighbor's name" {...text('counterparty')} />
          </FieldLabel>
        </div>
        <Card>
          <CardHeader className="p-4 pb-2">
            <CardTitle className="text-sm">Given</CardTitle>
            <CardDescription>What you traded away</CardDescription>
          </CardHeader>
          <CardContent className="grid grid-cols-2 gap-3 p-4 pt-0">
            <FieldLabel label="Item">
              <Input {...text('given_item')} />
            </FieldLabel>
            <FieldLabel label="Quantity">
              <Input placeholder="5 lbs, 1 dozen eggs…" {...text('given_quantity')} />
            </FieldLabel>
          </CardContent>
        </Card>
        <Card>
          <CardHeader className="p-4 pb-2">
            <CardTitle className="text-sm">Received</CardTitle>
            <CardDescription>What you got in return</CardDescription>
          </CardHeader>
          <CardContent className="grid grid-cols-2 gap-3 p-4 pt-0">
            <FieldLabel label="Item">
              <Input {...text('received_item')} />
            </FieldLabel>
            <FieldLabel label="Quantity / value">
              <Input placeholder={'10 lbs, "equivalent value"…'} {...text('received_value')} />
            </FieldLabel>
          </CardContent>
        </Card>
        <NotesField className="min-h-[60px]" value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
