// The stdlib modules math, cmath and random, against CPython 3.11 where the
// module follows Python, and by their own rules where it deliberately differs.
import test from "node:test";
import assert from "node:assert/strict";
import { differential, importPkg, rt } from "./lib/harness.mjs";

// The modules are package files even under an inline build: `norva run`
// mixes the inlined helpers with them the same way.
globalThis.__nvStdlib = {
  math: await importPkg("src/stdlib/math.js"),
  cmath: await importPkg("src/stdlib/cmath.js"),
  random: await importPkg("src/stdlib/random.js"),
};
const { math, cmath, random } = globalThis.__nvStdlib;
const setup = "return { ...globalThis.__nvStdlib, big: (e) => 10n ** BigInt(e), box: (v) => __pyF(v) };";

differential("math: values and exact integers", {
  jsSetup: setup,
  pySetup: "import math",
  rows: [
    ["pyTuple(math.pi, math.e, math.tau, math.inf, math.nan)", "(math.pi, math.e, math.tau, math.inf, math.nan)"],
    ["math.sqrt(16)", "math.sqrt(16)"],
    ["math.sqrt(2)", "math.sqrt(2)"],
    ["math.sqrt(box(2.25))", "math.sqrt(2.25)"],
    ["math.sqrt(true)", "math.sqrt(True)"],
    ["math.sqrt(big(400))", "math.sqrt(10**400)"],
    ["pyTuple(math.floor(2.5), math.floor(-2.5), math.ceil(2.1), math.ceil(-2.1), math.trunc(-2.7))",
      "(math.floor(2.5), math.floor(-2.5), math.ceil(2.1), math.ceil(-2.1), math.trunc(-2.7))"],
    ["math.floor(-0.5)", "math.floor(-0.5)"],
    ["math.floor(big(30)) === big(30)", "math.floor(10**30) == 10**30"],
    ["math.floor(1e20)", "math.floor(1e20)"],
    ["math.ceil(box(4))", "math.ceil(4.0)"],
    ["math.floor(Infinity)", "math.floor(math.inf)"],
    ["math.ceil(NaN)", "math.ceil(math.nan)"],
    ["math.factorial(25)", "math.factorial(25)"],
    ["math.factorial(0)", "math.factorial(0)"],
    ["math.factorial(-1)", "math.factorial(-1)"],
    ["math.factorial(2.5)", "math.factorial(2.5)"],
    ["math.comb(100, 50)", "math.comb(100, 50)"],
    ["math.comb(5, 7)", "math.comb(5, 7)"],
    ["math.comb(big(20), 3)", "math.comb(10**20, 3)"],
    ["math.perm(30, 20)", "math.perm(30, 20)"],
    ["math.perm(5)", "math.perm(5)"],
    ["math.gcd(pyPow(2, 70), 6)", "math.gcd(2**70, 6)"],
    ["math.gcd(-12, 18)", "math.gcd(-12, 18)"],
    ["math.gcd(12, 18, 8)", "math.gcd(12, 18, 8)"],
    ["math.gcd()", "math.gcd()"],
    ["math.lcm(0, 0)", "math.lcm(0, 0)"],
    ["math.lcm(4, 6, 10)", "math.lcm(4, 6, 10)"],
    ["math.lcm(big(20), 3)", "math.lcm(10**20, 3)"],
    ["math.lcm()", "math.lcm()"],
    ["math.prod([1, 2, 3, 4])", "math.prod([1, 2, 3, 4])"],
    ["math.prod([])", "math.prod([])"],
    ["math.prod([1.5, 2])", "math.prod([1.5, 2])"],
    ["math.prod([2, 3], { start: 10 })", "math.prod([2, 3], start=10)"],
    ["math.prod(pyRange(1, 26))", "math.prod(range(1, 26))"],
  ],
});

