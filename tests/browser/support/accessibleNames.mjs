// The names of a page's Tab stops as Chromium computes them (its accessibility tree, through the
// DevTools protocol), and the faults among them: a stop without a name, and a field named by the
// text of the label around it. WebKit, which draws the real window, reads such a label's text
// with the field's value or placeholder ("Amount ($) 0"), where Chromium leaves them out; a field
// named by its caption alone points at it (aria-labelledby).
const sessions = new WeakMap();

async function devTools(page) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  return sessions.get(page);
}

// A box to tick reads the same either way: its label holds no value of its own.
const tickRoles = new Set(["checkbox", "radio", "switch"]);

/** The faults of the Tab stops in the element matching `within` (the whole document without one). */
export async function nameFaults(page, within = null) {
  const marked = await page.evaluate((selector) => {
    const root = selector ? document.querySelector(selector) : document;
    const focusable = 'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [tabindex], [contenteditable="true"]';
    const stops = [...root.querySelectorAll(focusable)].filter((el) => el.tabIndex >= 0 && el.checkVisibility());
    stops.forEach((el, at) => {
      const text = (el.textContent ?? "").trim().replace(/\s+/g, " ").slice(0, 40);
      el.dataset.nameCheck = `${el.tagName.toLowerCase()}${el.id ? `#${el.id}` : ""}${text ? ` "${text}"` : ""} (stop ${at + 1})`;
    });
    return stops.length;
  }, within);
  if (marked === 0) return [];
  const cdp = await devTools(page);
  const { root } = await cdp.send("DOM.getDocument", { depth: 0 });
  const { nodeIds } = await cdp.send("DOM.querySelectorAll", { nodeId: root.nodeId, selector: "[data-name-check]" });
  const nodeOf = async (nodeId) => (await cdp.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false })).nodes[0];
  const faults = [];
  for (const nodeId of nodeIds) {
    const { attributes } = await cdp.send("DOM.getAttributes", { nodeId });
    const what = attributes[attributes.indexOf("data-name-check") + 1];
    let node = await nodeOf(nodeId);
    // A row of a long list that is not laid out until it comes near the view (content-visibility)
    // has its text, and so its name, once there, as when the focus takes it: a few frames later.
    for (let frame = 0; frame < 20 && !node?.name?.value?.trim(); frame++) {
      if (frame === 0) await cdp.send("DOM.scrollIntoViewIfNeeded", { nodeId });
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
      node = await nodeOf(nodeId);
    }
    const name = node?.name?.value?.trim() ?? "";
    const source = node?.name?.sources?.find((s) => !s.superseded && (s.value || s.nativeSourceValue));
    if (name === "") faults.push(`${what}: a Tab stop without a name`);
    else if (source?.nativeSource === "labelwrapped" && !tickRoles.has(node.role?.value)) {
      faults.push(`${what}: "${name}" is named by the label around it, not by its caption`);
    }
  }
  await page.evaluate(() => document.querySelectorAll("[data-name-check]").forEach((el) => delete el.dataset.nameCheck));
  return faults;
}
