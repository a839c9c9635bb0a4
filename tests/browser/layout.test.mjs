// Every page of the ten-year farm at the window's smallest size (1024 × 640) and at 1280 × 820:
// nothing scrolls sideways, no text runs out of its box, dates, amounts, hours and badges keep
// to one line, buttons hold their content, a wide table's controls stay in reach, the succession
// chart's captions do not overlap and the year at a glance has twelve equal month columns.
// Pictures of every page at 1024 × 640, light and dark, are kept in test-artifacts/layout/.
import assert from "node:assert/strict";
import { mkdir, rm } from "node:fs/promises";
import { resolve } from "node:path";
import { after, before, describe, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { layoutFaults } from "./support/layoutFaults.mjs";
import { callsOf, openRoute, pagePaths } from "./support/routes.mjs";
import { tenYearFarmCopy } from "./support/tenYearFarm.mjs";

const today = "2025-11-20";
const artifacts = resolve(import.meta.dirname, "../../test-artifacts/layout");
const pictureName = (path) => (path === "/" ? "dashboard" : path.slice(1).replaceAll("/", "-"));

describe("every page at the window's small sizes", { concurrency: 1 }, () => {
  let farm;
  let server;
  let browser;
  let paths;

  before(async () => {
    await mkdir(artifacts, { recursive: true });
    farm = await tenYearFarmCopy();
    server = await startTestServer({ today, dataHome: farm });
    browser = await launchBrowser();
    paths = await pagePaths();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
    if (farm) await rm(farm, { recursive: true, force: true });
  });

  for (const [width, height] of [[1024, 640], [1280, 820]]) {
    it(`lays out all 26 pages at ${width} × ${height} without text out of its box or controls out of reach`, async () => {
      const context = await browser.newContext({ locale: "en-US", timezoneId: "America/Los_Angeles", viewport: { width, height } });
      const page = await context.newPage();
      await page.clock.setFixedTime(new Date(`${today}T18:00:00Z`));
      const calls = callsOf(page);
      const found = [];
      for (const path of paths) {
        await openRoute(page, calls, server, path);
        const faults = await page.evaluate(layoutFaults);
        if (faults.length > 0) found.push(`${path}:\n  ${[...new Set(faults)].slice(0, 10).join("\n  ")}`);
        if (width === 1024) {
          for (const scheme of ["light", "dark"]) {
            await page.emulateMedia({ colorScheme: scheme });
            await page.screenshot({ path: resolve(artifacts, `${pictureName(path)}-${scheme}.png`) });
          }
          await page.emulateMedia({ colorScheme: "light" });
        }
        if (path === "/year") {
          const months = await page.getByTestId("heat-map").locator("thead th").evaluateAll((ths) => ths.slice(1).map((th) => th.getBoundingClientRect().width));
          assert.equal(months.length, 12);
          assert.ok(Math.max(...months) - Math.min(...months) < 1, `month columns of equal width: ${months.map(Math.round).join(", ")}`);
        }
      }
      await context.close();
      assert.deepEqual(found, [], found.join("\n"));
    });
  }
});
