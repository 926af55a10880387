// Input that forms no token: one error per piece, and lexing always goes
// on to the end of the text.
#include <gtest/gtest.h>

#include "lex_test_util.h"

namespace norva {
namespace {

using testing::errors;
using testing::layout;

std::string unexpected(std::string_view piece, std::size_t start, std::size_t end) {
  return "Unexpected character '" + std::string(piece) + "' \u2014 not valid in Norvaforge @" +
         std::to_string(start) + ".." + std::to_string(end);
}

TEST(BadInput, EachPieceIsOneErrorAndLexingContinues) {
  struct Case {
    std::string text;
    std::string piece;
    std::size_t start, end;
  };
  const Case cases[] = {
      {"a $ b", "$", 2, 3},
      {"a ` b", "`", 2, 3},
      {"a \\ b", "\\", 2, 3},
      {"a ! b", "!", 2, 3},
      {"a ? b", "?", 2, 3},
      {"a \x01 b", "\x01", 2, 3},
      {"a \x7f b", "\x7f", 2, 3},
      {"a \f b", "\f", 2, 3},
      {"a \v b", "\v", 2, 3},
      {"a \xEF\xBB\xBF b", "\xEF\xBB\xBF", 2, 5},
      {"a \xC3\x97 b", "\xC3\x97", 2, 4},
      {"a \xE2\x82\xAC b", "\xE2\x82\xAC", 2, 5},
      {"a \xF0\x9F\x98\x80 b", "\xF0\x9F\x98\x80", 2, 6},
  };
  for (const Case& c : cases) {
    const LexOutput out = tokenize(c.text);
    EXPECT_EQ(errors(out), unexpected(c.piece, c.start, c.end)) << c.text;
    const std::string n = std::to_string(c.text.size());
    EXPECT_EQ(layout(out), "Identifier(\"a\") Identifier(\"b\") Newline@" + n + " Eof@" + n) << c.text;
  }
  // A backslash as the last character is no continuation.
  EXPECT_EQ(errors("x \\"), unexpected("\\", 2, 3));
}

// A string prefix Python has and the dialect does not is one error at the
// prefix, naming the spelling to use; the literal after it is still read,
// so nothing else is reported. Identifiers of the same letters stay names.
TEST(BadInput, RefusedStringPrefixNamesTheSpellingToUse) {
  const std::string upper_f = "write a lower-case f\"\u2026\"";
  const std::string unicode = "every string is Unicode: drop the prefix and write \"\u2026\"";
  const std::string raw_bytes = "write b\"\u2026\" (or B\"\u2026\") and double each backslash the text holds";
  const std::string raw_format = "write a lower-case f\"\u2026\" and double each backslash the text holds";
  struct Case {
    std::string text;
    std::string prefix;
    const std::string& advice;
    const char* layout;
  };
  const Case cases[] = {
      {"F'{x}'", "F", upper_f, "String_(\"{x}\") Newline@6 Eof@6"},
      {"u'a'", "u", unicode, "String_(\"a\") Newline@4 Eof@4"},
      {"U\"a\"", "U", unicode, "String_(\"a\") Newline@4 Eof@4"},
      {"rb'\\\\d'", "rb", raw_bytes, "String_(\"\\\\d\") Newline@7 Eof@7"},
      {"bR'a'", "bR", raw_bytes, "String_(\"a\") Newline@5 Eof@5"},
      {"BR\"a\"", "BR", raw_bytes, "String_(\"a\") Newline@5 Eof@5"},
      {"fr'a'", "fr", raw_format, "String_(\"a\") Newline@5 Eof@5"},
      {"Rf'a'", "Rf", raw_format, "String_(\"a\") Newline@5 Eof@5"},
      {"FR'a'", "FR", raw_format, "String_(\"a\") Newline@5 Eof@5"},
  };
  for (const Case& c : cases) {
    const LexOutput out = tokenize(c.text);
    EXPECT_EQ(errors(out), "String prefix '" + c.prefix + "' is not accepted in Norvaforge \u2014 " + c.advice +
                               " @0.." + std::to_string(c.prefix.size()))
        << c.text;
    EXPECT_EQ(layout(out), c.layout) << c.text;
  }
  // The accepted prefixes, and names made of prefix letters, are no error.
  for (const char* ok : {"b'a'", "B'a'", "r'a'", "R'a'", "f'a'", "rb = u", "fr + Rb", "u", "FR", "ub'a'"}) {
    EXPECT_EQ(errors(tokenize(ok)), "") << ok;
  }
}

TEST(BadInput, FormFeedIsWhiteForTheBlankTestButEndsTheIndentation) {
  // A line of only a form feed is blank: no error line reaches layout.
  const LexOutput blank = tokenize("a\n\f\nb\n");
  EXPECT_EQ(layout(blank), "Identifier(\"a\") Newline@1 Identifier(\"b\") Newline@5 Eof@6");
  EXPECT_EQ(errors(blank), unexpected("\f", 2, 3));
  // Before a token it ends the indentation walk: width 2, not 3.
  const LexOutput indented = tokenize("a:\n  \fb\n");
  EXPECT_EQ(layout(indented), "Identifier(\"a\") Colon Newline@2 Indent@3 Identifier(\"b\") Newline@7 Dedent@8 Eof@8");
}

// Bytes that are not UTF-8 never reach the automaton's multi-byte reads:
// each is one error naming the byte in \x form (so no message carries
// invalid UTF-8), wherever it stands, and offsets stay those of the input.
TEST(BadInput, MalformedUtf8) {
  struct Case {
    std::string text;
    const char* layout;
    const char* errors;
  };
  const Case cases[] = {
      {"a\xFF" "b", "Identifier(\"a\") Identifier(\"b\") Newline@3 Eof@3",
       "Unexpected character '\\xff' \u2014 not valid in Norvaforge @1..2"},
      {"x = '\xC3'\n", "Identifier(\"x\") Eq String_(\"\\u{1a}\") Newline@7 Eof@8",
       "Unexpected character '\\xc3' \u2014 not valid in Norvaforge @5..6"},
      {"# \xE2\x82\n\xC0\x80", "Eof@7",
       "Unexpected character '\\xe2' \u2014 not valid in Norvaforge @2..3 | "
       "Unexpected character '\\x82' \u2014 not valid in Norvaforge @3..4 | "
       "Unexpected character '\\xc0' \u2014 not valid in Norvaforge @5..6 | "
       "Unexpected character '\\x80' \u2014 not valid in Norvaforge @6..7"},
      // A truncated character at the very end of the text.
      {"ab\xF0\x9F\x98", "Identifier(\"ab\") Newline@5 Eof@5",
       "Unexpected character '\\xf0' \u2014 not valid in Norvaforge @2..3 | "
       "Unexpected character '\\x9f' \u2014 not valid in Norvaforge @3..4 | "
       "Unexpected character '\\x98' \u2014 not valid in Norvaforge @4..5"},
      // In source order among the other errors; a stray byte at a line's
      // start does not count as indentation.
      {"$\n\xFF\n  ?\n", "Indent@4 Dedent@8 Eof@8",
       "Unexpected character '$' \u2014 not valid in Norvaforge @0..1 | "
       "Unexpected character '\\xff' \u2014 not valid in Norvaforge @2..3 | "
       "Unexpected character '?' \u2014 not valid in Norvaforge @6..7"},
  };
  for (const Case& c : cases) {
    const LexOutput out = tokenize(c.text);
    EXPECT_EQ(layout(out), c.layout) << c.text;
    EXPECT_EQ(errors(out), c.errors) << c.text;
  }
}

TEST(BadInput, ErrorTextIsKeptAsWrittenInTheData) {
  // Escaping control characters is the printers' job: the message carries
  // the source text exactly, so a renderer can show or escape it.
  const LexOutput out = tokenize("\x1b[2J");
  ASSERT_EQ(out.errors.size(), 1u);
  EXPECT_EQ(out.errors[0].message, "Unexpected character '\x1b' \u2014 not valid in Norvaforge");
}

}  // namespace
}  // namespace norva
