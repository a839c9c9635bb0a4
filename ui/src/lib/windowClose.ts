// Closing the window waits for what the page holds to be stored. WebKitGTK gives a page no way to
// hold the close of the window it is in ("beforeunload" runs for navigations only), so the window
// shell asks the page itself: on a close request it calls `window.fennmoorBeforeClose` and closes
// when the answer is not false (or when none comes in time).

/** Stores what a part of the page holds; resolves false when it could not, to keep the window open. */
export type CloseHook = () => Promise<boolean>;

const hooks = new Set<CloseHook>();

/** Asks `hook` before the window closes, until the returned function is called. */
export function beforeWindowClose(hook: CloseHook): () => void {
  hooks.add(hook);
  return () => {
    hooks.delete(hook);
  };
}

/** Every hook at once; true when all of them stored what they hold. */
export async function askBeforeWindowClose(): Promise<boolean> {
  const answers = await Promise.all(
    [...hooks].map((hook) =>
      hook().catch((error: unknown) => {
        // A fault of the page's own must not keep the window open for good.
        console.error('[fennmoor] a close hook failed', error);
        return true;
      }),
    ),
  );
  return answers.every(Boolean);
}

declare global {
  interface Window {
    fennmoorBeforeClose?: () => Promise<boolean>;
  }
}

/** Lets the window shell ask the page before it closes. */
export function answerWindowClose() {
  window.fennmoorBeforeClose = askBeforeWindowClose;
}
