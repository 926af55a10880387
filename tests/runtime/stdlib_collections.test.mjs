// The stdlib module collections, against CPython 3.11 where it follows
// Python, and by its own rules where it deliberately differs.
import test from "node:test";
import assert from "node:assert/strict";
import { differential, importPkg, rt } from "./lib/harness.mjs";

// The module is a package file even under an inline build: `norva run`
// mixes the inlined helpers with it the same way.
globalThis.__nvCollections = await importPkg("src/stdlib/collections.js");
const { Counter, defaultdict, deque, OrderedDict, namedtuple } = globalThis.__nvCollections;
const setup = "return { ...globalThis.__nvCollections, od: (...p) => new globalThis.__nvCollections.OrderedDict(p.map((x) => pyTuple(...x))) };";
const pySetup = "from collections import *";

differential("Counter", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["new Counter('abracadabra')", "Counter('abracadabra')"],
    ["new Counter('abracadabra').most_common(1)", "Counter('abracadabra').most_common(1)"],
    ["new Counter('abracadabra').most_common()", "Counter('abracadabra').most_common()"],
    ["new Counter('abracadabra').most_common(null)", "Counter('abracadabra').most_common(None)"],
    ["new Counter('abcab').most_common(-1)", "Counter('abcab').most_common(-1)"],
    ["new Counter()", "Counter()"],
    ["new Counter(null, { a: 3, b: 1 })", "Counter(a=3, b=1)"],
    ["new Counter({ a: 3, b: 1 })", "Counter({'a': 3, 'b': 1})"],
    ["new Counter(new PyDict([[pyTuple(1, 2), 2], [true, 5]]))", "Counter({(1, 2): 2, True: 5})"],
    ["new Counter([pyTuple(1, 2), pyTuple(1, 2), 1, true])", "Counter([(1, 2), (1, 2), 1, True])"],
    ["((c) => [pyGetItem(c, 'z'), pyContains(c, 'z'), pyLen(c)])(new Counter('ab'))",
      "(lambda c: [c['z'], 'z' in c, len(c)])(Counter('ab'))"],
    ["((c) => { pySetItem(c, 'x', pyAdd(pyGetItem(c, 'x'), 1)); return c; })(new Counter('ab'))",
      "(lambda c: (c.update({'x': 1}), c)[1])(Counter('ab'))"],
    ["((c) => { c.update('aab'); c.update({ b: 4 }); c.update(new Counter('c')); return c; })(new Counter('a'))",
      "(lambda c: (c.update('aab'), c.update({'b': 4}), c.update(Counter('c')), c)[3])(Counter('a'))"],
    ["((c) => { c.subtract('aaz'); return c; })(new Counter('ab'))", "(lambda c: (c.subtract('aaz'), c)[1])(Counter('ab'))"],
    ["[...new Counter(null, { a: 2, b: 0, c: -1, d: 1 }).elements()]", "list(Counter(a=2, b=0, c=-1, d=1).elements())"],
    ["new Counter(null, { a: 2, b: -1 }).total()", "Counter(a=2, b=-1).total()"],
    ["((c) => { const d = c.copy(); pySetItem(d, 'a', 9); return [c, d]; })(new Counter('ab'))",
      "(lambda c: (lambda d: (d.__setitem__('a', 9), [c, d])[1])(c.copy()))(Counter('ab'))"],
    ["pyAdd(new Counter(null, { a: 3, b: 1 }), new Counter(null, { a: 1, b: -1, c: 2 }))",
      "Counter(a=3, b=1) + Counter(a=1, b=-1, c=2)"],
    ["pySub(new Counter(null, { a: 3 }), new Counter(null, { a: 5 }))", "Counter(a=3) - Counter(a=5)"],
    ["pySub(new Counter(null, { a: 3, b: 1 }), new Counter(null, { a: 1, c: -2 }))", "Counter(a=3, b=1) - Counter(a=1, c=-2)"],
    ["pyBitOr(new Counter(null, { a: 3, b: 1 }), new Counter(null, { a: 1, b: 4, c: 2 }))",
      "Counter(a=3, b=1) | Counter(a=1, b=4, c=2)"],
    ["pyBitAnd(new Counter(null, { a: 3, b: 1 }), new Counter(null, { a: 1, b: 4, c: 2 }))",
      "Counter(a=3, b=1) & Counter(a=1, b=4, c=2)"],
    ["pyEq(new Counter('abc'), new Counter('cba'))", "Counter('abc') == Counter('cba')"],
    ["[pyEq(new Counter(null, { a: 1, b: 0 }), new Counter(null, { a: 1 })), !pyEq(new Counter('a'), new Counter('ab'))]",
      "[Counter(a=1, b=0) == Counter(a=1), Counter('a') != Counter('ab')]"],
    ["[pyEq(new Counter('ab'), new PyDict([['a', 1], ['b', 1]])), pyEq(new Counter(null, { a: 0 }), new PyDict())]",
      "[Counter('ab') == {'a': 1, 'b': 1}, Counter(a=0) == {}]"],
    ["[pyPos(new Counter(null, { a: 2, b: 0, c: -1 })), pyNeg(new Counter(null, { a: 2, b: 0, c: -1 }))]",
      "[+Counter(a=2, b=0, c=-1), -Counter(a=2, b=0, c=-1)]"],
    ["((c) => { const d = pyIAdd(c, new Counter('ab')); return [d, d === c]; })(new Counter('a'))",
      "(lambda c: (lambda d: [d, d is c])(c.__iadd__(Counter('ab'))))(Counter('a'))"],
    ["((c) => [pyRepr(pyISub(c, new Counter('aab'))), pyRepr(pyIBitOr(c, new Counter('cc'))), pyIBitAnd(c, new Counter('c'))])(new Counter('abca'))",
      "(lambda c: [repr(c.__isub__(Counter('aab'))), repr(c.__ior__(Counter('cc'))), c.__iand__(Counter('c'))])(Counter('abca'))"],
    ["new Counter([10n ** 30n, 10n ** 30n])", "Counter([10**30, 10**30])"],
    ["new Counter(null, { a: 10n ** 30n }).total()", "Counter(a=10**30).total()"],
  ],
});

