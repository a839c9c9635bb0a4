// The household pages against the real core: a pantry item and a freezer cut added through their
// dialogs, the freezer's meter against its capacity, and a dinner planned with one pantry and one
// freezer ingredient whose cooking lowers the stock both pages show. The pantry and freezer run
// in the evening in California, when the UTC day (the one the core stamps) is already the next
// one; the meal plan runs at 20:00 on a Saturday in both zones, a week before the new year.
// Pictures of the three pages, light and dark, are kept in test-artifacts/.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import { after, before, describe, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { locators } from "./support/locators.mjs";
import { command, openPage } from "./support/pages.mjs";
import { freezerItemPayload, pantryItemPayload } from "./support/seed.mjs";
import { inBothZones } from "./support/zones.mjs";

const artifacts = resolve(import.meta.dirname, "../../test-artifacts");

let browser;
before(async () => {
  await mkdir(artifacts, { recursive: true });
  browser = await launchBrowser();
});
after(() => browser?.close());

// What a page asks the core, by command, with the arguments it sent.
function recordCalls(page) {
  const calls = [];
  page.on("request", (request) => {
    const sent = /\/ipc\/(\w+)$/.exec(request.url());
    if (sent) calls.push({ name: sent[1], args: JSON.parse(request.postData() ?? "{}") });
  });
  return (name) => calls.filter((c) => c.name === name).map((c) => c.args);
}

const helpers = (page) => ({
  ...locators(() => page),
  screenshots: async (name) => {
    await page.emulateMedia({ colorScheme: "light" });
    await page.screenshot({ path: resolve(artifacts, `${name}-light.png`) });
    await page.emulateMedia({ colorScheme: "dark" });
    await page.screenshot({ path: resolve(artifacts, `${name}-dark.png`) });
    await page.emulateMedia({ colorScheme: "light" });
  },
});

