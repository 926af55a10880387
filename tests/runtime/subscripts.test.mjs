// Subscripts, slices, len() and membership.
import test from "node:test";
import assert from "node:assert/strict";
import { instanceWith, rt } from "./lib/harness.mjs";
import { throwsPy } from "./lib/py_assert.mjs";

const { PyDict, PySet, PySlice, __pyMarkTuple: tup } = rt;

test("pyGetItem: reads and CPython's errors", () => {
  const xs = [1, 2, 3];
  assert.equal(rt.pyGetItem(xs, -1), 3);
  assert.equal(rt.pyGetItem(xs, true), 2);
  assert.equal(rt.pyGetItem(xs, 2n), 3);
  assert.equal(rt.pyGetItem("a😀b", 1), "😀");
  assert.equal(rt.pyGetItem("a😀b", -1), "b");
  assert.deepEqual(rt.pyGetItem(xs, new PySlice(1, null, null)), [2, 3]);
  const cases = [
    [() => rt.pyGetItem(xs, 5), "IndexError", "list index out of range"],
    [() => rt.pyGetItem(tup([1]), 5), "IndexError", "tuple index out of range"],
    [() => rt.pyGetItem(xs, 2n ** 60n), "IndexError", "list index out of range"],
    [() => rt.pyGetItem(xs, 1.5), "TypeError", "list indices must be integers or slices, not float"],
    [() => rt.pyGetItem(xs, null), "TypeError", "list indices must be integers or slices, not NoneType"],
    [() => rt.pyGetItem(xs, "k"), "TypeError", "list indices must be integers or slices, not str"],
    [() => rt.pyGetItem(tup([1]), [0]), "TypeError", "tuple indices must be integers or slices, not list"],
    [() => rt.pyGetItem("abc", "k"), "TypeError", "string indices must be integers, not 'str'"],
    [() => rt.pyGetItem("abc", 1.5), "TypeError", "string indices must be integers, not 'float'"],
    [() => rt.pyGetItem("abc", null), "TypeError", "string indices must be integers, not 'NoneType'"],
    [() => rt.pyGetItem("abc", 3), "IndexError", "string index out of range"],
    [() => rt.pyGetItem(null, 0), "TypeError", "'NoneType' object is not subscriptable"],
    [() => rt.pyGetItem(5, 0), "TypeError", "'int' object is not subscriptable"],
    [() => rt.pyGetItem(new PySet(), 0), "TypeError", "'set' object is not subscriptable"],
    [() => rt.pyGetItem(new PyDict(), new PySlice(1, 2)), "TypeError", "unhashable type: 'slice'"],
    [() => rt.pyGetItem({ a: 1 }, "b"), "KeyError", "'b'"],
    [() => rt.pyGetItem(new PyDict(), 3), "KeyError", "3"],
  ];
  for (const [fn, name, msg] of cases) throwsPy(fn, name, msg);
});

test("pyGetItem on bytes counts from the end and names the kind", () => {
  const b = new Uint8Array([97, 98, 99]);
  assert.equal(rt.pyGetItem(b, -1), 99);
  assert.equal(rt.pyGetItem(b, true), 98);
  throwsPy(() => rt.pyGetItem(b, 3), "IndexError", "index out of range");
  throwsPy(() => rt.pyGetItem(b, 2n ** 80n), "IndexError", "index out of range");
  throwsPy(() => rt.pyGetItem(b, "a"), "TypeError", "byte indices must be integers or slices, not str");
  throwsPy(() => rt.pyGetItem(b, 0.5), "TypeError", "byte indices must be integers or slices, not float");
});

test("pyGetItem on mappings and objects", () => {
  const counter = new PyDict();
  counter.__missing__ = () => 0;
  assert.equal(rt.pyGetItem(counter, "x"), 0);
  assert.equal(rt.pyGetItem(new PyDict([[true, "t"]]), 1), "t");
  assert.equal(rt.pyGetItem({ 1: "one" }, 1), "one");
  assert.equal(rt.pyGetItem(new (class { __getitem__(k) { return k * 2; } })(), 4), 8);
  // A class instance without __getitem__ gets a plain property read.
  const inst = new (class { constructor() { this.x = 1; } })();
  assert.equal(rt.pyGetItem(inst, "x"), 1);
  assert.equal(rt.pyGetItem(inst, "nope"), undefined);
  // An inherited property is not a dict key.
  throwsPy(() => rt.pyGetItem({}, "toString"), "KeyError", "'toString'");
});

