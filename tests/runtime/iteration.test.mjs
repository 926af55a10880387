// Iteration and the sequence builtins.
import test from "node:test";
import assert from "node:assert/strict";
import { instanceWith, rt } from "./lib/harness.mjs";
import { throwsPy } from "./lib/py_assert.mjs";

const { PyDict, __pyMarkTuple: tup } = rt;

test("range: bounds, exact BigInt mode, errors", () => {
  assert.deepEqual([...rt.pyRange(5)], [0, 1, 2, 3, 4]);
  assert.deepEqual([...rt.pyRange(10, 0, -3)], [10, 7, 4, 1]);
  assert.deepEqual(rt.pyListOf(rt.pyRange(true, 3)), [1, 2]);
  assert.deepEqual([...rt.__pyRangeIter(5)], [0, 1, 2, 3, 4]);
  // Ints are Numbers where safe, whatever form the bounds came in.
  assert.deepEqual(rt.pyListOf(rt.pyRange(2n, 4)), [2, 3]);
  const big = rt.pyListOf(rt.pyRange(-(2 ** 53 - 1), 2 ** 53 - 1, 3002399751580331));
  assert.ok(big.every((v) => Number.isSafeInteger(v)));
  assert.deepEqual(big, [-9007199254740991, -6004799503160660, -3002399751580329, 2,
    3002399751580333, 6004799503160664]);
  assert.deepEqual([...rt.__pyRangeIter(-(2 ** 53 - 1), 2 ** 53 - 1, 3002399751580331)].map(Number), big);
  assert.deepEqual([...rt.pyReversed(rt.pyRange(2n ** 64n, 2n ** 64n + 3n))], [2n ** 64n + 2n, 2n ** 64n + 1n, 2n ** 64n]);
  const cases = [
    [() => rt.pyRange(0, 10, 0), "ValueError", "range() arg 3 must not be zero"],
    [() => rt.pyRange(NaN), "TypeError", "'float' object cannot be interpreted as an integer"],
    [() => rt.pyRange(0, Infinity), "TypeError", "'float' object cannot be interpreted as an integer"],
    [() => rt.pyRange(rt.__pyF(3)), "TypeError", "'float' object cannot be interpreted as an integer"],
    [() => rt.pyRange("3"), "TypeError", "'str' object cannot be interpreted as an integer"],
    // Listing more items than an array holds fails at once, never slowly.
    [() => rt.pyListOf(rt.pyRange(0, 2 ** 33)), "MemoryError", ""],
  ];
  for (const [fn, name, msg] of cases) throwsPy(fn, name, msg);
  // A range holds its bounds only: its length, items and walks cost the same
  // at any size.
  const huge = rt.pyRange(0, 2 ** 40);
  assert.equal(rt.pyLen(huge), 2 ** 40);
  assert.equal(rt.pyGetItem(huge, -1), 2 ** 40 - 1);
  assert.equal(rt.pyNext(rt.pyIter(huge)), 0);
  assert.equal(rt.pyContains(huge, 2 ** 39), true);
  const it = rt.__pyRangeIter(0, 2 ** 40);
  assert.equal(it.next().value, 0);
});

test("range bounds of a counted loop: the values the generator yields, counted over", () => {
  // A loop `for (i = start; step > 0 ? i < stop : i > stop; i += step)` over
  // the converted bounds must visit exactly what __pyRangeIter yields.
  const walk = ([start, stop, step]) => {
    const out = [];
    for (let i = start; step > 0 ? i < stop : i > stop; i += step) out.push(i);
    return out;
  };
  const rows = [
    [true, 4, true],
    [0, 5, 1],
    [2 ** 53 - 2, 2 ** 53 + 2, 1],
    [2n ** 64n, 2n ** 64n + 3n, 1],
    [2 ** 53 + 5, 2 ** 53, -2],
    [-(2 ** 53 - 1), 2 ** 53 - 1, 3002399751580331],
    [5n, 0n, -2n],
  ];
  for (const row of rows) {
    const bounds = rt.__pyRangeBounds(...row);
    assert.equal(new Set(bounds.map((v) => typeof v)).size, 1, `one kind of bound for ${row}`);
    assert.deepEqual(walk(bounds), [...rt.__pyRangeIter(...row)], `values for ${row}`);
  }
  throwsPy(() => rt.__pyRangeBounds(0, 3, 0), "ValueError", "range() arg 3 must not be zero");
  throwsPy(() => rt.__pyRangeBounds(0, 2.5, 1), "TypeError", "'float' object cannot be interpreted as an integer");
  throwsPy(() => rt.__pyRangeBounds(null, 3, 1), "TypeError", "'NoneType' object cannot be interpreted as an integer");
});

