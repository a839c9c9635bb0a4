import type { Activators, SensorInstance, SensorProps } from '@dnd-kit/core';
import type { KeyboardEvent as ReactKeyboardEvent } from 'react';

import { steppedTarget } from './plannerGeometry';

const pickUpKeys = ['Space', 'Enter'];
const forwardKeys = ['ArrowRight', 'ArrowDown'];
const backKeys = ['ArrowLeft', 'ArrowUp'];

const holds = (rect: { left: number; top: number; width: number; height: number }, chip: DOMRect) => {
  const [x, y] = [chip.left + chip.width / 2, chip.top + chip.height / 2];
  return x >= rect.left && x <= rect.left + rect.width && y >= rect.top && y <= rect.top + rect.height;
};

/**
 * The keyboard's drag of the chips: Space or Enter on a focused chip picks it up, the arrow keys
 * carry it from bed to bed (right and down to the next bed in reading order, left and up to the one
 * before), Space or Enter drops it on the bed it is over, and Escape or Tab puts it back. The
 * library's own keyboard sensor moves the chip 25 px a press and scrolls the lists around the
 * chip instead of moving it, so a crop in a long palette could not reach the map at all.
 */
export class BedKeyboardSensor implements SensorInstance {
  autoScrollEnabled = false;
  private readonly props: SensorProps<object>;
  private readonly document: Document;
  private readonly chip: DOMRect | null;

  constructor(props: SensorProps<object>) {
    this.props = props;
    this.document = (props.event.target as Node | null)?.ownerDocument ?? document;
    this.chip = props.activeNode.node.current?.getBoundingClientRect() ?? null;
    this.onKeyDown = this.onKeyDown.bind(this);
    this.onCancel = this.onCancel.bind(this);
    props.onStart({ x: 0, y: 0 });
    // Listening at once, so that no arrow pressed right after the pick-up is lost; the key that
    // picked the chip up is still on its way to the document and is let pass.
    this.document.addEventListener('keydown', this.onKeyDown);
    window.addEventListener('resize', this.onCancel);
  }

  private onKeyDown(event: KeyboardEvent) {
    if (event === this.props.event) return;
    if (pickUpKeys.includes(event.code)) {
      event.preventDefault();
      this.detach();
      this.props.onEnd();
    } else if (event.code === 'Escape' || event.code === 'Tab') {
      this.onCancel(event);
    } else if (forwardKeys.includes(event.code) || backKeys.includes(event.code)) {
      event.preventDefault();
      this.carry(forwardKeys.includes(event.code) ? 1 : -1);
    }
  }

  /** Moves the chip's centre onto the centre of the next or previous bed. */
  private carry(step: 1 | -1) {
    const { droppableRects, over } = this.props.context.current;
    const targets = [...droppableRects.entries()].map(([id, rect]) => ({ id, rect }));
    // Before the first collision is known, a planting's chip starts from the bed it lies in.
    const from = over?.id ?? (this.chip ? targets.find(({ rect }) => holds(rect, this.chip!))?.id : undefined) ?? null;
    const target = steppedTarget(targets, from, step);
    const rect = target === undefined ? undefined : droppableRects.get(target);
    if (!rect || !this.chip) return;
    this.props.onMove({
      x: rect.left + rect.width / 2 - (this.chip.left + this.chip.width / 2),
      y: rect.top + rect.height / 2 - (this.chip.top + this.chip.height / 2),
    });
  }

  private onCancel(event?: Event) {
    event?.preventDefault();
    this.detach();
    this.props.onCancel();
  }

  private detach() {
    this.document.removeEventListener('keydown', this.onKeyDown);
    window.removeEventListener('resize', this.onCancel);
  }

  static activators: Activators<object> = [
    {
      eventName: 'onKeyDown',
      handler: (event: ReactKeyboardEvent, _options, { active }) => {
        if (!pickUpKeys.includes(event.nativeEvent.code)) return false;
        // A key on something inside the chip (none today) is that thing's own.
        if (active.activatorNode.current && event.target !== active.activatorNode.current) return false;
        event.preventDefault();
        return true;
      },
    },
  ];
}
