// The emitter's scope queries, the captured-global rename and the local
// binding analysis.

#include <gtest/gtest.h>

#include "codegen_js/ast_builder.h"
#include "codegen_js/emitter.h"
#include "codegen_js/lowering.h"
#include "codegen_js/used_names.h"
#include "parser/parser.h"

namespace norva {
namespace {

using namespace norva::test;

std::optional<BindingClass> classify(const Emitter& e, std::string_view n) { return classify_binding(e, n); }

std::vector<std::string> sorted_names(const NameSet& set) {
  std::vector<std::string> out(set.begin(), set.end());
  std::sort(out.begin(), out.end());
  return out;
}

// The module's walk before lowering gathers two facts at once: the names a
// temporary could collide with (those starting with the prefix, wherever
// they are read or bound, nested bodies and lambdas included) and the
// names whose dicts may get non-string keys (item stores with a key that is
// not a string literal, in patterns too, augmented item stores, and
// `setdefault`/`update` calls that may add such keys).
TEST(ModuleNameFacts, UsedNamesAndSubscriptStoresInOneWalk) {
  ParseResult parsed = parse(
      "import os as __os_alias\n"
      "from m import __f, g as __g\n"
      "def __h(__p, q=lambda __lp: __lp):\n"
      "    global __glob\n"
      "    d[k] = 1\n"
      "    e['s'] = 2\n"
      "    (a[i], b) = 1, 2\n"
      "    [*c[j]] = x\n"
      "    f[0] += 1\n"
      "    t.x = 1\n"
      "    __local = 0\n"
      "class __C:\n"
      "    def m(self):\n"
      "        u.setdefault(1, 2)\n"
      "        v.setdefault('s', 2)\n"
      "        w.update({'a': 1})\n"
      "        y.update({1: 2})\n"
      "        z.update(**kw)\n"
      "for __i in range(3):\n"
      "    if __i:\n"
      "        nested[__i] = __i\n"
      "try:\n"
      "    pass\n"
      "except E as __err:\n"
      "    pass\n");
  ASSERT_TRUE(parsed.ok());
  NameSet used;
  NameSet subscript_assigned;
  js::collect_module_name_facts(parsed.value().body, "__", used, subscript_assigned);
  EXPECT_EQ(sorted_names(used), (std::vector<std::string>{"__C", "__err", "__f", "__g", "__glob", "__h", "__i",
                                                          "__local", "__lp", "__os_alias", "__p"}));
  EXPECT_EQ(sorted_names(subscript_assigned),
            (std::vector<std::string>{"a", "c", "d", "f", "nested", "u", "y"}));
}

// The name hash reads names a word at a time with special cases for the
// tail: a byte it skipped would put whole families of names (x1, x2, ...)
// in one bucket. Every byte and the length must change the hash.
TEST(NameHash, EveryByteAndTheLengthCount) {
  const NameHash hash;
  for (std::size_t size = 0; size <= 24; ++size) {
    const std::string base(size, 'a');
    EXPECT_NE(hash(base), hash(base + "a")) << "length " << size;
    for (std::size_t i = 0; i < size; ++i) {
      std::string other = base;
      other[i] = 'b';
      EXPECT_NE(hash(base), hash(other)) << "length " << size << ", byte " << i;
    }
  }
  // A set looks names up by view, whatever their length.
  NameSet names;
  for (std::size_t size = 1; size <= 24; ++size) names.insert(std::string(size, 'n') + std::to_string(size));
  for (std::size_t size = 1; size <= 24; ++size) {
    const std::string key = std::string(size, 'n') + std::to_string(size);
    EXPECT_TRUE(names.contains(std::string_view(key))) << key;
  }
  EXPECT_FALSE(names.contains(std::string_view("n")));
}

TEST(Scopes, FreshEmitterKnowsNothing) {
  Emitter e;
  EXPECT_EQ(classify(e, "x"), std::nullopt);
  EXPECT_FALSE(is_bound_in_scope(e, "x"));
  EXPECT_EQ(e.scopes.size(), 1u);
  EXPECT_TRUE(e.in_async_function);
  EXPECT_EQ(e.runtime_specifier, "norva-runtime");
}

TEST(Scopes, ConstructorsDifferOnlyInInlineMode) {
  Emitter a;
  Emitter b = Emitter::create_inline();
  EXPECT_FALSE(a.inline_runtime);
  EXPECT_TRUE(b.inline_runtime);
  EXPECT_EQ(a.runtime_specifier, b.runtime_specifier);
  EXPECT_EQ(a.scopes.size(), b.scopes.size());
  EXPECT_EQ(a.in_async_function, b.in_async_function);
}

TEST(Scopes, ClassifyBinding) {
  {
    Emitter e;  // module-level sentinel
    e.module_frame().unbound_locals.insert("x");
    EXPECT_EQ(classify(e, "x"), BindingClass::Global);
    e.enter_function_scope({});
    EXPECT_EQ(classify(e, "x"), BindingClass::Global) << "inside a function that does not bind x";
    e.enter_function_scope({"x"});
    EXPECT_EQ(classify(e, "x"), std::nullopt) << "a plain local of this function";
  }
  {
    Emitter e;  // `global x` inside the function: only the module frame counts
    e.enter_function_scope({"x"});
    e.innermost().global_decls.insert("x");
    e.innermost().unbound_locals.erase("x");
    EXPECT_EQ(classify(e, "x"), std::nullopt);
    e.module_frame().unbound_locals.insert("x");
    EXPECT_EQ(classify(e, "x"), BindingClass::Global);
  }
  {
    Emitter e;  // enclosing functions
    e.enter_function_scope({"x"});
    e.innermost().unbound_locals.insert("x");
    e.enter_function_scope({});
    EXPECT_EQ(classify(e, "x"), BindingClass::Enclosing);
    e.enter_function_scope({});
    EXPECT_EQ(classify(e, "x"), BindingClass::Enclosing);
    e.leave_function_scope();
    e.leave_function_scope();
    EXPECT_EQ(classify(e, "x"), BindingClass::Local);
    e.enter_function_scope({"x"});  // a nearer plain local hides it
    e.enter_function_scope({});
    EXPECT_EQ(classify(e, "x"), std::nullopt);
  }
}

TEST(Scopes, IsBoundInScope) {
  Emitter e;
  e.enter_function_scope({"x"});
  e.innermost().global_decls.insert("x");
  EXPECT_FALSE(is_bound_in_scope(e, "x")) << "declared global here, bound only in this function";
  e.module_frame().declared_names.insert("x");
  EXPECT_TRUE(is_bound_in_scope(e, "x"));
  EXPECT_TRUE(is_bound_in_scope(e, "x"));
  e.enter_function_scope({"y"});
  EXPECT_TRUE(is_bound_in_scope(e, "y"));
  e.leave_function_scope();
  EXPECT_FALSE(is_bound_in_scope(e, "y"));
  e.leave_function_scope();
  e.leave_function_scope();  // the module frame stays
  EXPECT_EQ(e.scopes.size(), 1u);
}

TEST(Scopes, BindTargetNamesAndImports) {
  Emitter e;
  bind_import_name(e, "a", "__pyimp_a_0", true);
  e.enter_function_scope({});
  bind_import_name(e, "a", "__pyimp_a_1", true);
  bind_target_names(e, list({name("a"), tuple({name("b"), starred(name("c"))})}));
  EXPECT_TRUE(e.innermost().declared_names.contains("a"));
  EXPECT_TRUE(e.innermost().declared_names.contains("b"));
  EXPECT_TRUE(e.innermost().declared_names.contains("c"));
  EXPECT_FALSE(e.innermost().import_bindings.contains("a"));
  EXPECT_TRUE(e.module_frame().import_bindings.contains("a")) << "the outer scope keeps its import";
  bind_target_names(e, attr(name("o"), "x"));
  bind_target_names(e, sub(name("o"), integer(0)));
  EXPECT_EQ(e.innermost().declared_names.size(), 3u);
}

TEST(Scopes, NeedRuntimeKeepsOneEntry) {
  Emitter e;
  for (int i = 0; i < 5; ++i) need_runtime(e, "pyAdd");
  EXPECT_EQ(e.used_helpers.size(), 1u);
}

TEST(Scopes, ReportErrorGoesThroughTheSink) {
  Emitter e;
  std::vector<std::string> seen;
  e.error_sink = [&seen](std::string_view m) { seen.emplace_back(m); };
  report_error(e, "line one\nline two");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "line one\nline two");
  EXPECT_EQ(e.compile_errors, seen);
}

TEST(Rename, StripRenameMarker) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x$l0", "x"}, {"total$l12", "total"}, {"x$l", "x$l"}, {"x$lab", "x$lab"}, {"$l0", "$l0"}, {"a$l1$l2", "a$l1"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(js::strip_rename_marker(in), out) << in;
}