test("enumerate and zip read their sources one step at a time", () => {
  let pulled = 0;
  function* count() {
    for (let i = 0; ; i++) {
      pulled++;
      yield i * 10;
    }
  }
  const e = rt.pyEnumerate(count(), 5);
  assert.equal(e[Symbol.iterator](), e);
  assert.deepEqual(rt.pyNext(e), tup([5, 0]));
  assert.deepEqual(rt.pyNext(e), tup([6, 10]));
  assert.equal(pulled, 2);
  // The count goes on past 2**53 exactly.
  const far = rt.pyEnumerate(["x", "y", "z"], 2 ** 53 - 2);
  assert.deepEqual([...far].map((p) => p[0]), [2 ** 53 - 2, 2 ** 53 - 1, 2n ** 53n]);
  const z = rt.pyZip(count(), "ab");
  assert.deepEqual(rt.pyNext(z), tup([0, "a"]));
  assert.equal(pulled, 3);
  assert.deepEqual([...z], [tup([10, "b"])]);
  // A set that grows while enumerate walks it raises as a loop over it does.
  const s = new rt.PySet([1]);
  const es = rt.pyEnumerate(s);
  rt.pyNext(es);
  s.add(2);
  throwsPy(() => rt.pyNext(es), "RuntimeError", "Set changed size during iteration");
});

test("zip closes the iterators made for it alone, the last first, and no other", () => {
  const log = [];
  function* gen(name, n) {
    try {
      for (let i = 0; i < n; i++) yield name + i;
    } finally {
      log.push(name);
    }
  }
  const cases = [
    // [owned mask, argument lengths, rows read (-1 = all), closed in order]
    // The first source ends on its own, then the zip closes the others.
    [0b011, [3, 3], -1, ["a", "b"]],
    [0b111, [5, 2, 5], -1, ["b", "c", "a"]],
    [0b101, [5, 5, 5], -1, ["a", "c"]],
    [0b000, [5, 5], -1, ["a"]],
    // A loop over the zip left early.
    [0b011, [5, 5], 1, ["b", "a"]],
    [0b010, [5, 5], 2, ["b"]],
  ];
  for (const [owned, lengths, wanted, closed] of cases) {
    let rows = wanted;
    log.length = 0;
    const gens = lengths.map((n, i) => gen("abc"[i], n));
    const z = rt.__pyZipOwned(owned, ...gens);
    if (rows < 0) {
      [...z];
    } else {
      for (const _ of z) if (rows-- <= 1) break;
    }
    assert.deepEqual(log, closed, `owned ${owned.toString(2)} lengths ${lengths}`);
  }
  // What the zip does not own goes on where the zip stopped.
  const held = gen("h", 4);
  assert.deepEqual([...rt.__pyZipOwned(0b10, held, gen("o", 2))], [tup(["h0", "o0"]), tup(["h1", "o1"])]);
  assert.equal(held.next().value, "h3");
  // An error from one source closes the others too.
  log.length = 0;
  function* boom() {
    yield 1;
    throw new rt.ValueError("boom");
  }
  const z = rt.__pyZipOwned(0b11, boom(), gen("x", 5));
  throwsPy(() => [...z], "ValueError", "boom");
  assert.deepEqual(log, ["x"]);
  throwsPy(() => [...rt.__pyZipOwned(0b11, gen("s", 1), gen("t", 3), { strict: true })], "ValueError",
    "zip() argument 2 is longer than argument 1");
  assert.deepEqual(log, ["x", "s", "t"]);
});

