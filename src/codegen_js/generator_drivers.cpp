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

#include <algorithm>
#include <array>

#include "codegen_js/lowering.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

constexpr std::string_view kSink = "__sink$";

// Whether the generator's statements fit the loop form: `yield` and
// `yield from` only as statements of their own, no `try`/`with` (whose
// clauses could run when the consumer stops), no function or class defined
// inside (whose bodies the sink must not reach), no `global`/`nonlocal`.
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
    if (expr_stmt != nullptr && expr_stmt->value.is<Expr::YieldFrom>()) {
      const auto& y = *expr_stmt->value.as<Expr::YieldFrom>();
      own_yield = &expr_stmt->value;
      if (expr_contains_yield(*y.value) || expr_contains_await(*y.value)) return false;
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
    // `*args` last: the loop form takes the tuple the call makes.
    if (p.star && !p.name.empty() && &p == &def.params.back()) continue;
    if (p.star || p.double_star || p.keyword_only || p.positional_only || p.name == "self") return false;
  }
  return drivable_block(def.body);
}

// The calls `g(...)` of a module name that a generator's loop form would
// make as loop forms too: the iterable of a `yield from` statement, or of a
// `for` statement whose body yields (the loop form makes such a loop a sink
// only there).
void delegated_calls(const Block& body, std::vector<const Expr::Call*>& out) {
  for (const Stmt& s : body) {
    const Expr* source = nullptr;
    if (const auto* expr_stmt = s.as<Stmt::ExprStmt>()) {
      if (const auto* y = expr_stmt->value.as<Expr::YieldFrom>()) source = y->value.get();
    } else if (const auto* loop = s.as<Stmt::For>(); loop != nullptr && contains_yield(loop->body)) {
      source = &loop->iter;
    }
    if (source != nullptr) {
      if (const auto* call = source->as<Expr::Call>(); call != nullptr && call->func->is<Expr::Name>()) {
        out.push_back(call);
      }
    }
    for_each_nested_block(s, [&out](const Block& block) { delegated_calls(block, out); });
  }
}

// The builtins that take the items of what they are given in order, as
// they come: `list`, `tuple` and `sorted` collect every one before anything
// of theirs can fail; `sum`, `set`, `min` and `max` take each in a step
// that may fail, `any` and `all` stop at the one that decides (their sinks
// catch what the step raises and stop).
bool is_driving_consumer(std::string_view name) {
  return name == "sum" || name == "list" || name == "tuple" || name == "sorted" || name == "set" || name == "any" ||
         name == "all" || name == "min" || name == "max";
}

// The parameters before a loop form's `*args`, or all of them.
std::size_t plain_param_count(const Stmt::FuncDef& def) {
  return !def.params.empty() && def.params.back().star ? def.params.size() - 1 : def.params.size();
}

