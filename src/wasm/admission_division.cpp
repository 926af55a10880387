// Division inside a try that catches ZeroDivisionError: the WebAssembly code
// traps or yields an infinity where the handler would have run.

#include <deque>
#include <unordered_map>

#include "wasm/admission_messages.h"
#include "wasm/admission_rules.h"
#include "wasm/admission_tables.h"
#include "wasm/admission_walkers.h"

namespace norva::wasm {

namespace {

bool is_dividing_binop(BinOp op) {
  return op == BinOp::Div || op == BinOp::FloorDiv || op == BinOp::Mod || op == BinOp::Pow;
}

bool is_dividing_augop(AugOp op) {
  return op == AugOp::Div || op == AugOp::FloorDiv || op == AugOp::Mod || op == AugOp::Pow;
}

// The kinds the division search enters: those the other searches enter,
// and slices and set displays besides.
bool is_searched(const Expr& e) { return is_entered(e) || e.is<Expr::Slice>() || e.is<Expr::Set>(); }

// The parts of a statement the division search looks at: values, tests,
// iterables and raise operands, not targets of for/del/with, with items,
// match subjects and guards, handler types, assert messages, annotations,
// nor anything of a def or class.
bool is_searched_part(ExprPart part) {
  switch (part) {
    case ExprPart::Value:
    case ExprPart::RaiseOperand:
      return true;
    default:
      return false;
  }
}

// Whether a statement holds a dividing augmented assignment anywhere the
// division search looks.
bool has_dividing_augassign(const Stmt& stmt) {
  if (const auto* aug = stmt.as<Stmt::AugAssign>()) return is_dividing_augop(aug->op);
  bool found = false;
  for_each_stmt_child(
      stmt, [](const Expr&, ExprPart) {},
      [&](const Block& b, BlockPart part) {
        if (part != BlockPart::Nested) return;
        for (const Stmt& s : b) found = found || has_dividing_augassign(s);
      });
  return found;
}

// Divides directly (without the help of any function), and the plain names
// called where the division search looks.
bool expr_divides_directly(const Expr& e, NameList& callees) {
  if (!is_searched(e)) return false;
  if (const auto* b = e.as<Expr::Binary>(); b && is_dividing_binop(b->op)) return true;
  if (const auto* c = e.as<Expr::Call>()) {
    if (const auto* n = c->func->as<Expr::Name>()) {
      if (n->id == "divmod") return true;
      callees.push_back(n->id);
    }
  }
  bool found = false;
  for_each_child_expr(e, [&](const Expr& child) {
    found = found || expr_divides_directly(child, callees);
  });
  return found;
}

}  // namespace

bool expr_divides(const Expr& e, const NameSet& dividing) {
  if (!is_searched(e)) return false;
  if (const auto* b = e.as<Expr::Binary>(); b && is_dividing_binop(b->op)) return true;
  if (const auto* c = e.as<Expr::Call>()) {
    if (const auto* n = c->func->as<Expr::Name>()) {
      if (n->id == "divmod" || dividing.contains(n->id)) return true;
    }
  }
  bool found = false;
  for_each_child_expr(e, [&](const Expr& child) { found = found || expr_divides(child, dividing); });
  return found;
}

bool stmt_divides(const Stmt& s, const NameSet& dividing) {
  if (has_dividing_augassign(s)) return true;
  auto divides = [&](const Expr& e) { return expr_divides(e, dividing); };
  return first_in_statement<bool>(s, is_searched_part, divides);
}

Reason check_division_in_try(const Block& body, const NameSet& dividing) {
  for (const Stmt& stmt : body) {
    if (const auto* t = stmt.as<Stmt::Try>()) {
      bool catches = false;
      for (const ExceptHandler& h : t->handlers) {
        if (!h.type || catches_zero_division(*h.type)) {
          catches = true;
          break;
        }
      }
      if (catches) {
        for (const Stmt& s : t->body) {
          if (stmt_divides(s, dividing)) return std::string(wasm_msg::kDivisionInTry);
        }
      }
      if (auto r = check_division_in_try(t->body, dividing)) return r;
      for (const ExceptHandler& h : t->handlers) {
        if (auto r = check_division_in_try(h.body, dividing)) return r;
      }
      if (t->orelse) {
        if (auto r = check_division_in_try(*t->orelse, dividing)) return r;
      }
      if (t->finalbody) {
        if (auto r = check_division_in_try(*t->finalbody, dividing)) return r;
      }
    } else if (const auto* k = stmt.as<Stmt::If>()) {
      if (auto r = check_division_in_try(k->body, dividing)) return r;
      for (const ElifClause& elif : k->elifs) {
        if (auto r = check_division_in_try(elif.body, dividing)) return r;
      }
      if (k->orelse) {
        if (auto r = check_division_in_try(*k->orelse, dividing)) return r;
      }
    } else if (const auto* w = stmt.as<Stmt::While>()) {
      if (auto r = check_division_in_try(w->body, dividing)) return r;
      if (w->orelse) {
        if (auto r = check_division_in_try(*w->orelse, dividing)) return r;
      }
    } else if (const auto* f = stmt.as<Stmt::For>()) {
      if (auto r = check_division_in_try(f->body, dividing)) return r;
      if (f->orelse) {
        if (auto r = check_division_in_try(*f->orelse, dividing)) return r;
      }
    } else if (const auto* wi = stmt.as<Stmt::With>()) {
      if (auto r = check_division_in_try(wi->body, dividing)) return r;
    } else if (const auto* m = stmt.as<Stmt::Match>()) {
      for (const MatchCase& c : m->cases) {
        if (auto r = check_division_in_try(c.body, dividing)) return r;
      }
    }
  }
  return std::nullopt;
}

NameSet dividing_functions(const Block& module) {
  // The fixed point of "divides directly, or calls by name a function in
  // the set", reached from the direct dividers along the reverse call edges
  // (the set does not depend on the order members are found in).
  NameSet set;
  std::unordered_map<std::string, std::vector<std::string>> callers;  // callee -> functions
  std::deque<std::string> queue;
  for (const ModuleFunction& fn : module_functions(module)) {
    NameList callees;
    bool direct = false;
    for (const Stmt& s : *fn.body) {
      if (has_dividing_augassign(s)) direct = true;
      auto divides = [&](const Expr& e) { return expr_divides_directly(e, callees); };
      if (first_in_statement<bool>(s, is_searched_part, divides)) {
        direct = true;
      }
    }
    if (direct) {
      if (!set.contains(*fn.name)) {
        set.insert(*fn.name);
        queue.push_back(*fn.name);
      }
    }
    for (std::string& c : callees) callers[std::move(c)].push_back(*fn.name);
  }
  while (!queue.empty()) {
    const std::string done = std::move(queue.front());
    queue.pop_front();
    auto it = callers.find(done);
    if (it == callers.end()) continue;
    for (const std::string& caller : it->second) {
      if (!set.contains(caller)) {
        set.insert(caller);
        queue.push_back(caller);
      }
    }
  }
  return set;
}

}  // namespace norva::wasm
