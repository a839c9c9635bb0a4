// The charts of the harvest and garlic pages in a small window (1024 × 640), from records stored
// in the real core: every month and crop is named on its axis, the grade legend runs from the
// smallest grade to the largest, and no name of the pie or its legend runs into another or out of
// the chart. Pictures of both pages are kept in test-artifacts/.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import { after, before, describe, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { command } from "./support/pages.mjs";
import { bedPayload, cropPayload, garlicRecordPayload, harvestEventPayload, plantingPayload } from "./support/seed.mjs";

const artifacts = resolve(import.meta.dirname, "../../test-artifacts");
const months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];
// Eleven crops, so that the top-crops chart shows ten; each harvested in its own amount.
const crops = [
  ["Tomato", "Sungold Cherry", 40],
  ["Potato", "Yukon Gold", 36],
  ["Squash", "Butternut", 31],
  ["Bean", "Bush", 27],
  ["Bean", "", 22],
  ["Onion", "Walla Walla", 18],
  ["Carrot", "Nantes", 15],
  ["Beet", "Chioggia", 11],
  ["Kale", "Lacinato", 8],
  ["Pea", "Sugar Snap", 5],
  ["Radish", "", 2],
];
const dispositions = ["fresh", "preserved", "frozen", "bartered", "gifted"];

/** The boxes of the elements that `locator` finds, in page pixels, with their texts. */
const boxes = (locator) =>
  locator.evaluateAll((elements) =>
    elements.map((e) => {
      const { left, top, right, bottom } = e.getBoundingClientRect();
      return { text: e.textContent, left, top, right, bottom };
    }),
  );
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const within = (inner, outer) =>
  inner.left >= outer.left - 0.5 && inner.top >= outer.top - 0.5 && inner.right <= outer.right + 0.5 && inner.bottom <= outer.bottom + 0.5;

/** Fails unless no two of `all` overlap and each lies inside `frame`. */
function assertApartAndInside(all, frame, what) {
  for (const [i, a] of all.entries()) {
    assert.ok(within(a, frame), `${what}: "${a.text}" leaves the chart (${JSON.stringify([a, frame])})`);
    for (const b of all.slice(i + 1)) assert.ok(!overlap(a, b), `${what}: "${a.text}" runs into "${b.text}"`);
  }
}

