import { useDraggable } from '@dnd-kit/core';
import { memo } from 'react';

import { textOnFill } from '../../lib/contrast';
import type { Planting } from '../../lib/shapes';
import { cropTitle } from './plannerChoices';

export interface PlantingDrag {
  kind: 'planting';
  planting: Planting;
}

// The text is white where white reads on the crop's colour and black where it does not (white on
// the palette's greens and yellows was 1.9 to 3.7 : 1); the variety is told apart by its weight
// rather than a lighter tint, which no fill leaves room for.
// A season's map draws hundreds of these: their classes are written out rather than merged on every
// render, and the removal is the page's one write rather than one for every chip.
const chipClasses =
  'flex max-w-full min-w-0 cursor-grab touch-none items-center gap-1 rounded px-1.5 py-0.5 text-xs shadow-edge select-none';

export const PlantingChip = memo(function PlantingChip({ planting, onRemove }: { planting: Planting; onRemove: (planting: Planting) => void }) {
  const drag: PlantingDrag = { kind: 'planting', planting };
  const { setNodeRef, listeners, attributes, isDragging } = useDraggable({ id: `planting-${planting.id}`, data: drag });
  const title = cropTitle(planting.crop_name, planting.crop_variety);

  return (
    <div
      ref={setNodeRef}
      {...attributes}
      {...listeners}
      title={`${title} · right-click to remove`}
      onContextMenu={(event) => {
        event.preventDefault();
        if (window.confirm(`Remove ${title} from plan?`)) onRemove(planting);
      }}
      className={isDragging ? `${chipClasses} opacity-40` : chipClasses}
      style={{ backgroundColor: planting.crop_color, color: textOnFill(planting.crop_color) }}
    >
      <span className="truncate font-medium">{planting.crop_name}</span>
      {planting.crop_variety !== '' ? <span className="truncate">· {planting.crop_variety}</span> : null}
    </div>
  );
});
