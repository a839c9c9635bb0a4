import { useDroppable } from '@dnd-kit/core';
import { memo } from 'react';

import type { Bed, Planting } from '../../lib/shapes';
import { PlantingChip } from './PlantingChip';
import { bedRect } from './plannerGeometry';

interface Props {
  bed: Bed;
  plantings: readonly Planting[];
  onEdit: (bed: Bed) => void;
  onRemovePlanting: (planting: Planting) => void;
}

export const BedBox = memo(function BedBox({ bed, plantings, onEdit, onRemovePlanting }: Props) {
  const { setNodeRef, isOver } = useDroppable({ id: `bed-${bed.id}`, data: { bed } });
  const rect = bedRect(bed);
  return (
    <div
      ref={setNodeRef}
      data-bed={bed.name}
      onDoubleClick={() => onEdit(bed)}
      className={`absolute rounded-md border-2 ${isOver ? 'border-primary bg-primary/10' : 'border-[#8b6f47] bg-[#d6cdb7]'}`}
      style={{ left: rect.left, top: rect.top, width: rect.width, height: rect.height }}
    >
      {/* The ground keeps its light colours in the dark scheme too, so the label keeps dark text. */}
      <div className="pointer-events-none absolute -top-4 left-0 text-xs leading-4 font-medium whitespace-nowrap text-neutral-900">
        {bed.name}{' '}
        <span className="text-[10px] font-normal text-neutral-500">
          {bed.length_ft}×{bed.width_ft} ft
        </span>
      </div>
      <div className="flex size-full flex-wrap content-start gap-1 overflow-hidden p-1.5">
        {plantings.map((p) => (
          <PlantingChip key={p.id} planting={p} onRemove={onRemovePlanting} />
        ))}
      </div>
    </div>
  );
});
