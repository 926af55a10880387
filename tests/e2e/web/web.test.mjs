// The web modules end to end: an edge handler compiled by `norva compile` and
// called by Node with a real Request, and a program that fetches from a
// loopback server under `norva run`.
import test, { after, before } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, symlinkSync, mkdirSync, writeFileSync, copyFileSync } from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const NORVA = process.env.NORVA_BIN;
const PKG_DIR = process.env.NORVA_RUNTIME_PKG;
assert.ok(NORVA && PKG_DIR, "NORVA_BIN and NORVA_RUNTIME_PKG are set by CTest");

const work = mkdtempSync(path.join(os.tmpdir(), "norva-web-e2e-"));
// norva keeps its compile cache under HOME: never the real one.
process.env.HOME = work;
process.env.XDG_CACHE_HOME = path.join(work, ".cache");
process.env.NORVA_CACHE_DIR = path.join(work, "norva-cache");
after(() => rmSync(work, { recursive: true, force: true }));

// Asynchronous, so the server in this process keeps answering the child.
function run(file, args, cwd) {
  return new Promise((resolve) => {
    execFile(file, args, { cwd, timeout: 120_000 }, (err, stdout, stderr) =>
      resolve({ status: err ? (err.code ?? 1) : 0, stdout, stderr }));
  });
}

test("a compiled edge handler answers Node's Request with a Response", async () => {
  const dir = path.join(work, "edge");
  mkdirSync(path.join(dir, "node_modules"), { recursive: true });
  symlinkSync(PKG_DIR, path.join(dir, "node_modules", "norva-runtime"), "dir");
  copyFileSync(path.join(here, "edge_handler.nv"), path.join(dir, "edge_handler.nv"));
  const compiled = await run(NORVA, ["compile", "edge_handler.nv"], dir);
  assert.equal(compiled.status, 0, compiled.stderr + compiled.stdout);

  const worker = (await import(pathToFileURL(path.join(dir, "edge_handler.js")).href)).default;
  assert.deepEqual(Object.keys(worker), ["fetch"]);
  const greet = await worker.fetch(new Request("http://127.0.0.1/hi", { headers: { "x-name": "Ada" } }));
  assert.ok(greet instanceof Response);
  assert.deepEqual([greet.status, await greet.text()], [200, "hello Ada at http://127.0.0.1/hi"]);
  const sum = await worker.fetch(new Request("http://127.0.0.1/sum", {
    method: "POST", body: JSON.stringify({ values: [1, 2, 3.5] }), headers: { "content-type": "application/json" },
  }));
  assert.deepEqual([sum.status, sum.headers.get("content-type"), await sum.text()], [201, "text/plain", "sum=6.5"]);
});

let server;
let base;
let requests = 0;

before(async () => {
  server = http.createServer((req, res) => {
    if (++requests > 20) return res.writeHead(503).end();
    const chunks = [];
    req.on("data", (c) => chunks.push(c));
    req.on("end", () => {
      if (req.url.startsWith("/missing")) return res.writeHead(404).end();
      const body = Buffer.concat(chunks).toString("utf8");
      if (req.method === "POST") {
        return res.writeHead(201, { "content-type": "text/plain" }).end(`${req.headers["content-type"]} ${body}`);
      }
      res.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify({ method: req.method, url: req.url }));
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  base = `http://127.0.0.1:${server.address().port}`;
});

after(() => {
  server.closeAllConnections();
  server.close();
});

test("norva run: a program fetches from the loopback server", async () => {
  const dir = path.join(work, "client");
  mkdirSync(dir, { recursive: true });
  const source = readFileSync(path.join(here, "fetch_client.nv"), "utf8").replace("@BASE@", base);
  writeFileSync(path.join(dir, "fetch_client.nv"), source);
  const r = await run(NORVA, ["run", "fetch_client.nv"], dir);
  assert.equal(r.status, 0, r.stderr + r.stdout);
  assert.equal(r.stdout, [
    "200 GET /items?q=a+b&page=2",
    '201 application/json {"name":"pen","tags":["a","b"]}',
    "raised: HTTP Error 404: BASE/missing",
    "",
  ].join("\n"));
});
