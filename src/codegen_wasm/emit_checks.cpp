// The second-stage checks: what the placement analysis admits by shape but
// the lowering cannot carry faithfully (a container in a scalar slot, a
// float truncated into an int, a value a `-> None` function would drop, an
// argument passed without conversion, addresses compared as numbers). A
// function gets the first reason its statements give.
#include <fmt/format.h>

#include <unordered_map>

#include "codegen_wasm/emit_messages.h"
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

namespace {

using Reason = std::optional<std::string>;

// Decides whether a value of type v may go into a slot of type s, and names the slot in the reason
// if not. Equal types pass. Otherwise a pointer on either side is refused, and so is a number that
// would have to narrow: an I64 slot refuses F64 but takes I32, while an F64 slot takes both I64
// and I32. The cases allowed here rely on emit_coerce to widen the value.
Reason check_slot_store(const std::string& slot, const WasmType& s, const WasmType& v) {
  if (v == s) return std::nullopt;
  const bool bad =
      s.is_pointer() || v.is_pointer() ||
      (s.kind == WasmKind::I32 && (v.kind == WasmKind::I64 || v.kind == WasmKind::F64)) ||
      (s.kind == WasmKind::I64 && v.kind == WasmKind::F64);
  if (!bad) return std::nullopt;
  return fmt::format(fmt::runtime(msg::kSlotStore), to_string(v), slot, to_string(s));
}

// Walks one statement and everything nested in it, and stops at the first reason found, so the
// order of the visits decides which reason is reported. Two typings are compared along the way:
// type() is what expr_type says, and cat() lets a container operand decide the type of the whole
// expression. Stores go through target_store and expressions through expr.
class Checker {
 public:
  Checker(const WasmEmitter& ctx, const FuncState& st) : ctx_(ctx), st_(st) {}

  Reason block(const Block& b) {
    for (const Stmt& s : b) {
      if (Reason r = stmt(s)) return r;
    }
    return std::nullopt;
  }

