// The explicit-stack expression walk the name analyses share: pre-order in
// source order, children skipped on request, and trees wider and deeper
// than the entries it keeps in its own frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <span>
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

// The stack against a plain vector of the same pushes and pops: runs of
// elements (pushed last-on-top or first-on-top, of every length, popped
// part way, turned over by `reverse_from` among single entries) pop
// exactly as the vector does, with the null entry a search pushes as its
// "found" mark.
TEST(TreeWalk, StackOfRunsPopsAsItsPushes) {
  std::vector<Expr> pool;
  for (int i = 0; i < 64; ++i) pool.push_back(Expr(Expr::IntLiteral{i}, Span{}));
  std::mt19937 random(26);
  for (int round = 0; round < 300; ++round) {
    js::ExprStack stack;
    std::vector<const Expr*> model;
    std::size_t floor = 0;  // where the last mark was: in the model,
    std::size_t mark = 0;   // and in the stack's words
    for (int step = 0; step < 200; ++step) {
      const unsigned op = random() % 10;
      if (op < 3) {
        const Expr* x = random() % 20 == 0 ? nullptr : &pool[random() % pool.size()];
        stack.push_back(x);
        model.push_back(x);
      } else if (op < 5) {
        const std::size_t start = random() % pool.size();
        const std::size_t count = random() % (pool.size() - start + 1);
        const std::span<const Expr> items(pool.data() + start, count);
        if (op == 3) {
          stack.push_elements(items);
          for (const Expr& x : items) model.push_back(&x);
        } else {
          stack.push_elements_first_on_top(items);
          for (std::size_t i = count; i-- > 0;) model.push_back(&items[i]);
        }
      } else if (op < 8 && !model.empty()) {
        ASSERT_EQ(stack.back(), model.back()) << round << " " << step;
        stack.pop_back();
        model.pop_back();
        floor = std::min(floor, model.size());
        mark = std::min(mark, stack.size());
      } else if (op == 8) {
        mark = stack.mark();
        floor = model.size();
      } else {
        stack.reverse_from(mark);
        std::reverse(model.begin() + static_cast<std::ptrdiff_t>(floor), model.end());
      }
      ASSERT_EQ(stack.empty(), model.empty());
    }
    while (!model.empty()) {
      ASSERT_EQ(stack.back(), model.back()) << round;
      stack.pop_back();
      model.pop_back();
    }
    EXPECT_TRUE(stack.empty());
  }
}

TEST(TreeWalk, ARunOfElementsTakesTwoWords) {
  std::vector<Expr> elements;
  for (int i = 0; i < 100000; ++i) elements.push_back(Expr(Expr::IntLiteral{i}, Span{}));
  js::ExprStack stack;
  stack.push_elements(elements);
  EXPECT_EQ(stack.size(), 2U);
  stack.reverse_from(0);
  for (const Expr& x : elements) {
    ASSERT_EQ(stack.back(), &x);
    stack.pop_back();
  }
  EXPECT_TRUE(stack.empty());
}

// The plain recursive pre-order, as the reference for the walk's order.
void walk_recursively(const Expr& x, const std::function<bool(const Expr&)>& f, std::vector<const Expr*>& out) {
  out.push_back(&x);
  if (!f(x)) return;
  for_each_child_expr(x, [&](const Expr& child) { walk_recursively(child, f, out); });
}

// Operator chains are walked without a pending word per term: the visiting
// order must stay the recursive one, across the strides in which the spine
// is found again, with nested chains on the right, and when a node of the
// spine itself is skipped.
TEST(TreeWalk, LongOperatorChainsKeepTheRecursiveOrder) {
  const auto term = [](int i) -> std::string {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0: return "a" + n;
      case 1: return "(b" + n + " + c" + n + " - d" + n + ")";
      case 2: return "f(e" + n + " - g" + n + ")";
      case 3: return "h" + n + " * k" + n;
      default: return "[m" + n + " + n" + n + "]";
    }
  };
  const std::function<bool(const Expr&)> predicates[] = {
      [](const Expr&) { return true; },
      [](const Expr& x) { return !x.is<Expr::Call>(); },
      [](const Expr& x) {
        const auto* b = x.as<Expr::Binary>();
        return b == nullptr || b->op != BinOp::Sub;
      },
  };
  for (const int terms : {2, 3, 255, 256, 257, 258, 513, 1200}) {
    std::string source = term(0);
    for (int i = 1; i < terms; ++i) source += (i % 7 == 3 ? " - " : " + ") + term(i);
    ExprParseResult parsed = parse_expression(source);
    ASSERT_TRUE(parsed.ok()) << terms;
    for (std::size_t p = 0; p < std::size(predicates); ++p) {
      SCOPED_TRACE(::testing::Message() << terms << " terms, predicate " << p);
      std::vector<const Expr*> expected;
      walk_recursively(parsed.value(), predicates[p], expected);
      std::vector<const Expr*> walked;
      js::walk_expr(parsed.value(), [&](const Expr& x) {
        walked.push_back(&x);
        return predicates[p](x);
      });
      EXPECT_EQ(walked, expected);
    }
  }
}

// The spine from the bottom up, as far down as asked.
TEST(TreeWalk, LeftSpineIsVisitedFromTheBottomUp) {
  for (const int terms : {1, 2, 256, 257, 1000}) {
    const auto [source, names] = run_of(terms, " - ");
    ExprParseResult parsed = parse_expression(source);
    ASSERT_TRUE(parsed.ok());
    for (const std::size_t limit : {std::size_t{1}, std::size_t{256}, std::size_t{300}, SIZE_MAX}) {
      std::string rights;
      for_each_left_spine_up(
          parsed.value(),
          [&rights](const Expr& node) { rights += " " + node.as<Expr::Binary>()->right->as<Expr::Name>()->id; },
          limit);
      const std::size_t shown = std::min<std::size_t>(limit, static_cast<std::size_t>(terms - 1));
      std::string expected;
      for (std::size_t i = terms - shown; i < static_cast<std::size_t>(terms); ++i) {
        expected += " a" + std::to_string(i);
      }
      EXPECT_EQ(rights, expected) << terms << " terms, limit " << limit;
    }
  }
}

}  // namespace
}  // namespace norva
