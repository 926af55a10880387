// Python str methods: code-point offsets, Python whitespace, Unicode 16.0.0
// case rules and character classes, CPython's messages.
import test from "node:test";
import assert from "node:assert/strict";
import { instanceWith, rt } from "./lib/harness.mjs";
import { throwsPy } from "./lib/py_assert.mjs";

const { __pyMarkTuple: tup } = rt;

test("split and rsplit", () => {
  const rows = [
    [rt.pyStrSplit, ["  a b  ", null, 0], ["a b  "]],
    [rt.pyStrRsplit, ["  a b  ", null, 0], ["  a b"]],
    [rt.pyStrSplit, [" a  b c ", undefined, 1], ["a", "b c "]],
    [rt.pyStrRsplit, [" a  b c ", undefined, 1], [" a  b", "c"]],
    [rt.pyStrSplit, ["   "], []],
    [rt.pyStrSplit, ["a\u00a0b\ufeffc"], ["a", "b\ufeffc"]],
    [rt.pyStrSplit, ["a,b,c", { maxsplit: 1, sep: "," }], ["a", "b,c"]],
    [rt.pyStrSplit, ["a,b,c", ",", { maxsplit: 1 }], ["a", "b,c"]],
    [rt.pyStrRsplit, ["a,b,c", ",", 1], ["a,b", "c"]],
    [rt.pyStrSplit, ["a,,b", ","], ["a", "", "b"]],
    [rt.pyStrSplit, ["a,b", ",", true], ["a", "b"]],
    [rt.pyStrSplit, ["😀x😀", "x"], ["😀", "😀"]],
  ];
  for (const [fn, args, want] of rows) assert.deepEqual(fn(...args), want, JSON.stringify(args));
  throwsPy(() => rt.pyStrSplit("a", ""), "ValueError", "empty separator");
  throwsPy(() => rt.pyStrSplit("a", 1), "TypeError", "must be str or None, not int");
  throwsPy(() => rt.pyStrSplit("a", ",", 1.5), "TypeError", "'float' object cannot be interpreted as an integer");
  // A lone surrogate never matches half of a pair.
  assert.deepEqual(rt.pyStrSplit("😀", "\ud83d"), ["😀"]);
});

test("splitlines, partition, strip", () => {
  assert.deepEqual(rt.pyStrSplitlines("a\r\nb\x0bc\x1cd\u2028e\n"), ["a", "b", "c", "d", "e"]);
  assert.deepEqual(rt.pyStrSplitlines("a\r\nb", { keepends: true }), ["a\r\n", "b"]);
  assert.deepEqual(rt.pyStrSplitlines(""), []);
  assert.deepEqual(rt.pyStrPartition("a=b=c", "="), tup(["a", "=", "b=c"]));
  assert.deepEqual(rt.pyStrRpartition("a=b=c", "="), tup(["a=b", "=", "c"]));
  assert.deepEqual(rt.pyStrPartition("abc", "x"), tup(["abc", "", ""]));
  assert.deepEqual(rt.pyStrRpartition("abc", "x"), tup(["", "", "abc"]));
  assert.equal(rt.pyStrPartition("abc", "x").__pytuple__, true);
  throwsPy(() => rt.pyStrPartition("abc", ""), "ValueError", "empty separator");
  assert.equal(rt.pyStrStrip("\ufeffx "), "\ufeffx");
  assert.equal(rt.pyStrStrip("\u3000\u2028 x\x1f"), "x");
  assert.equal(rt.pyStrLstrip("xxaxx", "x"), "axx");
  assert.equal(rt.pyStrRstrip("😀a😀", "😀"), "😀a");
  throwsPy(() => rt.pyStrStrip("a", 1), "TypeError", "strip arg must be None or str");
  throwsPy(() => rt.pyStrRstrip("a", 1), "TypeError", "rstrip arg must be None or str");
});

