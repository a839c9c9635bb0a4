// The page over a filled data folder, in Chromium: for every page of the app, how long after its
// last reply from the core it has drawn what that reply holds, the long tasks on the way, how many
// elements it shows, and how long one key typed into its first text box takes to show; then the
// sizes of the script and stylesheet that the server hands out, raw and Brotli-compressed.
// Each page is also opened fresh, as the app's first page: the longest task before the page asks
// for its own first reply, when that first reply lands, and how long after its replies the page
// has drawn what they hold. Then on the pages whose lists are filtered, each filter and chip
// changed in turn: the longest task from the change until the page is quiet, and the time from the
// change until the page shows what it asked for.
//
//   node bench/page_render.mjs [--data DIR] [--runs 5] [--today 2025-11-20] [--server PATH ...] [--only /garlic ...]
//
// DIR is a data home written by fennmoor-dataset. Without it the bench takes the ten- and
// thirty-year farms kept in the build folder of FENNMOOR_TEST_SERVER (by default build/; written
// there the first time, see tests/browser/support/keptFarm.mjs), each copied for the run, and
// reports every figure of the two side by side. Each page is opened `runs` times, each time in
// an app started afresh (and so with nothing in its query cache) on another page, from which it is
// opened as from the sidebar; the figures are medians over the runs (long tasks: the largest of a
// run, then the median of those).
// Given several test servers (say the build before a change and after it), the bench takes turns
// between them on the same data, so that both meet the same load of a shared machine.
import { rm } from "node:fs/promises";
import { get } from "node:http";
import { basename, resolve } from "node:path";
import { parseArgs } from "node:util";
import { brotliCompressSync, constants } from "node:zlib";

import { launchBrowser } from "../tests/browser/support/browser.mjs";
import { startTestServer } from "../tests/browser/support/fennmoor-server.mjs";
import { farmCopy } from "../tests/browser/support/keptFarm.mjs";
import { pagePaths } from "../tests/browser/support/routes.mjs";

const { values: options } = parseArgs({
  options: {
    data: { type: "string" },
    runs: { type: "string", default: "5" },
    today: { type: "string", default: "2025-11-20" },
    server: { type: "string", multiple: true },
    only: { type: "string", multiple: true },
  },
});

// Quiet means no reply from the core and no change to the page for this long.
const openedMark = "page-render-opened";
const changedMark = "page-render-changed";
const quietMs = 1000;
const giveUpMs = 60_000;

// Runs in the page before its own script: fixes the day the page takes for today, keeps the
// replies of the core, the long tasks, the time of the last change to the document, and after
// each frame the moment its rendering was done. Only `Date` is fixed (as it is by Playwright's
// clock, whose other fakes stay out): that clock also runs the page's timers and animation frames
// in script of its own, which put its task scheduling into the figures (React Query hands each
// reply to the page through a timer) and turn "after each frame" into "after some timer".
function watchThePage(today) {
  const RealDate = Date;
  const fixed = RealDate.parse(today);
  function FixedDate(...args) {
    if (!new.target) return new RealDate(fixed).toString();
    return args.length === 0 ? new RealDate(fixed) : new RealDate(...args);
  }
  Object.assign(FixedDate, { prototype: RealDate.prototype, now: () => fixed, parse: RealDate.parse, UTC: RealDate.UTC });
  window.Date = FixedDate;

  const now = () => performance.now();
  const seen = { replies: [], asked: new Map(), longTasks: [], lastChange: 0, changed: 0, framesDone: [] };
  window.__renderBench = seen;
  // The calls made before the reply worker is ready are the page's own fetches.
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      if (e.name.includes("/ipc/")) seen.replies.push({ name: e.name.split("/ipc/")[1], start: e.startTime, end: e.responseEnd });
    }
  }).observe({ type: "resource", buffered: true });
  // The worker's fetches are not the window's resources: a call is asked when the page posts it to
  // the worker, and its reply lands when the page takes the last message of it (its value, the end
  // of its parts, its error or its mismatch). This listener is the worker's first, so the moment is
  // taken before the page handles the message.
  const PageWorker = window.Worker;
  window.Worker = class extends PageWorker {
    constructor(url, workerOptions) {
      super(url, workerOptions);
      this.replies = workerOptions?.name === "replies";
      if (!this.replies) return;
      this.addEventListener("message", ({ data }) => {
        if (!data || !("command" in data) || "part" in data) return;
        const asked = seen.asked.get(data.id);
        seen.asked.delete(data.id);
        seen.replies.push({ name: encodeURIComponent(data.command), start: asked ?? NaN, end: now() });
      });
    }
    postMessage(message, ...rest) {
      if (this.replies && message && "command" in message) seen.asked.set(message.id, now());
      return super.postMessage(message, ...rest);
    }
  };
  // The moment the page takes a click or a typed change, before the page's own handlers.
  for (const type of ["click", "input"]) window.addEventListener(type, () => (seen.changed = now()), true);
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) seen.longTasks.push({ start: e.startTime, duration: e.duration });
  }).observe({ type: "longtask", buffered: true });
  const changes = new MutationObserver(() => (seen.lastChange = now()));
  const observe = () => changes.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
  if (document.documentElement) observe();
  else document.addEventListener("readystatechange", observe, { once: true });
  // A frame's callbacks run before its style, layout and paint; a message posted from them is
  // handled once those are done. Each frame is kept with the moment it began, since what changes
  // while it is being drawn (a task may come between its paint and the message) is drawn by the
  // next one.
  const channel = new MessageChannel();
  channel.port1.onmessage = (event) => seen.framesDone.push({ began: event.data, done: now() });
  const frame = () => {
    channel.port2.postMessage(now());
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  seen.now = now;
}

