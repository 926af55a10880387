// The syntax-tree records: deep copies, iterative destruction, target names,
// and the lifetime of the nodes a parse makes.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "lexer/token.h"
#include "parse_util.h"
#include "parser/ast.h"

namespace norva {
namespace {

Expr name(std::string id) { return Expr(Expr::Name{std::move(id)}, Span{0, 1}); }
Expr tuple(std::vector<Expr> elements) { return Expr(Expr::Tuple{std::move(elements)}, {}); }
Expr list(std::vector<Expr> elements) { return Expr(Expr::List{std::move(elements)}, {}); }
Expr starred(Expr value) { return Expr(Expr::Starred{box(std::move(value))}, {}); }
Expr attribute(Expr value, std::string attr) {
  return Expr(Expr::Attribute{box(std::move(value)), std::move(attr), false}, {});
}

TEST(SpanJoin, TakesSmallestStartAndLargestEnd) {
  EXPECT_EQ((Span{10, 12}.join(Span{3, 5})), (Span{3, 12}));
  EXPECT_EQ((Span{3, 5}.join(Span{10, 12})), (Span{3, 12}));
  EXPECT_EQ((Span{4, 9}.join(Span{4, 9})), (Span{4, 9}));
  EXPECT_EQ((Span{2, 20}.join(Span{5, 6})), (Span{2, 20}));
}

TEST(PushTargetNames, CollectsPlainNamesDepthFirst) {
  struct Case {
    const char* what;
    Expr target;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases;
  {
    // (a, [b, *c])
    std::vector<Expr> inner;
    inner.push_back(name("b"));
    inner.push_back(starred(name("c")));
    std::vector<Expr> outer;
    outer.push_back(name("a"));
    outer.push_back(list(std::move(inner)));
    cases.push_back({"nested tuple and list", tuple(std::move(outer)), {"a", "b", "c"}});
  }
  cases.push_back({"attribute binds nothing", attribute(name("d"), "e"), {}});
  cases.push_back({"lone starred name", starred(name("x")), {"x"}});
  cases.push_back({"doubly starred name", starred(starred(name("y"))), {"y"}});
  cases.push_back({"call binds nothing",
                   Expr(Expr::Call{box(name("f")), {}, {}, false}, {}),
                   {}});
  {
    std::vector<Expr> twice;
    twice.push_back(name("n"));
    twice.push_back(name("n"));
    cases.push_back({"repeated name appended twice", tuple(std::move(twice)), {"n", "n"}});
  }
  for (const Case& c : cases) {
    std::vector<std::string> out{"pre"};
    push_target_names(c.target, out);
    std::vector<std::string> expected{"pre"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(out, expected) << c.what;
  }
}

TEST(TreeCopy, SharesNothingWithItsSource) {
  std::vector<Stmt> body;
  body.push_back(Stmt{Stmt::ExprStmt{attribute(name("self"), "x")}, Span{5, 11}});
  Stmt original{Stmt::FuncDef{"f", {}, std::nullopt, std::move(body), {}, false}, Span{0, 11}};
  Stmt copy = clone(original);

  auto& copied_def = *copy.as<Stmt::FuncDef>();
  copied_def.name = "g";
  auto& copied_attr = *copied_def.body[0].as<Stmt::ExprStmt>()->value.as<Expr::Attribute>();
  copied_attr.value->as<Expr::Name>()->id = "other";

  const auto& def = *original.as<Stmt::FuncDef>();
  EXPECT_EQ(def.name, "f");
  const auto& attr = *def.body[0].as<Stmt::ExprStmt>()->value.as<Expr::Attribute>();
  EXPECT_EQ(attr.value->as<Expr::Name>()->id, "self");
  EXPECT_NE(attr.value.get(), copied_attr.value.get());
}

TEST(TreeCopy, BoxAssignmentFromOwnSubtreeIsSafe) {
  // x.a.b: assign the inner `x.a` box over the outer one's own child.
  Expr e = attribute(attribute(name("x"), "a"), "b");
  auto& outer = *e.as<Expr::Attribute>();
  outer.value = outer.value->as<Expr::Attribute>()->value;
  ASSERT_TRUE(outer.value->is<Expr::Name>());
  EXPECT_EQ(outer.value->as<Expr::Name>()->id, "x");
}

TEST(TreeDestruction, DeepChainsFreeWithoutRecursion) {
  // Built and freed on this ordinary thread (8 MiB stack): a destructor that
  // recursed would need several frames per level, tens of MiB in all. Once
  // with nodes of their own and once with pooled nodes, as the parser makes.
  for (const bool pooled : {false, true}) {
    SCOPED_TRACE(pooled ? "pooled" : "heap");
    std::optional<detail::PooledNodes> pool;
    if (pooled) pool.emplace();
    constexpr int kDepth = 200000;
    Expr chain = name("a");
    for (int i = 0; i < kDepth; ++i) {
      chain = Expr(Expr::Binary{box(std::move(chain)), BinOp::Add, box(name("a"))}, {});
    }
    Expr attrs = name("x");
    for (int i = 0; i < kDepth; ++i) attrs = attribute(std::move(attrs), "a");
    Expr unary = name("y");
    for (int i = 0; i < kDepth; ++i) {
      unary = Expr(Expr::Unary{UnaryOp::Neg, box(std::move(unary))}, {});
    }
    // Kinds whose record is boxed hold their children one box further down.
    Expr conditional = name("z");
    for (int i = 0; i < kDepth; ++i) {
      conditional = Expr(Expr::IfExp{box(name("t")), box(name("b")), box(std::move(conditional))}, {});
    }
    Expr slices = name("s");
    for (int i = 0; i < kDepth; ++i) {
      slices = Expr(Expr::Slice{box(std::move(slices)), nullptr, box(name("k"))}, {});
    }
    EXPECT_TRUE(chain.is<Expr::Binary>());
    EXPECT_TRUE(attrs.is<Expr::Attribute>());
    EXPECT_TRUE(unary.is<Expr::Unary>());
    EXPECT_TRUE(conditional.is<Expr::IfExp>());
    EXPECT_TRUE(slices.is<Expr::Slice>());
  }
}

// A node whose boxed record was moved out holds an empty box. Below the
// depth freed by plain recursion the work list takes the node's boxed
// children, and must take none from a record that is gone. On the
// compiler's big stack, as a parse that deep runs.
TEST(TreeDestruction, MovedOutRecordsBelowTheRecursiveDepthAreFreed) {
  testing::on_big_stack([] {
    struct Case {
      const char* kind;
      Expr (*make)();
      void (*take)(Expr&);
    };
    const Case cases[] = {
        {"call", [] { return Expr(Expr::Call{box(name("f")), {}, {}, false}, {}); },
         [](Expr& x) { [[maybe_unused]] auto gone = std::move(std::get<Box<Expr::Call>>(x.kind)); }},
        {"conditional", [] { return Expr(Expr::IfExp{box(name("t")), box(name("b")), box(name("o"))}, {}); },
         [](Expr& x) { [[maybe_unused]] auto gone = std::move(std::get<Box<Expr::IfExp>>(x.kind)); }},
        {"comparison",
         [] {
           std::vector<std::pair<BinOp, Expr>> pairs;
           pairs.emplace_back(BinOp::Lt, name("b"));
           return Expr(Expr::Compare{box(name("a")), std::move(pairs)}, {});
         },
         [](Expr& x) { [[maybe_unused]] auto gone = std::move(std::get<Box<Expr::Compare>>(x.kind)); }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.kind);
      for (const int depth : {255, 256, 257, 1000}) {
        Expr inner = c.make();
        c.take(inner);
        Expr chain = std::move(inner);
        for (int i = 0; i < depth; ++i) chain = Expr(Expr::Unary{UnaryOp::Neg, box(std::move(chain))}, {});
        EXPECT_TRUE(chain.is<Expr::Unary>());
      }
    }
  });
}

// A module of `count` statements `vN = aN.b + cN * (dN - N)`, each with a
// handful of boxed nodes, so that a few of them fill more than one chunk of
// the node pool.
std::string arithmetic_module(int first, int count) {
  std::string source;
  for (int i = first; i < first + count; ++i) {
    const std::string n = std::to_string(i);
    source += "v" + n + " = a" + n + ".b + c" + n + " * (d" + n + " - " + n + ")\n";
  }
  return source;
}

std::string statement_text(const Stmt& s) {
  const auto& assign = *s.as<Stmt::Assign>();
  return testing::sexpr(assign.targets[0]) + " = " + testing::sexpr(assign.value);
}

std::string expected_text(int i) {
  const std::string n = std::to_string(i);
  return "v" + n + " = (Add (. a" + n + " b) (Mul c" + n + " (Sub d" + n + " " + n + ")))";
}

TEST(TreeLifetime, ParsedNodesOutliveTheModuleTheyCameFrom) {
  // Statements moved out of a parsed module and copies made after the parse
  // must stay whole once the module is gone and later parses have taken
  // fresh nodes: a slot given back too early would be handed out again and
  // overwritten.
  constexpr int kCount = 2000;
  std::vector<Stmt> kept;
  std::vector<Stmt> copies;
  {
    Module m = testing::parse_ok(arithmetic_module(0, kCount));
    ASSERT_EQ(m.body.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; i += 3) kept.push_back(std::move(m.body[static_cast<std::size_t>(i)]));
    for (int i = 1; i < kCount; i += 3) copies.push_back(clone(m.body[static_cast<std::size_t>(i)]));
  }
  Module later = testing::parse_ok(arithmetic_module(kCount, kCount));
  ASSERT_EQ(later.body.size(), static_cast<std::size_t>(kCount));
  for (std::size_t j = 0; j < kept.size(); ++j) {
    ASSERT_EQ(statement_text(kept[j]), expected_text(static_cast<int>(3 * j)));
  }
  for (std::size_t j = 0; j < copies.size(); ++j) {
    ASSERT_EQ(statement_text(copies[j]), expected_text(static_cast<int>(3 * j + 1)));
  }
  EXPECT_EQ(statement_text(later.body.back()), expected_text(2 * kCount - 1));
}

TEST(TreeLifetime, ModulesParsedOnOneThreadAreFreedOnAnother) {
  // Each worker parses its modules, keeps every other one and hands the rest
  // to this thread, which frees them while the workers still parse.
  constexpr int kWorkers = 4;
  constexpr int kModules = 6;
  constexpr int kCount = 700;
  std::mutex lock;
  std::vector<Module> handed;
  std::vector<std::vector<Module>> kept(kWorkers);
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int m = 0; m < kModules; ++m) {
        ParseResult r = parse(arithmetic_module((w * kModules + m) * kCount, kCount));
        if (!r.ok()) break;
        if (m % 2 == 0) {
          kept[static_cast<std::size_t>(w)].push_back(std::move(r).value());
        } else {
          const std::lock_guard<std::mutex> held(lock);
          handed.push_back(std::move(r).value());
        }
      }
      finished.fetch_add(1);
    });
  }
  int freed = 0;
  while (true) {
    const bool last = finished.load() == kWorkers;
    std::vector<Module> batch;
    {
      const std::lock_guard<std::mutex> held(lock);
      batch.swap(handed);
    }
    freed += static_cast<int>(batch.size());
    batch.clear();
    if (last) break;
    std::this_thread::yield();
  }
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(freed, kWorkers * kModules / 2);
  for (int w = 0; w < kWorkers; ++w) {
    const std::vector<Module>& modules = kept[static_cast<std::size_t>(w)];
    ASSERT_EQ(modules.size(), static_cast<std::size_t>(kModules / 2));
    for (std::size_t m = 0; m < modules.size(); ++m) {
      const int first = (w * kModules + static_cast<int>(2 * m)) * kCount;
      ASSERT_EQ(modules[m].body.size(), static_cast<std::size_t>(kCount));
      EXPECT_EQ(statement_text(modules[m].body.front()), expected_text(first));
      EXPECT_EQ(statement_text(modules[m].body.back()), expected_text(first + kCount - 1));
    }
  }
}

