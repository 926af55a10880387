// The stdlib module fractions, against CPython 3.11 where the
// module follows Python, and by its own rules where it deliberately differs.
// Besides hand-picked rows, seeded random operands run every operator through
// the run-time's dispatch and compare the results with CPython's.
import { differential, importPkg } from "./lib/harness.mjs";

// The modules are package files even under an inline build: `norva run`
// mixes the inlined helpers with them the same way.
globalThis.__nvExact = {
  fractions: await importPkg("src/stdlib/fractions.js"),
};
const setup = `const { fractions } = globalThis.__nvExact;
  return { F: (...a) => new fractions.Fraction(...a),
           box: (v) => __pyF(v), kw: (o) => Object.assign({}, o) };`;
const pySetup = "from fractions import Fraction as F";

// A small deterministic generator, so a failing row can be replayed.
function generator(seed) {
  let s = seed >>> 0;
  const next = () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s;
  };
  return { int: (n) => next() % n, pick: (xs) => xs[next() % xs.length] };
}

function fractionRows(seed, count) {
  const g = generator(seed);
  const rows = [];
  // An int beyond the safe range is a BigInt on the JavaScript side.
  const js = (text) => (text.replace(/^-/, "").length > 15 ? text + "n" : text);
  const part = () => (g.int(5) === 0 ? `${1 + g.int(1000000)}${"0".repeat(g.int(25))}` : String(g.int(40) + 1));
  const ops = [["pyAdd", "+"], ["pySub", "-"], ["pyMul", "*"], ["pyDiv", "/"]];
  for (let i = 0; i < count; i++) {
    const [an, ad] = [`${g.int(2) ? "-" : ""}${part()}`, part()];
    const b = g.int(4) === 0 ? [String(g.int(21) - 10)] : [`${g.int(2) ? "-" : ""}${part()}`, part()];
    const aJs = `F(${js(an)}, ${js(ad)})`;
    const aPy = `F(${an}, ${ad})`;
    const bJs = b.length === 2 ? `F(${js(b[0])}, ${js(b[1])})` : b[0];
    const bPy = b.length === 2 ? `F(${b[0]}, ${b[1]})` : b[0];
    const [fn, op] = g.pick(ops);
    if (op === "/" && b[0] === "0") continue;
    rows.push([`${fn}(${aJs}, ${bJs})`, `${aPy} ${op} ${bPy}`]);
    rows.push([`pyTuple(pyLt(${aJs}, ${bJs}), pyEq(${aJs}, ${bJs}), pyLe(${bJs}, ${aJs}))`,
      `(${aPy} < ${bPy}, ${aPy} == ${bPy}, ${bPy} <= ${aPy})`]);
    rows.push([`pyTuple(pyInt(${aJs}), pyFloat(${aJs}), pyStr(${aJs}))`, `(int(${aPy}), float(${aPy}), str(${aPy}))`]);
    const k = g.int(9) - 4;
    rows.push([`pyPow(${aJs}, ${k})`, `${aPy} ** ${k}`]);
  }
  return rows;
}

