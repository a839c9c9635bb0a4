import { commandQuery } from './commandQuery';

/** An owner's attachments; a record that is not saved yet (no id) has no key of its own and is never read. */
export const attachmentsQuery = (entityType: string, entityId: number | null) => ({
  ...commandQuery('list_attachments', { entityType, entityId: entityId ?? 0 }),
  enabled: entityId !== null,
});
