// nvdump MODE FILE: a developer tool that prints what the front end makes
// of one source file. Not installed; not a norva command.
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modes.h"

namespace {

// Dispatches one nvdump mode from the command line. The wasm mode gets its arguments raw and
// returns at once; for the rest, main checks the argument count, reads the whole file into memory
// and passes path and text to the mode's function, whose result becomes the exit code. Bad usage
// exits with 2, an unreadable file with 1.
constexpr const char* kUsage =
    "usage: nvdump MODE FILE\n"
    "  tokens  one token per line (debug form and byte span), then the lexical errors\n"
    "  ast     the syntax tree as JSON, or the parse errors in their debug form\n"
    "  admission  each function's WebAssembly placement: admitted signatures, then rejections\n"
    "usage: nvdump wasm FILE -o OUT [--exclude NAME]... [--admit-all]\n"
    "  wasm    emit the WebAssembly module of the admitted functions; print the refusals\n"
    "usage: nvdump glue FILE DIR\n"
    "  glue    run the WebAssembly driver; write DIR/<stem>.wasm and DIR/<stem>.glue.js with the\n"
    "          exact JavaScript twins; print the functions that stay JavaScript\n";

}  // namespace

int main(int argc, char** argv) {
  // Tested before the count check because this mode takes options and so has no fixed number of
  // arguments.
  if (argc >= 2 && std::string(argv[1]) == "wasm") {
    return nvdump::dump_wasm(std::vector<std::string>(argv + 2, argv + argc));
  }
  const bool glue = argc == 4 && std::string(argv[1]) == "glue";
  // Glue needs argc 4 and the other modes 3, so `nvdump glue a.nv` has argc 3 and still gets the
  // usage text.
  if ((argc != 3 || std::string(argv[1]) == "glue") && !glue) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string mode = argv[1];
  const std::string path = argv[2];
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fmt::print(stderr, "Error: cannot read '{}'\n", path);
    return 1;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  if (mode == "tokens") return nvdump::dump_tokens(path, text);
  if (mode == "ast") return nvdump::dump_ast(path, text);
  if (mode == "admission") return nvdump::dump_admission(path, text);
  if (glue) return nvdump::dump_glue(path, text, argv[3]);
  // Reached after the file was read, so a bad path is reported before a bad mode.
  fmt::print(stderr, "Error: unknown mode '{}'\n{}", mode, kUsage);
  return 2;
}
