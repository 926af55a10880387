// `try` statements: the `except` clauses become one `if` chain inside a
// single `catch (__exc)`, `else` runs after a flag the body sets at its end,
// and `finally` wraps both when present. An exception that no clause takes
// is thrown again; one raised inside a clause records the handled one as
// its context.

#include <algorithm>
#include <functional>
#include <optional>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

bool is_catch_all(const ExceptHandler& handler) {
  if (!handler.type) return true;
  const auto* name = handler.type->as<Expr::Name>();
  return name != nullptr && name->id == "BaseException";
}

// `quiet_depth`, when given, is the run-time's record of running `try`
// statements to go back to before any clause runs (a body that pops the
// record itself on its normal way out).
// `jump`, when given, is the body's way to the clauses without a throw
// (see RaiseJump): the clauses then follow the body's labelled block.
struct RaiseJump {
  std::string thrown;  // what was raised or caught
  std::string body;    // the label of the block holding the body's `try`
  std::string whole;   // the label of the block holding that and the clauses
};

void emit_handlers(Emitter& e, const std::vector<ExceptHandler>& handlers, const std::string* quiet_depth,
                   const RaiseJump* jump = nullptr) {
  if (jump == nullptr) {
    e.write_line("} catch (__exc) {");
    ++e.indent;
  } else {
    // A raise of the body stored its exception and broke out of the body's
    // block; an exception thrown on the way is stored the same way, and
    // the body's normal end leaves the whole.
    e.write_line("} catch (__thrown) {");
    write_line_pieces(e, "    ", jump->thrown, " = __thrown;");
    write_line_pieces(e, "    break ", jump->body, ';');
    e.write_line("}");
    write_line_pieces(e, "break ", jump->whole, ';');
    --e.indent;
    e.write_line("}");
    // Its own block: the body's code must not see this `__exc` (a `raise`
    // of a body inside an outer clause names the outer one as context).
    e.write_line("{");
    ++e.indent;
  }
  if (quiet_depth != nullptr) e.write_line(fmt::format("__pyQuietTo({});", *quiet_depth));

  // A host error (a stack overflow, a read of a property of undefined) is
  // handled as the Python exception it stands for.
  need_runtime(e, "__pyExcOf");
  if (jump == nullptr) {
    e.write_line("__exc = __pyExcOf(__exc);");
  } else {
    write_line_pieces(e, "const __exc = __pyExcOf(", jump->thrown, ");");
  }
  // Whatever escapes a clause was raised while `__exc` was being handled:
  // it records `__exc` as its context.
  need_runtime(e, "__pyChain");
  // A function the clause calls sees `__exc` as the exception being
  // handled (its bare `raise` throws it again) until the clause is left.
  // A coroutine keeping a handling record records it there
  // (coroutine_handling.cpp): its awaits, in the clause or not, take what
  // the record holds back, and a clause reached from a rejected await
  // finds there what it must restore.
  const bool coroutine = e.coro_frame;
  // A clause of a generator (or of the module's own code) that may suspend
  // (a `yield` or `await` in it) must not leave its exception handled while
  // other code runs: the outermost such clause of the function keeps what
  // its resumer handles in a record that every suspension of the clause
  // puts back and every resumption takes anew.
  bool frame_opened = false;
  if (!coroutine && !e.innermost().handling_may_suspend) {
    for (const ExceptHandler& handler : handlers) frame_opened = frame_opened || may_suspend(handler.body);
  }
  if (coroutine) {
    need_runtime(e, "__pyCoroHandle");
    need_runtime(e, "__pyCoroHandled");
    e.write_line("const __handled_before = __pyCoroHandle(__coro, __exc);");
  } else if (frame_opened) {
    need_runtime(e, "__pyHandleFrame");
    e.write_line("const __handled_frame = __pyHandleFrame(__exc);");
    e.innermost().handling_may_suspend = true;
  } else {
    need_runtime(e, "__pyHandleFrom");
    e.write_line("const __handled_before = __pyHandleFrom(__exc);");
  }
  e.write_line("try {");
  ++e.indent;
  ++e.innermost().handler_depth;
  bool has_catch_all = false;
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    const ExceptHandler& handler = handlers[i];
    const bool catch_all = is_catch_all(handler);
    if (catch_all) {
      e.write_line(i == 0 ? "{" : "} else {");
    } else {
      e.write_indent();
      e.write(i == 0 ? "if (" : "} else if (");
      emit_exception_match(e, *handler.type);
      e.write(") {\n");
    }
    ++e.indent;
    bool wrapped = false;
    if (handler.name) {
      const std::string js = escape_js_reserved(*handler.name);
      if (e.innermost().hoisted_locals.contains(*handler.name)) {
        // The name is a local of the whole scope: Python unbinds it when the
        // clause ends, so the clause body is wrapped to do the same.
        e.write_line(fmt::format("{} = __exc;", js));
        e.write_line("try {");
        ++e.indent;
        wrapped = true;
      } else {
        e.write_line(fmt::format("let {} = __exc;", js));
      }
    }
    emit_block(e, handler.body);
    --e.indent;
    if (wrapped) {
      e.write_line("} finally {");
      ++e.indent;
      emit_del_name(e, *handler.name, false);
      --e.indent;
      e.write_line("}");
      --e.indent;
    }
    if (catch_all) {
      // Later clauses can never run (Python does not reach them either).
      has_catch_all = true;
      break;
    }
  }
  if (!has_catch_all) {
    e.write_line(handlers.empty() ? "{" : "} else {");
    ++e.indent;
    e.write_line("throw __exc;");
    --e.indent;
  }
  e.write_line("}");
  --e.innermost().handler_depth;
  --e.indent;
  e.write_line("} catch (__ctx) {");
  ++e.indent;
  e.write_line("throw __pyChain(__ctx, __exc);");
  --e.indent;
  e.write_line("} finally {");
  ++e.indent;
  if (coroutine) {
    e.write_line("__pyCoroHandled(__coro, __handled_before);");
  } else if (frame_opened) {
    need_runtime(e, "__pyHandleTo");
    e.innermost().handling_may_suspend = false;
    e.write_line("__pyHandleTo(__handled_frame.before);");
  } else {
    need_runtime(e, "__pyHandleTo");
    e.write_line("__pyHandleTo(__handled_before);");
  }
  --e.indent;
  e.write_line("}");
  --e.indent;
}

