import type { z } from 'zod';

import { callCore } from './transport';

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
 * against `shape`, fields that the shape does not list dropped. A core error rejects with the
 * core's bare message string; a reply of another shape rejects with an Error naming the command.
 */
export async function invokeCommand<Shape extends z.ZodType>(
  command: string,
  args: Record<string, unknown> | undefined,
  shape: Shape,
): Promise<z.output<Shape>> {
  const raw = await callCore(command, args ?? {});
  const checked = shape.safeParse(raw, { reportInput: true });
  if (checked.success) return checked.data;
  const issues = mismatches(checked.error.issues);
  console.error(`[shell] ${command} response failed validation`, { issues, raw });
  throw new Error(`Invalid response from ${command}: ${JSON.stringify(issues, null, 2)}`);
}