/** The moment the first frame begun at or after `time` (a time of the page's clock) was drawn. */
function drawnAfter(framesDone, time) {
  return framesDone.find((f) => f.began >= time)?.done ?? time;
}

/** What the page recorded. */
function collect() {
  const { now, asked, ...seen } = window.__renderBench;
  return { ...seen, elements: document.getElementsByTagName("*").length };
}

/** Waits until the page has been quiet for a while since `from` (a time of the page's clock). */
async function settle(page, inFlight, from = 0) {
  const started = Date.now();
  for (;;) {
    await page.waitForTimeout(200);
    const { lastChange, lastReply, unanswered, now } = await page.evaluate(() => {
      const seen = window.__renderBench;
      const lastReply = Math.max(0, ...seen.replies.map((r) => r.end));
      return { lastChange: seen.lastChange, lastReply, unanswered: seen.asked.size, now: seen.now() };
    });
    if (inFlight.size === 0 && unanswered === 0 && now - Math.max(from, lastChange, lastReply) >= quietMs) return;
    if (Date.now() - started > giveUpMs) throw new Error(`${page.url()} did not settle in ${giveUpMs / 1000} s`);
  }
}

/** A fresh app of its own context, started on `path` and settled there. */
async function openApp(browser, server, path) {
  const context = await browser.newContext({ locale: "en-US", timezoneId: "America/Los_Angeles", viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript(watchThePage, `${options.today}T18:00:00Z`);
  const inFlight = new Set();
  page.on("request", (r) => r.url().includes("/ipc/") && inFlight.add(r));
  const done = (r) => inFlight.delete(r);
  page.on("requestfinished", done);
  page.on("requestfailed", done);
  await page.goto(`${server.url}/#${path}`);
  // The app's modules load in tasks of their own before it first asks the core for anything, and
  // on a loaded machine the page can be still for more than the quiet span on the way.
  await page.locator("main h1").first().waitFor({ timeout: giveUpMs });
  await settle(page, inFlight);
  return { context, page, inFlight };
}

/** The names of the core commands that the app calls when it starts on `path`. */
async function commandsOf(browser, server, path) {
  const { context, page } = await openApp(browser, server, path);
  const names = await page.evaluate(() => window.__renderBench.replies.map((r) => r.name));
  await context.close();
  return new Set(names);
}

/**
 * For each page, the page to start the app on before it is opened: the first of the route table
 * (the dashboard, where the app opens) that reads none of its data but what the frame reads
 * (what every page reads, on any of the servers), so that the page asks the core for all of its own. Starting on a path
 * that names no page would leave the frame (sidebar, top bar, the farm profile) to be built, styled
 * and fetched for the first time inside the page's figures.
 */
async function startPages(browser, servers, routes, paths) {
  const reads = new Map();
  for (const path of routes) {
    const names = new Set();
    for (const server of servers) for (const name of await commandsOf(browser, server, path)) names.add(name);
    reads.set(path, names);
  }
  const frame = new Set([...reads.get(routes[0])].filter((name) => routes.every((path) => reads.get(path).has(name))));
  const own = (path) => [...reads.get(path)].filter((name) => !frame.has(name));
  const starts = new Map(
    paths.map((path) => {
      const start = routes.find((other) => other !== path && own(other).every((name) => !reads.get(path)?.has(name)));
      if (!start) throw new Error(`no page reads nothing of what ${path} reads`);
      return [path, start];
    }),
  );
  return { starts, frame };
}

/**
 * One load of `path` as the app's first page, its query cache empty: the longest task that began
 * before the page asked for its own first reply (a reply the frame also asks for on every page
 * does not count, but on a page that asks for nothing else), when that reply landed (from the
 * navigation on), and the time from the last reply to the frame that shows the page drawn from
 * its replies.
 */
async function measureFresh(browser, server, path, frame) {
  const { context, page } = await openApp(browser, server, path);
  const seen = await page.evaluate(collect);
  await context.close();
  const own = seen.replies.filter((r) => !frame.has(r.name));
  const replies = own.length > 0 ? own : seen.replies;
  if (replies.length === 0) return { freshTaskMs: NaN, freshReplyMs: NaN, freshDrawMs: NaN };
  const asked = Math.min(...replies.map((r) => r.start));
  const lastReply = Math.max(...seen.replies.map((r) => r.end));
  return {
    freshTaskMs: Math.max(0, ...seen.longTasks.filter((t) => t.start < asked).map((t) => t.duration)),
    freshReplyMs: Math.min(...replies.map((r) => r.end)),
    freshDrawMs: drawnAfter(seen.framesDone, Math.max(lastReply, seen.lastChange)) - lastReply,
  };
}

/** One fresh load of `path`, opened from `start`: the figures of that run. */
async function measure(browser, server, path, start) {
  const { context, page, inFlight } = await openApp(browser, server, start);
  await browser.startTracing(page, { categories: traced });
  const opened = await page.evaluate(([to, name]) => {
    const mark = performance.mark(name);
    location.hash = to;
    return mark.startTime;
  }, [path, openedMark]);
  await settle(page, inFlight, opened);
  const trace = JSON.parse(String(await browser.stopTracing()));
  const seen = await page.evaluate(collect);
  const replies = seen.replies.filter((r) => r.start >= opened);

  const firstReply = Math.min(...replies.map((r) => r.end));
  const lastReply = Math.max(...replies.map((r) => r.end));
  const drawn = Math.max(lastReply, seen.lastChange);
  const renderDone = drawnAfter(seen.framesDone, drawn);
  const tasks = seen.longTasks.filter((t) => t.start + t.duration >= firstReply);
  const cpu =
    replies.length === 0
      ? NaN
      : mainThreadTasks(trace.traceEvents, openedMark, opened)
          .filter((t) => t.start >= lastReply - 1 && t.start <= renderDone)
          .reduce((sum, t) => sum + t.cpu, 0);
  const typed = await typeIntoFirstBox(page);
  await context.close();
  return {
    renderMs: replies.length === 0 ? NaN : renderDone - lastReply,
    cpuMs: cpu,
    replies: replies.length,
    longTaskMax: Math.max(0, ...tasks.map((t) => t.duration)),
    longTaskSum: tasks.reduce((sum, t) => sum + t.duration, 0),
    elements: seen.elements,
    typedMs: typed,
  };
}

/**
 * The tasks of the page's main thread in a trace: when each began (in the page's clock), how long
 * it held the thread, and its processor time (on a machine that other work shares, the wall-clock
 * figure grows with the load, this one less). The trace's clock is tied to the page's by the mark
 * `name` made at `markedAt`. (Not by the trace's record of a reply's end: the page's main thread
 * logs that only once it gets to it, which after a long task is more than 100 ms late.)
 */
function mainThreadTasks(events, name, markedAt) {
  const mark = events.find((e) => e.name === name);
  if (!mark) return [];
  const offset = mark.ts / 1000 - markedAt;
  return events
    .filter((e) => e.name === "RunTask" && e.pid === mark.pid && e.tid === mark.tid)
    .map((e) => ({ start: e.ts / 1000 - offset, wall: e.dur / 1000, cpu: (e.tdur ?? e.dur) / 1000 }));
}

const traced = ["devtools.timeline", "disabled-by-default-devtools.timeline", "blink.user_timing"];

// The filters and chips changed on each page, in this order, in one app opened on the page: a
// chip or button by its name, or a text typed into the page's filter box (by its placeholder).
const clicked = (name) => ({ name, change: (main) => main.getByRole("button", { name, exact: true }).click() });
const typedFilter = (placeholder, text) => ({
  name: text === "" ? "filter cleared" : `filter "${text}"`,
  change: (main) => main.getByPlaceholder(placeholder).fill(text),
});
const filterChanges = [
  { path: "/maintenance", changes: [clicked("All"), clicked("Done"), clicked("Open")] },
  { path: "/finance/transactions", changes: [clicked("Previous month"), clicked("Next month")] },
  {
    path: "/pantry",
    changes: [
      clicked("Canned goods"),
      clicked("All"),
      typedFilter("Filter name/location/notes…", "jar"),
      typedFilter("Filter name/location/notes…", ""),
    ],
  },
  {
    path: "/materials",
    changes: [
      clicked("Paint"),
      clicked("All"),
      typedFilter("Search by name / brand / color / SKU / vendor / room…", "filter"),
      typedFilter("Search by name / brand / color / SKU / vendor / room…", ""),
    ],
  },
];

/**
 * One change made on a settled page: the longest task of the main thread from the change until
 * the page is quiet, the time from the change to the frame that shows the page drawn from the
 * replies it asked for (or from the change itself where it asks for none), and those replies.
 */
async function measureChange(browser, page, inFlight, change) {
  await browser.startTracing(page, { categories: traced });
  const marked = await page.evaluate((name) => performance.mark(name).startTime, changedMark);
  await change.change(page.locator("main"));
  const changed = await page.evaluate(() => window.__renderBench.changed);
  await settle(page, inFlight, changed);
  const trace = JSON.parse(String(await browser.stopTracing()));
  const seen = await page.evaluate(collect);
  const replies = seen.replies.filter((r) => r.start >= changed);
  const lastReply = Math.max(changed, ...replies.map((r) => r.end));
  const tasks = mainThreadTasks(trace.traceEvents, changedMark, marked).filter((t) => t.start + t.wall >= changed);
  return {
    longestMs: Math.max(0, ...tasks.map((t) => t.wall)),
    shownMs: drawnAfter(seen.framesDone, Math.max(lastReply, seen.lastChange)) - changed,
    replies: replies.length,
  };
}

/** The changes of `path`, made one after another in an app opened on it: the figures of each. */
async function measureChanges(browser, server, path, changes) {
  const { context, page, inFlight } = await openApp(browser, server, path);
  const figures = [];
  for (const change of changes) figures.push(await measureChange(browser, page, inFlight, change));
  await context.close();
  return figures;
}

/**
 * The time from a key typed into the page's first text box (not the top bar's search) to the
 * frame that shows it and whatever the page redraws for it, or null on a page without one.
 */
async function typeIntoFirstBox(page) {
  const box = page.locator('main input[type="text"]:visible, main input:not([type]):visible, main input[type="search"]:visible').first();
  if ((await box.count()) === 0) return null;
  await box.focus();
  const before = await page.evaluate(() => window.__renderBench.now());
  await page.keyboard.press("e");
  await page.waitForTimeout(quietMs);
  const { framesDone, lastChange } = await page.evaluate(() => {
    const { framesDone, lastChange } = window.__renderBench;
    return { framesDone, lastChange };
  });
  return drawnAfter(framesDone, Math.max(before, lastChange)) - before;
}

const median = (values) => {
  const sorted = values.filter((v) => v !== null && !Number.isNaN(v)).sort((a, b) => a - b);
  if (sorted.length === 0) return null;
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Each over a connection of its own: after a run the server closes the kept-alive connection that
// fetch would take for the second file.
const served = (url) =>
  new Promise((resolveBytes, reject) => {
    get(url, { agent: false }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolveBytes(Buffer.concat(chunks)));
      response.on("error", reject);
    }).on("error", reject);
  });

/** The script and stylesheet that the server's index.html names, raw and as Brotli at its best. */
async function bundleSizes(server) {
  const html = String(await served(`${server.url}/`));
  const files = [...html.matchAll(/(?:src|href)="(\/assets\/[^"]+\.(?:js|css))"/g)].map((m) => m[1]);
  const sizes = [];
  for (const file of files) {
    const bytes = await served(`${server.url}${file}`);
    const brotli = brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 24, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    });
    sizes.push({ file, raw: bytes.length, brotli: brotli.length });
  }
  return sizes;
}

