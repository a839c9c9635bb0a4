// Bank statements written byte for byte as banks export them, each picked through the shell's
// dialog and imported through the page, then read back from the core: every stored transaction
// holds exactly the file's date, text and amount. A file that is text in no encoding the import
// reads is refused with its line; a file without a header line can still be read with one.
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { describe, it } from "node:test";

import { axeViolations, describeViolations } from "./support/axe.mjs";
import { locators } from "./support/locators.mjs";
import { command } from "./support/pages.mjs";
import { pageSuite } from "./support/suite.mjs";

const artifacts = resolve(import.meta.dirname, "../../test-artifacts");

const utf8 = (text) => Buffer.from(text, "utf8");
// The code page's letters of Latin-1 are their own code points; its quotes and euro sign are not.
const windows1252 = (text) => Buffer.from([...text].map((c) => ({ "€": 0x80, "“": 0x93, "”": 0x94 })[c] ?? c.charCodeAt(0)));

const utf8Read = (delimiters) => `Read as UTF-8, fields separated by ${delimiters}.`;
const noHeader = "No header line: line 1 is imported as a row, and the columns are named by number.";

// Each file with what the preview says of it and the transactions it stores: [date, description,
// amount, direction], the month's newest first.
const statements = [
  {
    file: "comma-header.csv",
    bytes: utf8("Date,Description,Amount\n2024-01-05,Feed,-42.50\n2024-01-07,Egg sales,18.00\n"),
    format: utf8Read("commas"),
    stored: [
      ["2024-01-07", "Egg sales", 18, "in"],
      ["2024-01-05", "Feed", 42.5, "out"],
    ],
  },
  {
    file: "byte-order-mark.csv",
    bytes: utf8("\uFEFFDate,Description,Amount\r\n2024-02-03,Café Müller,-12.30\r\n2024-02-04,Ærø Øst Å,4.05\r\n"),
    format: utf8Read("commas"),
    stored: [
      ["2024-02-04", "Ærø Øst Å", 4.05, "in"],
      ["2024-02-03", "Café Müller", 12.3, "out"],
    ],
  },
  {
    file: "semicolons.csv",
    bytes: utf8("Date;Description;Amount\n03.03.2024;Tractor tyres;-1.234,56\n04.03.2024;Egg sales;12,50\n"),
    format: utf8Read("semicolons"),
    stored: [
      ["2024-03-04", "Egg sales", 12.5, "in"],
      ["2024-03-03", "Tractor tyres", 1234.56, "out"],
    ],
  },
  {
    file: "tabs.csv",
    bytes: utf8("Date\tDescription\tAmount\n2024-04-02\tSmith, J\t-20.00\n2024-04-03\tHay; 12 bales\t5\n"),
    format: utf8Read("tabs"),
    stored: [
      ["2024-04-03", "Hay; 12 bales", 5, "in"],
      ["2024-04-02", "Smith, J", 20, "out"],
    ],
  },
  {
    file: "windows-1252.csv",
    bytes: windows1252("Date,Description,Amount\r\n05/02/2024,Café Müller,-8.40\r\n05/03/2024,Bäckerei “Süß” €,-3.10\r\n"),
    format: "Read as Windows-1252 (the file is not UTF-8), fields separated by commas.",
    stored: [
      ["2024-05-03", "Bäckerei “Süß” €", 3.1, "out"],
      ["2024-05-02", "Café Müller", 8.4, "out"],
    ],
  },
  {
    file: "no-header.csv",
    bytes: utf8("01/05/2025,Feed,-42.50\n01/07/2025,Egg sales,18\n"),
    format: utf8Read("commas"),
    noHeader,
    stored: [
      ["2025-01-07", "Egg sales", 18, "in"],
      ["2025-01-05", "Feed", 42.5, "out"],
    ],
  },
  {
    file: "quoted-delimiters.csv",
    bytes: utf8('Date;Description;Amount\n2024-07-01;"Feed; layer pellets";"-42,50"\n2024-07-02;"Eggs ""large""";7,00\n'),
    format: utf8Read("semicolons"),
    stored: [
      ["2024-07-02", 'Eggs "large"', 7, "in"],
      ["2024-07-01", "Feed; layer pellets", 42.5, "out"],
    ],
  },
  {
    file: "crlf.csv",
    bytes: utf8('"Date","Description","Amount"\r\n2024-08-01,"Fencing, 40 m",-99.99\r\n\r\n2024-08-02,Wool,45\r\n'),
    format: utf8Read("commas"),
    stored: [
      ["2024-08-02", "Wool", 45, "in"],
      ["2024-08-01", "Fencing, 40 m", 99.99, "out"],
    ],
  },
];

const monthOf = (date) => {
  const [year, month] = date.split("-").map(Number);
  return { start: `${date.slice(0, 7)}-01`, end: `${date.slice(0, 7)}-${new Date(Date.UTC(year, month, 0)).getUTCDate()}` };
};

