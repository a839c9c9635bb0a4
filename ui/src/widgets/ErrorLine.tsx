import { mergeClassNames } from '../lib/classNames';
import { errorMessage } from '../lib/errors';

/** A failed call's text in the destructive colour, or nothing while there is no failure. */
export function ErrorLine({ error, className }: { error: unknown; className?: string }) {
  if (error === null || error === undefined) return null;
  return <p className={mergeClassNames('text-sm text-destructive', className)}>{errorMessage(error)}</p>;
}