  Reason stmt(const Stmt& s) {
    if (const auto* k_exprstmt = s.as<Stmt::ExprStmt>()) return expr(k_exprstmt->value, false);
    if (const auto* k_assign = s.as<Stmt::Assign>()) {
      // The value is typed once and held against each target, so in `a = b = 1.5` an I64 slot for
      // either name is enough to refuse. Targets come before the value's own walk, so a bad store
      // is reported ahead of a reason inside the value.
      const WasmType v = cat(k_assign->value);
      for (const Expr& t : k_assign->targets) {
        if (Reason r = expr(t, false)) return r;
        if (Reason r = target_store(t, v)) return r;
      }
      return expr(k_assign->value, false);
    }
    if (const auto* k_augassign = s.as<Stmt::AugAssign>()) {
      if (Reason r = expr(k_augassign->target, false)) return r;
      const WasmType t = cat(k_augassign->target);
      const WasmType w = cat(k_augassign->value);
      // The type that is written back, which need not be that of the right side. Division always
      // stores F64, so `x /= 2` on an I64 slot is refused even though both operands are integers.
      // A container target keeps its own type, and scalars store their numeric join. A right side
      // that is not scalar keeps its type, so target_store sees it unchanged.
      WasmType stored = w;
      if (k_augassign->op == AugOp::Div) {
        stored = WasmType::f64();
      } else if (t.is_pointer()) {
        stored = t;
      } else if (is_scalar(w)) {
        stored = numeric_join(t, w);
      }
      if (Reason r = target_store(k_augassign->target, stored)) return r;
      return expr(k_augassign->value, false);
    }
    if (const auto* k_annassign = s.as<Stmt::AnnAssign>()) {
      if (Reason r = expr(k_annassign->target, false)) return r;
      // An annotation without a value stores nothing, so there is no type to hold against the
      // slot.
      if (!k_annassign->value) return std::nullopt;
      if (Reason r = target_store(k_annassign->target, cat(*k_annassign->value))) return r;
      return expr(*k_annassign->value, false);
    }
    if (const auto* k_return = s.as<Stmt::Return>()) {
      if (!k_return->value) return std::nullopt;
      if (Reason r = expr(*k_return->value, false)) return r;
      // This must come before the reads of ret_type below, which is empty for a function that
      // returns nothing. A bare `return` has already left above.
      if (!st_.ret_type) return std::string(msg::kNoneReturnsValue);
      const WasmType r = cat(*k_return->value);
      const WasmKind want = st_.ret_type->kind;
      // Only a container returned where a number is declared is caught here; two pointer kinds are
      // not compared with each other.
      if (r.is_pointer() && (want == WasmKind::I64 || want == WasmKind::F64 || want == WasmKind::I32)) {
        return std::string(msg::kReturnsContainer);
      }
      // An F64 result for an I64 function would lose its fraction, as 2.7 would become 2. The
      // opposite direction only widens and passes.
      if (r.kind == WasmKind::F64 && want == WasmKind::I64) return std::string(msg::kReturnsFloatAsInt);
      return std::nullopt;
    }
    if (const auto* k_if = s.as<Stmt::If>()) {
      // A condition is needed only for its truth, so `and`/`or` inside it may mix operand types
      // that have no common type.
      if (Reason r = expr(k_if->test, true)) return r;
      if (Reason r = block(k_if->body)) return r;
      for (const ElifClause& c : k_if->elifs) {
        if (Reason r = expr(c.test, true)) return r;
        if (Reason r = block(c.body)) return r;
      }
      return k_if->orelse ? block(*k_if->orelse) : std::nullopt;
    }
    if (const auto* k_while = s.as<Stmt::While>()) {
      if (Reason r = expr(k_while->test, true)) return r;
      if (Reason r = block(k_while->body)) return r;
      return k_while->orelse ? block(*k_while->orelse) : std::nullopt;
    }
    if (const auto* k_for = s.as<Stmt::For>()) {
      if (!k_for->target.is<Expr::Name>()) return std::string(msg::kForTarget);
      if (Reason r = expr(k_for->iter, false)) return r;
      // A call recognised by range_call needs no list, and its loop variable is I64. Other
      // iterables must be typed as a list, because element() below supplies the type of the loop
      // variable.
      const bool range = range_call(ctx_, k_for->iter, st_) != nullptr;
      const WasmType iter = type(k_for->iter);
      if (!range && iter.kind != WasmKind::PtrList) {
        return fmt::format(fmt::runtime(msg::kForIterable), to_string(iter));
      }
      // Each round of the loop stores into the target, so it obeys the same slot rule as an
      // assignment: a list of F64 cannot feed a loop variable whose slot is I64.
      if (Reason r = target_store(k_for->target, range ? WasmType::i64() : iter.element())) return r;
      if (Reason r = block(k_for->body)) return r;
      return k_for->orelse ? block(*k_for->orelse) : std::nullopt;
    }
    if (const auto* k_try = s.as<Stmt::Try>()) {
      // The parts are walked in source order: body, handlers, else, finally.
      if (Reason r = block(k_try->body)) return r;
      for (const ExceptHandler& h : k_try->handlers) {
        if (Reason r = block(h.body)) return r;
      }
      if (k_try->orelse) {
        if (Reason r = block(*k_try->orelse)) return r;
      }
      return k_try->finalbody ? block(*k_try->finalbody) : std::nullopt;
    }
    if (const auto* k_raise = s.as<Stmt::Raise>()) {
      if (!k_raise->exc) return std::nullopt;
      if (const auto* call = k_raise->exc->as<Expr::Call>()) {
        // Positional arguments of the raised call must be plain literals or names, so `raise
        // ValueError(a + b)` is refused before its operands are looked at. A bare `raise` has
        // already passed above.
        for (const Expr& a : call->args) {
          if (!(a.is<Expr::IntLiteral>() || a.is<Expr::FloatLiteral>() || a.is<Expr::StringLiteral>() ||
                a.is<Expr::BoolLiteral>() || a.is<Expr::Name>())) {
            return std::string(msg::kRaiseArgument);
          }
        }
      }
      return expr(*k_raise->exc, false);
    }
    if (const auto* k_assert = s.as<Stmt::Assert>()) {
      // An assert with a message is refused whatever the message is; without one, the condition is
      // walked as a test.
      if (k_assert->msg) return std::string(msg::kAssertMessage);
      return expr(k_assert->test, true);
    }
    return std::nullopt;
  }

