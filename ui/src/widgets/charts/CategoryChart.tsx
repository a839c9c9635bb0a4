import { area, curveMonotoneX, line } from 'd3-shape';
import { memo, type PointerEvent, type ReactNode, useMemo, useState } from 'react';

import { barPath } from './barPath';
import { type CategoryAxis, type CategoryLayout, categoryLayout, type ChartKind, type ChartSeries } from './categoryLayout';
import { ChartFrame, ChartTooltip, type TooltipAt } from './ChartFrame';
import { axisColor, axisFontSize, cursorColor, gridColor, gridDash } from './chartStyle';
import { fitText } from './textWidth';
import type { BoxSize } from './useBoxSize';

export type { ChartSeries } from './categoryLayout';

export interface CategoryChartProps<T> {
  kind: ChartKind;
  data: readonly T[];
  /** The category's name on its axis and in the tooltip. */
  label: (row: T) => string;
  series: readonly ChartSeries<T>[];
  across?: boolean;
  stacked?: boolean;
  /** The radius of a bar's two corners at its outer end (of the stack's outermost bar). */
  barRadius?: number;
  /** A colour for each category's bar instead of its series' colour. */
  barColor?: (row: T) => string;
  /** A value as the tooltip shows it. */
  format?: (value: number) => string;
  legend?: boolean;
  categoryAxis?: CategoryAxis;
  /** The value axis's name, turned a quarter left inside it. */
  valueAxisLabel?: string;
}

const plainNumber = (value: number) => value.toLocaleString(undefined, { maximumFractionDigits: 2 });
const barShare = 0.8;
const tickLength = 6;

const linePath = line<[number, number]>().curve(curveMonotoneX);
const areaPath = area<[number, number, number]>()
  .x((p) => p[0])
  .y0((p) => p[1])
  .y1((p) => p[2])
  .curve(curveMonotoneX);

/** The dashed grid and both axes with their ticks and names. */
function Axes<T>({ layout, props, names }: { layout: CategoryLayout; props: CategoryChartProps<T>; names: string[] }) {
  const { left, right, top, bottom, categories, values } = layout;
  const across = props.across ?? false;
  const font = props.categoryAxis?.fontSize ?? axisFontSize;
  const angle = props.categoryAxis?.angle ?? 0;
  const categoryAt = names.map((_, i) => categories.at(i));
  const valueAt = values.ticks.map((t) => values.at(t));
  const grid = (
    <g className="chart-grid" stroke={gridColor} strokeDasharray={gridDash}>
      {valueAt.map((p, i) =>
        across ? <line key={`v${i}`} x1={p} x2={p} y1={top} y2={bottom} /> : <line key={`v${i}`} x1={left} x2={right} y1={p} y2={p} />,
      )}
      {categoryAt.map((p, i) =>
        across ? <line key={`c${i}`} x1={left} x2={right} y1={p} y2={p} /> : <line key={`c${i}`} x1={p} x2={p} y1={top} y2={bottom} />,
      )}
    </g>
  );
  const valueTicks = values.ticks.map((t, i) =>
    across ? (
      <text key={i} className="chart-tick" x={valueAt[i]} y={bottom + tickLength + 2} dy="0.71em" textAnchor="middle">
        {String(t)}
      </text>
    ) : (
      <text key={i} className="chart-tick" x={left - tickLength - 2} y={valueAt[i]} dy="0.32em" textAnchor="end">
        {String(t)}
      </text>
    ),
  );
  const categoryTicks = names.map((name, i) =>
    across ? (
      <text key={i} className="chart-tick" x={left - tickLength - 2} y={categoryAt[i]} dy="0.32em" textAnchor="end" fontSize={font}>
        {fitText(name, left - 2 * tickLength - 4, font)}
      </text>
    ) : (
      <text
        key={i}
        className="chart-tick"
        x={categoryAt[i]}
        y={bottom + tickLength + 2}
        dy={angle ? '0.5em' : '0.71em'}
        textAnchor={angle ? 'end' : 'middle'}
        transform={angle ? `rotate(${angle} ${categoryAt[i]} ${bottom + tickLength + 2})` : undefined}
        fontSize={font}
      >
        {name}
      </text>
    ),
  );
  const tickMarks = (at: number[], alongX: boolean) =>
    at.map((p, i) =>
      alongX ? <line key={i} x1={p} x2={p} y1={bottom} y2={bottom + tickLength} /> : <line key={i} x1={left - tickLength} x2={left} y1={p} y2={p} />,
    );
  return (
    <>
      {grid}
      <g className="chart-axis chart-axis-x" stroke={axisColor} fill={axisColor}>
        <line x1={left} x2={right} y1={bottom} y2={bottom} />
        {tickMarks(across ? valueAt : categoryAt, true)}
        <g stroke="none">{across ? valueTicks : categoryTicks}</g>
      </g>
      <g className="chart-axis chart-axis-y" stroke={axisColor} fill={axisColor}>
        <line x1={left} x2={left} y1={top} y2={bottom} />
        {tickMarks(across ? categoryAt : valueAt, false)}
        <g stroke="none">{across ? categoryTicks : valueTicks}</g>
        {props.valueAxisLabel === undefined ? null : (
          <text
            className="chart-axis-label"
            stroke="none"
            x={axisFontSize}
            y={(top + bottom) / 2}
            textAnchor="middle"
            transform={`rotate(-90 ${axisFontSize} ${(top + bottom) / 2})`}
          >
            {props.valueAxisLabel}
          </text>
        )}
      </g>
    </>
  );
}

