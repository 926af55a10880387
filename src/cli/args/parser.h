#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/args/spec.h"

namespace norva::cli::args {

// What the parser found for one command (and, nested, its subcommand).
class Matches {
 public:
  explicit Matches(const CommandDef& def) : def_(&def) {}

  const CommandDef& def() const { return *def_; }

  // Value of a flag declared on this command; nothing when the command
  // declares no flag of that identifier.
  std::optional<bool> flag(std::string_view id) const;
  // Value of an option or positional (with its default applied); nothing
  // when it was not given and has no default.
  std::optional<std::string> value(std::string_view id) const;

  const Matches* subcommand() const { return sub_.get(); }

 private:
  friend class Parser;
  const CommandDef* def_;
  std::set<std::string, std::less<>> flags_;
  std::map<std::string, std::string, std::less<>> values_;
  std::unique_ptr<Matches> sub_;
};

// Text the parser prints instead of handing back matches: help, version or
// a usage error, with the stream and the process exit code that go with it.
struct Report {
  std::string text;
  bool to_stdout = false;
  int exit_code = 2;
};

using ParseResult = std::variant<Matches, Report>;

// Parses `args` (without the program path) against `root`. `bin_name` is
// the program's file name, used in usage lines.
ParseResult parse_args(const CommandDef& root, std::string_view bin_name,
                       const std::vector<std::string>& args);

// A usage error of `root` formatted like the parser's own ones
// ("error: ...", the usage line, the hint to try --help).
Report usage_error(const CommandDef& root, std::string_view bin_name, std::string_view message);

// Reads an Unsigned value: optional '+', then one or more decimal digits,
// no larger than `max`. On failure returns the reason text.
std::variant<unsigned long long, std::string> parse_unsigned(std::string_view text,
                                                             unsigned long long max);

}  // namespace norva::cli::args
