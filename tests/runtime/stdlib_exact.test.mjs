// The stdlib modules fractions and decimal, against CPython 3.11 where the
// module follows Python, and by their own rules where it deliberately differs.
// Besides hand-picked rows, seeded random operands run every operator through
// the run-time's dispatch and compare the results with CPython's.
import { differential, importPkg } from "./lib/harness.mjs";

// The modules are package files even under an inline build: `norva run`
// mixes the inlined helpers with them the same way.
globalThis.__nvExact = {
  fractions: await importPkg("src/stdlib/fractions.js"),
  decimal: await importPkg("src/stdlib/decimal.js"),
};
const setup = `const { fractions, decimal } = globalThis.__nvExact;
  return { F: (...a) => new fractions.Fraction(...a), D: (...a) => new decimal.Decimal(...a), decimal,
           box: (v) => __pyF(v), kw: (o) => Object.assign({}, o) };`;
const pySetup = "from fractions import Fraction as F\nfrom decimal import Decimal as D\nimport decimal";

// A small deterministic generator, so a failing row can be replayed.
function generator(seed) {
  let s = seed >>> 0;
  const next = () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s;
  };
  return { int: (n) => next() % n, pick: (xs) => xs[next() % xs.length] };
}

function randomDecimalText(g) {
  const len = 1 + g.int(g.int(3) === 0 ? 40 : 12);
  let digits = "";
  const style = g.int(6);
  for (let i = 0; i < len; i++) digits += style === 0 ? "9" : style === 1 && i > 0 ? "0" : String(g.int(10));
  const exp = g.int(61) - 30;
  return (g.int(3) === 0 ? "-" : "") + digits + "E" + exp;
}

