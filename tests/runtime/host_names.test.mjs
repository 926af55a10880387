// Values of the Python model show Python attributes only: the host's object
// machinery (constructor, __proto__, toString, ...) is no attribute of them
// unless the program gave it, so a name taken from outside data can neither
// reach the Function constructor nor change a prototype or a type. Host
// objects the program reaches on purpose keep their JavaScript attributes.
import test from "node:test";
import assert from "node:assert/strict";
import { differential, rt } from "./lib/harness.mjs";
import { throwsPy } from "./lib/py_assert.mjs";

const HOSTILE = ["constructor", "prototype", "__proto__", "toString", "toLocaleString", "valueOf", "hasOwnProperty",
  "isPrototypeOf", "propertyIsEnumerable", "__defineGetter__", "__defineSetter__", "__lookupGetter__",
  "__lookupSetter__"];

const jsSetup = `
  const P = { P: class extends PyObject {} }.P;
  P.__name__ = "P";
  __pyClass(P, []);
  P.prototype.m = function () { return 1; };
  const E = { E: class extends Exception {} }.E;
  E.__name__ = "E";
  __pyClass(E, [Exception]);
  const f = __pyFnMeta(function f() { return 1; }, [], false, false);
  const values = [0, 7n, 2.5, __pyF(2), true, "s", [1], pyTuple(1, 2), pyDict([["k", 1]]), { k: 1 }, new PySet([1]),
    pyBytes([1]), P, new P(), E, new E("x"), f, pyLen, pyBoundMethod(new P(), "m"), pyBoundMethod("s", "upper")];
  const reads = (name) => values.map((v) => pyTuple(pyHasattr(v, name), pyGetattr(v, name, "absent")));
  return { P, E, f, values, reads };`;
const pySetup = `
class P:
    def m(self): return 1
class E(Exception): pass
def f(): return 1
values = [0, 7, 2.5, 2.0, True, "s", [1], (1, 2), {"k": 1}, {"k": 1}, {1}, bytes([1]), P, P(), E, E("x"), f, len,
          P().m, "s".upper]
reads = lambda name: [(hasattr(v, name), getattr(v, name, "absent")) for v in values]`;

differential("host machinery names are no attributes of Python values", {
  jsSetup,
  pySetup,
  rows: HOSTILE.map((name) => [`reads(${JSON.stringify(name)})`, `reads(${JSON.stringify(name)})`]),
});

// The run-time's own marks (how a call binds its arguments, what a value
// is) are no attributes either; what a program stores under such a name is
// its own and changes neither.
const MARKS = ["__pyparams__", "__pykw__", "__pyva__", "__pyposonly__", "__pyposkw__", "__pymethod__",
  "__pyboundfunc__", "__pyboundself__", "__pytype__", "__pymethods__", "__pyproperty__", "__pytuple__", "__pyfloat__"];

differential("the run-time's marks are no attributes of Python values", {
  jsSetup,
  pySetup,
  rows: MARKS.map((name) => [`reads(${JSON.stringify(name)})`, `reads(${JSON.stringify(name)})`]),
});

test("writing a run-time mark's name keeps how a function is called", () => {
  const g = rt.__pyFnMeta(function g(a, b = 2) { return [a, b]; }, ["a", "b"], false, false);
  for (const name of MARKS) {
    rt.pySetattr(g, name, name === "__pyparams__" ? ["z"] : false);
    assert.deepEqual(rt.__pyCallKw(g, [1], { b: 5 }), [1, 5], name);
    assert.equal(rt.pyHasattr(g, name), true, name);
  }
  assert.deepEqual(rt.pyGetattr(g, "__pyparams__"), ["z"]);
  assert.deepEqual(g.__pyparams__, ["a", "b"]);
  for (const name of MARKS) assert.equal(rt.pyDelattr(g, name), null, name);
  throwsPy(() => rt.pyDelattr(g, "__pyparams__"), "AttributeError", "'function' object has no attribute '__pyparams__'");
  assert.deepEqual(rt.pyDir(g).filter((n) => n.startsWith("__py")), []);
});

