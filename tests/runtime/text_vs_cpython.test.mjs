// String methods and formatting, row by row against CPython 3.11. The
// sample texts use only characters whose Unicode data has not changed since
// Unicode 14 (CPython 3.11's version), so the run-time's Unicode 16.0.0
// tables must agree with CPython on every row.
import { differential } from "./lib/harness.mjs";

// [JavaScript literal, Python literal] of each sample text.
const TEXTS = [
  ["''", "''"],
  ["'hello wORLD'", "'hello wORLD'"],
  ["\"it's o'neil\"", "\"it's o'neil\""],
  ["'Straße ǅemal ǆ ǈ'", "'Straße ǅemal ǆ ǈ'"],
  ["'ΑΣ ΟΔΟΣ σοφός'", "'ΑΣ ΟΔΟΣ σοφός'"],
  ["'İstanbul ıi'", "'İstanbul ıi'"],
  ["'ﬃ ﬆ ŉ ǰ'", "'ﬃ ﬆ ŉ ǰ'"],
  ["'Ⅻ ⅻ ① ½ ² ٣ ৩ 一二'", "'Ⅻ ⅻ ① ½ ² ٣ ৩ 一二'"],
  ["'ǅ Ǆ ǆ ᾈ ᾀ'", "'ǅ Ǆ ǆ ᾈ ᾀ'"],
  ["'აბგ ႠႡ'", "'აბგ ႠႡ'"],
  ["' \\t\\u00a0x\\u3000y\\u2028\\x1c'", "' \\t\\u00a0x\\u3000y\\u2028\\x1c'"],
  ["'\\ufeffa b\\u200b'", "'\\ufeffa b\\u200b'"],
  ["'a\\u{1F600}b\\u{1D538}c'", "'a\\U0001F600b\\U0001D538c'"],
  ["'123'", "'123'"],
  ["'١٢٣'", "'١٢٣'"],
  ["'x_1é'", "'x_1é'"],
  ["'1abc'", "'1abc'"],
  ["'Hello World'", "'Hello World'"],
  ["'µ ÿ ſ K Å'", "'µ ÿ ſ K Å'"],
  ["'a\\u0300 \\u00ad'", "'a\\u0300 \\u00ad'"],
];

const UNARY = [
  ["pyStrTitle", "title"], ["pyStrCapitalize", "capitalize"], ["pyStrSwapcase", "swapcase"],
  ["pyStrCasefold", "casefold"], ["pyStrIsupper", "isupper"], ["pyStrIslower", "islower"],
  ["pyStrIstitle", "istitle"], ["pyStrIsdecimal", "isdecimal"], ["pyStrIsdigit", "isdigit"],
  ["pyStrIsnumeric", "isnumeric"], ["pyStrIsalpha", "isalpha"], ["pyStrIsalnum", "isalnum"],
  ["pyStrIsascii", "isascii"], ["pyStrIsspace", "isspace"], ["pyStrIsidentifier", "isidentifier"],
  ["pyStrIsprintable", "isprintable"], ["pyStrSplit", "split"], ["pyStrRsplit", "rsplit"],
  ["pyStrStrip", "strip"], ["pyStrSplitlines", "splitlines"], ["pyLen", "len"],
];

const unaryRows = [];
for (const [js, py] of TEXTS) {
  for (const [fn, meth] of UNARY) {
    unaryRows.push(meth === "len" ? [`pyLen(${js})`, `len(${py})`] : [`${fn}(${js})`, `${py}.${meth}()`]);
  }
}

differential("str methods over non-ASCII text", { rows: unaryRows });

// Every single code point below U+0800, except the two whose case mapping
// Unicode 16 added (U+019B, U+0264), through the case and class methods.
// Results are compared as code-point lists, so unassigned code points need
// no printable form.
const CP_METHODS = ["title", "swapcase", "casefold", "isalnum", "isprintable", "isidentifier", "isspace", "isupper", "islower"];
const CP_HELPERS = ["pyStrTitle", "pyStrSwapcase", "pyStrCasefold", "pyStrIsalnum", "pyStrIsprintable",
  "pyStrIsidentifier", "pyStrIsspace", "pyStrIsupper", "pyStrIslower"];
const cpRows = [];
for (let c = 0; c < 0x800; c += 1) {
  if (c === 0x19b || c === 0x264 || (c >= 0xd800 && c <= 0xdfff)) continue;
  const lit = `'\\u${c.toString(16).padStart(4, "0")}'`;
  cpRows.push([`[${CP_HELPERS.map((f) => `cps(${f}(${lit}))`).join(", ")}]`,
    `[${CP_METHODS.map((m) => `cps(${lit}.${m}())`).join(", ")}]`]);
}