// `g(a, b)` of a module generator with its loop form, one positional value
// per parameter up to those with defaults, none starred, no keyword,
// nothing that suspends.
const Stmt::FuncDef* driven_call(const Emitter& e, const Expr& x) {
  const auto* call = x.as<Expr::Call>();
  if (call == nullptr || call->optional || !call->keywords.empty()) return nullptr;
  const auto* callee = call->func->as<Expr::Name>();
  if (callee == nullptr) return nullptr;
  const auto found = e.driven_generators.find(callee->id);
  if (found == e.driven_generators.end()) return nullptr;
  const Stmt::FuncDef* def = found->second;
  const std::size_t plain = plain_param_count(*def);
  if (call->args.size() > plain && plain == def->params.size()) return nullptr;
  for (std::size_t i = call->args.size(); i < plain; ++i) {
    if (!def->params[i].default_) return nullptr;
  }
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
    // The same test of a `for` loop as its lowering makes; one whose body
    // yields may be a sink only in a loop form (see delegated_calls).
    if (const auto* loop = s.as<Stmt::For>(); loop != nullptr && !loop->is_async && !may_suspend(loop->body)) {
      const auto* call = loop->iter.as<Expr::Call>();
      // `for i, x in enumerate(g(...))` walks g(...) itself.
      if (const auto* walked = call != nullptr ? call->func->as<Expr::Name>() : nullptr;
          walked != nullptr && walked->id == "enumerate" && !call->args.empty()) {
        call = call->args[0].as<Expr::Call>();
      }
      const auto* g = call != nullptr ? call->func->as<Expr::Name>() : nullptr;
      if (g != nullptr) {
        if (const auto found = candidates.find(g->id); found != candidates.end()) {
          e.driven_generators.insert_or_assign(g->id, found->second);
        }
      }
    }
    for_each_stmt_expr(s, [&](const Expr& root) {
      walk_expr(root, [&](const Expr& x) {
        // A list, set or dict comprehension over a generator's call.
        const std::vector<Comprehension>* clauses = nullptr;
        if (const auto* list = x.as<Expr::ListComp>()) clauses = &list->generators;
        if (const auto* set = x.as<Expr::SetComp>()) clauses = &set->generators;
        if (const auto* dict = x.as<Expr::DictComp>()) clauses = &dict->generators;
        if (clauses != nullptr && !clauses->empty()) {
          const auto* source = (*clauses)[0].iter.as<Expr::Call>();
          const auto* g = source != nullptr ? source->func->as<Expr::Name>() : nullptr;
          if (const auto found = g != nullptr ? candidates.find(g->id) : candidates.end(); found != candidates.end()) {
            e.driven_generators.insert_or_assign(g->id, found->second);
          }
          return true;
        }
        const auto* call = x.as<Expr::Call>();
        if (call == nullptr || call->args.size() != 1 || !call->keywords.empty()) return true;
        const auto* consumer = call->func->as<Expr::Name>();
        const auto* method = call->func->as<Expr::Attribute>();
        // `"".join(...)` of a generator expression reduces it as list() does.
        const bool joins = method != nullptr && method->attr == "join";
        if (consumer == nullptr && !joins) return true;
        const Expr::Call* inner = nullptr;
        if (const auto* gen = call->args[0].as<Expr::GeneratorExp>()) {
          // A generator expression reduced in place over a generator's call.
          if ((joins || is_driving_consumer(consumer->id)) && !gen->generators.empty()) {
            inner = gen->generators[0].iter.as<Expr::Call>();
          }
        } else if (joins || is_driving_consumer(consumer->id)) {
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
  if (candidates.empty()) return;
  note_consumers(e, candidates, module_body);
  // A loop form delegating to another generator (`yield from g(...)`, or a
  // loop over `g(...)` that yields) runs g's loop form: g gets one too, and
  // so on down.
  std::vector<const Stmt::FuncDef*> pending;
  for (const auto& [name, def] : e.driven_generators) pending.push_back(def);
  std::vector<const Expr::Call*> calls;
  while (!pending.empty()) {
    const Stmt::FuncDef* def = pending.back();
    pending.pop_back();
    calls.clear();
    delegated_calls(def->body, calls);
    for (const Expr::Call* call : calls) {
      const std::string& name = call->func->as<Expr::Name>()->id;
      const auto found = candidates.find(name);
      if (found != candidates.end() && e.driven_generators.insert_or_assign(name, found->second).second) {
        pending.push_back(found->second);
      }
    }
  }
  // The defaults of a loop form's parameters are the generator's own,
  // evaluated once where the def runs: a call leaving them out passes them.
  for (const auto& [name, def] : e.driven_generators) {
    for (const Param& p : def->params) {
      if (p.default_) e.driven_defaults.insert_or_assign(concat(name, '\n', p.name), default_temp_name(name, p.name));
    }
  }
}

std::string default_temp_name(std::string_view function, std::string_view param) {
  return concat("__def$", escape_js_reserved(function), '$', param);
}

const std::string* driven_default(const Emitter& e, std::string_view function, std::string_view param) {
  const auto found = e.driven_defaults.find(concat(function, '\n', param));
  return found == e.driven_defaults.end() ? nullptr : &found->second;
}

void emit_generator_driver(Emitter& e, const Stmt::FuncDef& def) {
  const auto found = e.driven_generators.find(def.name);
  if (found == e.driven_generators.end() || found->second != &def || e.indent != 0) return;
  const NumberTempScope temp_scope(e);
  const std::string js_name = escape_js_reserved(def.name);
  e.write_indent();
  write_pieces(e, "function ", js_name, "$drive(");
  // Every call passes every parameter (defaults included): plain names.
  for (const Param& p : def.params) write_pieces(e, escape_js_reserved(p.name), ", ");
  write_pieces(e, kSink, ") {\n");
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
    const ModeScope coro_scope(e.coro_frame, false);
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

void emit_walk_stop(Emitter& e) {
  if (!e.sink_loops.empty() && e.sink_loops.back().scope_depth == e.scopes.size()) {
    const Emitter::SinkLoop& sink = e.sink_loops.back();
    write_pieces(e, "{ ", sink.value, " = true; ", sink.returned, " = true; return true; }\n");
  } else {
    e.write("return true;\n");
  }
}

bool emit_driven_yield(Emitter& e, const Stmt::ExprStmt& stmt) {
  if (e.yield_sink.empty()) return false;
  if (const auto* y = stmt.value.as<Expr::Yield>()) {
    e.write_indent();
    write_pieces(e, "if (", e.yield_sink, "(");
    if (y->value) {
      emit_expr_guarded(e, *y->value);
    } else {
      e.write_flat("null");
    }
    e.write_flat(")) ");
    emit_walk_stop(e);
    return true;
  }
  const auto* from = stmt.value.as<Expr::YieldFrom>();
  if (from == nullptr) return false;
  // A generator with a loop form hands its items to the same sink, and
  // says whether the consumer asked to stop. Anything else is walked: no
  // value is ever sent in, so delegating is taking each item in turn (a
  // walk left early closes its iterator, as closing the delegating
  // generator would).
  e.write_indent();
  if (const Expr::Call* call = driven_source_call(e, *from->value)) {
    e.write_flat("if (");
    write_drive_call_head(e, *call);
    write_pieces(e, e.yield_sink, ")) ");
    emit_walk_stop(e);
    return true;
  }
  const std::string item = concat("__yf", e.temp_counter++);
  need_runtime(e, "pyForIter");
  write_pieces(e, "for (const ", item, " of pyForIter(");
  emit_expr_guarded(e, *from->value);
  write_pieces(e, ")) if (", e.yield_sink, "(", item, ")) ");
  emit_walk_stop(e);
  return true;
}

const Expr::Call* driven_source_call(const Emitter& e, const Expr& iter) {
  const Stmt::FuncDef* def = driven_call(e, iter);
  if (def == nullptr || !reads_module_binding(e, def->name)) return nullptr;
  return iter.as<Expr::Call>();
}

const Expr::Call* driven_loop_call(const Emitter& e, const Expr& iter, const Block& body) {
  // Inside a loop form a body's `yield` statements hand their items to its
  // sink, which may be called from the loop's own sink (the loop form's
  // body holds no `await`).
  if (e.yield_sink.empty() && may_suspend(body)) return nullptr;
  return driven_source_call(e, iter);
}

void write_drive_call_head(Emitter& e, const Expr::Call& call) {
  const std::string& name = call.func->as<Expr::Name>()->id;
  const Stmt::FuncDef* def = e.driven_generators.find(name)->second;
  const std::size_t plain = plain_param_count(*def);
  write_pieces(e, escape_js_reserved(name), "$drive(");
  for (std::size_t i = 0; i < call.args.size() && i < plain; ++i) {
    emit_expr_guarded(e, call.args[i]);
    e.write_flat(", ");
  }
  std::string rest;
  append_drive_defaults(e, call, rest);
  e.write_flat(rest);
  if (plain == def->params.size()) return;
  // The arguments past the plain parameters, in order, as `*args`' tuple.
  need_runtime(e, "pyTuple");
  e.write_flat("pyTuple(");
  for (std::size_t i = plain; i < call.args.size(); ++i) {
    if (i > plain) e.write_flat(", ");
    emit_expr_guarded(e, call.args[i]);
  }
  e.write_flat("), ");
}

void append_drive_defaults(const Emitter& e, const Expr::Call& call, std::string& out) {
  const std::string& name = call.func->as<Expr::Name>()->id;
  const Stmt::FuncDef* def = e.driven_generators.find(name)->second;
  for (std::size_t i = call.args.size(); i < plain_param_count(*def); ++i) {
    append_pieces(out, *driven_default(e, name, def->params[i].name), ", ");
  }
}

void append_drive_args(Emitter& e, const Expr::Call& call, const std::vector<std::string>& args, std::string& out) {
  const std::string& name = call.func->as<Expr::Name>()->id;
  const Stmt::FuncDef* def = e.driven_generators.find(name)->second;
  const std::size_t plain = plain_param_count(*def);
  for (std::size_t i = 0; i < args.size() && i < plain; ++i) append_pieces(out, args[i], ", ");
  append_drive_defaults(e, call, out);
  if (plain == def->params.size()) return;
  need_runtime(e, "pyTuple");
  out += "pyTuple(";
  for (std::size_t i = plain; i < args.size(); ++i) append_pieces(out, i > plain ? ", " : "", args[i]);
  out += "), ";
}

bool emit_driven_reduce(Emitter& e, std::string_view consumer, const Expr& arg) {
  if (!is_driving_consumer(consumer)) return false;
  const Stmt::FuncDef* def = driven_call(e, arg);
  if (def == nullptr || !reads_module_binding(e, def->name)) return false;
  const auto& call = *arg.as<Expr::Call>();
  if (consumer == "list" || consumer == "tuple" || consumer == "sorted") {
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
  // The others take each item as it comes, and their step may raise (`+`,
  // an unhashable item, a comparison, `__bool__`): the sink catches it, asks
  // the loop form to stop and has it thrown once the loop form returned.
  // `any`/`all` stop at the item that decides; `min`/`max` keep the first
  // of equal items, as the builtins do.
  struct Step {
    std::string_view consumer;
    std::string_view start;   // the accumulator's declaration
    std::string_view step;    // what the sink does with __v$
    std::string_view finish;  // the value once the loop form returned
    std::array<std::string_view, 2> helpers;
  };
  static constexpr std::array<Step, 6> kSteps{{
      {"sum", "let __acc$ = 0", "__acc$ = pyAdd(__acc$, __v$); return false;", "__acc$", {"pyAdd", ""}},
      {"set", "let __acc$ = new PySet()", "__acc$.add(__v$); return false;", "__acc$", {"PySet", ""}},
      {"any", "let __acc$ = false", "if (pyBool(__v$)) { __acc$ = true; return true; } return false;", "__acc$",
       {"pyBool", ""}},
      {"all", "let __acc$ = true", "if (!pyBool(__v$)) { __acc$ = false; return true; } return false;", "__acc$",
       {"pyBool", ""}},
      {"min", "let __acc$, __seen$ = false",
       "if (!__seen$) { __seen$ = true; __acc$ = __v$; } else if (typeof __v$ === \"number\" && typeof __acc$ === "
       "\"number\" ? __v$ < __acc$ : pyLt(__v$, __acc$)) __acc$ = __v$; return false;",
       "__seen$ ? __acc$ : pyMin([])", {"pyLt", "pyMin"}},
      {"max", "let __acc$, __seen$ = false",
       "if (!__seen$) { __seen$ = true; __acc$ = __v$; } else if (typeof __v$ === \"number\" && typeof __acc$ === "
       "\"number\" ? __v$ > __acc$ : pyGt(__v$, __acc$)) __acc$ = __v$; return false;",
       "__seen$ ? __acc$ : pyMax([])", {"pyGt", "pyMax"}},
  }};
  const auto* found = std::find_if(kSteps.begin(), kSteps.end(), [&](const Step& s) { return s.consumer == consumer; });
  if (found == kSteps.end()) return false;
  for (const std::string_view helper : found->helpers) {
    if (!helper.empty()) need_runtime(e, helper);
  }
  need_runtime(e, "__pyNoItem");
  write_pieces(e, "(() => { ", found->start, ", __err$ = __pyNoItem; ");
  write_drive_call_head(e, call);
  write_pieces(e, "(__v$) => { try { ", found->step,
               " } catch (__x$) { __err$ = __x$; return true; } }); if (__err$ !== __pyNoItem) throw __err$; return ",
               found->finish, "; })()");
  return true;
}

}  // namespace norva::js
