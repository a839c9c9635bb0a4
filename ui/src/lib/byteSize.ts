const kib = 1024;
const mib = 1024 * 1024;

/** A file size as "1023 B", "1.0 KB" or "5.00 MB". */
export function formatByteSize(bytes: number): string {
  if (bytes < kib) return `${bytes} B`;
  if (bytes < mib) return `${(bytes / kib).toFixed(1)} KB`;
  return `${(bytes / mib).toFixed(2)} MB`;
}
