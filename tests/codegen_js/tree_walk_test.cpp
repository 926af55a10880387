// The explicit-stack expression walk the name analyses share: pre-order in
// source order, children skipped on request, and trees wider and deeper
// than the entries it keeps in its own frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen_js/tree_walk.h"
#include "parser/parser.h"

namespace norva {
namespace {

// The names the walk meets, in visiting order; `skip_calls` skips the
// children of every call.
std::string names_walked(const std::string& source, bool skip_calls = false) {
  ExprParseResult parsed = parse_expression(source);
  EXPECT_TRUE(parsed.ok()) << source;
  if (!parsed.ok()) return "";
  std::string out;
  js::walk_expr(parsed.value(), [&out, skip_calls](const Expr& x) {
    if (const auto* name = x.as<Expr::Name>()) out += (out.empty() ? "" : " ") + name->id;
    return !(skip_calls && x.is<Expr::Call>());
  });
  return out;
}

// `a0 <sep> a1 <sep> ... a<n-1>` and the names it holds, in order.
std::pair<std::string, std::string> run_of(int n, const std::string& sep) {
  std::string source;
  std::string names;
  for (int i = 0; i < n; ++i) {
    source += (i > 0 ? sep : "") + "a" + std::to_string(i);
    names += (i > 0 ? " " : "") + std::string("a") + std::to_string(i);
  }
  return {source, names};
}

TEST(TreeWalk, VisitsEveryExpressionInSourceOrder) {
  const struct {
    const char* source;
    const char* names;
  } cases[] = {
      {"f(a, g(b, c), *d, k=e)", "f a g b c d e"},
      {"a.b[c:d:e] if f else {g: h, **i}", "f a c d e g h i"},
      {"[x + y for x in z if w]", "x z w x y"},
      {"(p := q) or not r < s < t", "p q r s t"},
  };
  for (const auto& c : cases) EXPECT_EQ(names_walked(c.source), c.names) << c.source;
}

TEST(TreeWalk, SkipsTheChildrenItIsToldToSkip) {
  EXPECT_EQ(names_walked("[f(a, b), c, g(h(d))]", true), "c");
  EXPECT_EQ(names_walked("x + f(y) * z", true), "x z");
}

TEST(TreeWalk, WideAndDeepTreesKeepTheirOrder) {
  // A left-deep chain puts one pending operand per level on the stack; a
  // wide display puts all its elements there at once. Both far outgrow
  // what the walk keeps in its own frame.
  for (const auto& [source, names] : {run_of(5000, " + "), run_of(5000, ", ")}) {
    EXPECT_EQ(names_walked("[" + source + "]"), names);
  }
}

}  // namespace
}  // namespace norva
