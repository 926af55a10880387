#pragma once
// Golden-file comparison for the C++ tests. With NORVA_UPDATE_GOLDEN=1 in
// the environment the expected files are (re)written instead, and the
// result is reviewed with `git diff`.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace norva::testing {

// `relative` is a path under tests/golden/.
inline void expect_golden(const std::string& relative, const std::string& actual) {
  const std::string path = std::string(NORVA_SOURCE_DIR) + "/tests/golden/" + relative;
  const char* update = std::getenv("NORVA_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << actual;
    ASSERT_TRUE(out.good()) << "cannot write " << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden file " << path << " (rerun with NORVA_UPDATE_GOLDEN=1)";
  std::stringstream buffer;
  buffer << in.rdbuf();
  EXPECT_EQ(buffer.str(), actual) << "golden file " << path;
}

}  // namespace norva::testing
