// The uses of array parameters that the WebAssembly code cannot reproduce:
// rows of a 2-D array as values, direct iteration, narrow-integer operators
// that wrap where NumPy would not, and the forms of `.shape`.

#include "wasm/admission_messages.h"
#include "wasm/admission_rules.h"
#include "wasm/admission_walkers.h"

namespace norva::wasm {

namespace {

// The statement walk the three rules share: the expressions of each
// statement in order (not annotations, handler types, nor anything of a def
// or class header), nested blocks with the same walk, nested def and class
// bodies never. `expr` checks one expression; the first reason ends the walk.
bool is_walked(ExprPart part) {
  // Parts that are not listed fall to the default and are walked, so a new ExprPart is checked
  // unless it is added to this list.
  switch (part) {
    case ExprPart::Annotation:
    case ExprPart::HandlerType:
    case ExprPart::Decorator:
    case ExprPart::ClassBase:
    case ExprPart::ParamDefault:
      return false;
    default:
      return true;
  }
}

// Runs `expr` over a single statement. The integer-width rule uses it for simple statements,
// because it handles compound ones itself.
template <class ExprCheck>
Reason walk_statement(const Stmt& stmt, const ExprCheck& expr) {
  return first_in_statement<Reason>(stmt, is_walked, expr);
}

// Runs `expr` over a whole block. The row and shape rules need nothing else, as they judge
// expressions and never the statement around them.
template <class ExprCheck>
Reason walk_block(const Block& block, const ExprCheck& expr) {
  return first_in_block<Reason>(block, is_walked, expr);
}

// The children the three rules descend through: those of the kinds
// `is_entered` names.
template <class Check>
Reason entered_children(const Expr& e, Check&& check) {
  // A kind that is not entered ends the search here without a reason; its children are not looked
  // at.
  if (!is_entered(e)) return std::nullopt;
  Reason found;
  for_each_child_expr(e, [&](const Expr& child) {
    // The child visitor is not stopped early, so this test keeps the first reason and skips the
    // check for the remaining children.
    if (!found) found = check(child);
  });
  return found;
}

// Looks at the attribute name alone, whatever stands before the dot. Whether the base is a 2-D
// array is decided later, in check_shape_expr.
bool is_shape_attribute(const Expr& e) {
  const auto* attr = e.as<Expr::Attribute>();
  return attr && attr->attr == "shape";
}

// Keep this list in step with is_narrow_augop, so that `a // b` and `a //= b` get the same answer.
bool is_narrow_binop(BinOp op) {
  switch (op) {
    case BinOp::FloorDiv:
    case BinOp::Mod:
    case BinOp::Pow:
    case BinOp::BitAnd:
    case BinOp::BitOr:
    case BinOp::BitXor:
    case BinOp::ShiftLeft:
    case BinOp::ShiftRight:
      return true;
    default:
      return false;
  }
}

bool is_narrow_augop(AugOp op) {
  switch (op) {
    case AugOp::FloorDiv:
    case AugOp::Mod:
    case AugOp::Pow:
    case AugOp::BitAnd:
    case AugOp::BitOr:
    case AugOp::BitXor:
    case AugOp::ShiftLeft:
    case AugOp::ShiftRight:
      return true;
    default:
      return false;
  }
}

}  // namespace

// `inner` means that `e` is the value another subscript indexes. With `m` in two_d, `m[i][j]`
// passes: the outer value is no plain name, and `m[i]` is then checked with inner set. A lone
// `m[i]` arrives with inner false and gives kRow, while `m[i, j]` passes because its index is a
// tuple.
Reason check_row_expr(const Expr& e, const NameSet& two_d, bool inner) {
  if (const auto* sub = e.as<Expr::Subscript>()) {
    const auto* object = sub->value->as<Expr::Name>();
    if (object && two_d.contains(object->id) && !inner && !sub->index->is<Expr::Tuple>()) {
      return reason_text(wasm_msg::kRow, object->id);
    }
    // Only the subscripted value inherits the exemption. The index starts afresh, so in `a[m[0]]`
    // the row `m[0]` is still reported.
    if (auto r = check_row_expr(*sub->value, two_d, true)) return r;
    return check_row_expr(*sub->index, two_d, false);
  }
  // The exemption lasts one level: below any other kind of node, a row counts as a value again.
  return entered_children(e, [&](const Expr& child) { return check_row_expr(child, two_d, false); });
}

Reason check_row_rules(const Block& body, const NameSet& two_d) {
  return walk_block(body, [&](const Expr& e) { return check_row_expr(e, two_d, false); });
}

std::string int_width_message() { return wasm_msg::kIntWidth; }

// `narrow` holds for the whole body and operand types are not consulted, so with it set a listed
// operator is refused wherever the walk meets it. With it clear, the walk finds no reason.
Reason check_int_width_expr(const Expr& e, bool narrow) {
  if (narrow) {
    if (const auto* b = e.as<Expr::Binary>(); b && is_narrow_binop(b->op)) {
      return int_width_message();
    }
    if (const auto* u = e.as<Expr::Unary>(); u && u->op == UnaryOp::BitNot) {
      return int_width_message();
    }
  }
  return entered_children(e, [&](const Expr& child) { return check_int_width_expr(child, narrow); });
}

// Recurses by itself instead of using walk_block because it must see statements, not just
// expressions: loops over arrays and augmented assignments have no expression node that would show
// them.
Reason check_int_width_stmt(const Stmt& stmt, const NameSet& arrays, bool narrow) {
  auto expr = [&](const Expr& e) { return check_int_width_expr(e, narrow); };
  if (const auto* f = stmt.as<Stmt::For>()) {
    // Refused whatever `narrow` says, and ahead of the loop's other parts, so this reason wins.
    // Only a bare array name matches: `for x in a` is refused, `for i in range(n)` goes on to the
    // expression rule.
    if (const auto* n = f->iter.as<Expr::Name>(); n && arrays.contains(n->id)) {
      return reason_text(wasm_msg::kArrayIteration, n->id);
    }
    // The loop's own parts, then its blocks with the same additions.
    if (auto r = expr(f->target)) return r;
    if (auto r = expr(f->iter)) return r;
    if (auto r = check_int_width_stmts(f->body, arrays, narrow)) return r;
    if (f->orelse) return check_int_width_stmts(*f->orelse, arrays, narrow);
    return std::nullopt;
  }
  // `a <<= 1` holds no Binary node, so the expression rule would miss it. Other augmented
  // assignments fall through to the switch, which checks their expressions.
  if (const auto* aug = stmt.as<Stmt::AugAssign>(); aug && narrow && is_narrow_augop(aug->op)) {
    return int_width_message();
  }
  // Compound statements: their expressions go through the expression rule
  // and their nested statements through this rule again.
  switch (stmt.tag()) {
    case Stmt::Tag::If: {
      const auto& k = *stmt.as<Stmt::If>();
      if (auto r = expr(k.test)) return r;
      if (auto r = check_int_width_stmts(k.body, arrays, narrow)) return r;
      for (const ElifClause& elif : k.elifs) {
        if (auto r = expr(elif.test)) return r;
        if (auto r = check_int_width_stmts(elif.body, arrays, narrow)) return r;
      }
      if (k.orelse) return check_int_width_stmts(*k.orelse, arrays, narrow);
      return std::nullopt;
    }
    case Stmt::Tag::While: {
      const auto& k = *stmt.as<Stmt::While>();
      if (auto r = expr(k.test)) return r;
      if (auto r = check_int_width_stmts(k.body, arrays, narrow)) return r;
      if (k.orelse) return check_int_width_stmts(*k.orelse, arrays, narrow);
      return std::nullopt;
    }
    // Handler types are passed over here, in agreement with is_walked.
    case Stmt::Tag::Try: {
      const auto& k = *stmt.as<Stmt::Try>();
      if (auto r = check_int_width_stmts(k.body, arrays, narrow)) return r;
      for (const ExceptHandler& h : k.handlers) {
        if (auto r = check_int_width_stmts(h.body, arrays, narrow)) return r;
      }
      if (k.orelse) {
        if (auto r = check_int_width_stmts(*k.orelse, arrays, narrow)) return r;
      }
      if (k.finalbody) return check_int_width_stmts(*k.finalbody, arrays, narrow);
      return std::nullopt;
    }
    case Stmt::Tag::With: {
      const auto& k = *stmt.as<Stmt::With>();
      for (const WithItem& item : k.items) {
        if (auto r = expr(item.context)) return r;
        if (item.target) {
          if (auto r = expr(*item.target)) return r;
        }
      }
      return check_int_width_stmts(k.body, arrays, narrow);
    }
    // Patterns are not checked, only the subject, the guards and the case bodies.
    case Stmt::Tag::Match: {
      const auto& k = *stmt.as<Stmt::Match>();
      if (auto r = expr(k.subject)) return r;
      for (const MatchCase& c : k.cases) {
        if (c.guard) {
          if (auto r = expr(*c.guard)) return r;
        }
        if (auto r = check_int_width_stmts(c.body, arrays, narrow)) return r;
      }
      return std::nullopt;
    }
    case Stmt::Tag::ExprStmt:
    case Stmt::Tag::Assign:
    case Stmt::Tag::AugAssign:
    case Stmt::Tag::FuncDef:
    case Stmt::Tag::ClassDef:
    case Stmt::Tag::Return:
    case Stmt::Tag::For:
    case Stmt::Tag::Break:
    case Stmt::Tag::Continue:
    case Stmt::Tag::Pass:
    case Stmt::Tag::Import:
    case Stmt::Tag::ImportSideEffect:
    case Stmt::Tag::ImportFrom:
    case Stmt::Tag::Raise:
    case Stmt::Tag::Assert:
    case Stmt::Tag::Global:
    case Stmt::Tag::Nonlocal:
    case Stmt::Tag::Del:
    case Stmt::Tag::AnnAssign:
      // Simple statements: their expressions, as the shared walk visits them.
      return walk_statement(stmt, expr);
  }
  // The switch has no default, so a compiler can warn when a statement kind is added without a
  // case.
  unreachable_kind();
}

// Stops at the first reason in source order; an empty block gives none.
Reason check_int_width_stmts(const Block& body, const NameSet& arrays, bool narrow) {
  for (const Stmt& s : body) {
    if (auto r = check_int_width_stmt(s, arrays, narrow)) return r;
  }
  return std::nullopt;
}

// The accepted form is a 2-D name, `.shape` and a literal 0 or 1. With `m` in two_d, `m.shape[1]`
// passes, `m.shape` alone gives kBareShape, `m.shape[2]` gives kShapeIndex, and `v.shape[0]` with
// `v` not in the set gives kShapeBase.
Reason check_shape_expr(const Expr& e, const NameSet& two_d) {
  using namespace wasm_msg;
  // An indexed `.shape` does not reach this test, because the subscript branch below settles it
  // without descending into the attribute.
  if (is_shape_attribute(e)) return kBareShape;
  if (const auto* sub = e.as<Expr::Subscript>()) {
    if (!is_shape_attribute(*sub->value)) {
      // A tuple index is accepted only directly on a 2-D name. Its elements are then checked one
      // by one, since they may use `.shape` themselves.
      if (const auto* tuple = sub->index->as<Expr::Tuple>()) {
        const auto* object = sub->value->as<Expr::Name>();
        if (!object || !two_d.contains(object->id)) return kTupleIndex;
        for (const Expr& el : tuple->elements) {
          if (auto r = check_shape_expr(el, two_d)) return r;
        }
        return std::nullopt;
      }
      if (auto r = check_shape_expr(*sub->value, two_d)) return r;
      return check_shape_expr(*sub->index, two_d);
    }
    // The dereference relies on is_shape_attribute having held for this value just above.
    const Expr& base = *sub->value->as<Expr::Attribute>()->value;
    const auto* base_name = base.as<Expr::Name>();
    const std::string b = base_name ? base_name->id.str() : std::string();
    if (!two_d.contains(b)) return reason_text(kShapeBase, b);
    const auto* lit = sub->index->as<Expr::IntLiteral>();
    // Only a literal can be proved to be in range here, so `m.shape[i]` is refused whatever `i`
    // would hold.
    if (lit && (lit->value == 0 || lit->value == 1)) return std::nullopt;
    return reason_text(kShapeIndex, b);
  }
  return entered_children(e, [&](const Expr& child) { return check_shape_expr(child, two_d); });
}

Reason check_shape_rules(const Block& body, const NameSet& two_d) {
  return walk_block(body, [&](const Expr& e) { return check_shape_expr(e, two_d); });
}

}  // namespace norva::wasm
