// Emission of a generated module of scalar kernels (ints, floats, bools;
// while loops, branches, raises, every operator and comparison), and of
// one whose kernels loop, call, index lists and arrays and catch; reported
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

// Kernels with loops over ranges and lists, calls among themselves and of
// math, subscripts and element stores of lists and arrays, and try.
std::string memory_kernels(int count) {
  std::string s = "import math\nfrom typing import List\n";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0:
        s += "def k" + n + "(xs: List[float], k: float) -> float:\n    t = 0.0\n"
             "    for i in range(len(xs)):\n        xs[i] = xs[i] * k + math.sqrt(abs(xs[-1 - i]))\n"
             "        t += xs[i]\n    for x in xs:\n        t -= x / 2.0\n    return t\n";
        break;
      case 1:
        s += "def k" + n + "(a: Array[float64, 2], b: Array[int64, 1]) -> float:\n    s = 0.0\n"
             "    for i in range(a.shape[0]):\n        for j in range(a.shape[1]):\n"
             "            a[i, j] = a[i][j] + b[j % len(b)]\n            s += a[i, j]\n    return s\n";
        break;
      case 2:
        s += "def k" + n + "(n: int) -> int:\n    total = 0\n    for i in range(n, 0, -2):\n"
             "        try:\n            total += k" + n + "(i // 2) if i > 5 else i\n        except ValueError:\n            total -= 1\n"
             "    zs = [0] * n\n    return total + len(zs)\n";
        break;
      default:
        s += "def k" + n + "(xs: List[int], ys: List[int]) -> int:\n    s = 0\n    for x in xs:\n"
             "        for y in ys:\n            if x == y:\n                break\n            s += xs[y % len(xs)]\n"
             "        else:\n            s -= 1\n    if s < 0:\n        raise ValueError(\"negative\")\n    return s\n";
        break;
    }
  }
  return s;
}

void emit_benchmark(benchmark::State& state, const std::string& source, int count) {
  const norva::Module module = norva::parse(source).value();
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

void BM_EmitScalarKernels(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  emit_benchmark(state, scalar_kernels(count), count);
}

void BM_EmitMemoryKernels(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  emit_benchmark(state, memory_kernels(count), count);
}

BENCHMARK(BM_EmitScalarKernels)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitMemoryKernels)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
