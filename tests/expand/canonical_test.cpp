// The canonical printer: exact texts for the forms where a printer goes
// wrong (precedence, quoting, number spelling, markers the grammar needs),
// layout variants printing equal, the two failures, golden modules, the
// fixed point over every source of the repository, and deep trees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/thread.h"
#include "expand/canonical.h"
#include "parser/parser.h"

namespace norva {
namespace {

// Opened in binary mode so that bytes such as `\r\n` reach the parser unchanged. A file that
// cannot be opened gives an empty string instead of an error, so a caller that must tell a missing
// file from an empty one has to check that it exists first.
std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The canonical text, or a failure naming the errors.
std::string canon_ok(std::string_view source) {
  // The result is a variant holding either the text or the errors, and `get_if` gives null when it
  // holds the text.
  CanonicalResult r = canonicalize(source);
  if (const auto* errors = std::get_if<std::vector<ParseError>>(&r)) {
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with the
    // empty string returned below. The two `substr` calls cap the message at 600 bytes of errors
    // and 300 of source, which matters for the generated sources of the deep test.
    ADD_FAILURE() << "canonicalize failed: " << debug_string(*errors).substr(0, 600) << "\n"
                  << source.substr(0, 300);
    return {};
  }
  // `std::move` makes `std::get` yield an rvalue, so the string is moved out of the variant and
  // not copied; `r` is not used afterwards.
  return std::get<std::string>(std::move(r));
}

// Runs `body` on a thread with a stack of 512 << 20 bytes, that is 512 MiB. Callers capture their
// locals by reference and read them right after the call, so this relies on `run_thread` returning
// only once `body` has finished. An ASSERT inside `body` leaves just the body, and the code after
// this call still runs.
void on_big_stack(const std::function<void()>& body) {
  const Status started = run_thread("canon-test", std::size_t{512} << 20, body);
  ASSERT_TRUE(started.ok()) << started.error().message();
}

// One row of the table below. Both pointers refer to string literals, so nothing is owned, and a
// NUL byte inside a literal would end the text early.
struct Case {
  const char* source;
  const char* expected;
};

// The expected texts are compared byte for byte, so they fix the spelling as well as the meaning.
// Parentheses stay only where the printer needs them: `a - (b - c)` keeps its pair, while `(a - b)
// - c` becomes `a - b - c`. A number is printed from its value, so `0x1F` gives 31 and `1e3` gives
// 1000.0, but `1e999`, too large for a double, must come back as `1e999`. An f-string uses double
// quotes until its text or a field contains one, then `'''`.
TEST(Canonical, PrintsTheOneSpelling) {
  // A new row needs a source that parses, because a parse error is reported as a failure of that
  // row. Some rows expect more than new spacing: `f(k=1, *a)` comes out as `f(*a, k=1)`, and the
  // sequence pattern `(a, *_)` as `[a, *_]`.
  const Case cases[] = {
      // layout, comments, blank lines
      {"", ""},
      {"# only a comment\n\n   \n", ""},
      {"x=1\n\n# c\ny  =  2", "x = 1\ny = 2\n"},
      {"def f():\n  def g():\n\t  return 1\n  return g\nz=f", "def f():\n    def g():\n        return 1\n    return g\nz = f\n"},
      {"if a:\n pass\nelif b:\n pass\nelse:\n pass\n", "if a:\n    pass\nelif b:\n    pass\nelse:\n    pass\n"},
      {"try:\n a\nexcept E as e:\n b\nexcept:\n c\nelse:\n d\nfinally:\n e\n",
       "try:\n    a\nexcept E as e:\n    b\nexcept:\n    c\nelse:\n    d\nfinally:\n    e\n"},
      {"while x: break\nelse: pass\n", "while x:\n    break\nelse:\n    pass\n"},
      {"for k,v in items: continue\n", "for (k, v) in items:\n    continue\n"},
      {"async def f():\n async for x in y: pass\n async with a as b, c: await d\n",
       "async def f():\n    async for x in y:\n        pass\n    async with a as b, c:\n        await d\n"},
      {"@dec\n@mod.dec(1)\nclass A(B, C): pass\nclass D: x: int = 1\n",
       "@dec\n@mod.dec(1)\nclass A(B, C):\n    pass\nclass D:\n    x: int = 1\n"},
      // statements
      {"a=b=1\n(a,b)=c\nx+=1\nx//=2\nx<<=3\nx**=y\n", "a = b = 1\n(a, b) = c\nx += 1\nx //= 2\nx <<= 3\nx **= y\n"},
      {"from ..pkg import a,b  as c\nfrom . import x\nimport os.path as p, sys\nfrom m import *\n",
       "from ..pkg import a, b as c\nfrom . import x\nimport os.path as p, sys\nfrom m import *\n"},
      {"import './side.css'\n", "import \"./side.css\"\n"},
      {"raise\nraise E\nraise E from c\nassert x\nassert x, 'm'\n",
       "raise\nraise E\nraise E from c\nassert x\nassert x, \"m\"\n"},
      {"def f():\n global a,b\n nonlocal c\n del a, b[0]\n return\n",
       "def f():\n    global a, b\n    nonlocal c\n    del a, b[0]\n    return\n"},
      {"def f(a, b: int=1, *args, c, d=2, **kw) -> str: pass\n",
       "def f(a, b: int=1, *args, c, d=2, **kw) -> str:\n    pass\n"},
      // the `/` and bare `*` markers change how arguments bind, so they stay
      {"def f(a, /, b, *, c): pass\n", "def f(a, /, b, *, c):\n    pass\n"},
      {"def f(a, b, /): pass\nx = lambda *a, k: k\n", "def f(a, b, /):\n    pass\nx = lambda *a, k: k\n"},
      // match
      {"match p:\n case Point(x, _) | [1, *rest] if x > 0: pass\n",
       "match p:\n    case Point(x, _) | [1, *rest] if x > 0:\n        pass\n"},
      {"match p:\n case {'k': (a, *_)} as m: pass\n case -1 | Color.RED | None: pass\n",
       "match p:\n    case {\"k\": [a, *_]} as m:\n        pass\n    case -1 | Color.RED | None:\n        pass\n"},
      // numbers
      {"x = 1.0, 1., 1.00, 1e3, 0x1F, 1_000, 0o17, 0b11, 2j, 1.5j, 0.1\n",
       "x = (1.0, 1.0, 1.0, 1000.0, 31, 1000, 15, 3, 2j, 1.5j, 0.1)\n"},
      {"x = 1e22\ny = 1e-7\nz = 1e999\n", "x = 10000000000000000000000.0\ny = 0.0000001\nz = 1e999\n"},
      // strings and bytes
      {"x = 'a\"b' + \"it's\"\n", "x = \"a\\\"b\" + \"it's\"\n"},
      {"x = '\\x01\\t\\x7f\\\\é😀'\n", "x = \"\\x01\\t\\x7f\\\\é😀\"\n"},
      {"x = 'a' 'b' \"c\"\n", "x = \"abc\"\n"},
      {"x = b\"\\x00'a\\xff\\\"\"\n", "x = b'\\x00\\'a\\xff\"'\n"},
      // f-strings
      {"x = f'{a}{{b}}'\n", "x = f\"{a}{{b}}\"\n"},
      {"x = f\"it's {a}\"\n", "x = f\"it's {a}\"\n"},
      {"x = f'say \"{a}\"'\n", "x = f'''say \\\"{a}\\\"'''\n"},
      {"x = f'{d[\"k\"]}'\n", "x = f'''{d[\"k\"]}'''\n"},
      // a quote before the closing `'''` would end the string early
      {"x = f'\"{a}\\''\n", "x = f'''\\\"{a}\\''''\n"},
      // a field opening with a brace, and fields with a top-level colon
      {"x = f'{ {1: 2} }'\n", "x = f\"{ {1: 2}}\"\n"},
      {"x = f'{(y := 1)}{(lambda: 0)}'\n", "x = f\"{(y := 1)}{(lambda : 0)}\"\n"},
      // precedence
      {"x = a - (b - c)\ny = (a - b) - c\n", "x = a - (b - c)\ny = a - b - c\n"},
      {"x = a ** (b ** c)\ny = (a ** b) ** c\nz = -(a ** b)\nw = (-a) ** b\nv = a ** -b\n",
       "x = a ** b ** c\ny = (a ** b) ** c\nz = -a ** b\nw = (-a) ** b\nv = a ** (-b)\n"},
      {"x = not (a == b)\ny = (not a) == b\nz = not (a and b)\n", "x = not a == b\ny = (not a) == b\nz = not (a and b)\n"},
      {"x = (a ?? b) or c\ny = a ?? (b or c)\n", "x = (a ?? b) or c\ny = a ?? b or c\n"},
      {"x = (b if c else d) |> f\ny = (lambda x: x) |> f\nz = a |> f |> g\nw = a |> (f |> g)\n",
       "x = (b if c else d) |> f\ny = (lambda x: x) |> f\nz = a |> f |> g\nw = a |> (f |> g)\n"},
      {"async def f():\n x = (await y) ** 2\n z = await (a + b)\n",
       "async def f():\n    x = (await y) ** 2\n    z = await (a + b)\n"},
      {"x = (a + b).c\ny = (-x)(1)\nz = (b'x').hex()\nw = (a).b\n", "x = (a + b).c\ny = (-x)(1)\nz = (b'x').hex()\nw = a.b\n"},
      {"x = (1,)\ny = ()\nf(x, *a, k=1, **kw)\n", "x = (1,)\ny = ()\nf(x, *a, k=1, **kw)\n"},
      {"x = lambda: 0\n", "x = lambda : 0\n"},
      {"x = (a < b) == c\ny = a < (b < c)\nz = a < b < c\n", "x = (a < b) == c\ny = a < (b < c)\nz = a < b < c\n"},
      {"x = (a if b else c) if d else e\ny = a if b else (c if d else e)\n",
       "x = (a if b else c) if d else e\ny = a if b else c if d else e\n"},
      {"x = (lambda: 1) if c else d\ny = lambda: (z := 1)\n", "x = (lambda : 1) if c else d\ny = lambda : (z := 1)\n"},
      {"x = [a for a in (b if c else d) if (e if f else g)]\n", "x = [a for a in (b if c else d) if (e if f else g)]\n"},
      {"x = a if (b ?? c) else d\n", "x = a if (b ?? c) else d\n"},
      // postfix forms
      {"x = (1).real\ny = 1.5.real\nz = (1)(2)\n", "x = (1).real\ny = 1.5.real\nz = 1(2)\n"},
      {"x = a?.b?.(1)?.[2]\n", "x = a?.b?.(1)?.[2]\n"},
      {"x = a[1, 2]\ny = a[(1, 2)]\nz = a[1:2, ::3]\nw = a[::2, ]\nv = a[:]\n",
       "x = a[(1, 2)]\ny = a[(1, 2)]\nz = a[1:2, ::3]\nw = a[::2,]\nv = a[:]\n"},
      {"f(k=1, *a)\nf(x for x in y)\n", "f(*a, k=1)\nf((x for x in y))\n"},
      // displays and comprehensions
      {"x = {**a, 'k': [*b]}\ny = {k: v for (k, v) in d.items() if k if v}\nz = {a for a in b for c in a}\n",
       "x = {**a, \"k\": [*b]}\ny = {k: v for (k, v) in d.items() if k if v}\nz = {a for a in b for c in a}\n"},
      {"async def f():\n return [x async for x in y]\n", "async def f():\n    return [x async for x in y]\n"},
      {"def g():\n x = yield\n y = yield a, b\n yield from c\n", "def g():\n    x = yield\n    y = yield (a, b)\n    yield from c\n"},
      {"print(y := f(x))\nx = ...\n", "print(y := f(x))\nx = ...\n"},
  };
  for (const Case& c : cases) {
    // Names the row in any failure below, including the one raised inside `canon_ok`, which would
    // otherwise point only at the helper.
    SCOPED_TRACE(c.source);
    // EXPECT and not ASSERT, so one wrong row does not hide the rows after it.
    EXPECT_EQ(canon_ok(c.source), c.expected);
  }
}

// Each group: texts that differ only in what the canonical form forgets.
TEST(Canonical, VariantsPrintEqual) {
  // Within a group the texts must parse to the same tree: `"\x61"` is the letter `a`, `10e-1` is
  // 1.0, and `'a' ''` joins to `'a'`. A text with another value or structure belongs in the
  // inequality checks after the loop.
  const std::vector<std::vector<std::string>> groups = {
      {"x = 1\n", "x=1", "x = (1)  # one\n", "\n\nx =\\\n 1\n", "x = 0x1\n", "x = 1\r\n"},
      {"s = 'a'\n", "s = \"a\"\n", "s = '''a'''\n", "s = 'a' ''\n", "s = \"\\x61\"\n"},
      {"y = a + b * c\n", "y = a + (b * c)\n", "y = (a + (b * c))\n", "y = a+b*c\n"},
      {"if x:\n    f(1, k=2)\n", "if (x):\n\tf(\n\t  1,\n\t  k = 2,\n\t)\n", "if x: f(1,k=2)\n"},
      {"def f(a=1.0):\n    pass\n", "def f( a = 1. ) :\n  pass  # nothing\n", "def f(a=10e-1): pass\n"},
      {"t = (1, 2)\n", "t = 1, 2\n", "t = (1, 2,)\n"},
  };
  for (const auto& group : groups) {
    // The first text of a group is the reference for the others. If it failed to print, the
    // reference would be empty and could equal another failed variant, but `canon_ok` has already
    // failed the test by then.
    const std::string first = canon_ok(group.front());
    for (const std::string& variant : group) {
      SCOPED_TRACE(variant);
      EXPECT_EQ(canon_ok(variant), first);
    }
  }
  // Different trees stay different.
  EXPECT_NE(canon_ok("x = a - (b - c)\n"), canon_ok("x = a - b - c\n"));
  // Python compares 1 and 1.0 as equal, yet one is an int and the other a float, so the canonical
  // text must keep them apart.
  EXPECT_NE(canon_ok("x = 1\n"), canon_ok("x = 1.0\n"));
  // The bare `*` makes `b` keyword-only, so dropping it would change which calls are valid.
  EXPECT_NE(canon_ok("def f(a, *, b): pass\n"), canon_ok("def f(a, b): pass\n"));
}

TEST(Canonical, UnrepresentableFStringFailsOverTheWholeText) {
  // The first f-string has only a double quote in its text and can be printed inside `'''`. The
  // second has both `'''` and a double quote, so neither delimiter fits. Exactly one error is
  // therefore expected.
  const std::string source = "x = 1\ny = f'''\"{a}''' + f\"''' \\\" {b}\"\n";
  CanonicalResult r = canonicalize(source);
  // The kind of result is asserted first, since `std::get` throws when the variant holds the other
  // alternative.
  ASSERT_TRUE(std::holds_alternative<std::vector<ParseError>>(r));
  const auto& errors = std::get<std::vector<ParseError>>(r);
  // Has to be an ASSERT, because the checks below index `errors[0]`, which is out of bounds for an
  // empty vector.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message,
            "cannot canonicalize: an f-string contains both a double quote and a triple-single-quote "
            "(''') and has no valid .nv representation");
  // The span runs over the whole source and does not point at the f-string on the second line.
  EXPECT_EQ(errors[0].span, (Span{0, source.size()}));
  EXPECT_EQ(errors[0].notes,
            std::vector<std::string>{"rewrite the f-string to avoid mixing \" and ''' in its literal/expression text"});
}

TEST(Canonical, SyntaxErrorsAreTheParsersOwn) {
  // The bad f-string would fail too; the parser's errors come first.
  const std::string source = "x = f\"''' \\\"\"\ny = (\n";
  CanonicalResult r = canonicalize(source);
  ASSERT_TRUE(std::holds_alternative<std::vector<ParseError>>(r));
  // The same text goes straight through the parser, and the two error lists must compare equal as
  // a whole, so `canonicalize` may not add, drop or reword an entry.
  const ParseResult parsed = parse(source);
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(std::get<std::vector<ParseError>>(r), parsed.errors());
}

// Golden modules: tests/golden/canonical/<name>.nv prints as <name>.out.
// tools/update-golden.sh expand rewrites the .out files.
TEST(CanonicalGolden, ModulesPrintAsRecorded) {
  const std::filesystem::path dir = std::filesystem::path(NORVA_SOURCE_DIR) / "tests/golden/canonical";
  // `getenv` gives null when the variable is unset, so the pointer is tested below before a string
  // is built from it. Only the exact value `1` turns on rewriting.
  const char* update = std::getenv("NORVA_UPDATE_GOLDEN");
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // The `.out` files lie in the same folder and are skipped here.
    if (entry.path().extension() != ".nv") continue;
    ++seen;
    SCOPED_TRACE(entry.path().string());
    const std::string actual = canon_ok(read_all(entry.path()));
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".out");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back below.
    if (update != nullptr && std::string(update) == "1") std::ofstream(expected, std::ios::binary) << actual;
    // Without this check a missing `.out` file would read as an empty string and show up as a
    // confusing text difference.
    ASSERT_TRUE(std::filesystem::exists(expected)) << "run tools/update-golden.sh expand";
    EXPECT_EQ(actual, read_all(expected));
  }
  // Guards against a pass in which the loop found no modules and so compared nothing.
  EXPECT_GE(seen, 3);
}

