// The line-zone scanner: what starts at a position, how a string is stepped
// through, and which lines start inside a string.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "expand/zones.h"

namespace norva {
namespace {

struct ClassifyCase {
  std::string text;
  std::size_t pos;
  ScanKind kind;
  std::size_t size;  // `end` for a comment, `length` otherwise
  bool triple = false;
  char quote = 0;
};

TEST(ClassifyAt, ItemsAndTheirExtent) {
  const std::vector<ClassifyCase> cases = {
      {"\"abc\"", 0, ScanKind::StringOpen, 1, false, '"'},
      {"'x'", 0, ScanKind::StringOpen, 1, false, '\''},
      {"\"\"\"x", 0, ScanKind::StringOpen, 3, true, '"'},
      // Three quotes need pos + 2 < len: they open a triple string even as
      // the last three bytes, and two quotes are two single openers.
      {"x'''", 1, ScanKind::StringOpen, 3, true, '\''},
      {"\"\"", 0, ScanKind::StringOpen, 1, false, '"'},
      {"'\"\"", 0, ScanKind::StringOpen, 1, false, '\''},
      {"b\"\"\"x\"\"\"", 1, ScanKind::StringOpen, 3, true, '"'},
      {"# it's\nx", 0, ScanKind::Comment, 6},
      {"x # end", 2, ScanKind::Comment, 7},
      {"#", 0, ScanKind::Comment, 1},
      {"a", 0, ScanKind::Code, 1},
      {"\n", 0, ScanKind::Code, 1},
      {"\\", 0, ScanKind::Code, 1},
      {"\xC3\xA9x", 0, ScanKind::Code, 2},            // é
      {"\xE2\x82\xACx", 0, ScanKind::Code, 3},        // €
      {"\xF0\x9F\x98\x80x", 0, ScanKind::Code, 4},    // 😀
      {"\xF0\x9F", 0, ScanKind::Code, 2},             // capped at the end
      {"\x80", 0, ScanKind::Code, 1},                 // stray continuation byte
      {"\xE2\nx", 0, ScanKind::Code, 1},              // never swallows a newline
  };
  for (const ClassifyCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " at " + std::to_string(c.pos));
    const ScanItem item = classify_at(c.text, c.pos);
    EXPECT_EQ(item.kind, c.kind);
    if (c.kind == ScanKind::Comment) {
      EXPECT_EQ(item.end, c.size);
    } else {
      EXPECT_EQ(item.length, c.size);
    }
    if (c.kind == ScanKind::StringOpen) {
      EXPECT_EQ(item.triple, c.triple);
      EXPECT_EQ(item.quote, c.quote);
    }
  }
}

TEST(ClassifyAt, PositionAtOrPastTheEndIsAnInternalError) {
  EXPECT_THROW((void)classify_at("", 0), std::logic_error);
  EXPECT_THROW((void)classify_at("ab", 2), std::logic_error);
  EXPECT_THROW((void)classify_at("ab", 99), std::logic_error);
}

struct StepCase {
  std::string text;
  std::size_t pos;
  bool triple;
  char quote;
  std::size_t consumed;
  bool closes;
};

TEST(StringStep, EscapesQuotesAndCharacters) {
  const std::vector<StepCase> cases = {
      {"\\n", 0, false, '"', 2, false},
      {"\\\"", 0, false, '"', 2, false},              // an escaped quote does not close
      {"\\\n", 0, false, '\'', 2, false},             // nor does an escaped newline
      {"\\\xC3\xA9", 0, false, '"', 3, false},        // backslash + 2-byte character
      {"\\\xE2\x82\xAC", 0, false, '"', 4, false},    // + 3-byte character
      {"\\\xF0\x9F\x98\x80", 0, true, '"', 5, false}, // + 4-byte character
      {"\\\xF0\x9F", 0, false, '"', 3, false},        // capped at the end
      {"ab\\", 2, false, '"', 1, false},              // backslash as the last byte
      {"\"", 0, false, '"', 1, true},
      {"'", 0, false, '"', 1, false},                 // the other quote
      {"\n", 0, false, '\'', 1, false},               // a newline does not close
      {"\xC3\xA9", 0, false, '"', 2, false},
      {"'''", 0, true, '\'', 3, true},                // closes at the very end
      {"x'''", 1, true, '\'', 3, true},
      {"''", 0, true, '\'', 1, false},                // two quotes at the end do not
      {"\"\"\"", 0, true, '\'', 1, false},
      {"'", 0, true, '\'', 1, false},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " at " + std::to_string(c.pos));
    zones::Mode mode{true, c.triple, c.quote};
    EXPECT_EQ(zones::string_step(c.text, c.pos, mode), c.consumed);
    EXPECT_EQ(!mode.in_string, c.closes);
  }
}

// Line starts written two characters each: "C " code, "T" or "S" with the
// open quote for a triple- or single-quoted string.
std::string zone_text(const std::vector<LineZone>& zones) {
  std::string out;
  for (const LineZone& z : zones) {
    switch (z.state) {
      case kZoneCode: out += "C "; break;
      case kZoneTriple: out += 'T'; out += z.quote; break;
      case kZoneSingle: out += 'S'; out += z.quote; break;
      default: out += "??"; break;
    }
  }
  return out;
}

TEST(LineZones, LineStartsInCodeOrInsideAString) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"x", "C "},
      {"x\n", "C C "},
      {"a = \"\"\"doc\nmore\"\"\"\nb = 1", "C T\"C "},
      {"s = 'abc\\\ndef'", "C S'"},        // escaped newline
      {"s = 'abc\ndef'\nx", "C S'C "},     // unterminated line runs on
      {"# it's\nx", "C C "},
      {"'#'\nx", "C C "},
      {"'''a\n'''\nx", "C T'C "},
      {"'''a\n''\nx", "C T'T'"},           // two quotes do not close
      {"\"\\\"\"\nx", "C C "},             // "\"" is one string
      {"'a\\", "C "},                      // backslash as the last byte
      {"x = '''a\r\nb'''\r\ny", "C T'C "}, // CRLF: \r is an ordinary byte
      {"r'\\'\nx'\ny", "C S'C "},          // a backslash escapes in raw strings too
      {"'\\\xC3\xA9'\nx", "C C "},
      {"f\"{x}\n\"\"\"\n", "C S\"C "},  // closes, then "" opens and closes
      {"\n\n", "C C C "},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(zone_text(line_zones(text)), expected);
  }
}

// Random bytes, invalid UTF-8 and unterminated strings included: one entry
// per line start, always.
TEST(LineZones, OneEntryPerLineStartOnAnyBytes) {
  std::mt19937 rng(20261214);
  const std::string alphabet = "'\"\\#\n\r xa(=$%@\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80\xFF";
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    const std::size_t len = rng() % 200;
    for (std::size_t i = 0; i < len; ++i) {
      text += rng() % 8 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    const auto zones = line_zones(text);
    const auto newlines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    ASSERT_EQ(zones.size(), text.empty() ? 0 : newlines + 1) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace norva