describe("the pantry and freezer pages", () => {
  const utcToday = "2025-06-16";
  let server;
  let page;
  let sent;
  let h;

  before(async () => {
    server = await startTestServer({ today: utcToday });
    page = await openPage(browser, server, { timezoneId: "America/Los_Angeles", now: "2025-06-15T19:30:00-07:00" }, "/pantry");
    sent = recordCalls(page);
    h = helpers(page);
  });
  after(async () => {
    await page?.context().close();
    await server?.stop();
  });

  it("adds a home-canned item through the dialog and filters it by location and category", async () => {
    const { button, dialog, heading, rowOf, cells, stat } = h;
    await heading("Pantry").waitFor();
    await page.getByText("Pantry is empty — add your first item.").waitFor();

    await button("Add item").click();
    const form = dialog("Add pantry item");
    assert.deepEqual(
      await Promise.all(["Category", "Quantity", "Unit", "Date added", "Expiration"].map((l) => form.getByLabel(l).inputValue())),
      ["canned", "1", "each", utcToday, ""],
      "a new item's defaults, added on the UTC day",
    );
    assert.equal(await form.getByText("Canning details").count(), 0);
    await form.getByLabel("Name").fill("   ");
    assert.equal(await button("Save", form).isEnabled(), false, "a name of blanks");
    await form.getByLabel("Name").fill("Peach jam");
    await form.getByLabel("Category").selectOption({ label: "Preserves (home-canned)" });
    await form.getByLabel("Quantity").fill("6");
    await form.getByLabel("Unit").fill("jars");
    await form.getByLabel("Location").fill("root cellar");
    await form.getByLabel("Home-canned preserve").check();
    await form.getByLabel("Canning date").fill("2025-06-01");
    await form.getByLabel("Batch").fill("#3");
    await form.getByLabel("Headspace (in)").fill("0.25");
    await form.getByLabel("Processing method").selectOption({ label: "Water-bath" });
    await button("Save", form).click();
    await form.waitFor({ state: "detached" });

    const row = rowOf("pantry-table", "Peach jam");
    await row.waitFor();
    assert.deepEqual(await cells(row), ["Peach jam", "Preserves", "6 jars", "root cellar", "0d", "Home-canned", ""]);
    assert.deepEqual([await stat("Items").innerText(), await stat("Home-canned").innerText(), await stat("Over 1 year old").innerText()], ["1", "1", "0"]);

    await page.getByPlaceholder("Filter name/location/notes…").fill("  CELLAR ");
    await row.waitFor();
    await button("Spices").click();
    await page.getByText("No items match the filter.").waitFor();
    assert.equal(await stat("Items").innerText(), "1", "the counts take every item");
    await button("All").click();
    await row.waitFor();
  });

  it("keeps the canning details when the box is unticked, and a declined delete sends nothing", async () => {
    const { button, dialog, rowOf } = h;
    await button("Edit Peach jam", rowOf("pantry-table", "Peach jam")).click();
    const form = dialog("Edit pantry item");
    assert.equal(await form.getByLabel("Batch").inputValue(), "#3");
    await form.getByLabel("Home-canned preserve").uncheck();
    await button("Save", form).click();
    await form.waitFor({ state: "detached" });
    const [stored] = await command(server, "list_pantry_items");
    assert.deepEqual(
      [stored.is_home_canned, stored.canning_date, stored.canning_batch, stored.headspace_inches, stored.processing_method],
      [false, "2025-06-01", "#3", 0.25, "water-bath"],
    );

    await button("Edit Peach jam", rowOf("pantry-table", "Peach jam")).click();
    const again = dialog("Edit pantry item");
    const asked = h.answerNextBox(false);
    await button("Delete", again).click();
    assert.equal(await asked, "Delete Peach jam?");
    await button("Cancel", again).click();
    await again.waitFor({ state: "detached" });
    assert.deepEqual(sent("delete_pantry_item"), []);
    await rowOf("pantry-table", "Peach jam").waitFor();
    await h.screenshots("household-pantry");
  });

  it("adds a cut through the dialog and reads the meter against the capacity", async () => {
    const { button, dialog, rowOf, cells, stat, goTo } = h;
    await goTo("Meat Freezer", "Meat Freezer");
    await page.getByText("Freezer is empty — add your first cut.").waitFor();
    const weight = page.getByTestId("freezer-weight");
    const fill = page.getByTestId("freezer-fill");
    const meter = page.getByTestId("freezer-meter");
    await weight.getByText("0.0 / 300 lbs").waitFor();

    await button("Add item").click();
    const form = dialog("Add freezer item");
    assert.deepEqual(
      await Promise.all(["Date frozen", "Weight (lbs)", "Packages"].map((l) => form.getByLabel(l).inputValue())),
      [utcToday, "1", "1"],
    );
    assert.equal(await form.getByRole("combobox").first().inputValue(), "farmer", "the source");
    await form.getByLabel("Cut / item").fill("Beef quarter");
    await form.getByLabel("Source name").fill("Hollis");
    await form.getByLabel("Date frozen").fill("2024-09-01");
    await form.getByLabel("Weight (lbs)").fill("210");
    await form.getByLabel("Packages").fill("1.5");
    const refused = page.waitForResponse((r) => r.url().endsWith("/ipc/upsert_freezer_item"));
    await button("Save", form).click();
    assert.equal((await refused).status(), 400);
    assert.equal(await form.isVisible(), true, "a fractional count is refused and the dialog stays open");
    await form.getByLabel("Packages").fill("40");
    await button("Save", form).click();
    await form.waitFor({ state: "detached" });

    const row = rowOf("freezer-table", "Beef quarter");
    await row.waitFor();
    assert.deepEqual(await cells(row), ["Beef quarter", "Farmer — Hollis", "210.0 lbs", "40", "2024-09-01", "9.5 mo", ""]);
    await weight.getByText("210.0 / 300 lbs").waitFor();
    assert.equal(await fill.innerText(), "70% full · 40 packages");
    assert.equal(await meter.getAttribute("data-tone"), "yellow");
    assert.equal(await page.getByTestId("freezer-sources").innerText(), "Farmer 210.0 lbs");
    assert.deepEqual([await stat("Items tracked").innerText(), await stat("9–12 months old").innerText(), await stat("Over 12 months").innerText()], ["1", "1", "0"]);

    await button("Capacity").click();
    const capacity = dialog("Freezer capacity");
    assert.equal(await capacity.getByLabel("Capacity (lbs)").inputValue(), "300");
    await capacity.getByLabel("Capacity (lbs)").fill("-5");
    const negative = page.waitForResponse((r) => r.url().endsWith("/ipc/set_freezer_capacity"));
    await button("Save", capacity).click();
    assert.equal((await negative).status(), 400);
    assert.equal(await capacity.isVisible(), true, "a negative capacity is refused");
    await capacity.getByLabel("Capacity (lbs)").fill("0");
    await button("Save", capacity).click();
    await capacity.waitFor({ state: "detached" });
    await weight.getByText("210.0 / 0 lbs").waitFor();
    assert.equal(await fill.innerText(), "0% full · 40 packages");
    assert.equal(await meter.evaluate((bar) => bar.style.width), "0%");

    await command(server, "set_freezer_capacity", { capacityLbs: 300 });
    await command(server, "upsert_freezer_item", {
      payload: freezerItemPayload({ cut: "Venison", source: "hunter", weight_lbs: 240, package_count: 12 }),
    });
    await page.reload();
    await weight.getByText("450.0 / 300 lbs").waitFor();
    assert.equal(await fill.innerText(), "100% full · 52 packages");
    assert.equal(await meter.getAttribute("data-tone"), "destructive");
    assert.equal(await meter.evaluate((bar) => bar.style.width), "100%");
    assert.equal(await page.getByTestId("freezer-sources").innerText(), "Hunter 240.0 lbs\nFarmer 210.0 lbs");
    assert.deepEqual((await cells(rowOf("freezer-table", "Venison"))).slice(4, 6), ["—", ""]);

    const declined = h.answerNextBox(false);
    await button("Edit Venison", rowOf("freezer-table", "Venison")).click();
    await button("Delete", dialog("Edit freezer item")).click();
    assert.equal(await declined, "Delete Venison?");
    const accepted = h.answerNextBox(true);
    await button("Delete", dialog("Edit freezer item")).click();
    await accepted;
    await dialog("Edit freezer item").waitFor({ state: "detached" });
    await weight.getByText("210.0 / 300 lbs").waitFor();
    assert.equal(sent("delete_freezer_item").length, 1, "only the accepted delete was sent");
    await h.screenshots("household-freezer");
  });
});