// Every parsable source of the repository: its canonical text parses and is
// its own canonical text.
TEST(CanonicalCorpus, CanonicalTextIsAFixedPoint) {
  const std::filesystem::path root(NORVA_SOURCE_DIR);
  int seen = 0;
  on_big_stack([&] {
    for (const char* folder : {"tests", "examples"}) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".nv") continue;
        const std::string source = read_all(entry.path());
        CanonicalResult first = canonicalize(source);
        // Such a source is skipped without a failure, so the count taken below is what notices a
        // printer that rejects everything.
        if (!std::holds_alternative<std::string>(first)) continue;  // error fixtures
        ++seen;
        SCOPED_TRACE(entry.path().string());
        const std::string& text = std::get<std::string>(first);
        CanonicalResult second = canonicalize(text);
        // The streamed message calls `std::get` for the errors, which would throw on a good
        // result, but gtest evaluates it only when the assertion fails. A failure here leaves the
        // lambda and ends the walk over both folders.
        ASSERT_TRUE(std::holds_alternative<std::string>(second))
            << debug_string(std::get<std::vector<ParseError>>(second)) << "\n" << text;
        EXPECT_EQ(std::get<std::string>(second), text);
      }
    }
  });
  // Only sources that printed were counted, so this fails if `canonicalize` starts to refuse most
  // of them.
  EXPECT_GE(seen, 100);
}

