// The one module that knows how the page reaches the core. In the application window, commands
// and shell services travel over WebKit's script message handlers `ipc` and `shell` and come back
// as a JSON envelope; in a plain browser (the test server) they are POSTed to the same origin.
// Either way a call resolves with the value or rejects with the bare error string. The reply
// worker (./replyWorker.ts) reads replies with the same functions.

interface ReplyHandler {
  postMessage(message: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { ipc?: ReplyHandler; shell?: ReplyHandler } };
  }
}

// A long reply waits in the window under a token, to be fetched from the app's own scheme: the
// window hands its bytes over as they are, where a string of them costs its main loop 15 ns a byte.
type Envelope = { ok: true; value?: unknown } | { ok: true; held: string } | { ok: false; error: string };

export function inWindow(): boolean {
  return typeof window !== 'undefined' && window.webkit?.messageHandlers?.ipc !== undefined;
}

async function heldEnvelope(token: string): Promise<Envelope> {
  const response = await fetch(`/replies/${token}`);
  if (!response.ok) throw `the window no longer holds the reply (HTTP ${response.status})`;
  return (await response.json()) as Envelope;
}

/** The value of a window's reply envelope; its error is thrown as the bare text. */
export async function openEnvelope(reply: string): Promise<unknown> {
  let envelope = JSON.parse(reply) as Envelope;
  if (envelope.ok && 'held' in envelope) envelope = await heldEnvelope(envelope.held);
  if (!envelope.ok) throw envelope.error;
  return 'value' in envelope ? envelope.value : undefined;
}

async function viaHandler(handler: ReplyHandler | undefined, message: unknown): Promise<string> {
  if (!handler) throw 'the window offers no shell services';
  return String(await handler.postMessage(message));
}

/** Posts `args` to the test server's `path` and resolves with the reply's value. */
export async function viaServer(path: string, args: unknown): Promise<unknown> {
  const response = await fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(args),
  });
  const text = await response.text();
  let body: unknown;
  try {
    body = text === '' ? undefined : JSON.parse(text);
  } catch {
    throw `the core answered ${path} with HTTP ${response.status} and no JSON`;
  }
  if (response.ok) return body;
  throw typeof body === 'string' ? body : `the core answered ${path} with HTTP ${response.status}`;
}

/** Where the test server takes `command`. */
export const commandPath = (command: string) => `/ipc/${encodeURIComponent(command)}`;

/** Sends one core command in the window and resolves with the reply's envelope, unopened. */
export function windowEnvelope(command: string, args: Record<string, unknown>): Promise<string> {
  return viaHandler(window.webkit?.messageHandlers?.ipc, { cmd: command, args });
}

/** Sends one core command with its argument object; resolves with the unchecked reply. */
export async function callCore(command: string, args: Record<string, unknown>): Promise<unknown> {
  if (inWindow()) return openEnvelope(await windowEnvelope(command, args));
  return viaServer(commandPath(command), args);
}

/** Calls one service of the window shell (open dialog, read a picked text file, set the title). */
export async function callShell(service: string, args: Record<string, unknown>): Promise<unknown> {
  if (inWindow()) return openEnvelope(await viaHandler(window.webkit?.messageHandlers?.shell, { service, args }));
  return viaServer(`/shell/${encodeURIComponent(service)}`, args);
}

/** The address under which the page shows a file of the data directory (an attachment image). */
export function assetUrl(path: string): string {
  const encoded = encodeURIComponent(path);
  return inWindow() ? `fennmoor-asset://localhost/${encoded}` : `/asset/${encoded}`;
}
