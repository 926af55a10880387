// Which statements a numeric kernel's body may contain.

#include <fmt/format.h>

#include "check/types.h"
#include "wasm/admission_messages.h"
#include "wasm/admission_rules.h"
#include "wasm/admission_tables.h"
#include "wasm/admission_walkers.h"

namespace norva::wasm {

namespace {

Reason unsupported(const Stmt& s) { return reason_text(wasm_msg::kUnsupportedStatement, s.kind_name()); }

// Here as in the other checks, an empty Reason means admitted, and the first non-empty one is
// passed up unchanged, so the order of the tests decides which message is reported. The target is
// judged before the iterable, and the iterable before the body.
Reason check_for(const Stmt::For& f, const BodyContext& ctx) {
  using namespace wasm_msg;
  if (f.is_async) return kAsyncFor;
  if (auto r = check_assign_target(f.target)) return r;
  // Both pointers may be null: `callee` is set only when the iterable is a call whose function is
  // a plain name. An iterable such as `xs` or `m.range(3)` therefore takes the general expression
  // check below.
  const auto* call = f.iter.as<Expr::Call>();
  const auto* callee = call ? call->func->as<Expr::Name>() : nullptr;
  if (callee && callee->id == "range") {
    if (!call->keywords.empty()) return kRangeKeywords;
    // `range()` and `range(1, 2, 3, 4)` both stop here. The same bounds of 1 and 3 stand in the
    // `range` row of kBuiltinCalls, so a change to one must be made in the other.
    if (call->args.empty() || call->args.size() > 3) return kRangeArity;
    for (const Expr& a : call->args) {
      if (auto r = check_expression(a, ctx.candidates)) return r;
    }
  } else if (auto r = check_expression(f.iter, ctx.candidates)) {
    return r;
  }
  if (auto r = check_statements(f.body, ctx)) return r;
  if (f.orelse) return check_statements(*f.orelse, ctx);
  return std::nullopt;
}

// Every exception name in a handler must be in `ctx.exceptions`. The three written forms, bare,
// tuple and single type, are first reduced to one list of names so that a single loop can judge
// them.
Reason check_handler_names(const ExceptHandler& h, const BodyContext& ctx) {
  using namespace wasm_msg;
  std::vector<std::optional<std::string>> names;
  if (!h.type) {
    // A bare `except:` is treated as `except Exception:`, so it is admitted only if "Exception" is
    // in the context's set.
    names.emplace_back("Exception");
  } else if (const auto* tuple = h.type->as<Expr::Tuple>()) {
    names = handler_type_names(tuple->elements);
  } else {
    names = handler_type_names({*h.type});
  }
  for (const auto& name : names) {
    // An empty entry stands for a type that gave no usable name. It must be tested before `*name`
    // is read on the next line.
    if (!name) return kHandlerNotBuiltin;
    if (!ctx.exceptions.contains(*name)) return reason_text(kHandlerUnknown, *name);
  }
  return std::nullopt;
}

// Clauses that are refused outright are tested before any nested block is walked. The subscript
// rule comes last because it looks at the body and the handlers together.
Reason check_try(const Stmt::Try& t, const BodyContext& ctx) {
  using namespace wasm_msg;
  if (t.orelse) return kTryElse;
  if (t.finalbody) return kTryFinally;
  if (t.handlers.empty()) return kTryNoHandler;
  if (auto r = check_statements(t.body, ctx)) return r;
  for (const ExceptHandler& h : t.handlers) {
    if (auto r = check_handler_names(h, ctx)) return r;
    if (h.name) return kHandlerBinding;
    if (auto r = check_statements(h.body, ctx)) return r;
  }
  // A subscript returned from the body may raise IndexError, so it is refused when a handler here
  // would catch that error. With `return a[i]` in the body, `except ValueError` passes, while
  // `except IndexError`, `except Exception` and a bare `except` are refused.
  if (returns_subscript(t.body)) {
    for (const ExceptHandler& h : t.handlers) {
      // The null test must come first: a bare handler has no type to dereference, and it counts as
      // catching IndexError.
      if (!h.type || catches_index_error(*h.type)) return kTryReturnSubscript;
    }
  }
  return std::nullopt;
}

// `raise ValueError` and `raise ValueError("x")` both yield the name ValueError, which must be in
// `ctx.exceptions`. A form with no plain name, such as `raise m.Error()`, leaves `name` null and
// gets its own message.
Reason check_raise(const Stmt::Raise& r, const BodyContext& ctx) {
  using namespace wasm_msg;
  if (r.cause) return kRaiseFrom;
  if (!r.exc) return kBareRaise;
  const std::string* name = nullptr;
  if (const auto* n = r.exc->as<Expr::Name>()) {
    name = &n->id.str();
  } else if (const auto* c = r.exc->as<Expr::Call>()) {
    if (const auto* callee = c->func->as<Expr::Name>()) name = &callee->id.str();
  }
  if (!name) return kRaiseNotBuiltin;
  if (!ctx.exceptions.contains(*name)) return reason_text(kRaiseCustom, *name);
  return std::nullopt;
}

// Dispatches on the statement kind. Compound statements go back through check_statements for each
// nested block, so the two functions recurse into each other and an inner block obeys the same
// rules as the kernel's top level.
Reason check_statement(const Stmt& stmt, const BodyContext& ctx) {
  using namespace wasm_msg;
  const NameSet& cands = ctx.candidates;
  switch (stmt.tag()) {
    case Stmt::Tag::ExprStmt: {
      const auto& k = *stmt.as<Stmt::ExprStmt>();
      return check_expression(k.value, cands);
    }
    case Stmt::Tag::Assign: {
      const auto& k = *stmt.as<Stmt::Assign>();
      // A chained assignment such as `a = b = 0` has several targets, and each must pass before
      // the shared value is looked at.
      for (const Expr& t : k.targets) {
        if (auto r = check_assign_target(t)) return r;
      }
      return check_expression(k.value, cands);
    }
    case Stmt::Tag::AugAssign: {
      const auto& k = *stmt.as<Stmt::AugAssign>();
      if (auto r = check_assign_target(k.target)) return r;
      return check_expression(k.value, cands);
    }
    case Stmt::Tag::Return: {
      const auto& k = *stmt.as<Stmt::Return>();
      if (k.value) return check_expression(*k.value, cands);
      return std::nullopt;
    }
    case Stmt::Tag::If: {
      const auto& k = *stmt.as<Stmt::If>();
      if (auto r = check_expression(k.test, cands)) return r;
      if (auto r = check_statements(k.body, ctx)) return r;
      for (const ElifClause& elif : k.elifs) {
        if (auto r = check_expression(elif.test, cands)) return r;
        if (auto r = check_statements(elif.body, ctx)) return r;
      }
      if (k.orelse) return check_statements(*k.orelse, ctx);
      return std::nullopt;
    }
    case Stmt::Tag::While: {
      const auto& k = *stmt.as<Stmt::While>();
      if (auto r = check_expression(k.test, cands)) return r;
      if (auto r = check_statements(k.body, ctx)) return r;
      if (k.orelse) return check_statements(*k.orelse, ctx);
      return std::nullopt;
    }
    case Stmt::Tag::For: {
      const auto& k = *stmt.as<Stmt::For>();
      return check_for(k, ctx);
    }
    case Stmt::Tag::Break:
    case Stmt::Tag::Continue:
    case Stmt::Tag::Pass: {
      return std::nullopt;
    }
    case Stmt::Tag::Try: {
      const auto& k = *stmt.as<Stmt::Try>();
      return check_try(k, ctx);
    }
    case Stmt::Tag::Raise: {
      const auto& k = *stmt.as<Stmt::Raise>();
      return check_raise(k, ctx);
    }
    case Stmt::Tag::Assert: {
      const auto& k = *stmt.as<Stmt::Assert>();
      return check_expression(k.test, cands);
    }
    case Stmt::Tag::AnnAssign: {
      const auto& k = *stmt.as<Stmt::AnnAssign>();
      if (auto r = check_assign_target(k.target)) return r;
      const Type ty = type_from_annotation(k.annotation);
      // None and Void are let through by name because is_wasm_value_type answers false for both. A
      // bare Any is refused here, although `list[Any]` passes, since Any counts only inside
      // another type.
      if (!is_wasm_value_type(ty) && !ty.is(TypeKind::None) && !ty.is(TypeKind::Void)) {
        return reason_text(kAnnotatedType, type_to_string(ty));
      }
      if (k.value) return check_expression(*k.value, cands);
      return std::nullopt;
    }
    // Refused kinds are listed one by one instead of falling under a default, so a compiler that
    // warns about unhandled enumerators can point here when a new tag is added.
    case Stmt::Tag::FuncDef:
    case Stmt::Tag::ClassDef:
    case Stmt::Tag::Import:
    case Stmt::Tag::ImportSideEffect:
    case Stmt::Tag::ImportFrom:
    case Stmt::Tag::Global:
    case Stmt::Tag::Nonlocal:
    case Stmt::Tag::Del:
    case Stmt::Tag::With:
    case Stmt::Tag::Match: {
      // FuncDef, ClassDef, the imports, Global, Nonlocal, Del, With, Match.
      return unsupported(stmt);
    }
  }
  unreachable_kind();
}

}  // namespace

// Statements are checked first, so an unsupported statement is reported ahead of excessive
// nesting. The depth test also covers this block's own headers, such as an `if` test, which no
// inner call measures. A depth equal to kMaxSubscriptNesting is still admitted.
Reason check_statements(const Block& body, const BodyContext& ctx) {
  for (const Stmt& s : body) {
    if (auto r = check_statement(s, ctx)) return r;
  }
  const std::size_t depth = max_subscript_nesting(body);
  if (depth > kMaxSubscriptNesting) return reason_text(wasm_msg::kNesting, depth, kMaxSubscriptNesting);
  return std::nullopt;
}

// Admits a plain name or a subscript with an ordinary index. Thus `x` and `a[i]` pass, while
// `a[-1]`, `a[1:2]` and `x, y` each get a message of their own and any other form gets the general
// one. Loop targets use this too, so `for i, j in ...` is refused.
Reason check_assign_target(const Expr& target) {
  using namespace wasm_msg;
  if (target.is<Expr::Name>()) return std::nullopt;
  if (const auto* sub = target.as<Expr::Subscript>()) {
    if (sub->optional) return kOptionalSubscriptAssign;
    if (is_negative_index(*sub->index)) return kNegativeIndexAssign;
    if (sub->index->is<Expr::Slice>()) return kSliceAssign;
    return std::nullopt;
  }
  if (target.is<Expr::Tuple>()) return kTupleAssign;
  return kAssignTarget;
}

// Looks only at the values of return statements: `x = a[i]` does not count, but `return a[i] + 1`
// inside a nested loop does. Function and class definitions have no branch here, so a return
// inside an inner function is ignored.
bool returns_subscript(const Block& body) {
  for (const Stmt& s : body) {
    if (const auto* r = s.as<Stmt::Return>()) {
      if (r->value && has_subscript(*r->value)) return true;
    } else if (const auto* s_if = s.as<Stmt::If>()) {
      if (returns_subscript(s_if->body)) return true;
      for (const ElifClause& elif : s_if->elifs) {
        if (returns_subscript(elif.body)) return true;
      }
      if (s_if->orelse && returns_subscript(*s_if->orelse)) return true;
    } else if (const auto* s_while = s.as<Stmt::While>()) {
      if (returns_subscript(s_while->body)) return true;
      if (s_while->orelse && returns_subscript(*s_while->orelse)) return true;
    } else if (const auto* s_for = s.as<Stmt::For>()) {
      if (returns_subscript(s_for->body)) return true;
      if (s_for->orelse && returns_subscript(*s_for->orelse)) return true;
    } else if (const auto* s_try = s.as<Stmt::Try>()) {
      if (returns_subscript(s_try->body)) return true;
      for (const ExceptHandler& h : s_try->handlers) {
        if (returns_subscript(h.body)) return true;
      }
      // The else, finally, with and match branches matter only to callers whose block has not been
      // through check_statement, which refuses those forms. When check_try calls, its body has
      // already passed.
      if (s_try->orelse && returns_subscript(*s_try->orelse)) return true;
      if (s_try->finalbody && returns_subscript(*s_try->finalbody)) return true;
    } else if (const auto* s_with = s.as<Stmt::With>()) {
      if (returns_subscript(s_with->body)) return true;
    } else if (const auto* s_match = s.as<Stmt::Match>()) {
      for (const MatchCase& c : s_match->cases) {
        if (returns_subscript(c.body)) return true;
      }
    }
  }
  return false;
}

}  // namespace norva::wasm
