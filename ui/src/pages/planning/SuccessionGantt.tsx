import { useId, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent, type PointerEvent } from 'react';

import type { Planting } from '../../lib/shapes';
import { usePageWrite } from '../../lib/usePageWrite';
import { drawnInWindows, useRowWindow } from '../../widgets/WindowedRows';

import {
  barTop,
  chartHeight,
  chartWidth,
  dragWeeks,
  ganttBarLabel,
  ganttLayout,
  headerHeight,
  gridLines,
  labelWidth,
  monthCaptions,
  outlineBox,
  rowHeight,
  rowLabel,
  rowTop,
  segmentBox,
  segmentOpacity,
  type Grouping,
} from './ganttGeometry';
import { shiftDateText } from './isoWeeks';

interface Props {
  year: number;
  plantings: Planting[];
  grouping: Grouping;
  onOpen: (planting: Planting) => void;
}

interface Drag {
  plantingId: number;
  pressedX: number;
  offset: number;
}

const border = 'var(--color-border)';
const mutedText = 'var(--color-muted-foreground)';

/** The planting with every planned date moved by `days`; what has happened (the actual harvest) stays. */
function shifted(p: Planting, days: number) {
  const move = (date: string | null) => (date === null ? null : shiftDateText(date, days));
  return {
    id: p.id,
    crop_id: p.crop_id,
    bed_id: p.bed_id,
    year: p.year,
    seed_start_date: move(p.seed_start_date),
    transplant_date: move(p.transplant_date),
    planting_date: move(p.planting_date),
    expected_harvest_start: move(p.expected_harvest_start),
    expected_harvest_end: move(p.expected_harvest_end),
    actual_harvest_date: p.actual_harvest_date,
    quantity_planted: p.quantity_planted,
    notes: p.notes,
  };
}

