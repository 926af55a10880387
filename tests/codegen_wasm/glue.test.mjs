// The js+wasm glue under Node: every call gives CPython's answer, whether
// the WebAssembly module answered it or the exact JavaScript twin did. Each
// row is also run through the WASI loader of the same module, which has no
// twins: a row marked "fast" must give the same answer there, a row marked
// "fallback" must throw there, which shows which path answered it.
import test from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import {
  SOURCE_DIR, cpythonOutcomes, evaluate, importFixture, outcome, rt, show,
} from "./lib/outcomes.mjs";

const glue = await importFixture("kernels.glue.js");
const loader = await importFixture("kernels.wasi.js");
const twins = await importFixture("kernels.twins.js");
const kernelFile = path.join(SOURCE_DIR, "tests/codegen_wasm/fixtures/kernels.nv");

// [JavaScript, Python, path]
const rows = [
  ["add(2, 3)", "add(2, 3)", "fast"],
  ["add(9007199254740991, 1)", "add(9007199254740991, 1)", "fast"],
  ["add(-(2n ** 63n), 0)", "add(-(2 ** 63), 0)", "fast"],
  ["add(true, 2)", "add(True, 2)", "fast"],
  ["add(9223372036854775807n, 1)", "add(9223372036854775807, 1)", "fallback"],
  ["add(-(2n ** 63n), -1)", "add(-(2 ** 63), -1)", "fallback"],
  ["add(2n ** 70n, 3)", "add(2 ** 70, 3)", "fallback"],
  ["add(2n ** 63n, -1)", "add(2 ** 63, -1)", "fallback"],
  ["fact(20)", "fact(20)", "fast"],
  ["fact(21)", "fact(21)", "fallback"],
  ["fact(30)", "fact(30)", "fallback"],
  ["quot(-7, 2)", "quot(-7, 2)", "fast"],
  ["quot(7, 0)", "quot(7, 0)", "fallback"],
  // The wrapper passes a missing parameter on as undefined: the twin tells
  // it from None and raises CPython's missing-argument error.
  ["add(1)", "add(1)", "fallback"],
  ["quot(-(2n ** 63n), -1)", "quot(-(2 ** 63), -1)", "fallback"],
  ["half(__pyF(4))", "half(4.0)", "fast"],
  ["half(3)", "half(3)", "fast"],
  ["half(__pyF(-0))", "half(-0.0)", "fast"],
  ["half(Infinity)", "half(float('inf'))", "fast"],
  ["half(2n ** 60n)", "half(2 ** 60)", "fast"],
  ["half(2n ** 1100n)", "half(2 ** 1100)", "fast"],
  ["is_even(4)", "is_even(4)", "fast"],
  ["is_even(-3)", "is_even(-3)", "fast"],
  ["is_even(2n ** 64n)", "is_even(2 ** 64)", "fallback"],
  ["check_positive(5)", "check_positive(5)", "fast"],
  ["check_positive(-1)", "check_positive(-1)", "fast"],
  ["app_fail(11)", "app_fail(11)", "fast"],
  ["delete$(7)", "delete(7)", "fast"],
  ["twice(2n ** 62n)", "twice(2 ** 62)", "fallback"],
  ["__pyCallKw(quot, [], {b: 2, a: 7})", "quot(b=2, a=7)", "fast"],
  ["__pyCallKw(twice, [], {var: 21})", "twice(var=21)", "fast"],
  ["__pyCallKw(delete$, [], {a: -4})", "delete(a=-4)", "fast"],
  ["total(new Int32Array([1, 2, 3, -4]))", "total([1, 2, 3, -4])", "fast"],
  ["total(new Int32Array(0))", "total([])", "fast"],
  // Lists are shown after the call: they are written back in place.
  ["((xs) => (scale(xs, __pyF(2)), xs))([1.5, __pyF(2)])", "(lambda xs: (scale(xs, 2.0), xs)[1])([1.5, 2.0])", "fast"],
  ["((xs) => (scale(xs, 3), xs))([])", "(lambda xs: (scale(xs, 3), xs)[1])([])", "fast"],
  ["((xs) => (bump(xs), xs))([1, 2n ** 62n, -3])", "(lambda xs: (bump(xs), xs)[1])([1, 2 ** 62, -3])", "fast"],
  ["((bs) => (negate(bs), bs))([true, false])", "(lambda bs: (negate(bs), bs)[1])([True, False])", "fast"],
  // The module bumps 1 before it overflows on the second element: nothing
  // is written back, so the twin starts from the caller's list.
  ["((xs) => (bump(xs), xs))([1, 9223372036854775807n])", "(lambda xs: (bump(xs), xs)[1])([1, 2 ** 63 - 1])", "fallback"],
  ["((xs) => (bump(xs), xs))([2n ** 63n])", "(lambda xs: (bump(xs), xs)[1])([2 ** 63])", "fallback"],
];

