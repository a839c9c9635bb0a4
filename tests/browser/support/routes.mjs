// The app's pages as its own route table lists them, and how a suite waits for one to be drawn.
import { readFile } from "node:fs/promises";
import { resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

/** The paths of the page table that the router serves, "/" first. */
export async function pagePaths() {
  const pages = await readFile(resolve(import.meta.dirname, "../../../ui/src/shell/navigation.ts"), "utf8");
  return [...pages.matchAll(/\bpath: '([^']+)'/g)].map((m) => m[1]);
}

/**
 * Counts the page's calls to the core under way; `settled()` resolves once none has been for a
 * few polls in a row and the page has drawn two frames since.
 */
export function callsOf(page) {
  let open = 0;
  const isCall = (request) => request.url().includes("/ipc/");
  page.on("request", (r) => isCall(r) && open++);
  page.on("requestfinished", (r) => isCall(r) && open--);
  page.on("requestfailed", (r) => isCall(r) && open--);
  return {
    async settled() {
      for (let quiet = 0; quiet < 3; ) {
        await sleep(100);
        quiet = open === 0 ? quiet + 1 : 0;
      }
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    },
  };
}

/** Opens `path` (inside the app, without a reload) and waits until it is drawn. */
export async function openRoute(page, calls, server, path) {
  await page.goto(`${server.url}/#${path}`);
  await page.locator("main h1").first().waitFor();
  await calls.settled();
}
