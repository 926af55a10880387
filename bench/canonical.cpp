// Canonical printing throughput: parse and print (what `expand --verify`
// does twice), and printing alone, on generated modules of 1, 2 and 4 MiB,
// in source bytes per second. Linear growth shows in equal rates.
#include <benchmark/benchmark.h>

#include <string>

#include "expand/canonical.h"
#include "parser/parser.h"

namespace {

// About 1 KiB of ordinary code per repetition.
std::string generated_module(std::size_t target_bytes) {
  // The imports go in once, ahead of the size check, so even a target of zero bytes yields a
  // module with two statements.
  std::string out = "import os\nfrom .util import (helper as h, other)\n\n";
  // The size is tested only between blocks, so the last definition is never cut short and the text
  // may run over the target by less than one block.
  for (std::size_t i = 0; out.size() < target_bytes; ++i) {
    // The counter feeds the decorator argument and both definition names, so no two repetitions
    // are identical and the names stay unique.
    const std::string n = std::to_string(i);
    out += "@decorator(" + n + ")\n";
    out += "def function_" + n + "(items: list[int], scale: float = 1.5, *rest, **options) -> dict:\n";
    out += "    total = 0  # running sum\n";
    out += "    for index, value in enumerate(items):\n";
    out += "        if value % 2 == 0 and not options.get('skip'):\n";
    out += "            total += value * scale ** 2 - (index // 3)\n";
    out += "        elif value < 0 or value > 0x64:\n";
    out += "            continue\n";
    out += "    squares = [x * x for x in items if x > 0]\n";
    out += "    mapping = {str(k): v for k, v in zip(items, squares)}\n";
    out += "    label = f\"{total:>10.2f} items={len(items)!r} first={items[0] if items else None}\"\n";
    out += "    result = obj?.attr?.method(total, key=label) ?? default |> transform\n";
    out += "    match result:\n";
    out += "        case {\"ok\": True, \"value\": [first, *others]}:\n";
    out += "            return {\"first\": first, \"count\": len(others)}\n";
    out += "        case Point(x, 0) | None:\n";
    out += "            pass\n";
    out += "    return {'total': total, 'squares': squares, 'map': mapping, 'label': label}\n\n";
    out += "class Model_" + n + "(Base):\n";
    out += "    '''A model with a docstring.'''\n";
    out += "    def __init__(self, name, values=(1, 2, 3)):\n";
    out += "        self.name = name; self.values = [*values, 4]\n";
    out += "        self.lookup = lambda key, default=None: self.values[key:key + 2]\n\n";
  }
  return out;
}

// The argument is a size in MiB: 2 shifted left by 20 gives 2097152 bytes. The text is built
// before the timed loop, so generating it does not count.
void BM_Canonicalize(benchmark::State& state) {
  const std::string text = generated_module(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    norva::CanonicalResult result = norva::canonicalize(std::string_view(text));
    // The result is a variant whose string alternative means success; holding anything else marks
    // the run as failed.
    if (!std::holds_alternative<std::string>(result)) state.SkipWithError("generated module failed");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Canonicalize)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_PrintOnly(benchmark::State& state) {
  const std::string text = generated_module(static_cast<std::size_t>(state.range(0)) << 20);
  norva::ParseResult parsed = norva::parse(text);
  // Without a tree there is nothing to print, so the run ends here, before value() is reached.
  if (!parsed.ok()) {
    state.SkipWithError("generated module did not parse");
    return;
  }
  for (auto _ : state) {
    // A fresh printer per iteration keeps output and state from carrying over; setting it up and
    // freeing its buffer are part of the timing.
    norva::CanonicalPrinter printer;
    for (const norva::Stmt& s : parsed.value().body) norva::print_stmt(printer, s);
    benchmark::DoNotOptimize(printer.out);
  }
  // Counts source bytes rather than printed bytes, which keeps this rate comparable with
  // BM_Canonicalize at the same size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PrintOnly)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
