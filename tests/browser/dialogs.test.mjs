// The main dialog of every page over the ten-year farm, walked by keyboard: opened with Enter on
// its control, focus is on its first field (or first button), Tab and Shift+Tab go round inside
// it, Escape closes it and focus is back on that control. A record deleted from its dialog leaves
// the focus on the next row's control, not on the document.
import assert from "node:assert/strict";
import { rm } from "node:fs/promises";
import { after, before, describe, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { mainDialogOpeners } from "./support/mainDialogs.mjs";
import { callsOf, openRoute } from "./support/routes.mjs";
import { farmCopy } from "./support/keptFarm.mjs";

const today = "2025-11-20";

/** Where the focus is: in the open dialog or not, and the focused element's name. */
const focus = (page) =>
  page.evaluate(() => {
    const el = document.activeElement;
    return {
      inDialog: el?.closest('[role="dialog"]') !== null,
      tag: el?.tagName,
      name: el?.getAttribute("aria-label") ?? el?.textContent?.trim().slice(0, 60),
      field: ["INPUT", "SELECT", "TEXTAREA"].includes(el?.tagName),
    };
  });

describe("dialogs hold the keyboard's focus while open and give it back", { concurrency: 1 }, () => {
  let farm;
  let server;
  let browser;
  let page;
  let calls;

  before(async () => {
    farm = await farmCopy(10);
    server = await startTestServer({ today, dataHome: farm });
    browser = await launchBrowser();
    const context = await browser.newContext({ locale: "en-US", timezoneId: "America/Los_Angeles", viewport: { width: 1280, height: 820 } });
    page = await context.newPage();
    await page.clock.setFixedTime(new Date(`${today}T18:00:00Z`));
    calls = callsOf(page);
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
    if (farm) await rm(farm, { recursive: true, force: true });
  });

  for (const [path, opener] of Object.entries(mainDialogOpeners)) {
    it(`keeps the focus inside the dialog of ${path} and returns it to its opener`, async () => {
      await openRoute(page, calls, server, path);
      const control = opener(page);
      await control.focus();
      await page.keyboard.press("Enter");
      const dialog = page.getByRole("dialog");
      await dialog.waitFor();
      const first = await focus(page);
      assert.equal(first.inDialog, true, "focus moved into the dialog");
      const hasField = (await dialog.locator("input:not([type=hidden]), select, textarea").count()) > 0;
      assert.equal(first.field, hasField, `its first field when it has one (focus on ${first.tag} ${first.name})`);

      const stops = await dialog.evaluate((d) => d.querySelectorAll("a[href], button:not([disabled]), input:not([disabled]), select, textarea, [tabindex='0']").length);
      for (const key of ["Tab", "Shift+Tab"]) {
        for (let i = 0; i < 2 * stops + 2; i++) {
          await page.keyboard.press(key);
          const now = await focus(page);
          assert.equal(now.inDialog, true, `${key} ${i + 1} left the dialog for ${now.tag} ${now.name}`);
        }
      }

      const openerName = await control.evaluate((el) => el.getAttribute("aria-label") ?? el.textContent.trim());
      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "detached" });
      assert.equal(await control.evaluate((el) => el === document.activeElement), true, `focus back on "${openerName}"`);
    });
  }

  it("leaves the focus on the next row's Edit button when a pantry item is deleted from its dialog", async () => {
    await openRoute(page, calls, server, "/pantry");
    const edits = page.getByTestId("pantry-table").getByRole("button", { name: /^Edit / });
    // Items of one name recur over ten years: the next row's button is marked, not named.
    await edits.nth(1).evaluate((button) => (button.dataset.next = ""));
    const doomed = await edits.nth(0).elementHandle();
    await doomed.focus();
    await page.keyboard.press("Enter");
    const dialog = page.getByRole("dialog");
    await dialog.waitFor();
    page.once("dialog", (box) => box.accept());
    await dialog.getByRole("button", { name: "Delete", exact: true }).click();
    await dialog.waitFor({ state: "detached" });
    await page.waitForFunction((button) => !button.isConnected, doomed);
    await calls.settled();
    assert.equal(await page.evaluate(() => document.activeElement?.dataset.next), "");
  });
});
