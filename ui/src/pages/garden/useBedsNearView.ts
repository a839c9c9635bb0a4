import { type RefObject, useLayoutEffect, useState } from 'react';

import type { Bed } from '../../lib/shapes';
import { bedsNearView } from './plannerGeometry';

const sameIds = (a: ReadonlySet<number>, b: ReadonlySet<number>) => a.size === b.size && [...a].every((id) => b.has(id));

/**
 * The ids of the beds near the part of the map that `frame` (the map's scrolling frame) shows at
 * `zoom`, kept as it scrolls and resizes; null while `windowed` is false and every bed is drawn
 * with its plantings. Before the frame has been measured no bed is near, so that the first
 * drawing of a long season does not hold every chip of it.
 */
export function useBedsNearView(
  frame: RefObject<HTMLElement | null>,
  beds: readonly Bed[],
  zoom: number,
  windowed: boolean,
): ReadonlySet<number> | null {
  const [near, setNear] = useState<ReadonlySet<number>>(() => new Set());
  useLayoutEffect(() => {
    const element = frame.current;
    if (!windowed || !element) return;
    let pending = 0;
    const measure = () => {
      pending = 0;
      const view = {
        left: element.scrollLeft / zoom,
        top: element.scrollTop / zoom,
        width: element.clientWidth / zoom,
        height: element.clientHeight / zoom,
      };
      const ids = bedsNearView(beds, view);
      setNear((old) => (sameIds(old, ids) ? old : ids));
    };
    const schedule = () => {
      if (pending === 0) pending = requestAnimationFrame(measure);
    };
    measure();
    element.addEventListener('scroll', schedule, { passive: true });
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(schedule);
    observer?.observe(element);
    return () => {
      element.removeEventListener('scroll', schedule);
      observer?.disconnect();
      cancelAnimationFrame(pending);
    };
  }, [frame, beds, zoom, windowed]);
  return windowed ? near : null;
}
