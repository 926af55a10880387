#pragma once

namespace norva {

// What every command receives besides its own arguments.
struct Context {
  // 0 with --quiet (which wins), 2 with --verbose, 1 otherwise. Pass it to
  // print_verbose(), which prints only at 2.
  unsigned verbosity = 1;
  // Whether the process ends when the command returns (not a compile run
  // again and again by watch mode): what it built may be left to the exit.
  bool process_ends_after = false;
};

}  // namespace norva
