// The accessibility sweep of the page: axe-core over every page, in the light and the dark
// scheme, at one window size, on the ten-year farm or on an empty one; over every dialog of each
// page, opened for a new record and on a stored one; over a journal entry's Markdown preview; and
// over the garden planner while a crop and a planting are lifted by keyboard. Each Tab stop there
// has a name, and each field is named by its caption alone (see accessibleNames.mjs). Every fault
// of a sweep is listed in one failure. Pictures of the ten-year farm's dialogs, preview and lifted
// chips at 1024 × 640 in both schemes go to test-artifacts/accessibility/. The suites of the sizes
// and farms run as test files of their own, side by side.
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { describe, it } from "node:test";

import { nameFaults } from "./accessibleNames.mjs";
import { axeViolations, describeViolations } from "./axe.mjs";
import { dialogOpenings } from "./pageDialogs.mjs";
import { command } from "./pages.mjs";
import { callsOf, openRoute } from "./routes.mjs";
import { journalEntryPayload } from "./seed.mjs";
import { farmSuite } from "./suite.mjs";

// The farm's records end on 2025-12-31; a day in its last autumn shows every page filled.
const today = "2025-11-20";
const artifacts = resolve(import.meta.dirname, "../../../test-artifacts/accessibility");
// A journal day whose entry holds what the Markdown preview draws: tasks, a table, links, a note.
const markdownDay = "2025-11-19";
const markdown = [
  "Chores before the frost:",
  "",
  "- [x] Mulch the garlic beds",
  "- [ ] Turn the compost",
  "  - [ ] Sift it first",
  "",
  "| Bed | Crop |",
  "|---|---|",
  "| North | Garlic |",
  "",
  "> Straw, not hay.",
  "",
  "See [the extension notes](https://example.org/notes) and `pH 6.5`.[^1]",
  "",
  "[^1]: From last year's log.",
].join("\n");
const pictureName = (...parts) => parts.join(" ").replace(/[^a-z0-9]+/gi, "-").replace(/^-|-$/g, "");

/** Waits until the drag-and-drop's live region says a text that starts with `start`. */
const heard = (page, start) =>
  page.locator('[role="status"][aria-live="assertive"]').getByText(new RegExp(`^(${start})`)).first().waitFor({ state: "attached" });

/** Registers the sweeps of the `farmKind` farm ("ten-year" or "empty") at `width` × `height`. */
export function accessibilitySweep(farmKind, [width, height]) {
  const empty = farmKind === "empty";
  describe(`every page and every dialog of the ${farmKind} farm at ${width} × ${height}`, { concurrency: 1 }, () => {
    let server;
    let browser;
    let paths;
    farmSuite({ artifacts, today, empty }, async (running) => {
      ({ server, browser, paths } = running);
      await command(server, "upsert_journal_entry", { payload: journalEntryPayload({ entry_date: markdownDay, text: markdown }) });
    });

    for (const scheme of ["light", "dark"]) {
      it(`finds no violation on the 26 pages nor in their dialogs at ${width} × ${height} in the ${scheme} scheme`, async () => {
        const context = await browser.newContext({
          locale: "en-US",
          timezoneId: "America/Los_Angeles",
          viewport: { width, height },
          colorScheme: scheme,
          // axe is injected as a script of the test's own, which the page's policy refuses.
          bypassCSP: true,
        });
        const page = await context.newPage();
        await page.clock.setFixedTime(new Date(`${today}T18:00:00Z`));
        const calls = callsOf(page);
        const picture = (...parts) =>
          width === 1024 && !empty ? page.screenshot({ path: resolve(artifacts, `${pictureName(farmKind, ...parts, scheme)}.png`) }) : null;
        const found = [];
        const check = async (where, within) => {
          // Colours part-way through a transition (a toggle just pressed) are none the page rests in.
          await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== "running"));
          const violations = await axeViolations(page, within);
          if (violations.length > 0) found.push(`${where}:\n${describeViolations(violations)}`);
          const names = await nameFaults(page, within);
          if (names.length > 0) found.push(`${where}, names:\n  ${names.slice(0, 8).join("\n  ")}`);
        };

        assert.equal(paths.length, 26);
        for (const path of paths) {
          await openRoute(page, calls, server, path);
          await check(path);
          for (const [label, opener] of dialogOpenings(path, { empty })) {
            const control = await opener(page);
            await control.click();
            const dialog = page.getByRole("dialog");
            await dialog.waitFor();
            await calls.settled();
            await check(`${path}, ${label}`, '[role="dialog"]');
            await picture(path, label);
            await page.keyboard.press("Escape");
            await dialog.waitFor({ state: "detached" });
          }
        }

        await openRoute(page, calls, server, `/journal?date=${markdownDay}`);
        await page.getByRole("button", { name: "Preview", exact: true }).click();
        await page.locator(".markdown-preview li").first().waitFor();
        await check("/journal, a Markdown entry's preview");
        await picture("journal", "Markdown preview");

        if (!empty) {
          await openRoute(page, calls, server, "/garden");
          const lifts = [
            ["a crop lifted from the palette", page.getByTestId("crop-list").locator('[aria-roledescription="draggable"]').first()],
            ["a planting lifted from its bed", page.locator("[data-bed] [data-planting-id]").first()],
          ];
          for (const [label, chip] of lifts) {
            await chip.focus();
            await page.keyboard.press("Space");
            await heard(page, "Picked up|.* is over bed");
            await page.keyboard.press("ArrowDown");
            await calls.settled();
            await check(`/garden, ${label} by keyboard`);
            await picture("garden", label);
            await page.keyboard.press("Escape");
            await heard(page, ".* put back");
          }
        }
        await context.close();
        assert.deepEqual(found, [], found.join("\n\n"));
      });
    }
  });
}
