// Emission of a generated module of scalar kernels (ints, floats, bools;
// while loops, branches, raises, every operator and comparison), reported
// as functions/s and bytes of module per second. The driver may re-emit a
// module up to n + n(n-1)/2 times while it isolates invalid functions, so
// emission speed matters beyond one pass.

#include <benchmark/benchmark.h>

#include <string>

#include "codegen_wasm/emit_wasm.h"
#include "parser/parser.h"
#include "wasm/admission.h"

namespace {

std::string scalar_kernels(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0:
        s += "def k" + n + "(a: int, b: int) -> int:\n    t = 0\n    while a > 0:\n"
             "        t += (a * b) % 7 - (a // 3) + (a << 2) - (b >> 1)\n        a -= 1\n"
             "    if t < 0:\n        raise ValueError(\"negative\")\n    return t ** 2\n";
        break;
      case 1:
        s += "def k" + n + "(x: float, y: float) -> float:\n    s = 0.0\n    i = 0\n"
             "    while i < 10 and s < 1e9:\n        s += x * y / (i + 1) - x % 3.5 + y // 2.0\n"
             "        i += 1\n    return s if s > 0.0 else -s\n";
        break;
      case 2:
        s += "def k" + n + "(p: bool, n: int, x: float) -> bool:\n"
             "    if p and n > 3:\n        return 0 < n < 100 and x != 2.5\n"
             "    elif not p:\n        return n == 1 or x >= 0.0\n    assert n != 7\n    return p\n";
        break;
      default:
        s += "def k" + n + "(n: int) -> int:\n    steps = 0\n    while n != 1:\n"
             "        if n % 2 == 0:\n            n = n // 2\n        else:\n            n = 3 * n + 1\n"
             "        steps += 1\n    return steps\n";
        break;
    }
  }
  return s;
}

void BM_EmitScalarKernels(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const norva::Module module = norva::parse(scalar_kernels(count)).value();
  const norva::AdmissionResult analysis = norva::analyze_wasm_admission(module.body);
  if (static_cast<int>(analysis.admitted.size()) != count) state.SkipWithError("not every kernel admitted");
  std::size_t bytes = 0;
  for (auto _ : state) {
    norva::WasmEmission e = norva::emit_wasm(module.body, analysis);
    if (!e.rejections.empty()) state.SkipWithError("a kernel was refused");
    bytes = e.bytes.size();
    benchmark::DoNotOptimize(e.bytes.data());
  }
  state.counters["functions/s"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["module_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_EmitScalarKernels)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
