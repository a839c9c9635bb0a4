import { useMutation, useQueryClient } from '@tanstack/react-query';

import { markStale, type staleAfterWrite, type Write } from './invalidation';

// What the write's stale keys depend on (the year shown, an attachment's owner); empty for most.
type KeyContext<W extends Write> = Parameters<(typeof staleAfterWrite)[W]>;

interface Options<Arg, Result> {
  /** Runs as soon as the core has answered, before the stale reads reload: a dialog closes, a reply goes into the cache. */
  onStored?: (result: Result, arg: Arg) => void;
  /** Keeps the write pending until the reads it marked stale have reloaded, so that a spinner covers the new list. */
  untilReloaded?: boolean;
}

type OptionsOf<W extends Write, Arg, Result> =
  KeyContext<W> extends []
    ? [options?: Options<Arg, Result>]
    : [options: Options<Arg, Result> & { keysFor: (result: Result, arg: Arg) => KeyContext<W>[0] }];

/**
 * A page's write: `run` calls the command's wrapper, and once the core has answered every key of
 * the command's entry in the invalidation table is marked stale. A failure marks nothing, so the
 * page stays as it was.
 */
export function usePageWrite<W extends Write, Arg, Result>(
  write: W,
  run: (arg: Arg) => Promise<Result>,
  ...[options]: OptionsOf<W, Arg, Result>
) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: run,
    onSuccess: (result, arg) => {
      options?.onStored?.(result, arg);
      const context = options && 'keysFor' in options ? [options.keysFor(result, arg)] : [];
      const reloaded = markStale(client, write, ...(context as KeyContext<W>));
      return options?.untilReloaded ? reloaded : undefined;
    },
  });
}