export function SuccessionGantt({ year, plantings, grouping, onOpen }: Props) {
  // The ref answers the pointer events at once; the state redraws the row.
  const dragRef = useRef<Drag | null>(null);
  const [drag, setDrag] = useState<Drag | null>(null);
  const shift = usePageWrite(
    'upsert_planting',
    ({ planting, days }: { planting: Planting; days: number }) => ({ payload: shifted(planting, days) }),
    { keysFor: () => ({ year, shifted: true }) },
  );

  // Laid out once per list: the window redraws the chart on every scroll step.
  const { groups, rows, lines } = useMemo(() => ganttLayout(plantings, grouping), [plantings, grouping]);
  const height = chartHeight(lines);
  // A year of many plantings draws only the rows near the view; the chart keeps its full height.
  const chart = useRef<SVGSVGElement>(null);
  const windowed = drawnInWindows(rows.length);
  const { virtualizer } = useRowWindow(chart, windowed ? lines + 1 : 0, rowHeight);
  const items = virtualizer.getVirtualItems();
  // The window's rows in the chart's pixels, counted from its top, the header included.
  const [shownFrom, shownTo] = windowed
    ? [(items[0]?.index ?? 0) * rowHeight, ((items.at(-1)?.index ?? 0) + 1) * rowHeight + headerHeight]
    : [-Infinity, Infinity];

  const press = (planting: Planting) => (e: PointerEvent<SVGGElement>) => {
    e.currentTarget.setPointerCapture(e.pointerId);
    dragRef.current = { plantingId: planting.id, pressedX: e.clientX, offset: 0 };
    setDrag(dragRef.current);
  };
  const move = (planting: Planting) => (e: PointerEvent<SVGGElement>) => {
    const current = dragRef.current;
    if (current?.plantingId !== planting.id) return;
    const offset = dragWeeks(e.clientX - current.pressedX);
    if (offset !== current.offset) {
      dragRef.current = { ...current, offset };
      setDrag(dragRef.current);
    }
  };
  const release = (planting: Planting) => (e: PointerEvent<SVGGElement>) => {
    const current = dragRef.current;
    if (current?.plantingId !== planting.id) return;
    if (e.currentTarget.hasPointerCapture(e.pointerId)) e.currentTarget.releasePointerCapture(e.pointerId);
    dragRef.current = null;
    setDrag(null);
    if (current.offset !== 0) shift.mutate({ planting, days: current.offset * 7 });
    else onOpen(planting);
  };

  // The keyboard's way to the same two acts: Enter opens the focused bar's planting, the left and
  // right arrows shift it by a week. A key pressed while the last shift is still being stored is
  // let go: it would move the dates that shift started from.
  const keysOn = (planting: Planting) => (e: KeyboardEvent<SVGGElement>) => {
    if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      onOpen(planting);
    } else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
      e.preventDefault();
      focusedBar.current = planting.id;
      if (!shift.isPending) shift.mutate({ planting, days: e.key === 'ArrowRight' ? 7 : -7 });
    }
  };
  // A shifted bar is drawn again from the reloaded list, which may put its row elsewhere: the
  // keyboard's focus follows it there.
  const focusedBar = useRef<number | null>(null);
  useLayoutEffect(() => {
    const id = focusedBar.current;
    if (id === null || chart.current?.contains(document.activeElement)) return;
    if (document.activeElement !== document.body) {
      focusedBar.current = null;
      return;
    }
    chart.current?.querySelector<SVGGElement>(`[data-planting-id="${id}"] [data-testid="gantt-bars"]`)?.focus();
  }, [plantings]);
  const hintId = useId();

  return (
    <svg ref={chart} width={chartWidth} height={height} className="block select-none" data-testid="gantt">
      <desc id={hintId}>Enter opens the planting; the left and right arrow keys move it by a week.</desc>
      {groups.map((g) => (
        <g key={g.key}>
          <rect
            x={0}
            y={rowTop(g.captionRow)}
            width={chartWidth}
            height={rowHeight * (g.rows + 1)}
            fill="var(--color-muted)"
            opacity={0.2}
          />
          <text x={8} y={rowTop(g.captionRow) + 18} fontSize={11} fontWeight={600} fill="currentColor">
            {g.key}
          </text>
        </g>
      ))}
      {gridLines.map((line) => (
        <line
          key={line.x}
          x1={line.x}
          x2={line.x}
          y1={0}
          y2={height}
          stroke={border}
          strokeWidth={line.major ? 1 : 0.5}
          opacity={line.major ? 0.6 : 0.3}
        />
      ))}
      {monthCaptions.map((m) => (
        <text key={m.label} x={m.x} y={14} fontSize={10} fill={mutedText}>
          {m.label}
        </text>
      ))}
      {plantings.length === 0 ? (
        <text x={chartWidth / 2} y={height / 2} textAnchor="middle" fontSize={13} fill={mutedText}>
          No plantings for this year.
        </text>
      ) : null}
      {rows.map(({ planting, row, segments }) => {
        if (segments.length === 0) return null;
        const dragging = drag?.plantingId === planting.id;
        if (!dragging && (rowTop(row) + rowHeight < shownFrom || rowTop(row) > shownTo)) return null;
        const offset = dragging ? drag.offset : 0;
        const top = barTop(row);
        const frame = outlineBox(segments, offset);
        return (
          <g key={planting.id} data-testid="gantt-row" data-planting-id={planting.id}>
            <text x={labelWidth - 8} y={top + 14} fontSize={10} textAnchor="end" fill="currentColor">
              {rowLabel(planting, grouping)}
            </text>
            <g
              className="cursor-grab outline-none focus-visible:[&>rect]:stroke-(--color-ring) focus-visible:[&>rect]:stroke-2"
              data-testid="gantt-bars"
              role="button"
              tabIndex={0}
              aria-label={ganttBarLabel(planting)}
              aria-describedby={hintId}
              onKeyDown={keysOn(planting)}
              onPointerDown={press(planting)}
              onPointerMove={move(planting)}
              onPointerUp={release(planting)}
            >
              {segments.map((s, i) => {
                const box = segmentBox(s, offset);
                return (
                  <rect
                    key={s.kind}
                    data-segment={s.kind}
                    x={box.x}
                    y={top}
                    width={box.width}
                    height={20}
                    rx={3}
                    fill={planting.crop_color}
                    opacity={segmentOpacity(i, segments.length)}
                  />
                );
              })}
            </g>
            <rect
              x={frame.x}
              y={top - 1}
              width={frame.width}
              height={22}
              rx={4}
              fill="none"
              stroke={dragging ? planting.crop_color : 'transparent'}
              strokeWidth={1.5}
              strokeDasharray="3 2"
              pointerEvents="none"
            />
          </g>
        );
      })}
    </svg>
  );
}
