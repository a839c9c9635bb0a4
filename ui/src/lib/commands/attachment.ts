import { z } from 'zod';

import { invokeCommand } from '../invoke';
import { Attachment, nothing } from '../shapes';

export interface AttachmentUpload {
  entityType: string;
  entityId: number;
  /** Absolute path of the file to attach. */
  sourcePath: string;
}

export const uploadAttachment = ({ entityType, entityId, sourcePath }: AttachmentUpload) =>
  invokeCommand('upload_attachment', { entityType, entityId, sourcePath }, Attachment);

/** Oldest first. */
export const listAttachments = (entityType: string, entityId: number) =>
  invokeCommand('list_attachments', { entityType, entityId }, z.array(Attachment));

export const deleteAttachment = (id: number) => invokeCommand('delete_attachment', { id }, nothing);
