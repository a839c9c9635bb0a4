import type { ReactNode } from 'react';

import { tooltipStyle } from './chartStyle';
import { type BoxSize, useBoxSize } from './useBoxSize';

export interface LegendEntry {
  name: string;
  color: string;
}

export interface TooltipRow {
  name: string;
  value: string;
  color: string;
}

/** What the tooltip shows and where: at a point of the drawing, in its pixels. */
export interface TooltipAt {
  x: number;
  y: number;
  title?: string;
  rows: TooltipRow[];
}

// The tooltip stands this far from the pointer, on the side of the chart with more room.
const tooltipGap = 12;

/** The tooltip over a drawing `width` pixels wide. */
export function ChartTooltip({ at, width }: { at: TooltipAt; width: number }) {
  const flip = at.x > width / 2;
  return (
    <div
      className="chart-tooltip pointer-events-none absolute z-10 px-2.5 py-1.5 text-xs whitespace-nowrap shadow-edge"
      style={{
        ...tooltipStyle,
        left: at.x + (flip ? -tooltipGap : tooltipGap),
        top: at.y + tooltipGap,
        transform: flip ? 'translateX(-100%)' : undefined,
      }}
    >
      {at.title === undefined ? null : <div className="mb-1 font-medium">{at.title}</div>}
      {at.rows.map((row) => (
        <div key={row.name} style={{ color: row.color }}>
          {row.name} : {row.value}
        </div>
      ))}
    </div>
  );
}

function Legend({ entries }: { entries: readonly LegendEntry[] }) {
  return (
    <ul className="chart-legend flex flex-wrap justify-center gap-x-3 gap-y-0.5 pt-2 text-xs text-muted-foreground">
      {entries.map((entry) => (
        <li key={entry.name} className="chart-legend-item inline-flex items-center gap-1">
          <span className="inline-block size-2.5 shrink-0 rounded-sm" style={{ backgroundColor: entry.color }} />
          {entry.name}
        </li>
      ))}
    </ul>
  );
}

/**
 * A chart's box, filling its parent: the drawing, which `draw` makes at the size left for it
 * (with its tooltip, placed in the drawing's pixels), and the legend under it.
 */
export function ChartFrame({ legend, draw }: { legend?: readonly LegendEntry[]; draw: (size: BoxSize) => ReactNode }) {
  const [ref, size] = useBoxSize<HTMLDivElement>();
  return (
    <div className="chart flex h-full w-full flex-col">
      <div ref={ref} className="relative min-h-0 flex-1">
        {size.width > 0 && size.height > 0 ? draw(size) : null}
      </div>
      {legend ? <Legend entries={legend} /> : null}
    </div>
  );
}
