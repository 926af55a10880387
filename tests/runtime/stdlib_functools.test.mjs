// The stdlib module functools, against CPython 3.11, and the call metadata
// that keyword calls through its wrappers rely on.
import test from "node:test";
import assert from "node:assert/strict";
import { differential, importPkg, rt } from "./lib/harness.mjs";

globalThis.__nvFunctools = {
  functools: await importPkg("src/stdlib/functools.js"),
  operator: await importPkg("src/stdlib/operator.js"),
};
const { functools } = globalThis.__nvFunctools;
// show(a, b, c) as generated code declares it: positional parameters named
// for keyword binding.
const setup = `const show = (a, b, c) => pyTuple(a, b, c);
show.__pyparams__ = ["a", "b", "c"];
return { ...globalThis.__nvFunctools, ...globalThis.__nvFunctools.functools, show };`;
const pySetup = "from functools import *\nimport operator\ndef show(a, b, c): return (a, b, c)";

differential("functools", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["reduce((a, b) => pyAdd(a, b), [1, 2, 3])", "reduce(lambda a, b: a + b, [1, 2, 3])"],
    ["reduce(operator.mul, [1, 2, 3], 10)", "reduce(operator.mul, [1, 2, 3], 10)"],
    ["reduce(operator.add, [], null)", "reduce(operator.add, [], None)"],
    ["reduce((a, b) => pyAdd(a, b), [])", "reduce(lambda a, b: a + b, [])"],
    ["reduce(operator.add, new PySet([4]))", "reduce(operator.add, {4})"],
    ["__pyCallKw(__pyCallKw(partial, [show, 1], { b: 2 }), [], { c: 3 })", "partial(show, 1, b=2)(c=3)"],
    ["partial(show, 1, 2)(3)", "partial(show, 1, 2)(3)"],
    ["__pyCallKw(__pyCallKw(partial, [show], { c: 1, b: 1 }), [0], { b: 5 })", "partial(show, c=1, b=1)(0, b=5)"],
    ["__pyCallKw(partial, [show], { b: 2 })(1, 2)", "partial(show, b=2)(1, 2)"],
    ["pyTuple(partial(show, 1).args, __pyCallKw(partial, [show], { c: 1 }).keywords)",
      "(partial(show, 1).args, partial(show, c=1).keywords)"],
    ["((f) => [f(1), f(2), f(1), f(3), f(1), f.cache_info()])(__pyCall(lru_cache(2), [(n) => pyMul(n, n)]))",
      "(lambda f: [f(1), f(2), f(1), f(3), f(1), f.cache_info()])(lru_cache(2)(lambda n: n * n))"],
    ["((f) => [f(pyTuple(1, 2)), f(pyTuple(1, 2)), f(1), f(1), f.cache_info()])(cache((x) => x))",
      "(lambda f: [f((1, 2)), f((1, 2)), f(1), f(1), f.cache_info()])(cache(lambda x: x))"],
    ["cache((x) => x)([1])", "cache(lambda x: x)([1])"],
    ["((f) => [f(1), f(true), f(__pyF(1.0)), f('1'), f(1, 'a'), f(true, 'a'), f.cache_info()])(cache((x, y) => pyTuple(x, y)))",
      "(lambda f: [f(1), f(True), f(1.0), f('1'), f(1, 'a'), f(True, 'a'), f.cache_info()])(cache(lambda x, y=None: (x, y)))"],
    ["((f) => [f(10n ** 30n), f(10n ** 30n), f.cache_info()])(lru_cache({ maxsize: null })((x) => pyAdd(x, 1)))",
      "(lambda f: [f(10**30), f(10**30), f.cache_info()])(lru_cache(maxsize=None)(lambda x: x + 1))"],
    ["((f) => [f(__pyF(1.5)), f(__pyF(2.5)), f.cache_info()])(lru_cache(0)((x) => x))",
      "(lambda f: [f(1.5), f(2.5), f.cache_info()])(lru_cache(0)(lambda x: x))"],
    ["((f) => { f(1); f.cache_clear(); return f.cache_info(); })(lru_cache(null)((x) => x))",
      "(lambda f: (f(1), f.cache_clear(), f.cache_info())[2])(lru_cache(None)(lambda x: x))"],
    ["pySorted(['ccc', 'a', 'bb'], { key: cmp_to_key((a, b) => pySub(pyLen(a), pyLen(b))) })",
      "sorted(['ccc', 'a', 'bb'], key=cmp_to_key(lambda a, b: len(a) - len(b)))"],
    ["pySorted([1, 3, 2], { key: cmp_to_key((a, b) => pySub(10n ** 20n * BigInt(b), 10n ** 20n * BigInt(a))) })",
      "sorted([1, 3, 2], key=cmp_to_key(lambda a, b: 10**20 * b - 10**20 * a))"],
    ["((k) => [pyEq(k(1), k(1)), pyLt(k(1), k(2)), pyGe(k(1), k(2))])(cmp_to_key((a, b) => a - b))",
      "(lambda k: [k(1) == k(1), k(1) < k(2), k(1) >= k(2)])(cmp_to_key(lambda a, b: a - b))"],
    ["pyEq(cmp_to_key((a, b) => 0)(1), cmp_to_key((a, b) => 1)(2))", "cmp_to_key(lambda a, b: 0)(1) == cmp_to_key(lambda a, b: 1)(2)"],
    ["total_ordering(class {})", "total_ordering(type('C', (), {}))"],
  ],
});

