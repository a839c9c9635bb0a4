import { queryOptions, type QueryKey } from '@tanstack/react-query';

import { invokeCommand, type Args, type Command } from '../invoke';

/** The read of `command` with `args`, cached under `queryKey`. */
export function commandQuery<C extends Command, K extends QueryKey>(queryKey: K, command: C, ...args: Args<C>) {
  return queryOptions({ queryKey, queryFn: () => invokeCommand(command, ...args) });
}