differential("defaultdict", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["((d) => { pyAppend(pyGetItem(d, 'k'), 1); return d; })(defaultdict(__pyTypeList))",
      "(lambda d: (d['k'].append(1), d)[1])(defaultdict(list))"],
    ["((d) => { pySetItem(d, 'a', pyAdd(pyGetItem(d, 'a'), 2)); return [pyGetItem(d, 'a'), pyGetItem(d, 'b'), pyLen(d)]; })(defaultdict(() => 0))",
      "(lambda d: (d.__setitem__('a', d['a'] + 2), [d['a'], d['b'], len(d)])[1])(defaultdict(lambda: 0))"],
    ["pyGetItem(defaultdict(null), 'k')", "defaultdict(None)['k']"],
    ["pyGetItem(defaultdict(), 3)", "defaultdict()[3]"],
    ["pyGetItem(defaultdict(null, { a: 1 }), 'a')", "defaultdict(None, {'a': 1})['a']"],
    ["((d) => [pyDictGet(d, 'x'), pyLen(d)])(defaultdict(__pyTypeList))", "(lambda d: [d.get('x'), len(d)])(defaultdict(list))"],
    ["defaultdict(null, [pyTuple(1, 'a'), pyTuple(2, 'b')])", "defaultdict(None, [(1, 'a'), (2, 'b')])"],
    ["defaultdict(__pyTypeList, { a: [1] })", "defaultdict(list, {'a': [1]})"],
    ["defaultdict(__pyTypeList, { a: 1 }).copy()", "defaultdict(list, {'a': 1}).copy()"],
    ["((d) => { pyGetItem(d.copy(), 'z'); return d; })(defaultdict(__pyTypeList))",
      "(lambda d: (d.copy()['z'], d)[1])(defaultdict(list))"],
    ["((d) => { pyGetItem(d, pyTuple(1, 2)); pyGetItem(d, pyTuple(1, 2)); return pyLen(d); })(defaultdict(__pyTypeList))",
      "(lambda d: (d[(1, 2)], d[(1, 2)], len(d))[2])(defaultdict(list))"],
  ],
});