test("enumerate, zip, map, reversed", () => {
  const e = [...rt.pyEnumerate(["a", "b"], { start: 1 })];
  assert.deepEqual(e, [tup([1, "a"]), tup([2, "b"])]);
  assert.ok(e[0].__pytuple__);
  assert.deepEqual([...rt.pyEnumerate(new PyDict([["k", 1]]))], [tup([0, "k"])]);
  assert.deepEqual([...rt.pyEnumerate({ a: 1, b: 2 }, 2n)], [tup([2n, "a"]), tup([3n, "b"])]);
  assert.throws(() => rt.pyEnumerate(null), { name: "TypeError", message: "'NoneType' object is not iterable" });
  assert.deepEqual([...rt.pyReversed({ a: 1, b: 2 })], ["b", "a"]);
  assert.deepEqual([...rt.pyReversed(new PyDict([[1, 2], [3, 4]]))], [3, 1]);
  assert.deepEqual([...rt.pyZip([1, 2], "ab", { x: 1, y: 2 })], [tup([1, "a", "x"]), tup([2, "b", "y"])]);
  assert.deepEqual([...rt.pyZip()], []);
  throwsPy(() => [...rt.pyZip([1, 2], [1], { strict: true })], "ValueError", "zip() argument 2 is shorter than argument 1");
  throwsPy(() => [...rt.pyZip([1], [1, 2], { strict: true })], "ValueError", "zip() argument 2 is longer than argument 1");
  throwsPy(() => [...rt.pyZip([1], [1], [1, 2], { strict: true })], "ValueError", "zip() argument 3 is longer than arguments 1-2");
  throwsPy(() => [...rt.pyZip([1, 2], [1, 2], [1], { strict: 1 })], "ValueError", "zip() argument 3 is shorter than arguments 1-2");
  throwsPy(() => [...rt.pyZip(null)], "TypeError", "'NoneType' object is not iterable");
  throwsPy(() => [...rt.pyZip(rt.__pyF(1))], "TypeError", "'float' object is not iterable");
  // map passes exactly one argument per iterable and stops at the shortest.
  assert.deepEqual([...rt.pyMap((...a) => a.length, [7, 8])], [1, 1]);
  assert.deepEqual([...rt.pyMap((a, b) => a + b, [1, 2, 3], [10, 20])], [11, 22]);
  throwsPy(() => rt.pyMap((x) => x, null), "TypeError", "'NoneType' object is not iterable");
  assert.deepEqual([...rt.pyReversed("a😀b")], ["b", "😀", "a"]);
  const xs = [1, 2];
  assert.deepEqual([...rt.pyReversed(xs)], [2, 1]);
  assert.deepEqual(xs, [1, 2]);
});

