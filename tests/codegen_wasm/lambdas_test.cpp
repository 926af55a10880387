// Lambdas and the list builtins that call them, which the placement
// analysis refuses today, driven with every function admitted: the lifted
// functions, their table and element segment, closures with captured
// values, and `map`, `filter`, `reduce`, `sorted` run in Node (lists laid
// out by hand: length, capacity, elements).
#include <gtest/gtest.h>

#include "emit_support.h"

namespace norva {
namespace {

using testing::emit_all;
using testing::objdump;
using testing::run_node;
using testing::validation_error;

// Lists of i64 or f64 elements, 8-aligned, and their contents as text.
constexpr const char* kListHelpers =
    "const list = (Arr, items) => {\n"
    "  const a = (e.__alloc(16 + 8 * items.length) + 7) & ~7;\n"
    "  new Int32Array(e.memory.buffer, a, 2).set([items.length, items.length]);\n"
    "  new Arr(e.memory.buffer, a + 8, items.length).set(items);\n"
    "  return a;\n"
    "};\n"
    "const ints = (xs) => list(BigInt64Array, xs.map(BigInt));\n"
    "const floats = (xs) => list(Float64Array, xs);\n"
    "const header = (a) => { const v = new DataView(e.memory.buffer);"
    " return v.getInt32(a, true) + '/' + v.getInt32(a + 4, true); };\n"
    // The lists the module builds may start at any address.
    "const read = (Arr, a) => {\n"
    "  const v = new DataView(e.memory.buffer);\n"
    "  const get = Arr === Float64Array ? (k) => v.getFloat64(k, true) : (k) => v.getBigInt64(k, true);\n"
    "  return Array.from({ length: v.getInt32(a, true) }, (_, i) => get(a + 8 + 8 * i)).join(',');\n"
    "};\n";

TEST(Lambdas, ThreeLambdasAcrossTwoFunctionsEachCallTheirOwnFunction) {
  auto e = emit_all(
      "def twice(xs: List[int], k: int) -> List[int]:\n"
      "    return map(lambda x: x * 2 + k, xs)\n"
      "def pick(xs: List[int], lo: int, hi: int) -> int:\n"
      "    above = lambda x: x > lo\n"
      "    below = lambda x: x < hi\n"
      "    return len(filter(above, filter(below, xs)))\n");
  ASSERT_EQ(validation_error(e.bytes), "");
  ASSERT_TRUE(e.ctx.rejections.empty()) << e.ctx.rejections[0].second;
  ASSERT_EQ(e.ctx.lambdas.size(), 3u);
  // One table slot per lambda; the element segment lists their functions
  // in collection order, right after the admitted functions (and __alloc).
  const std::string dump = objdump(e.bytes);
  EXPECT_NE(dump.find("table[0] type=funcref initial=3"), std::string::npos) << dump;
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_EQ(e.ctx.lambdas[p].func_index, e.ctx.func_indices.at("pick") + 1 + p);
    EXPECT_NE(dump.find(" - elem[" + std::to_string(p) + "] = func[" + std::to_string(e.ctx.lambdas[p].func_index)),
              std::string::npos)
        << dump;
  }
  // k is captured at offset 0 of the first closure's environment.
  ASSERT_EQ(e.ctx.lambdas[0].captures.size(), 1u);
  EXPECT_EQ(e.ctx.lambdas[0].captures[0].name, "k");
  EXPECT_EQ(run_node(e.bytes, std::string(kListHelpers) +
                                  "const r = e.twice(ints([1, -2, 40]), 5n);\n"
                                  "console.log(read(BigInt64Array, r), header(r));\n"
                                  "console.log(call('pick', ints([1, 5, 9, 3, 7]), 2n, 8n), call('pick', ints([]), 0n, 9n));"),
            "7,1,85 3/3\n3 0\n");
}

TEST(Lambdas, CollectorHintsCapturesAndReturnTypes) {
  auto e = emit_all(
      "def f(xs: List[float], ys: List[int], k: int, n: float) -> float:\n"
      "    a = map(lambda x: x * 2.0, xs)\n"
      "    b = reduce(lambda acc, v: acc + v, ys, 0.0)\n"
      "    g = lambda x: x + k + n\n"
      "    h = lambda x: x + n + k\n"
      "    t = lambda x: lambda y: x + y + k\n"
      "    return b\n");
  const auto& l = e.ctx.lambdas;
  ASSERT_EQ(l.size(), 6u);
  using P = std::vector<std::pair<std::string, WasmType>>;
  EXPECT_EQ(l[0].params, (P{{"x", WasmType::f64()}}));
  EXPECT_EQ(l[0].ret, WasmType::f64());
  EXPECT_EQ(l[1].params, (P{{"acc", WasmType::f64()}, {"v", WasmType::i64()}}));
  EXPECT_EQ(l[1].ret, WasmType::f64());
  // Offsets grow by the width of each captured value, in first-use order.
  auto offsets = [](const LambdaRecord& r) {
    std::vector<std::pair<std::string, std::uint32_t>> out;
    for (const CaptureRecord& c : r.captures) out.emplace_back(c.name, c.offset);
    return out;
  };
  using O = std::vector<std::pair<std::string, std::uint32_t>>;
  EXPECT_EQ(offsets(l[2]), (O{{"k", 0}, {"n", 8}}));
  EXPECT_EQ(offsets(l[3]), (O{{"n", 0}, {"k", 8}}));
  // The outer lambda's record comes first; the inner one captures only
  // the enclosing function's names.
  EXPECT_EQ(l[4].params, (P{{"x", WasmType::i64()}}));
  EXPECT_EQ(l[5].params, (P{{"y", WasmType::i64()}}));
  EXPECT_EQ(offsets(l[5]), (O{{"k", 0}}));
}

TEST(Lambdas, ListBuiltinsAgreeWithPython) {
  auto e = emit_all(
      "def doubled(xs: List[float]) -> List[float]:\n"
      "    return map(lambda x: x * 2.0, xs)\n"
      "def total(xs: List[float]) -> float:\n"
      "    return reduce(lambda a, b: a + b, xs, 0.5)\n"
      "def count(xs: List[int]) -> int:\n"
      "    return reduce(lambda a, b: a + b, xs, 0)\n"
      "def odd(xs: List[int]) -> List[int]:\n"
      "    return filter(lambda x: x % 2, xs)\n"
      "def order(xs: List[int]) -> List[int]:\n"
      "    return sorted(xs)\n"
      "def order_f(xs: List[float]) -> List[float]:\n"
      "    return sorted(xs)\n"
      "def scaled(xs: List[int], k: int) -> int:\n"
      "    f = lambda x: x * k\n"
      "    return f(3) + reduce(lambda a, b: a + b, map(f, xs), 0)\n");
  ASSERT_EQ(validation_error(e.bytes), "");
  ASSERT_TRUE(e.ctx.rejections.empty()) << e.ctx.rejections[0].first << ": " << e.ctx.rejections[0].second;
  EXPECT_EQ(run_node(e.bytes, std::string(kListHelpers) +
                                  "const xs = floats([1.5, -2, 0.25]);\n"
                                  "console.log(read(Float64Array, e.doubled(xs)), read(Float64Array, xs));\n"
                                  "console.log(e.total(xs), e.total(floats([])), call('count', ints([4, 5, 6])));\n"
                                  "const odd = e.odd(ints([1, 2, 3, 4, 5, 6]));\n"
                                  "console.log(read(BigInt64Array, odd), header(odd), header(e.odd(ints([]))));\n"
                                  "const src = ints([3, -1, 3, 2, -7]);\n"
                                  "console.log(read(BigInt64Array, e.order(src)), read(BigInt64Array, src));\n"
                                  "console.log(read(Float64Array, e.order_f(floats([3, 1, NaN]))),"
                                  " read(Float64Array, e.order_f(floats([2, NaN, -0.5, 1]))));\n"
                                  "console.log(header(e.order(ints([]))), call('scaled', ints([1, 2, 3]), 4n));"),
            // A NaN key moves to the front of the sorted prefix (a NaN never
            // compares <=): an order CPython's sort does not share.
            "3,-4,0.5 1.5,-2,0.25\n0.25 0.5 15\n1,3,5 3/6 0/0\n-7,-1,2,3,3 3,-1,3,2,-7\nNaN,1,3 -0.5,1,NaN,2\n"
            "0/0 36\n");
}

TEST(Lambdas, ReduceRekeysAnIntegerClosureToTheFloatsItFolds) {
  // A lambda written in place folds floats with its hinted (F64, F64) ->
  // F64 type. A closure held in a variable is typed (I64, I64) -> I64 and
  // looked up as (F64, F64) -> F64 over floats with a float start: the
  // table's signature check traps on it, so the twin answers, never a
  // value read at the wrong type.
  auto e = emit_all(
      "def fold(xs: List[float]) -> float:\n"
      "    return reduce(lambda a, b: a + b, xs, 1.0) + reduce(lambda a, b: a * b, xs, 1.0)\n"
      "def held(xs: List[float]) -> float:\n"
      "    add = lambda a, b: a + b\n"
      "    return reduce(add, xs, 1.0)\n");
  ASSERT_EQ(validation_error(e.bytes), "");
  ASSERT_TRUE(e.ctx.rejections.empty()) << e.ctx.rejections[0].second;
  EXPECT_EQ(run_node(e.bytes, std::string(kListHelpers) +
                                  "console.log(call('fold', floats([2, 0.5, 3])), call('held', floats([2, 0.5])),"
                                  " call('held', floats([])));"),
            "9.5 trap 1\n");
}

TEST(Lambdas, WhatCannotPairOrHasNoSlotKeepsItsFunctionOnJavaScript) {
  // A lambda the collector does not search (a try body) finds no record;
  // a lambda whose body is a lambda has no faithful return type; list
  // builtins nested in one another, and in a lambda's body, work; a key
  // function is never evaluated. Each module validates.
  auto e = emit_all(
      "def kw(xs: List[int]) -> int:\n"
      "    return len(sorted(xs, key=lambda x: -x))\n"
      "def guarded(xs: List[int]) -> int:\n"
      "    try:\n"
      "        return len(map(lambda x: x + 1, xs))\n"
      "    except ValueError:\n"
      "        return -1\n"
      "def curried(k: int) -> int:\n"
      "    adder = lambda x: lambda y: x + y + k\n"
      "    return k\n"
      "def nested(xs: List[int], k: int) -> int:\n"
      "    return reduce(lambda a, b: a + b, map(lambda x: x * 10, filter(lambda x: x > 1, xs)), k)\n"
      "def inner_map(xs: List[int]) -> List[int]:\n"
      "    return map(lambda x: len(map(lambda y: y, xs)) + x, xs)\n");
  ASSERT_EQ(validation_error(e.bytes), "");
  std::map<std::string, std::string> refused(e.ctx.rejections.begin(), e.ctx.rejections.end());
  EXPECT_TRUE(refused.contains("guarded"));
  EXPECT_TRUE(refused.contains("curried"));
  EXPECT_FALSE(refused.contains("kw")) << refused["kw"];  // the key is never evaluated
  EXPECT_FALSE(refused.contains("nested")) << refused["nested"];
  EXPECT_FALSE(refused.contains("inner_map")) << refused["inner_map"];
  EXPECT_EQ(run_node(e.bytes, std::string(kListHelpers) +
                                  "console.log(call('nested', ints([1, 2, 3]), 4n), read(BigInt64Array,"
                                  " e.inner_map(ints([5, 6]))), call('kw', ints([3, 1])));"),
            "54 7,8 2\n");
}

}  // namespace
}  // namespace norva