differential("case and class methods over every code point below U+0800", {
  jsSetup: `return { cps: (v) => (typeof v === "string" ? [...v].map((c) => c.codePointAt(0)) : v) };`,
  pySetup: "def cps(v):\n    return [ord(c) for c in v] if isinstance(v, str) else v",
  rows: cpRows,
});

// The class methods answer ASCII text from a table and the rest from the
// Unicode sets: every ASCII character, texts that mix both, astral digits
// and letters, and lone or paired surrogates must answer as CPython does.
const CLASS_METHODS = [["pyStrIsdecimal", "isdecimal"], ["pyStrIsdigit", "isdigit"], ["pyStrIsnumeric", "isnumeric"],
  ["pyStrIsalpha", "isalpha"], ["pyStrIsalnum", "isalnum"], ["pyStrIsspace", "isspace"]];
const CLASS_TEXTS = [
  ["'12\\u0663'", "'12\\u0663'"],
  ["'abc\\u00e9'", "'abc\\u00e9'"],
  ["'\\u00e9abc'", "'\\u00e9abc'"],
  ["'a1_'", "'a1_'"],
  ["'7\\u{1D7D9}'", "'7\\U0001D7D9'"],
  ["'\\u{1D538}x'", "'\\U0001D538x'"],
  ["'\\u{1F600}'", "'\\U0001F600'"],
  ["'a\\ud835'", "'a\\ud835'"],
  ["'\\udc00a'", "'\\udc00a'"],
  ["'1\\udfd9\\ud835'", "'1\\udfd9\\ud835'"],
  ["' \\u2028\\t\\x1f'", "' \\u2028\\t\\x1f'"],
  ["'\\u216b\\u00bd'", "'\\u216b\\u00bd'"],
  ["'x' + ' '", "'x' + ' '"],
];
const classRows = [];
for (const [fn, meth] of CLASS_METHODS) {
  classRows.push([`ascii((s) => ${fn}(s))`, `ascii(lambda s: s.${meth}())`]);
  for (const [js, py] of CLASS_TEXTS) classRows.push([`${fn}(${js})`, `(${py}).${meth}()`]);
}

differential("class methods over ASCII, mixed and astral text", {
  jsSetup: `return { ascii: (f) => Array.from({ length: 128 }, (_, c) => c).filter((c) => f(String.fromCharCode(c))) };`,
  pySetup: "def ascii(f):\n    return [c for c in range(128) if f(chr(c))]",
  rows: classRows,
});

// A str read at an int index counts code points, in short texts and in the
// long ones whose code points are kept between reads; a big int, a bool and
// a whole float take the general path. (A float or str index keeps the
// wording the subscript tests record.)
differential("str read at an index", {
  jsSetup: `return { long: (tail) => "x".repeat(70) + tail };`,
  pySetup: "def long(tail):\n    return 'x' * 70 + tail",
  rows: [
    ["pyGetItem('abc', 1)", "'abc'[1]"],
    ["pyGetItem('abc', -1)", "'abc'[-1]"],
    ["pyGetItem('abc', -3)", "'abc'[-3]"],
    ["pyGetItem('abc', 3)", "'abc'[3]"],
    ["pyGetItem('abc', -4)", "'abc'[-4]"],
    ["pyGetItem('', 0)", "''[0]"],
    ["pyGetItem('a\\u{1F600}b', 1)", "'a\\U0001F600b'[1]"],
    ["pyGetItem('a\\u{1F600}b', 2)", "'a\\U0001F600b'[2]"],
    ["pyGetItem('a\\u{1F600}b', -1)", "'a\\U0001F600b'[-1]"],
    ["pyGetItem('a\\u{1F600}b', 3)", "'a\\U0001F600b'[3]"],
    ["pyGetItem('a\\ud835', 1)", "'a\\ud835'[1]"],
    ["pyGetItem(long('\\u{1F600}z'), 71)", "long('\\U0001F600z')[71]"],
    ["pyGetItem(long('\\u{1F600}z'), 72)", "long('\\U0001F600z')[72]"],
    ["[pyGetItem(long('ab'), 71), pyGetItem(long('\\u{1F600}c'), 71), pyGetItem(long('ab'), 71)]",
      "[long('ab')[71], long('\\U0001F600c')[71], long('ab')[71]]"],
    ["pyGetItem('abc', 2n)", "'abc'[2]"],
    ["pyGetItem('abc', -(2n ** 60n))", "'abc'[-2 ** 60]"],
    ["pyGetItem('abc', true)", "'abc'[True]"],
    ["pyGetItem('abc', new PyFloat(1))", "'abc'[1.0]"],
  ],
});

