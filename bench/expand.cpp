// Expansion throughput (all six steps together) on generated texts of 1, 2
// and 4 MiB: one dense with shorthand, one plain code without any. The
// figures should scale linearly with the size.
#include <benchmark/benchmark.h>

#include <string>

#include "config/config.h"
#include "expand/expand.h"
#include "expand/zones.h"

namespace {

// About 1 KiB per repetition, shorthand on nearly every line: presets,
// decorators, hooks, keyword shorthands, `$name` values and idioms, with
// strings and comments in between.
std::string dense_text(std::size_t target_bytes) {
  std::string out;
  // Whole blocks are added until the target is reached, so the text never ends inside a string or
  // a bracket and may exceed the target by part of a block.
  for (std::size_t i = 0; out.size() < target_bytes; ++i) {
    const std::string n = std::to_string(i);
    out += "R*\n\n";
    out += "@c\n";
    out += "def Card_" + n + "(st=None, cn=None, oc=None):\n";
    out += "    count, set_count = us(0)\n";
    // The comment repeats the spelling of the hook call two lines up, so the text holds the same
    // characters both as code and as comment.
    out += "    ue(lambda: None, [count])  # effect with us( in a comment\n";
    out += "    box = ur(None); memo = um(lambda: count * 2, [count])\n";
    // The name must match the idiom key set in config(); renaming one without the other changes
    // what this line measures.
    out += "    theme = %theme\n";
    out += "    label = \"st=1 us(0) $c1 in a string\"\n";
    out += "    return div(\n";
    out += "        st={$pad: $p1, $fs: $p8, $col: $c1, $bg: $c5, $brr: $p6, $bd: $br1},\n";
    // title and hint are the two dictionary keys in config(), and have to be kept in step with it.
    out += "        cn=$title, oc=lambda e: set_count(count + 1), ph=$hint, dis=False,\n";
    out += "    )\n\n";
    out += "@d\n";
    out += "class Style_" + n + ":\n";
    // The docstring spans lines and has R* at the start of one of them, so a line taken by itself
    // does not tell whether it is code or string content.
    out += "    \"\"\"Doc with R. and @c inside.\n    R*\n    \"\"\"\n";
    out += "    value = ({$dsp: $ib, $jc: $sbw, $ai: $col, $ws: $pwr, $mw: $pct}, obj.us(1))\n\n";
  }
  return out;
}

// The same shape of code written out in full: nothing fires.
std::string plain_text(std::size_t target_bytes) {
  std::string out;
  for (std::size_t i = 0; out.size() < target_bytes; ++i) {
    const std::string n = std::to_string(i);
    // The import is repeated in each block, as the preset line is in dense_text, which keeps the
    // two texts alike in shape.
    out += "from norva.react import component, use_state\n\n";
    out += "@component\n";
    out += "def Card_" + n + "(style=None, class_name=None, on_click=None):\n";
    out += "    count, set_count = use_state(0)\n";
    out += "    use_effect(lambda: None, [count])  # an effect\n";
    out += "    box = use_ref(None); memo = use_memo(lambda: count * 2, [count])\n";
    out += "    label = \"a plain string with some words in it\"\n";
    out += "    return div(\n";
    out += "        style={\"padding\": \"12px\", \"font_size\": \"14px\", \"color\": \"#9ca3af\"},\n";
    out += "        class_name=title, on_click=lambda e: set_count(count + 1), disabled=False,\n";
    out += "    )\n\n";
    out += "class Style_" + n + ":\n";
    out += "    \"\"\"A docstring.\n    Over two lines.\n    \"\"\"\n";
    out += "    value = ({\"display\": \"inline-block\", \"max_width\": \"100%\"}, obj.method(1))\n\n";
  }
  return out;
}

// Built once, on the first call, and shared by reference, so the tables are not rebuilt for each
// expansion.
const norva::Config& config() {
  static const norva::Config c = [] {
    norva::Config cfg;
    // Only theme occurs in the generated text; the second entry is a key that never matches.
    cfg.idioms = {{"theme", "ux(ThemeContext)"}, {"unused", "x"}};
    // One value is bare text and the other brings its own quotes, so both kinds of entry are
    // present.
    cfg.dictionary = {{"title", "Card title"}, {"hint", "'Type here'"}};
    return cfg;
  }();
  return c;
}

void run(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    // The input is const and the result goes to a new string, so each pass starts from unexpanded
    // text rather than from the output of the last.
    std::string out = norva::expand(text, config());
    benchmark::DoNotOptimize(out);
  }
  // The rate is per input byte, whatever length the expansion produces.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_ExpandDense(benchmark::State& state) {
  const std::string text = dense_text(static_cast<std::size_t>(state.range(0)) << 20);
  run(state, text);
}
BENCHMARK(BM_ExpandDense)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// With no shorthand to replace, this shows what looking through the text costs by itself, as a
// floor to set beside BM_ExpandDense.
void BM_ExpandPlain(benchmark::State& state) {
  const std::string text = plain_text(static_cast<std::size_t>(state.range(0)) << 20);
  run(state, text);
}
BENCHMARK(BM_ExpandPlain)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_LineZones(benchmark::State& state) {
  // Fixed at 4 MiB, the same text as BM_ExpandDense with argument 4, so the two times can be
  // compared directly. The size_t operand makes the shift happen in that type.
  const std::string text = dense_text(std::size_t{4} << 20);
  for (auto _ : state) {
    auto zones = norva::line_zones(text);
    benchmark::DoNotOptimize(zones);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LineZones)->Unit(benchmark::kMillisecond);

}  // namespace