// Whether a `break` or `continue` in the block leaves it (one not inside a
// loop of the block itself; a loop's `else` belongs to the loop around it).
bool leaves_by_loop_jump(const Block& body) {
  for (const Stmt& s : body) {
    if (s.is<Stmt::Break>() || s.is<Stmt::Continue>()) return true;
    if (const auto* loop = s.as<Stmt::For>()) {
      if (loop->orelse && leaves_by_loop_jump(*loop->orelse)) return true;
      continue;
    }
    if (const auto* loop = s.as<Stmt::While>()) {
      if (loop->orelse && leaves_by_loop_jump(*loop->orelse)) return true;
      continue;
    }
    if (any_nested_block(s, [](const Block& block) { return leaves_by_loop_jump(block); })) return true;
  }
  return false;
}

bool is_plain_value(const Expr& x) {
  return x.is<Expr::IntLiteral>() || x.is<Expr::FloatLiteral>() || x.is<Expr::StringLiteral>() ||
         x.is<Expr::BoolLiteral>() || x.is<Expr::NoneLiteral>() || x.is<Expr::Name>();
}

// A clause body that reads no exception and raises none of its own: each
// statement a `pass`, `break`, `continue`, a return of a name or literal, a
// name set to a name or literal, or a name counted up or down by an int.
// Nothing in it can fail and record the caught exception as its context.
bool is_quiet_clause(const Block& body) {
  for (const Stmt& s : body) {
    if (s.is<Stmt::Pass>() || s.is<Stmt::Break>() || s.is<Stmt::Continue>()) continue;
    if (const auto* ret = s.as<Stmt::Return>(); ret != nullptr && (!ret->value || is_plain_value(*ret->value))) continue;
    if (const auto* set = s.as<Stmt::Assign>();
        set != nullptr && set->targets.size() == 1 && set->targets[0].is<Expr::Name>() && is_plain_value(set->value)) {
      continue;
    }
    if (const auto* aug = s.as<Stmt::AugAssign>(); aug != nullptr && aug->target.is<Expr::Name>() &&
                                                    (aug->op == AugOp::Add || aug->op == AugOp::Sub) &&
                                                    aug->value.is<Expr::IntLiteral>()) {
      continue;
    }
    return false;
  }
  return true;
}

// Whether the expression uses `name` only to read or set attributes of
// what it holds (`e.path`, `e.count += 1`): never the value itself (kept,
// passed or raised), a method called on it (which gets it as self), or a
// dunder attribute.
bool uses_only_attributes_of(const Expr& x, const std::string& name) {
  const auto is_caught = [&name](const Expr& v) {
    const auto* n = v.as<Expr::Name>();
    return n != nullptr && n->id == name;
  };
  bool ok = true;
  walk_expr(x, [&](const Expr& node) {
    if (!ok) return false;
    if (const auto* call = node.as<Expr::Call>()) {
      if (const auto* callee = call->func->as<Expr::Attribute>(); callee != nullptr && is_caught(*callee->value)) {
        ok = false;
        return false;
      }
    }
    if (const auto* attr = node.as<Expr::Attribute>(); attr != nullptr && is_caught(*attr->value)) {
      ok = !attr->attr.starts_with("__");
      return false;
    }
    if (is_caught(node)) ok = false;
    return ok;
  });
  return ok;
}

