// Expressions that open a scope of their own: lambdas, comprehensions and
// generator expressions; and the parameter-list writer that function,
// method and lambda lowering share.

#include <algorithm>
#include <array>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/text_pieces.h"

namespace norva::js {

namespace {

// Whether a str key (a literal or an f-string) can never be "__proto__",
// the one name whose assignment to a plain object sets its prototype
// instead of making a property: an f-string's text starts with its first
// literal part.
bool never_proto_key(const Expr& key) {
  constexpr std::string_view kProto = "__proto__";
  if (const auto* lit = key.as<Expr::StringLiteral>()) return lit->value != kProto;
  const auto* fstr = key.as<Expr::FString>();
  if (fstr == nullptr || fstr->parts.empty()) return fstr != nullptr;
  const auto* first = fstr->parts.front().literal();
  return first != nullptr && !kProto.starts_with(first->value);
}

struct StarInfo {
  bool has_star = false;
  bool bare = false;
  std::size_t star_index = 0;
  bool needs_kw_prologue = false;
};

// `*args` followed by keyword-only parameters, or any `**kwargs`, needs the
// keyword prologue: JavaScript allows no parameter after a rest parameter.
// A bare `*` always has keyword-only parameters after it.
StarInfo star_info(const std::vector<Param>& params) {
  StarInfo info;
  const auto section = keyword_section(params);
  if (!section) return info;
  info.has_star = true;
  info.bare = section->bare;
  info.star_index = section->index;
  bool has_double_star = false;
  bool has_kwonly = section->bare;
  for (std::size_t i = section->index + 1; i < params.size(); ++i) {
    if (params[i].double_star) {
      has_double_star = true;
    } else {
      has_kwonly = true;
    }
  }
  info.needs_kw_prologue = has_kwonly || has_double_star;
  return info;
}

NameSet comprehension_target_names(const std::vector<Comprehension>& generators) {
  NameSet names;
  for (const Comprehension& g : generators) collect_target_names(g.target, names);
  return names;
}

// A lambda body that computes nothing: a name, a constant or a literal.
bool lambda_body_is_leaf(const Expr& body) {
  return body.is<Expr::Name>() || body.is<Expr::IntLiteral>() || body.is<Expr::FloatLiteral>() ||
         body.is<Expr::StringLiteral>() || body.is<Expr::BoolLiteral>() || body.is<Expr::NoneLiteral>();
}

}  // namespace

void emit_params(Emitter& e, const std::vector<Param>& params, bool skip_first) {
  const StarInfo info = star_info(params);
  bool first_written = true;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const Param& p = params[i];
    if (i == 0 && skip_first) continue;
    if (info.needs_kw_prologue && i > info.star_index) continue;
    if (!first_written) e.write_flat(", ");
    first_written = false;
    if (info.bare && i == info.star_index) {
      e.write_flat(fmt::format("...{}", kBareStarRest));
      break;
    }
    if (p.star) e.write_flat("...");
    e.write_flat(escape_js_reserved(p.name));
    if (p.star && info.needs_kw_prologue) break;
    if (p.default_) {
      e.write_flat(" = ");
      if (auto temp = e.default_temps.find(p.name); temp != e.default_temps.end()) {
        e.write_flat(temp->second);
      } else {
        emit_expr_guarded(e, *p.default_);
      }
    } else if (p.double_star) {
      e.write_flat(" = {}");
    }
  }
}

