export interface Segment {
  text: string;
  marked: boolean;
}

/**
 * Splits a search snippet at the core's "<<" and ">>" marks into plain and marked runs. An opening
 * mark without its closing one marks the rest of the text; nothing comes back for no snippet.
 */
export function highlightSegments(snippet: string | null | undefined): Segment[] | undefined {
  if (!snippet) return undefined;
  const segments: Segment[] = [];
  let at = 0;
  for (;;) {
    const open = snippet.indexOf('<<', at);
    if (open < 0) {
      if (at < snippet.length) segments.push({ text: snippet.slice(at), marked: false });
      return segments;
    }
    if (open > at) segments.push({ text: snippet.slice(at, open), marked: false });
    const close = snippet.indexOf('>>', open + 2);
    if (close < 0) {
      segments.push({ text: snippet.slice(open + 2), marked: true });
      return segments;
    }
    segments.push({ text: snippet.slice(open + 2, close), marked: true });
    at = close + 2;
  }
}
