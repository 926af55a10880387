// Dicts, sets, subscripts, slices, iteration builtins and keyword binding,
// row by row against CPython 3.11.
import { differential } from "./lib/harness.mjs";

// A value class: equal instances are one key, as CPython keys them by
// __hash__ and __eq__. Two tables use it, each on both sides.
const VALUE_CLASS_JS = `class P extends PyObject {
    __init__(x) { this.x = x; }
    __eq__(o) { return o instanceof P && pyEq(this.x, o.x); }
    __hash__() { return pyHash(this.x); }
    __repr__() { return "P(" + pyRepr(this.x) + ")"; }
  }
  __pyClass(P, []);`;
const VALUE_CLASS_PY = `class P:
    def __init__(self, x): self.x = x
    def __eq__(self, o): return isinstance(o, P) and self.x == o.x
    def __hash__(self): return hash(self.x)
    def __repr__(self): return "P(" + repr(self.x) + ")"`;

differential("dict and set semantics and reprs", {
  jsSetup: `return { box: (v) => __pyF(v), t: pyTuple };`,
  rows: [
    ["new PyDict([[true, 'a'], [1, 'b']])", "{True: 'a', 1: 'b'}"],
    ["new PyDict([[1, 'a'], [box(1), 'b'], [true, 'c']])", "{1: 'a', 1.0: 'b', True: 'c'}"],
    ["pySetOf([1, true, box(1)])", "set([1, True, 1.0])"],
    ["pySetOf([true, 1])", "set([True, 1])"],
    ["new PyDict([[t(1, 'a'), 1], [t(box(1), 'a'), 2]])", "{(1, 'a'): 1, (1.0, 'a'): 2}"],
    ["new PyDict([[t(1, '1'), 1], [t('1', 1), 2]])", "{(1, '1'): 1, ('1', 1): 2}"],
    ["new PyDict([[t(1, [2]), 1]])", "{(1, [2]): 1}"],
    ["new PyDict([[[1], 1]])", "{[1]: 1}"],
    ["pySetOf([pySetOf()])", "set([set()])"],
    ["new PyDict([[2n ** 53n, 'a'], [box(2 ** 53), 'b']])", "{2**53: 'a', float(2**53): 'b'}"],
    ["new PyDict([[2n ** 53n + 1n, 'a'], [box(2 ** 53), 'b']])", "{2**53 + 1: 'a', float(2**53): 'b'}"],
    ["pyDict([t('a', 1), t('b', 2)])", "dict([('a', 1), ('b', 2)])"],
    ["pyDict([t(1, 'x')])", "dict([(1, 'x')])"],
    ["pyDict(['ab', 'cd'])", "dict(['ab', 'cd'])"],
    ["pyDict(['abc'])", "dict(['abc'])"],
    ["pyDict([t('a', 1), 5])", "dict([('a', 1), 5])"],
    ["pyDict(5)", "dict(5)"],
    ["pyDict({ a: 1 }, { b: 2 })", "dict({'a': 1}, b=2)"],
    ["pyDictPopitem({})", "{}.popitem()"],
    ["pyDictPopitem(new PyDict([[1, 2], [3, 4]]))", "{1: 2, 3: 4}.popitem()"],
    ["pyDictItems(new PyDict([[true, 1]]))", "list({True: 1}.items())"],
    ["pyDictGet({ a: 1 }, 'b', 0)", "{'a': 1}.get('b', 0)"],
    // A dict: a present key whose value is None, keys equal across types.
    ["pyDictGet(new PyDict([['a', null]]), 'a', 0)", "{'a': None}.get('a', 0)"],
    ["pyDictGet(new PyDict([[1, 'x']]), box(1), 0)", "{1: 'x'}.get(1.0, 0)"],
    ["pyDictGet(new PyDict([[1, 'x']]), true)", "{1: 'x'}.get(True)"],
    ["pyDictGet(new PyDict([[t(1, 'a'), 'x']]), t(box(1), 'a'))", "{(1, 'a'): 'x'}.get((1.0, 'a'))"],
    ["pyDictGet(new PyDict([[2n ** 60n, 'x']]), 2n ** 60n, 0)", "{2**60: 'x'}.get(2**60, 0)"],
    ["pyDictGet(new PyDict(), [1], 0)", "{}.get([1], 0)"],
    ["pyDictMerge({ a: 1 }, new PyDict([[1, 2]]), { a: 3 })", "{**{'a': 1}, **{1: 2}, **{'a': 3}}"],
    ["pyPop([])", "[].pop()"],
    ["pyPop([1, 2, 3], -2)", "[1, 2, 3].pop(-2)"],
    ["pyPop([1, 2, 3], 5)", "[1, 2, 3].pop(5)"],
    ["pyPop(new PyDict([[1, 2]]), 1)", "{1: 2}.pop(1)"],
    ["pyPop(new PyDict(), 'k')", "{}.pop('k')"],
    ["pyPop(new PyDict(), 'k', 'd')", "{}.pop('k', 'd')"],
    ["pyPop(pySetOf(), 1)", "set().pop(1)"],
    ["pyPop(pySetOf())", "set().pop()"],
    ["pyPop(null)", "None.pop()"],
    ["pyCopy(pySetOf([1]))", "set([1]).copy()"],
    ["pyListCount([1, box(1), true, '1'], 1)", "[1, 1.0, True, '1'].count(1)"],
    ["pyListCount([true, false, 1, box(1), 0, true, '1', null], true)", "[True, False, 1, 1.0, 0, True, '1', None].count(True)"],
    ["pyListCount([true, false, 0, box(0), false, 1], false)", "[True, False, 0, 0.0, False, 1].count(False)"],
    ["pyIndex([1, 2, 3, 2], 2, 2)", "[1, 2, 3, 2].index(2, 2)"],
    ["pyIndex([1, 2], 3)", "[1, 2].index(3)"],
    ["pyIndex([1, 2, 3], 1, -2)", "[1, 2, 3].index(1, -2)"],
    ["pyIndex(['a'], 'b')", "['a'].index('b')"],
    ["pyIndex([1.5], NaN)", "[1.5].index(float('nan'))"],
    ["((xs) => [pyListRemove(xs, true), xs])([0, 1, true])", "(lambda xs: [xs.remove(True), xs])([0, 1, True])"],
    ["pyRemove([1, 2], 3)", "[1, 2].remove(3)"],
    ["pyRemove(pySetOf([1]), 2)", "set([1]).remove(2)"],
    ["pySetIntersection(pySetOf([1, 2]), [true])", "{1, 2}.intersection([True])"],
    ["pySetIntersection(pySetOf([1, 2, 3]), pySetOf([2, 3]), [3, 4])", "{1, 2, 3}.intersection({2, 3}, [3, 4])"],
    ["pySetUnion(pySetOf([1]), [2], pySetOf([3]))", "{1}.union([2], {3})"],
    ["pySetDifference(pySetOf([1, 2, 3]), [2], pySetOf([3]))", "{1, 2, 3}.difference([2], {3})"],
    ["pySetSymmetricDifference(pySetOf([1, 2]), [2, 3])", "{1, 2}.symmetric_difference([2, 3])"],
    ["pySetIssubset(pySetOf([1]), [1, 2])", "{1}.issubset([1, 2])"],
    ["pySetIssuperset(pySetOf([1]), [1, 2])", "{1}.issuperset([1, 2])"],
    ["pySetIsdisjoint(pySetOf([1]), [true])", "{1}.isdisjoint([True])"],
    ["pyLen(pyFrozensetOf([1, true, 2]))", "len(frozenset([1, True, 2]))"],
  ],
});

// Every start/stop/step combination of a small grid, on a list and a string.
const bounds = ["null", "-7", "-2", "0", "1", "3", "7"];
const steps = ["null", "1", "2", "-1", "-3"];
const py = (v) => (v === "null" ? "" : v);
const sliceRows = [];
for (const a of bounds) {
  for (const b of bounds) {
    for (const c of steps) {
      sliceRows.push([`pySlice([0, 1, 2, 3, 4], ${a}, ${b}, ${c})`, `[0, 1, 2, 3, 4][${py(a)}:${py(b)}:${py(c)}]`]);
    }
  }
}
for (const [a, b, c] of [["1", "null", "null"], ["null", "null", "-1"], ["-2", "0", "-1"], ["0", "5", "2"]]) {
  sliceRows.push([`pySlice('a\\u00e9\\u{1F600}b\\u4e2d', ${a}, ${b}, ${c})`, `'a\\u00e9\\U0001F600b\\u4e2d'[${py(a)}:${py(b)}:${py(c)}]`]);
  sliceRows.push([`pySlice(pyTuple(1, 2, 3, 4, 5), ${a}, ${b}, ${c})`, `(1, 2, 3, 4, 5)[${py(a)}:${py(b)}:${py(c)}]`]);
}