// Reads `s` as kind K every way a walker can, boxed kind or not: the kind
// tests, the tag, `visit_kind`, and a copy that holds its own record.
template <class K>
void expect_reads_as(const Stmt& s, std::string_view kind_name) {
  SCOPED_TRACE(std::string(kind_name));
  EXPECT_TRUE(s.is<K>());
  ASSERT_NE(s.as<K>(), nullptr);
  EXPECT_EQ(static_cast<std::size_t>(s.tag()), Stmt::index_of<K>);
  EXPECT_EQ(s.kind_index(), Stmt::index_of<K>);
  EXPECT_EQ(s.kind_name(), kind_name);
  const void* visited = nullptr;
  visit_kind(
      [&](const auto& record) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(record)>, K>) visited = &record;
      },
      s);
  EXPECT_EQ(visited, s.as<K>());
  EXPECT_EQ(s.as<Stmt::Pass>() != nullptr, (std::is_same_v<K, Stmt::Pass>));
  Stmt copy = clone(s);
  ASSERT_NE(copy.as<K>(), nullptr);
  EXPECT_NE(copy.as<K>(), s.as<K>());
  EXPECT_EQ(copy.span.start, s.span.start);
}

TEST(StmtKinds, BoxedAndInlineKindsReadAlike) {
  Block body;
  body.push_back(Stmt{Stmt::Pass{}, Span{9, 13}});
  expect_reads_as<Stmt::For>(
      Stmt{Stmt::For{name("x"), name("xs"), body, std::nullopt, false}, Span{1, 13}}, "For");
  expect_reads_as<Stmt::FuncDef>(
      Stmt{Stmt::FuncDef{"f", {}, std::nullopt, body, {}, false}, Span{2, 13}}, "FuncDef");
  expect_reads_as<Stmt::AugAssign>(Stmt{Stmt::AugAssign{name("x"), AugOp::Add, name("y")}, Span{3, 4}},
                                   "AugAssign");
  expect_reads_as<Stmt::AnnAssign>(Stmt{Stmt::AnnAssign{name("x"), name("int"), name("y")}, Span{4, 5}},
                                   "AnnAssign");
  expect_reads_as<Stmt::Assign>(Stmt{Stmt::Assign{{name("x")}, name("y")}, Span{5, 6}}, "Assign");
  expect_reads_as<Stmt::Return>(Stmt{Stmt::Return{name("x")}, Span{6, 7}}, "Return");
  expect_reads_as<Stmt::Try>(Stmt{Stmt::Try{body, {}, std::nullopt, body}, Span{7, 13}}, "Try");
  expect_reads_as<Stmt::ClassDef>(Stmt{Stmt::ClassDef{"C", {name("B")}, body, {}, {}}, Span{8, 13}}, "ClassDef");
  expect_reads_as<Stmt::Match>(Stmt{Stmt::Match{name("x"), {}}, Span{9, 10}}, "Match");
  expect_reads_as<Stmt::With>(Stmt{Stmt::With{{}, body, false}, Span{10, 13}}, "With");
  expect_reads_as<Stmt::Pass>(body[0], "Pass");
}

