// Statement shapes and spans: assignments, keyword statements, compound
// statements with their suites, definitions, imports and match patterns.
#include <gtest/gtest.h>

#include "parse_util.h"
#include "parser/ast_walk.h"

namespace norva {
namespace {

using testing::parse_ok;
using testing::sexpr;

// Uses `EXPECT_EQ` because gtest's `ASSERT_` macros can't return from a function with a result.
// The body must therefore hold at least one statement, since `front()` on an empty vector is
// undefined. The reference points into `m`, so the caller has to keep the module in a variable.
const Stmt& only(const Module& m) {
  EXPECT_EQ(m.body.size(), 1u);
  return m.body.front();
}

// An indented comment on a line of its own must not open a block or count as a statement.
TEST(Statements, EmptyAndBlankModules) {
  for (const char* source : {"", "\n\n", "# comment\n\n   # another\n"}) {
    ParseResult r = parse(source);
    ASSERT_TRUE(r.ok()) << source;
    EXPECT_TRUE(r.value().body.empty()) << source;
  }
}

TEST(Statements, AssignmentForms) {
  // The span checks below count offsets through this string. The first four lines take 10 + 12 + 7
  // + 7 = 36 characters, so `x: int` starts at 36 and `x: int = 5` at 43. Changing an earlier line
  // shifts them all.
  Module m = parse_ok("a = b = c\nx, y = y, x\nx += 1\nm @= n\nx: int\nx: int = 5\nx := 1\nf().y = 1\n");
  ASSERT_EQ(m.body.size(), 8u);
  const auto& chain = *m.body[0].as<Stmt::Assign>();
  // A chain is one statement with its targets in source order; only the last operand is the value.
  ASSERT_EQ(chain.targets.size(), 2u);
  EXPECT_EQ(sexpr(chain.targets[0]) + " " + sexpr(chain.targets[1]) + " " + sexpr(chain.value), "a b c");
  EXPECT_EQ(sexpr(m.body[1].as<Stmt::Assign>()->targets[0]), "(Tuple x y)");
  EXPECT_EQ(sexpr(m.body[1].as<Stmt::Assign>()->value), "(Tuple y x)");
  EXPECT_EQ(m.body[2].as<Stmt::AugAssign>()->op, AugOp::Add);
  EXPECT_EQ(m.body[3].as<Stmt::AugAssign>()->op, AugOp::MatMul);
  // An annotation without a value is still an `AnnAssign`, with the value left empty.
  EXPECT_FALSE(m.body[4].as<Stmt::AnnAssign>()->value.has_value());
  EXPECT_EQ(m.body[4].span, (Span{36, 42}));  // ends at the annotation
  EXPECT_EQ(m.body[5].span, (Span{43, 53}));  // ends at the value
  // At statement level `:=` is an expression, not a form of assignment.
  EXPECT_EQ(sexpr(m.body[6].as<Stmt::ExprStmt>()->value), "(:= x 1)");
  // An attribute of a call result is a valid target, even though the target starts with a call.
  EXPECT_TRUE(m.body[7].is<Stmt::Assign>());
}

TEST(Statements, AugmentedOperators) {
  const std::vector<std::pair<const char*, AugOp>> cases = {
      {"+=", AugOp::Add},     {"-=", AugOp::Sub},        {"*=", AugOp::Mul},
      {"/=", AugOp::Div},     {"//=", AugOp::FloorDiv},  {"%=", AugOp::Mod},
      {"**=", AugOp::Pow},    {"@=", AugOp::MatMul},     {"&=", AugOp::BitAnd},
      {"|=", AugOp::BitOr},   {"^=", AugOp::BitXor},     {"<<=", AugOp::ShiftLeft},
      {">>=", AugOp::ShiftRight},
  };
  for (const auto& [spelling, op] : cases) {
    // Longer spellings such as `**=` and `>>=` also check that the operator is read whole and not
    // as a shorter one followed by something else.
    const Module m = parse_ok(std::string("x ") + spelling + " 1\n");
    EXPECT_EQ(only(m).as<Stmt::AugAssign>()->op, op) << spelling;
  }
}

TEST(Statements, KeywordStatementsAndTheirSpans) {
  // The numbers beside the lines are their starting offsets; add four for the indentation to get
  // the start of a statement. For the first `return` that is 9 + 4 = 13, and six letters later it
  // ends at 19.
  const Module m = parse_ok(
      "def f():\n"           // 0
      "    return\n"         // 9
      "    return x, y\n"    // 20
      "    raise E from C\n" // 36
      "    assert x, 'm'\n"  // 55
      "    del a, b[0], c.d\n"
      "    global a, b\n"
      "    nonlocal c\n"
      "    pass; pass;\n");
  const Block& body = m.body[0].as<Stmt::FuncDef>()->body;
  // Seven keyword lines and two `pass` statements make nine. The semicolon at the end of the last
  // line adds no empty statement.
  ASSERT_EQ(body.size(), 9u);
  EXPECT_FALSE(body[0].as<Stmt::Return>()->value.has_value());
  EXPECT_EQ(body[0].span, (Span{13, 19}));
  EXPECT_EQ(sexpr(*body[1].as<Stmt::Return>()->value), "(Tuple x y)");
  // A `return` with a value reaches to the end of that value: 20 + 4 = 24, plus the 11 characters
  // of `return x, y`, gives 35.
  EXPECT_EQ(body[1].span, (Span{24, 35}));
  EXPECT_EQ(sexpr(*body[2].as<Stmt::Raise>()->cause), "C");
  EXPECT_EQ(body[2].span, (Span{40, 45}));  // the keyword only
  EXPECT_EQ(sexpr(*body[3].as<Stmt::Assert>()->msg), "'m'");
  // Like `raise`, the span holds the keyword alone: 55 + 4 = 59, and `assert` has six letters.
  EXPECT_EQ(body[3].span, (Span{59, 65}));
  // The targets are a name, a subscript and an attribute, so all three forms are accepted in one
  // list.
  EXPECT_EQ(body[4].as<Stmt::Del>()->targets.size(), 3u);
  EXPECT_EQ(body[5].as<Stmt::Global>()->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(body[6].as<Stmt::Nonlocal>()->names, (std::vector<std::string>{"c"}));
  EXPECT_TRUE(body[7].is<Stmt::Pass>() && body[8].is<Stmt::Pass>());
}

TEST(Statements, CompoundStatementsAndSuites) {
  const Module m = parse_ok(
      "if a: x\n"
      "elif b: y\n"
      "else: z\n"
      "while c:\n"
      "    break\n"
      "else:\n"
      "    pass\n"
      "for i, j in p, q:\n"
      "    continue\n"
      "try:\n"
      "    pass\n"
      "except:\n"
      "    pass\n"
      "except ValueError as e:\n"
      "    pass\n"
      "finally:\n"
      "    pass\n"
      "if x: a; b\n"
      "try:\n"
      "    pass\n");
  // The `elif`, `else`, `except` and `finally` parts belong to the statement they continue, which
  // leaves six at the top level.
  ASSERT_EQ(m.body.size(), 6u);
  const auto& if_stmt = *m.body[0].as<Stmt::If>();
  EXPECT_EQ(if_stmt.elifs.size(), 1u);
  ASSERT_TRUE(if_stmt.orelse.has_value());
  // The first two lines take 8 + 10 = 18 characters, and `z` stands six further on, at 24, so the
  // statement ends at 25.
  EXPECT_EQ(m.body[0].span, (Span{0, 25}));  // from `if` to the end of `z`
  EXPECT_TRUE(m.body[1].as<Stmt::While>()->orelse.has_value());
  const auto& for_stmt = *m.body[2].as<Stmt::For>();
  EXPECT_EQ(sexpr(for_stmt.target), "(Tuple i j)");
  EXPECT_EQ(sexpr(for_stmt.iter), "(Tuple p q)");
  const auto& try_stmt = *m.body[3].as<Stmt::Try>();
  ASSERT_EQ(try_stmt.handlers.size(), 2u);
  // A bare `except:` is a handler without a type, not a missing handler.
  EXPECT_FALSE(try_stmt.handlers[0].type.has_value());
  EXPECT_EQ(try_stmt.handlers[1].name, "e");
  EXPECT_TRUE(try_stmt.finalbody.has_value());
  EXPECT_EQ(m.body[3].span.end - m.body[3].span.start, 3u);  // `try` only
  // Both statements after the colon of a one-line suite belong to its body.
  EXPECT_EQ(m.body[4].as<Stmt::If>()->body.size(), 2u);
  // The parser accepts a `try` with neither handlers nor `finally`, and the handler list is then
  // empty.
  EXPECT_TRUE(m.body[5].as<Stmt::Try>()->handlers.empty());
}

// A block as `[s1 s2 ...]`: an expression statement in compact form, any
// other statement as its kind followed by the outlines of its blocks.
std::string outline(const Block& block) {
  // Statements are separated by spaces but the blocks of one statement are not, so `If[d][f g]` is
  // one `if` with two blocks. Conditions and other expressions of compound statements are left
  // out.
  std::vector<std::string> parts;
  for (const Stmt& stmt : block) {
    std::string part = std::string(stmt.kind_name());
    if (const auto* e = stmt.as<Stmt::ExprStmt>()) part = sexpr(e->value);
    // The walk supplies the blocks, and so their order in the text. The expression callback does
    // nothing, because only the nesting matters here; the block callback recurses.
    for_each_stmt_child(stmt, [](const Expr&, ExprPart) {}, [&part](const Block& b, BlockPart) { part += outline(b); });
    parts.push_back(part);
  }
  return "[" + testing::join(parts) + "]";
}

TEST(Statements, EverySuiteHoldsExactlyItsOwnStatements) {
  // Suites nested in suites, one-line suites and statements after a nested
  // suite: each block gets its own statements, in order, and no other.
  const struct {
    const char* source;
    const char* outline;
  } cases[] = {
      {"def f():\n"
       "    a\n"
       "    if b:\n"
       "        c\n"
       "        for d in e: g; h\n"
       "        i\n"
       "    else:\n"
       "        while j:\n"
       "            k\n"
       "    l\n"
       "m\n",
       "[FuncDef[a If[c For[g h] i][While[k]] l] m]"},
      {"class C:\n"
       "    def f(self):\n"
       "        try:\n"
       "            a\n"
       "        except E:\n"
       "            b\n"
       "        finally:\n"
       "            c; d\n"
       "    e = 1\n",
       "[ClassDef[FuncDef[Try[a][b][c d]] Assign]]"},
      {"with a: b\nif c: d\nelif e:\n    f\n    g\n", "[With[b] If[d][f g]]"},
  };
  // In the first case `l` follows two closed levels, the `while` and the `else`, and must land in
  // the function, while `m` lands in the module. A statement put into the wrong block moves a
  // bracket in the text and fails the comparison.
  for (const auto& c : cases) {
    EXPECT_EQ(outline(parse_ok(c.source).body), c.outline) << c.source;
  }

  // A suite of many statements holding suites of their own.
  std::string source = "def big():\n";
  // Built in step with the source. With two rounds instead of 300 the result would be
  // `[FuncDef[If[y0] If[y1]]]`; the closing `]]` ends the function and the module.
  std::string want = "[FuncDef[";
  for (int i = 0; i < 300; ++i) {
    source += "    if x" + std::to_string(i) + ":\n        y" + std::to_string(i) + "\n";
    want += std::string(i > 0 ? " " : "") + "If[y" + std::to_string(i) + "]";
  }
  EXPECT_EQ(outline(parse_ok(source).body), want + "]]");
}

TEST(Statements, HandlerSpanIsTheTokenAfterExcept) {
  const Module m = parse_ok("try:\n    pass\nexcept:\n    pass\nexcept ValueError as e:\n    pass\n");
  const auto& handlers = m.body[0].as<Stmt::Try>()->handlers;
  // The `try` line and its suite take 5 + 9 = 14 characters and `except` six more, so the colon is
  // at 20.
  EXPECT_EQ(handlers[0].span, (Span{20, 21}));  // the `:` of a bare except
  // The second handler starts at 31; `except` and a space bring the type to 38, and its ten
  // letters end at 48.
  EXPECT_EQ(handlers[1].span, (Span{38, 48}));  // `ValueError` only
}

TEST(Statements, DefinitionsAndDecorators) {
  // Offsets again depend on the exact text: `async` starts at 61, so `def` is at 67 and the `*` of
  // `*args` at 73.
  const Module m = parse_ok(
      "@a\n"
      "@b.c(1)\n"
      "def f(a, /, b=1, *, c, d=2, **kw) -> int:\n"
      "    ...\n"
      "async def g(*args, x: int = 3): pass\n"
      "@d @e class A(B, C,): pass\n"
      "class D: pass\n");
  ASSERT_EQ(m.body.size(), 4u);
  const auto& f = *m.body[0].as<Stmt::FuncDef>();
  // A decorated function starts at its first `@`, not at `def`.
  EXPECT_EQ(m.body[0].span.start, 0u);
  ASSERT_EQ(f.decorators.size(), 2u);
  EXPECT_EQ(sexpr(f.decorators[1]), "(Call (. b c) 1)");
  EXPECT_EQ(testing::sexpr_params(f.params), "(a b=1 c d=2 **kw)");
  // The markers leave no record; the parameters they govern are flagged.
  std::string flags;
  // `b` stands between `/` and `*` and gets `-`. `**kw` gets `-` too, although it follows the `*`.
  for (const Param& p : f.params) flags += p.positional_only ? 'P' : p.keyword_only ? 'K' : '-';
  EXPECT_EQ(flags, "P-KK-");
  EXPECT_EQ(sexpr(*f.return_annotation), "int");
  EXPECT_EQ(sexpr(f.body[0].as<Stmt::ExprStmt>()->value), "...");
  const auto& g = *m.body[1].as<Stmt::FuncDef>();
  EXPECT_TRUE(g.is_async);
  EXPECT_EQ(m.body[1].span.start, 67u);  // `def`, not `async`
  EXPECT_EQ(testing::sexpr_params(g.params), "(*args x:int=3)");
  EXPECT_EQ(g.params[0].span, (Span{73, 74}));  // the `*` marker
  // `*args` is not keyword-only itself, but it makes the parameters after it so, just as a bare
  // `*` does.
  EXPECT_FALSE(g.params[0].keyword_only);
  EXPECT_TRUE(g.params[1].keyword_only);
  // Lambda parameters follow the same rule: `k` after `*r` is flagged, while `a` and `**kw` are
  // not.
  const Module lambdas = parse_ok("lambda a, *r, k=1, **kw: a\n");
  const auto& lam = *lambdas.body[0].as<Stmt::ExprStmt>()->value.as<Expr::Lambda>();
  ASSERT_EQ(lam.params.size(), 4u);
  EXPECT_FALSE(lam.params[0].keyword_only);
  EXPECT_TRUE(lam.params[2].keyword_only);
  EXPECT_FALSE(lam.params[3].keyword_only);
  const auto& a = *m.body[2].as<Stmt::ClassDef>();
  // `@d @e` on one line is one decorator expression, `d @ e`.
  ASSERT_EQ(a.decorators.size(), 1u);
  EXPECT_EQ(sexpr(a.decorators[0]), "(MatMul d e)");
  // The trailing comma after `C` adds no third base.
  EXPECT_EQ(a.bases.size(), 2u);
  EXPECT_TRUE(m.body[3].as<Stmt::ClassDef>()->bases.empty());

  // Only acceptance is checked here, not the tree. The list includes headers that Python itself
  // refuses, such as a `/` with nothing before it or a bare `*` with nothing after it.
  for (const char* accepted : {"def f(/): pass\n", "def f(*, ): pass\n", "def f(**kw,): pass\n",
                               "def f(a=1, *, b): pass\n", "def f(a=1, *args, b): pass\n",
                               "def f(a=1, **kw): pass\n", "class A(): pass\n"}) {
    EXPECT_TRUE(parse(accepted).ok()) << accepted;
  }
}

TEST(Statements, ContextRules) {
  // An `if` or `match` inside a loop does not end the loop's reach. In the last source the `break`
  // stands in the `else` of the inner `for`, which is still inside the outer `while`. A `return`
  // in a class body passes when a function encloses the class.
  for (const char* accepted : {
           "while x:\n    break\n",
           "for x in y:\n    if a:\n        continue\n",
           "def f():\n    class A:\n        return 1\n",
           "for x in y:\n    match x:\n        case 1:\n            break\n",
           "while a:\n    for b in c:\n        pass\n    else:\n        break\n",
       }) {
    EXPECT_TRUE(parse(accepted).ok()) << accepted;
  }
}

TEST(Statements, MatchHeaderIsRecognisedFromTheLine) {
  struct Case {
    const char* source;
    bool is_match;
  };
  // `match` is also an ordinary name. `match (x):` and `match(x)` begin with the same tokens, so
  // the word and the parenthesis can't settle it; what follows on the line does.
  const std::vector<Case> cases = {
      {"match x:\n    case 1:\n        pass\n", true},
      {"match (x):\n    case 1:\n        pass\n", true},
      {"match [a, b]:\n    case 1:\n        pass\n", true},
      {"match = 3\n", false},
      {"match.x = 1\n", false},
      {"match(x)\n", false},
      {"match(x).y\n", false},
      {"match\n", false},
  };
  for (const Case& c : cases) {
    const Module m = parse_ok(c.source);
    ASSERT_FALSE(m.body.empty()) << c.source;
    EXPECT_EQ(m.body[0].is<Stmt::Match>(), c.is_match) << c.source;
  }
}

TEST(Statements, Imports) {
  const std::string source =
      "import os\n"
      "import a.b.c as d, e\n"
      "import a . b\n"
      "import \"./setup\"; y = 1\n"
      "from os.path import join as j, split\n"
      "from . import x\n"
      "from .. import x\n"
      "from ...pkg import x\n"
      "from .... import x\n"
      "from m import *\n"
      "from m import (a, b as c,)\n"
      "from . a . b import x\n";
  const Module m = parse_ok(source);
  // Twelve lines give thirteen statements, because the semicolon splits the fourth line. From
  // there on an index is one higher than the line would suggest: `y = 1` is 4 and `from os.path`
  // is 5.
  ASSERT_EQ(m.body.size(), 13u);
  const auto& second = *m.body[1].as<Stmt::Import>();
  EXPECT_EQ(second.names[0].name, "a.b.c");
  EXPECT_EQ(second.names[0].alias, "d");
  // Only the keyword `import` is covered, not the names after it.
  EXPECT_EQ(m.body[1].span, (Span{10, 16}));
  EXPECT_EQ(m.body[2].as<Stmt::Import>()->names[0].name, "a.b");
  EXPECT_EQ(m.body[3].as<Stmt::ImportSideEffect>()->specifier, "./setup");
  // An import of a string covers the whole statement: 16 characters from 44.
  EXPECT_EQ(m.body[3].span, (Span{44, 60}));
  struct From {
    std::size_t index;
    const char* module;
    std::uint32_t level;
    const char* written;  // what the module's span covers
  };
  // The level counts the leading dots, and the module name excludes them. For `. a . b` the name
  // is stored without spaces as `a.b`, while its span keeps the text as written, leading dot
  // included.
  for (const From& f : {From{5, "os.path", 0, "os.path"}, From{6, "", 1, "."}, From{7, "", 2, ".."},
                        From{8, "pkg", 3, "...pkg"}, From{9, "", 4, "...."}, From{10, "m", 0, "m"},
                        From{12, "a.b", 1, ". a . b"}}) {
    const auto& from = *m.body[f.index].as<Stmt::ImportFrom>();
    EXPECT_EQ(from.module, f.module) << f.index;
    EXPECT_EQ(from.level, f.level) << f.index;
    // `substr` takes a start and a length, hence `size()` and not the span's end.
    EXPECT_EQ(source.substr(from.module_span.start, from.module_span.size()), f.written) << f.index;
  }
  // A star import is recorded as a single name, `*`, not as an empty list.
  EXPECT_EQ(m.body[10].as<Stmt::ImportFrom>()->names[0].name, "*");
  EXPECT_EQ(m.body[11].as<Stmt::ImportFrom>()->names.size(), 2u);
}

TEST(Patterns, EveryKind) {
  struct Case {
    const char* pattern;
    const char* shape;
  };
  // Parentheses alone only group, so `(x)` is a capture, while a comma or empty parentheses make a
  // sequence. `|` binds tighter than `as`: in `1 | 2 | 3 as n` the name covers all the
  // alternatives, and `(1 as x) | y` needs its parentheses to bind inside one of them.
  const std::vector<Case> cases = {
      {"_", "_"},
      {"x", "?x"},
      {"-5", "=-5"},
      {"'s'", "='s'"},
      {"None", "=None"},
      {"True", "=True"},
      {"(x)", "?x"},
      {"(x,)", "[?x]"},
      {"()", "[]"},
      {"[]", "[]"},
      {"[x]", "[?x]"},
      {"a, *rest", "[?a *rest]"},
      {"a, *_", "[?a *_]"},
      {"a,", "[?a]"},
      {"[1, *]", "[=1 *_]"},
      {"Point(x, y,)", "(Class Point ?x ?y)"},
      {"Point()", "(Class Point)"},
      {"Color.RED", "(Dotted (. Color RED))"},
      {"a.b.c", "(Dotted (. (. a b) c))"},
      {"1 | 2 | 3 as n", "(As (Or =1 =2 =3) n)"},
      {"{'k': v, 'n': [a, b]}", "{'k':?v 'n':[?a ?b]}"},
      {"(1 as x) | y", "(Or (As =1 x) ?y)"},
  };
  for (const Case& c : cases) {
    // The pattern becomes the only case of a small `match`, so its tree is found at `cases[0]`.
    const std::string source = std::string("match s:\n    case ") + c.pattern + ":\n        pass\n";
    const Module m = parse_ok(source);
    ASSERT_EQ(m.body.size(), 1u) << c.pattern;
    const auto& match = *m.body[0].as<Stmt::Match>();
    ASSERT_EQ(match.cases.size(), 1u) << c.pattern;
    EXPECT_EQ(sexpr(match.cases[0].pattern), c.shape) << c.pattern;
  }
  // `-5` keeps the span of the digits only; a guard is read after the pattern.
  const Module m = parse_ok("match s:\n    case -5 if s > 0:\n        pass\n    case 1:\n        pass\n");
  const auto& match = *m.body[0].as<Stmt::Match>();
  // The second line starts at 9, the minus is at 18 and the digit at 19.
  EXPECT_EQ(match.cases[0].pattern.as<Pattern::Value>()->value.span, (Span{19, 20}));
  EXPECT_EQ(sexpr(*match.cases[0].guard), "(Compare s Gt 0)");
  EXPECT_EQ(match.cases.size(), 2u);
  // The span of a `match` statement is its keyword, five letters.
  EXPECT_EQ(m.body[0].span, (Span{0, 5}));
}

TEST(Statements, ModuleKnowsWhetherItHoldsAWalrus) {
  // The lowering skips its searches for names `:=` binds when the flag is
  // set, so a `:=` anywhere (a field of an f-string, a nested one included,
  // or a format spec is parsed by a parser of its own) must clear it.
  struct Case {
    const char* source;
    bool no_walrus;
  };
  // The cases that keep the flag set hold `:=` only inside a string or a comment, or colons with
  // another job: dict entries, slices, lambdas. In the last case the f-string has no `:=` but a
  // later argument does, so the result for the field must not hide the one outside it.
  const Case cases[] = {
      {"x = 1\nprint(x)\n", true},
      {"s = ':='  # := in a comment\n", true},
      {"d = {'a': 1}\ns = d[1:2]\nf = lambda: 1\n", true},
      {"if (n := 3) > 2:\n    pass\n", false},
      {"def f(xs):\n    return [y for x in xs if (y := x)]\n", false},
      {"class C:\n    def m(self):\n        while (line := self.read()):\n            pass\n", false},
      {"g = lambda: (q := 1)\n", false},
      {"s = f'{(n := 3)}'\n", false},
      {"s = f'{x:>{(w := 5)}}'\n", false},
      {"s = f\"{f'{(k := 1)}'}\"\n", false},
      {"print(f'{x!r}', (m := 2))\n", false},
  };
  for (const Case& c : cases) {
    const Module m = parse_ok(c.source);
    EXPECT_EQ(m.no_walrus, c.no_walrus) << c.source;
  }
}

}  // namespace
}  // namespace norva
