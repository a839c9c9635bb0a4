/**
 * The first `limit` UTF-16 code units of `text`, followed by "…" when the text is longer. A cut
 * that would fall between the two halves of a surrogate pair keeps the whole pair out, so an
 * emoji at the boundary never leaves half a character on screen.
 */
export function excerpt(text: string, limit: number): string {
  if (text.length <= limit) return text;
  let end = limit;
  const last = text.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end -= 1;
  return `${text.slice(0, end)}…`;
}