// split with no limit and join of long lists take their own paths: white
// space beyond ASCII, separators with astral characters or lone surrogates,
// and joins past the length where they work in runs.
differential("split without a limit and long joins", {
  jsSetup: `return { words: (n) => Array.from({ length: n }, (_, i) => "w" + (i % 97)) };`,
  pySetup: "def words(n):\n    return ['w' + str(i % 97) for i in range(n)]",
  rows: [
    ["pyStrSplit('')", "''.split()"],
    ["pyStrSplit('', ',')", "''.split(',')"],
    ["pyStrSplit(' \\t\\n')", "' \\t\\n'.split()"],
    ["pyStrSplit('a\\x1cb\\x1dc\\x1ed\\x1ff\\x85g\\xa0h\\u1680i\\u2000j\\u200ak\\u2028l\\u2029m\\u202fn\\u205fo\\u3000p')",
      "'a\\x1cb\\x1dc\\x1ed\\x1ff\\x85g\\xa0h\\u1680i\\u2000j\\u200ak\\u2028l\\u2029m\\u202fn\\u205fo\\u3000p'.split()"],
    ["pyStrSplit('a\\u200bb\\ufeffc\\x7fd\\x00e \\u{1F600} \\u{1D538}x ')", "'a\\u200bb\\ufeffc\\x7fd\\x00e \\U0001F600 \\U0001D538x '.split()"],
    ["pyStrSplit('a--b----c--', '--')", "'a--b----c--'.split('--')"],
    ["pyStrSplit('a\\u{1F600}b\\u{1F600}', '\\u{1F600}')", "'a\\U0001F600b\\U0001F600'.split('\\U0001F600')"],
    ["pyStrSplit('\\u{1F600}x\\u{1F600}', '\\ud83d')", "'\\U0001F600x\\U0001F600'.split('\\ud83d')"],
    ["pyStrSplit('\\u{1F600}x\\u{1F600}', '\\ude00x')", "'\\U0001F600x\\U0001F600'.split('\\ude00x')"],
    ["pyStrSplit('a\\ud83db\\ud83d', '\\ud83d')", "'a\\ud83db\\ud83d'.split('\\ud83d')"],
    ["pyStrSplit('x\\u00e9y\\u00e9', '\\u00e9')", "'x\\u00e9y\\u00e9'.split('\\u00e9')"],
    ["pyStrSplit('a b', null)", "'a b'.split(None)"],
    ["pyStrSplit('a b', undefined, -1)", "'a b'.split(maxsplit=-1)"],
    ["pyLen(pyStrJoin(' ', words(30000)))", "len(' '.join(words(30000)))"],
    ["pyStrJoin('', words(20000)) === words(20000).join('')", "''.join(words(20000)) == ''.join(words(20000))"],
    ["pyStrSplit(pyStrJoin('\\u{1F600} ', words(20000))).length", "len('\\U0001F600 '.join(words(20000)).split())"],
    ["pyStrSplit(pyStrJoin(', ', words(16385)), ', ')", "', '.join(words(16385)).split(', ')"],
    ["pyStrJoin(',', [...words(9000), 5, 'b'])", "','.join(words(9000) + [5, 'b'])"],
    ["pyStrJoin('-', pyTuple(...words(8193)))", "'-'.join(tuple(words(8193)))"],
  ],
});

// The word loop of `for w in s.split()`: words read one at a time between
// __pyWordStart and __pyWordEnd, as the compiler's loop steps.
differential("words of split() read one at a time", {
  jsSetup: `return { words: (s) => {
    const out = [];
    for (let i = __pyWordStart(s, 0), j = 0; i < s.length; i = __pyWordStart(s, j + 1)) {
      j = __pyWordEnd(s, i + 1);
      out.push(s.slice(i, j));
    }
    return out;
  } };`,
  pySetup: "def words(s):\n    return s.split()",
  rows: [
    ["words('')", "words('')"],
    ["words(' \\t\\n\\r\\x0b\\x0c ')", "words(' \\t\\n\\r\\x0b\\x0c ')"],
    ["words('one')", "words('one')"],
    ["words('  two  words  ')", "words('  two  words  ')"],
    ["words('a\\x1cb\\x1dc\\x1ed\\x1ff\\x85g\\xa0h\\u1680i\\u2000j\\u200ak\\u2028l\\u2029m\\u202fn\\u205fo\\u3000p')",
      "words('a\\x1cb\\x1dc\\x1ed\\x1ff\\x85g\\xa0h\\u1680i\\u2000j\\u200ak\\u2028l\\u2029m\\u202fn\\u205fo\\u3000p')"],
    ["words('a\\u200bb\\ufeffc\\x7fd\\x00e \\u{1F600} \\u{1D538}x ')", "words('a\\u200bb\\ufeffc\\x7fd\\x00e \\U0001F600 \\U0001D538x ')"],
    ["words('\\u{1F600}\\u3000\\u{1F600}x\\u2029')", "words('\\U0001F600\\u3000\\U0001F600x\\u2029')"],
  ],
});

