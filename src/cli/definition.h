#pragma once

#include "cli/args/spec.h"

namespace norva::cli {

// The whole vocabulary of the norva command line: the root command with its
// global flags, and every subcommand with its arguments and help texts.
const args::CommandDef& build_cli();

// The largest --indent the formatter accepts: it repeats the indent unit
// that many times per level, so an unbounded value could exhaust memory.
inline constexpr unsigned long long kMaxIndent = 64;

}  // namespace norva::cli
