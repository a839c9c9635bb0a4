import { useEffect, type RefObject } from 'react';

const focusableSelector = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
  '[contenteditable="true"]',
].join(',');

const fieldSelector = 'input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [contenteditable="true"]';

/** What focus can rest on: a chart's bar is an SVG element. */
type Focusable = HTMLElement | SVGElement;

// A browser without checkVisibility (jsdom in the unit tests) counts every element as shown.
const shown = (element: Element) => element.checkVisibility?.() ?? true;

/** The elements of `root` that Tab stops at, in document order. */
export function tabStopsIn(root: ParentNode): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(focusableSelector)].filter((element) => element.tabIndex >= 0 && shown(element));
}

/**
 * Where focus goes when a dialog opens: its first field, else its first button from the body on
 * (the footer's), the header's close button last.
 */
function firstStopOf(panel: HTMLElement, body: HTMLElement | null): HTMLElement | undefined {
  const field = [...(body ?? panel).querySelectorAll<HTMLElement>(fieldSelector)].find(shown);
  if (field) return field;
  const stops = tabStopsIn(panel);
  const fromBody = body
    ? stops.find((element) => body.contains(element) || body.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING)
    : undefined;
  return fromBody ?? stops[0];
}

/**
 * The controls around `opener` outside the dialog, nearest first (those after it, then those
 * before it): where focus goes back when the opener itself is gone, as after a delete.
 */
function neighboursOf(opener: Focusable, panel: HTMLElement): HTMLElement[] {
  const stops = tabStopsIn(document).filter((element) => !panel.contains(element));
  const at = stops.indexOf(opener as HTMLElement);
  if (at < 0) return [];
  return [...stops.slice(at + 1, at + 11), ...stops.slice(Math.max(0, at - 10), at).reverse()];
}

// The one watch of a closed dialog's opener: while focus rests on it, the opener may still be
// taken away by the reply that follows the dialog's write (a deleted row goes with the refetch).
let openerWatch: { stop: () => void } | null = null;

function returnFocus(opener: Focusable | null, neighbours: HTMLElement[]) {
  openerWatch?.stop();
  openerWatch = null;
  // Focus that went on elsewhere (the dialog navigated, or the page chose) stays there.
  if (document.activeElement !== document.body && document.activeElement !== null) return;
  const neighbour = () => neighbours.find((element) => element.isConnected && shown(element));
  if (!opener?.isConnected) {
    neighbour()?.focus();
    return;
  }
  opener.focus();
  const watcher = new MutationObserver(() => {
    if (opener.isConnected) return;
    stop();
    if (document.activeElement === document.body || document.activeElement === null) neighbour()?.focus();
  });
  const onFocusMoved = (event: FocusEvent) => {
    if (event.target !== opener) stop();
  };
  const stop = () => {
    watcher.disconnect();
    document.removeEventListener('focusin', onFocusMoved);
  };
  watcher.observe(document.body, { childList: true, subtree: true });
  document.addEventListener('focusin', onFocusMoved);
  openerWatch = { stop };
}

/**
 * The focus of a modal dialog while `open`: it moves into the panel when the dialog opens, Tab and
 * Shift+Tab go round inside it, focus that leaves it comes back, and on closing it returns to the
 * control that opened the dialog (or to a neighbour of it when that control is gone).
 */
export function useDialogFocus(open: boolean, panel: RefObject<HTMLElement | null>, body: RefObject<HTMLElement | null>) {
  useEffect(() => {
    const node = panel.current;
    if (!open || !node) return;
    const active = document.activeElement;
    const opener =
      (active instanceof HTMLElement || active instanceof SVGElement) && active !== document.body && !node.contains(active) ? active : null;
    const neighbours = opener ? neighboursOf(opener, node) : [];
    if (!node.contains(document.activeElement)) firstStopOf(node, body.current)?.focus();

    // Only the ends wrap: between them the browser's own order holds, which also steps through
    // the parts of a date field.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Tab' || event.defaultPrevented) return;
      const stops = tabStopsIn(node);
      const first = stops[0];
      const last = stops[stops.length - 1];
      const active = document.activeElement;
      if (!first || !last) {
        event.preventDefault();
      } else if (event.shiftKey && (active === first || active === node)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && active === last) {
        event.preventDefault();
        first.focus();
      }
    };
    // Focus taken outside by other means (a click on the page behind is closed by the layer) comes
    // back; another dialog opened over this one keeps its own.
    const onFocusIn = (event: FocusEvent) => {
      const target = event.target as Node | null;
      if (!target || node.contains(target)) return;
      if (target instanceof Element && target.closest('[aria-modal="true"]')) return;
      firstStopOf(node, body.current)?.focus();
    };
    node.addEventListener('keydown', onKeyDown);
    document.addEventListener('focusin', onFocusIn);
    return () => {
      node.removeEventListener('keydown', onKeyDown);
      document.removeEventListener('focusin', onFocusIn);
      returnFocus(opener, neighbours);
    };
  }, [open, panel, body]);
}
