#pragma once

// The shape of a command-line definition: static tables of commands and
// their arguments, read by the parser (parser.h) and the help renderer
// (help.h). The definition of norva itself is in cli/definition.cpp.

#include <span>
#include <string_view>

namespace norva::cli::args {

enum class ArgKind {
  Flag,        // no value; present means true
  Option,      // --name <VALUE>, --name=<VALUE>, -n <VALUE>
  Positional,  // a bare value, in declaration order
};

enum class ValueType {
  Text,      // any text
  Unsigned,  // optional '+', then decimal digits, at most `max_value`
  Choice,    // one of `choices`, compared case-sensitively
};

struct Choice {
  std::string_view name;
  std::string_view help;  // shown only in the long help (--help)
};

struct ArgDef {
  std::string_view id = {};     // identifier the conversion reads it by
  ArgKind kind = ArgKind::Flag;
  std::string_view long_name = {};   // without "--"; empty for positionals
  char short_name = 0;          // 0: none
  std::string_view value_name = {};  // OUTPUT, FILE, ...
  bool required = false;
  std::string_view help = {};
  ValueType type = ValueType::Text;
  std::span<const Choice> choices = {};
  std::string_view default_value = {};  // applied when absent; empty: none
  unsigned long long max_value = 0;     // for Unsigned
  bool global = false;  // accepted in every subcommand, stored with its owner
};

struct CommandDef {
  std::string_view name = {};
  std::string_view about = {};
  std::span<const ArgDef> args = {};
  std::span<const CommandDef> subcommands = {};
  // Set on commands with subcommands: one must be given. With nothing at
  // all after the command its help is shown as an error.
  bool subcommand_required = false;
  std::string_view version = {};  // non-empty: -V/--version is offered here
};

}  // namespace norva::cli::args