/** The marks of every series: bars, or smooth lines with their dots, or smooth stacked areas. */
function Marks<T>({ layout, props }: { layout: CategoryLayout; props: CategoryChartProps<T> }) {
  const { categories, values, spans } = layout;
  const across = props.across ?? false;
  if (props.kind === 'bars') {
    const thickness = categories.step * barShare;
    // The outermost bar of each category, the one whose outer end is rounded.
    const outermost = props.data.map((_, i) => spans.findLastIndex((s) => s[i].value !== null && s[i].to !== s[i].from));
    return (
      <g className="chart-bars">
        {spans.flatMap((s, k) =>
          s.map((span, i) => {
            if (span.value === null || span.to === span.from) return null;
            const [a, b] = [values.at(span.from), values.at(span.to)];
            const start = categories.at(i) - thickness / 2;
            const radius = outermost[i] === k ? (props.barRadius ?? 0) : 0;
            const d = across
              ? barPath(Math.min(a, b), start, Math.abs(b - a), thickness, radius, 'right')
              : barPath(start, Math.min(a, b), thickness, Math.abs(b - a), radius, 'top');
            const fill = props.barColor ? props.barColor(props.data[i]) : props.series[k].color;
            return <path key={`${k}-${i}`} className="chart-bar" d={d} fill={fill} />;
          }),
        )}
      </g>
    );
  }
  if (props.kind === 'areas') {
    return (
      <g className="chart-areas">
        {spans.map((s, k) => {
          const points = s.map((span, i): [number, number, number] => [categories.at(i), values.at(span.from), values.at(span.to)]);
          const color = props.series[k].color;
          return (
            <g key={k} className="chart-area">
              <path d={areaPath(points) ?? ''} fill={color} fillOpacity={0.75} stroke="none" />
              <path d={linePath(points.map(([x, , y]) => [x, y])) ?? ''} fill="none" stroke={color} />
            </g>
          );
        })}
      </g>
    );
  }
  return (
    <g className="chart-lines">
      {spans.map((s, k) => {
        const points = s.flatMap((span, i): [number, number][] => (span.value === null ? [] : [[categories.at(i), values.at(span.to)]]));
        const color = props.series[k].color;
        return (
          <g key={k} className="chart-line">
            <path d={linePath(points) ?? ''} fill="none" stroke={color} strokeWidth={2} />
            <g className="chart-line-dots">
              {points.map(([x, y], i) => (
                <circle key={i} cx={x} cy={y} r={4} stroke={color} strokeWidth={2} fill="var(--color-card)" />
              ))}
            </g>
          </g>
        );
      })}
    </g>
  );
}

