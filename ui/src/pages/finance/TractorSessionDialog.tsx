import { todayUtcIsoDate } from '../../lib/dates';
import type { TractorSession } from '../../lib/shapes';
import { numberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { NotesField } from '../../widgets/NotesField';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The session to edit, or null for a new one. */
  session: TractorSession | null;
  /** The meter's reading now: where a new session starts and ends. */
  currentHours: number;
}

const fieldsOf = (session: TractorSession | null, currentHours: number) => ({
  date: session?.date ?? todayUtcIsoDate(),
  hoursStart: String(session?.hours_start ?? currentHours),
  hoursEnd: String(session?.hours_end ?? currentHours),
  activity: session?.activity ?? '',
  fuel: String(session?.fuel_added_gal ?? 0),
  implementsUsed: session?.implements_used ?? '',
  notes: session?.notes ?? '',
});

export function TractorSessionDialog({ open, onClose, session, currentHours }: Props) {
  const [fields, update] = useDialogFields([open, session], () => fieldsOf(session, currentHours));
  const hoursStart = numberOf(fields.hoursStart);
  const hoursEnd = numberOf(fields.hoursEnd);

  const save = usePageWrite(
    'upsert_tractor_session',
    () => ({
      payload: {
        id: session?.id ?? null,
        date: fields.date,
        hours_start: hoursStart,
        hours_end: hoursEnd,
        activity: fields.activity,
        fuel_added_gal: numberOf(fields.fuel),
        implements_used: fields.implementsUsed,
        notes: fields.notes,
      },
    }),
    { onStored: onClose },
  );
  const remove = usePageWrite('delete_tractor_session', (id: number) => ({ id }), { onStored: onClose });

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={session ? 'Edit session' : 'New session'}
      save={save}
      canSave={hoursEnd >= hoursStart}
      deletion={session ? { write: remove, id: session.id, confirm: 'Delete this session?' } : undefined}
    >
      <div className="flex flex-col gap-3">
        <div className="grid grid-cols-3 gap-3">
          <FieldLabel label="Date">
            <Input type="date" value={fields.date} onChange={(e) => update({ date: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Hours start">
            <Input type="number" step={0.1} min={0} value={fields.hoursStart} onChange={(e) => update({ hoursStart: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Hours end">
            <Input type="number" step={0.1} min={0} value={fields.hoursEnd} onChange={(e) => update({ hoursEnd: e.target.value })} />
          </FieldLabel>
        </div>
        <FieldLabel label="Activity">
          <Input placeholder="Mowing, brush hog, snow clearing…" value={fields.activity} onChange={(e) => update({ activity: e.target.value })} />
        </FieldLabel>
        <div className="grid grid-cols-2 gap-3">
          <FieldLabel label="Fuel added (gal)">
            <Input type="number" step={0.1} min={0} value={fields.fuel} onChange={(e) => update({ fuel: e.target.value })} />
          </FieldLabel>
          <FieldLabel label="Implements used">
            <Input
              placeholder="FEL, brush hog, box blade…"
              value={fields.implementsUsed}
              onChange={(e) => update({ implementsUsed: e.target.value })}
            />
          </FieldLabel>
        </div>
        <NotesField className="min-h-[60px]" value={fields.notes} onChange={(notes) => update({ notes })} />
      </div>
    </FormDialog>
  );
}
