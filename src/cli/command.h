#pragma once

// The parsed command line as one value. The argument parser fills it; the
// worker thread's dispatcher consumes it. Text fields hold the arguments
// exactly as typed; an optional field is empty when its option was absent.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "base/expand_mode.h"

namespace norva {

struct CompileArgs {
  std::string file;
  std::optional<std::string> output;
  bool stdout = false;
  bool sourcemap = false;
  bool no_sources_content = false;
  bool timings = false;
  bool dts = false;
  bool no_dts = false;
  std::optional<std::string> target;  // any text; `compile` validates it
  bool watch = false;
  std::optional<ExpandMode> expand;  // absent: norva.toml decides
  bool emit_cert = false;
  bool react_refresh = false;
  bool force = false;
};

struct ExpandArgs {
  std::string file;
  std::optional<std::string> output;
  bool verify = false;
  bool force = false;
};

struct CheckArgs {
  std::string file;
  bool syntax_only = false;
};

struct RunArgs {
  std::string file;
  bool explain = false;
};

struct InitArgs {
  std::optional<std::string> name;
};

struct TestArgs {
  std::optional<std::string> path;
  bool verbose = false;  // test's own -v/--verbose
};

struct FmtArgs {
  std::optional<std::string> path;
  bool check = false;
  std::size_t indent = 4;
};

struct LintArgs {
  std::optional<std::string> path;
};

struct BundleArgs {
  std::string entry;
  std::optional<std::string> output;
  bool minify = false;
  bool sourcemap = false;
  bool no_sources_content = false;
};

enum class CacheAction { Status = 0, Clear = 1 };

struct CacheArgs {
  CacheAction action = CacheAction::Status;
};

// One alternative per subcommand, in the order the help lists them.
using Command = std::variant<CompileArgs, ExpandArgs, CheckArgs, RunArgs, InitArgs, TestArgs,
                             FmtArgs, LintArgs, BundleArgs, CacheArgs>;

struct Cli {
  Command command;
  bool quiet = false;
  bool verbose = false;
};

}  // namespace norva
