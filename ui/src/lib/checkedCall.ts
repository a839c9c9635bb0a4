// Where a command's reply is read and checked: in the reply worker once it has started, on the
// page's own thread before that or where no worker can run (jsdom, a window that refuses one).
import { checkReply, invalidReply } from './replyCheck';
import type { ReplyRequest, WorkerAnswer } from './replyWorkerProtocol';
import { callCore, inWindow, openEnvelope, windowEnvelope } from './transport';

interface Pending {
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
  parts: unknown[];
}

let worker: Worker | null = null;
let ready = false;
let nextId = 0;
const pending = new Map<number, Pending>();

function checked(command: string, raw: unknown): unknown {
  const result = checkReply(command, raw);
  if (result.ok) return result.value;
  throw invalidReply(command, result.issues, raw);
}

function answered(message: WorkerAnswer) {
  if ('ready' in message) {
    ready = true;
    return;
  }
  const call = pending.get(message.id);
  if (!call) return;
  if ('part' in message) {
    for (const row of JSON.parse(message.part) as unknown[]) call.parts.push(row);
    return;
  }
  pending.delete(message.id);
  if ('json' in message) call.resolve(message.json === undefined ? undefined : JSON.parse(message.json));
  else if ('end' in message) call.resolve(call.parts);
  else if ('error' in message) call.reject(message.error);
  else call.reject(invalidReply(message.command, message.issues, message.raw));
}

// A worker that fails takes its calls with it: they are refused rather than sent again, since a
// write it had already sent to the core would be made twice. Later calls stay on the page.
function stopped(event: Event) {
  event.preventDefault();
  worker?.terminate();
  worker = null;
  ready = false;
  for (const call of pending.values()) call.reject('the reply worker stopped');
  pending.clear();
}

/** Starts the reply worker; calls keep to the page until it says it is ready. */
export function startReplyWorker() {
  if (worker || typeof Worker === 'undefined') return;
  try {
    worker = new Worker(new URL('./replyWorker.ts', import.meta.url), { type: 'module', name: 'replies' });
  } catch {
    return;
  }
  worker.onmessage = (event: MessageEvent<WorkerAnswer>) => answered(event.data);
  worker.onerror = stopped;
}

function viaWorker(request: ReplyRequest): Promise<unknown> {
  return new Promise((resolve, reject) => {
    pending.set(request.id, { resolve, reject, parts: [] });
    worker!.postMessage(request);
  });
}

/** The reply of `command` to `args`, checked against its shape (see invokeCommand). */
export async function checkedCall(command: string, args: Record<string, unknown>): Promise<unknown> {
  if (!inWindow()) {
    if (ready) return viaWorker({ id: ++nextId, command, args });
    return checked(command, await callCore(command, args));
  }
  const envelope = await windowEnvelope(command, args);
  if (ready) return viaWorker({ id: ++nextId, command, args: {}, envelope });
  return checked(command, await openEnvelope(envelope));
}