differential("deque", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["deque([1, 2, 3])", "deque([1, 2, 3])"],
    ["deque([1, 2, 3], 2)", "deque([1, 2, 3], 2)"],
    ["__pyCallKw(deque, [[1, 2, 3]], { maxlen: 2 })", "deque([1, 2, 3], maxlen=2)"],
    ["__pyCallKw(deque, [], { maxlen: 0 })", "deque(maxlen=0)"],
    ["__pyCallKw(deque, [], { iterable: 'ab' })", "deque(iterable='ab')"],
    ["__pyCallKw(deque.class, [[1, 2]], { maxlen: 1 })", "type(deque())([1, 2], maxlen=1)"],
    // A dict is an iterable like any other, whatever keys it holds.
    ["deque({ maxlen: 3 })", "deque({'maxlen': 3})"],
    ["deque({ iterable: 1, maxlen: 2 }, 1)", "deque({'iterable': 1, 'maxlen': 2}, 1)"],
    ["deque([1], { maxlen: 2 })", "deque([1], {'maxlen': 2})"],
    ["deque('abc')", "deque('abc')"],
    ["deque()", "deque()"],
    ["deque([1], -1)", "deque([1], -1)"],
    ["((d) => { d.appendleft(0); return d; })(__pyCallKw(deque, [[1, 2, 3]], { maxlen: 2 }))",
      "(lambda d: (d.appendleft(0), d)[1])(deque([1, 2, 3], maxlen=2))"],
    ["((d) => { d.append(4); d.push(5, 6); return d; })(__pyCallKw(deque, [[1, 2, 3]], { maxlen: 3 }))",
      "(lambda d: (d.append(4), d.extend([5, 6]), d)[2])(deque([1, 2, 3], maxlen=3))"],
    ["((d) => { d.rotate(1); return d; })(deque([1, 2, 3]))", "(lambda d: (d.rotate(1), d)[1])(deque([1, 2, 3]))"],
    ["((d) => { d.rotate(-1); return d; })(deque([1, 2, 3]))", "(lambda d: (d.rotate(-1), d)[1])(deque([1, 2, 3]))"],
    ["((d) => { d.rotate(7); return d; })(deque([1, 2, 3, 4, 5]))", "(lambda d: (d.rotate(7), d)[1])(deque([1, 2, 3, 4, 5]))"],
    ["((d) => { d.rotate(); return d; })(deque())", "(lambda d: (d.rotate(), d)[1])(deque())"],
    ["deque().pop()", "deque().pop()"],
    ["deque().popleft()", "deque().popleft()"],
    ["((d) => [d.pop(), d.popleft(), d])(deque([1, 2, 3, 4]))", "(lambda d: [d.pop(), d.popleft(), d])(deque([1, 2, 3, 4]))"],
    ["((d) => { d.extendleft([1, 2, 3]); return d; })(deque([0]))", "(lambda d: (d.extendleft([1, 2, 3]), d)[1])(deque([0]))"],
    ["((d) => { d.extend(d); return d; })(deque([1, 2]))", "(lambda d: (d.extend(d), d)[1])(deque([1, 2]))"],
    ["((d) => { d.reverse(); return d; })(deque([1, 2, 3]))", "(lambda d: (d.reverse(), d)[1])(deque([1, 2, 3]))"],
    ["((d) => { d.clear(); return [d, pyLen(d), pyBool(d)]; })(deque([1]))", "(lambda d: (d.clear(), [d, len(d), bool(d)])[1])(deque([1]))"],
    ["((d) => { const c = d.copy(); c.append(9); return [d, c]; })(deque([1], 2))",
      "(lambda d: (lambda c: (c.append(9), [d, c])[1])(d.copy()))(deque([1], 2))"],
    ["deque([1, pyTuple(1, 2), pyTuple(1, 2)]).count(pyTuple(1, 2))", "deque([1, (1, 2), (1, 2)]).count((1, 2))"],
    ["deque(['a', 'b', 'a']).index('a', 1)", "deque(['a', 'b', 'a']).index('a', 1)"],
    ["deque(['a', 'b']).index('z')", "deque(['a', 'b']).index('z')"],
    ["deque([1, 2]).index(1, 1, 2)", "deque([1, 2]).index(1, 1, 2)"],
    ["((d) => { d.remove(pyTuple(1, 2)); return d; })(deque([0, pyTuple(1, 2), 3]))",
      "(lambda d: (d.remove((1, 2)), d)[1])(deque([0, (1, 2), 3]))"],
    ["((d) => { d.insert(1, 'x'); d.insert(-1, 'y'); return d; })(deque([1, 2, 3]))",
      "(lambda d: (d.insert(1, 'x'), d.insert(-1, 'y'), d)[2])(deque([1, 2, 3]))"],
    ["deque([1, 2], 2).insert(0, 0)", "deque([1, 2], 2).insert(0, 0)"],
    ["((d) => [pyGetItem(d, 0), pyGetItem(d, -1), pyContains(d, 2), pyContains(d, 5)])(deque([1, 2, 3]))",
      "(lambda d: [d[0], d[-1], 2 in d, 5 in d])(deque([1, 2, 3]))"],
    ["pyGetItem(deque([1]), 1)", "deque([1])[1]"],
    ["pyGetItem(deque([1]), -2)", "deque([1])[-2]"],
    ["((d) => { pySetItem(d, -1, 9); pyDelItem(d, 0); return d; })(deque([1, 2, 3]))",
      "(lambda d: (d.__setitem__(-1, 9), d.__delitem__(0), d)[2])(deque([1, 2, 3]))"],
    ["pyEq(deque([1, 2]), deque([1, 2]))", "deque([1, 2]) == deque([1, 2])"],
    ["((d) => { const e = pyIAdd(d, [3, 4]); return [e, e === d]; })(deque([1, 2], 3))",
      "(lambda d: (lambda e: [e, e is d])(d.__iadd__([3, 4])))(deque([1, 2], 3))"],
    ["pyAdd(deque([1], 2), deque([2, 3]))", "deque([1], 2) + deque([2, 3])"],
    ["pyAdd(deque([1]), [2])", "deque([1]) + [2]"],
    ["pyEq(deque([1, 2]), [1, 2])", "deque([1, 2]) == [1, 2]"],
    ["[...deque([1, 2, 3])]", "list(deque([1, 2, 3]))"],
    ["pyListOf(pyReversed(deque([1, 2, 3])))", "list(reversed(deque([1, 2, 3])))"],
    ["((d) => { pySetItem(d, 0, d); return d; })(deque([0, 1]))", "(lambda d: (d.__setitem__(0, d), d)[1])(deque([0, 1]))"],
    ["((d) => [d.maxlen, deque([]).maxlen])(deque([], 3))", "(lambda d: [d.maxlen, deque([]).maxlen])(deque([], 3))"],
  ],
});

