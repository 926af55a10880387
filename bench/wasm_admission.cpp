// The placement analysis on generated modules of 1,000, 5,000 and 20,000
// functions (call chains, module-level rebinding, classes), beside the parse
// time of the same text. The analysis should grow about linearly.

#include <benchmark/benchmark.h>

#include <string>

#include "parser/parser.h"
#include "wasm/admission.h"

namespace {

std::string generated_module(int functions) {
  std::string s = "from math import sqrt\n";
  for (int i = 0; i < functions; ++i) {
    const std::string name = "f" + std::to_string(i);
    s += "def " + name + "(n: int, xs: List[float]) -> float:\n";
    s += "    total = 0.0\n    for i in range(len(xs)):\n        total = total + sqrt(xs[i])\n";
    // Each function calls the one before it, f7 calling f6 and so on down to f0, which makes one
    // call chain as long as the module.
    if (i > 0) s += "    total = total + f" + std::to_string(i - 1) + "(n, xs)\n";
    s += "    return total\n";
    if (i % 10 == 5) s += "print(" + name + "(1, [1.0]))\n";
    // Defines an earlier name again: at i = 7 it is f4, which f5 already calls. The smallest such
    // i is 7, so the index never goes negative.
    if (i % 50 == 7) s += "def f" + std::to_string(i - 3) + "(n: int, xs: List[float]) -> float:\n    return 0.0\n";
    // At i = 3 this adds class C3, whose body binds the module-level g3 through global and calls
    // f3 while the class is being built.
    if (i % 25 == 3) {
      s += "class C" + std::to_string(i) + ":\n    global g" + std::to_string(i) +
           "\n    g" + std::to_string(i) + " = 1\n    y = " + name + "(2, [])\n";
    }
  }
  return s;
}

void BM_Parse(benchmark::State& state) {
  const std::string text = generated_module(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto parsed = norva::parse(text);
    benchmark::DoNotOptimize(parsed.ok());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Parsing is done before the loop, so only the analysis is timed; BM_Parse gives the cost of the
// same text for comparison.
void BM_Admission(benchmark::State& state) {
  const std::string text = generated_module(static_cast<int>(state.range(0)));
  const norva::Module module = norva::parse(text).value();
  for (auto _ : state) {
    auto result = norva::analyze_wasm_admission(module.body);
    benchmark::DoNotOptimize(result.admitted.size());
  }
  // The size for the growth fit is the number of functions, not bytes; Complexity() at the
  // registration uses it to estimate the order of growth over the three sizes.
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Parse)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Admission)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
