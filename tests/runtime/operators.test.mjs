// Operators and the numeric model, row by row against CPython 3.11.
import test from "node:test";
import assert from "node:assert/strict";
import { differential, rt } from "./lib/harness.mjs";

differential("arithmetic", {
  jsSetup: "return { big: (e) => pyPow(10, e), box: (v) => __pyF(v) };",
  rows: [
    ["pyAdd(9007199254740991, 2)", "2**53 - 1 + 2"],
    ["pyAdd(true, 9007199254740993n)", "True + 9007199254740993"],
    ["typeof pyAdd(9007199254740992n, -1)", "'number'"],
    ["pyAdd(true, true)", "True + True"],
    ["pyAdd(0.1, 0.2)", "0.1 + 0.2"],
    ["pyAdd(box(1), 2)", "1.0 + 2"],
    ["pyAdd(1, 2, 1)", "1 + 2.0"],
    ["pyAdd(true, 'a')", "True + 'a'"],
    ["pyAdd('a', 1)", "'a' + 1"],
    ["pyAdd([1], pyTuple(2))", "[1] + (2,)"],
    ["pyAdd(pyTuple(1), [2])", "(1,) + [2]"],
    ["pyAdd(pyTuple(1), pyTuple(2))", "(1,) + (2,)"],
    ["pyAdd(pyBytes([97]), 1)", "b'a' + 1"],
    ["pyAdd(pyBytearrayOf([97]), pyBytes([98]))", "bytearray(b'a') + b'b'"],
    ["pyAdd(null, 1)", "None + 1"],
    ["pyAdd(big(400), 1.5)", "10**400 + 1.5"],
    ["pyAdd(big(400), box(1))", "10**400 + 1.0"],
    ["pySub(big(20), 1)", "10**20 - 1"],
    ["pySub(5, true)", "5 - True"],
    ["pySub('a', 'b')", "'a' - 'b'"],
    ["pyMul(3, 0.1)", "3 * 0.1"],
    ["pyMul(0, -5)", "0 * -5"],
    ["pyFloat(pyMul(0, -5))", "float(0 * -5)"],
    ["pyMul(94906267, 94906267)", "94906267 * 94906267"],
    ["pyMul('ab', 2.5)", "'ab' * 2.5"],
    ["pyMul(2.5, 'ab')", "2.5 * 'ab'"],
    ["pyMul('ab', -1)", "'ab' * -1"],
    ["pyMul('ab', true)", "'ab' * True"],
    ["pyMul([1], big(30))", "[1] * 10**30"],
    ["pyMul(pyTuple(1, 2), 2)", "(1, 2) * 2"],
    ["pyMul(2, [0])", "2 * [0]"],
    ["pyMul(pyBytes([120]), 3)", "b'x' * 3"],
    ["pyMul(pyBytearrayOf([120]), 2)", "bytearray(b'x') * 2"],
    ["pyMul({}, 2)", "{} * 2"],
    ["pyDiv(4, 2)", "4 / 2"],
    ["pyDiv(1, 3)", "1 / 3"],
    ["pyDiv(true, 2)", "True / 2"],
    ["pyDiv(1, 0)", "1 / 0"],
    ["pyDiv(box(1), 4)", "1.0 / 4"],
    ["pyDiv(box(6), 3)", "6.0 / 3"],
    ["pyDiv(box(-0), 5)", "-0.0 / 5"],
    ["pyDiv(box(1), -0.5)", "1.0 / -0.5"],
    ["pyDiv(box(1), 0)", "1.0 / 0"],
    ["pyDiv(box(1), big(20))", "1.0 / 10**20"],
    ["pyDiv(1, box(0))", "1 / 0.0"],
    ["pyDiv(big(30), 0)", "10**30 / 0"],
    ["pyFloorDiv(box(1), 0)", "1.0 // 0"],
    ["pyFloorDiv(1, 0)", "1 // 0"],
    ["pyFloorDiv(true, false)", "True // False"],
    ["pyMod(box(1), 0)", "1.0 % 0"],
    ["pyMod(1, 0)", "1 % 0"],
    ["pyMod(big(30), 0)", "10**30 % 0"],
    ["pyDiv(big(400), 1)", "10**400 / 1"],
    ["pyDiv(big(400), big(399))", "10**400 / 10**399"],
    ["pyDiv(2n ** 53n + 1n, -3)", "(2**53 + 1) / -3"],
    ["pyDiv(1, 2n ** 1075n)", "1 / 2**1075"],
    ["pyDiv(3, 2n ** 1075n)", "3 / 2**1075"],
    ["pyDiv(-(2n ** 70n), big(30))", "-(2**70) / 10**30"],
    ["pyDiv(big(30), 0)", "10**30 / 0"],
    ["pyDiv('a', 1)", "'a' / 1"],
    ["pyFloorDiv(-7, 2)", "-7 // 2"],
    ["pyFloorDiv(7, -2)", "7 // -2"],
    ["pyFloorDiv(1.0 + 0, 0.1)", "1.0 // 0.1"],
    ["pyFloorDiv(box(1), 0.1)", "1.0 // 0.1"],
    ["pyFloorDiv(-0.5, 2)", "-0.5 // 2"],
    ["pyFloorDiv(0.5, -2)", "0.5 // -2"],
    ["pyFloorDiv(box(-0), 1)", "-0.0 // 1"],
    ["pyFloorDiv(pyNeg(big(30)), 7)", "-10**30 // 7"],
    ["pyFloorDiv(big(30), -7)", "10**30 // -7"],
    ["pyFloorDiv(0, -5)", "0 // -5"],
    ["pyFloorDiv(1, 0)", "1 // 0"],
    ["pyFloorDiv(box(1), box(0))", "1.0 // 0.0"],
    ["pyMod(-7, 2)", "-7 % 2"],
    ["pyMod(7, -2)", "7 % -2"],
    ["pyMod(-4, 2)", "-4 % 2"],
    ["pyMod(-7.5, 2)", "-7.5 % 2"],
    ["pyMod(7.5, -2)", "7.5 % -2"],
    ["pyMod(box(6), -3)", "6.0 % -3"],
    ["pyMod(pyNeg(big(30)), 7)", "-10**30 % 7"],
    ["pyMod(big(30), -7)", "10**30 % -7"],
    ["pyMod(5, 0)", "5 % 0"],
    ["pyMod(5.5, 0)", "5.5 % 0"],
    ["pyMod([], 1)", "[] % 1"],
    // Both operands plain safe ints: the sign of the divisor, never -0, and
    // the safe-range ends; a bool or a BigInt on either side leaves that path.
    ["pyMod(0, -5)", "0 % -5"],
    ["pyMod(-6, 3)", "-6 % 3"],
    ["pyMod(6, -3)", "6 % -3"],
    ["pyMod(-1, 9007199254740991)", "-1 % (2**53 - 1)"],
    ["pyMod(9007199254740991, -2)", "(2**53 - 1) % -2"],
    ["pyMod(-9007199254740991, 10)", "-(2**53 - 1) % 10"],
    ["pyMod(-9007199254740991, -9007199254740991)", "-(2**53 - 1) % -(2**53 - 1)"],
    ["pyMod(true, 2)", "True % 2"],
    ["pyMod(5, true)", "5 % True"],
    ["pyMod(5, false)", "5 % False"],
    ["pyMod(-7, big(20))", "-7 % 10**20"],
    ["pyMod(big(20), 2147483648)", "10**20 % 2147483648"],
    ["pyMod(-3, box(2))", "-3 % 2.0"],
    ["pyPow(2, 10)", "2 ** 10"],
    ["pyPow(2, 100)", "2 ** 100"],
    ["pyPow(3, 33)", "3 ** 33"],
    ["pyPow(-3, 35)", "(-3) ** 35"],
    ["pyPow(7, 19)", "7 ** 19"],
    ["pyPow(2, -1)", "2 ** -1"],
    ["pyPow(0, 0)", "0 ** 0"],
    ["pyPow(0, -1)", "0 ** -1"],
    ["pyPow(box(0), -1)", "0.0 ** -1"],
    ["pyPow(-0, -2.5)", "(-0.0) ** -2.5"],
    ["pyPow(false, -1)", "False ** -1"],
    ["pyPow(box(10), 400)", "10.0 ** 400"],
    ["pyPow(1e200, box(2))", "1e200 ** 2.0"],
    ["pyPow(-8, 1/3)", "(-8) ** (1/3)"],
    ["pyPow(box(-8), 0.5)", "(-8.0) ** 0.5"],
    ["pyPow(-2.5, -1.5)", "(-2.5) ** -1.5"],
    ["pyPow(-1e308, 1.5)", "(-1e308) ** 1.5"],
    ["pyPow(-Infinity, 0.5)", "float('-inf') ** 0.5"],
    ["pyPow(-Infinity, -0.5)", "float('-inf') ** -0.5"],
    ["pyPow(2, 0.5)", "2 ** 0.5"],
    ["pyPow(1, Infinity)", "1 ** float('inf')"],
    ["pyPow(box(1), NaN)", "1.0 ** float('nan')"],
    ["pyPow(-1, -Infinity)", "(-1) ** float('-inf')"],
    ["pyPow(0, -Infinity)", "0 ** float('-inf')"],
    ["pyPow(box(-0), -Infinity)", "(-0.0) ** float('-inf')"],
    ["pyPow(0.5, Infinity)", "0.5 ** float('inf')"],
    ["pyPow(Infinity, -Infinity)", "float('inf') ** float('-inf')"],
    ["pyPow(NaN, box(0))", "float('nan') ** 0.0"],
    ["pyPow(NaN, Infinity)", "float('nan') ** float('inf')"],
    ["pyPow(box(9), 0.5)", "9.0 ** 0.5"],
    ["pyPow(2.25, 0.5, true)", "2.25 ** 0.5"],
    ["pyPow(1.5, 3)", "1.5 ** 3"],
    ["pyPow(Infinity, 2)", "float('inf') ** 2"],
    ["pyPow(true, 2)", "True ** 2"],
    ["pyPow('a', 2)", "'a' ** 2"],
    ["pyPow(2, 3, 1)", "2 ** 3.0"],
    ["pyMatMul(1, 2)", "1 @ 2"],
  ],
});