test("partial and its results carry the keyword call metadata", () => {
  const { partial } = functools;
  assert.deepEqual([partial.__pyparams__, partial.__pyva__, partial.__pykw__], [["func"], true, true]);
  const p = partial((a) => a, 1);
  assert.deepEqual([p.__pyparams__, p.__pyva__, p.__pykw__], [[], true, true]);
});

test("a cached function binds keywords against the function it caches", () => {
  const seen = [];
  const f = (x, unit = "m") => {
    seen.push(x);
    return rt.pyStr(x) + unit;
  };
  f.__pyparams__ = ["x", "unit"];
  const g = functools.lru_cache()(f);
  assert.equal(rt.__pyCallKw(g, [2], { unit: "km" }), "2km");
  assert.equal(rt.__pyCallKw(g, [], { x: 2, unit: "km" }), "2km");
  assert.equal(g(2), "2m");
  assert.deepEqual(seen, [2, 2]);
  assert.equal(g.__wrapped__, f);
});

test("wraps carries the wrapped function's names", () => {
  const inner = function target() {};
  inner.__qualname__ = "Box.target";
  const outer = functools.wraps(inner)(function wrapper() {});
  assert.deepEqual([outer.__name__, outer.__qualname__, outer.__wrapped__], ["target", "Box.target", inner]);
});

test("total_ordering fills the comparisons from whichever one a class defines", () => {
  const cases = [
    ["__lt__", (a, b) => a.v < b.v],
    ["__le__", (a, b) => a.v <= b.v],
    ["__gt__", (a, b) => a.v > b.v],
    ["__ge__", (a, b) => a.v >= b.v],
  ];
  for (const [root, fn] of cases) {
    class V {
      constructor(v) {
        this.v = v;
      }
      __eq__(o) {
        return this.v === o.v;
      }
    }
    V.prototype[root] = function (o) {
      return fn(this, o);
    };
    functools.total_ordering(V);
    const [a, b, c] = [new V(1), new V(2), new V(1)];
    const got = [rt.pyLt(a, b), rt.pyLe(a, c), rt.pyGt(a, b), rt.pyGe(b, a), rt.pyLt(a, c), rt.pyGt(b, a)];
    assert.deepEqual(got, [true, true, false, true, false, true], root);
  }
});
