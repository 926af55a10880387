// Small self-contained emitters: `del name`, the compile-error statement,
// the two dict-display forms, comparison chains and destructuring patterns.

#include <deque>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/mode_scope.h"

namespace norva::js {

namespace {

bool is_simple_operand(const Expr& x) {
  return x.is<Expr::IntLiteral>() || x.is<Expr::FloatLiteral>() || x.is<Expr::StringLiteral>() ||
         x.is<Expr::BoolLiteral>() || x.is<Expr::NoneLiteral>() || x.is<Expr::Name>();
}

void emit_pattern_element(Emitter& e, const Expr& element, NameMap<std::size_t>& remaining);

void write_pattern(Emitter& e, const std::vector<Expr>& elements, NameMap<std::size_t>& remaining) {
  e.write_flat("[");
  bool first = true;
  for (const Expr& element : elements) {
    if (!first) e.write_flat(", ");
    first = false;
    emit_pattern_element(e, element, remaining);
  }
  e.write_flat("]");
}

void emit_pattern_element(Emitter& e, const Expr& element, NameMap<std::size_t>& remaining) {
  if (const auto* list = element.as<Expr::List>()) {
    write_pattern(e, list->elements, remaining);
  } else if (const auto* tuple = element.as<Expr::Tuple>()) {
    write_pattern(e, tuple->elements, remaining);
  } else if (const auto* name = element.as<Expr::Name>()) {
    if (skip_repeated_target(name->id, remaining)) return;
    e.write_flat(escape_js_reserved(name->id));
  } else if (const auto* starred = element.as<Expr::Starred>()) {
    // The rest element is itself a target: never a checked read.
    e.write_flat("...");
    emit_pattern_element(e, *starred->value, remaining);
  } else {
    const ModeScope target_mode(e.in_target, true);
    emit_expr_guarded(e, element);
  }
}

}  // namespace

void emit_del_name(Emitter& e, std::string_view name, bool check_bound) {
  unbind_import_name(e, name);
  if (e.class_body_context && e.scopes.size() == e.class_body_depth && e.class_statement_names.contains(name)) {
    // A class body deletes from its own namespace only: a name it has not
    // bound, or has deleted already, is a NameError (never the global of
    // that name).
    const std::string js = escape_js_reserved(name);
    if (check_bound) {
      need_runtime(e, "__pyChkGlobal");
      e.write_line(fmt::format("__pyChkGlobal({}, {});", js, js_string_literal(name)));
    }
    need_runtime(e, "__UNBOUND");
    e.write_line(fmt::format("{} = __UNBOUND;", js));
    return;
  }
  std::string value = "undefined";
  if (e.at_module_scope() || e.innermost().global_decls.contains(name)) {
    if (auto it = e.module_hoisted_names.find(name); it != e.module_hoisted_names.end() && it->second) {
      value = *it->second;
    } else if (e.module_frame().unbound_locals.contains(name)) {
      // Deleting a name that is not bound raises NameError; afterwards its
      // reads do.
      const std::string js = escape_js_reserved(name);
      if (check_bound) {
        need_runtime(e, "__pyChkGlobal");
        e.write_line(fmt::format("__pyChkGlobal({}, {});", js, js_string_literal(name)));
      }
      need_runtime(e, "__UNBOUND");
      value = "__UNBOUND";
    }
  } else if (const auto binding = classify_binding(e, name);
             binding == BindingClass::Local || binding == BindingClass::Enclosing) {
    // A function's local goes back to the sentinel; deleting one that is
    // not bound raises as its read would.
    const std::string js = escape_js_reserved(name);
    if (check_bound) {
      const std::string_view check = binding == BindingClass::Local ? "__pyChkLocal" : "__pyChkFree";
      need_runtime(e, check);
      e.write_line(fmt::format("{}({}, {});", check, js, js_string_literal(strip_rename_marker(name))));
    }
    need_runtime(e, "__UNBOUND");
    value = "__UNBOUND";
  }
  e.write_line(fmt::format("{} = {};", escape_js_reserved(name), value));
}

void emit_compile_error_stmt(Emitter& e, std::string_view message) {
  report_error(e, message);
  e.write_line(fmt::format("throw new Error({});", js_string_literal(fmt::format("Norvaforge: {}", message))));
}

void emit_dict_display(Emitter& e, const std::vector<const DictItem*>& entries) {
  need_runtime(e, "PyDict");
  e.write_flat("new PyDict([");
  bool first = true;
  for (const DictItem* item : entries) {
    const auto* kv = item->as<DictItem::KeyValue>();
    if (kv == nullptr) continue;
    if (!first) e.write_flat(", ");
    first = false;
    e.write_flat("[");
    emit_expr_guarded(e, kv->key);
    e.write_flat(", ");
    emit_expr_guarded(e, kv->value);
    e.write_flat("]");
  }
  e.write_flat("])");
}

void emit_dict_as_object(Emitter& e, const std::vector<const DictItem*>& entries) {
  e.write_flat("({");
  bool first = true;
  for (const DictItem* item : entries) {
    if (!first) e.write_flat(", ");
    first = false;
    if (const auto* unpack = item->as<DictItem::Unpack>()) {
      e.write_flat("...");
      emit_expr_guarded(e, unpack->value);
      continue;
    }
    const auto& kv = *item->as<DictItem::KeyValue>();
    if (const auto* key = kv.key.as<Expr::StringLiteral>()) {
      if (key->value == "__proto__") {
        e.write_flat("[\"__proto__\"]: ");
      } else {
        e.write(js_string_literal(key->value));
        e.write_flat(": ");
      }
    } else {
      e.write_flat("[");
      emit_expr_guarded(e, kv.key);
      e.write_flat("]: ");
    }
    emit_expr_guarded(e, kv.value);
  }
  e.write_flat("})");
}

namespace {

// A long comparison chain written as one flat `&&` sequence of links, so
// its nesting does not grow with it (the host parser gives up on deep
// nesting long before Python's own limits). An operand that is not simple
// is kept in one of two arrow parameters, taken in turn: a link reads its
// left operand where the previous link stored it and stores its right one
// in the other. Operands are evaluated once, in order, each only when
// every link before it held. A chain holding `yield` keeps the nested form.
bool emit_flat_compare_chain(Emitter& e, const Expr& left, const std::vector<std::pair<BinOp, Expr>>& comparisons) {
  if (comparisons.size() <= kFlatChainLinks || expr_contains_yield(left)) return false;
  bool simple = is_simple_operand(left);
  bool awaited = expr_contains_await(left);
  for (const auto& [op, right] : comparisons) {
    if (expr_contains_yield(right)) return false;
    simple = simple && is_simple_operand(right);
    awaited = awaited || expr_contains_await(right);
  }
  const std::uint64_t n = e.temp_counter++;
  std::deque<Expr> temps;
  temps.emplace_back(Expr::Name{fmt::format("__cmp{}a", n)}, left.span);
  temps.emplace_back(Expr::Name{fmt::format("__cmp{}b", n)}, left.span);
  const auto name_of = [&temps](std::size_t slot) -> const std::string& { return temps[slot].as<Expr::Name>()->id; };
  if (simple) {
    e.write_flat("(");
  } else {
    if (awaited) e.write_flat(awaited_open(e));
    e.write_flat(fmt::format(fmt::runtime(awaited ? "(async ({}, {}) => (" : "(({}, {}) => ("), name_of(0), name_of(1)));
  }
  // The operand the next link compares on its left, and its slot if held.
  const Expr* current = &left;
  std::size_t slot = 0;
  bool held = false;
  for (std::size_t i = 0; i < comparisons.size(); ++i) {
    const auto& [op, right] = comparisons[i];
    if (i != 0) e.write_flat(" && ");
    const bool store_left = i == 0 && !is_simple_operand(left);
    const bool store_right = !is_simple_operand(right);
    if (store_left || store_right) e.write_flat("(");
    if (store_left) {
      e.write_flat(fmt::format("{} = ", name_of(0)));
      emit_expr_guarded(e, left);
      e.write_flat(", ");
      held = true;
    }
    const Expr* right_operand = &right;
    std::size_t right_slot = held ? 1 - slot : slot;
    if (store_right) {
      e.write_flat(fmt::format("{} = ", name_of(right_slot)));
      emit_expr_guarded(e, right);
      e.write_flat(", ");
      right_operand = &temps[right_slot];
    }
    emit_binary_op(e, held ? temps[slot] : *current, op, *right_operand);
    if (store_left || store_right) e.write_flat(")");
    current = &right;
    held = store_right;
    slot = right_slot;
  }
  e.write_flat(simple ? ")" : "))()");
  if (!simple && awaited) e.write_flat(awaited_close(e));
  return true;
}

}  // namespace

void emit_compare_chain(Emitter& e, const Expr& left, const std::vector<std::pair<BinOp, Expr>>& comparisons) {
  if (emit_flat_compare_chain(e, left, comparisons)) return;
  if (comparisons.empty()) {
    emit_expr_guarded(e, left);
    return;
  }
  // Each operand is evaluated once: an operand that is not simple is passed
  // to an arrow function and read through its parameter. Written without
  // recursion; `closers` holds what each opened link writes at the end.
  struct Closer {
    bool arrow = false;
    const Expr* left_arg = nullptr;   // set when the left operand is passed too
    const Expr* right_arg = nullptr;
    bool awaited = false;
  };
  std::vector<Closer> closers;
  std::deque<Expr> temps;  // the parameter names, alive until written
  const Expr* current = &left;
  const std::size_t last = comparisons.size() - 1;
  for (std::size_t i = 0;; ++i) {
    const auto& [op, right] = comparisons[i];
    if (i == last) {
      emit_binary_op(e, *current, op, right);
      break;
    }
    if (is_simple_operand(right)) {
      e.write_flat("(");
      emit_binary_op(e, *current, op, right);
      e.write_flat(" && ");
      closers.push_back(Closer{});
      current = &right;
      continue;
    }
    // The rest of the chain runs inside the arrow: when it awaits, the
    // arrow is async and its call is awaited.
    bool awaited = false;
    for (std::size_t j = i + 1; j <= last && !awaited; ++j) awaited = expr_contains_await(comparisons[j].second);
    const std::uint64_t n = e.temp_counter++;
    const Expr& t = temps.emplace_back(Expr::Name{fmt::format("__cmp{}", n)}, right.span);
    if (awaited) e.write_flat(awaited_open(e));
    e.write_flat(awaited ? "(async (" : "((");
    Closer closer{true, nullptr, &right, awaited};
    if (is_simple_operand(*current)) {
      e.write_flat(t.as<Expr::Name>()->id);
      e.write_flat(") => (");
      emit_binary_op(e, *current, op, t);
    } else {
      const Expr& u = temps.emplace_back(Expr::Name{fmt::format("__cmpl{}", n)}, current->span);
      e.write_flat(fmt::format("{}, {}) => (", u.as<Expr::Name>()->id, t.as<Expr::Name>()->id));
      emit_binary_op(e, u, op, t);
      closer.left_arg = current;
    }
    e.write_flat(" && ");
    closers.push_back(closer);
    current = &t;
  }
  for (auto it = closers.rbegin(); it != closers.rend(); ++it) {
    if (!it->arrow) {
      e.write_flat(")");
      continue;
    }
    e.write_flat("))(");
    if (it->left_arg != nullptr) {
      emit_expr_guarded(e, *it->left_arg);
      e.write_flat(", ");
    }
    emit_expr_guarded(e, *it->right_arg);
    e.write_flat(")");
    if (it->awaited) e.write_flat(awaited_close(e));
  }
}

void count_pattern_names(const std::vector<Expr>& elements, NameMap<std::size_t>& counts) {
  for (const Expr& element : elements) {
    if (const auto* list = element.as<Expr::List>()) {
      count_pattern_names(list->elements, counts);
    } else if (const auto* tuple = element.as<Expr::Tuple>()) {
      count_pattern_names(tuple->elements, counts);
    } else if (const auto* name = element.as<Expr::Name>()) {
      ++counts[name->id];
    }
  }
}

bool skip_repeated_target(std::string_view name, NameMap<std::size_t>& remaining) {
  const auto it = remaining.find(name);
  if (it == remaining.end() || it->second == 0) return false;
  return --it->second > 0;
}

void emit_assign_pattern(Emitter& e, const std::vector<Expr>& elements) {
  NameMap<std::size_t> remaining;
  count_pattern_names(elements, remaining);
  write_pattern(e, elements, remaining);
}

}  // namespace norva::js