test("attribute reads of host machinery names raise AttributeError", () => {
  class Q extends rt.PyObject {}
  Q.__name__ = "Q";
  rt.__pyClass(Q, []);
  for (const name of HOSTILE) {
    throwsPy(() => rt.pyGetattr([], name), "AttributeError", `'list' object has no attribute '${name}'`);
    throwsPy(() => rt.pyBoundMethod(new Q(), name), "AttributeError", `'Q' object has no attribute '${name}'`);
    throwsPy(() => rt.pyBoundMethod(Q, name), "AttributeError", `type object 'Q' has no attribute '${name}'`);
    throwsPy(() => rt.pyDelattr(new Q(), name), "AttributeError", `'Q' object has no attribute '${name}'`);
    throwsPy(() => rt.pySetattr(1, name, 2), "AttributeError", `'int' object has no attribute '${name}'`);
  }
  // The way to the Function constructor is closed at every step.
  const f = rt.__pyFnMeta(function f() { return 1; }, [], false, false);
  throwsPy(() => rt.pyGetattr(f, "constructor"), "AttributeError", "'function' object has no attribute 'constructor'");
  assert.throws(() => rt.pyGetattr(rt.pyGetattr("s", "upper"), "constructor"), (e) => e.name === "AttributeError");
});

test("writing host machinery names keeps prototypes, types and every other object intact", () => {
  class Q extends rt.PyObject {}
  Q.__name__ = "Q";
  rt.__pyClass(Q, []);
  class R extends rt.PyObject {}
  R.__name__ = "R";
  rt.__pyClass(R, []);
  const q = new Q();
  const plain = {};
  for (const name of HOSTILE) {
    for (const target of [q, Q]) {
      const proto = Object.getPrototypeOf(target);
      const type = rt.pyType(target);
      rt.pySetattr(target, name, R);
      assert.equal(Object.getPrototypeOf(target), proto, name);
      assert.equal(rt.pyType(target), type, name);
      assert.equal(rt.pyGetattr(target, name), R, name);
      assert.equal(rt.pyHasattr(target, name), true, name);
      assert.equal(rt.pyDelattr(target, name), null, name);
      assert.equal(rt.pyHasattr(target, name), Object.prototype.hasOwnProperty.call(target, name) && name !== "prototype", name);
    }
    // A dict or a list takes no attribute: nothing is written, neither a
    // key nor a slot.
    for (const target of [[], rt.pyDict([]), rt.pyDict([[1, 2]]), plain]) {
      const proto = Object.getPrototypeOf(target);
      const type = rt.pyType(target);
      const own = Object.getOwnPropertyNames(target);
      const message = `'${rt.__pyTypeName(target)}' object has no attribute '${name}'`;
      throwsPy(() => rt.pySetattr(target, name, R), "AttributeError", message);
      throwsPy(() => rt.pyDelattr(target, name), "AttributeError", message);
      assert.equal(Object.getPrototypeOf(target), proto, name);
      assert.equal(rt.pyType(target), type, name);
      assert.equal(rt.pyHasattr(target, name), false, name);
      assert.deepEqual(Object.getOwnPropertyNames(target), own, name);
    }
  }
  assert.equal(rt.__pyIsInstance(q, Q), true);
  assert.equal(rt.__pyTypeName(q), "Q");
  // Walking "__proto__" and writing through what it gives pollutes nothing.
  const walked = rt.pyGetattr(q, "__proto__", q);
  rt.pySetattr(walked, "polluted", 1);
  rt.pySetattr(rt.pyGetattr([], "__proto__", q), "polluted", 1);
  assert.equal({}.polluted, undefined);
  assert.equal([].polluted, undefined);
  assert.equal(Q.prototype.polluted, undefined);
  const getter = rt.pyGetattr(plain, "__defineGetter__", null);
  assert.equal(getter, null);
});

