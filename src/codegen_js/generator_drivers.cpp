// Generators fed to `sum`, `list`, `tuple` or `sorted`, or walked by a
// `for` statement: a simple module generator gets, beside itself, a loop
// form `g$drive(args..., sink)` running the same body with each `yield v`
// statement handing v to the sink (`if (sink(v)) return;`), and
// `sum(g(a, b))`, `list(g(a, b))`, `tuple(...)` and `sorted(...)` call it
// with a sink that adds or collects; `for x in g(a, b):` with its body as
// the sink (loop_lowering.cpp). No generator object, no resume and no
// `{value, done}` record per item.
//
// The body is lowered as the generator's is, inside the same wrapper that
// turns a StopIteration it raises into RuntimeError. The sink catches what
// the consumer's own step raises (a TypeError of `+`, a StopIteration of an
// `__add__`), stops the loop and has it thrown after the loop form returns,
// so the wrapper never sees it: as when a consumer raises and the generator
// is dropped, the body runs no further. A body that could observe being
// stopped early (a `try` or `with` around a `yield`) keeps the generator.

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

constexpr std::string_view kSink = "__sink$";

// Whether the generator's statements fit the loop form: `yield` only as a
// statement of its own, no `yield from`, no `try`/`with` (whose clauses
// could run when the consumer stops), no function or class defined inside
// (whose bodies the sink must not reach), no `global`/`nonlocal`.
bool drivable_block(const Block& body) {
  for (const Stmt& s : body) {
    if (s.is<Stmt::Try>() || s.is<Stmt::With>() || s.is<Stmt::FuncDef>() || s.is<Stmt::ClassDef>() ||
        s.is<Stmt::Global>() || s.is<Stmt::Nonlocal>() || s.is<Stmt::Match>()) {
      return false;
    }
    if (const auto* loop = s.as<Stmt::For>(); loop != nullptr && loop->is_async) return false;
    const auto* expr_stmt = s.as<Stmt::ExprStmt>();
    const Expr* own_yield = nullptr;
    if (expr_stmt != nullptr && expr_stmt->value.is<Expr::Yield>()) {
      const auto& y = *expr_stmt->value.as<Expr::Yield>();
      own_yield = &expr_stmt->value;
      if (y.value && (expr_contains_yield(*y.value) || expr_contains_await(*y.value))) return false;
    }
    bool ok = true;
    for_each_stmt_expr(s, [&](const Expr& x) {
      if (&x == own_yield) return;
      ok = ok && !expr_contains_yield(x) && !expr_contains_await(x);
    });
    if (!ok) return false;
    for_each_nested_block(s, [&ok](const Block& block) { ok = ok && drivable_block(block); });
    if (!ok) return false;
  }
  return true;
}

bool drivable_generator(const Emitter& e, const Stmt::FuncDef& def) {
  if (def.is_async || !def.decorators.empty() || !contains_yield(def.body)) return false;
  const auto sig = e.module_signatures.find(def.name);
  if (sig == e.module_signatures.end() || sig->second != &def.params) return false;
  for (const Param& p : def.params) {
    if (p.default_ || p.star || p.double_star || p.keyword_only || p.positional_only || p.name == "self") return false;
  }
  return drivable_block(def.body);
}

// The builtins that take every item of what they are given, in order,
// before anything of theirs can fail: `sum` adds each as it comes (its
// sink catches), `list`, `tuple` and `sorted` collect them first.
bool is_driving_consumer(std::string_view name) {
  return name == "sum" || name == "list" || name == "tuple" || name == "sorted";
}

// The builtins whose generator-expression argument is lowered as a loop in
// place (emit_generator_reduce).
bool is_reducing_consumer(std::string_view name) {
  return is_driving_consumer(name) || name == "set" || name == "any" || name == "all" || name == "min" ||
         name == "max";
}