differential("fractions: construction", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["pyTuple(F(6, 4), F(-6, 4), F(6, -4), F(-6, -4), F(0, -5), F(), F(7), F(3n))", "(F(6, 4), F(-6, 4), F(6, -4), F(-6, -4), F(0, -5), F(), F(7), F(3))"],
    ["F(2n ** 70n, 2n ** 68n)", "F(2 ** 70, 2 ** 68)"],
    ["pyTuple(F(0.1), F(-0.75), F(box(3)), F(5e-324), F(1e300))", "(F(0.1), F(-0.75), F(3.0), F(5e-324), F(1e300))"],
    ["pyTuple(F('0.5'), F(' -3/4 '), F('10/4'), F('1.25e2'), F('-.75'), F('3.'), F('1E-3'), F('+7'), F('0/5'))",
      "(F('0.5'), F(' -3/4 '), F('10/4'), F('1.25e2'), F('-.75'), F('3.'), F('1E-3'), F('+7'), F('0/5'))"],
    ["F(F(3, 6))", "F(F(3, 6))"],
    ["F(kw({ numerator: 3, denominator: 12 }))", "F(numerator=3, denominator=12)"],
    ["F(3, kw({ denominator: 12 }))", "F(3, denominator=12)"],
    ["F(5, null)", "F(5, None)"],
    ["F(3, 0)", "F(3, 0)"],
    ["F('-3/0')", "F('-3/0')"],
    ["F('abc')", "F('abc')"],
    ["F('1 / 2')", "F('1 / 2')"],
    ["F('.')", "F('.')"],
    ["F('1/2.5')", "F('1/2.5')"],
    ["F([1])", "F([1])"],
    ["F(null)", "F(None)"],
    { js: "F(true)", py: "F(True)", deviation: "a bool is not taken as an int",
      expect: ["TypeError", "argument should be a string or a Rational instance"] },
    { js: "F(NaN)", py: "F(float('nan'))", deviation: "one message for every non-finite float",
      expect: ["ValueError", "cannot convert non-finite float to a ratio"] },
    { js: "F(Infinity)", py: "F(float('inf'))", deviation: "one message for every non-finite float",
      expect: ["ValueError", "cannot convert non-finite float to a ratio"] },
    { js: "F(1.5, 2)", py: "F(1.5, 2)", deviation: "two arguments must both be ints",
      expect: ["TypeError", "Fraction numerator should be an int, got float"] },
    { js: "F(1, box(2))", py: "F(1, 2.0)", deviation: "two arguments must both be ints",
      expect: ["TypeError", "Fraction denominator should be an int, got float"] },
    { js: "F(F(1, 2), 3)", py: "F(F(1, 2), 3)", deviation: "two arguments must both be ints",
      expect: ["TypeError", "Fraction numerator should be an int, got Fraction"] },
    { js: "F('1_000')", py: "F('1_000')", deviation: "no underscores in the text",
      expect: ["ValueError", "Invalid literal for Fraction: '1_000'"] },
  ],
});

