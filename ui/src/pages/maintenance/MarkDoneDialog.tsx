import type { AnnualMaintenance } from '../../lib/shapes';
import { numberOf } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';

interface Props {
  /** The job whose completion is recorded; null while closed. */
  job: AnnualMaintenance | null;
  cost: string;
  notes: string;
  onChange: (changes: { cost?: string; notes?: string }) => void;
  onClose: () => void;
  onRecorded: () => void;
}

export function MarkDoneDialog({ job, cost, notes, onChange, onClose, onRecorded }: Props) {
  const record = usePageWrite(
    'complete_annual_maintenance',
    (id: number) => ({ id, cost: numberOf(cost), notes }),
    { onStored: onRecorded },
  );

  return (
    <FormDialog
      open={job !== null}
      onClose={onClose}
      title={`Mark "${job?.name ?? ''}" done`}
      description="Stamps today, advances next-due, and logs this as a completed Maintenance Task."
      widthClass="max-w-md"
      save={{ ...record, mutate: () => job && record.mutate(job.id) }}
      canSave
      saveLabel="Record completion"
    >
      <div className="flex flex-col gap-3">
        <FieldLabel label="Cost ($)">
          <Input type="number" step={0.01} min={0} value={cost} onChange={(e) => onChange({ cost: e.target.value })} />
        </FieldLabel>
        <NotesField value={notes} onChange={(notes) => onChange({ notes })} />
      </div>
    </FormDialog>
  );
}
