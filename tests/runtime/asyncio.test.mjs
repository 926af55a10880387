// asyncio over promises: gather's order and keywords (through the same
// keyword binding compiled calls use), sleep under mock timers, run.
import test, { mock } from "node:test";
import assert from "node:assert/strict";
import { importPkg, rt } from "./lib/harness.mjs";

const asyncio = await importPkg("asyncio.js");
const later = (value, ms) => new Promise((resolve) => setTimeout(() => resolve(value), ms));
const failing = (message) => Promise.reject(new Error(message));

test("gather: results in argument order, plain values accepted", async () => {
  assert.deepEqual(await asyncio.gather(later("slow", 20), later("fast", 1), 3, { plain: "dict" }),
    ["slow", "fast", 3, { plain: "dict" }]);
  assert.deepEqual(await asyncio.gather(), []);
});

test("gather: return_exceptions, given as compiled code and as JavaScript passes it", async () => {
  const err = new Error("boom");
  const viaKeywords = await rt.__pyCallKw(asyncio.gather, [later(1, 5), Promise.reject(err)], { return_exceptions: true });
  assert.deepEqual(viaKeywords, [1, err]);
  assert.deepEqual(await asyncio.gather(later(1, 5), Promise.reject(err), { return_exceptions: true }), [1, err]);
  await assert.rejects(asyncio.gather(later(1, 5), failing("first"), { return_exceptions: false }), /first/);
  await assert.rejects(rt.__pyCallKw(asyncio.gather, [failing("again")], {}), /again/);
});

test("gather: an unknown keyword throws synchronously", () => {
  const rows = [
    () => rt.__pyCallKw(asyncio.gather, [1], { foo: 1 }),
    () => rt.__pyCallKw(asyncio.gather, [1], { return_exceptions: true, timeout: 2 }),
    () => asyncio.gather(1, { return_exceptions: true, bar: 2 }),
  ];
  const names = [];
  for (const call of rows) {
    assert.throws(call, (e) => e instanceof TypeError && (names.push(e.message), true));
  }
  assert.deepEqual(names, ["foo", "timeout", "bar"].map((k) => `gather() got an unexpected keyword argument '${k}'`));
});

test("sleep waits its seconds on the platform timer", async () => {
  mock.timers.enable({ apis: ["setTimeout"] });
  try {
    let done = false;
    const p = asyncio.sleep(1.5).then(() => (done = true));
    mock.timers.tick(1499);
    await Promise.resolve();
    assert.equal(done, false);
    mock.timers.tick(1);
    await p;
    assert.equal(done, true);
  } finally {
    mock.timers.reset();
  }
});

test("wait_first, gather_settled, ensure_future and run", async () => {
  assert.equal(await asyncio.wait_first(later("slow", 30), later("fast", 1)), "fast");
  const err = new Error("no");
  assert.deepEqual(await asyncio.gather_settled(1, Promise.reject(err)),
    [{ status: "fulfilled", value: 1 }, { status: "rejected", reason: err }]);
  const f = asyncio.ensure_future(5);
  assert.ok(f instanceof Promise);
  assert.equal(await f, 5);
  const order = [];
  const ran = asyncio.run(() => (order.push("called"), "value"));
  order.push("after run()");
  assert.equal(await ran, "value");
  assert.deepEqual(order, ["after run()", "called"]);
  assert.equal(await asyncio.run(later(7, 1)), 7);
  assert.equal(await asyncio.run(8), 8);
});
