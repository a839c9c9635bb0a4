// The tasks that a mouse does, done by keyboard alone against the real core: the skip link past
// the sidebar, placing a crop on a bed and moving a planting on the garden planner (with what a
// screen reader hears on the way), removing a planting with Delete, opening a succession bar with
// Enter and shifting it a week with the arrows, planning a meal from an empty cell, and the one
// focus ring that every control shows.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { command, openPage } from "./support/pages.mjs";
import { bedPayload, cropPayload, plantingPayload } from "./support/seed.mjs";

const zone = { timezoneId: "America/Los_Angeles", now: "2025-06-15T19:00:00Z" };

/** The focused element's accessible name as a screen reader would say it (label, else text). */
const focusedName = (page) =>
  page.evaluate(() => {
    const el = document.activeElement;
    return el?.getAttribute("aria-label") ?? el?.textContent?.trim() ?? null;
  });

/** Presses Tab until the focused element's name is `name`; fails after `limit` presses. */
async function tabTo(page, name, limit = 60) {
  for (let i = 0; i < limit; i++) {
    await page.keyboard.press("Tab");
    if ((await focusedName(page)) === name) return;
  }
  assert.fail(`Tab never reached "${name}"`);
}

/** Waits until the drag-and-drop's live region says `text`. */
const heard = (page, text) =>
  page.locator('[role="status"][aria-live="assertive"]').getByText(text, { exact: true }).waitFor({ state: "attached" });

