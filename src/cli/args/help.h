#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/args/spec.h"

namespace norva::cli::args {

// The chain from the root to the command being described.
using CommandPath = std::vector<const CommandDef*>;

// "norva compile [OPTIONS] <FILE>".
std::string render_usage(const CommandPath& path, std::string_view bin_name);

// The help page of the last command of `path`. The long form (--help, the
// help subcommand) adds the texts of enumerated values.
std::string render_help(const CommandPath& path, std::string_view bin_name, bool long_form);

// "--output <OUTPUT>", "-o", "<FILE>": how an argument is named in errors.
std::string display_name(const ArgDef& arg);

}  // namespace norva::cli::args
