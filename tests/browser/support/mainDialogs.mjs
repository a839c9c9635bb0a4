// The control that opens each page's main dialog, by route: the dialog a farmer meets most there.
// A meal-plan cell opens its meal (or the planning of one).
const named = (name) => (page) => page.getByRole("main").getByRole("button", { name, exact: true });

export const mainDialogOpeners = {
  "/garlic": named("New record"),
  "/seeds": named("Add packet"),
  "/garden": named("Add crop"),
  "/pantry": named("Add item"),
  "/freezer": named("Add item"),
  "/meal-plan": (page) => page.locator('button[data-testid^="cell-"], [data-testid^="cell-"] button:not([aria-label^="Mark"])').first(),
  "/goals": named("New goal"),
  "/succession": named("Apply template"),
  "/maintenance": named("New task"),
  "/maintenance/annual": named("Add recurring job"),
  "/projects": named("New project"),
  "/materials": named("Add item"),
  "/finance/transactions": named("New transaction"),
  "/finance/goals": named("New goal"),
  "/tractor": named("New session"),
  "/barter": named("New exchange"),
};
