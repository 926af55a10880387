// Throughput of the formatter's layout rules (`norva fmt` without the file
// handling and the parse check) on generated modules of 1 and 4 MiB: one
// indented two spaces a level with trailing blanks and blank-line runs,
// one already in shape. The figures should scale linearly with the size.
#include <benchmark/benchmark.h>

#include <string>

#include "format/format.h"

namespace {

std::string messy_text(std::size_t target_bytes) {
  std::string out;
  for (std::size_t i = 0; out.size() < target_bytes; ++i) {
    const std::string n = std::to_string(i);
    out += "class Shelf_" + n + ":   \n";
    out += "  \"\"\"Holds items.\n\n     Kept as written.   \n  \"\"\"\n\n\n\n\n";
    out += "  def add(self, item, count=1):\n";
    out += "    if count <= 0:\t\n";
    out += "      raise ValueError(\"count must be positive\")  # why\n";
    out += "    for _ in range(count):\n";
    out += "      self.items.append(item)   \n";
    out += "    return sum(LIMITS.get(i, 0)\n";
    out += "               for i in self.items)\n\n\n\n";
  }
  return out;
}

void run(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    std::string out = norva::format_source(text, 4);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_FormatMessy(benchmark::State& state) {
  run(state, messy_text(static_cast<std::size_t>(state.range(0)) << 20));
}

void BM_FormatTidy(benchmark::State& state) {
  const std::string text = norva::format_source(messy_text(static_cast<std::size_t>(state.range(0)) << 20), 4);
  run(state, text);
}

BENCHMARK(BM_FormatMessy)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatTidy)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
