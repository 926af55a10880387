// Parse throughput on a generated multi-megabyte module (lexing included),
// next to lexing alone, in bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "lexer/token.h"
#include "parser/parser.h"

namespace {

// About 1 KiB of ordinary code per repetition: definitions, control flow,
// calls, comprehensions, f-strings, displays and a match statement.
std::string generated_module(std::size_t target_bytes) {
  std::string out = "import os\nfrom .util import (helper as h, other)\n\n";
  // The length is checked before each block only, so every definition is complete and the module
  // can run past the target by less than one block.
  for (std::size_t i = 0; out.size() < target_bytes; ++i) {
    // Numbering the decorator argument, the function and the class keeps the repetitions distinct.
    const std::string n = std::to_string(i);
    out += "@decorator(" + n + ")\n";
    out += "def function_" + n + "(items: list[int], scale: float = 1.5, *rest, **options) -> dict:\n";
    out += "    total = 0\n";
    out += "    for index, value in enumerate(items):\n";
    out += "        if value % 2 == 0 and not options.get('skip'):\n";
    out += "            total += value * scale ** 2 - index // 3\n";
    out += "        elif value < 0 or value > 100:\n";
    out += "            continue\n";
    out += "    squares = [x * x for x in items if x > 0]\n";
    out += "    mapping = {str(k): v for k, v in zip(items, squares)}\n";
    out += "    label = f\"{total:>10.2f} items={len(items)!r} first={items[0] if items else None}\"\n";
    out += "    result = obj?.attr?.method(total, key=label, =scale) ?? default |> transform\n";
    out += "    match result:\n";
    out += "        case {\"ok\": True, \"value\": [first, *others]}:\n";
    out += "            return {\"first\": first, \"count\": len(others)}\n";
    out += "        case Point(x, 0) | None:\n";
    out += "            pass\n";
    out += "    return {\"total\": total, \"squares\": squares, \"map\": mapping, \"label\": label}\n\n";
    out += "class Model_" + n + "(Base):\n";
    out += "    \"\"\"A model with a docstring.\"\"\"\n";
    out += "    def __init__(self, name, values=(1, 2, 3)):\n";
    out += "        self.name = name; self.values = [*values, 4]\n";
    out += "        self.lookup = lambda key, default=None: self.values[key:key + 2]\n\n";
  }
  return out;
}

// Generated on first use and then shared, so BM_Parse and BM_TokenizeOnly read exactly the same 4
// MiB (4194304 bytes, plus the tail of the last block).
const std::string& module_text() {
  static const std::string text = generated_module(std::size_t{4} << 20);
  return text;
}

void BM_Parse(benchmark::State& state) {
  const std::string& text = module_text();
  for (auto _ : state) {
    norva::ParseResult result = norva::parse(text);
    // Checked on each pass, so a module the parser rejects shows up as an error instead of as a
    // fast result.
    if (!result.ok()) state.SkipWithError("generated module did not parse");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// Since parsing includes lexing, the gap to BM_Parse is the parser's own share: 100 ms against 40
// ms would leave 60 ms for building the tree.
void BM_TokenizeOnly(benchmark::State& state) {
  const std::string& text = module_text();
  for (auto _ : state) {
    // The whole token list is built and freed within the iteration, so its memory cost is part of
    // the time.
    norva::LexOutput out = norva::tokenize(text);
    benchmark::DoNotOptimize(out);
  }
  // The same byte count as in BM_Parse, so the two rates can be set side by side.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TokenizeOnly)->Unit(benchmark::kMillisecond);

}  // namespace