test("names the program defines are its own attributes", () => {
  class T extends rt.PyObject {
    toString() { return "mine"; }
  }
  T.__name__ = "T";
  rt.__pyClass(T, []);
  T.valueOf = 5;  // a class attribute
  const t = new T();
  assert.equal(rt.pyHasattr(t, "toString"), true);
  assert.equal(rt.pyGetattr(t, "toString")(), "mine");
  assert.equal(rt.pyBoundMethod(t, "toString")(), "mine");
  assert.equal(rt.pyGetattr(T, "valueOf"), 5);
  assert.equal(rt.pyHasattr(T, "constructor"), false);
  // A dict key is data, never an attribute, nor the dict's type.
  const data = { constructor: "c" };
  throwsPy(() => rt.pyGetattr(data, "constructor"), "AttributeError", "'dict' object has no attribute 'constructor'");
  assert.equal(rt.pyType(data), rt.__pyTypeDict);
});

test("host objects keep their JavaScript attributes", () => {
  class Widget {
    constructor() { this.size = 3; }
  }
  const w = new Widget();
  assert.equal(rt.pyGetattr(w, "constructor"), Widget);
  assert.equal(rt.pyHasattr(w, "toString"), true);
  assert.equal(rt.pyBoundMethod(w, "constructor"), Widget);
  const response = new Response("body");
  assert.equal(rt.pyGetattr(response, "constructor"), Response);
  assert.equal(typeof rt.pyGetattr(response, "text"), "function");
  rt.pySetattr(w, "__proto__", { evil: true });
  assert.equal(Object.getPrototypeOf(w), Widget.prototype);
});

test("method calls reach a host object's own methods and a Python value's Python methods only", async () => {
  class Widget {
    constructor() { this.size = 3; }
    grow(by) { this.size += by; return this.size; }
  }
  const w = new Widget();
  const call = (obj, name, ...args) => rt.__pyMethod(obj, name).call(obj, ...args);
  // Host objects the program reaches on purpose: their methods, inherited
  // from their own classes or from the host's.
  assert.equal(call(w, "grow", 2), 5);
  assert.equal(call(new Date(0), "getUTCFullYear"), 1970);
  assert.equal(call(new URLSearchParams("a=1"), "get", "a"), "1");
  assert.equal(await call(new Response("body"), "text"), "body");
  assert.equal(await call(Promise.resolve(4), "then", (v) => v + 1), 5);
  assert.equal(call(Math, "max", 1, 5), 5);
  assert.equal(call(JSON, "stringify", [1]), "[1]");
  // Python values: the Python method of that name, or AttributeError where
  // only the host's form of the value has one.
  assert.equal(call([1, 2], "index", 2), 1);
  assert.equal(call("a-b", "split", "-").length, 2);
  assert.equal(call(rt.pyDict([[1, "x"]]), "get", 2, "none"), "none");
  const rows = [
    [[1, 2], "map", "'list' object has no attribute 'map'"],
    [rt.pyTuple(1, 2), "includes", "'tuple' object has no attribute 'includes'"],
    ["ab", "at", "'str' object has no attribute 'at'"],
    [5, "toFixed", "'int' object has no attribute 'toFixed'"],
    [rt.__pyF(2), "toFixed", "'float' object has no attribute 'toFixed'"],
    [rt.pyDict([[1, "x"]]), "forEach", "'dict' object has no attribute 'forEach'"],
    [new rt.PySet([1]), "has", "'set' object has no attribute 'has'"],
    [rt.pyBytes([1]), "subarray", "'bytes' object has no attribute 'subarray'"],
    [rt.__pyFnMeta(function f() { return 1; }, [], false, false), "bind", "'function' object has no attribute 'bind'"],
    [(function* g() { yield 1; })(), "next", "'generator' object has no attribute 'next'"],
  ];
  for (const [value, name, message] of rows) {
    throwsPy(() => rt.__pyMethod(value, name), "AttributeError", message);
    throwsPy(() => rt.pyBoundMethod(value, name), "AttributeError", message);
    assert.equal(rt.pyHasattr(value, name), false, message);
  }
  // A class of the program: its own methods, whatever their names; the
  // host's function members are none of its attributes.
  class P extends rt.PyObject {
    map(x) { return x + 1; }
  }
  P.__name__ = "P";
  rt.__pyClass(P, []);
  assert.equal(call(new P(), "map", 1), 2);
  throwsPy(() => rt.__pyMethod(P, "call"), "AttributeError", "type object 'P' has no attribute 'call'");
  throwsPy(() => rt.__pyClassCall(P, "bind", [null]), "AttributeError", "type object 'P' has no attribute 'bind'");
  assert.equal(rt.__pyClassCall(P, "map", [new P(), 4]), 5);
});

