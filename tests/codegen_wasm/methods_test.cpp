// `min`/`max`, `append`, `pop`, the string methods and dictionaries, which the
// placement analysis refuses today, driven with every function admitted
// and run in Node (lists laid out by hand: length, capacity, elements).
#include <gtest/gtest.h>

#include "codegen_wasm/bridge.h"
#include "codegen_wasm/driver.h"
#include "emit_support.h"

namespace norva {
namespace {

using testing::emit_all;
using testing::run_node;
using testing::validation_error;

// A list of i64 elements with room for `cap` of them, 8-aligned (the
// static strings before the heap may leave it at any address).
constexpr const char* kListHelper =
    "const list = (cap, items) => {\n"
    "  const a = (e.__alloc(16 + 8 * cap) + 7) & ~7;\n"
    "  new Int32Array(e.memory.buffer, a, 2).set([items.length, cap]);\n"
    "  new BigInt64Array(e.memory.buffer, a + 8, items.length).set(items);\n"
    "  return a;\n"
    "};\n"
    "const items = (a) => Array.from(new BigInt64Array(e.memory.buffer, a + 8,"
    " new Int32Array(e.memory.buffer, a, 1)[0])).join(',');\n";

// The list `c` is a call counter: `bump` adds one to its element and passes its value through, so
// an argument evaluated twice would show up in the count. Both `lo` calls bump twice and leave 4.
TEST(Methods, MinAndMaxEvaluateEachArgumentOnce) {
  // `hi` mixes an int with a bool, so the bool has to be widened before the comparison: max(-1,
  // True) gives 1. `nested` checks that one call's working values survive inside another:
  // max(min(4, 9), min(9, 2)) is max(4, 2), so 4.
  auto e = emit_all(
      "def bump(c: List[int], v: int) -> int:\n"
      "    c[0] += 1\n"
      "    return v\n"
      "def lo(c: List[int], a: int, b: int) -> int:\n"
      "    return min(bump(c, a), bump(c, b))\n"
      "def hi(c: List[int], a: int, b: bool) -> int:\n"
      "    return max(bump(c, a), b)\n"
      "def nested(a: int, b: int, x: int) -> int:\n"
      "    return max(min(a, b), min(b, x))\n");
  ASSERT_EQ(validation_error(e.bytes), "");
  ASSERT_TRUE(e.ctx.rejections.empty());
  // JavaScript evaluates the arguments of console.log from left to right, so `items(c)` sees the
  // count after both calls on its line. The `hi` line continues from 4 and bumps once per call,
  // which gives 6. Ints cross as BigInt and the bool as a plain number.
  EXPECT_EQ(run_node(e.bytes, std::string(kListHelper) +
                                  "const c = list(1, [0n]);\n"
                                  "console.log(call('lo', c, 7n, -2n), call('lo', c, 3n, 3n), items(c));\n"
                                  "console.log(call('hi', c, -1n, 1), call('hi', c, 5n, 0), items(c));\n"
                                  "console.log(call('nested', 4n, 9n, 2n), call('nested', -5n, -6n, -7n));"),
            "-2 3 4\n1 5 6\n4 -6\n");
}

// The list never grows: an append that finds length equal to capacity traps and leaves the
// elements as they were. What an empty pop does depends on whether the module has error globals,
// so the same body is built twice.
TEST(Methods, AppendStaysInsideTheAllocationAndPopOfAnEmptyListRaises) {
  const char* body =
      "def push(xs: List[int], v: int) -> int:\n"
      "    xs.append(v * 2)\n"
      "    return len(xs)\n"
      "def take(xs: List[int]) -> int:\n"
      "    return xs.pop() + 100\n";
  auto plain = emit_all(body);
  // `fail` is never called. Its `raise` is there to give the whole module error globals, which
  // changes how the untouched `take` reports an empty list.
  auto raising = emit_all(std::string(body) + "def fail() -> None:\n    raise ValueError(\"x\")\n");
  for (const auto* e : {&plain, &raising}) {
    ASSERT_EQ(validation_error(e->bytes), "");
    ASSERT_TRUE(e->ctx.rejections.empty());
  }
  // With room for three and one element present, pushes of 5 and 6 store 10 and 12 and return
  // lengths 2 and 3, and the third push has no room. The pops then come from the end, each with
  // 100 added: 112, 110, 101. The fourth finds the list empty. `items` then joins nothing, which
  // accounts for the two spaces in the expected output.
  const std::string script = std::string(kListHelper) +
                             "const xs = list(3, [1n]);\n"
                             "console.log(call('push', xs, 5n), call('push', xs, 6n), call('push', xs, 7n),"
                             " items(xs));\n"
                             "console.log(call('take', xs), call('take', xs), call('take', xs), call('take', xs),"
                             " items(xs), e.__err_code ? e.__err_code.value : '-');";
  // Without error globals the empty pop traps; with them it raises
  // IndexError (code 3) and the list stays empty.
  EXPECT_EQ(run_node(plain.bytes, script), "2 3 trap 1,10,12\n112 110 101 trap  -\n");
  // The full append still traps here, although this module can raise; only the empty pop turns
  // into an error. The call then returns 0, so the host has to read `__err_code` to tell it from a
  // real result.
  EXPECT_EQ(run_node(raising.bytes, script), "2 3 trap 1,10,12\n112 110 101 0  3\n");
}

TEST(Methods, StringMethodsWorkOnUtf8Bytes) {
  // Each helper isolates one edge. "aab" needs the search to restart after a partial match at 0.
  // `find_missing` adds two misses, -1 and -1, covering an empty text and a needle longer than the
  // text. `affixes` gives each test its own decimal digit, so 1 + 10 + 1000 = 1011 names exactly
  // the three that held.
  auto e = emit_all(
      "def find_ab() -> int:\n    return \"aab\".find(\"ab\")\n"
      "def find_l() -> int:\n    return \"h\u00e9llo\".find(\"l\")\n"
      "def find_empty() -> int:\n    return \"abc\".find(\"\")\n"
      "def find_missing() -> int:\n    return \"\".find(\"a\") + \"ab\".find(\"abc\")\n"
      "def find_nested() -> int:\n    return \"xxAB\".find(\"ab\".upper())\n"
      "def upper_sharp() -> bool:\n    return \"stra\u00dfe\".upper() == \"STRA\u00dfE\"\n"
      "def lower_mixed() -> bool:\n    return \"Ab1\".lower() == \"ab1\"\n"
      "def upper_empty() -> int:\n    return len(\"\".upper())\n"
      "def affixes() -> int:\n"
      "    n = 0\n"
      "    if \"abc\".startswith(\"ab\"):\n        n += 1\n"
      "    if \"abc\".startswith(\"\"):\n        n += 10\n"
      "    if \"ab\".startswith(\"abc\"):\n        n += 100\n"
      "    if \"abc\".endswith(\"bc\"):\n        n += 1000\n"
      "    if \"ab\".endswith(\"xab\"):\n        n += 10000\n"
      "    if \"abc\".endswith(\"ab\"):\n        n += 100000\n"
      "    return n\n"
      "def find_from(s: str) -> int:\n    return s.find(\"a\", 3)\n");
  // A refused function does not spoil the module: the bytes still validate and the other functions
  // run below.
  ASSERT_EQ(validation_error(e.bytes), "");
  // A start index would be ignored: that function stays on JavaScript.
  ASSERT_EQ(e.ctx.rejections.size(), 1u);
  EXPECT_EQ(e.ctx.rejections[0].first, "find_from");
  EXPECT_EQ(run_node(e.bytes,
                     "console.log(['find_ab', 'find_l', 'find_empty', 'find_missing', 'find_nested',"
                     " 'upper_sharp', 'lower_mixed', 'upper_empty', 'affixes'].map((f) => call(f)).join(' '));"),
            "1 3 0 -2 2 1 1 0 1011\n");
}

// Dictionaries live in the host: the module holds an id and calls the
// glue's `__dict` imports. Run through the glue the bridge generates for
// the module, against CPython on the same source.
TEST(Methods, DictStoresAndLenThroughTheHostDictionaries) {
  // `rekeyed` stores under a concatenated key that must land on the entry made by the literal
  // "key", so keys have to compare by content. For n = 4 the last store is 3: 1 * 100 + 2 * 10 + 3
  // + 3 = 126. For n = 0 the loop is skipped and -1 remains, giving 122.
  const std::string source =
      "def tally(n: int) -> int:\n"
      "    d = {\"a\": 1, \"b\": 2}\n"
      "    d[\"c\"] = n\n"
      "    d[\"a\"] = d[\"a\"] + 10\n"
      "    return len(d) * 1000 + d[\"a\"] * 10 + d[\"c\"]\n"
      "def rekeyed(n: int) -> int:\n"
      "    d = {\"key\": -1}\n"
      "    for i in range(n):\n"
      "        d[\"k\" + \"ey\"] = i\n"
      "    e = {\"x\": 1}\n"
      "    e[\"y\"] = 2\n"
      "    e[\"x\"] = 3\n"
      "    return len(d) * 100 + len(e) * 10 + d[\"key\"] + e[\"x\"]\n"
      "def filled() -> int:\n"
      "    d = {}\n"
      "    before = len(d)\n"
      "    d[\"z\"] = 7\n"
      "    return before * 10 + len(d) + d.get(\"z\")\n";
  // This text is pasted into both the JavaScript and the Python script, so it must stay valid in
  // both languages. `tally` runs twice to show that a call starts from a fresh dictionary: 3 *
  // 1000 + 11 * 10 + 5 = 3115 both times.
  const std::string calls = "tally(5), tally(5), rekeyed(4), rekeyed(0), filled()";
  auto e = emit_all(source);
  ASSERT_EQ(validation_error(e.bytes), "");
  ASSERT_TRUE(e.ctx.rejections.empty());
  ASSERT_TRUE(e.ctx.uses_dicts);

  // The glue generator wants a WasmOutput, so one is filled from the emitter's context. These
  // fields must agree with the bytes, since the glue is generated from them.
  WasmOutput output;
  output.bytes = e.bytes;
  output.signatures = lower_signatures(e.analysis.admitted);
  output.math_imports = e.ctx.math_imports;
  output.error_codes = e.ctx.error_codes;
  output.uses_heap = e.ctx.uses_memory;
  output.raises_errors = e.ctx.raises_errors;
  output.uses_dicts = true;
  output.overflow_checked = true;
  testing::TempDir dir;
  // The glue refers to the module as "./m.wasm" and the script imports "./m.glue.mjs", so all
  // three files go into one directory.
  dir.write("m.wasm", e.bytes);
  dir.write("m.glue.mjs", generate_wasm_glue(output, "./m.wasm", std::nullopt));
  const std::string script =
      dir.write("run.mjs", "import { tally, rekeyed, filled } from './m.glue.mjs';\nconsole.log([" + calls +
                               "].map(String).join(' '));\n");
  ProcessResult node = testing::run_tool("node", {script});
  // `source` ends with a newline, which puts the appended print at top level.
  ProcessResult python = testing::run_tool(
      "python3", {"-c", source + "print(' '.join(map(str, [" + calls + "])))"});
  // Python is checked first, against fixed numbers, so that a failure there is not mistaken for a
  // difference in the module's output.
  ASSERT_TRUE(python.success()) << python.err;
  EXPECT_EQ(python.out, "3115 3115 126 122 8\n");
  EXPECT_EQ(node.out, python.out) << node.err;
}

}  // namespace
}  // namespace norva
