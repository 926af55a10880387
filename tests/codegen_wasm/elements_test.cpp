// Array elements and list repetition, run in Node on hand-laid memory:
// both forms of a two-dimensional element, `.shape`, row and column
// bounds, the store table's narrowing per dtype, overflow that wraps in an
// array element but flags in a list element, and repetition counts that
// leave the 32-bit address space.
#include <gtest/gtest.h>

#include "emit_support.h"

namespace norva {
namespace {

using testing::emit_all;
using testing::run_node;
using testing::validation_error;

// A JavaScript helper that lays out an array: header (dtype code, ndim,
// rows, cols) and the elements through the typed-array view `Kind`, in
// a block whose size keeps the next one 8-aligned.
constexpr const char* kArrayHelper =
    "const arr = (code, ndim, rows, cols, Kind, items) => {\n"
    "  const size = Kind.BYTES_PER_ELEMENT;\n"
    "  const a = e.__alloc(16 + Math.ceil(size * Math.max(items.length, 1) / 8) * 8);\n"
    "  new Int32Array(e.memory.buffer, a, 4).set([code, ndim, rows, cols]);\n"
    "  new Kind(e.memory.buffer, a + 16, items.length).set(items);\n"
    "  return a;\n"
    "};\n";

// Negative indices count back from the end of their own axis: (-1, -3) becomes row 1, column 0,
// which holds 0.5. The pair (0, 3) must trap even though flat position 3 lies within the six
// stored elements, so a check on the flat position alone would wrongly read row 1.
TEST(Elements, TwoDimensionalReadsInBothFormsWithBoundsOnEachAxis) {
  auto e = emit_all(
      "def pair(a: Array[float32, 2], i: int, j: int) -> float:\n"
      "    return a[i, j]\n"
      "def chained(a: Array[float32, 2], i: int, j: int) -> float:\n"
      "    return a[i][j]\n"
      "def shape(a: Array[float32, 2], k: int) -> int:\n"
      "    if k == 0:\n"
      "        return a.shape[0]\n"
      "    return a.shape[1]\n");
  // Checked before the run because `call` prints 'trap' for whatever exception it catches, a
  // missing export included, so the expected traps below mean little unless the module validates
  // and nothing was rejected.
  ASSERT_EQ(validation_error(e.bytes), "");
  ASSERT_TRUE(e.ctx.rejections.empty());
  // 2 rows, 3 columns: row 1 is 0.5, 1.5, 2.5.
  EXPECT_EQ(run_node(e.bytes, std::string(kArrayHelper) +
                                  "const a = arr(2, 2, 2, 3, Float32Array, [0, 1, 2, 0.5, 1.5, 2.5]);\n"
                                  "for (const f of ['pair', 'chained'])\n"
                                  "  console.log(call(f, a, 1n, 2n), call(f, a, -1n, -3n), call(f, a, 2n, 0n),"
                                  " call(f, a, 0n, 3n), call(f, a, 0n, -4n));\n"
                                  "console.log(call('shape', a, 0n), call('shape', a, 1n));"),
            "2.5 0.5 trap trap trap\n2.5 0.5 trap trap trap\n2 3\n");
}

// Narrowing keeps the low bits: 300 stores as 300 - 256 = 44 and -1 as 255 in a uint8, and 2^32 +
// 5 leaves 5 in an int32. The float 0.1 rounds to the nearest float32, which prints as
// 0.10000000149011612. The product 2^40 * 2^30 = 2^70 has no bits below 2^64, so the array element
// becomes 0.
TEST(Elements, StoresNarrowToTheDtypeAndWrapWithoutFlagging) {
  auto e = emit_all(
      "def put_u8(a: Array[uint8, 1], i: int, v: int) -> None:\n"
      "    a[i] = v\n"
      "def put_i32(a: Array[int32, 1], i: int, v: int) -> None:\n"
      "    a[i] = v\n"
      "def put_f32(a: Array[float32, 2], i: int, j: int, v: float) -> None:\n"
      "    a[i, j] = v\n"
      "def product_i64(a: Array[int64, 1], x: int, y: int) -> None:\n"
      "    a[0] = x * y\n"
      "def product_list(xs: List[int], x: int, y: int) -> None:\n"
      "    xs[0] = x * y\n");
  ASSERT_EQ(validation_error(e.bytes), "");
  ASSERT_TRUE(e.ctx.rejections.empty());
  // The unprinted `call` results would hide a trap, so the stores are judged by reading memory
  // back. `__ovf` is read after the array store and again after the list store; the list goes last
  // because both reads see the same global. The list block is length 1, capacity 1 and one 8-byte
  // element.
  EXPECT_EQ(run_node(e.bytes,
                     std::string(kArrayHelper) +
                         "const u = arr(4, 1, 3, 0, Uint8Array, [0, 0, 0]);\n"
                         "call('put_u8', u, -1n, 300n); call('put_u8', u, 0n, -1n);\n"
                         "console.log(Array.from(new Uint8Array(e.memory.buffer, u + 16, 3)).join(','),"
                         " call('put_u8', u, 3n, 1n));\n"
                         "const w = arr(0, 1, 1, 0, Int32Array, [0]);\n"
                         "call('put_i32', w, 0n, 2n ** 32n + 5n);\n"
                         "console.log(new Int32Array(e.memory.buffer, w + 16, 1)[0]);\n"
                         "const f = arr(2, 2, 2, 2, Float32Array, [0, 0, 0, 0]);\n"
                         "call('put_f32', f, 1n, 0n, 1.5); call('put_f32', f, 0n, 1n, 0.1);\n"
                         "console.log(Array.from(new Float32Array(e.memory.buffer, f + 16, 4)).join(','),"
                         " call('put_f32', f, 2n, 0n, 1.0));\n"
                         "const q = arr(1, 1, 1, 0, BigInt64Array, [0n]);\n"
                         "call('product_i64', q, 2n ** 40n, 2n ** 30n);\n"
                         "console.log(new BigInt64Array(e.memory.buffer, q + 16, 1)[0], e.__ovf.value);\n"
                         "const xs = e.__alloc(16); new Int32Array(e.memory.buffer, xs, 2).set([1, 1]);\n"
                         "call('product_list', xs, 2n ** 40n, 2n ** 30n);\n"
                         "console.log(e.__ovf.value);"),
            "255,0,44 trap\n5\n0,0.10000000149011612,1.5,0 trap\n0n 0\n1\n");
}

// Each trapping count fails at a different step. 2^31 copies of two elements make 2^32 elements, a
// length that wraps to 0 in 32 bits. 2^32 + 1 would become 1 if cut to 32 bits first. 2^28 copies
// give 2^29 elements, which fits, but at 8 bytes each they need 2^32 bytes.
TEST(Elements, RepetitionCountsBeyondTheAddressSpaceTrap) {
  auto e = emit_all(
      "def size(n: int) -> int:\n"
      "    return len([0, 1] * n)\n"
      "def third(n: int) -> int:\n"
      "    return ([7, 8] * n)[2]\n");
  ASSERT_EQ(validation_error(e.bytes), "");
  ASSERT_TRUE(e.ctx.rejections.empty());
  // Zero and negative counts give an empty list, as in Python. Index 2 of [7, 8] * 2 is the first
  // element of the second copy, so `third` checks contents as well as length.
  EXPECT_EQ(run_node(e.bytes,
                     "console.log(call('size', 3n), call('size', 0n), call('size', -5n), call('third', 2n));\n"
                     "console.log(call('size', 2n ** 31n), call('size', 2n ** 32n + 1n), call('size', 2n ** 28n));"),
            "6 0 0 7\ntrap trap trap\n");
}

}  // namespace
}  // namespace norva