// A clause binding what it caught (`except Found as hit:`) whose body only
// reads or sets its attributes and never re-raises it with a bare `raise`:
// the exception never leaves the clause, so its stack record is never
// shown. (An exception the clause raises may name it as its context,
// which the host prints without frames.)
bool uses_caught_only_for_attributes(const Block& body, const std::string& name) {
  for (const Stmt& s : body) {
    if (s.is<Stmt::FuncDef>() || s.is<Stmt::ClassDef>()) return false;
    if (const auto* raise = s.as<Stmt::Raise>(); raise != nullptr && !raise->exc) return false;
    if (any_stmt_expr(s, [&name](const Expr& x) { return !uses_only_attributes_of(x, name); })) return false;
    if (any_nested_block(s, [&name](const Block& block) { return !uses_caught_only_for_attributes(block, name); })) {
      return false;
    }
  }
  return true;
}

// The classes a `try` takes without ever showing what it caught, as the
// text of a class or an array of classes; null when a clause names a class
// other than a builtin one or one of the module's classes, or does more
// than `is_quiet_clause` (without a name) or
// `uses_caught_only_for_attributes` (with one) allows, and when the body
// may suspend. A class of the module is written as a function giving it,
// asked only when an exception is made: the class may not be defined yet
// when the `try` starts, and Python looks it up only once something is
// raised.
std::string quiet_classes(Emitter& e, const Stmt::Try& try_stmt) {
  if (try_stmt.handlers.empty() || may_suspend(try_stmt.body)) return "null";
  std::vector<std::string> classes;
  std::vector<std::string> builtin_names;
  const auto take = [&e, &classes, &builtin_names](const Expr& x) {
    const auto* name = x.as<Expr::Name>();
    if (name == nullptr) return false;
    if (is_builtin_exception_reference(e, name->id)) {
      classes.push_back(name->id);
      builtin_names.push_back(name->id);
      return true;
    }
    if (!e.module_class_names.contains(name->id)) return false;
    classes.push_back("() => " + expr_text(e, x));
    return true;
  };
  for (const ExceptHandler& handler : try_stmt.handlers) {
    if (!handler.type) return "null";
    if (handler.name ? !uses_caught_only_for_attributes(handler.body, *handler.name) : !is_quiet_clause(handler.body)) {
      return "null";
    }
    if (const auto* tuple = handler.type->as<Expr::Tuple>()) {
      if (tuple->elements.empty()) return "null";
      for (const Expr& item : tuple->elements) {
        if (!take(item)) return "null";
      }
    } else if (!take(*handler.type)) {
      return "null";
    }
  }
  for (const std::string& name : builtin_names) use_exception_class(e, name);
  if (classes.size() == 1) return classes[0];
  std::string out = "[";
  for (std::size_t i = 0; i < classes.size(); ++i) out += (i == 0 ? "" : ", ") + classes[i];
  return out + "]";
}

// The `raise` statements of a `try` body that nothing but `if` statements
// separate from the body: their exception can only go to the `try`'s own
// clauses (no loop closes an iterator on the way, no `with` or other `try`
// sees it first, no function boundary lies between).
void collect_jumping_raises(const Block& body, std::vector<const Stmt::Raise*>& out) {
  for (const Stmt& s : body) {
    if (const auto* raise = s.as<Stmt::Raise>()) {
      if (raise->exc) out.push_back(raise);
    } else if (const auto* branch = s.as<Stmt::If>()) {
      collect_jumping_raises(branch->body, out);
      for (const ElifClause& elif : branch->elifs) collect_jumping_raises(elif.body, out);
      if (branch->orelse) collect_jumping_raises(*branch->orelse, out);
    }
  }
}

