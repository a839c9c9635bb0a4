import { queryOptions } from '@tanstack/react-query';

import { invokeCommand, type Args } from '../invoke';
import { readKey, type Read } from '../queryKeys';

/** The read of `command` with `args`, cached under the key that they make. */
export function commandQuery<C extends Read>(command: C, ...args: Args<C>) {
  return queryOptions({ queryKey: readKey(command, ...args), queryFn: () => invokeCommand(command, ...args) });
}
