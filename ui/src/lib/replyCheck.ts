import type { z } from 'zod';

import { compiled, misfit } from './fastCheck';
import { replies } from './generated/commands';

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

export type CheckedReply = { ok: true; value: unknown } | { ok: false; issues: Mismatch[] };

/** `raw` checked against the reply shape of `command`, fields that the shape does not list dropped. */
export function checkReply(command: string, raw: unknown): CheckedReply {
  const shape: z.ZodType = replies[command as keyof typeof replies];
  const fast = compiled(shape)(raw);
  if (fast !== misfit) return { ok: true, value: fast };
  const checked = shape.safeParse(raw, { reportInput: true });
  return checked.success ? { ok: true, value: checked.data } : { ok: false, issues: mismatches(checked.error.issues) };
}

/** The error a reply of another shape rejects with; the raw reply goes to the console beside it. */
export function invalidReply(command: string, issues: Mismatch[], raw: unknown): Error {
  console.error(`[shell] ${command} response failed validation`, { issues, raw });
  return new Error(`Invalid response from ${command}: ${JSON.stringify(issues, null, 2)}`);
}
