// The garden planner against the real core: beds and crops through their dialogs, plantings by
// dragging chips, removal after the confirmation, the zoom limits and the exported picture.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { after, before, it } from "node:test";
import { promisify } from "node:util";

import { launchBrowser } from "./support/browser.mjs";
import { startTestServer } from "./support/fennmoor-server.mjs";
import { command, openPage, dstWeeks } from "./support/pages.mjs";
import { bedPayload, cropPayload, plantingPayload } from "./support/seed.mjs";
import { inBothZones } from "./support/zones.mjs";
import { decodePng } from "./support/png.mjs";

/** Presses on `from`, moves the pointer in steps onto the centre of `to` and releases there. */
async function drag(page, from, to) {
  const a = await from.boundingBox();
  const b = await to.boundingBox();
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move(a.x + a.width / 2 + 8, a.y + a.height / 2 + 8, { steps: 4 });
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 12 });
  await page.mouse.up();
}

async function exportPicture(page) {
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.getByRole("button", { name: "Export PNG" }).click(),
  ]);
  return { name: download.suggestedFilename(), png: decodePng(await readFile(await download.path())) };
}

async function addBed(page, { name, length, width, x, y }) {
  await page.getByRole("button", { name: "Add bed" }).click();
  const dialog = page.getByRole("dialog", { name: "New bed" });
  await dialog.getByLabel("Name").fill(name);
  await dialog.getByLabel("Length (ft)").fill(String(length));
  await dialog.getByLabel("Width (ft)").fill(String(width));
  await dialog.getByLabel("X (grid)").fill(String(x));
  await dialog.getByLabel("Y (grid)").fill(String(y));
  await dialog.getByRole("button", { name: "Save" }).click();
  await dialog.waitFor({ state: "detached" });
}

const run = promisify(execFile);

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

