// Every dialog of every page, by route, with the controls that open it: `fresh` for a new record,
// `stored` on a record the page lists (the first one). A dialog that only ever edits (the capacity,
// a succession planting, marking a job done) has one of the two; `needs` names what the page must
// hold before it can open a fresh one (an empty farm leaves those closed), and a dialog on a stored
// setting rather than a record (`setting`) opens on an empty farm too.
const main = (page) => page.getByRole("main");
const named = (name) => (page) => main(page).getByRole("button", { name, exact: true });
const first = (name, within = main) => (page) => within(page).getByRole("button", { name }).first();
const inTable = (testId) => (page) => page.getByTestId(testId);
// A project's own buttons are those of its detail, once it is chosen in the list.
const ofFirstProject = (name) => async (page) => {
  await main(page).locator("button[aria-pressed]").first().click();
  return page.getByTestId("project-detail").getByRole("button", { name, exact: true });
};

export const pageDialogs = {
  "/garlic": [{ dialog: "garlic record", fresh: named("New record"), stored: first(/^Edit record of /) }],
  "/seeds": [{ dialog: "seed packet", fresh: named("Add packet"), stored: first(/^Edit packet of /), needs: "a crop" }],
  "/garden": [
    { dialog: "bed", fresh: named("Add bed"), stored: (page) => page.getByTestId("bed-list").getByRole("button").first() },
    { dialog: "crop", fresh: named("Add crop"), stored: first(/^Edit crop /) },
  ],
  "/pantry": [{ dialog: "pantry item", fresh: named("Add item"), stored: first(/^Edit /, inTable("pantry-table")) }],
  "/freezer": [
    { dialog: "freezer item", fresh: named("Add item"), stored: first(/^Edit /, inTable("freezer-table")) },
    { dialog: "capacity", stored: named("Capacity"), setting: true },
  ],
  "/meal-plan": [
    {
      dialog: "meal",
      fresh: first(/^\+ plan /),
      stored: (page) => page.locator('[data-testid^="cell-"] button:not([aria-label])').first(),
    },
  ],
  "/goals": [{ dialog: "goal", fresh: named("New goal"), stored: first(/^Edit /, inTable("goal-card")) }],
  "/succession": [
    { dialog: "template", fresh: named("Apply template"), needs: "a crop" },
    { dialog: "planting", stored: (page) => page.getByTestId("gantt-bars").first() },
  ],
  "/maintenance": [{ dialog: "task", fresh: named("New task"), stored: first(/^Edit /, inTable("task-table")) }],
  "/maintenance/annual": [
    { dialog: "recurring job", fresh: named("Add recurring job"), stored: first(/^Edit /, inTable("job-table")) },
    { dialog: "mark done", stored: first(/^Mark done: /, inTable("job-table")) },
  ],
  "/projects": [
    { dialog: "project", fresh: named("New project"), stored: ofFirstProject("Edit") },
    { dialog: "project task", fresh: ofFirstProject("Add task"), needs: "a project" },
  ],
  "/materials": [{ dialog: "material", fresh: named("Add item"), stored: first(/^Edit /, inTable("material-table")) }],
  "/finance/transactions": [
    { dialog: "transaction", fresh: named("New transaction"), stored: first(/^Edit transaction of /) },
    { dialog: "CSV import", fresh: named("Import CSV") },
  ],
  "/finance/goals": [{ dialog: "goal", fresh: named("New goal"), stored: first(/^Edit /, inTable("goal-card")) }],
  "/tractor": [
    { dialog: "session", fresh: named("New session"), stored: first(/^Edit session of /) },
    { dialog: "service", fresh: named("Log service"), stored: first(/^Edit service of /) },
  ],
  "/barter": [{ dialog: "exchange", fresh: named("New exchange"), stored: first(/^Edit /, inTable("barter-table")) }],
};

/**
 * The ways into the dialogs of `path` as [label, open] pairs: each dialog for a new record and on
 * a stored one, or only those an empty farm offers when `empty`. `open(page)` resolves with the
 * control to press.
 */
export function dialogOpenings(path, { empty = false } = {}) {
  return (pageDialogs[path] ?? []).flatMap(({ dialog, fresh, stored, needs, setting }) => [
    ...(fresh && !(empty && needs) ? [[`the ${dialog} dialog for a new record`, fresh]] : []),
    ...(stored && (setting || !empty) ? [[`the ${dialog} dialog on a stored record`, stored]] : []),
  ]);
}