// `g(a, b)` of a module generator with its loop form, one positional value
// per parameter, none starred, no keyword, nothing that suspends.
const Stmt::FuncDef* driven_call(const Emitter& e, const Expr& x) {
  const auto* call = x.as<Expr::Call>();
  if (call == nullptr || call->optional || !call->keywords.empty()) return nullptr;
  const auto* callee = call->func->as<Expr::Name>();
  if (callee == nullptr) return nullptr;
  const auto found = e.driven_generators.find(callee->id);
  if (found == e.driven_generators.end()) return nullptr;
  const Stmt::FuncDef* def = found->second;
  if (call->args.size() != def->params.size()) return nullptr;
  for (const Expr& arg : call->args) {
    if (arg.is<Expr::Starred>() || expr_contains_yield(arg) || expr_contains_await(arg)) return nullptr;
  }
  return def;
}

// Whether `name` read here is the module's binding: no enclosing function,
// comprehension or class body binds it.
bool reads_module_binding(const Emitter& e, std::string_view name) {
  if (e.class_body_context) return false;
  for (std::size_t i = e.scopes.size(); i-- > 1;) {
    const ScopeFrame& frame = e.scopes[i];
    if (frame.function_locals.contains(name) || frame.declared_names.contains(name) ||
        frame.def_only_locals.contains(name) || frame.nonlocal_decls.contains(name)) {
      return false;
    }
  }
  return true;
}

void note_consumers(Emitter& e, const NameMap<const Stmt::FuncDef*>& candidates, const Block& body) {
  for (const Stmt& s : body) {
    if (const auto* loop = s.as<Stmt::For>(); loop != nullptr && !loop->is_async && !may_suspend(loop->body)) {
      const auto* call = loop->iter.as<Expr::Call>();
      const auto* g = call != nullptr ? call->func->as<Expr::Name>() : nullptr;
      if (g != nullptr) {
        if (const auto found = candidates.find(g->id); found != candidates.end()) {
          e.driven_generators.insert_or_assign(g->id, found->second);
        }
      }
    }
    for_each_stmt_expr(s, [&](const Expr& root) {
      walk_expr(root, [&](const Expr& x) {
        const auto* call = x.as<Expr::Call>();
        if (call == nullptr || call->args.size() != 1 || !call->keywords.empty()) return true;
        const auto* consumer = call->func->as<Expr::Name>();
        if (consumer == nullptr) return true;
        const Expr::Call* inner = nullptr;
        if (const auto* gen = call->args[0].as<Expr::GeneratorExp>()) {
          // A generator expression reduced in place over a generator's call.
          if (is_reducing_consumer(consumer->id) && !gen->generators.empty()) {
            inner = gen->generators[0].iter.as<Expr::Call>();
          }
        } else if (is_driving_consumer(consumer->id)) {
          inner = call->args[0].as<Expr::Call>();
        }
        if (inner == nullptr) return true;
        if (const auto* g = inner->func->as<Expr::Name>()) {
          if (const auto found = candidates.find(g->id); found != candidates.end()) {
            e.driven_generators.insert_or_assign(g->id, found->second);
          }
        }
        return true;
      });
    });
    if (const auto* def = s.as<Stmt::FuncDef>()) note_consumers(e, candidates, def->body);
    if (const auto* cls = s.as<Stmt::ClassDef>()) note_consumers(e, candidates, cls->body);
    for_each_nested_block(s, [&](const Block& block) { note_consumers(e, candidates, block); });
  }
}

}  // namespace

void find_driven_generators(Emitter& e, const Block& module_body) {
  NameMap<const Stmt::FuncDef*> candidates;
  for (const Stmt& s : module_body) {
    if (const auto* def = s.as<Stmt::FuncDef>(); def != nullptr && drivable_generator(e, *def)) {
      candidates.insert_or_assign(def->name, def);
    }
  }
  if (!candidates.empty()) note_consumers(e, candidates, module_body);
}

