// The expression nesting guard. Lowering recurses once per nested
// expression; past 1000 levels the expression is replaced by a throwing
// expression (the output stays valid JavaScript) and the position of the
// first such expression is kept for the compile driver to report.

#include <functional>

#include <fmt/core.h>

#include "codegen_js/lowering.h"

namespace norva {

namespace {

struct NestingRecord {
  std::uint64_t depth = 0;
  bool overflow_recorded = false;
  std::uint64_t overflow_start = 0;
};

thread_local NestingRecord g_nesting;

}  // namespace

std::optional<std::uint64_t> take_nesting_overflow() {
  if (!g_nesting.overflow_recorded) return std::nullopt;
  g_nesting.overflow_recorded = false;
  return g_nesting.overflow_start;
}

void reset_nesting_record() { g_nesting = NestingRecord{}; }

std::uint64_t current_nesting_depth() { return g_nesting.depth; }

}  // namespace norva

namespace norva::js {

void emit_too_deep(Emitter& e, std::uint64_t span_start) {
  if (!g_nesting.overflow_recorded) {
    g_nesting.overflow_recorded = true;
    g_nesting.overflow_start = span_start;
  }
  e.write_flat(fmt::format("(()=>{{throw new RangeError(\"expression nested too deeply (max {} levels)\");}})()",
                           kMaxExprNesting));
}

void emit_nested(Emitter& e, const Expr& expr, const std::function<void()>& write) {
  if (g_nesting.depth + 1 > kMaxExprNesting) {
    emit_too_deep(e, expr.span.start);
    return;
  }
  ++g_nesting.depth;
  write();
  if (g_nesting.depth > 0) --g_nesting.depth;
}

void emit_expr_guarded(Emitter& e, const Expr& expr) {
  if (g_nesting.depth + 1 > kMaxExprNesting) {
    emit_too_deep(e, expr.span.start);
    return;
  }
  ++g_nesting.depth;
  emit_expr(e, expr);
  if (g_nesting.depth > 0) --g_nesting.depth;
}

}  // namespace norva::js