describe("bank statements in the forms banks export", () => {
  let server, page;
  pageSuite(
    { artifacts, today: "2025-06-15", zone: { timezoneId: "Europe/Berlin", now: "2025-06-15T10:00:00+02:00" }, path: "/finance/transactions", bypassCSP: true },
    (opened) => ({ server, page } = opened),
  );

  const { button, dialog, queueDialogAnswers } = locators(() => page);
  const form = () => dialog("Import transactions from CSV");
  const pick = async (name, bytes, rows) => {
    const path = join(server.dataHome, name);
    await writeFile(path, bytes);
    await queueDialogAnswers([path]);
    await form().getByRole("button", { name: /^Choose (CSV|different file)$/ }).click();
    await form().getByTestId("csv-file").getByText(`${name} · ${rows} rows`, { exact: true }).waitFor();
  };
  const storedIn = async (date) =>
    (await command(server, "list_financial_transactions", { ...monthOf(date), category: null })).map((t) => [
      t.date,
      t.description,
      t.amount,
      t.direction,
      t.category,
      t.payment_method,
      t.notes,
    ]);

  for (const statement of statements) {
    it(`stores exactly the values of ${statement.file}`, async () => {
      await button("Import CSV").click();
      await pick(statement.file, statement.bytes, statement.stored.length);
      const preview = form().getByTestId("csv-preview");
      assert.equal(await preview.innerText(), `Preview: ${statement.stored.length} of ${statement.stored.length} rows ready to import.`);
      assert.equal(await form().getByTestId("csv-format").innerText(), statement.format);
      assert.equal(await form().getByTestId("csv-no-header").count(), statement.noHeader ? 1 : 0);
      if (statement.noHeader) assert.equal(await form().getByTestId("csv-no-header").innerText(), statement.noHeader);
      assert.equal(await form().getByRole("checkbox", { name: "First line is a header" }).isChecked(), !statement.noHeader);
      await button(`Import ${statement.stored.length} rows`, form()).click();
      await form().waitFor({ state: "detached" });
      assert.deepEqual(
        await storedIn(statement.stored[0][0]),
        statement.stored.map((t) => [...t, "other", "import", ""]),
      );
    });
  }

  it("refuses a file that is text in neither UTF-8 nor Windows-1252, naming its line, and stores nothing", async () => {
    await button("Import CSV").click();
    await pick("undefined-byte.csv", Buffer.from("Date,Description,Amount\n2024-09-01,Caf\xe9,-1\n2024-09-02,Bad \x81,-2\n", "latin1"), 0);
    const refusal = form().getByTestId("csv-unreadable");
    assert.equal(await refusal.innerText(), "undefined-byte.csv cannot be imported: line 3 is neither UTF-8 nor Windows-1252 text.");
    assert.equal(await refusal.getAttribute("role"), "alert");
    assert.equal(await form().getByTestId("csv-preview").count(), 0);
    assert.equal(await button("Import", form()).isEnabled(), false);
    const found = await axeViolations(page, '[role="dialog"]');
    assert.deepEqual(found, [], describeViolations(found));
    await page.screenshot({ path: resolve(artifacts, "finance-csv-import-unreadable.png") });

    // Closing keeps the file and its reason; a readable file replaces both.
    await button("Cancel", form()).click();
    await button("Import CSV").click();
    await refusal.waitFor();
    await pick("utf-16.csv", Buffer.from("\ufeffDate,Amount\n2024-09-03,1\n", "utf16le"), 0);
    assert.equal(await refusal.innerText(), "utf-16.csv cannot be imported: line 1 is neither UTF-8 nor Windows-1252 text.");
    await pick("readable.csv", utf8("Date,Amount\n2024-09-04,1\n"), 1);
    assert.equal(await refusal.count(), 0);
    await button("Cancel", form()).click();
    assert.deepEqual(await storedIn("2024-09-01"), []);
  });

  it("reads a file's first line as a header or as a row as the user says, by keyboard", async () => {
    await button("Import CSV").click();
    await pick("first-line.csv", utf8("2024-10-01,Feed,-5\n2024-10-02,Hay,-6\n"), 2);
    const header = form().getByRole("checkbox", { name: "First line is a header" });
    assert.equal(await header.isChecked(), false);
    assert.equal(await form().getByLabel("Date column").inputValue(), "Column 1");
    assert.equal(await form().getByLabel("Description column").inputValue(), "Column 2");
    assert.equal(await form().getByLabel("Amount column").inputValue(), "Column 3");
    const found = await axeViolations(page, '[role="dialog"]');
    assert.deepEqual(found, [], describeViolations(found));
    await page.screenshot({ path: resolve(artifacts, "finance-csv-import-no-header.png") });

    await header.focus();
    await page.keyboard.press("Space");
    assert.equal(await header.isChecked(), true);
    await form().getByTestId("csv-file").getByText("first-line.csv · 1 rows", { exact: true }).waitFor();
    assert.equal(await form().getByTestId("csv-no-header").count(), 0);
    assert.deepEqual(
      await form().getByLabel("Date column").locator("option").allInnerTexts(),
      ["— pick —", "2024-10-01", "Feed", "-5"],
    );
    await page.keyboard.press("Space");
    assert.equal(await header.isChecked(), false);
    await form().getByTestId("csv-file").getByText("first-line.csv · 2 rows", { exact: true }).waitFor();
    assert.equal(await form().getByTestId("csv-preview").innerText(), "Preview: 2 of 2 rows ready to import.");
    await button("Import 2 rows", form()).click();
    await form().waitFor({ state: "detached" });
    assert.deepEqual(
      (await storedIn("2024-10-01")).map((t) => t.slice(0, 4)),
      [
        ["2024-10-02", "Hay", 6, "out"],
        ["2024-10-01", "Feed", 5, "out"],
      ],
    );
  });
});
