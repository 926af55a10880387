// The host loaders carry no twins: where the glue would fall back, their
// wrappers throw. The edge loader embeds the module and serves each function
// through its fetch handler; the WASI loader offers WASI without starting it.
import test from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { spawnSync } from "node:child_process";
import { SOURCE_DIR, fixturePath, importFixture } from "./lib/outcomes.mjs";

const wasi = await importFixture("scalars.wasi.js");
const edge = await importFixture("scalars.edge.js");

const precision = "\u2014 compile with --target js for arbitrary precision";

test("the WASI loader answers on the fast path and throws where the glue falls back", () => {
  assert.equal(wasi.add(2, 3), 5);
  assert.equal(wasi.fact(20), 2432902008176640000n);
  assert.equal(wasi.delete$(-3), -3);
  assert.equal(wasi.odd(-3), true);
  assert.equal(wasi.ratio(1, 4).valueOf(), 0.25);
  assert.throws(() => wasi.fact(30), {
    name: "Error",
    message: `OverflowError: integer result exceeds the i64 range of the WASM fast path in fact() ${precision}`,
  });
  assert.throws(() => wasi.add(2n ** 70n, 1), {
    name: "RangeError",
    message: `OverflowError: argument exceeds the i64 range of the WASM fast path in add() ${precision}`,
  });
  assert.throws(() => wasi.delete$(-(2n ** 63n) - 1n), { message: /in delete\(\)/ });
  assert.throws(() => wasi.quot(7, 0), WebAssembly.RuntimeError);
  assert.throws(() => wasi.ratio(1, 0), WebAssembly.RuntimeError);
  assert.throws(() => wasi.add(NaN, 1), RangeError);
  // The overflow flag was cleared: the next call answers normally.
  assert.equal(wasi.fact(5), 120);
  // A trap with the flag still raised: the next calls answer on their own.
  assert.throws(() => wasi.quot(-(2n ** 63n), -1), WebAssembly.RuntimeError);
  assert.equal(wasi.add(2, 3), 5);
  assert.equal(wasi.fact(20), 2432902008176640000n);
});

test("the edge loader carries the module bytes as standard Base64", () => {
  const text = readFileSync(fixturePath("scalars.edge.js"), "utf8");
  const b64 = /^const __WASM_BYTES_B64 = "([^"]*)";$/m.exec(text)[1];
  assert.equal(b64, readFileSync(fixturePath("scalars.wasm")).toString("base64"));
  assert.equal(text.includes("import.meta.url"), false, "nothing is read from beside the loader");
});

async function get(pathAndQuery) {
  const response = await edge.default.fetch(new Request(`https://edge.example${pathAndQuery}`));
  assert.equal(response.headers.get("content-type"), "application/json");
  return { status: response.status, body: await response.json() };
}

test("the fetch handler serves each function at the path of its name", async () => {
  assert.deepEqual(await get("/add?a=2&b=3"), { status: 200, body: { result: 5 } });
  assert.deepEqual(await get("/delete?a=4"), { status: 200, body: { result: 4 } });
  assert.deepEqual(await get("/odd?n=1"), { status: 200, body: { result: true } });
  assert.deepEqual(await get("/pick?flag=1&a=7&b=8"), { status: 200, body: { result: 7 } });
  assert.deepEqual(await get("/pick?flag=true&a=7&b=8"), { status: 200, body: { result: 8 } }, "Number('true') is NaN: false");
  assert.deepEqual(await get("/ratio?x=1&y=8"), { status: 200, body: { result: 0.125 } });
  assert.deepEqual(await get("/add?a=2"), { status: 200, body: { result: 2 } }, "a missing parameter is Number(null)");
});

test("unknown paths list every function; failures answer 400 with the error", async () => {
  const names = ["add", "delete", "fact", "odd", "pick", "quot", "ratio"];
  assert.deepEqual(await get("/"), { status: 404, body: { available: names } });
  assert.deepEqual(await get("/nope"), { status: 404, body: { available: names } });
  assert.deepEqual(await get("/add/extra?a=1&b=2"), { status: 404, body: { available: names } });
  const notANumber = await get("/add?a=x&b=1");
  assert.equal(notANumber.status, 400);
  assert.equal(notANumber.body.name, "RangeError");
  // A result beyond 2^53 is a BigInt, which JSON cannot carry.
  const big = await get("/fact?n=20");
  assert.equal(big.status, 400);
  assert.equal(big.body.name, "TypeError");
  const overflow = await get("/fact?n=30");
  assert.deepEqual(overflow.body.error, `OverflowError: integer result exceeds the i64 range of the WASM fast path in fact() ${precision}`);
});

// Deno from the npm package that ships it (a devDependency): its launcher,
// or its platform binary where npm made no launcher (an install without bin
// links or install scripts, as here); else from PATH.
const denoBin = [
  path.join(SOURCE_DIR, "node_modules/.bin/deno"),
  path.join(SOURCE_DIR, `node_modules/@deno/${process.platform}-${process.arch}-glibc/deno`),
].find((p) => existsSync(p)) ?? "deno";
const deno = spawnSync(denoBin, ["--version"], { encoding: "utf8" });
test("the Deno loader runs under Deno", { skip: deno.status === 0 ? false : "deno is not installed" }, () => {
  const script = `const m = await import(${JSON.stringify(new URL(`file://${fixturePath("scalars.deno.js")}`).href)});
console.log(JSON.stringify([m.add(2, 3), m.odd(7), String(m.fact(20))]));
try { m.fact(30); } catch (e) { console.log(e.message); }`;
  const r = spawnSync(denoBin, ["eval", "--ext=js", script], { encoding: "utf8", env: { ...process.env, NO_COLOR: "1" } });
  assert.equal(r.status, 0, r.stderr);
  const [values, overflow] = r.stdout.trim().split("\n");
  assert.equal(values, JSON.stringify([5, true, "2432902008176640000"]));
  assert.equal(overflow, `OverflowError: integer result exceeds the i64 range of the WASM fast path in fact() ${precision}`);
});
