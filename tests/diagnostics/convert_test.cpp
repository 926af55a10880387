#include <gtest/gtest.h>

#include "diagnostics/convert.h"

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

}  // namespace
}  // namespace norva
