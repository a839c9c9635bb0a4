import { mergeClassNames } from '../lib/classNames';
import { errorMessage } from '../lib/errors';

/**
 * A failed call's text in the destructive colour, or nothing while there is no failure. It is an
 * alert, so that a screen reader says the failure as it appears; `id` lets the form it belongs to
 * name it as its description.
 */
export function ErrorLine({ error, className, id }: { error: unknown; className?: string; id?: string }) {
  if (error === null || error === undefined) return null;
  return (
    <p id={id} role="alert" className={mergeClassNames('text-sm text-destructive', className)}>
      {errorMessage(error)}
    </p>
  );
}
