// The page's frame against the real core: navigation, routes, colour theme and the farm profile,
// in two time zones on either side of UTC, so that a page that used the UTC day would show.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import { after, before, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { inBothZones } from "./support/zones.mjs";

const artifacts = resolve(import.meta.dirname, "../../test-artifacts");
// Each zone with an instant whose local calendar day is not the UTC day, and that local day.
const localDays = {
  "America/Los_Angeles": { instant: "2026-03-02T05:00:00Z", localDay: "Sun, Mar 1" },
  "Pacific/Auckland": { instant: "2026-03-01T20:00:00Z", localDay: "Mon, Mar 2" },
};
const themeKey = "fennmoor-theme";

// Each zone with a server and a browser of its own.
inBothZones("the shell", localDays, ({ timezoneId, instant, localDay }) => {
  let server;
  let browser;
  let context;
  let page;

  before(async () => {
    server = await startTestServer();
    browser = await launchBrowser();
    context = await browser.newContext({ timezoneId, locale: "en-US", viewport: { width: 1280, height: 820 } });
    page = await context.newPage();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  // A fresh document each time, so that nothing of the previous route is still on screen.
  const open = async (hash) => {
    await page.goto("about:blank");
    await page.goto(`${server.url}/index.html#${hash}`);
    await page.locator("aside").first().waitFor();
  };
  const activeLinks = () => page.locator('a[aria-current="page"]').allTextContents();
  const isDark = () => page.evaluate(() => document.documentElement.classList.contains("dark"));
  // Media-query change events are dispatched while the page renders its next frame.
  const scheme = async (colorScheme) => {
    await page.emulateMedia({ colorScheme });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  };
  const call = (path, body) =>
    page.evaluate(
      async ([p, b]) => {
        const response = await fetch(p, { method: "POST", body: JSON.stringify(b) });
        return [response.status, await response.json()];
      },
      [path, body],
    );

  it("marks the module of a nested route and its parent, and Dashboard only at the start", async () => {
    const cases = [
      ["/maintenance/annual", ["Maintenance Tasks", "Annual Schedule"]],
      ["/finance/goals", ["Financial Overview", "Financial Goals"]],
      ["/journal", ["Daily Journal"]],
      ["/", ["Dashboard"]],
      ["/settings", ["Settings"]],
    ];
    for (const [hash, labels] of cases) {
      await open(hash);
      assert.deepEqual(await activeLinks(), labels, hash);
    }
  });

  it("writes the sidebar's group titles in small letters, as large as the module labels", async () => {
    await open("/");
    const size = (locator) => locator.evaluate((element) => getComputedStyle(element).fontSize);
    const nav = page.locator("aside nav");
    for (const title of ["Home", "Foundation", "Core Farm", "Household", "Planning", "Home Maintenance", "Finance & Equipment"]) {
      assert.equal(await size(nav.getByText(title, { exact: true })), "14px", title);
    }
    assert.equal(await size(nav.getByRole("link", { name: "Daily Journal" })), "14px");
  });

  it("keeps the route across a reload, and moves without reloading the document", async () => {
    await open("/garden");
    await page.evaluate(() => (window.__sameDocument = true));
    await page.getByRole("link", { name: "Pantry" }).click();
    await page.locator('a[aria-current="page"]', { hasText: "Pantry" }).waitFor();
    assert.equal(new URL(page.url()).hash, "#/pantry");
    assert.equal(await page.evaluate(() => window.__sameDocument), true);
    await page.reload();
    await page.locator("aside").first().waitFor();
    assert.deepEqual(await activeLinks(), ["Pantry"]);
  });

  it("renders nothing at all for a path that names no page", async () => {
    await open("/journal");
    await page.evaluate(() => (location.hash = "#/no-such-page"));
    await page.locator("aside").first().waitFor({ state: "detached" });
    assert.equal(await page.locator("#root").innerHTML(), "");
  });

  it("keeps a saved theme across a reload and follows the system scheme only in system mode", async () => {
    await open("/");
    await scheme("light");
    await page.evaluate((key) => localStorage.setItem(key, '{"state":{"mode":"dark"},"version":0}'), themeKey);
    await page.reload();
    assert.equal(await isDark(), true);
    assert.equal(await page.evaluate((key) => localStorage.getItem(key), themeKey), '{"state":{"mode":"dark"},"version":0}');

    await page.evaluate((key) => localStorage.setItem(key, '{"state":{"mode":"light"},"version":0}'), themeKey);
    await page.reload();
    await scheme("dark");
    assert.equal(await isDark(), false, "light mode ignores the system");

    await page.evaluate((key) => localStorage.removeItem(key), themeKey);
    await page.reload();
    assert.equal(await isDark(), true, "system mode starts dark on a dark system");
    await page.evaluate(() => (window.__sameDocument = true));
    await scheme("light");
    assert.equal(await isDark(), false, "and turns light with it");
    await scheme("dark");
    assert.equal(await isDark(), true);
    assert.equal(await page.evaluate(() => window.__sameDocument), true, "without a reload");
  });

  it("shows the trimmed farm name and titles the window after it, beside the local day", async () => {
    await page.clock.setFixedTime(new Date(instant));
    await open("/");
    await page.locator("aside").getByText("My Fennmoor").waitFor();
    const [status, stored] = await call("/ipc/update_farm_profile", { payload: { farm_name: " Hill Farm " } });
    assert.equal(status, 200);
    assert.equal(stored.farm_name, "Hill Farm");
    await page.reload();
    await page.locator("aside").getByText("Hill Farm", { exact: true }).waitFor();
    assert.equal(await page.getByRole("banner").innerText(), `Hill Farm · ${localDay}`);
    const title = await page.evaluate(async () => (await fetch("/test/title")).json());
    assert.equal(title, "Fennmoor · Hill Farm");

    await call("/ipc/update_farm_profile", { payload: { farm_name: "   " } });
    await page.reload();
    await page.locator("aside").getByText("My Fennmoor").waitFor();
    await page.waitForFunction(async () => (await (await fetch("/test/title")).json()) === "Fennmoor");
  });

  it("leaves screenshots of the frame in light and dark mode", async () => {
    await mkdir(artifacts, { recursive: true });
    await call("/ipc/update_farm_profile", { payload: { farm_name: "Hill Farm", description: "Roots, greens and garlic" } });
    for (const mode of ["light", "dark"]) {
      await page.evaluate(([key, m]) => localStorage.setItem(key, JSON.stringify({ state: { mode: m }, version: 0 })), [themeKey, mode]);
      await open("/journal");
      await page.locator("aside").getByText("Hill Farm", { exact: true }).waitFor();
      assert.equal(await isDark(), mode === "dark");
      const zone = timezoneId.replace("/", "-");
      await page.screenshot({ path: resolve(artifacts, `shell-${mode}-${zone}.png`) });
    }
  });
});
