/**
 * Asks the user to agree to `text` (a delete, a removal) and tells whether they did. Every page
 * asks here: the window shows the box as its own modal dialog, which takes the keyboard and tells
 * the screen reader the question, and the browser tests answer it through the page's dialog event.
 */
export function confirmed(text: string): boolean {
  return window.confirm(text);
}
