// The finance and equipment pages against the real core: a bank statement of 10,001 lines picked
// through the shell's dialog and imported in one call, then found on the transactions page and in
// the year's overview; a financial goal; tractor sessions and services moving the milestone card;
// a barter exchange saved, edited and deleted. The page runs in the evening in California, when
// the UTC day (the one new records start on) is already the next one. Pictures of the five pages
// and the import dialog are kept in test-artifacts/.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { describe, it } from "node:test";
import { promisify } from "node:util";

import { locators } from "./support/locators.mjs";
import { command } from "./support/pages.mjs";
import { pageSuite } from "./support/suite.mjs";

const run = promisify(execFile);
const artifacts = resolve(import.meta.dirname, "../../test-artifacts");
const now = "2025-06-15T19:30:00-07:00";
const utcToday = "2025-06-16";

// A statement as banks export it: a byte-order mark, quoted headers, CRLF lines, US dates, signed
// amounts in a column named for both directions, a quoted amount with a thousands separator, a row
// of 0 that is left out, and 9,998 rows of 2024.
function bankStatement() {
  const lines = [
    '"Posting Date","Payee","Debit/Credit"',
    '06/03/2025,"Feed, layer pellets",-42.50',
    '2025-06-07,Egg sales,"$1,018.00"',
    "06/09/2025,Nothing moved,0.00",
  ];
  for (let i = 0; i < 9998; i++) lines.push(`${1 + (i % 12)}/${1 + (i % 28)}/2024,Bulk ${i},-1.25`);
  return `\uFEFF${lines.join("\r\n")}\r\n`;
}

