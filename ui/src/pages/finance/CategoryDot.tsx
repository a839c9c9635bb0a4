/** A small round mark in a category's colour; an unknown category's mark has none. */
export function CategoryDot({ color }: { color: string | undefined }) {
  return <span className="inline-block size-2 shrink-0 rounded-full" style={{ backgroundColor: color }} aria-hidden="true" />;
}