test("a proven dict's keys are no attributes, and a dict class's instances have no host Map methods", () => {
  // A dict of str keys is a plain object: with the compiler's proof that it
  // is a dict (strict 1) only the dict's methods are its attributes.
  const d = { f: rt.pyLen, g: 1, get: 2 };
  for (const name of ["f", "g", "constructor", "toString"]) {
    const message = `'dict' object has no attribute '${name}'`;
    throwsPy(() => rt.pyBoundMethod(d, name, 1), "AttributeError", message);
    throwsPy(() => rt.__pyMethod(d, name, 1), "AttributeError", message);
  }
  assert.equal(rt.__pyMethod(d, "get", 1).call(d, "g"), 1);
  assert.equal(rt.pyBoundMethod(d, "get", 1)("h", "none"), "none");
  // Without the proof a plain object may be a host's props or options.
  assert.equal(rt.__pyMethod(d, "f").call(d, [1, 2]), 2);
  // A program's class derived from a run-time dict class (as Counter is:
  // no type object of its own), registered as the compiler registers it.
  class Tally extends rt.PyDict {
    static __name__ = "Tally";
    most_common() { return [...this.keys()]; }
  }
  class C extends Tally {}
  C.__name__ = "C";
  rt.__pyClass(C, [Tally]);
  const c = new C([["a", 2]]);
  for (const name of ["forEach", "has", "set", "entries"]) {
    throwsPy(() => rt.__pyMethod(c, name), "AttributeError", `'C' object has no attribute '${name}'`);
    throwsPy(() => rt.pyBoundMethod(c, name), "AttributeError", `'C' object has no attribute '${name}'`);
    assert.equal(rt.pyHasattr(c, name), false, name);
  }
  assert.equal(rt.__pyMethod(c, "get").call(c, "a"), 2);
  assert.deepEqual(rt.__pyMethod(c, "most_common").call(c), ["a"]);
});

test("the host's data members of containers and strings are no attributes", () => {
  const rows = [
    [[1, 2], "length", "list"], [rt.pyTuple(1, 2), "length", "tuple"], ["ab", "length", "str"],
    [rt.pyDict([[1, 2]]), "size", "dict"], [new rt.PySet([1]), "size", "set"], [rt.pyFrozensetOf([1]), "size", "frozenset"],
    [rt.pyBytes([1]), "buffer", "bytes"], [rt.pyBytes([1]), "byteLength", "bytes"], [rt.pyBytes([1]), "length", "bytes"],
  ];
  for (const [value, name, type] of rows) {
    const message = `'${type}' object has no attribute '${name}'`;
    throwsPy(() => rt.pyBoundMethod(value, name), "AttributeError", message);
    throwsPy(() => rt.pyGetattr(value, name), "AttributeError", message);
    assert.equal(rt.pyHasattr(value, name), false, message);
  }
  // An instance's own attribute of such a name is the program's.
  class Box extends rt.PyObject {}
  Box.__name__ = "Box";
  rt.__pyClass(Box, []);
  const b = new Box();
  b.size = 3;
  b.length = 4;
  assert.equal(rt.pyBoundMethod(b, "size"), 3);
  assert.equal(rt.pyGetattr(b, "length"), 4);
});