// Collects the Name ids of a block, in walk order, for comparisons.
void names_in(const Block& body, std::vector<std::string>& out);
void names_in_expr(const Expr& x, std::vector<std::string>& out) {
  if (const auto* n = x.as<Expr::Name>()) out.push_back(n->id);
  if (const auto* b = x.as<Expr::Binary>()) {
    names_in_expr(*b->left, out);
    names_in_expr(*b->right, out);
  }
}
void names_in(const Block& body, std::vector<std::string>& out) {
  for (const Stmt& s : body) {
    if (const auto* a = s.as<Stmt::Assign>()) {
      for (const Expr& t : a->targets) names_in_expr(t, out);
      names_in_expr(a->value, out);
    } else if (const auto* d = s.as<Stmt::FuncDef>()) {
      out.push_back("def " + d->name);
      for (const Param& p : d->params) out.push_back("param " + p.name);
      names_in(d->body, out);
    } else if (const auto* es = s.as<Stmt::ExprStmt>()) {
      names_in_expr(es->value, out);
    }
  }
}

TEST(Rename, NoGlobalInAFunctionMeansNoCopy) {
  const Block module = block(assign(name("x"), integer(1)), def("f", {}, block(assign(name("x"), integer(2)))));
  const auto result = js::rename_captured_globals(module);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_FALSE(result.rewritten.has_value());
}

