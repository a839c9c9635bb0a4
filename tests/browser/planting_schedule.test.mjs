// The week schedule in a week that crosses a change of daylight-saving time: the jobs of a planted
// crop show in the week of their dates, and the arrows move by whole weeks of calendar days. Then
// the crop's harvests as the monthly harvest page rolls them up.
import assert from "node:assert/strict";
import { after, before, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { command, openPage, dstWeeks } from "./support/pages.mjs";
import { bedPayload, cropPayload, harvestEventPayload, plantingPayload } from "./support/seed.mjs";
import { inBothZones } from "./support/zones.mjs";

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

// Each zone with a server and a page of its own.
inBothZones("the planting schedule", dstWeeks, (zone) => {
  let server;
  let page;
  let planting;

  before(async () => {
    server = await startTestServer({ today: zone.now.slice(0, 10) });
    const crop = await command(server, "upsert_crop", {
      payload: cropPayload({ name: "Pea", variety: "Sugar Snap" }),
    });
    const bed = await command(server, "upsert_bed", {
      payload: bedPayload({ name: "East" }),
    });
    const [sunday, saturday] = zone.week;
    planting = await command(server, "upsert_planting", {
      payload: plantingPayload({
        crop_id: crop.id,
        bed_id: bed.id,
        year: 2025,
        seed_start_date: sunday,
        transplant_date: saturday,
        planting_date: saturday,
        expected_harvest_start: zone.around.after,
        expected_harvest_end: zone.around.before,
        quantity_planted: 0,
      }),
    });
    page = await openPage(browser, server, zone, "/planting-schedule");
  });
  after(async () => {
    await page?.context().close();
    await server?.stop();
  });

  const card = (title) => page.locator("div.rounded-xl", { has: page.getByText(title, { exact: true }) });
  const rows = async (title) => (await card(title).locator("li").allInnerTexts()).map((t) => t.replace(/\s+/g, " "));
  const label = () => page.getByTestId("week-label");

  it("lists the week's plantings of the crop, Sunday to Saturday, in the core's order", async () => {
    await label().getByText(zone.labels.shown, { exact: true }).waitFor();
    await card("This week's plantings").locator("li").nth(2).waitFor();
    const [sunday, saturday] = zone.week;
    assert.deepEqual(await rows("This week's plantings"), [
      `Pea — Sugar Snap Start seeds ${sunday} Bed: East 0 planted`,
      `Pea — Sugar Snap Direct plant ${saturday} Bed: East 0 planted`,
      `Pea — Sugar Snap Transplant ${saturday} Bed: East 0 planted`,
    ]);
    await card("This week's expected harvests").getByText("No harvest windows fall in this week.").waitFor();
  });

  it("moves by seven calendar days across the change of clocks, and back to this week", async () => {
    await page.getByRole("button", { name: "Next week" }).click();
    await label().getByText(zone.labels.after, { exact: true }).waitFor();
    await card("This week's expected harvests").getByText("Harvest window opens").waitFor();
    assert.deepEqual(await rows("This week's expected harvests"), [
      `Pea — Sugar Snap Harvest window opens ${zone.around.after} Bed: East 0 planted`,
    ]);
    await card("This week's plantings").getByText("Nothing scheduled to plant this week.").waitFor();

    await page.getByRole("button", { name: "Previous week" }).click();
    await page.getByRole("button", { name: "Previous week" }).click();
    await label().getByText(zone.labels.before, { exact: true }).waitFor();
    await card("This week's expected harvests").getByText("Harvest window closes").waitFor();

    await page.getByRole("button", { name: "This week" }).click();
    await label().getByText(zone.labels.shown, { exact: true }).waitFor();
  });

  it("rolls the crop's harvests up by month, with months without any shown as a dot", async () => {
    for (const [date, quantity, unit, disposition] of [
      ["2025-06-01", 2, "lbs", "fresh"],
      ["2025-06-20", 1, "bunches", "frozen"],
      ["2025-07-04", 0.04, "lbs", "gifted"],
    ]) {
      await command(server, "upsert_harvest_event", {
        payload: harvestEventPayload({ planting_id: planting.id, date, quantity, unit, disposition }),
      });
    }
    await page.goto(`${server.url}/#/harvest`);
    await page.getByTestId("harvest-year").getByText("2025").waitFor();
    const row = page.locator("tbody tr", { hasText: "Pea — Sugar Snap" });
    await row.waitFor();
    const cells = (await row.locator("td").allInnerTexts()).map((t) => t.trim());
    assert.deepEqual(cells, ["Pea — Sugar Snap", "·", "·", "·", "·", "·", "3.0", "0.0", "·", "·", "·", "·", "·", "3.0"]);
    const legend = await page.locator(".chart-legend-item").allInnerTexts();
    assert.deepEqual(legend, ["fresh", "frozen", "gifted"]);
    await page.getByText("Top crops by total harvest").waitFor();

    await page.getByRole("button", { name: "Next year" }).click();
    await page.getByText("No harvest records for 2026 yet. Record harvests on plantings to build this view.").waitFor();
    await page.getByText("No harvest data yet.").waitFor();
    assert.equal(await page.getByText("Top crops by total harvest").count(), 0);
  });
});
