// Layout tokens: Newline, Indent, Dedent and Eof placement, indentation,
// continuation lines, brackets and multi-line literals.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "lex_test_util.h"
#include "lexer/token_stream.h"

namespace norva {
namespace {

using testing::errors;
using testing::layout;
using testing::spans;

struct LayoutCase {
  const char* name;
  std::string_view text;
  const char* expected;
};

TEST(Layout, SpansOfTheBasicShapes) {
  EXPECT_EQ(spans(""), "Eof 0..0");
  EXPECT_EQ(spans("x"), "Identifier(\"x\") 0..1 Newline 1..1 Eof 1..1");
  EXPECT_EQ(spans("x\n"), "Identifier(\"x\") 0..1 Newline 1..1 Eof 2..2");
  EXPECT_EQ(spans("if a:\n    b\n"),
            "If 0..2 Identifier(\"a\") 3..4 Colon 4..5 Newline 5..5 Indent 6..6 "
            "Identifier(\"b\") 10..11 Newline 11..11 Dedent 12..12 Eof 12..12");
  EXPECT_EQ(spans("  \t if"), "Indent 0..0 If 4..6 Newline 6..6 Dedent 6..6 Eof 6..6");
}

TEST(Layout, Table) {
  const LayoutCase cases[] = {
      {"a tab reaches the next multiple of 8, after a space too",
       "if a:\n \tb\n \tc\n",
       "If Identifier(\"a\") Colon Newline@5 Indent@6 Identifier(\"b\") Newline@9 Identifier(\"c\") Newline@13 "
       "Dedent@14 Eof@14"},
      {"eight spaces then a tab is width 16",
       "a\n        b\n        \tc\n",
       "Identifier(\"a\") Newline@1 Indent@2 Identifier(\"b\") Newline@11 Indent@12 Identifier(\"c\") Newline@22 "
       "Dedent@23 Dedent@23 Eof@23"},
      {"CR LF ends lines like LF; Newline sits on the LF",
       "if a:\r\n    b\r\n",
       "If Identifier(\"a\") Colon Newline@6 Indent@7 Identifier(\"b\") Newline@13 Dedent@14 Eof@14"},
      // CPython's compiler reads a lone CR as a line end (its tokenize
      // module does not, but programs run the compiler's way).
      {"a lone CR ends a line", "a\rb\n", "Identifier(\"a\") Newline@1 Identifier(\"b\") Newline@3 Eof@4"},
      {"CR-only line ends carry the indentation", "if a:\r    b\rc\r",
       "If Identifier(\"a\") Colon Newline@5 Indent@6 Identifier(\"b\") Newline@11 Dedent@12 Identifier(\"c\") "
       "Newline@13 Eof@14"},
      {"CR CR LF is two line ends", "a\r\r\nb\n", "Identifier(\"a\") Newline@1 Identifier(\"b\") Newline@5 Eof@6"},
      {"a comment and a backslash end at a lone CR", "x = \\\r  2 # c\ry\r",
       "Identifier(\"x\") Eq Integer(2) Newline@13 Identifier(\"y\") Newline@15 Eof@16"},
      {"backslash joins lines and the next line is not measured", "x = 1 + \\\n        2\ny\n",
       "Identifier(\"x\") Eq Integer(1) Plus Integer(2) Newline@19 Identifier(\"y\") Newline@21 Eof@22"},
      {"backslash CR LF joins lines too", "x = \\\r\n  2\r\n",
       "Identifier(\"x\") Eq Integer(2) Newline@11 Eof@12"},
      {"continuation carries over blank and comment lines", "x = \\\n\n# c\n    2\ny\n",
       "Identifier(\"x\") Eq Integer(2) Newline@16 Identifier(\"y\") Newline@18 Eof@19"},
      {"brackets suppress layout over many lines", "f(a,\n        b,\n  c)\nd\n",
       "Identifier(\"f\") LParen Identifier(\"a\") Comma Identifier(\"b\") Comma Identifier(\"c\") RParen "
       "Newline@20 Identifier(\"d\") Newline@22 Eof@23"},
      {"a closing bracket without an opener changes nothing", ")\n  x\n",
       "RParen Newline@1 Indent@2 Identifier(\"x\") Newline@5 Dedent@6 Eof@6"},
      {"an unclosed opener suppresses every later layout token", "f(\n  a\nb\n    c\n",
       "Identifier(\"f\") LParen Identifier(\"a\") Identifier(\"b\") Identifier(\"c\") Eof@15"},
      {"comment-only and blank lines change nothing", "if a:\n        # deep\n\n  \t \n    b\n",
       "If Identifier(\"a\") Colon Newline@5 Indent@27 Identifier(\"b\") Newline@32 Dedent@33 Eof@33"},
      {"triple-quoted string over three lines", "s = '''a\n  b\nc''' + t\nu\n",
       "Identifier(\"s\") Eq String_(\"a\\n  b\\nc\") Plus Identifier(\"t\") Newline@21 Identifier(\"u\") "
       "Newline@23 Eof@24"},
      {"single-quoted string over lines is a multi-line literal", "s = 'a\n    b'\nc\n",
       "Identifier(\"s\") Eq String_(\"a\\n    b\") Newline@13 Identifier(\"c\") Newline@15 Eof@16"},
      {"multi-line f-string", "f'''{x}\n  y'''\nz\n",
       "FString(\"{x}\\n  y\") Newline@14 Identifier(\"z\") Newline@16 Eof@17"},
      {"byte order mark at offset 0 is dropped and the line has width 0", "\xEF\xBB\xBFx\n",
       "Identifier(\"x\") Newline@4 Eof@5"},
      {"last line indented: one Dedent per open level at the end", "a:\n  b:\n    c",
       "Identifier(\"a\") Colon Newline@2 Indent@3 Identifier(\"b\") Colon Newline@7 Indent@8 "
       "Identifier(\"c\") Newline@13 Dedent@13 Dedent@13 Eof@13"},
      {"no Newline is added before Eof for a text ending in a comment", "x # c",
       "Identifier(\"x\") Newline@5 Eof@5"},
      {"semicolons stay on the line", "a; b\n", "Identifier(\"a\") Semicolon Identifier(\"b\") Newline@4 Eof@5"},
  };
  for (const LayoutCase& c : cases) {
    const LexOutput out = tokenize(c.text);
    EXPECT_EQ(layout(out), c.expected) << c.name;
    EXPECT_EQ(errors(out), "") << c.name;
  }
}

TEST(Layout, InconsistentDedent) {
  // 0, 8, 4: one Dedent and the error naming the level returned to (0) and
  // the width found (4), spanning the four spaces; the width is not pushed,
  // so a fourth line at 4 opens an Indent.
  const std::string_view text = "a\n        b\n    c\n    d\n";
  const LexOutput out = tokenize(text);
  EXPECT_EQ(layout(out),
            "Identifier(\"a\") Newline@1 Indent@2 Identifier(\"b\") Newline@11 Dedent@12 Identifier(\"c\") "
            "Newline@17 Indent@18 Identifier(\"d\") Newline@23 Dedent@24 Eof@24");
  EXPECT_EQ(errors(out), "Inconsistent indentation \u2014 expected 0 spaces, found 4 @12..16");
}

TEST(Layout, ErrorsComeInSourceOrderThenIndentation) {
  const LexOutput out = tokenize("a\n    b $\n  c ?\n");
  EXPECT_EQ(errors(out),
            "Unexpected character '$' \u2014 not valid in Norvaforge @8..9 | "
            "Unexpected character '?' \u2014 not valid in Norvaforge @14..15 | "
            "Inconsistent indentation \u2014 expected 0 spaces, found 2 @10..12");
}

// Indentation whose blocks depend on the width of a tab is refused, as
// Python refuses it (TabError); the verdicts are CPython 3.11's.
TEST(Layout, TabsAndSpacesMixedInconsistently) {
  const struct {
    std::string_view text;
    bool refused;
  } cases[] = {
      {"if 1:\n\tx = 1\n        y = 2\n", true},                // a tab, then eight spaces
      {"if 1:\n        x = 1\n\ty = 2\n", true},                // eight spaces, then a tab
      {"if 1:\n    x = 1\n    if x:\n\ty = 2\n", true},         // a tab "deeper" than four spaces
      {"if 1:\n\tx = 1\n  \ty = 2\n", true},                   // same width, other characters
      {"if 1:\n\tif 1:\n\t\tx = 1\n        y = 2\n", true},      // dedent to a level written apart
      {"if 1:\n\tx = 1\n\ty = 2\n", false},
      {"if 1:\n  \tx = 1\n  \ty = 2\n", false},
      {"if 1:\n\tif 1:\n\t\tx = 1\n\ty = 2\n", false},
      {"if 1:\n    x = [\n\t1]\n    y = 2\n", false},          // inside brackets indentation is free
      {"x = '''\n\ta\n        b'''\n", false},                  // and inside a literal
  };
  for (const auto& c : cases) {
    const std::string found = errors(tokenize(c.text));
    EXPECT_EQ(found.find("inconsistent use of tabs and spaces in indentation") != std::string::npos, c.refused)
        << ::testing::PrintToString(std::string(c.text)) << " -> " << found;
  }
}

// Python refuses any source holding a NUL byte, in a string or a comment
// too; the first one is reported where it is, among the encoding errors in
// source order.
TEST(Layout, NulBytesAreRefused) {
  using namespace std::string_view_literals;
  EXPECT_EQ(errors(tokenize("x = \"a\0b\"\n"sv)), "source code cannot contain null bytes @6..7");
  EXPECT_EQ(errors(tokenize("# c\0\nx = 1\n"sv)), "source code cannot contain null bytes @3..4");
  // In code too, and however many: the one error stands for them all.
  EXPECT_EQ(errors(tokenize("x = 1\0\0\0\n\0y = 2\n"sv)), "source code cannot contain null bytes @5..6");
  EXPECT_EQ(errors(tokenize(std::string(100000, '\0'))), "source code cannot contain null bytes @0..1");
  const std::string mixed = errors(tokenize("# \xff\n# \0\n# \xfe\n"sv));
  const std::size_t nul = mixed.find("source code cannot contain null bytes @6..7");
  ASSERT_NE(nul, std::string::npos) << mixed;
  EXPECT_NE(mixed.find("@2..3"), std::string::npos) << mixed;
  EXPECT_LT(mixed.find("@2..3"), nul) << mixed;
  EXPECT_GT(mixed.find("@10..11"), nul) << mixed;
}

// Token offsets are 32-bit: a longer text is refused whole with one
// error, before a byte of it is read (the text here is address space
// that is never touched).
TEST(Layout, TextsBeyondTheOffsetRangeAreRefused) {
  const std::size_t size = kMaxTokenizedBytes + 1;
  void* const mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) GTEST_SKIP() << "no address space for the text";
  const LexOutput out = tokenize(std::string_view(static_cast<const char*>(mapped), size));
  munmap(mapped, size);
  EXPECT_EQ(layout(out), "Eof@0");
  EXPECT_EQ(errors(out), "source code longer than 4294967295 bytes is not supported @0..0");
}

// Faults of the naive layout rules that are mended here.
// A reader that takes tokens as it needs them never holds a whole long
// line: a module of one line of a million tokens comes out in pieces of a
// few thousand, and the pieces together are exactly what `tokenize` gives,
// layout tokens and errors included.
TEST(Layout, LongLinesComeOutInPieces) {
  std::string text = "if x:\n    v = [";
  for (int i = 0; i < 300000; ++i) text += i % 1000 == 0 ? "$, " : "1, ";
  text += "2]\nw = 3\n";
  const LexOutput whole = tokenize(text);
  ASSERT_GT(whole.tokens.size(), 590000u);

  TokenStream stream(text);
  std::vector<Token> piece;
  std::vector<Token> all;
  std::size_t largest = 0;
  while (!stream.finished()) {
    piece.clear();
    stream.pull(piece, 1);
    largest = std::max(largest, piece.size());
    all.insert(all.end(), piece.begin(), piece.end());
  }
  EXPECT_LT(largest, 20000u);
  ASSERT_EQ(all.size(), whole.tokens.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    ASSERT_EQ(all[i].kind, whole.tokens[i].kind) << i;
    ASSERT_EQ(all[i].span, whole.tokens[i].span) << i;
  }
  const std::vector<LexError> errors = stream.take_errors();
  ASSERT_EQ(errors.size(), whole.errors.size());
  EXPECT_EQ(errors.size(), 300u);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i].message, whole.errors[i].message);
    EXPECT_EQ(errors[i].span, whole.errors[i].span);
  }
  EXPECT_EQ(layout(whole).substr(0, 24), "If Identifier(\"x\") Colon");
}

