import { type CategoryScale, categoryScale, type ValueScale, valueScale } from './chartScales';
import { textWidth } from './textWidth';

export interface ChartSeries<T> {
  name: string;
  color: string;
  /** The row's value; null where it has none (a line bridges the gap, bars and areas count 0). */
  value: (row: T) => number | null;
}

export type ChartKind = 'bars' | 'lines' | 'areas';

export interface CategoryAxis {
  /** The axis's room in pixels: its height under columns, its width beside bars across. */
  size?: number;
  /** Degrees to turn each name by, about its end (under columns only). */
  angle?: number;
  fontSize?: number;
}

export interface LayoutOptions<T> {
  kind: ChartKind;
  data: readonly T[];
  label: (row: T) => string;
  series: readonly ChartSeries<T>[];
  /** Categories down the left side with bars across them, instead of columns over them. */
  across: boolean;
  stacked: boolean;
  categoryAxis: CategoryAxis;
  valueAxisLabel?: string;
  fontSize: number;
}

/** One series' values at one category, from where it starts (its stack's base) to where it ends. */
export interface Span {
  from: number;
  to: number;
  value: number | null;
}

export interface CategoryLayout {
  /** The plot's edges in the drawing's pixels. */
  left: number;
  right: number;
  top: number;
  bottom: number;
  categories: CategoryScale;
  values: ValueScale;
  /** spans[series][category] */
  spans: Span[][];
}

const tickRoom = 8;
const edge = 12;

/** Where everything of a chart with categories lies in a drawing of `width` × `height`. */
export function categoryLayout<T>(options: LayoutOptions<T>, width: number, height: number): CategoryLayout {
  const { kind, data, series, across, stacked, categoryAxis, fontSize } = options;
  const bases = data.map(() => 0);
  const spans = series.map((s) =>
    data.map((row, i) => {
      const value = s.value(row);
      const from = stacked ? bases[i] : 0;
      const to = from + (value ?? 0);
      if (stacked) bases[i] = to;
      return { from, to, value };
    }),
  );
  const ends = spans.flat().flatMap((span) => (span.value === null ? [] : [span.from, span.to]));
  const [low, high] = ends.length === 0 ? [0, 0] : [Math.min(...ends), Math.max(...ends)];

  const names = data.map(options.label);
  const categoryFont = categoryAxis.fontSize ?? fontSize;
  const top = edge;
  if (across) {
    const left = categoryAxis.size ?? 80;
    const bottom = height - (fontSize + tickRoom * 2);
    const provisional = valueScale(low, high, left, width - edge);
    const last = provisional.ticks.at(-1);
    const right = width - Math.max(edge, last === undefined ? 0 : textWidth(String(last), fontSize) / 2 + 2);
    return {
      left,
      right,
      top,
      bottom,
      categories: categoryScale(data.length, top, bottom, 'bands'),
      values: valueScale(low, high, left, right),
      spans,
    };
  }
  const bottom = height - (categoryAxis.size ?? categoryFont + tickRoom * 2);
  const values = valueScale(low, high, bottom, top);
  const labelRoom = options.valueAxisLabel === undefined ? 0 : fontSize + 6;
  const widest = Math.max(0, ...values.ticks.map((t) => textWidth(String(t), fontSize)));
  const left = Math.ceil(widest) + tickRoom + 4 + labelRoom;
  // Names under points stand on the plot's ends: the last one needs half its width to the right.
  const lastName = kind === 'bars' || categoryAxis.angle ? '' : (names.at(-1) ?? '');
  const right = width - Math.max(edge, textWidth(lastName, categoryFont) / 2 + 2);
  return {
    left,
    right,
    top,
    bottom,
    categories: categoryScale(data.length, left, right, kind === 'bars' ? 'bands' : 'points'),
    values,
    spans,
  };
}