differential("divmod, sum, abs, unary, builtin pow", {
  jsSetup: "return { big: (e) => pyPow(10, e), box: (v) => __pyF(v) };",
  rows: [
    ["pyDivmod(7, -2)", "divmod(7, -2)"],
    ["pyDivmod(-7.5, 2)", "divmod(-7.5, 2)"],
    ["pyDivmod(big(20), 7)", "divmod(10**20, 7)"],
    ["pyDivmod(1, 0)", "divmod(1, 0)"],
    ["pyDivmod(box(1), 0)", "divmod(1.0, 0)"],
    ["pySum([1, 2, 3])", "sum([1, 2, 3])"],
    ["pySum([[1], [2]], [])", "sum([[1], [2]], [])"],
    ["pySum([1, 2], {start: 10})", "sum([1, 2], start=10)"],
    ["pySum([big(20), big(20)])", "sum([10**20, 10**20])"],
    ["pySum([0.1, 0.2, 0.3])", "sum([0.1, 0.2, 0.3])"],
    ["pySum([1, 'a'])", "sum([1, 'a'])"],
    ["pyAbs(-5)", "abs(-5)"],
    ["pyAbs(pyNeg(big(30)))", "abs(-10**30)"],
    ["pyAbs(box(-2))", "abs(-2.0)"],
    ["pyAbs(true)", "abs(True)"],
    ["pyAbs('a')", "abs('a')"],
    ["pyNeg(0)", "-0"],
    ["pyNeg(box(0))", "-0.0"],
    ["pyNeg(9007199254740991)", "-(2**53 - 1)"],
    ["pyNeg(pyNeg(big(16)))", "-(-10**16)"],
    ["pyNeg(true)", "-True"],
    ["pyNeg('a')", "-'a'"],
    ["pyPos(true)", "+True"],
    ["pyPos([])", "+[]"],
    ["pyPowBuiltin(2, 10, 1000)", "pow(2, 10, 1000)"],
    ["pyPowBuiltin(3, -1, 7)", "pow(3, -1, 7)"],
    ["pyPowBuiltin(2, -1, 4)", "pow(2, -1, 4)"],
    ["pyPowBuiltin(2, 3, -5)", "pow(2, 3, -5)"],
    ["pyPowBuiltin(box(2), 3, 5)", "pow(2.0, 3, 5)"],
    ["pyPowBuiltin(2, 3, 0)", "pow(2, 3, 0)"],
    ["pyPowBuiltin(big(30), big(20), 1000000007)", "pow(10**30, 10**20, 1000000007)"],
    ["pyPowBuiltin(2, 5)", "pow(2, 5)"],
    ["pyPowBuiltin(2, 5, null)", "pow(2, 5, None)"],
  ],
});