// `try` with `except` and/or `else` clauses, without `finally`. The body
// runs inside an inner `try` that leaves the run-time's record of running
// `try` statements as it found it, on every way out and before any clause.
// `write_body`, when given, lowers the body in place of emit_block (a body
// whose end it may not reach). Without `recorded` the `try` leaves the
// record alone (see emit_probed_try).
void emit_try_except(Emitter& e, const Stmt::Try& try_stmt, const std::function<void()>* write_body = nullptr,
                     bool recorded = true) {
  const auto body = [&] {
    if (write_body != nullptr) {
      (*write_body)();
    } else {
      emit_block(e, try_stmt.body);
    }
  };
  std::optional<std::string> flag;
  if (try_stmt.orelse) {
    flag = fmt::format("__else_{}", e.temp_counter++);
    e.write_line(fmt::format("let {} = false;", *flag));
  }
  const std::string depth = recorded ? fmt::format("__quiet_{}", e.temp_counter++) : std::string();
  if (recorded) {
    need_runtime(e, "__pyQuietFrom");
    need_runtime(e, "__pyQuietTo");
    e.write_line(fmt::format("const {} = __pyQuietFrom({});", depth, quiet_classes(e, try_stmt)));
  }
  // The body's own `raise` statements go to the clauses by a jump.
  std::vector<const Stmt::Raise*> raises;
  if (!try_stmt.handlers.empty()) collect_jumping_raises(try_stmt.body, raises);
  std::optional<RaiseJump> jump;
  if (!raises.empty()) {
    const std::uint64_t n = e.temp_counter++;
    jump = RaiseJump{fmt::format("__raised_{}", n), fmt::format("__body_{}", n), fmt::format("__try_{}", n)};
    write_line_pieces(e, "let ", jump->thrown, ';');
    write_line_pieces(e, jump->whole, ": {");
    ++e.indent;
    write_line_pieces(e, jump->body, ": {");
    ++e.indent;
    for (const Stmt::Raise* r : raises) e.innermost().raise_jumps.emplace(r, std::pair{jump->thrown, jump->body});
  }
  // A body that can leave only by its end, by an exception or by `return`
  // pops the record itself on each of those ways: a `finally` would throw
  // every exception a second time on its way to the clauses. One that may
  // suspend or jump out of a loop keeps the `finally`.
  const bool pops_itself = !recorded || (!may_suspend(try_stmt.body) && !leaves_by_loop_jump(try_stmt.body));
  e.write_line("try {");
  ++e.indent;
  if (pops_itself) {
    // A `return` leaves every `try` of the function it is in: it goes back
    // to the depth of the outermost one that pops itself.
    std::string& returns_to = e.innermost().quiet_return_depth;
    const std::string saved = returns_to;
    if (returns_to.empty() && recorded) returns_to = depth;
    body();
    e.innermost().quiet_return_depth = saved;
    // After a last `return` or `raise` the end is never reached.
    const bool ends_by_jump = write_body == nullptr && !try_stmt.body.empty() &&
                              (try_stmt.body.back().is<Stmt::Return>() || try_stmt.body.back().is<Stmt::Raise>());
    if (!ends_by_jump) {
      if (recorded) e.write_line(fmt::format("__pyQuietTo({});", depth));
      if (flag) e.write_line(fmt::format("{} = true;", *flag));
    }
  } else {
    e.write_line("try {");
    ++e.indent;
    std::string& returns_to = e.innermost().quiet_return_depth;
    const std::string saved = returns_to;
    returns_to.clear();
    body();
    e.innermost().quiet_return_depth = saved;
    if (flag) e.write_line(fmt::format("{} = true;", *flag));
    --e.indent;
    e.write_line(fmt::format("}} finally {{ __pyQuietTo({}); }}", depth));
  }
  --e.indent;
  for (const Stmt::Raise* r : raises) e.innermost().raise_jumps.erase(r);
  // A `try` needs a `catch` in JavaScript: without clauses, the exception is
  // rethrown unchanged.
  emit_handlers(e, try_stmt.handlers, pops_itself && recorded ? &depth : nullptr, jump ? &*jump : nullptr);
  e.write_line("}");
  if (jump) {
    --e.indent;
    e.write_line("}");
  }
  if (flag) {
    e.write_line(fmt::format("if ({}) {{", *flag));
    ++e.indent;
    emit_block(e, *try_stmt.orelse);
    --e.indent;
    e.write_line("}");
  }
}

}  // namespace

