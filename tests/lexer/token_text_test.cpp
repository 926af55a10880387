// The two text forms of tokens (spelling and debug form) and the float
// formatters behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/float_text.h"
#include "base/int128_text.h"
#include "lexer/token.h"

namespace norva {
namespace {

TEST(TokenText, SpellingAndNameOfPayloadFreeKinds) {
  struct Case {
    TokenKind kind;
    const char* spelling;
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
    Token t = Token::simple(c.kind, {});
    EXPECT_EQ(token_spelling(t), c.spelling) << c.name;
    EXPECT_EQ(token_debug(t), c.name);
    EXPECT_EQ(token_kind_name(c.kind), c.name);
  }
}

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
  struct Case {
    Token token;
    const char* spelling;
    const char* debug;
  };
  const Case cases[] = {
      {Token::with_integer({}, 255), "255", "Integer(255)"},
      {Token::with_integer({}, static_cast<__int128>((static_cast<unsigned __int128>(1) << 127) - 1)),
       "170141183460469231731687303715884105727",
       "Integer(170141183460469231731687303715884105727)"},
      {Token::with_number(TokenKind::Float, {}, 2.0), "2", "Float(2.0)"},
      {Token::with_number(TokenKind::Float, {}, 1.0), "1", "Float(1.0)"},
      {Token::with_number(TokenKind::Float, {}, 1e3), "1000", "Float(1000.0)"},
      {Token::with_number(TokenKind::Float, {}, 2.5e-3), "0.0025", "Float(0.0025)"},
      {Token::with_number(TokenKind::Float, {}, std::numeric_limits<double>::infinity()), "inf",
       "Float(inf)"},
      {Token::with_number(TokenKind::Imaginary, {}, 3.5), "3.5j", "Imaginary(3.5)"},
      {Token::with_number(TokenKind::Imaginary, {}, 2.0), "2j", "Imaginary(2.0)"},
      {Token::with_text(TokenKind::String_, {}, "a\""), "\"a\"\"", "String_(\"a\\\"\")"},
      {Token::with_text(TokenKind::String_, {}, "a\nb"), "\"a\nb\"", "String_(\"a\\nb\")"},
      {Token::with_text(TokenKind::BytesString, {}, "x"), "b\"x\"", "BytesString(\"x\")"},
      {Token::with_text(TokenKind::FString, {}, "{x}\\n"), "f\"{x}\\n\"",
       "FString(\"{x}\\\\n\")"},
      {Token::with_text(TokenKind::Identifier, {}, "x"), "x", "Identifier(\"x\")"},
      // Control characters never reach a terminal through the debug form.
      {Token::with_text(TokenKind::String_, {}, "\x1b[2J\x7f\xc2\x85\t"), "\"\x1b[2J\x7f\xc2\x85\t\"",
       "String_(\"\\u{1b}[2J\\u{7f}\\u{85}\\t\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(token_spelling(c.token), c.spelling) << c.debug;
    EXPECT_EQ(token_debug(c.token), c.debug);
  }
}

TEST(FloatText, DisplayIsPositionalWithShortestDigits) {
  struct Case {
    double value;
    const char* display;
    const char* debug;
  };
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
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
}

TEST(FloatText, Int128Extremes) {
  const __int128 max = static_cast<__int128>((static_cast<unsigned __int128>(1) << 127) - 1);
  EXPECT_EQ(int128_text(0), "0");
  EXPECT_EQ(int128_text(-42), "-42");
  EXPECT_EQ(int128_text(max), "170141183460469231731687303715884105727");
  EXPECT_EQ(int128_text(-max - 1), "-170141183460469231731687303715884105728");
}

}  // namespace
}  // namespace norva