test("slices: clamping, negative steps, code points, kinds kept", () => {
  const rows = [
    [[1, 2], 7, null, -1, [2, 1]],
    [[0, 1, 2, 3, 4], null, null, -2, [4, 2, 0]],
    [[0, 1, 2, 3, 4], -2, null, null, [3, 4]],
    [[0, 1, 2, 3, 4], 1, -1, 2, [1, 3]],
    [[0, 1, 2, 3, 4], 10, 1, -3, [4]],
    [[0, 1, 2, 3, 4], 3, 1, null, []],
    [[0, 1, 2], null, null, 2n ** 80n, [0]],
    [[0, 1, 2], false, true, null, [0]],
  ];
  for (const [xs, a, b, c, want] of rows) assert.deepEqual(rt.pySlice(xs, a, b, c), want);
  assert.equal(rt.pySlice("a😀b", 1, null, null), "😀b");
  assert.equal(rt.pySlice("a😀bc", null, null, -1), "cb😀a");
  assert.equal(rt.pySlice("abcdef", 1, 5, 2), "bd");
  const t = rt.pySlice(tup([1, 2, 3]), 1, null, null);
  assert.equal(t.__pytuple__, true);
  throwsPy(() => rt.pySlice([1], null, null, 0), "ValueError", "slice step cannot be zero");
  throwsPy(() => rt.pySlice([1], 1.5, null, null), "TypeError", "slice indices must be integers or None or have an __index__ method");
  throwsPy(() => rt.pySlice([1], instanceWith({ __index__: () => 1.5 }), null, null), "TypeError", "__index__ returned non-int (type float)");
  assert.deepEqual(rt.pySlice([1, 2, 3], instanceWith({ __index__: () => 1 }), null, null), [2, 3]);
  const custom = new (class { __getitem__(s) { return s; } })();
  const got = rt.pySlice(custom, 1, "x", undefined);
  assert.ok(got instanceof PySlice);
  assert.deepEqual([got.start, got.stop, got.step], [1, "x", null]);
});

test("slice objects", () => {
  assert.deepEqual(rt.pySliceOf(5), new PySlice(null, 5, null));
  assert.deepEqual(rt.pySliceOf(1, 5, 2), new PySlice(1, 5, 2));
  throwsPy(() => rt.pySliceOf(), "TypeError", "slice expected at least 1 argument, got 0");
  throwsPy(() => rt.pySliceOf(1, 2, 3, 4), "TypeError", "slice expected at most 3 arguments, got 4");
  assert.deepEqual(new PySlice(null, null, -1).indices(5), tup([4, -1, -1]));
  assert.deepEqual(new PySlice(-100, 100, null).indices(5), tup([0, 5, 1]));
  throwsPy(() => new PySlice(null, null, 0).indices(5), "ValueError", "slice step cannot be zero");
  assert.equal(new PySlice(1, null, -1).__repr__(), "slice(1, None, -1)");
  assert.ok(new PySlice(1, 2).__eq__(new PySlice(true, 2)));
  assert.equal(rt.__pySliceObj(1, 2, 3).step, 3);
  assert.equal(rt.__pySeqName("s") + rt.__pySeqName(tup([])) + rt.__pySeqName({}), "stringtuplesequence");
});

test("slice assignment and deletion", () => {
  const xs = [0, 1, 2, 3];
  rt.pySetSlice(xs, 1, 3, null, "ab");
  assert.deepEqual(xs, [0, "a", "b", 3]);
  rt.pySetSlice(xs, 3, 1, null, [9]);
  assert.deepEqual(xs, [0, "a", "b", 9, 3]);
  rt.pySetSlice(xs, null, null, -2, [5, 6, 7]);
  assert.deepEqual(xs, [7, "a", 6, 9, 5]);
  throwsPy(() => rt.pySetSlice([0, 1, 2, 3], null, null, 2, [1, 2, 3]), "ValueError",
    "attempt to assign sequence of size 3 to extended slice of size 2");
  throwsPy(() => rt.pySetSlice(new Uint8Array([1, 2]), 0, 1, null, [3]), "TypeError", "'bytes' object does not support item assignment");
  const ys = [0, 1, 2, 3, 4, 5];
  rt.pyDelSlice(ys, 10, 20, null);
  assert.deepEqual(ys, [0, 1, 2, 3, 4, 5]);
  rt.pyDelSlice(ys, null, null, 2);
  assert.deepEqual(ys, [1, 3, 5]);
  rt.pyDelSlice(ys, -2, null, null);
  assert.deepEqual(ys, [1]);
  throwsPy(() => rt.pyDelSlice(5, 0, 1, null), "TypeError", "'int' object does not support item deletion");
});

