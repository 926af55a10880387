// Small helpers shared by several lowering rules: an expression written to a
// text of its own, loop iterables, argument lists with a trailing keyword
// object, and three tree predicates.

#include "codegen_js/lowering.h"
#include "codegen_js/text_pieces.h"

namespace norva::js {

namespace {

template <class Pred>
bool any_in_block(const Block& block, Pred&& pred) {
  for (const Stmt& s : block) {
    if (pred(s)) return true;
  }
  return false;
}

// Calls `pred` on each block nested directly in a compound statement (not
// def or class bodies), in the order body, elif bodies, else, handler
// bodies, finally, case bodies; stops at the first true answer.
template <class Pred>
bool any_nested_block(const Stmt& stmt, Pred&& pred) {
  if (const auto* s1 = stmt.as<Stmt::If>()) {
    if (pred(s1->body)) return true;
    for (const ElifClause& elif : s1->elifs) {
      if (pred(elif.body)) return true;
    }
    return s1->orelse && pred(*s1->orelse);
  }
  if (const auto* s2 = stmt.as<Stmt::While>()) return pred(s2->body) || (s2->orelse && pred(*s2->orelse));
  if (const auto* s3 = stmt.as<Stmt::For>()) return pred(s3->body) || (s3->orelse && pred(*s3->orelse));
  if (const auto* s4 = stmt.as<Stmt::Try>()) {
    if (pred(s4->body)) return true;
    for (const ExceptHandler& h : s4->handlers) {
      if (pred(h.body)) return true;
    }
    return (s4->orelse && pred(*s4->orelse)) || (s4->finalbody && pred(*s4->finalbody));
  }
  if (const auto* s5 = stmt.as<Stmt::With>()) return pred(s5->body);
  if (const auto* s6 = stmt.as<Stmt::Match>()) {
    for (const MatchCase& c : s6->cases) {
      if (pred(c.body)) return true;
    }
  }
  return false;
}

}  // namespace

// Writes an expression into a separate text and returns it; the output, its
// position and the source map are left as they were.
std::string expr_text(Emitter& e, const Expr& expr) {
  std::string saved_output = std::move(e.output);
  const Emitter::Position saved_position = e.counted;
  auto saved_map = std::move(e.source_map);
  e.source_map.reset();
  e.output.clear();
  e.counted.offset = 0;
  emit_expr_guarded(e, expr);
  std::string text = std::move(e.output);
  e.output = std::move(saved_output);
  e.counted = saved_position;
  e.source_map = std::move(saved_map);
  return text;
}

bool held_iterable(const Expr& iter) { return iter.is<Expr::Name>() || iter.is<Expr::Attribute>(); }

bool zip_closes_arg(const Emitter& e, const Expr& arg) {
  if (held_iterable(arg)) return false;
  const RecvTy ty = static_recv_ty(e, arg);
  return ty != RecvTy::List && ty != RecvTy::Tuple;
}

ZipArgText zip_arg_text(Emitter& e, std::string_view base, std::size_t i, std::string_view source, bool held) {
  need_runtime(e, "__pyLoopIter");
  ZipArgText out;
  out.make = fmt::format("{0}_it{1} = __pyLoopIter({2}{3})", base, i, source, held ? ", 1" : "");
  // The item is read at once, before the next argument steps (which may
  // run the program's code), as zip's own step reads it.
  out.step = fmt::format(
      "if ({0}_it{1} === null ? {0}_k >= {2}.length : ({0}_r{1} = {0}_it{1}.next()).done) break; "
      "{0}_v{1} = {0}_it{1} === null ? {2}[{0}_k] : {0}_r{1}.value;",
      base, i, source);
  out.value = fmt::format("{}_v{}", base, i);
  return out;
}

void emit_iterable(Emitter& e, const Expr& iter, bool keep_held_open, const Expr* target) {
  // Sets and dicts go through pyForIter too: its walk of them raises when
  // the loop body changes their size.
  switch (static_recv_ty(e, iter)) {
    case RecvTy::List:
    case RecvTy::Tuple:
      emit_expr_guarded(e, iter);
      return;
    default:
      if (emit_dict_view_snapshot(e, iter, "pyForIter")) return;
      need_runtime(e, "pyForIter");
      e.write_flat("pyForIter(");
      if (target != nullptr) {
        emit_unpack_source(e, *target, iter);
      } else {
        emit_expr_guarded(e, iter);
      }
      // An iterator the program holds in a name or an attribute stays open
      // when the loop is left early (it may be resumed later); one made for
      // the loop alone is closed then, as Python drops its last reference.
      const bool held = keep_held_open && held_iterable(iter);
      e.write_flat(held ? ", 1)" : ")");
      return;
  }
}

namespace {

bool is_one_of(const Expr& x, const std::vector<Expr>* list) {
  return list != nullptr && !list->empty() && &x >= &list->front() && &x <= &list->back();
}

}  // namespace

void emit_starred_value(Emitter& e, const Expr& starred) {
  const Expr& value = *starred.as<Expr::Starred>()->value;
  // CPython names the function where `*x` is a call's only positional
  // argument; a longer list of them, like a list or tuple display, is built
  // first ("Value after * ..."), and a set display asks iter() ("'int'
  // object is not iterable"). A callee other than a name keeps that last
  // message too: it is not read twice.
  // A builtin is named by its name alone; a name the module binds itself
  // (a function, a class, a variable) is read again; an imported one keeps
  // iter()'s message (its value may be written otherwise at the call).
  const bool call_argument = is_one_of(starred, e.star_call_args);
  const Expr* callee = call_argument && e.star_call_args->size() == 1 ? e.star_call_func : nullptr;
  const auto* callee_name = callee == nullptr ? nullptr : callee->as<Expr::Name>();
  const bool builtin = callee_name != nullptr && is_builtin_name(callee_name->id) &&
                       is_builtin_visible(e, callee_name->id);
  const bool own = callee_name != nullptr && !builtin && is_bound_in_scope(e, callee_name->id) &&
                   !e.import_bound_names.contains(callee_name->id);
  // A method of a receiver the scope holds in a name (`obj.m(*x)`) is
  // named too: the receiver is read again, the method looked up again,
  // only for the message.
  const auto* method = callee == nullptr ? nullptr : callee->as<Expr::Attribute>();
  const auto* receiver = method == nullptr || method->optional ? nullptr : method->value->as<Expr::Name>();
  const bool own_receiver = receiver != nullptr && is_bound_in_scope(e, receiver->id) &&
                            !e.import_bound_names.contains(receiver->id);
  const RecvTy ty = static_recv_ty(e, value);
  const bool iterable = ty == RecvTy::List || ty == RecvTy::Tuple || ty == RecvTy::Dict || ty == RecvTy::Set;
  if (own_receiver && !iterable) {
    need_runtime(e, "__pyStarArg");
    need_runtime(e, "pyBoundMethod");
    e.write_flat("__pyStarArg(");
    emit_expr_guarded(e, value);
    e.write_flat(", ");
    emit_expr_guarded(e, *method->value);
    write_pieces(e, ", ", js_string_literal(e.module_name), ", ", js_string_literal(method->attr), ")");
    return;
  }
  if ((callee != nullptr && !builtin && !own) || is_one_of(starred, e.star_set_elements) || iterable) {
    emit_iterable(e, value);
    return;
  }
  need_runtime(e, "__pyStarArg");
  e.write_flat("__pyStarArg(");
  emit_expr_guarded(e, value);
  if (builtin) {
    write_pieces(e, ", ", js_string_literal(callee_name->id));
  } else if (own) {
    e.write_flat(", ");
    emit_expr_guarded(e, *callee);
    write_pieces(e, ", ", js_string_literal(e.module_name));
  }
  e.write_flat(")");
}

void emit_loop_iterable(Emitter& e, const Expr& iter, bool is_async, bool keep_held_open, const Expr* target) {
  if (!is_async) {
    emit_iterable(e, iter, keep_held_open, target);
    return;
  }
  need_runtime(e, "__pyAsyncIter");
  e.write_flat("__pyAsyncIter(");
  emit_expr_guarded(e, iter);
  e.write_flat(")");
}

void emit_keyword_members(Emitter& e, const std::vector<Keyword>& keywords) {
  bool first = true;
  for (const Keyword& kw : keywords) {
    if (!first) e.write_flat(", ");
    first = false;
    if (kw.name) {
      e.write_flat(object_literal_key(*kw.name));
      e.write_flat(": ");
    } else {
      e.write_flat("...");
    }
    emit_expr_guarded(e, kw.value);
  }
}

void emit_call_args_with_kw_object(Emitter& e, const std::vector<Expr>& args, const std::vector<Keyword>& keywords) {
  emit_argument_list(e, args);
  if (keywords.empty()) return;
  if (!args.empty()) e.write_flat(", ");
  e.write_flat("{");
  emit_keyword_members(e, keywords);
  e.write_flat("}");
}

bool is_array_index_string(std::string_view s) {
  // The host enumerates these property names first, in numeric order,
  // whatever order they were added in.
  if (s.empty() || s.size() > 10) return false;
  if (s.size() > 1 && s[0] == '0') return false;
  std::uint64_t value = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value <= 4294967294ULL;
}

bool is_string_like_key(const Expr& key) {
  // Only a key that can never be an array index keeps insertion order in a
  // plain object; `str(n)` or an f-string opening with a digit may be one.
  if (const auto* lit = key.as<Expr::StringLiteral>()) return !is_array_index_string(lit->value);
  if (const auto* fstr = key.as<Expr::FString>()) {
    if (fstr->parts.empty()) return true;
    const auto* first = fstr->parts.front().literal();
    return first != nullptr && !first->value.empty() && (first->value[0] < '0' || first->value[0] > '9');
  }
  return false;
}

bool dict_keys_are_strings(const std::vector<DictItem>& items) {
  for (const DictItem& item : items) {
    const auto* kv = item.as<DictItem::KeyValue>();
    if (kv != nullptr && !is_string_like_key(kv->key)) return false;
  }
  return true;
}

bool contains_callable_class(const Stmt& stmt) {
  auto block_has = [](const Block& block) { return any_in_block(block, contains_callable_class); };
  if (const auto* def = stmt.as<Stmt::FuncDef>()) return block_has(def->body);
  if (const auto* cls = stmt.as<Stmt::ClassDef>()) {
    for (const Stmt& member : cls->body) {
      if (const auto* method = member.as<Stmt::FuncDef>(); method != nullptr && method->name == "__call__") return true;
    }
    return block_has(cls->body);
  }
  return any_nested_block(stmt, block_has);
}

bool contains_nested_def(const Stmt& stmt) {
  if (stmt.is<Stmt::FuncDef>() || stmt.is<Stmt::ClassDef>()) return true;
  return any_nested_block(stmt, [](const Block& block) { return any_in_block(block, contains_nested_def); });
}

}  // namespace norva::js
