#include "cli/commands/commands.h"

namespace norva::cli {

Status lint_command(const LintArgs& /*args*/, const Context& /*ctx*/) { return not_built("lint"); }

}  // namespace norva::cli
