// The two text forms of tokens (spelling and debug form) and the float
// formatters behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/float_text.h"
#include "base/int128_text.h"
#include "lexer/token.h"

namespace norva {
namespace {

// Pins the two renderings of a token, token_spelling and token_debug, and the number formatters
// float_display, float_debug and int128_text. Tokens are mostly built by hand here: a token holds
// just a kind, a span and a payload number, so the same TokenPayloads that issued the number must
// be passed when rendering it. The interning test instead runs tokenize() on a large text and
// compares payload numbers across it.
TEST(TokenText, SpellingAndNameOfPayloadFreeKinds) {
  struct Case {
    TokenKind kind;
    const char* spelling;
    // The enumerator's name, which can differ from the spelling: None_ is spelled None, and Plus
    // is spelled +.
    const char* name;
  };
  const Case cases[] = {
      {TokenKind::False, "False", "False"},       {TokenKind::None_, "None", "None_"},
      {TokenKind::True_, "True", "True_"},        {TokenKind::Yield, "yield", "Yield"},
      {TokenKind::Match, "match", "Match"},       {TokenKind::Plus, "+", "Plus"},
      {TokenKind::DoubleSlashEq, "//=", "DoubleSlashEq"},
      {TokenKind::ShiftRightEq, ">>=", "ShiftRightEq"},
      {TokenKind::ColonEq, ":=", "ColonEq"},      {TokenKind::Arrow, "->", "Arrow"},
      {TokenKind::QuestionDot, "?.", "QuestionDot"},
      {TokenKind::QuestionQuestion, "??", "QuestionQuestion"},
      {TokenKind::PipeGt, "|>", "PipeGt"},        {TokenKind::LParen, "(", "LParen"},
      {TokenKind::RBrace, "}", "RBrace"},         {TokenKind::Ellipsis, "...", "Ellipsis"},
      {TokenKind::Comment, "#comment", "Comment"}, {TokenKind::Newline, "NEWLINE", "Newline"},
      {TokenKind::Indent, "INDENT", "Indent"},    {TokenKind::Dedent, "DEDENT", "Dedent"},
      {TokenKind::Eof, "EOF", "Eof"},
  };
  for (const Case& c : cases) {
    // An empty store: for these kinds both texts must come from the kind alone.
    const TokenPayloads none;
    Token t = Token::simple(c.kind, {});
    EXPECT_EQ(token_spelling(t, none), c.spelling) << c.name;
    EXPECT_EQ(token_debug(t, none), c.name);
    EXPECT_EQ(token_kind_name(c.kind), c.name);
  }
}

// Fixes the numbers at chosen points of the enum, so inserting or reordering kinds before them
// fails here. Order matters to the test helpers too: layout() adds an offset to kinds from Newline
// upward.
TEST(TokenText, NumberingTheTokenizerRelies) {
  EXPECT_EQ(static_cast<int>(TokenKind::Match), 35);
  EXPECT_EQ(static_cast<int>(TokenKind::String_), 39);
  EXPECT_EQ(static_cast<int>(TokenKind::Identifier), 42);
  EXPECT_EQ(static_cast<int>(TokenKind::LParen), 82);
  EXPECT_EQ(static_cast<int>(TokenKind::RBrace), 87);
  EXPECT_EQ(static_cast<int>(TokenKind::Comment), 93);
  EXPECT_EQ(static_cast<int>(TokenKind::Eof), 97);
}

TEST(TokenText, PayloadSpellingAndDebugForms) {
  // Filled by the add_ calls while the table below is built, and needed again when the rows are
  // rendered.
  TokenPayloads p;
  struct Case {
    Token token;
    const char* spelling;
    const char* debug;
  };
  // 2^127 - 1, computed unsigned because the shift alone would overflow the signed type.
  const __int128 largest = static_cast<__int128>((static_cast<unsigned __int128>(1) << 127) - 1);
  const Case cases[] = {
      {Token(TokenKind::Integer, {}, p.add_integer(255)), "255", "Integer(255)"},
      // Either side of the largest value the payload holds in itself.
      {Token(TokenKind::Integer, {}, p.add_integer(0x7FFFFFFF)), "2147483647", "Integer(2147483647)"},
      {Token(TokenKind::Integer, {}, p.add_integer(0x80000000)), "2147483648", "Integer(2147483648)"},
      {Token(TokenKind::Integer, {}, p.add_integer(largest)), "170141183460469231731687303715884105727",
       "Integer(170141183460469231731687303715884105727)"},
      {Token(TokenKind::Float, {}, p.add_number(2.0)), "2", "Float(2.0)"},
      {Token(TokenKind::Float, {}, p.add_number(1.0)), "1", "Float(1.0)"},
      {Token(TokenKind::Float, {}, p.add_number(1e3)), "1000", "Float(1000.0)"},
      {Token(TokenKind::Float, {}, p.add_number(2.5e-3)), "0.0025", "Float(0.0025)"},
      {Token(TokenKind::Float, {}, p.add_number(std::numeric_limits<double>::infinity())), "inf", "Float(inf)"},
      {Token(TokenKind::Imaginary, {}, p.add_number(3.5)), "3.5j", "Imaginary(3.5)"},
      {Token(TokenKind::Imaginary, {}, p.add_number(2.0)), "2j", "Imaginary(2.0)"},
      {Token(TokenKind::String_, {}, p.add_text("a\"")), "\"a\"\"", "String_(\"a\\\"\")"},
      {Token(TokenKind::String_, {}, p.add_text("a\nb")), "\"a\nb\"", "String_(\"a\\nb\")"},
      {Token(TokenKind::String_, {}, p.add_text("")), "\"\"", "String_(\"\")"},
      {Token(TokenKind::BytesString, {}, p.add_text("x")), "b\"x\"", "BytesString(\"x\")"},
      {Token(TokenKind::FString, {}, p.add_text("{x}\\n")), "f\"{x}\\n\"", "FString(\"{x}\\\\n\")"},
      {Token(TokenKind::Identifier, {}, p.add_name("x")), "x", "Identifier(\"x\")"},
      // Control characters never reach a terminal through the debug form.
      {Token(TokenKind::String_, {}, p.add_text("\x1b[2J\x7f\xc2\x85\t")), "\"\x1b[2J\x7f\xc2\x85\t\"",
       "String_(\"\\u{1b}[2J\\u{7f}\\u{85}\\t\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(token_spelling(c.token, p), c.spelling) << c.debug;
    EXPECT_EQ(token_debug(c.token, p), c.debug);
  }
}

// Every occurrence of a name carries one payload, and no two names share
// one, past the table's first growth (thousands of names, some long,
// some differing only in their last bytes).
TEST(TokenPayloads, NamesAreInternedOnce) {
  std::string text;
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) {
    // A third of the names are long and share a prefix, so a hash or comparison that looked at the
    // beginning alone would mix them up.
    names.push_back(i % 3 == 0 ? "a_rather_long_name_that_spans_words_" + std::to_string(i) : "n" + std::to_string(i));
  }
  // The second round meets names that were stored before the table grew, so they must be found
  // again, not added anew.
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : names) text += name + " = 'lit' + " + name + "\n";
  }
  const LexOutput out = tokenize(text);
  ASSERT_TRUE(out.errors.empty());
  std::map<std::string, std::uint32_t> payload_of;
  std::set<std::uint32_t> distinct;
  std::size_t identifiers = 0;
  for (const Token& t : out.tokens) {
    if (t.kind != TokenKind::Identifier) continue;
    ++identifiers;
    const std::string name(out.payloads.text(t));
    // Checks the payload text against the source at the token's own span, so a name that got
    // another's payload fails here as well.
    EXPECT_EQ(name, text.substr(t.span.start, t.span.size()));
    // emplace keeps the first payload seen for a name; on later occurrences at->second is that
    // first one, and the next check compares against it.
    const auto [at, fresh] = payload_of.emplace(name, t.payload);
    EXPECT_EQ(at->second, t.payload) << name;
    if (fresh) {
      // Insertion fails if a different name already holds this payload.
      EXPECT_TRUE(distinct.insert(t.payload).second) << name;
    }
  }
  // Two rounds with the name twice on each line: 4 * 3000 = 12000.
  EXPECT_EQ(identifiers, 4 * names.size());
  EXPECT_EQ(payload_of.size(), names.size());
}