test("a list's sort takes keywords only", () => {
  const xs = [3, 1, 2];
  const sort = rt.pyBoundMethod(xs, "sort");
  for (const args of [[(a, b) => a - b], [null], [null, true]]) {
    throwsPy(() => sort(...args), "TypeError", "sort() takes no positional arguments");
    throwsPy(() => rt.__pyMethod(xs, "sort").call(xs, ...args), "TypeError", "sort() takes no positional arguments");
  }
  throwsPy(() => rt.pyListSort(xs, (a, b) => a - b, {}), "TypeError", "sort() takes no positional arguments");
  throwsPy(() => rt.__pyCallKw(sort, [], { cmp: null }), "TypeError", "'cmp' is an invalid keyword argument for sort()");
  assert.deepEqual(xs, [3, 1, 2]);
  rt.__pyCallKw(sort, [], { reverse: true });
  assert.deepEqual(xs, [3, 2, 1]);
  sort();
  assert.deepEqual(xs, [1, 2, 3]);
});

test("getattr and its kin see a dict's methods only; modules and host objects keep their attributes", async () => {
  const parsed = JSON.parse('{"f": 1, "get": 2, "__proto__": {"polluted": true}}');
  const dicts = [[{ f: 1, get: 2 }, 1], [rt.pyDict([[1, 2], ["f", 3]]), 3], [parsed, 1],
    [Object.assign(Object.create(null), { f: 4 }), 4]];
  for (const [d, f] of dicts) {
    assert.equal(rt.pyHasattr(d, "f"), false);
    assert.equal(rt.pyGetattr(d, "f", "absent"), "absent");
    throwsPy(() => rt.pyGetattr(d, "f"), "AttributeError", "'dict' object has no attribute 'f'");
    throwsPy(() => rt.pySetattr(d, "get", 1), "AttributeError", "'dict' object attribute 'get' is read-only");
    throwsPy(() => rt.pySetattr(d, "f", 5), "AttributeError", "'dict' object has no attribute 'f'");
    throwsPy(() => rt.pyDelattr(d, "f"), "AttributeError", "'dict' object has no attribute 'f'");
    assert.equal(rt.pyGetattr(d, "get")("f"), f);
  }
  assert.equal({}.polluted, undefined);
  // Modules: an imported namespace, a module the compiler writes inline, a
  // dotted import's package object and a module's frozen record.
  const path = await import("node:path");
  const inlined = Object.freeze(Object.defineProperty(Object.assign(Object.create(null), { pi: 3 }), Symbol.toStringTag,
    { value: "Module" }));
  const pkg = Object.defineProperty({ __proto__: null }, Symbol.toStringTag, { value: "Module" });
  pkg.path = path;
  const record = Object.freeze({ max: 2 });
  assert.equal(rt.pyGetattr(path, "sep"), "/");
  assert.equal(rt.pyHasattr(inlined, "pi"), true);
  assert.equal(rt.pyGetattr(rt.pyGetattr(pkg, "path"), "basename")("/a/b"), "b");
  assert.equal(rt.pyHasattr(pkg, "nope"), false);
  rt.pySetattr(pkg, "extra", 1);
  assert.equal(pkg.extra, 1);
  assert.equal(rt.pyGetattr(record, "max"), 2);
  // Host objects the program reaches on purpose.
  const url = new URL("https://example.org/x?q=1");
  assert.equal(rt.pyGetattr(url, "pathname"), "/x");
  assert.equal(rt.pyHasattr(url, "searchParams"), true);
  rt.pySetattr(url, "hash", "top");
  assert.equal(url.hash, "#top");
});