TEST(Layout, MendedFaults) {
  const LayoutCase cases[] = {
      // A literal's closing line that starts with "#" is not a comment line:
      // the tokens after the closing quotes must not be dropped.
      {"comment-looking closing line of a string", "s = \"\"\"\n#\"\"\"; launch()\n",
       "Identifier(\"s\") Eq String_(\"\\n#\") Semicolon Identifier(\"launch\") LParen RParen Newline@22 Eof@23"},
      {"blank-looking inner line and closing line", "s = '''\n\n   '''\nx\n",
       "Identifier(\"s\") Eq String_(\"\\n\\n   \") Newline@15 Identifier(\"x\") Newline@17 Eof@18"},
      // Multi-line bytes literals are multi-line literals too.
      {"bytes literal over lines", "x = b'a\n        b'\ny\n",
       "Identifier(\"x\") Eq BytesString(\"a\\n        b\") Newline@18 Identifier(\"y\") Newline@20 Eof@21"},
  };
  for (const LayoutCase& c : cases) {
    const LexOutput out = tokenize(c.text);
    EXPECT_EQ(layout(out), c.expected) << c.name;
    EXPECT_EQ(errors(out), "") << c.name;
  }
  // Backslash + CR LF in a single-quoted literal behaves like backslash + LF:
  // the literal stops before the backslash, which then continues the line.
  for (std::string_view text : {"x = 'a\\\n'\n", "x = 'a\\\r\n'\r\n"}) {
    const LexOutput out = tokenize(text);
    EXPECT_EQ(errors(out).substr(0, 29), "Unexpected character ''a' \u2014") << text;
    // The refusal names what to write instead (Python would read on).
    EXPECT_NE(errors(out).find("write a triple-quoted string"), std::string::npos) << errors(out);
    ASSERT_EQ(out.errors.size(), 2u) << errors(out);
  }
}

