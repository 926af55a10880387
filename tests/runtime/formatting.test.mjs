// Format specs, str.format / format_map, printf-style `%`, ascii() and the
// exact `.Nf` path.
import test from "node:test";
import assert from "node:assert/strict";
import { instanceWith, rt } from "./lib/harness.mjs";
import { throwsPy } from "./lib/py_assert.mjs";

const { __pyMarkTuple: tup, __pyF } = rt;
const fmt = (v, spec) => rt.pyFormatSpec(v, rt.parseFormatSpec(spec, v));

test("format specs: every family, exact rounding", () => {
  const rows = [
    [1.625, ".2f", "1.62"], [2.675, ".2f", "2.67"], [0.125, ".2f", "0.12"], [2.5, ".0e", "2e+00"],
    [__pyF(8), ">6", "   8.0"], [1234, "011,", "000,001,234"], [-15, "#08b", "-0b01111"],
    [true, "", "True"], [true, "6", "     1"], [255, "#x", "0xff"], [255, "X", "FF"], [8, "o", "10"],
    [65, "c", "A"], [-5, "+d", "-5"], [5, " d", " 5"], [1234567, "_", "1_234_567"],
    [0x12345678, "_x", "1234_5678"], [2n ** 70n, ",", "1,180,591,620,717,411,303,424"],
    [1e16, "", "10000000000000000"], [__pyF(100), ".3", "1e+02"], [__pyF(12), ".3", "12.0"], [0.5, ".0", "0.5"],
    [123.456, "g", "123.456"], [1e-5, "g", "1e-05"], [1234567.0, "G", "1.23457E+06"], [0.0, "g", "0"],
    [__pyF(0), ".3g", "0"], [0.5, "%", "50.000000%"], [0.125, ".1%", "12.5%"], [1.5, "#.0f", "2."],
    [-0.0, "z.1f", "0.0"], [-0.04, "z.1f", "0.0"], [-0.06, "z.1f", "-0.1"], [NaN, "F", "NAN"],
    [-Infinity, "e", "-inf"], [NaN, "015,", "000000000000nan"], [-Infinity, "015,", "-00000000000inf"], [1234.5, "010,", "0,001,234.5"], [3.14159, "*^11.2f", "***3.14****"],
    [-3.5, "=+8", "-    3.5"], [__pyF(1e301), "010", "00001e+301"], [9.995, ".2f", "9.99"],
    [9.9999, ".3e", "1.000e+01"], [123, "e", "1.230000e+02"], [1.1, ".3,f", "1.100"],
    [1234.56789, ".6_f", "1234.567_890"], ["abc", "^7", "  abc  "], ["abcdef", ".2", "ab"],
    ["a😀b", ".2", "a😀"], ["x", "*<3", "x**"], [5, "", "5"], [5, "n", "5"], [1.5, "n", "1.5"],
  ];
  for (const [v, spec, want] of rows) assert.equal(fmt(v, spec), want, `format(${String(v)}, ${spec})`);
  assert.equal(rt.pyFormatSpec(8, { precision: 1, type: "f" }, true), "8.0");
  assert.equal(rt.pyFormatSpec(8, {}, true), "8.0");
  assert.equal(rt.pyFormatSpec(instanceWith({ __format__: (s) => `<${s}>` }), { raw: "xy", width: 3 }), "<xy>");
});

