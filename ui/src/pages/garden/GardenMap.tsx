import { useDndContext } from '@dnd-kit/core';
import { memo, useMemo, useRef } from 'react';

import type { Bed, Planting } from '../../lib/shapes';
import { drawnInWindows } from '../../widgets/WindowedRows';
import { BedBox } from './BedBox';
import type { CropDrag } from './CropChip';
import type { PlantingDrag } from './PlantingChip';
import { drawingSize } from './plannerGeometry';
import { useBedsNearView } from './useBedsNearView';

interface Props {
  year: number;
  beds: readonly Bed[];
  /** How many plantings the map holds, those without a bed too. */
  plantingCount: number;
  plantingsByBed: ReadonlyMap<number, Planting[]>;
  onEditBed: (bed: Bed) => void;
  onRemovePlanting: (planting: Planting) => void;
  zoom: number;
}

const noPlantings: Planting[] = [];

// 39 px of ground then 1 px of line in every 40 px, across and down. The grid is the frame's
// own background, so it stays put while the drawing zooms and scrolls.
const grid = {
  backgroundColor: '#f4f0e6',
  backgroundImage:
    'linear-gradient(to right, transparent 39px, #e8e0cd 39px), linear-gradient(to bottom, transparent 39px, #e8e0cd 39px)',
  backgroundSize: '40px 40px',
};

// A season's map holds hundreds of chips: it keeps its drawing while the palette's filter or a
// dialog changes, and a season of many plantings draws the chips of the beds near the view only,
// and of the bed whose chip is being dragged, which must stay while the frame scrolls it away.
export const GardenMap = memo(function GardenMap({
  year,
  beds,
  plantingCount,
  plantingsByBed,
  onEditBed,
  onRemovePlanting,
  zoom,
}: Props) {
  const size = useMemo(() => drawingSize(beds), [beds]);
  const frame = useRef<HTMLDivElement>(null);
  const near = useBedsNearView(frame, beds, zoom, drawnInWindows(plantingCount));
  const held = useDndContext().active?.data.current as PlantingDrag | CropDrag | undefined;
  const heldBed = held?.kind === 'planting' ? held.planting.bed_id : null;
  const drawn = (bed: Bed) => near === null || near.has(bed.id) || bed.id === heldBed;
  return (
    <div ref={frame} className="relative size-full overflow-auto rounded-lg border" style={grid} data-year={year}>
      <div className="relative" style={{ width: size.width * zoom, height: size.height * zoom }}>
        <div
          data-testid="garden-drawing"
          className="absolute top-0 left-0"
          style={{ width: size.width, height: size.height, transform: `scale(${zoom})`, transformOrigin: '0 0' }}
        >
          {beds.map((bed) => (
            <BedBox
              key={bed.id}
              bed={bed}
              plantings={drawn(bed) ? (plantingsByBed.get(bed.id) ?? noPlantings) : noPlantings}
              onEdit={onEditBed}
              onRemovePlanting={onRemovePlanting}
            />
          ))}
        </div>
      </div>
    </div>
  );
});
