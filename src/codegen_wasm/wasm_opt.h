#pragma once
// The outside optimiser `wasm-opt`, run on a module the compiler has
// written. It writes into a private directory beside the module; the
// result is read back with this compiler's two custom sections restored
// when the optimiser dropped them. The written module itself is never
// touched here: the caller decides what to do with the bytes. Nothing that
// happens here is an error of the build.

#include <cstdint>
#include <string>
#include <vector>

namespace norva {

enum class OptLevel : std::uint8_t { Os = 0, O2 = 1, O3 = 2 };

struct WasmOptOutcome {
  enum class Kind : std::uint8_t {
    Optimized,  // `bytes` replace the module
    Skipped,    // the tool could not be started at all
    Failed,     // a later step failed; `message` says which
  };
  Kind kind = Kind::Skipped;
  std::string bytes;
  std::string level;  // "Os", "O2" or "O3"
  std::uint64_t size_before = 0;
  std::uint64_t size_after = 0;
  std::string message;
};

// The optimisation run's arguments: level flag, input, "-o", output and the
// features the emitted modules use.
std::vector<std::string> wasm_opt_args(OptLevel level, const std::string& input, const std::string& output);

WasmOptOutcome run_wasm_opt(const std::string& tool, const std::string& wasm_path, OptLevel level);

}  // namespace norva
