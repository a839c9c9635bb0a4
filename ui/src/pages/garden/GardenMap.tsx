import { type Ref, useMemo } from 'react';

import type { Bed, Planting } from '../../lib/shapes';
import { BedBox } from './BedBox';
import { bedRect, drawingSize, plantingBlock } from './plannerGeometry';

interface Props {
  year: number;
  beds: readonly Bed[];
  plantingsByBed: ReadonlyMap<number, Planting[]>;
  onEditBed: (bed: Bed) => void;
  /** The picture of the map that the PNG export draws. */
  mirrorRef: Ref<SVGSVGElement>;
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

export function GardenMap({ year, beds, plantingsByBed, onEditBed, mirrorRef, zoom }: Props) {
  const size = useMemo(() => drawingSize(beds), [beds]);
  return (
    <div className="relative size-full overflow-auto rounded-lg border" style={grid} data-year={year}>
      <div className="relative" style={{ width: size.width * zoom, height: size.height * zoom }}>
        <div
          data-testid="garden-drawing"
          className="absolute top-0 left-0"
          style={{ width: size.width, height: size.height, transform: `scale(${zoom})`, transformOrigin: '0 0' }}
        >
          {beds.map((bed) => (
            <BedBox key={bed.id} bed={bed} plantings={plantingsByBed.get(bed.id) ?? noPlantings} onEdit={onEditBed} />
          ))}
        </div>
      </div>
      {/* A transparent box of no size holds the picture, so that it never adds to the scroll extent;
          the picture itself carries no transparency into the PNG. */}
      <div className="pointer-events-none absolute top-0 left-0 size-0 overflow-hidden opacity-0" aria-hidden="true">
        <MapPicture ref={mirrorRef} width={size.width} height={size.height} beds={beds} plantingsByBed={plantingsByBed} />
      </div>
    </div>
  );
}

interface PictureProps {
  ref: Ref<SVGSVGElement>;
  width: number;
  height: number;
  beds: readonly Bed[];
  plantingsByBed: ReadonlyMap<number, Planting[]>;
}

/** The map at 40 px per foot whatever the zoom: ground, beds with their names, plantings as colour blocks. */
function MapPicture({ ref, width, height, beds, plantingsByBed }: PictureProps) {
  return (
    <svg
      ref={ref}
      xmlns="http://www.w3.org/2000/svg"
      width={width}
      height={height}
      aria-hidden="true"
      style={{ display: 'block' }}
    >
      <rect x={0} y={0} width={width} height={height} fill="#f4f0e6" />
      {beds.map((bed) => {
        const r = bedRect(bed);
        return (
          <g key={bed.id}>
            <rect x={r.left} y={r.top} width={r.width} height={r.height} fill="#d6cdb7" stroke="#8b6f47" strokeWidth={2} rx={6} />
            <text x={r.left} y={r.top - 6} fontSize={12} fill="#111">
              {bed.name}
            </text>
            {(plantingsByBed.get(bed.id) ?? noPlantings).map((p, i) => {
              const block = plantingBlock(bed, i);
              return (
                <rect key={p.id} x={block.left} y={block.top} width={block.width} height={block.height} rx={2} fill={p.crop_color} />
              );
            })}
          </g>
        );
      })}
    </svg>
  );
}
