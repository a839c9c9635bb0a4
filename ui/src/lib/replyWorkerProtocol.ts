import type { Mismatch } from './replyCheck';

/** A call for the reply worker: the window's envelope to open, or else the command to send. */
export interface ReplyRequest {
  id: number;
  command: string;
  args: Record<string, unknown>;
  envelope?: string;
}

/** What the worker answers: its start, then per call a value, parts and their end, an error or a mismatch. */
export type WorkerAnswer =
  | { ready: true }
  | ({ id: number; command: string } & (
      | { value: unknown }
      | { part: unknown[] }
      | { end: true }
      | { error: unknown }
      | { issues: Mismatch[]; raw: unknown }
    ));
