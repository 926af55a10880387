// Throughput of tokenize on a generated multi-megabyte module.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lexer/token.h"
#include "lexer/token_stream.h"

namespace {

// A module of ordinary code: classes, functions, nested blocks, calls,
// literals of each kind, comments and blank lines, with distinct names so
// nothing is trivially repeated.
std::string generate_module(std::size_t target_bytes) {
  std::string text;
  text.reserve(target_bytes + 4096);
  for (std::size_t n = 0; text.size() < target_bytes; ++n) {
    const std::string i = std::to_string(n);
    text += "# Section " + i + ": helpers for the widget pipeline\n";
    text += "class Widget" + i + "(Base):\n";
    text += "    \"\"\"A widget with a docstring that spans\n    two lines.\"\"\"\n\n";
    text += "    def __init__(self, name: str, size: int = " + i + ") -> None:\n";
    text += "        self.name = name\n        self.size = size * 2 + 0x" + i + "f\n";
    text += "        self.ratio = " + i + ".5e-3 if size > 10 else 1_000.25\n\n";
    text += "    def render(self, items: list[int], *, scale=1.0) -> str:\n";
    text += "        total = 0\n        for idx, item in enumerate(items):\n";
    text += "            if item % 3 == 0 and not self.size:\n";
    text += "                total += item ** 2  # squares\n";
    text += "            elif item?.value ?? None:\n                continue\n";
    text += "            else:\n                total -= (item // 2) << 1\n";
    text += "        label = f\"{self.name}: {total:>10} items\"\n";
    text += "        data = {'key" + i + "': [1, 2, 3], \"other\": (4, 5)}\n";
    text += "        return label + r'\\d+' + 'tab\\there' |> str\n\n\n";
  }
  return text;
}

void BM_Tokenize(benchmark::State& state) {
  const std::string text = generate_module(static_cast<std::size_t>(state.range(0)) << 20);
  std::size_t tokens = 0;
  for (auto _ : state) {
    norva::LexOutput out = norva::tokenize(text);
    tokens = out.tokens.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["tokens"] = static_cast<double>(tokens);
}
void BM_TokenizeSmall(benchmark::State& state) {
  const std::string text = generate_module(64 << 10);
  for (auto _ : state) {
    norva::LexOutput out = norva::tokenize(text);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// The tokens as the parser takes them: a window of about a thousand at a
// time pulled from a stream, the whole list never held.
void BM_TokenStream(benchmark::State& state) {
  const std::string text = generate_module(static_cast<std::size_t>(state.range(0)) << 20);
  std::vector<norva::Token> window;
  window.reserve(4096);
  std::size_t tokens = 0;
  for (auto _ : state) {
    norva::TokenStream stream(text);
    tokens = 0;
    while (!stream.finished()) {
      window.clear();
      stream.pull(window, 1024);
      tokens += window.size();
    }
    benchmark::DoNotOptimize(window.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_Tokenize)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenStream)->Arg(4)->Unit(benchmark::kMillisecond);
// A small module stays in cache: the cost of lexing without the memory traffic.
BENCHMARK(BM_TokenizeSmall)->Unit(benchmark::kMicrosecond);

}  // namespace