test("case mapping follows the Unicode tables", () => {
  const rows = [
    [rt.pyStrTitle, "it's", "It'S"],
    [rt.pyStrTitle, "hello wORLD", "Hello World"],
    [rt.pyStrTitle, "\u01c6a", "\u01c5a"],
    [rt.pyStrTitle, "ßa", "Ssa"],
    [rt.pyStrTitle, "ﬃx", "Ffix"],
    [rt.pyStrCapitalize, "\u01c6a", "\u01c5a"],
    [rt.pyStrCapitalize, "hELLO", "Hello"],
    [rt.pyStrCapitalize, "", ""],
    [rt.pyStrCapitalize, "ΑΣ ΑΣΑ", "Ας ασα"],
    [rt.pyStrSwapcase, "aBc\u01c5", "AbC\u01c5"],
    [rt.pyStrSwapcase, "ß", "SS"],
    [rt.pyStrSwapcase, "ΑΣ", "ας"],
    [rt.pyStrCasefold, "Straße", "strasse"],
    [rt.pyStrCasefold, "\u00b5\ufb03", "\u03bcffi"],
    [rt.pyStrCasefold, "İ", "i\u0307"],
  ];
  for (const [fn, input, want] of rows) assert.equal(fn(input), want, `${fn.name}(${input})`);
});

test("predicates", () => {
  const rows = [
    [rt.pyStrIsupper, ["ABC", "A1", "\u01c5A", "abc", "", "1"], [true, true, false, false, false, false]],
    [rt.pyStrIslower, ["abc", "a1", "ABC", "ǅa"], [true, true, false, false]],
    [rt.pyStrIstitle, ["Hello World", "Hello world", "ǅa", "HEllo", ""], [true, false, true, false, false]],
    [rt.pyStrIsdecimal, ["123", "²", "٣", "½", ""], [true, false, true, false, false]],
    [rt.pyStrIsdigit, ["123", "²", "½"], [true, true, false]],
    [rt.pyStrIsnumeric, ["½", "一", "Ⅻ", "a"], [true, true, true, false]],
    [rt.pyStrIsalpha, ["abcé", "ab1", "", "ǅ"], [true, false, false, true]],
    [rt.pyStrIsalnum, ["ab1", "½a", "a-"], [true, true, false]],
    [rt.pyStrIsascii, ["", "abc\x7f", "é"], [true, true, false]],
    [rt.pyStrIsspace, [" \t\x1c\u3000", "", "\ufeff"], [true, false, false]],
    [rt.pyStrIsidentifier, ["_a1", "1a", "", "é", "a-b"], [true, false, false, true, false]],
    [rt.pyStrIsprintable, ["abc", "", "a\n", "\u00ad", "\u0378", " "], [true, true, false, false, false, true]],
  ];
  for (const [fn, inputs, wants] of rows) {
    inputs.forEach((s, i) => assert.equal(fn(s), wants[i], `${fn.name}(${JSON.stringify(s)})`));
  }
});

test("search: find, rfind, index, rindex, count, startswith, endswith", () => {
  const s = "\u{1d538}x\u{1d538}x";
  assert.equal(rt.pyStrRfind(s, "x"), 3);
  assert.equal(rt.pyFind(s, "x", 2), 3);
  assert.equal(rt.pyFind("abc", "", 3), 3);
  assert.equal(rt.pyFind("abc", "", 4), -1);
  assert.equal(rt.pyStrRfind("abc", "", 1, 2), 2);
  assert.equal(rt.pyFind("abcabc", "c", -2), 5);
  assert.equal(rt.pyFind("abcabc", "bc", 0, 2), -1);
  assert.equal(rt.pyIndex("abc", "c"), 2);
  throwsPy(() => rt.pyIndex("abc", "z"), "ValueError", "substring not found");
  throwsPy(() => rt.pyStrRindex("abc", "z"), "ValueError", "substring not found");
  throwsPy(() => rt.pyFind("abc", 1), "TypeError", "must be str, not int");
  throwsPy(() => rt.pyStrRfind("abc", null), "TypeError", "must be str, not NoneType");
  throwsPy(() => rt.pyFind(5, "a"), "AttributeError", "'int' object has no attribute 'find'");
  assert.equal(rt.pyCount("abc", ""), 4);
  assert.equal(rt.pyCount("aaaa", "aa"), 2);
  assert.equal(rt.pyCount("abc", "", 4), 0);
  assert.equal(rt.pyCount("a😀a😀", "😀", 2), 1);
  throwsPy(() => rt.pyCount("abc", null), "TypeError", "must be str, not NoneType");
  assert.equal(rt.pyStrStartswith("abc", tup(["a", 1])), true);
  throwsPy(() => rt.pyStrStartswith("abc", tup(["x", 1])), "TypeError", "tuple for startswith must only contain str, not int");
  throwsPy(() => rt.pyStrEndswith("abc", ["c"]), "TypeError", "endswith first arg must be str or a tuple of str, not list");
  assert.equal(rt.pyStrEndswith("abc", "b", 0, 2), true);
  assert.equal(rt.pyStrStartswith("abc", "", 4), false);
  assert.equal(rt.pyStrStartswith("a😀b", "b", 2), true);
});

