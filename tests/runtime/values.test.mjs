// Rendering, exceptions, type objects, bytes and complex values.
import test from "node:test";
import assert from "node:assert/strict";
import v8 from "node:v8";
import { differential, instanceWith, rt, runNode } from "./lib/harness.mjs";

differential("repr and str", {
  jsSetup: `const selfList = [1]; selfList.push(selfList);
    const selfTup = pyTuple(1, []); selfTup[1].push(selfTup);
    return { box: (v) => __pyF(v), selfList, selfTup };`,
  pySetup: "selfList = [1]; selfList.append(selfList)\nselfTup = (1, []); selfTup[1].append(selfTup)",
  rows: [
    ["pyFormatFloat(1e16)", "repr(1e16)"],
    ["pyFormatFloat(1e15)", "repr(1e15)"],
    ["pyFormatFloat(0.0001)", "repr(0.0001)"],
    ["pyFormatFloat(0.00001)", "repr(0.00001)"],
    ["pyFormatFloat(-0)", "repr(-0.0)"],
    ["pyFormatFloat(2.5e-7)", "repr(2.5e-7)"],
    ["pyFormatFloat(0.1 + 0.2)", "repr(0.1 + 0.2)"],
    ["pyFormatFloat(1.5e300)", "repr(1.5e300)"],
    ["pyFormatFloat(123456789.125)", "repr(123456789.125)"],
    ["pyFormatFloat(9999999999999998)", "repr(9999999999999998.0)"],
    ["pyFormatFloat(5e-324)", "repr(5e-324)"],
    ["pyFormatFloat(-Infinity)", "repr(float('-inf'))"],
    ["pyFormatFloat(pyPow(10, 400))", "float(10**400)"],
    ["3", "3"],
    ["box(3)", "3.0"],
    ["box(-0)", "-0.0"],
    ["2 ** 60", "2 ** 60"],
    ["NaN", "float('nan')"],
    ["'it\\'s \"q\"'", "'it\\'s \"q\"'"],
    ["'it\\'s'", "\"it's\""],
    ["'\\u00a0\\u200b\\t\\x7f\\u0085é😀'", "'\\u00a0\\u200b\\t\\x7f\\u0085é😀'"],
    ["'\\ud800\\\\'", "'\\ud800\\\\'"],
    ["'\\u{e0001}\\u{10fffd}'", "'\\U000e0001\\U0010fffd'"],
    { js: "'\\u0378'", py: "'\\u0378'", deviation: "unassigned code points print as themselves", expect: "'\u0378'" },
    ["pyTuple(1)", "(1,)"],
    ["pyTuple()", "()"],
    ["[null, true, false, 'a', 1.5]", "[None, True, False, 'a', 1.5]"],
    ["selfList", "selfList"],
    ["selfTup", "selfTup"],
    ["new PySet()", "set()"],
    ["pyFrozensetOf([1])", "frozenset([1])"],
    ["pyFrozensetOf([])", "frozenset()"],
    ["[pyFrozensetOf([2]), new PySet([pyFrozensetOf([3])])]", "[frozenset([2]), {frozenset([3])}]"],
    ["new PyDict([[1, 'a'], ['b', [2]]])", "{1: 'a', 'b': [2]}"],
    ["{a: 1, 'b c': pyTuple(2)}", "{'a': 1, 'b c': (2,)}"],
    ["pyStr()", "str()"],
    ["pyStr(null)", "str(None)"],
    ["pyStr(undefined)", "str(None)"],
    ["pyStr('x')", "str('x')"],
    ["pyStr([1, 'a'])", "str([1, 'a'])"],
    ["pyStr(box(2))", "str(2.0)"],
    ["pyStr(new ValueError('boom'))", "str(ValueError('boom'))"],
    ["pyRepr(pyRepr)", "repr(repr)"],
    ["pyRepr(function f() {})", "'<function f at 0x000000000000>'"],
    ["pyStr(pyLen)", "str(len)"],
    ["pyRepr(pyMap)", "repr(map)"],
    ["pyRepr(pyType)", "repr(type)"],
    ["pyRepr([pyPrint, pyZip])", "repr([print, zip])"],
    ["__pyTypeInt", "int"],
    ["pyType(true)", "type(True)"],
    ["pyType(2.5)", "type(2.5)"],
    ["pyType(pyPow(2, 70))", "type(2**70)"],
    ["pyType({})", "type({})"],
    ["pyType(__pyTypeInt)", "type(int)"],
    ["pyType(null)", "type(None)"],
    ["pyType(() => 0)", "type(lambda: 0)"],
    ["pyType(pyRepr)", "type(repr)"],
    ["pyType(__pyIsInstance)", "type(isinstance)"],
    ["pyType(pyRange)", "type(range)"],
    ["pyType((function* () {})())", "type(x for x in ())"],
    ["__pyTypeBool.__mro__", "bool.__mro__"],
    ["[__pyTypeBool.__bases__, __pyTypeObject.__bases__, __pyTypeObject.__mro__]", "[bool.__bases__, object.__bases__, object.__mro__]"],
    ["__pyTypeFloat()", "float()"],
    ["__pyTypeInt('12')", "int('12')"],
    ["__pyTypeTuple([1, 2])", "tuple([1, 2])"],
    ["__pyTypeList('ab')", "list('ab')"],
    ["__pyTypeStr(box(1))", "str(1.0)"],
    ["pyListOf(pyTuple(1, 2))", "list((1, 2))"],
    ["pyTupleOf({a: 1, b: 2})", "tuple({'a': 1, 'b': 2})"],
    ["pyTupleOf('ab')", "tuple('ab')"],
    ["pyTupleOf(5)", "tuple(5)"],
  ],
});

