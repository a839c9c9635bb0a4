// Garlic records and seed packets entered through their dialogs show in the tables, the summary
// cards, the charts and the counters, as the real core stores and derives them.
import assert from "node:assert/strict";
import { after, before, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { cells } from "./support/locators.mjs";
import { command, openPage, dstWeeks } from "./support/pages.mjs";
import { bedPayload, cropPayload, garlicRecordPayload, seedPacketPayload } from "./support/seed.mjs";
import { inBothZones } from "./support/zones.mjs";

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

// Each zone with a server and a page of its own.
inBothZones("the garlic and seed pages", dstWeeks, (zone) => {
  let server;
  let page;

  before(async () => {
    server = await startTestServer({ today: zone.now.slice(0, 10) });
    await command(server, "upsert_bed", { payload: bedPayload({ name: "Garlic bed" }) });
    await command(server, "upsert_crop", { payload: cropPayload({ name: "Tomato", variety: "Spanish Roja", color: "#dc2626" }) });
    page = await openPage(browser, server, zone, "/garlic");
  });
  after(async () => {
    await page?.context().close();
    await server?.stop();
  });

  it("shows a garlic record saved through its dialog in the table, the summary and both charts", async () => {
    const table = page.getByTestId("garlic-table");
    await table.getByText("No records yet.").waitFor();
    await page.getByText("Add your first garlic record to start tracking year-over-year yield.").waitFor();

    await page.getByRole("button", { name: "New record" }).click();
    const dialog = page.getByRole("dialog", { name: "New Garlic Record" });
    assert.equal(await dialog.getByLabel("Year").inputValue(), "2025");
    assert.equal(await dialog.getByLabel("Variety").inputValue(), "Music");
    await dialog.getByLabel("Variety").fill("  Music  ");
    await dialog.getByLabel("Cloves planted").fill("40.4");
    await dialog.getByLabel("Bed").selectOption({ label: "Garlic bed" });
    await dialog.getByLabel("Harvest date").fill("2025-07-04");
    await dialog.getByLabel("Harvest weight (lbs)").fill("12.5");
    await dialog.getByLabel("Cured weight (lbs)").fill("10");
    await dialog.getByLabel("M", { exact: true }).fill("5");
    await dialog.getByRole("button", { name: "Save record" }).click();
    await dialog.waitFor({ state: "detached" });

    const row = table.locator("tbody tr").first();
    await row.getByText("Music").waitFor();
    assert.deepEqual((await cells(row)).slice(0, 7), ["2025", "Music", "Garlic bed", "40", "12.5", "10.0", "0"]);

    const summary = page.getByTestId("garlic-summary");
    await summary.getByText("1 year tracked").waitFor();
    assert.match(await summary.innerText(), /Total harvest\s+12\.5 lbs/);
    assert.match(await summary.innerText(), /Best year\s+2025 · 12\.5 lbs/);

    const line = page.getByTestId("garlic-line-chart");
    // One year gives one point: the curve has no length, so its dot is what shows.
    await line.locator(".chart-line-dots circle").waitFor();
    assert.equal(await line.locator(".chart-line-dots circle").getAttribute("stroke"), "#7c3aed");
    await line.locator(".chart-legend-item", { hasText: "Music" }).waitFor();
    const bars = page.getByTestId("garlic-grade-chart");
    await bars.locator('.chart-bar[fill="#64748b"]').waitFor();
    assert.equal(await bars.locator(".chart-bar").count(), 1, "only the M grade has a count");

    const stored = await command(server, "list_garlic_records");
    assert.deepEqual(stored[0].size_grade_distribution, { M: 5 });
    assert.equal(stored[0].variety, "Music");
  });

  it("shows a seed packet saved through its dialog in the table with its flags and counters", async () => {
    await page.goto(`${server.url}/#/seeds`);
    const table = page.getByTestId("seed-table");
    await table.getByText("No seed packets tracked yet.").waitFor();

    await page.getByRole("button", { name: "Add packet" }).click();
    const dialog = page.getByRole("dialog", { name: "Add seed packet" });
    assert.equal(await dialog.getByLabel("Crop").inputValue() !== "", true);
    await dialog.getByLabel("Source").fill("Baker Creek");
    await dialog.getByLabel("Purchase date").fill("2021-01-01");
    await dialog.getByLabel("Quantity remaining").fill("-1");
    await dialog.getByRole("button", { name: "Save" }).click();
    await dialog.getByText("quantity_remaining must be a non-negative number").waitFor();
    await dialog.getByLabel("Quantity remaining").fill("");
    await dialog.getByLabel("Unit").selectOption("grams");
    await dialog.getByRole("button", { name: "Save" }).click();
    await dialog.waitFor({ state: "detached" });

    const row = table.locator("tbody tr").first();
    await row.getByText("Baker Creek").waitFor();
    const [crop, variety, source, qty, age, flags] = await cells(row);
    assert.deepEqual([crop, variety, source, qty], ["Tomato", "Spanish Roja", "Baker Creek", "0 grams"]);
    assert.match(age, /^4\.\d yr$/);
    assert.match(flags, /Out\s*Germ test/);
    for (const [label, value] of [["Packets", "1"], ["Out of stock", "1"], ["Older than 3 yrs", "1"]]) {
      const counter = page.locator("div.rounded-xl", { has: page.getByText(label, { exact: true }) });
      assert.equal((await counter.locator("div.text-2xl").innerText()).trim(), value, label);
    }

    await page.getByPlaceholder("Filter by crop, variety, or source…").fill("ROJA ");
    assert.equal(await table.locator("tbody tr").count(), 1);
    await page.getByPlaceholder("Filter by crop, variety, or source…").fill("pepper");
    await table.getByText("No packets match the filter.").waitFor();
  });

  // Each dialog with a record of its own stored beside the one it fails to add, so that it can be
  // reopened on another record.
  const keptFailures = [
    {
      dialog: "garlic record",
      path: "/garlic",
      store: () =>
        command(server, "upsert_garlic_record", {
          payload: garlicRecordPayload({ year: 2019, variety: "Chesnok Red", cloves_planted: 30, harvest_weight_lbs: 6, cured_weight_lbs: 5 }),
        }),
      opener: "New record",
      title: "New Garlic Record",
      other: { opener: "Edit record of Chesnok Red, 2019", title: "Edit 2019 Chesnok Red" },
      saveLabel: "Save record",
      fail: async (dialog) => {
        await dialog.getByLabel("Year").fill("2019");
        await dialog.getByLabel("Variety").fill("Chesnok Red");
      },
      message: "database error: UNIQUE constraint failed: garlic_records.year, garlic_records.variety",
      mend: async (dialog) => {
        await dialog.getByLabel("Year").fill("2018");
        await dialog.getByLabel("Variety").fill("Chesnok Red");
      },
    },
    {
      dialog: "seed packet",
      path: "/seeds",
      store: async () => {
        const [crop] = await command(server, "list_crops");
        await command(server, "upsert_seed_packet", {
          payload: seedPacketPayload({ crop_id: crop.id, source: "Saved seed", quantity_remaining: 3, quantity_unit: "seeds" }),
        });
      },
      opener: "Add packet",
      title: "Add seed packet",
      other: { opener: "Edit packet of Tomato — Spanish Roja", title: "Edit seed packet" },
      saveLabel: "Save",
      fail: (dialog) => dialog.getByLabel("Quantity remaining").fill("-2"),
      message: "quantity_remaining must be a non-negative number",
      mend: (dialog) => dialog.getByLabel("Quantity remaining").fill("2"),
    },
  ];

  for (const { dialog: kind, path, store, opener, title, other, saveLabel, fail, message, mend } of keptFailures) {
    it(`keeps the ${kind} dialog's failed save across closing and reopening until the next save`, async () => {
      await store();
      // Loaded afresh, so that the page reads the record stored from outside it.
      await page.goto(`${server.url}/#${path}`);
      await page.reload();
      const open = async (button, name) => {
        // Any row of that name is another record than a new one.
        await page.getByRole("button", { name: button, exact: true }).first().click();
        const dialog = page.getByRole("dialog", { name });
        await dialog.waitFor();
        return dialog;
      };
      const close = async (dialog) => {
        await dialog.getByRole("button", { name: "Cancel" }).click();
        await dialog.waitFor({ state: "detached" });
      };
      const failureShown = async (dialog, when) => {
        const failure = dialog.getByRole("alert");
        await failure.getByText(message, { exact: true }).waitFor();
        assert.equal(await dialog.getAttribute("aria-describedby"), await failure.getAttribute("id"), when);
      };

      let dialog = await open(opener, title);
      await fail(dialog);
      await dialog.getByRole("button", { name: saveLabel, exact: true }).click();
      await failureShown(dialog, "after the failed save");
      for (const [button, name] of [[opener, title], [other.opener, other.title], [opener, title]]) {
        await close(dialog);
        dialog = await open(button, name);
        await failureShown(dialog, `reopened as ${name}`);
      }

      await mend(dialog);
      await dialog.getByRole("button", { name: saveLabel, exact: true }).click();
      await dialog.waitFor({ state: "detached" });
      dialog = await open(opener, title);
      assert.equal(await dialog.getByRole("alert").count(), 0, "no failure after the save that followed it");
      assert.equal(await dialog.getAttribute("aria-describedby"), null);
      await close(dialog);
    });
  }
});
