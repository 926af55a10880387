// Truthiness and the class object model.
import test from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { SOURCE_DIR, differential, packageOnly, rt } from "./lib/harness.mjs";

differential("truthiness, any, all, isinstance, issubclass", {
  // hostTypeError: the host's class, which generated code writes for Python's
  // TypeError; the scope's TypeError is the run-time's own.
  jsSetup: `return { box: (v) => __pyF(v), lenZero: new (class { __len__() { return 0; } })(), hostTypeError: globalThis.TypeError };`,
  pySetup: "class LenZero:\n    def __len__(self): return 0\nlenZero = LenZero()",
  rows: [
    ["pyBool({})", "bool({})"],
    ["pyBool(new PyDict())", "bool(dict())"],
    ["pyBool(pyBytes([]))", "bool(b'')"],
    ["pyBool(lenZero)", "bool(lenZero)"],
    ["pyBool(NaN)", "bool(float('nan'))"],
    ["pyBool(box(0))", "bool(0.0)"],
    ["pyBool(pyTuple())", "bool(())"],
    ["pyBool('')", "bool('')"],
    ["pyBool(pyPow(2, 80))", "bool(2**80)"],
    ["pyBool(pyComplex(0, 0))", "bool(0j)"],
    ["pyAny([0, '', 2])", "any([0, '', 2])"],
    ["pyAll([1, [], 2])", "all([1, [], 2])"],
    ["pyAll([])", "all([])"],
    ["pyAnd([], () => 1)", "[] and 1"],
    ["pyOr(0, () => 'x')", "0 or 'x'"],
    ["__pyIsInstance(true, 'int')", "isinstance(True, int)"],
    ["__pyIsInstance(1.5, __pyTypeFloat)", "isinstance(1.5, float)"],
    ["__pyIsInstance(box(2), 'int')", "isinstance(2.0, int)"],
    ["__pyIsInstance(pyBytes([]), __pyTypeBytearray)", "isinstance(b'', bytearray)"],
    ["__pyIsInstance('a', pyTuple(__pyTypeInt, __pyTypeStr))", "isinstance('a', (int, str))"],
    ["__pyIsInstance(null, 'NoneType')", "isinstance(None, type(None))"],
    ["__pyIsInstance(pyTuple(), 'list')", "isinstance((), list)"],
    ["__pyIsInstance(new TypeError('x'), hostTypeError)", "isinstance(TypeError('x'), TypeError)"],
    ["__pyIsInstance(new ValueError('x'), hostTypeError)", "isinstance(ValueError('x'), TypeError)"],
    ["__pyIsInstance(new hostTypeError('x'), pyTuple(ValueError, hostTypeError))", "isinstance(TypeError('x'), (ValueError, TypeError))"],
    ["__pyIsInstance(new TypeError('x'), Exception)", "isinstance(TypeError('x'), Exception)"],
    ["__pyIsInstance(pyEnumerate([1]), pyEnumerate)", "isinstance(enumerate([1]), enumerate)"],
    ["__pyIsInstance(pyZip([1], 'a'), pyTuple(__pyTypeList, pyZip))", "isinstance(zip([1], 'a'), (list, zip))"],
    ["__pyIsInstance(pyReversed(pyTuple(1, 2)), pyReversed)", "isinstance(reversed((1, 2)), reversed)"],
    ["__pyIsInstance(pyReversed([1, 2]), pyReversed)", "isinstance(reversed([1, 2]), reversed)"],
    ["__pyIsInstance([1], pyEnumerate)", "isinstance([1], enumerate)"],
    ["__pyIsInstance(pyProperty(null), pyProperty)", "isinstance(property(None), property)"],
    ["pyType(pyZip()) === pyZip", "type(zip()) is zip"],
    ["pyType(pyEnumerate('ab')).__name__", "type(enumerate('ab')).__name__"],
    ["pyType(pyProperty(null)).__name__", "type(property(None)).__name__"],
    ["__pyIsSubclass('bool', 'int')", "issubclass(bool, int)"],
    ["__pyIsSubclass(__pyTypeInt, __pyTypeObject)", "issubclass(int, object)"],
    ["__pyIsSubclass(__pyTypeInt, __pyTypeBool)", "issubclass(int, bool)"],
    ["__pyIsSubclass(3, 'int')", "issubclass(3, int)"],
  ],
});

