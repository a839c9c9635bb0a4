// The dashboard against the real core: the welcome and the personalise card of a fresh copy, the
// profile's labels once saved, the database's facts over records of every area, and the build
// roadmap. Pictures in light and dark are kept in test-artifacts/.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import { after, before, describe, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { command, openPage } from "./support/pages.mjs";
import {
  annualGoalPayload,
  cropPayload,
  financialTransactionPayload,
  journalEntryPayload,
  maintenanceTaskPayload,
  pantryItemPayload,
  plantingPayload,
} from "./support/seed.mjs";

const artifacts = resolve(import.meta.dirname, "../../test-artifacts");

// One record of each area, written through the core's own commands.
async function seedEveryArea(server) {
  await command(server, "upsert_journal_entry", { payload: journalEntryPayload({ entry_date: "2025-06-14", text: "Hayed the back field." }) });
  const crop = await command(server, "upsert_crop", { payload: cropPayload({ name: "Garlic", variety: "Music" }) });
  await command(server, "upsert_planting", {
    payload: plantingPayload({ crop_id: crop.id, year: 2025, planting_date: "2024-10-20", quantity_planted: 200 }),
  });
  await command(server, "upsert_pantry_item", {
    payload: pantryItemPayload({
      name: "Dilly beans", category: "canned", quantity: 6, unit: "pints", location: "basement",
      date_added: "2025-06-01", is_home_canned: true, canning_date: "2025-06-01",
    }),
  });
  await command(server, "upsert_annual_goal", {
    payload: annualGoalPayload({ year: 2025, description: "Fence the orchard", category: "farm", progress_percent: 20 }),
  });
  await command(server, "upsert_maintenance_task", {
    payload: maintenanceTaskPayload({ title: "Fix attic vent", category: "plumbing", opened_at: "2025-06-10" }),
  });
  await command(server, "upsert_financial_transaction", {
    payload: financialTransactionPayload({
      date: "2025-06-12", amount: 42.5, category: "feed", description: "Layer pellets", direction: "expense",
    }),
  });
}

// The database card's rows as label → value.
const facts = async (page) => {
  const lines = (await page.getByTestId("database-facts").innerText()).split("\n").map((t) => t.trim()).filter(Boolean);
  return Object.fromEntries(lines.flatMap((line, i) => (i % 2 === 0 ? [[line, lines[i + 1]]] : [])));
};

describe("the dashboard", () => {
  let server;
  let browser;
  let page;

  before(async () => {
    await mkdir(artifacts, { recursive: true });
    server = await startTestServer({ today: "2025-06-15" });
    await seedEveryArea(server);
    browser = await launchBrowser();
    page = await openPage(browser, server, {}, "/");
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  it("welcomes a fresh copy and leads to the farm profile", async () => {
    await page.getByRole("heading", { name: "Welcome to My Fennmoor" }).waitFor();
    await page.getByText("Your fennmoor's single source of truth. Everything local, nothing synced.").waitFor();
    await page.getByText("Personalize your copy").waitFor();
    assert.equal(await page.getByTestId("farm-people-place").count(), 0);
    await page.getByRole("link", { name: "Open Settings · Farm Profile" }).click();
    await page.waitForURL(/#\/settings$/);
    await page.getByRole("heading", { name: "Settings" }).waitFor();
  });

  it("shows the database's facts over records of every area, and the roadmap", async () => {
    await page.getByRole("link", { name: "Dashboard", exact: true }).click();
    await page.getByText("App version").waitFor();
    const info = await command(server, "get_app_info");
    assert.ok(info.db_size_bytes > 0);
    const shown = await facts(page);
    assert.equal(shown["App version"], "0.1.0");
    assert.equal(shown["Schema version"], "V7");
    const kb = info.db_size_bytes / 1024;
    assert.equal(shown["Size on disk"], kb < 1024 ? `${kb.toFixed(1)} KB` : `${(kb / 1024).toFixed(2)} MB`);
    await page.getByText(info.db_path, { exact: true }).waitFor();
    await page.getByText(info.attachments_dir, { exact: true }).waitFor();

    const rows = await page.getByTestId("roadmap").locator("li").allInnerTexts();
    assert.equal(rows.length, 8);
    assert.deepEqual(rows[0].split("\n"), ["Phase 0 Scaffold", "Dashboard"]);
    assert.deepEqual(rows[6].split("\n"), [
      "Phase 6 Finance & Equipment",
      "Financial Overview · Transactions · Financial Goals · Tractor Log · Barter Log",
    ]);
    assert.deepEqual(rows[7].split("\n"), ["Phase 7 Polish", "Dashboard"]);
    assert.equal(await page.getByTestId("roadmap").getByLabel("done").count(), 8);
    await page.screenshot({ path: resolve(artifacts, "dashboard-default.png"), fullPage: true });
  });

  it("greets with the saved profile and drops the personalise card", async () => {
    await command(server, "update_farm_profile", {
      payload: { farm_name: "Brackmere Farm", description: "   ", location: "Ashby, VT", owner_name: "" },
    });
    await page.reload();
    await page.getByRole("heading", { name: "Welcome to Brackmere Farm" }).waitFor();
    await page.getByText("Your fennmoor's single source of truth. Everything local, nothing synced.").waitFor();
    assert.equal(await page.getByText("Personalize your copy").count(), 0);
    assert.equal(await page.getByTestId("farm-people-place").innerText(), "Ashby, VT");

    await command(server, "update_farm_profile", {
      payload: { farm_name: null, description: "Ten acres of garlic and hay.", location: "", owner_name: "Ada Brack" },
    });
    await page.reload();
    await page.getByRole("main").getByText("Ten acres of garlic and hay.").waitFor();
    assert.equal(await page.getByTestId("farm-people-place").innerText(), "Ada Brack");
    await page.screenshot({ path: resolve(artifacts, "dashboard-light.png"), fullPage: true });
    await page.evaluate(() => document.documentElement.classList.add("dark"));
    await page.screenshot({ path: resolve(artifacts, "dashboard-dark.png"), fullPage: true });
  });
});
