// Opens the page in a browser context of one time zone with the page's clock fixed, and calls the
// core the way the page's transport does.
// Each zone with a moment (midday there) inside a week that crosses its change of daylight-saving
// time, that week's Sunday and Saturday, and the labels of that week and the two around it.
export const dstWeeks = {
  "America/Los_Angeles": {
    now: "2025-03-12T20:00:00Z",
    week: ["2025-03-09", "2025-03-15"],
    labels: { before: "Mar 2 – Mar 8, 2025", shown: "Mar 9 – Mar 15, 2025", after: "Mar 16 – Mar 22, 2025" },
    around: { before: "2025-03-08", after: "2025-03-16" },
  },
  "Pacific/Auckland": {
    now: "2025-04-09T00:00:00Z",
    week: ["2025-04-06", "2025-04-12"],
    labels: { before: "Mar 30 – Apr 5, 2025", shown: "Apr 6 – Apr 12, 2025", after: "Apr 13 – Apr 19, 2025" },
    around: { before: "2025-04-05", after: "2025-04-13" },
  },
};

/**
 * A page of its own context at `path`: in `zone.timezoneId` (the machine's zone without one) with
 * its clock fixed at `zone.now` (running without one), in US English and a window of `viewport`.
 * `bypassCSP` lets a test inject scripts of its own (axe), which the page's policy refuses.
 */
export async function openPage(browser, server, zone, path, { viewport = { width: 1400, height: 900 }, bypassCSP = false } = {}) {
  const context = await browser.newContext({ timezoneId: zone.timezoneId, locale: "en-US", acceptDownloads: true, viewport, bypassCSP });
  const page = await context.newPage();
  if (zone.now) await page.clock.setFixedTime(new Date(zone.now));
  await page.goto(`${server.url}/#${path}`);
  return page;
}

/** Runs a core command from outside the page; resolves with the result or throws the core's message. */
export async function command(server, name, args = {}) {
  const response = await fetch(`${server.url}/ipc/${name}`, { method: "POST", body: JSON.stringify(args) });
  const body = await response.json();
  if (!response.ok) throw new Error(body);
  return body;
}
