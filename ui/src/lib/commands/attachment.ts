import type { CommandArgs } from '../generated/commands';
import { invokeCommand } from '../invoke';

/** The attachment's owner and the absolute path of the file to attach. */
export const uploadAttachment = (upload: CommandArgs['upload_attachment']) => invokeCommand('upload_attachment', upload);
/** Oldest first. */
export const listAttachments = (entityType: string, entityId: number) =>
  invokeCommand('list_attachments', { entityType, entityId });
export const deleteAttachment = (id: number) => invokeCommand('delete_attachment', { id });
