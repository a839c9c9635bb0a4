import { useDraggable } from '@dnd-kit/core';

import { mergeClassNames } from '../../lib/classNames';
import type { Crop } from '../../lib/shapes';

export interface CropDrag {
  kind: 'crop';
  crop: Crop;
}

export function CropChip({ crop }: { crop: Crop }) {
  const drag: CropDrag = { kind: 'crop', crop };
  const { setNodeRef, listeners, attributes, isDragging } = useDraggable({ id: `crop-${crop.id}`, data: drag });
  return (
    <div
      ref={setNodeRef}
      {...attributes}
      {...listeners}
      className={mergeClassNames(
        'flex min-w-0 flex-1 cursor-grab touch-none items-center gap-2 rounded-md border bg-card px-2 py-1.5 select-none hover:border-primary',
        // Outlined rather than faded while lifted, which would take its text below 4.5 : 1.
        isDragging && 'border-dashed border-primary',
      )}
    >
      <span className="size-2.5 shrink-0 rounded-full" style={{ backgroundColor: crop.color }} />
      <span className="min-w-0">
        <span className="block truncate text-sm font-medium">{crop.name}</span>
        {crop.variety !== '' ? <span className="block truncate text-xs text-muted-foreground">{crop.variety}</span> : null}
      </span>
    </div>
  );
}
