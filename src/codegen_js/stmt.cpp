// Statement dispatch and the short statements: expression statements,
// `return`, `raise`, `assert`, `if`, `pass`, `global`, `nonlocal`; every
// other kind is handed to its own lowering file.

#include <algorithm>
#include <utility>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/messages.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

void emit_expr_stmt(Emitter& e, const Stmt::ExprStmt& stmt) {
  // `...` alone (a placeholder body) does nothing.
  if (const auto* name = stmt.value.as<Expr::Name>(); name != nullptr && name->id == "...") return;
  if (const auto* call = stmt.value.as<Expr::Call>()) {
    const auto* callee = call->func->as<Expr::Name>();
    if (callee != nullptr && callee->id == "breakpoint" && call->args.empty() && call->keywords.empty() &&
        is_builtin_visible(e, "breakpoint")) {
      e.write_line("debugger;");
      return;
    }
  }
  if (emit_driven_yield(e, stmt)) return;
  e.write_indent();
  const ModeScope discarded(e.discarded_value, &stmt.value);
  emit_expr_guarded(e, stmt.value);
  e.write(";\n");
}

namespace {

// Whether a returned value may be an object with a callable `then`: a
// constant, a text, a list, tuple or set display or a lambda never is (nor
// a value the emitter knows for a number or a text).
bool may_hold_then(const Expr& value) {
  switch (value.tag()) {
    case Expr::Tag::IntLiteral: case Expr::Tag::FloatLiteral: case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::StringLiteral: case Expr::Tag::BytesLiteral: case Expr::Tag::FString:
    case Expr::Tag::BoolLiteral: case Expr::Tag::NoneLiteral: case Expr::Tag::List: case Expr::Tag::Tuple:
    case Expr::Tag::Set: case Expr::Tag::ListComp: case Expr::Tag::SetComp: case Expr::Tag::Lambda:
      return false;
    default:
      return true;
  }
}

// What a `return` gives: the elements of a fragment, a value an async
// function boxes, or the value itself.
void emit_return_value(Emitter& e, const Expr& value) {
  if (const auto* tuple = value.as<Expr::Tuple>(); tuple != nullptr && e.returns_elements) {
    emit_fragment(e, tuple->elements);
  } else if (e.in_async_function && may_hold_then(value) && static_scalar_kind(e, value) == ScalarKind::Unknown) {
    // The host follows a callable `then` on what an async function gives;
    // such a value is boxed here and taken out again where it is awaited.
    need_runtime(e, "__pyAsyncReturn");
    e.write_flat("__pyAsyncReturn(");
    emit_expr_guarded(e, value);
    e.write_flat(")");
  } else {
    emit_expr_guarded(e, value);
  }
}

}  // namespace

// A `return` of the function being written; `write_value` writes the value
// when there is one. `raw`: the value is what the JavaScript function
// returns as it is (not a `return` of the program's).
template <class F>
void write_return(Emitter& e, bool has_value, const F& write_value, bool raw) {
  e.write_indent();
  const std::string& quiet_depth = e.innermost().quiet_return_depth;
  // A generator's loop form returns whether its consumer asked to stop: a
  // `return` of the generator ends the walk without that (its value, which
  // no consumer of the loop form reads, is still made).
  const bool walk_ends = !raw && !e.yield_sink.empty();
  const auto write_returned = [&] {
    if (walk_ends) {
      if (has_value) {
        e.write_flat("(");
        write_value();
        e.write_flat(", false)");
      } else {
        e.write_flat("false");
      }
    } else if (has_value) {
      write_value();
    } else {
      e.write_flat("undefined");
    }
  };
  // Inside the body of a loop run by a generator's loop form (the sink
  // function it calls per item): the value is stored and the flag set, and
  // the sink asks the loop form to stop; the function returns the value
  // once the loop form has returned.
  if (!e.sink_loops.empty() && e.sink_loops.back().scope_depth == e.scopes.size()) {
    const Emitter::SinkLoop& sink = e.sink_loops.back();
    write_pieces(e, "{ ", sink.value, " = ");
    if (!quiet_depth.empty()) {
      need_runtime(e, "__pyQuietBack");
      write_pieces(e, "__pyQuietBack(", quiet_depth, ", ");
    }
    write_returned();
    if (!quiet_depth.empty()) e.write_flat(")");
    write_pieces(e, "; ", sink.returned, " = true; return true; }\n");
    return;
  }
  // Inside a `try` body that pops the record of running `try` statements
  // itself, the value is made first (what it raises is still caught there),
  // then the record goes back to before that `try`.
  if (!quiet_depth.empty()) {
    need_runtime(e, "__pyQuietBack");
    e.write_flat(fmt::format("return __pyQuietBack({}", quiet_depth));
    if (has_value || walk_ends) {
      e.write_flat(", ");
      write_returned();
    }
    e.write(");\n");
    return;
  }
  if (!has_value && !walk_ends) {
    e.write("return;\n");
    return;
  }
  e.write_flat("return ");
  write_returned();
  e.write(";\n");
}

