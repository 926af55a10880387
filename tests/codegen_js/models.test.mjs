// Behaviour of compiled model classes, driven from JavaScript: the
// constructors of tests/codegen_js/models.nv refuse bad values with their
// exact messages, follow the run-time's value model (BigInt ints, boxed
// whole floats, code-point lengths), coerce text, take a plain object of
// field values, and round-trip through toDict/fromDict.
//
// Run by CTest with NORVA_BIN (the compiler) and NORVA_RUNTIME_PKG (the
// packed run-time); by hand:
//   NORVA_BIN=build/norva NORVA_RUNTIME_PKG=build/runtime/node_modules/norva-runtime \
//     node --test tests/codegen_js/models.test.mjs
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, symlinkSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const NORVA = path.resolve(process.env.NORVA_BIN ?? path.join(here, "../../build/norva"));
const PKG = path.resolve(process.env.NORVA_RUNTIME_PKG ?? path.join(here, "../../build/runtime/node_modules/norva-runtime"));

// Compiled once, before the tables below are built.
const dir = mkdtempSync(path.join(os.tmpdir(), "norva-models-"));
// norva keeps its compile cache under HOME: never the real one.
process.env.HOME = dir;
process.env.XDG_CACHE_HOME = path.join(dir, ".cache");
process.env.NORVA_CACHE_DIR = path.join(dir, "norva-cache");
after(() => rmSync(dir, { recursive: true, force: true }));
mkdirSync(path.join(dir, "node_modules"));
symlinkSync(PKG, path.join(dir, "node_modules", "norva-runtime"), "dir");
const out = path.join(dir, "models.mjs");
execFileSync(NORVA, ["compile", path.join(here, "models.nv"), "-o", out, "--no-dts", "--quiet"], { stdio: "pipe" });
const m = await import(pathToFileURL(out).href);
// The module instance the compiled code imports.
const rt = await import(pathToFileURL(path.join(PKG, "src/index.js")).href);

const big = 2n ** 60n;
const box = (x) => new rt.PyFloat(x);

function refuses(make, message) {
  assert.throws(make, (err) => {
    assert.ok(err instanceof TypeError, `${err} is a TypeError`);
    assert.equal(err.message, message);
    return true;
  });
}