test("join, padding, zfill, expandtabs, replace, prefixes", () => {
  assert.equal(rt.pyStrJoin("-", ["a", "b"]), "a-b");
  assert.equal(rt.pyStrJoin("", "abc"), "abc");
  throwsPy(() => rt.pyStrJoin(",", ["a", 1]), "TypeError", "sequence item 1: expected str instance, int found");
  // Only a value that gives no iterator is join's own error; one raised
  // while walking the items stays as it was raised.
  for (const value of [1, null, 2.5]) throwsPy(() => rt.pyStrJoin("-", value), "TypeError", "can only join an iterable");
  function* halfway() {
    yield "a";
    throw new rt.TypeError("while walking");
  }
  throwsPy(() => rt.pyStrJoin("-", halfway()), "TypeError", "while walking");
  assert.equal(rt.pyStrJoin("-", new Set(["x"])), "x");
  assert.equal(rt.pyStrJoin("+", ["p", "q"][Symbol.iterator]()), "p+q");
  assert.equal(rt.pyStrCenter("a", 4, "*"), "*a**");
  assert.equal(rt.pyStrCenter("ab", 5), "  ab ");
  assert.equal(rt.pyStrCenter("abc", 6, "😀"), "😀abc😀😀");
  throwsPy(() => rt.pyStrCenter("a", 4, "**"), "TypeError", "The fill character must be exactly one character long");
  assert.equal(rt.pyStrLjust("😀", 3, "."), "😀..");
  assert.equal(rt.pyStrRjust("a", 3), "  a");
  assert.equal(rt.pyStrZfill("-42", 6), "-00042");
  assert.equal(rt.pyStrZfill("+", 3), "+00");
  assert.equal(rt.pyStrExpandtabs("a\tb\n\tc"), "a       b\n        c");
  assert.equal(rt.pyStrExpandtabs("a\tb", { tabsize: 4 }), "a   b");
  assert.equal(rt.pyStrExpandtabs("a\tb", 0), "ab");
  assert.equal(rt.pyStrReplace("ab", "", "-", 0), "ab");
  assert.equal(rt.pyStrReplace("ab", "", "-"), "-a-b-");
  assert.equal(rt.pyStrReplace("a😀", "", "-", 2), "-a-😀");
  assert.equal(rt.pyStrReplace("aaa", "a", "b", 2), "bba");
  assert.equal(rt.pyStrReplace("aaa", "a", "b", -1), "bbb");
  throwsPy(() => rt.pyStrReplace("a", 1, "b"), "TypeError", "replace() argument 1 must be str, not int");
  throwsPy(() => rt.pyStrReplace("a", "a", null), "TypeError", "replace() argument 2 must be str, not NoneType");
  assert.equal(rt.pyStrReplaceSmart("a1b2", /\d/g, "#"), "a#b#");
  assert.equal(rt.pyStrReplaceSmart("ab", "a", (m) => m.toUpperCase()), "Ab");
  assert.equal(rt.pyStrReplaceSmart("aa", "a", "b", 1), "ba");
  assert.equal(rt.pyStrRemoveprefix("abc", "ab"), "c");
  assert.equal(rt.pyStrRemovesuffix("abc", ""), "abc");
  throwsPy(() => rt.pyStrRemovesuffix("abc", 1), "TypeError", "removesuffix() argument must be str, not int");
  // Receiver dispatch keeps a host object's own method.
  assert.equal(rt.pyStrTitle({ title: () => "own" }), "own");
  throwsPy(() => rt.pyStrTitle(5), "AttributeError", "'int' object has no attribute 'title'");
});

