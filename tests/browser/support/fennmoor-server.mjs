// Starts build/fennmoor-test-server for one test file: a free port, a data folder of its own and a
// fixed date for the core. Resolves once the server has printed its ready line. A bench passes the
// data home of a filled dataset instead, which is then left as it was found.
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";

const defaultServer = resolve(import.meta.dirname, "../../../build/fennmoor-test-server");

export async function startTestServer({ today = "2025-06-15", dataHome: given, program = process.env.FENNMOOR_TEST_SERVER ?? defaultServer } = {}) {
  const dataHome = given ?? (await mkdtemp(join(tmpdir(), "fennmoor-browser-")));
  const child = spawn(program, ["--port", "0", "--today", today], {
    env: { ...process.env, XDG_DATA_HOME: dataHome, NO_COLOR: "1" },
    stdio: ["ignore", "pipe", "pipe"],
  });
  const output = [];
  child.stderr.on("data", (chunk) => output.push(String(chunk)));
  const url = await new Promise((resolveUrl, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.on("line", (line) => {
      output.push(line);
      const ready = /^listening on (http:\/\/127\.0\.0\.1:\d+)$/.exec(line);
      if (ready) resolveUrl(ready[1]);
    });
    child.on("exit", (code) => reject(new Error(`the test server ended with ${code}:\n${output.join("\n")}`)));
  });
  return {
    url,
    dataHome,
    dataDir: join(dataHome, "com.brackmerefarm.fennmoor"),
    output,
    async stop() {
      const exited = new Promise((done) => child.once("exit", done));
      child.kill("SIGTERM");
      await exited;
      if (!given) await rm(dataHome, { recursive: true, force: true });
    },
  };
}
