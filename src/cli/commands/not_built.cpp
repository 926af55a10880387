/*
 * Formats the shared not-built message with the given command's name.
 */
#include "cli/commands/commands.h"
#include "cli/messages.h"

namespace norva::cli {

Error not_built(std::string_view command) { return make_error(msg::kNotBuilt, command); }

}  // namespace norva::cli