test("translate and maketrans", () => {
  assert.equal(rt.pyStrTranslate("abc", new Map([[97, null]])), "bc");
  assert.equal(rt.pyStrTranslate("", null), "");
  throwsPy(() => rt.pyStrTranslate("a", null), "TypeError", "'NoneType' object is not subscriptable");
  const t = rt.pyStrMaketrans(null, "ab", "xy", "c");
  assert.equal(rt.pyStrTranslate("abcd", t), "xyd");
  assert.equal(rt.pyStrTranslate("ab", rt.pyStrMaketrans(null, new Map([["a", "1"], [98, 0x1f600n]]))), "1😀");
  assert.equal(rt.pyStrTranslate("ab", new Map([[97n, true]])), "\u0001b");
  assert.equal(rt.pyStrTranslate("\u0000\u0002a", "xyz"), "xza");
  throwsPy(() => rt.pyStrTranslate("a", new Map([[97, 0x110000]])), "ValueError", "character mapping must be in range(0x110000)");
  throwsPy(() => rt.pyStrTranslate("a", new Map([[97, 1.5]])), "TypeError", "character mapping must return integer, None or str");
  throwsPy(() => rt.pyStrMaketrans(null, "ab", "x"), "ValueError", "the first two maketrans arguments must have equal length");
  throwsPy(() => rt.pyStrMaketrans(null, [1]), "TypeError", "if you give only one argument to maketrans it must be a dict");
  throwsPy(() => rt.pyStrMaketrans(null, { ab: 1 }), "ValueError", "string keys in translate table must be of length 1");
  throwsPy(() => rt.pyStrMaketrans(null, new Map([[null, 1]])), "TypeError", "keys in translate table must be strings or integers");
  throwsPy(() => rt.pyStrMaketrans(null, "a", 1), "TypeError", "maketrans arguments must be strings");
  const lookupTable = instanceWith({ __getitem__: (c) => { if (c === 97) return "A"; throw Object.assign(new Error(), { name: "KeyError" }); } });
  assert.equal(rt.pyStrTranslate("ab", lookupTable), "Ab");
});

test("encode", () => {
  assert.deepEqual([...rt.pyStrEncode("é")], [0xc3, 0xa9]);
  assert.deepEqual([...rt.pyStrEncode("😀", "UTF_8")], [0xf0, 0x9f, 0x98, 0x80]);
  assert.deepEqual([...rt.pyStrEncode("é", "latin-1")], [0xe9]);
  assert.deepEqual([...rt.pyStrEncode("aé", { encoding: "ascii", errors: "replace" })], [0x61, 0x3f]);
  assert.deepEqual([...rt.pyStrEncode("aé", "ascii", { errors: "ignore" })], [0x61]);
  const cases = [
    [["é", "ascii"], "UnicodeEncodeError", "'ascii' codec can't encode character '\\xe9' in position 0: ordinal not in range(128)"],
    [["aéé", "ascii"], "UnicodeEncodeError", "'ascii' codec can't encode characters in position 1-2: ordinal not in range(128)"],
    [["\u{1f600}", "latin1"], "UnicodeEncodeError", "'latin-1' codec can't encode character '\\U0001f600' in position 0: ordinal not in range(256)"],
    [["a\ud800"], "UnicodeEncodeError", "'utf-8' codec can't encode character '\\ud800' in position 1: surrogates not allowed"],
    [["a", "cp1252"], "LookupError", "unknown encoding: cp1252"],
    [["é", "ascii", "bogus"], "LookupError", "unknown error handler name 'bogus'"],
    [["a", 1], "TypeError", "encode() argument 'encoding' must be str, not int"],
    [["a", "utf-8", null], "TypeError", "encode() argument 'errors' must be str, not None"],
  ];
  for (const [args, name, msg] of cases) throwsPy(() => rt.pyStrEncode(...args), name, msg);
  assert.deepEqual([...rt.pyStrEncode("a", "ascii", "bogus")], [0x61]);
  // Another receiver's own encode() is called (json.JSONEncoder has one).
  assert.equal(rt.pyStrEncode({ encode: (x) => `<${x}>` }, 5), "<5>");
  throwsPy(() => rt.pyStrEncode(3), "AttributeError", "'int' object has no attribute 'encode'");
});