void emit_lambda(Emitter& e, const Expr& expr, const Expr::Lambda& lambda) {
  const std::vector<Param>& params = lambda.params;
  // The key of a sort whose tuples only the sort sees (see sort_row_key):
  // the tuple display is written as a plain array, the lambda marked.
  const bool row_key = e.row_key_lambda == &expr;
  const ModeScope once_row(e.row_key_lambda, static_cast<const Expr*>(nullptr));
  const bool checks_arguments = e.lambda_checks_arguments;
  const ModeScope one_shot(e.lambda_checks_arguments, false);
  const StarInfo info = star_info(params);
  std::string quoted_names;
  for (const std::string& q : quoted_lambda_param_names(params)) {
    if (!quoted_names.empty()) quoted_names += ", ";
    quoted_names += q;
  }
  NameMap<std::string> saved_default_temps = e.default_temps;

  std::vector<const Expr*> defaults;
  for (const Param& p : params) {
    if (p.default_) defaults.push_back(&*p.default_);
  }
  if (!defaults.empty()) {
    e.write_flat("((");
    bool first = true;
    for (const Param& p : params) {
      if (!p.default_) continue;
      std::string temp = fmt::format("__ld${}", e.temp_counter++);
      if (!first) e.write_flat(", ");
      first = false;
      e.write_flat(temp);
      e.default_temps.insert_or_assign(p.name, std::move(temp));
    }
    e.write_flat(") => ");
  }
  // A lambda a name is bound to carries its parameter names, as a def does:
  // a call through the name (or any value it is passed on as) then counts
  // its positional arguments and refuses too many with Python's TypeError.
  bool has_double_star = false;
  for (const Param& p : params) has_double_star = has_double_star || p.double_star;
  const bool marks_params = info.has_star || checks_arguments;
  if (marks_params) {
    need_runtime(e, "__pyFnMeta");
    e.write_flat("__pyFnMeta(");
  }
  // The arrow is the value of a property named "<lambda>": the host names a
  // function after the property it is made in, so the lambda is called
  // "<lambda>" wherever it goes (`f = lambda: 0` would otherwise take the
  // name `f`), at no cost per call.
  if (row_key) {
    need_runtime(e, "__pyRowKey");
    e.write_flat("__pyRowKey(");
  }
  e.write_flat("({\"<lambda>\": (");
  emit_params(e, params, false);
  e.write_flat(") => ");

  {
    const ModeScope async_scope(e.in_async_function, false);
    const ModeScope coro_scope(e.coro_frame, false);
    // A lambda called where it is written is the call's callee, whose
    // member access stays plain; its body's reads are its own.
    const ModeScope callee_scope(e.no_bound_method, false);
    NameSet locals;
    for (const Param& p : params) locals.insert(p.name);
    collect_walrus_names(*lambda.body, locals);
    e.enter_function_scope(std::move(locals));
    for (const Param& p : params) e.innermost().declared_names.insert(p.name);
    const ModeScope self_scope(e.self_mode);
    for (const Param& p : params) {
      if (p.name == "self") e.self_mode = SelfMode::Self;
    }

    // The body takes number temporaries of its own, so arithmetic and
    // item reads on attributes or calls compute inline as in a def: a
    // lambda runs once per call wherever it was written. They are declared
    // by a `var` after the `return`, which needs the block form; a body
    // that is a name or a literal takes none and keeps the short one.
    const std::size_t outer_temp_scope = e.number_temp_scope;
    e.number_temp_scope = e.scopes.size() - 1;
    const bool block = !info.needs_kw_prologue && !info.has_star && !lambda_body_is_leaf(*lambda.body);
    if (block) e.write_flat("{ return ");
    if (info.needs_kw_prologue || info.has_star) {
      e.write("{\n");
      ++e.indent;
      emit_kwargs_prologue(e, params, e.qual_prefix + "<lambda>", ArityCheck{false, checks_arguments});
      e.write_indent();
      e.write_flat("return ");
      emit_expr_guarded(e, *lambda.body);
      e.write(";\n");
      if (const std::uint32_t count = e.innermost().number_temps_declared; count > 0) {
        std::string line = "var __nt0";
        for (std::uint32_t i = 1; i < count; ++i) append_pieces(line, ", __nt", i);
        e.write_line(line + ";");
      }
      --e.indent;
      e.write_indent();
      e.write_flat("}");
    } else if (const auto test =
                   checks_arguments ? missing_arguments_test(e, params, e.qual_prefix + "<lambda>") : std::nullopt) {
      e.write_flat(fmt::format("({} && {}, ", test->condition, test->raise));
      emit_expr_guarded(e, *lambda.body);
      e.write_flat(")");
    } else if (row_key) {
      e.write_flat("[");
      const std::vector<Expr>& items = lambda.body->as<Expr::Tuple>()->elements;
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) e.write_flat(", ");
        emit_expr_guarded(e, items[i]);
      }
      e.write_flat("]");
    } else {
      emit_expr_guarded(e, *lambda.body);
    }
    if (block) {
      e.write_flat(";");
      if (const std::uint32_t count = e.innermost().number_temps_declared; count > 0) {
        std::string line = " var __nt0";
        for (std::uint32_t i = 1; i < count; ++i) append_pieces(line, ", __nt", i);
        e.write_flat(line + ";");
      }
      e.write_flat(" }");
    }
    e.number_temp_scope = outer_temp_scope;
    e.write_flat("})[\"<lambda>\"]");
    if (row_key) e.write_flat(")");
    if (info.has_star) {
      e.write_flat(fmt::format(", [{}], {}, true)", quoted_names, info.needs_kw_prologue ? "true" : "false"));
    } else if (marks_params) {
      e.write_flat(fmt::format(", [{}], {}, false", quoted_names, has_double_star ? "true" : "false"));
      // The host names the arrow "<lambda>"; one made inside a function
      // is named in messages with its enclosing function's name.
      if (!e.qual_prefix.empty()) e.write_flat(fmt::format(", {}", js_string_literal(e.qual_prefix + "<lambda>")));
      e.write_flat(")");
    }

    e.leave_function_scope();
  }
  e.default_temps = std::move(saved_default_temps);

  if (!defaults.empty()) {
    e.write_flat(")(");
    bool first = true;
    for (const Expr* d : defaults) {
      if (!first) e.write_flat(", ");
      first = false;
      emit_expr_guarded(e, *d);
    }
    e.write_flat(")");
  }
}

ModeScope<SelfMode> shadow_self_in_comprehension(Emitter& e, const std::vector<Comprehension>& generators) {
  NameSet bound;
  for (const Comprehension& g : generators) collect_target_names(g.target, bound);
  return ModeScope<SelfMode>(e.self_mode, bound.contains("self") ? SelfMode::Self : e.self_mode);
}

void emit_generator_exp(Emitter& e, const Expr& /*expr*/, const Expr::GeneratorExp& gen) {
  e.enter_function_scope(comprehension_target_names(gen.generators));
  const std::string param = e.used_names.contains("__gen_it") ? "__gen_it$" : "__gen_it";
  bool any_async = false;
  for (const Comprehension& g : gen.generators) any_async = any_async || g.is_async;
  e.write_flat(any_async ? "(async function* (" : "(function* (");
  e.write_flat(param);
  e.write_flat(") { ");
  if (!any_async) {
    need_runtime(e, "__pyGenStop");
    e.write_flat("try { ");
  }
  {
    const auto self_scope = shadow_self_in_comprehension(e, gen.generators);
    emit_comprehension_clauses(e, CompBody::YieldElement, gen.element.get(), nullptr, nullptr, gen.generators, 0,
                               param, std::nullopt,
                               comprehension_makes_closures(gen.element.get(), nullptr, nullptr, gen.generators));
  }
  if (!any_async) e.write_flat("} catch (__stop) { throw __pyGenStop(__stop); } ");
  e.write_flat("}).call(this, ");
  e.leave_function_scope();
  const bool first_async = !gen.generators.empty() && gen.generators[0].is_async;
  const std::string_view eager = first_async ? "__pyEagerAIter" : "__pyEagerIter";
  need_runtime(e, eager);
  e.write_flat(eager);
  e.write_flat("(");
  if (!gen.generators.empty() &&
      (first_async || !emit_items_walk(e, gen.generators[0].target, gen.generators[0].iter))) {
    if (first_async) {
      emit_expr_guarded(e, gen.generators[0].iter);
    } else {
      emit_unpack_source(e, gen.generators[0].target, gen.generators[0].iter);
    }
  }
  e.write_flat("))");
}

