// The journal pages against the real core: the day's entry with tags and photos, the calendars
// that mark written days, and the errors the core answers, in a time zone west of UTC (in the
// evening, when UTC is already on the next day) and one east of it (in the morning, when UTC is
// still on the day before), so that a page that used the UTC day would be a day off.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { after, before, it } from "node:test";
import { promisify } from "node:util";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { locators } from "./support/locators.mjs";
import { command } from "./support/pages.mjs";
import { writePng } from "./support/png.mjs";
import { journalEntryPayload } from "./support/seed.mjs";
import { inBothZones } from "./support/zones.mjs";

const run = promisify(execFile);

const moments = {
  "America/Los_Angeles": { now: "2024-05-01T19:30:00-07:00" },
  "Pacific/Auckland": { now: "2024-05-01T08:00:00+12:00" },
};

// Each zone with a server and a browser of its own.
inBothZones("the journal pages", moments, ({ timezoneId, now }) => {
  let server;
  let browser;
  let page;
  let sent; // the commands the page sent, in order

  before(async () => {
    server = await startTestServer({ today: "2024-05-01" });
    browser = await launchBrowser();
    const context = await browser.newContext({ timezoneId, locale: "en-US", viewport: { width: 1280, height: 820 } });
    page = await context.newPage();
    await page.clock.setFixedTime(new Date(now));
    page.on("request", (request) => {
      const path = new URL(request.url()).pathname;
      if (path.startsWith("/ipc/") || path.startsWith("/shell/")) sent.push(path.slice(1));
    });
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  const open = async (hash, heading) => {
    sent = [];
    await page.goto("about:blank");
    await page.goto(`${server.url}/index.html#${hash}`);
    await page.getByRole("heading", { name: heading }).waitFor();
  };
  const openDay = async (date) => {
    await open(`/journal?date=${date}`, "Daily Journal");
    await page.getByText("Loading entry…").waitFor({ state: "detached" });
  };
  const sql = (statement) => run("sqlite3", [join(server.dataDir, "fennmoor.db"), statement]);
  // Runs `body` while the database refuses every new journal entry with "journal is read-only".
  const withNewEntriesRefused = async (body) => {
    await sql(
      "CREATE TRIGGER refuse_journal BEFORE INSERT ON journal_entries BEGIN SELECT RAISE(ABORT, 'journal is read-only'); END;",
    );
    try {
      await body();
    } finally {
      await sql("DROP TRIGGER refuse_journal;");
    }
  };

  const { button, answerNextBox, queueDialogAnswers } = locators(() => page);
  const entryText = () => page.getByRole("textbox", { name: "Entry" });
  const tagField = () => page.getByRole("textbox", { name: "New tag" });
  const chips = () =>
    page.getByRole("button", { name: /^Remove / }).evaluateAll((all) => all.map((b) => b.getAttribute("aria-label")));
  const shownDateLabel = () => page.getByText(/^\w+day, \w+ \d+, \d{4}$/).textContent();
  const dateParam = () => new URL(page.url()).hash;

  it("opens today without a date and steps days in place of the history step", async () => {
    await open("/journal", "Daily Journal");
    assert.equal(await shownDateLabel(), "Wednesday, May 1, 2024");
    assert.equal(await button("Today").isDisabled(), true);
    const dateField = page.getByLabel("Date", { exact: true });
    assert.equal(await dateField.inputValue(), "2024-05-01");
    assert.equal(await dateField.getAttribute("max"), "2024-05-01");
    const steps = await page.evaluate(() => history.length);

    const cases = [
      ["Next day", "Thursday, May 2, 2024", "#/journal?date=2024-05-02"],
      ["Previous day", "Wednesday, May 1, 2024", "#/journal?date=2024-05-01"],
      ["Previous day", "Tuesday, April 30, 2024", "#/journal?date=2024-04-30"],
      ["Today", "Wednesday, May 1, 2024", "#/journal?date=2024-05-01"],
    ];
    for (const [name, label, hash] of cases) {
      await button(name).click();
      await page.getByText(label, { exact: true }).waitFor();
      assert.equal(dateParam(), hash, name);
    }
    await dateField.fill("2024-02-29");
    await page.getByText("Thursday, February 29, 2024", { exact: true }).waitFor();
    assert.equal(await button("Today").isEnabled(), true);
    assert.equal(await page.evaluate(() => history.length), steps, "day changes replace the history step");

    // Another part of the page opening a day moves the page with it.
    await page.evaluate(() => (location.hash = "#/journal?date=2024-01-31"));
    await page.getByText("Wednesday, January 31, 2024", { exact: true }).waitFor();
    await page.goBack();
    await page.getByText("Thursday, February 29, 2024", { exact: true }).waitFor();
  });

  it("writes an entry with tags, saves it with Ctrl+S and shows it again after a reload", async () => {
    await openDay("2024-04-30");
    assert.equal(await button("Save").isDisabled(), true);
    assert.equal(await page.getByText(/^Saved /).count(), 0);
    assert.equal(await button("Delete entry").count(), 0);
    await page.getByText("Save the entry to enable photo attachments.").waitFor();
    assert.equal(
      await entryText().getAttribute("placeholder"),
      "What happened today? Markdown is supported — lists, **bold**, `code`, [links](https://example.com).",
    );

    await entryText().fill("Sowed carrots.\nRain after noon.");
    await tagField().fill(" Zucchini ");
    await tagField().press("Enter");
    await tagField().fill("beans");
    await tagField().press(",");
    await tagField().fill("zucchini");
    await tagField().press(",");
    assert.deepEqual(await chips(), ["Remove zucchini", "Remove beans"]);
    assert.equal(await tagField().inputValue(), "");

    await entryText().press("Control+s");
    await page.getByText("Entry exists").waitFor();
    assert.deepEqual(await chips(), ["Remove beans", "Remove zucchini"], "stored order after the save");
    assert.match(await page.getByText(/^Saved /).textContent(), /^Saved \d{1,2}:\d{2}\s(AM|PM)$/);
    assert.equal(await button("Save").isDisabled(), true);

    await page.reload();
    await entryText().waitFor();
    assert.equal(await entryText().inputValue(), "Sowed carrots.\nRain after noon.");
    assert.deepEqual(await chips(), ["Remove beans", "Remove zucchini"]);
    await button("Delete entry").waitFor();
    await page.getByText("No photos attached to this entry yet.").waitFor();

    // Meta+S on a new day with nothing typed stores an empty entry; days after today are open.
    await button("Next day").click();
    await button("Next day").click();
    await page.getByText("Thursday, May 2, 2024", { exact: true }).waitFor();
    await entryText().press("Meta+s");
    await button("Delete entry").waitFor();
    await page.getByText("Entry exists").waitFor();
    assert.deepEqual(await command(server, "get_journal_entry_by_date", { date: "2024-05-02" }).then((e) => [e.text, e.tags]), [
      "",
      [],
    ]);
  });

  it("previews Markdown with tables and task lists, raw HTML as text, and links that leave the window", async () => {
    await openDay("2024-04-27");
    await button("Preview").click();
    await page.getByText("Nothing to preview yet.").waitFor();
    await button("Edit").click();
    await entryText().fill(
      [
        "| bed | crop |",
        "| --- | --- |",
        "| 1 | garlic |",
        "",
        "- [x] weed",
        "- [ ] water",
        "",
        "<b>raw</b> and [seed list](https://example.com/seeds) and [bad](javascript:alert(1))",
      ].join("\n"),
    );
    await button("Preview").click();
    await page.getByRole("cell", { name: "garlic" }).waitFor();
    assert.equal(await page.getByRole("checkbox").count(), 2);
    assert.equal(await page.getByText("<b>raw</b>", { exact: false }).count(), 1);
    assert.equal(await page.locator("b", { hasText: "raw" }).count(), 0);
    const link = page.getByRole("link", { name: "seed list" });
    assert.deepEqual(await link.evaluate((a) => [a.getAttribute("href"), a.target, a.rel]), [
      "https://example.com/seeds",
      "_blank",
      "noreferrer",
    ]);
    assert.equal(await page.getByText("bad").evaluate((a) => a.getAttribute("href")), "");
  });

  it("shows a core error on save with its exact text and keeps the edits", async () => {
    await openDay("2024-04-29");
    await withNewEntriesRefused(async () => {
      await entryText().fill("Fence mended");
      await tagField().fill("chores");
      await tagField().press("Enter");
      const reply = page.waitForResponse((r) => r.url().endsWith("/ipc/upsert_journal_entry"));
      await button("Save").click();
      const message = await (await reply).json();
      assert.match(message, /^database error: .*journal is read-only/);
      await page.getByText(message, { exact: true }).waitFor();
      assert.equal(await entryText().inputValue(), "Fence mended");
      assert.deepEqual(await chips(), ["Remove chores"]);
      assert.equal(await button("Save").isEnabled(), true, "still unsaved");
    });
    await button("Save").click();
    await page.getByText("Entry exists").waitFor();
    assert.equal(await page.getByText(/journal is read-only/).count(), 0, "the next save clears the error");
  });

  it("uploads picked photos one after another, shows them through the asset scheme and removes one after asking", async () => {
    const photo = (name) => join(server.dataHome, name);
    await writePng(photo("barn.png"), 64, 48, [200, 40, 40]);
    await writePng(photo("hens.PNG"), 30, 60, [40, 40, 200]);
    await writePng(photo("field.png"), 20, 20, [40, 200, 40]);
    await writePng(photo("late.png"), 20, 20, [40, 40, 40]);
    await writeFile(photo("broken.png"), "not an image");

    await openDay("2024-05-01");
    await entryText().fill("Photos of the farm");
    await button("Save").click();
    await page.getByText("No photos attached to this entry yet.").waitFor();

    // Uploads one at a time: each request starts only once the previous reply has arrived.
    const uploads = [];
    const watch = (request) => {
      if (!request.url().endsWith("/ipc/upload_attachment")) return;
      const upload = { started: uploads.length, finishedBefore: uploads.filter((u) => u.done).length };
      uploads.push(upload);
      request.response().then(() => (upload.done = true));
    };
    page.on("request", watch);
    const dialogRequest = page.waitForRequest((r) => r.url().endsWith("/shell/dialog_open"));
    await queueDialogAnswers([[photo("barn.png"), photo("hens.PNG")]]);
    sent = [];
    await button("Add photos").click();
    assert.deepEqual((await dialogRequest).postDataJSON(), {
      directory: false,
      multiple: true,
      filters: [{ name: "Images", extensions: ["jpg", "jpeg", "png", "gif", "webp"] }],
    });
    await page.getByRole("img", { name: "hens.PNG" }).waitFor();
    assert.deepEqual(
      uploads.map((u) => u.finishedBefore),
      [0, 1],
    );
    // The days' indicators count photos too.
    assert.deepEqual(
      sent,
      ["shell/dialog_open", "ipc/upload_attachment", "ipc/upload_attachment", "ipc/list_journal_day_indicators", "ipc/list_attachments"],
      "the grid and the days' indicators reload once, after the last",
    );

    const images = page.locator("img[alt]");
    assert.deepEqual(await images.evaluateAll((all) => all.map((img) => img.alt)), ["barn.png", "hens.PNG"]);
    for (const img of await images.all()) {
      await img.scrollIntoViewIfNeeded();
      await page.waitForFunction((el) => el.complete, await img.elementHandle());
      const [src, width] = await img.evaluate((el) => [el.getAttribute("src"), el.naturalWidth]);
      assert.match(decodeURIComponent(src), /^\/asset\/.*\/attachments\/journal_entry\/[0-9a-f-]{36}-thumb\.jpg$/);
      assert.ok(width > 0, `${src} is shown`);
    }

    // Declining sends nothing; accepting removes the photo.
    await page.getByRole("img", { name: "barn.png" }).hover();
    const declined = answerNextBox(false);
    await button("Delete barn.png").click();
    assert.equal(await declined, 'Remove "barn.png"?');
    await page.waitForTimeout(200);
    assert.equal(sent.filter((s) => s === "ipc/delete_attachment").length, 0);
    assert.equal(await images.count(), 2);
    const accepted = answerNextBox(true);
    await button("Delete barn.png").click();
    await accepted;
    await page.getByRole("img", { name: "barn.png" }).waitFor({ state: "detached" });
    assert.equal(await images.count(), 1);

    // The first failure stops the sequence and shows the core's text; the grid is not reloaded.
    uploads.length = 0;
    sent = [];
    await queueDialogAnswers([[photo("field.png"), photo("broken.png"), photo("late.png")]]);
    const failed = page.waitForResponse((r) => r.url().endsWith("/ipc/upload_attachment") && r.status() === 400);
    await button("Add photos").click();
    const message = await (await failed).json();
    assert.match(message, /^image decode: /);
    await page.getByText(message, { exact: true }).waitFor();
    assert.equal(uploads.length, 2, "the photo after the failure is not sent");
    assert.equal(sent.includes("ipc/list_attachments"), false, "and the grid is not reloaded after it");
    assert.equal(await images.count(), 1);
    await page.reload();
    await page.getByRole("img", { name: "field.png" }).waitFor();
    assert.deepEqual(await images.evaluateAll((all) => all.map((img) => img.alt)), ["hens.PNG", "field.png"]);

    // A cancelled picker changes nothing.
    sent = [];
    await queueDialogAnswers([null]);
    await button("Add photos").click();
    await page.waitForTimeout(200);
    assert.deepEqual(sent, ["shell/dialog_open"]);
    page.off("request", watch);
  });

  it("marks written days in the month and week calendars and opens a day from them", async () => {
    const entries = [
      ["2024-04-28", "a".repeat(281), ["one", "two", "three", "four", "five"]], // Sunday of this week
      ["2024-05-02", "", ["seeds", "rain"]], // tags only
      ["2024-05-03", "Planted garlic", []], // text only
    ];
    for (const [entry_date, text, tags] of entries) await command(server, "upsert_journal_entry", { payload: journalEntryPayload({ entry_date, text, tags }) });

    await open("/calendar/month", "Monthly Calendar");
    await page.getByText("May 2024", { exact: true }).waitFor();
    assert.equal(await button("Today").isDisabled(), true);
    const day = (date) => page.locator(`button[data-date="${date}"]`);
    // The dot and the counts are drawn for the eye; the day's name says them in words.
    await day("2024-05-03").getByRole("img", { name: "Has journal entry", includeHidden: true }).waitFor();
    const marks = async (date) => ({
      dot: await day(date).getByRole("img", { name: "Has journal entry", includeHidden: true }).count(),
      counts: (await day(date).locator("div").nth(1).innerText()).split(/\s+/).filter(Boolean),
    });
    assert.deepEqual(await marks("2024-05-03"), { dot: 1, counts: [] });
    assert.deepEqual(await marks("2024-05-02"), { dot: 0, counts: ["2"] }, "only tags: no dot");
    assert.deepEqual(await marks("2024-05-01"), { dot: 1, counts: ["2"] }, "two photos");
    assert.deepEqual(await marks("2024-04-28"), { dot: 1, counts: ["5"] }, "a day of the previous month");
    assert.equal(await page.locator("button[data-date]").count(), 35);
    assert.match(await day("2024-04-28").getAttribute("class"), /bg-muted text-muted-foreground/);
    await page.getByRole("button", { name: "Thursday, May 2, 2024: 2 tags", exact: true }).waitFor();
    await page.getByRole("button", { name: "Friday, May 3, 2024: entry", exact: true }).waitFor();
    await page.getByText("Click any day to open its journal entry. Green dot = entry written that day.").waitFor();

    await page.getByRole("button", { name: "Next month" }).click();
    await page.getByText("June 2024", { exact: true }).waitFor();
    assert.equal(await button("Today").isEnabled(), true);
    assert.equal(await page.locator("button[data-date]").count(), 42, "June 2024 starts on a Saturday");
    await button("Today").click();
    const steps = await page.evaluate(() => history.length);
    await day("2024-05-03").click();
    await page.getByText("Friday, May 3, 2024", { exact: true }).waitFor();
    assert.equal(await entryText().inputValue(), "Planted garlic");
    assert.equal(await page.evaluate(() => history.length), steps + 1, "a new history step");

    await open("/calendar/week", "Weekly Calendar");
    await page.getByText("Apr 28 – May 4, 2024", { exact: true }).waitFor();
    const card = (date) => page.locator(`button[data-date="${date}"]`);
    await card("2024-04-28").getByText("+2").waitFor();
    const sunday = await card("2024-04-28").locator("p").textContent();
    assert.equal(sunday, `${"a".repeat(280)}…`);
    assert.deepEqual(await card("2024-04-28").locator("span").allTextContents().then((t) => t.filter(Boolean)), [
      "five",
      "four",
      "one",
      "+2",
    ], "the first three tags in stored order");
    assert.equal(await card("2024-05-02").getByRole("img", { name: "Has journal entry" }).count(), 1, "tags only: a dot");
    assert.equal(await card("2024-05-02").locator("p").textContent(), "");
    assert.equal(await card("2024-05-04").locator("p").textContent(), "No entry");
    assert.match(await card("2024-05-01").getAttribute("class"), /border-primary/);

    await card("2024-05-04").focus();
    await page.keyboard.press("ArrowRight");
    await page.getByText("May 5 – May 11, 2024", { exact: true }).waitFor();
    await page.keyboard.press("ArrowLeft");
    await page.getByText("Apr 28 – May 4, 2024", { exact: true }).waitFor();
    await button("Next week").click();
    await page.getByText("May 5 – May 11, 2024", { exact: true }).waitFor();
    await button("This week").click();
    await card("2024-05-02").click();
    await page.getByText("Thursday, May 2, 2024", { exact: true }).waitFor();
  });

  it("deletes an entry only after its confirmation, and declining sends nothing", async () => {
    await openDay("2024-04-30");
    const declined = answerNextBox(false);
    await button("Delete entry").click();
    assert.equal(await declined, "Delete the journal entry for Tuesday, April 30, 2024? This cannot be undone.");
    await page.waitForTimeout(200);
    assert.equal(sent.includes("ipc/delete_journal_entry"), false);
    assert.equal(await entryText().inputValue(), "Sowed carrots.\nRain after noon.");

    const accepted = answerNextBox(true);
    await button("Delete entry").click();
    await accepted;
    await button("Delete entry").waitFor({ state: "detached" });
    assert.equal(await entryText().inputValue(), "");
    assert.deepEqual(await chips(), []);
    await page.getByText("Entry exists").waitFor({ state: "detached" });
    await page.getByText("Save the entry to enable photo attachments.").waitFor();
  });

  it("keeps one editor, the shown day's, through every day change, and saves the shown day", async () => {
    const stored = { "2024-04-10": "Tenth: cut hay", "2024-04-11": "Eleventh: baled" };
    for (const [entry_date, text] of Object.entries(stored)) {
      await command(server, "upsert_journal_entry", { payload: journalEntryPayload({ entry_date, text }) });
    }
    const editors = () => page.getByRole("textbox", { name: "Entry" });
    // Days seen before come from the cache, with no loading step between the editors. A step is
    // a button's name or a day typed into the date field.
    const steps = [
      ["Next day", "Thursday, April 11, 2024", stored["2024-04-11"]],
      ["Previous day", "Wednesday, April 10, 2024", stored["2024-04-10"]],
      ["Next day", "Thursday, April 11, 2024", stored["2024-04-11"]],
      ["Next day", "Friday, April 12, 2024", ""],
      ["Today", "Wednesday, May 1, 2024", undefined],
      ["2024-04-10", "Wednesday, April 10, 2024", stored["2024-04-10"]],
      ["2024-04-11", "Thursday, April 11, 2024", stored["2024-04-11"]],
    ];
    await openDay("2024-04-10");
    for (const [step, label, text] of steps) {
      if (/^\d{4}-/.test(step)) await page.getByLabel("Date", { exact: true }).fill(step);
      else await button(step).click();
      await page.getByText(label, { exact: true }).waitFor();
      await page.getByText("Loading entry…").waitFor({ state: "detached" });
      assert.equal(await editors().count(), 1, `${step}: ${label}`);
      if (text !== undefined) assert.equal(await editors().inputValue(), text, `${step}: ${label}`);
    }

    const accepted = answerNextBox(true);
    await button("Delete entry").click();
    await accepted;
    await button("Delete entry").waitFor({ state: "detached" });
    await editors().fill("Rebaled after rain");
    await editors().press("Control+s");
    await button("Delete entry").waitFor();
    assert.equal(await editors().count(), 1);
    const days = await command(server, "list_journal_entries_in_range", { start: "2024-04-09", end: "2024-04-13" });
    assert.deepEqual(
      days.map((e) => [e.entry_date, e.text]).sort(),
      [
        ["2024-04-10", stored["2024-04-10"]],
        ["2024-04-11", "Rebaled after rain"],
      ],
    );
  });

  it("stores what was typed on a day before the page shows another day or another page", async () => {
    const stored = async (date) => {
      const entry = await command(server, "get_journal_entry_by_date", { date });
      return entry && [entry.text, entry.tags];
    };
    const dateField = () => page.getByLabel("Date", { exact: true });
    const sidebar = (name) => page.getByRole("link", { name, exact: true });
    // Each move starts on the day before it, with something typed there and not saved.
    const label = (text) => page.getByText(text, { exact: true });
    const moves = [
      ["the next-day arrow", "2024-04-20", () => button("Next day").click(), label("Sunday, April 21, 2024")],
      ["the previous-day arrow", "2024-04-21", () => button("Previous day").click(), label("Saturday, April 20, 2024")],
      ["the Today button", "2024-04-20", () => button("Today").click(), label("Wednesday, May 1, 2024")],
      ["the date field", "2024-05-01", () => dateField().fill("2024-04-18"), label("Thursday, April 18, 2024")],
      ["a sidebar link", "2024-04-18", () => sidebar("Monthly Calendar").click(), page.getByRole("heading", { name: "Monthly Calendar" })],
    ];
    await openDay("2024-04-20");
    for (const [how, day, move, shown] of moves) {
      const text = `Typed on ${day}, then left by ${how}`;
      await page.getByText("Loading entry…").waitFor({ state: "detached" });
      await entryText().fill(text);
      await move();
      await shown.waitFor();
      assert.deepEqual(await stored(day), [text, []], how);
    }

    // A day opened from the month calendar, then left by going back: tags are edits too.
    await page.locator('button[data-date="2024-05-04"]').click();
    await page.getByText("Saturday, May 4, 2024", { exact: true }).waitFor();
    await page.getByText("Loading entry…").waitFor({ state: "detached" });
    await tagField().fill("hay");
    await tagField().press("Enter");
    await page.goBack();
    await page.getByRole("heading", { name: "Monthly Calendar" }).waitFor();
    assert.deepEqual(await stored("2024-05-04"), ["", ["hay"]]);
    await page.goForward();
    await page.getByText("Saturday, May 4, 2024", { exact: true }).waitFor();
    assert.deepEqual(await chips(), ["Remove hay"]);

    // Nothing typed: nothing is written on the way out.
    sent = [];
    await button("Next day").click();
    await page.getByText("Sunday, May 5, 2024", { exact: true }).waitFor();
    assert.equal(sent.includes("ipc/upsert_journal_entry"), false);
  });

  it("keeps the day, the edits and the message when the save before a move fails", async () => {
    await openDay("2024-04-14");
    await withNewEntriesRefused(async () => {
      await entryText().fill("Ewes moved to the top field");
      for (const move of [() => button("Next day").click(), () => page.getByRole("link", { name: "Weekly Calendar", exact: true }).click()]) {
        const reply = page.waitForResponse((r) => r.url().endsWith("/ipc/upsert_journal_entry"));
        await move();
        const message = await (await reply).json();
        assert.match(message, /^database error: .*journal is read-only/);
        await page.getByText(message, { exact: true }).waitFor();
        assert.equal(await shownDateLabel(), "Sunday, April 14, 2024");
        assert.equal(dateParam(), "#/journal?date=2024-04-14");
        assert.equal(await entryText().inputValue(), "Ewes moved to the top field");
        assert.equal(await button("Save").isEnabled(), true, "still unsaved");
      }
    });
    await button("Next day").click();
    await page.getByText("Monday, April 15, 2024", { exact: true }).waitFor();
    assert.equal((await command(server, "get_journal_entry_by_date", { date: "2024-04-14" })).text, "Ewes moved to the top field");
    assert.equal(await page.getByText(/journal is read-only/).count(), 0, "the save that stored it cleared the message");
  });
});