// 20:00 on Saturday, December 26, 2026, local time: west of UTC the core's day is already Sunday.
inBothZones(
  "the meal plan",
  {
    "America/Los_Angeles": { now: "2026-12-26T20:00:00-08:00", utcToday: "2026-12-27" },
    "Pacific/Auckland": { now: "2026-12-26T20:00:00+13:00", utcToday: "2026-12-26" },
  },
  (zone) => {
    let server;
    let page;
    let sent;
    let h;

    before(async () => {
      server = await startTestServer({ today: zone.utcToday });
      await command(server, "upsert_pantry_item", {
        payload: pantryItemPayload({ name: "Rice", category: "dry", quantity: 4, unit: "lbs", location: "" }),
      });
      await command(server, "upsert_freezer_item", {
        payload: freezerItemPayload({ cut: "Ground beef", weight_lbs: 4, package_count: 3 }),
      });
      page = await openPage(browser, server, zone, "/meal-plan");
      // Again with the calls recorded from the first read on.
      sent = recordCalls(page);
      await page.reload();
      h = helpers(page);
    });
    after(async () => {
      await page?.context().close();
      await server?.stop();
    });

    const label = () => page.getByTestId("week-label");
    const cell = (date, type) => page.getByTestId(`cell-${date}-${type}`);

    it("shows the local Sunday-to-Saturday week and steps across the new year", async () => {
      await label().getByText("Dec 20 – Dec 26, 2026", { exact: true }).waitFor();
      const header = await page.getByTestId("day-2026-12-20").innerText();
      assert.equal(header.replace(/\s+/g, " "), "Sun Dec 20");
      assert.match(await page.getByTestId("day-2026-12-26").getAttribute("class"), /\bbg-accent\b/, "today is the local Saturday");
      assert.deepEqual(sent("list_meals_for_week").at(-1), { weekStart: "2026-12-20", weekEnd: "2026-12-26" });

      await h.button("Next week").click();
      await label().getByText("Dec 27 – Jan 2, 2027", { exact: true }).waitFor();
      await cell("2027-01-02", "dinner").waitFor();
      assert.deepEqual(sent("list_meals_for_week").at(-1), { weekStart: "2026-12-27", weekEnd: "2027-01-02" });
      await h.button("This week").click();
      await label().getByText("Dec 20 – Dec 26, 2026", { exact: true }).waitFor();
    });

    it("plans a dinner with a pantry and a freezer ingredient", async () => {
      const { button, dialog } = h;
      await cell("2026-12-26", "dinner").click();
      const form = dialog("Dinner · 2026-12-26");
      await form.getByText("Save the meal first, then add ingredients.").waitFor();
      await form.getByText("Add ingredients and they'll be deducted from pantry/freezer when you mark the meal cooked.").waitFor();
      await form.getByLabel("Description").fill("Beef and rice");
      await button("Save", form).click();
      await form.getByText("None yet.").waitFor();

      const add = button("Add", form);
      assert.equal(await add.isEnabled(), false, "no item picked");
      await form.getByLabel("Item").selectOption({ label: "Rice — 4 lbs" });
      await form.getByLabel("Qty").fill("0");
      assert.equal(await add.isEnabled(), false, "a quantity of 0");
      await form.getByLabel("Qty").fill("1.5");
      await add.click();
      await form.getByTestId("meal-ingredients").getByText("Rice").waitFor();
      assert.equal(await form.getByLabel("Qty").inputValue(), "1");

      await form.getByLabel("From").selectOption({ label: "Freezer" });
      assert.equal(await form.getByLabel("Item").inputValue(), "", "switching the source clears the pick");
      await form.getByLabel("Item").selectOption({ label: "Ground beef — 4.0 lbs" });
      await form.getByLabel("Qty").fill("1.5");
      await add.click();
      await form.getByTestId("meal-ingredients").getByText("Ground beef").waitFor();
      const lines = (await form.getByTestId("meal-ingredients").locator("li").allInnerTexts()).map((t) => t.replace(/\s+/g, " ").trim());
      assert.deepEqual(lines, ["Rice 1.5 lbs pantry", "Ground beef 1.5 lbs freezer"]);
      assert.equal(await form.getByLabel("Description").inputValue(), "Beef and rice");

      await form.getByText("Close", { exact: true }).click();
      await form.waitFor({ state: "detached" });
      const dinner = cell("2026-12-26", "dinner");
      await dinner.getByText("2 ingredients").waitFor();
      assert.match(await dinner.innerText(), /Beef and rice/);
    });

    it("marks the dinner cooked and the pantry and freezer pages show the lowered stock", async () => {
      const { button, goTo, rowOf, cells } = h;
      const dinner = cell("2026-12-26", "dinner");
      // Each cell's check names its meal and day: 21 bare "Mark cooked" told a listener nothing.
      await button("Mark cooked: dinner, Saturday, December 26", dinner).click();
      await button("Mark not cooked: dinner, Saturday, December 26", dinner).waitFor();
      assert.match(await dinner.getByText("Beef and rice").getAttribute("class"), /line-through/);
      if (zone.timezoneId === "America/Los_Angeles") await h.screenshots("household-meal-plan");

      await goTo("Pantry", "Pantry");
      const rice = rowOf("pantry-table", "Rice");
      await rice.getByText("2.5 lbs").waitFor();
      await goTo("Meat Freezer", "Meat Freezer");
      const beef = rowOf("freezer-table", "Ground beef");
      await beef.getByText("2.5 lbs").waitFor();
      assert.deepEqual((await cells(beef)).slice(2, 4), ["2.5 lbs", "2"]);

      await goTo("Meal Plan", "Meal Plan");
      await cell("2026-12-26", "dinner").getByText("Beef and rice").click();
      const form = h.dialog("Dinner · 2026-12-26");
      await form.getByText("This meal has been cooked; quantities were deducted from inventory.").waitFor();
      await form.getByText("Already cooked", { exact: true }).waitFor();
      assert.equal(await form.getByLabel("Qty").count(), 0, "no add row once cooked");
      const removes = form.getByRole("button", { name: "Remove ingredient" });
      assert.deepEqual(await removes.evaluateAll((all) => all.map((b) => b.disabled)), [true, true]);

      const declined = h.answerNextBox(false);
      await button("Delete", form).click();
      assert.equal(await declined, "Remove this meal from the plan?");
      assert.deepEqual(sent("delete_meal"), []);
      const accepted = h.answerNextBox(true);
      await button("Delete", form).click();
      await accepted;
      await form.waitFor({ state: "detached" });
      await cell("2026-12-26", "dinner").getByText("+ plan").waitFor({ state: "attached" });
    });
  },
);