// hash() of numbers and tuples is CPython's own; frozensets and bytes are
// keys by value; an instance is keyed by its class's __hash__ and __eq__.
differential("hash() and value keys", {
  jsSetup: `${VALUE_CLASS_JS}
  class OnlyEq extends PyObject { __eq__(o) { return true; } }
  __pyClass(OnlyEq, []);
  OnlyEq.__name__ = "OnlyEq";
  return { box: (v) => __pyF(v), t: pyTuple, P, OnlyEq, fs: pyFrozensetOf };`,
  pySetup: `${VALUE_CLASS_PY}
class OnlyEq:
    def __eq__(self, o): return True`,
  rows: [
    ["pyHash(-1)", "hash(-1)"],
    ["pyHash(2n ** 61n - 1n)", "hash(2**61 - 1)"],
    ["pyHash(-(2n ** 64n))", "hash(-2**64)"],
    ["pyHash(2n ** 100n + 7n)", "hash(2**100 + 7)"],
    ["pyHash(0.5)", "hash(0.5)"],
    ["pyHash(-0.1)", "hash(-0.1)"],
    ["pyHash(1e300)", "hash(1e300)"],
    ["pyHash(5e-324)", "hash(5e-324)"],
    ["pyHash(box(3))", "hash(3.0)"],
    ["pyHash(true)", "hash(True)"],
    ["pyHash(Infinity)", "hash(float('inf'))"],
    ["pyHash(t())", "hash(())"],
    ["pyHash(t(1, 2))", "hash((1, 2))"],
    ["pyHash(t(t(1, 2), -1, 0.25))", "hash(((1, 2), -1, 0.25))"],
    ["pyHash(t(true, box(1))) === pyHash(t(1, 1))", "hash((True, 1.0)) == hash((1, 1))"],
    ["pyHash(fs([1, 2])) === pyHash(fs([2, 1]))", "hash(frozenset([1, 2])) == hash(frozenset([2, 1]))"],
    ["pyHash([1])", "hash([1])"],
    ["pyHash(new OnlyEq())", "hash(OnlyEq())"],
    ["new PyDict([[fs([1, 2]), 'a'], [fs([2, 1]), 'b']]).size", "len({frozenset([1, 2]): 'a', frozenset([2, 1]): 'b'})"],
    ["pySetOf([t(1, fs(['x'])), t(1, fs(['x']))]).size", "len({(1, frozenset(['x'])), (1, frozenset(['x']))})"],
    ["pySetOf([pyBytesOf([97]), pyBytesOf([97])]).size", "len({b'a', b'a'})"],
    ["new PyDict([[new P(1), 'a'], [new P(1), 'b'], [new P(2), 'c']])", "{P(1): 'a', P(1): 'b', P(2): 'c'}"],
    ["pyDictGet(new PyDict([[t(new P(1), 2), 'x']]), t(new P(1), 2))", "{(P(1), 2): 'x'}.get((P(1), 2))"],
    ["pySetOf([new OnlyEq()])", "{OnlyEq()}"],
    ["pySetOf([pyBytearrayOf([1])])", "{bytearray([1])}"],
  ],
});

// `d[k] = d.get(k, 0) + 1` as the compiler writes it: the one-lookup path
// first, the general store when it declines. Keys equal across types keep
// the first key object; sums past 2**53, other values and a dict subclass
// leave the short path.
differential("the counting store d[k] = d.get(k, 0) + 1", {
  jsSetup: `class Sub extends PyDict {}
    const bump = (d, ...keys) => {
      for (const k of keys) if (!__pyDictBump(d, k, 0, 1)) pySetItem(d, k, pyAdd(pyDictGet(d, k, 0), 1));
      return d;
    };
    return { box: (v) => __pyF(v), t: pyTuple, bump, sub: () => new Sub(), Sub };`,
  pySetup: "def bump(d, *keys):\n    for k in keys:\n        d[k] = d.get(k, 0) + 1\n    return d\nclass Sub(dict):\n    pass\ndef sub():\n    return Sub()",
  rows: [
    ["bump(new PyDict(), 'a', 'b', 'a', '__proto__', 'constructor', '__proto__')",
      "bump({}, 'a', 'b', 'a', '__proto__', 'constructor', '__proto__')"],
    ["bump(new PyDict(), true, 1, box(1), 0, false, box(-0), 2.5, 2.5)",
      "bump({}, True, 1, 1.0, 0, False, -0.0, 2.5, 2.5)"],
    ["bump(new PyDict(), t(1, 'a'), t(box(1), 'a'), t('a', 1), 2n ** 60n, 2n ** 60n)",
      "bump({}, (1, 'a'), (1.0, 'a'), ('a', 1), 2**60, 2**60)"],
    ["bump(new PyDict(), '\\u{1F600}', 'caf\\u00e9', '\\u{1F600}')", "bump({}, '\\U0001F600', 'caf\\u00e9', '\\U0001F600')"],
    ["bump(new PyDict([['k', 2 ** 53 - 2]]), 'k', 'k', 'k')", "bump({'k': 2**53 - 2}, 'k', 'k', 'k')"],
    ["bump(new PyDict([['k', -1]]), 'k', 'k')", "bump({'k': -1}, 'k', 'k')"],
    ["bump(new PyDict([['k', 1.5]]), 'k')", "bump({'k': 1.5}, 'k')"],
    ["bump(new PyDict([['k', box(2)]]), 'k')", "bump({'k': 2.0}, 'k')"],
    ["bump(new PyDict([['k', true]]), 'k')", "bump({'k': True}, 'k')"],
    ["bump(new PyDict([['k', 2n ** 70n]]), 'k')", "bump({'k': 2**70}, 'k')"],
    ["bump(new PyDict([['k', null]]), 'k')", "bump({'k': None}, 'k')"],
    ["bump(new PyDict([['k', 'x']]), 'k')", "bump({'k': 'x'}, 'k')"],
    ["bump(new PyDict(), [1])", "bump({}, [1])"],
    ["pyDict(bump(sub(), 'a', 'a', 1))", "dict(bump(sub(), 'a', 'a', 1))"],
    ["__pyDictBump(sub(), 'a', 0, 1)", "False"],
    ["__pyDictBump({}, 'a', 0, 1)", "False"],
    ["__pyDictBump(new Map(), 'a', 0, 1)", "False"],
  ],
});

// `xs[:k + 1] = xs[k::-1]` as the compiler writes it: the in-place flip
// first, the general slice store when it declines.
differential("the prefix flip xs[:k + 1] = xs[k::-1]", {
  jsSetup: `class Sub extends Array {}
    const flip = (xs, k) => {
      if (!__pyReversePrefix(xs, k)) pySetSlice(xs, null, pyAdd(k, 1), null, pySlice(xs, k, null, -1));
      return xs;
    };
    return { flip, t: pyTuple, box: (v) => __pyF(v), sub: () => Sub.from([0, 1, 2]) };`,
  pySetup: "def flip(xs, k):\n    xs[:k + 1] = xs[k::-1]\n    return xs",
  rows: [
    ...[0, 1, 3, 4, 5, 9, -1, -2, -5, -9].map((k) => [`flip([0, 1, 2, 3, 4], ${k})`, `flip([0, 1, 2, 3, 4], ${k})`]),
    ["flip([], 0)", "flip([], 0)"],
    ["flip([], -1)", "flip([], -1)"],
    ["flip([0, 1, 2], true)", "flip([0, 1, 2], True)"],
    ["flip([0, 1, 2], box(1))", "flip([0, 1, 2], 1.0)"],
    ["flip([0, 1, 2], 2n ** 70n)", "flip([0, 1, 2], 2**70)"],
    ["flip(t(0, 1, 2), 1)", "flip((0, 1, 2), 1)"],
    ["__pyReversePrefix(t(0, 1, 2), 1)", "False"],
    ["__pyReversePrefix(sub(), 1)", "False"],
    ["__pyReversePrefix([0, 1, 2], 1.5)", "False"],
  ],
});

differential("slices read over a grid of bounds and steps", { rows: sliceRows });

// Slice assignment over the same grid: values of several lengths and kinds
// (list, tuple, the target itself, an iterator), resizing plain slices and
// size errors of extended ones.
const pyArg = (v) => (v === "null" ? "None" : v);
const assignRows = [];
for (const a of bounds) {
  for (const b of bounds) {
    for (const c of steps) {
      for (const [jsv, pyv] of [["['x', 'y']", "['x', 'y']"], ["t()", "()"], ["'s'", "'s'"]]) {
        assignRows.push([`assign([0, 1, 2, 3, 4], ${a}, ${b}, ${c}, ${jsv})`, `assign([0, 1, 2, 3, 4], ${pyArg(a)}, ${pyArg(b)}, ${pyArg(c)}, ${pyv})`]);
      }
      assignRows.push([`self([0, 1, 2, 3, 4], ${a}, ${b}, ${c})`, `self([0, 1, 2, 3, 4], ${pyArg(a)}, ${pyArg(b)}, ${pyArg(c)})`]);
    }
  }
}
for (const n of [3, 200000]) {
  // A long run of values replaces a shorter slice (and the reverse).
  assignRows.push([`sized(${n}, 1, 2)`, `sized(${n}, 1, 2)`]);
  assignRows.push([`shrink(${n})`, `shrink(${n})`]);
}

