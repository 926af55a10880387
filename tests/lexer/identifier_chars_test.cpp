// Identifier characters beyond ASCII: the exact Unicode 16.0.0 classes,
// checked through the automaton over every code point.
#include <gtest/gtest.h>

#include "base/unicode.h"
#include "lex_test_util.h"

namespace norva {
namespace {

using testing::steps;

// Checks which characters may start or continue an identifier by encoding code points as UTF-8 and
// lexing them, first as totals over the whole range, then for chosen members and for runs inside
// longer texts. The two lexes_as helpers put a LexCursor over the bytes, take one next_token step
// and read back the outcome and the position reached. The last two tests call the unicode
// functions directly, without the lexer.
std::string utf8(char32_t cp) {
  std::string s;
  unicode::append_utf8(s, cp);
  return s;
}

// Start: the character alone is an Identifier. Continue: after "x" it
// extends the Identifier over its whole length.
bool lexes_as_start(const std::string& ch) {
  // The kind matters as well as the position: "+" is also consumed whole as a token, but it is no
  // Identifier.
  LexCursor c(ch);
  next_token(c);
  return c.outcome == LexOutcome::Token && c.token.kind == TokenKind::Identifier && c.position == ch.size();
}
// The leading "x" already makes an Identifier, so the position alone decides: with "+" the step
// stops at 1 of 2 bytes.
bool lexes_as_continue(const std::string& ch) {
  const std::string text = "x" + ch;
  LexCursor c(text);
  next_token(c);
  return c.outcome == LexOutcome::Token && c.position == text.size();
}

TEST(IdentifierChars, ClassTotalsOverAllCodePoints) {
  // Indexed by the length of the encoding in bytes, 1 to 4; slot 0 stays unused.
  std::size_t start[5] = {}, cont[5] = {};
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates have no valid UTF-8 form, so they cannot be given to the lexer as text.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string ch = utf8(cp);
    const bool s = lexes_as_start(ch);
    const bool k = lexes_as_continue(ch);
    if (s) ++start[ch.size()];
    if (k) ++cont[ch.size()];
    // Every start character continues, and a start character never fails
    // as an error token of the wrong length.
    ASSERT_TRUE(!s || k) << std::hex << static_cast<std::uint32_t>(cp);
    // ASCII is left out because a character there that starts no name may still be a digit, an
    // operator or a blank. Beyond it, the step must be one error covering the whole character.
    if (cp >= 0x80 && !s) {
      LexCursor c(ch);
      next_token(c);
      ASSERT_EQ(c.outcome, LexOutcome::Error);
      ASSERT_EQ(c.position, ch.size());
    }
  }
  // The total less the three longer lengths leaves 53 one-byte starts: 52 letters and the
  // underscore.
  EXPECT_EQ(start[1] + start[2] + start[3] + start[4], 141247u);
  EXPECT_EQ(start[2], 1379u);
  EXPECT_EQ(start[3], 47589u);
  EXPECT_EQ(start[4], 92226u);
  // Here 63 one-byte characters remain, the 53 starts plus ten digits.
  EXPECT_EQ(cont[1] + cont[2] + cont[3] + cont[4], 144522u);
  EXPECT_EQ(cont[2], 1680u);
  EXPECT_EQ(cont[3], 49001u);
  EXPECT_EQ(cont[4], 93778u);
}

// Rows cover both classes, continue only, and neither, with range edges such as 0x323AF and
// 0x323B0 side by side.
TEST(IdentifierChars, TellingMembers) {
  struct Row {
    char32_t cp;
    bool start;
    bool cont;
  };
  const Row rows[] = {
      {0x00A0, false, false}, {0x00AA, true, true},   {0x00B5, true, true},   {0x00B7, false, true},
      {0x00D7, false, false}, {0x0300, false, true},  {0x037A, false, false}, {0x0660, false, true},
      {0x0E33, false, true},  {0x1885, true, true},   {0x1C89, true, true},   {0x200D, false, true},
      {0x2028, false, false}, {0x2118, true, true},   {0x2160, true, true},   {0x3000, false, false},
      {0x309B, false, false}, {0x30FB, false, true},  {0xA7CB, true, true},   {0xFB01, true, true},
      {0xFEFF, false, false}, {0xFF10, false, true},  {0x16100, true, true},  {0x1D7CE, false, true},
      {0x1F600, false, false}, {0x323AF, true, true}, {0x323B0, false, false}, {0xE0100, false, true},
  };
  for (const Row& r : rows) {
    const std::string ch = utf8(r.cp);
    // The cast is needed because C++20 deletes stream output of char32_t.
    EXPECT_EQ(lexes_as_start(ch), r.start) << std::hex << static_cast<std::uint32_t>(r.cp);
    EXPECT_EQ(lexes_as_continue(ch), r.cont) << std::hex << static_cast<std::uint32_t>(r.cp);
  }
}

// Offsets count bytes, so "x", U+00B7 and "y" end at 1 + 2 + 1 = 4. At the start of a text U+00B7
// is an error instead, and the name begins after it.
TEST(IdentifierChars, RunsAndErrorTokens) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {utf8(0xAA), "Identifier(\"\xC2\xAA\") 0..2"},
      {utf8(0xB5) + "s", "Identifier(\"\xC2\xB5s\") 0..3"},
      {"x" + utf8(0xB7) + "y", "Identifier(\"x\xC2\xB7y\") 0..4"},
      {utf8(0xB7) + "x", "error 0..2 Identifier(\"x\") 2..3"},
      {"x" + utf8(0x300), "Identifier(\"x\xCC\x80\") 0..3"},
      {utf8(0x300), "error 0..2"},
      {"a" + utf8(0xA0) + "b", "Identifier(\"a\") 0..1 error 1..3 Identifier(\"b\") 3..4"},
      {"a" + utf8(0x3000) + "b", "Identifier(\"a\") 0..1 error 1..4 Identifier(\"b\") 4..5"},
      {"z" + utf8(0xE0100), "Identifier(\"z\xF3\xA0\x84\x80\") 0..5"},
      {utf8(0xE0100), "error 0..4"},
      {"x" + utf8(0x309B), "Identifier(\"x\") 0..1 error 1..4"},
      {"x" + utf8(0x37A), "Identifier(\"x\") 0..1 error 1..3"},
      {utf8(0xFB01) + "le", "Identifier(\"\xEF\xAC\x81le\") 0..5"},
      {utf8(0x323AF), "Identifier(\"\xF0\xB2\x8E\xAF\") 0..4"},
      {utf8(0x323B0), "error 0..4"},
      {"if" + utf8(0xAA), "Identifier(\"if\xC2\xAA\") 0..4"},
      {"x" + utf8(0x200D) + "y", "Identifier(\"x\xE2\x80\x8Dy\") 0..5"},
  };
  for (const Case& c : cases) EXPECT_EQ(steps(c.text), c.expected) << c.text;
}

