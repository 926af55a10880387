// The cost of the driver's isolation search: 30 admitted functions, of
// which the last 1, 2 or 3 in name order do not validate. The search is
// exhaustive (every single, then every pair, then the first function goes
// and the search starts over), so three broken functions cost the most.
//   stand_in: an emitter and validator that only name the functions, so
//             the figure is the search itself; `emissions` counts the
//             emissions it asked for.
//   real:     the module emitter and WABT's validator; the broken functions
//             store an int into a float local, which the emitter writes as
//             it stands and WABT rejects.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <set>
#include <string>

#include "codegen_wasm/driver.h"
#include "parser/parser.h"

namespace {

using namespace norva;

constexpr int kFunctions = 30;

std::string kernels(int broken) {
  std::string source;
  for (int i = 0; i < kFunctions; ++i) {
    if (i >= kFunctions - broken) {
      source += fmt::format("def f{:02}(n: int) -> int:\n    y = 2.5\n    y = n\n    return n\n\n", i);
    } else {
      source += fmt::format("def f{:02}(a: int, b: int) -> int:\n    return a * b + {}\n\n", i, i);
    }
  }
  return source;
}

void BM_IsolationStandIn(benchmark::State& state) {
  const int broken = static_cast<int>(state.range(0));
  const Module module = parse(kernels(broken)).value();
  std::set<std::string> bad;
  for (int i = kFunctions - broken; i < kFunctions; ++i) bad.insert(fmt::format("f{:02}", i));
  long emissions = 0;
  WasmBackEnd back_end{
      [&](const Block&, const AdmissionResult& analysis) {
        ++emissions;
        EmittedModule out;
        for (const auto& entry : analysis.admitted) out.bytes += entry.first + ",";
        return out;
      },
      [&](std::string_view bytes) {
        for (const std::string& name : bad) {
          if (bytes.find(name + ",") != std::string_view::npos) return false;
        }
        return true;
      },
  };
  std::size_t kept = 0;
  for (auto _ : state) {
    emissions = 0;
    const WasmOutput out = compile_wasm(module.body, back_end);
    kept = out.admitted_names.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["emissions"] = static_cast<double>(emissions);
  state.counters["kept"] = static_cast<double>(kept);
}

void BM_IsolationReal(benchmark::State& state) {
  const int broken = static_cast<int>(state.range(0));
  const Module module = parse(kernels(broken)).value();
  std::size_t kept = 0;
  for (auto _ : state) {
    const WasmOutput out = compile_wasm(module.body);
    kept = out.admitted_names.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["kept"] = static_cast<double>(kept);
}

}  // namespace

BENCHMARK(BM_IsolationStandIn)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsolationReal)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
