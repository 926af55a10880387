// Test helper: the minifier as a filter (standard input to standard
// output), so a test can minify the run-time package's modules one by one
// and run the package's own suites against the minified copies.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "bundle/minify.h"

int main() {
  std::ios::sync_with_stdio(false);
  const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  if (std::cin.bad()) {
    std::fputs("minify_text: cannot read standard input\n", stderr);
    return 1;
  }
  std::cout << norva::bundle::minify_bundle(text);
  std::cout.flush();
  return std::cout ? 0 : 1;
}
