// `match` statements: the subject is evaluated once into a constant and the
// cases are tested in order. With a guard anywhere, the cases become
// separate `if` blocks inside a labelled block that a successful case
// leaves with `break`, so a case whose guard fails falls through to the
// next one.

#include <algorithm>

#include <fmt/core.h>

#include "codegen_js/lowering.h"

namespace norva::js {

namespace {

// Captures that no earlier line declared are declared once, before the
// cases, so the names stay readable after the `match` (as in Python) instead
// of living only inside the block of the case that bound them. Until some
// case binds one, a read raises like a read of an unbound name.
std::vector<std::string> predeclare_captures(Emitter& e, const Stmt::Match& match) {
  NameSet captures;
  for (const MatchCase& c : match.cases) collect_pattern_captures(c.pattern, captures);
  std::vector<std::string> names;
  for (const std::string& name : captures) {
    const ScopeFrame& frame = e.innermost();
    if (frame.hoisted_locals.contains(name) || frame.declared_names.contains(name)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    need_runtime(e, "__UNBOUND");
    e.write_line(fmt::format("{}let {} = __UNBOUND;", e.indent == 0 ? "export " : "", escape_js_reserved(name)));
    if (e.indent == 0) note_export(e, name);
    ScopeFrame& frame = e.innermost();
    frame.declared_names.insert(name);
    frame.hoisted_locals.insert(name);
    frame.unbound_locals.insert(name);
  }
  return names;
}

}  // namespace

void emit_match(Emitter& e, const Stmt& /*stmt*/, const Stmt::Match& match) {
  const std::string subject = fmt::format("__match{}", e.temp_counter++);
  e.write_indent();
  e.write(fmt::format("const {} = ", subject));
  emit_expr_guarded(e, match.subject);
  e.write(";\n");
  predeclare_captures(e, match);

  const bool has_guards =
      std::any_of(match.cases.begin(), match.cases.end(), [](const MatchCase& c) { return c.guard.has_value(); });
  const std::string label = fmt::format("{}_done", subject);
  if (has_guards) {
    e.write_line(fmt::format("{}: {{", label));
    ++e.indent;
  }
  for (std::size_t i = 0; i < match.cases.size(); ++i) {
    const MatchCase& c = match.cases[i];
    e.write_indent();
    e.write(i > 0 && !has_guards ? "} else if (" : "if (");
    if (c.pattern.is<Pattern::Wildcard>()) {
      e.write("true");
    } else {
      emit_match_pattern_test(e, c.pattern, subject);
    }
    e.write(") {\n");
    ++e.indent;
    emit_pattern_bindings(e, c, subject);
    if (!has_guards) {
      emit_block(e, c.body);
      --e.indent;
      continue;
    }
    if (c.guard) {
      e.write_indent();
      e.write("if (");
      emit_truthy(e, *c.guard);
      e.write(") {\n");
      ++e.indent;
    }
    emit_block(e, c.body);
    if (i + 1 < match.cases.size()) e.write_line(fmt::format("break {};", label));
    if (c.guard) {
      --e.indent;
      e.write_line("}");
    }
    --e.indent;
    e.write_line("}");
  }
  if (has_guards) {
    --e.indent;
    e.write_line("}");
  } else if (!match.cases.empty()) {
    e.write_line("}");
  }
}

}  // namespace norva::js