function makeClass(name, bases, methods = {}) {
  const Base = bases[0] ?? rt.PyObject;
  const cls = { [name]: class extends Base {} }[name];
  cls.__name__ = name;
  for (const [k, v] of Object.entries(methods)) cls.prototype[k] = v;
  return rt.__pyClass(cls, bases);
}

test("C3 order, diamond method lookup and cooperative super()", () => {
  const trail = [];
  const A = makeClass("A", [], { who() { return "A"; }, __init__() { trail.push("A"); } });
  const B = makeClass("B", [A], { __init__() { trail.push("B"); rt.__pySuper(B, this).__init__(); } });
  const C = makeClass("C", [A], { who() { return "C"; }, __init__() { trail.push("C"); rt.__pySuper(C, this).__init__(); } });
  const D = makeClass("D", [B, C], { __init__() { trail.push("D"); rt.__pySuper(D, this).__init__(); } });
  assert.deepEqual(D.__mro__.map((c) => c.__name__), ["D", "B", "C", "A", "object"]);
  const d = new D();
  assert.deepEqual(trail, ["D", "B", "C", "A"]);
  assert.equal(d.who(), "C");
  assert.ok(rt.__pyIsInstance(d, A) && rt.__pyIsInstance(d, C));
  assert.ok(rt.__pyIsSubclass(D, C) && !rt.__pyIsSubclass(C, D) && rt.__pyIsSubclass(D, "object"));
  assert.equal(rt.__pyIsSubclass(D, "int"), false);
  assert.throws(() => rt.__pyC3(class X {}, [A, B]), { name: "TypeError", message: "Cannot create a consistent method resolution order (MRO)" });
  const P = makeClass("P", [A]);
  const Q = makeClass("Q", [B]);
  const Y = makeClass("Y", [Q, P]);
  const Z = makeClass("Z", [P, Q]);
  assert.throws(() => makeClass("W", [Y, Z]), { message: "Cannot create a consistent method resolution order (MRO)" });
  assert.equal(rt.PyObject.__mro__[0], rt.PyObject);
  assert.equal(rt.pyRepr(rt.PyObject), "<class 'object'>");
});

test("constructor runs exactly one __init__ with all arguments", () => {
  const A = makeClass("A", [], { __init__(x, y) { this.sum = x + y; } });
  const B = makeClass("B", [A]);
  assert.equal(new B(2, 3).sum, 5);
});

test("the __init__ a call runs: method order, a later class attribute, a class never registered", () => {
  const Left = makeClass("Left", [], { __init__() { this.side = "left"; } });
  const Right = makeClass("Right", [], { __init__(v) { this.side = "right" + v; } });
  const Mixin = makeClass("Mixin", [], { hello() { return "hi"; } });
  assert.equal(new (makeClass("LR", [Left, Right]))().side, "left");
  assert.equal(new (makeClass("RL", [Right, Left]))(1).side, "right1");
  // The JS parent of MR is Mixin, which has no __init__: the method order's next one runs.
  assert.equal(new (makeClass("MR", [Mixin, Right]))(2).side, "right2");
  // None anywhere: object's, which takes nothing and sets nothing.
  const none = new (makeClass("None_", [Mixin]))();
  assert.deepEqual(Object.keys(none), []);
  // A class attribute set after the subclass was made is what both call.
  const Base = makeClass("Base", []);
  const Child = makeClass("Child", [Base]);
  rt.__pyClassAttr(Base, "__init__", function (v) { this.v = v; });
  assert.equal(new Base(3).v, 3);
  assert.equal(new Child(4).v, 4);
  rt.__pyClassAttr(Child, "__init__", function (v) { this.v = -v; });
  assert.equal(new Child(5).v, -5);
  // A subclass the run-time never saw still runs the __init__ it inherits.
  class Loose extends Right {}
  assert.equal(new Loose(6).side, "right6");
  // Each call passes every argument, however many.
  const Args = makeClass("Args", [], { __init__(...xs) { this.n = xs.length; } });
  assert.deepEqual([new Args().n, new Args(1, 2, 3).n], [0, 3]);
});

