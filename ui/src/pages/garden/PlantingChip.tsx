import { useDraggable } from '@dnd-kit/core';
import { memo, useEffect, useRef, type KeyboardEvent } from 'react';

import { confirmed } from '../../lib/confirmed';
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

// A lifted chip is outlined rather than faded (at 40 % opacity its text fell to 2.6 : 1); the
// ground keeps its light colours in the dark scheme too, so the outline stays dark.
const liftedChip = 'outline-2 outline-offset-1 outline-dashed outline-neutral-900';

export const PlantingChip = memo(function PlantingChip({ planting, onRemove }: { planting: Planting; onRemove: (planting: Planting) => void }) {
  const drag: PlantingDrag = { kind: 'planting', planting };
  const { setNodeRef, listeners, attributes, isDragging } = useDraggable({ id: `planting-${planting.id}`, data: drag });
  const title = cropTitle(planting.crop_name, planting.crop_variety);
  // Where the keyboard's focus goes once a chip removed by Delete has gone: the next chip of its
  // bed, else the one before, else the page.
  const focusAfterRemoval = useRef<HTMLElement | null>(null);
  useEffect(
    () => () => {
      const next = focusAfterRemoval.current;
      if (next && (document.activeElement === document.body || document.activeElement === null)) next.focus();
    },
    [],
  );
  const askRemoval = () => confirmed(`Remove ${title} from plan?`);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Delete') {
      event.preventDefault();
      const chip = event.currentTarget;
      if (!askRemoval()) return;
      focusAfterRemoval.current =
        (chip.nextElementSibling as HTMLElement | null) ?? (chip.previousElementSibling as HTMLElement | null) ?? chip.closest('main');
      onRemove(planting);
      return;
    }
    listeners?.onKeyDown?.(event);
  };

  return (
    <div
      ref={setNodeRef}
      {...attributes}
      {...listeners}
      onKeyDown={onKeyDown}
      data-planting-id={planting.id}
      title={`${title} · right-click to remove`}
      onContextMenu={(event) => {
        event.preventDefault();
        if (askRemoval()) onRemove(planting);
      }}
      className={isDragging ? `${chipClasses} ${liftedChip}` : chipClasses}
      style={{ backgroundColor: planting.crop_color, color: textOnFill(planting.crop_color) }}
    >
      <span className="truncate font-medium">{planting.crop_name}</span>
      {planting.crop_variety !== '' ? <span className="truncate">· {planting.crop_variety}</span> : null}
    </div>
  );
});