differential("str methods with arguments", {
  jsSetup: `return { t: pyTuple };`,
  rows: [
    ["pyStrSplit('  a b  ', null, 0)", "'  a b  '.split(None, 0)"],
    ["pyStrRsplit('  a b  ', null, 0)", "'  a b  '.rsplit(None, 0)"],
    ["pyStrSplit(' a  b c ', null, 1)", "' a  b c '.split(None, 1)"],
    ["pyStrRsplit(' a  b c ', null, 1)", "' a  b c '.rsplit(None, 1)"],
    ["pyStrSplit('a,b,c', { maxsplit: 1, sep: ',' })", "'a,b,c'.split(maxsplit=1, sep=',')"],
    ["pyStrRsplit('a,b,,c', ',', 2)", "'a,b,,c'.rsplit(',', 2)"],
    ["pyStrSplit('a,b', '')", "'a,b'.split('')"],
    ["pyStrSplit('a,b', 1)", "'a,b'.split(1)"],
    ["pyStrSplitlines('a\\r\\nb\\rc\\x0bd\\x85e\\n', { keepends: true })", "'a\\r\\nb\\rc\\x0bd\\x85e\\n'.splitlines(keepends=True)"],
    ["pyStrPartition('a=b=c', '=')", "'a=b=c'.partition('=')"],
    ["pyStrRpartition('a=b=c', '=')", "'a=b=c'.rpartition('=')"],
    ["pyStrPartition('abc', '')", "'abc'.partition('')"],
    ["pyStrStrip('xxaxx', 'x')", "'xxaxx'.strip('x')"],
    ["pyStrLstrip('\\u{1F600}a\\u{1F600}', '\\u{1F600}')", "'\\U0001F600a\\U0001F600'.lstrip('\\U0001F600')"],
    ["pyStrStrip('a', 1)", "'a'.strip(1)"],
    // Printable ASCII at both ends, and the white space just outside it.
    ["pyStrStrip('!a~')", "'!a~'.strip()"],
    ["pyStrStrip('\\x1fa b\\x1c')", "'\\x1fa b\\x1c'.strip()"],
    ["pyStrStrip('a\\x85')", "'a\\x85'.strip()"],
    ["pyStrStrip('\\x7fa\\x7f')", "'\\x7fa\\x7f'.strip()"],
    ["pyStrStrip('\\u3000\\u{1F600} b\\u{1F600}\\u2029')", "'\\u3000\\U0001F600 b\\U0001F600\\u2029'.strip()"],
    ["pyLen(pyStrStrip(' ' + '\\u{1F600}'.repeat(200000) + 'a '))", "len((' ' + '\\U0001F600' * 200000 + 'a ').strip())"],
    ["pyStrCenter('a', 4, '*')", "'a'.center(4, '*')"],
    ["pyStrCenter('ab', 5)", "'ab'.center(5)"],
    ["pyStrCenter('abc', 8, 'é')", "'abc'.center(8, 'é')"],
    ["pyStrCenter('a', 4, '**')", "'a'.center(4, '**')"],
    ["pyStrLjust('\\u{1F600}', 3, '.')", "'\\U0001F600'.ljust(3, '.')"],
    ["pyStrRjust('a', 3)", "'a'.rjust(3)"],
    ["pyStrZfill('-42', 6)", "'-42'.zfill(6)"],
    ["pyStrZfill('+', 3)", "'+'.zfill(3)"],
    ["pyStrExpandtabs('a\\tbc\\td\\n\\te', { tabsize: 4 })", "'a\\tbc\\td\\n\\te'.expandtabs(tabsize=4)"],
    ["pyStrExpandtabs('a\\tb', 0)", "'a\\tb'.expandtabs(0)"],
    ["pyStrReplace('ab', '', '-', 0)", "'ab'.replace('', '-', 0)"],
    ["pyStrReplace('ab', '', '-')", "'ab'.replace('', '-')"],
    ["pyStrReplace('a\\u{1F600}', '', '-', 2)", "'a\\U0001F600'.replace('', '-', 2)"],
    ["pyStrReplace('aaa', 'a', 'b', 2)", "'aaa'.replace('a', 'b', 2)"],
    ["pyStrReplace('a', 1, 'b')", "'a'.replace(1, 'b')"],
    ["pyStrRfind('\\u{1D538}x\\u{1D538}x', 'x')", "'\\U0001D538x\\U0001D538x'.rfind('x')"],
    ["pyFind('\\u{1D538}x\\u{1D538}x', 'x', 2)", "'\\U0001D538x\\U0001D538x'.find('x', 2)"],
    ["pyFind('abc', '', 3)", "'abc'.find('', 3)"],
    ["pyFind('abc', '', 4)", "'abc'.find('', 4)"],
    ["pyStrRfind('abc', '', 1, 2)", "'abc'.rfind('', 1, 2)"],
    ["pyFind('abcabc', 'c', -2)", "'abcabc'.find('c', -2)"],
    ["pyFind('abc', 1)", "'abc'.find(1)"],
    ["pyStrRindex('abc', 2.5)", "'abc'.rindex(2.5)"],
    ["pyIndex('abc', 'z')", "'abc'.index('z')"],
    ["pyStrRindex('abcb', 'b')", "'abcb'.rindex('b')"],
    ["pyCount('abc', '')", "'abc'.count('')"],
    ["pyCount('aaaa', 'aa')", "'aaaa'.count('aa')"],
    ["pyCount('abc', '', 4)", "'abc'.count('', 4)"],
    ["pyCount('a\\u{1F600}a\\u{1F600}', '\\u{1F600}', 2)", "'a\\U0001F600a\\U0001F600'.count('\\U0001F600', 2)"],
    ["pyCount('abc', null)", "'abc'.count(None)"],
    ["pyCount('text', 1)", "'text'.count(1)"],
    ["pyStrStartswith('abc', t('a', 1))", "'abc'.startswith(('a', 1))"],
    ["pyStrStartswith('abc', t('x', 1))", "'abc'.startswith(('x', 1))"],
    ["pyStrEndswith('abc', ['c'])", "'abc'.endswith(['c'])"],
    ["pyStrEndswith('abc', 'b', 0, 2)", "'abc'.endswith('b', 0, 2)"],
    ["pyStrStartswith('abc', '', 4)", "'abc'.startswith('', 4)"],
    ["pyStrJoin(', ', ['a', 'b'])", "', '.join(['a', 'b'])"],
    ["pyStrJoin(',', ['a', 1])", "','.join(['a', 1])"],
    ["pyStrRemoveprefix('abc', 'ab')", "'abc'.removeprefix('ab')"],
    ["pyStrRemovesuffix('abc', 1)", "'abc'.removesuffix(1)"],
    ["pyStrTranslate('abc', pyStrMaketrans(null, 'ab', 'xy', 'c'))", "'abc'.translate(str.maketrans('ab', 'xy', 'c'))"],
    ["pyStrTranslate('abc', new Map([[97, null]]))", "'abc'.translate({97: None})"],
    ["pyStrTranslate('a', new Map([[97, 0x110000]]))", "'a'.translate({97: 0x110000})"],
    ["pyStrTranslate('a', new Map([[97, 1.5]]))", "'a'.translate({97: 1.5})"],
    ["pyStrMaketrans(null, 'ab', 'x')", "str.maketrans('ab', 'x')"],
    ["pyStrMaketrans(null, { ab: 1 })", "str.maketrans({'ab': 1})"],
    ["pyStrEncode('é')", "'é'.encode()"],
    ["pyStrEncode('é', 'ascii')", "'é'.encode('ascii')"],
    ["pyStrEncode('aéé', 'ascii')", "'aéé'.encode('ascii')"],
    ["pyStrEncode('aé', 'ascii', 'replace')", "'aé'.encode('ascii', 'replace')"],
    ["pyStrEncode('aé', { encoding: 'latin_1' })", "'aé'.encode(encoding='latin_1')"],
    ["pyStrEncode('\\u{1F600}', 'latin-1')", "'\\U0001F600'.encode('latin-1')"],
    ["pyStrEncode('a\\ud800', 'utf-8')", "'a\\ud800'.encode('utf-8')"],
    { js: "pyStrEncode('a', 'cp1252')", py: "'a'.encode('cp1252')", deviation: "only utf-8, ascii and latin-1 are known", expect: ["LookupError", "unknown encoding: cp1252"] },
    ["pyStrEncode('é', 'ascii', 'bogus')", "'é'.encode('ascii', 'bogus')"],
  ],
});