test("format spec errors", () => {
  const cases = [
    [() => fmt("x", ",x"), "ValueError", "Cannot specify ',' with 'x'."],
    [() => fmt(5, "_c"), "ValueError", "Cannot specify '_' with 'c'."],
    [() => fmt("x", ","), "ValueError", "Cannot specify ',' with 's'."],
    [() => fmt("x", "d"), "ValueError", "Unknown format code 'd' for object of type 'str'"],
    [() => fmt("x", " "), "ValueError", "Space not allowed in string format specifier"],
    [() => fmt("x", "+"), "ValueError", "Sign not allowed in string format specifier"],
    [() => fmt("x", "=5"), "ValueError", "'=' alignment not allowed in string format specifier"],
    [() => fmt("x", "#"), "ValueError", "Alternate form (#) not allowed in string format specifier"],
    [() => fmt("x", "z"), "ValueError", "Negative zero coercion (z) not allowed in string format specifier"],
    [() => fmt(1.5, "d"), "ValueError", "Unknown format code 'd' for object of type 'float'"],
    [() => fmt(true, "s"), "ValueError", "Unknown format code 's' for object of type 'bool'"],
    [() => fmt(5, "z"), "ValueError", "Negative zero coercion (z) not allowed in integer format specifier"],
    [() => fmt(5, ".2"), "ValueError", "Precision not allowed in integer format specifier"],
    [() => fmt(5, "+c"), "ValueError", "Sign not allowed with integer format specifier 'c'"],
    [() => fmt(5, "#c"), "ValueError", "Alternate form (#) not allowed with integer format specifier 'c'"],
    [() => fmt(0x110000, "c"), "OverflowError", "%c arg not in range(0x110000)"],
    [() => fmt(2n ** 64n, "c"), "OverflowError", "Python int too large to convert to C long"],
    [() => fmt([1], "8"), "TypeError", "unsupported format string passed to list.__format__"],
    [() => rt.pyFormatSpec([1], { width: 8 }), "TypeError", "unsupported format string passed to list.__format__"],
    [() => rt.parseFormatSpec("."), "ValueError", "Format specifier missing precision"],
    [() => rt.parseFormatSpec(",_"), "ValueError", "Cannot specify both ',' and '_'."],
    [() => rt.parseFormatSpec(",,"), "ValueError", "Invalid format specifier ',,'"],
    [() => rt.parseFormatSpec("xx"), "ValueError", "Invalid format specifier 'xx'"],
    [() => rt.parseFormatSpec("xx", 1), "ValueError", "Invalid format specifier 'xx' for object of type 'int'"],
    [() => rt.parseFormatSpec("k"), "ValueError", "Unknown format code 'k'"],
    [() => rt.parseFormatSpec("99999999999999999999"), "ValueError", "Too many decimal digits in format string"],
  ];
  for (const [fn, name, msg] of cases) throwsPy(fn, name, msg);
  assert.deepEqual(rt.parseFormatSpec(".3,"), { raw: ".3,", precision: 3, fracGrouping: "," });
  assert.deepEqual(rt.parseFormatSpec("*<+z#012_.4_e"), {
    raw: "*<+z#012_.4_e", fill: "*", align: "<", sign: "+", z: true, alt: true, zero: true, width: 12,
    grouping: "_", precision: 4, fracGrouping: "_", type: "e",
  });
});

test("format(), dynamic specs and the fixed fast path", () => {
  assert.equal(rt.pyFormat(5), "5");
  assert.equal(rt.pyFormat(null), "None");
  assert.equal(rt.pyFormat(0.1, ".3f"), "0.100");
  throwsPy(() => rt.pyFormat(1, 2), "TypeError", "format() argument 2 must be str, not int");
  assert.equal(rt.pyFormatDynamic(instanceWith({ __format__: (s) => s + "!" }), "x"), "x!");
  assert.equal(rt.pyFormatDynamic(3, "03"), "003");
  assert.equal(rt.pyFixed(-0.0, 1), "-0.0");
  assert.equal(rt.pyFixed(NaN, 2), "nan");
  assert.equal(rt.pyFixed(-Infinity, 2), "-inf");
  assert.equal(rt.pyFixed(1.625, 2), "1.62");
  assert.equal(rt.pyFixed(__pyF(2), 2), "2.00");
  assert.equal(rt.pyFixed(1e22, 0), "10000000000000000000000");
  assert.equal(rt.pyFixed(5e-324, 3), "0.000");
  assert.throws(() => rt.pyFixed("x", 2), { name: "ValueError", message: "Unknown format code 'f' for object of type 'str'" });
  assert.equal(rt.pyAscii("é😀"), "'\\xe9\\U0001f600'");
});