// Long chains and deep nesting: printed on the compiler's big stack without
// a crash, and the text reads back to itself.
TEST(CanonicalDeep, LongChainsAndDeepNestingPrint) {
  on_big_stack([] {
    // `a + a + a` groups to the left as `(a + a) + a`, so each link makes the tree one level
    // deeper, and the three chains built with this count reach a depth of about 100000.
    const std::size_t n = 100000;
    std::string sum = "x = a";
    std::string attrs = "y = x";
    std::string calls = "z = f";
    std::string pows = "w = a";
    for (std::size_t i = 0; i < n; ++i) {
      sum += " + a";
      attrs += ".b";
      calls += "(1)";
    }
    // `**` groups to the right, so its chain counts against the nesting limit.
    for (std::size_t i = 0; i < 990; ++i) pows += " ** a";
    std::string nested = "v = " + std::string(990, '(') + "a" + std::string(990, ')') + "\n";
    std::string lists = "u = " + std::string(990, '[') + std::string(990, ']') + "\n";
    std::string blocks;
    // Level i is indented by i spaces, the smallest step that opens a new block. The canonical
    // text uses four spaces per level, so the innermost `pass` moves from 400 spaces to 1600.
    for (std::size_t i = 0; i < 400; ++i) blocks += std::string(i, ' ') + "if a:\n";
    blocks += std::string(400, ' ') + "pass\n";
    // The four chains get their final newline here; the other three sources already end in one.
    for (const std::string& source : {sum + "\n", attrs + "\n", calls + "\n", pows + "\n", nested, lists, blocks}) {
      const std::string text = canon_ok(source);
      // A failed `canon_ok` gives an empty string, and the canonical text of an empty source is
      // empty too, so the comparison below would hold for a failure.
      ASSERT_FALSE(text.empty());
      // Compared without printing: the texts are megabytes long.
      EXPECT_TRUE(canon_ok(text) == text) << "not a fixed point: " << source.substr(0, 100);
    }
    // All 990 pairs of parentheses only group, so none of them survives.
    EXPECT_EQ(canon_ok(nested), "v = a\n");
    // Brackets build lists and must all stay, so here the expected text is the source itself.
    EXPECT_EQ(canon_ok(lists), "u = " + std::string(990, '[') + std::string(990, ']') + "\n");
  });
}

}  // namespace
}  // namespace norva
