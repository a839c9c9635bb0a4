import { defaultRangeExtractor, useVirtualizer } from '@tanstack/react-virtual';
import { type ReactNode, type RefObject, useCallback } from 'react';

import { drawnInWindows } from './WindowedRows';

const overscan = 8;

/**
 * The items of a list that scrolls in a box of its own (`scrollArea`, a flex column whose gap is
 * `gap` pixels). A long list draws only the items near the view, each at its place in a box of
 * the whole list's height, and the item at `keep` wherever it is (one being dragged, which must
 * stay while the box scrolls it away); a short one draws every item straight into the box.
 */
export function WindowedList<T>({
  items,
  scrollArea,
  estimate,
  gap,
  keep = -1,
  itemKey,
  renderItem,
}: {
  items: readonly T[];
  scrollArea: RefObject<HTMLElement | null>;
  /** An item's height in pixels before it is measured. */
  estimate: number;
  gap: number;
  keep?: number;
  itemKey: (item: T) => number | string;
  renderItem: (item: T, index: number) => ReactNode;
}) {
  const long = drawnInWindows(items.length);
  const rangeExtractor = useCallback(
    (range: Parameters<typeof defaultRangeExtractor>[0]) => {
      const shown = defaultRangeExtractor(range);
      return keep < 0 || keep >= range.count || shown.includes(keep) ? shown : [...shown, keep].sort((a, b) => a - b);
    },
    [keep],
  );
  const virtualizer = useVirtualizer({
    count: long ? items.length : 0,
    getScrollElement: () => scrollArea.current,
    estimateSize: () => estimate,
    getItemKey: (index) => itemKey(items[index]),
    gap,
    overscan,
    rangeExtractor,
  });

  if (!long) return <>{items.map(renderItem)}</>;
  return (
    <div className="relative w-full shrink-0" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((item) => (
        <div
          key={item.key}
          ref={virtualizer.measureElement}
          data-index={item.index}
          className="absolute top-0 left-0 w-full"
          style={{ transform: `translateY(${item.start}px)` }}
        >
          {renderItem(items[item.index], item.index)}
        </div>
      ))}
    </div>
  );
}
