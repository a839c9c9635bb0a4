import { useVirtualizer } from '@tanstack/react-virtual';
import { type ReactNode, useLayoutEffect, useRef, useState } from 'react';

/** What a row puts on its `<tr>` so that its height is measured. */
export interface RowMeasure {
  ref?: (row: HTMLTableRowElement | null) => void;
  'data-index'?: number;
}

// Up to this many rows a table shows them all; the lists that grow past it over the years (tasks,
// stock, sessions) would otherwise lay out thousands of rows before the page can be drawn.
const allRowsUpTo = 150;
const overscan = 12;

/**
 * The rows of a table body. A long list draws only the rows near the visible part of the page's
 * scrolling area; the rows above and below stand as one empty row each of their height, so that
 * the scroll bar and the page's length stay as with every row drawn.
 */
export function WindowedRows<T>({
  rows,
  columns,
  estimate = 41,
  renderRow,
}: {
  rows: readonly T[];
  columns: number;
  /** A row's height in pixels before it is measured. */
  estimate?: number;
  renderRow: (row: T, measure: RowMeasure) => ReactNode;
}) {
  const long = rows.length > allRowsUpTo;
  const top = useRef<HTMLTableRowElement>(null);
  const [scrollMargin, setScrollMargin] = useState(0);
  const scrollArea = () => top.current?.closest('main') ?? null;
  const virtualizer = useVirtualizer({
    count: long ? rows.length : 0,
    getScrollElement: scrollArea,
    estimateSize: () => estimate,
    overscan,
    scrollMargin,
  });
  // Where the rows start within the scrolling area moves when what stands above them changes size.
  useLayoutEffect(() => {
    const area = scrollArea();
    if (!long || !area || !top.current) return;
    const margin = top.current.getBoundingClientRect().top - area.getBoundingClientRect().top + area.scrollTop;
    if (Math.abs(margin - scrollMargin) > 0.5) setScrollMargin(margin);
  });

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