bool emit_generator_reduce(Emitter& e, std::string_view consumer, const Expr::GeneratorExp& gen) {
  struct Reduction {
    std::string_view consumer;
    CompBody body;
    std::string_view start;   // the accumulator's first value
    std::string_view finish;  // what the wrapper returns when the loops end
  };
  // The same steps as the consumer walking the generator: the first
  // iterable is taken eagerly, then each element is computed and consumed
  // before the next one is; `any` and `all` stop at the first element that
  // decides, as they stop pulling from the generator.
  // `min` and `max` compare each element with the best so far as it comes,
  // as they do pulling from the generator; `sorted` makes its list of the
  // whole generator before it sorts.
  static constexpr std::array<Reduction, 9> kReductions{{
      {"sum", CompBody::AddElement, "0", ""},
      {"list", CompBody::Collect, "[]", ""},
      {"tuple", CompBody::Collect, "[]", ""},
      {"set", CompBody::CollectSet, "new PySet()", ""},
      {"sorted", CompBody::Collect, "[]", ""},
      {"any", CompBody::AnyElement, "", "false"},
      {"all", CompBody::AllElement, "", "true"},
      {"min", CompBody::MinElement, "undefined", ""},
      {"max", CompBody::MaxElement, "undefined", ""},
  }};
  const Reduction* reduction = nullptr;
  for (const Reduction& r : kReductions) {
    if (r.consumer == consumer) reduction = &r;
  }
  if (reduction == nullptr) return false;
  bool any_async = false;
  for (const Comprehension& g : gen.generators) any_async = any_async || g.is_async;
  if (any_async || gen.generators.empty() || expr_contains_await(*gen.element)) return false;
  // Over a call of a module generator with a loop form, the loop form runs
  // with the clauses as its sink; the call's arguments, evaluated here as
  // the first iterable is, are the wrapper's.
  const Expr::Call* driven = driven_source_call(e, gen.generators[0].iter);
  e.enter_function_scope(comprehension_target_names(gen.generators));
  // The loop runs in an arrow of its own, with its own number temporaries
  // (declared at its end): arithmetic of the element computes inline.
  const std::size_t outer_temp_scope = e.number_temp_scope;
  e.number_temp_scope = e.scopes.size() - 1;
  const std::string param = e.used_names.contains("__gen_it") ? "__gen_it$" : "__gen_it";
  const bool extreme = reduction->body == CompBody::MinElement || reduction->body == CompBody::MaxElement;
  const std::string_view base = consumer == "sum" ? "__sum" : extreme ? "__best" : "__result";
  // The best element so far has two companions (extreme_names): a flag set
  // by the first element and the element being compared.
  const bool taken = e.used_names.contains(base) || e.used_names.contains(fmt::format("{}_seen", base)) ||
                     e.used_names.contains(fmt::format("{}_next", base)) ||
                     e.used_names.contains(fmt::format("{}_in", base)) || e.used_names.contains(fmt::format("{}_el", base));
  const std::string total = taken ? fmt::format("{}$", base) : std::string(base);
  // Over the builtin range, the bounds are taken instead and counted.
  const std::optional<CountedClause> counted =
      driven != nullptr ? std::nullopt : counted_first_clause(e, gen.generators[0]);
  // Over the builtin enumerate or zip, the loop walks the arguments itself.
  const std::optional<PairedClause> paired =
      counted || driven != nullptr ? std::nullopt : paired_clause(e, gen.generators[0]);
  std::optional<DrivenClause> first_driven;
  std::vector<std::string> driven_params;
  if (driven != nullptr) {
    std::string head = concat(escape_js_reserved(driven->func->as<Expr::Name>()->id), "$drive(");
    for (std::size_t i = 0; i < driven->args.size(); ++i) driven_params.push_back(concat(param, '_', i));
    append_drive_args(e, *driven, driven_params, head);
    first_driven = DrivenClause{std::move(head), concat(total, "_stop"), std::string()};
  }
  if (consumer == "sum") need_runtime(e, "pyAdd");
  if (consumer == "tuple") {
    need_runtime(e, "__pyMarkTuple");
    e.write_flat("__pyMarkTuple(");
  } else if (consumer == "set") {
    need_runtime(e, "PySet");
  } else if (consumer == "sorted") {
    need_runtime(e, "pySorted");
    e.write_flat("pySorted(");
  }
  e.write_flat("((");
  if (counted) {
    write_counted_params(e, *counted);
  } else if (first_driven) {
    for (std::size_t i = 0; i < driven_params.size(); ++i) write_pieces(e, i == 0 ? "" : ", ", driven_params[i]);
  } else {
    e.write_flat(param);
  }
  e.write_flat(") => { ");
  if (!reduction->start.empty()) e.write_flat(fmt::format("let {} = {}; ", total, reduction->start));
  const bool stops_early = reduction->body == CompBody::AnyElement || reduction->body == CompBody::AllElement;
  if (first_driven && stops_early) write_pieces(e, "let ", first_driven->stopped, " = false; ");
  if (extreme) e.write_flat(fmt::format("let {}_seen = false; ", total));
  // The loop stands for a generator: a StopIteration its element raises
  // leaves as the generator would let it, a RuntimeError. The consumer's
  // own step (sum's `+`, min's `<`, any's truth) runs outside the generator
  // in Python, so a StopIteration it raises leaves as it is: `{total}_in`
  // (a `var` declared after the loop) is 1 while such a step runs. Steps
  // that run no code of the program's (a float kernel's inline sum, a
  // truth test of a primitive) set no flag.
  const ModeScope<bool> flagged(e.consumer_step_flagged, false);
  need_runtime(e, "__pyGenStop");
  e.write_flat("try { ");
  {
    const auto self_scope = shadow_self_in_comprehension(e, gen.generators);
    emit_comprehension_clauses(e, reduction->body, gen.element.get(), nullptr, nullptr, gen.generators, 0, param,
                               total, comprehension_makes_closures(gen.element.get(), nullptr, nullptr, gen.generators),
                               counted, paired, first_driven ? &*first_driven : nullptr);
  }
  if (e.consumer_step_flagged) {
    e.write_flat(
        fmt::format("}} catch (__stop) {{ throw {0}_in === 1 ? __stop : __pyGenStop(__stop); }} var {0}_in; ", total));
  } else {
    e.write_flat("} catch (__stop) { throw __pyGenStop(__stop); } ");
  }
  if (const std::uint32_t count = e.innermost().number_temps_declared; count > 0) {
    std::string line = "var __nt0";
    for (std::uint32_t i = 1; i < count; ++i) append_pieces(line, ", __nt", i);
    e.write_flat(line + "; ");
  }
  if (extreme) {
    // No element: the builtin itself, given nothing, raises its own error.
    const std::string_view helper = consumer == "min" ? "pyMin" : "pyMax";
    need_runtime(e, helper);
    e.write_flat(fmt::format("return {0}_seen ? {0} : {1}([]); }})(", total, helper));
  } else if (first_driven && stops_early) {
    // `any` found a true element, `all` a false one, when the sink stopped.
    write_pieces(e, "return ", reduction->body == CompBody::AllElement ? "!" : "", first_driven->stopped, "; })(");
  } else {
    e.write_flat(
        fmt::format("return {}; }})(", reduction->finish.empty() ? std::string_view(total) : reduction->finish));
  }
  e.leave_function_scope();
  e.number_temp_scope = outer_temp_scope;
  if (counted) {
    write_counted_args(e, *counted);
  } else if (driven != nullptr) {
    for (std::size_t i = 0; i < driven->args.size(); ++i) {
      if (i > 0) e.write_flat(", ");
      emit_expr_guarded(e, driven->args[i]);
    }
  } else if (paired) {
    write_paired_arg(e, *paired, true);
  } else {
    need_runtime(e, "__pyEagerIter");
    e.write_flat("__pyEagerIter(");
    if (!emit_items_walk(e, gen.generators[0].target, gen.generators[0].iter)) {
      emit_unpack_source(e, gen.generators[0].target, gen.generators[0].iter);
    }
    e.write_flat(held_iterable(gen.generators[0].iter) ? ", 1)" : ")");
  }
  e.write_flat(")");
  if (consumer == "tuple" || consumer == "sorted") e.write_flat(")");
  return true;
}