describe("each check refuses a bad value with its message", () => {
  const rows = [
    [{ gt: 0 }, "Checked.gt: must be > 0, got 0"],
    [{ ge: -0.5 }, "Checked.ge: must be >= 0, got -0.5"],
    [{ lt: 10 }, "Checked.lt: must be < 10, got 10"],
    [{ le: 2.75 }, "Checked.le: must be <= 2.5, got 2.75"],
    [{ min_len: "a" }, "Checked.min_len: length must be >= 2"],
    [{ max_len: "abcd" }, "Checked.max_len: length must be <= 3"],
    [{ pattern: "ab" }, "Checked.pattern: must match pattern /^[a-z]\\d$/"],
    [{ email: "a@b" }, "Checked.email: must be a valid email"],
    [{ url: "ftp://x" }, "Checked.url: must be a valid URL"],
    [{ uuid: "123e4567-e89b-12d3-a456-42661417400" }, "Checked.uuid: must be a valid UUID"],
    [{ starts: "x-pre-" }, "Checked.starts: must start with 'pre-'"],
    [{ ends: "x.py" }, "Checked.ends: must end with '.nv'"],
    [{ has: "ab" }, "Checked.has: must include '-'"],
    [{ pos: 0 }, "Checked.pos: must be positive"],
    [{ neg: 0 }, "Checked.neg: must be negative"],
    [{ nonneg: -1 }, "Checked.nonneg: must be nonnegative"],
    [{ multiple: 7 }, "Checked.multiple: must be a multiple of 3"],
    [{ fin: Infinity }, "Checked.fin: must be finite"],
    [{ fin: NaN }, "Checked.fin: must be finite"],
    [{ choice: "b" }, 'Checked.choice: must be one of ["a", 2, 2.5, -1, 123456789012345678901234567890]'],
    [{ choice: 3 }, 'Checked.choice: must be one of ["a", 2, 2.5, -1, 123456789012345678901234567890]'],
    [{ count: "1" }, "Checked.count: expected int, got string"],
    [{ count: 1.5 }, "Checked.count: expected int, got number"],
    [{ count: box(1) }, "Checked.count: expected int, got object"],
    [{ count: null }, "Checked.count: expected int, got object"],
    [{ gt: "1" }, "Checked.gt: expected float, got string"],
    [{ flag: 1 }, "Checked.flag: expected bool, got number"],
    [{ min_len: 12 }, "Checked.min_len: expected str, got number"],
    [{ items: {} }, "Checked.items: expected list, got object"],
    [{ items: [[1], 2] }, "Checked.items: expected list, got number"],
    [{ items: [[1, "x"]] }, "Checked.items: expected int, got string"],
    [{ table: null }, "Checked.table: expected dict, got object"],
    [{ table: [] }, "Checked.table: expected dict, got object"],
    [{ maybe: -1 }, "Checked.maybe: must be > 0, got -1"],
    [{ maybe: 1.5 }, "Checked.maybe: expected int, got number"],
    [{ name: "   " }, "Checked.name: length must be >= 1"],
  ];
  for (const [fields, message] of rows) {
    test(`${JSON.stringify(fields, (k, v) => (typeof v === "number" && !Number.isFinite(v) ? String(v) : v))}`, () => {
      refuses(() => new m.Checked(fields), message);
    });
  }
  test("the defaults pass, and an optional field takes None without its validators", () => {
    const c = new m.Checked({ maybe: null, name: null });
    assert.equal(c.maybe, null);
    assert.equal(c.name, null);
    assert.equal(new m.Checked({ name: "  x " }).name, "x");
  });
});

describe("numeric validators and choices read BigInt ints and whole-float boxes", () => {
  const accepted = [
    { gt: big }, { gt: box(2) }, { ge: box(0) }, { lt: box(3) }, { le: box(2) },
    { pos: big }, { pos: box(1) }, { neg: -big }, { neg: box(-1) }, { nonneg: big }, { nonneg: box(0) },
    { multiple: 3n * big }, { multiple: box(6) }, { multiple: -3 },
    { fin: big }, { fin: box(2) },
    { choice: box(2) }, { choice: 123456789012345678901234567890n }, { choice: -1 }, { choice: 2.5 },
    { count: big }, { count: -big },
  ];
  for (const fields of accepted) {
    test(`accepts ${rt.pyRepr(Object.values(fields)[0])} for ${Object.keys(fields)[0]}`, () => {
      const c = new m.Checked(fields);
      const [key, value] = Object.entries(fields)[0];
      assert.equal(c[key], value);
    });
  }
  const refused = [
    [{ gt: -big }, "Checked.gt: must be > 0, got -1152921504606846976"],
    [{ gt: box(0) }, "Checked.gt: must be > 0, got 0"],
    [{ lt: big }, "Checked.lt: must be < 10, got 1152921504606846976"],
    [{ le: box(3) }, "Checked.le: must be <= 2.5, got 3"],
    [{ pos: -big }, "Checked.pos: must be positive"],
    [{ neg: box(0) }, "Checked.neg: must be negative"],
    [{ nonneg: -big }, "Checked.nonneg: must be nonnegative"],
    [{ multiple: big }, "Checked.multiple: must be a multiple of 3"],
    [{ multiple: box(7) }, "Checked.multiple: must be a multiple of 3"],
    [{ choice: true }, 'Checked.choice: must be one of ["a", 2, 2.5, -1, 123456789012345678901234567890]'],
    [{ choice: 123456789012345678901234567891n }, 'Checked.choice: must be one of ["a", 2, 2.5, -1, 123456789012345678901234567890]'],
  ];
  for (const [fields, message] of refused) {
    test(message, () => refuses(() => new m.Checked(fields), message));
  }
});