void emit_return(Emitter& e, const Stmt::Return& ret) {
  if (e.class_body_context && e.scopes.size() == e.class_body_depth) {
    report_error(e, msg::kReturnInClassBody);
    return;
  }
  write_return(e, ret.value.has_value(), [&] { emit_return_value(e, *ret.value); }, false);
}

void mark_exception_class_of(Emitter& e, const Expr& expr, bool bare_name_too) {
  if (const auto* call = expr.as<Expr::Call>()) {
    if (const auto* callee = call->func->as<Expr::Name>()) use_exception_class(e, callee->id);
  } else if (const auto* name = expr.as<Expr::Name>(); name != nullptr && bare_name_too) {
    use_exception_class(e, name->id);
  }
}

namespace {

// `C(arg)` of a builtin exception class whose constructors add nothing to
// BaseException's but KeyError's message, as `__pyRaiseNew(C, [arg])`.
bool emit_raised_new(Emitter& e, const Expr& exc) {
  static constexpr std::string_view kPlainClasses[] = {
      "Exception",  "ValueError",          "KeyError",       "IndexError",    "LookupError",
      "ArithmeticError", "ZeroDivisionError", "OverflowError", "RuntimeError", "NotImplementedError",
      "AttributeError", "NameError",       "AssertionError",
  };
  const auto* call = exc.as<Expr::Call>();
  if (call == nullptr || call->optional || !call->keywords.empty() || call->args.size() > 1) return false;
  if (!call->args.empty() && (call->args[0].is<Expr::Starred>() || call->args[0].is<Expr::GeneratorExp>())) {
    return false;
  }
  const auto* cls = call->func->as<Expr::Name>();
  if (cls == nullptr || std::find(std::begin(kPlainClasses), std::end(kPlainClasses), cls->id) == std::end(kPlainClasses) ||
      !is_builtin_exception_reference(e, cls->id) || !use_exception_class(e, cls->id)) {
    return false;
  }
  need_runtime(e, "__pyRaiseNew");
  write_pieces(e, "__pyRaiseNew(", cls->id, ", [");
  if (!call->args.empty()) emit_expr_guarded(e, call->args[0]);
  e.write_flat("])");
  return true;
}

}  // namespace

void emit_raise(Emitter& e, const Stmt::Raise& raise) {
  if (raise.exc) mark_exception_class_of(e, *raise.exc, false);
  if (raise.cause) mark_exception_class_of(e, *raise.cause, true);
  // Directly in a `finally` block that handles what it runs for (no clause
  // of its own around the statement): that exception, when there is one,
  // is the one being handled.
  const ScopeFrame& frame = e.innermost();
  const bool in_finally = !frame.finally_pending.empty() && frame.finally_pending.back().second == frame.handler_depth;
  if (!raise.exc) {
    if (in_finally) {
      need_runtime(e, "__pyReraise");
      e.write_line("throw __pyReraise();");
    } else if (e.innermost().handler_depth > 0) {
      e.write_line("throw __exc;");
    } else {
      // Outside a clause of this function: the exception handled by the
      // clause that (directly or not) called it, or RuntimeError.
      need_runtime(e, "__pyReraise");
      e.write_line("throw __pyReraise();");
    }
    return;
  }
  // A raise its own `try` catches: the exception goes to the clauses by a
  // jump (try_lowering.cpp), made and chained as a thrown one is.
  const auto jump = frame.raise_jumps.find(&raise);
  e.write_indent();
  if (jump != frame.raise_jumps.end()) {
    write_pieces(e, "{ ", jump->second.first, " = ");
  } else {
    e.write_flat("throw ");
  }
  // Inside an `except` clause the exception records the one being handled
  // at once, so a handler nested in the clause already sees the context.
  const bool chained = e.innermost().handler_depth > 0 || in_finally;
  if (chained) {
    need_runtime(e, "__pyChain");
    e.write_flat("__pyChain(");
  }
  {
    const ModeScope no_elements(e.returns_elements, false);
    if (jump != frame.raise_jumps.end() && !raise.cause && emit_raised_new(e, *raise.exc)) {
      // made by the run-time's short way when its `try` drops it
    } else if (!raise.cause) {
      emit_raised_value(e, *raise.exc);
    } else {
      // `from` sets the cause and hides the context when printed.
      e.write_flat("Object.assign(");
      emit_raised_value(e, *raise.exc);
      e.write_flat(", { __cause__: ");
      emit_raised_exception(e, *raise.cause);
      e.write_flat(", __suppress_context__: true })");
    }
  }
  if (in_finally) {
    write_pieces(e, ", ", frame.finally_pending.back().first, frame.handler_depth > 0 ? " ?? __exc)" : ")");
  } else if (chained) {
    e.write_flat(", __exc)");
  }
  if (jump != frame.raise_jumps.end()) {
    write_pieces(e, "; break ", jump->second.second, "; }\n");
  } else {
    e.write(";\n");
  }
}