void emit_comprehension_expr(Emitter& e, const Expr& expr) {
  if (const auto* comp = expr.as<Expr::ListComp>()) {
    e.enter_function_scope(comprehension_target_names(comp->generators));
    emit_comprehension(e, CompBody::Collect, comp->element.get(), nullptr, nullptr, comp->generators);
    e.leave_function_scope();
  } else if (const auto* set_comp = expr.as<Expr::SetComp>()) {
    e.enter_function_scope(comprehension_target_names(set_comp->generators));
    need_runtime(e, "PySet");
    e.write_flat("new PySet(");
    emit_comprehension(e, CompBody::Collect, set_comp->element.get(), nullptr, nullptr, set_comp->generators);
    e.write_flat(")");
    e.leave_function_scope();
  } else if (const auto* dict_comp = expr.as<Expr::DictComp>()) {
    e.enter_function_scope(comprehension_target_names(dict_comp->generators));
    if (is_string_like_key(*dict_comp->key) && never_proto_key(*dict_comp->key)) {
      emit_comprehension(e, CompBody::CollectProps, nullptr, dict_comp->key.get(), dict_comp->value.get(),
                         dict_comp->generators);
      e.leave_function_scope();
      return;
    }
    if (is_string_like_key(*dict_comp->key)) {
      e.write_flat("Object.fromEntries(");
    } else {
      need_runtime(e, "PyDict");
      e.write_flat("new PyDict(");
    }
    emit_comprehension(e, CompBody::CollectPair, nullptr, dict_comp->key.get(), dict_comp->value.get(),
                       dict_comp->generators);
    e.write_flat(")");
    e.leave_function_scope();
  }
}

std::optional<CountedClause> counted_first_clause(Emitter& e, const Comprehension& clause) {
  if (clause.is_async || !clause.target.is<Expr::Name>()) return std::nullopt;
  const Expr::Call* call = builtin_range_iterable(e, clause.iter);
  if (call == nullptr) return std::nullopt;
  return CountedClause{call, e.temp_counter++};
}

