import type { z } from 'zod';

import { type CommandArgs, replies } from './generated/commands';
import { callCore } from './transport';

/** A command of the core's table. */
export type Command = keyof CommandArgs;
// The checked reply of a command.
export type Reply<C extends Command> = z.output<(typeof replies)[C]>;
// A command whose keys are all optional (or that has none) may be called without an object.
export type Args<C extends Command> = {} extends CommandArgs[C] ? [args?: CommandArgs[C]] : [args: CommandArgs[C]];

export interface Mismatch {
  code: string;
  expected: string;
  received: string;
  path: PropertyKey[];
  message: string;
}

function kindOf(value: unknown): string {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'array';
  return typeof value;
}

function expectedKind(issue: z.core.$ZodIssue): string {
  if (issue.code === 'invalid_type') return issue.expected;
  if (issue.code === 'too_small') return `${issue.origin} >= ${issue.minimum}`;
  if (issue.code === 'too_big') return `${issue.origin} <= ${issue.maximum}`;
  return issue.code;
}

function mismatches(issues: z.core.$ZodIssue[]): Mismatch[] {
  return issues.map((issue) => ({
    code: issue.code,
    expected: expectedKind(issue),
    received: kindOf(issue.input),
    path: issue.path,
    message: issue.message,
  }));
}

/**
 * Sends `command` with `args` (an empty object when none) and resolves with the reply checked
 * against the command's reply shape, fields that the shape does not list dropped. A core error
 * rejects with the core's bare message string; a reply of another shape rejects with an Error
 * naming the command.
 */
export async function invokeCommand<C extends Command>(command: C, ...[args]: Args<C>): Promise<Reply<C>> {
  const shape: z.ZodType = replies[command];
  const raw = await callCore(command, args ?? {});
  const checked = shape.safeParse(raw, { reportInput: true });
  if (checked.success) return checked.data as Reply<C>;
  const issues = mismatches(checked.error.issues);
  console.error(`[shell] ${command} response failed validation`, { issues, raw });
  throw new Error(`Invalid response from ${command}: ${JSON.stringify(issues, null, 2)}`);
}
