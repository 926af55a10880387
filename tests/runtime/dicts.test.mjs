// Dicts, sets, the key model and the container method helpers.
import test from "node:test";
import assert from "node:assert/strict";
import { rt } from "./lib/harness.mjs";
import { throwsPy } from "./lib/py_assert.mjs";

const { PyDict, PySet, __pyMarkTuple: tup } = rt;

test("key model: True, 1 and 1.0 meet; the first inserted key is kept", () => {
  const d = new PyDict();
  d.set(true, "a");
  d.set(1, "b");
  assert.equal(d.size, 1);
  assert.deepEqual([...d.keys()], [true]);
  assert.equal(d.get(1), "b");
  assert.equal(d.get(rt.__pyF(1)), "b");
  const s = new PySet([1, true, rt.__pyF(1)]);
  assert.deepEqual([...s], [1]);
  assert.deepEqual([...new PySet([true, 1])], [true]);
  // Deleting forgets the recorded form; clearing forgets all.
  d.delete(1);
  d.set(1, "c");
  assert.deepEqual([...d.keys()], [1]);
});

test("key model: tuples by content, BigInts by value, unhashable containers", () => {
  const d = new PyDict();
  d.set(tup([1, "a"]), 1);
  assert.ok(d.has(tup([rt.__pyF(1), "a"])));
  assert.ok(d.has(tup([true, "a"])));
  assert.ok(!d.has(tup(["1", 1])));
  d.set(tup([1, "1"]), 2);
  assert.equal(d.size, 2);
  d.set(2n ** 53n, "big");
  assert.equal(d.get(2 ** 53), "big");
  d.set(2n ** 53n + 1n, "big+1");
  assert.equal(d.get(2 ** 53), "big");
  class Point {}
  const obj = new Point();
  d.set(tup([obj]), "o");
  assert.equal(d.get(tup([obj])), "o");
  assert.equal(d.get(tup([new Point()])), undefined);
  for (const [key, name] of [[[1], "list"], [new Set(), "set"], [new Map(), "dict"], [{}, "dict"],
    [tup([1, [2]]), "list"]]) {
    throwsPy(() => new PyDict().set(key, 1), "TypeError", `unhashable type: '${name}'`);
  }
  // A dict keeps insertion order when a key is re-assigned.
  const o = new PyDict([["x", 1], ["y", 2]]);
  o.set("x", 3);
  assert.deepEqual([...o.entries()], [["x", 3], ["y", 2]]);
});

test("key model: a pair of small ints meets its equals in every item form", () => {
  // Items given as a BigInt, a whole float box, a bool or -0 name the same
  // pair; one past the 16-bit edge does not meet its neighbour.
  const forms = (n) => [n, BigInt(n), rt.__pyF(n), ...(n === 0 || n === 1 ? [n === 1] : []), ...(n === 0 ? [-0] : [])];
  for (const [a, b] of [[0, 1], [-1, -1], [-32768, 32767], [32768, -32769], [2 ** 40, 3]]) {
    const d = new PyDict();
    const s = new PySet();
    d.set(tup([a, b]), "v");
    s.add(tup([a, b]));
    for (const x of forms(a)) {
      for (const y of forms(b)) {
        const probe = tup([x, y]);
        assert.equal(d.get(probe), "v", `${a}, ${b} as ${typeof x}, ${typeof y}`);
        assert.ok(s.has(probe));
        assert.equal(rt.__pyIn2(x, y, d), true);
      }
    }
    assert.equal(d.get(tup([a + 1, b])), undefined);
    assert.ok(!s.has(tup([a, b, 0])));
    // Removed by an equal tuple of another form, then stored again.
    assert.ok(d.delete(tup([rt.__pyF(a), BigInt(b)])));
    assert.ok(!d.has(tup([a, b])));
    d.set(tup([BigInt(a), b]), "w");
    assert.equal(d.get(tup([a, b])), "w");
    assert.equal(typeof [...d.keys()][0][0], "bigint");
  }
  // Triples meet across item forms on both sides of the 10-bit edge.
  for (const key of [[0, -1, 1], [-512, 511, 0], [512, 0, -513]]) {
    const d = new PyDict();
    d.set(tup(key), "t");
    const probe = tup([BigInt(key[0]), rt.__pyF(key[1]), key[2] === 1 ? true : key[2]]);
    assert.equal(d.get(probe), "t", String(key));
    assert.ok(d.delete(probe));
    assert.equal(d.size, 0);
    assert.ok(!d.has(tup(key)));
  }
});

