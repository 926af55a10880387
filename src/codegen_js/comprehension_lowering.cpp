// List, set and dict comprehensions.
//
// One synchronous `for` clause with no condition and no `:=` is an array
// pipeline (source, `.map`); every other shape is an immediately called
// arrow function that fills a result array with loops. (A `.filter` stage
// would test every item before the first element is computed, where Python
// tests and computes item by item.)
// The first iterable is always evaluated in the enclosing scope; a clause
// over the builtin `range` counts over its bounds instead (for the first
// clause, the bounds are the arrow's arguments). A comprehension whose
// element makes closures takes the loop form, with one shared variable per
// target name. When the element or a condition awaits, the arrow is async
// and the call awaited.

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/statement_messages.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

bool contains_walrus(const Expr& expr) {
  if (module_is_walrus_free()) return false;
  bool found = false;
  walk_expr(expr, [&found](const Expr& x) {
    if (x.is<Expr::NamedExpr>()) found = true;
    return !found;
  });
  return found;
}

// Whether the element or the conditions (the parts that run inside the
// wrapper arrow) await.
bool body_awaits(const Expr* element, const Expr* key, const Expr* value,
                 const std::vector<Comprehension>& generators) {
  for (const Expr* x : {element, key, value}) {
    if (x != nullptr && expr_contains_await(*x)) return true;
  }
  for (std::size_t i = 0; i < generators.size(); ++i) {
    const Comprehension& g = generators[i];
    if (i > 0 && expr_contains_await(g.iter)) return true;
    for (const Expr& cond : g.ifs) {
      if (expr_contains_await(cond)) return true;
    }
  }
  return false;
}

NameSet generator_target_names(const std::vector<Comprehension>& generators) {
  NameSet names;
  for (const Comprehension& g : generators) collect_target_names(g.target, names);
  return names;
}

std::string unused_temp_name(const Emitter& e, std::string_view base) {
  if (e.used_names.contains(base)) return fmt::format("{}$", base);
  return std::string(base);
}

void write_element(Emitter& e, CompBody body, const Expr* element, const Expr* key, const Expr* value) {
  if (body == CompBody::CollectPair) {
    e.write("[");
    emit_expr_guarded(e, *key);
    e.write(", ");
    emit_expr_guarded(e, *value);
    e.write("]");
  } else {
    emit_expr_guarded(e, *element);
  }
}

}  // namespace

bool comprehension_makes_closures(const Expr* element, const Expr* key, const Expr* value,
                                  const std::vector<Comprehension>& generators) {
  bool found = false;
  auto visit = [&found](const Expr& root) {
    walk_expr(root, [&found](const Expr& x) {
      if (x.is<Expr::Lambda>() || x.is<Expr::GeneratorExp>()) found = true;
      return !found;
    });
  };
  for (const Expr* x : {element, key, value}) {
    if (x != nullptr) visit(*x);
  }
  for (std::size_t i = 0; i < generators.size(); ++i) {
    if (i > 0) visit(generators[i].iter);
    for (const Expr& cond : generators[i].ifs) visit(cond);
  }
  return found;
}

void emit_sequence_source(Emitter& e, const Expr& expr) {
  switch (static_recv_ty(e, expr)) {
    case RecvTy::List:
    case RecvTy::Tuple:
      emit_expr_guarded(e, expr);
      return;
    case RecvTy::Dict:
      need_runtime(e, "pyDictKeys");
      e.write("pyDictKeys(");
      break;
    default:
      if (emit_dict_view_snapshot(e, expr, "pySeq")) return;
      need_runtime(e, "pySeq");
      e.write("pySeq(");
      break;
  }
  emit_expr_guarded(e, expr);
  e.write(")");
}

// The source of a comprehension's array pipeline. Anything but a list or a
// tuple is walked as the pipeline runs (`pySeq(x, true)`), not copied first:
// a dict or a set whose size the body changes raises at the next step, as a
// loop over it does.
void emit_comprehension_source(Emitter& e, const Expr& expr) {
  const RecvTy ty = static_recv_ty(e, expr);
  if (ty == RecvTy::List || ty == RecvTy::Tuple) {
    emit_expr_guarded(e, expr);
    return;
  }
  if (emit_dict_view_snapshot(e, expr, "pySeq", true)) return;
  need_runtime(e, "pySeq");
  e.write("pySeq(");
  emit_expr_guarded(e, expr);
  e.write(", true)");
}

