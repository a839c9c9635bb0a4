import { useDraggable } from '@dnd-kit/core';

import { mergeClassNames } from '../../lib/classNames';
import { deletePlanting } from '../../lib/commands/garden';
import type { Planting } from '../../lib/shapes';
import { usePageWrite } from '../../lib/usePageWrite';
import { cropTitle } from './plannerChoices';

export interface PlantingDrag {
  kind: 'planting';
  planting: Planting;
}

export function PlantingChip({ planting }: { planting: Planting }) {
  const drag: PlantingDrag = { kind: 'planting', planting };
  const { setNodeRef, listeners, attributes, isDragging } = useDraggable({ id: `planting-${planting.id}`, data: drag });
  const remove = usePageWrite('delete_planting', () => deletePlanting(planting.id), {
    keysFor: () => ({ year: planting.year }),
  });
  const title = cropTitle(planting.crop_name, planting.crop_variety);

  return (
    <div
      ref={setNodeRef}
      {...attributes}
      {...listeners}
      title={`${title} · right-click to remove`}
      onContextMenu={(event) => {
        event.preventDefault();
        if (window.confirm(`Remove ${title} from plan?`)) remove.mutate();
      }}
      className={mergeClassNames(
        'flex max-w-full min-w-0 cursor-grab touch-none items-center gap-1 rounded px-1.5 py-0.5 text-xs text-white shadow-sm select-none',
        isDragging && 'opacity-40',
      )}
      style={{ backgroundColor: planting.crop_color }}
    >
      <span className="truncate font-medium">{planting.crop_name}</span>
      {planting.crop_variety !== '' ? <span className="truncate text-white/75">· {planting.crop_variety}</span> : null}
    </div>
  );
}
