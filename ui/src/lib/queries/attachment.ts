import { queryOptions } from '@tanstack/react-query';

import { invokeCommand } from '../invoke';
import { queryKeys } from '../queryKeys';

/** An owner's attachments; a record that is not saved yet (no id) has no key of its own and is never read. */
export const attachmentsQuery = (entityType: string, entityId: number | null) =>
  queryOptions({
    queryKey: queryKeys.attachments(entityType, entityId ?? 0),
    queryFn: () => invokeCommand('list_attachments', { entityType, entityId: entityId! }),
    enabled: entityId !== null,
  });
