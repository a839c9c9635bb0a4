// The top bar's search against the real core: hits of each kind grouped in their order, the
// matched words marked, the keyboard shortcut and Escape, and choosing a hit by keyboard or mouse
// opens its page (the keyboard's focus on it) and empties the field. A picture of the open list is
// kept in test-artifacts/.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import { after, before, describe, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { command, openPage } from "./support/pages.mjs";
import { barterExchangePayload, cropPayload, journalEntryPayload } from "./support/seed.mjs";

const artifacts = resolve(import.meta.dirname, "../../test-artifacts");

describe("the global search box", () => {
  let server;
  let browser;
  let page;
  const calls = [];

  before(async () => {
    await mkdir(artifacts, { recursive: true });
    server = await startTestServer({ today: "2025-06-15" });
    await command(server, "upsert_journal_entry", {
      payload: journalEntryPayload({ entry_date: "2025-05-03", text: "Tried no-till beds along the east fence; the soil held water." }),
    });
    await command(server, "upsert_journal_entry", {
      payload: journalEntryPayload({ entry_date: "2025-05-04", text: "Rain all day." }),
    });
    await command(server, "upsert_crop", {
      payload: cropPayload({ name: "Rye", variety: "Winter", notes: "Cover crop for no-till beds" }),
    });
    await command(server, "upsert_barter_exchange", {
      payload: barterExchangePayload({
        date: "2025-05-10",
        counterparty: "Hollis",
        given_item: "Eggs",
        given_quantity: "2 dozen",
        received_item: "Tiller time",
        received_value: "$40",
      }),
    });
    browser = await launchBrowser();
    page = await openPage(browser, server, {}, "/journal?date=2025-06-01");
    page.on("request", (request) => {
      if (request.url().endsWith("/ipc/global_search")) calls.push(JSON.parse(request.postData()).query);
    });
    await page.getByRole("heading", { name: "Daily Journal" }).waitFor();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  const field = () => page.getByRole("searchbox", { name: "Search" });
  const results = () => page.getByTestId("search-results");

  it("asks nothing for one character, or for two of which one is a blank at an end", async () => {
    assert.equal(await field().getAttribute("placeholder"), "Search journal, tasks, pantry, barter…  (Ctrl+K)");
    for (const text of ["n", "n ", " n"]) {
      await field().fill(text);
      await page.waitForTimeout(150);
      assert.equal(await results().count(), 0, `no list for ${JSON.stringify(text)}`);
    }
    assert.deepEqual(calls, []);
  });

  it("finds the journal entry and the crop that say no-till, grouped by kind with the word marked", async () => {
    await field().fill("no-till");
    const journal = results().getByRole("group", { name: "Journal" });
    await journal.waitFor();
    const hit = journal.getByRole("button");
    assert.equal(await hit.count(), 1);
    assert.match(await hit.innerText(), /^2025-05-03\nJournal entry\n/);
    assert.deepEqual(await hit.locator("mark").allInnerTexts(), ["no-till"]);
    const crop = results().getByRole("group", { name: "Crop" }).getByRole("button");
    assert.equal(await crop.innerText(), "Rye — Winter\nCrop catalog\nCover crop for no-till beds");
    const groups = await results().getByRole("group").evaluateAll((all) => all.map((g) => g.getAttribute("aria-label")));
    assert.deepEqual(groups, ["Journal", "Crop"]);
    await page.screenshot({ path: resolve(artifacts, "global-search.png") });
  });

  it("says so when nothing matches", async () => {
    await field().fill("zucchini");
    await results().getByText("No matches across journal, tasks, pantry, barter, or crops.").waitFor();
  });

  it("focuses with Ctrl+K from another field, and Escape closes the list but keeps the text", async () => {
    await field().fill("no-till");
    await results().getByRole("group", { name: "Journal" }).waitFor();
    await page.getByLabel("Date", { exact: true }).focus();
    await results().waitFor({ state: "detached" });
    await page.keyboard.press("Control+k");
    assert.equal(await field().evaluate((el) => el === document.activeElement), true);
    await results().getByRole("group", { name: "Journal" }).waitFor();
    await page.keyboard.press("Escape");
    await results().waitFor({ state: "detached" });
    assert.equal(await field().inputValue(), "no-till");
  });

  it("opens the journal day of a hit chosen by keyboard and leaves the field empty", async () => {
    await field().press("Backspace");
    await field().pressSequentially("l");
    const hit = results().getByRole("group", { name: "Journal" }).getByRole("button");
    await hit.waitFor();
    await hit.focus();
    await page.keyboard.press("Enter");
    await page.waitForURL(/#\/journal\?date=2025-05-03$/);
    await page.getByRole("main").getByText("Tried no-till beds along the east fence", { exact: false }).first().waitFor();
    // The hit went with the list: the focus is on the page it opened, named by its heading.
    const journal = page.getByRole("main", { name: "Daily Journal", exact: true });
    await page.waitForFunction((main) => main === document.activeElement, await journal.elementHandle());
    assert.equal(await page.getByLabel("Date", { exact: true }).inputValue(), "2025-05-03");
    assert.equal(await field().inputValue(), "");
    assert.equal(await results().count(), 0);
  });

  it("goes to the barter log for a barter hit chosen by mouse, and clears with the Clear button", async () => {
    await field().fill("holl");
    const hit = results().getByRole("group", { name: "Barter" }).getByRole("button");
    await hit.waitFor();
    assert.equal(await hit.innerText(), "Exchange with Hollis\nGiven: Eggs · Received: Tiller time");
    await hit.click();
    await page.waitForURL(/#\/barter$/);
    assert.equal(await field().inputValue(), "");

    await field().fill("rye");
    await page.getByRole("button", { name: "Clear" }).click();
    assert.equal(await field().inputValue(), "");
    assert.equal(await field().evaluate((el) => el === document.activeElement), true);
  });

  it("asks again for a text that differs only by a trailing blank, and not for one asked within 5 s", async () => {
    calls.length = 0;
    await field().fill("rain");
    await results().getByRole("group", { name: "Journal" }).waitFor();
    await field().fill("rain ");
    await results().getByRole("group", { name: "Journal" }).waitFor();
    await field().fill("rain");
    await results().getByRole("group", { name: "Journal" }).waitFor();
    assert.deepEqual(calls, ["rain", "rain "]);
  });
});
