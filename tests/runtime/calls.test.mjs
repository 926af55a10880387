// The call protocol: keyword binding, bound methods, attribute builtins,
// method decorators and the host glue.
import test from "node:test";
import assert from "node:assert/strict";
import { instanceWith, rt } from "./lib/harness.mjs";
import { throwsPy } from "./lib/py_assert.mjs";

const { PyDict, PySet, __pyFnMeta: meta, __pyMarkTuple: tup } = rt;

test("keyword binding against generated metadata", () => {
  // def g(x, y=2, **kw)
  const g = meta(function g(x, y = 2, kw) { return [x, y, kw]; }, ["x", "y"], true, false);
  const args = rt.__pyKwArgs(g, [1], { z: 3 });
  assert.equal(args.length, 3);
  assert.ok(!(1 in args));
  assert.deepEqual(args[2], { z: 3 });
  assert.deepEqual(g(...args), [1, 2, { z: 3 }]);
  assert.deepEqual(rt.__pyCallKw(g, [], new Map([["y", 5], ["x", 4]])), [4, 5, {}]);

  // def h(*args, n=0): keyword-only values arrive through the carrier.
  const h = meta(function h(...rest) {
    const kw = rt.__pyTakeKw(rest);
    rt.__pyNoExtraKw(kw, "h", ["n"]);
    const n = rt.__pyKwPop(kw, "n", "h", 0);
    return [tup(rest), n];
  }, [], true, true);
  const [pos, n] = rt.__pyCallKw(h, [1, 2], { n: 5 });
  assert.deepEqual([pos, n], [tup([1, 2]), 5]);
  assert.deepEqual(h(1, 2), [tup([1, 2]), 0]);
  throwsPy(() => rt.__pyCallKw(h, [], { m: 1 }), "TypeError", "h() got an unexpected keyword argument 'm'");
  throwsPy(() => rt.__pyKwPop({}, "n", "h"), "TypeError", "h() missing 1 required keyword-only argument: 'n'");

  // def f(x)
  const f = meta(function f(x) { return x; }, ["x"], false, false);
  assert.throws(() => rt.__pyKwArgs(f, [1], { x: 2 }), { name: "TypeError", message: "f() got multiple values for argument 'x'" });
  assert.throws(() => rt.__pyKwArgs(f, [], { y: 2 }), { name: "TypeError", message: "f() got an unexpected keyword argument 'y'" });
  throwsPy(() => rt.__pyKwArgs(f, [], new Map([[1, 2]])), "TypeError", "keywords must be strings");

  // A host function gets the options-object convention; "__proto__" stays a key.
  const host = (...a) => a;
  const out = rt.__pyCallKw(host, [1], JSON.parse('{"__proto__": 7, "a": 1}'));
  assert.equal(Object.getPrototypeOf(out[1]), Object.prototype);
  assert.deepEqual(Object.keys(out[1]), ["__proto__", "a"]);
  // No keywords (`f(*args, **{})`): no options object, so max(3, 9) stays max(3, 9).
  for (const none of [{}, new rt.PyDict(), null]) assert.deepEqual(rt.__pyCallKw(host, [3, 9], none), [3, 9]);

  // A class receives keywords through its __init__ metadata, found along __mro__.
  class Base {
    constructor(...a) { this.__init__(...a); }
    __init__(a, b) { this.a = a; this.b = b; }
  }
  meta(Base.prototype.__init__, ["a", "b"], false, false);
  class Child extends Base {}
  Child.__mro__ = [Child, Base];
  const c = new Child(...rt.__pyKwArgs(Child, [], { b: 2, a: 1 }));
  assert.deepEqual([c.a, c.b], [1, 2]);
  // An object with __call__ is called with its own metadata.
  const callable = instanceWith({ __call__: meta(function (k) { return k; }, ["k"], false, false) });
  assert.equal(rt.__pyCallKw(callable, [], { k: "v" }), "v");
});

