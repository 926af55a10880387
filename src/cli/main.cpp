#include <cstdio>
#include <cstring>

#include "base/version.h"

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
    std::printf("norva %s\n", norva::kVersion);
    return 0;
  }
  std::fprintf(stderr, "Error: the norva command line is not built yet\n");
  return 1;
}
