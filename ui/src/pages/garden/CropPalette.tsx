import { useDndContext } from '@dnd-kit/core';
import { Plus, Ruler } from 'lucide-react';
import { memo, useRef } from 'react';

import type { Crop } from '../../lib/shapes';
import { Button } from '../../widgets/Button';
import { WindowedList } from '../../widgets/WindowedList';
import { type CropDrag, CropChip } from './CropChip';
import type { PlantingDrag } from './PlantingChip';
import { cropTitle } from './plannerChoices';

// A crop of the palette keeps its drawing while the filter narrows the list around it.
const PaletteCrop = memo(function PaletteCrop({ crop, onEdit }: { crop: Crop; onEdit: (crop: Crop) => void }) {
  return (
    <div className="group flex items-center gap-1">
      <CropChip crop={crop} />
      <Button
        variant="ghost"
        size="icon"
        className="size-7 opacity-0 group-hover:opacity-100 focus-visible:opacity-100"
        aria-label={`Edit crop ${cropTitle(crop.name, crop.variety)}`}
        title="Edit crop"
        onClick={() => onEdit(crop)}
      >
        <Ruler className="size-3.5" />
      </Button>
    </div>
  );
});

/**
 * The crops to drag onto the beds, those passing the filter (`shown`) of all of them (`crops`);
 * a long palette draws the crops near its view only, and the one being dragged.
 */
export function CropPalette({ crops, shown, onEdit }: { crops: readonly Crop[]; shown: readonly Crop[]; onEdit: (crop: Crop) => void }) {
  const list = useRef<HTMLDivElement>(null);
  const held = useDndContext().active?.data.current as CropDrag | PlantingDrag | undefined;
  const keep = held?.kind === 'crop' ? shown.indexOf(held.crop) : -1;
  return (
    <div ref={list} className="flex min-h-0 flex-1 flex-col gap-1.5 overflow-y-auto" data-testid="crop-list">
      {crops.length === 0 ? (
        <div className="rounded-md border border-dashed p-3 text-xs text-muted-foreground">
          No crops yet. Click <Plus className="inline size-3" /> to add one, then drag it onto a bed.
        </div>
      ) : (
        <WindowedList
          items={shown}
          scrollArea={list}
          estimate={50}
          gap={6}
          keep={keep}
          itemKey={(crop) => crop.id}
          renderItem={(crop) => <PaletteCrop key={crop.id} crop={crop} onEdit={onEdit} />}
        />
      )}
    </div>
  );
}