test("calls are checked against the parameter list, in Python's words", () => {
  // def two(a, b, c=0): the function's length counts the parameters
  // without a default.
  const two = meta(function two(a, b, c = 0) { return [a, b, c]; }, ["a", "b", "c"], false, false);
  // def pos(a, /, b, **kw) and def posv(a, /, *, k): positional-only names.
  const pos = meta(function pos(a, b, kw = {}) { return [a, b, kw]; }, ["a", "b"], true, false);
  pos.__pyposonly__ = 1;
  pos.__pyposkw__ = true;
  const posv = meta(function posv(a, ...extra) { return a; }, ["a"], true, true);
  posv.__pyposonly__ = 1;
  class Pt { constructor(x, y = 0) { this.x = x; } }
  Pt.__pyparams__ = ["x", "y"];
  const rows = [
    [() => rt.__pyKwArgs(two, [1, 2, 3, 4], {}), "two() takes from 2 to 3 positional arguments but 4 were given"],
    [() => rt.__pyKwArgs(two, [], { c: 1 }), "two() missing 2 required positional arguments: 'a' and 'b'"],
    [() => rt.__pyKwArgs(two, [1], { c: 1 }), "two() missing 1 required positional argument: 'b'"],
    [() => rt.__pyKwArgs(posv, [], { a: 1 }), "posv() got some positional-only arguments passed as keyword arguments: 'a'"],
    [() => rt.__pyKwArgs(Pt, [1, 2, 3], {}), "Pt.__init__() takes from 2 to 3 positional arguments but 4 were given"],
    [() => rt.__pyKwArgs(Pt, [], { y: 1 }), "Pt.__init__() missing 1 required positional argument: 'x'"],
    [() => rt.__pyMissingArgs("f", ["a", "b", "c"], 0), "f() missing 3 required positional arguments: 'a', 'b', and 'c'"],
    [() => rt.__pyMissingArgs("A.m", ["a", "b"], 1), "A.m() missing 1 required positional argument: 'b'"],
    [() => rt.__pyNoExtraPos([5], { k: 1 }, "kw", 1, 1, ["k"]),
      "kw() takes 1 positional argument but 2 positional arguments (and 1 keyword-only argument) were given"],
    [() => rt.__pyNoExtraPos([5, 6], {}, "kw", 0, 0, ["k"]), "kw() takes 0 positional arguments but 2 were given"],
    [() => rt.__pyCallError("f() takes 0 positional arguments but 1 was given"),
      "f() takes 0 positional arguments but 1 was given"],
  ];
  for (const [call, message] of rows) throwsPy(call, "TypeError", message);
  // With a `**` parameter a positional-only name is an ordinary keyword.
  assert.deepEqual(pos(...rt.__pyKwArgs(pos, [1], { a: 2, b: 3 })), [1, 3, { a: 2 }]);
  assert.deepEqual(two(...rt.__pyKwArgs(two, [1], { b: 2 })), [1, 2, 0]);
  assert.equal(new Pt(...rt.__pyKwArgs(Pt, [], { x: 4 })).x, 4);
  rt.__pyNoExtraPos([], {}, "kw", 0, 0, []);
});

test("__pyCall, __pyAttrCall and callable()", () => {
  class K { constructor(x) { this.x = x; } }
  assert.equal(rt.__pyCall(K, [3]).x, 3);
  assert.equal(rt.__pyCall((a, b) => a + b, [1, 2]), 3);
  assert.equal(rt.__pyCall(instanceWith({ __call__: (v) => v * 2 }), [4]), 8);
  throwsPy(() => rt.__pyCall(5, []), "TypeError", "'int' object is not callable");
  const holder = { Inner: K, m() { return this; } };
  assert.ok(rt.__pyAttrCall(holder, "Inner", [1]) instanceof K);
  assert.equal(rt.__pyAttrCall(holder, "m", []), holder);
  throwsPy(() => rt.__pyAttrCall(null, "x", []), "AttributeError", "'NoneType' object has no attribute 'x'");
  throwsPy(() => rt.__pyAttrCall(new K(1), "nope", []), "AttributeError", "'K' object has no attribute 'nope'");
  assert.equal(rt.pyCallable(K), true);
  assert.equal(rt.pyCallable(instanceWith({ __call__() {} })), true);
  assert.equal(rt.pyCallable({}), false);
});