differential("exceptions", {
  jsSetup: "class MyErr extends Exception { static __name__ = 'MyErr'; } return { MyErr };",
  pySetup: "class MyErr(Exception): pass",
  rows: [
    // Bases and method order are tuples ending at object, a program's
    // exception class included.
    ["[KeyError.__bases__, KeyError.__mro__]", "[KeyError.__bases__, KeyError.__mro__]"],
    ["[BaseException.__bases__, BaseException.__mro__, OSError.__bases__]", "[BaseException.__bases__, BaseException.__mro__, OSError.__bases__]"],
    ["[MyErr.__bases__, MyErr.__mro__]", "[MyErr.__bases__, MyErr.__mro__]"],
    ["new ValueError()", "ValueError()"],
    ["new ValueError('x')", "ValueError('x')"],
    ["new MyErr('boom', 42)", "MyErr('boom', 42)"],
    ["new ValueError('a', 1).message", "str(ValueError('a', 1))"],
    ["new ValueError().args", "ValueError().args"],
    ["new KeyError('k').message", "str(KeyError('k'))"],
    ["new KeyError('a', 'b').message", "str(KeyError('a', 'b'))"],
    ["new StopIteration().value", "StopIteration().value"],
    ["new StopIteration(5).value", "StopIteration(5).value"],
    ["new TypeError('t')", "TypeError('t')"],
    ["pyStr(new ZeroDivisionError(1))", "str(ZeroDivisionError(1))"],
    ["__pyChkLocal(__UNBOUND, 'x')", "(lambda: (x := 0) if False else x)()"],
    ["__pyChkLocal(0, 'x')", "0"],
  ],
});

test("exception classes, guards and names", () => {
  const { BaseException, Exception, TypeError: TE, UnboundLocalError, NameError, ValueError, UnicodeEncodeError } = rt;
  assert.equal(TE.name, "TypeError");
  assert.equal(TE.__name__, "TypeError");
  assert.notEqual(TE, globalThis.TypeError);
  const e = new TE("m");
  assert.ok(e instanceof Exception && e instanceof BaseException && e instanceof Error);
  assert.equal(e.name, "TypeError");
  assert.ok(new UnicodeEncodeError("u") instanceof ValueError);
  assert.throws(() => rt.__pyChkLocal(rt.__UNBOUND, "x"), (err) => err instanceof UnboundLocalError &&
    err.message === "cannot access local variable 'x' where it is not associated with a value");
  assert.throws(() => rt.__pyChkGlobal(rt.__UNBOUND, "g"), (err) => err instanceof NameError && !(err instanceof UnboundLocalError) &&
    err.message === "name 'g' is not defined");
  assert.throws(() => rt.__pyChkFree(rt.__UNBOUND, "f"), { message: "cannot access free variable 'f' where it is not associated with a value in enclosing scope" });
  assert.equal(rt.__pyChkGlobal(null, "g"), null);
  assert.equal(typeof rt.__UNBOUND, "symbol");
  // A JS subclass without its own __name__ is named by its class.
  class Custom extends Exception {}
  assert.equal(new Custom().name, "Custom");
  // Host errors are typed by name.
  assert.equal(rt.__pyTypeName(new globalThis.TypeError("x")), "TypeError");
  // A module name read before its first assignment is not defined yet.
  assert.equal(rt.__pyTypeName(new ReferenceError("Cannot access 'a' before initialization")), "NameError");
  assert.equal(rt.__pyTypeName(new ReferenceError("a is not defined")), "NameError");
  // ... and read in Python's words, as CPython prints them.
  const hostWords = [
    [new ReferenceError("a is not defined"), "name 'a' is not defined", "NameError(\"name 'a' is not defined\")"],
    [new ReferenceError("Cannot access 'b' before initialization"), "name 'b' is not defined",
      "NameError(\"name 'b' is not defined\")"],
    [new ReferenceError("something else"), "something else", "NameError('something else')"],
  ];
  for (const [err, text, repr] of hostWords) {
    assert.equal(rt.pyStr(err), text);
    assert.equal(rt.pyRepr(err), repr);
  }
  assert.equal(rt.pyType(new ValueError()), ValueError);
});

test("a class caught again and again makes its exceptions with one frame of the host's stack record, then none", () => {
  const { Exception, ValueError } = rt;
  class Loop extends Exception {
    static __name__ = "Loop";
  }
  function raiseAt() {
    throw new Loop("again", 2);
  }
  const frames = (e) => e.stack.split("\n").filter((l) => l.trimStart().startsWith("at ")).length;
  const catchOne = () => {
    try {
      raiseAt();
    } catch (e) {
      return rt.__pyExcOf(e);
    }
    return null;
  };
  // Everything Python sees stays at every stage: class, args, message,
  // repr, matching.
  const samePython = (e) => {
    assert.ok(e instanceof Loop && e instanceof Exception);
    assert.equal(e.stack.split("\n")[0], "Loop: ('again', 2)");
    assert.equal(rt.pyRepr(e), "Loop('again', 2)");
    assert.equal(rt.pyStr(e), "('again', 2)");
    assert.ok(rt.__pyExcMatch(e, Exception));
  };
  let last = null;
  for (let i = 0; i < 100; i++) {
    last = catchOne();
    // The first ones keep their stack: a program that raises a few and
    // then dies of one shows where it came from.
    if (i < 20) assert.ok(frames(last) > 1, `exception ${i}`);
  }
  // Only the frame that made it is recorded.
  assert.equal(frames(last), 1);
  assert.match(last.stack.split("\n")[1], /raiseAt/);
  samePython(last);
  // Caught a thousand times over, it records no frame: class and message
  // are what an uncaught one still shows.
  for (let i = 100; i < 1100; i++) {
    last = catchOne();
    if (i < 1000) assert.equal(frames(last), 1, `exception ${i}`);
  }
  assert.equal(frames(last), 0);
  samePython(last);
  // Another class, and the host's own setting, are left alone.
  assert.ok(frames(new ValueError("v")) > 1);
  assert.equal(Error.stackTraceLimit, 10);
});

