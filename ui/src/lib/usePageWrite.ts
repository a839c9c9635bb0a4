import { useMutation, useQueryClient } from '@tanstack/react-query';

import type { CommandArgs } from './generated/commands';
import { markStale, type staleAfterWrite, type Write } from './invalidation';
import { invokeCommand, type Command, type Reply } from './invoke';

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

// `invokeCommand` with its arguments always given, so that a command chosen by a type parameter can be sent.
const invokeWith = invokeCommand as <C extends Command>(command: C, args: CommandArgs[C]) => Promise<Reply<C>>;

/** Sends the write's own command, and only it, with `args`. */
type Send<W extends Write> = (args: CommandArgs[W]) => Promise<Reply<W>>;

/**
 * A page's write: `argsOf` turns what the page passes to `mutate` into the command's arguments,
 * and once the core has answered every key of the command's entry in the invalidation table is
 * marked stale. A failure marks nothing, so the page stays as it was.
 */
export function usePageWrite<W extends Write, Arg>(
  write: W,
  argsOf: (arg: Arg) => CommandArgs[W],
  ...options: OptionsOf<W, Arg, Reply<W>>
) {
  return usePageWriteRunning(write, (arg: Arg, send: Send<W>) => send(argsOf(arg)), ...options);
}

/**
 * A page write that runs `run` in place of one call of its command (several uploads in a row);
 * `run` sends the command through `send`, and once it has finished the keys are marked as for one
 * call of `write`.
 */
export function usePageWriteRunning<W extends Write, Arg, Result>(
  write: W,
  run: (arg: Arg, send: Send<W>) => Promise<Result>,
  ...[options]: OptionsOf<W, Arg, Result>
) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (arg: Arg) => run(arg, (args) => invokeWith(write, args)),
    onSuccess: (result, arg) => {
      options?.onStored?.(result, arg);
      const context = options && 'keysFor' in options ? [options.keysFor(result, arg)] : [];
      const reloaded = markStale(client, write, ...(context as KeyContext<W>));
      return options?.untilReloaded ? reloaded : undefined;
    },
  });
}