test("reversed gives an iterator that reads one item per step", () => {
  // A list read from the end as it is at each step: a position past its
  // end ends the walk, and one added past the start is not seen.
  const xs = [1, 2, 3, 4];
  const r = rt.pyReversed(xs);
  assert.equal(rt.pyNext(r), 4);
  xs.length = 3;
  assert.deepEqual([...r], [3, 2, 1]);
  assert.equal(rt.pyNext(r, "end"), "end");
  const cut = [1, 2, 3, 4];
  const c = rt.pyReversed(cut);
  rt.pyNext(c);
  cut.length = 2;
  assert.deepEqual([...c], []);
  const grow = [1, 2];
  const g = rt.pyReversed(grow);
  grow.push(3);
  assert.deepEqual([...g], [2, 1]);
  // Each kind names its own type, as the iterators of the builtins do.
  const names = [[[1], "list_reverseiterator"], [rt.pyTuple(1), "reversed"], ["ab", "reversed"],
    [new PyDict([[1, 2]]), "dict_reversekeyiterator"], [{ a: 1 }, "dict_reversekeyiterator"]];
  for (const [v, name] of names) assert.equal(rt.__pyTypeName(rt.pyReversed(v)), name);
  throwsPy(() => rt.pyLen(rt.pyReversed([1])), "TypeError", "object of type 'list_reverseiterator' has no len()");
  // A dict whose size changes raises at the next step.
  const d = new PyDict([[1, 2], [3, 4]]);
  const dr = rt.pyReversed(d);
  assert.equal(rt.pyNext(dr), 3);
  rt.pySetItem(d, 5, 6);
  throwsPy(() => rt.pyNext(dr), "RuntimeError", "dictionary changed size during iteration");
  // A plain-object dict: a removed key raises at once, an added one at the end.
  const o = { a: 1, b: 2, c: 3 };
  const or = rt.pyReversed(o);
  assert.equal(rt.pyNext(or), "c");
  delete o.b;
  throwsPy(() => rt.pyNext(or), "RuntimeError", "dictionary changed size during iteration");
  assert.equal(rt.pyNext(or, "end"), "end");
  const grown = { a: 1 };
  const gr = rt.pyReversed(grown);
  grown.z = 2;
  assert.equal(rt.pyNext(gr), "a");
  throwsPy(() => rt.pyNext(gr), "RuntimeError", "dictionary changed size during iteration");
  // A sequence class: its __len__ is asked once, at the call; __getitem__
  // per step, and an IndexError ends the walk.
  const asked = [];
  const seq = instanceWith({
    __len__: () => 3,
    __getitem__: (i) => {
      asked.push(i);
      if (i === 1) throw new rt.IndexError(i);
      return i * 10;
    },
  });
  const sr = rt.pyReversed(seq);
  assert.deepEqual(asked, []);
  assert.equal(rt.pyNext(sr), 20);
  assert.deepEqual([...sr], []);
  assert.deepEqual(asked, [2, 1]);
});

test("sorted and list.sort: stable both ways, key called once per item", () => {
  const rows = [tup([2, "b"]), tup([1, "a"]), tup([2, "a"])];
  const byFirst = { key: (t) => t[0], reverse: true };
  assert.deepEqual(rt.pySorted(rows, byFirst), [tup([2, "b"]), tup([2, "a"]), tup([1, "a"])]);
  assert.deepEqual(rt.pySorted(rows), [tup([1, "a"]), tup([2, "a"]), tup([2, "b"])]);
  let calls = 0;
  rt.pySorted([3, 1, 2, 5, 4], { key: (x) => (calls++, -x) });
  assert.equal(calls, 5);
  assert.deepEqual(rt.pySorted(new PyDict([["b", 1], ["a", 2]])), ["a", "b"]);
  throwsPy(() => rt.pySorted([1, "a"]), "TypeError", "'<' not supported between instances of 'str' and 'int'");
  const xs = [3, 1, 2];
  assert.equal(rt.pyListSort(xs, { reverse: true }), undefined);
  assert.deepEqual(xs, [3, 2, 1]);
  const mixed = [2, "a", 1];
  assert.throws(() => rt.pyListSort(mixed));
  assert.deepEqual(mixed, [2, "a", 1]);
});

