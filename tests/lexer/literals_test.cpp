// String and number literals: where they end, what they carry, and the
// error tokens of literals that fail.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "lex_test_util.h"

namespace norva {
namespace {

using testing::errors;
using testing::steps;

// Pins where string and number literals end and which values they carry. Table rows pair a source
// text with the rendering from steps(), which drives next_token directly and so shows extents and
// error tokens without layout tokens. Tests that need messages, payload values or Newline and Eof
// go through tokenize() and read its errors, tokens and payloads. unescape_string is also tested
// alone, on bodies without quotes. The step tables check with EXPECT, so one wrong row does not
// hide the next.
struct StepCase {
  // Built from a C string, so it stops at the first NUL; a row with an embedded NUL would need an
  // explicit length.
  std::string_view text;
  const char* expected;
};

TEST(Strings, FormsAndExtents) {
  // The expected column is escaped twice, by the debug form and by C++. The span counts source
  // bytes, prefix and quotes included, while the payload is the decoded body: 'it\'s' is 7 bytes
  // and carries it's. Raw and f-string bodies keep their backslashes. Four double quotes open a
  // triple-quoted body whose first character is a quote. A bytes escape \xff is stored as U+00FF
  // in UTF-8, hence the two bytes C3 BF. Inside the braces of an f-string the same quote does not
  // end the literal.
  const StepCase cases[] = {
      {"\"\"", "String_(\"\") 0..2"},
      {"''''''", "String_(\"\") 0..6"},
      {"\"\"\"\"x\"\"\"", "String_(\"\\\"x\") 0..8"},
      {"\"a\nb\"", "String_(\"a\\nb\") 0..5"},
      {"'it\\'s'", "String_(\"it's\") 0..7"},
      {"\"a'b\"", "String_(\"a'b\") 0..5"},
      {"r'\\''", "String_(\"\\\\'\") 0..5"},
      {"r'a\\\\'", "String_(\"a\\\\\\\\\") 0..6"},
      {"'''a\\'''", "String_(\"a\\\\\") 0..8"},  // a backslash does not protect triple quotes
      {"b'\\xff'", "BytesString(\"\xC3\xBF\") 0..7"},
      {"f\"{x[\"k\"]}\"", "FString(\"{x[\\\"k\\\"]}\") 0..11"},
      {"f'}'", "FString(\"}\") 0..4"},
      {"f'{{'", "FString(\"{{\") 0..5"},
      {"f'{a:{b}}'", "FString(\"{a:{b}}\") 0..10"},
      {"f'\\{'", "FString(\"\\\\{\") 0..5"},
      {"f'''{x}\n'''", "FString(\"{x}\\n\") 0..11"},
      // Triple-quoted bodies get LF line ends; single-quoted ones keep the CR.
      {"'''a\r\nb\rc'''", "String_(\"a\\nb\\nc\") 0..12"},
      {"r'''a\r\nb'''", "String_(\"a\\nb\") 0..11"},
      {"'a\r\nb'", "String_(\"a\\r\\nb\") 0..6"},
      {"'''a\\\r\nb'''", "String_(\"ab\") 0..11"},
  };
  for (const StepCase& c : cases) EXPECT_EQ(steps(c.text), c.expected) << c.text;
}

TEST(Strings, LiteralsThatDoNotClose) {
  // In these raw steps a line break outside a literal is an error token of its own: in the f'a
  // row, error 3..4 is the line break. After a failed f-string its body is lexed afresh, so a
  // quote inside it can open a new literal. In the last f-string row the double quote at 5 does
  // so, and that string runs unclosed to the end of the text, giving error 5..10.
  const StepCase cases[] = {
      // Single-quoted: to the end of the text, line breaks included.
      {"'abc", "error 0..4"},
      {"x = 'a\nb", "Identifier(\"x\") 0..1 Eq 2..3 error 4..8"},
      {"b'ab", "error 0..4"},
      // Stops before a backslash that continues the line or ends the text.
      {"\"a\\\nb", "error 0..2 error 2..3 error 3..4 Identifier(\"b\") 4..5"},
      {"'a\\", "error 0..2 error 2..3"},
      // Triple-quoted: only the prefix and the quotes; the rest is code.
      {"'''a b", "error 0..3 Identifier(\"a\") 3..4 Identifier(\"b\") 5..6"},
      {"f\"\"\"x", "error 0..4 Identifier(\"x\") 4..5"},
      // F-strings: the prefix and the quote, then the body is code.
      {"f'{'", "error 0..2 LBrace 2..3 error 3..4"},
      {"f'{", "error 0..2 LBrace 2..3"},
      {"f'a\nc'", "error 0..2 Identifier(\"a\") 2..3 error 3..4 Identifier(\"c\") 4..5 error 5..6"},
      {"f'{x[\"k]}'", "error 0..2 LBrace 2..3 Identifier(\"x\") 3..4 LBracket 4..5 error 5..10"},
      // A raw prefix before a quote that cannot open a body is a name.
      {"r'", "Identifier(\"r\") 0..1 error 1..2"},
      {"r'\\\nx'", "Identifier(\"r\") 0..1 error 1..2 error 2..3 error 3..4 Identifier(\"x\") 4..5 error 5..6"},
  };
  for (const StepCase& c : cases) EXPECT_EQ(steps(c.text), c.expected) << c.text;
  // The message carries the whole error token, line breaks included, and
  // no tokens come from the rest of the text.
  const LexOutput out = tokenize("x = 'a\nb c");
  // The doubled quote is the message's own quote followed by the one that opens the literal at
  // offset 4.
  EXPECT_EQ(errors(out), "Unexpected character ''a\nb c' \u2014 not valid in Norvaforge @4..10");
  // Offset 6 is the line break inside the error token: the statement's Newline is placed there,
  // not at the end of the text.
  EXPECT_EQ(testing::layout(out), "Identifier(\"x\") Eq Newline@6 Eof@10");
  // Five quotes in a row: three from the error token, between the two of the message.
  EXPECT_EQ(errors("'''x"), "Unexpected character ''''' \u2014 not valid in Norvaforge @0..3");
  // The brace at 2..3 lexes as LBrace, so it splits the failure into two errors and adds none
  // itself.
  EXPECT_EQ(errors("f'{'"),
            "Unexpected character 'f'' \u2014 not valid in Norvaforge @0..2 | "
            "Unexpected character ''' \u2014 not valid in Norvaforge @3..4");
}

TEST(Strings, UnterminatedMegabyteString) {
  std::string text = "x = '";
  text.append(1 << 20, 'a');
  const LexOutput out = tokenize(text);
  // One error for the whole literal, not one per character. ASSERT, because errors[0] is read
  // next.
  ASSERT_EQ(out.errors.size(), 1u);
  EXPECT_EQ(out.errors[0].span, (Span{4, text.size()}));
  // A failed literal does not cut the token list short: Eof still closes it.
  EXPECT_EQ(out.tokens.back().kind, TokenKind::Eof);
}

// Token texts are views: of the text for payloads spelled as they are, of
// the payloads' kept texts for decoded ones. Both must stay put when the
// output moves, however many short (in-object) decoded texts it holds.
TEST(Strings, TokenTextsSurviveMovingTheOutput) {
  std::string text = "\xFF";  // malformed: the tokens then point into a cleaned copy
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    // One line covers the ways a text can be held: the name and the raw string stand in the source
    // as spelled, the \t escape has to be decoded, and the CRLF in the triple-quoted body has to
    // become LF.
    text += "n" + n + " = 'a\\t" + n + "' + r'r" + n + "' + '''x\r\n" + n + "'''\n";
    expected += "Identifier(\"n" + n + "\") Eq String_(\"a\\t" + n + "\") Plus String_(\"r" + n +
                "\") Plus String_(\"x\\n" + n + "\") Newline ";
  }
  std::vector<LexOutput> outputs;
  outputs.push_back(tokenize(text));
  for (int i = 0; i < 8; ++i) outputs.push_back(tokenize("x"));  // the first output moves
  const LexOutput moved = std::move(outputs.front());
  // Destroys the moved-from output and the others, so a view that still pointed into an old owner
  // would now dangle and show up in the comparison below.
  outputs.clear();
  std::string got;
  for (const Token& t : moved.tokens) {
    if (t.kind != TokenKind::Eof) got += token_debug(t, moved.payloads) + " ";
  }
  EXPECT_EQ(got, expected);
  // The same promise for the other entry point: the decoded text has to stay readable through the
  // payloads of the returned result. Token 2 is the string, after s and Eq.
  const TokenizeResult strict = try_tokenize("s = 'q\\n'");
  ASSERT_TRUE(strict.ok());
  EXPECT_EQ(strict.payloads.text(strict.tokens[2]), "q\n");
}

TEST(Strings, UnescapeTable) {
  struct Case {
    std::string_view in;
    // A view, not a C string, because the \0 row expects one NUL byte and needs its length given.
    std::string_view out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\\x41", "A"},
      {"\\x4", "\\x4"},
      {"\\x4g", "\\x4g"},
      {"\\u00e9", "\xC3\xA9"},
      {"\\ud800", "\\ud800"},
      {"\\U0001F600", "\xF0\x9F\x98\x80"},
      {"\\U00110000", "\\U00110000"},
      {"\\101", "A"},
      {"\\0", std::string_view("\0", 1)},
      {"\\777", "\xC7\xBF"},
      {"\\1234", "S4"},
      {"\\q", "\\q"},
      {"\\N{DASH}", "\\N{DASH}"},
      {"\\\\n", "\\n"},
      {"\\a\\b\\f\\n\\r\\t\\v", "\a\b\f\n\r\t\v"},
      {"\\'\\\"", "'\""},
      {"a\\\nb", "ab"},
      {"end\\", "end\\"},
      {"\\\xC3\xA9", "\\\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(unescape_string(c.in), c.out) << c.in;
}

TEST(Numbers, FormsAndWhereTheyEnd) {
  // A number takes the longest valid form and the rest is lexed anew, with no space needed: 1if is
  // 1 and If. A base prefix needs a digit after at most one underscore, so 0x_1 is 1 but 0x__1 is
  // 0 and a name. Between and after digits underscores may repeat, as in 1__2, but an exponent
  // takes none: 1e3_0 ends before the underscore. An exponent without digits is given back, so 1e+
  // is 1, e and Plus. Exponents too long for an integer still end in inf or 0.0 instead of
  // wrapping.
  const StepCase cases[] = {
      {"0 00 007 09", "Integer(0) 0..1 Integer(0) 2..4 Integer(7) 5..8 Integer(9) 9..11"},
      {"08.5", "Float(8.5) 0..4"},
      {"1_000 1__2 1_ 0_", "Integer(1000) 0..5 Integer(12) 6..10 Integer(1) 11..13 Integer(0) 14..16"},
      {"0x_1 0X1F 0x1__2 0x_1_2_", "Integer(1) 0..4 Integer(31) 5..9 Integer(18) 10..16 Integer(18) 17..24"},
      {"0B_1 0O_7 0xff", "Integer(1) 0..4 Integer(7) 5..9 Integer(255) 10..14"},
      {"0x", "Integer(0) 0..1 Identifier(\"x\") 1..2"},
      {"0xg", "Integer(0) 0..1 Identifier(\"xg\") 1..3"},
      {"0x__1", "Integer(0) 0..1 Identifier(\"x__1\") 1..5"},
      {"0o8", "Integer(0) 0..1 Identifier(\"o8\") 1..3"},
      {"0b_", "Integer(0) 0..1 Identifier(\"b_\") 1..3"},
      {"0b12", "Integer(1) 0..3 Integer(2) 3..4"},
      {"0o78", "Integer(7) 0..3 Integer(8) 3..4"},
      {"0x1.5", "Integer(1) 0..3 Float(0.5) 3..5"},
      {"0xFFj", "Integer(255) 0..4 Identifier(\"j\") 4..5"},
      {"0b1e5", "Integer(1) 0..3 Identifier(\"e5\") 3..5"},
      {"1. 1.e5 1.E3 1_e5", "Float(1.0) 0..2 Float(100000.0) 3..7 Float(1000.0) 8..12 Float(100000.0) 13..17"},
      {"0e5 0.e5 .5_5 0_0.0_0e0", "Float(0.0) 0..3 Float(0.0) 4..8 Float(0.55) 9..13 Float(0.0) 14..23"},
      {"1e", "Integer(1) 0..1 Identifier(\"e\") 1..2"},
      {"1e+", "Integer(1) 0..1 Identifier(\"e\") 1..2 Plus 2..3"},
      {"1e_3", "Integer(1) 0..1 Identifier(\"e_3\") 1..4"},
      {"1.5e", "Float(1.5) 0..3 Identifier(\"e\") 3..4"},
      {".5ex", "Float(0.5) 0..2 Identifier(\"ex\") 2..4"},
      {"1.e", "Float(1.0) 0..2 Identifier(\"e\") 2..3"},
      {"1.e-", "Float(1.0) 0..2 Identifier(\"e\") 2..3 Minus 3..4"},
      {"1.ex", "Float(1.0) 0..2 Identifier(\"ex\") 2..4"},
      {"1e3_0", "Float(1000.0) 0..3 Identifier(\"_0\") 3..5"},
      {"1e5.5", "Float(100000.0) 0..3 Float(0.5) 3..5"},
      {"1._5", "Float(1.0) 0..2 Identifier(\"_5\") 2..4"},
      {"1__.5", "Float(1.5) 0..5"},
      {"1__.__5", "Float(1.0) 0..4 Identifier(\"__5\") 4..7"},
      {"1..2", "Float(1.0) 0..2 Float(0.2) 2..4"},
      {"1.5.5", "Float(1.5) 0..3 Float(0.5) 3..5"},
      {"1jj", "Imaginary(1.0) 0..2 Identifier(\"j\") 2..3"},
      {"1e5j5", "Imaginary(100000.0) 0..4 Integer(5) 4..5"},
      {"1if 0or", "Integer(1) 0..1 If 1..3 Integer(0) 4..5 Or 5..7"},
      {"1_if", "Integer(1) 0..2 If 2..4"},
      {".e", "Dot 0..1 Identifier(\"e\") 1..2"},
      {"..1", "Dot 0..1 Float(0.1) 1..3"},
      {"...1", "Ellipsis 0..3 Integer(1) 3..4"},
      {"1j 0j 00j 1_j 1.j .5j 1.5e-5j 1.5E+5J",
       "Imaginary(1.0) 0..2 Imaginary(0.0) 3..5 Imaginary(0.0) 6..9 Imaginary(1.0) 10..13 Imaginary(1.0) 14..17 "
       "Imaginary(0.5) 18..21 Imaginary(1.5e-5) 22..29 Imaginary(150000.0) 30..37"},
      {"1e999 1e-999", "Float(inf) 0..5 Float(0.0) 6..12"},
      {"1e-320", "Float(1e-320) 0..6"},
      {"0.000001e999999999999999999999", "Float(inf) 0..30"},
      {"1000e-999999999999999999999", "Float(0.0) 0..27"},
  };
  for (const StepCase& c : cases) EXPECT_EQ(steps(c.text), c.expected) << c.text;
  // About 1e400, past the largest double: a float that overflows becomes infinity, whereas an
  // integer out of range is an error.
  const LexOutput huge = tokenize(std::string(400, '9') + ".0");
  EXPECT_TRUE(std::isinf(huge.payloads.number(huge.tokens[0])));
}

TEST(Numbers, TheSignedRangeLimitInEveryBase) {
  struct Case {
    std::string text;
    // True where the text spells exactly 2^127 - 1; the rows that do not fit start at 2^127.
    bool fits;
  };
  const std::string ones127(127, '1');
  const Case cases[] = {
      {"170141183460469231731687303715884105727", true},
      {"170141183460469231731687303715884105728", false},
      {"0x7fffffffffffffffffffffffffffffff", true},
      {"0x80000000000000000000000000000000", false},
      {"0X7FFF_FFFF_FFFF_FFFF_FFFF_FFFF_FFFF_FFFF", true},
      {"0o1777777777777777777777777777777777777777777", true},
      {"0o2000000000000000000000000000000000000000000", false},
      {"0b" + ones127, true},
      {"0b1" + std::string(127, '0'), false},
      {"0b" + std::string(200, '0') + ones127, true},  // leading zeros never count
      {"000170141183460469231731687303715884105727", true},
      {"340282366920938463463374607431768211456", false},  // 2^128 must not wrap to 0
      {std::string(300, '9'), false},
  };
  for (const Case& c : cases) {
    const LexOutput out = tokenize(c.text);
    if (c.fits) {
      EXPECT_TRUE(out.errors.empty()) << c.text;
      // All fitting rows spell the same value, so one expectation serves them. The shift is done
      // unsigned because 2^127 does not fit a signed __int128; subtracting 1 first makes the cast
      // exact.
      EXPECT_EQ(out.payloads.integer(out.tokens[0]), static_cast<__int128>((static_cast<unsigned __int128>(1) << 127) - 1))
          << c.text;
    } else {
      ASSERT_EQ(out.errors.size(), 1u) << c.text;
      // The message quotes the literal as written, base prefix included, not a converted value.
      EXPECT_EQ(out.errors[0].message, "Integer literal '" + c.text +
                                           "' exceeds the supported range (values must fit in 128 bits)");
      EXPECT_EQ(out.errors[0].span, (Span{0, c.text.size()}));
      // The rejected literal leaves no token behind, and with no other token on the line there is
      // no Newline either.
      EXPECT_EQ(testing::layout(out), "Eof@" + std::to_string(c.text.size())) << c.text;
    }
  }
  // The error token ends where the literal ends; the next token follows.
  EXPECT_EQ(steps("0x80000000000000000000000000000000 x"), "error 0..34 Identifier(\"x\") 35..36");
}

}  // namespace
}  // namespace norva
