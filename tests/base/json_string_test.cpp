#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/json_string.h"

namespace norva {
namespace {

struct JsonStringCase {
  std::string text;
  std::optional<std::string> want;  // nothing: refused
};

// What `json.loads` of CPython gives for each literal, except that a
// surrogate which is not half of a pair is refused here: no UTF-8 text can
// hold it.
TEST(JsonString, DecodesWhatJsonAllowsAndRefusesTheRest) {
  const JsonStringCase cases[] = {
      {R"("plain")", "plain"},
      {R"("")", ""},
      {R"("a\"b\\c\/d")", "a\"b\\c/d"},
      {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {R"("\u0041\u00e9\u65E5")", "A\xC3\xA9\xE6\x97\xA5"},
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
      {R"("\udbff\udfff")", "\xF4\x8F\xBF\xBF"},
      {R"("\u0000")", std::string("\0", 1)},
      {"\"caf\xC3\xA9 del\x7F\"", "caf\xC3\xA9 del\x7F"},  // raw bytes above the controls stay
      {"plain", std::nullopt},
      {R"("open)", std::nullopt},
      {R"("ends in \)", std::nullopt},
      {"\"tab\tin\"", std::nullopt},
      {"\"lf\nin\"", std::nullopt},
      {R"("\q")", std::nullopt},
      {R"("\x41")", std::nullopt},
      {R"("\0")", std::nullopt},
      {R"("\u{1b}")", std::nullopt},
      {R"("\u12")", std::nullopt},
      {R"("\u12g4")", std::nullopt},
      {R"("\uD83D")", std::nullopt},
      {R"("\uD83Dx")", std::nullopt},
      {R"("\uD83D\u0041")", std::nullopt},
      {R"("\uD83D\uD83D")", std::nullopt},
      {R"("\uDE00")", std::nullopt},
  };
  for (const JsonStringCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t pos = 0;
    const std::optional<std::string> got = json::read_string(c.text, pos);
    EXPECT_EQ(got, c.want);
    if (got) {
      EXPECT_EQ(pos, c.text.size());
    }
  }
}

TEST(JsonString, ReadsFromTheCursorAndStopsAfterTheClosingQuote) {
  const std::string text = R"({"k": "v\"w", "n": 1})";
  std::size_t pos = 1;
  EXPECT_EQ(json::read_string(text, pos), "k");
  EXPECT_EQ(text.substr(pos), R"(: "v\"w", "n": 1})");
  pos = 6;
  EXPECT_EQ(json::read_string(text, pos), "v\"w");
  EXPECT_EQ(text.substr(pos), R"(, "n": 1})");
  pos = text.size();
  EXPECT_EQ(json::read_string(text, pos), std::nullopt);
}

}  // namespace
}  // namespace norva
