import type { Announcements, ScreenReaderInstructions } from '@dnd-kit/core';

import type { Bed } from '../../lib/shapes';
import type { CropDrag } from './CropChip';
import type { PlantingDrag } from './PlantingChip';
import { cropTitle } from './plannerChoices';

// What a screen reader hears of a drag on the planner: the crop and the bed by name, where the
// library's own words name its internal ids ("draggable item crop-1 … droppable area bed-1").

export const plannerInstructions: ScreenReaderInstructions = {
  draggable:
    'To pick up a crop or a planting, press the space bar. While holding it, the arrow keys carry it from bed to bed. ' +
    'Press the space bar again to drop it on the bed it is over, or Escape to put it back. ' +
    'Delete removes a planting from the plan.',
};

type Data = { current?: Record<string, unknown> | null } | undefined;

function dragged(data: Data): string {
  const drag = data?.current as CropDrag | PlantingDrag | undefined;
  if (drag?.kind === 'crop') return cropTitle(drag.crop.name, drag.crop.variety);
  if (drag?.kind === 'planting') {
    const title = cropTitle(drag.planting.crop_name, drag.planting.crop_variety);
    return drag.planting.bed_name ? `${title} from ${drag.planting.bed_name}` : title;
  }
  return 'the chip';
}

const bedName = (data: Data) => (data?.current as { bed?: Bed } | undefined)?.bed?.name;

export const plannerAnnouncements: Announcements = {
  onDragStart: ({ active }) => `Picked up ${dragged(active.data)}.`,
  onDragOver: ({ active, over }) => {
    const bed = bedName(over?.data);
    return bed ? `${dragged(active.data)} is over bed ${bed}.` : `${dragged(active.data)} is over no bed.`;
  },
  onDragEnd: ({ active, over }) => {
    const bed = bedName(over?.data);
    return bed ? `${dragged(active.data)} was dropped on bed ${bed}.` : `${dragged(active.data)} was put back: it was over no bed.`;
  },
  onDragCancel: ({ active }) => `${dragged(active.data)} was put back.`,
};