test("seq, forIter, iter, next", () => {
  assert.deepEqual(rt.pySeq("ab"), ["a", "b"]);
  assert.deepEqual(rt.pySeq("a😀"), ["a", "😀"]);
  assert.deepEqual(rt.pySeq({ a: 1 }), ["a"]);
  assert.deepEqual(rt.pySeq(new PyDict([[1, 2]])), [1]);
  const arr = [1];
  assert.equal(rt.pySeq(arr), arr);
  throwsPy(() => rt.pySeq(5), "TypeError", "'int' object is not iterable");
  throwsPy(() => rt.pyForIter(rt.__pyF(1)), "TypeError", "'float' object is not iterable");
  assert.deepEqual([...rt.pyForIter(new PyDict([[1, 2]]))], [1]);
  assert.throws(() => rt.pyIter(5), { name: "TypeError", message: "'int' object is not iterable" });
  const custom = instanceWith({ __iter__: () => "it" });
  assert.equal(rt.pyIter(custom), "it");
  function* g() {
    yield 1;
    return 9;
  }
  const it = g();
  assert.equal(rt.pyNext(it), 1);
  assert.throws(() => rt.pyNext(it), (e) => e.name === "StopIteration" && e.value === 9);
  assert.equal(rt.pyNext(g()[Symbol.iterator](), 0), 1);
  const done = g();
  done.next();
  done.next();
  assert.equal(rt.pyNext(done, "dflt"), "dflt");
  assert.throws(() => rt.pyNext(done), (e) => e.name === "StopIteration" && e.value === null);
  assert.throws(() => rt.pyNext([1]), { name: "TypeError", message: "'list' object is not an iterator" });
});

test("an instance without __iter__ or __getitem__ is not iterable; a host object keeps its walk", () => {
  class Account extends rt.PyObject {
    static __name__ = "Account";
    __init__() {
      this.owner = "ann";
      this.length = 2;
    }
  }
  rt.__pyClass(Account, []);
  const a = new Account();
  const refused = "'Account' object is not iterable";
  for (const walk of [rt.pySeq, rt.pyForIter, rt.pyListOf, rt.pySetOf, rt.pyDict, rt.pySorted, rt.pyEnumerate, rt.pyZip]) {
    throwsPy(() => [...walk(a)], "TypeError", refused);
  }
  throwsPy(() => rt.pySeq(a, true).map((x) => x), "TypeError", refused);
  throwsPy(() => rt.pyLen(a), "TypeError", "object of type 'Account' has no len()");
  throwsPy(() => rt.pyReversed(a), "TypeError", "'Account' object is not reversible");
  throwsPy(() => rt.pyStrJoin(",", a), "TypeError", "can only join an iterable");
  throwsPy(() => rt.pyDict(null), "TypeError", "'NoneType' object is not iterable");
  // A host object the program was handed (parsed data, an npm module's
  // record) is still walked by its own keys.
  class Record {
    constructor() {
      this.id = 1;
      this.name = "x";
    }
  }
  assert.deepEqual(rt.pySeq(new Record()), ["id", "name"]);
  assert.deepEqual([...rt.pyForIter(new Record())], ["id", "name"]);
  assert.equal(rt.pyStrJoin(",", new Record()), "id,name");
  assert.deepEqual(rt.pyDict({ k: 1 }), { k: 1 });
});

test("loops over dicts and sets raise when the body changes their size", () => {
  // Walk `it`, calling `body` after each value; the visited values, then
  // the error message or "ok".
  const walk = (it, body) => {
    const seen = [];
    try {
      for (const v of it) {
        seen.push(v);
        body(v);
      }
      seen.push("ok");
    } catch (e) {
      if (e.name !== "RuntimeError") throw e;
      seen.push(e.message);
    }
    return seen;
  };
  const DICT = "dictionary changed size during iteration";
  const SET = "Set changed size during iteration";
  const plain = () => ({ a: 1, b: 2, c: 3 });
  const map = () => new PyDict([["a", 1], ["b", 2], ["c", 3]]);
  const rows = [
    // [dict maker, how it is walked, body, expected]
    [plain, (d) => rt.pyForIter(d), (d) => (k) => delete d[k], ["a", DICT]],
    // Another key deleted: raised at most one step late.
    [plain, (d) => rt.pyForIter(d), (d) => (k) => k === "a" && delete d.b, ["a", "b", DICT]],
    // A key added to a plain-object dict is seen when the walk ends.
    [plain, (d) => rt.pyForIter(d), (d) => (k) => (d[k + k] = 0), ["a", "b", "c", DICT]],
    [plain, (d) => rt.pyDictValuesView(d), (d) => (v) => v === 3 && delete d.a, [1, 2, 3, DICT]],
    [plain, (d) => rt.pyDictItemsView(d), (d) => (kv) => (d[kv[0]] = 9), [tup(["a", 1]), tup(["b", 2]), tup(["c", 3]), "ok"]],
    [map, (d) => rt.pyForIter(d), (d) => (k) => d.set(k + k, 0), ["a", DICT]],
    [map, (d) => rt.pyDictItemsView(d), (d) => () => d.delete("c"), [tup(["a", 1]), DICT]],
    [map, (d) => rt.pyDictKeysView(d), (d) => (k) => d.set(k, 5), ["a", "b", "c", "ok"]],
  ];
  for (const [make, iterOf, body, want] of rows) {
    const d = make();
    assert.deepEqual(walk(iterOf(d), body(d)), want, String(body));
  }
  const s = new rt.PySet([1, 2]);
  assert.deepEqual(walk(rt.pyForIter(s), (x) => s.add(x + 10)), [1, SET]);
  const same = new rt.PySet([1, 2]);
  assert.deepEqual(walk(rt.pyForIter(same), (x) => same.add(x)), [1, 2, "ok"]);
  // A frozenset cannot change; its loop is the plain walk.
  const f = rt.pyFrozensetOf([1]);
  assert.equal(rt.pyForIter(f), f);
  // A loop that breaks after the change never takes another step.
  const d = plain();
  for (const k of rt.pyForIter(d)) {
    d[k + "!"] = 1;
    break;
  }
  assert.deepEqual(Object.keys(d), ["a", "b", "c", "a!"]);
});

