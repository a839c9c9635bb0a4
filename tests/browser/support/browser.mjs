// Debian's Chromium through playwright-core; a browser download cannot work here.
import { chromium } from "playwright-core";

// On a machine that several builds share, the first page of a fresh browser can take longer than
// Playwright's 30 s: every context gets a wider margin for navigation and for waiting on the page.
const patience = 120_000;

export async function launchBrowser() {
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.setDefaultTimeout(patience);
    context.setDefaultNavigationTimeout(patience);
    return context;
  };
  return browser;
}