// farm: the data's folder, or the kept farm's years; render: from the last reply of the core to
// the frame that shows the page drawn from it; cpu: the main thread's processor time in that span;
// longest, long sum: the long tasks from the first reply on; elements: in the document once drawn;
// key: from a key typed into the page's first text box to the frame that shows what it changed;
// 1st task, 1st reply, drawn: opened fresh, the longest task before the page asks for its own
// first reply, the time from the navigation to that reply, and from the last reply to the frame
// that draws what the replies hold.
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const ms = (value) => (value === null ? "—" : value.toFixed(1));

const programs = options.server ?? [undefined];
const names = programs.map((program) => program ?? "build/fennmoor-test-server");
const farms = [];
if (options.data) farms.push({ label: basename(resolve(options.data)), home: resolve(options.data) });
else for (const years of [10, 30]) farms.push({ label: `${years} y`, home: await farmCopy(years), copied: true });
// Every server over every farm; the runs take turns among them all.
const servers = [];
for (const farm of farms) {
  for (const [k, program] of programs.entries()) {
    const server = await startTestServer({ today: options.today, dataHome: farm.home, program });
    servers.push({ server, farm: farm.label, name: names[k] });
  }
}
const browser = await launchBrowser();
try {
  const routes = await pagePaths();
  const paths = options.only ?? routes;
  const { starts, frame } = await startPages(browser, servers.map((s) => s.server), routes, paths);
  const runs = Number(options.runs);
  console.log(`${runs} fresh loads of each page on each server over each farm, medians, in ms`);
  console.log(["page".padEnd(22), "farm", "render", "cpu", "replies", "longest", "long sum", "elements", "key", "1st task", "1st reply", "drawn", "server"].join("\t"));
  for (const path of paths) {
    const results = servers.map(() => []);
    for (let i = 0; i < runs; i++) {
      for (const [k, { server }] of servers.entries()) {
        const fresh = await measureFresh(browser, server, path, frame);
        results[k].push({ ...(await measure(browser, server, path, starts.get(path))), ...fresh });
      }
    }
    for (const [k, runsOf] of results.entries()) {
      const pick = (key) => median(runsOf.map((r) => r[key]));
      const figures = [
        ...[pick("renderMs"), pick("cpuMs")].map(ms),
        pick("replies"),
        ...[pick("longTaskMax"), pick("longTaskSum")].map(ms),
        pick("elements"),
        ...[pick("typedMs"), pick("freshTaskMs"), pick("freshReplyMs"), pick("freshDrawMs")].map(ms),
      ];
      console.log([path.padEnd(22), servers[k].farm, ...figures, `${servers[k].name} (from ${starts.get(path)})`].join("\t"));
    }
  }

  // longest: the longest task of the main thread from the change until the page is quiet; shown:
  // from the change to the frame that shows what it asked for; replies: those it asked for.
  console.log(`\n${runs} changes of each filter on each server over each farm, in an app opened on its page, medians, in ms`);
  console.log(["page".padEnd(22), "change".padEnd(18), "farm", "longest", "shown", "replies", "server"].join("\t"));
  for (const { path, changes } of filterChanges.filter((f) => paths.includes(f.path))) {
    const results = servers.map(() => []);
    for (let i = 0; i < runs; i++) {
      for (const [k, { server }] of servers.entries()) results[k].push(await measureChanges(browser, server, path, changes));
    }
    for (const [j, change] of changes.entries()) {
      for (const [k, runsOf] of results.entries()) {
        const pick = (key) => median(runsOf.map((r) => r[j][key]));
        const figures = [ms(pick("longestMs")), ms(pick("shownMs")), pick("replies")];
        console.log([path.padEnd(22), change.name.padEnd(18), servers[k].farm, ...figures, servers[k].name].join("\t"));
      }
    }
  }
  console.log();

  // The bundle is the program's, whatever the farm.
  for (const { server, name } of servers.slice(0, programs.length)) {
    const sizes = await bundleSizes(server);
    const total = (key) => sizes.reduce((sum, s) => sum + s[key], 0);
    for (const { file, raw, brotli } of sizes) console.log(`${file}\t${kb(raw)}\t${kb(brotli)} Brotli\t${name}`);
    console.log(`script + stylesheet\t${kb(total("raw"))}\t${kb(total("brotli"))} Brotli\t${name}`);
  }
} finally {
  await browser.close();
  for (const { server } of servers) await server.stop();
  for (const farm of farms) if (farm.copied) await rm(farm.home, { recursive: true, force: true });
}