// With `finally`, the exception on its way out (from the body, a clause or
// `else`) is kept, so that one raised by the `finally` block records it as
// its context, as Python does; on the normal way out there is none.
namespace {

// A clause statement that can neither raise nor show the exception it
// handles: `pass`, or `return` of nothing, a name or a literal.
bool is_plain_exit(const Stmt& stmt) {
  if (stmt.is<Stmt::Pass>()) return true;
  const auto* ret = stmt.as<Stmt::Return>();
  if (ret == nullptr) return false;
  if (!ret->value) return true;
  const Expr& v = *ret->value;
  return v.is<Expr::Name>() || v.is<Expr::IntLiteral>() || v.is<Expr::FloatLiteral>() ||
         v.is<Expr::StringLiteral>() || v.is<Expr::BoolLiteral>() || v.is<Expr::NoneLiteral>();
}

// `try: return next(it)` with the one clause `except StopIteration:` whose
// body is one plain exit (`return default`): next(it, <no item>) asked
// directly, the clause's body run when the iterator is done. No
// StopIteration is made or thrown; none could be seen, since the clause
// names none and its body raises nothing. `it` is a name, so reading it
// raises nothing either; an iterator that raises anything else still
// raises it through next().
bool emit_next_or_clause(Emitter& e, const Stmt::Try& t) {
  if (t.finalbody || t.orelse || t.handlers.size() != 1 || t.body.size() != 1) return false;
  if (e.in_async_function || !e.innermost().quiet_return_depth.empty()) return false;
  if (e.class_body_context && e.scopes.size() == e.class_body_depth) return false;
  const ExceptHandler& handler = t.handlers[0];
  if (handler.name || !handler.type || handler.body.size() != 1 || !is_plain_exit(handler.body[0])) return false;
  const auto* cls = handler.type->as<Expr::Name>();
  if (cls == nullptr || cls->id != "StopIteration" || !is_builtin_visible(e, "StopIteration")) return false;
  const auto* ret = t.body[0].as<Stmt::Return>();
  if (ret == nullptr || !ret->value) return false;
  const auto* call = ret->value->as<Expr::Call>();
  if (call == nullptr || call->optional || call->args.size() != 1 || !call->keywords.empty()) return false;
  const auto* callee = call->func->as<Expr::Name>();
  if (callee == nullptr || callee->id != "next" || !is_builtin_visible(e, "next")) return false;
  if (!call->args[0].is<Expr::Name>()) return false;
  const std::string item = fmt::format("__nx_{}", e.temp_counter++);
  need_runtime(e, "pyNext");
  need_runtime(e, "__pyNoItem");
  e.write_indent();
  e.write_flat(fmt::format("const {} = pyNext(", item));
  emit_expr_guarded(e, call->args[0]);
  e.write(", __pyNoItem);\n");
  e.write_line(fmt::format("if ({0} !== __pyNoItem) return {0};", item));
  emit_block(e, handler.body);
  return true;
}

// A clause statement that can raise nothing at all: `pass`, `break`,
// `continue`, `return` of nothing or of a literal, a name set to a literal.
bool cannot_raise(const Stmt& stmt) {
  const auto is_literal = [](const Expr& v) {
    return v.is<Expr::IntLiteral>() || v.is<Expr::FloatLiteral>() || v.is<Expr::StringLiteral>() ||
           v.is<Expr::BoolLiteral>() || v.is<Expr::NoneLiteral>();
  };
  if (stmt.is<Stmt::Pass>() || stmt.is<Stmt::Break>() || stmt.is<Stmt::Continue>()) return true;
  if (const auto* ret = stmt.as<Stmt::Return>()) return !ret->value || is_literal(*ret->value);
  const auto* set = stmt.as<Stmt::Assign>();
  return set != nullptr && set->targets.size() == 1 && set->targets[0].is<Expr::Name>() && is_literal(set->value);
}

// Whether a bare `raise` appears anywhere in the block, nested blocks and
// the bodies of functions defined there included (one of those, called
// from the clause, would raise the exception being handled again).
bool has_bare_raise(const Block& body) {
  for (const Stmt& s : body) {
    if (const auto* raise = s.as<Stmt::Raise>(); raise != nullptr && !raise->exc) return true;
    if (const auto* def = s.as<Stmt::FuncDef>()) {
      if (has_bare_raise(def->body)) return true;
      continue;
    }
    if (const auto* cls = s.as<Stmt::ClassDef>()) {
      if (has_bare_raise(cls->body)) return true;
      continue;
    }
    if (any_nested_block(s, [](const Block& block) { return has_bare_raise(block); })) return true;
  }
  return false;
}

// Whether a `raise` statement appears in the block or its nested blocks
// (not in functions defined there). One raised in a clause records the
// exception being handled at once (a handler nested in the clause sees it).
bool has_raise(const Block& body) {
  for (const Stmt& s : body) {
    if (s.is<Stmt::Raise>()) return true;
    if (any_nested_block(s, [](const Block& block) { return has_raise(block); })) return true;
  }
  return false;
}

// What a `try` probes: the value of its body's first statement, an
// operation whose common failure is an exception its clause takes.
enum class ProbeKind : std::uint8_t { Item, Int, Next, Divide };

struct Probe {
  ProbeKind kind = ProbeKind::Item;
  const Expr* value = nullptr;  // the whole operation
  const Expr* first = nullptr;  // the container, the text, the iterator or the dividend
  const Expr* key = nullptr;    // the key or index of an item read, or the divisor
  int misses = 0;               // of an item read: 1 a dict's missing key, 2 a sequence's index, 3 both
  int divide = 0;               // of a division: 0 `//`, 1 `%`, 2 `/`
};

// A division whose zero divisor a clause taking `cls` catches: `a // b`,
// `a % b` or `a / b` with ZeroDivisionError or ArithmeticError (builtins).
const Expr::Binary* probed_division(Emitter& e, const Expr& value, const Expr& cls) {
  const auto* bin = value.as<Expr::Binary>();
  if (bin == nullptr || (bin->op != BinOp::FloorDiv && bin->op != BinOp::Mod && bin->op != BinOp::Div)) return nullptr;
  const auto* name = cls.as<Expr::Name>();
  if (name == nullptr || (name->id != "ZeroDivisionError" && name->id != "ArithmeticError") ||
      !is_builtin_exception_reference(e, name->id) || !is_builtin_visible(e, name->id)) {
    return nullptr;
  }
  return bin;
}

// An operand made of number literals and names the compiler knows hold
// numbers, joined by arithmetic: computing it runs no code of the program.
bool plain_number_operand(Emitter& e, const Expr& x) {
  if (x.is<Expr::IntLiteral>() || x.is<Expr::FloatLiteral>()) return true;
  if (x.is<Expr::Name>()) return is_static_number(e, x);
  if (const auto* un = x.as<Expr::Unary>()) {
    return un->op == UnaryOp::Neg && plain_number_operand(e, *un->operand);
  }
  const auto* bin = x.as<Expr::Binary>();
  return bin != nullptr &&
         (bin->op == BinOp::Add || bin->op == BinOp::Sub || bin->op == BinOp::Mul || bin->op == BinOp::Mod ||
          bin->op == BinOp::FloorDiv) &&
         plain_number_operand(e, *bin->left) && plain_number_operand(e, *bin->right);
}

// Whether reading the module's name `id` here raises nothing and can be
// moved after a division whose operands run no code: a module statement
// (not in a function or class) past the name's declaration, the name
// never unbound (read without a check).
bool module_name_read_is_free(Emitter& e, const Ident& id) {
  return e.at_module_scope() && !e.class_body_context && !classify_binding(e, id).has_value() &&
         e.module_frame().declared_names.contains(id);
}

// The misses of an item read that the clause's class (or classes) take:
// KeyError a dict's missing key, IndexError a list's, tuple's or str's
// index out of range, LookupError both; 0 when it names anything else.
int item_misses(Emitter& e, const Expr& type) {
  const auto one = [&e](const Expr& x) {
    const auto* name = x.as<Expr::Name>();
    if (name == nullptr || !is_builtin_exception_reference(e, name->id) || !is_builtin_visible(e, name->id)) return -1;
    if (name->id == "KeyError") return 1;
    if (name->id == "IndexError") return 2;
    if (name->id == "LookupError") return 3;
    return -1;
  };
  if (const auto* tuple = type.as<Expr::Tuple>()) {
    if (tuple->elements.empty()) return 0;
    int misses = 0;
    for (const Expr& x : tuple->elements) {
      const int m = one(x);
      if (m < 0) return 0;
      misses |= m;
    }
    return misses;
  }
  return std::max(one(type), 0);
}

// `X = P`, `X op= P` (X a local already bound, so that reading it first can
// raise nothing, or a module name before a division of plain numbers) or
// `return P` first in the body, P one of `c[k]`, `int(s)` and `next(it)`
// with the builtins or a division (`//`, `%`, `/`), and the one clause
// `except KeyError:` (or IndexError, LookupError, a tuple of them),
// `except ValueError:`, `except StopIteration:` or `except
// ZeroDivisionError:` (or ArithmeticError) to match. The clause binds no name and holds no
// `raise` (nor a bare one in a function it defines), so nothing in it sees
// the exception but the context of one escaping it; for StopIteration it
// raises nothing at all (the exception an iterator of the program raised
// could not be named as that context).
std::optional<Probe> find_probe(Emitter& e, const Stmt::Try& t) {
  if (t.finalbody || t.orelse || t.handlers.size() != 1 || t.body.empty()) return std::nullopt;
  // The module's own code may await, but a loop of it moved into an arrow
  // function of its own holds no await (the arrow is not async).
  const bool in_module_loop = e.at_module_scope() && e.innermost().tracks_bound;
  if (e.in_async_function && !in_module_loop) return std::nullopt;
  if (e.class_body_context && e.scopes.size() == e.class_body_depth) return std::nullopt;
  const ExceptHandler& handler = t.handlers[0];
  if (handler.name || !handler.type || has_raise(handler.body) || has_bare_raise(handler.body)) return std::nullopt;
  const ScopeFrame& frame = e.innermost();
  const Expr* value = nullptr;
  if (const auto* set = t.body[0].as<Stmt::Assign>(); set != nullptr && set->targets.size() == 1) {
    const auto* name = set->targets[0].as<Expr::Name>();
    if (name == nullptr || frame.raw_floats.contains(name->id)) return std::nullopt;
    value = &set->value;
  } else if (const auto* aug = t.body[0].as<Stmt::AugAssign>()) {
    const auto* name = aug->target.as<Expr::Name>();
    if (name == nullptr || frame.raw_floats.contains(name->id)) return std::nullopt;
    if (!frame.tracks_bound || !frame.assigned_here.contains(name->id)) {
      // Python reads the name before the operand; the probe computes the
      // operand first. That order shows only where the read can raise or
      // the operand's computing can change the name.
      const Expr::Binary* division = probed_division(e, aug->value, *handler.type);
      if (division == nullptr || !module_name_read_is_free(e, name->id) ||
          !plain_number_operand(e, *division->left) || !plain_number_operand(e, *division->right)) {
        return std::nullopt;
      }
    }
    value = &aug->value;
  } else if (const auto* ret = t.body[0].as<Stmt::Return>(); ret != nullptr && ret->value) {
    value = &*ret->value;
  }
  if (value == nullptr) return std::nullopt;
  Probe probe;
  probe.value = value;
  if (const auto* sub = value->as<Expr::Subscript>()) {
    probe.misses = item_misses(e, *handler.type);
    if (probe.misses == 0 || sub->optional || sub->index->is<Expr::Slice>() || sub->index->is<Expr::Tuple>()) {
      return std::nullopt;
    }
    probe.kind = ProbeKind::Item;
    probe.first = sub->value.get();
    probe.key = sub->index.get();
    return probe;
  }
  if (const Expr::Binary* division = probed_division(e, *value, *handler.type)) {
    probe.kind = ProbeKind::Divide;
    probe.first = division->left.get();
    probe.key = division->right.get();
    probe.divide = division->op == BinOp::FloorDiv ? 0 : division->op == BinOp::Mod ? 1 : 2;
    return probe;
  }
  const auto* cls = handler.type->as<Expr::Name>();
  if (cls == nullptr || !is_builtin_exception_reference(e, cls->id) || !is_builtin_visible(e, cls->id)) {
    return std::nullopt;
  }
  const auto* call = value->as<Expr::Call>();
  if (call == nullptr || call->optional || call->args.size() != 1 || !call->keywords.empty() ||
      call->args[0].is<Expr::Starred>() || call->args[0].is<Expr::GeneratorExp>()) {
    return std::nullopt;
  }
  const auto* callee = call->func->as<Expr::Name>();
  if (callee == nullptr || !is_builtin_visible(e, callee->id)) return std::nullopt;
  probe.first = &call->args[0];
  if (callee->id == "int" && cls->id == "ValueError") {
    probe.kind = ProbeKind::Int;
    return probe;
  }
  if (callee->id == "next" && cls->id == "StopIteration") {
    for (const Stmt& s : handler.body) {
      if (!cannot_raise(s)) return std::nullopt;
    }
    probe.kind = ProbeKind::Next;
    return probe;
  }
  return std::nullopt;
}

// The probed `try`: the operation asked for its value or the run-time's
// no-item mark, which takes the clause's place without an exception made
// or thrown (a dict's missing str key, a list's index out of range,
// `int(word)` of a word, `next(it)` at the end, a number divided by the int
// zero). The rest of the body runs
// under the `try` as before, so an exception anywhere else still reaches
// the clause; the operation's rarer failures (a key with its own __eq__, a
// subclass, a text int() parses the long way) are thrown by it and caught
// as ever. The clause runs after the `try`, and should it raise, its
// exception names the one the operation stood for as its context, made
// then.
bool emit_probed_try(Emitter& e, const Stmt::Try& t) {
  const std::optional<Probe> probe = find_probe(e, t);
  if (!probe) return false;
  const std::uint64_t n = e.temp_counter++;
  const std::string missed = fmt::format("__miss_{}", n);
  const std::string item = fmt::format("__probe_{}", n);
  const std::string first = fmt::format("__probe_a{}", n);
  const std::string key = fmt::format("__probe_k{}", n);
  need_runtime(e, "__pyNoItem");
  const bool two_operands = probe->kind == ProbeKind::Item || probe->kind == ProbeKind::Divide;
  e.write_line(two_operands ? fmt::format("let {} = false, {}, {};", missed, first, key)
                            : fmt::format("let {} = false, {};", missed, first));
  const std::function<void()> write_body = [&] {
    e.write_indent();
    e.write_flat(fmt::format("{} = ", first));
    emit_expr_guarded(e, *probe->first);
    if (two_operands) {
      e.write_flat(fmt::format(", {} = ", key));
      emit_expr_guarded(e, *probe->key);
    }
    e.write(";\n");
    switch (probe->kind) {
      case ProbeKind::Item:
        need_runtime(e, "__pyGetItemOr");
        e.write_line(fmt::format("const {} = __pyGetItemOr({}, {}, {});", item, first, key, probe->misses));
        break;
      case ProbeKind::Int:
        need_runtime(e, "__pyIntOr");
        e.write_line(fmt::format("const {} = __pyIntOr({}, __pyNoItem);", item, first));
        break;
      case ProbeKind::Next:
        need_runtime(e, "pyNext");
        e.write_line(fmt::format("const {} = pyNext({}, __pyNoItem);", item, first));
        break;
      case ProbeKind::Divide:
        need_runtime(e, "__pyDivOr");
        e.write_line(fmt::format("const {} = __pyDivOr({}, {}, {}, __pyNoItem);", item, first, key, probe->divide));
        break;
    }
    e.write_line(fmt::format("if ({} === __pyNoItem) {{", item));
    ++e.indent;
    e.write_line(fmt::format("{} = true;", missed));
    --e.indent;
    e.write_line("} else {");
    ++e.indent;
    e.chain_receivers.emplace(probe->value, item);
    emit_block(e, t.body);
    e.chain_receivers.erase(probe->value);
    --e.indent;
    e.write_line("}");
  };
  // The common miss is thrown no more, so a record pushed and popped on
  // every pass would cost more than the stack records it spares. A clause
  // that shows nothing it takes needs none: an exception made in the body
  // is then judged by the record of the `try` around this one, and
  // whatever that makes quiet is dropped unseen, here or there. A clause
  // that may show what it takes keeps its record (null), so that nothing
  // it shows is made without its stack.
  emit_try_except(e, t, &write_body, quiet_classes(e, t) == "null");
  e.write_line(fmt::format("if ({}) {{", missed));
  ++e.indent;
  const Block& clause = t.handlers[0].body;
  bool quiet = true;
  for (const Stmt& s : clause) quiet = quiet && cannot_raise(s);
  if (quiet) {
    emit_block(e, clause);
  } else {
    need_runtime(e, "__pyChain");
    e.write_line("try {");
    ++e.indent;
    emit_block(e, clause);
    --e.indent;
    e.write_line("} catch (__ctx) {");
    ++e.indent;
    if (probe->kind == ProbeKind::Item) {
      need_runtime(e, "__pyMissedItem");
      e.write_line(fmt::format("throw __pyChain(__ctx, __pyMissedItem({}, {}));", first, key));
    } else if (probe->kind == ProbeKind::Divide) {
      need_runtime(e, "__pyDivMissed");
      e.write_line(fmt::format("throw __pyChain(__ctx, __pyDivMissed({}, {}, {}));", first, key, probe->divide));
    } else {
      need_runtime(e, "__pyIntMissed");
      e.write_line(fmt::format("throw __pyChain(__ctx, __pyIntMissed({}));", first));
    }
    --e.indent;
    e.write_line("}");
  }
  --e.indent;
  e.write_line("}");
  return true;
}

}  // namespace

