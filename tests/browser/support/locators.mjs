// What the tests look for on a page, by role and test id, and the answers they give its boxes.
// `pageOf` returns the test's page when called, so that a suite can take these before its page exists.

/** The trimmed texts of a table row's cells. */
export const cells = async (row) => (await row.locator("td").allInnerTexts()).map((t) => t.trim());

export function locators(pageOf) {
  const heading = (name) => pageOf().getByRole("heading", { name });
  return {
    button: (name, within = pageOf()) => within.getByRole("button", { name, exact: true }),
    dialog: (name) => pageOf().getByRole("dialog", { name }),
    heading,
    rowOf: (table, text) => pageOf().getByTestId(table).locator("tbody tr", { hasText: text }),
    cells,
    stat: (label) => pageOf().getByTestId(`stat-${label}`),
    // Through the sidebar, so that the page's cached reads stay as they were.
    goTo: async (module, title) => {
      await pageOf().getByRole("link", { name: module, exact: true }).click();
      await heading(title).waitFor();
    },
    // The next confirmation box: resolves with its text once the test has accepted or dismissed it.
    answerNextBox: (accept) =>
      new Promise((resolveText) =>
        pageOf().once("dialog", async (box) => {
          const text = box.message();
          await (accept ? box.accept() : box.dismiss());
          resolveText(text);
        }),
      ),
    // The shell's file and folder pickers answer these, in order, instead of asking.
    queueDialogAnswers: (answers) =>
      pageOf().evaluate((a) => fetch("/test/dialog-answers", { method: "POST", body: JSON.stringify(a) }), answers),
  };
}