function decimalRows(seed, count) {
  const g = generator(seed);
  const rows = [];
  const ops = [["pyAdd", "+"], ["pySub", "-"], ["pyMul", "*"], ["pyDiv", "/"]];
  for (let i = 0; i < count; i++) {
    const a = randomDecimalText(g);
    const b = g.int(4) === 0 ? String(g.int(2000) - 1000) : randomDecimalText(g);
    const bJs = /E/.test(b) ? `D("${b}")` : b;
    const bPy = /E/.test(b) ? `D("${b}")` : b;
    const [fn, op] = g.pick(ops);
    if (op === "/" && /^-?0+(E|$)/.test(b)) continue;
    rows.push([`${fn}(D("${a}"), ${bJs})`, `D("${a}") ${op} ${bPy}`]);
    rows.push([`pyTuple(pyLt(D("${a}"), ${bJs}), pyEq(D("${a}"), ${bJs}), pyGe(${bJs}, D("${a}")))`,
      `(D("${a}") < ${bPy}, D("${a}") == ${bPy}, ${bPy} >= D("${a}"))`]);
    rows.push([`pyTuple(pyStr(D("${a}")), pyInt(D("${a}")), pyFloat(D("${a}")))`,
      `(str(D("${a}")), int(D("${a}")), float(D("${a}")))`]);
    // quantize within the 28 digits the context allows.
    const coefficient = a.replace(/^-/, "").split("E")[0].replace(/^0+(?=\d)/, "");
    const exp = Number(a.split("E")[1]);
    const room = 27 - coefficient.length;
    const target = exp - g.int(Math.max(1, room)) + g.int(coefficient.length + 3);
    const mode = g.pick(["ROUND_CEILING", "ROUND_DOWN", "ROUND_FLOOR", "ROUND_HALF_EVEN", "ROUND_HALF_UP", "ROUND_UP"]);
    // Kept clear of a negative value that quantizes to zero: its sign is dropped.
    const mayBeZero = a.startsWith("-") && (coefficient === "0" || target - exp >= coefficient.length);
    if (room > 0 && !mayBeZero) {
      rows.push([`D("${a}").quantize(D("1E${target}"), kw({ rounding: decimal.${mode} }))`,
        `D("${a}").quantize(D("1E${target}"), rounding=decimal.${mode})`]);
    }
  }
  return rows;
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
    { js: "F(D('1.5'))", py: "F(D('1.5'))", deviation: "no Decimal argument",
      expect: ["TypeError", "argument should be a string or a Rational instance"] },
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

differential("decimal: construction and text", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["pyTuple(D(), D('0.30'), D('-0'), D('1E+2'), D('1e2'), D(' 12 '), D('1.'), D('.5'), D('+.5e+3'), D('-00.0100'))",
      "(D(), D('0.30'), D('-0'), D('1E+2'), D('1e2'), D(' 12 '), D('1.'), D('.5'), D('+.5e+3'), D('-00.0100'))"],
    ["pyTuple(D(0.1), D(-0.0), D(box(2)), D(1e22), D(5e-324), D(-2.5), D(7), D(-7), D(2n ** 70n))",
      "(D(0.1), D(-0.0), D(2.0), D(1e22), D(5e-324), D(-2.5), D(7), D(-7), D(2 ** 70))"],
    ["D(D('1.50'))", "D(D('1.50'))"],
    ["D(kw({ value: '2.5' }))", "D(value='2.5')"],
    ["pyTuple(pyStr(D('0.0000001')), pyStr(D('0.000001')), pyStr(D('123e-20')), pyStr(D('0E-7')), pyStr(D('0E+3')))",
      "(str(D('0.0000001')), str(D('0.000001')), str(D('123e-20')), str(D('0E-7')), str(D('0E+3')))"],
    ["pyTuple(pyStr(D('1.23E+5')), pyStr(D('-1.5E-10')), pyStr(D('12345E-2')), pyStr(D('1e999999999')))",
      "(str(D('1.23E+5')), str(D('-1.5E-10')), str(D('12345E-2')), str(D('1e999999999')))"],
    ...["abc", "1e", ".", "1.2.3", "e5", " ", "0x10", "1e+"].map((t) => ({
      js: `D('${t}')`, py: `D('${t}')`, deviation: "bad text is a ValueError, not InvalidOperation",
      expect: ["ValueError", `Invalid literal for Decimal: '${t}'`],
    })),
    { js: "D([])", py: "D([])", deviation: "no tuple or list form",
      expect: ["TypeError", "conversion from list to Decimal is not supported"] },
    ["D(null)", "D(None)"],
    { js: "D(true)", py: "D(True)", deviation: "a bool is not taken as an int",
      expect: ["TypeError", "conversion from bool to Decimal is not supported"] },
    { js: "D('NaN')", py: "D('NaN')", deviation: "no NaN or infinities",
      expect: ["ValueError", "Invalid literal for Decimal: 'NaN'"] },
    { js: "D('-Infinity')", py: "D('-Infinity')", deviation: "no NaN or infinities",
      expect: ["ValueError", "Invalid literal for Decimal: '-Infinity'"] },
    { js: "D(Infinity)", py: "D(float('inf'))", deviation: "no NaN or infinities",
      expect: ["ValueError", "cannot construct a Decimal from a non-finite float in this subset"] },
    { js: "D('1_000')", py: "D('1_000')", deviation: "no underscores in the text",
      expect: ["ValueError", "Invalid literal for Decimal: '1_000'"] },
  ],
});

