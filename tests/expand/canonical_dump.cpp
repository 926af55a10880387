// Prints the canonical text of one file, or its errors and exit code 1: the
// CPython differential test drives it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "base/thread.h"
#include "expand/canonical.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: canonical_dump FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  int code = 0;
  const norva::Status started = norva::run_thread("canon-dump", std::size_t{512} << 20, [&] {
    const norva::CanonicalResult r = norva::canonicalize(text.str());
    if (const auto* out = std::get_if<std::string>(&r)) {
      std::cout << *out;
    } else {
      std::cerr << norva::debug_string(std::get<std::vector<norva::ParseError>>(r)) << "\n";
      code = 1;
    }
  });
  if (!started.ok()) return 3;
  return code;
}