test("an exception the innermost running try takes and drops is made without a stack record", () => {
  const { KeyError, ValueError, UnicodeDecodeError, ZeroDivisionError } = rt;
  const frames = (e) => e.stack.split("\n").filter((l) => l.trimStart().startsWith("at ")).length;
  const outer = rt.__pyQuietFrom(ValueError);
  assert.equal(frames(new ValueError("v")), 0);
  if (UnicodeDecodeError !== undefined) assert.equal(frames(new UnicodeDecodeError("u")), 0);
  assert.ok(frames(new KeyError("k")) > 0);
  // A try inside it that may read what it catches: everything keeps its record.
  const inner = rt.__pyQuietFrom(null);
  assert.ok(frames(new ValueError("v")) > 0);
  rt.__pyQuietTo(inner);
  assert.equal(frames(new ValueError("v")), 0);
  const several = rt.__pyQuietFrom([KeyError, ZeroDivisionError]);
  assert.equal(frames(new KeyError("k")), 0);
  assert.equal(frames(new ZeroDivisionError("z")), 0);
  assert.ok(frames(new ValueError("v")) > 0);
  rt.__pyQuietTo(several);
  rt.__pyQuietTo(outer);
  // Left: every exception keeps its record, and the host's setting is untouched.
  const v = new ValueError("bad", 1);
  assert.ok(frames(v) > 0);
  assert.equal(Error.stackTraceLimit, 10);
  // Made quietly, an exception is the same exception to Python.
  const depth = rt.__pyQuietFrom(ValueError);
  const quiet = new ValueError("bad", 1);
  rt.__pyQuietTo(depth);
  assert.equal(quiet.stack, "ValueError: ('bad', 1)");
  assert.equal(rt.pyRepr(quiet), rt.pyRepr(v));
  assert.ok(rt.__pyExcMatch(quiet, ValueError));
});

test("__pyRaiseNew makes what the constructors make, quiet or not", () => {
  const { KeyError, ValueError, IndexError } = rt;
  const same = (a, b) => {
    assert.equal(Object.getPrototypeOf(a), Object.getPrototypeOf(b));
    assert.equal(a.message, b.message);
    assert.equal(a.name, b.name);
    assert.equal(rt.pyRepr(a.args), rt.pyRepr(b.args));
    assert.equal(rt.pyRepr(a), rt.pyRepr(b));
  };
  const cases = [[KeyError, ["k"]], [KeyError, [7]], [KeyError, [2.5]], [KeyError, []], [ValueError, ["v"]],
    [ValueError, [-3]], [IndexError, []], [KeyError, [null]], [ValueError, [[1, 2]]], [KeyError, ["a", "b"]]];
  for (const [cls, args] of cases) {
    const plain = new cls(...args);
    // Outside a try taking the class: the constructors' own object, stack and all.
    const loud = rt.__pyRaiseNew(cls, args);
    assert.ok(loud.stack.includes("\n"), `${cls.__name__}(${args}) keeps its stack outside`);
    same(loud, plain);
    const depth = rt.__pyQuietFrom([KeyError, ValueError, IndexError]);
    const quiet = rt.__pyRaiseNew(cls, args);
    const quietByNew = new cls(...args);
    rt.__pyQuietTo(depth);
    same(quiet, plain);
    same(quiet, quietByNew);
    assert.ok(!quiet.stack.includes("\n"));
  }
});

test("implicit chaining records the handled exception once, without cycles", () => {
  const { KeyError, ValueError, RuntimeError } = rt;
  const first = new ValueError("first");
  assert.equal(first.__context__, null);
  assert.equal(first.__cause__, null);
  assert.equal(first.__suppress_context__, false);
  const second = new KeyError("second");
  assert.equal(rt.__pyChain(second, first), second);
  assert.equal(second.__context__, first);
  // A context already recorded (in a nested handler) is kept.
  const third = new RuntimeError("third");
  assert.equal(rt.__pyChain(second, third).__context__, first);
  // Re-raising the handled exception itself records nothing.
  assert.equal(rt.__pyChain(first, first).__context__, null);
  // first was raised again while handling second, whose context is first:
  // the link back to first is cut so the chain ends.
  const again = new ValueError("again");
  const handled = rt.__pyChain(new KeyError("h"), again);
  rt.__pyChain(again, handled);
  assert.equal(again.__context__, handled);
  assert.equal(handled.__context__, null);
  // Host errors take a context too; values that are not objects pass through.
  const host = new globalThis.TypeError("host");
  assert.equal(rt.__pyChain(host, first).__context__, first);
  assert.equal(rt.__pyChain(5, first), 5);
  assert.equal(rt.__pyChain(null, first), null);
});

