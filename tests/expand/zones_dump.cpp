// Prints the line zones of each file named on the command line, for the
// cross-check against CPython's tokenizer: one line per file, the file's
// path, a tab, and two characters per line start ("C " code, "T" or "S"
// with the quote of an open triple- or single-quoted string).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "expand/zones.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string out = argv[i];
    out += '\t';
    for (const norva::LineZone& z : norva::line_zones(buffer.str())) {
      if (z.state == norva::kZoneCode) {
        out += "C ";
      } else {
        out += z.state == norva::kZoneTriple ? 'T' : 'S';
        out += z.quote;
      }
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  return 0;
}
