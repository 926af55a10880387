#pragma once

#include <functional>

#include "base/result.h"
#include "cli/command.h"

namespace norva::cli {

// Exit codes of the process.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCommandError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitWorkerFault = 101;

// Name and stack of the thread on which every command runs. The stack is
// large because parsing, checking and lowering recurse over deep trees.
inline constexpr const char* kWorkerName = "norva-compile";
inline constexpr std::size_t kWorkerStackBytes = std::size_t{512} << 20;

// 0 with quiet (it wins), 2 with verbose, 1 otherwise.
unsigned verbosity_of(bool quiet, bool verbose);

// Runs the one command of `cli` and returns the exit code: 0 on success
// (for `norva run`, the status its program asked for with sys.exit),
// 1 after printing "Error: {}" for a failed command, 2 when --watch is
// combined with --emit-cert (refused before anything is read).
int dispatch(const Cli& cli);

// Prints a failed command's error as "Error: {}" (bold red unless NO_COLOR)
// and returns 1; returns 0 for success.
int finish_command(const Status& status);

// Runs `work` on the worker thread and returns its exit code; 101 when the
// thread cannot start or an exception escapes `work`.
int run_on_worker(const std::function<int()>& work);

}  // namespace norva::cli