differential("comparisons", {
  jsSetup: "return { big: (e) => pyPow(10, e), box: (v) => __pyF(v) };",
  rows: [
    ["pyEq(true, 1)", "True == 1"],
    ["pyEq(5, box(5))", "5 == 5.0"],
    ["pyEq(big(20), 1e20)", "10**20 == 1e20"],
    ["pyEq(NaN, NaN)", "float('nan') == float('nan')"],
    ["pyEq(null, undefined)", "None == None"],
    ["pyEq(null, 0)", "None == 0"],
    ["pyEq([1], pyTuple(1))", "[1] == (1,)"],
    ["pyEq([1, [2]], [1, [2]])", "[1, [2]] == [1, [2]]"],
    ["pyEq(pyBytes([97]), pyBytearrayOf([97]))", "b'a' == bytearray(b'a')"],
    ["pyEq(new PyDict([['a', 1]]), {a: 1})", "{'a': 1} == {'a': 1}"],
    ["pyEq({a: 1}, {a: 2})", "{'a': 1} == {'a': 2}"],
    ["pyEq(new PySet([1, 2]), new PySet([2, 1]))", "{1, 2} == {2, 1}"],
    ["pyEq('a', 'a')", "'a' == 'a'"],
    ["pyEq(1, '1')", "1 == '1'"],
    { js: "pyNe(null, 1)", py: "None != 1", packageOnly: "pyNe" },
    ["pyLt(1, 2.5)", "1 < 2.5"],
    ["[pyLt(-0, 0), pyLe(-0, 0), pyGt(0, -0), pyGe(0, -0)]", "[-0.0 < 0, -0.0 <= 0, 0 > -0.0, 0 >= -0.0]"],
    ["[pyLt(NaN, 1), pyLe(1, NaN), pyGt(NaN, NaN), pyGe(Infinity, NaN)]", "[float('nan') < 1, 1 <= float('nan'), float('nan') > float('nan'), float('inf') >= float('nan')]"],
    ["[pyLt(2.5, 3), pyLe(3, 3), pyGt(-1.5, -2), pyGe(9007199254740991, 9007199254740990)]", "[2.5 < 3, 3 <= 3, -1.5 > -2, 2**53 - 1 >= 2**53 - 2]"],
    ["pyLt(big(20), 1e21)", "10**20 < 1e21"],
    ["pyLt(9007199254740993n, 9007199254740992)", "2**53 + 1 < 2**53"],
    ["pyLt([1], pyTuple(2))", "[1] < (2,)"],
    ["pyLt(1, 'a')", "1 < 'a'"],
    ["pyLe(null, 1)", "None <= 1"],
    ["pyGt({}, {})", "{} > {}"],
    ["pyGe('b', 2)", "'b' >= 2"],
    ["pyLt(pyTuple(1, 'b'), pyTuple(1, 'c'))", "(1, 'b') < (1, 'c')"],
    ["pyLt([1, 2], [1, 2, 0])", "[1, 2] < [1, 2, 0]"],
    ["pyLe([1, 2], [1, 2])", "[1, 2] <= [1, 2]"],
    ["pyGt([2], [1, 9])", "[2] > [1, 9]"],
    ["pyGe(pyTuple(), pyTuple())", "() >= ()"],
    ["pyLt(new PySet([1]), new PySet([1, 2]))", "{1} < {1, 2}"],
    ["pyLe(new PySet([1, 2]), new PySet([1, 2]))", "{1, 2} <= {1, 2}"],
    ["pyGt(new PySet([1, 3]), new PySet([1]))", "{1, 3} > {1}"],
    ["pyLt(pyBytes([2]), pyBytes([16]))", "b'\\x02' < b'\\x10'"],
    ["pyLt('a', 'b')", "'a' < 'b'"],
    ["pyLt(true, 2)", "True < 2"],
    ["pyLt([1, 'a'], [1, 2])", "[1, 'a'] < [1, 2]"],
  ],
});