// A grid of values and specs through format().
const VALUES = [
  ["0", "0"], ["7", "7"], ["-15", "-15"], ["1234567", "1234567"], ["2n ** 70n", "2 ** 70"],
  ["true", "True"], ["__pyF(0)", "0.0"], ["__pyF(-0)", "-0.0"], ["1.625", "1.625"], ["2.675", "2.675"],
  ["-0.04", "-0.04"], ["1234.5678", "1234.5678"], ["1e-7", "1e-07"], ["__pyF(1e22)", "1e22"],
  ["NaN", "float('nan')"], ["-Infinity", "float('-inf')"], ["9.9999", "9.9999"], ["0.5", "0.5"],
];
const SPECS = [
  "", "10", "<10", "^10", "*>10", "=+10", "+", " ", "010", ",", "_", "015,", "#x", "#o", "#b", "X",
  "c", "d", "n", "e", ".2e", ".0e", "#.0e", "E", "f", ".2f", ".0f", "#.0f", "F", "g", ".3g", "#.3g",
  "G", "%", ".1%", ".3", ".1", "z.1f", "+.3f", "010.2f", ",.2f", "_.3f", "s", "x,", "=12,", "0=12,",
  ">012,", "<012_", "x=12,", "0<9",
];
const fmtRows = [];
for (const [js, py] of VALUES) for (const spec of SPECS) fmtRows.push([`pyFormat(${js}, '${spec}')`, `format(${py}, '${spec}')`]);

