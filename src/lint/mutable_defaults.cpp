// W006: a list, dict or set display as a parameter's default is built once,
// when the `def` runs, and then shared by every call that leaves the
// argument out, so a call that changes it changes it for the next one.

#include <fmt/format.h>

#include <vector>

#include "lint/messages.h"
#include "lint/rules.h"

namespace norva::lint {
namespace {

bool is_mutable_display(const Expr& e) { return e.is<Expr::List>() || e.is<Expr::Dict>() || e.is<Expr::Set>(); }

}  // namespace

// Only definitions reached through function and class bodies are examined;
// a `def` inside an `if`, loop, `try` or `with` is left alone.
void mutable_defaults(const Block& statements, std::vector<LintWarning>& out) {
  for (const Stmt& stmt : statements) {
    if (const auto* f = stmt.as<Stmt::FuncDef>()) {
      for (const Param& p : f->params) {
        if (p.default_ && is_mutable_display(*p.default_)) {
          out.push_back({fmt::format(msg::kMutableDefault, p.name), msg::kMutableDefaultCode, p.span.start, p.span.end});
        }
      }
      mutable_defaults(f->body, out);
    } else if (const auto* c = stmt.as<Stmt::ClassDef>()) {
      mutable_defaults(c->body, out);
    }
  }
}

}  // namespace norva::lint
