// The server, browser and page that a suite of page tests shares: started before its first test,
// stopped after its last.
import { mkdir, rm } from "node:fs/promises";
import { after, before } from "node:test";

import { launchBrowser } from "./browser.mjs";
import { startTestServer } from "./fennmoor-server.mjs";
import { openPage } from "./pages.mjs";
import { pagePaths } from "./routes.mjs";
import { farmCopy } from "./keptFarm.mjs";

/**
 * Registers the suite's hooks: a test server whose core's day is `today`, a browser, and a page at
 * `path` in `zone` (see openPage, which also takes `bypassCSP`), handed to `opened` as { server,
 * browser, page }. `artifacts` is the folder the suite keeps its pictures in.
 */
export function pageSuite({ artifacts, today, zone, path, bypassCSP }, opened) {
  const running = {};
  before(async () => {
    await mkdir(artifacts, { recursive: true });
    running.server = await startTestServer({ today });
    running.browser = await launchBrowser();
    running.page = await openPage(running.browser, running.server, zone, path, { bypassCSP });
    opened(running);
  });
  after(async () => {
    await running.browser?.close();
    await running.server?.stop();
  });
}

/**
 * Registers the hooks of a suite over every page of a farm: a test server on a copy of the
 * ten-year farm (a fresh data folder when `empty`) whose core's day is `today`, and a browser,
 * handed to `opened` as { server, browser, paths }, with the router's page paths. `artifacts` is
 * the folder the suite keeps its pictures in.
 */
export function farmSuite({ artifacts, today, empty = false }, opened) {
  const running = {};
  let farm;
  before(async () => {
    await mkdir(artifacts, { recursive: true });
    farm = empty ? undefined : await farmCopy(10);
    running.server = await startTestServer({ today, dataHome: farm });
    running.browser = await launchBrowser();
    running.paths = await pagePaths();
    await opened(running);
  });
  after(async () => {
    await running.browser?.close();
    await running.server?.stop();
    if (farm) await rm(farm, { recursive: true, force: true });
  });
}