// Two plain lists or two plain tuples are ordered item by item without
// asking for ordering methods; every row here has items or operands that
// must still reach the general path: a list subclass with its own __lt__,
// an instance ordering by its method inside a tuple, big ints, boxes, NaN,
// None, a list against a tuple.
differential("ordering of lists and tuples beyond their short path", {
  jsSetup: `class L extends __pyTypeList {
      __lt__(o) { return "own lt"; }
      __gt__(o) { return "own gt"; }
    }
    L.__name__ = "L";
    class R extends PyObject {
      __init__(v) { this.v = v; }
      __lt__(o) { return pyGt(this.v, o.v); }
      __eq__(o) { return o instanceof R && pyEq(this.v, o.v); }
    }
    __pyClass(R, []);
    return { big: (e) => pyPow(10, e), box: (v) => __pyF(v), t: pyTuple, L, R };`,
  pySetup: `class L(list):
    def __lt__(self, o): return "own lt"
    def __gt__(self, o): return "own gt"
class R:
    def __init__(self, v): self.v = v
    def __lt__(self, o): return self.v > o.v
    def __eq__(self, o): return isinstance(o, R) and self.v == o.v
def t(*a): return a
def box(v): return float(v)
def big(e): return 10 ** e`,
  rows: [
    ["[pyLt(t(1, box(2)), t(1, 2.5)), pyLe(t(1, box(2)), t(1, 2)), pyGt(t(big(20), 'b'), t(big(20), 'a')), pyGe(t(9007199254740993n, 0), t(9007199254740992, 1))]",
      "[t(1, box(2)) < t(1, 2.5), t(1, box(2)) <= t(1, 2), t(big(20), 'b') > t(big(20), 'a'), t(2**53 + 1, 0) >= t(2**53, 1)]"],
    ["[pyLt(t(NaN), t(NaN)), pyLe(t(NaN), t(NaN)), pyLt([null, 1], [null, 2]), pyGe([true, 0], [1, 0])]",
      "[t(float('nan')) < t(float('nan')), t(float('nan')) <= t(float('nan')), [None, 1] < [None, 2], [True, 0] >= [1, 0]]"],
    ["[pyLt(t(1, [2, t(3)]), t(1, [2, t(4)])), pyGt([[1, 'a']], [[1, 'A']]), pyLe(t(), t(0)), pyGe([1, 2], [1])]",
      "[t(1, [2, t(3)]) < t(1, [2, t(4)]), [[1, 'a']] > [[1, 'A']], t() <= t(0), [1, 2] >= [1]]"],
    ["[pyLt(t(1, new R(1)), t(1, new R(2))), pyGt(t(new R(5)), t(new R(5))), pyLt([new R(2)], [new R(1)])]",
      "[t(1, R(1)) < t(1, R(2)), t(R(5)) > t(R(5)), [R(2)] < [R(1)]]"],
    ["[pyLt(new L([1]), [2]), pyGt([2], new L([1])), pyLt([2], new L([1]))]",
      "[L([1]) < [2], [2] > L([1]), [2] < L([1])]"],
    ["pyLt(t(null, 1), t(0, 2))", "t(None, 1) < t(0, 2)"],
    ["pyGe([1], t(1))", "[1] >= t(1)"],
    ["pyLe(t(1, 'a'), t(1, 2))", "t(1, 'a') <= t(1, 2)"],
  ],
});