TEST(IdentifierChars, WhiteSpaceTableHoldsTheTwentyFive) {
  std::size_t count = 0;
  // Surrogates need no skipping here, since the function takes a code point and nothing is
  // encoded.
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) count += unicode::has_white_space(cp) ? 1 : 0;
  EXPECT_EQ(count, 25u);
  for (char32_t cp : {0x09u, 0x0Du, 0x20u, 0x85u, 0xA0u, 0x1680u, 0x200Au, 0x2029u, 0x202Fu, 0x205Fu, 0x3000u}) {
    EXPECT_TRUE(unicode::has_white_space(cp)) << std::hex << static_cast<std::uint32_t>(cp);
  }
  EXPECT_FALSE(unicode::has_white_space(0xFEFF));
  EXPECT_FALSE(unicode::has_white_space(0x200B));
}

// Length 0 means rejected. Besides cut-off sequences and stray continuation bytes, that covers
// overlong forms (C0 80), surrogates (ED A0 80 is U+D800) and values past the last code point (F4
// 90 80 80 is U+110000).
TEST(IdentifierChars, DecodeRejectsMalformedUtf8) {
  struct Case {
    std::string_view bytes;
    unsigned length;
  };
  const Case cases[] = {
      {"\xC3\xA9", 2},     {"\xC3", 0},         {"\xC0\x80", 0},         {"\xE0\x80\x80", 0},
      {"\xED\xA0\x80", 0}, {"\xF4\x90\x80\x80", 0}, {"\xF0\x9F\x98\x80", 4}, {"\x80", 0},
      {"\xF0\x9F\x98", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(unicode::decode_utf8(c.bytes, 0).length, c.length);
}

}  // namespace
}  // namespace norva
