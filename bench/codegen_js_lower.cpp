// Lowering throughput of the JavaScript emitter on a generated module of
// about 100k lines: expressions, calls, conditionals and assertions, with
// and without source-map recording. Reports lines per second and the
// process's peak resident memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "codegen_js/emitter.h"
#include "codegen_js/lowering.h"
#include "parser/parser.h"

namespace {

// Ten source lines per block; `blocks` blocks.
std::string generate_module(int blocks) {
  std::string s;
  // Room for 400 bytes a block, 4000000 bytes for 10000 blocks, saves repeated regrowth. It is
  // only a hint: a longer text still grows the string.
  s.reserve(static_cast<std::size_t>(blocks) * 400);
  for (int i = 0; i < blocks; ++i) {
    const std::string n = std::to_string(i);
    s += "if x" + n + " > 3 and len(xs) < 10:\n";
    // In UTF-8 the accented letter takes two bytes and the emoji four, while JavaScript counts one
    // and two code units, so byte offsets and columns part ways on this line.
    s += "    print(f\"v={a" + n + " + b" + n + " * 2} é😀\", xs[" + n + "], ys[1:2])\n";
    s += "    f(a" + n + ", k=1, **opts)\n";
    s += "elif y" + n + " is not None:\n";
    s += "    g(a" + n + " or b" + n + ", c < d < e, -q" + n + ")\n";
    s += "else:\n";
    s += "    h([1, 2, 3][0], {\"a\": 1, \"b\": x" + n + "}, {k: v})\n";
    s += "assert q" + n + " in items, \"missing\"\n";
    s += "(lambda p, r=2: p ** r + 1.5)(t" + n + ")\n";
    s += "total |> check(1.5 + 2.5 * w" + n + ", type(z) == int)\n";
  }
  return s;
}

// Built on the first call and kept for the whole process, so both benchmarks lower the same 10000
// blocks, 100000 lines.
const std::string& bench_source() {
  static const std::string source = generate_module(10000);
  return source;
}

// Parsed once, outside the timed loops. The source string is completed during this initializer, so
// at exit it is destroyed after the module.
const norva::Module& module_for_bench() {
  static const norva::Module module = [] {
    norva::ParseResult parsed = norva::parse(bench_source());
    if (!parsed.ok()) {
      // No benchmark state is at hand here to report through, so a parse failure prints its errors
      // and ends the process.
      std::fprintf(stderr, "benchmark module does not parse: %s\n", norva::debug_string(parsed.errors()).c_str());
      std::abort();
    }
    return std::move(parsed).value();
  }();
  return module;
}

// Linux gives ru_maxrss in KiB, so 204800 becomes 200 MiB. It is a high-water mark that never
// falls, so a later benchmark also reports peaks reached by earlier ones.
double peak_rss_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void lower(benchmark::State& state, bool with_map) {
  const norva::Module& module = module_for_bench();
  const std::string& source = bench_source();
  std::size_t bytes = 0;
  std::size_t errors = 0;
  for (auto _ : state) {
    norva::Emitter e;
    // Reset each pass, so the counter shows the errors of one lowering and not the sum over all
    // iterations.
    errors = 0;
    e.error_sink = [&errors](std::string_view) { ++errors; };
    if (with_map) e.enable_source_map(source, "bench.nv", "bench.js");
    norva::js::emit_module(e, module.body);
    bytes = e.output.size();
    benchmark::DoNotOptimize(e.output.data());
  }
  const double lines = static_cast<double>(std::count(source.begin(), source.end(), '\n'));
  // The library multiplies this by the iteration count and divides by the time: 100000 lines in 50
  // ms per pass read as 2000000 lines/s.
  state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["out_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["compile_errors"] = static_cast<double>(errors);
  state.counters["peak_RSS_MiB"] = peak_rss_mib();
}

void BM_LowerModule100kLines(benchmark::State& state) { lower(state, false); }
void BM_LowerModule100kLinesWithSourceMap(benchmark::State& state) { lower(state, true); }

BENCHMARK(BM_LowerModule100kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LowerModule100kLinesWithSourceMap)->Unit(benchmark::kMillisecond);

}  // namespace