differential("OrderedDict", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["((d) => { d.move_to_end('a'); return [...d.keys()]; })(od(['a', 1], ['b', 2], ['c', 3]))",
      "(lambda d: (d.move_to_end('a'), list(d))[1])(OrderedDict(a=1, b=2, c=3))"],
    ["((d) => { d.move_to_end('c', { last: false }); return [...d.keys()]; })(od(['a', 1], ['b', 2], ['c', 3]))",
      "(lambda d: (d.move_to_end('c', last=False), list(d))[1])(OrderedDict(a=1, b=2, c=3))"],
    ["((d) => { d.move_to_end('b', false); return [...d.keys()]; })(od(['a', 1], ['b', 2], ['c', 3]))",
      "(lambda d: (d.move_to_end('b', False), list(d))[1])(OrderedDict(a=1, b=2, c=3))"],
    ["od(['a', 1]).move_to_end('z')", "OrderedDict(a=1).move_to_end('z')"],
    ["((d) => [d.popitem(), d.popitem(false), pyLen(d)])(od(['a', 1], ['b', 2], ['c', 3]))",
      "(lambda d: [d.popitem(), d.popitem(False), len(d)])(OrderedDict(a=1, b=2, c=3))"],
    ["((d) => [pyDictPopitem(d, { last: false }), pyLen(d)])(od(['a', 1], ['b', 2]))",
      "(lambda d: [d.popitem(last=False), len(d)])(OrderedDict(a=1, b=2))"],
    ["new OrderedDict().popitem()", "OrderedDict().popitem()"],
    ["pyGetItem(new OrderedDict(), 'q')", "OrderedDict()['q']"],
    ["((d) => { pySetItem(d, pyTuple(1, 2), 'x'); return pyGetItem(d, pyTuple(1, 2)); })(new OrderedDict())",
      "(lambda d: (d.__setitem__((1, 2), 'x'), d[(1, 2)])[1])(OrderedDict())"],
  ],
});