test("iteration bridges: __iter__ and a __next__ that raises StopIteration", () => {
  const Count = makeClass("Count", [], {
    __init__(n) { this.i = 0; this.n = n; },
    __iter__() { return this; },
    __next__() { if (this.i >= this.n) throw new rt.StopIteration(); return this.i++; },
  });
  assert.deepEqual([...new Count(3)], [0, 1, 2]);
  assert.deepEqual(rt.pyListOf(new Count(2)), [0, 1]);
  const Bad = makeClass("Bad", [], { __iter__() { return this; }, __next__() { throw new rt.ValueError("x"); } });
  assert.throws(() => [...new Bad()], { message: "x" });
  const Wrap = makeClass("Wrap", [], { __iter__() { return [7, 8]; } });
  assert.deepEqual([...new Wrap()], [7, 8]);
});

test("class attributes and properties", () => {
  const K = makeClass("K", []);
  rt.__pyClassAttr(K, "count", 1);
  const a = new K();
  const b = new K();
  a.count = 5;
  assert.deepEqual([K.count, a.count, b.count], [1, 5, 1]);
  K.count = 2;
  assert.equal(b.count, 2);
  rt.__pyClassAttr(K, "x", rt.pyProperty((self) => self.hidden * 2));
  b.hidden = 4;
  assert.equal(b.x, 8);
  assert.throws(() => { b.x = 1; }, { name: "AttributeError", message: "property 'x' of 'K' object has no setter" });
  const seen = [];
  rt.__pyClassAttr(K, "y", rt.pyProperty((self) => 0, (self, v) => seen.push(v)));
  a.y = 3;
  assert.deepEqual(seen, [3]);
  const Sub = makeClass("Sub", [K]);
  assert.equal(Sub.count, 2);
});

test("a dict stored as a class attribute is a dict, whatever its keys", () => {
  const K = makeClass("K", []);
  const forged = { __pyproperty__: true, fget: null, fset: null };
  rt.__pyClassAttr(K, "cfg", forged);
  const a = new K();
  assert.equal(a.cfg, forged);
  a.cfg = 1;
  assert.equal(a.cfg, 1);
  assert.equal(new K().cfg, forged);
});

test("a class attribute that overrides a base's is seen through a further subclass", () => {
  const A = makeClass("A", []);
  rt.__pyClassAttr(A, "kind", "a");
  const B = makeClass("B", [A]);
  rt.__pyClassAttr(B, "kind", "b");
  const C = makeClass("C", [B]);
  assert.deepEqual([new C().kind, new B().kind, new A().kind, C.kind], ["b", "b", "a", "b"]);
});

test("calls through a class object", () => {
  const K = makeClass("K", [], { add(a, b) { return [this.tag, a + b]; } });
  K.make = function (v) { return [this === K, v]; };
  K.Inner = class Inner { constructor(v) { this.v = v; } };
  const k = new K();
  k.tag = "k";
  assert.deepEqual(rt.__pyClassCall(K, "add", [k, 1, 2]), ["k", 3]);
  assert.deepEqual(rt.__pyClassCall(K, "make", [9]), [true, 9]);
  assert.equal(rt.__pyClassCall(K, "Inner", [4]).v, 4);
  assert.throws(() => rt.__pyClassCall(K, "missing", []), { name: "AttributeError", message: "type object 'K' has no attribute 'missing'" });
});

test("PyTuple is a frozen stand-alone sequence", { skip: packageOnly("PyTuple") }, () => {
  const t = new rt.PyTuple([1, "a"]);
  assert.equal(t.__getitem__(-1), "a");
  assert.throws(() => t.__getitem__(2), { message: "IndexError: tuple index out of range" });
  assert.equal(t.length, 2);
  assert.equal(t.__len__(), 2);
  assert.equal(t.toString(), '(1, "a")');
  assert.deepEqual([...t], [1, "a"]);
  assert.equal(new rt.PyTuple().__bool__(), false);
  assert.ok(Object.isFrozen(t));
});

test("any stops at the first hit of an unbounded generator", () => {
  function* forever() { yield true; for (;;) yield false; }
  assert.equal(rt.pyAny(forever()), true);
  let called = false;
  const empty = [];
  assert.equal(rt.pyAnd(empty, () => { called = true; }), empty);
  assert.equal(called, false);
});

