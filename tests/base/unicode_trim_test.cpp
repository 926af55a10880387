#include <gtest/gtest.h>

#include <string_view>

#include "base/unicode.h"

namespace norva {
namespace {

// White space is Unicode's White_Space property, not only ASCII; bytes
// that are not UTF-8 are kept as they are, never read as white space.
TEST(UnicodeTrim, WhiteSpaceByProperty) {
  struct Case {
    std::string_view text, start, end, both;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {" \t\n", "", "", ""},
      {"  a b  ", "a b  ", "  a b", "a b"},
      // NO-BREAK SPACE, IDEOGRAPHIC SPACE and NEXT LINE are white space.
      {"\u00a0x\u3000", "x\u3000", "\u00a0x", "x"},
      {"\u0085x\u0085", "x\u0085", "\u0085x", "x"},
      // ZERO WIDTH SPACE is not.
      {"\u200bx", "\u200bx", "\u200bx", "\u200bx"},
      // A stray continuation byte and a truncated sequence stay.
      {" \x80 ", "\x80 ", " \x80", "\x80"},
      {" x\xe3\x80", "x\xe3\x80", " x\xe3\x80", "x\xe3\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unicode::trim_white_space_start(c.text), c.start) << c.text;
    EXPECT_EQ(unicode::trim_white_space_end(c.text), c.end) << c.text;
    EXPECT_EQ(unicode::trim_white_space(c.text), c.both) << c.text;
  }
}

}  // namespace
}  // namespace norva