TEST(Rename, CapturedLocalGetsAFreshName) {
  // def f(x):            -> parameter renamed
  //     y = x            -> local y renamed
  //     def g():
  //         global x, y
  //         x = y
  //     def h():
  //         return x      -> reads f's renamed x
  Block g_body = block(global({"x", "y"}), assign(name("x"), name("y")));
  Block h_body = block(ret(name("x")));
  Block f_body = block(assign(name("y"), name("x")), def("g", {}, std::move(g_body)), def("h", {}, std::move(h_body)));
  const Block module = block(def("f", {param("x")}, std::move(f_body)));
  const auto result = js::rename_captured_globals(module);
  ASSERT_TRUE(result.rewritten.has_value());
  std::vector<std::string> names;
  names_in(*result.rewritten, names);
  const std::vector<std::string> expected = {"def f", "param x$l0", "y$l1", "x$l0", "def g", "x", "y", "def h"};
  EXPECT_EQ(names, expected);
  const auto& h = *result.rewritten->front().as<Stmt::FuncDef>()->body[2].as<Stmt::FuncDef>();
  EXPECT_EQ(h.body[0].as<Stmt::Return>()->value->as<Expr::Name>()->id, "x$l0");
  // The tree handed in is unchanged.
  EXPECT_EQ(module.front().as<Stmt::FuncDef>()->params[0].name, "x");
}

TEST(Rename, OwnGlobalIsNotALocal) {
  const Block module = block(def("f", {}, block(global({"x"}), assign(name("x"), integer(1)))));
  const auto result = js::rename_captured_globals(module);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_FALSE(result.rewritten.has_value());
}

TEST(Rename, DottedImportHeadIsReported) {
  Stmt imp = stmt(Stmt::Import{{ImportName{"os.path", std::nullopt, {}}}});
  Block f_body;
  f_body.push_back(std::move(imp));
  f_body.push_back(def("g", {}, block(global({"os"}), assign(name("os"), integer(1)))));
  const auto result = js::rename_captured_globals(block(def("f", {}, std::move(f_body))));
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_NE(result.messages[0].find("`import os.path` inside `f`: the package head `os` is a local of `f`"),
            std::string::npos);
}

TEST(Rename, CountersRunAcrossTheModule) {
  auto fn = [](std::string fname, std::string var) {
    return def(fname, {}, block(assign(name(var), integer(0)), def("inner", {}, block(global({var}), pass()))));
  };
  const auto result = js::rename_captured_globals(block(fn("f", "x"), fn("g", "y")));
  ASSERT_TRUE(result.rewritten.has_value());
  EXPECT_EQ(result.rewritten->at(0).as<Stmt::FuncDef>()->body[0].as<Stmt::Assign>()->targets[0].as<Expr::Name>()->id,
            "x$l0");
  EXPECT_EQ(result.rewritten->at(1).as<Stmt::FuncDef>()->body[0].as<Stmt::Assign>()->targets[0].as<Expr::Name>()->id,
            "y$l1");
}