void write_counted_params(Emitter& e, const CountedClause& clause) {
  const std::size_t count = clause.call->args.size();
  if (count > 1) e.write_flat(fmt::format("{}, ", range_bound_name("start", clause.id)));
  e.write_flat(range_bound_name("stop", clause.id));
  if (count == 3) e.write_flat(fmt::format(", {}", range_bound_name("step", clause.id)));
}

void write_counted_args(Emitter& e, const CountedClause& clause) {
  bool first = true;
  for (const Expr& arg : clause.call->args) {
    if (!first) e.write_flat(", ");
    first = false;
    emit_expr_guarded(e, arg);
  }
}

namespace {

// Opens the counted loop of a clause whose bounds are in place, and binds
// the target on each step.
void open_counted_clause(Emitter& e, const Comprehension& gen, const CountedClause& clause, bool shared_targets) {
  const CountedRange counted = counted_range(e, clause.id, clause.call->args.size() == 3);
  e.write_flat(fmt::format("{} {} ", counted.bounds_check, counted.head));
  if (!shared_targets) e.write_flat("const ");
  emit_comprehension_target(e, gen.target);
  e.write_flat(fmt::format(" = {}; ", counted.value));
}

const std::vector<Expr>* clause_elements(const Comprehension& clause) {
  if (const auto* list = clause.target.as<Expr::List>()) return &list->elements;
  if (const auto* tuple = clause.target.as<Expr::Tuple>()) return &tuple->elements;
  return nullptr;
}

// Opens the counting loop of an enumerate clause over `source` (the name
// of an iterable, read at each step): a list or tuple is read by index and
// anything else stepped through its iterator, as hand_walk walks a loop. A
// for-of over a tuple (an array of a class of its own) takes the engine's
// generic iteration, a call and a result object per item. Returns how many
// blocks it opened; what closes the walk goes into `closers` at its level.
std::size_t open_enumerate_clause(Emitter& e, const Comprehension& gen, std::int64_t start, std::string_view source,
                                  bool shared_targets, std::size_t level,
                                  std::vector<std::pair<std::size_t, std::string>>& closers) {
  const std::uint64_t n = e.temp_counter++;
  const std::string count = fmt::format("__count{}", n);
  const std::string item = fmt::format("__item{}", n);
  const HandWalk walk = hand_walk(e, std::to_string(n), source, false);
  write_pieces(e, "{ let ", count, " = ", std::to_string(start), "; const ", walk.iter_init, "; ", walk.state_init, " ",
               walk.head, " const ", item, " = ", walk.value, "; const ", count, "_at = ", count, "++; ");
  emit_unpacked_values(e, *clause_elements(gen), {count + "_at", item}, shared_targets ? "" : "const ", true);
  closers.emplace_back(level + 1, concat(walk.tail, ' '));
  return 1;
}

// Opens the loop of a zip clause whose argument values are `sources`
// (JavaScript text, each read once): one iterator per argument (a list or
// tuple read by index), made in order, advanced in order until the first
// that is exhausted. The
// iterators made for the clause alone are closed, the last first, however
// the clause is left, as Python closes them when it drops the zip object;
// one the program holds in a name or an attribute stays open. Returns the
// text that closes what it opened.
std::string open_zip_clause(Emitter& e, const Comprehension& gen, const Expr::Call& call,
                            const std::vector<std::string>& sources, bool shared_targets) {
  const std::string base = fmt::format("__zip{}", e.temp_counter++);
  const std::size_t n = call.args.size();
  e.write_flat("{ const ");
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) e.write_flat(", ");
    e.write_flat(fmt::format("{}_{} = {}", base, i, sources[i]));
  }
  e.write_flat("; const ");
  std::vector<std::size_t> closed;
  std::vector<ZipArgText> texts;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) e.write_flat(", ");
    if (zip_closes_arg(e, call.args[i])) closed.push_back(i);
    texts.push_back(zip_arg_text(e, base, i, fmt::format("{}_{}", base, i), held_iterable(call.args[i])));
    e.write_flat(texts.back().make);
  }
  e.write_flat("; ");
  if (!closed.empty()) e.write_flat("try { ");
  e.write_flat(fmt::format("for (let {}_k = 0", base));
  for (std::size_t i = 0; i < n; ++i) e.write_flat(fmt::format(", {0}_r{1}, {0}_v{1}", base, i));
  e.write_flat(fmt::format("; ; {}_k++) {{ ", base));
  std::vector<std::string> values;
  for (ZipArgText& text : texts) {
    e.write_flat(text.step + " ");
    values.push_back(std::move(text.value));
  }
  emit_unpacked_values(e, *clause_elements(gen), values, shared_targets ? "" : "const ", true);
  std::string close = "} ";
  if (!closed.empty()) {
    close += "} finally { ";
    for (auto i = closed.rbegin(); i != closed.rend(); ++i) close += fmt::format("{}_it{}?.return?.(); ", base, *i);
    close += "} ";
  }
  return close + "} ";
}

}  // namespace

std::optional<PairedClause> paired_clause(const Emitter& e, const Comprehension& clause) {
  const std::vector<Expr>* elements = clause_elements(clause);
  if (auto enumerated = enumerate_source(e, clause.iter, clause.is_async, elements)) {
    return PairedClause{enumerated, nullptr};
  }
  if (const Expr::Call* zipped = zip_source(e, clause.iter, clause.is_async, elements)) {
    return PairedClause{std::nullopt, zipped};
  }
  return std::nullopt;
}