differential("format() over every spec family", { rows: fmtRows });

differential("format specs of strings and bad specs", {
  rows: [
    ["pyFormat('abc', '^7')", "format('abc', '^7')"],
    ["pyFormat('abcdef', '.2')", "format('abcdef', '.2')"],
    ["pyFormat('a\\u{1F600}b', '.2')", "format('a\\U0001F600b', '.2')"],
    ["pyFormat('x', ',')", "format('x', ',')"],
    ["pyFormat('x', 'd')", "format('x', 'd')"],
    ["pyFormat('x', '+')", "format('x', '+')"],
    ["pyFormat('x', ' ')", "format('x', ' ')"],
    ["pyFormat('x', '=5')", "format('x', '=5')"],
    ["pyFormat('x', '#')", "format('x', '#')"],
    ["pyFormat('x', 'z')", "format('x', 'z')"],
    ["pyFormat(5, 'z')", "format(5, 'z')"],
    ["pyFormat(5, '.2')", "format(5, '.2')"],
    ["pyFormat(5, 'z.0')", "format(5, 'z.0')"],
    ["pyFormat(5, '+c')", "format(5, '+c')"],
    ["pyFormat(0x110000, 'c')", "format(0x110000, 'c')"],
    ["pyFormat(1.5, 'd')", "format(1.5, 'd')"],
    ["pyFormat(1, '.')", "format(1, '.')"],
    ["pyFormat(1, ',_')", "format(1, ',_')"],
    ["pyFormat(1, 'xx')", "format(1, 'xx')"],
    ["pyFormat(1, 'k')", "format(1, 'k')"],
    ["pyFormat(1, '99999999999999999999')", "format(1, '99999999999999999999')"],
    ["pyFormat([1], '8')", "format([1], '8')"],
    ["pyFormat([1], '')", "format([1], '')"],
    ["pyFormat(1, 2)", "format(1, 2)"],
    ["pyFixed(-0, 1)", "format(-0.0, '.1f')"],
    ["pyFixed(1.625, 2)", "format(1.625, '.2f')"],
    ["pyAscii('é\\u{1F600}\\n')", "ascii('é\\U0001F600\\n')"],
  ],
});