test("a comprehension's live source: the walk's checks, the filter and the element in step", () => {
  const DICT = "dictionary changed size during iteration";
  const raises = (f) => {
    try {
      return f();
    } catch (e) {
      if (e.name !== "RuntimeError") throw e;
      return e.message;
    }
  };
  const m = new PyDict([["a", 1], ["b", 2]]);
  assert.equal(raises(() => rt.pySeq(m, true).map((k) => m.set(k + k, 0))), DICT);
  const o = { a: 1, b: 2 };
  assert.equal(raises(() => rt.pySeq(o, true).filter((k) => k === "b").map((k) => delete o[k])), DICT);
  const s = new rt.PySet([1, 2]);
  assert.equal(raises(() => rt.pySeq(s, true).map((v) => s.delete(v))), "Set changed size during iteration");
  // A generator expression's source.
  const g = new PyDict([["a", 1], ["b", 2]]);
  assert.equal(raises(() => {
    for (const k of rt.__pyEagerIter(g)) g.delete(k);
  }), DICT);
  // Unchanged sizes; an array is its own source; the snapshot without `live`.
  assert.deepEqual(rt.pySeq(new PyDict([["a", 1]]), true).map((k) => k + "!"), ["a!"]);
  const xs = [1, 2];
  assert.equal(rt.pySeq(xs, true), xs);
  assert.deepEqual(rt.pySeq(m), ["a", "b", "aa"]);
  // Condition and element are evaluated item by item, as the source yields.
  const log = [];
  function* gen() {
    for (const i of [1, 2, 3]) {
      log.push("yield " + i);
      yield i;
    }
  }
  const out = rt.pySeq(gen(), true).filter((i) => (log.push("test " + i), i !== 2)).map((i) => (log.push("map " + i), i * 10));
  assert.deepEqual(out, [10, 30]);
  assert.deepEqual(log, ["yield 1", "test 1", "map 1", "yield 2", "test 2", "yield 3", "test 3", "map 3"]);
});