differential("slice assignment over a grid of bounds and steps", {
  jsSetup: `
    const assign = (xs, a, b, c, v) => { pySetSlice(xs, a, b, c, v); return xs; };
    const self = (xs, a, b, c) => { pySetSlice(xs, a, b, c, xs); return xs; };
    const sized = (n, a, b) => { const xs = [0, 1, 2, 3]; pySetSlice(xs, a, b, null, pyRange(n)); return [xs.length, xs[0], xs[n], xs.at(-1)]; };
    const shrink = (n) => { const xs = [...pyRange(n)]; pySetSlice(xs, 1, -1, null, [7]); return [xs.length, xs[1], xs.at(-1)]; };
    return { assign, self, sized, shrink, t: pyTuple };`,
  pySetup: `
def assign(xs, a, b, c, v):
    xs[a:b:c] = v
    return xs
def self(xs, a, b, c):
    xs[a:b:c] = xs
    return xs
def sized(n, a, b):
    xs = [0, 1, 2, 3]
    xs[a:b] = range(n)
    return [len(xs), xs[0], xs[n], xs[-1]]
def shrink(n):
    xs = list(range(n))
    xs[1:-1] = [7]
    return [len(xs), xs[1], xs[-1]]`,
  rows: assignRows,
});

differential("subscripts, slice assignment and deletion, len and in", {
  jsSetup: `
    const assign = (xs, a, b, c, v) => { pySetSlice(xs, a, b, c, v); return xs; };
    const del = (xs, a, b, c) => { pyDelSlice(xs, a, b, c); return xs; };
    const delItem = (xs, k) => { pyDelItem(xs, k); return xs; };
    const setItem = (xs, k, v) => { pySetItem(xs, k, v); return xs; };
    return { assign, del, delItem, setItem, t: pyTuple, box: (v) => __pyF(v) };`,
  pySetup: `
def assign(xs, a, b, c, v):
    xs[a:b:c] = v
    return xs
def dele(xs, a, b, c):
    del xs[a:b:c]
    return xs
def delitem(xs, k):
    del xs[k]
    return xs
def setitem(xs, k, v):
    xs[k] = v
    return xs`,
  rows: [
    ["pyGetItem([1, 2, 3], 5)", "[1, 2, 3][5]"],
    ["pyGetItem(t(1, 2, 3), 5)", "(1, 2, 3)[5]"],
    ["pyGetItem([1, 2, 3], -1)", "[1, 2, 3][-1]"],
    ["pyGetItem([1, 2, 3], 1.5)", "[1, 2, 3][1.5]"],
    ["pyGetItem([1, 2, 3], null)", "[1, 2, 3][None]"],
    ["pyGetItem([1, 2, 3], 'a')", "[1, 2, 3]['a']"],
    ["pyGetItem('abc', 'k')", "'abc'['k']"],
    ["pyGetItem('abc', 1.5)", "'abc'[1.5]"],
    ["pyGetItem('abc', null)", "'abc'[None]"],
    ["pyGetItem('abc', 9)", "'abc'[9]"],
    ["pyGetItem('a\\u{1F600}b', 1)", "'a\\U0001F600b'[1]"],
    ["pyGetItem(null, 0)", "None[0]"],
    ["pyGetItem(5, 0)", "(5)[0]"],
    ["pyGetItem(pySetOf([1]), 0)", "{1}[0]"],
    ["pyGetItem({ a: 1 }, 'b')", "{'a': 1}['b']"],
    ["pyGetItem({ a: 1, toString: 2, '': 3 }, 'toString')", "{'a': 1, 'toString': 2, '': 3}['toString']"],
    ["pyGetItem({ a: 1, toString: 2, '': 3 }, '')", "{'a': 1, 'toString': 2, '': 3}['']"],
    ["pyGetItem({ a: 1 }, 'toString')", "{'a': 1}['toString']"],
    ["pyGetItem({ a: 1 }, 'constructor')", "{'a': 1}['constructor']"],
    ["pyGetItem({ a: 1 }, 'hasOwnProperty')", "{'a': 1}['hasOwnProperty']"],
    ["pyGetItem({ a: [1] }, 'a')", "{'a': [1]}['a']"],
    ["pyGetItem(new PyDict([[true, 't']]), 1)", "{True: 't'}[1]"],
    ["pyGetItem([1, 2, 3], true)", "[1, 2, 3][True]"],
    ["pyGetItem(pyBytes([97, 98, 99]), -1)", "b'abc'[-1]"],
    ["pyGetItem(pyBytes([97, 98, 99]), 3)", "b'abc'[3]"],
    ["pyGetItem(pyBytearrayOf([97]), 3)", "bytearray(b'a')[3]"],
    ["pyGetItem(pyBytes([97]), 'a')", "b'a'['a']"],
    ["pyGetItem(pyBytearrayOf([97]), 'a')", "bytearray(b'a')['a']"],
    ["pySlice(pyBytes([97, 98, 99]), null, null, -1)", "b'abc'[::-1]"],
    { js: "pyGetItem([1, 2, 3], 2n ** 70n)", py: "[1, 2, 3][2 ** 70]", deviation: "a huge index is simply out of range", expect: ["IndexError", "list index out of range"] },
    ["assign([0, 1, 2, 3], 1, 3, null, 'ab')", "assign([0, 1, 2, 3], 1, 3, None, 'ab')"],
    ["assign([0, 1, 2, 3], 3, 1, null, [9])", "assign([0, 1, 2, 3], 3, 1, None, [9])"],
    ["assign([0, 1, 2, 3], null, null, -2, [5, 6])", "assign([0, 1, 2, 3], None, None, -2, [5, 6])"],
    ["assign([0, 1, 2, 3], null, null, 2, [1, 2, 3])", "assign([0, 1, 2, 3], None, None, 2, [1, 2, 3])"],
    ["assign([0, 1, 2, 3], null, null, 0, [])", "assign([0, 1, 2, 3], None, None, 0, [])"],
    ["assign([0, 1, 2, 3], 1.5, null, null, [])", "assign([0, 1, 2, 3], 1.5, None, None, [])"],
    ["del([0, 1, 2, 3, 4, 5], 10, 20, null)", "dele([0, 1, 2, 3, 4, 5], 10, 20, None)"],
    ["del([0, 1, 2, 3, 4, 5], null, null, 2)", "dele([0, 1, 2, 3, 4, 5], None, None, 2)"],
    ["del([0, 1, 2, 3, 4, 5], -1, 1, -2)", "dele([0, 1, 2, 3, 4, 5], -1, 1, -2)"],
    ["delItem([0, 1], 10)", "delitem([0, 1], 10)"],
    ["delItem([0, 1], -1)", "delitem([0, 1], -1)"],
    ["delItem(t(0, 1), 0)", "delitem((0, 1), 0)"],
    ["delItem(new PyDict(), 'k')", "delitem({}, 'k')"],
    ["setItem([0, 1], 2, 0)", "setitem([0, 1], 2, 0)"],
    ["setItem(t(0, 1), 0, 0)", "setitem((0, 1), 0, 0)"],
    ["setItem([0, 1], 'a', 0)", "setitem([0, 1], 'a', 0)"],
    ["pyLen('a\\u{1F600}b')", "len('a\\U0001F600b')"],
    ["pyLen(5)", "len(5)"],
    ["pyLen(null)", "len(None)"],
    ["pyLen(pySetOf([1, true]))", "len({1, True})"],
    ["pyContains([1, 2], true)", "True in [1, 2]"],
    ["pyContains(pySetOf([1]), box(1))", "1.0 in {1}"],
    // A set answers membership through its own keyed lookup: every form of
    // a number, and tuples by value, still find their member.
    ["pyContains(pySetOf([box(2)]), 2)", "2 in {2.0}"],
    ["pyContains(pySetOf([1, 2]), true)", "True in {1, 2}"],
    ["pyContains(pySetOf([2n ** 60n]), box(2 ** 60))", "2.0 ** 60 in {2 ** 60}"],
    ["pyContains(pySetOf([2n ** 60n + 1n]), box(2 ** 60))", "2.0 ** 60 in {2 ** 60 + 1}"],
    ["pyContains(pySetOf([t(1, 'a'), t(2, 'b')]), t(2, 'b'))", "(2, 'b') in {(1, 'a'), (2, 'b')}"],
    ["pyContains(pySetOf(['a', 'b']), 'c')", "'c' in {'a', 'b'}"],
    ["pyContains(pySetOf([1]), [1])", "[1] in {1}"],
    ["pyContains({ a: 1 }, 'a')", "'a' in {'a': 1}"],
    ["pyContains('abc', 'bc')", "'bc' in 'abc'"],
    ["pyContains(null, 1)", "1 in None"],
    ["pyContains(5, 1)", "1 in 5"],
    ["pyContains(2n ** 70n, 1)", "1 in 2**70"],
    ["pyContains(true, 1)", "1 in True"],
    ["pyNext([1])", "next([1])"],
    ["pyNext(5)", "next(5)"],
    ["pyNext(null)", "next(None)"],
    ["pySliceOf()", "slice()"],
    ["pySliceOf(1, 2, 3, 4)", "slice(1, 2, 3, 4)"],
    ["pySliceOf(1, null, -1).indices(5)", "slice(1, None, -1).indices(5)"],
    ["pySliceOf(-100, 100).indices(5)", "slice(-100, 100).indices(5)"],
  ],
});

