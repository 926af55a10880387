#pragma once

#include "base/result.h"
#include "cli/args/parser.h"
#include "cli/command.h"

namespace norva::cli {

// Turns the parser's matches into the command value. Fails (with the text
// of a usage error) only when the definition and this conversion disagree,
// which the parser's own checks otherwise rule out.
Result<Cli> to_cli(const args::Matches& root);

}  // namespace norva::cli
