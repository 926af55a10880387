#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace norva {

struct ProcessOptions {
  // Capture standard output and standard error (standard input is then
  // /dev/null); otherwise the child shares this process's console.
  bool capture = false;
  // Environment changes for the child: a value sets, nothing unsets.
  std::vector<std::pair<std::string, std::optional<std::string>>> env = {};
  // Working directory of the child; empty: this process's.
  std::string cwd = {};
};

struct ProcessResult {
  bool signaled = false;  // killed by a signal rather than exiting
  int exit_code = 0;      // when !signaled
  int signal = 0;         // when signaled
  std::string out;        // captured standard output
  std::string err;        // captured standard error

  bool success() const { return !signaled && exit_code == 0; }
};

// Starts `program` (a path; no PATH search) with `args` (argv[1...]), waits
// for it and returns how it ended. An Error means it could not be started
// at all (missing file, no permission, ...), told apart from a program that
// ran and exited non-zero or was killed. Captured pipes are drained
// together, so a child writing megabytes to both cannot dead-lock.
Result<ProcessResult> run_process(const std::string& program, const std::vector<std::string>& args,
                                  const ProcessOptions& options = {});

// Looks up a bare program name in the directories of PATH. Entries that are
// empty, "." or relative are skipped; a candidate must be a regular file
// (links followed) with an execute bit. There are no executable extensions
// on this platform. A name with a '/' is returned only when it is absolute
// and names such a file.
std::optional<std::string> search_path(const std::string& name);

// Locates an outside program (node, wasm-opt). When the environment
// variable `variable` (may be null) holds a non-empty UTF-8 value, that
// value decides alone: a bare name is searched on PATH, an absolute path is
// taken when it names an executable regular file, anything else finds
// nothing. Otherwise `name` is searched on PATH. Read afresh on every call.
std::optional<std::string> find_tool(const std::string& name, const char* variable);

// Same rules as search_path, with PATH given explicitly (for callers that already read it).
std::optional<std::string> search_path_in(const std::string& name, const std::optional<std::string>& path);

}  // namespace norva