differential("bitwise and shifts", {
  jsSetup: "return { big: (e) => pyPow(10, e), box: (v) => __pyF(v) };",
  rows: [
    ["pyBitOr(5, 3)", "5 | 3"],
    ["pyBitAnd(-1, 255)", "-1 & 255"],
    ["pyBitXor(big(20), 1)", "10**20 ^ 1"],
    ["pyBitAnd(pyNeg(big(20)), 0xffff)", "-10**20 & 0xffff"],
    ["pyBitOr(2147483647, 1)", "2147483647 | 1"],
    ["pyBitOr(4294967296, 1)", "4294967296 | 1"],
    ["pyBitOr(true, false)", "True | False"],
    ["pyBitXor(true, true)", "True ^ True"],
    ["pyBitAnd(true, 3)", "True & 3"],
    ["pyBitOr(box(3), 1, 1)", "3.0 | 1"],
    ["pyBitOr(1, 2.5)", "1 | 2.5"],
    ["pyBitOr('a', 1)", "'a' | 1"],
    ["pyBitNot(pyPow(2, 40))", "~(2**40)"],
    ["pyBitNot(5)", "~5"],
    ["pyBitNot(true)", "~True"],
    ["pyBitNot(box(1), 1)", "~1.0"],
    ["pyBitNot('a')", "~'a'"],
    ["pyShiftRight(-8, 1)", "-8 >> 1"],
    ["pyShiftRight(-1, 100)", "-1 >> 100"],
    ["pyShiftLeft(1, 99)", "1 << 99"],
    ["pyShiftLeft(1, 40)", "1 << 40"],
    ["pyShiftLeft(1, -1)", "1 << -1"],
    ["pyShiftLeft(true, true)", "True << True"],
    ["pyShiftRight(big(30), 90)", "10**30 >> 90"],
    ["pyShiftLeft(1.5, 1)", "1.5 << 1"],
  ],
});

// Short decimal texts are read by a quick path; each row beside it is a
// text that must go past it to the general reader, for its value or error.
differential("int() of short decimal texts and of texts just past them", {
  rows: [
    ["pyInt('0')", "int('0')"],
    ["pyInt('7')", "int('7')"],
    ["pyInt('-42')", "int('-42')"],
    ["pyInt('+17')", "int('+17')"],
    ["pyInt('007')", "int('007')"],
    ["pyFloat(pyInt('-0'))", "float(int('-0'))"],
    ["pyFloat(pyInt('-000'))", "float(int('-000'))"],
    ["pyInt('999999999999999')", "int('999999999999999')"],
    ["pyInt('-999999999999999')", "int('-999999999999999')"],
    ["pyInt('9999999999999999')", "int('9999999999999999')"],
    ["pyInt('9007199254740993')", "int('9007199254740993')"],
    ["pyInt('-9007199254740993')", "int('-9007199254740993')"],
    ["pyInt('0000000000000000001')", "int('0000000000000000001')"],
    ["pyInt('+')", "int('+')"],
    ["pyInt('-')", "int('-')"],
    ["pyInt('--1')", "int('--1')"],
    ["pyInt('+-1')", "int('+-1')"],
    ["pyInt(' 5')", "int(' 5')"],
    ["pyInt('5 ')", "int('5 ')"],
    ["pyInt('1_5')", "int('1_5')"],
    ["pyInt('1e3')", "int('1e3')"],
    ["pyInt('12a')", "int('12a')"],
    ["pyInt('x3')", "int('x3')"],
    ["pyInt('/')", "int('/')"],
    ["pyInt(':')", "int(':')"],
    ["pyInt('4\u0663')", "int('4\u0663')"],
    ["pyInt('15', 10)", "int('15', 10)"],
    ["pyInt('15', 8)", "int('15', 8)"],
    ["pyInt('15', {base: 16})", "int('15', base=16)"],
  ],
});