std::vector<std::pair<std::string, bool>> bindings(const Block& body, bool module = false, NameSet given = {}) {
  std::vector<std::pair<std::string, bool>> out;
  for (auto& b : js::analyze_local_bindings(body, module, given)) out.emplace_back(b.name, b.top_level_bound);
  return out;
}

TEST(LocalBindings, Analysis) {
  using V = std::vector<std::pair<std::string, bool>>;
  // for x in xs: pass; print(x)
  const Block loop_then_read = block(for_(name("x"), name("xs"), block(pass())), expr_stmt(call(name("print"), {name("x")})));
  EXPECT_EQ(bindings(loop_then_read), (V{{"x", false}}));
  EXPECT_EQ(js::loop_targets_read_outside(loop_then_read, true), (NameSet{"x"}));
  EXPECT_EQ(js::filtered_binding_set(loop_then_read, NameSet{"x"}), (NameSet{"x"}));
  // x = 0; for x in xs: pass; print(x)  -> hoisted, bound at the top level
  const Block assigned_then_loop = block(assign(name("x"), integer(0)), for_(name("x"), name("xs"), block(pass())),
                                         expr_stmt(call(name("print"), {name("x")})));
  EXPECT_EQ(bindings(assigned_then_loop), (V{{"x", true}}));
  // a name bound only by the body's own statements is not hoisted
  EXPECT_EQ(bindings(block(assign(name("y"), integer(1)))), V{});
  // assigned only inside an if body
  const Block in_if = block(if_(name("c"), block(assign(name("z"), integer(1)))));
  EXPECT_EQ(bindings(in_if), (V{{"z", false}}));
  EXPECT_TRUE(js::filtered_binding_set(in_if, NameSet{"z"}).empty());
  // a walrus anywhere is hoisted
  EXPECT_EQ(bindings(block(expr_stmt(walrus(name("w"), integer(1))))), (V{{"w", false}}));
  // tuple target, only v read after the loop: both hoisted, v keeps the sentinel
  const Block pair_loop = block(for_(tuple({name("i"), name("v")}), name("xs"), block(pass())),
                                expr_stmt(call(name("print"), {name("v")})));
  EXPECT_EQ(bindings(pair_loop), (V{{"i", false}, {"v", false}}));
  EXPECT_EQ(js::filtered_binding_set(pair_loop, NameSet{"i", "v"}), (NameSet{"v"}));
  // a loop target read only by a function made after the loop: read outside
  // in a function body (the closure may run later), not at module level
  const Block nested_read = block(for_(name("q"), name("xs"), block(pass())), def("f", {}, block(ret(name("q")))));
  EXPECT_EQ(js::loop_targets_read_outside(nested_read, true), (NameSet{"q"}));
  EXPECT_TRUE(js::loop_targets_read_outside(nested_read, false).empty());
  // the nested function's own local of the same name is not a read
  const Block own_local = block(for_(name("q"), name("xs"), block(pass())),
                                def("f", {}, block(assign(name("q"), integer(1)), ret(name("q")))));
  EXPECT_TRUE(js::loop_targets_read_outside(own_local, true).empty());
}

TEST(LocalBindings, LoopTargetsReadOutsideHoldOnlyTargets) {
  struct Case {
    const char* what;
    Block body;
    NameSet into_defs;
  };
  const std::vector<Case> cases = [] {
    std::vector<Case> out;
    // for x in xs: pass; print(x, y)
    out.push_back({"a read of a name no loop binds is no answer",
                   block(for_(name("x"), name("xs"), block(pass())),
                         expr_stmt(call(name("print"), {name("x"), name("y")}))),
                   NameSet{"x"}});
    // print(a); def f(): return b
    out.push_back({"a body without loops has none",
                   block(expr_stmt(call(name("print"), {name("a")})), def("f", {}, block(ret(name("b"))))),
                   NameSet{}});
    // for x in xs: print(x)
    out.push_back({"reads inside the loop's own body do not count",
                   block(for_(name("x"), name("xs"), block(expr_stmt(call(name("print"), {name("x")}))))),
                   NameSet{}});
    // for a in xs: pass; for b in ys: pass; def f(): b = 1; return a + b + c
    out.push_back({"a nested function's free names, not its locals",
                   block(for_(name("a"), name("xs"), block(pass())), for_(name("b"), name("ys"), block(pass())),
                         def("f", {}, block(assign(name("b"), integer(1)),
                                            ret(bin(bin(name("a"), BinOp::Add, name("b")), BinOp::Add, name("c")))))),
                   NameSet{"a"}});
    return out;
  }();
  for (const Case& c : cases) {
    EXPECT_EQ(js::loop_targets_read_outside(c.body, true), c.into_defs) << c.what;
  }
}