test("length checks count code points, as len() does", () => {
  assert.equal(new m.Checked({ min_len: "😀😀" }).min_len, "😀😀");
  assert.equal(new m.Checked({ max_len: "😀😀😀" }).max_len, "😀😀😀");
  // Fewer UTF-16 units than twice the minimum, more than the maximum, and
  // within both in code points.
  assert.equal(new m.Checked({ min_len: "a😀" }).min_len, "a😀");
  assert.equal(new m.Checked({ max_len: "ab😀" }).max_len, "ab😀");
  refuses(() => new m.Checked({ min_len: "😀" }), "Checked.min_len: length must be >= 2");
  refuses(() => new m.Checked({ max_len: "😀😀😀😀" }), "Checked.max_len: length must be <= 3");
});

describe("collect_errors gathers every failure into one TypeError", () => {
  test("type checks first, then validators, joined by '; '", () => {
    refuses(
      () => new m.Collected({ a: 0, b: "", c: "no" }),
      "Collected.c: expected float, got string; Collected.a: must be > 0, got 0; Collected.b: length must be >= 1",
    );
  });
  test("a value of the wrong type is reported, never transformed or validated", () => {
    const rows = [
      [{ a: "x", b: 5 }, "Collected.a: expected int, got string; Collected.b: expected str, got number"],
      [{ b: null, d: null }, "Collected.b: expected str, got object; Collected.d: expected str, got object"],
      [{ a: 0, d: 7 }, "Collected.d: expected str, got number; Collected.a: must be > 0, got 0"],
    ];
    for (const [fields, message] of rows) refuses(() => new m.Collected(fields), message);
    assert.equal(new m.Collected({ d: "  e " }).d, "e");
  });
  test("a single failure is the whole message, and good values pass", () => {
    refuses(() => new m.Collected(-1), "Collected.a: must be > 0, got -1");
    assert.equal(new m.Collected(2, "y", 0.5).c, 0.5);
  });
  test("a failed coercion throws at once", () => {
    refuses(() => new m.CoercedCollected("x", "a"), "CoercedCollected.i: cannot coerce to int");
    refuses(
      () => new m.CoercedCollected("0", "a"),
      "CoercedCollected.i: must be > 0, got 0; CoercedCollected.s: length must be >= 2",
    );
  });
});

describe("coercion reads text as Python's int() and float() do", () => {
  const rows = [
    ["i", "42", 42],
    ["i", " 1_000 ", 1000],
    ["i", "-7", -7],
    ["i", "123456789012345678901234567890", 123456789012345678901234567890n],
    ["f", " 1_000.5 ", 1000.5],
    ["f", "inf", Infinity],
    ["f", "-Infinity", -Infinity],
    ["s", 5, "5"],
    ["s", true, "True"],
    ["s", null, "None"],
    ["b", "true", true],
    ["b", "yes", false],
    ["b", 0, false],
    ["b", 2, true],
    ["oi", "7", 7],
    ["oi", null, null],
  ];
  for (const [field, text, expected] of rows) {
    test(`${field} from ${JSON.stringify(text)}`, () => {
      assert.equal(new m.Coerced({ [field]: text })[field], expected);
    });
  }
  test("whole floats become float boxes", () => {
    for (const text of ["42", "1e3", "2.0", "123456789012345678901234567890"]) {
      const f = new m.Coerced({ f: text }).f;
      assert.equal(f.__pyfloat__, true, text);
      assert.equal(rt.pyRepr(f), rt.pyRepr(box(Number(text))));
    }
    assert.equal(new m.Coerced({ s: box(2) }).s, "2.0");
    assert.ok(Number.isNaN(new m.Coerced({ f: "nan" }).f));
  });
  const refused = [
    ["i", "12abc", "Coerced.i: cannot coerce to int"],
    ["i", "1e3", "Coerced.i: cannot coerce to int"],
    ["i", "", "Coerced.i: cannot coerce to int"],
    ["i", "1.5", "Coerced.i: cannot coerce to int"],
    ["f", "12abc", "Coerced.f: cannot coerce to float"],
    ["f", "1__0", "Coerced.f: cannot coerce to float"],
    ["oi", "x", "Coerced.oi: cannot coerce to int"],
  ];
  for (const [field, text, message] of refused) {
    test(`${field} refuses ${JSON.stringify(text)}`, () => refuses(() => new m.Coerced({ [field]: text }), message));
  }
});