  // Checks one expression and its children. as_test is true when only the truth of the value
  // matters, and it is handed down just to the places that keep that property: operands of
  // `and`/`or` and the branches of a conditional expression.
  Reason expr(const Expr& e, bool as_test) {
    const WasmType c = cat(e);
    const WasmType p = type(e);
    // The two typings must agree on whether the node is a pointer. They part when an operand is a
    // container but expr_type gives the result as a number, and the lowering would then treat an
    // address as that number.
    if (c.is_pointer() != p.is_pointer()) {
      return fmt::format(fmt::runtime(msg::kContainerTypedAsScalar), to_string(c), to_string(p));
    }
    if (const auto* b_binary = e.as<Expr::Binary>()) {
      if (b_binary->op == BinOp::And || b_binary->op == BinOp::Or) {
        // As a value, `a and b` yields one of its operands, so both need a common type. As a test
        // it does not matter which operand comes out, and emit_bool_op can reduce them to truth
        // values.
        if (!as_test) {
          const WasmType l = cat(*b_binary->left);
          const WasmType r = cat(*b_binary->right);
          if (!common_type(l, r)) {
            return fmt::format(fmt::runtime(msg::kAndOrNoCommonType), to_string(l), to_string(r));
          }
        }
        if (Reason r = expr(*b_binary->left, as_test)) return r;
        return expr(*b_binary->right, as_test);
      }
      // Other operators consume the operands themselves, so the test context ends here even if the
      // result is only tested.
      if (Reason r = expr(*b_binary->left, false)) return r;
      return expr(*b_binary->right, false);
    }
    // `not` looks only at truth, so its operand becomes a test even where the result of `not` is
    // used as a value.
    if (const auto* u_unary = e.as<Expr::Unary>()) return expr(*u_unary->operand, u_unary->op == UnaryOp::Not);
    if (const auto* k_compare = e.as<Expr::Compare>()) {
      if (Reason r = expr(*k_compare->left, false)) return r;
      for (const auto& [op, x] : k_compare->comparisons) {
        if (Reason r = expr(x, false)) return r;
      }
      // The operands are walked first, so a reason inside one of them wins over a reason about the
      // comparison.
      return comparison(*k_compare);
    }
    if (const auto* call_call = e.as<Expr::Call>()) {
      if (Reason r = expr(*call_call->func, false)) return r;
      if (const auto* callee = call_call->func->as<Expr::Name>()) {
        // Only a callee found by name in admitted has known parameter types. Arguments must match
        // those exactly, with no widening: an I64 argument for an F64 parameter is refused,
        // although the same pair passes as a slot store.
        if (auto it = ctx_.admitted.find(callee->id); it != ctx_.admitted.end()) {
          const auto& params = it->second.params;
          // Stops at the shorter of the two lists, so neither index runs past its end when the
          // counts differ.
          for (std::size_t i = 0; i < params.size() && i < call_call->args.size(); ++i) {
            const std::optional<WasmType> s = to_wasm_type(params[i].ty);
            // A parameter whose annotation has no wasm type gives nothing to compare with.
            if (!s) continue;
            const WasmType a = cat(call_call->args[i]);
            if (a != *s) {
              return fmt::format(fmt::runtime(msg::kArgumentType), to_string(a), params[i].name,
                                 callee->id, to_string(*s));
            }
          }
        }
      }
      for (const Expr& a : call_call->args) {
        if (Reason r = expr(a, false)) return r;
      }
      for (const Keyword& kw : call_call->keywords) {
        if (Reason r = expr(kw.value, false)) return r;
      }
      return std::nullopt;
    }
    if (const auto* k_attribute = e.as<Expr::Attribute>()) return expr(*k_attribute->value, false);
    if (const auto* k_subscript = e.as<Expr::Subscript>()) {
      if (Reason r = expr(*k_subscript->value, false)) return r;
      return expr(*k_subscript->index, false);
    }
    if (const auto* k_list = e.as<Expr::List>()) {
      // The first element is read below, so an empty list has to leave here.
      if (k_list->elements.empty()) return std::nullopt;
      // The first element fixes the type of the list's slots. `[1.5, 2]` passes because 2 widens
      // to F64, while `[1, 2.5]` is refused because 2.5 would have to narrow to I64.
      const WasmType s = cat(k_list->elements[0]);
      for (std::size_t i = 1; i < k_list->elements.size(); ++i) {
        if (Reason r = check_slot_store(msg::kListLiteralSlot, s, cat(k_list->elements[i]))) return r;
      }
      for (const Expr& x : k_list->elements) {
        if (Reason r = expr(x, false)) return r;
      }
      return std::nullopt;
    }
    if (const auto* k_tuple = e.as<Expr::Tuple>()) return each(k_tuple->elements);
    if (const auto* k_set = e.as<Expr::Set>()) return each(k_set->elements);
    if (const auto* k_lambda = e.as<Expr::Lambda>()) return expr(*k_lambda->body, false);
    if (const auto* k_ifexp = e.as<Expr::IfExp>()) {
      // The condition is always a test; the two branches are tests only if the whole expression is
      // one.
      if (Reason r = expr(*k_ifexp->test, true)) return r;
      if (Reason r = expr(*k_ifexp->body, as_test)) return r;
      return expr(*k_ifexp->orelse, as_test);
    }
    return std::nullopt;
  }

 private:
  // Both typings, remembered per node: the checks ask for them at every
  // node of an expression, which would otherwise cost the cube of its depth.
  const WasmType& type(const Expr& e) {
    // Keyed by the node's address, so the tree must stay in place while the Checker lives. The
    // returned reference stays valid when later entries are added, because unordered_map does not
    // move its elements on a rehash.
    auto it = types_.find(&e);
    if (it == types_.end()) it = types_.emplace(&e, expr_type(ctx_, e, st_)).first;
    return it->second;
  }

