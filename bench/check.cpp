// Parse and type-check generated modules of growing size, and render many
// findings: the time must grow linearly with the input.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "check/checker.h"
#include "diagnostics/convert.h"
#include "diagnostics/diagnostic.h"
#include "parser/parser.h"

namespace {

// About `lines` lines of typical code: annotated functions with branches
// and returns, calls with argument checks, imports from a stub, string
// formatting and a long flat sum every few blocks. One in ten blocks has a
// type error, so findings are made and rendered too.
std::string generate(int lines) {
  std::string out = "from react import use_state\n";
  int i = 0;
  std::size_t counted = 0;
  int line_count = 0;
  while (line_count < lines) {
    out += fmt::format(
        "def f{0}(a: int, b: Optional[int] = None, *rest: str) -> int:\n"
        "    c = a + 1\n"
        "    if b is not None:\n"
        "        d: int = b\n"
        "    elif isinstance(a, int):\n"
        "        c = c * 2\n"
        "    else:\n"
        "        return 0\n"
        "    return c\n"
        "v{0} = f{0}(1, 2, 'x')\n"
        "s{0} = 'n' + str(v{0}) + f'{{v{0}}}'\n"
        "xs{0}: List[int] = [1, 2, 3]\n"
        "state{0}, set{0} = use_state(v{0})\n",
        i);
    if (i % 10 == 0) out += fmt::format("bad{0}: str = v{0}\n", i);
    if (i % 25 == 0) {
      out += fmt::format("total{} = 1", i);
      for (int k = 0; k < 200; ++k) out += " + 1";
      out += '\n';
    }
    ++i;
    line_count += static_cast<int>(std::count(out.begin() + static_cast<std::ptrdiff_t>(counted), out.end(), '\n'));
    counted = out.size();
  }
  return out;
}

void BM_ParseAndCheck(benchmark::State& state) {
  const std::string source = generate(static_cast<int>(state.range(0)));
  std::size_t findings = 0;
  for (auto _ : state) {
    norva::ParseResult parsed = norva::parse(source);
    if (!parsed.ok()) {
      state.SkipWithError("generated module does not parse");
      return;
    }
    const auto errors = norva::check_types(parsed.value().body, {});
    findings = errors.size();
    benchmark::DoNotOptimize(errors.data());
  }
  state.counters["findings"] = static_cast<double>(findings);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_ParseAndCheck)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_CheckOnly(benchmark::State& state) {
  const std::string source = generate(static_cast<int>(state.range(0)));
  const norva::ParseResult parsed = norva::parse(source);
  if (!parsed.ok()) {
    state.SkipWithError("generated module does not parse");
    return;
  }
  for (auto _ : state) {
    const auto errors = norva::check_types(parsed.value().body, {});
    benchmark::DoNotOptimize(errors.data());
  }
}
BENCHMARK(BM_CheckOnly)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_RenderFindings(benchmark::State& state) {
  const std::string source = generate(static_cast<int>(state.range(0)));
  const norva::ParseResult parsed = norva::parse(source);
  if (!parsed.ok()) {
    state.SkipWithError("generated module does not parse");
    return;
  }
  const auto diagnostics = norva::type_errors_to_diagnostics(norva::check_types(parsed.value().body, {}));
  for (auto _ : state) {
    const std::string text = norva::render_diagnostics(source, "gen.nv", diagnostics, false);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["reports"] = static_cast<double>(diagnostics.size());
}
BENCHMARK(BM_RenderFindings)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A single flat sum of n terms: the `+` rule looks at both operands of
// every addition, which must stay linear.
void BM_FlatSum(benchmark::State& state) {
  std::string source = "x = 's'";
  for (int k = 0; k < state.range(0); ++k) source += " + 1";
  source += '\n';
  const norva::ParseResult parsed = norva::parse(source);
  if (!parsed.ok()) {
    state.SkipWithError("sum does not parse");
    return;
  }
  for (auto _ : state) {
    const auto errors = norva::check_types(parsed.value().body, {});
    benchmark::DoNotOptimize(errors.data());
  }
}
BENCHMARK(BM_FlatSum)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
