// The import map tools/import_map.mjs writes from a package's "exports":
// every export of the built norva-runtime maps to a file of the package,
// and exports a browser cannot follow are refused rather than dropped.
import test from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { importMap } from "../../tools/import_map.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const TOOL = path.resolve(here, "../../tools/import_map.mjs");
const PKG_DIR = process.env.NORVA_RUNTIME_PKG;
assert.ok(PKG_DIR, "NORVA_RUNTIME_PKG is set by CTest");

test("the command maps every export of the package to one of its files", () => {
  const r = spawnSync(process.execPath, [TOOL, PKG_DIR, "/lib/norva-runtime"], { encoding: "utf8" });
  assert.equal(r.status, 0, r.stderr);
  const { imports } = JSON.parse(r.stdout);
  const pkg = JSON.parse(readFileSync(path.join(PKG_DIR, "package.json"), "utf8"));
  assert.deepEqual(Object.keys(imports), Object.keys(pkg.exports).map((k) => (k === "." ? "norva-runtime" : "norva-runtime" + k.slice(1))));
  assert.equal(imports["norva-runtime"], "/lib/norva-runtime/src/index.js");
  assert.equal(imports["norva-runtime/stdlib/math"], "/lib/norva-runtime/src/stdlib/math.js");
  for (const url of Object.values(imports)) {
    assert.ok(existsSync(path.join(PKG_DIR, url.slice("/lib/norva-runtime/".length))), url);
  }
});

test("conditional exports take the browser's target; others are refused", () => {
  const pkg = (exports) => ({ name: "p", exports });
  assert.deepEqual(
    importMap(pkg({ ".": { node: "./n.js", browser: "./b.js", default: "./d.js" }, "./x": { import: "./x.js" } }), "https://cdn.test/p/"),
    { imports: { p: "https://cdn.test/p/b.js", "p/x": "https://cdn.test/p/x.js" } });
  const refused = [
    [pkg({ "./x/*": "./x/*.js" }), /subpath patterns/],
    [pkg({ ".": "../outside.js" }), /not inside the package/],
    [pkg({ ".": "./a/../../b.js" }), /not inside the package/],
    [pkg({ ".": { require: "./c.cjs" } }), /no target a browser can load/],
    [pkg({ x: "./x.js" }), /not a subpath/],
    [{ name: "p" }, /no "exports" map/],
    [{ exports: { ".": "./a.js" } }, /no name/],
  ];
  for (const [p, message] of refused) assert.throws(() => importMap(p, "/"), message, JSON.stringify(p));
  const r = spawnSync(process.execPath, [TOOL, path.join(here, "no-such-package"), "/"], { encoding: "utf8" });
  assert.equal(r.status, 1);
  assert.match(r.stderr, /^import_map: ENOENT/);
});
