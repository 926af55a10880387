#include "cli/commands/commands.h"

namespace norva::cli {

Status watch_command(const CompileArgs& /*args*/, const Context& /*ctx*/) {
  return not_built("compile --watch");
}

}  // namespace norva::cli