let browser;
let server;
let page;
before(async () => {
  server = await startTestServer({ today: "2025-06-15" });
  browser = await launchBrowser();
  page = await openPage(browser, server, zone, "/journal");
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

describe("by keyboard alone", { concurrency: 1 }, () => {
  it("skips the sidebar from the first Tab stop to the page", async () => {
    await page.getByRole("heading", { name: "Daily Journal" }).waitFor();
    await page.locator("body").focus();
    await page.keyboard.press("Tab");
    assert.equal(await focusedName(page), "Skip to page");
    await page.keyboard.press("Enter");
    assert.equal(await page.evaluate(() => document.activeElement?.tagName), "MAIN");
    assert.equal(await page.getByRole("main", { name: "Daily Journal", exact: true }).evaluate((main) => main === document.activeElement), true, "the page is named by its heading");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement?.closest("main") !== null), true, "the next stop is on the page");
  });

  it("places a crop on a bed and moves the planting to another bed, hearing the crop and bed names", async () => {
    for (const [name, y] of [["North", 1], ["South", 6]]) {
      await command(server, "upsert_bed", { payload: bedPayload({ name, width_ft: 3, x: 1, y }) });
    }
    await command(server, "upsert_crop", { payload: cropPayload({ name: "Garlic", variety: "Music", color: "#ca8a04" }) });
    await page.goto(`${server.url}/#/garden`);
    const bed = (name) => page.locator(`[data-bed="${name}"]`);
    await bed("South").waitFor();

    const crop = page.getByTestId("crop-list").getByRole("button", { name: /^Garlic/ });
    await crop.focus();
    await page.keyboard.press("Space");
    await heard(page, "Picked up Garlic — Music.");
    await page.keyboard.press("ArrowDown");
    await heard(page, "Garlic — Music is over bed North.");
    await page.keyboard.press("ArrowDown");
    await heard(page, "Garlic — Music is over bed South.");
    await page.keyboard.press("ArrowUp");
    await heard(page, "Garlic — Music is over bed North.");
    await page.keyboard.press("Space");
    await bed("North").getByText("Garlic").waitFor();
    await heard(page, "Garlic — Music was dropped on bed North.");
    assert.equal(await page.getByTestId("planting-count").textContent(), "1 planting in 2025");

    const chip = bed("North").getByRole("button", { name: /^Garlic/ });
    await chip.focus();
    // A planting's chip lies over its own bed from the start: that is said at once, after the pick-up.
    await page.keyboard.press("Enter");
    await heard(page, "Garlic — Music from North is over bed North.");
    await page.keyboard.press("ArrowDown");
    await heard(page, "Garlic — Music from North is over bed South.");
    await page.keyboard.press("Enter");
    await bed("South").getByText("Garlic").waitFor();
    assert.equal(await bed("North").getByText("Garlic").count(), 0);
    assert.match(await focusedName(page), /^Garlic/, "the moved chip keeps the focus in its new bed");

    await page.keyboard.press("Space");
    await heard(page, "Garlic — Music from South is over bed South.");
    await page.keyboard.press("ArrowDown");
    await heard(page, "Garlic — Music from South is over bed North.");
    await page.keyboard.press("Escape");
    await heard(page, "Garlic — Music from South was put back.");
    assert.equal(await bed("South").getByText("Garlic").count(), 1, "Escape leaves it where it was");
  });

  it("removes a focused planting with Delete only once the confirmation is accepted", async () => {
    const chip = page.locator('[data-bed="South"]').getByRole("button", { name: /^Garlic/ });
    await chip.focus();
    const asked = [];
    page.once("dialog", (box) => asked.push(box.message()) && box.dismiss());
    await page.keyboard.press("Delete");
    assert.deepEqual(asked, ["Remove Garlic — Music from plan?"]);
    assert.equal(await page.getByTestId("planting-count").textContent(), "1 planting in 2025");
    page.once("dialog", (box) => box.accept());
    await page.keyboard.press("Delete");
    await page.getByText("0 plantings in 2025").waitFor();
    assert.notEqual(await page.evaluate(() => document.activeElement?.tagName), "BODY", "the focus stays on the page");
  });

  it("opens a succession bar with Enter and shifts it by a week with each arrow", async () => {
    const [crop] = await command(server, "list_crops");
    const [bed] = await command(server, "list_beds");
    const planting = await command(server, "upsert_planting", {
      payload: plantingPayload({
        crop_id: crop.id, bed_id: bed.id, year: 2025, planting_date: "2025-04-01", expected_harvest_start: "2025-06-10", expected_harvest_end: "2025-06-24",
      }),
    });
    // Reloaded: the plantings the page has cached from the planner do not hold this one.
    await page.goto(`${server.url}/#/succession`);
    await page.reload();
    const bar = page.locator(`[data-planting-id="${planting.id}"] [data-testid="gantt-bars"]`);
    await bar.waitFor();
    await tabTo(page, await bar.getAttribute("aria-label"));
    assert.equal(await bar.getAttribute("aria-label"), "Garlic · Music in North, planting 2025-04-01, harvest from 2025-06-10, to 2025-06-24");

    await page.keyboard.press("ArrowRight");
    await page.getByRole("button", { name: /planting 2025-04-08, harvest from 2025-06-17, to 2025-07-01$/ }).waitFor();
    await page.keyboard.press("ArrowLeft");
    await page.getByRole("button", { name: /planting 2025-04-01, harvest from 2025-06-10, to 2025-06-24$/ }).waitFor();
    const [stored] = (await command(server, "list_plantings_by_year", { year: 2025 })).filter((p) => p.id === planting.id);
    assert.equal(stored.planting_date, "2025-04-01");
    assert.match(await focusedName(page), /^Garlic · Music in North/, "the bar keeps the focus across its shifts");

    await page.keyboard.press("Enter");
    const dialog = page.getByRole("dialog");
    await dialog.waitFor();
    assert.equal(await dialog.evaluate((d) => d.contains(document.activeElement)), true);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    assert.match(await focusedName(page), /^Garlic · Music in North/, "Escape gives the focus back to the bar");
  });

  it("shows an empty meal cell's '+ plan' when it is focused, and opens the meal's dialog with Enter", async () => {
    await page.goto(`${server.url}/#/meal-plan`);
    const cell = page.getByRole("button", { name: "+ plan breakfast, Sunday, June 15" });
    await cell.waitFor();
    const shown = () => cell.getByText("+ plan").evaluate((text) => getComputedStyle(text).opacity);
    assert.equal(await shown(), "0");
    await tabTo(page, "+ plan breakfast, Sunday, June 15");
    assert.equal(await shown(), "1");
    await page.keyboard.press("Enter");
    await page.getByRole("dialog").waitFor();
  });

  it("rings a focused sidebar link and theme button in the page's green, as every control, in both schemes", async () => {
    await page.goto(`${server.url}/#/settings`);
    await page.getByRole("heading", { name: "Settings", level: 1 }).waitFor();
    for (const scheme of ["light", "dark"]) {
      await page.emulateMedia({ colorScheme: scheme });
      for (const control of [page.getByRole("link", { name: "Pantry", exact: true }), page.getByRole("button", { name: "Light", exact: true })]) {
        await control.focus();
        const ring = await control.evaluate((el) => {
          const probe = document.body.appendChild(document.createElement("span"));
          probe.style.color = "var(--color-ring)";
          const green = getComputedStyle(probe).color;
          probe.remove();
          const { outlineStyle, outlineWidth, outlineColor } = getComputedStyle(el);
          return { focusVisible: el.matches(":focus-visible"), outline: `${outlineWidth} ${outlineStyle}`, isGreen: outlineColor === green };
        });
        assert.deepEqual(ring, { focusVisible: true, outline: "2px solid", isGreen: true }, `${scheme}: ${await control.textContent()}`);
      }
    }
    await page.emulateMedia({ colorScheme: "light" });
  });
});
