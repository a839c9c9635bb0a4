// The farms of build/fennmoor-dataset, each length of years written once and kept in the build
// folder beside the test server (a run that finds it there takes it as it is; a newer dataset
// program writes it anew), then copied for each suite or bench run, whose server may write to its
// data folder.
import { execFile } from "node:child_process";
import { cp, mkdir, mkdtemp, rename, rm, stat, utimes } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

const run = promisify(execFile);
const server = process.env.FENNMOOR_TEST_SERVER ?? resolve(import.meta.dirname, "../../../build/fennmoor-test-server");
const program = join(dirname(server), "fennmoor-dataset");

// Ten years take half a minute, thirty up to ten minutes on a loaded machine: the writer touches
// its lock while it works, and a lock left untouched this long was left by a run that died.
const lockTouchedMs = 15_000;
const lockAbandonedMs = 120_000;

const exists = (path) => stat(path).then(() => true, () => false);

/**
 * The folder of the kept farm of `years` years, written at most once for all the suites and
 * benches that ask for it at the same time.
 */
export async function keptFarm(years) {
  const made = Math.round((await stat(program)).mtimeMs);
  const kept = join(dirname(server), "datasets", `browser-${years}y-${made}`);
  const lock = `${kept}.writing`;
  await mkdir(dirname(kept), { recursive: true });
  for (;;) {
    if (await exists(kept)) return kept;
    try {
      await mkdir(lock);
    } catch {
      const age = Date.now() - (await stat(lock).then((s) => s.mtimeMs, () => Date.now()));
      if (age > lockAbandonedMs) await rm(lock, { recursive: true, force: true });
      await sleep(1000);
      continue;
    }
    const touching = setInterval(() => utimes(lock, new Date(), new Date()).catch(() => {}), lockTouchedMs);
    try {
      const writing = join(lock, "farm");
      await run(program, ["--years", String(years), "--out", writing], { maxBuffer: 64 * 1024 * 1024 });
      await rename(writing, kept);
      return kept;
    } finally {
      clearInterval(touching);
      await rm(lock, { recursive: true, force: true });
    }
  }
}

/** A data home of its own holding the farm of `years` years; remove it when done. */
export async function farmCopy(years) {
  const copy = await mkdtemp(join(tmpdir(), "fennmoor-farm-"));
  await cp(await keptFarm(years), copy, { recursive: true });
  return copy;
}
