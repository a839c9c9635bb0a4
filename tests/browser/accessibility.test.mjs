// axe-core over every page of the ten-year farm, in the light and the dark scheme, and over each
// page's main dialog opened on it, at the window's smallest size (1024 × 640), where the wide
// tables scroll inside their cards. Every violation of every page is listed in one failure.
import assert from "node:assert/strict";
import { rm } from "node:fs/promises";
import { after, before, describe, it } from "node:test";

import { axeViolations, describeViolations } from "./support/axe.mjs";
import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { mainDialogOpeners } from "./support/mainDialogs.mjs";
import { callsOf, openRoute, pagePaths } from "./support/routes.mjs";
import { tenYearFarmCopy } from "./support/tenYearFarm.mjs";

// The farm's records end on 2025-12-31; a day in its last autumn shows every page filled.
const today = "2025-11-20";

describe("every page and its main dialog over ten years of records", { concurrency: 1 }, () => {
  let farm;
  let server;
  let browser;
  let page;
  let calls;
  let paths;

  before(async () => {
    farm = await tenYearFarmCopy();
    server = await startTestServer({ today, dataHome: farm });
    browser = await launchBrowser();
    const context = await browser.newContext({
      locale: "en-US",
      timezoneId: "America/Los_Angeles",
      viewport: { width: 1024, height: 640 },
      // axe is injected as a script of the test's own, which the page's policy refuses.
      bypassCSP: true,
    });
    page = await context.newPage();
    await page.clock.setFixedTime(new Date(`${today}T18:00:00Z`));
    calls = callsOf(page);
    paths = await pagePaths();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
    if (farm) await rm(farm, { recursive: true, force: true });
  });

  for (const scheme of ["light", "dark"]) {
    it(`finds no violation on any of the 26 pages nor in their main dialogs in the ${scheme} scheme`, async () => {
      await page.emulateMedia({ colorScheme: scheme });
      assert.equal(paths.length, 26);
      const found = [];
      for (const path of paths) {
        await openRoute(page, calls, server, path);
        const onPage = await axeViolations(page);
        if (onPage.length > 0) found.push(`${path}:\n${describeViolations(onPage)}`);
        const opener = mainDialogOpeners[path];
        if (!opener) continue;
        await opener(page).click();
        const dialog = page.getByRole("dialog");
        await dialog.waitFor();
        await calls.settled();
        const inDialog = await axeViolations(page, '[role="dialog"]');
        if (inDialog.length > 0) found.push(`${path}, its dialog:\n${describeViolations(inDialog)}`);
        await page.keyboard.press("Escape");
        await dialog.waitFor({ state: "detached" });
      }
      assert.deepEqual(found, [], found.join("\n\n"));
    });
  }
});
