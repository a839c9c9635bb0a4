import type { z } from 'zod';

import type { CommandArgs, replies } from './generated/commands';
import { checkedCall } from './checkedCall';

export type { Mismatch } from './replyCheck';

/** A command of the core's table. */
export type Command = keyof CommandArgs;
// The checked reply of a command.
export type Reply<C extends Command> = z.output<(typeof replies)[C]>;
// A command whose keys are all optional (or that has none) may be called without an object.
// eslint-disable-next-line @typescript-eslint/no-empty-object-type -- `{}` is a call's missing arguments, tested against the command's
export type Args<C extends Command> = {} extends CommandArgs[C] ? [args?: CommandArgs[C]] : [args: CommandArgs[C]];

/**
 * Sends `command` with `args` (an empty object when none) and resolves with the reply checked
 * against the command's reply shape, fields that the shape does not list dropped. A core error
 * rejects with the core's bare message string; a reply of another shape rejects with an Error
 * naming the command.
 */
export async function invokeCommand<C extends Command>(command: C, ...[args]: Args<C>): Promise<Reply<C>> {
  return (await checkedCall(command, args ?? {})) as Reply<C>;
}
