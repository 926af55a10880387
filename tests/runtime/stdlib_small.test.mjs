// The small stdlib modules: string, sys, copy, heapq, bisect, operator and
// unicodedata, against CPython 3.11 where they follow Python.
import test from "node:test";
import assert from "node:assert/strict";
import { differential, importPkg, rt } from "./lib/harness.mjs";

const names = ["string", "sys", "copy", "heapq", "bisect", "operator", "unicodedata"];
globalThis.__nvSmall = Object.fromEntries(
  await Promise.all(names.map(async (n) => [n, await importPkg(`src/stdlib/${n}.js`)])),
);
const { copy, heapq, bisect, operator, unicodedata, sys } = globalThis.__nvSmall;
const setup = "return { ...globalThis.__nvSmall, op: globalThis.__nvSmall.operator };";

differential("string and sys constants", {
  jsSetup: setup,
  pySetup: "import string, sys",
  rows: [
    ...["ascii_lowercase", "ascii_uppercase", "ascii_letters", "digits", "hexdigits", "octdigits", "punctuation",
      "whitespace", "printable"].map((n) => [`string.${n}`, `string.${n}`]),
    ["sys.maxsize", "sys.maxsize"],
    ["pyTuple(sys.float_info.max, sys.float_info.min, sys.float_info.epsilon)",
      "(sys.float_info.max, sys.float_info.min, sys.float_info.epsilon)"],
    ["pyAdd(sys.maxsize, 1)", "sys.maxsize + 1"],
  ],
});

test("sys.version names the dialect", () => {
  assert.equal(sys.version, "3.12 (Norvaforge)");
});

differential("heapq", {
  jsSetup: setup + "",
  pySetup: "import heapq",
  rows: [
    ["((h) => { for (const x of [5, 3, 8, 1, 9, 2]) heapq.heappush(h, x); return h; })([])",
      "(lambda h: [heapq.heappush(h, x) for x in [5, 3, 8, 1, 9, 2]] and h)([])"],
    ["((h) => { heapq.heapify(h); return [h.slice(), pyTuple(...[0, 0, 0, 0, 0, 0].map(() => heapq.heappop(h)))]; })([5, 3, 8, 1, 9, 2])",
      "(lambda h: (heapq.heapify(h), [h[:], tuple(heapq.heappop(h) for _ in range(6))])[1])([5, 3, 8, 1, 9, 2])"],
    ["((h) => { heapq.heapify(h); return [0, 0, 0].map(() => heapq.heappop(h)); })([pyTuple(2, 'b'), pyTuple(1, 'z'), pyTuple(1, 'a')])",
      "(lambda h: (heapq.heapify(h), [heapq.heappop(h) for _ in range(3)])[1])([(2, 'b'), (1, 'z'), (1, 'a')])"],
    ["heapq.heappop([])", "heapq.heappop([])"],
    ["heapq.heapreplace([], 1)", "heapq.heapreplace([], 1)"],
    ["((h) => [heapq.heapreplace(h, 7), h])([1, 3, 5])", "(lambda h: [heapq.heapreplace(h, 7), h])([1, 3, 5])"],
    ["((h) => [heapq.heappushpop(h, 4), h])([1, 3, 5])", "(lambda h: [heapq.heappushpop(h, 4), h])([1, 3, 5])"],
    ["((h) => [heapq.heappushpop(h, 0), h])([1, 3, 5])", "(lambda h: [heapq.heappushpop(h, 0), h])([1, 3, 5])"],
    ["heapq.heappushpop([], 2)", "heapq.heappushpop([], 2)"],
    ["heapq.nsmallest(2, [3, 1, 2, 1])", "heapq.nsmallest(2, [3, 1, 2, 1])"],
    ["heapq.nlargest(3, [3, 1, 4, 1, 5, 9, 2, 6])", "heapq.nlargest(3, [3, 1, 4, 1, 5, 9, 2, 6])"],
    ["heapq.nlargest(2, ['bb', 'a', 'ccc', 'dd'], { key: pyLen })", "heapq.nlargest(2, ['bb', 'a', 'ccc', 'dd'], key=len)"],
    ["heapq.nsmallest(2, ['bb', 'a', 'ccc', 'dd'], { key: (s) => -pyLen(s) })",
      "heapq.nsmallest(2, ['bb', 'a', 'ccc', 'dd'], key=lambda s: -len(s))"],
    ["heapq.nsmallest(-1, [1, 2])", "heapq.nsmallest(-1, [1, 2])"],
    ["[...heapq.merge([1, 4, 7], [2, 5], [3, 6])]", "list(heapq.merge([1, 4, 7], [2, 5], [3, 6]))"],
    ["[...heapq.merge([7, 4, 1], [5, 2], { reverse: true })]", "list(heapq.merge([7, 4, 1], [5, 2], reverse=True))"],
    ["[...heapq.merge(['a', 'ccc'], ['bb'], { key: pyLen })]", "list(heapq.merge(['a', 'ccc'], ['bb'], key=len))"],
  ],
});