function Plot<T>({ props, size }: { props: CategoryChartProps<T>; size: BoxSize }) {
  const [hovered, setHovered] = useState<{ index: number; x: number; y: number } | null>(null);
  const { kind, data, label, series, across = false, stacked = false, categoryAxis, valueAxisLabel } = props;
  const layout = useMemo(
    () =>
      categoryLayout(
        { kind, data, label, series, across, stacked, categoryAxis: categoryAxis ?? {}, valueAxisLabel, fontSize: axisFontSize },
        size.width,
        size.height,
      ),
    [kind, data, label, series, across, stacked, categoryAxis, valueAxisLabel, size],
  );
  // The drawing does not change while the pointer moves over it; only the cursor and tooltip do.
  const drawing = useMemo(
    () => (
      <>
        <Axes layout={layout} props={props} names={data.map(label)} />
        <Marks layout={layout} props={props} />
      </>
    ),
    [layout, props, data, label],
  );

  const track = (event: PointerEvent<SVGSVGElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    const [x, y] = [event.clientX - box.left, event.clientY - box.top];
    const along = across ? y : x;
    const inside = x >= layout.left && x <= layout.right && y >= layout.top && y <= layout.bottom;
    setHovered(inside && data.length > 0 ? { index: layout.categories.indexAt(along), x, y } : null);
  };

  let cursor: ReactNode = null;
  let tooltip: TooltipAt | null = null;
  if (hovered) {
    const { categories, left, right, top, bottom } = layout;
    const middle = categories.at(hovered.index);
    const row = data[hovered.index];
    if (kind === 'bars') {
      const band = categories.step;
      cursor = across ? (
        <rect x={left} y={middle - band / 2} width={right - left} height={band} fill={cursorColor} opacity={0.5} />
      ) : (
        <rect x={middle - band / 2} y={top} width={band} height={bottom - top} fill={cursorColor} opacity={0.5} />
      );
    } else {
      cursor = <line x1={middle} x2={middle} y1={top} y2={bottom} stroke={axisColor} strokeOpacity={0.5} />;
    }
    const format = props.format ?? plainNumber;
    tooltip = {
      x: hovered.x,
      y: hovered.y,
      title: label(row),
      rows: series.flatMap((s) => {
        const value = s.value(row);
        if (value === null) return [];
        return [{ name: s.name, value: format(value), color: props.barColor ? props.barColor(row) : s.color }];
      }),
    };
  }

  return (
    <>
      <svg
        className="block"
        width={size.width}
        height={size.height}
        fontSize={axisFontSize}
        onPointerMove={track}
        onPointerLeave={() => setHovered(null)}
      >
        {cursor}
        {drawing}
      </svg>
      {tooltip ? <ChartTooltip at={tooltip} width={size.width} /> : null}
    </>
  );
}

function CategoryChartOf<T>(props: CategoryChartProps<T>) {
  const legend = props.legend ? props.series.map((s) => ({ name: s.name, color: s.color })) : undefined;
  return <ChartFrame legend={legend} draw={(size) => <Plot props={props} size={size} />} />;
}

/**
 * A chart of named categories, filling its parent: columns or bars across, stacked or side by
 * side, smooth lines with dots or smooth stacked areas, with a dashed grid, a tooltip for the
 * category under the pointer, and a legend of the series when asked for. Drawn again only when
 * one of its properties changes, not with every change to the page around it.
 */
export const CategoryChart = memo(CategoryChartOf) as typeof CategoryChartOf;
