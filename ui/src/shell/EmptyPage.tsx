/** The frame of a page whose area has not been built yet. */
export function EmptyPage() {
  return <div className="p-6" />;
}
