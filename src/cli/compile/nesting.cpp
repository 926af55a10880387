/*
 * Turns a nesting overflow recorded during lowering into an error whose message is the rendered
 * diagnostic.
 */
#include "cli/compile/nesting.h"

#include <fmt/format.h>

#include "diagnostics/diagnostic.h"
#include "cli/compile/messages.h"
#include "codegen_js/emitter.h"

namespace norva::cli {

Status check_nesting_overflow(std::string_view text, std::string_view display_name) {
  const auto offset = take_nesting_overflow();
  if (!offset) return {};
  Diagnostic d;
  d.message = fmt::format(compile_msg::kNesting, kMaxExprNesting);
  d.notes.emplace_back(compile_msg::kNestingNote);
  // Start and end are the same offset: the report marks a point, not a range.
  d.start = *offset;
  d.end = *offset;
  d.severity = Severity::Error;
  return Error(render_diagnostics(text, display_name, {d}, diagnostic_colour()));
}

}  // namespace norva::cli
