import { invokeCommand } from '../invoke';

/** Oldest first. */
export const listAttachments = (entityType: string, entityId: number) =>
  invokeCommand('list_attachments', { entityType, entityId });