differential("ChainMap", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["new ChainMap({ a: 1 }, { a: 2, b: 3 })", "ChainMap({'a': 1}, {'a': 2, 'b': 3})"],
    ["((c) => [c.keys(), c.values(), c.items(), pyGetItem(c, 'a'), pyLen(c)])(new ChainMap({ a: 1 }, { a: 2, b: 3 }))",
      "(lambda c: [list(c.keys()), list(c.values()), list(c.items()), c['a'], len(c)])(ChainMap({'a': 1}, {'a': 2, 'b': 3}))"],
    ["((c) => [...c])(new ChainMap({ b: 1 }, { a: 2, b: 3 }, { c: 4 }))",
      "list(ChainMap({'b': 1}, {'a': 2, 'b': 3}, {'c': 4}))"],
    ["pyGetItem(new ChainMap({ a: 1 }), 'z')", "ChainMap({'a': 1})['z']"],
    ["new ChainMap({ a: 1 }).get('z')", "ChainMap({'a': 1}).get('z')"],
    ["new ChainMap({ a: 1 }).get('z', 5)", "ChainMap({'a': 1}).get('z', 5)"],
    ["[pyContains(new ChainMap({ a: 1 }, { b: 2 }), 'b'), pyContains(new ChainMap({ a: 1 }), 'c')]",
      "['b' in ChainMap({'a': 1}, {'b': 2}), 'c' in ChainMap({'a': 1})]"],
    ["((c) => { pySetItem(c, 'b', 9); return c; })(new ChainMap({ a: 1 }, { b: 2 }))",
      "(lambda c: (c.__setitem__('b', 9), c)[1])(ChainMap({'a': 1}, {'b': 2}))"],
    ["((c) => { pyDelItem(c, 'a'); return c; })(new ChainMap({ a: 1 }, { a: 2 }))",
      "(lambda c: (c.__delitem__('a'), c)[1])(ChainMap({'a': 1}, {'a': 2}))"],
    ["pyDelItem(new ChainMap({ a: 1 }, { a: 2, b: 3 }), 'b')", "ChainMap({'a': 1}, {'a': 2, 'b': 3}).__delitem__('b')"],
    ["new ChainMap()", "ChainMap()"],
    ["new ChainMap({ a: 1 }).new_child()", "ChainMap({'a': 1}).new_child()"],
    ["new ChainMap({ a: 1 }).new_child({ b: 2 })", "ChainMap({'a': 1}).new_child({'b': 2})"],
    ["new ChainMap({ a: 1 }, { b: 2 }).parents", "ChainMap({'a': 1}, {'b': 2}).parents"],
    ["new ChainMap({ a: 1 }).parents", "ChainMap({'a': 1}).parents"],
    ["pyGetItem(new ChainMap(new Counter('ab'), { z: 1 }), 'q')", "ChainMap(Counter('ab'), {'z': 1})['q']"],
    ["pyGetItem(new ChainMap(new PyDict([[pyTuple(1, 2), 'p']])), pyTuple(1, 2))", "ChainMap({(1, 2): 'p'})[(1, 2)]"],
    ["((c) => [c.pop('a'), c.pop('z', 0), c])(new ChainMap({ a: 1 }, { a: 2 }))",
      "(lambda c: [c.pop('a'), c.pop('z', 0), c])(ChainMap({'a': 1}, {'a': 2}))"],
  ],
});

