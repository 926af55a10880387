// Throughput of the platform layer's text helpers and of capturing a
// child's output, the paths every command's console and tool runs take.

#include <benchmark/benchmark.h>

#include <string>

#include "base/process.h"
#include "base/utf8.h"

namespace {

std::string mixed_text(std::size_t size) {
  // ASCII source with some multi-byte characters and a few controls.
  const std::string piece = "def f(x):\n\treturn x + 1  # caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80\x1b\n";
  std::string out;
  while (out.size() < size) out += piece;
  return out;
}

void BM_IsValidUtf8(benchmark::State& state) {
  const std::string text = mixed_text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(norva::is_valid_utf8(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IsValidUtf8)->Arg(1 << 20);

void BM_EscapeControls(benchmark::State& state) {
  const std::string text = mixed_text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(norva::escape_controls(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EscapeControls)->Arg(1 << 20);

// A child writing `range` bytes to each of stdout and stderr.
void BM_CaptureBothPipes(benchmark::State& state) {
  const std::string count = std::to_string(state.range(0));
  const std::string script = "head -c " + count + " /dev/zero; head -c " + count + " /dev/zero >&2";
  for (auto _ : state) {
    auto result = norva::run_process("/bin/sh", {"-c", script}, {.capture = true});
    if (!result.ok() || result.value().out.size() != static_cast<std::size_t>(state.range(0))) {
      state.SkipWithError("capture failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * state.range(0)));
}
BENCHMARK(BM_CaptureBothPipes)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