differential("str.format and format_map", {
  jsSetup: `return { t: pyTuple };`,
  rows: [
    ["pyStrFormat('{} {}', 1, 'a')", "'{} {}'.format(1, 'a')"],
    ["pyStrFormat('{1}{0}', 'a', 'b')", "'{1}{0}'.format('a', 'b')"],
    ["pyStrFormat('{{}} {0}', 7)", "'{{}} {0}'.format(7)"],
    ["pyStrFormat('{x}-{y}', { x: 1, y: 2 })", "'{x}-{y}'.format(x=1, y=2)"],
    ["pyStrFormat('{0[1]}', [5, 6])", "'{0[1]}'.format([5, 6])"],
    ["pyStrFormat('{:>{}}', 'a', 3)", "'{:>{}}'.format('a', 3)"],
    ["pyStrFormat('{0:{1}}', 3.14159, '.2f')", "'{0:{1}}'.format(3.14159, '.2f')"],
    ["pyStrFormat('{!r:>5}', 'q')", "'{!r:>5}'.format('q')"],
    ["pyStrFormat('{!a}', 'é')", "'{!a}'.format('é')"],
    ["pyStrFormat('{:,}', 1234567)", "'{:,}'.format(1234567)"],
    ["pyStrFormat('{} {}', 1)", "'{} {}'.format(1)"],
    ["pyStrFormat('{0} {}', 1, 2)", "'{0} {}'.format(1, 2)"],
    ["pyStrFormat('{} {0}', 1, 2)", "'{} {0}'.format(1, 2)"],
    ["pyStrFormat('{', 1)", "'{'.format(1)"],
    ["pyStrFormat('}', 1)", "'}'.format(1)"],
    ["pyStrFormat('{!x}', 1)", "'{!x}'.format(1)"],
    ["pyStrFormat('{nope}', {})", "'{nope}'.format()"],
    ["pyStrFormatMap('{a}{b}', new Map([['a', 1], ['b', 2]]))", "'{a}{b}'.format_map({'a': 1, 'b': 2})"],
    ["pyStrFormatMap('{a}', {})", "'{a}'.format_map({})"],
    ["pyStrFormat('{0.real}|{0.imag}|{1.denominator}', 3, 4)", "'{0.real}|{0.imag}|{1.denominator}'.format(3, 4)"],
    ["pyStrFormat('{0.imag}', 2.5)", "'{0.imag}'.format(2.5)"],
    ["pyStrFormat('{0.nope}', 1)", "'{0.nope}'.format(1)"],
    ["pyStrFormat('{0.x}', null)", "'{0.x}'.format(None)"],
    ["pyStrFormat('{0[k]}', new PyDict([['k', 1]]))", "'{0[k]}'.format({'k': 1})"],
    ["pyStrFormat('{0[k]}', {})", "'{0[k]}'.format({})"],
    ["pyStrFormat('{0[3]}', [1])", "'{0[3]}'.format([1])"],
    ["pyStrFormat('{0[0][1]}', [t(1, 2)])", "'{0[0][1]}'.format([(1, 2)])"],
  ],
});

differential("int() and float() read Unicode decimal digits", {
  rows: [
    ["pyInt('\\u0661\\u0662')", "int('\\u0661\\u0662')"],
    ["pyInt(' \\uff17\\uff10 ')", "int(' \\uff17\\uff10 ')"],
    ["pyInt('\\u09e9', 16)", "int('\\u09e9', 16)"],
    ["pyInt('\\u{1d7d9}\\u{1d7e5}\\u{1d7ff}')", "int('\\U0001d7d9\\U0001d7e5\\U0001d7ff')"],
    ["pyInt('\\u00b2')", "int('\\u00b2')"],
    ["pyFloat('-\\u0967.\\u096b')", "float('-\\u0967.\\u096b')"],
    ["pyFloat('\\u0661e\\u0662')", "float('\\u0661e\\u0662')"],
  ],
});

differential("printf-style formatting", {
  jsSetup: `return { t: pyTuple, box: (v) => __pyF(v) };`,
  rows: [
    ["pyStrMod('%5.3d', 7)", "'%5.3d' % 7"],
    ["pyStrMod('%08.3d', -7)", "'%08.3d' % -7"],
    ["pyStrMod('%s %s', t('a', 1))", "'%s %s' % ('a', 1)"],
    ["pyStrMod('%d%%', 50)", "'%d%%' % 50"],
    ["pyStrMod('%-5s|', 'ab')", "'%-5s|' % 'ab'"],
    ["pyStrMod('%.2s', 'abc')", "'%.2s' % 'abc'"],
    ["pyStrMod('%r', 'x')", "'%r' % 'x'"],
    ["pyStrMod('%a', 'é')", "'%a' % 'é'"],
    ["pyStrMod('%x %X %o', t(255, 255, 8))", "'%x %X %o' % (255, 255, 8)"],
    ["pyStrMod('%#x %#o %#X', t(255, 8, 255))", "'%#x %#o %#X' % (255, 8, 255)"],
    ["pyStrMod('%+d % d', t(5, 5))", "'%+d % d' % (5, 5)"],
    ["pyStrMod('%05d', -42)", "'%05d' % -42"],
    ["pyStrMod('%#010.4x', 255)", "'%#010.4x' % 255"],
    ["pyStrMod('%c%c', t(65, 'b'))", "'%c%c' % (65, 'b')"],
    ["pyStrMod('%.2f', 2.675)", "'%.2f' % 2.675"],
    ["pyStrMod('%e', 12345.678)", "'%e' % 12345.678"],
    ["pyStrMod('%g', 0.00001)", "'%g' % 0.00001"],
    ["pyStrMod('%10.4f|', 3.14159)", "'%10.4f|' % 3.14159"],
    ["pyStrMod('%-8.2f|', 1.5)", "'%-8.2f|' % 1.5"],
    ["pyStrMod('%+.1e', box(0))", "'%+.1e' % 0.0"],
    ["pyStrMod('%d', 1e100)", "'%d' % 1e100"],
    ["pyStrMod('%d', 3.99)", "'%d' % 3.99"],
    ["pyStrMod('%i', true)", "'%i' % True"],
    ["pyStrMod('%(a)s-%(b)d', { a: 'x', b: 2 })", "'%(a)s-%(b)d' % {'a': 'x', 'b': 2}"],
    ["pyStrMod('%s', new PyDict([[1, 2]]))", "'%s' % {1: 2}"],
    ["pyStrMod('%*d', t(5, 1))", "'%*d' % (5, 1)"],
    ["pyStrMod('%-*d|', t(3, 1))", "'%-*d|' % (3, 1)"],
    ["pyStrMod('%.*f', t(2, 1.005))", "'%.*f' % (2, 1.005)"],
    ["pyStrMod('%s', t(t(1, 2)))", "'%s' % ((1, 2),)"],
    ["pyStrMod('%s %s', t('a'))", "'%s %s' % ('a',)"],
    ["pyStrMod('%d', 'x')", "'%d' % 'x'"],
    ["pyStrMod('%x', 1.5)", "'%x' % 1.5"],
    ["pyStrMod('%s', t(1, 2))", "'%s' % (1, 2)"],
    ["pyStrMod('%(a)s', 5)", "'%(a)s' % 5"],
    ["pyStrMod('%(a', { a: 1 })", "'%(a' % {'a': 1}"],
    ["pyStrMod('%(b)s', { a: 1 })", "'%(b)s' % {'a': 1}"],
    ["pyStrMod('%', 1)", "'%' % 1"],
    ["pyStrMod('%y', 1)", "'%y' % 1"],
    ["pyStrMod('%c', 0x110000)", "'%c' % 0x110000"],
    ["pyStrMod('%c', 'ab')", "'%c' % 'ab'"],
    ["pyStrMod('%c', 1.5)", "'%c' % 1.5"],
    ["pyStrMod('%d', NaN)", "'%d' % float('nan')"],
    ["pyStrMod('%d', Infinity)", "'%d' % float('inf')"],
    ["pyStrMod('%f', 'x')", "'%f' % 'x'"],
  ],
});