// Reads `e` as kind K every way a walker can, boxed kind or not, and checks
// that a copy holds its own record reading `same` as the original.
template <class K, class Same>
void expect_expr_reads_as(const Expr& e, std::string_view kind_name, Same same) {
  SCOPED_TRACE(std::string(kind_name));
  EXPECT_TRUE(e.is<K>());
  ASSERT_NE(e.as<K>(), nullptr);
  EXPECT_EQ(static_cast<std::size_t>(e.tag()), Expr::index_of<K>);
  EXPECT_EQ(e.kind_name(), kind_name);
  const void* visited = nullptr;
  visit_kind(
      [&](const auto& record) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(record)>, K>) visited = &record;
      },
      e);
  EXPECT_EQ(visited, e.as<K>());
  EXPECT_EQ(e.as<Expr::Name>() != nullptr, (std::is_same_v<K, Expr::Name>));
  // Copied into a list and a box, as the tree holds nodes: each copy reads
  // back the fields of the original, whatever its place.
  std::vector<Expr> held;
  held.push_back(name("first"));
  held.push_back(clone(e));
  const Box<Expr> boxed = box(clone(e));
  for (const Expr* copy : {&held[1], boxed.get()}) {
    ASSERT_NE(copy->as<K>(), nullptr);
    EXPECT_NE(copy->as<K>(), e.as<K>());
    EXPECT_EQ(copy->span, e.span);
    EXPECT_TRUE(same(*copy->as<K>(), *e.as<K>()));
  }
}