void emit_assert(Emitter& e, const Stmt::Assert& assert_stmt) {
  e.write_indent();
  e.write_flat("if (!(");
  // The test follows Python truthiness: an empty list fails the assertion.
  emit_truthy(e, assert_stmt.test);
  e.write_flat(")) { throw Object.assign(new Error(");
  if (assert_stmt.msg) emit_expr_guarded(e, *assert_stmt.msg);
  e.write("), { name: \"AssertionError\" }); }\n");
}

void emit_nested_block(Emitter& e, const Block& block) {
  ++e.indent;
  emit_block(e, block);
  --e.indent;
}

void emit_if(Emitter& e, const Stmt::If& s) {
  // Each `elif` nests one `else if` deeper in the JavaScript, and Node's
  // parser gives up a few thousand levels down (CPython refuses some 3,000
  // `elif`s itself): past the nesting limit of expressions the chain is
  // refused as they are, at the first `elif` beyond it.
  if (s.elifs.size() > kMaxExprNesting) {
    e.write_indent();
    emit_too_deep(e, s.elifs[kMaxExprNesting].test.span.start);
    e.write(";\n");
    return;
  }
  e.write_indent();
  e.write_flat("if (");
  emit_truthy(e, s.test);
  e.write(") {\n");
  emit_nested_block(e, s.body);
  for (const ElifClause& elif : s.elifs) {
    e.write_indent();
    e.write_flat("} else if (");
    emit_truthy(e, elif.test);
    e.write(") {\n");
    emit_nested_block(e, elif.body);
  }
  if (s.orelse) {
    e.write_line("} else {");
    emit_nested_block(e, *s.orelse);
  }
  e.write_line("}");
}

void emit_class_stmt(Emitter& e, const Stmt::ClassDef& cls) {
  const bool already_declared = e.innermost().declared_names.contains(cls.name);
  unbind_import_name(e, cls.name);
  e.innermost().declared_names.insert(cls.name);
  emit_class_def(e, cls.name, cls.bases, cls.body, cls.decorators, cls.keywords, already_declared);
}

