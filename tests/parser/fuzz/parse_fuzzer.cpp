// libFuzzer target over `parse`: any bytes must give a Module or errors,
// never a crash, a hang or a sanitizer report. Built by hand:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
//         -DNORVA_FUZZ=ON -DNORVA_SANITIZE=ON -DNORVA_WERROR=OFF
//   cmake --build build-fuzz --target parse_fuzzer
//   build-fuzz/tests/parser/parse_fuzzer -max_len=4096 tests/golden/parser
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/thread.h"
#include "parser/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The compiler parses on a worker thread with a 512 MiB stack; so does this.
  const norva::Status started = norva::run_thread("parse-fuzz", std::size_t{512} << 20, [&] {
    norva::ParseResult result = norva::parse(text);
    if (!result.ok() && result.errors().empty()) __builtin_trap();
  });
  if (!started.ok()) __builtin_trap();
  return 0;
}