// Each zone with a server and a page of its own.
inBothZones("the garden planner", dstWeeks, (zone) => {
  let server;
  let page;

  before(async () => {
    server = await startTestServer({ today: zone.now.slice(0, 10) });
    page = await openPage(browser, server, zone, "/garden");
  });
  after(async () => {
    await page?.context().close();
    await server?.stop();
  });

  const bedBox = (name) => page.locator(`[data-bed="${name}"]`);
  const count = () => page.getByTestId("planting-count");

  it("starts empty and exports an 800 × 500 picture of bare ground", async () => {
    // Which object URLs the page makes and releases, to see that the PNG's outlives the click.
    await page.evaluate(() => {
      window.urls = { made: [], released: [] };
      const make = URL.createObjectURL.bind(URL);
      const release = URL.revokeObjectURL.bind(URL);
      URL.createObjectURL = (blob) => {
        const url = make(blob);
        window.urls.made.push([url, blob.type]);
        return url;
      };
      URL.revokeObjectURL = (url) => {
        window.urls.released.push(url);
        release(url);
      };
    });
    await page.getByRole("heading", { name: "Garden Planning" }).waitFor();
    await page.getByText("No beds yet.").waitFor();
    await page.getByText("No crops yet. Click").waitFor();
    assert.equal(await count().textContent(), "0 plantings in 2025");
    const { name, png } = await exportPicture(page);
    assert.equal(name, "garden-plan-2025.png");
    assert.deepEqual([png.width, png.height], [800, 500]);
    for (const [x, y] of [[0, 0], [400, 250], [799, 499]]) assert.equal(png.hex(x, y), "#f4f0e6");
    const { made, released } = await page.evaluate(() => window.urls);
    assert.deepEqual(made.map(([, type]) => type), ["image/svg+xml;charset=utf-8", "image/png"]);
    assert.deepEqual(released, [made[0][0]], "the picture's URL is still there once its download has started");
  });

  it("plans a crop by dragging it onto a bed, and draws the bed at any zoom in the picture", async () => {
    await addBed(page, { name: "North", length: 10, width: 4, x: 2, y: 3 });
    await page.getByRole("button", { name: /North\s*10×4/ }).waitFor();

    await page.getByRole("button", { name: "Add crop" }).click();
    const dialog = page.getByRole("dialog", { name: "New crop" });
    await dialog.getByLabel("Name").fill("Garlic");
    await dialog.getByLabel("Variety").fill("Music");
    await dialog.getByRole("button", { name: "Pick color violet" }).click();
    await dialog.getByRole("button", { name: "Save" }).click();
    await dialog.waitFor({ state: "detached" });

    await drag(page, page.getByTestId("crop-list").getByText("Garlic"), bedBox("North"));
    await bedBox("North").getByText("Garlic").waitFor();
    assert.equal(await bedBox("North").locator('[title="Garlic — Music · right-click to remove"]').count(), 1);
    assert.equal(await count().textContent(), "1 planting in 2025");

    await page.getByRole("button", { name: "Zoom in" }).click();
    await page.getByRole("button", { name: "Zoom in" }).click();
    const { png } = await exportPicture(page);
    assert.deepEqual([png.width, png.height], [540, 340]);
    assert.equal(png.hex(5, 5), "#f4f0e6");
    assert.equal(png.hex(2 * 40 + 200, 3 * 40 + 100), "#d6cdb7", "inside the bed");
    assert.equal(png.hex(2 * 40 + 6 + 16, 3 * 40 + 6 + 5), "#7c3aed", "the planting's block");
  });

  it("moves a planting to another bed by dragging its chip", async () => {
    await addBed(page, { name: "South", length: 10, width: 4, x: 2, y: 9 });
    await drag(page, bedBox("North").getByText("Garlic"), bedBox("South"));
    await bedBox("South").getByText("Garlic").waitFor();
    assert.equal(await bedBox("North").getByText("Garlic").count(), 0);
    assert.equal(await count().textContent(), "1 planting in 2025");
  });

  it("removes a planting on right-click only after the confirmation is accepted", async () => {
    const chip = bedBox("South").getByText("Garlic");
    const messages = [];
    page.once("dialog", (d) => messages.push(d.message()) && d.dismiss());
    await chip.click({ button: "right" });
    assert.equal(await count().textContent(), "1 planting in 2025");
    page.once("dialog", (d) => messages.push(d.message()) && d.accept());
    await chip.click({ button: "right" });
    await chip.waitFor({ state: "detached" });
    assert.deepEqual(messages, ["Remove Garlic — Music from plan?", "Remove Garlic — Music from plan?"]);
    assert.equal(await count().textContent(), "0 plantings in 2025");
  });

  it("shows the core's refusal of a crop or a bed in its dialog, which stays open with what was typed", async () => {
    const alertOf = (dialog) => dialog.getByRole("alert");
    await page.getByRole("button", { name: "Add crop" }).click();
    const crop = page.getByRole("dialog", { name: "New crop" });
    await crop.getByLabel("Name").fill("Garlic");
    await crop.getByLabel("Variety").fill("Music");
    await crop.getByRole("button", { name: "Save" }).click();
    await alertOf(crop).getByText("database error: UNIQUE constraint failed: crops.name, crops.variety", { exact: true }).waitFor();
    assert.equal(await crop.getAttribute("aria-describedby"), await alertOf(crop).getAttribute("id"));
    await crop.getByLabel("Variety").fill("German Red");
    await crop.getByLabel("Days to maturity").fill("80.5");
    await crop.getByRole("button", { name: "Save" }).click();
    await alertOf(crop).getByText(/80\.5/).waitFor();
    assert.equal(await crop.getByLabel("Variety").inputValue(), "German Red");
    await crop.getByRole("button", { name: "Cancel" }).click();
    // Opened again, the dialog has no failure to show until it fails again.
    await page.getByRole("button", { name: "Add crop" }).click();
    await crop.waitFor();
    assert.equal(await alertOf(crop).count(), 0);
    await crop.getByRole("button", { name: "Cancel" }).click();

    const db = join(server.dataDir, "fennmoor.db");
    await run("sqlite3", [db, "CREATE TRIGGER refuse_beds BEFORE INSERT ON beds BEGIN SELECT RAISE(ABORT, 'beds are read-only'); END;"]);
    try {
      await page.getByRole("button", { name: "Add bed" }).click();
      const bed = page.getByRole("dialog", { name: "New bed" });
      await bed.getByLabel("Name").fill("East");
      await bed.getByRole("button", { name: "Save" }).click();
      await alertOf(bed).getByText(/^database error: .*beds are read-only/).waitFor();
      assert.equal(await bed.getByLabel("Name").inputValue(), "East");
      await bed.getByRole("button", { name: "Cancel" }).click();
    } finally {
      await run("sqlite3", [db, "DROP TRIGGER refuse_beds;"]);
    }
  });

  it("zooms in steps of 10 % between 40 % and 250 %", async () => {
    const zoom = page.getByTestId("zoom");
    const shown = [];
    for (let i = 0; i < 10; i++) {
      await page.getByRole("button", { name: "Zoom out" }).click();
      shown.push(await zoom.textContent());
    }
    assert.deepEqual(shown, ["110%", "100%", "90%", "80%", "70%", "60%", "50%", "40%", "40%", "40%"]);
    for (let i = 0; i < 21; i++) await page.getByRole("button", { name: "Zoom in" }).click();
    assert.equal(await zoom.textContent(), "250%");
    await page.getByRole("button", { name: "Zoom in" }).click();
    assert.equal(await zoom.textContent(), "250%");
  });

  it("scrolls the crop list for a dragged crop and the map frame only for a dragged planting", async () => {
    const field = await command(server, "upsert_bed", {
      payload: bedPayload({ name: "Field", length_ft: 60, width_ft: 30, y: 1 }),
    });
    const crops = [];
    for (let i = 0; i < 40; i++) {
      const name = `Crop ${String(i).padStart(2, "0")}`;
      crops.push(await command(server, "upsert_crop", { payload: cropPayload({ name, color: "#0284c7" }) }));
    }
    await command(server, "upsert_planting", { payload: plantingPayload({ crop_id: crops[0].id, bed_id: field.id, year: 2025 }) });
    await page.reload();
    const frame = page.locator("[data-year]");
    const list = page.getByTestId("crop-list");
    const chip = bedBox("Field").getByText("Crop 00");
    await chip.waitFor();
    const scrolled = async () => ({
      frame: await frame.evaluate((e) => [e.scrollLeft, e.scrollTop]),
      list: await list.evaluate((e) => e.scrollTop),
    });
    assert.deepEqual(await scrolled(), { frame: [0, 0], list: 0 });

    // Holds `from` dragged at a point for a while, then lets go of it with Escape, which plans nothing.
    const holdNear = async (from, [x, y]) => {
      const a = await from.boundingBox();
      await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
      await page.mouse.down();
      await page.mouse.move(a.x + a.width / 2 + 8, a.y + a.height / 2 + 8, { steps: 4 });
      await page.mouse.move(x, y, { steps: 12 });
      await page.waitForTimeout(600);
      await page.keyboard.press("Escape");
      await page.mouse.up();
    };
    const frameBox = await frame.boundingBox();
    const nearFrameBottom = [frameBox.x + frameBox.width / 2, frameBox.y + frameBox.height - 24];
    const listBox = await list.boundingBox();

    await holdNear(list.getByText("Crop 01", { exact: true }), nearFrameBottom);
    assert.deepEqual(await scrolled(), { frame: [0, 0], list: 0 }, "a crop held over a bed at the map's edge");

    await holdNear(list.getByText("Crop 01", { exact: true }), [listBox.x + listBox.width / 2, listBox.y + listBox.height - 8]);
    const afterCrop = await scrolled();
    assert.deepEqual(afterCrop.frame, [0, 0]);
    assert.ok(afterCrop.list > 0, "a crop held at the crop list's edge scrolls the list");

    await holdNear(chip, nearFrameBottom);
    const afterPlanting = await scrolled();
    assert.ok(afterPlanting.frame[1] > 0, "a planting held at the map's edge scrolls the map");
    assert.equal(afterPlanting.list, afterCrop.list);
    assert.equal(await count().textContent(), "1 planting in 2025", "nothing was planted or moved");
  });
});