void emit_try(Emitter& e, const Stmt& /*stmt*/, const Stmt::Try& try_stmt) {
  if (emit_next_or_clause(e, try_stmt)) return;
  if (emit_probed_try(e, try_stmt)) return;
  if (!try_stmt.finalbody) {
    emit_try_except(e, try_stmt);
    return;
  }
  const std::string pending = fmt::format("__pending_{}", e.temp_counter++);
  e.write_line(fmt::format("let {} = null;", pending));
  e.write_line("try {");
  ++e.indent;
  if (try_stmt.handlers.empty() && !try_stmt.orelse) {
    emit_block(e, try_stmt.body);
  } else {
    emit_try_except(e, try_stmt);
  }
  --e.indent;
  e.write_line("} catch (__out) {");
  ++e.indent;
  e.write_line(fmt::format("{} = __out;", pending));
  e.write_line("throw __out;");
  --e.indent;
  e.write_line("} finally {");
  ++e.indent;
  if (e.coro_frame) {
    // Reached from a rejected await too, where the host resumed the
    // coroutine with nothing handled.
    need_runtime(e, "__pyCoroOwn");
    e.write_line("__pyCoroOwn(__coro);");
  }
  // Run on an exception's way out, the block is handling it, as an
  // `except` clause would: a bare `raise` in it or in a function it calls
  // raises it again, and an exception caught inside records it as its
  // context. A generator's block that may suspend leaves what is handled
  // as it is (the resumer's code would see the exception as its own).
  const bool handles = e.coro_frame || !may_suspend(*try_stmt.finalbody);
  const std::string before = pending + "_h";
  if (handles) {
    need_runtime(e, "__pyExcOf");
    if (e.coro_frame) {
      need_runtime(e, "__pyCoroHandle");
      need_runtime(e, "__pyCoroHandled");
      e.write_line(fmt::format("const {0} = {1} === null ? null : __pyCoroHandle(__coro, __pyExcOf({1}));", before,
                               pending));
    } else {
      need_runtime(e, "__pyHandleFrom");
      need_runtime(e, "__pyHandleTo");
      e.write_line(fmt::format("const {0} = {1} === null ? null : __pyHandleFrom(__pyExcOf({1}));", before, pending));
    }
  }
  need_runtime(e, "__pyChain");
  e.write_line("try {");
  ++e.indent;
  if (handles) e.innermost().finally_pending.emplace_back(pending, e.innermost().handler_depth);
  emit_block(e, *try_stmt.finalbody);
  if (handles) e.innermost().finally_pending.pop_back();
  --e.indent;
  e.write_line("} catch (__ctx) {");
  ++e.indent;
  e.write_line(fmt::format("throw __pyChain(__ctx, {});", pending));
  --e.indent;
  if (handles) {
    e.write_line("} finally {");
    ++e.indent;
    e.write_line(e.coro_frame ? fmt::format("if ({0} !== null) __pyCoroHandled(__coro, {1});", pending, before)
                              : fmt::format("if ({0} !== null) __pyHandleTo({1});", pending, before));
    --e.indent;
  }
  e.write_line("}");
  --e.indent;
  e.write_line("}");
}

}  // namespace norva::js