differential("math: floating-point functions", {
  jsSetup: setup,
  pySetup: "import math",
  rows: [
    ["math.fsum(Array(10).fill(0.1))", "math.fsum([0.1] * 10)"],
    ["math.fsum([1e100, 1.0, -1e100, 1e-100, 1e50, -1.0, -1e50])", "math.fsum([1e100, 1.0, -1e100, 1e-100, 1e50, -1.0, -1e50])"],
    ["math.fsum([])", "math.fsum([])"],
    ["math.fsum([1, 2, big(20)])", "math.fsum([1, 2, 10**20])"],
    ["math.fsum([1.7976931348623157e308, 1.7976931348623157e308])", "math.fsum([1.7976931348623157e308, 1.7976931348623157e308])"],
    ["math.isclose(1.0, 1.0 + 1e-10)", "math.isclose(1.0, 1.0 + 1e-10)"],
    ["math.isclose(1.0, 1.1)", "math.isclose(1.0, 1.1)"],
    ["math.isclose(1, 1.05, { rel_tol: 0.1 })", "math.isclose(1, 1.05, rel_tol=0.1)"],
    ["math.isclose(0, 1e-10, { abs_tol: box(1e-9) })", "math.isclose(0, 1e-10, abs_tol=1e-9)"],
    ["math.isclose(Infinity, Infinity)", "math.isclose(math.inf, math.inf)"],
    ["math.isclose(Infinity, 1e308)", "math.isclose(math.inf, 1e308)"],
    ["math.copysign(3, -0.0)", "math.copysign(3, -0.0)"],
    ["math.copysign(3, 0.0)", "math.copysign(3, 0.0)"],
    ["math.copysign(-2, 1)", "math.copysign(-2, 1)"],
    ["math.fmod(7, 3)", "math.fmod(7, 3)"],
    ["math.fmod(-7, 3)", "math.fmod(-7, 3)"],
    ["math.fabs(-3)", "math.fabs(-3)"],
    ["math.pow(2, 10)", "math.pow(2, 10)"],
    ["math.pow(1, NaN)", "math.pow(1, math.nan)"],
    ["math.pow(-1, Infinity)", "math.pow(-1, math.inf)"],
    ["math.pow(2, 0.5)", "math.pow(2, 0.5)"],
    ["math.exp(0)", "math.exp(0)"],
    ["math.exp(1)", "math.exp(1)"],
    ["math.log(8, 2)", "math.log(8, 2)"],
    ["math.log(1000, 10)", "math.log(1000, 10)"],
    ["math.log(math.e)", "math.log(math.e)"],
    ["math.log10(1000)", "math.log10(1000)"],
    ["math.log2(1024)", "math.log2(1024)"],
    ["math.log1p(0)", "math.log1p(0)"],
    ["math.expm1(0)", "math.expm1(0)"],
    ["math.hypot(3, 4)", "math.hypot(3, 4)"],
    ["math.hypot(1, 2, 2)", "math.hypot(1, 2, 2)"],
    ["math.degrees(math.pi)", "math.degrees(math.pi)"],
    ["math.radians(180)", "math.radians(180)"],
    ["math.atan2(1, 1)", "math.atan2(1, 1)"],
    ["pyTuple(math.sin(0), math.cos(0), math.tan(0), math.asin(1), math.acos(1), math.atan(1))",
      "(math.sin(0), math.cos(0), math.tan(0), math.asin(1), math.acos(1), math.atan(1))"],
    ["pyTuple(math.sinh(0), math.cosh(0), math.tanh(0), math.asinh(0), math.acosh(1), math.atanh(0))",
      "(math.sinh(0), math.cosh(0), math.tanh(0), math.asinh(0), math.acosh(1), math.atanh(0))"],
    ["pyTuple(math.isfinite(1), math.isfinite(Infinity), math.isfinite(big(400)))",
      "(math.isfinite(1), math.isfinite(math.inf), True)"],
    ["pyTuple(math.isinf(-Infinity), math.isinf(NaN), math.isnan(NaN), math.isnan(big(30)))",
      "(math.isinf(-math.inf), math.isinf(math.nan), math.isnan(math.nan), math.isnan(10**30))"],
  ],
});