test("item assignment and deletion", () => {
  const xs = [1, 2];
  rt.pySetItem(xs, -1, "z");
  rt.pySetItem(xs, false, "a");
  assert.deepEqual(xs, ["a", "z"]);
  const m = new PyDict();
  rt.pySetItem(m, true, 1);
  assert.deepEqual([...m.keys()], [true]);
  const cases = [
    [() => rt.pySetItem(null, 0, 1), "TypeError", "'NoneType' object does not support item assignment"],
    [() => rt.pySetItem(tup([1]), 0, 1), "TypeError", "'tuple' object does not support item assignment"],
    [() => rt.pySetItem([1], 1, 1), "IndexError", "list assignment index out of range"],
    [() => rt.pySetItem([1], "a", 1), "TypeError", "list indices must be integers or slices, not str"],
    [() => rt.pyDelItem(null, 0), "TypeError", "'NoneType' object does not support item deletion"],
    [() => rt.pyDelItem(tup([1]), 0), "TypeError", "'tuple' object doesn't support item deletion"],
    [() => rt.pyDelItem([1], 10), "IndexError", "list assignment index out of range"],
    [() => rt.pyDelItem([1], 1.5), "TypeError", "list indices must be integers or slices, not float"],
    [() => rt.pyDelItem("s", 0), "TypeError", "'str' object doesn't support item deletion"],
    [() => rt.pyDelItem(new PyDict(), "k"), "KeyError", "'k'"],
    [() => rt.pyDelItem({}, "k"), "KeyError", "'k'"],
  ];
  for (const [fn, name, msg] of cases) throwsPy(fn, name, msg);
  const ys = [1, 2, 3];
  rt.pyDelItem(ys, -1);
  assert.deepEqual(ys, [1, 2]);
  const o = { a: 1 };
  rt.pyDelItem(o, "a");
  assert.deepEqual(o, {});
});

test("pyLen", () => {
  assert.equal(rt.pyLen("a😀b"), 3);
  assert.equal(rt.pyLen("\ud800x"), 2);
  assert.equal(rt.pyLen(new PySet([1, true])), 1);
  assert.equal(rt.pyLen({ a: 1, b: 2 }), 2);
  assert.equal(rt.pyLen(instanceWith({ __len__: () => 7 })), 7);
  for (const [v, name] of [[5, "int"], [null, "NoneType"], [rt.__pyF(1), "float"], [true, "bool"],
    [(function* () {})(), "generator"]]) {
    assert.throws(() => rt.pyLen(v), { name: "TypeError", message: `object of type '${name}' has no len()` });
  }
});

test("long strings read in turn keep their own code points", () => {
  // Long texts take a remembered answer to "does it hold astral
  // characters?"; reading other strings in between must not mix them up.
  const astral = "a😀".repeat(40);
  const plain = "c".repeat(120);
  const grown = plain + "😀";
  const rounds = [
    [() => rt.pyLen(astral), 80],
    [() => rt.pyGetItem(astral, 79), "😀"],
    [() => rt.pyLen(plain), 120],
    [() => rt.pyGetItem(plain, 119), "c"],
    [() => rt.pyGetItem(astral, -2), "a"],
    [() => rt.pyGetItem(grown, 120), "😀"],
    [() => rt.pyLen(grown), 121],
    [() => rt.pySlice(astral, 10, 13, null), "a😀a"],
    [() => rt.pyLen("x".repeat(63) + "😀"), 64],
    [() => rt.pyGetItem(plain.slice(0, 64) + "😀", 64), "😀"],
  ];
  for (let pass = 0; pass < 2; pass++) {
    for (const [read, want] of rounds) assert.equal(read(), want);
  }
  throwsPy(() => rt.pyGetItem(astral, 80), "IndexError", "string index out of range");
  assert.equal(rt.pyGetItem(plain, 7), "c");
});

test("pyContains", () => {
  assert.equal(rt.pyContains("123", "2"), true);
  throwsPy(() => rt.pyContains("123", 1), "TypeError", "'in <string>' requires string as left operand, not int");
  assert.equal(rt.pyContains([1, 2], true), true);
  assert.equal(rt.pyContains(new Set([1]), true), true);
  assert.equal(rt.pyContains(new PyDict([[1, "x"]]), true), true);
  assert.equal(rt.pyContains({ a: 1 }, "a"), true);
  assert.equal(rt.pyContains({ a: 1 }, "toString"), false);
  assert.equal(rt.pyContains(instanceWith({ __contains__: (x) => x === 3 }), 3), true);
  assert.equal(rt.pyContains((function* () { yield 1; yield 2; })(), 2), true);
  class Seq {
    __getitem__(i) {
      if (i > 2) throw Object.assign(new Error("x"), { name: "IndexError" });
      return i * 10;
    }
  }
  assert.equal(rt.pyContains(new Seq(), 20), true);
  assert.equal(rt.pyContains(new Seq(), 25), false);
  class PyIt {
    constructor() { this.i = 0; }
    __iter__() { return this; }
    __next__() { if (this.i > 3) { const e = new Error(); e.name = "StopIteration"; throw e; } return this.i++; }
  }
  assert.equal(rt.pyContains(new PyIt(), 3), true);
  assert.equal(rt.pyContains(new PyIt(), 9), false);
  assert.throws(() => rt.pyContains(null, 1), { name: "TypeError", message: "argument of type 'NoneType' is not iterable" });
  throwsPy(() => rt.pyContains(rt.__pyF(1), 1), "TypeError", "argument of type 'float' is not iterable");
  throwsPy(() => rt.pyContains(() => 1, 1), "TypeError", "argument of type 'function' is not iterable");
  throwsPy(() => rt.pyContains(new (class C {})(), 1), "TypeError", "argument of type 'C' is not iterable");
});
