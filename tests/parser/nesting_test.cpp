// The nesting guard: the exact 998/999 boundary, balance after errors, and
// hostile inputs (millions of prefix operators, huge chains, deep patterns)
// that must end in an error or a tree, never in a crash. Run on a thread
// with the compiler's 512 MiB stack.
#include <gtest/gtest.h>

#include <string>

#include "parse_util.h"
#include "parser/state.h"

namespace norva {
namespace {

using testing::on_big_stack;

std::string nested_parens(std::size_t depth) {
  return std::string(depth, '(') + "x" + std::string(depth, ')') + "\n";
}

std::string nesting_message(const char* word) {
  return std::string(word) + " nested too deeply (exceeds the maximum of 1000 levels)";
}
std::string nesting_note(const char* word) {
  return std::string("simplify or split the deeply-nested ") + word +
         " — this limit guards against stack exhaustion on pathological input";
}

TEST(Nesting, ParenthesesBoundaryIsAtNineHundredNinetyNine) {
  on_big_stack([] {
    EXPECT_TRUE(parse(nested_parens(998)).ok());
    ParseResult deep = parse(nested_parens(999));
    ASSERT_FALSE(deep.ok());
    ASSERT_EQ(deep.errors().size(), 1u);
    EXPECT_EQ(deep.errors()[0].message, nesting_message("expression"));
    EXPECT_EQ(deep.errors()[0].notes, std::vector<std::string>{nesting_note("expression")});
    // The span is the current token where the limit was hit: after the
    // statement and its expression list, the 999th `(` opens level 1001.
    EXPECT_EQ(deep.errors()[0].span, (Span{999, 1000}));
    EXPECT_EQ(parsing::nesting_depth(), 0u);
  });
}

TEST(Nesting, CounterIsBalancedAfterAnError) {
  on_big_stack([] {
    // The second statement is shallow and raises no error of its own.
    ParseResult r = parse(nested_parens(1200) + "y = (1)\n");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.errors().size(), 1u);
    EXPECT_EQ(parsing::nesting_depth(), 0u);
  });
}

TEST(Nesting, StatementLevelsAddUpWithExpressionLevels) {
  on_big_stack([] {
    // One-line `try:` suites nest statements with no expression between.
    std::string source;
    for (int i = 0; i < 1001; ++i) source += "try: ";
    source += "pass\n";
    ParseResult r = parse(source);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.errors()[0].message, nesting_message("block"));
    EXPECT_EQ(r.errors()[0].notes, std::vector<std::string>{nesting_note("block")});
  });
}

// Every unbounded recursion is guarded, so each of these gives the nesting
// error instead of overflowing the stack.
TEST(Nesting, PrefixOperatorsAndRightRecursionAreGuarded) {
  on_big_stack([] {
    struct Case {
      const char* what;
      std::string source;
      const char* word;
    };
    const std::size_t n = 1000000;
    std::string else_chain;
    for (int i = 0; i < 5000; ++i) else_chain += "a if b else ";
    std::string lambdas;
    for (int i = 0; i < 5000; ++i) lambdas += "lambda: ";
    std::string powers;
    for (int i = 0; i < 5000; ++i) powers += "a ** ";
    std::string awaits;
    for (int i = 0; i < 5000; ++i) awaits += "await ";
    const std::vector<Case> cases = {
        {"minus signs", std::string(n, '-') + "x\n", "expression"},
        {"tildes", std::string(5000, '~') + "x\n", "expression"},
        {"not", [&] {
           std::string s;
           for (std::size_t i = 0; i < n; ++i) s += "not ";
           return s + "x\n";
         }(),
         "expression"},
        {"await", awaits + "x\n", "expression"},
        {"power", powers + "a\n", "expression"},
        {"else chain", else_chain + "c\n", "expression"},
        {"lambda bodies", lambdas + "0\n", "expression"},
        {"brackets", std::string(100000, '[') + "\n", "expression"},
        {"patterns", "match x:\n    case " + std::string(100000, '[') + ":\n        pass\n", "pattern"},
        {"class patterns", [] {
           std::string s = "match x:\n    case ";
           for (int i = 0; i < 5000; ++i) s += "C(";
           return s + ":\n        pass\n";
         }(),
         "pattern"},
    };
    for (const Case& c : cases) {
      ParseResult r = parse(c.source);
      ASSERT_FALSE(r.ok()) << c.what;
      EXPECT_EQ(r.errors()[0].message, nesting_message(c.word)) << c.what;
      EXPECT_EQ(parsing::nesting_depth(), 0u) << c.what;
    }
  });
}

TEST(Nesting, LongFlatChainsParseWithoutRecursion) {
  on_big_stack([] {
    std::string sum = "x = a";
    for (int i = 0; i < 1000000; ++i) sum += "+a";
    ParseResult r = parse(sum + "\n");
    ASSERT_TRUE(r.ok());
    const Expr& value = r.value().body[0].as<Stmt::Assign>()->value;
    EXPECT_TRUE(value.is<Expr::Binary>());
    EXPECT_EQ(value.span, (Span{4, sum.size()}));

    std::string trailers = "a";
    for (int i = 0; i < 50000; ++i) trailers += ".b(c)[d]";
    EXPECT_TRUE(parse(trailers + "\n").ok());
  });
}

TEST(Nesting, FStringFieldsCountTowardTheSameLimit) {
  on_big_stack([] {
    // 990 parentheses around an f-string whose field holds 20 more.
    const std::string inner = std::string(20, '(') + "x" + std::string(20, ')');
    const std::string source =
        std::string(990, '(') + "f'{" + inner + "}'" + std::string(990, ')') + "\n";
    ParseResult r = parse(source);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.errors()[0].message,
              "Error in f-string expression: " + nesting_message("expression"));
    EXPECT_EQ(parsing::nesting_depth(), 0u);
  });
}

}  // namespace
}  // namespace norva