differential("method order, diamonds and super() against CPython", {
  jsSetup: `
    const mk = (name, bases, methods = {}) => {
      const c = { [name]: class extends (bases[0] ?? PyObject) {} }[name];
      c.__name__ = name;
      Object.assign(c.prototype, methods);
      return __pyClass(c, bases);
    };
    const A = mk("A", [], { who() { return "A"; }, chain() { return ["A"]; } });
    const B = mk("B", [A], { chain() { return ["B", ...__pySuper(B, this).chain()]; } });
    const C = mk("C", [A], { who() { return "C"; }, chain() { return ["C", ...__pySuper(C, this).chain()]; } });
    const D = mk("D", [B, C], { chain() { return ["D", ...__pySuper(D, this).chain()]; } });
    const X = mk("X", [A, B].reverse());
    const Y = mk("Y", [C, B]);
    const names = (cls) => cls.__mro__.map((c) => c.__name__);
    return { mk, A, B, C, D, X, Y, names };`,
  pySetup: `
class A:
    def who(self): return "A"
    def chain(self): return ["A"]
class B(A):
    def chain(self): return ["B", *super().chain()]
class C(A):
    def who(self): return "C"
    def chain(self): return ["C", *super().chain()]
class D(B, C):
    def chain(self): return ["D", *super().chain()]
class X(B, A): pass
class Y(C, B): pass
names = lambda cls: [c.__name__ for c in cls.__mro__]`,
  rows: [
    ["names(D)", "names(D)"],
    ["names(X)", "names(X)"],
    ["names(Y)", "names(Y)"],
    ["new D().who()", "D().who()"],
    ["new D().chain()", "D().chain()"],
    ["names(mk('F', [X, C]))", "names(type('F', (X, C), {}))"],
    ["new (mk('G', [Y]))().who()", "type('G', (Y,), {})().who()"],
    ["__pyIsInstance(new D(), C)", "isinstance(D(), C)"],
    ["__pyIsSubclass(X, B)", "issubclass(X, B)"],
    ["__pyIsSubclass(C, B)", "issubclass(C, B)"],
    { js: "mk('Z', [X, Y, A, B])", py: "type('Z', (X, Y, A, B), {})", deviation: "the message does not list the bases",
      expect: ["TypeError", "Cannot create a consistent method resolution order (MRO)"] },
  ],
});

test("keyword calls through a class object bind by name", () => {
  const K = makeClass("K", [], { method(a, k) { return [this.tag, a, k]; } });
  rt.__pyFnMeta(K.prototype.method, ["a", "k"], false, false);
  K.build = rt.__pyFnMeta(function (x, y) { return [this === K, x, y]; }, ["x", "y"], false, false);
  const obj = new K();
  obj.tag = "o";
  assert.deepEqual(rt.__pyClassCallKw(K, "method", [obj, 1], { k: 2 }), ["o", 1, 2]);
  assert.deepEqual(rt.__pyClassCallKw(K, "build", [], { y: 2, x: 1 }), [true, 1, 2]);
  assert.throws(() => rt.__pyClassCallKw(K, "missing", [], {}), { message: "type object 'K' has no attribute 'missing'" });
});

test("comparisons ask a strict subclass's reflected method first, its own or inherited, once", () => {
  const calls = [];
  const A = makeClass("A", [], {
    __lt__() { calls.push("A.lt"); return true; },
    __gt__() { calls.push(this.constructor.__name__ + ".gt"); return NotImplemented; },
    __eq__() { calls.push(this.constructor.__name__ + ".eq"); return NotImplemented; },
  });
  const B = makeClass("B", [A], { __gt__() { calls.push("B.gt"); return true; } });
  const C = makeClass("C", [A]);
  const NotImplemented = rt.NotImplemented;
  assert.equal(rt.pyLt(new A(), new B()), true);
  assert.deepEqual(calls.splice(0), ["B.gt"]);
  // C inherits A's __gt__, which declines: A's __lt__ answers, and the
  // reflected method is not asked a second time.
  assert.equal(rt.pyLt(new A(), new C()), true);
  assert.deepEqual(calls.splice(0), ["C.gt", "A.lt"]);
  // Both decline ==: identity decides, after each side was asked once.
  assert.equal(rt.pyEq(new A(), new C()), false);
  assert.deepEqual(calls.splice(0), ["C.eq", "A.eq"]);
});