test("every callable value runs as Python calls it", () => {
  class K { constructor(x, y) { this.x = x; this.y = y; } }
  function plain(x) { return ["plain", x]; }
  const inst = instanceWith({ __call__: meta(function (k, scale = 1) { return k * scale; }, ["k", "scale"], false, false) });
  // A builtin type object is a function, never constructed.
  for (const [callee, args, want] of [
    [rt.__pyTypeInt, ["42"], 42], [rt.__pyTypeStr, [7], "7"], [rt.__pyTypeList, ["ab"], ["a", "b"]],
    [plain, [1], ["plain", 1]], [(v) => v + 1, [1], 2], [inst, [4], 4],
  ]) {
    assert.deepEqual(rt.__pyCall(callee, args), want);
    assert.deepEqual(rt.__pyCallee(callee)(...args), want);
  }
  assert.ok(rt.__pyCallee(K)(1, 2) instanceof K);
  // Keyword calls bind against a class's own constructor or __call__.
  meta(K, ["x", "y"], false, false);
  assert.deepEqual({ ...rt.__pyCallKw(K, [1], { y: 2 }) }, { x: 1, y: 2 });
  assert.equal(rt.__pyCallKw(inst, [3], { scale: 2 }), 6);
  assert.equal(rt.__pyCallKw(rt.__pyCallee(inst), [3], { scale: 3 }), 9);
  // None stays None (the attribute read goes on); other values raise when called.
  assert.equal(rt.__pyCallee(null), null);
  const bad = rt.__pyCallee("text");
  throwsPy(() => bad(1), "TypeError", "'str' object is not callable");
  throwsPy(() => rt.__pyCallKw(3, [], { a: 1 }), "TypeError", "'int' object is not callable");
});

test("keyword method calls on receivers of unknown type", () => {
  // A class of the program with a method named like a builtin's binds the
  // keywords itself; builtin values take the helper's keyword object.
  class Squad {
    find(update = false) { return ["find", update]; }
    append(name, role = "scout") { return [name, role]; }
  }
  meta(Squad.prototype.find, ["update"], false, false);
  meta(Squad.prototype.append, ["name", "role"], false, false);
  const s = new Squad();
  assert.deepEqual(rt.__pyMethodKw(s, "find", [], { update: true }, rt.pyFind), ["find", true]);
  assert.deepEqual(rt.__pyMethodKw(s, "append", [], { role: "medic", name: "bo" }, rt.pyAppend), ["bo", "medic"]);
  throwsPy(() => rt.__pyMethodKw(s, "find", [], { nope: 1 }, rt.pyFind), "TypeError",
    "find() got an unexpected keyword argument 'nope'");
  assert.deepEqual(rt.__pyMethodKw("a,b,c", "split", [], { sep: ",", maxsplit: 1 }, rt.pyStrSplit), ["a", "b,c"]);
  const xs = [3, 1, 2];
  rt.__pyMethodKw(xs, "sort", [], { reverse: true }, rt.pyListSort);
  assert.deepEqual(xs, [3, 2, 1]);
});

