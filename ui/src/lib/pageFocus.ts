// The page area is named by the shown page's heading, and takes the focus where a control that
// opened the page goes away with it (a chosen search hit); otherwise the focus would fall to the
// document and a screen reader would start again from the top.

/** The id of the heading of whichever page is shown: there is one page at a time. */
export const pageHeadingId = 'page-heading';

/** The navigation state that asks the layout to focus the page area once the page is shown. */
export const focusPageOnArrival = { focusPage: true } as const;

export const arrivesWithFocus = (state: unknown) =>
  typeof state === 'object' && state !== null && (state as { focusPage?: unknown }).focusPage === true;
