// axe-core run inside a page: its script injected once per document, its violations returned in a
// form that an assertion message can show (rule, then each element's selector and the reason).
import { createRequire } from "node:module";

const axeScript = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

/**
 * The violations axe finds in `page` (in the element matching `within`, else the whole document),
 * each as { rule, help, nodes: ["selector: reason", ...] }. The page's context must bypass its
 * content-security policy (`bypassCSP`), which refuses the injected script otherwise.
 */
export async function axeViolations(page, within = null) {
  if (!(await page.evaluate(() => "axe" in window))) await page.addScriptTag({ path: axeScript });
  return page.evaluate(async (selector) => {
    const context = selector ? document.querySelector(selector) : document;
    const { violations } = await window.axe.run(context, { resultTypes: ["violations"] });
    return violations.map((v) => ({
      rule: v.id,
      help: v.help,
      nodes: v.nodes.map((n) => `${n.target.join(" ")}: ${(n.failureSummary ?? "").split("\n").slice(1).join(" ").trim()}`),
    }));
  }, within);
}

/** The violations as lines for an assertion's message. */
export const describeViolations = (violations) =>
  violations.map((v) => `${v.rule} (${v.help}):\n  ${v.nodes.slice(0, 8).join("\n  ")}`).join("\n");
