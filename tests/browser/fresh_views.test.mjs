// What a write changes shows at once wherever it is shown: on the page of the write, and on other
// pages already read and cached, when the page moves there inside the app (the cache keeps a read
// fresh for 30 s, so a view that the write did not mark would show its old rows all that time).
import assert from "node:assert/strict";
import { after, before, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { cells } from "./support/locators.mjs";
import { command, openPage } from "./support/pages.mjs";
import { bedPayload, cropPayload, garlicRecordPayload, plantingPayload, seedPacketPayload } from "./support/seed.mjs";

const today = "2025-06-11";
const zone = { timezoneId: "America/Los_Angeles", now: `${today}T19:00:00Z` };
// Well inside the cache's freshness: a view that shows its old rows this long was not marked.
const soon = { timeout: 5000 };

let browser;
let server;
let page;
let beds;
before(async () => {
  browser = await launchBrowser();
  server = await startTestServer({ today });
  const bed = (name, x) => command(server, "upsert_bed", { payload: bedPayload({ name, x }) });
  beds = { north: await bed("North", 0), beta: await bed("Beta", 12) };
  const crop = await command(server, "upsert_crop", { payload: cropPayload({ name: "Garlic", variety: "Music", color: "#7c3aed" }) });
  await command(server, "upsert_planting", { payload: plantingPayload({ crop_id: crop.id, bed_id: beds.north.id, year: 2025 }) });
  await command(server, "upsert_seed_packet", {
    payload: seedPacketPayload({ crop_id: crop.id, source: "Saved", quantity_remaining: 2, quantity_unit: "oz" }),
  });
  await command(server, "upsert_garlic_record", {
    payload: garlicRecordPayload({
      year: 2025, variety: "Chesnok Red", cloves_planted: 40, bed_id: beds.beta.id,
      harvest_weight_lbs: 9, cured_weight_lbs: 7, replant_cloves: 8, size_grade_distribution: { M: 4 },
    }),
  });
  page = await openPage(browser, server, zone, "/garden");
});
after(async () => {
  await page?.context().close();
  await server?.stop();
  await browser?.close();
});

const main = () => page.getByRole("main");
/** Moves to the sidebar's page `label` inside the app, keeping the cache. */
async function goTo(label, heading = label) {
  await page.getByRole("navigation").getByRole("link", { name: label, exact: true }).click();
  await main().getByRole("heading", { name: heading, level: 1 }).waitFor();
}
const chipIn = (bed) => page.locator(`[data-bed="${bed}"] [data-planting-id]`);
const garlicRow = () => page.getByTestId("garlic-table").locator("tbody tr", { hasText: "Chesnok Red" });

it("reads every page once, so that each holds its rows in the cache", async () => {
  await chipIn("North").getByText("Garlic").waitFor();
  await goTo("Seed Inventory");
  await page.getByTestId("seed-table").getByText("Garlic").waitFor();
  await goTo("Garlic Bed Tracker");
  assert.equal((await cells(garlicRow()))[2], "Beta");
  await goTo("Weekly Calendar");
  await page.locator(`[data-date="${today}"]`).getByText("No entry").waitFor();
  await goTo("Garden Planning");
});

it("shows a crop's new name and colour on the garden map at once, and on the seed inventory", async () => {
  await page.getByRole("button", { name: "Edit crop Garlic — Music" }).click();
  const dialog = page.getByRole("dialog", { name: "Edit crop" });
  await dialog.getByLabel("Name").fill("Leek");
  await dialog.getByRole("button", { name: "Pick color blue" }).click();
  await dialog.getByRole("button", { name: "Save" }).click();
  await dialog.waitFor({ state: "detached" });

  await chipIn("North").getByText("Leek").waitFor(soon);
  assert.equal(await chipIn("North").evaluate((chip) => getComputedStyle(chip).backgroundColor), "rgb(2, 132, 199)");
  await goTo("Seed Inventory");
  await page.getByTestId("seed-table").getByText("Leek").waitFor(soon);
  assert.equal(await page.getByTestId("seed-table").getByText("Garlic").count(), 0);
});

it("shows a deleted bed's garlic record without its bed", async () => {
  await goTo("Garden Planning");
  await page.locator('[data-bed="Beta"]').dblclick();
  const dialog = page.getByRole("dialog", { name: "Edit bed · Beta" });
  page.once("dialog", (confirm) => confirm.accept());
  await dialog.getByRole("button", { name: "Delete" }).click();
  await dialog.waitFor({ state: "detached" });
  await page.locator('[data-bed="Beta"]').waitFor({ state: "detached" });

  await goTo("Garlic Bed Tracker");
  await garlicRow().waitFor();
  await page.waitForFunction(
    () => document.querySelector('[data-testid="garlic-table"] tbody tr td:nth-child(3)')?.textContent.trim() !== "Beta",
    null,
    soon,
  );
  assert.notEqual((await cells(garlicRow()))[2], "Beta");
});

it("shows a journal entry saved for a day on that day's card of the weekly calendar", async () => {
  await goTo("Weekly Calendar");
  await page.locator(`[data-date="${today}"]`).click();
  await page.getByRole("textbox", { name: "Entry" }).fill("Mulched the leeks.");
  await page.getByRole("button", { name: "Save" }).click();
  await page.getByText(/^Saved /).waitFor();

  await goTo("Weekly Calendar");
  await page.locator(`[data-date="${today}"]`).getByText("Mulched the leeks.").waitFor(soon);
});