differential("decimal: arithmetic, comparison and conversions", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["pyTuple(pyAdd(D('0.1'), D('0.2')), pyDiv(D(1), D(3)), pyDiv(D(1), D(4)), pyDiv(D(10), D(2)), pyMul(pyDiv(D(1), D(3)), 3))",
      "(D('0.1') + D('0.2'), D(1) / D(3), D(1) / D(4), D(10) / D(2), D(1) / D(3) * 3)"],
    ["pyTuple(pyDiv(D(2), D(3)), pyDiv(D('1.00'), D(8)), pyDiv(D('100'), D('0.1')), pyDiv(D(0), D(-3)), pyDiv(D('0.00'), D('1E+5')))",
      "(D(2) / D(3), D('1.00') / D(8), D('100') / D('0.1'), D(0) / D(-3), D('0.00') / D('1E+5'))"],
    ["pyTuple(pyAdd(D('99999999999999999999999999995'), 0), pyAdd(D('1E+50'), 1), pySub(D('1E+50'), 1), pyAdd(D('1E+50'), D('-1E-50')))",
      "(D('99999999999999999999999999995') + 0, D('1E+50') + 1, D('1E+50') - 1, D('1E+50') + D('-1E-50'))"],
    ["pyTuple(pyAdd(D('1e99999'), 1), pyAdd(D('1'), D('1e-99999')), pySub(D('1'), D('1e-99999')))",
      "(D('1e99999') + 1, D('1') + D('1e-99999'), D('1') - D('1e-99999'))"],
    ["pyTuple(pyAdd(D('0E-100'), D('1E+50')), pyAdd(D('1.5'), D('0.000')), pyAdd(D('-0'), D('-0.0')), pyAdd(D('-0'), D('0')), pySub(D('1.5'), D('1.50')))",
      "(D('0E-100') + D('1E+50'), D('1.5') + D('0.000'), D('-0') + D('-0.0'), D('-0') + D('0'), D('1.5') - D('1.50'))"],
    ["pyTuple(pyMul(D('-0'), 5), pyMul(D('1.20'), D('3')), pyMul(D('-2.5'), -4), pyMul(3, D('0.1')), pySub(1, D('0.1')), pyDiv(1, D(8)))",
      "(D('-0') * 5, D('1.20') * D('3'), D('-2.5') * -4, 3 * D('0.1'), 1 - D('0.1'), 1 / D(8))"],
    ["pyTuple(pyMul(D('1234567890.123456789'), D('9876543210.987654321')), pyAdd(D(2n ** 100n), 1))",
      "(D('1234567890.123456789') * D('9876543210.987654321'), D(2 ** 100) + 1)"],
    ["pyTuple(pyNeg(D('1.5')), pyNeg(D('0.00')), pyNeg(D('-0')), pyAbs(D('-2.50')), pyPos(D('3')))",
      "(-D('1.5'), -D('0.00'), -D('-0'), abs(D('-2.50')), +D('3'))"],
    ["pyTuple(pyEq(D('1.0'), D('1')), pyEq(D('-0'), D('0')), pyEq(D('1'), 1), pyEq(D('1'), box(1)), pyEq(D('1'), '1'), pyEq(D('2'), null))",
      "(D('1.0') == D('1'), D('-0') == D('0'), D('1') == 1, D('1') == 1.0, D('1') == '1', D('2') == None)"],
    ["pyTuple(pyLt(D('1e999999'), D('1')), pyLt(D('1e-999999'), D('1e-999998')), pyGt(D('-1'), D('-2')), pyLe(D('0.10'), D('0.1')))",
      "(D('1e999999') < D('1'), D('1e-999999') < D('1e-999998'), D('-1') > D('-2'), D('0.10') <= D('0.1'))"],
    ["pyTuple(pyLt(D('-0.5'), 0), pyGt(D('0'), D('-0.0001')), pyLt(2, D('2.01')), pyGe(D('7'), 7), pyLt(D('9E+1'), 100))",
      "(D('-0.5') < 0, D('0') > D('-0.0001'), 2 < D('2.01'), D('7') >= 7, D('9E+1') < 100)"],
    ["pySorted([D('2.5'), 1, D('-3'), D('0.1'), 2])", "sorted([D('2.5'), 1, D('-3'), D('0.1'), 2])"],
    ["pyTuple(pyInt(D('-7.9')), pyInt(D('7.9')), pyInt(D('1E+30')), pyInt(D('1E-30')), pyInt(D('-0.0')), pyInt(D('12345678901234567890.5')))",
      "(int(D('-7.9')), int(D('7.9')), int(D('1E+30')), int(D('1E-30')), int(D('-0.0')), int(D('12345678901234567890.5')))"],
    ["pyTuple(pyFloat(D('2')), pyFloat(D('0.1')), pyFloat(D('-0')), pyFloat(D('1e400')), pyFloat(D('1e-400')), pyFloat(D('2.675')))",
      "(float(D('2')), float(D('0.1')), float(D('-0')), float(D('1e400')), float(D('1e-400')), float(D('2.675')))"],
    ["pyTuple(pyBool(D('0.00')), pyBool(D('-0')), pyBool(D('0.01')))", "(bool(D('0.00')), bool(D('-0')), bool(D('0.01')))"],
    ["pyTuple(D('1.25').quantize(D('0.1')), D('1.25').quantize(D('0.1'), kw({ rounding: decimal.ROUND_HALF_UP })), D('2.675').quantize(D('0.01')))",
      "(D('1.25').quantize(D('0.1')), D('1.25').quantize(D('0.1'), rounding=decimal.ROUND_HALF_UP), D('2.675').quantize(D('0.01')))"],
    ["pyTuple(D('7.5').quantize(D('1'), decimal.ROUND_DOWN), D('123').quantize(D('0.01')), D('0.0001').quantize(D('1E+3')), D('9.99').quantize(D('0.1')))",
      "(D('7.5').quantize(D('1'), decimal.ROUND_DOWN), D('123').quantize(D('0.01')), D('0.0001').quantize(D('1E+3')), D('9.99').quantize(D('0.1')))"],
    ["pyTuple(D('0.0001').quantize(D('1E+3'), decimal.ROUND_UP), D('-0.0001').quantize(D('1'), decimal.ROUND_FLOOR), D('5').quantize(2))",
      "(D('0.0001').quantize(D('1E+3'), decimal.ROUND_UP), D('-0.0001').quantize(D('1'), decimal.ROUND_FLOOR), D('5').quantize(2))"],
    ["D('0').quantize(D('1E-50'))", "D('0').quantize(D('1E-50'))"],
    ["pyTuple(...['ROUND_CEILING', 'ROUND_DOWN', 'ROUND_FLOOR', 'ROUND_HALF_EVEN', 'ROUND_HALF_UP', 'ROUND_UP'].map((m) => D('-2.45').quantize(D('0.1'), m)))",
      "tuple(D('-2.45').quantize(D('0.1'), m) for m in ['ROUND_CEILING', 'ROUND_DOWN', 'ROUND_FLOOR', 'ROUND_HALF_EVEN', 'ROUND_HALF_UP', 'ROUND_UP'])"],
    ["pyTuple(...['ROUND_CEILING', 'ROUND_DOWN', 'ROUND_FLOOR', 'ROUND_HALF_EVEN', 'ROUND_HALF_UP', 'ROUND_UP'].map((m) => D('2.35').quantize(D('0.1'), m)))",
      "tuple(D('2.35').quantize(D('0.1'), m) for m in ['ROUND_CEILING', 'ROUND_DOWN', 'ROUND_FLOOR', 'ROUND_HALF_EVEN', 'ROUND_HALF_UP', 'ROUND_UP'])"],
    ["D('-0.5').quantize(D('1'), decimal.ROUND_FLOOR)", "D('-0.5').quantize(D('1'), decimal.ROUND_FLOOR)"],
    ["pyTuple(decimal.ROUND_CEILING, decimal.ROUND_DOWN, decimal.ROUND_FLOOR, decimal.ROUND_HALF_EVEN, decimal.ROUND_HALF_UP, decimal.ROUND_UP)",
      "(decimal.ROUND_CEILING, decimal.ROUND_DOWN, decimal.ROUND_FLOOR, decimal.ROUND_HALF_EVEN, decimal.ROUND_HALF_UP, decimal.ROUND_UP)"],
    { js: "pyAdd('a', D(1))", py: "'a' + D(1)", deviation: "the type is named Decimal, not decimal.Decimal",
      expect: ["TypeError", 'can only concatenate str (not "Decimal") to str'] },
    { js: "pyMul([1], D(2))", py: "[1] * D(2)", deviation: "the type is named Decimal, not decimal.Decimal",
      expect: ["TypeError", "can't multiply sequence by non-int of type 'Decimal'"] },
    { js: "pyLt('a', D(1))", py: "'a' < D(1)", deviation: "the type is named Decimal, not decimal.Decimal",
      expect: ["TypeError", "'<' not supported between instances of 'str' and 'Decimal'"] },
    { js: "pyAdd(D(1), F(1, 2))", py: "D(1) + F(1, 2)", deviation: "the type is named Decimal, not decimal.Decimal",
      expect: ["TypeError", "unsupported operand type(s) for +: 'Decimal' and 'Fraction'"] },
    { js: "pyAdd(D(1), 0.5)", py: "D(1) + 0.5", deviation: "the type is named Decimal, not decimal.Decimal",
      expect: ["TypeError", "unsupported operand type(s) for +: 'Decimal' and 'float'"] },
    { js: "pySub(0.5, D(1))", py: "0.5 - D(1)", deviation: "the type is named Decimal, not decimal.Decimal",
      expect: ["TypeError", "unsupported operand type(s) for -: 'float' and 'Decimal'"] },
    { js: "pyEq(D('0.5'), 0.5)", py: "D('0.5') == 0.5", deviation: "a Decimal never equals a non-integer float",
      expect: "False" },
    { js: "pyLt(D('1'), 1.5)", py: "D('1') < 1.5", deviation: "a Decimal is not ordered against a float",
      expect: ["TypeError", "'<' not supported between instances of 'Decimal' and 'float'"] },
    { js: "pyEq(D('0.5'), F(1, 2))", py: "D('0.5') == F(1, 2)", deviation: "a Decimal never equals a Fraction",
      expect: "False" },
    { js: "pyAdd(D(1), true)", py: "D(1) + True", deviation: "a bool is not taken as an int",
      expect: ["TypeError", "unsupported operand type(s) for +: 'Decimal' and 'bool'"] },
    { js: "pyFloorDiv(D(7), 2)", py: "D(7) // 2", deviation: "no floor division, modulo or power",
      expect: ["TypeError", "unsupported operand type(s) for //: 'Decimal' and 'int'"] },
    { js: "pyDiv(D(1), 0)", py: "D(1) / 0", deviation: "a plain ZeroDivisionError",
      expect: ["ZeroDivisionError", "division by zero"] },
    { js: "pyPos(D('1.2345678901234567890123456789012'))", py: "+D('1.2345678901234567890123456789012')",
      deviation: "unary plus and minus do not round to the context",
      expect: "Decimal('1.2345678901234567890123456789012')" },
    { js: "D('-0.001').quantize(D('0.01'))", py: "D('-0.001').quantize(D('0.01'))", deviation: "a zero quantize result is positive",
      expect: "Decimal('0.00')" },
    { js: "D('1E+5').quantize(D('1E-30'))", py: "D('1E+5').quantize(D('1E-30'))", deviation: "no InvalidOperation signal",
      expect: ["TypeError", "quantize result has too many digits for the default context"] },
    { js: "D('1.5').quantize(D('1'), 'ROUND_HALF_DOWN')", py: "D('1.5').quantize(D('1'), 'ROUND_HALF_DOWN')",
      deviation: "six rounding modes", expect: ["TypeError", "invalid rounding mode: ROUND_HALF_DOWN"] },
    { js: "pyAdd(D('1e1000000'), 1)", py: "D('1e1000000') + 1", deviation: "no exponent limits",
      expect: "Decimal('1.000000000000000000000000000E+1000000')" },
  ],
});

differential("decimal: random operands", { jsSetup: setup, pySetup, rows: decimalRows(8128, 150) });