test("!= with both sides declining == asks each side once", { skip: packageOnly("pyNe") }, () => {
  const calls = [];
  const A = makeClass("A", [], {
    __eq__() { calls.push(this.constructor.__name__ + ".eq"); return rt.NotImplemented; },
  });
  const C = makeClass("C", [A]);
  assert.equal(rt.pyNe(new C(), new A()), true);
  assert.deepEqual(calls.splice(0), ["C.eq", "A.eq"]);
});

test("bound methods compare equal by function and receiver", () => {
  const K = makeClass("K", [], { f() { return 1; } });
  const a = new K();
  const b = new K();
  assert.ok(rt.pyEq(rt.pyGetattr(a, "f"), rt.pyGetattr(a, "f")));
  assert.ok(!rt.pyEq(rt.pyGetattr(a, "f"), rt.pyGetattr(b, "f")));
  assert.ok(rt.pyGetattr(a, "f") !== rt.pyGetattr(a, "f"));
});

test("a frozenset target of |= is rebound each time", () => {
  const f0 = rt.pyFrozensetOf([1]);
  const f1 = rt.pyIBitOr(f0, new rt.PySet([2]));
  const f2 = rt.pyIBitOr(f1, new rt.PySet([3]));
  assert.ok(f1 !== f0 && f2 !== f1);
  assert.equal(f0.size, 1);
  assert.equal(f2.__pyfrozen__, true);
  assert.equal(rt.pyRepr(rt.pySorted(f2)), "[1, 2, 3]");
  const s = new rt.PySet([1, 2, 3]);
  assert.equal(rt.pyIBitAnd(s, new rt.PySet([2, 3, 4])), s);
  assert.equal(rt.pyRepr(rt.pySorted(s)), "[2, 3]");
  assert.equal(rt.pyIBitXor(s, new rt.PySet([3, 5])), s);
  assert.equal(rt.pyRepr(rt.pySorted(s)), "[2, 5]");
});

test("a class derived from a builtin type makes instances of the builtin's kind", () => {
  class D extends rt.__pyTypeDict {
    __missing__(k) { return k + "!"; }
  }
  D.__name__ = "D";
  class L extends rt.__pyTypeList {
    push(x) { rt.pyAppend(this, x * 10); }
  }
  L.__name__ = "L";
  class S extends rt.__pyTypeSet {}
  S.__name__ = "S";
  class H extends rt.__pyTypeFloat {}
  H.__name__ = "H";
  const d = new D({ a: 1 });
  assert.ok(d instanceof Map);
  assert.deepEqual([rt.pyGetItem(d, "a"), rt.pyGetItem(d, "q"), rt.pyLen(d), rt.pyRepr(d)], [1, "q!", 1, "{'a': 1}"]);
  assert.equal(rt.pyType(d), D);
  assert.equal(rt.pyType(new rt.PyDict()), rt.__pyTypeDict);
  const l = new L([1, 2]);
  l.push(3);
  assert.ok(Array.isArray(l));
  assert.deepEqual([rt.pyRepr(l), rt.pyLen(l), rt.pyType(l), rt.pyType(rt.pySlice(l, 1, null, null))],
    ["[1, 2, 30]", 3, L, rt.__pyTypeList]);
  assert.deepEqual([rt.pyRepr(new S([1])), rt.pyRepr(new S()), rt.pyType(new S())], ["S({1})", "S()", S]);
  const h = new H(1.5);
  assert.deepEqual([rt.pyRepr(h), rt.pyRepr(rt.pySub(h, 1)), rt.pyType(h)], ["1.5", "0.5", H]);
  for (const [obj, name] of [[d, "dict"], [l, "list"], [h, "float"]]) {
    assert.equal(rt.__pyIsInstance(obj, name), true, name);
    assert.equal(rt.__pyIsInstance(obj, obj.constructor), true, name);
  }
  assert.equal(rt.__pyIsSubclass(D, rt.__pyTypeDict), true);
  assert.equal(rt.__pyIsSubclass(D, rt.__pyTypeList), false);
});

