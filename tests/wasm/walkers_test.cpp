// Subscript nesting depth and the generic child walk.

#include <gtest/gtest.h>

#include "tree.h"
#include "wasm/admission_walkers.h"

namespace norva {
namespace {

using namespace test_tree;

// The depth is the longest path of subscripts, counted through both value and index: grid[i][j][k]
// and a[b[c[0]]] both give 3. Siblings are not added up, so a[i] + b[j][k] gives 2, not 3.
TEST(AdmissionWalkers, SubscriptNestingDepth) {
  struct Case {
    const char* what;
    Expr e;
    std::size_t depth;
  };
  Case cases[] = {
      {"name", name("x"), 0},
      {"a[i]", chain(1), 1},
      {"grid[i][j][k]", chain(3), 3},
      {"a[b[c[0]]]", sub(name("a"), sub(name("b"), sub(name("c"), num(0)))), 3},
      {"a[i] + b[j][k]", bin(chain(1), BinOp::Add, chain(2)), 2},
      {"f(x[0], y)", call(name("f"), {sub(name("x"), num(0)), name("y")}), 1},
      {"lambda body counts", lambda({param("p")}, chain(2)), 2},
      {"lambda default does not", lambda({param("p", chain(5))}, name("p")), 0},
      {"comprehension element", listcomp(chain(2), name("v"), chain(1)), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(subscript_nesting_depth(c.e), c.depth) << c.what;
}

// Each chain has its own length, and the skipped ones (5 to 9) are longer than the counted ones,
// so a wrong result shows which part was walked by mistake.
TEST(AdmissionWalkers, StatementNestingSkipsAnnotationsDefaultsAndDelTargets) {
  Block body;
  // def f(p=a[i][i][i][i][i]) -> a[i][i][i][i][i]: return a[i]
  Stmt::FuncDef def;
  def.name = "f";
  def.params.push_back(param("p", chain(5)));
  def.params.back().annotation = box(chain(6));
  def.return_annotation = chain(7);
  def.body.push_back(ret(chain(1)));
  body.push_back(Stmt(std::move(def), {}));
  // x: a[i]...(8) = a[i][i]
  body.push_back(Stmt(Stmt::AnnAssign{name("x"), chain(8), chain(2)}, {}));
  // del a[i]...(9)
  Stmt::Del del;
  del.targets.push_back(chain(9));
  body.push_back(Stmt(std::move(del), {}));
  // The 2 comes from the value of the annotated assignment; the return in f adds only 1.
  EXPECT_EQ(max_subscript_nesting(body), 2u);

  // A decorator counts.
  Stmt::FuncDef decorated;
  decorated.name = "g";
  // Four is above the 2 found so far and below the skipped lengths, so only the decorator can
  // produce the new maximum.
  decorated.decorators.push_back(chain(4));
  decorated.body.push_back(Stmt(Stmt::Pass{}, {}));
  body.push_back(Stmt(std::move(decorated), {}));
  EXPECT_EQ(max_subscript_nesting(body), 4u);
  EXPECT_EQ(max_subscript_nesting({}), 0u);
}

// A false result does not mean that no subscript exists: sets, comprehensions and lambda bodies
// are not searched. The depth functions differ here, as they do count a lambda body and a
// comprehension element.
TEST(AdmissionWalkers, HasSubscriptSearchesOnlyThroughPlainExpressionKinds) {
  struct Case {
    const char* what;
    Expr e;
    bool found;
  };
  Case cases[] = {
      {"x[0]", sub(name("x"), num(0)), true},
      {"f(x[0])", call(name("f"), {sub(name("x"), num(0))}), true},
      {"-v[i]", neg(sub(name("v"), name("i"))), true},
      {"[1, x[0]]", list({num(1), sub(name("x"), num(0))}), true},
      {"p.q of x[0]", attr(sub(name("x"), num(0)), "q"), true},
      {"{x[0]}", set({sub(name("x"), num(0))}), false},
      {"[y[0] for v in w]", listcomp(sub(name("y"), num(0)), name("v"), name("w")), false},
      {"lambda: x[0]", lambda({}, sub(name("x"), num(0))), false},
      {"plain name", name("x"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(has_subscript(c.e), c.found) << c.what;
}

// Children come in a fixed order: the callee, positional arguments, then keyword values, including
// that of a keyword without a name. For a lambda the defaults come before the body.
TEST(AdmissionWalkers, ChildOrderOfCallsAndLambdas) {
  Expr::Call c;
  c.func = box(name("f"));
  c.args.push_back(name("a"));
  c.args.push_back(name("b"));
  c.keywords.push_back(Keyword{std::string("k"), name("kv"), {}});
  c.keywords.push_back(Keyword{std::nullopt, name("rest"), {}});
  const Expr call_expr(std::move(c), {});
  std::vector<std::string> seen;
  // The cast result is dereferenced unchecked, so every child in these two trees must be a plain
  // name.
  for_each_child_expr(call_expr, [&](const Expr& child) { seen.push_back(child.as<Expr::Name>()->id); });
  EXPECT_EQ(seen, (std::vector<std::string>{"f", "a", "b", "kv", "rest"}));

  seen.clear();
  const Expr lam = lambda({param("p", name("d1")), param("q"), param("r", name("d2"))}, name("body"));
  for_each_child_expr(lam, [&](const Expr& child) { seen.push_back(child.as<Expr::Name>()->id); });
  // The parameter q has no default and so adds no entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"d1", "d2", "body"}));
}

}  // namespace
}  // namespace norva
