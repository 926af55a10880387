#include "cli/commands/commands.h"

namespace norva::cli {

Status bundle_command(const BundleArgs& /*args*/, const Context& /*ctx*/) { return not_built("bundle"); }

}  // namespace norva::cli