TEST(GlobalAssignedNames, EachScopeAnswersForItsOwnGlobalStatements) {
  Stmt::ClassDef cls;
  cls.name = "C";
  // class C: global m; m = 1
  cls.body = block(global({"m"}), assign(name("m"), integer(1)));
  const Block body = block(
      // def f(): if c: global g;  g = 1   (the declaration sits in a nested block)
      def("f", {}, block(if_(name("c"), block(global({"g"}))), assign(name("g"), integer(1)))),
      // def h(): global k   (declared, never bound)
      def("h", {}, block(global({"k"}))),
      // def outer(): x = 1; def inner(): global n; n = 2
      def("outer", {}, block(assign(name("x"), integer(1)),
                             def("inner", {}, block(global({"n"}), assign(name("n"), integer(2)))))),
      // def w(): global q; print(q := 1)
      def("w", {}, block(global({"q"}), expr_stmt(call(name("print"), {walrus(name("q"), integer(1))})))),
      stmt(std::move(cls)));
  NameSet out;
  js::collect_global_assigned_names(body, out);
  EXPECT_EQ(out, (NameSet{"g", "n", "q", "m"}));
}

TEST(LocalBindings, BlockAssignedNames) {
  // n += 1; n += 2; m = 0; k += 1; k = 3
  const Block body = block(aug(name("n"), AugOp::Add, integer(1)), aug(name("n"), AugOp::Add, integer(2)),
                           assign(name("m"), integer(0)), aug(name("k"), AugOp::Add, integer(1)),
                           assign(name("k"), integer(3)));
  EXPECT_EQ(js::collect_block_assigned_names(body), (std::vector<std::string>{"n"}));
  NameSet set;
  std::vector<std::string> list;
  js::collect_assigned_names_in(body, set, list);
  EXPECT_EQ(list, (std::vector<std::string>{"n", "k"}));
  EXPECT_EQ(set, (NameSet{"m", "k"}));
}

TEST(LocalBindings, LocalDeclarationsLines) {
  // def body: for x in xs: pass; print(x); if c: z = 1; n += 1
  const Block body = block(for_(name("x"), name("xs"), block(pass())), expr_stmt(call(name("print"), {name("x")})),
                           if_(name("c"), block(assign(name("default"), integer(1)))),
                           aug(name("n"), AugOp::Add, integer(1)));
  Emitter e;
  e.enter_function_scope({});
  e.indent = 1;
  js::emit_local_declarations(e, body, NameSet{});
  // x is read after a loop that may not run and n is read by its `+=`:
  // both start unbound. `default` is never read, so needs no sentinel.
  EXPECT_EQ(e.output, "    let x = __UNBOUND;\n    let default$;\n    let n = __UNBOUND;\n");
  EXPECT_TRUE(e.used_helpers.contains("__UNBOUND"));
  EXPECT_TRUE(e.innermost().unbound_locals.contains("x"));
  EXPECT_TRUE(e.innermost().unbound_locals.contains("n"));
  EXPECT_FALSE(e.innermost().unbound_locals.contains("default"));
}

TEST(LocalBindings, ParametersAndGlobalsGetNoLet) {
  // def f(p): global g; if c: p = 1; g = 2
  const Block body = block(global({"g"}), if_(name("c"), block(assign(name("p"), integer(1)), assign(name("g"), integer(2)))));
  Emitter e;
  std::vector<Param> params;
  params.push_back(param("p"));
  js::enter_function_body_scope(e, body, params);
  e.innermost().declared_names.insert("p");
  js::emit_local_declarations(e, body, NameSet{"p"});
  EXPECT_EQ(e.output, "");
  EXPECT_TRUE(e.innermost().global_decls.contains("g"));
}

}  // namespace
}  // namespace norva