// A node is 32 bytes: the records that stay in it sit beside each other's
// 4-aligned fields, and the larger ones are boxed. Every kind whose place
// moved reads back whole, in a list or a box, original or copy.
TEST(ExprKinds, BoxedAndInlineKindsReadAlike) {
  const auto names_of = [](const std::vector<Expr>& elements) {
    std::string out;
    for (const Expr& x : elements) out += std::string(x.as<Expr::Name>()->id) + ",";
    return out;
  };
  const auto child_name = [](const Box<Expr>& child) -> std::string {
    return child ? std::string(child->as<Expr::Name>()->id) : std::string("-");
  };
  const Int128 big = (static_cast<Int128>(0x0123456789abcdefULL) << 64) | 0xfedcba9876543210ULL;
  expect_expr_reads_as<Expr::IntLiteral>(Expr(Expr::IntLiteral{big}, Span{1, 40}), "IntLiteral",
                                         [](const auto& a, const auto& b) { return a.value == b.value; });
  expect_expr_reads_as<Expr::FloatLiteral>(Expr(Expr::FloatLiteral{2.5e-300}, Span{2, 9}), "FloatLiteral",
                                           [](const auto& a, const auto& b) { return a.value == b.value; });
  expect_expr_reads_as<Expr::ImaginaryLiteral>(Expr(Expr::ImaginaryLiteral{-0.75}, Span{2, 7}),
                                               "ImaginaryLiteral",
                                               [](const auto& a, const auto& b) { return a.value == b.value; });
  expect_expr_reads_as<Expr::Binary>(
      Expr(Expr::Binary{box(name("l")), BinOp::Pipeline, box(name("r"))}, Span{3, 9}), "Binary",
      [&](const auto& a, const auto& b) {
        return a.op == b.op && a.op == BinOp::Pipeline && child_name(a.left) == "l" && child_name(a.right) == "r";
      });
  expect_expr_reads_as<Expr::Attribute>(
      Expr(Expr::Attribute{box(name("o")), "field", true}, Span{4, 13}), "Attribute",
      [&](const auto& a, const auto& b) {
        return a.optional && b.optional && a.attr == "field" && child_name(a.value) == "o";
      });
  expect_expr_reads_as<Expr::Subscript>(
      Expr(Expr::Subscript{box(name("v")), box(name("i")), true}, Span{5, 11}), "Subscript",
      [&](const auto& a, const auto& b) {
        return a.optional == b.optional && child_name(a.value) == "v" && child_name(a.index) == "i";
      });
  expect_expr_reads_as<Expr::Slice>(
      Expr(Expr::Slice{box(name("lo")), nullptr, box(name("st"))}, Span{6, 12}), "Slice",
      [&](const auto& a, const auto&) {
        return child_name(a.lower) == "lo" && child_name(a.upper) == "-" && child_name(a.step) == "st";
      });
  expect_expr_reads_as<Expr::IfExp>(
      Expr(Expr::IfExp{box(name("t")), box(name("b")), box(name("e"))}, Span{7, 20}), "IfExp",
      [&](const auto& a, const auto&) {
        return child_name(a.test) == "t" && child_name(a.body) == "b" && child_name(a.orelse) == "e";
      });
  std::vector<Expr> three;
  for (const char* n : {"a", "b", "c"}) three.push_back(name(n));
  expect_expr_reads_as<Expr::List>(list(three), "List",
                                   [&](const auto& a, const auto&) { return names_of(a.elements) == "a,b,c,"; });
  expect_expr_reads_as<Expr::Tuple>(tuple(three), "Tuple",
                                    [&](const auto& a, const auto&) { return names_of(a.elements) == "a,b,c,"; });
  expect_expr_reads_as<Expr::Set>(Expr(Expr::Set{three}, Span{8, 9}), "Set",
                                  [&](const auto& a, const auto&) { return names_of(a.elements) == "a,b,c,"; });
  std::vector<DictItem> items;
  items.push_back(DictItem{DictItem::KeyValue{name("k"), name("v")}});
  items.push_back(DictItem{DictItem::Unpack{name("rest")}});
  expect_expr_reads_as<Expr::Dict>(Expr(Expr::Dict{items}, Span{9, 30}), "Dict", [](const auto& a, const auto&) {
    return a.items.size() == 2 && a.items[0].template as<DictItem::KeyValue>() != nullptr &&
           a.items[1].template as<DictItem::Unpack>()->value.template as<Expr::Name>()->id == "rest";
  });
  std::vector<FStringPart> parts;
  parts.push_back(FStringPart{FStringPart::Literal{"x = "}});
  parts.push_back(FStringPart{name("x")});
  expect_expr_reads_as<Expr::FString>(Expr(Expr::FString{parts}, Span{10, 20}), "FString",
                                      [](const auto& a, const auto&) {
                                        return a.parts.size() == 2 && a.parts[0].literal()->value == "x = " &&
                                               a.parts[1].expr()->template as<Expr::Name>()->id == "x";
                                      });
  expect_expr_reads_as<Expr::BytesLiteral>(
      Expr(Expr::BytesLiteral{{0, 255, 7}}, Span{11, 20}), "BytesLiteral",
      [](const auto& a, const auto&) { return a.value == std::vector<std::uint8_t>{0, 255, 7}; });
  expect_expr_reads_as<Expr::Name>(name("plain"), "Name",
                                   [](const auto& a, const auto&) { return a.id == "plain"; });
}

