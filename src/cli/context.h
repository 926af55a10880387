#pragma once

namespace norva {

// What every command receives besides its own arguments.
struct Context {
  // 0 with --quiet (which wins), 2 with --verbose, 1 otherwise. Pass it to
  // print_verbose(), which prints only at 2.
  unsigned verbosity = 1;
};

}  // namespace norva
