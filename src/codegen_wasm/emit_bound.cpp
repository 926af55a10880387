// Which locals a body may read before binding them. CPython raises
// UnboundLocalError there while a WebAssembly local already holds 0, so
// each such local gets a flag that its bindings set and its reads test.
// Reads that follow a binding on every path need no flag.
#include "codegen_wasm/emit_walk.h"
#include <algorithm>

#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

namespace {

// What is known at one program point: `bound` holds the names bound on every live path that
// reaches it.
struct Flow {
  std::set<std::string> bound;
  bool dead = false;  // no path reaches this point
};

// Joins two paths. A dead side puts no limit on the other, which comes back unchanged; two live
// sides keep only what both bind, so {x, y} and {x} give {x}.
Flow meet(const Flow& a, const Flow& b) {
  if (a.dead) return b;
  if (b.dead) return a;
  Flow out;
  for (const std::string& n : a.bound) {
    if (b.bound.contains(n)) out.bound.insert(n);
  }
  return out;
}

// Any test other than a literal gives false, the cautious answer: the loop is then assumed able to
// end by its test.
bool is_constant_true(const Expr& e) {
  if (const auto* b_boolliteral = e.as<Expr::BoolLiteral>()) return b_boolliteral->value;
  if (const auto* i_intliteral = e.as<Expr::IntLiteral>()) return i_intliteral->value != 0;
  return false;
}

class Analysis {
 public:
  // Only grows during the walk: one early read marks the name, even if later reads follow a
  // binding.
  std::set<std::string> maybe_unbound;

  void reads(const Expr& e, const Flow& f) {
    if (f.dead) return;
    if (const auto* n_name = e.as<Expr::Name>()) {
      if (!f.bound.contains(n_name->id)) maybe_unbound.insert(n_name->id);
      return;
    }
    if (e.is<Expr::Lambda>()) return;  // a lifted lambda reads its own copies
    for_each_lowered_child(e, [&](const Expr& c) { reads(c, f); });
  }

  void block(const Block& b, Flow& f) {
    for (const Stmt& s : b) stmt(s, f);
  }

  void stmt(const Stmt& s, Flow& f) {
    if (const auto* k_exprstmt = s.as<Stmt::ExprStmt>()) {
      reads(k_exprstmt->value, f);
    } else if (const auto* k_assign = s.as<Stmt::Assign>()) {
      // The value is read before the targets are bound, so a first `x = x + 1` marks x.
      reads(k_assign->value, f);
      for (const Expr& t : k_assign->targets) bind_target(t, f);
    } else if (const auto* k_augassign = s.as<Stmt::AugAssign>()) {
      reads(k_augassign->target, f);
      reads(k_augassign->value, f);
      bind_target(k_augassign->target, f);
    } else if (const auto* k_annassign = s.as<Stmt::AnnAssign>()) {
      // A bare `x: int` binds nothing.
      if (k_annassign->value) {
        reads(*k_annassign->value, f);
        bind_target(k_annassign->target, f);
      }
    } else if (const auto* k_return = s.as<Stmt::Return>()) {
      if (k_return->value) reads(*k_return->value, f);
      f.dead = true;
    } else if (const auto* k_raise = s.as<Stmt::Raise>()) {
      if (k_raise->exc) reads(*k_raise->exc, f);
      f.dead = true;
    } else if (const auto* k_assert = s.as<Stmt::Assert>()) {
      reads(k_assert->test, f);
    } else if (const auto* k_if = s.as<Stmt::If>()) {
      reads(k_if->test, f);
      // Each branch works on its own copy of the flow. Without an else, `last` is the plain
      // fall-through, so `if c: x = 1` leaves x unbound afterwards; with `else: return` that side
      // is dead and x stays bound.
      Flow out = f;
      block(k_if->body, out);
      for (const ElifClause& c : k_if->elifs) {
        reads(c.test, f);
        Flow branch = f;
        block(c.body, branch);
        out = meet(out, branch);
      }
      Flow last = f;
      if (k_if->orelse) block(*k_if->orelse, last);
      f = meet(out, last);
    } else if (const auto* k_while = s.as<Stmt::While>()) {
      reads(k_while->test, f);
      loop(k_while->body, k_while->orelse ? &*k_while->orelse : nullptr, is_constant_true(k_while->test), f, nullptr);
    } else if (const auto* k_for = s.as<Stmt::For>()) {
      reads(k_for->iter, f);
      loop(k_for->body, k_for->orelse ? &*k_for->orelse : nullptr, false, f, &k_for->target);
    } else if (const auto* k_try = s.as<Stmt::Try>()) {
      Flow body = f;
      block(k_try->body, body);
      Flow out = body;
      for (const ExceptHandler& h : k_try->handlers) {
        Flow handler = f;  // the body may have stopped anywhere
        block(h.body, handler);
        out = meet(out, handler);
      }
      f = out;
    } else if (s.is<Stmt::Break>()) {
      // The flow must be saved before it is marked dead, since it is one of the loop's exits.
      if (!breaks_.empty() && !f.dead) breaks_.back().push_back(f);
      f.dead = true;
    } else if (s.is<Stmt::Continue>()) {
      f.dead = true;
    }
  }