// The list an assignment holds its targets in: every size reads back in
// order through each accessor, copies share nothing, a move empties its
// source, a one-item list made while nodes are pooled is freed like one
// made from the heap, and a longer one keeps the vector it was made from.
TEST(OneOrMoreList, ReadsLikeItsVectorAndCopiesDeeply) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
    SCOPED_TRACE(count);
    std::vector<std::string> names;
    std::vector<Expr> items;
    for (std::size_t i = 0; i < count; ++i) {
      names.push_back("n" + std::to_string(i));
      items.push_back(name(names.back()));
    }
    std::optional<OneOrMoreList<Expr>> pooled;
    {
      const detail::PooledNodes pool;
      pooled.emplace(items);
    }
    OneOrMoreList<Expr> list(items);
    for (const OneOrMoreList<Expr>* held : {&list, &*pooled}) {
      ASSERT_EQ(held->size(), count);
      EXPECT_EQ(held->empty(), count == 0);
      std::vector<std::string> seen;
      for (const Expr& e : *held) seen.push_back(e.as<Expr::Name>()->id);
      EXPECT_EQ(seen, names);
      const std::span<const Expr> view = *held;
      EXPECT_EQ(view.size(), count);
      EXPECT_EQ(view.data(), held->begin());
      if (count > 0) {
        EXPECT_EQ(held->front().as<Expr::Name>()->id, names.front());
        EXPECT_EQ(held->back().as<Expr::Name>()->id, names.back());
        EXPECT_EQ(&(*held)[count - 1], &held->back());
      }
    }

    OneOrMoreList<Expr> copy = list;
    if (count > 0) {
      copy[0].as<Expr::Name>()->id = "changed";
      EXPECT_NE(&copy[0], &list[0]);
      EXPECT_EQ(list[0].as<Expr::Name>()->id, names[0]);
    }
    OneOrMoreList<Expr> moved = std::move(copy);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from list is empty
    EXPECT_EQ(moved.size(), count);
    moved = *pooled;
    pooled.reset();
    ASSERT_EQ(moved.size(), count);
    if (count > 0) {
      EXPECT_EQ(moved.back().as<Expr::Name>()->id, names.back());
    }
    list = OneOrMoreList<Expr>{};
    EXPECT_TRUE(list.empty());
  }

  // Two or more items stay in the vector they came in: a chain of a million
  // targets is not copied once more.
  std::vector<Expr> many;
  for (int i = 0; i < 3; ++i) many.push_back(name("t"));
  const Expr* const where = many.data();
  const OneOrMoreList<Expr> taken(std::move(many));
  EXPECT_EQ(taken.data(), where);
  EXPECT_EQ(taken.size(), 3u);
}

