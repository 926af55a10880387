// W003 and W005: findings about one statement list as a whole. Both rules
// share the walk, which enters the bodies of definitions and of the
// compound statements, but not the cases of a `match`.

#include <vector>

#include "lint/messages.h"
#include "lint/rules.h"

namespace norva::lint {
namespace {

template <class Rule>
void walk_blocks(const Block& block, Rule& rule);

template <class Rule>
void walk_nested(const Stmt& stmt, Rule& rule) {
  if (const auto* f = stmt.as<Stmt::FuncDef>()) {
    walk_blocks(f->body, rule);
  } else if (const auto* c = stmt.as<Stmt::ClassDef>()) {
    walk_blocks(c->body, rule);
  } else if (const auto* i = stmt.as<Stmt::If>()) {
    walk_blocks(i->body, rule);
    for (const ElifClause& e : i->elifs) walk_blocks(e.body, rule);
    if (i->orelse) walk_blocks(*i->orelse, rule);
  } else if (const auto* w = stmt.as<Stmt::While>()) {
    walk_blocks(w->body, rule);
    if (w->orelse) walk_blocks(*w->orelse, rule);
  } else if (const auto* l = stmt.as<Stmt::For>()) {
    walk_blocks(l->body, rule);
    if (l->orelse) walk_blocks(*l->orelse, rule);
  } else if (const auto* t = stmt.as<Stmt::Try>()) {
    walk_blocks(t->body, rule);
    for (const ExceptHandler& h : t->handlers) walk_blocks(h.body, rule);
    if (t->orelse) walk_blocks(*t->orelse, rule);
    if (t->finalbody) walk_blocks(*t->finalbody, rule);
  } else if (const auto* wi = stmt.as<Stmt::With>()) {
    walk_blocks(wi->body, rule);
  }
}

// The list itself first, then the lists nested in each statement in order.
template <class Rule>
void walk_blocks(const Block& block, Rule& rule) {
  rule(block);
  for (const Stmt& stmt : block) walk_nested(stmt, rule);
}

bool is_jump(const Stmt& stmt) {
  return stmt.is<Stmt::Return>() || stmt.is<Stmt::Break>() || stmt.is<Stmt::Continue>();
}

}  // namespace

void unreachable_code(const Block& statements, std::vector<LintWarning>& out) {
  auto rule = [&out](const Block& block) {
    // One finding per jump, at the statement right after it: the rest of
    // the list is dead for the same reason.
    for (std::size_t i = 0; i + 1 < block.size(); ++i) {
      if (!is_jump(block[i])) continue;
      const Span next = block[i + 1].span;
      out.push_back({msg::kUnreachable, msg::kUnreachableCode, next.start, next.end});
    }
  };
  walk_blocks(statements, rule);
}

void needless_pass(const Block& statements, std::vector<LintWarning>& out) {
  auto rule = [&out](const Block& block) {
    // A lone `pass` is what makes an empty body legal; beside anything else
    // it does nothing.
    if (block.size() < 2) return;
    for (const Stmt& stmt : block) {
      if (stmt.is<Stmt::Pass>()) out.push_back({msg::kNeedlessPass, msg::kNeedlessPassCode, stmt.span.start, stmt.span.end});
    }
  };
  walk_blocks(statements, rule);
}

}  // namespace norva::lint