test("string transforms run before the validators", () => {
  const n = new m.Normalised({ tag: "  MiXed ", code: "abc" });
  assert.equal(n.tag, "mixed");
  assert.equal(n.code, "ABC");
});

describe("a single plain object is field values only where the first field cannot hold it", () => {
  test("a dict field keeps the object", () => {
    const data = { a: 1 };
    assert.equal(new m.Wrapper(data).data, data);
    assert.deepEqual(new m.Wrapper({ data: 2 }).data, { data: 2 });
    refuses(() => new m.Wrapper([1]), "Wrapper.data: expected dict, got object");
  });
  test("a whole-float box is a value, positionally and as a field value", () => {
    const two = box(2);
    assert.equal(new m.Price(two).amount, two);
    assert.equal(new m.Price({ amount: two }).amount, two);
    assert.equal(new m.Price({ amount: 2.5 }).amount, 2.5);
    refuses(() => new m.Price({ cost: 2.5 }), "Price.amount: expected float, got undefined");
  });
  test("a model instance is a value, positionally and as a field value", () => {
    const inner = new m.Inner(1);
    assert.equal(new m.Holder(inner).inner, inner);
    assert.equal(new m.Holder({ inner }).inner, inner);
    refuses(() => new m.Holder({ v: 1 }), "Holder.inner: expected Inner, got undefined");
  });
});

describe("toDict and fromDict", () => {
  test("a JSON round trip rebuilds nested, list and optional models", () => {
    const tree = new m.Tree("root", [new m.Tree("a"), new m.Tree("b", [], new m.Inner(3), [new m.Inner(4)])], null, [
      new m.Inner(5),
    ]);
    const data = JSON.parse(JSON.stringify(tree.toDict()));
    assert.deepEqual(data.children[1].parent_link, { v: 3 });
    const back = m.Tree.fromDict(data);
    assert.ok(back.__eq__(tree));
    assert.ok(back.children[1].extras[0] instanceof m.Inner);
    assert.equal(back.parent_link, null);
    assert.ok(!back.__eq__(new m.Tree("root")));
  });
  test("bad data never builds a model", () => {
    assert.throws(() => m.Tree.fromDict(null), TypeError);
    refuses(() => m.Tree.fromDict({}), "Tree.label: expected str, got undefined");
    refuses(() => m.Tree.fromDict({ label: 5 }), "Tree.label: expected str, got number");
    refuses(() => m.Tree.fromDict({ label: "x", children: {} }), "Tree.children: expected list, got object");
    assert.throws(() => m.Tree.fromDict({ label: "x", children: [null] }), TypeError);
  });
});

test("a frozen subclass of a frozen model is built, then frozen", () => {
  const child = new m.FrozenChild(1, 2);
  assert.equal(child.a + child.b, 3);
  assert.ok(Object.isFrozen(child));
  assert.throws(() => {
    child.a = 5;
  }, TypeError);
  assert.ok(Object.isFrozen(new m.FrozenBase(1)));
});

test("validator methods replace the value, then check methods run", () => {
  assert.equal(new m.Validated("ada lovelace", 36).name, "Ada Lovelace");
  assert.throws(() => new m.Validated("x", -1), (err) => err.message === "age below zero");
});
