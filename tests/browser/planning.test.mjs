// The planning pages against the real core, on a March morning in Sydney (the UTC day is still the
// day before): a goal that the year at a glance shows at once, a spring seeded from its templates
// and last spring's open tasks, and a succession series whose dragged bar moves every planned date
// by whole weeks, as the planting schedule then shows. Pictures of the four pages are kept in
// test-artifacts/.
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { describe, it } from "node:test";

import { locators } from "./support/locators.mjs";
import { bedPayload, cropPayload, seasonalTaskPayload } from "./support/seed.mjs";
import { pageSuite } from "./support/suite.mjs";
import { command } from "./support/pages.mjs";

const artifacts = resolve(import.meta.dirname, "../../test-artifacts");
const now = "2026-03-18T09:00:00+11:00";
const utcToday = "2026-03-17";

describe("the planning pages", () => {
  let server, page;
  pageSuite(
    { artifacts, today: utcToday, zone: { timezoneId: "Australia/Sydney", now }, path: "/year" },
    (opened) => ({ server, page } = opened),
  );

  const { button, dialog, heading, goTo } = locators(() => page);

  it("shows a goal saved on the goals page on the year at a glance at once", async () => {
    await heading("Year at a Glance").waitFor();
    await page.getByText("No data for 2026. Add plantings, goals, or seasonal tasks to populate the view.").waitFor();

    await goTo("Annual Goals", "Annual Goals");
    await page.getByText("No goals set for 2026. Target 5–10 annual goals.").waitFor();
    await button("New goal").click();
    const form = dialog("New goal");
    assert.equal(await form.getByLabel("Target date").inputValue(), "2026-12-31");
    assert.equal(await form.getByLabel("Category").inputValue(), "garden");
    await form.getByLabel("Description").fill("   ");
    assert.equal(await button("Save", form).isEnabled(), false, "a description of blanks");
    await form.getByLabel("Description").fill("Plant the orchard");
    await form.getByLabel("Target date").fill("2026-06-30");
    await form.getByRole("slider").fill("40");
    await button("Save", form).click();
    await form.waitFor({ state: "detached" });

    const card = page.getByTestId("goal-card").filter({ hasText: "Plant the orchard" });
    await card.getByText("by 2026-06-30").waitFor();
    await card.getByText("40%").waitFor();
    assert.equal(await page.getByTestId("stat-Goals").innerText(), "1");
    assert.equal(await page.getByTestId("stat-Average progress").innerText(), "40%");
    await button("Financial").click();
    await page.getByText("No goals match this filter.").waitFor();
    await button("All").click();
    await card.waitFor();
    await page.screenshot({ path: resolve(artifacts, "planning-goals.png") });

    await goTo("Year at a Glance", "Year at a Glance");
    const row = page.getByTestId("heat-row").filter({ hasText: "Plant the orchard" });
    await row.waitFor();
    const june = row.getByTestId("heat-cell").nth(5);
    assert.equal(await june.getAttribute("title"), "Jun 2026: 40.0");
    assert.equal(await june.evaluate((cell) => getComputedStyle(cell).opacity), "1");
    await page.screenshot({ path: resolve(artifacts, "planning-year.png") });
  });

  it("seeds spring from its templates and last spring's open tasks, the copies first", async () => {
    for (const title of ["Prune the apples", "Mend the cold frame"]) {
      await command(server, "upsert_seasonal_task", { payload: seasonalTaskPayload({ year: 2025, season: "spring", title }) });
    }
    await goTo("Seasonal To-Do", "Seasonal To-Do List");
    const spring = page.getByTestId("season-spring");
    await spring.getByText("Nothing planned for spring 2026.").waitFor();
    assert.equal(await spring.getByTestId("done-count").innerText(), "0/0");
    await button("Templates + rollover", spring).click();

    await spring.locator("li").nth(7).waitFor();
    const rows = spring.locator("li");
    assert.equal(await rows.count(), 8);
    for (const [i, title] of ["Prune the apples", "Mend the cold frame"].entries()) {
      assert.equal(await rows.nth(i).getByText(title, { exact: true }).count(), 1);
      assert.equal(await rows.nth(i).getByText("Rolled over", { exact: true }).count(), 1);
    }
    assert.equal(await rows.nth(2).getByText("Rolled over").count(), 0, "a template task is no copy");
    await page.getByTestId("season-summer").getByText("Nothing planned for summer 2026.").waitFor();

    await button("Mark done: Prune the apples", rows.nth(0)).click();
    await spring.getByTestId("done-count").getByText("1/8").waitFor();
    await rows.nth(7).getByText("Prune the apples", { exact: true }).waitFor();
    await page.screenshot({ path: resolve(artifacts, "planning-seasonal.png") });
  });

  it("generates a lettuce series and shifts a dragged bar by two weeks on the schedule too", async () => {
    const crop = await command(server, "upsert_crop", { payload: cropPayload({ name: "Lettuce", variety: "Buttercrunch" }) });
    await command(server, "upsert_bed", { payload: bedPayload({ name: "North" }) });

    // The schedule's week is cached before the drag; the drag must mark it stale.
    await goTo("Planting & Harvest", "Planting & Harvest Schedule");
    const plantingsCard = page.locator("div.rounded-xl", { has: page.getByText("This week's plantings", { exact: true }) });
    await plantingsCard.getByText("Nothing scheduled to plant this week.").waitFor();

    await goTo("Crop Succession", "Crop Succession Planner");
    await page.getByText("No plantings for this year.").waitFor();
    assert.equal(await page.getByTestId("planting-count").innerText(), "0 plantings scheduled in 2026. Shifts update the Planting & Harvest Schedule immediately.");
    await button("Apply template").click();
    const form = dialog("Apply succession template");
    assert.equal(await form.getByLabel("Crop").inputValue(), String(crop.id));
    assert.equal(await form.getByLabel("First week").inputValue(), "10");
    await button("Preset: lettuce every 3 wk", form).click();
    assert.equal(await form.getByLabel("Last week").inputValue(), "30");
    assert.equal(await form.getByLabel("Transplant offset (days)").inputValue(), "28");
    await button("Generate plantings", form).click();
    await form.getByText("Created 7 plantings.", { exact: true }).waitFor();
    await form.getByText("Close", { exact: true }).click();
    await form.waitFor({ state: "detached" });
    await page.getByTestId("planting-count").getByText("7 plantings scheduled in 2026.", { exact: false }).waitFor();

    const before = await command(server, "list_plantings_by_year", { year: 2026 });
    const first = before.find((p) => p.seed_start_date === "2026-03-02");
    assert.ok(first, "the series starts on the Monday of week 10");
    const bars = page.locator(`[data-testid="gantt-row"][data-planting-id="${first.id}"] [data-testid="gantt-bars"]`);
    const sowing = bars.locator('[data-segment="sowing"]');
    assert.equal(await sowing.getAttribute("x"), "342.5");

    // 8 pixels is less than half a week: the planting opens instead of moving.
    const box = await sowing.boundingBox();
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + 5, y);
    await page.mouse.down();
    await page.mouse.move(box.x + 13, y, { steps: 4 });
    await page.mouse.up();
    const edit = dialog("Edit planting");
    assert.equal(await edit.getByLabel("Seed start").inputValue(), "2026-03-02");
    await button("Cancel", edit).click();
    await edit.waitFor({ state: "detached" });

    await page.mouse.move(box.x + 5, y);
    await page.mouse.down();
    await page.mouse.move(box.x + 45, y, { steps: 8 });
    assert.equal(await sowing.getAttribute("x"), "378.5", "the bar follows the pointer by whole weeks");
    await page.mouse.up();
    await page.waitForFunction(
      ([id]) => document.querySelector(`[data-planting-id="${id}"] [data-segment="sowing"]`)?.getAttribute("x") === "378.5",
      [first.id],
    );
    const moved = (await command(server, "list_plantings_by_year", { year: 2026 })).find((p) => p.id === first.id);
    const planned = ["seed_start_date", "transplant_date", "planting_date", "expected_harvest_start", "expected_harvest_end"];
    const twoWeeksOn = (date) => new Date(Date.parse(`${date}T00:00:00Z`) + 14 * 86_400_000).toISOString().slice(0, 10);
    assert.deepEqual(
      planned.map((key) => moved[key]),
      planned.map((key) => twoWeeksOn(first[key])),
    );
    assert.equal(moved.seed_start_date, "2026-03-16");
    assert.equal(moved.actual_harvest_date, null);
    assert.equal(moved.quantity_planted, 24);
    await page.screenshot({ path: resolve(artifacts, "planning-succession.png") });

    await goTo("Planting & Harvest", "Planting & Harvest Schedule");
    await plantingsCard.getByText("Start seeds").waitFor();
    assert.match(await plantingsCard.innerText(), /Lettuce — Buttercrunch\s+Start seeds\s+2026-03-16/);
  });
});
