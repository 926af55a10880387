// The `re` module against CPython 3.11; rows marked as deviations are where
// the platform's RegExp engine or the template errors differ on purpose.
import test from "node:test";
import assert from "node:assert/strict";
import { differential, importPkg, rt } from "./lib/harness.mjs";

globalThis.__nvRe = await importPkg("src/stdlib/re.js");
const re = globalThis.__nvRe;
const setup = "return { re: globalThis.__nvRe };";

differential("re: search, match and fullmatch", {
  jsSetup: setup,
  pySetup: "import re",
  rows: [
    ["re.search('(?P<y>\\\\d{4})', 'in 2024').group('y')", "re.search(r'(?P<y>\\d{4})', 'in 2024').group('y')"],
    ["re.search('(?P<y>\\\\d{4})', 'in 2024').span('y')", "re.search(r'(?P<y>\\d{4})', 'in 2024').span('y')"],
    ["re.search('(?P<y>\\\\d{4})', 'in 2024')", "re.search(r'(?P<y>\\d{4})', 'in 2024')"],
    ["re.search('z', 'abc')", "re.search('z', 'abc')"],
    ["re.match('a|b', 'xb')", "re.match('a|b', 'xb')"],
    ["re.match('b|a', 'ab')", "re.match('b|a', 'ab')"],
    ["re.fullmatch('a|ab', 'ab')", "re.fullmatch('a|ab', 'ab')"],
    ["re.fullmatch('a', 'ab')", "re.fullmatch('a', 'ab')"],
    ["re.fullmatch('a$', 'a\\n', re.M)", "re.fullmatch('a$', 'a\\n', re.M)"],
    ["re.search('A.B', 'xa\\nb', { flags: re.I | re.S }).group()", "re.search('A.B', 'xa\\nb', flags=re.I | re.S).group()"],
    ["re.search('^b', 'a\\nb', re.M + re.I).start()", "re.search('^b', 'a\\nb', re.M + re.I).start()"],
    ["re.search('(?P<q>[\\'\"]).*?(?P=q)', 'say \"hi\" now').group()",
      "re.search('(?P<q>[\\'\"]).*?(?P=q)', 'say \"hi\" now').group()"],
    ["re.search('[(?P<]+', 'x(?P<').group()", "re.search('[(?P<]+', 'x(?P<').group()"],
    ["re.search(re.compile('b'), 'abc').span()", "re.search(re.compile('b'), 'abc').span()"],
    ["re.search('a', 5)", "re.search('a', 5)"],
    ["pyTuple(re.search('\\\\Aa', 'ba'), re.search('a\\\\Z', 'a\\n'), re.search('\\\\A(a|b)+\\\\Z', 'abba').group())",
      "(re.search(r'\\Aa', 'ba'), re.search(r'a\\Z', 'a\\n'), re.search(r'\\A(a|b)+\\Z', 'abba').group())"],
    ["pyTuple(re.findall('(?i)ab', 'AB ab'), re.search('(?s)a.b', 'a\\nb').group(), re.compile('(?m)^x').flags)",
      "(re.findall('(?i)ab', 'AB ab'), re.search('(?s)a.b', 'a\\nb').group(), re.compile('(?m)^x').flags)"],
  ],
});

