#include <gtest/gtest.h>

#include <string>

#include "diagnostics/convert.h"
#include "support/golden.h"

namespace norva {
namespace {

TEST(Convert, EmptyListsGiveNoDiagnostics) {
  EXPECT_TRUE(parse_errors_to_diagnostics({}).empty());
  EXPECT_TRUE(type_errors_to_diagnostics({}).empty());
  EXPECT_TRUE(lex_errors_to_diagnostics({}).empty());
}

TEST(Convert, CopiesFieldsInOrderWithTheSeverityOfTheirKind) {
  const std::vector<ParseError> parse_errors{{"first", Span{3, 7}, {"n1", "n2"}}, {"second", Span{9, 9}, {}}};
  const std::vector<TypeCheckError> type_errors{{"first", Span{3, 7}, {"n1", "n2"}}};
  const std::vector<LexError> lex_errors{{"bad char", Span{1, 2}}};

  const auto p = parse_errors_to_diagnostics(parse_errors);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].message, "first");
  EXPECT_EQ(p[0].notes, (std::vector<std::string>{"n1", "n2"}));
  EXPECT_EQ(p[0].start, 3u);
  EXPECT_EQ(p[0].end, 7u);
  EXPECT_TRUE(p[0].labels.empty());
  EXPECT_EQ(p[0].severity, Severity::Error);
  EXPECT_EQ(p[1].message, "second");
  EXPECT_EQ(p[1].start, 9u);

  const auto t = type_errors_to_diagnostics(type_errors);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].severity, Severity::Warning);
  EXPECT_EQ(t[0].notes, p[0].notes);

  const auto l = lex_errors_to_diagnostics(lex_errors);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].severity, Severity::Error);
  EXPECT_EQ(l[0].message, "bad char");
  EXPECT_TRUE(l[0].notes.empty());
  EXPECT_EQ(l[0].start, 1u);
  EXPECT_EQ(l[0].end, 2u);
}

// Parse errors as a user reads them, rendered plain and coloured: in source
// order, and an open bracket reported where it was opened instead of the
// errors it causes further down.
TEST(ConvertGolden, ParseReportsInReadingOrder) {
  const struct {
    const char* name;
    const char* source;
  } cases[] = {
      // The parser alone reports the end of the file, then line 3.
      {"unclosed_paren", "def main():\n    x = greet((\"world\"\n    y = 2\ngreet(\"a\")\ndef h():\n    pass\n"},
      {"unclosed_bracket_after_an_error", "x = = 1\nitems = [1, 2,\nprint(items)\n"},
      {"unclosed_brace_in_suite", "def f():\n    d = {\"a\": 1\n    return d\n"},
      // Suite errors come after the top-level ones from the parser.
      {"suite_error_before_top_level_error", "def f():\n    x = = 1\ny = = 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ParseResult parsed = parse(c.source);
    ASSERT_FALSE(parsed.ok());
    const std::vector<Diagnostic> reports = parse_errors_to_diagnostics(parsed.errors(), c.source);
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LE(reports[i - 1].start, reports[i].start);
    testing::expect_golden(std::string("diagnostics/parse/") + c.name + ".txt",
                           render_diagnostics(c.source, "main.nv", reports, false));
    testing::expect_golden(std::string("diagnostics/parse/") + c.name + ".colour.txt",
                           render_diagnostics(c.source, "main.nv", reports, true));
  }
}

TEST(Convert, ClosedBracketsLeaveTheParserReports) {
  // Brackets inside strings and comments, and a closed one, are no open
  // bracket: the parser's own report stands.
  const std::string source = "s = \"(\"  # [\nx = (1 +)\n";
  const ParseResult parsed = parse(source);
  ASSERT_FALSE(parsed.ok());
  const std::vector<Diagnostic> reports = parse_errors_to_diagnostics(parsed.errors(), source);
  ASSERT_EQ(reports.size(), parsed.errors().size());
  EXPECT_EQ(reports[0].message, parsed.errors()[0].message);
}

}  // namespace
}  // namespace norva