TEST(FloatText, DisplayIsPositionalWithShortestDigits) {
  struct Case {
    double value;
    // Null where the positional text would run to hundreds of digits; those values are checked by
    // reading them back below.
    const char* display;
    const char* debug;
  };
  // Display stays positional at any size, while the debug form turns to an exponent from 1e16 up
  // and for small values such as 1.5e-5; 1e-4 is still positional. Digits are the shortest that
  // identify the double, padded with zeros: 1e23 displays as 1 and 23 zeros.
  const Case cases[] = {
      {0.0, "0", "0.0"},
      {-0.0, "-0", "-0.0"},
      {0.5, "0.5", "0.5"},
      {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
      {1e23, "100000000000000000000000", "1e23"},
      {1e16, "10000000000000000", "1e16"},
      {9999999999999998.0, "9999999999999998", "9999999999999998.0"},
      {1.5e16, "15000000000000000", "1.5e16"},
      {1e-4, "0.0001", "0.0001"},
      {1.5e-5, "0.000015", "1.5e-5"},
      {123.456, "123.456", "123.456"},
      {5e-324, nullptr, "5e-324"},
      {1.7976931348623157e308, nullptr, "1.7976931348623157e308"},
      {-2.5, "-2.5", "-2.5"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN", "NaN"},
      {-std::numeric_limits<double>::infinity(), "-inf", "-inf"},
  };
  for (const Case& c : cases) {
    if (c.display) {
      EXPECT_EQ(float_display(c.value), c.display) << c.debug;
    }
    EXPECT_EQ(float_debug(c.value), c.debug);
  }
  // Extremes print every digit positionally and still read back exactly.
  for (double v : {5e-324, 1.7976931348623157e308, 2.2250738585072014e-308}) {
    const std::string text = float_display(v);
    EXPECT_EQ(text.find('e'), std::string::npos) << text;
    // Exact comparison is intended: the text must lead back to the very same double, even for the
    // smallest subnormal, 5e-324.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
}

TEST(FloatText, Int128Extremes) {
  const __int128 max = static_cast<__int128>((static_cast<unsigned __int128>(1) << 127) - 1);
  EXPECT_EQ(int128_text(0), "0");
  EXPECT_EQ(int128_text(-42), "-42");
  EXPECT_EQ(int128_text(max), "170141183460469231731687303715884105727");
  // The minimum has no positive counterpart, so a formatter that negated it in the signed type
  // would overflow. It is written -max - 1 because 2^127 itself cannot be formed first.
  EXPECT_EQ(int128_text(-max - 1), "-170141183460469231731687303715884105728");
}

}  // namespace
}  // namespace norva