TEST(SpanOffsets, HoldEveryOffsetATokenizedTextHas) {
  // Offsets are 32-bit: the largest a tokenized text has reads back whole.
  const Span last{kMaxTokenizedBytes - 1, kMaxTokenizedBytes};
  EXPECT_EQ(last.start, kMaxTokenizedBytes - 1);
  EXPECT_EQ(last.end, kMaxTokenizedBytes);
  EXPECT_EQ(last.size(), 1u);
  EXPECT_EQ((Span{0, 7}.join(last)), (Span{0, kMaxTokenizedBytes}));
}

TEST(IntLiteral, WideValuesSurviveEveryWayANodeIsHeld) {
  // The literal's 128-bit value is stored at 8-byte alignment (see Expr);
  // the values reach into both halves and the sign.
  const Int128 two_to_100 = Int128{1} << 100;
  const std::vector<Int128> values = {0, 1, -1, Int128{1} << 63, two_to_100 + 12345, -two_to_100,
                                      static_cast<Int128>(~(static_cast<unsigned __int128>(1) << 127))};
  for (const Int128 v : values) {
    std::vector<Expr> held;
    held.push_back(name("pad"));
    held.push_back(Expr(Expr::IntLiteral{v}, Span{1, 2}));
    held.reserve(64);  // moves both elements
    Expr boxed = Expr(Expr::Unary{UnaryOp::Neg, box(held[1])}, {});
    const Expr copy = clone(boxed);
    EXPECT_TRUE(held[1].as<Expr::IntLiteral>()->value == v);
    EXPECT_TRUE(copy.as<Expr::Unary>()->operand->as<Expr::IntLiteral>()->value == v);
    EXPECT_EQ(held[1].span, (Span{1, 2}));
  }
}