test("bound methods and attribute reads", () => {
  class A {
    constructor() { this.own = () => "own"; }
    m() { return this; }
  }
  const a = new A();
  assert.equal(rt.pyBoundMethod(a, "own"), a.own);
  const m1 = rt.pyBoundMethod(a, "m");
  const m2 = rt.pyBoundMethod(a, "m");
  assert.notEqual(m1, m2);
  assert.equal(m1.__pyboundfunc__, m2.__pyboundfunc__);
  assert.equal(m1.__pyboundself__, a);
  assert.equal(m1(), a);
  // Read through its class, a method is a function taking the instance
  // first, one per method.
  const unbound = rt.pyBoundMethod(A, "m");
  assert.equal(unbound, rt.pyBoundMethod(A, "m"));
  assert.equal(unbound.__pymethod__, A.prototype.m);
  assert.equal(unbound(a), a);
  assert.equal(rt.pyBoundMethod(a, "constructor"), A);
  assert.equal(rt.pyBoundMethod(true, "real"), 1);
  assert.equal(rt.pyBoundMethod(5, "imag"), 0);
  assert.equal(rt.pyBoundMethod(2.5, "imag").__pyfloat__, true);
  assert.equal(rt.pyBoundMethod(7, "denominator"), 1);
  assert.equal(rt.pyBoundMethod(7, "conjugate")(), 7);
  const dget = rt.pyBoundMethod({ a: 1 }, "get");
  assert.equal(dget("a"), 1);
  assert.equal(dget("b", 2), 2);
  // d.items bound, then called: a live view of the dict.
  const pd = new PyDict([["k", 1]]);
  const items = rt.pyBoundMethod(pd, "items")();
  pd.set("m", 2);
  assert.deepEqual([...items], [tup(["k", 1]), tup(["m", 2])]);
  const xs = [1];
  rt.pyBoundMethod(xs, "append")(2);
  assert.deepEqual(xs, [1, 2]);
  assert.equal(rt.pyBoundMethod(tup([1, 2, 1]), "count")(1), 2);
  const s = new PySet([1]);
  assert.deepEqual([...rt.pyBoundMethod(s, "union")([2])], [1, 2]);
  const cases = [
    [null, "x", "'NoneType' object has no attribute 'x'"],
    [tup([1]), "append", "'tuple' object has no attribute 'append'"],
    [5, "nope", "'int' object has no attribute 'nope'"],
    ["s", "nope", "'str' object has no attribute 'nope'"],
    [new PyDict(), "nope", "'dict' object has no attribute 'nope'"],
  ];
  for (const [obj, name, msg] of cases) throwsPy(() => rt.pyBoundMethod(obj, name), "AttributeError", msg);
  // An unproven plain object may be host data: a missing key is undefined,
  // unless the compiler proved the receiver to be a dict.
  assert.equal(rt.pyBoundMethod({}, "missing"), undefined);
  throwsPy(() => rt.pyBoundMethod({}, "missing", 1), "AttributeError", "'dict' object has no attribute 'missing'");
});

test("a missing attribute of a Python value raises; host objects answer undefined", () => {
  class C extends rt.PyObject { m() {} }
  rt.__pyClass(C, []);
  C.__name__ = "C";
  class G extends rt.PyObject {
    __getattr__(name) {
      if (name === "bad") throw new rt.AttributeError("no " + name);
      return name + "!";
    }
  }
  rt.__pyClass(G, []);
  class E extends rt.ValueError {}
  E.__name__ = "E";
  const cases = [
    [new C(), "'C' object has no attribute 'zz'"],
    [new E("x"), "'E' object has no attribute 'zz'"],
    [C, "type object 'C' has no attribute 'zz'"],
    [E, "type object 'E' has no attribute 'zz'"],
    [rt.__pyTypeInt, "type object 'int' has no attribute 'zz'"],
    [rt.pyBytes([1]), "'bytes' object has no attribute 'zz'"],
    [rt.pyFrozensetOf([1]), "'frozenset' object has no attribute 'zz'"],
    [rt.pyLen, "'builtin_function_or_method' object has no attribute 'zz'"],
    [rt.pyMap, "type object 'map' has no attribute 'zz'"],
  ];
  for (const [obj, msg] of cases) {
    throwsPy(() => rt.pyBoundMethod(obj, "zz"), "AttributeError", msg);
    throwsPy(() => rt.pyGetattr(obj, "zz"), "AttributeError", msg);
    assert.equal(rt.pyGetattr(obj, "zz", 7), 7, msg);
    assert.equal(rt.pyHasattr(obj, "zz"), false, msg);
  }
  // What a class does have is still found through it.
  assert.equal(rt.pyBoundMethod(C, "m").__pymethod__, C.prototype.m);
  assert.equal(rt.pyBoundMethod(rt.pyLen, "__name__"), "len");
  // __getattr__ answers for missing names only; its AttributeError makes
  // hasattr false and getattr take the default.
  const g = new G();
  assert.equal(rt.pyBoundMethod(g, "ab"), "ab!");
  assert.equal(rt.pyGetattr(g, "cd"), "cd!");
  assert.equal(rt.pyHasattr(g, "bad"), false);
  assert.equal(rt.pyGetattr(g, "bad", 0), 0);
  throwsPy(() => rt.pyBoundMethod(g, "bad"), "AttributeError", "no bad");
  // Web interop: plain host objects, host class instances and functions
  // have no Python attribute model.
  class Host { constructor() { this.a = 1; } }
  for (const obj of [new Host(), { a: 1 }, function f() {}, Object.create(null)]) {
    assert.equal(rt.pyBoundMethod(obj, "zz"), undefined);
    assert.equal(rt.pyHasattr(obj, "zz"), false);
  }
});

