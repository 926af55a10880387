// The token automaton one step at a time: blanks, operators, keywords,
// string prefixes, comments and error tokens.
#include <gtest/gtest.h>

#include "lex_test_util.h"

namespace norva {
namespace {

using testing::steps;

// Pins what the token automaton makes of short texts by comparing the string from steps() with an
// expected one. In that string a piece shows as its kind, a payload in parentheses if it has one,
// and a half-open byte range; a refused piece shows as "error", and blanks leave only a gap in the
// offsets. The table tests fill an array of StepCase rows and pass its two ends to check(). The
// keyword test adds a loop over the keyword list, and the last test goes through tokenize()
// instead.
struct StepCase {
  std::string_view text;
  const char* expected;
};

// Taking two pointers lets arrays of different lengths share this loop. EXPECT_EQ does not stop at
// a mismatch, so one run reports every failing row with its text.
void check(const StepCase* begin, const StepCase* end) {
  for (const StepCase* c = begin; c != end; ++c) EXPECT_EQ(steps(c->text), c->expected) << c->text;
}

// The longest operator wins and the rest is read afresh: "**==" gives "**=" at 0..3, then "=" at
// 3..4. Where no longer operator exists the text falls apart into shorter ones, so ".." is two
// Dots, and a lone "?" or "!" is a one-byte error.
TEST(Automaton, OperatorsTakeTheLongestSpelling) {
  // The backslash in the "?\?=" row only stops a compiler with trigraphs enabled from turning the
  // text into "#"; the lexer sees two question marks and an equals sign.
  const StepCase cases[] = {
      {"===", "EqEq 0..2 Eq 2..3"},
      {"**==", "DoubleStarEq 0..3 Eq 3..4"},
      {"->>", "Arrow 0..2 Gt 2..3"},
      {"|>>", "PipeGt 0..2 Gt 2..3"},
      {"..", "Dot 0..1 Dot 1..2"},
      {"....", "Ellipsis 0..3 Dot 3..4"},
      {"=>", "Eq 0..1 Gt 1..2"},
      {"<>", "Lt 0..1 Gt 1..2"},
      {"?=", "error 0..1 Eq 1..2"},
      {"?\?=", "QuestionQuestion 0..2 Eq 2..3"},
      {"a?.b", "Identifier(\"a\") 0..1 QuestionDot 1..3 Identifier(\"b\") 3..4"},
      {"x??y", "Identifier(\"x\") 0..1 QuestionQuestion 1..3 Identifier(\"y\") 3..4"},
      {"!", "error 0..1"},
      {"! =", "error 0..1 Eq 2..3"},
      {"!=", "NotEq 0..2"},
      {"<<= >>= //= %= @= &= |= ^= := ~",
       "ShiftLeftEq 0..3 ShiftRightEq 4..7 DoubleSlashEq 8..11 PercentEq 12..14 AtEq 15..17 AmpEq 18..20 "
       "PipeEq 21..23 CaretEq 24..26 ColonEq 27..29 Tilde 30..31"},
      {"+=-=*=/=<=>=", "PlusEq 0..2 MinusEq 2..4 StarEq 4..6 SlashEq 6..8 LtEq 8..10 GtEq 10..12"},
      {"()[]{},;:", "LParen 0..1 RParen 1..2 LBracket 2..3 RBracket 3..4 LBrace 4..5 RBrace 5..6 Comma 6..7 "
                    "Semicolon 7..8 Colon 8..9"},
      {"a - -1", "Identifier(\"a\") 0..1 Minus 2..3 Minus 4..5 Integer(1) 5..6"},
  };
  check(std::begin(cases), std::end(cases));
}

// A keyword counts only when it is the whole run of identifier characters, so "iffy" and "None1"
// stay names while "if(" ends after two bytes. Offsets are bytes: the last letter of "classé"
// takes two, hence 0..7.
TEST(Automaton, KeywordsAndIdentifiers) {
  const StepCase cases[] = {
      {"iffy", "Identifier(\"iffy\") 0..4"},
      {"if(", "If 0..2 LParen 2..3"},
      {"if#", "If 0..2 Comment 2..3"},
      {"if\t", "If 0..2"},
      {"None none NONE", "None_ 0..4 Identifier(\"none\") 5..9 Identifier(\"NONE\") 10..14"},
      {"match case", "Identifier(\"match\") 0..5 Identifier(\"case\") 6..10"},
      {"None1 and_x False_ Fals whil asser", "Identifier(\"None1\") 0..5 Identifier(\"and_x\") 6..11 "
                                             "Identifier(\"False_\") 12..18 Identifier(\"Fals\") 19..23 "
                                             "Identifier(\"whil\") 24..28 Identifier(\"asser\") 29..34"},
      {"as assert async await", "As 0..2 Assert 3..9 Async 10..15 Await 16..21"},
      {"print self null true", "Identifier(\"print\") 0..5 Identifier(\"self\") 6..10 Identifier(\"null\") 11..15 "
                               "Identifier(\"true\") 16..20"},
      {"_ __init__ x1", "Identifier(\"_\") 0..1 Identifier(\"__init__\") 2..10 Identifier(\"x1\") 11..13"},
      {"classé", "Identifier(\"classé\") 0..7"},
      {"if\xC2\xA0", "If 0..2 error 2..4"},
      {"False\xC3\x97", "False 0..5 error 5..7"},
  };
  check(std::begin(cases), std::end(cases));
  // Every keyword of the table, and nothing else, is a keyword.
  const char* words[] = {"False", "None", "True", "and", "as", "assert", "async", "await", "break",
                         "class", "continue", "def", "del", "elif", "else", "except", "finally", "for",
                         "from", "global", "if", "import", "in", "is", "lambda", "nonlocal", "not", "or",
                         "pass", "raise", "return", "try", "while", "with", "yield"};
  // The list must follow the order of TokenKind, whose keywords start at value 0: "False" is
  // checked against kind 0, "None" against kind 1. Inserting or moving an enumerator among them
  // means changing the list in step.
  int kind = 0;
  for (const char* w : words) {
    EXPECT_EQ(steps(w), std::string(token_kind_name(static_cast<TokenKind>(kind))) + " 0.." +
                            std::to_string(std::string_view(w).size()));
    ++kind;
  }
}

// A prefix counts only with the quote right behind it. Bytes literals have no triple-quoted form:
// b'''x''' reads as an empty b'' at 0..3, then 'x' at 3..6, then '' at 6..8.
TEST(Automaton, StringPrefixes) {
  const StepCase cases[] = {
      {"f", "Identifier(\"f\") 0..1"},
      {"f'x'", "FString(\"x\") 0..4"},
      // A prefix Python has and this language refuses is an error piece of
      // its own; the literal after it is still read.
      {"F'x'", "error 0..1 String_(\"x\") 1..4"},
      {"rb'x'", "error 0..2 String_(\"x\") 2..5"},
      {"br'x' fr'x' rf'x' u'x' U'x'",
       "error 0..2 String_(\"x\") 2..5 error 6..8 String_(\"x\") 8..11 "
       "error 12..14 String_(\"x\") 14..17 error 18..19 String_(\"x\") 19..22 "
       "error 23..24 String_(\"x\") 24..27"},
      // Names of prefix letters stay names when no quote follows at once.
      {"rb u F", "Identifier(\"rb\") 0..2 Identifier(\"u\") 3..4 Identifier(\"F\") 5..6"},
      {"ub'x'", "Identifier(\"ub\") 0..2 String_(\"x\") 2..5"},
      {"b'x'", "BytesString(\"x\") 0..4"},
      {"B\"x\"", "BytesString(\"x\") 0..4"},
      {"r'\\n' R'\\n'", "String_(\"\\\\n\") 0..5 String_(\"\\\\n\") 6..11"},
      {"xb'y'", "Identifier(\"xb\") 0..2 String_(\"y\") 2..5"},
      {"b'''x'''", "BytesString(\"\") 0..3 String_(\"x\") 3..6 String_(\"\") 6..8"},
  };
  check(std::begin(cases), std::end(cases));
}

// A comment runs up to the line feed and takes a carriage return with it: in "# a # b\r\nx" it
// covers 0..8. The line feed itself is an error at this level, because the automaton has no token
// for line ends.
TEST(Automaton, BlanksCommentsAndErrorTokens) {
  const StepCase cases[] = {
      {"", ""},
      {" \t  ", ""},
      {"  \tif", "If 3..5"},
      {"#", "Comment 0..1"},
      {"# a # b\r\nx", "Comment 0..8 error 8..9 Identifier(\"x\") 9..10"},
      {"\n\r", "error 0..1 error 1..2"},
      {"\f\v", "error 0..1 error 1..2"},
      {"$`\\", "error 0..1 error 1..2 error 2..3"},
      {"\x7f\x01", "error 0..1 error 1..2"},
      {"\xC2\xA0", "error 0..2"},
      {"\xE2\x82\xAC", "error 0..3"},
      {"x\xEF\xBB\xBFy", "Identifier(\"x\") 0..1 error 1..4 Identifier(\"y\") 4..5"},
      {"\xF0\x9F\x98\x80x", "error 0..4 Identifier(\"x\") 4..5"},
      // Malformed UTF-8 reaching the automaton directly is one byte at a
      // time and never read past the end.
      {"\xC3", "error 0..1"},
      {"\xE2\x82", "error 0..1 error 1..2"},
      {"\x80x", "error 0..1 Identifier(\"x\") 1..2"},
      {"a\xF0\x9F\x98", "Identifier(\"a\") 0..1 error 1..2 error 2..3 error 3..4"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST(Automaton, MatchIsNeverProduced) {
  for (std::string_view text : {"match", "match x:", "Match"}) {
    // The loop binds to a data member of the returned object, which keeps that object alive until
    // the loop ends.
    for (const Token& t : tokenize(text).tokens) EXPECT_NE(t.kind, TokenKind::Match) << text;
  }
}

}  // namespace
}  // namespace norva
