// Stands in for the window's script message handlers in jsdom: each command or service answers
// through a function of the test, as the shell does, with the JSON text envelope.
type Answer = { value: unknown } | { error: string } | { raw: unknown };

export interface ChannelCall {
  name: string;
  args: Record<string, unknown>;
}

export function installChannel(answers: Record<string, (args: Record<string, unknown>) => Answer>) {
  const calls: ChannelCall[] = [];
  const handler = (field: 'cmd' | 'service') => ({
    postMessage: async (message: Record<string, unknown>) => {
      const name = String(message[field]);
      const args = message.args as Record<string, unknown>;
      calls.push({ name, args });
      const answer = answers[name]?.(args) ?? { error: `Command ${name} not found` };
      if ('raw' in answer) return answer.raw;
      return JSON.stringify('error' in answer ? { ok: false, error: answer.error } : { ok: true, value: answer.value });
    },
  });
  window.webkit = { messageHandlers: { ipc: handler('cmd'), shell: handler('service') } };
  return calls;
}

export function removeChannel() {
  delete window.webkit;
}