test("generator methods and the eager/async bridges", async () => {
  const log = [];
  function* g() {
    try {
      const x = yield 1;
      log.push(x);
      yield 2;
    } catch (e) {
      log.push("caught " + e);
      yield 3;
    } finally {
      log.push("finally");
    }
  }
  const a = g();
  a.next();
  assert.equal(rt.pyGenSend(a, "sent"), 2);
  assert.throws(() => rt.pyGenSend(a, null), (e) => e.name === "StopIteration");
  const b = g();
  b.next();
  // A class is raised as an instance made from the value.
  assert.equal(rt.pyGenThrow(b, rt.ValueError, "boom"), 3);
  assert.equal(rt.pyGenClose(b), null);
  assert.deepEqual(log, ["sent", "finally", "caught ValueError: boom", "finally"]);
  throwsPy(() => rt.pyGenSend(5, 1), "AttributeError", "'int' object has no attribute 'send'");
  throwsPy(() => rt.pyGenClose({}), "AttributeError", "'dict' object has no attribute 'close'");
  // Wrong argument counts and values are refused before the generator runs.
  const c = g();
  c.next();
  for (const [call, message] of [
    [() => rt.pyGenSend(c), "generator.send() takes exactly one argument (0 given)"],
    [() => rt.pyGenSend(c, 1, 2), "generator.send() takes exactly one argument (2 given)"],
    [() => rt.pyGenClose(c, 1), "generator.close() takes no arguments (1 given)"],
    [() => rt.pyGenThrow(c), "throw expected at least 1 argument, got 0"],
    [() => rt.pyGenThrow(c, rt.ValueError, 1, null, 2), "throw expected at most 3 arguments, got 4"],
    [() => rt.pyGenThrow(c, "boom"), "exceptions must be classes or instances deriving from BaseException, not str"],
    [() => rt.pyGenThrow(c, new rt.ValueError("x"), "y"), "instance exception may not have a separate value"],
    [() => rt.pyGenThrow(c, rt.ValueError, "x", 5), "throw() third argument must be a traceback object"],
  ]) {
    throwsPy(call, "TypeError", message);
  }
  assert.equal(rt.pyGenSend(c, "still running"), 2);
  // Another object's methods get every argument.
  const other = { send: (...a) => a.length, close: (...a) => a, throw: (...a) => a.join("+") };
  assert.equal(rt.pyGenSend(other, 1, 2, 3), 3);
  assert.deepEqual(rt.pyGenClose(other, "x"), ["x"]);
  assert.equal(rt.pyGenThrow(other, "a", "b"), "a+b");

  let made = 0;
  const src = { [Symbol.iterator]() { made++; return [1, 2, 3][Symbol.iterator](); } };
  const eager = rt.__pyEagerIter(src);
  assert.equal(made, 1);
  const it = eager[Symbol.iterator]();
  it.next();
  assert.deepEqual([...eager], [2, 3]);

  class Counter {
    constructor() { this.n = 0; }
    __aiter__() { return this; }
    async __anext__() {
      if (this.n >= 2) throw Object.assign(new Error(), { name: "StopAsyncIteration" });
      return this.n++;
    }
  }
  const got = [];
  for await (const v of rt.__pyAsyncIter(new Counter())) got.push(v);
  assert.deepEqual(got, [0, 1]);
  const got2 = [];
  for await (const v of rt.__pyEagerAIter(new Counter())) got2.push(v);
  assert.deepEqual(got2, [0, 1]);
  throwsPy(() => rt.__pyAsyncIter(null), "TypeError", "'NoneType' object is not an async iterable");
});

test("min and max", () => {
  assert.equal(rt.pyMax(1, 3, 2), 3);
  assert.equal(rt.pyMax([], { __proto__: null, default: 5 }), 5);
  assert.equal(rt.pyMax([], { __proto__: null, default: undefined }), undefined);
  const ones = [tup([1]), tup([1])];
  assert.equal(rt.pyMin([3, ones[0], ones[1]].slice(1), { __proto__: null, key: (t) => t[0] }), ones[0]);
  assert.equal(rt.pyMin([3, 1, 1], { __proto__: null, key: (x) => x }), 1);
  assert.equal(rt.pyMax("abc"), "c");
  assert.equal(rt.pyMin({ b: 1, a: 2 }), "a");
  let calls = 0;
  rt.pyMax([1, 2, 3], { __proto__: null, key: (x) => (calls++, x) });
  assert.equal(calls, 3);
  throwsPy(() => rt.pyMax(), "TypeError", "max expected at least 1 argument, got 0");
  throwsPy(() => rt.pyMin([]), "ValueError", "min() arg is an empty sequence");
  throwsPy(() => rt.pyMin(1, 2, { __proto__: null, default: 0 }), "TypeError",
    "Cannot specify a default for min() with multiple positional arguments");
});

