import { type AutoScrollOptions, type CollisionDetection, PointerSensor, type PointerSensorOptions } from '@dnd-kit/core';
import type { PointerEvent } from 'react';

import { chooseDropTarget } from './plannerGeometry';

/**
 * The pointer sensor of the chips: any mouse button but the right one, or the primary touch or pen
 * contact, starts a drag once the pointer has moved 5 px; a press without that movement stays a
 * click, so double-clicks and right-clicks are never taken as drags.
 */
export class ChipPointerSensor extends PointerSensor {
  static activators = [
    {
      eventName: 'onPointerDown' as const,
      handler: ({ nativeEvent: event }: PointerEvent, { onActivation }: PointerSensorOptions) => {
        if (!event.isPrimary || event.button === 2) return false;
        onActivation?.({ event });
        return true;
      },
    },
  ];
}

export const chipActivation = { activationConstraint: { distance: 5 } };

/** The bed whose overlap with the dragged chip's moved rectangle, over their union, is largest. */
export const bedByOverlap: CollisionDetection = ({ collisionRect, droppableRects, droppableContainers }) => {
  const targets = droppableContainers.flatMap((container) => {
    const rect = droppableRects.get(container.id);
    return rect ? [{ value: container, rect }] : [];
  });
  const best = chooseDropTarget(collisionRect, targets);
  return best ? [{ id: best.id, data: { droppableContainer: best } }] : [];
};

/**
 * Scrolling while a chip is dragged: only an area that holds the chip scrolls, so a crop chip
 * scrolls the crop list and a planting chip the map frame. Left alone, the drag would scroll the
 * areas around the bed under the chip, and a crop held over a bed near the map's edge would move
 * the map beneath it. `dragged` holds the element that started the drag, or null between drags.
 */
export const scrollingAreasHolding = (dragged: { current: Element | null }): AutoScrollOptions => ({
  canScroll: (area) => dragged.current !== null && area.contains(dragged.current),
});
