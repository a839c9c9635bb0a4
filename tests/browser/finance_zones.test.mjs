// The days the transactions page works in, on either side of UTC: a new transaction starts on the
// UTC day while the page shows the local month, and a statement's date written out in words is
// imported as the day it names, not the UTC day of its local midnight (a day early east of UTC).
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { after, before, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { locators } from "./support/locators.mjs";
import { command, openPage } from "./support/pages.mjs";
import { inBothZones } from "./support/zones.mjs";

// Evening of the month's last day in California and morning of the month's first day in
// Auckland: in both the UTC day lies in the other month.
const zones = {
  "America/Los_Angeles": { now: "2025-06-30T19:30:00-07:00", utcDay: "2025-07-01", month: "June 2025", other: "Next month" },
  "Pacific/Auckland": { now: "2025-07-01T08:30:00+12:00", utcDay: "2025-06-30", month: "July 2025", other: "Previous month" },
};

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

inBothZones("the transactions page's days", zones, (zone) => {
  let server;
  let page;

  before(async () => {
    server = await startTestServer({ today: zone.utcDay });
    page = await openPage(browser, server, zone, "/finance/transactions");
  });
  after(async () => {
    await page?.context().close();
    await server?.stop();
  });

  const { button } = locators(() => page);

  it("starts a new transaction on the UTC day, listed in its own month", async () => {
    await page.getByText("No transactions in this window.").waitFor();
    assert.equal(await page.getByTestId("shown-month").innerText(), zone.month);
    await button("New transaction").click();
    const form = page.getByRole("dialog", { name: "New transaction" });
    assert.equal(await form.getByLabel("Date").inputValue(), zone.utcDay);
    await form.getByLabel("Amount ($)").fill("9");
    await form.getByLabel("Description").fill("Baling twine");
    await button("Save", form).click();
    await form.waitFor({ state: "detached" });
    await page.getByText("No transactions in this window.").waitFor();
    await button(zone.other).click();
    await page.getByTestId("transaction-table").getByText("Baling twine").waitFor();
    await button("This month").click();
    assert.equal(await page.getByTestId("shown-month").innerText(), zone.month);
  });

  it("imports a date written in words as the day it names", async () => {
    const statement = join(server.dataHome, "words.csv");
    await writeFile(statement, 'Date,Description,Amount\n"Jan 5, 2025",Seed order,-30\n');
    await button("Import CSV").click();
    const form = page.getByRole("dialog", { name: "Import transactions from CSV" });
    await page.evaluate((a) => fetch("/test/dialog-answers", { method: "POST", body: JSON.stringify(a) }), [statement]);
    await button("Choose CSV", form).click();
    await button("Import 1 rows", form).click();
    await form.waitFor({ state: "detached" });
    const january = await command(server, "list_financial_transactions", { start: "2025-01-01", end: "2025-01-31", category: null });
    assert.deepEqual(
      january.map((t) => [t.date, t.description, t.amount, t.direction]),
      [["2025-01-05", "Seed order", 30, "out"]],
    );
  });
});