test("PyDict and PySet iteration shapes", () => {
  const d = new PyDict(new Map([[true, 1], ["k", 2]]));
  assert.deepEqual([...d], [true, "k"]);
  const seen = [];
  d.forEach(function (v, k, m) {
    seen.push([this.tag, v, k, m === d]);
  }, { tag: "t" });
  assert.deepEqual(seen, [["t", 1, true, true], ["t", 2, "k", true]]);
  assert.deepEqual([...new PyDict({ a: 1 }).entries()], [["a", 1]]);
  const s = new PySet([tup([1, 2]), true]);
  assert.deepEqual([...s.entries()].map((p) => p[0] === p[1]), [true, true]);
  assert.equal(rt.pyFrozensetOf([1]).__pyfrozen__, true);
  assert.ok(!Object.keys(rt.pyFrozensetOf([1])).includes("__pyfrozen__"));
  assert.equal(rt.pySetOf().size, 0);
  assert.deepEqual([...rt.pySetOf({ a: 1, b: 2 })], ["a", "b"]);
});

test("pyDict: plain object for string keys, PyDict otherwise, CPython's messages", () => {
  const a = rt.pyDict([tup(["a", 1]), tup(["b", 2])]);
  assert.equal(Object.getPrototypeOf(a), Object.prototype);
  assert.deepEqual(a, { a: 1, b: 2 });
  assert.ok(rt.pyDict([tup([1, "x"])]) instanceof PyDict);
  assert.deepEqual(rt.pyDict(["ab", "cd"]), { a: "b", c: "d" });
  throwsPy(() => rt.pyDict(["abc"]), "ValueError", "dictionary update sequence element #0 has length 3; 2 is required");
  throwsPy(() => rt.pyDict([tup(["a", 1]), 5]), "TypeError", "cannot convert dictionary update sequence element #1 to a sequence");
  throwsPy(() => rt.pyDict(5), "TypeError", "'int' object is not iterable");
  assert.deepEqual(rt.pyDict({ x: 1 }, { y: 2 }), { x: 1, y: 2 });
  throwsPy(() => rt.pyDict(null, new Map([[1, 2]])), "TypeError", "keywords must be strings");
  const p = rt.pyDict([tup(["__proto__", 1])]);
  assert.equal(Object.getPrototypeOf(p), Object.prototype);
  assert.deepEqual(Object.keys(p), ["__proto__"]);
});

test("__proto__ keys are own data properties everywhere a plain dict is written", () => {
  const d = {};
  rt.__pyDictWrite(d, "__proto__", { evil: 1 });
  assert.equal(Object.getPrototypeOf(d), Object.prototype);
  assert.deepEqual(rt.pyDictGet(d, "__proto__"), { evil: 1 });
  assert.equal(d.evil, undefined);
  const e = {};
  rt.pySetItem(e, "__proto__", 5);
  rt.pyUpdate(e, [tup(["__proto__", 6])]);
  assert.equal(Object.getPrototypeOf(e), Object.prototype);
  assert.equal(rt.pyDictSetdefault({}, "__proto__", 1), 1);
  const m = rt.pyDictMerge({ a: 1 }, JSON.parse('{"__proto__": {"x": 1}}'));
  assert.deepEqual(Object.keys(m), ["a", "__proto__"]);
  assert.equal(m.x, undefined);
});

test("__pyPropKey converts a key object exactly once", () => {
  let calls = 0;
  const k = { toString: () => (calls++, "k") };
  assert.equal(rt.__pyPropKey(k), "k");
  assert.equal(calls, 1);
  const sym = Symbol("s");
  assert.equal(rt.__pyPropKey({ [Symbol.toPrimitive]: () => sym }), sym);
  assert.equal(rt.__pyPropKey(1), "1");
  const o = { a: 1, [sym]: 2 };
  Object.defineProperty(o, Symbol("hidden"), { value: 3, enumerable: false });
  assert.deepEqual(rt.__pyOwnKeys(o), ["a", sym]);
});

test("a dict written as a plain object refuses unhashable keys as any dict does", () => {
  // As a property name a list would be its text: ["a"] would find "a".
  const d = { a: 1 };
  class Pt {}
  Pt.prototype.__hash__ = null;
  const keys = [[["a"], "list"], [new Set(["a"]), "set"], [{ a: 1 }, "dict"], [new PyDict(), "dict"]];
  const uses = [
    (k) => rt.pyGetItem(d, k),
    (k) => rt.pyContains(d, k),
    (k) => rt.pyDictGet(d, k, 0),
    (k) => rt.pySetItem(d, k, 2),
  ];
  for (const [key, name] of keys) {
    for (const use of uses) {
      assert.throws(() => use(key), { name: "TypeError", message: `unhashable type: '${name}'` });
    }
  }
  assert.throws(() => rt.pyGetItem(d, new Pt()), { name: "TypeError" });
  assert.deepEqual(Object.keys(d), ["a"]);
  assert.equal(rt.pyGetItem(d, "a"), 1);
});