// Item reads, ==, `in` and pop() answer the common cases in a few lines and
// hand the rest to their general paths: every row here is a value on which
// the short path must decline (or must agree with the long one): a list or
// dict subclass with its own dunder, equal keys of other types, a bool or a
// big int index, a box, NaN, an instance with __eq__.
differential("item reads, ==, in and pop() beyond their short paths", {
  jsSetup: `class L extends __pyTypeList {
      __getitem__(i) { return pyMul(i, 10); }
      __contains__(x) { return x === "magic"; }
      pop() { return "own pop"; }
    }
    L.__name__ = "L";
    class D extends __pyTypeDict { __missing__(k) { return "miss"; } }
    D.__name__ = "D";
    class G extends __pyTypeDict {
      __getitem__(k) { return "got " + k; }
      __contains__(k) { return k === "magic"; }
    }
    G.__name__ = "G";
    class P extends PyObject {
      __init__(x) { this.x = x; }
      __eq__(o) { return o instanceof P && pyEq(this.x, o.x); }
      __hash__() { return pyHash(this.x); }
      __repr__() { return "P(" + pyRepr(this.x) + ")"; }
    }
    __pyClass(P, []);
    class Any extends PyObject { __eq__(o) { return true; } }
    __pyClass(Any, []);
    const popped = (xs, ...a) => pyTuple(pyPop(xs, ...a), xs);
    const withItems = (C, pairs) => { const d = new C(); for (const [k, v] of pairs) pySetItem(d, k, v); return d; };
    return { box: (v) => __pyF(v), t: pyTuple, L, D, G, P, Any, popped, withItems, fs: pyFrozensetOf };`,
  pySetup: `class L(list):
    def __getitem__(self, i): return i * 10
    def __contains__(self, x): return x == "magic"
    def pop(self): return "own pop"
class D(dict):
    def __missing__(self, k): return "miss"
class G(dict):
    def __getitem__(self, k): return "got " + k
    def __contains__(self, k): return k == "magic"
class P:
    def __init__(self, x): self.x = x
    def __eq__(self, o): return isinstance(o, P) and self.x == o.x
    def __hash__(self): return hash(self.x)
    def __repr__(self): return "P(" + repr(self.x) + ")"
class Any:
    def __eq__(self, o): return True
def popped(xs, *a):
    return (xs.pop(*a), xs)
def withItems(C, pairs):
    d = C()
    for k, v in pairs:
        d[k] = v
    return d`,
  rows: [
    // Item reads.
    ["pyGetItem([10, 20, 30], -3)", "[10, 20, 30][-3]"],
    ["pyGetItem([10, 20, 30], -4)", "[10, 20, 30][-4]"],
    ["pyGetItem([10, 20, 30], 3)", "[10, 20, 30][3]"],
    ["pyGetItem([10, 20, 30], false)", "[10, 20, 30][False]"],
    ["pyGetItem([10, 20, 30], 2n)", "[10, 20, 30][2]"],
    ["pyGetItem([10, 20, 30], -1n)", "[10, 20, 30][-1]"],
    ["pyGetItem([10, 20, 30], box(1))", "[10, 20, 30][1.0]"],
    ["pyGetItem([10, 20, 30], NaN)", "[10, 20, 30][float('nan')]"],
    ["pyGetItem(t(10, 20), -2)", "(10, 20)[-2]"],
    ["pyGetItem(t(10, 20), true)", "(10, 20)[True]"],
    ["pyGetItem(new L([1, 2, 3]), 1)", "L([1, 2, 3])[1]"],
    ["pyGetItem(new L([1, 2, 3]), 7)", "L([1, 2, 3])[7]"],
    ["pyGetItem(new L([1, 2, 3]), 1, true)", "list.__getitem__(L([1, 2, 3]), 1)"],
    ["pyGetItem('h\\u00e9llo', -4)", "'h\\u00e9llo'[-4]"],
    ["pyGetItem('a\\u{1F600}b\\u{1F601}', -1)", "'a\\U0001F600b\\U0001F601'[-1]"],
    ["pyGetItem('a\\u{1F600}b\\u{1F601}', 3)", "'a\\U0001F600b\\U0001F601'[3]"],
    ["pyGetItem('a\\u{1F600}b', 3)", "'a\\U0001F600b'[3]"],
    ["pyGetItem('abc', true)", "'abc'[True]"],
    ["pyGetItem('abc', -4)", "'abc'[-4]"],
    ["pyGetItem(new PyDict([[1, 'one']]), box(1))", "{1: 'one'}[1.0]"],
    ["pyGetItem(new PyDict([[box(1), 'one']]), 1)", "{1.0: 'one'}[1]"],
    ["pyGetItem(new PyDict([[true, 'T']]), 1)", "{True: 'T'}[1]"],
    ["pyGetItem(new PyDict([[1, 'one']]), true)", "{1: 'one'}[True]"],
    ["pyGetItem(new PyDict([[2n ** 60n, 'big']]), 2n ** 60n)", "{2**60: 'big'}[2**60]"],
    ["pyGetItem(new PyDict([[2n ** 60n, 'big']]), 2 ** 60)", "{2**60: 'big'}[float(2**60)]"],
    ["pyGetItem(new PyDict([['k', null]]), 'k')", "{'k': None}['k']"],
    ["pyGetItem(new PyDict([['k', 1]]), 'j')", "{'k': 1}['j']"],
    ["pyGetItem(new PyDict([[t(1, 2), 'pair']]), t(box(1), true + 1))", "{(1, 2): 'pair'}[(1.0, True + 1)]"],
    ["pyGetItem(new PyDict([[new P(1), 'p']]), new P(1))", "{P(1): 'p'}[P(1)]"],
    ["pyGetItem(withItems(D, [['a', 1]]), 'a')", "withItems(D, [('a', 1)])['a']"],
    ["pyGetItem(withItems(D, [['a', 1]]), 'b')", "withItems(D, [('a', 1)])['b']"],
    ["pyGetItem(withItems(G, [['a', 1]]), 'a')", "withItems(G, [('a', 1)])['a']"],
    // ==
    ["pyEq(1, box(1))", "1 == 1.0"],
    ["pyEq(1, true)", "1 == True"],
    ["pyEq(0, box(-0))", "0 == -0.0"],
    ["pyEq(2n ** 60n, 2 ** 60)", "2**60 == float(2**60)"],
    ["pyEq(2n ** 53n + 1n, box(2 ** 53))", "2**53 + 1 == float(2**53)"],
    ["pyEq(NaN, NaN)", "float('nan') == float('nan')"],
    ["pyEq(t(NaN), t(NaN))", "(float('nan'),) == (float('nan'),)"],
    ["pyEq('1', 1)", "'1' == 1"],
    ["pyEq('a', 'a')", "'a' == 'a'"],
    ["pyEq('\\u00e9', 'e\\u0301')", "'\\u00e9' == 'e\\u0301'"],
    ["pyEq(null, null)", "None == None"],
    ["pyEq(null, 0)", "None == 0"],
    ["pyEq(new P(1), new P(box(1)))", "P(1) == P(1.0)"],
    ["pyEq(5, new Any())", "5 == Any()"],
    ["pyEq('s', new Any())", "'s' == Any()"],
    ["pyEq(t(1, 'a'), t(box(1), 'a'))", "(1, 'a') == (1.0, 'a')"],
    ["pyEq(t(1, t(2, 3)), t(true, t(2, box(3))))", "(1, (2, 3)) == (True, (2, 3.0))"],
    ["pyEq([1], t(1))", "[1] == (1,)"],
    // in
    ["pyContains([1, 2, 3], box(2))", "2.0 in [1, 2, 3]"],
    ["pyContains([box(2)], 2)", "2 in [2.0]"],
    // A float is a host number, without an identity of its own: a NaN is
    // taken for the one held, right for `x in [x]`, wrong for two NaNs made
    // apart.
    { js: "pyContains([NaN], NaN)", py: "float('nan') in [float('nan')]", deviation: "two NaNs are one object to a search", expect: "True" },
    ["((x) => [pyContains([1, x], x), pyContains(t(x), x), pyListCount([x, 2, x], x), pyIndex([0, x], x)])(NaN)",
      "(lambda x: [x in [1, x], x in (x,), [x, 2, x].count(x), [0, x].index(x)])(float('nan'))"],
    ["pyContains([new P(1)], new P(1))", "P(1) in [P(1)]"],
    ["pyContains([1, 2], new Any())", "Any() in [1, 2]"],
    ["pyContains(t('a', 'b'), 'b')", "'b' in ('a', 'b')"],
    ["pyContains(new L([1]), 'magic')", "'magic' in L([1])"],
    ["pyContains(new L([1]), 1)", "1 in L([1])"],
    ["pyContains(pySetOf([box(1)]), 1)", "1 in {1.0}"],
    ["pyContains(pySetOf([true]), 1)", "1 in {True}"],
    ["pyContains(pySetOf([2n ** 60n]), 2 ** 60)", "float(2**60) in {2**60}"],
    ["pyContains(pySetOf([2n ** 53n + 1n]), 2 ** 53)", "float(2**53) in {2**53 + 1}"],
    ["pyContains(pySetOf([new P('x')]), new P('x'))", "P('x') in {P('x')}"],
    ["pyContains(pySetOf([new P('x')]), 'x')", "'x' in {P('x')}"],
    ["pyContains(fs([1, 2]), 2)", "2 in frozenset([1, 2])"],
    ["pyContains(new PyDict([[box(1), 'x']]), 1)", "1 in {1.0: 'x'}"],
    ["pyContains(new PyDict([['a', null]]), 'a')", "'a' in {'a': None}"],
    ["pyContains(new PyDict([['a', 1]]), 'b')", "'b' in {'a': 1}"],
    ["pyContains(withItems(G, [['a', 1]]), 'a')", "'a' in withItems(G, [('a', 1)])"],
    ["pyContains(withItems(G, []), 'magic')", "'magic' in withItems(G, [])"],
    ["pyContains(withItems(D, [['a', 1]]), 'a')", "'a' in withItems(D, [('a', 1)])"],
    ["pyContains('hello', '')", "'' in 'hello'"],
    ["pyContains('hello', 1)", "1 in 'hello'"],
    ["pyContains(box(1), 1)", "1 in 1.0"],
    // pop()
    ["popped([1, 2, 3])", "popped([1, 2, 3])"],
    ["popped([1, 2, 3], 0)", "popped([1, 2, 3], 0)"],
    ["popped([7], 0)", "popped([7], 0)"],
    ["popped([[1], 'a', 2.5, null], -4)", "popped([[1], 'a', 2.5, None], -4)"],
    ["popped([1, 2, 3], false)", "popped([1, 2, 3], False)"],
    ["popped([1, 2, 3], 0n)", "popped([1, 2, 3], 0)"],
    ["popped([1, 2, 3], -1)", "popped([1, 2, 3], -1)"],
    ["popped([1, 2, 3], -3)", "popped([1, 2, 3], -3)"],
    ["popped([1, 2, 3], -4)", "popped([1, 2, 3], -4)"],
    ["popped([1, 2, 3], 3)", "popped([1, 2, 3], 3)"],
    ["popped([1, 2, 3], true)", "popped([1, 2, 3], True)"],
    ["popped([1, 2, 3], 1n)", "popped([1, 2, 3], 1)"],
    ["popped([1, 2, 3], box(1))", "popped([1, 2, 3], 1.0)"],
    ["popped([], 0)", "popped([], 0)"],
    ["popped([])", "popped([])"],
    ["popped(t(1, 2))", "popped((1, 2))"],
    ["popped(new L([1, 2]))", "popped(L([1, 2]))"],
    ["popped(new PyDict([[box(1), 'x']]), 1)", "popped({1.0: 'x'}, 1)"],
    ["popped(new PyDict([['a', 1]]), 'b', 'dflt')", "popped({'a': 1}, 'b', 'dflt')"],
    ["popped(pySetOf([7]))", "popped({7})"],
  ],
});