TEST(SparseList, ReadsAsItsVectorAndCopiesDeeply) {
  Expr::Call call{box(name("f")), {}, {}, false};
  // Empty: nothing held, and it reads as an empty vector.
  EXPECT_TRUE(call.keywords.empty());
  EXPECT_EQ(call.keywords.size(), 0u);
  EXPECT_EQ(call.keywords.begin(), call.keywords.end());
  const std::vector<Keyword>& none = call.keywords;
  EXPECT_TRUE(none.empty());

  call.keywords.push_back(Keyword{std::string("k"), name("v"), Span{2, 5}});
  call.keywords.push_back(Keyword{std::nullopt, name("rest"), Span{6, 12}});
  ASSERT_EQ(call.keywords.size(), 2u);
  const std::vector<Keyword>& items = call.keywords;
  EXPECT_EQ(&items[0], &call.keywords[0]);
  std::vector<std::string> seen;
  for (const Keyword& kw : call.keywords) seen.push_back(kw.name.value_or("**") + "=" + kw.value.as<Expr::Name>()->id);
  EXPECT_EQ(seen, (std::vector<std::string>{"k=v", "**=rest"}));

  // A copy shares nothing; a list made from an empty vector holds nothing.
  Expr::Call copy = call;
  copy.keywords[0].value.as<Expr::Name>()->id = "changed";
  EXPECT_EQ(call.keywords[0].value.as<Expr::Name>()->id, "v");
  EXPECT_NE(&copy.keywords[0], &call.keywords[0]);
  copy.keywords = std::vector<Keyword>{};
  EXPECT_TRUE(copy.keywords.empty());
  EXPECT_EQ(call.keywords.size(), 2u);
  call = copy;
  EXPECT_TRUE(call.keywords.empty());
}

TEST(ParamDefault, CopySharesNothing) {
  Param p;
  p.name = "a";
  p.default_ = box(name("one"));
  Param copy = p;
  copy.default_->as<Expr::Name>()->id = "two";
  EXPECT_EQ(p.default_->as<Expr::Name>()->id, "one");
  EXPECT_FALSE(Param{}.default_);
}

TEST(KindNumbers, FollowTheFixedOrder) {
  EXPECT_EQ(Expr::index_of<Expr::IntLiteral>, 0u);
  EXPECT_EQ(Expr::index_of<Expr::Call>, 12u);
  EXPECT_EQ(Expr::index_of<Expr::NamedExpr>, 30u);
  EXPECT_EQ(Stmt::index_of<Stmt::ImportSideEffect>, 13u);
  EXPECT_EQ(Pattern::index_of<Pattern::DottedValue>, 9u);
  EXPECT_EQ(name("x").kind_name(), "Name");
  EXPECT_EQ((Stmt{Stmt::AnnAssign{name("x"), name("int"), std::nullopt}, {}}.kind_name()),
            "AnnAssign");
  EXPECT_EQ((Pattern{Pattern::Or{}}.kind_name()), "Or");
  EXPECT_EQ(binop_name(BinOp::NullishCoalesce), "NullishCoalesce");
  EXPECT_EQ(binop_spelling(BinOp::IsNot), "is not");
  EXPECT_EQ(augop_binop(AugOp::ShiftRight), BinOp::ShiftRight);
  EXPECT_EQ(augop_spelling(AugOp::FloorDiv), "//=");
  EXPECT_TRUE(is_comparison(BinOp::NotIn));
  EXPECT_FALSE(is_comparison(BinOp::And));
}

}  // namespace
}  // namespace norva