test("dict method helpers over Maps, plain objects and receivers with own methods", () => {
  const m = new PyDict([["a", 1], [true, 2]]);
  const o = { a: 1, b: 2 };
  assert.deepEqual(rt.pyDictKeys(m), ["a", true]);
  assert.deepEqual(rt.pyDictKeys(o), ["a", "b"]);
  assert.deepEqual(rt.pyDictValues(o), [1, 2]);
  const items = rt.pyDictItems(m);
  assert.deepEqual(items, [tup(["a", 1]), tup([true, 2])]);
  assert.ok(items.every((t) => t.__pytuple__ === true));
  assert.deepEqual(rt.pyDictItems(o), [tup(["a", 1]), tup(["b", 2])]);
  assert.equal(rt.pyDictItems(new (class { items() { return "own"; } })()), "own");
  throwsPy(() => rt.pyDictKeys(null), "TypeError", "'NoneType' object is not iterable");
  assert.equal(rt.pyDictGet(m, 1), 2);
  assert.equal(rt.pyDictGet(o, "z", 0), 0);
  throwsPy(() => rt.pyDictGet(null, "z", 7), "AttributeError", "'NoneType' object has no attribute 'get'");
  const counter = new (class { get() { return null; } })();
  assert.equal(rt.pyDictGet(counter, "k", 3), 3);
  assert.equal(rt.pyDictGet(counter, "k"), null);
  assert.equal(rt.pyDictSetdefault(m, "n", 5), 5);
  assert.equal(rt.pyDictSetdefault(m, "n", 6), 5);
  assert.deepEqual(rt.pyDictPopitem(m), tup(["n", 5]));
  assert.deepEqual(rt.pyDictPopitem(o), tup(["b", 2]));
  throwsPy(() => rt.pyDictPopitem({}), "KeyError", "'popitem(): dictionary is empty'");
  const merged = rt.pyDictMerge({ a: 1 }, null, new PyDict([[1, "x"]]), { a: 2 });
  assert.ok(merged instanceof PyDict);
  assert.deepEqual([...merged.entries()], [["a", 2], [1, "x"]]);
});

test("pyUpdate and pyPop rules", () => {
  const d = {};
  rt.pyUpdate(d, [["k", "v"]]);
  assert.deepEqual(d, { k: "v" });
  throwsPy(() => rt.pyUpdate(d, [["k"]]), "ValueError", "dictionary update sequence element #0 has length 1; 2 is required");
  throwsPy(() => rt.pyUpdate({}, [["a", 1], 5]), "TypeError", "cannot convert dictionary update sequence element #1 to a sequence");
  throwsPy(() => rt.pyUpdate({}, "ab"), "ValueError", "dictionary update sequence element #0 has length 1; 2 is required");
  rt.pyUpdate(d, ["xy"]);
  assert.equal(d.x, "y");
  const m = new PyDict();
  rt.pyUpdate(m, { a: 1 }, new Map([[2, 3]]));
  assert.deepEqual([...m.entries()], [["a", 1], [2, 3]]);
  const s = new PySet([1]);
  rt.pyUpdate(s, [2], "ab");
  assert.deepEqual([...s], [1, 2, "a", "b"]);
  throwsPy(() => rt.pyUpdate(5, {}), "AttributeError", "'int' object has no attribute 'update'");

  throwsPy(() => rt.pyPop([]), "IndexError", "pop from empty list");
  assert.equal(rt.pyPop([1, 2, 3]), 3);
  assert.equal(rt.pyPop([1, 2, 3], 0), 1);
  assert.equal(rt.pyPop([1, 2, 3], true), 2);
  assert.equal(rt.pyPop([1, 2, 3], -3n), 1);
  throwsPy(() => rt.pyPop([1], 2n ** 70n), "IndexError", "pop index out of range");
  throwsPy(() => rt.pyPop([1], 5), "IndexError", "pop index out of range");
  assert.equal(rt.pyPop(new PyDict([["a", 1]]), "b", "dflt"), "dflt");
  throwsPy(() => rt.pyPop(new PyDict(), "b"), "KeyError", "'b'");
  assert.equal(rt.pyPop({ a: 1 }, "a"), 1);
  throwsPy(() => rt.pyPop(new PySet([1]), 1), "TypeError", "set.pop() takes no arguments (1 given)");
  throwsPy(() => rt.pyPop(new PySet()), "KeyError", "'pop from an empty set'");
  assert.equal(rt.pyPop(new PySet([4, 5])), 4);
  throwsPy(() => rt.pyPop(null), "AttributeError", "'NoneType' object has no attribute 'pop'");
  throwsPy(() => rt.pyPop("s"), "AttributeError", "'str' object has no attribute 'pop'");
  throwsPy(() => rt.pyPop(rt.__pyF(1)), "AttributeError", "'float' object has no attribute 'pop'");
});