// A dict or set remembers the last tuple it was asked about, so that
// `k in d` then `d[k]` or `d[k] = v` find it without hashing again. Each row
// runs a sequence of operations with the same tuple objects and with equal
// tuples of other forms, so a remembered answer that went stale between
// operations shows up as a wrong answer or a wrong final dict.
differential("tuple keys asked about in a row", {
  jsSetup: `${VALUE_CLASS_JS}
    const run = (c, ops) => {
      const out = [];
      for (const [op, k] of ops) {
        if (op === "in") out.push(pyContains(c, k));
        else if (op === "get") out.push(pyDictGet(c, k, "-"));
        else if (op === "item") out.push(pyGetItem(c, k));
        else if (op === "set") { pySetItem(c, k, out.length); out.push(null); }
        else if (op === "del") { pyDelItem(c, k); out.push(null); }
        else if (op === "pop") out.push(pyPop(c, k, "-"));
        else if (op === "add") { pySetAdd(c, k); out.push(null); }
        else if (op === "discard") { pyDiscard(c, k); out.push(null); }
        else if (op === "clear") { pyClear(c); out.push(null); }
      }
      return pyTuple(out, c);
    };
    return { box: (v) => __pyF(v), t: pyTuple, P, run };`,
  pySetup: `${VALUE_CLASS_PY}
def run(c, ops):
    out = []
    for op, k in ops:
        if op == "in": out.append(k in c)
        elif op == "get": out.append(c.get(k, "-"))
        elif op == "item": out.append(c[k])
        elif op == "set":
            c[k] = len(out)
            out.append(None)
        elif op == "del":
            del c[k]
            out.append(None)
        elif op == "pop": out.append(c.pop(k, "-"))
        elif op == "add":
            c.add(k)
            out.append(None)
        elif op == "discard":
            c.discard(k)
            out.append(None)
        elif op == "clear":
            c.clear()
            out.append(None)
    return (out, c)`,
  rows: [
    // Absent, then stored under an equal tuple of another form, then asked again.
    ["((a, b) => run(new PyDict(), [['in', a], ['set', b], ['in', a], ['item', a], ['set', a], ['get', b]]))(t(1, 2), t(box(1), 2))",
      "(lambda a, b: run({}, [('in', a), ('set', b), ('in', a), ('item', a), ('set', a), ('get', b)]))((1, 2), (1.0, 2))"],
    // Stored, removed through an equal tuple, asked again, stored again.
    ["((a, b) => run(new PyDict(), [['set', a], ['in', a], ['del', b], ['in', a], ['get', a], ['set', b], ['in', a], ['pop', a], ['in', b]]))(t(true, 0), t(1, false))",
      "(lambda a, b: run({}, [('set', a), ('in', a), ('del', b), ('in', a), ('get', a), ('set', b), ('in', a), ('pop', a), ('in', b)]))((True, 0), (1, False))"],
    ["((a, b) => run(new PyDict(), [['set', a], ['clear', null], ['in', a], ['set', b], ['item', a]]))(t('x', t(1, 2)), t('x', t(box(1), 2)))",
      "(lambda a, b: run({}, [('set', a), ('clear', None), ('in', a), ('set', b), ('item', a)]))(('x', (1, 2)), ('x', (1.0, 2)))"],
    // Removed and stored again through the same object, then found through an equal one.
    ["((a, b) => run(new PyDict(), [['set', a], ['del', a], ['set', a], ['in', b], ['pop', a], ['in', a], ['set', a], ['item', b]]))(t(1, 'a'), t(box(1), 'a'))",
      "(lambda a, b: run({}, [('set', a), ('del', a), ('set', a), ('in', b), ('pop', a), ('in', a), ('set', a), ('item', b)]))((1, 'a'), (1.0, 'a'))"],
    // Two keys whose questions interleave; a nested tuple; a big int and its float.
    ["((a, b, c) => run(new PyDict(), [['set', a], ['in', b], ['set', b], ['in', a], ['in', c], ['item', c], ['del', a], ['in', c], ['in', b]]))(t(1, t(2, 3)), t(2n ** 60n, 0), t(box(1), t(2, box(3))))",
      "(lambda a, b, c: run({}, [('set', a), ('in', b), ('set', b), ('in', a), ('in', c), ('item', c), ('del', a), ('in', c), ('in', b)]))((1, (2, 3)), (2**60, 0), (1.0, (2, 3.0)))"],
    ["((a, b) => run(new PyDict(), [['set', a], ['in', b], ['item', b]]))(t(2n ** 60n, 'k'), t(2 ** 60, 'k'))",
      "(lambda a, b: run({}, [('set', a), ('in', b), ('item', b)]))((2**60, 'k'), (float(2**60), 'k'))"],
    ["((a, b) => run(new PyDict(), [['in', a], ['set', a], ['in', b]]))(t(NaN, 1), t(NaN, 1))",
      "(lambda n: (lambda a, b: run({}, [('in', a), ('set', a), ('in', b)]))((n, 1), (n, 1)))(float('nan'))"],
    // Tuples holding instances keyed by their __hash__ and __eq__.
    ["((a, b) => run(new PyDict(), [['in', a], ['set', a], ['in', b], ['item', b], ['del', b], ['in', a], ['get', a]]))(t(new P(1), 2), t(new P(box(1)), 2))",
      "(lambda a, b: run({}, [('in', a), ('set', a), ('in', b), ('item', b), ('del', b), ('in', a), ('get', a)]))((P(1), 2), (P(1.0), 2))"],
    // Sets.
    ["((a, b) => run(pySetOf(), [['in', a], ['add', b], ['in', a], ['discard', a], ['in', b], ['add', a], ['in', b]]))(t(1, 2), t(box(1), 2))",
      "(lambda a, b: run(set(), [('in', a), ('add', b), ('in', a), ('discard', a), ('in', b), ('add', a), ('in', b)]))((1, 2), (1.0, 2))"],
    ["((a, b) => run(pySetOf(), [['add', a], ['discard', a], ['add', a], ['in', b], ['discard', a], ['in', b]]))(t(1, 2), t(true, 2))",
      "(lambda a, b: run(set(), [('add', a), ('discard', a), ('add', a), ('in', b), ('discard', a), ('in', b)]))((1, 2), (True, 2))"],
    ["((a, b) => run(pySetOf([t(0, 0)]), [['add', a], ['clear', null], ['in', a], ['add', b], ['in', a]]))(t(true, 0), t(1, 0))",
      "(lambda a, b: run({(0, 0)}, [('add', a), ('clear', None), ('in', a), ('add', b), ('in', a)]))((True, 0), (1, 0))"],
  ],
});

