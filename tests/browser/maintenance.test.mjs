// The home-maintenance pages against the real core: a task with a photo, a recurring job whose
// completion logs a task, a project's detail with its tasks and materials, and what deleting the
// selected project leaves behind. The page runs in the evening in California, when the UTC day
// (the one the core stamps) is already the next one. Pictures of the four pages are kept in
// test-artifacts/.
import assert from "node:assert/strict";
import { join, resolve } from "node:path";
import { describe, it } from "node:test";

import { locators } from "./support/locators.mjs";
import { pageSuite } from "./support/suite.mjs";
import { writePng } from "./support/png.mjs";

const artifacts = resolve(import.meta.dirname, "../../test-artifacts");
const now = "2025-06-15T19:30:00-07:00";
const utcToday = "2025-06-16";

describe("the maintenance pages", () => {
  let server, page;
  pageSuite(
    { artifacts, today: utcToday, zone: { timezoneId: "America/Los_Angeles", now }, path: "/maintenance" },
    (opened) => ({ server, page } = opened),
  );

  const { button, dialog, heading, goTo, cells, rowOf, stat, answerNextBox, queueDialogAnswers } = locators(() => page);

  it("creates a task, attaches a photo to it and shows its attachment count", async () => {
    await heading("Maintenance Tasks").waitFor();
    await page.getByText("No tasks — click New task to create one.").waitFor();

    await button("New task").click();
    const form = dialog("New maintenance task");
    assert.equal(await form.getByLabel("Opened").inputValue(), utcToday, "opened on the UTC day");
    assert.equal(await form.getByLabel("Category").inputValue(), "plumbing");
    assert.equal(await form.getByLabel("Priority").inputValue(), "med");
    assert.equal(await button("Save", form).isEnabled(), false, "no title yet");
    await form.getByLabel("Title").fill("   ");
    assert.equal(await button("Save", form).isEnabled(), false, "a title of blanks");
    await form.getByLabel("Title").fill("Fix attic vent");
    await form.getByLabel("Priority").selectOption({ label: "High" });
    await form.getByLabel("Location (room/area)").fill("attic");
    await form.getByLabel("Cost ($)").fill("12.5");
    await button("Save", form).click();
    await form.waitFor({ state: "detached" });

    const row = rowOf("task-table", "Fix attic vent");
    await row.waitFor();
    assert.deepEqual((await cells(row)).slice(1, 7), ["Plumbing", "high", "attic", "$12.50", utcToday, "Open"]);
    assert.equal(await stat("Open").innerText(), "1");
    assert.equal(await stat("High priority").innerText(), "1");

    await page.getByPlaceholder("Filter…").fill("  ATTIC ");
    await row.waitFor();
    await button("Electrical").click();
    await page.getByText("No tasks match these filters.").waitFor();
    await button("All categories").click();

    await button(/^Edit /, row).click();
    const edit = dialog("Edit maintenance task");
    await edit.getByText("No photos attached to this entry yet.").waitFor();
    const photo = join(server.dataHome, "vent.png");
    await writePng(photo, 40, 30, [120, 80, 40]);
    await queueDialogAnswers([[photo]]);
    await button("Add photos", edit).click();
    await edit.getByRole("img", { name: "vent.png" }).waitFor();
    await edit.getByText("Close", { exact: true }).click();
    await edit.waitFor({ state: "detached" });

    // The photo panel marks only its own list stale; the task list counts it when it is read again.
    await page.reload();
    await heading("Maintenance Tasks").waitFor();
    assert.equal(await rowOf("task-table", "Fix attic vent").getByTestId("attachment-count").innerText(), "1");
    await page.screenshot({ path: resolve(artifacts, "maintenance-tasks.png") });
  });

  it("completes a recurring job: the new due date, and the logged task on the tasks page", async () => {
    await goTo("Annual Schedule", "Annual Maintenance Schedule");
    await page.getByText("No recurring jobs yet. Add gutter cleaning, well pump service, chimney sweep…").waitFor();

    await button("Add recurring job").click();
    const form = dialog("New recurring job");
    assert.equal(await form.getByLabel("Interval (days)").inputValue(), "365");
    assert.equal(await form.getByLabel("Category").inputValue(), "hvac");
    await form.getByLabel("Name").fill("Chimney sweep");
    await form.getByLabel("Last completed").fill("2024-06-01");
    await button("Save", form).click();
    await form.waitFor({ state: "detached" });

    const row = rowOf("job-table", "Chimney sweep");
    await row.getByText("Overdue 15d").waitFor();
    assert.deepEqual((await cells(row)).slice(0, 6), ["Chimney sweep", "HVAC & Heating", "365d", "2024-06-01", "2025-06-01", "Overdue 15d"]);
    assert.equal(await stat("Overdue").innerText(), "1");

    await button(/^Mark done: /, row).click();
    const done = dialog('Mark "Chimney sweep" done');
    await done.getByText("Stamps today, advances next-due, and logs this as a completed Maintenance Task.").waitFor();
    assert.equal(await done.getByLabel("Cost ($)").inputValue(), "0");
    await done.getByLabel("Cost ($)").fill("80");
    await done.getByLabel("Notes").fill("Swept both flues");
    await button("Record completion", done).click();
    await done.waitFor({ state: "detached" });

    await row.getByText("In 365d").waitFor();
    assert.deepEqual((await cells(row)).slice(3, 6), [utcToday, "2026-06-16", "In 365d"]);
    assert.equal(await stat("Overdue").innerText(), "0");
    await page.screenshot({ path: resolve(artifacts, "maintenance-annual-schedule.png") });

    await goTo("Maintenance Tasks", "Maintenance Tasks");
    await button("All").click();
    const logged = rowOf("task-table", "Annual: Chimney sweep");
    await logged.waitFor();
    assert.deepEqual((await cells(logged)).slice(4, 7), ["$80.00", utcToday, "Done"]);
  });

  it("shows a project's tasks and materials with its totals", async () => {
    await goTo("Project Log", "Project Log");
    await page.getByText("No projects yet.").waitFor();
    await page.getByText("Select a project on the left to see its tasks, materials, and photos.").waitFor();

    await button("New project").click();
    const form = dialog("New project");
    assert.equal(await form.getByLabel("Start date").inputValue(), utcToday);
    assert.equal(await form.getByLabel("Category").inputValue(), "carpentry");
    await form.getByLabel("Title").fill("Deck rebuild");
    await form.getByLabel("Total cost ($)").fill("1234.56");
    await form.getByLabel("Hours spent").fill("12.5");
    await button("Save", form).click();
    await form.waitFor({ state: "detached" });

    await goTo("Materials & Supplies", "Materials & Supplies");
    await page.getByText("No materials tracked yet — track paint colors, part numbers, filter specs.").waitFor();
    await button("Add item").click();
    const item = dialog("Add material/supply");
    await item.getByLabel("Name").fill("Deck screws");
    await item.getByLabel("Type").selectOption({ label: "Hardware" });
    await item.getByLabel("Brand").fill("GRK");
    await item.getByLabel("Color / specification").fill("3in stainless");
    await item.getByLabel("Vendor").fill("Lumber yard");
    await item.getByLabel("Project (optional)").selectOption({ label: "Deck rebuild" });
    await button("Save", item).click();
    await item.waitFor({ state: "detached" });
    const material = rowOf("material-table", "Deck screws");
    await material.waitFor();
    assert.deepEqual(await cells(material), ["Deck screws", "Hardware", "GRK", "3in stainless", "—", "Lumber yard", "—", "Deck rebuild", ""]);
    await page.screenshot({ path: resolve(artifacts, "maintenance-materials.png") });

    await goTo("Project Log", "Project Log");
    const listed = page.getByRole("button", { name: /Deck rebuild/ });
    await listed.getByText("1 material").waitFor();
    await listed.click();
    const detail = page.getByTestId("project-detail");
    await detail.getByText("No tasks linked to this project yet.").waitFor();
    assert.match(await detail.innerText(), /Total cost\s+\$1234\.56/);
    assert.match(await detail.innerText(), /Hours spent\s+12\.5/);
    await detail.getByTestId("project-materials").getByText("Deck screws").waitFor();

    await button("Add task", detail).click();
    const task = dialog("New maintenance task");
    const project = task.getByLabel("Project (optional)");
    await task.getByRole("option", { name: "Deck rebuild" }).waitFor({ state: "attached" });
    assert.equal(await project.evaluate((s) => s.selectedOptions[0].textContent), "Deck rebuild");
    await task.getByLabel("Title").fill("Replace joists");
    await task.getByLabel("Cost ($)").fill("45");
    await button("Save", task).click();
    await task.waitFor({ state: "detached" });

    await detail.getByTestId("project-tasks").getByText("Replace joists").waitFor();
    assert.match(await detail.getByTestId("project-tasks").innerText(), /open\s+Replace joists\s+\$45\.00/);
    await listed.getByText("1 task", { exact: true }).waitFor();
    assert.match(await listed.innerText(), /1 task\s+1 material\s+\$1235/);
    await page.screenshot({ path: resolve(artifacts, "maintenance-project-log.png") });
  });

  it("clears the detail pane when the selected project is deleted, and the materials lose it", async () => {
    const detail = page.getByTestId("project-detail");
    await button("Edit", detail).click();
    const form = dialog("Edit project");
    const asked = answerNextBox(true);
    await button("Delete", form).click();
    assert.equal(await asked, 'Delete "Deck rebuild"? Associated tasks will be detached.');
    await form.waitFor({ state: "detached" });

    await page.getByText("Select a project on the left to see its tasks, materials, and photos.").waitFor();
    await page.getByText("No projects yet.").waitFor();
    assert.equal(await detail.count(), 0);

    await goTo("Materials & Supplies", "Materials & Supplies");
    const material = rowOf("material-table", "Deck screws");
    await material.locator("td").nth(7).getByText("—").waitFor();
    await goTo("Maintenance Tasks", "Maintenance Tasks");
    await button("All").click();
    const task = rowOf("task-table", "Replace joists");
    await task.waitFor();
    assert.equal(await task.getByText(/^Project: /).count(), 0, "the task is detached");
  });
});
