// A list that years of records make long (here 400 maintenance tasks) draws only the rows near
// the visible part of the page, yet every row stays reachable by scrolling and by the filter, in
// the list's order.
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { describe, it } from "node:test";

import { command } from "./support/pages.mjs";
import { locators } from "./support/locators.mjs";
import { maintenanceTaskPayload } from "./support/seed.mjs";
import { pageSuite } from "./support/suite.mjs";

const artifacts = resolve(import.meta.dirname, "../../test-artifacts");
const count = 400;
const title = (i) => `Task ${String(i).padStart(4, "0")}`;

describe("a long list of maintenance tasks", () => {
  let server, page;
  pageSuite(
    { artifacts, today: "2025-06-16", zone: { timezoneId: "America/Los_Angeles", now: "2025-06-16T19:00:00Z" }, path: "/" },
    (opened) => ({ server, page } = opened),
  );
  const { rowOf, goTo } = locators(() => page);
  const drawnRows = () => page.getByTestId("task-table").locator("tbody tr[data-index]");

  it("draws a window of its rows, the newest first, and the oldest once scrolled to the end", async () => {
    for (let i = 0; i < count; i++) {
      const opened = new Date(Date.UTC(2024, 0, 1 + i)).toISOString().slice(0, 10);
      await command(server, "upsert_maintenance_task", {
        payload: maintenanceTaskPayload({ title: title(i), category: "plumbing", opened_at: opened }),
      });
    }
    await goTo("Maintenance Tasks", "Maintenance Tasks");
    await rowOf("task-table", title(count - 1)).waitFor();
    const drawn = await drawnRows().count();
    assert.ok(drawn > 0 && drawn < 100, `${drawn} of ${count} rows drawn`);
    assert.equal(await rowOf("task-table", title(0)).count(), 0, "the oldest row is not drawn at the top");

    await page.locator("main").evaluate((main) => main.scrollTo(0, main.scrollHeight));
    const last = rowOf("task-table", title(0));
    await last.waitFor();
    assert.ok(await last.isVisible(), "the oldest task ends the list");
    assert.ok((await drawnRows().count()) < 100, "still a window of rows at the end");
  });

  it("finds a row far from the drawn window through the filter", async () => {
    await page.getByPlaceholder("Filter…").fill(title(123));
    await rowOf("task-table", title(123)).waitFor();
    assert.deepEqual(await page.getByTestId("task-table").locator("tbody tr td:first-child").allInnerTexts(), [title(123)]);
  });
});