// sorted() orders numbers, str and plain tuples of those itself; every
// other key (bools, whole floats, big ints, nested tuples, instances with
// __lt__, kinds that cannot be ordered) is asked through `<`.
differential("sorted over keys of one kind and of many", {
  jsSetup: `class V {
    constructor(v) { this.v = v; }
    __lt__(o) { return this.v < o.v; }
  }
  return { box: (v) => __pyF(v), t: pyTuple, V, vs: (xs) => xs.map((x) => x.v) };`,
  pySetup: `class V:
    def __init__(self, v):
        self.v = v
    def __lt__(self, o):
        return self.v < o.v
def vs(xs):
    return [x.v for x in xs]
nan = float('nan')`,
  rows: [
    ["pySorted([3, -1, 2.5, 0, -2])", "sorted([3, -1, 2.5, 0, -2])"],
    ["pySorted([3, box(2), 1, 2, box(1)])", "sorted([3, 2.0, 1, 2, 1.0])"],
    ["pySorted([true, 0, false, 1])", "sorted([True, 0, False, 1])"],
    ["pySorted([2n ** 60n, 5, -(2n ** 60n), 2 ** 52])", "sorted([2**60, 5, -2**60, 2**52])"],
    ["pySorted(['b', 'B', 'a', '', 'ab'])", "sorted(['b', 'B', 'a', '', 'ab'])"],
    ["pySorted([t(1, 'b'), t(1, 'a'), t(0, 'z'), t(1), t()])", "sorted([(1, 'b'), (1, 'a'), (0, 'z'), (1,), ()])"],
    ["pySorted([t(NaN, 2), t(NaN, 1)])", "sorted([(nan, 2), (nan, 1)])"],
    ["pySorted([t(true, 1), t(1, 0)])", "sorted([(True, 1), (1, 0)])"],
    ["pySorted([t(box(1), 'b'), t(1, 'a')])", "sorted([(1.0, 'b'), (1, 'a')])"],
    ["pySorted([t(2n ** 60n, 0), t(2n ** 60n, -1)])", "sorted([(2**60, 0), (2**60, -1)])"],
    ["pySorted([t(t(2), 1), t(t(1), 2)])", "sorted([((2,), 1), ((1,), 2)])"],
    ["pySorted([t(1, 'a'), t(1, 2)])", "sorted([(1, 'a'), (1, 2)])"],
    ["pySorted([t(1), [1]])", "sorted([(1,), [1]])"],
    ["pySorted([[2, 1], [1, 'x'], [1]])", "sorted([[2, 1], [1, 'x'], [1]])"],
    ["pySorted(['bb', 'a', 'cc', 'd'], { key: pyLen, reverse: true })", "sorted(['bb', 'a', 'cc', 'd'], key=len, reverse=True)"],
    ["pySorted([t(2, 'x'), t(1, 'y'), t(2, 'w')], { reverse: true })", "sorted([(2, 'x'), (1, 'y'), (2, 'w')], reverse=True)"],
    ["vs(pySorted([new V(3), new V(1), new V(2)]))", "vs(sorted([V(3), V(1), V(2)]))"],
    ["vs(pySorted([new V(2), new V(1), new V(3)], { key: (x) => t(0, x) }))", "vs(sorted([V(2), V(1), V(3)], key=lambda x: (0, x)))"],
    ["vs(pySorted([new V(2), new V(1)], { key: (x) => t(x.v, x) }))", "vs(sorted([V(2), V(1)], key=lambda x: (x.v, x)))"],
    ["pySorted([1, 2, 3], { key: (x) => (x === 2 ? 'two' : x) })", "sorted([1, 2, 3], key=lambda x: 'two' if x == 2 else x)"],
  ],
});

differential("iteration builtins", {
  jsSetup: `return { box: (v) => __pyF(v), t: pyTuple, list: (g) => [...g] };`,
  rows: [
    ["pyRange(0, 10, 0)", "range(0, 10, 0)"],
    ["list(pyRange(10, 0, -3))", "list(range(10, 0, -3))"],
    ["pyRange(10, 0, -3)", "range(10, 0, -3)"],
    ["pyRange(box(3))", "range(3.0)"],
    ["pyRange('3')", "range('3')"],
    ["list(pyRange(-(2 ** 53 - 1), 2 ** 53 - 1, 3002399751580331))", "list(range(-(2**53 - 1), 2**53 - 1, 3002399751580331))"],
    ["list(__pyRangeIter(2n ** 64n, 2n ** 64n + 3n))", "list(range(2**64, 2**64 + 3))"],
    ["list(pyEnumerate('ab', { start: 5 }))", "list(enumerate('ab', start=5))"],
    ["pyEnumerate('ab', 'x')", "enumerate('ab', 'x')"],
    ["pyEnumerate(5)", "enumerate(5)"],
    ["list(pyZip([1, 2], 'ab', { x: 1 }))", "list(zip([1, 2], 'ab', {'x': 1}))"],
    ["list(pyZip([1, 2], [1], { strict: true }))", "list(zip([1, 2], [1], strict=True))"],
    ["list(pyZip([1], [1, 2], { strict: true }))", "list(zip([1], [1, 2], strict=True))"],
    ["list(pyZip([1], [1], [1, 2], { strict: true }))", "list(zip([1], [1], [1, 2], strict=True))"],
    ["list(pyZip([1, 2], [1, 2], [1], { strict: true }))", "list(zip([1, 2], [1, 2], [1], strict=True))"],
    ["list(pyZip(5))", "list(zip(5))"],
    ["list(pyMap((a, b) => a * b, [1, 2, 3], [4, 5]))", "list(map(lambda a, b: a * b, [1, 2, 3], [4, 5]))"],
    ["pySorted([t(2, 'b'), t(1, 'a'), t(2, 'a')], { key: (x) => x[0], reverse: true })",
      "sorted([(2, 'b'), (1, 'a'), (2, 'a')], key=lambda x: x[0], reverse=True)"],
    ["pySorted([1, 'a'])", "sorted([1, 'a'])"],
    ["pySorted('hello')", "sorted('hello')"],
    ["pyListOf(pyReversed([1, 2, 3]))", "list(reversed([1, 2, 3]))"],
    ["pyMax()", "max()"],
    ["pyMax([], { __proto__: null, default: 5 })", "max([], default=5)"],
    // A dict argument is an iterable of its keys, never the keywords.
    ["[pyMin({ default: 3 }), pyMax({ key: 1, b: 2 })]", "[min({'default': 3}), max({'key': 1, 'b': 2})]"],
    ["pyMin([])", "min([])"],
    ["pyMax([])", "max([])"],
    ["pyMin(1, 2, { __proto__: null, default: 0 })", "min(1, 2, default=0)"],
    ["pyMin([t(3, 'a'), t(1, 'b'), t(1, 'c')], { __proto__: null, key: (x) => x[0] })", "min([(3, 'a'), (1, 'b'), (1, 'c')], key=lambda x: x[0])"],
    ["pyMax('hello')", "max('hello')"],
    ["pyRound(2.5)", "round(2.5)"],
    ["pyRound(3.5)", "round(3.5)"],
    ["pyRound(-0.5)", "round(-0.5)"],
    ["pyRound(0.05, 1)", "round(0.05, 1)"],
    ["pyRound(2.675, 2)", "round(2.675, 2)"],
    ["pyRound(1234.5678, -2)", "round(1234.5678, -2)"],
    ["pyRound(5e-324, 400)", "round(5e-324, 400)"],
    ["pyRound(1.7976931348623157e308, -308)", "round(1.7976931348623157e308, -308)"],
    ["pyRound(10n ** 30n, -31)", "round(10**30, -31)"],
    ["pyRound(15n * 10n ** 20n, -21)", "round(15 * 10**20, -21)"],
    ["pyRound(1250, -2)", "round(1250, -2)"],
    ["pyRound(box(7), 0)", "round(7.0, 0)"],
    ["pyRound(NaN)", "round(float('nan'))"],
    ["pyRound(Infinity)", "round(float('inf'))"],
    ["pyRound(1e300)", "round(1e300)"],
    ["pyRound(0.1, 1.5)", "round(0.1, 1.5)"],
    ["pyChr(0x110000)", "chr(0x110000)"],
    ["pyChr(0x1F600)", "chr(0x1F600)"],
    ["pyOrd('ab')", "ord('ab')"],
    ["pyOrd('\\u{1F600}')", "ord('\\U0001F600')"],
    ["pyHex(-255)", "hex(-255)"],
    ["pyBin(2n ** 70n)", "bin(2**70)"],
    ["pyOct(8)", "oct(8)"],
    { js: "pyHex(1.5)", py: "hex(1.5)", deviation: "names the builtin", expect: ["TypeError", "hex() argument can't be interpreted as an integer"] },
  ],
});

