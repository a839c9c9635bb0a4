// The reply worker: reads a command's reply (fetches it from the test server, or opens the
// envelope the window handed over) and checks it against its shape, away from the page's thread.
// Over decades a list runs to tens of thousands of rows; reading and checking one held the page
// for half a second. A long list goes back in parts, each a short task for the page to take in.
import './zodWithoutEval';

import { checkReply } from './replyCheck';
import { commandPath, openEnvelope, viaServer } from './transport';
import type { ReplyRequest, WorkerAnswer } from './replyWorkerProtocol';

const rowsPerPart = 2000;
const answer = (message: WorkerAnswer) => postMessage(message);

onmessage = async ({ data }: MessageEvent<ReplyRequest>) => {
  const { id, command } = data;
  let raw: unknown;
  try {
    raw = data.envelope === undefined ? await viaServer(commandPath(command), data.args) : await openEnvelope(data.envelope);
  } catch (error) {
    return answer({ id, command, error });
  }
  const checked = checkReply(command, raw);
  if (!checked.ok) return answer({ id, command, issues: checked.issues, raw });
  const { value } = checked;
  if (!Array.isArray(value) || value.length <= rowsPerPart) return answer({ id, command, json: JSON.stringify(value) });
  for (let start = 0; start < value.length; start += rowsPerPart) {
    answer({ id, command, part: JSON.stringify(value.slice(start, start + rowsPerPart)) });
  }
  answer({ id, command, end: true });
};

answer({ ready: true });