  // The container-aware typing of container_aware_type, over the cache.
  WasmType cat(const Expr& e) {
    if (auto it = cats_.find(&e); it != cats_.end()) return it->second;
    WasmType t;
    if (const auto* b = e.as<Expr::Binary>()) {
      const WasmType l = cat(*b->left);
      const WasmType r = cat(*b->right);
      if (b->op == BinOp::And || b->op == BinOp::Or) {
        // For `and`/`or` the result may be either operand, so both types are joined instead of
        // letting the container win.
        t = join_types(l, r);
      } else {
        // A container on either side decides the type, the left one first; with two scalars the
        // ordinary typing stands.
        t = l.is_pointer() ? l : r.is_pointer() ? r : type(e);
      }
    } else if (const auto* ife = e.as<Expr::IfExp>()) {
      const WasmType l = cat(*ife->body);
      const WasmType r = cat(*ife->orelse);
      t = l.is_pointer() ? l : r.is_pointer() ? r : type(e);
    } else {
      t = type(e);
    }
    // Stored only after the recursion, which itself adds entries and could invalidate an iterator
    // held from the lookup.
    cats_.emplace(&e, t);
    return t;
  }

  Reason each(const std::vector<Expr>& xs) {
    for (const Expr& x : xs) {
      if (Reason r = expr(x, false)) return r;
    }
    return std::nullopt;
  }

  // A comparison whose lowering would look at addresses: a string or list
  // against a number, strings under an ordering, lists of objects. CPython
  // compares contents or raises TypeError there.
  Reason comparison(const Expr::Compare& k_ifexp) {
    const Expr* left = k_ifexp.left.get();
    for (const auto& [op, right] : k_ifexp.comparisons) {
      const WasmType l = type(*left);
      const WasmType r = type(right);
      bool by_address = false;
      if (l.kind == WasmKind::Ptr && r.kind == WasmKind::Ptr) {
        // Equality of two strings is lowered to a byte comparison by string_equality; an ordering
        // has no such lowering.
        by_address = op != BinOp::Eq && op != BinOp::NotEq;
      } else if (l.kind == WasmKind::PtrList && r.kind == WasmKind::PtrList) {
        // list_comparison compares elements as numbers, so lists whose elements are pointers are
        // refused.
        by_address = l.element().is_pointer() || r.element().is_pointer();
      } else {
        by_address = l.is_pointer() || r.is_pointer();
      }
      if (by_address) return fmt::format(fmt::runtime(msg::kAddressComparison), to_string(l), to_string(r));
      // Each link compares neighbours: `a < b < c` checks a with b, then b with c.
      left = &right;
    }
    return std::nullopt;
  }

  Reason target_store(const Expr& target, const WasmType& v) {
    if (const auto* n_name = target.as<Expr::Name>()) {
      const LocalSlot* l = lookup_local(st_, n_name->id);
      // A name without a local slot gives no slot type to check against.
      if (l == nullptr) return std::nullopt;
      return check_slot_store(fmt::format(fmt::runtime(msg::kLocalSlot), n_name->id), l->type, v);
    }
    if (const auto* sub_subscript = target.as<Expr::Subscript>()) {
      const WasmType t = cat(*sub_subscript->value);
      if (t.kind == WasmKind::PtrList) return check_slot_store(msg::kListElementSlot, t.element(), v);
      if (t.kind == WasmKind::PtrArray) {
        // Numbers of any kind may go into an array element; only pointers are refused. The slot
        // type chosen below is scalar, so check_slot_store always gives a reason here, and the
        // dtype only decides which type that reason names.
        if (!v.is_pointer()) return std::nullopt;
        const bool is_float = t.dtype == Dtype::Float32 || t.dtype == Dtype::Float64;
        return check_slot_store(msg::kArrayElementSlot, is_float ? WasmType::f64() : WasmType::i64(), v);
      }
    }
    return std::nullopt;
  }

  const WasmEmitter& ctx_;
  const FuncState& st_;
  std::unordered_map<const Expr*, WasmType> types_;
  std::unordered_map<const Expr*, WasmType> cats_;
};

}  // namespace

// Each call builds a new Checker, so cached types last for one statement and its nested blocks and
// are not carried over to a call with a different st.
std::optional<std::string> check_stmt(const WasmEmitter& ctx, const Stmt& s, const FuncState& st) {
  return Checker(ctx, st).stmt(s);
}

}  // namespace norva::wasm_emit