void emit_generator_driver(Emitter& e, const Stmt::FuncDef& def) {
  const auto found = e.driven_generators.find(def.name);
  if (found == e.driven_generators.end() || found->second != &def || e.indent != 0) return;
  const NumberTempScope temp_scope(e);
  const std::string js_name = escape_js_reserved(def.name);
  e.write_indent();
  write_pieces(e, "function ", js_name, "$drive(");
  emit_params(e, def.params, false);
  write_pieces(e, def.params.empty() ? "" : ", ", kSink, ") {\n");
  ++e.indent;
  NameSet params_without_self;
  for (const Param& p : def.params) {
    params_without_self.insert(p.name);
  }
  enter_function_body_scope(e, def.body, def.params);
  e.number_temp_scope = e.scopes.size() - 1;
  {
    for (const Param& p : def.params) e.innermost().declared_names.insert(p.name);
    bind_param_kinds(e, def.params);
    settle_scope_kinds(e, def.body, def.params, false);
    const ModeScope async_scope(e.in_async_function, false);
    const ModeScope prefix_scope(e.qual_prefix, e.qual_prefix + def.name + ".<locals>.");
    const ModeScope sink_scope(e.yield_sink, std::string(kSink));
    emit_local_declarations(e, def.body, params_without_self);
    emit_body_block(e, def.body, true);
  }
  write_number_temp_declarations(e);
  e.number_temp_scope = Emitter::kNoNumberTemps;
  e.leave_function_scope();
  --e.indent;
  e.write_line("}");
}

bool emit_driven_yield(Emitter& e, const Stmt::ExprStmt& stmt) {
  if (e.yield_sink.empty()) return false;
  const auto* y = stmt.value.as<Expr::Yield>();
  if (y == nullptr) return false;
  e.write_indent();
  write_pieces(e, "if (", e.yield_sink, "(");
  if (y->value) {
    emit_expr_guarded(e, *y->value);
  } else {
    e.write_flat("null");
  }
  e.write(")) return;\n");
  return true;
}

const Expr::Call* driven_source_call(const Emitter& e, const Expr& iter) {
  const Stmt::FuncDef* def = driven_call(e, iter);
  if (def == nullptr || !reads_module_binding(e, def->name)) return nullptr;
  return iter.as<Expr::Call>();
}

const Expr::Call* driven_loop_call(const Emitter& e, const Expr& iter, const Block& body) {
  return may_suspend(body) ? nullptr : driven_source_call(e, iter);
}

void write_drive_call_head(Emitter& e, const Expr::Call& call) {
  write_pieces(e, escape_js_reserved(call.func->as<Expr::Name>()->id), "$drive(");
  for (const Expr& a : call.args) {
    emit_expr_guarded(e, a);
    e.write_flat(", ");
  }
}

bool emit_driven_reduce(Emitter& e, std::string_view consumer, const Expr& arg) {
  if (!is_driving_consumer(consumer)) return false;
  const Stmt::FuncDef* def = driven_call(e, arg);
  if (def == nullptr || !reads_module_binding(e, def->name)) return false;
  const auto& call = *arg.as<Expr::Call>();
  if (consumer != "sum") {
    // tuple() and sorted() of the collected list, as they take the
    // generator's items first.
    const std::string_view wrap = consumer == "tuple" ? "__pyMarkTuple" : consumer == "sorted" ? "pySorted" : "";
    if (!wrap.empty()) {
      need_runtime(e, wrap);
      write_pieces(e, wrap, "(");
    }
    e.write_flat("(() => { const __acc$ = []; ");
    write_drive_call_head(e, call);
    e.write_flat("(__v$) => { __acc$.push(__v$); return false; }); return __acc$; })()");
    if (!wrap.empty()) e.write_flat(")");
    return true;
  }
  need_runtime(e, "pyAdd");
  need_runtime(e, "__pyNoItem");
  e.write_flat("(() => { let __acc$ = 0, __err$ = __pyNoItem; ");
  write_drive_call_head(e, call);
  e.write_flat(
      "(__v$) => { try { __acc$ = pyAdd(__acc$, __v$); return false; } catch (__x$) { __err$ = __x$; return true; } }); "
      "if (__err$ !== __pyNoItem) throw __err$; return __acc$; })()");
  return true;
}

}  // namespace norva::js