// `list.append(self, x)`, `set.add(s, x)`, `dict.get(d, k)` and `tuple.count(t, x)` are lowered
// to the type object's own method only for the names the compiler lists; a
// method the run-time adds or drops must be added to or dropped from that
// list too, or calls through the type go the slow way or to nothing.
test("the compiler's lists of list, set, dict and tuple methods are the run-time's", () => {
  const text = readFileSync(path.join(SOURCE_DIR, "src/codegen_js/builtin_tables.cpp"), "utf8");
  const tables = [[rt.__pyTypeList, "kListTypeMethods"], [rt.__pyTypeSet, "kSetTypeMethods"],
    [rt.__pyTypeDict, "kDictTypeMethods"], [rt.__pyTypeTuple, "kTupleTypeMethods"]];
  for (const [type, table] of tables) {
    const found = new RegExp(table + " = \\{([^}]*)\\}").exec(text);
    assert.ok(found, `${table} is not in builtin_tables.cpp`);
    const listed = [...found[1].matchAll(/"([^"]+)"/g)].map((m) => m[1]).sort();
    assert.deepEqual(listed, Object.keys(type.__pymethods__).sort(), table);
  }
});

test("a class whose __new__ gives a value that is no object: calling the class gives it", () => {
  class Maybe extends rt.PyObject {
    __new__(cls, v) {
      return v === 0 ? null : v < 0 ? "negative" : rt.PyObject.prototype.__new__(cls);
    }
    __init__(v) {
      this.v = v;
    }
  }
  rt.__pyClass(Maybe, []);
  Maybe.prototype.__init__.__pyparams__ = ["v"];
  for (const call of [(v) => rt.__pyNew(Maybe, [v]), (v) => rt.__pyCall(Maybe, [v]), (v) => rt.__pyCallKw(Maybe, [], { v })]) {
    assert.equal(call(0), null);
    assert.equal(call(-1), "negative");
    assert.equal(call(2).v, 2);
    assert.ok(call(2) instanceof Maybe);
  }
});

test("a class's namespace is what its body defined; classes and instances name their module", () => {
  const Shape = makeClass("Shape", [], { area() { return 0; } });
  Shape.__module__ = "__main__";
  Shape.__doc__ = "A shape.";
  rt.__pyClassAttr(Shape, "SIDES", 0);
  const Square = makeClass("Square", [Shape], { side() { return 1; } });
  Square.__module__ = "shapes";
  rt.__pyClassAttr(Square, "SIDES", 4);
  const names = (cls) => Object.keys(rt.pyVars(cls)).sort();
  assert.deepEqual(names(Shape), ["SIDES", "__doc__", "__module__", "area"]);
  assert.deepEqual(names(Square), ["SIDES", "__doc__", "__module__", "side"]);
  assert.equal(rt.pyVars(Square).SIDES, 4);
  assert.equal(rt.pyVars(Square).__doc__, null);
  assert.equal(Shape.__dict__.__doc__, "A shape.");
  assert.equal(rt.pyRepr(Square), "<class 'shapes.Square'>");
  assert.match(rt.pyRepr(new Square()), /^<shapes\.Square object at 0x[0-9a-f]+>$/);
  assert.equal(new Square().__module__, "shapes");
  // The run-time's own types carry no module.
  assert.equal(rt.pyRepr(rt.ValueError), "<class 'ValueError'>");
  assert.throws(() => rt.pyVars(() => 1), /vars\(\) argument must have __dict__ attribute/);
});

test("a generator's send, throw, close and __next__ read as values", () => {
  let closed = false;
  function* count() {
    let i = 0;
    try {
      for (;;) yield i++;
    } finally {
      closed = true;
    }
  }
  const g = count();
  assert.equal(rt.pyNext(g), 0);
  const send = rt.pyBoundMethod(g, "send");
  assert.equal(send(null), 1);
  assert.equal(rt.pyGetattr(g, "__next__")(), 2);
  assert.equal(rt.pyHasattr(g, "throw"), true);
  assert.equal(rt.pyHasattr(g, "next"), false);
  assert.throws(() => send(), /generator\.send\(\) takes exactly one argument \(0 given\)/);
  assert.equal(rt.pyGetattr(g, "close")(), null);
  assert.equal(closed, true);
});