 private:
  void bind_target(const Expr& t, Flow& f) {
    if (const auto* n_name = t.as<Expr::Name>()) {
      if (!f.dead) f.bound.insert(n_name->id);
      return;
    }
    // A target such as `xs[i]` binds no name; it reads the names inside it.
    reads(t, f);
  }

  // A loop's body may run zero times; leaving it by its test (or after
  // the else body) or by a break.
  void loop(const Block& body, const Block* orelse, bool endless, Flow& f, const Expr* target) {
    breaks_.emplace_back();
    // One pass is enough: nothing removes a name from a flow, so a later iteration starts with at
    // least the names bound on entry.
    Flow inside = f;
    if (target != nullptr) bind_target(*target, inside);
    block(body, inside);
    std::vector<Flow> exits = std::move(breaks_.back());
    // Popped before the else body is walked, because a `break` there leaves the enclosing loop.
    breaks_.pop_back();
    Flow out;
    out.dead = true;
    // With a constant true test only breaks leave the loop; if there are none, `out` stays dead
    // and so does the code after it.
    if (!endless) {
      Flow normal = f;
      if (orelse != nullptr) block(*orelse, normal);
      out = normal;
    }
    for (const Flow& b : exits) out = meet(out, b);
    f = out;
  }

  // One entry per open loop, innermost last.
  std::vector<std::vector<Flow>> breaks_;
};

// Depth, not count: `[[1], [2]]` gives 2, and an empty tuple adds nothing.
std::uint32_t display_depth(const Expr& e) {
  if (e.is<Expr::Lambda>()) return 0;
  std::uint32_t deepest = 0;
  for_each_lowered_child(e, [&](const Expr& c) { deepest = std::max(deepest, display_depth(c)); });
  const bool display = e.is<Expr::List>() || (e.is<Expr::Tuple>() && !e.as<Expr::Tuple>()->elements.empty()) ||
                       e.is<Expr::Dict>();
  return deepest + (display ? 1 : 0);
}

}  // namespace

// Parameters start out bound. Any other name read before a binding is reported, so the result is
// not limited to locals.
std::set<std::string> maybe_unbound_reads(const Block& body, const std::set<std::string>& params) {
  Analysis a;
  Flow f;
  f.bound = params;
  a.block(body, f);
  return std::move(a.maybe_unbound);
}

// Nested blocks add no depth of their own; the deepest single expression decides, and a body
// without displays gives 0.
std::uint32_t display_nesting(const Block& body) {
  std::uint32_t deepest = 0;
  for (const Stmt& s : body) {
    for_each_lowered_part(
        s, [&](const Expr& e) { deepest = std::max(deepest, display_depth(e)); },
        [&](const Block& b) { deepest = std::max(deepest, display_nesting(b)); });
  }
  return deepest;
}

}  // namespace norva::wasm_emit
