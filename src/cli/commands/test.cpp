#include "cli/commands/commands.h"

namespace norva::cli {

Status test_command(const TestArgs& /*args*/, const Context& /*ctx*/) { return not_built("test"); }

}  // namespace norva::cli