void emit_comprehension(Emitter& e, CompBody body, const Expr* element, const Expr* key, const Expr* value,
                        const std::vector<Comprehension>& generators) {
  if (body == CompBody::YieldElement || generators.empty()) {
    report_error(e, stmt_msg::kGeneratorInComprehension);
    e.write("undefined");
    return;
  }
  bool walrus = false;
  for (const Expr* x : {element, key, value}) walrus = walrus || (x != nullptr && contains_walrus(*x));
  for (const Comprehension& g : generators) {
    for (const Expr& cond : g.ifs) walrus = walrus || contains_walrus(cond);
  }
  const bool awaits = body_awaits(element, key, value, generators);
  const bool closures = comprehension_makes_closures(element, key, value, generators);
  // Over a call of a module generator with a loop form, the loop form runs
  // with the clauses as its sink; the call's arguments, evaluated in the
  // enclosing scope as the first iterable is, are the wrapper's.
  const Expr::Call* driven = nullptr;
  if (!awaits && !generators[0].is_async) {
    e.leave_function_scope();
    driven = driven_source_call(e, generators[0].iter);
    e.enter_function_scope(generator_target_names(generators));
  }
  // Over the builtin range the loop form counts instead of building the
  // range's list.
  const std::optional<CountedClause> counted =
      awaits || driven != nullptr ? std::nullopt : counted_first_clause(e, generators[0]);
  // A target list whose count needs a check takes the loop form.
  const std::vector<Expr>* elements = nullptr;
  if (const auto* list = generators[0].target.as<Expr::List>()) elements = &list->elements;
  if (const auto* tuple = generators[0].target.as<Expr::Tuple>()) elements = &tuple->elements;
  const bool checked = elements != nullptr && unpack_needs_check(e, *elements, &generators[0].iter);
  // Over the builtin enumerate or zip, the loop form walks the arguments
  // itself instead of building the pairs.
  const std::optional<PairedClause> paired =
      awaits || counted || driven != nullptr ? std::nullopt : paired_clause(e, generators[0]);
  const bool fast = !walrus && !awaits && !closures && !counted && !checked && !paired && driven == nullptr &&
                    generators.size() == 1 && !generators[0].is_async && generators[0].ifs.empty() &&
                    body != CompBody::CollectProps;

  if (fast) {
    const Comprehension& clause = generators[0];
    // The iterable belongs to the enclosing scope.
    e.leave_function_scope();
    emit_comprehension_source(e, clause.iter);
    e.enter_function_scope(generator_target_names(generators));
    const auto self_scope = shadow_self_in_comprehension(e, generators);
    e.write(".map((");
    emit_comprehension_target(e, clause.target);
    e.write(") => ");
    write_element(e, body, element, key, value);
    e.write(")");
    return;
  }

  bool any_async = awaits;
  for (const Comprehension& g : generators) any_async = any_async || g.is_async;
  const bool awaited = any_async && e.in_async_function;
  if (awaited) e.write(awaited_open(e));
  const std::string iterable = unused_temp_name(e, "__comp_it");
  const std::string result = unused_temp_name(e, "__result");
  e.write(any_async ? "(async (" : "((");
  std::optional<DrivenClause> first_driven;
  if (counted) {
    write_counted_params(e, *counted);
  } else if (driven != nullptr) {
    std::string head = concat(escape_js_reserved(driven->func->as<Expr::Name>()->id), "$drive(");
    std::vector<std::string> params;
    for (std::size_t i = 0; i < driven->args.size(); ++i) {
      params.push_back(concat(iterable, '_', i));
      write_pieces(e, i == 0 ? "" : ", ", params.back());
    }
    append_drive_args(e, *driven, params, head);
    first_driven = DrivenClause{std::move(head), std::string(), concat(result, "$err")};
  } else {
    e.write(iterable);
  }
  e.write(fmt::format(") => {{ const {} = {}; ", result, body == CompBody::CollectProps ? "{}" : "[]"));
  if (first_driven) {
    need_runtime(e, "__pyNoItem");
    write_pieces(e, "let ", first_driven->kept_error, " = __pyNoItem; ");
  }
  {
    const auto self_scope = shadow_self_in_comprehension(e, generators);
    // Inside the async arrow `await` may be written.
    const ModeScope async_scope(e.in_async_function);
    if (any_async) e.in_async_function = true;
    emit_comprehension_clauses(e, body, element, key, value, generators, 0, iterable, result, closures, counted,
                               paired, first_driven ? &*first_driven : nullptr);
  }
  e.write(fmt::format(" return {}; }})(", result));
  e.leave_function_scope();
  if (counted) {
    write_counted_args(e, *counted);
  } else if (driven != nullptr) {
    for (std::size_t i = 0; i < driven->args.size(); ++i) {
      if (i > 0) e.write(", ");
      emit_expr_guarded(e, driven->args[i]);
    }
  } else if (paired) {
    write_paired_arg(e, *paired, false);
  } else if (generators[0].is_async) {
    need_runtime(e, "__pyAsyncIter");
    e.write("__pyAsyncIter(");
    emit_expr_guarded(e, generators[0].iter);
    e.write(")");
  } else if (!emit_items_walk(e, generators[0].target, generators[0].iter)) {
    emit_iterable(e, generators[0].iter, true, &generators[0].target);
  }
  e.enter_function_scope(generator_target_names(generators));
  e.write(")");
  if (awaited) e.write(awaited_close(e));
}

}  // namespace norva::js
