/*
 * Checks UTF-8 validation, lossy decoding, the escaping of control characters and the reading of
 * environment values as text. The tests run tables of byte strings through the functions and
 * compare whole results.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/env.h"
#include "base/utf8.h"
#include "support/capture.h"

namespace norva {
namespace {

struct Utf8Case {
  std::string bytes;
  bool valid;
  std::string lossy;
};

// Each maximal ill-formed part becomes one U+FFFD. E2 80 could still begin a valid sequence, so
// the two bytes give one; after E0 the byte 80 is never allowed, so E0 80 AF gives three.
TEST(Utf8, ValidationAndLossyDecoding) {
  const std::string fffd = "\xEF\xBF\xBD";
  // Literals such as "a\xFF" "b" are split because a hex escape takes in every hex digit that
  // follows it.
  const Utf8Case cases[] = {
      {"", true, ""},
      {"plain ascii", true, "plain ascii"},
      {"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80", true, "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80"},
      {"\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},  // U+10FFFF, the last code point
      {"a\xFF" "b", false, "a" + fffd + "b"},
      {"\xC0\xAF", false, fffd + fffd},                // overlong '/'
      {"\xE0\x80\xAF", false, fffd + fffd + fffd},     // overlong, three bytes
      {"\xED\xA0\x80", false, fffd + fffd + fffd},     // a surrogate
      {"\xF4\x90\x80\x80", false, fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"\xE2\x80", false, fffd},                       // truncated: one maximal subpart
      {"\xE2\x80x", false, fffd + "x"},
      {"\xF0\x9F\x98", false, fffd},
      {"\x80\x80", false, fffd + fffd},                // stray continuation bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
    EXPECT_EQ(utf8_lossy(c.bytes), c.lossy);
  }
  EXPECT_EQ(utf8_valid_prefix("ab\xFF" "cd"), 2u);
}

// Long ASCII runs are checked a word at a time: the first ill-formed byte
// must be found at every offset from a word boundary, and a well-formed
// sequence straddling a boundary must pass.
TEST(Utf8, ValidPrefixAtEveryOffsetOfAnAsciiRun) {
  // Each of these is ill-formed from its first byte, whether the text ends there or a 'z' follows,
  // so the valid prefix is exactly the ASCII before it.
  const std::string sequences[] = {"\xFF", "\xC0\xAF", "\xE2\x80", "\xED\xA0\x80", "\x80"};
  for (std::size_t before = 0; before < 26; ++before) {
    for (const std::size_t after : {std::size_t{0}, std::size_t{3}, std::size_t{17}}) {
      const std::string ascii_before(before, 'a');
      const std::string ascii_after(after, 'z');
      for (const std::string& bad : sequences) {
        const std::string text = ascii_before + bad + ascii_after;
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(utf8_valid_prefix(text), before);
      }
      // With 6 bytes before it, the four-byte sequence covers bytes 6 to 9 and so crosses the
      // boundary of an eight-byte word.
      const std::string good = ascii_before + "\xF0\x9F\x98\x80" + ascii_after + "\xC3\xA9";
      EXPECT_EQ(utf8_valid_prefix(good), good.size());
      EXPECT_EQ(utf8_valid_prefix(ascii_before + ascii_after), before + after);
    }
  }
}

TEST(Utf8, EscapeControlsLeavesOnlyPrintableText) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"name", "name"},
      {"line\nnext\ttab", "line\nnext\ttab"},
      {"bell\x07", "bell\\u{7}"},
      {"\x1b[31mred", "\\u{1b}[31mred"},
      {std::string("nul\0x", 5), "nul\\u{0}x"},
      {"cr\r", "cr\\u{d}"},
      {"del\x7f", "del\\u{7f}"},
      {"c1\xC2\x85" "end", "c1\\u{85}end"},      // NEL
      {"c1\xC2\x9B" "csi", "c1\\u{9b}csi"},      // CSI
      {"nbsp\xC2\xA0" "kept", "nbsp\xC2\xA0" "kept"},
      {"bad\xFF", "bad\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.in));
    EXPECT_EQ(escape_controls(c.in), c.out);
  }
}

TEST(Env, ValuesThatAreNotUtf8CountAsUnset) {
  {
    testing::ScopedEnv env("NORVA_TEST_VALUE", std::string("\xff"));
    EXPECT_EQ(env_bytes("NORVA_TEST_VALUE"), std::optional<std::string>("\xff"));
    EXPECT_EQ(env_text("NORVA_TEST_VALUE"), std::nullopt);
  }
  {
    // A variable set to an empty value is still set, unlike one that is not UTF-8.
    testing::ScopedEnv env("NORVA_TEST_VALUE", std::string(""));
    EXPECT_EQ(env_text("NORVA_TEST_VALUE"), std::optional<std::string>(""));
  }
  testing::ScopedEnv env("NORVA_TEST_VALUE", std::nullopt);
  EXPECT_EQ(env_text("NORVA_TEST_VALUE"), std::nullopt);
}

}  // namespace
}  // namespace norva