differential("int() and float()", {
  rows: [
    ["pyInt()", "int()"],
    ["pyInt(null)", "int(None)"],
    ["pyInt(undefined)", "int(None)"],
    ["pyInt('1_000')", "int('1_000')"],
    ["pyInt('  -42\\n')", "int('  -42\\n')"],
    ["pyInt('_1')", "int('_1')"],
    ["pyInt('1_')", "int('1_')"],
    ["pyInt('1__0')", "int('1__0')"],
    ["pyInt('12.5')", "int('12.5')"],
    ["pyInt('')", "int('')"],
    ["pyInt('123456789012345678901234567890')", "int('123456789012345678901234567890')"],
    ["pyInt('zz', 36)", "int('zz', 36)"],
    ["pyInt('z'.repeat(20), 36)", "int('z' * 20, 36)"],
    ["pyInt('12211221122112211221122112211221122', 3)", "int('12211221122112211221122112211221122', 3)"],
    ["pyInt('ff', {base: 16})", "int('ff', base=16)"],
    ["pyInt('0b101', 0)", "int('0b101', 0)"],
    ["pyInt('-0X1f', 0)", "int('-0X1f', 0)"],
    ["pyInt('0o17', 8)", "int('0o17', 8)"],
    ["pyInt('0x_ff', 16)", "int('0x_ff', 16)"],
    ["pyInt('0b1', 16)", "int('0b1', 16)"],
    ["pyInt('0x', 16)", "int('0x', 16)"],
    ["pyInt('0x__f', 16)", "int('0x__f', 16)"],
    ["pyInt('0o8', 0)", "int('0o8', 0)"],
    ["pyInt('010', 0)", "int('010', 0)"],
    ["pyInt('0_0', 0)", "int('0_0', 0)"],
    ["pyInt('0x1f', 10)", "int('0x1f', 10)"],
    ["pyInt('101', __pyF(2))", "int('101', 2.0)"],
    ["pyInt(7, 2)", "int(7, 2)"],
    ["pyInt('12', 99)", "int('12', 99)"],
    ["pyInt('12', 1)", "int('12', 1)"],
    ["pyInt(pyBytes([102, 102]), 16)", "int(b'ff', 16)"],
    ["pyInt(pyBytes([120]))", "int(b'x')"],
    ["pyInt('9', 8)", "int('9', 8)"],
    ["pyInt(1e300)", "int(1e300)"],
    ["pyInt(-2.9)", "int(-2.9)"],
    ["pyInt(NaN)", "int(float('nan'))"],
    ["pyInt(-Infinity)", "int(float('-inf'))"],
    ["pyInt(true)", "int(True)"],
    ["pyInt([])", "int([])"],
    ["pyInt('0x1f', 16)", "int('0x1f', 16)"],
    ["pyFloat()", "float()"],
    ["pyFloat(' -Infinity ')", "float(' -Infinity ')"],
    ["pyFloat('nan')", "float('nan')"],
    ["pyFloat('1_0.5')", "float('1_0.5')"],
    ["pyFloat('1_.5')", "float('1_.5')"],
    ["pyFloat('')", "float('')"],
    ["pyFloat('0x10')", "float('0x10')"],
    ["pyFloat('.5e3')", "float('.5e3')"],
    ["pyFloat('5.')", "float('5.')"],
    ["pyFloat(pyBytes([49, 46, 53]))", "float(b'1.5')"],
    ["pyFloat('\\u00a01.5')", "float('\\u00a01.5')"],
    ["pyFloat(pyBytes([0xa0, 49]))", "float(b'\\xa01')"],
    ["pyFloat(true)", "float(True)"],
    ["pyFloat(3)", "float(3)"],
    ["pyFloat(pyPow(10, 400))", "float(10**400)"],
    ["pyFloat(null)", "float(None)"],
    ["pyFloat([])", "float([])"],
  ],
});

