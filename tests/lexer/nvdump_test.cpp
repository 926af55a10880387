// The nvdump developer tool: `nvdump tokens FILE`.
#include <gtest/gtest.h>

#include "python_oracle.h"

namespace norva {
namespace {

// Runs nvdump through the shell; returns stdout and the exit status.
std::pair<std::string, int> run_nvdump(const std::string& args) {
  // The tool's stderr is dropped, so the output compared below is stdout alone. args reaches the
  // shell unchanged; callers quote their paths.
  const std::string command = std::string(NORVA_BINARY_DIR "/nvdump ") + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int status = pclose(pipe);
  // A tool killed by a signal gives -1, which matches no status expected here.
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(Nvdump, TokensPrintsDebugFormsSpansAndEscapedErrors) {
  const std::string path = NORVA_BINARY_DIR "/nvdump_input.nv";
  testing::write_file(path, "if a:\n    b $\x1b\n");
  const auto [out, code] = run_nvdump("tokens " + testing::quoted(path));
  // Lexical errors make the status 1, yet the tokens are still printed, with the errors after them
  // on stdout. The escape byte at offset 13 appears as \x1b, not raw.
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out,
            "If 0..2\nIdentifier(\"a\") 3..4\nColon 4..5\nNewline 5..5\nIndent 6..6\nIdentifier(\"b\") 10..11\n"
            "Newline 14..14\nDedent 15..15\nEof 15..15\n"
            "error " + path + ":12..13: Unexpected character '$' \u2014 not valid in Norvaforge\n"
            "error " + path + ":13..14: Unexpected character '\\x1b' \u2014 not valid in Norvaforge\n");
  testing::write_file(path, "x\n");
  EXPECT_EQ(run_nvdump("tokens " + testing::quoted(path)).second, 0);
}

// Status 1 means the file could not be read; 2 means a missing argument or an unknown command.
TEST(Nvdump, BadUseFails) {
  EXPECT_EQ(run_nvdump("tokens /nonexistent/file.nv").second, 1);
  EXPECT_EQ(run_nvdump("tokens").second, 2);
  EXPECT_EQ(run_nvdump("frobnicate " NORVA_SOURCE_DIR "/README.md").second, 2);
}

}  // namespace
}  // namespace norva