bool is_import_stmt(const Stmt& stmt) {
  return stmt.is<Stmt::Import>() || stmt.is<Stmt::ImportSideEffect>() || stmt.is<Stmt::ImportFrom>();
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Whether a statement of a module loop may run inside a function of its
// own: it declares nothing the module must hold (no def, class or import),
// names no scope of its own, and awaits nothing (the module's top-level
// await would be a syntax error inside a plain arrow function).
bool stmt_may_move(const Stmt& s) {
  if (s.is<Stmt::FuncDef>() || s.is<Stmt::ClassDef>() || is_import_stmt(s) || s.is<Stmt::Global>() ||
      s.is<Stmt::Nonlocal>()) {
    return false;
  }
  if (const auto* f = s.as<Stmt::For>(); f != nullptr && f->is_async) return false;
  if (const auto* w = s.as<Stmt::With>(); w != nullptr && w->is_async) return false;
  if (any_stmt_expr(s, [](const Expr& x) { return expr_contains_await(x); })) return false;
  return !any_nested_block(s, [](const Block& inner) {
    return std::any_of(inner.begin(), inner.end(), [](const Stmt& t) { return !stmt_may_move(t); });
  });
}

// A loop of the module's code runs in an arrow function called at once,
// whether it stands at the top or inside an `if`, `try` or `with` there
// (`if __name__ == "__main__":` holds most of a script). The module's own
// code is one large function (the inlined run-time's set-up comes first),
// and the engine finds an exception handler in it, or the place of a frame,
// by walking its code from the start: every exception caught in such a loop
// cost some ten microseconds, and the loop is compiled with the whole
// module. The arrow keeps `this` and the module's bindings, and the loop's
// break, continue and else stay inside it. A loop inside another loop goes
// with its outer one, and a class body's statements are not module code.
bool emit_module_loop_in_function(Emitter& e, const Stmt& stmt) {
  if (!e.at_module_scope() || !e.loop_break_flags.empty() || !e.class_stack.empty() || e.class_body_context) {
    return false;
  }
  if (!stmt.is<Stmt::While>() && !stmt.is<Stmt::For>()) return false;
  if (!stmt_may_move(stmt)) return false;
  e.write_line("(() => {");
  ++e.indent;
  // The arrow declares the number temporaries its loop takes, so they are
  // its own locals rather than the module's; and inside it, as in a
  // function body, a name the loop binds (its target, an assignment of its
  // body) is read without the unbound check until the block that bound it
  // ends, unless some statement of the module may unbind it again.
  // (The frame is looked up again after the loop: lowering it may push
  // scopes and move the frames.)
  const std::uint32_t saved_live = std::exchange(e.module_frame().number_temps_live, 0);
  const std::uint32_t saved_declared = std::exchange(e.module_frame().number_temps_declared, 0);
  e.module_frame().tracks_bound = true;
  e.module_frame().assigned_here.clear();
  if (const auto* w = stmt.as<Stmt::While>()) {
    emit_while(e, stmt, *w);
  } else {
    emit_for(e, stmt, *stmt.as<Stmt::For>());
  }
  ScopeFrame& module = e.module_frame();
  module.tracks_bound = false;
  module.assigned_here.clear();
  write_number_temp_declarations(e);
  module.number_temps_live = saved_live;
  module.number_temps_declared = saved_declared;
  --e.indent;
  e.write_line("})();");
  return true;
}

}  // namespace

void emit_return_of(Emitter& e, std::string_view value) {
  write_return(e, true, [&] { e.write_flat(value); }, true);
}

void emit_stmt(Emitter& e, const Stmt& stmt) {
  e.record_mapping(stmt.span.start);
  const ConstructScope construct(e, stmt.span);
  switch (stmt.tag()) {
    case Stmt::Tag::ExprStmt: emit_expr_stmt(e, *stmt.as<Stmt::ExprStmt>()); return;
    case Stmt::Tag::Assign: emit_assign_stmt(e, stmt, *stmt.as<Stmt::Assign>()); return;
    case Stmt::Tag::AugAssign: emit_aug_assign(e, stmt, *stmt.as<Stmt::AugAssign>()); return;
    case Stmt::Tag::FuncDef: emit_function_def(e, stmt, *stmt.as<Stmt::FuncDef>()); return;
    case Stmt::Tag::ClassDef: emit_class_stmt(e, *stmt.as<Stmt::ClassDef>()); return;
    case Stmt::Tag::Return: emit_return(e, *stmt.as<Stmt::Return>()); return;
    case Stmt::Tag::If: emit_if(e, *stmt.as<Stmt::If>()); return;
    case Stmt::Tag::While:
      if (!emit_module_loop_in_function(e, stmt)) emit_while(e, stmt, *stmt.as<Stmt::While>());
      return;
    case Stmt::Tag::For:
      if (!emit_module_loop_in_function(e, stmt)) emit_for(e, stmt, *stmt.as<Stmt::For>());
      return;
    case Stmt::Tag::Break: emit_break(e, stmt); return;
    case Stmt::Tag::Continue: emit_continue(e, stmt); return;
    case Stmt::Tag::Pass: return;
    case Stmt::Tag::Import: emit_import(e, stmt, *stmt.as<Stmt::Import>()); return;
    case Stmt::Tag::ImportSideEffect:
      emit_import_side_effect(e, stmt, *stmt.as<Stmt::ImportSideEffect>());
      return;
    case Stmt::Tag::ImportFrom: emit_import_from(e, stmt, *stmt.as<Stmt::ImportFrom>()); return;
    case Stmt::Tag::Try: emit_try(e, stmt, *stmt.as<Stmt::Try>()); return;
    case Stmt::Tag::Raise: emit_raise(e, *stmt.as<Stmt::Raise>()); return;
    case Stmt::Tag::Assert: emit_assert(e, *stmt.as<Stmt::Assert>()); return;
    // `global` and `nonlocal` act through the scope pre-passes.
    case Stmt::Tag::Global: return;
    case Stmt::Tag::Nonlocal: return;
    case Stmt::Tag::Del: emit_del(e, stmt, *stmt.as<Stmt::Del>()); return;
    case Stmt::Tag::With: {
      const auto& with = *stmt.as<Stmt::With>();
      emit_with(e, with.items, 0, with.body, with.is_async);
      return;
    }
    case Stmt::Tag::AnnAssign: emit_ann_assign(e, stmt, *stmt.as<Stmt::AnnAssign>()); return;
    case Stmt::Tag::Match: emit_match(e, stmt, *stmt.as<Stmt::Match>()); return;
  }
  unreachable_kind();
}

