// Local slots: their numbering, the levels sized by subscript nesting, the
// locals the body binds and their types, and the array prologue.
#include <gtest/gtest.h>

#include "codegen_wasm/lowering.h"
#include "emit_support.h"

namespace norva {
namespace {

using testing::emit_all;
using testing::run_node;
using testing::validation_error;
using wasm_emit::FuncState;

// The slots of function `name` of an emitted module.
FuncState slots_of(testing::Emitted& e, const std::string& name) {
  const FnSignature& sig = e.analysis.admitted.at(name);
  return wasm_emit::prepare_function(e.ctx, *e.module.body[sig.stmt_index].as<Stmt::FuncDef>(), sig);
}

std::uint32_t declared(const FuncState& st) { return st.next_local - st.param_count; }

TEST(Slots, ScratchNumberingWithAndWithoutMemory) {
  auto plain = emit_all("def f(a: int, b: int) -> int:\n    return a\n");
  const FuncState st = slots_of(plain, "f");
  EXPECT_EQ(st.hidden.at("__subl0"), 2u);
  EXPECT_EQ(st.hidden.at("__subL7"), 33u);
  EXPECT_EQ(st.ck_i64.front(), 34u);
  EXPECT_EQ(st.pw_i64.front(), 38u);
  EXPECT_EQ(st.ckf_f64.front(), 41u);
  EXPECT_EQ(st.lg_slots, (std::array<std::uint32_t, 3>{43, 48, 53}));
  EXPECT_EQ(st.lc_slots.front(), 58u);
  EXPECT_EQ(st.lc_slots.back(), 62u);
  EXPECT_EQ(declared(st), 61u);
  EXPECT_EQ(validation_error(plain.bytes), "");

  auto heap = emit_all("def f(a: int, b: int) -> int:\n    return a\ndef g(s: str) -> int:\n    return 0\n");
  const FuncState hs = slots_of(heap, "f");
  EXPECT_EQ(hs.tmp_i32.front(), 63u);
  EXPECT_EQ(hs.save_slots.back(), 74u);
  EXPECT_EQ(declared(hs), 73u);
}

TEST(Slots, LevelsFollowSubscriptNestingAndTwoDimensionalArrays) {
  std::string deep = "x";
  for (int i = 0; i < 10; ++i) deep = "xs[" + deep + "]";
  auto e = emit_all("def f(xs: List[int], x: int) -> int:\n    return " + deep + "\n" +
                    "def g(xs: List[int]) -> int:\n    return xs[xs[xs[0]]]\n" +
                    "def h(a: Array[float64, 2], b: int) -> int:\n    return b\n");
  EXPECT_EQ(slots_of(e, "f").sub_pairs_a.size(), 10u);
  EXPECT_EQ(slots_of(e, "g").sub_pairs_a.size(), 8u);
  auto plain = emit_all("def h(a: Array[float64, 1], b: int) -> int:\n    return b\n");
  EXPECT_EQ(declared(slots_of(e, "h")) - declared(slots_of(plain, "h")), 64u);
}

TEST(Slots, ArrayOfTheWrongDimensionTrapsAtEntry) {
  auto e = emit_all("def h(a: Array[float64, 2], b: int) -> int:\n    return b\n");
  ASSERT_EQ(validation_error(e.bytes), "");
  // A 16-byte header of a 1-D float64 array, then one of a 2-D one.
  EXPECT_EQ(run_node(e.bytes,
                     "const a = e.__alloc(40); const h = new Int32Array(e.memory.buffer, a, 4);\n"
                     "h.set([3, 1, 2, 0]); console.log(call('h', a, 7n));\n"
                     "h.set([3, 2, 1, 1]); console.log(call('h', a, 7n));"),
            "trap\n7\n");
}

// First bindings fix the types; later ones are judged against them.
TEST(Slots, LocalsTakeTheTypeOfTheirFirstBinding) {
  auto e = emit_all(
      "def f(n: int, xs: List[float]) -> int:\n"
      "    y = 1\n    y = 2.5\n    z: float = 1\n    w = n < 2\n"
      "    if n:\n        q = xs[0]\n    while n:\n        r = -n\n"
      "    a = [1.5]\n    b = a[0]\n"
      "    for v in xs:\n        pass\n"
      "    return 0\n");
  const FuncState st = slots_of(e, "f");
  const auto type_of = [&](const char* n) { return to_string(st.locals.at(n).type); };
  EXPECT_EQ(type_of("y"), "I64");
  EXPECT_EQ(type_of("z"), "F64");
  EXPECT_EQ(type_of("w"), "I32");
  EXPECT_EQ(type_of("q"), "F64");
  EXPECT_EQ(type_of("r"), "I64");
  EXPECT_EQ(type_of("a"), "PtrList(F64)");
  EXPECT_EQ(type_of("b"), "F64");
  EXPECT_EQ(type_of("v"), "F64");
  EXPECT_EQ(st.locals.at("y").slot, 2u);  // right after the parameters
}

// A source variable named like a scratch local keeps a slot of its own.
TEST(Slots, SourceNamesNeverShareInventedSlots) {
  auto e = emit_all(
      "def f(a: int, b: int) -> int:\n"
      "    __ck0 = a\n    __t0 = b\n    __sv2 = a * b\n    __stop_i = a - b\n"
      "    return __ck0 * 1000 + __t0 * 100 + __sv2 * 10 + __stop_i\n"
      "def g(s: str) -> int:\n    return 0\n");
  ASSERT_EQ(validation_error(e.bytes), "");
  EXPECT_EQ(run_node(e.bytes, "console.log(call('f', 3n, 2n));"), "3261\n");
}

}  // namespace
}  // namespace norva
