// The settings page against the real core: the farm profile and the window title, the theme,
// a backup folder chosen through the (queued) folder picker, a backup whose copy opens as a
// database, exports written to a picked folder, and the guarded reset. Pictures of the page in
// light and dark are kept in test-artifacts/.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdir, readFile, readdir } from "node:fs/promises";
import { join, resolve } from "node:path";
import { after, before, describe, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { locators } from "./support/locators.mjs";
import { command, openPage } from "./support/pages.mjs";
import { writePng } from "./support/png.mjs";
import { journalEntryPayload } from "./support/seed.mjs";

const artifacts = resolve(import.meta.dirname, "../../test-artifacts");

describe("the settings page", () => {
  let server;
  let browser;
  let page;

  before(async () => {
    await mkdir(artifacts, { recursive: true });
    server = await startTestServer({ today: "2025-06-15" });
    const entry = await command(server, "upsert_journal_entry", {
      payload: journalEntryPayload({ entry_date: "2025-06-14", text: "Garlic scapes, first picking.", tags: ["garlic"] }),
    });
    await command(server, "upsert_journal_entry", { payload: journalEntryPayload({ entry_date: "2025-06-15", text: "=SUM(A1)" }) });
    const photo = join(server.dataHome, "scapes.png");
    await writePng(photo, 24, 16, [90, 140, 60]);
    await command(server, "upload_attachment", { entityType: "journal_entry", entityId: entry.id, sourcePath: photo });
    browser = await launchBrowser();
    page = await openPage(browser, server, {}, "/settings");
    await page.getByRole("heading", { name: "Settings" }).waitFor();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  const { button, queueDialogAnswers } = locators(() => page);
  const card = (title) => page.locator(".rounded-xl", { has: page.getByText(title, { exact: true }) });
  const status = (title) => card(title).getByRole("status");
  const windowTitle = async () => (await fetch(`${server.url}/test/title`)).json();

  it("saves the farm profile as stored, and the title and top bar follow", async () => {
    const save = button("Save profile");
    await page.getByLabel("Owner name").waitFor();
    assert.equal(await save.isEnabled(), false, "nothing typed yet");
    await page.getByLabel("Farm name").fill("  Brackmere Farm  ");
    assert.equal(await save.isEnabled(), true);
    await page.getByLabel("Location").fill("Ashby, VT");
    await save.click();
    await page.getByText("Saved", { exact: true }).waitFor();
    assert.equal(await page.getByLabel("Farm name").inputValue(), "Brackmere Farm", "the stored, trimmed name");
    assert.equal(await save.isEnabled(), false);
    assert.equal(await windowTitle(), "Fennmoor · Brackmere Farm");
    await page.locator("header").getByText("Brackmere Farm ·", { exact: false }).waitFor();
    assert.deepEqual(await command(server, "get_farm_profile"), {
      farm_name: "Brackmere Farm",
      description: "",
      location: "Ashby, VT",
      owner_name: "",
    });

    await page.getByLabel("Owner name").fill("Ada");
    assert.equal(await page.getByText("Saved", { exact: true }).count(), 0, "changed since the save");
  });

  it("sets the theme at once and keeps it in local storage", async () => {
    const theme = page.getByRole("group", { name: "Theme" });
    await theme.getByRole("button", { name: "Dark" }).click();
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains("dark")), true);
    assert.equal(await theme.getByRole("button", { name: "Dark" }).getAttribute("aria-pressed"), "true");
    assert.match(await page.evaluate(() => localStorage.getItem("fennmoor-theme")), /"mode":"dark"/);
    await page.screenshot({ path: resolve(artifacts, "settings-dark.png"), fullPage: true });
    await theme.getByRole("button", { name: "Light" }).click();
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains("dark")), false);
  });

  it("reports a backup without a folder, then backs up into a folder chosen through the picker", async () => {
    const folderLine = page.getByTestId("backup-folder");
    assert.equal(await folderLine.innerText(), "No default folder set");
    await button("Backup now").click();
    await status("Backup").getByText("no backup folder specified — pick a folder from Settings").waitFor();

    await queueDialogAnswers([null]);
    await button("Choose folder").click();
    await button("Choose folder").waitFor();
    assert.equal(await folderLine.innerText(), "No default folder set", "a cancelled choice stores nothing");

    const target = join(server.dataHome, "backups");
    await queueDialogAnswers([target]);
    await button("Choose folder").click();
    await button("Change folder").waitFor();
    assert.equal(await folderLine.innerText(), target);

    await button("Backup now").click();
    const saved = status("Backup");
    await saved.getByText("Saved to:").waitFor();
    const path = await saved.locator(".font-mono").innerText();
    assert.match(path, new RegExp(`^${target}/fennmoor-\\d{4}-\\d\\d-\\d\\d-\\d{4}\\.db$`));
    // The photo and its thumbnail.
    await saved.getByText("Plus 2 attachment files.", { exact: true }).waitFor();

    const written = await readdir(target);
    assert.equal(written.filter((name) => name.endsWith(".db")).length, 1);
    const copied = execFileSync("sqlite3", ["-readonly", path, "SELECT entry_date FROM journal_entries ORDER BY entry_date"], {
      encoding: "utf8",
    });
    assert.equal(copied, "2025-06-14\n2025-06-15\n", "the copy opens and holds the entries");
    await page.screenshot({ path: resolve(artifacts, "settings.png"), fullPage: true });
  });

  it("shows the next free name that a second backup in the same minute took, the first one kept", async () => {
    const target = join(server.dataHome, "backups");
    const [first] = (await readdir(target)).filter((name) => name.endsWith(".db"));
    // The minute may turn between the two backups: the next minute's first name is taken already.
    const [, y, mo, d, h, mi] = first.match(/^fennmoor-(\d{4})-(\d\d)-(\d\d)-(\d\d)(\d\d)\.db$/).map(Number);
    const next = new Date(Date.UTC(y, mo - 1, d, h, mi + 1));
    const two = (n) => String(n).padStart(2, "0");
    const nextStem = `${next.getUTCFullYear()}-${two(next.getUTCMonth() + 1)}-${two(next.getUTCDate())}-${two(next.getUTCHours())}${two(next.getUTCMinutes())}`;
    await mkdir(join(target, `attachments-${nextStem}`));

    await button("Backup now").click();
    const saved = status("Backup");
    await saved.getByText(/-2\.db$/).waitFor();
    const path = await saved.locator(".font-mono").innerText();
    assert.match(path, new RegExp(`^${target}/fennmoor-\\d{4}-\\d\\d-\\d\\d-\\d{4}-2\\.db$`));
    await saved.getByText("Plus 2 attachment files.", { exact: true }).waitFor();
    const written = (await readdir(target)).filter((name) => name.endsWith(".db"));
    assert.deepEqual(written.sort(), [first, path.slice(target.length + 1)].sort());
  });

  it("shows the storage paths and facts of the database", async () => {
    const info = await command(server, "get_app_info");
    await card("Storage locations").getByText(info.db_path, { exact: true }).waitFor();
    await card("Storage locations").getByText(info.attachments_dir, { exact: true }).waitFor();
    assert.match(await page.getByTestId("storage-facts").innerText(), /^Schema V7\s+App version 0\.1\.0\s+DB size \d+(\.\d+)? (B|KB|MB)$/);
    await card("Danger zone").getByText(info.db_path, { exact: true }).waitFor();
  });

  it("exports a dataset into a picked folder, and reports a cancelled pick without exporting", async () => {
    const buttons = await card("Data export").getByRole("button").allInnerTexts();
    assert.equal(buttons.length, 18);
    assert.equal(buttons[0], "journal_entries");

    await queueDialogAnswers([null]);
    await button("pantry_items").click();
    await status("Data export").getByText("Export cancelled — no folder chosen").waitFor();

    const target = join(server.dataHome, "exports");
    await queueDialogAnswers([target]);
    await button("journal_entries").click();
    const done = status("Data export");
    await done.getByText("2 rows exported →").waitFor();
    const path = await done.locator(".font-mono").innerText();
    assert.match(path, new RegExp(`^${target}/journal_entries-\\d{4}-\\d\\d-\\d\\d\\.csv$`));
    const lines = (await readFile(path, "utf8")).split("\n");
    assert.equal(lines[0], "id,entry_date,text,tags,created_at,updated_at");
    assert.match(lines[2], /^2,2025-06-15,"'=SUM\(A1\)",,/, "a formula is written as text");
    assert.equal(lines.length, 4, "two rows and the final line feed");
  });

  it("enables the reset button only for RESET exactly, and deletes nothing", async () => {
    const reset = button("I understand");
    const input = page.getByPlaceholder("RESET");
    for (const text of ["reset", "RESET ", " RESET"]) {
      await input.fill(text);
      assert.equal(await reset.isEnabled(), false, JSON.stringify(text));
    }
    await input.fill("RESET");
    const alerted = new Promise((done) =>
      page.once("dialog", async (box) => {
        done(box.message());
        await box.accept();
      }),
    );
    await reset.click();
    assert.equal(
      await alerted,
      "Reset from the UI is intentionally disabled in Phase 7 polish. Back up, quit the app, delete the database file, and relaunch for a fresh DB.",
    );
    assert.equal(await input.inputValue(), "");
    assert.equal((await command(server, "list_journal_entries_in_range", { start: "2025-01-01", end: "2025-12-31" })).length, 2);
  });
});
