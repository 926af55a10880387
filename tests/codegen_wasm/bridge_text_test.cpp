// The text functions of the bridge: names, string literals, Base64 and the
// line splitting of the twins text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "codegen_js/reserved_words.h"
#include "codegen_wasm/bridge.h"
#include "codegen_wasm/bridge_internal.h"

namespace norva {
namespace {

// The 42 words; the JavaScript back end escapes exactly these, and the
// module it writes imports `delete$` from the glue.
const std::vector<std::string_view> kReserved = {
    "do",        "in",       "of",      "let",       "var",        "new",        "NaN",     "this",    "void",
    "case",      "enum",     "null",    "true",      "eval",       "const",      "catch",   "throw",   "false",
    "await",     "yield",    "super",   "typeof",    "delete",     "switch",     "export",  "static",  "public",
    "import",    "default",  "extends", "package",   "private",    "finally",    "function", "debugger",
    "Infinity",  "undefined", "arguments", "interface", "protected", "instanceof", "implements"};

TEST(SanitizeJsIdentifier, AppendsDollarToExactlyTheFortyTwoWords) {
  ASSERT_EQ(kReserved.size(), 42u);
  for (std::string_view word : kReserved) {
    EXPECT_EQ(sanitize_js_identifier(word), std::string(word) + "$") << word;
    EXPECT_EQ(sanitize_js_identifier(word), js::escape_js_reserved(word)) << word;
  }
  // Other JavaScript keywords cannot be Python names at all, and case and
  // every other difference counts.
  for (std::string_view name : {"if", "for", "class", "while", "Delete", "DELETE", "delete$", "deletee", "nan",
                                "", "$", "a$b", "\xc3\xa9t\xc3\xa9", "undefined_", "_var"}) {
    EXPECT_EQ(sanitize_js_identifier(name), name) << name;
    EXPECT_FALSE(js::is_js_reserved(name)) << name;
  }
}

TEST(QuoteJsString, EscapesWhatASingleQuotedLiteralNeeds) {
  const struct {
    std::string_view text;
    std::string_view quoted;
  } cases[] = {
      {"", "''"},
      {"./kernels.wasm", "'./kernels.wasm'"},
      {"./it's.wasm", R"('./it\'s.wasm')"},
      {"a\\b", R"('a\\b')"},
      {"\t\n\r", R"('\t\n\r')"},
      {"say \"hi\"", R"('say "hi"')"},
      {std::string_view("\x00\x01\x1f\x7f", 4), R"('\x00\x01\x1f\x7f')"},
      {"\xe2\x80\xa8|\xe2\x80\xa9", R"('\u2028|\u2029')"},
      {"caf\xc3\xa9 \xe2\x80\xa7 \xf0\x9f\x98\x80", "'caf\xc3\xa9 \xe2\x80\xa7 \xf0\x9f\x98\x80'"},
      // A byte that starts no UTF-8 character is kept as it is.
      {"\xff\xe2\x80", "'\xff\xe2\x80'"},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_js_string(c.text), c.quoted) << c.quoted;
}

TEST(Base64, MatchesTheStandardTestVectors) {
  const struct {
    std::string_view bytes;
    std::string_view text;
  } cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string_view("\0asm\x01\0\0\0", 8), "AGFzbQEAAAA="},
      {"\xfb\xff\xbf", "+/+/"},
  };
  for (const auto& c : cases) EXPECT_EQ(bridge::base64(c.bytes), c.text) << c.text;
  // No line breaks however long.
  EXPECT_EQ(bridge::base64(std::string(3000, '\x5a')).find('\n'), std::string::npos);
}

TEST(SplitLines, DropsLineFeedsAndOneCarriageReturnBeforeEach) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(bridge::split_lines(""), Lines{});
  EXPECT_EQ(bridge::split_lines("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(bridge::split_lines("a\r\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(bridge::split_lines("\n\n"), (Lines{"", ""}));
  EXPECT_EQ(bridge::split_lines("a\r\r\nb\r"), (Lines{"a\r", "b\r"}));
}

}  // namespace
}  // namespace norva