test("round: half to even, exact decimal rounding, ints stay ints", () => {
  const eq = (v, want) => {
    if (typeof want === "object") {
      assert.equal(v.__pyfloat__, true);
      assert.equal(v.valueOf(), want.f);
    } else {
      assert.equal(v, want);
    }
  };
  const rows = [
    [[2.5], 2], [[3.5], 4], [[-0.5], 0], [[-1.5], -2], [[0.49999999999999994], 0],
    [[0.05, 1], 0.1], [[2.675, 2], 2.67], [[1.0000000000000002, 15], { f: 1 }],
    [[1234, -2], 1200], [[1250, -2], 1200], [[1350, -2], 1400], [[5, 2], 5],
    [[rt.__pyF(3), 0], { f: 3 }], [[true], 1], [[1e300], BigInt(1e300)],
    [[10n ** 30n, -31], 0], [[15n * 10n ** 20n, -21], 2n * 10n ** 21n], [[25n, -1], 20],
    [[1.5, 2000n], 1.5], [[123.456, -1000n], { f: 0 }], [[Infinity, 2], Infinity],
  ];
  for (const [args, want] of rows) eq(rt.pyRound(...args), want);
  assert.ok(Object.is(rt.pyRound(-0.5), 0));
  throwsPy(() => rt.pyRound(NaN), "ValueError", "cannot convert float NaN to integer");
  throwsPy(() => rt.pyRound(-Infinity), "OverflowError", "cannot convert float infinity to integer");
  throwsPy(() => rt.pyRound(1.7976931348623157e308, -308), "OverflowError", "rounded value too large to represent");
  throwsPy(() => rt.pyRound("1"), "TypeError", "type str doesn't define __round__ method");
  throwsPy(() => rt.pyRound(null, 2), "TypeError", "type NoneType doesn't define __round__ method");
  throwsPy(() => rt.pyRound(1.5, 1.5), "TypeError", "'float' object cannot be interpreted as an integer");
});

test("chr, ord, bin, hex, oct", () => {
  assert.equal(rt.pyChr(0x1f600), "😀");
  assert.equal(rt.pyChr(true), "\u0001");
  throwsPy(() => rt.pyChr(0x110000), "ValueError", "chr() arg not in range(0x110000)");
  throwsPy(() => rt.pyChr(-1), "ValueError", "chr() arg not in range(0x110000)");
  throwsPy(() => rt.pyChr(2n ** 80n), "ValueError", "chr() arg not in range(0x110000)");
  assert.equal(rt.pyOrd("😀"), 0x1f600);
  throwsPy(() => rt.pyOrd("ab"), "TypeError", "ord() expected a character, but string of length 2 found");
  throwsPy(() => rt.pyOrd(""), "TypeError", "ord() expected a character, but string of length 0 found");
  throwsPy(() => rt.pyOrd(5), "TypeError", "ord() expected string of length 1");
  assert.equal(rt.pyHex(-255), "-0xff");
  assert.equal(rt.pyBin(5), "0b101");
  assert.equal(rt.pyOct(2n ** 64n), "0o2000000000000000000000");
  assert.equal(rt.pyHex(0), "0x0");
  // A bool is an int here, as in CPython.
  assert.deepEqual([rt.pyBin(true), rt.pyHex(true), rt.pyOct(false)], ["0b1", "0x1", "0o0"]);
  for (const [fn, name] of [[rt.pyBin, "bin"], [rt.pyHex, "hex"], [rt.pyOct, "oct"]]) {
    for (const bad of [1.5, rt.__pyF(2), "1"]) {
      throwsPy(() => fn(bad), "TypeError", `${name}() argument can't be interpreted as an integer`);
    }
  }
});