// Seeded random combinations of the format-spec mini-language and of printf flags, to
// reach pairings the hand-written grids above do not.
function prng(seed) {
  let a = seed >>> 0;
  return (n) => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (((t ^ (t >>> 14)) >>> 0) % n);
  };
}
const rnd = prng(20261214);
const pick = (xs) => xs[rnd(xs.length)];
const randomValue = () => {
  switch (rnd(4)) {
    case 0: {
      const v = rnd(2000001) - 1000000;
      return [String(v), String(v)];
    }
    case 1: {
      const x = ((rnd(2000001) - 1000000) / pick([1, 8, 1000, 3])) * 10 ** (rnd(24) - 12);
      return [`__pyF(${x})`, `float(${JSON.stringify(String(x))})`];
    }
    case 2: {
      const b = BigInt(rnd(1000000)) ** 4n * (rnd(2) ? 1n : -1n);
      return [`${b}n`, String(b)];
    }
    default:
      return pick([["true", "True"], ["false", "False"], ["'abc'", "'abc'"]]);
  }
};
const randomSpecRows = [];
for (let i = 0; i < 400; i++) {
  const spec = pick(["", "", "*", "0"]) + pick(["", "<", ">", "^", "="]) + pick(["", "+", "-", " "]) +
    pick(["", "", "z"]) + pick(["", "#"]) + pick(["", "0"]) + pick(["", "5", "13"]) + pick(["", ",", "_"]) +
    pick(["", ".0", ".3", ".12"]) + pick(["", "b", "c", "d", "e", "E", "f", "F", "g", "G", "n", "o", "x", "X", "%", "s"]);
  const [js, py] = randomValue();
  randomSpecRows.push([`pyFormat(${js}, '${spec}')`, `format(${py}, '${spec}')`]);
}
differential("format() over seeded random specs", { rows: randomSpecRows });

const randomModRows = [];
for (let i = 0; i < 300; i++) {
  const conv = pick(["d", "i", "o", "x", "X", "e", "E", "f", "F", "g", "G", "s", "r", "a"]);
  const fmt = "%" + pick(["", "-", "+", " ", "#", "0", "-0", "+0", "#0", " 0"]) + pick(["", "5", "12"]) +
    pick(["", ".", ".0", ".3", ".10"]) + conv;
  const [js, py] = randomValue();
  const numeric = !js.startsWith("'");
  if (!numeric && !"sra".includes(conv)) continue;
  randomModRows.push([`pyStrMod('${fmt}', pyTuple(${js}))`, `'${fmt}' % (${py},)`]);
}
differential("printf-style over seeded random conversions", { rows: randomModRows });