differential("in-place operators", {
  jsSetup: `return {
    aliasAdd: () => { const x = [1]; const y = x; pyIAdd(x, pyTuple(2, 3)); return y; },
    selfAdd: () => { const x = [1, 2]; return pyIAdd(x, x); },
    addInt: () => pyIAdd([1], 5),
    mulList: () => { const x = [1, 2]; const y = x; pyIMul(x, 2); return y; },
    frozenOr: () => { let f = pyFrozensetOf([1]); const g = pyIBitOr(f, new PySet([2])); return pyTuple(g === f, pyLen ? 0 : 0, g.size); },
    setSub: () => { const s = new PySet([1, 2, 3]); const t = s; pyISub(s, new PySet([2])); return t; },
    dictOr: () => { const d = {a: 1}; const e = d; pyIBitOr(d, {b: 2}); return e; },
    strAdd: () => pyIAdd('a', 'b'),
  };`,
  pySetup: `
def aliasAdd():
    x = [1]; y = x; x += (2, 3); return y
def selfAdd():
    x = [1, 2]; x += x; return x
def addInt():
    x = [1]; x += 5; return x
def mulList():
    x = [1, 2]; y = x; x *= 2; return y
def frozenOr():
    f = frozenset([1]); g = f; g |= {2}; return (g is f, 0, len(g))
def setSub():
    s = {1, 2, 3}; t = s; s -= {2}; return t
def dictOr():
    d = {'a': 1}; e = d; d |= {'b': 2}; return e
def strAdd():
    s = 'a'; s += 'b'; return s
`,
  rows: [
    ["aliasAdd()", "aliasAdd()"],
    ["selfAdd()", "selfAdd()"],
    ["addInt()", "addInt()"],
    ["mulList()", "mulList()"],
    ["setSub()", "setSub()"],
    ["dictOr()", "dictOr()"],
    ["strAdd()", "strAdd()"],
  ],
});

differential("in-place operators name their own operator in type errors", {
  pySetup: `
def aug(op, a, b):
    ns = {"x": a, "b": b}
    exec(f"x {op}= b", ns)
    return ns["x"]
`,
  rows: [
    ["pyIAdd(1, null)", "aug('+', 1, None)"],
    ["pyIAdd('s', 1)", "aug('+', 's', 1)"],
    ["pyISub(1, 'a')", "aug('-', 1, 'a')"],
    ["pyIMul(1.5, null)", "aug('*', 1.5, None)"],
    ["pyIMul([1], 2.5)", "aug('*', [1], 2.5)"],
    ["pyIDiv(7, 2)", "aug('/', 7, 2)"],
    ["pyIDiv([1], 2)", "aug('/', [1], 2)"],
    ["pyIFloorDiv(-7, 2)", "aug('//', -7, 2)"],
    ["pyIFloorDiv('a', 2)", "aug('//', 'a', 2)"],
    ["pyIMod(-7, 3)", "aug('%', -7, 3)"],
    ["pyIMod(1, 'a')", "aug('%', 1, 'a')"],
    ["pyIPow(2, 10)", "aug('**', 2, 10)"],
    ["pyIPow(2, 'a')", "aug('**', 2, 'a')"],
    ["pyIMatMul(1, 2)", "aug('@', 1, 2)"],
    ["pyIBitAnd(1.5, 1)", "aug('&', 1.5, 1)"],
    ["pyIBitOr('a', 1)", "aug('|', 'a', 1)"],
    ["pyIBitXor(true, 'x')", "aug('^', True, 'x')"],
    ["pyIShiftLeft(3, 2)", "aug('<<', 3, 2)"],
    ["pyIShiftLeft(1.5, 1)", "aug('<<', 1.5, 1)"],
    ["pyIShiftRight(8, null)", "aug('>>', 8, None)"],
    ["pyIFloorDiv(1, 0)", "aug('//', 1, 0)"],
  ],
});

