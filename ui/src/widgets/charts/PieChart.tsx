import { memo, useMemo, useState } from 'react';

import { ChartFrame, ChartTooltip } from './ChartFrame';
import { pieLabelSpots } from './pieLabelSpots';
import type { BoxSize } from './useBoxSize';

export interface PieChartSlice {
  name: string;
  value: number;
  color: string;
}

interface PieChartProps {
  slices: readonly PieChartSlice[];
  radius: number;
  format?: (value: number) => string;
}

const nameFontSize = 11;
const plainNumber = (value: number) => value.toLocaleString(undefined, { maximumFractionDigits: 2 });

/**
 * A slice from angle `from` to `to` (radians, counter-clockwise from three o'clock, as the
 * names are placed); a slice of the whole circle is the circle.
 */
function slicePath(cx: number, cy: number, r: number, from: number, to: number): string {
  const at = (angle: number) => `${cx + r * Math.cos(angle)},${cy - r * Math.sin(angle)}`;
  if (to - from >= 2 * Math.PI - 1e-9) {
    return `M${cx - r},${cy}A${r},${r} 0 1 0 ${cx + r},${cy}A${r},${r} 0 1 0 ${cx - r},${cy}Z`;
  }
  const large = to - from > Math.PI ? 1 : 0;
  return `M${cx},${cy}L${at(from)}A${r},${r} 0 ${large} 0 ${at(to)}Z`;
}

function Pie({ props, size }: { props: PieChartProps; size: BoxSize }) {
  const { slices, radius } = props;
  const [hovered, setHovered] = useState<{ index: number; x: number; y: number } | null>(null);
  const [cx, cy] = [size.width / 2, size.height / 2];
  const drawing = useMemo(() => {
    const total = slices.reduce((sum, slice) => sum + slice.value, 0);
    const spots = pieLabelSpots(slices, { cx, cy, radius, fontSize: nameFontSize });
    let start = 0;
    const sectors = slices.map((slice, i) => {
      const sweep = total > 0 ? (slice.value / total) * 2 * Math.PI : 0;
      const d = slicePath(cx, cy, radius, start, start + sweep);
      start += sweep;
      return (
        <path
          key={i}
          className="chart-pie-sector"
          d={d}
          fill={slice.color}
          stroke="var(--color-card)"
          onPointerMove={(event) => {
            const box = event.currentTarget.ownerSVGElement?.getBoundingClientRect();
            setHovered({ index: i, x: event.clientX - (box?.left ?? 0), y: event.clientY - (box?.top ?? 0) });
          }}
          onPointerLeave={() => setHovered(null)}
        />
      );
    });
    const names = spots.map((spot, i) =>
      spot ? (
        <text
          key={i}
          className="chart-pie-label pointer-events-none"
          x={spot.x}
          y={spot.y}
          textAnchor="middle"
          dominantBaseline="central"
          fill="#fff"
          fontSize={nameFontSize}
        >
          {slices[i].name}
        </text>
      ) : null,
    );
    return (
      <>
        {sectors}
        {names}
      </>
    );
  }, [slices, radius, cx, cy]);
  const slice = hovered ? slices[hovered.index] : undefined;
  const format = props.format ?? plainNumber;
  return (
    <>
      <svg className="block" width={size.width} height={size.height}>
        {drawing}
      </svg>
      {hovered && slice ? (
        <ChartTooltip
          at={{ x: hovered.x, y: hovered.y, rows: [{ name: slice.name, value: format(slice.value), color: slice.color }] }}
          width={size.width}
        />
      ) : null}
    </>
  );
}

/**
 * A pie filling its parent, centred, its slices counter-clockwise from three o'clock in the
 * given order, each named on it where its name fits, with a legend in the same order under it
 * and a tooltip for the slice under the pointer. Drawn again only when one of its properties changes.
 */
export const PieChart = memo(function PieChart(props: PieChartProps) {
  return <ChartFrame legend={props.slices} draw={(size) => <Pie props={props} size={size} />} />;
});