// A restarted stream gives exactly what a fresh stream gives, whatever
// the text before it left behind: open blocks, open brackets, a line cut
// by a backslash, a literal over lines, errors, cleaned copies.
TEST(Layout, RestartedStreamMatchesAFreshOne) {
  const std::vector<std::string> texts = {
      "if a:\n    if b:\n        c\n",
      "x = (1,\n",
      "y = 1 + \\\n",
      "s = '''a\nb",
      "a $ b ?\n  c\n d\n",
      "p\rq\r",
      std::string("n = 'a\xff'\nm\0\n", 12),
      "",
      "f(x)[1:2] = 0xffffffffffffffffff + 1.5j\n",
      "if x:\n\tif y:\n        z\n",
      "w = \"\\n\" 'é' name name\n",
  };
  TokenStream restarted{std::string_view()};
  std::vector<Token> reused;
  for (const std::string& text : texts) {
    restarted.restart(text);
    reused.clear();
    restarted.pull(reused, std::numeric_limits<std::size_t>::max());
    const LexOutput fresh = tokenize(text);
    ASSERT_EQ(reused.size(), fresh.tokens.size()) << text;
    for (std::size_t i = 0; i < reused.size(); ++i) {
      EXPECT_EQ(token_debug(reused[i], restarted.payloads()), token_debug(fresh.tokens[i], fresh.payloads))
          << text << " token " << i;
      EXPECT_EQ(reused[i].span, fresh.tokens[i].span) << text << " token " << i;
    }
    const std::vector<LexError> errors = restarted.take_errors();
    ASSERT_EQ(errors.size(), fresh.errors.size()) << text;
    for (std::size_t i = 0; i < errors.size(); ++i) {
      EXPECT_EQ(errors[i].message, fresh.errors[i].message) << text;
      EXPECT_EQ(errors[i].span, fresh.errors[i].span) << text;
    }
  }
}

TEST(Layout, TryTokenizeKeepsOnlyTheFirstError) {
  const TokenizeResult good = try_tokenize("a + b");
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good.tokens.size(), 5u);
  const TokenizeResult bad = try_tokenize("a $ b ?");
  ASSERT_FALSE(bad.ok());
  EXPECT_TRUE(bad.tokens.empty());
  EXPECT_EQ(bad.error->message, "Unexpected character '$' \u2014 not valid in Norvaforge");
  EXPECT_EQ(bad.error->span, (Span{2, 3}));
}

}  // namespace
}  // namespace norva