// Outside a function's domain CPython raises ValueError, on overflow from
// finite arguments OverflowError; infinite and nan arguments pass through.
differential("math: domain and range errors", {
  jsSetup: setup,
  pySetup: "import math",
  rows: [
    ["math.sqrt(-1)", "math.sqrt(-1)"],
    ["math.sqrt(box(-0.0))", "math.sqrt(-0.0)"],
    ["math.sqrt(Infinity)", "math.sqrt(math.inf)"],
    ["math.sqrt(NaN)", "math.sqrt(math.nan)"],
    ["math.log(0)", "math.log(0)"],
    ["math.log(-1)", "math.log(-1)"],
    ["math.log(-Infinity)", "math.log(-math.inf)"],
    ["math.log(Infinity)", "math.log(math.inf)"],
    ["math.log(8, 0)", "math.log(8, 0)"],
    ["math.log(0, 2)", "math.log(0, 2)"],
    ["math.log(8, 1)", "math.log(8, 1)"],
    ["math.log2(0)", "math.log2(0)"],
    ["math.log10(-5)", "math.log10(-5)"],
    ["math.log1p(-1)", "math.log1p(-1)"],
    ["math.asin(2)", "math.asin(2)"],
    ["math.acos(-1.5)", "math.acos(-1.5)"],
    ["math.acosh(0.5)", "math.acosh(0.5)"],
    ["math.atanh(1)", "math.atanh(1)"],
    ["math.sin(Infinity)", "math.sin(math.inf)"],
    ["math.cos(-Infinity)", "math.cos(-math.inf)"],
    ["math.tan(NaN)", "math.tan(math.nan)"],
    ["math.exp(1000)", "math.exp(1000)"],
    ["math.exp(-Infinity)", "math.exp(-math.inf)"],
    ["math.expm1(1000)", "math.expm1(1000)"],
    ["math.sinh(1000)", "math.sinh(1000)"],
    ["math.cosh(-1000)", "math.cosh(-1000)"],
    ["math.exp(Infinity)", "math.exp(math.inf)"],
    ["math.pow(0, -1)", "math.pow(0.0, -1)"],
    ["math.pow(-8, 1 / 3)", "math.pow(-8, 1/3)"],
    ["math.pow(10, 400)", "math.pow(10.0, 400)"],
    ["math.pow(0, -Infinity)", "math.pow(0.0, -math.inf)"],
    ["math.pow(-2, 3)", "math.pow(-2, 3)"],
    ["math.fmod(1, 0)", "math.fmod(1, 0)"],
    ["math.fmod(Infinity, 1)", "math.fmod(math.inf, 1)"],
    ["math.fmod(1, Infinity)", "math.fmod(1, math.inf)"],
    ["math.fmod(NaN, 0)", "math.fmod(math.nan, 0)"],
  ],
});

differential("math: deliberate differences from CPython", {
  jsSetup: setup,
  pySetup: "import math",
  rows: [
    { js: "math.comb(5, -1)", py: "math.comb(5, -1)", deviation: "out-of-range k gives 0", expect: "0" },
    { js: "math.isinf(big(400))", py: "math.isinf(10**400)", deviation: "an int is never infinite", expect: "False" },
    { js: "math.abs(-3)", py: "math.abs(-3)", deviation: "math.abs is an addition", expect: "3" },
  ],
});