test("attribute reads: data attributes, getters, complex parts", () => {
  let calls = 0;
  class P {
    constructor() { this.x = 1.5; this.none = null; this.zero = 0; }
    get prop() { calls += 1; return calls; }
    get method_prop() { calls += 1; return function () { return this; }; }
  }
  const p = new P();
  // A data attribute, falsy or not, is the stored value.
  for (const [name, want] of [["x", 1.5], ["none", null], ["zero", 0], ["missing", undefined]]) {
    assert.equal(rt.pyBoundMethod(p, name), want, name);
  }
  // A property getter runs once per read, whatever it returns.
  assert.equal(rt.pyBoundMethod(p, "prop"), 1);
  assert.equal(calls, 1);
  const bound = rt.pyBoundMethod(p, "method_prop");
  assert.equal(calls, 2);
  assert.equal(bound(), p);
  // Complex parts read as floats even when integral.
  const c = rt.pyComplex(2, 3);
  for (const name of ["real", "imag"]) {
    const v = rt.pyBoundMethod(c, name);
    assert.equal(v.__pyfloat__, true, name);
    assert.equal(Number(v), name === "real" ? 2 : 3);
  }
  // A boxed float's parts.
  assert.equal(Number(rt.pyBoundMethod(rt.__pyF(4), "real")), 4);
  assert.equal(rt.pyBoundMethod(rt.__pyF(4), "imag").__pyfloat__, true);
});

test("getattr, setattr, hasattr, delattr, dir, vars", () => {
  class P { constructor() { this.x = 1; this.__pyhidden = 2; } m() {} }
  const p = new P();
  assert.equal(rt.pyGetattr(p, "x"), 1);
  assert.equal(rt.pyGetattr(p, "nope", "d"), "d");
  assert.equal(rt.pyGetattr(p, "m").__pyboundself__, p);
  throwsPy(() => rt.pyGetattr(p, "nope"), "AttributeError", "'P' object has no attribute 'nope'");
  assert.equal(rt.pyHasattr(p, "m"), true);
  assert.equal(rt.pyHasattr(null, "x"), false);
  assert.equal(rt.pySetattr(p, "y", 2), null);
  assert.equal(p.y, 2);
  throwsPy(() => rt.pySetattr(null, "y", 1), "AttributeError", "'NoneType' object has no attribute 'y'");
  assert.equal(rt.pyDelattr(p, "y"), null);
  throwsPy(() => rt.pyDelattr(p, "y"), "AttributeError", "'P' object has no attribute 'y'");
  assert.deepEqual(rt.pyVars(p), { x: 1 });
  throwsPy(() => rt.pyVars({ a: 1 }), "TypeError", "vars() argument must have __dict__ attribute");
  const names = rt.pyDir(p);
  assert.ok(names.includes("x") && names.includes("m") && !names.includes("constructor"));
  assert.deepEqual(names, [...names].sort());
  assert.deepEqual(rt.pyDir(null), []);
});

