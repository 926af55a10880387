// The retry decorator: attempt counts, which errors are retried, waits under
// mock timers, on_retry, reraise and the three wrapper shapes.
import test, { mock } from "node:test";
import assert from "node:assert/strict";
import { importPkg, rt } from "./lib/harness.mjs";

const { retry, RetryError, stop_after_attempt, wait_fixed, wait_exponential } = await importPkg("src/utils/tenacity.js");

// A function failing `failures` times with errors made by `make`, then
// returning "ok"; `calls` counts its calls.
function flaky(failures, make = (n) => new Error(`fail ${n}`)) {
  const f = function flakyFn(...args) {
    f.calls.push(args);
    if (f.calls.length <= failures) throw make(f.calls.length);
    return "ok";
  };
  f.calls = [];
  return f;
}

test("ordinary functions retry at once and keep their name", () => {
  const rows = [
    // [options, failures, expected result or error message, calls]
    [undefined, 2, "ok", 3],
    [{}, 5, "fail 3", 3],
    [{ max_attempts: 5 }, 4, "ok", 5],
    [{ max_attempts: 1 }, 1, "fail 1", 1],
    [{ max_attempts: 2, reraise: false }, 5, null, 2],
    [{ max_attempts: 0 }, 5, null, 0],
    [{ max_attempts: -3, reraise: true }, 5, null, 0],
  ];
  for (const [options, failures, expected, calls] of rows) {
    const f = flaky(failures);
    const wrapped = retry(options)(f);
    assert.equal(wrapped.name, "flakyFn");
    assert.equal(wrapped.constructor.name, "Function", "an ordinary wrapper without delay");
    let outcome;
    try {
      outcome = wrapped(1, "two");
    } catch (e) {
      outcome = e.message;
    }
    assert.equal(outcome, expected, JSON.stringify(options));
    assert.equal(f.calls.length, calls, JSON.stringify(options));
    for (const args of f.calls) assert.deepEqual(args, [1, "two"]);
  }
});

test("retry_on: a class or a list of classes; other errors end the attempts at once", () => {
  const { ValueError, KeyError, TypeError: PyTypeError } = rt;
  const rows = [
    // [retry_on, error of call n, calls, message of the error thrown]
    [ValueError, (n) => new ValueError(`v${n}`), 3, "v3"],
    [ValueError, (n) => new PyTypeError(`t${n}`), 1, "t1"],
    [[KeyError, ValueError], (n) => new ValueError(`v${n}`), 3, "v3"],
    [[KeyError], (n) => new ValueError(`v${n}`), 1, "v1"],
    [null, (n) => new PyTypeError(`t${n}`), 3, "t3"],
  ];
  for (const [retry_on, make, calls, message] of rows) {
    const f = flaky(10, make);
    assert.throws(() => retry({ retry_on })(f)(), (e) => e.message === message);
    assert.equal(f.calls.length, calls);
  }
});

test("on_retry sees each error and attempt before its retry", () => {
  const seen = [];
  const f = flaky(2);
  assert.equal(retry({ max_attempts: 4, on_retry: (e, n) => seen.push([e.message, n]) })(f)(), "ok");
  assert.deepEqual(seen, [["fail 1", 1], ["fail 2", 2]]);
  const g = flaky(9);
  seen.length = 0;
  assert.throws(() => retry({ max_attempts: 2, on_retry: (e, n) => seen.push(n) })(g)(), /fail 2/);
  assert.deepEqual(seen, [1], "no on_retry after the last attempt");
});

// Runs the wrapped call under mock timers, recording how long each wait was.
async function waits(options, failures) {
  mock.timers.enable({ apis: ["setTimeout"] });
  try {
    const f = flaky(failures);
    const stamps = [];
    let now = 0;
    const wrapped = retry({ ...options, on_retry: () => stamps.push(now) })(f);
    const settled = wrapped().then((v) => ["ok", v], (e) => ["err", e.message]);
    let done = null;
    settled.then((r) => (done = r));
    const gaps = [];
    let last = 0;
    for (let i = 0; i < 1000 && done === null; i++) {
      await new Promise((resolve) => setImmediate(resolve));
      const before = f.calls.length;
      mock.timers.tick(100);
      now += 100;
      await new Promise((resolve) => setImmediate(resolve));
      if (f.calls.length > before) {
        gaps.push(now - last);
        last = now;
      }
    }
    return { result: await settled, gaps, calls: f.calls.length };
  } finally {
    mock.timers.reset();
  }
}

test("delays: fixed, exponential, capped by max_delay; a delayed ordinary function returns a promise", async () => {
  assert.deepEqual(await waits({ delay: 1 }, 2), { result: ["ok", "ok"], gaps: [1000, 1000], calls: 3 });
  assert.deepEqual(await waits({ delay: 1, backoff: "exponential", max_attempts: 4 }, 9),
    { result: ["err", "fail 4"], gaps: [1000, 2000, 4000], calls: 4 });
  assert.deepEqual(await waits({ delay: 1, backoff: "exponential", multiplier: 3, max_delay: 5, max_attempts: 4 }, 9),
    { result: ["err", "fail 4"], gaps: [1000, 3000, 5000], calls: 4 });
  assert.deepEqual(await waits({ ...wait_exponential({ multiplier: 2, min: 0.5, max: 1.5 }), max_attempts: 4 }, 3),
    { result: ["ok", "ok"], gaps: [500, 1000, 1500], calls: 4 });
  assert.deepEqual(await waits({ delay: wait_fixed(0.3), max_attempts: stop_after_attempt(2), reraise: false }, 9),
    { result: ["ok", null], gaps: [300], calls: 2 });
});

test("async functions get an async wrapper that awaits each attempt", async () => {
  let calls = 0;
  async function fetchIt(x) {
    calls++;
    await null;
    if (calls < 3) throw new Error(`async ${calls}`);
    return x * 2;
  }
  const wrapped = retry({ max_attempts: 3 })(fetchIt);
  assert.equal(wrapped.name, "fetchIt");
  assert.equal(wrapped.constructor.name, "AsyncFunction");
  assert.equal(await wrapped(21), 42);
  calls = -10;
  await assert.rejects(retry({ max_attempts: 2 })(fetchIt)(1), /async -8/);
  assert.equal(await retry({ max_attempts: 0 })(fetchIt)(1), null);
});

test("keywords bind through the wrapper as on the function itself", () => {
  function greet(name, greeting) {
    return `${greeting}, ${name}`;
  }
  greet.__pyparams__ = ["name", "greeting"];
  const wrapped = retry()(greet);
  assert.equal(rt.__pyCallKw(wrapped, ["Ada"], { greeting: "Hi" }), "Hi, Ada");
});

test("RetryError carries the last error and the attempt count", () => {
  const last = new Error("disk full");
  const e = new RetryError(last, 4);
  assert.ok(e instanceof Error);
  assert.deepEqual([e.name, e.message, e.last_error, e.attempts],
    ["RetryError", "RetryError: failed after 4 attempts. Last error: disk full", last, 4]);
});
