// The test server answers the page as the window does: the same assets and policy, the same
// command answers, the same shell services (with dialog answers queued by the test).
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";

const policy =
  "default-src 'self'; connect-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; " +
  "img-src 'self' fennmoor-asset: data: blob:; font-src 'self' data:; object-src 'none'; frame-src 'none'; " +
  "form-action 'none'; base-uri 'self'";

describe("the test server", () => {
  let server;
  let browser;
  let page;

  before(async () => {
    server = await startTestServer({ today: "2025-06-15" });
    browser = await launchBrowser();
    page = await browser.newPage();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  // A document of the server's origin that runs none of the page's script, so that the page's own
  // start-up calls (it sets the title from the farm profile) never interleave with a test's.
  const quietDocument = () => page.goto(server.url + "/test/title");

  // A call from the page's origin, as its transport makes it.
  const post = (path, body) =>
    page.evaluate(
      async ([p, b]) => {
        const response = await fetch(p, { method: "POST", body: JSON.stringify(b) });
        return [response.status, await response.json()];
      },
      [path, body],
    );

  it("serves the page with its policy, and any route that names no asset as the page", async () => {
    for (const path of ["/", "/index.html", "/journal", "/calendar/month"]) {
      const response = await page.goto(server.url + path, { waitUntil: "domcontentloaded" });
      assert.equal(response.status(), 200, path);
      assert.equal(response.headers()["content-security-policy"], policy, path);
      assert.equal(await page.title(), "Zarvik's Fennmoor App", path);
      assert.equal(await page.locator("#root").count(), 1, path);
    }
  });

  it("answers a command with its result, as the window does", async () => {
    await quietDocument();
    const [status, info] = await post("/ipc/get_app_info", {});
    assert.equal(status, 200);
    assert.deepEqual(Object.keys(info), ["app_version", "schema_version", "db_path", "attachments_dir", "db_size_bytes"]);
    assert.equal(info.app_version, "0.1.0");
    assert.equal(info.schema_version, 7);
    assert.equal(info.db_path, join(server.dataDir, "fennmoor.db"));
    assert.equal(info.attachments_dir, join(server.dataDir, "attachments"));
  });

  it("rejects unknown commands and ungranted services with the bare message", async () => {
    await quietDocument();
    assert.deepEqual(await post("/ipc/list_bed", {}), [400, "Command list_bed not found"]);
    assert.deepEqual(await post("/shell/open_url", { url: "https://example.com" }), [
      400,
      "Command open_url not allowed by ACL",
    ]);
    assert.deepEqual(await post("/shell/read_text_file", { path: "/etc/passwd" }), [
      400,
      "forbidden path: /etc/passwd was not picked in an open dialog",
    ]);
  });

  it("answers open dialogs from the queue and then reads the picked file", async () => {
    await quietDocument();
    const statement = join(server.dataHome, "statement.csv");
    await writeFile(statement, "date,amount\n2025-06-01,12.5\n");
    assert.deepEqual(await post("/test/dialog-answers", [statement, [statement, "/tmp/b.csv"]]), [200, null]);
    assert.deepEqual(await post("/shell/dialog_open", { directory: false, multiple: false }), [200, statement]);
    assert.deepEqual(await post("/shell/dialog_open", { directory: false, multiple: true }), [
      200,
      [statement, "/tmp/b.csv"],
    ]);
    assert.deepEqual(await post("/shell/dialog_open", { directory: true, multiple: false }), [200, null]);
    assert.deepEqual(await post("/shell/read_text_file", { path: statement }), [
      200,
      { text: "date,amount\n2025-06-01,12.5\n", encoding: "utf-8", unreadable_line: null },
    ]);
  });

  it("keeps the last title the page set", async () => {
    await quietDocument();
    assert.deepEqual(await post("/shell/set_title", { title: "Fennmoor · Brackmere Farm" }), [200, null]);
    assert.equal(await page.evaluate(async () => (await fetch("/test/title")).json()), "Fennmoor · Brackmere Farm");
  });

  it("shows attachment files from inside the attachments folder only", async () => {
    await quietDocument();
    const folder = join(server.dataDir, "attachments", "journal_entry");
    await mkdir(folder, { recursive: true });
    await writeFile(join(folder, "note.txt"), "inside");
    await writeFile(join(server.dataHome, "outside.txt"), "outside");
    const fetchAsset = (path) =>
      page.evaluate(async (p) => {
        const response = await fetch("/asset/" + encodeURIComponent(p));
        return [response.status, response.ok ? await response.text() : null];
      }, path);
    assert.deepEqual(await fetchAsset(join(folder, "note.txt")), [200, "inside"]);
    assert.deepEqual(await fetchAsset(join(server.dataHome, "outside.txt")), [403, null]);
    assert.deepEqual(await fetchAsset(join(folder, "..", "..", "..", "outside.txt")), [403, null]);
    assert.deepEqual(await fetchAsset(join(folder, "gone.txt")), [404, null]);
  });

  it("runs the core on the fixed date", () => {
    assert.match(server.output.find((line) => line.includes("starting Zarvik's Fennmoor App")), /^2025-06-15T/);
  });
});