differential("re: Match groups, spans and errors", {
  jsSetup: setup,
  pySetup: "import re\nm = re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa')",
  rows: [
    ["((m) => pyTuple(m.group(), m.group(0), m.group(1), m.group('a'), m.group(2)))(re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa'))",
      "(m.group(), m.group(0), m.group(1), m.group('a'), m.group(2))"],
    ["re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa').group(1, 'b', 0)", "m.group(1, 'b', 0)"],
    ["re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa').groups()", "m.groups()"],
    ["re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa').groups('-')", "m.groups('-')"],
    ["re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa').groups({ default: 0 })", "m.groups(default=0)"],
    ["re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa').groupdict()", "m.groupdict()"],
    ["re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa').groupdict('')", "m.groupdict('')"],
    ["((m) => pyTuple(m.start(), m.end(), m.start(1), m.end('a'), m.span(2), m.span(3)))(re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa'))",
      "(m.start(), m.end(), m.start(1), m.end('a'), m.span(2), m.span(3))"],
    ["re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa').group(4)", "m.group(4)"],
    ["re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa').group(-1)", "m.group(-1)"],
    ["re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa').group('zz')", "m.group('zz')"],
    ["re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa').span(9)", "m.span(9)"],
    ["((m) => pyTuple(m.string, m.pos, m.endpos, m.re))(re.search('(?P<a>a)(?P<b>b)?(c)?', 'xa'))",
      "(m.string, m.pos, m.endpos, m.re)"],
    ["re.search('(x)|(?<n>y)(z)', 'yz').span(3)", "re.search('(x)|(?P<n>y)(z)', 'yz').span(3)"],
    ["re.search('(?<=a)(?<n>b)', 'ab').span('n')", "re.search('(?<=a)(?P<n>b)', 'ab').span('n')"],
  ],
});

differential("re: findall, finditer and split", {
  jsSetup: setup,
  pySetup: "import re",
  rows: [
    ["re.findall('(a)(b)?', 'a ab')", "re.findall('(a)(b)?', 'a ab')"],
    ["re.findall('x*', 'ab')", "re.findall('x*', 'ab')"],
    ["re.findall('\\\\d+', 'a1b22c333')", "re.findall(r'\\d+', 'a1b22c333')"],
    ["re.findall('(\\\\w)=(\\\\d)?', 'a=1 b= c=3')", "re.findall(r'(\\w)=(\\d)?', 'a=1 b= c=3')"],
    ["re.findall('k(\\\\d)?', 'k1 k')", "re.findall(r'k(\\d)?', 'k1 k')"],
    ["re.findall('', 'ab')", "re.findall('', 'ab')"],
    ["re.findall('A', 'aA', { flags: re.IGNORECASE })", "re.findall('A', 'aA', flags=re.IGNORECASE)"],
    ["[...re.finditer('\\\\d', 'a1b2')]", "list(re.finditer(r'\\d', 'a1b2'))"],
    ["[...re.finditer('x*', 'axb')].map((m) => m.span())", "[m.span() for m in re.finditer('x*', 'axb')]"],
    ["re.split(',', 'a,b,c', { maxsplit: 1 })", "re.split(',', 'a,b,c', maxsplit=1)"],
    ["re.split(',', 'a,b,c', 1)", "re.split(',', 'a,b,c', 1)"],
    ["re.split(',', 'a,b,c', -1)", "re.split(',', 'a,b,c', -1)"],
    ["re.split('\\\\s+', ' a  b ')", "re.split(r'\\s+', ' a  b ')"],
    ["re.split('(,)|;', 'a,b;c')", "re.split('(,)|;', 'a,b;c')"],
    ["re.split('(,)', 'a,b,c', { maxsplit: 1 })", "re.split('(,)', 'a,b,c', maxsplit=1)"],
    ["re.split('x*', 'ab')", "re.split('x*', 'ab')"],
    ["re.split('B', 'abc', { flags: re.I })", "re.split('B', 'abc', flags=re.I)"],
  ],
});