differential("namedtuple", {
  jsSetup: setup + "",
  pySetup: pySetup + "\nP = namedtuple('P', 'x y')\nQ = namedtuple('Q', ['a', 'b', 'c'])\nR = namedtuple('R', 'x, y')",
  rows: [
    ["new (namedtuple('P', 'x'))(5).x", "namedtuple('P', 'x')(5).x"],
    ["new (namedtuple('P', 'x y'))(1, 2)", "P(1, 2)"],
    ["new (namedtuple('R', 'x, y'))(1, 'a')", "R(1, 'a')"],
    ["((p) => [p[0], pyGetItem(p, -1), pyLen(p), p.y])(new (namedtuple('P', 'x y'))(1, 2))",
      "(lambda p: [p[0], p[-1], len(p), p.y])(P(1, 2))"],
    ["namedtuple('Q', ['a', 'b', 'c'])._fields", "Q._fields"],
    ["new (namedtuple('P', 'x y'))(1, 2)._asdict()", "P(1, 2)._asdict()"],
    ["new (namedtuple('P', 'x y'))(1, 2)._replace({ y: 5 })", "P(1, 2)._replace(y=5)"],
    ["new (namedtuple('P', 'x y'))(1, 2)._replace({ z: 1 })", "P(1, 2)._replace(z=1)"],
    ["namedtuple('P', 'x y')._make([3, 4])", "P._make([3, 4])"],
    ["pyEq(new (namedtuple('P', 'x y'))(1, 2), pyTuple(1, 2))", "P(1, 2) == (1, 2)"],
    ["pyLt(new (namedtuple('P', 'x y'))(1, 2), new (namedtuple('P', 'x y'))(1, 3))", "P(1, 2) < P(1, 3)"],
    ["((P) => pyGetItem(new PyDict([[new P(1, 2), 'v']]), pyTuple(1, 2)))(namedtuple('P', 'x y'))", "{P(1, 2): 'v'}[(1, 2)]"],
    ["new (namedtuple('P', 'x y'))(1)", "P(1)"],
    ["new (namedtuple('Q', ['a', 'b', 'c']))()", "Q()"],
    ["new (namedtuple('P', 'x y'))(1, 2, 3)", "P(1, 2, 3)"],
    ["pySlice(new (namedtuple('P', 'x y'))(1, 2), 0, 1)", "P(1, 2)[0:1]"],
  ],
});

// Deliberate departures from CPython 3.11.
differential("collections: deliberate deviations", {
  jsSetup: setup,
  pySetup,
  rows: [
    { js: "od(['a', 1], ['b', 2])", py: "OrderedDict(a=1, b=2)",
      deviation: "an OrderedDict prints as Python 3.12 prints it", expect: "OrderedDict({'a': 1, 'b': 2})" },
    { js: "deque([1]).remove(2)", py: "deque([1]).remove(2)",
      deviation: "the message of Python before 3.11", expect: ["ValueError", "deque.remove(x): x not in deque"] },
  ],
});

test("namedtuple fields are accessors that write their position", () => {
  const P = namedtuple("P", "x y");
  const p = new P(1, 2);
  p.x = 7;
  assert.equal(p[0], 7);
  assert.deepEqual(Object.keys(p), ["0", "1"]);
  assert.equal(P._name, "P");
});