namespace {

void note_bound_targets(ScopeFrame& frame, const Expr& target) {
  if (!frame.tracks_bound) return;
  NameSet names;
  collect_target_names(target, names);
  for (const std::string& name : names) {
    if (!frame.ever_unbound.contains(name)) frame.assigned_here.insert(name);
  }
}

// The local names a statement binds whenever it completes normally.
void note_bound_by(ScopeFrame& frame, const Stmt& stmt) {
  if (const auto* assign = stmt.as<Stmt::Assign>()) {
    for (const Expr& target : assign->targets) note_bound_targets(frame, target);
  } else if (const auto* aug = stmt.as<Stmt::AugAssign>()) {
    note_bound_targets(frame, aug->target);
  } else if (const auto* ann = stmt.as<Stmt::AnnAssign>(); ann != nullptr && ann->value) {
    note_bound_targets(frame, ann->target);
  }
}

}  // namespace

namespace {

// What a block binds stays known to its later statements only: after the
// block (a branch, a loop body, a handler) the set is what it was before.
void emit_block_binding(Emitter& e, const Block& block, const Expr* entry_target) {
  const std::size_t frame = e.scopes.size() - 1;
  if (!e.scopes[frame].tracks_bound) {
    for (const Stmt& stmt : block) emit_stmt_hoisting_imports(e, stmt);
    return;
  }
  NameSet saved = e.scopes[frame].assigned_here;
  if (entry_target != nullptr) note_bound_targets(e.scopes[frame], *entry_target);
  for (const Stmt& stmt : block) {
    emit_stmt_hoisting_imports(e, stmt);
    if (e.scopes.size() == frame + 1) note_bound_by(e.scopes[frame], stmt);
  }
  e.scopes[frame].assigned_here = std::move(saved);
}

}  // namespace

void emit_block(Emitter& e, const Block& block) { emit_block_binding(e, block, nullptr); }

void emit_loop_block(Emitter& e, const Block& block, const Expr& target) { emit_block_binding(e, block, &target); }

void emit_body_block(Emitter& e, const Block& body, bool generator) {
  if (!generator) {
    emit_block(e, body);
    return;
  }
  need_runtime(e, "__pyGenStop");
  e.write_line("try {");
  ++e.indent;
  emit_block(e, body);
  --e.indent;
  e.write_line("} catch (__stop) {");
  e.write_line("    throw __pyGenStop(__stop);");
  e.write_line("}");
}

void emit_stmt_hoisting_imports(Emitter& e, const Stmt& stmt) {
  if (e.indent == 0 || !is_import_stmt(stmt)) {
    emit_stmt(e, stmt);
    return;
  }
  // An ES module imports only at its top level: lower the statement at
  // level 0 into a side buffer, hoist its import lines, keep the rest here.
  // Its mappings are of positions that go on from here.
  const Emitter::Position saved_position = e.position();
  std::string buffer;
  std::swap(buffer, e.output);
  e.counted.offset = 0;
  const std::uint64_t saved_indent = e.indent;
  e.indent = 0;
  emit_stmt(e, stmt);
  e.indent = saved_indent;
  e.counted = saved_position;
  std::swap(buffer, e.output);

  std::string_view rest = buffer;
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    std::string_view raw = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = trim(raw);
    if (line.empty()) continue;
    if (line.starts_with("import ")) {
      hoist_import(e, line);
      continue;
    }
    e.write_line(raw);
  }
}

}  // namespace norva::js
