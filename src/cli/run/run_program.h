#pragma once
// The part of `norva run` after compilation: a private working directory
// holding the program and the run-time package, Node.js started on it, the
// crash explained when asked, and the directory removed on every path.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/temp_dir.h"

namespace norva::cli {

// A working directory "norva-<kind>-XXXXXX" in the system temporary
// directory, removed with its contents when the handle goes away.
Result<TempDir> create_temp_dir(std::string_view kind);

// Writes the files of norva-runtime below <dir>/node_modules/norva-runtime,
// leaving a file alone when its bytes are already right. Stops at the first
// failure, with its error.
Status install_runtime_package(const std::string& dir);

// Makes norva-runtime available to a program in the fresh directory `dir`:
// <dir>/node_modules/norva-runtime links to the user's cached copy
// (cli/run/runtime_cache.h), or, when the cache cannot be used, holds the
// files written as install_runtime_package does.
Status provide_runtime_package(const std::string& dir);

// Whether the module `js` may load norva-runtime: it names the package in a
// quoted specifier ("norva-runtime", "norva-runtime/stdlib/math"), or it
// loads a module whose name is only known when it runs (`import(...)`,
// `require`). A module whose helpers are all inlined does neither, and its
// run goes without the package: no cache to check, nothing to link.
bool may_load_runtime_package(std::string_view js);

// A compiled module ready to run.
struct CompiledProgram {
  std::string js;                         // the module with its helpers inlined
  std::optional<std::string> source_map;  // with --explain, when one was made
};

// Runs `program` as norva_<stem>.mjs under Node.js (found through
// NORVA_NODE, then PATH). `file_name` is the source's last path component,
// `shown_path` the path as typed. With `explain`, the output is captured,
// printed after the child ends, and a crash is explained. A non-zero exit
// of the child gives "Node.js execution failed", unless the program asked
// for its status (an uncaught SystemExit): that status is the result, and
// the program has said all there is to say.
Result<int> run_compiled_program(CompiledProgram program, std::string_view file_name, std::string_view stem,
                            std::string_view shown_path, bool explain, unsigned verbosity);

// Imported by a program that `run` or `test` starts (written beside it by
// write_uncaught_report_module): an uncaught exception ends the program as
// Python ends it, with the exception's line after those it was raised from
// and status 1, never with the host's echo of the generated line that threw.
inline constexpr std::string_view kUncaughtReportModule = "norva-uncaught.mjs";
Status write_uncaught_report_module(const std::string& dir);

// The argument that names `path` to node: a relative path starting with
// "-" gets "./" before it, so node never reads it as an option.
std::string node_path_argument(std::string_view path);

}  // namespace norva::cli
