// The ten-year farm of build/fennmoor-dataset, written once and kept in the build folder beside the
// test server (a run that finds it there takes it as it is; a newer dataset program writes it
// anew), then copied for each suite, whose server may write to its data folder.
import { execFile } from "node:child_process";
import { cp, mkdir, mkdtemp, rename, rm, stat } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

const run = promisify(execFile);
const server = process.env.FENNMOOR_TEST_SERVER ?? resolve(import.meta.dirname, "../../../build/fennmoor-test-server");
const program = join(dirname(server), "fennmoor-dataset");

const exists = (path) => stat(path).then(() => true, () => false);

/** Writes the farm at most once for all the suites that run at the same time; returns its folder. */
async function keptFarm() {
  const made = Math.round((await stat(program)).mtimeMs);
  const kept = join(dirname(server), "datasets", `browser-10y-${made}`);
  const lock = `${kept}.writing`;
  await mkdir(dirname(kept), { recursive: true });
  for (;;) {
    if (await exists(kept)) return kept;
    try {
      await mkdir(lock);
    } catch {
      // Another suite is writing it (ten years take about half a minute; a lock left by a run
      // that died is taken over after ten minutes).
      const age = Date.now() - (await stat(lock).then((s) => s.mtimeMs, () => Date.now()));
      if (age > 600_000) await rm(lock, { recursive: true, force: true });
      await sleep(1000);
      continue;
    }
    try {
      const writing = join(lock, "farm");
      await run(program, ["--years", "10", "--out", writing], { maxBuffer: 64 * 1024 * 1024 });
      await rename(writing, kept);
      return kept;
    } finally {
      await rm(lock, { recursive: true, force: true });
    }
  }
}

/** A data home of its own holding the ten-year farm; remove it when done. */
export async function tenYearFarmCopy() {
  const copy = await mkdtemp(join(tmpdir(), "fennmoor-farm-"));
  await cp(await keptFarm(), copy, { recursive: true });
  return copy;
}