test("copy, clear and the list methods", () => {
  const s = new PySet([1]);
  const c = rt.pyCopy(s);
  assert.ok(c instanceof PySet && c !== s);
  const d = new PyDict([[1, 2]]);
  assert.ok(rt.pyCopy(d) instanceof PyDict);
  assert.deepEqual(rt.pyCopy({ a: 1 }), { a: 1 });
  throwsPy(() => rt.pyCopy(5), "AttributeError", "'int' object has no attribute 'copy'");
  throwsPy(() => rt.pyCopy(rt.pyTuple(1, 2)), "AttributeError", "'tuple' object has no attribute 'copy'");
  throwsPy(() => rt.pyAppend(rt.pyTuple(1), 2), "AttributeError", "'tuple' object has no attribute 'append'");
  const o = { a: 1 };
  rt.pyClear(o);
  assert.deepEqual(o, {});
  throwsPy(() => rt.pyClear(5), "AttributeError", "'int' object has no attribute 'clear'");

  const xs = [1, 2];
  rt.pyExtend(xs, xs);
  assert.deepEqual(xs, [1, 2, 1, 2]);
  rt.pyInsert(xs, -100, 0);
  rt.pyInsert(xs, 100, 9);
  assert.deepEqual(xs, [0, 1, 2, 1, 2, 9]);
  rt.pyAppend(xs, "z");
  assert.equal(xs.at(-1), "z");
  throwsPy(() => rt.pyAppend("s", 1), "AttributeError", "'str' object has no attribute 'append'");
  throwsPy(() => rt.pyRemove(null, 1), "AttributeError", "'NoneType' object has no attribute 'remove'");
  const ones = [2, 1, 1];
  rt.pyListRemove(ones, true);
  assert.deepEqual(ones, [2, 1]);
  throwsPy(() => rt.pyListRemove([2], true), "ValueError", "list.remove(x): x not in list");
  assert.equal(rt.pyListCount([1, 2, true, "1"], true), 2);
  assert.equal(rt.pyCount([1, true], 1), 2);
  assert.equal(rt.pyIndex([1, 2, 3, 2], 2, 2), 3);
  assert.equal(rt.pyIndex([1, 2, 3], true), 0);
  assert.equal(rt.pyIndex(["a", "b"], "b", -1), 1);
  throwsPy(() => rt.pyIndex(["a"], "b"), "ValueError", "'b' is not in list");
  throwsPy(() => rt.pyIndex([1, 2], 1, 1), "ValueError", "1 is not in list");
  const set = new PySet([1, 2]);
  throwsPy(() => rt.pyRemove(set, 3), "KeyError", "3");
  rt.pyRemove(set, 1);
  rt.pyDiscard(set, 7);
  assert.deepEqual([...set], [2]);
  // Receiver dispatch: an object with its own method keeps its behaviour.
  const deque = { append: (v) => `appended ${v}`, count: (v, a, b) => [v, a, b] };
  assert.equal(rt.pyAppend(deque, 1), "appended 1");
  assert.deepEqual(rt.pyCount(deque, 1, 2, 3), [1, 2, 3]);
});

test("set helpers follow the iterated side's element objects", () => {
  const inter = rt.pySetIntersection(new PySet([1, 2]), [true]);
  assert.deepEqual([...inter], [true]);
  assert.deepEqual([...rt.pySetIntersection(new PySet([1, 2, 3]), new PySet([3, 2]), [2])], [2]);
  assert.deepEqual([...rt.pySetUnion(new PySet([1]), [2], "a")], [1, 2, "a"]);
  assert.deepEqual([...rt.pySetDifference(new PySet([1, 2, 3]), [2], new PySet([3]))], [1]);
  assert.deepEqual([...rt.pySetSymmetricDifference(new PySet([1, 2]), [2, 3])], [1, 3]);
  const s = new PySet([1, 2, 3]);
  rt.pySetIntersectionUpdate(s, [2, 3, 4]);
  assert.deepEqual([...s], [2, 3]);
  rt.pySetDifferenceUpdate(s, [2]);
  assert.deepEqual([...s], [3]);
  rt.pySetSymmetricDifferenceUpdate(s, [3, 4]);
  assert.deepEqual([...s], [4]);
  assert.equal(rt.pySetIsdisjoint(new PySet([1]), [2]), true);
  assert.equal(rt.pySetIssubset(new PySet([1]), [1, 2]), true);
  assert.equal(rt.pySetIssuperset(new PySet([1]), [1, 2]), false);
});