differential("re: sub, subn and templates", {
  jsSetup: setup,
  pySetup: "import re",
  rows: [
    ["re.sub('(\\\\w+) (\\\\w+)', '\\\\2 \\\\1', 'hello world')", "re.sub(r'(\\w+) (\\w+)', r'\\2 \\1', 'hello world')"],
    ["re.sub('(\\\\w+) (\\\\w+)', '\\\\g<2> \\\\g<1>', 'hello world')", "re.sub(r'(\\w+) (\\w+)', r'\\g<2> \\g<1>', 'hello world')"],
    ["re.sub('(?P<w>\\\\w)', '[\\\\g<w>\\\\g<0>]', 'ab')", "re.sub(r'(?P<w>\\w)', r'[\\g<w>\\g<0>]', 'ab')"],
    ["re.subn('a', 'b', 'aaa', { count: 2 })", "re.subn('a', 'b', 'aaa', count=2)"],
    ["re.subn('a', 'b', 'aaa', 1)", "re.subn('a', 'b', 'aaa', 1)"],
    ["re.subn('z', 'b', 'aaa')", "re.subn('z', 'b', 'aaa')"],
    ["re.sub('a', 'b', 'A', { flags: re.I })", "re.sub('a', 'b', 'A', flags=re.I)"],
    ["re.sub('a', 'b', 'AaA', 1, re.I)", "re.sub('a', 'b', 'AaA', 1, re.I)"],
    ["re.sub('x*', '-', 'abxd')", "re.sub('x*', '-', 'abxd')"],
    ["re.sub('a', '\\\\0\\\\01\\\\101\\\\n\\\\t\\\\\\\\$&', 'a')", "re.sub('a', r'\\0\\01\\101\\n\\t\\\\$&', 'a')"],
    ["re.sub('a', '\\\\.\\\\-', 'a')", "re.sub('a', r'\\.\\-', 'a')"],
    ["re.sub('(a)|b', '[\\\\1]', 'ab')", "re.sub('(a)|b', r'[\\1]', 'ab')"],
    ["re.sub('\\\\d', (m) => pyMul(m.group(), 2), 'a1b2')", "re.sub(r'\\d', lambda m: m.group() * 2, 'a1b2')"],
    ["re.sub('\\\\d', (m) => pyAdd(pyInt(m.group()), 1), 'a1b9')", "re.sub(r'\\d', lambda m: str(int(m.group()) + 1), 'a1b9')"],
    ["re.compile('o').sub('0', 'foo', { count: 1 })", "re.compile('o').sub('0', 'foo', count=1)"],
    ["re.compile('o').subn('0', 'foo')", "re.compile('o').subn('0', 'foo')"],
  ],
});

differential("re: compile and escape", {
  jsSetup: setup,
  pySetup: "import re",
  rows: [
    ["re.compile('ab')", "re.compile('ab')"],
    ["re.compile(\"it's\")", "re.compile(\"it's\")"],
    ["re.compile('a', re.I | re.M)", "re.compile('a', re.I | re.M)"],
    ["re.compile('a', { flags: re.S })", "re.compile('a', flags=re.S)"],
    ["pyTuple(re.compile('a').flags, re.compile('a', re.I).flags, re.compile('(a)(?P<b>b)').groups)",
      "(re.compile('a').flags, re.compile('a', re.I).flags, re.compile('(a)(?P<b>b)').groups)"],
    ["pyTuple(re.IGNORECASE, re.MULTILINE, re.DOTALL, re.I, re.M, re.S)",
      "tuple(int(f) for f in (re.IGNORECASE, re.MULTILINE, re.DOTALL, re.I, re.M, re.S))"],
    ["re.compile('x').pattern", "re.compile('x').pattern"],
    ["((p) => re.compile(p) === p)(re.compile('x'))", "(lambda p: re.compile(p) is p)(re.compile('x'))"],
    ["((p) => pyTuple(p.search('xay').span(), p.match('xay'), p.fullmatch('a').group(), p.findall('aXa'), p.split('bab')))(re.compile('a'))",
      "(lambda p: (p.search('xay').span(), p.match('xay'), p.fullmatch('a').group(), p.findall('aXa'), p.split('bab')))(re.compile('a'))"],
    ["re.escape('a-b c#~&.*+?^$\\\\{}()|[]_9')", "re.escape('a-b c#~&.*+?^$\\\\{}()|[]_9')"],
    ["re.search(re.escape('1+1=2?'), 'is 1+1=2?').span()", "re.search(re.escape('1+1=2?'), 'is 1+1=2?').span()"],
  ],
});

