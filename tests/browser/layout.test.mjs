// Every page of the ten-year farm at the window's smallest size (1024 × 640) and at 1280 × 820, in
// the light and the dark scheme, and every dialog of every page opened there for a new record and
// on an existing one: nothing scrolls sideways, no text or chip runs out of its box, no sticky
// column covers a cell, no word breaks between two of its letters, dates, amounts, hours, badges
// and a summary's labels and values keep to one line, buttons hold their content, placeholders fit
// their fields, a wide table's controls stay in reach, the succession chart's captions do not
// overlap and the year at a glance has twelve equal month columns. The weekly calendar is looked at
// up to the farm's last entries, whose words and tags are those of the winter.
// Pictures of every page and dialog at both sizes, light and dark, are kept in test-artifacts/layout/.
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { describe, it } from "node:test";

import { layoutFaults } from "./support/layoutFaults.mjs";
import { dialogOpenings } from "./support/pageDialogs.mjs";
import { callsOf, openRoute } from "./support/routes.mjs";
import { farmSuite } from "./support/suite.mjs";

const today = "2025-11-20";
// The weeks after today's that hold the farm's records, which end on 2025-12-31.
const weeksAhead = 6;
const artifacts = resolve(import.meta.dirname, "../../test-artifacts/layout");
const pictureName = (path) => (path === "/" ? "dashboard" : path.slice(1).replaceAll("/", "-"));
const panel = '[role="dialog"] > div';

describe("every page and dialog at the window's small sizes", { concurrency: 1 }, () => {
  let server;
  let browser;
  let paths;
  farmSuite({ artifacts, today }, (running) => {
    ({ server, browser, paths } = running);
  });

  for (const [width, height] of [[1024, 640], [1280, 820]]) {
    it(`lays out all 26 pages and their dialogs at ${width} × ${height} in both schemes without text out of its box or controls out of reach`, async () => {
      const context = await browser.newContext({ locale: "en-US", timezoneId: "America/Los_Angeles", viewport: { width, height } });
      const page = await context.newPage();
      await page.clock.setFixedTime(new Date(`${today}T18:00:00Z`));
      const calls = callsOf(page);
      const found = [];
      const look = async (what, scope, picture) => {
        const faults = await page.evaluate(layoutFaults, scope);
        if (faults.length > 0) found.push(`${what}:\n  ${[...new Set(faults)].slice(0, 20).join("\n  ")}`);
        await page.screenshot({ path: resolve(artifacts, `${picture}-${width}.png`) });
      };
      assert.equal(paths.length, 26);
      for (const path of paths) {
        await openRoute(page, calls, server, path);
        for (const scheme of ["light", "dark"]) {
          await page.emulateMedia({ colorScheme: scheme });
          // The cards' colours ease into the other scheme's: the picture waits for them.
          await calls.settled();
          await look(`${path} (${scheme})`, "main", `${pictureName(path)}-${scheme}`);
          if (path === "/calendar/week") {
            for (let week = 1; week <= weeksAhead; week++) {
              await page.getByRole("button", { name: "Next week", exact: true }).click();
              await calls.settled();
              await look(`${path} (${scheme}), ${week} weeks ahead`, "main", `${pictureName(path)}-${week}-${scheme}`);
            }
            await page.getByRole("button", { name: "This week", exact: true }).click();
            await calls.settled();
          }
          for (const [label, opener] of dialogOpenings(path)) {
            await (await opener(page)).click();
            const dialog = page.getByRole("dialog");
            await dialog.waitFor();
            await calls.settled();
            await look(`${path}, ${label} (${scheme})`, panel, `${pictureName(path)}-${label.replaceAll(/\W+/g, "-")}-${scheme}`);
            await page.keyboard.press("Escape");
            await dialog.waitFor({ state: "detached" });
          }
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