describe("the finance and equipment pages", () => {
  let server, page;
  pageSuite(
    { artifacts, today: utcToday, zone: { timezoneId: "America/Los_Angeles", now }, path: "/finance/transactions" },
    (opened) => ({ server, page } = opened),
  );

  const { button, dialog, heading, goTo, cells, rowOf, stat, answerNextBox, queueDialogAnswers } = locators(() => page);
  const importForm = () => dialog("Import transactions from CSV");
  // Picks `text` as the file `name`, of `rows` rows, in the open import dialog.
  const chooseStatement = async (name, text, rows) => {
    const path = join(server.dataHome, name);
    await writeFile(path, text);
    await queueDialogAnswers([path]);
    await importForm().getByRole("button", { name: /^Choose (CSV|different file)$/ }).click();
    await importForm().getByTestId("csv-file").getByText(`${name} · ${rows} rows`).waitFor();
  };
  // Opens the import dialog and picks the file in it; gives the dialog.
  const importStatement = async (name, text, rows) => {
    await button("Import CSV").click();
    await chooseStatement(name, text, rows);
    return importForm();
  };

  it("imports a picked bank statement and shows its rows on the transactions page", async () => {
    await heading("Transactions").waitFor();
    assert.equal(await page.getByTestId("shown-month").innerText(), "June 2025");
    await page.getByText("No transactions in this window.").waitFor();

    const statement = join(server.dataHome, "statement.csv");
    await writeFile(statement, bankStatement());
    await button("Import CSV").click();
    const form = importForm();
    await queueDialogAnswers([null]);
    await button("Choose CSV", form).click();
    // A cancelled pick changes nothing.
    await queueDialogAnswers([statement]);
    await button("Choose CSV", form).click();
    await form.getByTestId("csv-file").getByText("statement.csv · 10001 rows").waitFor();
    assert.equal(await form.getByLabel("Date column").inputValue(), "Posting Date");
    assert.equal(await form.getByLabel("Description column").inputValue(), "Payee");
    assert.equal(await form.getByLabel("Amount column").inputValue(), "Debit/Credit");
    assert.equal(await form.getByTestId("csv-preview").innerText(), "Preview: 10000 of 10001 rows ready to import.");
    assert.equal(await form.getByTestId("csv-left-out").innerText(), "1 left out: an amount of 0 on line 4.");
    assert.equal(await form.getByTestId("csv-date-order").innerText(), "Dates read month/day/year: 06/03/2025 is 2025-06-03.");
    await form.getByLabel("Default category").selectOption({ label: "Food" });
    await page.screenshot({ path: resolve(artifacts, "finance-csv-import.png") });
    await button("Import 10000 rows", form).click();
    await form.waitFor({ state: "detached" });

    const feed = rowOf("transaction-table", "Feed, layer pellets");
    const eggs = rowOf("transaction-table", "Egg sales");
    await feed.waitFor();
    assert.deepEqual((await cells(eggs)).slice(0, 5), ["2025-06-07", "Egg sales", "Food", "import", "+$1018.00"]);
    assert.deepEqual((await cells(feed)).slice(0, 5), ["2025-06-03", "Feed, layer pellets", "Food", "import", "−$42.50"]);
    assert.equal(await page.getByTestId("transaction-table").locator("tbody tr").count(), 2);
    assert.equal(await page.getByTestId("sum-out").innerText(), "$42.50");
    assert.equal(await page.getByTestId("sum-in").innerText(), "$1018.00");

    await page.getByPlaceholder("Filter description/method/notes…").fill("  EGG ");
    assert.equal(await page.getByTestId("transaction-table").locator("tbody tr").count(), 1);
    await page.getByPlaceholder("Filter description/method/notes…").fill("");
    await page.screenshot({ path: resolve(artifacts, "finance-transactions.png") });

    // The dialog keeps its file and choices after an import; the same file imports twice.
    await button("Import CSV").click();
    await form.getByTestId("csv-file").getByText("statement.csv · 10001 rows").waitFor();
    assert.equal(await form.getByLabel("Default category").inputValue(), "food");
    await button("Cancel", form).click();
  });

  it("starts a new transaction on the UTC day and refuses a negative amount", async () => {
    await button("New transaction").click();
    const form = dialog("New transaction");
    assert.equal(await form.getByLabel("Date").inputValue(), utcToday);
    assert.equal(await form.getByLabel("Payment method").inputValue(), "credit");
    await form.getByLabel("Amount ($)").fill("-1");
    assert.equal(await button("Save", form).isEnabled(), false);
    await form.getByLabel("Amount ($)").fill("12.5");
    await form.getByLabel("Direction").selectOption("in");
    await form.getByLabel("Description").fill("Honey at the market");
    await form.getByLabel("Date").fill("");
    await button("Save", form).click();
    await form.getByText("invalid date ''", { exact: true }).waitFor();
    await form.getByLabel("Date").fill(utcToday);
    await button("Save", form).click();
    await form.waitFor({ state: "detached" });
    await rowOf("transaction-table", "Honey at the market").getByText("+$12.50").waitFor();

    await button(/^Edit transaction of \d{4}-\d{2}-\d{2}, Honey at the market$/, rowOf("transaction-table", "Honey at the market")).click();
    const edit = dialog("Edit transaction");
    const asked = answerNextBox(true);
    await button("Delete", edit).click();
    assert.equal(await asked, "Delete this transaction?");
    await edit.waitFor({ state: "detached" });
    await rowOf("transaction-table", "Honey at the market").waitFor({ state: "detached" });
  });

  it("reads a statement whose dates prove day first day first, and names the line of a row the core refuses", async () => {
    const form = await importStatement(
      "day-first.csv",
      "Date,Description,Amount\n06/10/2025,Fence posts,-80\n13/05/2025,Day first,-5\n\n2025-02-30,No such day,-1\n",
      3,
    );
    assert.equal(await form.getByTestId("csv-date-order").innerText(), "Dates read day/month/year: 06/10/2025 is 2025-10-06.");
    await button("Import 3 rows", form).click();
    const refusal = form.getByText("Line 5: invalid date '2025-02-30'", { exact: true });
    await refusal.waitFor();
    assert.equal(await refusal.getAttribute("role"), "alert");
    await button("Cancel", form).click();
    const year = await command(server, "list_financial_transactions", { start: "2025-01-01", end: "2025-12-31", category: null });
    assert.deepEqual(year.map((t) => t.description).sort(), ["Egg sales", "Feed, layer pellets"], "the refused file stored nothing");
  });

  it("drops a refused import's line once another file is chosen or the dialog is opened again", async () => {
    const refused = "Date,Description,Amount\n2025-02-30,No such day,-1\n";
    const form = await importStatement("refused.csv", refused, 1);
    const refusal = form.getByRole("alert");
    const refuse = async () => {
      await button("Import 1 rows", form).click();
      await refusal.getByText("Line 2: invalid date '2025-02-30'", { exact: true }).waitFor();
      assert.equal(await form.getAttribute("aria-describedby"), await refusal.getAttribute("id"));
    };
    await refuse();
    await chooseStatement("refused-again.csv", refused, 1);
    assert.equal(await refusal.count(), 0, "no alert of the file chosen before");
    assert.equal(await form.getAttribute("aria-describedby"), null, "no description of the file chosen before");

    await refuse();
    await button("Cancel", form).click();
    await button("Import CSV").click();
    await form.getByTestId("csv-file").getByText("refused-again.csv · 1 rows").waitFor();
    assert.equal(await refusal.count(), 0, "no alert of the import before closing");
    assert.equal(await form.getAttribute("aria-describedby"), null, "no description of the import before closing");
    await button("Cancel", form).click();
  });

  it("stores the amounts, signs and dates of statements in the forms banks export as the files state them", async () => {
    const european = [
      "Date,Payee,Amount",
      '01.12.2023,Tractor tyres,"-1.234,56"',
      '02.12.2023,Egg sales,"12,50"',
      "03.12.2023,Feed,12.00-",
      "04.12.2023,Bank fee,\u22123.00",
      ",Carried over,5.00",
      "05.12.2023,Pending,",
      "06.12.2023,Disputed,(7.00)",
    ].join("\n");
    const form = await importStatement("european.csv", european, 7);
    assert.equal(await form.getByTestId("csv-preview").innerText(), "Preview: 4 of 7 rows ready to import.");
    assert.equal(
      await form.getByTestId("csv-left-out").innerText(),
      "3 left out: no date on line 6; no amount on line 7; an unreadable amount on line 8.",
    );
    await page.screenshot({ path: resolve(artifacts, "finance-csv-import-left-out.png") });
    await button("Import 4 rows", form).click();
    await form.waitFor({ state: "detached" });

    // Debits and credits in columns of their own, one column at a time.
    await importStatement("debit-credit.csv", "Posting Date,Payee,Debit,Credit\n14/12/2023,Co-op,45.00,\n01/12/2023,Market,,80.00\n", 2);
    assert.equal(await form.getByLabel("Amount column").inputValue(), "Debit");
    assert.equal(await form.getByTestId("csv-left-out").innerText(), "1 left out: no amount on line 3.");
    assert.equal(await form.getByTestId("csv-date-order").innerText(), "Dates read day/month/year: 14/12/2023 is 2023-12-14.");
    await button("Import 1 rows", form).click();
    await form.waitFor({ state: "detached" });
    await button("Import CSV").click();
    await form.getByLabel("Amount column").selectOption("Credit");
    assert.equal(await form.getByTestId("csv-left-out").innerText(), "1 left out: no amount on line 2.");
    await button("Import 1 rows", form).click();
    await form.waitFor({ state: "detached" });

    const stored = await command(server, "list_financial_transactions", { start: "2023-12-01", end: "2023-12-31", category: null });
    assert.deepEqual(
      stored.map((t) => [t.date, t.description, t.amount, t.direction]),
      [
        ["2023-12-14", "Co-op", 45, "out"],
        ["2023-12-04", "Bank fee", 3, "out"],
        ["2023-12-03", "Feed", 12, "out"],
        ["2023-12-02", "Egg sales", 12.5, "in"],
        ["2023-12-01", "Market", 80, "in"],
        ["2023-12-01", "Tractor tyres", 1234.56, "out"],
      ],
    );
  });

  it("shows the imported year in the overview", async () => {
    await goTo("Financial Overview", "Monthly Financial Overview");
    assert.equal(await page.getByTestId("shown-year").innerText(), "2025");
    await stat("Total in").getByText("$1,018").waitFor();
    assert.equal(await stat("Total out").innerText(), "$43");
    assert.equal(await stat("Net").innerText(), "$976");
    assert.equal(await stat("Categories").innerText(), "1");
    assert.match(await page.getByTestId("top-expenses").innerText(), /Feed, layer pellets[\s\S]*2025-06-03 · Food[\s\S]*\$42\.50/);
    await page.screenshot({ path: resolve(artifacts, "finance-overview.png") });

    await button("Previous year").click();
    await stat("Total out").getByText("$12,498").waitFor();
    assert.equal(await stat("Net").innerText(), "$-12,498");
    assert.match(await stat("Net").getAttribute("class"), /text-destructive/);
    // The top five are always the core's current month.
    await page.getByTestId("top-expenses").getByText("Feed, layer pellets").waitFor();
  });

  it("shows a spending cap at 90 % in the destructive colour", async () => {
    await goTo("Financial Goals", "Financial Goals");
    await page.getByText("No financial goals set").waitFor();
    await button("New goal").click();
    const form = dialog("New financial goal");
    assert.equal(await form.getByLabel("Target amount ($)").inputValue(), "1000");
    await form.getByLabel("Name").fill("Feed under $3K");
    await form.getByLabel("Kind").selectOption("spend-cap");
    await form.getByLabel("Category").selectOption("food");
    await form.getByLabel("Target amount ($)").fill("3000");
    await form.getByLabel("Progress amount ($)").fill("2700");
    await button("Save", form).click();
    await form.waitFor({ state: "detached" });
    const card = page.getByTestId("goal-card");
    await card.getByText("90%").waitFor();
    assert.match(await card.innerText(), /\$2700 of \$3000/);
    assert.equal(await card.getByText("Over cap").count(), 0);
    assert.equal(await card.getByTestId("goal-bar").evaluate((bar) => bar.style.backgroundColor), "var(--color-destructive)");
    await page.screenshot({ path: resolve(artifacts, "finance-goals.png") });
  });

  it("moves the milestone card with a session and a service", async () => {
    await goTo("Tractor Log", "Tractor Log");
    await page.getByText("No sessions logged.").waitFor();
    assert.deepEqual(
      await Promise.all(["Current hours", "Sessions", "Fuel added", "Service spend"].map((l) => stat(l).innerText())),
      ["0.0", "0", "0.0 gal", "$0"],
    );
    const milestone = page.getByTestId("milestone-card");
    await milestone.getByText("Next service milestone · 250 hr").waitFor();
    assert.equal(await milestone.getByText("250.0 hours until due", { exact: true }).count(), 1);

    await button("New session").click();
    const session = dialog("New session");
    assert.equal(await session.getByLabel("Date").inputValue(), utcToday);
    await session.getByLabel("Hours start").fill("10");
    await session.getByLabel("Hours end").fill("9.5");
    assert.equal(await button("Save", session).isEnabled(), false, "the meter never runs backwards");
    await session.getByLabel("Hours end").fill("230");
    await session.getByLabel("Activity").fill("Mowing");
    await session.getByLabel("Fuel added (gal)").fill("2");
    // The core's refusal shows in the dialog, which keeps what was typed.
    await session.getByLabel("Date").fill("");
    await button("Save", session).click();
    await session.getByRole("alert").getByText("invalid date ''", { exact: true }).waitFor();
    assert.equal(await session.getByLabel("Activity").inputValue(), "Mowing");
    await session.getByLabel("Date").fill(utcToday);
    await button("Save", session).click();
    await session.waitFor({ state: "detached" });

    await milestone.getByText("20.0 hours until due", { exact: true }).waitFor();
    assert.match(await milestone.getAttribute("class"), /border-yellow-600\/50/);
    assert.equal(await page.getByTestId("milestone-bar").evaluate((bar) => bar.style.width), "92%");
    assert.deepEqual(await cells(rowOf("session-table", "Mowing")), [utcToday, "10.0", "230.0", "220.0", "Mowing", "2.0g", ""]);

    await button("Log service").click();
    const service = dialog("Log service");
    assert.equal(await service.getByLabel("Hours at service").inputValue(), "230");
    assert.equal(await service.getByLabel("Type").inputValue(), "oil-change");
    await service.getByLabel("Cost ($)").fill("45.5");
    await button("Save", service).click();
    await service.waitFor({ state: "detached" });
    await milestone.getByText("20.0 hours until due · last: oil-change at 230.0 hr").waitFor();
    assert.equal(await stat("Service spend").innerText(), "$46");
    assert.deepEqual(await cells(rowOf("service-table", "oil-change")), [utcToday, "230.0", "oil-change", "$45.50", ""]);

    // A service past the milestone moves the card on to the next one.
    await button("Log service").click();
    await service.getByLabel("Hours at service").fill("260");
    await service.getByLabel("Type").selectOption({ label: "250-hr service" });
    await button("Save", service).click();
    await milestone.getByText("Next service milestone · 500 hr").waitFor();
    await milestone.getByText("240.0 hours until due · last: 250-hr at 260.0 hr").waitFor();
    assert.doesNotMatch(await milestone.getAttribute("class"), /border-yellow/);
    await page.screenshot({ path: resolve(artifacts, "finance-tractor.png") });
  });

  it("saves, edits and deletes a barter exchange", async () => {
    await goTo("Barter Log", "Barter Log");
    await page.getByText("No exchanges logged yet.").waitFor();
    await button("New exchange").click();
    const form = dialog("New exchange");
    assert.equal(await form.getByLabel("Date").inputValue(), utcToday);
    await form.getByLabel("Counterparty").fill("   ");
    assert.equal(await button("Save", form).isEnabled(), false, "a counterparty of blanks");
    await form.getByLabel("Counterparty").fill(" Ann ");
    await form.getByLabel("Item").nth(0).fill("Eggs");
    await form.getByLabel("Quantity", { exact: true }).fill("2 dozen");
    await form.getByLabel("Item").nth(1).fill("Honey");
    await form.getByLabel("Date").fill("");
    await button("Save", form).click();
    await form.getByRole("alert").getByText("invalid date ''", { exact: true }).waitFor();
    await form.getByLabel("Date").fill(utcToday);
    await button("Save", form).click();
    await form.waitFor({ state: "detached" });

    const row = rowOf("barter-table", "Honey");
    await row.waitFor();
    assert.deepEqual(await cells(row), [utcToday, "Ann", "Eggs\n2 dozen", "Honey", "—", ""]);

    await button(new RegExp(`^Edit exchange with Ann of ${utcToday}$`), row).click();
    const edit = dialog("Edit exchange");
    assert.equal(await edit.getByLabel("Counterparty").inputValue(), " Ann ", "saved with its blanks");
    await edit.getByLabel("Quantity / value").fill("1 quart");
    await edit.getByLabel("Notes").fill("Swap again in fall");
    await button("Save", edit).click();
    await edit.waitFor({ state: "detached" });
    await row.getByText("Swap again in fall").waitFor();
    assert.deepEqual(await cells(row), [utcToday, "Ann", "Eggs\n2 dozen", "Honey\n1 quart", "Swap again in fall", ""]);
    await page.screenshot({ path: resolve(artifacts, "finance-barter.png") });

    const declined = answerNextBox(false);
    await button(/^Delete exchange with /, row).click();
    assert.equal(await declined, "Delete exchange with  Ann ?");
    assert.equal(await row.count(), 1);
    const accepted = answerNextBox(true);
    await button(/^Delete exchange with /, row).click();
    await accepted;
    await page.getByText("No exchanges logged yet.").waitFor();
  });

  it("shows the core's refusal of totals that are not finite numbers instead of zeros", async () => {
    // Written past the core, as a database from an older build could hold them: each cost is a
    // number, their sum is not.
    const sql = (statement) => run("sqlite3", [join(server.dataDir, "fennmoor.db"), statement]);
    await sql(
      "INSERT INTO tractor_service (date, hours_at_service, service_type, cost) VALUES ('2025-06-01', 1, 'custom', 1.7e308), ('2025-06-02', 2, 'custom', 1.7e308);" +
        "INSERT INTO financial_transactions (date, amount, category, direction) VALUES ('2025-06-01', 1.7e308, 'other', 'out'), ('2025-06-02', 1.7e308, 'other', 'out');",
    );
    // The page's cache knows nothing of rows written past the core.
    await page.reload();
    try {
      await goTo("Tractor Log", "Tractor Log");
      await page.getByRole("alert").getByText("JSON error: total_service_cost is not a finite number", { exact: true }).waitFor();
      assert.equal(await stat("Current hours").count(), 0, "no figures of zero beside the error");
      await goTo("Financial Overview", "Monthly Financial Overview");
      await page.getByRole("alert").getByText(/^JSON error: .* is not a finite number$/).waitFor();
      assert.equal(await stat("Net").count(), 0, "no totals of zero beside the error");
    } finally {
      await sql("DELETE FROM tractor_service WHERE cost = 1.7e308; DELETE FROM financial_transactions WHERE amount = 1.7e308;");
    }
  });
});