// Ints and sequences the host cannot hold: Python's MemoryError, raised at
// once by the helper that would make them, never the engine's RangeError.
// Whole floats are boxes: an operator on a box and a number, or on two
// boxes, gives the float (a whole result boxed again, -0.0 kept), and a
// whole result of a float operand never comes back as an int.
differential("float boxes and numbers", {
  jsSetup: "return { big: (e) => pyPow(10, e), box: (v) => __pyF(v) };",
  pySetup: "from operator import iadd, isub, imul",
  rows: [
    ["pyAdd(box(2), 3)", "2.0 + 3"],
    ["pyAdd(3, box(2))", "3 + 2.0"],
    ["pyAdd(box(2), box(-2))", "2.0 + -2.0"],
    ["pyAdd(box(-0), box(-0))", "-0.0 + -0.0"],
    ["pyAdd(box(-0), 0)", "-0.0 + 0"],
    ["pyAdd(box(1), 0.5)", "1.0 + 0.5"],
    ["pyAdd(0.5, 0.5)", "0.5 + 0.5"],
    ["pyAdd(box(2), NaN)", "2.0 + float('nan')"],
    ["pyAdd(box(2), -Infinity)", "2.0 + float('-inf')"],
    ["pyAdd(true, box(1))", "True + 1.0"],
    ["pyAdd(big(20), box(1))", "10**20 + 1.0"],
    ["pyAdd(box(2 ** 53), 1)", "2.0**53 + 1"],
    ["pyAdd(box(1), 'a')", "1.0 + 'a'"],
    ["pySub(box(2), 2)", "2.0 - 2"],
    ["pySub(0, box(0))", "0 - 0.0"],
    ["pySub(box(-0), box(0))", "-0.0 - 0.0"],
    ["pySub(1.5, 0.5)", "1.5 - 0.5"],
    ["pySub(box(3), null)", "3.0 - None"],
    ["pyMul(4, 0.5)", "4 * 0.5"],
    ["pyMul(0.5, -4)", "0.5 * -4"],
    ["pyMul(-0.5, 0)", "-0.5 * 0"],
    ["pyMul(box(3), box(-2))", "3.0 * -2.0"],
    ["pyMul(box(0), -7)", "0.0 * -7"],
    ["pyMul(box(2), Infinity)", "2.0 * float('inf')"],
    ["pyMul(box(0), Infinity)", "0.0 * float('inf')"],
    ["pyMul(box(2), [1])", "2.0 * [1]"],
    ["pyMul(box(1e300), box(1e300))", "1e300 * 1e300"],
    ["pyDiv(3, box(4))", "3 / 4.0"],
    ["pyDiv(box(6), box(3))", "6.0 / 3.0"],
    ["pyDiv(box(1), box(-0))", "1.0 / -0.0"],
    ["pyDiv(0, box(-2))", "0 / -2.0"],
    ["pyIAdd(box(1), 1)", "iadd(1.0, 1)"],
    ["pyIAdd(1, box(1))", "iadd(1, 1.0)"],
    ["pyIAdd(box(1), [1])", "iadd(1.0, [1])"],
    ["pyISub(box(1), box(1))", "isub(1.0, 1.0)"],
    ["pyISub(box(1), 'a')", "isub(1.0, 'a')"],
    ["pyIMul(box(3), -0.5)", "imul(3.0, -0.5)"],
    ["pyIMul(2, box(-0))", "imul(2, -0.0)"],
  ],
});

test("values too large for the host are MemoryError", () => {
  const isMemoryError = (e) => e instanceof rt.MemoryError && e.name === "MemoryError" && e.message === "";
  const rows = [
    ["2 ** 10 ** 10", () => rt.pyPow(2, 10000000000)],
    ["(2**64) ** (2**40)", () => rt.pyPow(2n ** 64n, 2 ** 40)],
    ["a product past the engine's int size", () => rt.pyMul(1n << 536870922n, 1n << 536870922n)],
    ["1 << 10 ** 10", () => rt.pyShiftLeft(1, 10000000000)],
    ["[0] * 10**12", () => rt.pyMul([0], 10 ** 12)],
    ["10**12 * (1, 2)", () => rt.pyMul(10 ** 12, rt.pyTuple(1, 2))],
    ["'ab' * 10**12", () => rt.pyMul("ab", 10 ** 12)],
    ["l *= 10**12", () => rt.pyIMul([1], 10 ** 12)],
  ];
  for (const [label, fn] of rows) assert.throws(fn, isMemoryError, label);
  // A host RangeError about a size is MemoryError where Python code catches
  // it; any other RangeError stays what it is.
  for (const message of ["Invalid string length", "Invalid array length", "Maximum BigInt size exceeded",
    "Array buffer allocation failed", "Invalid typed array length: 1099511627776"]) {
    assert.ok(isMemoryError(rt.__pyExcOf(new RangeError(message))), message);
  }
  const other = new RangeError("toFixed() digits argument must be between 0 and 100");
  assert.equal(rt.__pyExcOf(other), other);
  assert.ok(rt.__pyExcMatch(rt.__pyExcOf(new RangeError("Invalid string length")), rt.MemoryError));
  assert.ok(!rt.__pyExcMatch(new rt.ValueError("x"), rt.MemoryError));
});