test("type names, bytes kinds and fromkeys", () => {
  const cases = [[null, "NoneType"], [undefined, "NoneType"], [true, "bool"], [1, "int"], [1.5, "float"], [2n ** 70n, "int"],
    ["s", "str"], [[], "list"], [rt.pyTuple(), "tuple"], [new rt.PySet(), "set"], [new rt.PyDict(), "dict"], [{}, "dict"],
    [rt.pyBytes([]), "bytes"], [rt.pyBytearrayOf(), "bytearray"], [() => 1, "function"], [rt.__pyTypeInt, "type"],
    [rt.__pyF(1), "float"], [rt.pyComplex(1, 2), "complex"]];
  for (const [v, name] of cases) assert.equal(rt.__pyTypeName(v), name, String(v));
  assert.equal(rt.__pyBytesKind(new Uint8Array(1)), "bytes");
  assert.equal(rt.__pyBytesKind([1]), null);
  assert.equal(rt.__pyBytesName("x"), "bytes");
  // Non-string keys keep their type and insertion order; an empty result
  // is a PyDict, since keys added later may be anything.
  const d = rt.__pyDictFromkeys(["a", 1, 1.5, rt.pyTuple(2, 3)], 0);
  assert.equal(rt.pyRepr(d), "{'a': 0, 1: 0, 1.5: 0, (2, 3): 0}");
  assert.ok(rt.__pyDictFromkeys([]) instanceof rt.PyDict);
  assert.ok(rt.pyDict([]) instanceof rt.PyDict);
  assert.ok(rt.__pyTypeDict() instanceof rt.PyDict);
  assert.deepEqual(rt.pyDictFromkeys({}, ["x"]), { x: null });
  assert.equal(rt.__pyTypeDict.fromkeys, rt.__pyDictFromkeys);
});

test("object reprs get stable synthetic addresses", () => {
  const r = runNode(["--input-type=module", "-e", `
    import { pyRepr } from "norva-runtime";
    class Foo {}
    const a = new Foo(), b = new Foo();
    console.log(pyRepr(a)); console.log(pyRepr(b)); console.log(pyRepr(a));
    const sym = Symbol("k"); console.log(pyRepr({ [sym]: 1, x: 2 }));
    const t = [1]; t.push(t); console.log(pyRepr(t));`]);
  assert.equal(r.status, 0, r.stderr);
  assert.deepEqual(r.stdout.trim().split("\n"), ["<__main__.Foo object at 0x7f6c00000000>",
    "<__main__.Foo object at 0x7f6c00000040>", "<__main__.Foo object at 0x7f6c00000000>",
    "{'x': 2, Symbol(k): 1}", "[1, [...]]"]);
});

test("a repr that throws leaves no container marked as in progress", () => {
  const bad = instanceWith({ __repr__() { throw new Error("no"); } });
  const list = [bad];
  assert.throws(() => rt.pyRepr(list));
  bad.__repr__ = () => "ok";
  assert.equal(rt.pyRepr(list), "[ok]");
});

test("print writes str forms joined by one space", () => {
  const r = runNode(["--input-type=module", "-e",
    `import { pyPrint, pyTuple, __pyF } from "norva-runtime"; pyPrint("a", 1, __pyF(2), null, pyTuple(1), ["x"]); pyPrint();`]);
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stdout, "a 1 2.0 None (1,) ['x']\n\n");
});

// Plain printable ASCII takes a quick path to its repr; the rows around it
// hold each character that must leave it (quotes, backslash, controls, DEL,
// non-ASCII) and the edges of the plain range.
differential("repr of strings at the edges of plain text", {
  rows: [
    ["String.fromCharCode()", "''"],
    ["String.fromCharCode(32, 126)", "chr(32) + chr(126)"],
    ["String.fromCharCode(97, 34, 98)", "chr(97) + chr(34) + chr(98)"],
    ["String.fromCharCode(97, 39, 98)", "chr(97) + chr(39) + chr(98)"],
    ["String.fromCharCode(97, 92, 98)", "chr(97) + chr(92) + chr(98)"],
    ["String.fromCharCode(34, 39)", "chr(34) + chr(39)"],
    ["String.fromCharCode(127)", "chr(127)"],
    ["String.fromCharCode(31, 65)", "chr(31) + chr(65)"],
    ["String.fromCharCode(99, 97, 102, 233)", "chr(99) + chr(97) + chr(102) + chr(233)"],
    ["String.fromCharCode(9, 104)", "chr(9) + chr(104)"],
    ["String.fromCharCode(91, 93, 123, 125, 40, 41)", "chr(91) + chr(93) + chr(123) + chr(125) + chr(40) + chr(41)"],
    ["String.fromCharCode(96, 94, 95, 64)", "chr(96) + chr(94) + chr(95) + chr(64)"],
    ["String.fromCharCode(32, 33, 35, 38, 40, 91, 93)", "chr(32) + chr(33) + chr(35) + chr(38) + chr(40) + chr(91) + chr(93)"],
  ],
});

test("tuples are marked invisibly and built without spreading", () => {
  const t = rt.pyTuple(1, 2);
  assert.deepEqual(Object.keys(t), ["0", "1"]);
  assert.equal(JSON.stringify(t), "[1,2]");
  function* many() { for (let i = 0; i < 500000; i++) yield i; }
  const big = rt.pyTupleOf(many());
  assert.equal(big.length, 500000);
  assert.equal(big.__pytuple__, true);
  // A sum of long tuples is not bounded by the stack (no spread into a call).
  const twice = rt.pyAdd(big, big);
  assert.equal(twice.length, 1000000);
  assert.equal(twice[999999], 499999);
  assert.equal(twice.__pytuple__, true);
  const src = [1];
  const copy = rt.pyListOf(src);
  assert.notEqual(copy, src);
  assert.equal(rt.pyListOf(rt.pyTuple(1)).__pytuple__, undefined);
  // The brand is not copied: what the host's array methods and spreading
  // build from a tuple is a list.
  assert.equal(Object.keys({ ...t }).includes("__pytuple__"), false);
  for (const derived of [t.slice(), t.map((x) => x), t.filter(() => true), t.concat([3]), [...t], Array.from(t)]) {
    assert.equal(derived.__pytuple__, undefined);
    assert.equal(rt.pyRepr(derived).startsWith("["), true);
  }
  // Repetition keeps the kind and the order of the items.
  assert.equal(rt.pyRepr(rt.pyMul(rt.pyTuple(1, "a"), 3)), "(1, 'a', 1, 'a', 1, 'a')");
  assert.equal(rt.pyRepr(rt.pyMul(2, [true])), "[True, True]");
  assert.equal(rt.pyRepr(rt.pyMul([[]], 0)), "[]");
});