test("setattr with the name __proto__ never replaces the prototype", () => {
  class Q {}
  const q = new Q();
  const evil = { polluted: true };
  rt.pySetattr(q, "__proto__", evil);
  assert.equal(Object.getPrototypeOf(q), Q.prototype);
  assert.equal(q.polluted, undefined);
  assert.equal(Object.getOwnPropertyDescriptor(q, "__proto__").value, evil);
  // A dict takes no attributes at all: its prototype stays, and no key is
  // written either.
  const plain = {};
  throwsPy(() => rt.pySetattr(plain, "__proto__", evil), "AttributeError", "'dict' object has no attribute '__proto__'");
  assert.equal(Object.getPrototypeOf(plain), Object.prototype);
  assert.deepEqual(Object.getOwnPropertyNames(plain), []);
  // A host object keeps the value as an own property.
  const host = new (class Widget {})();
  rt.pySetattr(host, "__proto__", evil);
  assert.equal(host.polluted, undefined);
  assert.equal(rt.pyGetattr(host, "__proto__"), evil);
});

test("method decorators", () => {
  const seen = [];
  const logged = (fn) => (self, ...a) => {
    seen.push(a);
    return fn(self, ...a);
  };
  class C {
    constructor() { this.v = 10; }
  }
  rt.__pyDecorateMethod(logged, meta(function (x) { return this.v + x; }, ["x"], false, false), C, "add");
  assert.equal(new C().add(5), 15);
  assert.deepEqual(seen, [[5]]);
  let paramsSeen;
  rt.__pyDecorateMethod((fn) => { paramsSeen = fn.__pyparams__; return fn; }, meta(function () {}, ["x"], false, false), C, "p");
  assert.deepEqual(paramsSeen, ["self", "x"]);
  const instanceDecorator = instanceWith({ __call__: (fn) => (self) => ["wrapped", fn(self)] });
  rt.__pyDecorateMethod(instanceDecorator, function () { return this.v; }, C, "w");
  assert.deepEqual(new C().w(), ["wrapped", 10]);
  // What the decorator gives back that is no function is no method: it is
  // stored as a class attribute (the class module registers the writer).
  const stored = [];
  const writer = rt.__pyClassWriter.fn;
  rt.__pyClassWriter.fn = (cls, name, value) => stored.push([cls, name, value]);
  try {
    const made = instanceWith({ kind: "descriptor" });
    rt.__pyDecorateMethod(() => made, function () {}, C, "d");
    assert.deepEqual(stored, [[C, "d", made]]);
    assert.equal(Object.getOwnPropertyDescriptor(C.prototype, "d"), undefined);
  } finally {
    rt.__pyClassWriter.fn = writer;
  }
  C.make = rt.__pyDecorateClassMethod((fn) => fn, function () { return this; }, C);
  assert.equal(C.make(), C);
  const unbound = C.make;
  assert.equal(unbound.call(undefined), C);
});

test("print with keywords, effects, style objects", () => {
  const writes = [];
  const orig = process.stdout.write;
  process.stdout.write = (t) => (writes.push(t), true);
  try {
    rt.pyPrintKw({ sep: "-", end: "" }, "a", "b");
    rt.pyPrintKw({ end: "!\n" }, "c");
  } finally {
    process.stdout.write = orig;
  }
  assert.deepEqual(writes, ["a-b", "c!\n"]);
  throwsPy(() => rt.pyPrintKw({ sep: 1 }), "TypeError", "sep must be None or a string, not int");
  throwsPy(() => rt.pyPrintKw({ end: 1 }), "TypeError", "end must be None or a string, not int");
  assert.equal(rt.__pyEffect(() => null)(), undefined);
  const cleanup = () => {};
  assert.equal(rt.__pyEffect(() => cleanup)(), cleanup);
  const [cb, dep] = rt.__pyEffectArgs(() => 5, [1]);
  assert.equal(cb(), undefined);
  assert.deepEqual(dep, [1]);
  const st = { font_size: rt.__pyF(12), color: "red", "--x_y": 1 };
  assert.deepEqual(rt.pyNormalizeStyle(st), { fontSize: 12, color: "red", "--xY": 1 });
  const same = { color: "red", margin: 1 };
  assert.equal(rt.pyNormalizeStyle(same), same);
  assert.equal(rt.pyNormalizeStyle("s"), "s");
});