void write_paired_arg(Emitter& e, const PairedClause& paired, bool eager) {
  if (paired.enumerated) {
    const Expr& source = *paired.enumerated->iterable;
    if (eager) {
      need_runtime(e, "__pyEagerIter");
      e.write_flat("__pyEagerIter(");
      emit_expr_guarded(e, source);
      e.write_flat(held_iterable(source) ? ", 1)" : ")");
    } else {
      emit_iterable(e, source, true);
    }
    return;
  }
  e.write_flat("[");
  bool first = true;
  for (const Expr& arg : paired.zipped->args) {
    if (!first) e.write_flat(", ");
    first = false;
    emit_expr_guarded(e, arg);
  }
  e.write_flat("]");
}

void emit_comprehension_clauses(Emitter& e, CompBody body, const Expr* element, const Expr* key, const Expr* value,
                                const std::vector<Comprehension>& generators, std::size_t first,
                                std::string_view first_iterable, std::optional<std::string_view> result_name,
                                bool shared_targets, std::optional<CountedClause> first_counted,
                                std::optional<PairedClause> first_paired, const DrivenClause* first_driven) {
  if (body != CompBody::YieldElement && !result_name) {
    report_error(e, "internal error: collect forms carry a result array");
    return;
  }
  // Python gives a comprehension one variable per target name, assigned on
  // each step: closures made in the element all see its last value. A
  // `const` loop head would give each step a fresh binding instead.
  if (shared_targets) {
    std::vector<std::string> names;
    NameSet seen;
    for (std::size_t g = first; g < generators.size(); ++g) {
      NameSet bound;
      collect_target_names(generators[g].target, bound);
      for (const std::string& n : bound) {
        if (seen.insert(n).second) names.push_back(escape_js_reserved(n));
      }
    }
    std::sort(names.begin(), names.end());
    e.write_flat("let ");
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) e.write_flat(", ");
      e.write_flat(names[i]);
    }
    e.write_flat("; ");
  }
  // Iterative over the clauses: open every loop, write the body, close.
  std::size_t opened = 0;
  // What closes a zip clause, a walked clause or a loop form's sink, by the
  // count of blocks opened before it.
  std::vector<std::pair<std::size_t, std::string>> zip_closers;
  for (std::size_t g = first; g < generators.size(); ++g) {
    const Comprehension& gen = generators[g];
    const std::optional<PairedClause> paired = g == first ? first_paired : paired_clause(e, gen);
    if (g == first && first_driven != nullptr) {
      // The sink's parameter is the item; what the body leaves by is its
      // end (`return false`: the next item, please) or an early exit.
      const std::vector<Expr>* elements = clause_elements(gen);
      const bool checked = elements != nullptr && unpack_needs_check(e, *elements, &gen.iter);
      const std::string item = fmt::format("__item{}", e.temp_counter++);
      write_pieces(e, first_driven->head, "(", item, ") => { ");
      if (!first_driven->kept_error.empty()) e.write_flat("try { ");
      if (checked) {
        emit_checked_unpack(e, *elements, [&] { e.write_flat(item); }, shared_targets ? "" : "const ", true);
      } else {
        if (!shared_targets) e.write_flat("const ");
        emit_comprehension_target(e, gen.target);
        write_pieces(e, " = ", item, "; ");
      }
      const std::string& kept = first_driven->kept_error;
      zip_closers.emplace_back(
          opened, kept.empty() ? std::string("return false; }); ")
                               : concat("} catch (", kept, "$x) { ", kept, " = ", kept, "$x; return true; } return false; }); if (",
                                        kept, " !== __pyNoItem) throw ", kept, "; "));
    } else if (paired && paired->enumerated) {
      if (g == first) {
        opened += open_enumerate_clause(e, gen, paired->enumerated->start, first_iterable, shared_targets, opened,
                                        zip_closers);
      } else {
        const std::string source = fmt::format("__source{}", e.temp_counter++);
        e.write_flat(fmt::format("{{ const {} = ", source));
        write_paired_arg(e, *paired, false);
        e.write_flat("; ");
        ++opened;
        opened += open_enumerate_clause(e, gen, paired->enumerated->start, source, shared_targets, opened,
                                        zip_closers);
      }
    } else if (paired) {
      std::vector<std::string> sources;
      if (g == first) {
        for (std::size_t i = 0; i < paired->zipped->args.size(); ++i) {
          sources.push_back(fmt::format("{}[{}]", first_iterable, i));
        }
      } else {
        // A later clause evaluates zip's arguments on each step of the
        // clauses before it, all of them before the first iterator is made.
        const std::string values = fmt::format("__zipargs{}", e.temp_counter++);
        e.write_flat(fmt::format("{{ const {} = ", values));
        write_paired_arg(e, *paired, false);
        e.write_flat("; ");
        ++opened;
        for (std::size_t i = 0; i < paired->zipped->args.size(); ++i) {
          sources.push_back(fmt::format("{}[{}]", values, i));
        }
      }
      zip_closers.emplace_back(opened, open_zip_clause(e, gen, *paired->zipped, sources, shared_targets));
    } else if (g == first && first_counted) {
      // The wrapper's parameters hold the bounds but a start of 0.
      if (first_counted->call->args.size() == 1) {
        e.write_flat(fmt::format("let {} = 0; ", range_bound_name("start", first_counted->id)));
      }
      open_counted_clause(e, gen, *first_counted, shared_targets);
      ++opened;
    } else if (const auto counted = g == first ? std::nullopt : counted_first_clause(e, gen)) {
      // A later clause evaluates its bounds on each step of the clauses
      // before it, left to right, as `range(...)` would.
      e.write_flat("{ ");
      write_range_bounds(e, *counted->call, counted->id, false);
      ++opened;
      open_counted_clause(e, gen, *counted, shared_targets);
      ++opened;
    } else if (!gen.is_async) {
      // Walked by hand (hand_walk): a list or tuple by index, anything else
      // through its iterator, closed when an exception or an early result
      // (`any`, `all`) leaves the walk. The first iterable arrives in the
      // wrapper's parameter, taken as the consumer takes it.
      const std::vector<Expr>* elements = clause_elements(gen);
      const bool checked = elements != nullptr && unpack_needs_check(e, *elements, &gen.iter);
      const std::string n = std::to_string(e.temp_counter++);
      std::string seq(first_iterable);
      if (g != first) {
        seq = concat("__fa", n);
        write_pieces(e, "const ", seq, " = ");
        if (!emit_items_walk(e, gen.target, gen.iter)) emit_loop_iterable(e, gen.iter, false, true, &gen.target);
        e.write_flat("; ");
      }
      // The first iterable came through emit_unpack_source too (or a form
      // that never gives the walk's rows: the flag is then false).
      const HandWalk walk = hand_walk(e, n, seq, false, checked && walks_unpack_rows(e, gen.target, gen.iter));
      write_pieces(e, "const ", walk.iter_init, "; ", walk.state_init, " ", walk.head, " ");
      if (checked) {
        const std::string item = concat("__item", n);
        write_pieces(e, "const ", item, " = ", walk.value, "; ");
        emit_checked_unpack(e, *elements, [&] { e.write_flat(item); }, shared_targets ? "" : "const ", true,
                            walk.rows);
      } else {
        if (!shared_targets) e.write_flat("const ");
        emit_comprehension_target(e, gen.target);
        write_pieces(e, " = ", walk.value, "; ");
      }
      zip_closers.emplace_back(opened, concat(walk.tail, ' '));
    } else {
      const std::vector<Expr>* elements = clause_elements(gen);
      const bool checked = elements != nullptr && unpack_needs_check(e, *elements, &gen.iter);
      const std::string item = checked ? fmt::format("__item{}", e.temp_counter++) : std::string();
      if (shared_targets && !checked) {
        e.write_flat(gen.is_async ? "for await (" : "for (");
      } else {
        e.write_flat(gen.is_async ? "for await (const " : "for (const ");
      }
      if (checked) {
        e.write_flat(item);
      } else {
        emit_comprehension_target(e, gen.target);
      }
      e.write_flat(" of ");
      if (g == first) {
        e.write_flat(first_iterable);
      } else if (gen.is_async || !emit_items_walk(e, gen.target, gen.iter)) {
        emit_loop_iterable(e, gen.iter, gen.is_async, true, &gen.target);
      }
      e.write_flat(") { ");
      ++opened;
      if (checked) emit_checked_unpack(e, *elements, [&] { e.write_flat(item); }, shared_targets ? "" : "const ", true);
    }
    for (const Expr& cond : gen.ifs) {
      // Filters follow Python truthiness, like every other condition.
      e.write_flat("if (");
      emit_truthy(e, cond);
      e.write_flat(") { ");
      ++opened;
    }
  }
  switch (body) {
    case CompBody::Collect:
      e.write_flat(*result_name);
      e.write_flat(".push(");
      emit_expr_guarded(e, *element);
      e.write_flat("); ");
      break;
    case CompBody::CollectSet:
      // The element is hashed before the next one is computed, as set()
      // adds what it pulls; no list of all the elements is made first.
      // Adding a primitive runs no code of the program's; any other value
      // may run its __hash__ or __eq__, which is set()'s own step (see
      // emit_generator_reduce).
      if (static_recv_ty(e, *element) == RecvTy::Primitive) {
        write_pieces(e, *result_name, ".add(");
        emit_expr_guarded(e, *element);
        e.write_flat("); ");
        break;
      }
      write_pieces(e, "const ", *result_name, "_el = ");
      emit_expr_guarded(e, *element);
      e.write_flat(fmt::format("; {0}_in = 1; {0}.add({0}_el); {0}_in = 0; ", *result_name));
      e.consumer_step_flagged = true;
      break;
    case CompBody::CollectPair:
      e.write_flat(*result_name);
      e.write_flat(".push([");
      emit_expr_guarded(e, *key);
      e.write_flat(", ");
      emit_expr_guarded(e, *value);
      e.write_flat("]); ");
      break;
    case CompBody::CollectProps:
      // The key, then the value, as Python evaluates them.
      e.write_flat(*result_name);
      e.write_flat("[");
      emit_expr_guarded(e, *key);
      e.write_flat("] = ");
      emit_expr_guarded(e, *value);
      e.write_flat("; ");
      break;
    case CompBody::YieldElement:
      e.write_flat("yield ");
      emit_expr_guarded(e, *element);
      e.write_flat("; ");
      break;
    case CompBody::AddElement: {
      // An element computed from a float-returning function's raw result
      // is added inline (a float kernel's sum stays on doubles); any other
      // stays a call, shorter where the loop runs only a few times.
      NumberOperand total;
      total.write = [&e, &result_name] { e.write_flat(*result_name); };
      total.repeatable = true;
      // The element first, then the addition as sum's own step (see
      // emit_generator_reduce), unless the element is a primitive (the
      // total then stays one, and adding runs no code of the program's).
      const bool raw = computes_with_raw_twin(e, *element);
      if (raw || static_recv_ty(e, *element) == RecvTy::Primitive) {
        e.write_flat(fmt::format("{} = ", *result_name));
        if (raw && emit_inline_number_op(e, BinOp::Add, "pyAdd", total, arith_operand(e, *element), false)) {
          e.write_flat("; ");
          break;
        }
        need_runtime(e, "pyAdd");
        e.write_flat(fmt::format("pyAdd({}, ", *result_name));
        emit_expr_guarded(e, *element);
        e.write_flat("); ");
        break;
      }
      need_runtime(e, "pyAdd");
      e.write_flat(fmt::format("const {}_el = ", *result_name));
      emit_expr_guarded(e, *element);
      e.write_flat(fmt::format("; {0}_in = 1; {0} = pyAdd({0}, {0}_el); {0}_in = 0; ", *result_name));
      e.consumer_step_flagged = true;
      break;
    }
    case CompBody::AnyElement:
    case CompBody::AllElement: {
      // The element's value is tested as `any`/`all` test it: `a or b`
      // yields the operand it picked, whose truth is asked once more.
      const bool primitive = static_recv_ty(e, *element) == RecvTy::Primitive;
      if (!primitive) {
        // The truth is the consumer's own step (see emit_generator_reduce).
        need_runtime(e, "pyBool");
        e.write_flat(fmt::format("const {}_el = ", *result_name));
        emit_expr_guarded(e, *element);
        e.write_flat(fmt::format("; {0}_in = 1; const {0}_t = pyBool({0}_el); {0}_in = 0; ", *result_name));
        e.consumer_step_flagged = true;
        e.write_flat(body == CompBody::AnyElement ? "if (" : "if (!");
        write_pieces(e, *result_name, "_t");
      } else {
        e.write_flat(body == CompBody::AnyElement ? "if ((" : "if (!(");
        emit_expr_guarded(e, *element);
        e.write_flat(")");
      }
      if (first_driven != nullptr) {
        write_pieces(e, ") { ", first_driven->stopped, " = true; return true; } ");
      } else {
        e.write_flat(body == CompBody::AnyElement ? ") return true; " : ") return false; ");
      }
      break;
    }
    case CompBody::MinElement:
    case CompBody::MaxElement: {
      // `min` keeps the first of equal elements: only a strictly better one
      // replaces it. Two numbers compare in place, anything else as `<`/`>`
      // of Python.
      const std::string best(*result_name);
      const std::string next = fmt::format("{}_next", best);
      const std::string_view op = body == CompBody::MinElement ? "<" : ">";
      const std::string_view helper = body == CompBody::MinElement ? "pyLt" : "pyGt";
      // A pair display (`max((score, name) for ...)`) is compared in place
      // with the best pair, which is made only when it changes: the items
      // are read in order as the display reads them, and the comparison is
      // the one the made pair would ask (`__pyTupCmpL`, 2 for <, 4 for >).
      if (const auto* pair = element->as<Expr::Tuple>(); pair != nullptr && pair->elements.size() == 2 &&
                                                         !pair->elements[0].is<Expr::Starred>() &&
                                                         !pair->elements[1].is<Expr::Starred>()) {
        need_runtime(e, "__pyTupCmpL");
        need_runtime(e, "pyTuple");
        e.write_flat(fmt::format("const {} = ", next));
        emit_expr_guarded(e, pair->elements[0]);
        e.write_flat(fmt::format(", {}$1 = ", next));
        emit_expr_guarded(e, pair->elements[1]);
        e.write_flat(fmt::format(
            "; {0}_in = 1; if (!{0}_seen) {{ {0}_seen = true; {0} = pyTuple({1}, {1}$1); }} else if (__pyTupCmpL({2}, "
            "{1}, {1}$1, {0})) {0} = pyTuple({1}, {1}$1); {0}_in = 0; ",
            best, next, body == CompBody::MinElement ? 2 : 4));
        e.consumer_step_flagged = true;
        break;
      }
      need_runtime(e, helper);
      e.write_flat(fmt::format("const {} = ", next));
      emit_expr_guarded(e, *element);
      e.write_flat(fmt::format(
          "; {0}_in = 1; if (!{0}_seen) {{ {0}_seen = true; {0} = {1}; }} else if (typeof {1} === \"number\" && "
          "typeof {0} === \"number\" ? {1} {2} {0} : {3}({1}, {0})) {0} = {1}; {0}_in = 0; ",
          best, next, op, helper));
      e.consumer_step_flagged = true;
      break;
    }
  }
  // Close from the innermost block out, each zip clause where it opened.
  for (std::size_t level = opened + 1; level-- > 0;) {
    for (auto it = zip_closers.rbegin(); it != zip_closers.rend(); ++it) {
      if (it->first == level) e.write_flat(it->second);
    }
    if (level > 0) e.write_flat("} ");
  }
}

namespace {

void write_comprehension_target(Emitter& e, const Expr& target, NameMap<std::size_t>& remaining) {
  const std::vector<Expr>* elements = nullptr;
  if (const auto* list = target.as<Expr::List>()) elements = &list->elements;
  if (const auto* tuple = target.as<Expr::Tuple>()) elements = &tuple->elements;
  if (elements != nullptr) {
    e.write_flat("[");
    bool first = true;
    for (const Expr& element : *elements) {
      if (!first) e.write_flat(", ");
      first = false;
      write_comprehension_target(e, element, remaining);
    }
    e.write_flat("]");
    return;
  }
  if (const auto* name = target.as<Expr::Name>(); name != nullptr && skip_repeated_target(name->id, remaining)) return;
  const ModeScope target_mode(e.in_target, true);
  emit_expr_guarded(e, target);
}

}  // namespace

void emit_comprehension_target(Emitter& e, const Expr& target) {
  NameMap<std::size_t> remaining;
  if (const auto* list = target.as<Expr::List>()) count_pattern_names(list->elements, remaining);
  if (const auto* tuple = target.as<Expr::Tuple>()) count_pattern_names(tuple->elements, remaining);
  write_comprehension_target(e, target, remaining);
}

}  // namespace norva::js