test("str.format and format_map", () => {
  const rows = [
    [["{} {}", 1, "a"], "1 a"], [["{1}{0}", "a", "b"], "ba"], [["{{}} {0}", 7], "{} 7"],
    [["{x}-{y}", { x: 1, y: 2 }], "1-2"], [["{0[1]}", [5, 6]], "6"], [["{0.x}", { x: 5 }], "5"],
    [["{:>{}}", "a", 3], "  a"], [["{0:{1}}", 3.14159, ".2f"], "3.14"], [["{!r}", "q"], "'q'"],
    [["{0[k]}", new Map([["k", "v"]])], "v"], [["{:,}", 1234567], "1,234,567"],
  ];
  for (const [args, want] of rows) assert.equal(rt.pyStrFormat(...args), want, JSON.stringify(args));
  assert.equal(rt.pyStrFormatMap("{a}{b}", new Map([["a", 1], ["b", 2]])), "12");
  const cases = [
    [() => rt.pyStrFormat("{} {}", 1), "IndexError", "Replacement index 1 out of range for positional args tuple"],
    [() => rt.pyStrFormat("{0} {}", 1, 2), "ValueError", "cannot switch from manual field specification to automatic field numbering"],
    [() => rt.pyStrFormat("{} {0}", 1, 2), "ValueError", "cannot switch from automatic field numbering to manual field specification"],
    [() => rt.pyStrFormat("{", 1), "ValueError", "Single '{' encountered in format string"],
    [() => rt.pyStrFormat("}", 1), "ValueError", "Single '}' encountered in format string"],
    [() => rt.pyStrFormat("{!x}", 1), "ValueError", "Unknown conversion specifier x"],
    [() => rt.pyStrFormat("{nope}", {}), "KeyError", "'nope'"],
    [() => rt.pyStrFormatMap("{a}", {}), "KeyError", "'a'"],
  ];
  for (const [fn, name, msg] of cases) throwsPy(fn, name, msg);
  assert.equal(rt.pyStrFormat({ format: (...a) => a.join("+") }, 1, 2), "1+2");
});

test("printf-style formatting", () => {
  const rows = [
    ["%5.3d", 7, "  007"], ["%08.3d", -7, "-0000007"], ["%s %s", tup(["a", 1]), "a 1"],
    ["%d%%", 50, "50%"], ["%-5s|", "ab", "ab   |"], ["%.2s", "abc", "ab"], ["%r", "x", "'x'"],
    ["%x %X %o", tup([255, 255, 8]), "ff FF 10"], ["%#x %#o", tup([255, 8]), "0xff 0o10"],
    ["%+d % d", tup([5, 5]), "+5  5"], ["%05d", -42, "-0042"], ["%c%c", tup([65, "b"]), "Ab"],
    ["%.3f", 2.675, "2.675"], ["%.2f", 2.675, "2.67"], ["%e", 12345.678, "1.234568e+04"],
    ["%g", 0.00001, "1e-05"], ["%10.4f|", 3.14159, "    3.1416|"], ["%-8.2f|", 1.5, "1.50    |"],
    ["%d", 1e100, String(BigInt(1e100))], ["%d", 3.99, "3"], ["%i", true, "1"],
    ["%(a)s-%(b)d", { a: "x", b: 2 }, "x-2"], ["%s", { a: 1 }, null], ["%*d", tup([5, 1]), "    1"],
    ["%-*d|", tup([3, 1]), "1  |"], ["%.*f", tup([2, 1.005]), "1.00"], ["%s", tup([tup([1, 2])]), "(1, 2)"],
    ["%ld", 5, "5"],
  ];
  for (const [f, args, want] of rows) {
    if (want === null) continue;
    assert.equal(rt.pyStrMod(f, args), want, `${f} % ${String(args)}`);
  }
  const cases = [
    [["%s %s", tup(["a"])], "TypeError", "not enough arguments for format string"],
    [["%d", "x"], "TypeError", "%d format: a real number is required, not str"],
    [["%x", 1.5], "TypeError", "%x format: an integer is required, not float"],
    [["%s", tup([1, 2])], "TypeError", "not all arguments converted during string formatting"],
    [["%(a)s", 5], "TypeError", "format requires a mapping"],
    [["%(a", { a: 1 }], "ValueError", "incomplete format key"],
    [["%(b)s", { a: 1 }], "KeyError", "'b'"],
    [["%", 1], "ValueError", "incomplete format"],
    [["%y", 1], "ValueError", "unsupported format character 'y' (0x79) at index 1"],
    [["%c", 0x110000], "OverflowError", "%c arg not in range(0x110000)"],
    [["%c", "ab"], "TypeError", "%c requires int or char"],
    [["%c", 1.5], "TypeError", "%c requires int or char"],
    [["%d", NaN], "ValueError", "cannot convert float NaN to integer"],
    [["%d", Infinity], "OverflowError", "cannot convert float infinity to integer"],
    [["%f", "x"], "TypeError", "must be real number, not str"],
    [["%99999999999999999999d", 1], "ValueError", "width too big"],
  ];
  for (const [args, name, msg] of cases) throwsPy(() => rt.pyStrMod(...args), name, msg);
  assert.equal(rt.pyStrMod("%d", instanceWith({ __int__: () => 7 })), "7");
});