differential("filter: Python iteration and truthiness, None as identity", {
  jsSetup: `return { box: (v) => __pyF(v), t: pyTuple, list: pyListOf, odd: (x) => x % 2, notB: (c) => c !== "b" };`,
  pySetup: "def odd(x): return x % 2\ndef notB(c): return c != 'b'",
  rows: [
    ["list(pyFilter(null, [0, 1, '', 'a', [], [0], null, box(0), box(0.5), t(), t(0), new PyDict(), new PyDict([[1, 2]]), {}, pySetOf(), false, true, 0n, 2n ** 70n]))",
      "list(filter(None, [0, 1, '', 'a', [], [0], None, 0.0, 0.5, (), (0,), {}, {1: 2}, {}, set(), False, True, 0, 2**70]))"],
    ["list(pyFilter(undefined, t(0, 2, 0, 3)))", "list(filter(None, (0, 2, 0, 3)))"],
    ["list(pyFilter(odd, [1, 2, 3, 4, 5]))", "list(filter(odd, [1, 2, 3, 4, 5]))"],
    ["list(pyFilter(notB, 'ab\u{1F600}b'))", "list(filter(notB, 'ab\\U0001F600b'))"],
    ["list(pyFilter(null, new PyDict([[0, 'a'], [1, 'b'], ['', 'c'], ['d', 0]])))", "list(filter(None, {0: 'a', 1: 'b', '': 'c', 'd': 0}))"],
    ["list(pyFilter(null, { a: 1, '': 2 }))", "list(filter(None, {'a': 1, '': 2}))"],
    ["list(pyFilter(null, pySetOf([0, 1, 2])))", "list(filter(None, {0, 1, 2}))"],
    ["list(pyFilter((x) => x > 0, pyRange(-2, 3)))", "list(filter(lambda x: x > 0, range(-2, 3)))"],
    ["list(pyFilter(null, __pyRangeIter(-1, 2)))", "list(filter(None, iter(range(-1, 2))))"],
    ["list(pyFilter((x) => box(x), [0, 1, 2]))", "list(filter(float, [0, 1, 2]))"],
    ["list(pyFilter(pyBool, [0, 1, [], [0]]))", "list(filter(bool, [0, 1, [], [0]]))"],
    ["list(pyFilter((x) => x.slice(1), [[1], [1, 2], []]))", "list(filter(lambda x: x[1:], [[1], [1, 2], []]))"],
    ["list(pyFilter((x) => pyGetItem(x, 0), [[1], []]))", "list(filter(lambda x: x[0], [[1], []]))"],
    ["list(pyFilter(null, []))", "list(filter(None, []))"],
    ["list(pyFilter(null, null))", "list(filter(None, None))"],
    ["list(pyFilter(odd, 5))", "list(filter(odd, 5))"],
    ["list(pyFilter(null, box(1.5)))", "list(filter(None, 1.5))"],
    // Lazy: an item appended before the first is asked for is seen.
    ["((xs) => { const f = pyFilter(null, xs); xs.push(2); return list(f); })([1])",
      "(lambda xs: (f := filter(None, xs), xs.append(2), list(f))[2])([1])"],
  ],
});

differential("keyword binding", {
  jsSetup: `
    const f = __pyFnMeta(function f(x) { return x; }, ["x"], false, false);
    const g = __pyFnMeta(function g(x, y = 2, kw = {}) { return pyTuple(x, y, pyDict(kw)); }, ["x", "y"], true, false);
    return { f, g };`,
  pySetup: "def f(x): return x\ndef g(x, y=2, **kw): return (x, y, kw)",
  rows: [
    ["__pyCallKw(f, [1], { x: 2 })", "f(1, x=2)"],
    ["__pyCallKw(f, [], { y: 2 })", "f(y=2)"],
    ["__pyCallKw(f, [], { x: 2 })", "f(x=2)"],
    ["__pyCallKw(g, [1], { z: 3 })", "g(1, z=3)"],
    ["__pyCallKw(g, [], { y: 5, x: 4 })", "g(y=5, x=4)"],
    ["__pyCallKw(g, [1, 2], { y: 3 })", "g(1, 2, y=3)"],
  ],
});

// Methods read from a builtin type (`str.lower` as a sort key, `list.append`
// passed around) and str methods bound to a string: Python's behaviour, not
// the host's methods of the same name.
differential("methods read from the builtin types and bound to strings", {
  jsSetup: `return { S: __pyTypeStr, L: __pyTypeList, D: __pyTypeDict, bm: pyBoundMethod };`,
  rows: [
    ["S.isdigit('12')", "str.isdigit('12')"],
    ["S.strip('  a b ')", "str.strip('  a b ')"],
    ["S.strip('xxaxx', 'x')", "str.strip('xxaxx', 'x')"],
    ["S.split(' a  b ')", "str.split(' a  b ')"],
    ["S.split('a,b,,c', ',', 1)", "str.split('a,b,,c', ',', 1)"],
    ["S.lower('ÀB')", "str.lower('ÀB')"],
    ["S.upper('straße')", "str.upper('straße')"],
    ["S.replace('aaa', 'a', 'b', 2)", "str.replace('aaa', 'a', 'b', 2)"],
    ["S.join('-', ['x', 'y'])", "str.join('-', ['x', 'y'])"],
    ["S.count('banana', 'an')", "str.count('banana', 'an')"],
    ["S.find('banana', 'n', 3)", "str.find('banana', 'n', 3)"],
    ["S.startswith('abc', pyTuple('x', 'a'))", "str.startswith('abc', ('x', 'a'))"],
    ["S.upper(5)", "str.upper(5)"],
    ["S.isdigit(null)", "str.isdigit(None)"],
    ["S.lower(['A'])", "str.lower(['A'])"],
    ["pySorted(['Pear', 'apple', 'Fig'], { key: S.lower })", "sorted(['Pear', 'apple', 'Fig'], key=str.lower)"],
    ["pyListOf(pyMap(S.strip, [' a ', 'b ']))", "list(map(str.strip, [' a ', 'b ']))"],
    ["bm('a b  c', 'split')()", "'a b  c'.split()"],
    ["bm('a-b', 'replace')('-', '+')", "'a-b'.replace('-', '+')"],
    ["bm(', ', 'join')(['x', 'y'])", "', '.join(['x', 'y'])"],
    ["bm('abc', 'upper')()", "'abc'.upper()"],
    ["bm('abc', 'startswith')('ab')", "'abc'.startswith('ab')"],
    ["bm('abc', 'nope')", "'abc'.nope"],
    ["(() => { const xs = [3, 1, 2]; return pyTuple(bm(xs, 'pop')(0), bm(xs, 'reverse')(), xs); })()",
     "(lambda xs: (xs.pop(0), xs.reverse(), xs))([3, 1, 2])"],
    ["(() => { const xs = [1]; bm(xs, 'append')(2); return pyTuple(bm(xs, 'index')(2), bm(xs, 'copy')(), bm(xs, 'count')(1)); })()",
     "(lambda xs: (xs.append(2), (xs.index(2), xs.copy(), xs.count(1)))[1])([1])"],
    ["bm(pyTuple(1, 2), 'index')(2)", "(1, 2).index(2)"],
    ["(() => { const xs = [1]; L.append(xs, 2); L.extend(xs, [3, 4]); L.insert(xs, 0, 0); return xs; })()",
     "(lambda xs: (list.append(xs, 2), list.extend(xs, [3, 4]), list.insert(xs, 0, 0), xs)[-1])([1])"],
    ["(() => { const xs = [1, 2, 3]; return pyTuple(L.pop(xs), L.pop(xs, 0), xs); })()",
     "(lambda xs: (list.pop(xs), list.pop(xs, 0), xs))([1, 2, 3])"],
    ["(() => { const xs = [1, 2, 3]; return pyTuple(L.reverse(xs), xs, L.index(xs, 2), L.count(xs, 5)); })()",
     "(lambda xs: (list.reverse(xs), xs, list.index(xs, 2), list.count(xs, 5)))([1, 2, 3])"],
    ["L.append(pyTuple(1), 2)", "list.append((1,), 2)"],
    ["L.append('ab', 'c')", "list.append('ab', 'c')"],
    ["pyTuple(D.get({ a: 1 }, 'a'), D.get({ a: 1 }, 'z'), D.get({ a: 1 }, 'z', 0))",
     "(dict.get({'a': 1}, 'a'), dict.get({'a': 1}, 'z'), dict.get({'a': 1}, 'z', 0))"],
    ["pySorted(D.keys({ b: 1, a: 2 }))", "sorted(dict.keys({'b': 1, 'a': 2}))"],
    ["(() => { const d = { a: 1 }; return pyTuple(D.setdefault(d, 'b', 2), D.pop(d, 'a'), d); })()",
     "(lambda d: (dict.setdefault(d, 'b', 2), dict.pop(d, 'a'), d))({'a': 1})"],
    ["D.get([1], 0)", "dict.get([1], 0)"],
    ["(() => { const s = pySetOf([3]); const r = __pyTypeSet.add(s, 4); return pyTuple(r, pySorted(s)); })()",
     "(lambda s: (set.add(s, 4), sorted(s)))({3})"],
    ["pySorted(__pyTypeSet.union(pySetOf([1, 2]), pySetOf([2, 3]), [9]))", "sorted(set.union({1, 2}, {2, 3}, [9]))"],
    ["__pyTypeSet.union([1], pySetOf([2]))", "set.union([1], {2})"],
  ],
});