test("namedtuple instances are tuples through their class, one shape for all", async () => {
  const v8 = await import("node:v8");
  v8.setFlagsFromString("--allow-natives-syntax");
  const haveSameMap = new Function("a", "b", "return %HaveSameMap(a, b)");
  const { PyDict, PySet, pyTuple, pyGetItem, pySetItem, pyContains, pyEq, pyRepr, pyTupleOf } = rt;
  const P = namedtuple("P", "x y");
  // A class deriving from it inherits the brand.
  class Sub extends P {
    static __name__ = "Sub";
    total() { return this.x + this.y; }
  }
  const big = 2 ** 53 + 2;
  const cases = [
    ["ints", new P(1, 2), pyTuple(1, 2)],
    ["an int past 2**53", new P(BigInt(big), 1), pyTuple(BigInt(big), 1)],
    ["strings and a nested tuple", new P("a", pyTuple(1, "b")), pyTuple("a", pyTuple(1, "b"))],
    ["a default filled in", new (namedtuple("D", "a b", { defaults: [9] }))(1), pyTuple(1, 9)],
  ];
  for (const [what, nt, plain] of cases) {
    // No property of its own beyond its items: the tuple brand is the class's.
    assert.deepEqual(Object.getOwnPropertyNames(nt), ["0", "1", "length"], what);
    assert.equal(nt.__pytuple__, true, what);
    assert.ok(pyEq(nt, plain) && pyEq(plain, nt), what);
    // Keys find each other both ways in dicts and sets (hash of the items).
    const d = new PyDict();
    pySetItem(d, nt, what);
    assert.equal(pyGetItem(d, plain), what, what);
    assert.ok(pyContains(new PySet([plain]), nt), what);
    assert.equal(pyRepr(pyTupleOf(nt)), pyRepr(plain), what);
  }
  assert.equal(haveSameMap(new P(1, 2), new P("a", null)), true);
  const s = new Sub(1, 2);
  assert.deepEqual(Object.getOwnPropertyNames(s), ["0", "1", "length"]);
  assert.equal(pyRepr(s), "Sub(x=1, y=2)");
  assert.equal(s.total(), 3);
  assert.ok(pyEq(s, pyTuple(1, 2)));
  const d = new PyDict();
  pySetItem(d, pyTuple(1, 2), "plain");
  assert.equal(pyGetItem(d, s), "plain");
  assert.ok(haveSameMap(s, new Sub("a", 2.5)));
});

test("defaultdict and deque are factories with their classes attached", () => {
  assert.ok(defaultdict(null) instanceof defaultdict.class);
  assert.ok(deque([]) instanceof deque.class);
  assert.ok(new Counter() instanceof Map);
  assert.ok(new OrderedDict() instanceof Map);
  assert.equal(deque([1, 2]).length, 2);
});

test("dict() of a Counter, a defaultdict or an OrderedDict is a dict object of its own", () => {
  const { PyDict, pyDict, pySetItem, pyTuple } = rt;
  const sources = {
    Counter: new Counter("abca"),
    defaultdict: defaultdict(() => 0, [pyTuple("a", 2), pyTuple("b", 1)]),
    OrderedDict: new OrderedDict([pyTuple("b", 1), pyTuple("a", 2)]),
    dict: pyDict([pyTuple(1, "x"), pyTuple("a", 2)]),
  };
  for (const [what, src] of Object.entries(sources)) {
    const d = pyDict(src);
    assert.equal(Object.getPrototypeOf(d), PyDict.prototype, what);
    assert.deepEqual([...d.entries()], [...src.entries()], what);
    pySetItem(d, "z", 9);
    assert.equal(src.has("z"), false, what);
    assert.equal(d.get("a"), src.get("a"), what);
  }
});

test("a deque stays in order across many appends and pops at both ends", () => {
  const d = deque();
  const model = [];
  for (let i = 0; i < 2000; i++) {
    const op = (i * 7919) % 5;
    if (op === 0) { d.append(i); model.push(i); }
    else if (op === 1) { d.appendleft(i); model.unshift(i); }
    else if (op === 2 && model.length > 0) assert.equal(d.pop(), model.pop());
    else if (op === 3 && model.length > 0) assert.equal(d.popleft(), model.shift());
    else { d.rotate(3); for (let k = 0; k < 3 && model.length > 0; k++) model.unshift(model.pop()); }
  }
  assert.deepEqual([...d], model);
});

test("iterating a deque that changes raises RuntimeError", () => {
  const d = deque([1, 2, 3]);
  assert.throws(() => {
    for (const x of d) d.append(x);
  }, (e) => e.constructor.__name__ === "RuntimeError" && e.message === "deque mutated during iteration");
});