differential("re: deliberate differences", {
  jsSetup: setup,
  pySetup: "import re",
  rows: [
    // The replacement-template errors carry their own wording and no
    // position; they are raised when the replacement is applied.
    { js: "re.sub('(a)', '\\\\2', 'a')", py: "re.sub('(a)', r'\\2', 'a')", deviation: "template error wording",
      expect: ["error", "invalid group reference 2"] },
    { js: "re.sub('(a)', '\\\\g<x>', 'a')", py: "re.sub('(a)', r'\\g<x>', 'a')", deviation: "error class",
      expect: ["error", "unknown group name 'x'"] },
    { js: "re.sub('a', '\\\\g', 'a')", py: "re.sub('a', r'\\g', 'a')", deviation: "template error wording",
      expect: ["error", "missing < in replacement template"] },
    { js: "re.sub('a', '\\\\g<x', 'a')", py: "re.sub('a', r'\\g<x', 'a')", deviation: "template error wording",
      expect: ["error", "missing >, unterminated name in replacement template"] },
    { js: "re.sub('a', '\\\\g<>', 'a')", py: "re.sub('a', r'\\g<>', 'a')", deviation: "template error wording",
      expect: ["error", "missing group name in replacement template"] },
    // Python lets a non-empty match start where an empty one ended.
    { js: "re.findall('|a', 'a')", py: "re.findall('|a', 'a')", deviation: "empty-match stepping", expect: "['', '']" },
    // Flags are plain ints: they print as numbers.
    { js: "re.I | re.M", py: "re.I | re.M", deviation: "flags are ints", expect: "10" },
    // Positions count UTF-16 code units.
    { js: "re.search('b', '\\u{1F600}b').start()", py: "re.search('b', '\\U0001F600b').start()",
      deviation: "UTF-16 offsets", expect: "2" },
  ],
});

test("re: template errors and bad escapes", () => {
  for (const [repl, message] of [
    ["\\q", "bad escape \\q at position 0"],
    ["ab\\Z", "bad escape \\Z at position 2"],
  ]) {
    assert.throws(() => re.sub("a", repl, "a"), (e) => e.name === "error" && e.message === message);
  }
  // A template that references a missing group is not checked while
  // nothing matches.
  assert.equal(re.sub("(a)", "\\2", "zzz"), "zzz");
  // A caught template error is an Exception to the program.
  assert.equal(rt.__pyExcMatch(captured(() => re.sub("a", "\\q", "a")), rt.Exception), true);
  assert.equal(rt.__pyExcMatch(captured(() => re.search("(a)", "a").group(5)), rt.IndexError), true);
});

test("re: a platform RegExp and str flags are accepted", () => {
  assert.equal(re.search(/B+/i, "abbc").group(), "bb");
  assert.equal(re.search(/(x)?(b)/, "ab").span(2).join(","), "1,2");
  assert.equal(re.sub("A", "-", "aA", { flags: "i" }), "--");
  assert.equal(re.compile("a", re.GLOBAL)._regex.global, true);
  assert.deepEqual(re.findall("a", "aXa", re.GLOBAL), ["a", "a"]);
});

test("re: the pattern cache hands back one Pattern per text and flags", () => {
  const a = re.compile("c+d");
  assert.equal(re.compile("c+d"), a);
  assert.notEqual(re.compile("c+d", re.I), a);
  // Interleaved scans over one cached pattern keep their own positions.
  const it1 = re.finditer("\\d", "1 2 3");
  const it2 = re.finditer("\\d", "4 5");
  assert.deepEqual([it1.next().value.group(), it2.next().value.group(), it1.next().value.group(), it2.next().value.group()],
    ["1", "4", "2", "5"]);
});

function captured(fn) {
  try {
    fn();
  } catch (e) {
    return e;
  }
  assert.fail("no exception");
}