describe("the harvest and garlic charts at 1024 × 640", () => {
  let server;
  let browser;
  let page;

  before(async () => {
    server = await startTestServer({ today: "2025-11-20" });
    const bed = await command(server, "upsert_bed", { payload: bedPayload({ name: "Main", length_ft: 20 }) });
    for (const [c, [name, variety, amount]] of crops.entries()) {
      const crop = await command(server, "upsert_crop", { payload: cropPayload({ name, variety }) });
      const planting = await command(server, "upsert_planting", {
        payload: plantingPayload({ crop_id: crop.id, bed_id: bed.id, year: 2025 }),
      });
      // Every crop in its own month and the next, so that the year's twelve months all have harvests.
      for (const month of [c + 1, ((c + 1) % 12) + 1]) {
        const date = `2025-${String(month).padStart(2, "0")}-10`;
        await command(server, "upsert_harvest_event", {
          payload: harvestEventPayload({ planting_id: planting.id, date, quantity: amount / 2, unit: "lbs", disposition: dispositions[c % 5] }),
        });
      }
    }
    const record = (year, variety, size_grade_distribution) =>
      garlicRecordPayload({
        year, variety, cloves_planted: 50, harvest_weight_lbs: 10, cured_weight_lbs: 8, replant_cloves: 10, size_grade_distribution,
      });
    for (const payload of [
      record(2023, "Music", { XS: 2, S: 5, M: 12, L: 9, XL: 3, Jumbo: 1 }),
      record(2024, "Music", { M: 15, L: 10, Jumbo: 2 }),
      record(2024, "German Red", { S: 4, M: 8, XL: 5 }),
      record(2025, "Chesnok Red", { XS: 1, L: 6, Jumbo: 4 }),
    ]) {
      await command(server, "upsert_garlic_record", { payload });
    }
    browser = await launchBrowser();
    const context = await browser.newContext({ timezoneId: "America/Los_Angeles", locale: "en-US", viewport: { width: 1024, height: 640 } });
    page = await context.newPage();
    await page.clock.setFixedTime(new Date("2025-11-20T18:00:00Z"));
    await mkdir(artifacts, { recursive: true });
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  const card = (title) => page.locator("div.rounded-xl", { has: page.getByText(title, { exact: true }) });
  const chartBox = async (inCard) => (await boxes(inCard.locator(".chart")))[0];
  const ticks = (inCard, axis) => boxes(inCard.locator(`.chart-axis-${axis} .chart-tick`));

  it("names every month and each of the ten largest crops on the harvest page, and keeps the pie's names apart", async () => {
    await page.goto(`${server.url}/#/harvest`);
    const top = card("Top crops by total harvest");
    await top.locator(".chart-axis-y .chart-tick").first().waitFor();
    // The pictures first, so that a failing run leaves them too.
    await page.screenshot({ path: resolve(artifacts, "harvest-charts-1024.png") });
    await top.screenshot({ path: resolve(artifacts, "harvest-top-crops-1024.png") });

    const monthly = card("Monthly total harvest");
    const monthTicks = await ticks(monthly, "x");
    assert.deepEqual(monthTicks.map((t) => t.text), months);
    assertApartAndInside(monthTicks, await chartBox(monthly), "month");
    const rollup = await command(server, "monthly_harvest_rollup", { year: 2025 });
    // The pointer on March's bar: the tooltip names the month and its total.
    await monthly.locator(".chart-bar").nth(2).hover();
    const marchTotal = new Map(rollup.totals_by_month).get(3);
    assert.deepEqual((await monthly.locator(".chart-tooltip").innerText()).split("\n"), ["Mar", `total : ${marchTotal}`]);

    const cropTicks = await ticks(top, "y");
    const labels = crops.map(([name, variety]) => (variety ? `${name} — ${variety}` : name));
    // A name longer than the axis is wide ends in an ellipsis, on one line.
    const named = cropTicks.map((t, i) => (t.text.endsWith("…") && labels[i].startsWith(t.text.slice(0, -1)) ? labels[i] : t.text));
    assert.deepEqual(named, labels.slice(0, 10), "largest at the top");
    assertApartAndInside(cropTicks, await chartBox(top), "crop");

    const pie = card("By disposition");
    const order = rollup.totals_by_disposition.map(([name]) => name);
    const legend = await boxes(pie.locator(".chart-legend-item"));
    assert.deepEqual(legend.map((l) => l.text), order, "the legend in the slices' order");
    const names = await boxes(pie.locator(".chart-pie-label"));
    assert.deepEqual(names.map((n) => n.text).sort(), [...order].sort(), "every slice named");
    const frame = await chartBox(pie);
    assertApartAndInside([...names, ...legend], frame, "pie");
    const sectors = await boxes(pie.locator(".chart-pie-sector"));
    for (const item of legend) {
      assert.ok(!sectors.some((sector) => overlap(item, sector)), `the legend's "${item.text}" lies on the pie`);
    }
    assert.ok(within(frame, (await boxes(pie))[0]), "the pie's chart stays inside its card");
    // The pointer on a slice: the tooltip names its disposition and its sum.
    const [name, sum] = rollup.totals_by_disposition[0];
    // A name lets the pointer through to its slice.
    await pie.locator(".chart-pie-label", { hasText: name }).hover({ force: true });
    assert.equal(await pie.locator(".chart-tooltip").innerText(), `${name} : ${sum}`);

  });

  it("stacks the garlic grades with a legend from XS to Jumbo and names every record", async () => {
    await page.goto(`${server.url}/#/garlic`);
    const grades = card("Size grade distribution");
    await grades.locator(".chart-legend-item").first().waitFor();
    await grades.screenshot({ path: resolve(artifacts, "garlic-grades-1024.png") });
    const legend = await boxes(grades.locator(".chart-legend-item"));
    assert.deepEqual(legend.map((l) => l.text), ["XS", "S", "M", "L", "XL", "Jumbo"]);
    const recordTicks = await ticks(grades, "x");
    assert.deepEqual(recordTicks.map((t) => t.text), ["2023 Music", "2024 German Red", "2024 Music", "2025 Chesnok Red"]);
    assertApartAndInside([...recordTicks, ...legend], await chartBox(grades), "grade chart");

    const years = card("Harvest weight · year over year");
    assert.deepEqual((await ticks(years, "x")).map((t) => t.text), ["2023", "2024", "2025"]);
  });
});