// The engine's own view of an array's storage, asked through its natives
// syntax (allowed for functions compiled after the flag is set).
v8.setFlagsFromString("--allow-natives-syntax");
const hasHoleyElements = new Function("a", "return %HasHoleyElements(a)");
const haveSameMap = new Function("a", "b", "return %HaveSameMap(a, b)");

test("every maker of tuples gives the same full tuple, short or long", () => {
  const items = (n) => Array.from({ length: n }, (_, i) => (i % 3 === 0 ? "s" + i : i % 3 === 1 ? i : [i]));
  const firstRow = (it) => it[Symbol.iterator]().next().value;
  const cases = [];
  for (const n of [0, 1, 2, 3, 16, 17, 40]) {
    cases.push([`pyTuple of ${n}`, rt.pyTuple(...items(n)), items(n)]);
    cases.push([`pyTupleOf of a list of ${n}`, rt.pyTupleOf(items(n)), items(n)]);
    cases.push([`pyTupleOf of a generator of ${n}`, rt.pyTupleOf(items(n).values()), items(n)]);
  }
  for (const n of [2, 3, 4, 5, 6, 7, 8]) cases.push([`a display of ${n}`, rt.__tupOf(n, ...items(n)), items(n)]);
  cases.push(["an enumerate row", firstRow(rt.pyEnumerate(["a", "b"], 7)), [7, "a"]]);
  cases.push(["a dict's item", firstRow(rt.pyDictItemsView(new rt.PyDict([["k", 1], ["j", 2]]))), ["k", 1]]);
  cases.push(["a plain-object dict's item", firstRow(rt.pyDictItemsView({ k: "v", j: 2 })), ["k", "v"]]);
  cases.push(["a sum of tuples", rt.pyAdd(rt.pyTuple(1, "a"), rt.pyTuple([2])), [1, "a", [2]]]);
  cases.push(["a tuple's slice", rt.pySlice(rt.pyTuple(1, 2, 3, 4), 1, null, null), [2, 3, 4]]);
  cases.push(["a stepped slice of a tuple", rt.pySlice(rt.pyTuple(1, 2, 3, 4), null, null, 2), [1, 3]]);
  cases.push(["divmod", rt.pyDivmod(7, 2), [3, 1]]);
  cases.push(["str.partition", rt.pyStrPartition("a=b", "="), ["a", "=", "b"]]);
  for (const width of [1, 2, 5, 20]) {
    const cols = Array.from({ length: width }, (_, c) => [c * 10, c * 10 + 1]);
    cases.push([`a zip row of ${width}`, firstRow(rt.pyZip(...cols)), cols.map((col) => col[0])]);
  }
  const seen = new rt.PyDict();
  for (const [what, t, want] of cases) {
    assert.equal(Object.getPrototypeOf(t), rt.__TupleArray.prototype, what);
    assert.ok(Array.isArray(t), what);
    // Every slot holds its item, none is a hole, and the engine keeps it
    // packed (a holey array costs a prototype walk on reads and loops).
    assert.equal(t.length, want.length, what);
    assert.equal(hasHoleyElements(t), false, what);
    // Short tuples are of two shapes whatever their items (a display's and
    // the one every other maker gives), so the sites that read them see at
    // most two maps.
    if (want.length <= 16) assert.ok(haveSameMap(t, rt.pyTuple(1, 2)) || haveSameMap(t, rt.pyTupleOf([1, 2])), what);
    // Those the run-time copies or builds are all of the one map.
    if (want.length <= 16 && /^(pyTupleOf|a display|a sum|a tuple's slice|a stepped slice|a zip row)/.test(what)) {
      assert.ok(haveSameMap(t, rt.pyTupleOf([1, 2])), what);
    }
    assert.deepEqual(Object.keys(t), want.map((_, i) => String(i)), what);
    assert.deepEqual([...t], want, what);
    assert.equal(JSON.stringify(t), JSON.stringify(want), what);
    assert.equal(rt.pyRepr(t), rt.pyRepr(rt.__tupMark(want.slice())), what);
    assert.ok(rt.pyEq(t, rt.__tupMark(want.slice())), what);
    // What the host's array methods build from it is a list.
    assert.equal(rt.pyRepr(t.map((x) => x)), rt.pyRepr(want), what);
    // Hashable, and equal to a tuple made another way as a key.
    if (want.every((x) => !Array.isArray(x))) {
      rt.pySetItem(seen, t, what);
      assert.equal(rt.pyGetItem(seen, rt.__tupMark(want.slice())), what, what);
    }
  }
  // A list subclass becomes a plain tuple of its items; the list is untouched.
  class Sub extends Array {}
  const sub = Sub.from([1, 2, 3]);
  const fromSub = rt.pyTupleOf(sub);
  assert.equal(Object.getPrototypeOf(fromSub), rt.__TupleArray.prototype);
  assert.deepEqual([...fromSub], [1, 2, 3]);
  assert.equal(Object.getPrototypeOf(sub), Sub.prototype);
});

differential("bytes and bytearray", {
  jsSetup: `return {
    b: (s) => pyBytes(Array.from(s, (c) => c.charCodeAt(0))),
    ba: (s) => pyBytearrayOf(Array.from(s, (c) => c.charCodeAt(0))),
    sl: (start, stop, step) => ({ start, stop, step }),
    setSlice: (x, k, v) => { x.__setitem__(k, v); return x; },
    delSlice: (x, k) => { x.__delitem__(k); return x; },
    call: (f) => { f(); return null; },
  };`,
  pySetup: `
def setSlice(x, k, v):
    x[k] = v; return x
def delSlice(x, k):
    del x[k]; return x
sl = slice`,
  rows: [
    { js: "b(\"'\")", py: "b\"'\"", deviation: "a bytes repr always uses single quotes", expect: "b'\\''" },
    ["pyBytes([0, 255, 92, 9, 10, 13, 127])", "bytes([0, 255, 92, 9, 10, 13, 127])"],
    ["ba('a')", "bytearray(b'a')"],
    ["pyBytesOf()", "bytes()"],
    ["pyBytesOf(3)", "bytes(3)"],
    ["pyBytesOf([1, 2])", "bytes([1, 2])"],
    ["pyBytesOf([256])", "bytes([256])"],
    ["pyBytesOf([-1])", "bytes([-1])"],
    ["pyBytesOf([1.5])", "bytes([1.5])"],
    ["pyBytesOf('é', 'latin-1')", "bytes('é', 'latin-1')"],
    ["pyBytesOf('é', 'utf_8')", "bytes('é', 'utf_8')"],
    ["pyBytesOf('aé', 'ascii')", "bytes('aé', 'ascii')"],
    ["pyBytesOf('Ā', 'latin1')", "bytes('Ā', 'latin1')"],
    ["pyBytesOf('a\\ud800', 'utf-8')", "bytes('a\\ud800', 'utf-8')"],
    ["pyBytesOf('x')", "bytes('x')"],
    ["pyBytearrayOf('hi', 'utf8')", "bytearray('hi', 'utf8')"],
    ["b('abc').count(b(''))", "b'abc'.count(b'')"],
    ["b('abcabc').count(b('bc'), 2)", "b'abcabc'.count(b'bc', 2)"],
    ["b('aaaa').count(b('aa'))", "b'aaaa'.count(b'aa')"],
    ["b('abc').count(98)", "b'abc'.count(98)"],
    ["b('abc').count(256)", "b'abc'.count(256)"],
    ["b('abc').count('a')", "b'abc'.count('a')"],
    ["b('abc').find(b(''), 3)", "b'abc'.find(b'', 3)"],
    ["b('abc').find(b(''), 4)", "b'abc'.find(b'', 4)"],
    ["b('abcb').rfind(b('b'))", "b'abcb'.rfind(b'b')"],
    ["b('abcb').find(b('b'), -2)", "b'abcb'.find(b'b', -2)"],
    ["b('abc').rfind(b(''))", "b'abc'.rfind(b'')"],
    ["b('abc').index(b('z'))", "b'abc'.index(b'z')"],
    ["b('abc').rindex(b('c'))", "b'abc'.rindex(b'c')"],
    ["b('abc').startswith(b('ab'))", "b'abc'.startswith(b'ab')"],
    ["b('abc').startswith(pyTuple(b('x'), b('bc')), 1)", "b'abc'.startswith((b'x', b'bc'), 1)"],
    ["b('abc').endswith(b('b'), 0, 2)", "b'abc'.endswith(b'b', 0, 2)"],
    ["b('abc').startswith('a')", "b'abc'.startswith('a')"],
    ["b('abc').endswith(pyTuple('c'))", "b'abc'.endswith(('c',))"],
    ["setSlice(ba('abc'), sl(1, 2, null), b('XYZ'))", "setSlice(bytearray(b'abc'), sl(1, 2, None), b'XYZ')"],
    ["setSlice(ba('abcdef'), sl(1, 5, null), b('X'))", "setSlice(bytearray(b'abcdef'), sl(1, 5, None), b'X')"],
    ["setSlice(ba('abc'), sl(null, null, 2), b('1'))", "setSlice(bytearray(b'abc'), sl(None, None, 2), b'1')"],
    ["setSlice(ba('abcd'), sl(null, null, -2), b('12'))", "setSlice(bytearray(b'abcd'), sl(None, None, -2), b'12')"],
    ["setSlice(ba('abc'), sl('0', 2, null), b('x'))", "setSlice(bytearray(b'abc'), sl('0', 2, None), b'x')"],
    ["setSlice(ba('abc'), sl(0, 1, null), 'x')", "setSlice(bytearray(b'abc'), sl(0, 1, None), 'x')"],
    ["setSlice(ba('abc'), sl(0, 1, null), [300])", "setSlice(bytearray(b'abc'), sl(0, 1, None), [300])"],
    ["setSlice(ba('abc'), sl(0, 3, 0), b(''))", "setSlice(bytearray(b'abc'), sl(0, 3, 0), b'')"],
    ["setSlice(ba('abc'), 1, 65)", "setSlice(bytearray(b'abc'), 1, 65)"],
    ["setSlice(ba('abc'), -1, 256)", "setSlice(bytearray(b'abc'), -1, 256)"],
    ["setSlice(ba('abc'), 5, 1)", "setSlice(bytearray(b'abc'), 5, 1)"],
    ["setSlice(ba('abc'), 'x', 1)", "setSlice(bytearray(b'abc'), 'x', 1)"],
    ["delSlice(ba('abcdef'), sl(null, null, 2))", "delSlice(bytearray(b'abcdef'), sl(None, None, 2))"],
    ["delSlice(ba('abcdef'), sl(1, 3, null))", "delSlice(bytearray(b'abcdef'), sl(1, 3, None))"],
    ["delSlice(ba('abc'), -1)", "delSlice(bytearray(b'abc'), -1)"],
    ["ba('').pop()", "bytearray().pop()"],
    ["ba('abc').pop(5)", "bytearray(b'abc').pop(5)"],
    ["ba('abc').remove(122)", "bytearray(b'abc').remove(122)"],
    ["ba('abc').append(1.5)", "bytearray(b'abc').append(1.5)"],
    ["ba('abc').append(256)", "bytearray(b'abc').append(256)"],
  ],
});

test("bytearray mutators change the one object every alias sees", () => {
  const ba = rt.pyBytearrayOf([97, 98, 99]);
  const alias = ba;
  ba.extend(ba);
  assert.equal(rt.pyRepr(alias), "bytearray(b'abcabc')");
  ba.insert(-1, 120);
  ba.insert(100, 121);
  ba.insert(-100, 122);
  assert.equal(rt.pyRepr(alias), "bytearray(b'zabcabxcy')");
  assert.equal(ba.pop(), 121);
  assert.equal(ba.pop(0), 122);
  ba.remove(98);
  assert.equal(rt.pyRepr(alias), "bytearray(b'acabxc')");
  const copy = ba.copy();
  ba.clear();
  assert.equal(ba.length, 0);
  assert.equal(rt.pyRepr(copy), "bytearray(b'acabxc')");
  for (let i = 0; i < 10000; i++) ba.append(i & 255);
  assert.equal(ba.length, 10000);
  assert.equal(ba[9999], 9999 & 255);
  assert.equal([...ba].length, 10000);
  assert.equal(rt.pyBytesOf(ba).length, 10000);
  // A failed call leaves the bytearray unchanged.
  assert.throws(() => ba.extend([1, 2, 300]), { message: "byte must be in range(0, 256)" });
  assert.equal(ba.length, 10000);
  assert.ok(rt.pyEq(rt.pyBytesOf([1, 2]), rt.pyBytearrayOf([1, 2])));
  assert.equal(rt.__pyTypeName(ba), "bytearray");
  const small = rt.pyBytearrayOf([97, 98, 99]);
  assert.throws(() => small.__setitem__({ start: "0", stop: 2, step: null }, rt.pyBytes([120])), { name: "TypeError" });
  assert.throws(() => small.__setitem__({ start: 0, stop: 2, step: null }, [1, 999]), { name: "ValueError" });
  assert.equal(rt.pyRepr(small), "bytearray(b'abc')");
  assert.equal(small.subarray(0) instanceof Uint8Array && ArrayBuffer.isView(small.subarray(0)), true);
  assert.equal(new TextDecoder().decode(small.subarray(0)), "abc");
});

test("a program holding 100,000 small bytearrays runs", () => {
  const r = runNode(["--input-type=module", "-e", `
    import { pyBytearrayOf } from "norva-runtime";
    const keep = [];
    for (let i = 0; i < 100000; i++) { const b = pyBytearrayOf([i & 255]); b.append(1); keep.push(b); }
    console.log(keep.length, keep[99999].length);`]);
  assert.equal(r.status, 0, r.stderr.slice(0, 500));
  assert.equal(r.stdout.trim(), "100000 2");
});

differential("complex", {
  jsSetup: "return { c: (re, im) => pyComplex(re, im), box: (v) => __pyF(v) };",
  rows: [
    ["pyComplexOf('1+2j')", "complex('1+2j')"],
    ["pyComplexOf('-j')", "complex('-j')"],
    ["pyComplexOf(' (1.5-3j) ')", "complex(' (1.5-3j) ')"],
    ["pyComplexOf('2.5')", "complex('2.5')"],
    ["pyComplexOf('1e3J')", "complex('1e3J')"],
    ["pyComplexOf('inf-nanj')", "complex('inf-nanj')"],
    ["pyComplexOf('1+')", "complex('1+')"],
    ["pyComplexOf('1', 2)", "complex('1', 2)"],
    ["pyComplexOf(1, c(0, 2))", "complex(1, 2j)"],
    ["pyComplexOf()", "complex()"],
    ["pyComplexOf(true, 2)", "complex(True, 2)"],
    { js: "pyComplexOf(null)", py: "complex(None)", deviation: "one message for both arguments", expect: ["TypeError", "complex() argument must be a string or a number"] },
    ["pyAbs(c(3, 4))", "abs(3+4j)"],
    ["pyEq(c(1, 2), 1)", "(1+2j) == 1"],
    ["pyEq(c(1, 0), 1)", "(1+0j) == 1"],
    ["pyAdd(c(1, 2), 1)", "(1+2j) + 1"],
    ["pySub(1, c(1, 2))", "1 - (1+2j)"],
    ["pyMul(c(1, 2), c(3, -1))", "(1+2j) * (3-1j)"],
    ["pyDiv(c(1, 2), c(3, 4))", "(1+2j) / (3+4j)"],
    // Quotients of parts near the ends of the float range, zero divisors.
    ["pyDiv(c(1e300, 1e300), c(1e300, 1e300))", "(1e300+1e300j) / (1e300+1e300j)"],
    ["pyDiv(c(1e-300, 1e-300), c(1e-300, 1e-300))", "(1e-300+1e-300j) / (1e-300+1e-300j)"],
    ["pyDiv(c(1e-310, 2e-310), c(3e-310, 4e-310))", "(1e-310+2e-310j) / (3e-310+4e-310j)"],
    ["pyDiv(c(-2.5, 7), c(-1e200, -3e199))", "(-2.5+7j) / (-1e200-3e199j)"],
    ["pyDiv(c(4, 2), c(1e308, 1e308))", "(4+2j) / (1e308+1e308j)"],
    ["pyDiv(2, c(1e300, 1e300))", "2 / (1e300+1e300j)"],
    ["pyDiv(c(1, 1), c(Infinity, 0))", "(1+1j) / complex(float('inf'), 0)"],
    ["pyDiv(c(1, 1), c(NaN, 1))", "(1+1j) / complex(float('nan'), 1)"],
    ["pyDiv(c(1, 1), c(0, 0))", "(1+1j) / 0j"],
    ["pyDiv(c(1, 1), 0)", "(1+1j) / 0"],
    ["pyPow(c(0, 1e-200), -2)", "1e-200j ** -2"],
    ["pyPow(c(0, 1), 2)", "1j ** 2"],
    ["pyPow(c(0, 0), 0)", "0j ** 0"],
    ["pyPow(c(0, 0), -1)", "0j ** -1"],
    ["pyPow(c(0, 0), c(1, 1))", "0j ** (1+1j)"],
    ["pyPow(c(0, 0), 2)", "0j ** 2"],
    ["pyNeg(c(1, -2))", "-(1-2j)"],
    ["c(1.5, -0)", "complex(1.5, -0.0)"],
    ["c(0, 2)", "2j"],
    ["c(-0, 1)", "complex(-0.0, 1)"],
    ["c(1e20, 1e-5)", "complex(1e20, 1e-5)"],
    ["pyConjugate(c(1, 2))", "(1+2j).conjugate()"],
    ["pyConjugate(5)", "(5).conjugate()"],
    ["pyConjugate('a')", "'a'.conjugate()"],
    ["pyAdd(c(1, 1), 'a')", "(1+1j) + 'a'"],
  ],
});

// Error messages name a value's type through __pyTypeName, which works the
// name out without pyType (so that it does not bring every type object into
// a program); it must give pyType's name for every kind of value.
test("__pyTypeName gives the name of pyType's answer for every kind of value", () => {
  const named = (cls, name) => { cls.__name__ = name; return cls; };
  const L = named(class extends rt.__pyTypeList {}, "L");
  const T = named(class extends rt.__pyTypeTuple {}, "T");
  const D = named(class extends rt.__pyTypeDict {}, "D");
  const S = named(class extends rt.__pyTypeSet {}, "S");
  const F = named(class extends rt.__pyTypeFloat {}, "F");
  class P extends rt.PyObject {}
  rt.__pyClass(P, []);
  P.__name__ = "P";
  const Anon = (() => class {})();
  class Own extends Map {}
  Own.__name__ = "Own";
  class OwnList extends Array {}
  OwnList.__name__ = "OwnList";
  function* gen() { yield 1; }
  let early;
  try {
    early = late;
    const late = 1;
  } catch (e) {
    early = e;
  }
  const values = [
    null, undefined, true, 0, -3, 2.5, NaN, 2n ** 70n, "", "s", rt.__pyF(1), new F(2),
    [], [1], rt.pyTuple(), rt.pyTuple(1, 2), new L([1]), new T([1]), new OwnList(),
    rt.pySetOf([1]), rt.pyFrozensetOf([1]), new S([1]), new rt.PyDict(), new D(), new Map(), new Own(),
    rt.pyBytesOf([97]), rt.pyBytearrayOf([97]), new rt.ValueError("x"), new rt.KeyError("k"), new Error("host"),
    new TypeError("host"), new ReferenceError("x is not defined"), early, gen(), () => 1, function named() {},
    rt.pyLen, rt.pyType, rt.PyDict, P, new P(), new Anon(), {}, Object.create(null), { constructor: "c" },
    Object.assign(Object.create(null), { constructor: P }), rt.pyType(1), rt.pyType(null),
    rt.pyType(() => 1),
  ];
  for (const v of values) {
    const t = rt.pyType(v);
    const want = (t && (t.__name__ || t.name)) || typeof v;
    let shown;
    try {
      shown = rt.pyRepr(v);
    } catch {
      shown = String(typeof v);
    }
    assert.equal(rt.__pyTypeName(v), want, shown);
  }
});

test("the run-time's own values are known by registry symbols that data cannot forge", () => {
  // A dict key or an attribute is a string: named like a mark, it is data.
  for (const mark of ["__pyfloat__", "__pytuple__", "__pycomplex__", "__pyfrozen__", "__pybase__", "__pyslice__"]) {
    const d = { [mark]: true, k: 2 };
    assert.equal(rt.pyLen(d), 2, mark);
    assert.equal(rt.__pyTypeName(d), "dict", mark);
    assert.equal(rt.pyRepr(d), `{'${mark}': True, 'k': 2}`, mark);
    assert.equal(rt.pyGetItem(d, "k"), 2, mark);
    assert.equal(rt.pyEq(d, { [mark]: true, k: 2 }), true, mark);
  }
  // The marks come from the symbol registry, so a float box made by another
  // copy of the run-time (the WebAssembly glue's) is a float here too.
  class OtherBox extends Number {
    get [Symbol.for("norva.float")]() { return true; }
  }
  assert.equal(rt.pyRepr(new OtherBox(2)), "2.0");
  assert.equal(rt.__pyTypeName(new OtherBox(2)), "float");
  assert.equal(rt.__PY_FLOAT, Symbol.for("norva.float"));
  const marked = [
    [rt.__pyF(2), rt.__PY_FLOAT], [rt.pyTuple(1), rt.__PY_TUPLE], [rt.pyComplex(1, 2), rt.__PY_COMPLEX],
    [rt.pyFrozensetOf([1]), rt.__PY_FROZEN], [new rt.PySlice(1, 2, null), rt.__PY_SLICE],
  ];
  for (const [value, symbol] of marked) assert.equal(value[symbol], true, rt.__pyTypeName(value));
  // The marks stay out of key enumeration and JSON.
  assert.deepEqual(Object.keys(rt.pyTuple(1)), ["0"]);
  assert.equal(JSON.stringify(rt.pyTuple(1, 2)), "[1,2]");
});
