import { measureElement, useVirtualizer, type Virtualizer } from '@tanstack/react-virtual';
import { type ReactNode, type RefObject, useLayoutEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';

/** What a row puts on its `<tr>` so that its height is measured. */
export interface RowMeasure {
  ref?: (row: HTMLTableRowElement | null) => void;
  'data-index'?: number;
}

// Up to this many rows a list shows them all; the lists that grow past it over the years (tasks,
// stock, sessions, a year's plantings) would otherwise lay out thousands of rows before the page
// can be drawn.
const allRowsUpTo = 100;
const overscan = 12;
// A row of text ended by the ghost icon buttons of most tables: 36 px buttons, 8 px above and
// below them, and its 1 px border. A row that comes out another height than its estimate moves
// the rows after it, and the window is drawn again before the page's first frame.
const rowWithButtons = 53;

// A row just drawn is taken at its last known height (or the estimate) until the resize observer
// reports it, after the browser's own layout: reading its height at once would lay out the whole
// page inside the render, and over decades a list's render is the page's longest task. Rows stand
// in the table's own flow, so until then only the empty rows above and below them are off.
const measuredAfterLayout: typeof measureElement = (element, entry, instance) => {
  if (entry) return measureElement(element, entry, instance);
  const index = instance.indexFromElement(element);
  return instance.itemSizeCache.get(instance.options.getItemKey(index)) ?? instance.options.estimateSize(index);
};

/**
 * The window of `count` rows, each about `rowHeight` high, that starts at the element in `start`
 * within the page's scrolling area: the rows near the visible part of that area.
 */
export function useRowWindow(start: RefObject<Element | null>, count: number, rowHeight: number) {
  const [scrollMargin, setScrollMargin] = useState(0);
  const scrollArea = () => start.current?.closest('main') ?? null;
  const virtualizer: Virtualizer<HTMLElement, Element> = useVirtualizer({
    count,
    getScrollElement: scrollArea,
    estimateSize: () => rowHeight,
    measureElement: measuredAfterLayout,
    overscan,
    scrollMargin,
  });
  // Where the rows start within the scrolling area moves when what stands above them changes
  // size, and so does the page's content. It is read when the resize observer reports, after the
  // browser's layout, and drawn at once, before the frame is painted.
  const drawn = count > 0;
  useLayoutEffect(() => {
    const first = start.current;
    const area = first?.closest('main');
    if (!drawn || !area || !first || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => {
      const margin = first.getBoundingClientRect().top - area.getBoundingClientRect().top + area.scrollTop;
      flushSync(() => setScrollMargin((old) => (Math.abs(margin - old) > 0.5 ? margin : old)));
    });
    observer.observe(first);
    for (const child of area.children) observer.observe(child);
    return () => observer.disconnect();
  }, [drawn, start]);
  return { virtualizer, scrollMargin };
}

/** Whether a list of `count` rows is long enough to be drawn a window at a time. */
export const drawnInWindows = (count: number) => count > allRowsUpTo;

/**
 * The rows of a table body. A long list draws only the rows near the visible part of the page's
 * scrolling area; the rows above and below stand as one empty row each of their height, so that
 * the scroll bar and the page's length stay as with every row drawn.
 */
export function WindowedRows<T>({
  rows,
  columns,
  estimate = rowWithButtons,
  renderRow,
}: {
  rows: readonly T[];
  columns: number;
  /** A row's height in pixels before it is measured. */
  estimate?: number;
  renderRow: (row: T, measure: RowMeasure) => ReactNode;
}) {
  const long = drawnInWindows(rows.length);
  const top = useRef<HTMLTableRowElement>(null);
  const { virtualizer, scrollMargin } = useRowWindow(top, long ? rows.length : 0, estimate);

  if (!long) return <>{rows.map((row) => renderRow(row, {}))}</>;
  const items = virtualizer.getVirtualItems();
  const above = items.length > 0 ? items[0].start - scrollMargin : 0;
  const below = items.length > 0 ? virtualizer.getTotalSize() - (items[items.length - 1].end - scrollMargin) : 0;
  return (
    <>
      <tr ref={top} aria-hidden="true" style={{ height: above }}>
        <td colSpan={columns} className="p-0" />
      </tr>
      {items.map((item) => renderRow(rows[item.index], { ref: virtualizer.measureElement, 'data-index': item.index }))}
      <tr aria-hidden="true" style={{ height: below }}>
        <td colSpan={columns} className="p-0" />
      </tr>
    </>
  );
}