differential("fractions: operators and conversions", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["pyTuple(F(1, 2).numerator, F(-9, 12).numerator, F(-9, 12).denominator, F(2n ** 80n, 3).numerator)",
      "(F(1, 2).numerator, F(-9, 12).numerator, F(-9, 12).denominator, F(2 ** 80, 3).numerator)"],
    ["pyAdd(F(1, 2).numerator, 1)", "F(1, 2).numerator + 1"],
    ["pyTuple(pyNeg(F(1, 2)), pyPos(F(1, 2)), pyAbs(F(-3, 7)), pyAbs(F(3, 7)))", "(-F(1, 2), +F(1, 2), abs(F(-3, 7)), abs(F(3, 7)))"],
    ["pyTuple(pyAdd(F(1, 2), 0.25), pySub(1.5, F(1, 2)), pyMul(F(1, 2), box(4)), pyDiv(F(1, 2), 0.25), pyDiv(2.5, F(1, 2)))",
      "(F(1, 2) + 0.25, 1.5 - F(1, 2), F(1, 2) * 4.0, F(1, 2) / 0.25, 2.5 / F(1, 2))"],
    ["pyTuple(pySub(F(1, 2), 0.5), pyAdd(F(1, 2), 0.5), pyAdd(F(1, 2), Infinity))", "(F(1, 2) - 0.5, F(1, 2) + 0.5, F(1, 2) + float('inf'))"],
    ["pyDiv(F(1, 2), box(0))", "F(1, 2) / 0.0"],
    ["pyDiv(0.5, F(0))", "0.5 / F(0)"],
    ["pyDiv(F(1, 2), 0)", "F(1, 2) / 0"],
    ["pyDiv(F(-1, 2), F(0))", "F(-1, 2) / F(0)"],
    ["pyDiv(1, F(0))", "1 / F(0)"],
    ["pyPow(F(0), 0)", "F(0) ** 0"],
    ["pyTuple(pyFloat(F(10n ** 400n, 10n ** 399n)), pyFloat(F(1, 10n ** 400n)), pyFloat(F(2n ** 60n + 1n, 2n ** 60n)))",
      "(float(F(10 ** 400, 10 ** 399)), float(F(1, 10 ** 400)), float(F(2 ** 60 + 1, 2 ** 60)))"],
    ["pyTuple(pyFloat(F(-(10n ** 400n), 3)), pyFloat(F(3n ** 200n, 2n ** 317n)), pyFloat(F(1, 3n * 2n ** 1000n)))",
      "(float(F(-(10 ** 400), 3)), float(F(3 ** 200, 2 ** 317)), float(F(1, 3 * 2 ** 1000)))"],
    ["pyTuple(pyInt(F(7, 2)), pyInt(F(-7, 2)), pyInt(F(10n ** 25n, 3)), pyInt(F(-1, 3)))", "(int(F(7, 2)), int(F(-7, 2)), int(F(10 ** 25, 3)), int(F(-1, 3)))"],
    ["pyTuple(pyBool(F(0)), pyBool(F(1, 9)), pyBool(F(-1, 9)))", "(bool(F(0)), bool(F(1, 9)), bool(F(-1, 9)))"],
    ["pyTuple(pyEq(F(1, 2), 0.5), pyEq(F(2), box(2)), pyEq(F(1, 2), '1/2'), pyEq(F(1, 2), null), !pyEq(F(1, 2), F(2, 4)))",
      "(F(1, 2) == 0.5, F(2) == 2.0, F(1, 2) == '1/2', F(1, 2) == None, F(1, 2) != F(2, 4))"],
    ["pyTuple(pyLt(F(1, 2), 0.75), pyGt(F(1, 2), 0.5), pyGe(F(1, 2), box(1)), pyLt(F(1, 2), NaN), pyGt(F(1, 2), -Infinity))",
      "(F(1, 2) < 0.75, F(1, 2) > 0.5, F(1, 2) >= 1.0, F(1, 2) < float('nan'), F(1, 2) > float('-inf'))"],
    ["pyAdd(F(1, 2), 'a')", "F(1, 2) + 'a'"],
    ["pyAdd('a', F(1, 2))", "'a' + F(1, 2)"],
    ["pySub('a', F(1, 2))", "'a' - F(1, 2)"],
    ["pyMul(F(1, 2), null)", "F(1, 2) * None"],
    ["pyDiv([], F(1, 2))", "[] / F(1, 2)"],
    ["pyLt(F(1, 2), 'a')", "F(1, 2) < 'a'"],
    ["pyGe('a', F(1, 2))", "'a' >= F(1, 2)"],
    { js: "pyFloorDiv(F(7, 2), 2)", py: "F(7, 2) // 2", deviation: "no floor division or modulo",
      expect: ["TypeError", "unsupported operand type(s) for //: 'Fraction' and 'int'"] },
    { js: "pyEq(F(1, 3), 1 / 3)", py: "F(1, 3) == 1 / 3", deviation: "a float is compared in floating point",
      expect: "True" },
    { js: "pyPow(F(1, 4), 0.5)", py: "F(1, 4) ** 0.5", deviation: "integer exponents only",
      expect: ["TypeError", "Fraction ** only supports integer exponents in this subset"] },
    { js: "pyPow(F(1, 4), F(2))", py: "F(1, 4) ** F(2)", deviation: "integer exponents only",
      expect: ["TypeError", "Fraction ** only supports integer exponents in this subset"] },
    { js: "pyPow(2, F(3))", py: "2 ** F(3)", deviation: "no reflected power",
      expect: ["TypeError", "unsupported operand type(s) for ** or pow(): 'int' and 'Fraction'"] },
    { js: "pyPow(F(0), -1)", py: "F(0) ** -1", deviation: "its own message for a zero base",
      expect: ["ZeroDivisionError", "0th power of 0 to a negative power"] },
    { js: "pyDiv(F(3, 4), 0)", py: "F(3, 4) / 0", deviation: "the message names the dividend's numerator",
      expect: ["ZeroDivisionError", "Fraction(3, 0)"] },
    { js: "pyAdd(F(1, 2), true)", py: "F(1, 2) + True", deviation: "a bool is not taken as an int",
      expect: ["TypeError", "unsupported operand type(s) for +: 'Fraction' and 'bool'"] },
  ],
});

differential("fractions: random operands", { jsSetup: setup, pySetup, rows: fractionRows(20261215, 60) });
