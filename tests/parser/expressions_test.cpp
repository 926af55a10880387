// Expression shapes: precedence and grouping, comparisons, postfix forms,
// call arguments, subscripts, displays, comprehensions and spans.
#include <gtest/gtest.h>

#include "parse_util.h"

namespace norva {
namespace {

using testing::expr_of;
using testing::parse_ok;
using testing::sexpr;

// A source text paired with the printed form its tree must have. In that form the operator comes
// first and each node is in parentheses, so grouping that the source leaves implicit becomes
// visible.
struct ShapeCase {
  const char* source;
  const char* shape;
};

// Uses EXPECT rather than ASSERT, so one wrong case does not hide the ones after it. The source is
// added to the message because every case fails on the same line.
void expect_shapes(const std::vector<ShapeCase>& cases) {
  for (const ShapeCase& c : cases) EXPECT_EQ(expr_of(c.source), c.shape) << c.source;
}

TEST(ExpressionShape, PrecedenceAndGrouping) {
  expect_shapes({
      {"a or b and not c == d", "(Or a (And b (Not (Compare c Eq d))))"},
      {"a ?? b or c", "(NullishCoalesce a (Or b c))"},
      {"x |> f ?? g", "(Pipeline x (NullishCoalesce f g))"},
      {"x |> f |> g", "(Pipeline (Pipeline x f) g)"},
      {"a or b or c", "(Or (Or a b) c)"},
      {"a | b ^ c & d << e + f * g", "(BitOr a (BitXor b (BitAnd c (ShiftLeft d (Add e (Mul f g))))))"},
      {"a - b - c", "(Sub (Sub a b) c)"},
      {"a * b / c // d % e @ f", "(MatMul (Mod (FloorDiv (Div (Mul a b) c) d) e) f)"},
      {"a << b >> c", "(ShiftRight (ShiftLeft a b) c)"},
      {"-x ** 2", "(Neg (Pow x 2))"},
      {"2 ** -1", "(Pow 2 (Neg 1))"},
      {"a ** b ** c", "(Pow a (Pow b c))"},
      {"await x ** 2", "(Await (Pow x 2))"},
      {"await f(x)", "(Await (Call f x))"},
      {"-+~x", "(Neg (Pos (BitNot x)))"},
      {"not not x", "(Not (Not x))"},
      {"a if b else c if d else e", "(IfExp b a (IfExp d c e))"},
      {"a if b else lambda: c", "(IfExp b a (Lambda () c))"},
      {"(a or b) and c", "(And (Or a b) c)"},
      {"lambda: x |> f", "(Lambda () (Pipeline x f))"},
      {"lambda x, *a, **k: 0", "(Lambda (x *a **k) 0)"},
      {"lambda x,: x", "(Lambda (x) x)"},
      {"lambda x=1, y=a if b else c: 0", "(Lambda (x=1 y=(IfExp b a c)) 0)"},
      {"x |> (lambda y: y)", "(Pipeline x (Lambda (y) y))"},
      {"a := b := c", "(:= a (:= b c))"},
      {"f(x) := 1", "(:= (Call f x) 1)"},
      {"*a + b", "*(Add a b)"},
  });
}

// A chain is one flat node holding the first operand and then operator and operand pairs, never a
// Compare inside a Compare. `a < b == c` therefore keeps `b` once, between Lt and Eq. Two-word
// operators such as `not in` count as one, whereas a leading `not` wraps the whole comparison.
TEST(ExpressionShape, ComparisonChains) {
  expect_shapes({
      {"a < b < c", "(Compare a Lt b Lt c)"},
      {"a < b == c", "(Compare a Lt b Eq c)"},
      {"a is not b", "(Compare a IsNot b)"},
      {"a not in b", "(Compare a NotIn b)"},
      {"a in b is c != d >= e <= f > g", "(Compare a In b Is c NotEq d GtEq e LtEq f Gt g)"},
      {"not a in b", "(Not (Compare a In b))"},
      {"a | b < c & d", "(Compare (BitOr a b) Lt (BitAnd c d))"},
  });
}

// An optional marker belongs to its own step only: in `a?.b.c` the outer access stays plain.
// Keywords are accepted as names after a dot. Call shapes print positional arguments before
// keyword ones whatever the source order, as `f(=x, **kw, *a, b)` shows. A trailing comma changes
// nothing in a call but makes a tuple in a subscript, and absent slice parts print as `_`.
TEST(ExpressionShape, PostfixAndCalls) {
  expect_shapes({
      {"a.b(c)[d]", "([] (Call (. a b) c) d)"},
      {"a?.b.c", "(. (?. a b) c)"},
      {"a?.(1)", "(Call? a 1)"},
      {"a?.[0]", "(?[] a 0)"},
      {"x.class.None.match.if", "(. (. (. (. x class) None) match) if)"},
      {"f()", "(Call f)"},
      {"f(a,)", "(Call f a)"},
      {"f(a, b=1,)", "(Call f a b=1)"},
      {"f(x for x in y)", "(Call f (Gen x (for x in y)))"},
      {"f(x for x in y, z)", "(Call f (Gen x (for x in y)) z)"},
      {"f(g async for a in b)", "(Call f (Gen g (async-for a in b)))"},
      {"f(=x, **kw, *a, b)", "(Call f *a b x=x **kw)"},
      {"f(a=b := 1)", "(Call f a=(:= b 1))"},
      {"x[1:2, ::3]", "([] x (Tuple (Slice 1 2 _) (Slice _ _ 3)))"},
      {"x[::]", "([] x (Slice _ _ _))"},
      {"x[a::2]", "([] x (Slice a _ 2))"},
      {"x[:]", "([] x (Slice _ _ _))"},
      {"x[a:=1]", "([] x (:= a 1))"},
      {"x[a,]", "([] x (Tuple a))"},
      {"x[a]", "([] x a)"},
  });
}

// The comma makes the tuple, not the parentheses: `(x)` is just `x`, while `(x,)` is a Tuple.
// Adjacent literals merge into one value, and bytes print as numbers. The 39-digit integer must
// come back digit for digit, which a 64-bit value could not do.
TEST(ExpressionShape, AtomsAndDisplays) {
  expect_shapes({
      {"()", "(Tuple)"},
      {"(x)", "x"},
      {"(x,)", "(Tuple x)"},
      {"(x, y,)", "(Tuple x y)"},
      {"[]", "[]"},
      {"[x,]", "[x]"},
      {"{}", "{}"},
      {"{x}", "(Set x)"},
      {"{x,}", "(Set x)"},
      {"{**a}", "{**a}"},
      {"{**a, 'k': v, **b}", "{**a 'k':v **b}"},
      {"{k: v for k, v in items}", "(DictComp k:v (for (Tuple k v) in items))"},
      {"{x for x in y}", "(SetComp x (for x in y))"},
      {"[x for x in y if a if b]", "(ListComp x (for x in y if a if b))"},
      {"[x async for x in y]", "(ListComp x (async-for x in y))"},
      {"[x for a, in b]", "(ListComp x (for (Tuple a) in b))"},
      {"[x for *a, b in c]", "(ListComp x (for (Tuple *a b) in c))"},
      {"[x for x in a if b for y in c]", "(ListComp x (for x in a if b) (for y in c))"},
      {"(x for x in y)", "(Gen x (for x in y))"},
      {"[*a, *b]", "[*a *b]"},
      {"'a' 'b'", "'ab'"},
      {"b'a' b'b'", "b[97,98]"},
      {"...", "..."},
      {"None", "None"},
      {"True", "True"},
      {"0xff", "255"},
      {"1.5", "1.5"},
      {"2j", "2.0j"},
      {"170141183460469231731687303715884105727", "170141183460469231731687303715884105727"},
  });
}

// Lists of many items (past the length where a list takes room for the
// rest of the text at once): every kind of list keeps each item, in order,
// with its span.
TEST(ExpressionShape, LongListsKeepEveryItem) {
  // Counting from 0 to 9999 also varies the item width from one to four digits, so the span checks
  // cover different lengths.
  constexpr int kItems = 10000;
  // Builds one source text. With `pairs` each number becomes a `1: 1` entry, which turns braces
  // into a dict instead of a set. `stem` goes before each number, so the `for` source gets names
  // such as `a0` as its targets.
  auto items = [](const char* before, const char* between, const char* after, bool pairs = false,
                  const char* stem = "") {
    std::string s = before;
    for (int i = 0; i < kItems; ++i) {
      if (i > 0) s += between;
      s += stem + std::to_string(i);
      if (pairs) s += ": " + std::to_string(i);
    }
    return s + after;
  };
  // The items of the list each source makes, as expressions.
  auto elements = [](const Module& m) -> std::vector<const Expr*> {
    // These pointers lead into the module's own tree, so the module must outlive the returned
    // vector.
    std::vector<const Expr*> out;
    const Stmt& s = m.body.front();
    const Expr* value = nullptr;
    if (const auto* a = s.as<Stmt::Assign>()) value = &a->value;
    if (const auto* f = s.as<Stmt::For>()) value = &f->target;
    // An unexpected statement kind yields an empty list, which the caller's size check then
    // reports.
    if (value == nullptr) return out;
    if (const auto* l = value->as<Expr::List>()) {
      for (const Expr& e : l->elements) out.push_back(&e);
    } else if (const auto* t = value->as<Expr::Tuple>()) {
      for (const Expr& e : t->elements) out.push_back(&e);
    } else if (const auto* st = value->as<Expr::Set>()) {
      for (const Expr& e : st->elements) out.push_back(&e);
    } else if (const auto* d = value->as<Expr::Dict>()) {
      // Only keys are collected. The generated dict has no `**` entries, so each item is a
      // KeyValue.
      for (const DictItem& item : d->items) out.push_back(&item.as<DictItem::KeyValue>()->key);
    } else if (const auto* c = value->as<Expr::Compare>()) {
      // The first operand is stored apart from the rest, so 10000 operands are one `left` plus
      // 9999 pairs.
      out.push_back(c->left.get());
      for (const auto& pair : c->comparisons) out.push_back(&pair.second);
    }
    return out;
  };
  const std::vector<std::string> sources = {
      items("x = [", ", ", "]\n"),     items("x = (", ", ", ")\n"),        items("x = ", ", ", "\n"),
      items("x = {", ", ", "}\n"),     items("x = {", ", ", "}\n", true), items("x = ", " < ", "\n"),
      items("for ", ", ", " in y:\n    pass\n", false, "a"),
  };
  for (const std::string& source : sources) {
    const Module m = parse_ok(source);
    const std::vector<const Expr*> found = elements(m);
    // Must stop the test on a mismatch, since the loop below indexes `found` up to `kItems`.
    ASSERT_EQ(found.size(), static_cast<std::size_t>(kItems)) << source.substr(0, 20);
    // Search position just past the previous item. In `x = [0, 1`, item 0 is found at 5, the
    // position becomes 6, and item 1 is then found at 8.
    std::size_t from = 0;
    const bool named = source.starts_with("for");
    for (int i = 0; i < kItems; ++i) {
      const std::string text = (named ? "a" : "") + std::to_string(i);
      const std::size_t at = source.find(text, from);
      ASSERT_EQ(sexpr(*found[i]), text) << source.substr(0, 20) << " item " << i;
      ASSERT_EQ(found[i]->span, (Span{at, at + text.size()})) << source.substr(0, 20) << " item " << i;
      from = at + text.size();
      // A dict value repeats its key, so it has the same length. After key `12` this skips four
      // characters, `: 12`, and stops at the comma before the next key.
      if (source.compare(from, 2, ": ") == 0) from += 2 + text.size();
    }
  }

  // Assignment targets and statements joined by `;`.
  std::string chain;
  std::string statements;
  // Builds `a0 = a1 = ... = `, one assignment with many targets that still needs a value, and `x =
  // 0; x = 1; ...`, many statements on one line.
  for (int i = 0; i < kItems; ++i) {
    chain += "a" + std::to_string(i) + " = ";
    statements += (i > 0 ? "; x = " : "x = ") + std::to_string(i);
  }
  const Module assigned = parse_ok(chain + "1\n");
  const auto& targets = assigned.body.front().as<Stmt::Assign>()->targets;
  ASSERT_EQ(targets.size(), static_cast<std::size_t>(kItems));
  for (int i = 0; i < kItems; ++i) ASSERT_EQ(sexpr(targets[i]), "a" + std::to_string(i));
  const Module joined = parse_ok(statements + "\n");
  ASSERT_EQ(joined.body.size(), static_cast<std::size_t>(kItems));
  for (int i = 0; i < kItems; ++i) {
    ASSERT_EQ(sexpr(joined.body[i].as<Stmt::Assign>()->value), std::to_string(i));
  }
}

// A bare `yield` has no operand, and `yield a, b` takes the unparenthesized tuple as a single one.
// The last two statements use a parenthesized yield as a value and as an argument.
TEST(ExpressionShape, YieldForms) {
  const Module m = parse_ok(
      "def g():\n"
      "    yield\n"
      "    yield a, b\n"
      "    yield from c\n"
      "    x = (yield)\n"
      "    f((yield 1))\n");
  const Block& body = m.body[0].as<Stmt::FuncDef>()->body;
  ASSERT_EQ(body.size(), 5u);
  EXPECT_EQ(sexpr(body[0].as<Stmt::ExprStmt>()->value), "(Yield)");
  EXPECT_EQ(sexpr(body[1].as<Stmt::ExprStmt>()->value), "(Yield (Tuple a b))");
  EXPECT_EQ(sexpr(body[2].as<Stmt::ExprStmt>()->value), "(YieldFrom c)");
  EXPECT_EQ(sexpr(body[3].as<Stmt::Assign>()->value), "(Yield)");
  EXPECT_EQ(sexpr(body[4].as<Stmt::ExprStmt>()->value), "(Call f (Yield 1))");
}

// Spans of the forms that do not simply run from the first token to the
// last: offsets into the statement's text.
TEST(ExpressionSpan, FollowsTheRulesOfEachForm) {
  struct Case {
    const char* source;
    // Offsets run from the first character to one past the last, so `-x` is {0, 2}.
    Span expected;
  };
  const std::vector<Case> cases = {
      {"not x", {4, 5}},         // starts at the operand
      {"-x", {0, 2}},            // starts at the operator
      {"(x)", {0, 3}},           // parentheses widen the inner node
      {"'a' 'b'", {0, 3}},       // a literal run has its first token's span
      {"a.b", {0, 3}},
      {"f(a)[1]", {0, 7}},
      {"a if b else c", {0, 13}},
      {"lambda: 0", {0, 9}},
      {"a < b < c", {0, 9}},
      {"await x", {0, 7}},
      {"[x for x in y]", {0, 14}},
      {"*a", {0, 2}},
      {"...", {0, 3}},
  };
  for (const Case& c : cases) {
    const Module m = parse_ok(c.source);
    ASSERT_EQ(m.body.size(), 1u) << c.source;
    EXPECT_EQ(m.body[0].as<Stmt::ExprStmt>()->value.span, c.expected) << c.source;
  }
}

TEST(ExpressionSpan, SubscriptsSlicesAndArguments) {
  // x[a:] : the slice spans the first token of `a` only; x[:] the colon.
  auto index_span = [](const char* source) {
    const Module m = parse_ok(source);
    // The span is returned by value, because the module it comes from is destroyed when the lambda
    // returns.
    return m.body[0].as<Stmt::ExprStmt>()->value.as<Expr::Subscript>()->index->span;
  };
  EXPECT_EQ(index_span("x[a:]"), (Span{2, 3}));
  EXPECT_EQ(index_span("x[:]"), (Span{2, 3}));
  // Once an upper bound or step is given, the slice reaches the end of its last part: `1:22`
  // covers offsets 2 to 5, so it ends at 6.
  EXPECT_EQ(index_span("x[1:22]"), (Span{2, 6}));
  EXPECT_EQ(index_span("x[1:2:33]"), (Span{2, 8}));
  EXPECT_EQ(index_span("x[a, b:c]"), (Span{2, 8}));

  // Positional and keyword arguments are interleaved here but land in separate lists, so the
  // generator at offset 22 is `args[1]` although three keywords precede it.
  const Module m = parse_ok("f(*ab, k=v, =n, **kw, g for g in h)");
  const auto& call = *m.body[0].as<Stmt::ExprStmt>()->value.as<Expr::Call>();
  ASSERT_EQ(call.args.size(), 2u);
  EXPECT_EQ(call.args[0].span, (Span{3, 5}));    // `*ab`: the operand alone
  EXPECT_EQ(call.args[1].span, (Span{22, 23}));  // generator: the element alone
  ASSERT_EQ(call.keywords.size(), 3u);
  EXPECT_EQ(call.keywords[0].span, (Span{7, 8}));    // k=v: the name
  EXPECT_EQ(call.keywords[1].span, (Span{12, 14}));  // =n: from `=` to the name
  EXPECT_EQ(call.keywords[1].value.span, (Span{13, 14}));
  EXPECT_EQ(call.keywords[2].span, (Span{16, 20}));  // **kw: marker and operand
}

TEST(ParseExpression, ParsesOneExpressionOfAText) {
  ExprParseResult ok = parse_expression("a + b * c\n");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(sexpr(ok.value()), "(Add a (Mul b c))");

  // Text left after a complete expression is an error placed on the first extra token, here `b` at
  // offset 2.
  ExprParseResult left_over = parse_expression("a b");
  ASSERT_FALSE(left_over.ok());
  EXPECT_EQ(left_over.errors()[0].message, "Unexpected token after expression: b");
  EXPECT_EQ(left_over.errors()[0].span, (Span{2, 3}));

  // The input has no line break, yet the message names NEWLINE: the end of the text is met as that
  // token.
  ExprParseResult bad = parse_expression("a +");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.errors()[0].message, "Unexpected token: NEWLINE");
}

}  // namespace
}  // namespace norva