differential("bisect", {
  jsSetup: setup,
  pySetup: "import bisect",
  rows: [
    ["bisect.bisect_left([1, 2, 2, 3], 2)", "bisect.bisect_left([1, 2, 2, 3], 2)"],
    ["bisect.bisect_right([1, 2, 2, 3], 2)", "bisect.bisect_right([1, 2, 2, 3], 2)"],
    ["bisect.bisect([1, 2, 2, 3], 0)", "bisect.bisect([1, 2, 2, 3], 0)"],
    ["bisect.bisect_left([1, 2, 2, 3], 2, 2)", "bisect.bisect_left([1, 2, 2, 3], 2, 2)"],
    ["bisect.bisect_right([1, 2, 2, 3], 3, 0, 2)", "bisect.bisect_right([1, 2, 2, 3], 3, 0, 2)"],
    ["bisect.bisect_right([1, 2, 2, 3], 3, { hi: 2 })", "bisect.bisect_right([1, 2, 2, 3], 3, hi=2)"],
    ["bisect.bisect_left([1, 2, 2, 3], 1, { lo: 2 })", "bisect.bisect_left([1, 2, 2, 3], 1, lo=2)"],
    ["bisect.bisect_left([1, 2, 2, 3], 1, null, 2)", "bisect.bisect_left([1, 2, 2, 3], 1, 0, 2)"],
    ["bisect.bisect_left([1], 1, -1)", "bisect.bisect_left([1], 1, -1)"],
    ["bisect.bisect_left([pyTuple(1, 'a'), pyTuple(2, 'b')], pyTuple(2, 'a'))",
      "bisect.bisect_left([(1, 'a'), (2, 'b')], (2, 'a'))"],
    ["((a) => { bisect.insort(a, 2); bisect.insort_left(a, 0); bisect.insort_right(a, 5); return a; })([1, 3])",
      "(lambda a: (bisect.insort(a, 2), bisect.insort_left(a, 0), bisect.insort_right(a, 5), a)[3])([1, 3])"],
    { js: "((a) => bisect.insort(a, 2) === a)([1, 3])", py: "bisect.insort([1, 3], 2)",
      deviation: "insort returns the list it changed", expect: "True" },
  ],
});

differential("operator", {
  jsSetup: setup,
  pySetup: "import operator as op\nclass A: pass\na = A(); a.b = A(); a.b.c = 5; a.x = 1",
  rows: [
    ["pyTuple(op.add(2, 3), op.sub(2, 3), op.mul(2, 3), op.truediv(7, 2), op.floordiv(-7, 2), op.mod(-7, 2), op.pow(2, 100))",
      "(op.add(2, 3), op.sub(2, 3), op.mul(2, 3), op.truediv(7, 2), op.floordiv(-7, 2), op.mod(-7, 2), op.pow(2, 100))"],
    ["op.concat([1], [2])", "op.concat([1], [2])"],
    ["op.add('a', 'b')", "op.add('a', 'b')"],
    ["op.truediv(1, 0)", "op.truediv(1, 0)"],
    ["pyTuple(op.neg(5), op.pos(true), op.abs(-2.5), op.neg(9007199254740993n))",
      "(op.neg(5), op.pos(True), op.abs(-2.5), op.neg(9007199254740993))"],
    ["pyTuple(op.eq(1, 1.0), op.ne(1, 2), op.lt(1, 2), op.le(2, 2), op.gt(pyTuple(1, 2), pyTuple(1, 1)), op.ge('a', 'b'))",
      "(op.eq(1, 1.0), op.ne(1, 2), op.lt(1, 2), op.le(2, 2), op.gt((1, 2), (1, 1)), op.ge('a', 'b'))"],
    ["pyTuple(op.not_([]), op.not_(0.5), op.truth(''), op.truth([0]))",
      "(op.not_([]), op.not_(0.5), op.truth(''), op.truth([0]))"],
    ["pyTuple(op.getitem([1, 2, 3], -1), op.getitem('abc', 1), op.contains([1, 2], 2), op.contains('abc', 'd'))",
      "(op.getitem([1, 2, 3], -1), op.getitem('abc', 1), op.contains([1, 2], 2), op.contains('abc', 'd'))"],
    ["op.getitem([1], 5)", "op.getitem([1], 5)"],
    ["op.itemgetter(1, 0)(pyTuple(1, 2))", "op.itemgetter(1, 0)((1, 2))"],
    ["op.itemgetter(1)('xyz')", "op.itemgetter(1)('xyz')"],
    ["pySorted([pyTuple(2, 'a'), pyTuple(1, 'b')], { key: op.itemgetter(1) })",
      "sorted([(2, 'a'), (1, 'b')], key=op.itemgetter(1))"],
    ["op.itemgetter('k')(pyDict([['k', 7]]))", "op.itemgetter('k')({'k': 7})"],
  ],
});