differential("cmath", {
  jsSetup: setup,
  pySetup: "import cmath, math",
  rows: [
    ["cmath.sqrt(-1)", "cmath.sqrt(-1)"],
    ["cmath.sqrt(-4)", "cmath.sqrt(-4)"],
    ["cmath.sqrt(pyComplex(3, 4))", "cmath.sqrt(3+4j)"],
    ["cmath.sqrt(pyComplex(0, -2))", "cmath.sqrt(-2j)"],
    ["cmath.sqrt(0)", "cmath.sqrt(0)"],
    ["cmath.phase(1)", "cmath.phase(1)"],
    ["cmath.phase(-1)", "cmath.phase(-1)"],
    ["cmath.polar(pyComplex(0, 2))", "cmath.polar(2j)"],
    ["cmath.rect(2, 0)", "cmath.rect(2, 0)"],
    ["cmath.exp(0)", "cmath.exp(0)"],
    ["cmath.exp(pyComplex(0, Math.PI))", "cmath.exp(math.pi * 1j)"],
    ["cmath.log(1)", "cmath.log(1)"],
    ["cmath.log(-1)", "cmath.log(-1)"],
    ["cmath.log(8, 2)", "cmath.log(8, 2)"],
    ["cmath.log10(100)", "cmath.log10(100)"],
    ["cmath.sin(0)", "cmath.sin(0)"],
    ["cmath.cos(0)", "cmath.cos(0)"],
    ["cmath.sinh(0)", "cmath.sinh(0)"],
    ["cmath.cosh(0)", "cmath.cosh(0)"],
    ["cmath.tanh(0)", "cmath.tanh(0)"],
    ["cmath.asin(0)", "cmath.asin(0)"],
    ["cmath.atan(0)", "cmath.atan(0)"],
    ["cmath.asinh(0)", "cmath.asinh(0)"],
    ["cmath.atanh(0)", "cmath.atanh(0)"],
    ["cmath.isclose(cmath.asin(cmath.sin(pyComplex(0.5, 0.25))), pyComplex(0.5, 0.25))",
      "cmath.isclose(cmath.asin(cmath.sin(0.5+0.25j)), 0.5+0.25j)"],
    ["cmath.isclose(cmath.acos(cmath.cos(pyComplex(0.5, 0.25))), pyComplex(0.5, 0.25))",
      "cmath.isclose(cmath.acos(cmath.cos(0.5+0.25j)), 0.5+0.25j)"],
    ["cmath.isclose(cmath.tan(cmath.atan(pyComplex(0.5, 0.25))), pyComplex(0.5, 0.25))",
      "cmath.isclose(cmath.tan(cmath.atan(0.5+0.25j)), 0.5+0.25j)"],
    ["cmath.isclose(cmath.cosh(cmath.acosh(pyComplex(2, 1))), pyComplex(2, 1))",
      "cmath.isclose(cmath.cosh(cmath.acosh(2+1j)), 2+1j)"],
    ["cmath.isclose(cmath.tanh(cmath.atanh(pyComplex(0.5, 0.25))), pyComplex(0.5, 0.25))",
      "cmath.isclose(cmath.tanh(cmath.atanh(0.5+0.25j)), 0.5+0.25j)"],
    ["cmath.isclose(cmath.sinh(cmath.asinh(pyComplex(0.5, 0.25))), pyComplex(0.5, 0.25))",
      "cmath.isclose(cmath.sinh(cmath.asinh(0.5+0.25j)), 0.5+0.25j)"],
    ["cmath.isclose(pyComplex(1, 1), pyComplex(1, 1 + 1e-12))", "cmath.isclose(1+1j, 1+(1+1e-12)*1j)"],
    ["cmath.isclose(1, 1.2, { rel_tol: 0.5 })", "cmath.isclose(1, 1.2, rel_tol=0.5)"],
    ["cmath.isinf(pyComplex(NaN, 1))", "cmath.isinf(complex(math.nan, 1))"],
    ["cmath.isnan(pyComplex(NaN, 1))", "cmath.isnan(complex(math.nan, 1))"],
    ["cmath.isinf(pyComplex(1, -Infinity))", "cmath.isinf(complex(1, -math.inf))"],
    ["cmath.isfinite(pyComplex(1, 2))", "cmath.isfinite(1+2j)"],
    ["cmath.sqrt(big(400))", "cmath.sqrt(10**400)"],
    { js: "cmath.sqrt('x')", py: "cmath.sqrt('x')", deviation: "shorter message", expect: ["TypeError", "must be a number"] },
  ],
});

test("cmath takes a complex of another run-time copy by its parts", () => {
  assert.equal(rt.pyRepr(cmath.sqrt({ real: -9, imag: 0 })), "3j");
  assert.equal(cmath.phase({ real: 0, imag: 1 }).valueOf(), Math.PI / 2);
});

function draws(n, f) {
  return Array.from({ length: n }, f);
}

test("random: a seed fixes the sequence; instances have their own state", () => {
  for (const s of [42, "abc", 42n, 2n ** 70n + 5n, true, -7, 3.9]) {
    random.seed(s);
    const first = draws(5, () => random.random().valueOf());
    random.seed(s);
    assert.deepEqual(draws(5, () => random.random().valueOf()), first, `seed ${String(s)}`);
    const r = new random.Random(s);
    assert.deepEqual(draws(5, () => r.random().valueOf()), first, `Random(${String(s)})`);
  }
  random.seed(42);
  const a = new random.Random(42);
  random.random();
  assert.equal(a.random().valueOf(), (random.seed(42), random.random().valueOf()));
  random.seed(1);
  const one = random.random().valueOf();
  random.seed(2);
  assert.notEqual(random.random().valueOf(), one);
  // A 64-bit seed keeps its low word; a str seed hashes its code units.
  random.seed(2n ** 64n + 7n);
  const low = random.random().valueOf();
  random.seed(7);
  assert.equal(random.random().valueOf(), low);
});

test("random: the sequence of a seed stays the same across releases", () => {
  random.seed(42);
  assert.deepEqual(draws(3, () => random.random().valueOf()),
    [0.4813160905614495, 0.9852536325342953, 0.7379171899519861]);
});

