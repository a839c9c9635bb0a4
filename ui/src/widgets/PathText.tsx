import { Fragment } from 'react';

/**
 * A file path in small monospace type that wraps after its separators, the way a path is read,
 * and between two letters only where one of its parts is longer than the line. A block of its
 * own: a span standing as a flex item is text that WebKit leaves out of the accessibility tree.
 */
export function PathText({ path }: { path: string }) {
  const parts = path.split(/(?<=\/)/);
  return (
    <div className="font-mono text-xs break-words">
      {parts.map((part, i) => (
        <Fragment key={i}>
          {part}
          {i < parts.length - 1 ? <wbr /> : null}
        </Fragment>
      ))}
    </div>
  );
}
