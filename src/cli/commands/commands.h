#pragma once

// One function per command, each defined in its own file in this folder
// (check.cpp holds check_command, and so on). dispatch() calls exactly one of
// them on the worker thread and turns an Error into "Error: {}" and exit 1.
//
// To build a command, replace the body of its function in its file; keep
// the signature. A command prints its own output (status lines through the
// printers of base/console.h, diagnostics as rendered text) and returns an
// Error for the final "Error: ..." line. It never ends the process itself.

#include <string_view>

#include "base/result.h"
#include "cli/command.h"
#include "cli/context.h"

namespace norva::cli {

Status compile_command(const CompileArgs& args, const Context& ctx);
// `compile --watch`; dispatch has already refused --emit-cert with it.
Status watch_command(const CompileArgs& args, const Context& ctx);
Status expand_command(const ExpandArgs& args, const Context& ctx);
Status check_command(const CheckArgs& args, const Context& ctx);
Result<int> run_command(const RunArgs& args, const Context& ctx);
Status init_command(const InitArgs& args, const Context& ctx);
// ctx.verbosity is already 2 when test's own -v was given.
Status test_command(const TestArgs& args, const Context& ctx);
Status fmt_command(const FmtArgs& args, const Context& ctx);
Status lint_command(const LintArgs& args, const Context& ctx);
Status bundle_command(const BundleArgs& args, const Context& ctx);
Status cache_status(const Context& ctx);
Status cache_clear(const Context& ctx);

// The error of a command whose implementation has not landed yet:
// "`norva <command>` is not built yet".
Error not_built(std::string_view command);

}  // namespace norva::cli
