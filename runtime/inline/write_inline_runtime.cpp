// Writes the inlined run-time text for the whole helper contract to the file
// named by its argument, so the run-time's node tests can run against what
// `norva run` puts into a module instead of against the package.
#include <fmt/core.h>

#include "base/fs.h"
#include "runtime/inline_runtime.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: norva_write_inline_runtime OUTPUT\n");
    return 2;
  }
  norva::HelperSet all;
  for (const norva::RuntimeSymbol& s : norva::EMITTABLE_RUNTIME_SYMBOLS) all.emplace(s.name);
  if (const norva::Status written = norva::write_file(argv[1], norva::inline_runtime(all)); !written.ok()) {
    fmt::print(stderr, "Error: {}\n", written.error().message());
    return 1;
  }
  return 0;
}
