import type { Mismatch } from './replyCheck';

/** A call for the reply worker: the window's envelope to open, or else the command to send. */
export interface ReplyRequest {
  id: number;
  command: string;
  args: Record<string, unknown>;
  envelope?: string;
}

/**
 * What the worker answers: its start, then per call a value, parts and their end, an error or a
 * mismatch. A value and a part travel as JSON text: the page parses 2,000 rows of text in a few
 * milliseconds, where taking in the same rows as a cloned object graph costs it six times that.
 */
export type WorkerAnswer =
  | { ready: true }
  | ({ id: number; command: string } & (
      | { json: string | undefined }
      | { part: string }
      | { end: true }
      | { error: unknown }
      | { issues: Mismatch[]; raw: unknown }
    ));