test("random: draws fall in their ranges and are floats or exact ints", () => {
  random.seed(7);
  for (let i = 0; i < 2000; i++) {
    const x = random.random();
    assert.ok(x >= 0 && x < 1);
    assert.equal(rt.pyRepr(rt.pyType(x)), "<class 'float'>");
  }
  assert.equal(random.randint(1, 1), 1);
  const seen = new Set(draws(500, () => random.randint(-2, 2)));
  assert.deepEqual([...seen].sort(), [-1, -2, 0, 1, 2]);
  const big = 2n ** 80n;
  for (let i = 0; i < 50; i++) {
    const v = random.randint(0, big);
    assert.ok(typeof v === "bigint" ? v >= 0n && v <= big : Number.isSafeInteger(v) && v >= 0);
  }
  assert.ok(draws(50, () => random.randint(0, big)).some((v) => typeof v === "bigint" && v > 2n ** 70n));
  const huge = random.randint(9007199254740990, 9007199254740999);
  assert.ok(BigInt(huge) >= 9007199254740990n && BigInt(huge) <= 9007199254740999n);
  assert.deepEqual(new Set(draws(300, () => random.randrange(10))).size, 10);
  assert.deepEqual([...new Set(draws(300, () => random.randrange(0, 10, 3)))].sort(), [0, 3, 6, 9]);
  assert.deepEqual([...new Set(draws(300, () => random.randrange(10, 0, -4)))].sort((a, b) => a - b), [2, 6, 10]);
  for (const v of draws(100, () => random.randrange(-(2n ** 70n), 0n, 3n))) {
    assert.ok(BigInt(v) >= -(2n ** 70n) && BigInt(v) < 0n && (BigInt(v) + 2n ** 70n) % 3n === 0n);
  }
  for (const v of draws(200, () => random.uniform(2, 5))) assert.ok(v >= 2 && v <= 5);
  for (const v of draws(200, () => random.triangular(1, 3))) assert.ok(v >= 1 && v <= 3);
  for (const v of draws(200, () => random.betavariate(2, 3))) assert.ok(v > 0 && v < 1);
  for (const v of draws(200, () => random.gammavariate(0.5, 2))) assert.ok(v > 0);
  for (const v of draws(200, () => random.expovariate(2))) assert.ok(v >= 0);
  const g = draws(4000, () => random.gauss(10, 2).valueOf());
  const mean = g.reduce((s, v) => s + v, 0) / g.length;
  const sd = Math.sqrt(g.reduce((s, v) => s + (v - mean) ** 2, 0) / g.length);
  assert.ok(Math.abs(mean - 10) < 0.2 && Math.abs(sd - 2) < 0.2, `mean ${mean} sd ${sd}`);
  assert.equal(random.normalvariate, random.gauss);
});

test("random: sequences", () => {
  random.seed(3);
  const xs = [1, 2, 3, 4, 5, 6];
  assert.equal(random.shuffle(xs), xs);
  assert.deepEqual([...xs].sort(), [1, 2, 3, 4, 5, 6]);
  assert.ok(xs.includes(random.choice(xs)));
  assert.ok("abc".includes(random.choice("abc")));
  const s = random.sample(rt.pyTuple(1, 2, 3, 4), 3);
  assert.equal(new Set(s).size, 3);
  assert.ok(s.every((v) => v >= 1 && v <= 4));
  assert.deepEqual(random.choices(["a", "b", "c"], { weights: [0, 1, 0], k: 5 }), ["b", "b", "b", "b", "b"]);
  assert.equal(random.choices([7]).length, 1);
  assert.equal(random.choices(["a", "b"], { k: 4 }).length, 4);
});

differential("random: errors as CPython raises them", {
  jsSetup: setup,
  pySetup: "import random",
  rows: [
    ["random.choice([])", "random.choice([])"],
    ["random.sample([1, 2], 3)", "random.sample([1, 2], 3)"],
    ["random.randrange(0)", "random.randrange(0)"],
    ["random.randrange(0, 0)", "random.randrange(0, 0)"],
    ["random.randrange(0, 10, 0)", "random.randrange(0, 10, 0)"],
    ["random.randrange(10, 0, 2)", "random.randrange(10, 0, 2)"],
    ["random.randint(5, 1)", "random.randint(5, 1)"],
    ["random.randint(1, 1)", "random.randint(1, 1)"],
    ["random.seed(5)", "random.seed(5)"],
  ],
});
