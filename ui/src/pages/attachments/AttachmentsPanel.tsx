import { useQuery } from '@tanstack/react-query';
import { ImagePlus, Loader2, Trash2 } from 'lucide-react';
import { useRef, useState } from 'react';

import { confirmed } from '../../lib/confirmed';
import { errorMessage } from '../../lib/errors';
import { attachmentsQuery } from '../../lib/queries/attachment';
import type { Attachment } from '../../lib/shapes';
import { openDialog } from '../../lib/shellServices';
import { assetUrl } from '../../lib/transport';
import { usePageWrite, usePageWriteRunning } from '../../lib/usePageWrite';
import { Button } from '../../widgets/Button';
import { ErrorLine } from '../../widgets/ErrorLine';

export interface AttachmentsPanelProps {
  /** The owner kind, e.g. "journal_entry". */
  entityType: string;
  /** The owner's id; null while the record has not been saved. */
  entityId: number | null;
}

const imageFilter = { name: 'Images', extensions: ['jpg', 'jpeg', 'png', 'gif', 'webp'] };

function PhotoTile({ attachment, onDelete }: { attachment: Attachment; onDelete: () => void }) {
  const name = attachment.original_filename;
  return (
    <div className="group relative aspect-square overflow-hidden rounded-md border bg-muted">
      <img
        src={assetUrl(attachment.thumbnail_path ?? attachment.file_path)}
        alt={name}
        loading="lazy"
        className="size-full object-cover"
      />
      <div className="absolute inset-x-0 bottom-0 truncate bg-background/80 p-1.5 text-[0.65rem] text-muted-foreground">
        {name}
      </div>
      <button
        type="button"
        aria-label={`Delete ${name}`}
        onClick={onDelete}
        className="absolute top-1.5 right-1.5 flex size-6 items-center justify-center rounded-md bg-black/60 text-white opacity-0 transition-opacity group-hover:opacity-100 focus-visible:opacity-100"
      >
        <Trash2 className="size-3.5" />
      </button>
    </div>
  );
}

export function AttachmentsPanel({ entityType, entityId }: AttachmentsPanelProps) {
  const [pickFailure, setPickFailure] = useState<string | null>(null);

  // The owner as it is when an upload starts, which is after the picker has closed.
  const owner = useRef(entityId);
  owner.current = entityId;

  const list = useQuery(attachmentsQuery(entityType, entityId));

  // One file after another, each waiting for the previous reply: the first failure ends the
  // sequence, and the files stored before it stay.
  const upload = usePageWriteRunning(
    'upload_attachment',
    async (paths: string[], send) => {
      const id = owner.current;
      if (id === null) throw new Error('Save the entry before adding photos.');
      for (const sourcePath of paths) await send({ entityType, entityId: id, sourcePath });
      return id;
    },
    { keysFor: (id) => ({ entityType, entityId: id }), untilReloaded: true },
  );

  const remove = usePageWrite('delete_attachment', (attachment: Attachment) => ({ id: attachment.id }), {
    keysFor: (_nothing, attachment) => ({ entityType: attachment.entity_type, entityId: attachment.entity_id }),
  });

  if (entityId === null) {
    return (
      <div className="rounded-md border border-dashed p-4 text-sm text-muted-foreground">
        Save the entry to enable photo attachments.
      </div>
    );
  }

  const addPhotos = async () => {
    let picked: string | string[] | null;
    try {
      picked = await openDialog({ directory: false, multiple: true, filters: [imageFilter] });
    } catch (failure) {
      setPickFailure(errorMessage(failure));
      return;
    }
    const paths = picked === null ? [] : Array.isArray(picked) ? picked : [picked];
    if (paths.length === 0) return;
    setPickFailure(null);
    upload.mutate(paths);
  };

  const confirmRemove = (attachment: Attachment) => {
    if (confirmed(`Remove "${attachment.original_filename}"?`)) remove.mutate(attachment);
  };

  const attachments = list.data;

  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <span className="text-sm font-medium">Photos</span>
        <Button size="sm" variant="outline" type="button" disabled={upload.isPending} onClick={addPhotos}>
          {upload.isPending ? <Loader2 className="size-4 animate-spin" /> : <ImagePlus className="size-4" />}
          Add photos
        </Button>
      </div>
      <ErrorLine className="text-xs" error={upload.error ?? pickFailure} />
      {list.isSuccess && attachments?.length === 0 ? (
        <p className="text-xs text-muted-foreground">No photos attached to this entry yet.</p>
      ) : null}
      {list.isSuccess && attachments && attachments.length > 0 ? (
        <div className="grid grid-cols-2 gap-3 sm:grid-cols-3 md:grid-cols-4">
          {attachments.map((attachment) => (
            <PhotoTile key={attachment.id} attachment={attachment} onDelete={() => confirmRemove(attachment)} />
          ))}
        </div>
      ) : null}
    </div>
  );
}
