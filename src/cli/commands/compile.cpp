#include "cli/commands/commands.h"

namespace norva::cli {

Status compile_command(const CompileArgs& /*args*/, const Context& /*ctx*/) {
  return not_built("compile");
}

}  // namespace norva::cli