test("every row gives CPython's answer, by the path its mark says", async (t) => {
  const expected = cpythonOutcomes(kernelFile, rows.map((r) => r[1]));
  for (const [i, [js, py, mode]] of rows.entries()) {
    await t.test(`${js}  <=>  ${py}  (${mode})`, () => {
      const viaGlue = outcome(() => evaluate(js, rt, glue));
      assert.equal(show(viaGlue), show(expected[i]), "through the glue");
      const viaLoader = outcome(() => evaluate(js, rt, loader));
      if (mode === "fast") {
        assert.equal(show(viaLoader), show(expected[i]), "through the loader: the module answers itself");
      } else {
        assert.ok(viaLoader.err, `through the loader: must throw, gave ${show(viaLoader)}`);
      }
    });
  }
});

// Rows that CPython cannot state: the glue must answer exactly as the twin
// does, and the loader must refuse.
const twinRows = [
  "add(NaN, 1)",
  "add(Infinity, 1)",
  "total(new Float32Array([1, 2]))",
  "total([1, 2])",
  "grid_sum([new Float64Array([1, 2]), new Float64Array([3])])",
  "grid_sum(new Float64Array([1, 2]))",
  "grid_sum([new Float32Array([1, 2])])",
];

test("what the fast path refuses is answered by the twin", async (t) => {
  for (const js of twinRows) {
    await t.test(js, () => {
      assert.equal(show(outcome(() => evaluate(js, rt, glue))), show(outcome(() => evaluate(js, rt, twins))));
      assert.ok(outcome(() => evaluate(js, rt, loader)).err, "the loader has no twin to ask");
    });
  }
});

// Deliberate differences from CPython: [JavaScript, Python, the glue's
// outcome, why]. CPython must answer otherwise.
const deviations = [
  ["add(__pyF(2.5), 1)", "add(2.5, 1)", "3",
    "a float passed for an int parameter is truncated toward zero on the fast path"],
];

test("deviations stay what they are", async (t) => {
  const expected = cpythonOutcomes(kernelFile, deviations.map((r) => r[1]));
  for (const [i, [js, , glueGives, why]] of deviations.entries()) {
    await t.test(`${js}: ${why}`, () => {
      assert.equal(show(outcome(() => evaluate(js, rt, glue))), glueGives);
      assert.notEqual(show(expected[i]), glueGives, "CPython agrees: no longer a deviation");
    });
  }
});

test("typed arrays are read and written in place at their own width", () => {
  const xs = new Float64Array([1.5, 2]);
  glue.scale(xs, rt.__pyF(2));
  assert.deepEqual(Array.from(xs), [3, 4]);
  const bs = new Int32Array([1, 0, 5]);
  glue.negate(bs);
  assert.deepEqual(Array.from(bs), [0, 1, 0]);
  assert.equal(rt.pyRepr(glue.grid_sum([new Float64Array([1.5, 2]), new Float64Array([3, 4])])), "10.5");
  assert.equal(rt.pyRepr(glue.grid_sum([])), "0.0", "a 2-D array with no rows");
});

test("a list whose length the module changed is refused, twins or not", () => {
  const xs = [1, 2, 3];
  assert.throws(() => glue.drop_last(xs), {
    name: "Error",
    message:
      "Norvaforge: @wasm out-parameter list length changed (3 -> 2); a fixed-capacity linear-memory buffer " +
      "cannot reflect a length-changing mutation \u2014 compile with --target js for that kernel",
  });
  assert.deepEqual(xs, [1, 2, 3]);
});

test("exceptions raised in WebAssembly keep their class name, and str() reads the raised text alone", () => {
  assert.throws(() => glue.check_positive(-1), (e) => e.constructor === Error && e.name === "ValueError" && e.message === "bad");
  assert.throws(() => glue.app_fail(11), (e) => e.name === "AppError" && e.message === "too big");
  assert.throws(() => glue.check_positive(-1), (e) => rt.pyStr(e) === "bad");
  // The error globals were cleared: the next calls answer normally.
  assert.equal(glue.check_positive(3), 3);
  assert.equal(glue.app_fail(2), 2);
});

test("integral float results are Python floats; others plain numbers", () => {
  const two = glue.half(rt.__pyF(4));
  assert.equal(two.__pyfloat__, true);
  assert.equal(two.valueOf(), 2);
  assert.equal(glue.half(5), 2.5);
  assert.equal(typeof glue.half(5), "number");
  assert.ok(Number.isNaN(glue.half(NaN)));
});

test("wrappers carry the parameter names for keyword calls", () => {
  assert.deepEqual(glue.add.__pyparams__, ["a", "b"]);
  assert.deepEqual(glue.twice.__pyparams__, ["var"]);
  assert.deepEqual(glue.scale.__pyparams__, ["xs", "k"]);
  assert.equal("delete" in glue, false, "a reserved name is exported with $");
});

test("a glue without heap or errors falls back the same way", async () => {
  const scalars = await importFixture("scalars.glue.js");
  assert.equal(scalars.add(2, 3), 5);
  assert.equal(scalars.fact(30), 265252859812191058636308480000000n);
  assert.equal(scalars.pick(true, 2n ** 70n, 1), 2n ** 70n);
  assert.throws(() => scalars.ratio(1, 0), { name: "ZeroDivisionError" });
});