test("operator.attrgetter reads plain and dotted attributes; a missing one raises AttributeError", () => {
  // Instances: a plain object would be a dict, whose keys are no attributes.
  const Point = class {};
  const a = Object.setPrototypeOf({ x: 1, b: Object.setPrototypeOf({ c: 5 }, Point.prototype) }, Point.prototype);
  assert.equal(operator.attrgetter("b.c")(a), 5);
  assert.equal(rt.pyRepr(operator.attrgetter("x", "b.c")(a)), "(1, 5)");
  assert.throws(() => operator.attrgetter("nope")(a), (e) => e.name === "AttributeError");
  assert.throws(() => operator.attrgetter("c")({ c: 5 }), (e) => e.name === "AttributeError");
  assert.equal(operator.reduce, undefined);
});

test("copy: shallow copies keep the container kind; deep copies follow cycles", () => {
  const t = rt.pyTuple(1, [2]);
  assert.equal(copy.copy(t), t);
  const l = [1, [2]];
  const lc = copy.copy(l);
  assert.notEqual(lc, l);
  assert.equal(lc[1], l[1]);
  const s = rt.pySetOf([rt.pyTuple(1, 2)]);
  const sc = copy.copy(s);
  assert.ok(sc instanceof rt.PySet && sc !== s && sc.has(rt.pyTuple(1, 2)));
  const fz = rt.pyFrozensetOf([1]);
  assert.equal(copy.copy(fz), fz);
  const d = rt.pyDict([[rt.pyTuple(1, 2), [3]]]);
  const dc = copy.copy(d);
  assert.ok(dc instanceof rt.PyDict && dc !== d && dc.get(rt.pyTuple(1, 2)) === d.get(rt.pyTuple(1, 2)));
  const o = JSON.parse('{"__proto__": 1, "a": [1]}');
  const oc = copy.copy(o);
  assert.deepEqual(Object.keys(oc), ["__proto__", "a"]);
  assert.equal(Object.getPrototypeOf(oc), Object.prototype);
  class K {}
  const k = new K();
  assert.equal(copy.copy(k), k);
  assert.equal(copy.deepcopy(k), k);

  const cyc = [1];
  cyc.push(cyc);
  const cc = copy.deepcopy(cyc);
  assert.ok(cc !== cyc && cc[1] === cc);
  const shared = [0];
  const deep = copy.deepcopy({ a: shared, b: shared, t: rt.pyTuple(shared), p: JSON.parse('{"__proto__": [1]}') });
  assert.ok(deep.a !== shared && deep.a === deep.b && deep.t[0] === deep.a);
  assert.equal(rt.pyRepr(deep.t), "([0],)");
  assert.deepEqual(Object.keys(deep.p), ["__proto__"]);
  assert.equal(Object.getPrototypeOf(deep.p), Object.prototype);
  const dd = copy.deepcopy(d);
  assert.ok(dd instanceof rt.PyDict && dd.get(rt.pyTuple(1, 2)) !== d.get(rt.pyTuple(1, 2)));
  assert.equal(rt.pyRepr(dd), "{(1, 2): [3]}");
  const ds = copy.deepcopy(rt.pyFrozensetOf([rt.pyTuple(1, 2)]));
  assert.equal(ds.__pyfrozen__, true);
  assert.ok(ds.has(rt.pyTuple(1, 2)));
});

test("unicodedata: normalize only", () => {
  assert.equal([...unicodedata.normalize("NFD", "é")].length, 2);
  assert.equal(unicodedata.normalize("NFC", "e\u0301"), "é");
  assert.equal(unicodedata.normalize("NFKC", "ﬁ"), "fi");
  assert.throws(() => unicodedata.normalize("XYZ", "a"), { name: "ValueError", message: "invalid normalization form" });
  for (const f of ["name", "lookup", "category", "decimal", "digit", "numeric", "bidirectional", "combining",
    "east_asian_width", "mirrored", "decomposition", "is_normalized"]) {
    assert.throws(() => unicodedata[f]("a"), {
      name: "NotImplementedError",
      message: `unicodedata.${f}() is not supported by Norvaforge (requires the Unicode character database tables; ` +
        "planned norvaforge-v3.x). Only unicodedata.normalize() is available.",
    });
  }
  assert.equal(unicodedata.unidata_version, "15.0.0");
});