differential("operations on a frozenset give a frozenset", {
  jsSetup: `return { f: pyFrozensetOf([1, 2, 3]), s: pySetOf([2, 9]) };`,
  pySetup: "f = frozenset([1, 2, 3])\ns = {2, 9}",
  rows: [
    ["pyType(pyBitOr(f, s)).__name__", "type(f | s).__name__"],
    ["pyType(pyBitAnd(f, s)).__name__", "type(f & s).__name__"],
    ["pyType(pyBitXor(f, s)).__name__", "type(f ^ s).__name__"],
    ["pyType(pySub(f, s)).__name__", "type(f - s).__name__"],
    ["pyType(pyBitOr(s, f)).__name__", "type(s | f).__name__"],
    ["pyType(pySetUnion(f, [7])).__name__", "type(f.union([7])).__name__"],
    ["pyType(pySetIntersection(f, [1])).__name__", "type(f.intersection([1])).__name__"],
    ["pyType(pySetDifference(f, [1])).__name__", "type(f.difference([1])).__name__"],
    ["pyType(pySetSymmetricDifference(f, [1])).__name__", "type(f.symmetric_difference([1])).__name__"],
    ["pyType(pyCopy(f)).__name__", "type(f.copy()).__name__"],
    ["pySorted(pyBitXor(f, s))", "sorted(f ^ s)"],
    ["pyIndex(pyTuple(1, 2), 3)", "(1, 2).index(3)"],
    ["f.add(4)", "f.add(4)"],
    ["pyUpdate(f, [4])", "f.update([4])"],
    ["pyDiscard(f, 1)", "f.discard(1)"],
    ["pyRemove(f, 1)", "f.remove(1)"],
    ["pyPop(f)", "f.pop()"],
    ["pyClear(f)", "f.clear()"],
    ["pySetIntersectionUpdate(f, [1])", "f.intersection_update([1])"],
    ["pySetDifferenceUpdate(f, [1])", "f.difference_update([1])"],
    ["pySetSymmetricDifferenceUpdate(f, [1])", "f.symmetric_difference_update([1])"],
    ["pySorted(f)", "sorted(f)"],
    ["[__pyIsInstance(f, __pyTypeSet), __pyIsInstance(f, __pyTypeFrozenset), __pyIsInstance(s, __pyTypeFrozenset)]", "[isinstance(f, set), isinstance(f, frozenset), isinstance(s, frozenset)]"],
  ],
});

// A dict written as a plain object holds its items as own properties; an
// item named like a special method (or like the host's length, next or
// constructor) is an item, never the method. The value is the builtin str,
// so a wrong dispatch answers something CPython never would.
differential("a dict's items named like methods stay items", {
  jsSetup: `return { D: (k) => ({ [k]: __pyTypeStr, a: 1 }) };`,
  pySetup: `def D(k): return {k: str, "a": 1}`,
  rows: [
    ["pyLen(D('__len__'))", "len(D('__len__'))"],
    ["pyLen({ length: 5, size: 7 })", "len({'length': 5, 'size': 7})"],
    ["pyGetItem(D('__getitem__'), 'zz')", "D('__getitem__')['zz']"],
    ["pyContains(D('__contains__'), 'zz')", "'zz' in D('__contains__')"],
    ["pyBool({ __bool__: __pyTypeStr })", "bool({'__bool__': str})"],
    ["pyBool({ __len__: __pyTypeStr })", "bool({'__len__': str})"],
    ["pyEq(D('__eq__'), D('__eq__'))", "D('__eq__') == D('__eq__')"],
    { js: "pyNe(D('__ne__'), D('__ne__'))", py: "D('__ne__') != D('__ne__')", packageOnly: "pyNe" },
    ["pyLt(D('__lt__'), 3)", "D('__lt__') < 3"],
    ["pyRepr(D('__repr__'))", "repr(D('__repr__'))"],
    ["pyStr(D('__str__'))", "str(D('__str__'))"],
    ["pyStr(D('toString'))", "str(D('toString'))"],
    ["pyFormat(D('__format__'), '')", "format(D('__format__'), '')"],
    ["pyAdd(D('__add__'), 1)", "D('__add__') + 1"],
    ["pyMul(2, D('__rmul__'))", "2 * D('__rmul__')"],
    ["pyNeg(D('__neg__'))", "-D('__neg__')"],
    ["pyInt(D('__int__'))", "int(D('__int__'))"],
    ["pyFloat(D('__index__'))", "float(D('__index__'))"],
    ["pySorted(D('__iter__'))", "sorted(D('__iter__'))"],
    ["pyTuple(...pyReversed(D('__reversed__')))", "tuple(reversed(D('__reversed__')))"],
    ["pyCallable(D('__call__'))", "callable(D('__call__'))"],
    ["pyNext(D('next'))", "next(D('next'))"],
    ["pyStrTranslate('az', D('__getitem__'))", "'az'.translate(D('__getitem__'))"],
    ["pyCopy(D('__copy__'))", "D('__copy__').copy()"],
    ["(() => { const d = D('__setitem__'); pySetItem(d, 'k', 1); return pyLen(d); })()",
      "(lambda d: (d.__setitem__('k', 1), len(d))[1])(D('__setitem__'))"],
    ["(() => { const d = D('__delitem__'); pyDelItem(d, 'a'); return pyLen(d); })()",
      "(lambda d: (d.pop('a'), len(d))[1])(D('__delitem__'))"],
    ["pyType(D('constructor'))", "type(D('constructor'))"],
  ],
});

// An instance whose class hashes and compares it as a str or number is the
// same key as that value, whichever of the two came first and whichever path
// (store, read, in, pop, the counting store, a set's fast fill) meets it.
differential("keys compared by __eq__ meet equal str and number keys", {
  jsSetup: `class C extends PyObject {
    __init__(x) { this.x = x; }
    __eq__(o) { return pyEq(this.x, o instanceof C ? o.x : o); }
    __hash__() { return pyHash(this.x); }
    __repr__() { return "C(" + pyRepr(this.x) + ")"; }
  }
  __pyClass(C, []);
  const d = (...pairs) => new PyDict(pairs);
  const put = (m, k, v) => (pySetItem(m, k, v), m);
  const bump = (m, ...keys) => {
    for (const k of keys) if (!__pyDictBump(m, k, 0, 1)) pySetItem(m, k, pyAdd(pyDictGet(m, k, 0), 1));
    return m;
  };
  return { C, d, put, bump, box: (v) => __pyF(v) };`,
  pySetup: `class C:
    def __init__(self, x): self.x = x
    def __eq__(self, o): return self.x == (o.x if isinstance(o, C) else o)
    def __hash__(self): return hash(self.x)
    def __repr__(self): return "C(" + repr(self.x) + ")"
def d(*pairs): return dict(pairs)
def put(m, k, v):
    m[k] = v
    return m
def bump(m, *keys):
    for k in keys:
        m[k] = m.get(k, 0) + 1
    return m`,
  rows: [
    ["put(d([new C(5), 'c']), 5, 'five')", "put(d((C(5), 'c')), 5, 'five')"],
    ["put(d([5, 'five']), new C(5), 'c')", "put(d((5, 'five')), C(5), 'c')"],
    ["put(d([new C('k'), 1]), 'k', 2)", "put(d((C('k'), 1)), 'k', 2)"],
    ["put(d(['k', 1]), new C('k'), 2)", "put(d(('k', 1)), C('k'), 2)"],
    ["pyGetItem(d([new C(5), 'c']), 5)", "d((C(5), 'c'))[5]"],
    ["pyGetItem(d([new C(5), 'c']), box(5))", "d((C(5), 'c'))[5.0]"],
    ["pyGetItem(d([new C(1), 'c']), true)", "d((C(1), 'c'))[True]"],
    ["pyGetItem(d([new C(2n ** 70n), 'c']), 2n ** 70n)", "d((C(2**70), 'c'))[2**70]"],
    ["pyGetItem(d([new C(-1), 'c']), -1)", "d((C(-1), 'c'))[-1]"],
    ["pyGetItem(d([new C('a'), 'c']), 'b')", "d((C('a'), 'c'))['b']"],
    ["pyContains(d([new C('k'), 1]), 'k')", "'k' in d((C('k'), 1))"],
    ["pyContains(d(['k', 1]), new C('k'))", "C('k') in d(('k', 1))"],
    ["pyContains(pySetOf([new C(3)]), 3)", "3 in {C(3)}"],
    ["pyLen(pySetOf([new C(1), 1, 'a', new C('a'), 2]))", "len(set([C(1), 1, 'a', C('a'), 2]))"],
    ["(() => { const m = d([new C(5), 'c']); return [pyPop(m, 5), m]; })()", "(lambda m: [m.pop(5), m])(d((C(5), 'c')))"],
    ["(() => { const m = d([5, 'five']); pyDelItem(m, new C(5)); return m; })()", "(lambda m: (m.__delitem__(C(5)), m)[1])(d((5, 'five')))"],
    ["bump(d([new C('w'), 0]), 'w', 'w', 'v')", "bump(d((C('w'), 0)), 'w', 'w', 'v')"],
    ["pyEq(d([new C(1), 'a']), d([1, 'a']))", "d((C(1), 'a')) == d((1, 'a'))"],
    ["pyEq(d([1, 'a']), d([new C(1), 'a']))", "d((1, 'a')) == d((C(1), 'a'))"],
    ["(() => { const m = d([new C(5), 1]); PyDict.prototype.clear.call(m); return put(put(m, 5, 2), new C(5), 3); })()",
      "(lambda m: (m.clear(), put(put(m, 5, 2), C(5), 3))[1])(d((C(5), 1)))"],
  ],
});
