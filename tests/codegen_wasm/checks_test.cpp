// The second-stage checks: the reason each refused function gets, word for
// word, and the functions that pass.
#include <gtest/gtest.h>

#include "emit_support.h"

namespace norva {
namespace {

// The check's reason for `fn`, or "" when the check passes it (the
// lowering may still refuse it for a construct it does not lower).
std::string reason_of(const std::string& source, const std::string& fn = "f") {
  // The whole source is emitted, since a case may define a second function for f to call, so the
  // rejections can hold other names as well.
  const auto e = testing::emit_all(source);
  for (const auto& [name, reason] : e.ctx.rejections) {
    // The first matching entry wins. An entry with kInvalidCodeReason is passed over and not
    // returned, because it comes from validating the module and not from this check.
    if (name == fn && reason != kInvalidCodeReason) return reason;
  }
  // A name that the source does not define ends here too, so a misspelt fn would look like a
  // function that passes.
  return "";
}

// The table calls reason_of with its default name, so each source has to define f; any other
// function in it is only there to be called or to shadow a name.
struct Case {
  const char* source;
  const char* reason;  // "" when the function passes
};

// The reasons that have no type or name filled in are kept as constants. This one is the same text
// for an int and for a float return type.
constexpr const char* kR1 =
    "returns a list/container value under a scalar return type (the heap pointer would surface as the "
    "value); function stays JS";
// Goes one way only: an int returned under float passes. The type is that of the whole expression,
// so x * 2 with a float x is refused like x itself.
constexpr const char* kR2 =
    "returns a float value under an `int` return type (it would be truncated where CPython returns "
    "the float); function stays JS";
// It is the value that is refused: a bare return in a None function passes.
constexpr const char* kR3 =
    "a `-> None` function returning a value is not supported on the WASM fast path (the value would be "
    "dropped where CPython returns it; function stays JS)";
// A plain name passes, as in ValueError(n), while "bad " + str(n) is an expression that could
// itself raise.
constexpr const char* kR4 =
    "a `raise` whose argument is not a literal or a name is not supported on the WASM fast path (the "
    "argument is not lowered, so a raising argument would change the error kind; function stays JS)";
// Stricter than the rule for raise: even a literal message such as "msg" is refused.
constexpr const char* kR4b =
    "an `assert` with a message expression is not supported on the WASM fast path (the message is not "
    "lowered, so a raising message would change the error kind; function stays JS)";

TEST(SecondStage, ReasonsWordForWord) {
  // Some rows differ only in where a value goes. True is I32 and may stand in an I64 list literal,
  // but not as an argument for an I64 parameter, since a call converts nothing. The value 1.5 is
  // refused for a List[int] element and accepted for an int32 array element. An expression such as
  // xs or 0 is refused as a value and accepted as a test. In the chain 1 < 2 < xs == 8 the first
  // bad link, 2 < xs, is the one reported. A user function called range makes range(n) an ordinary
  // I64 call, so the loop over it is refused.
  const Case cases[] = {
      {"def f(xs: List[int]) -> int:\n    return xs\n", kR1},
      {"def f(xs: List[int]) -> float:\n    return xs\n", kR1},
      {"def f(n: int) -> None:\n    return 1\n", kR3},
      {"def f(n: int) -> None:\n    return\n", ""},
      {"def f(x: float) -> int:\n    return x\n", kR2},
      {"def f(x: float) -> int:\n    return x * 2\n", kR2},
      {"def f(x: int) -> float:\n    return x\n", ""},
      {"def f(n: int) -> int:\n    y = 1\n    y = 2.5\n    return 0\n",
       "storing a F64 value into the local `y` of type I64 is not supported on the WASM fast path (the "
       "slot cannot represent the value: a wrapped / truncated number or a raw pointer; function stays JS)"},
      {"def f(n: int) -> int:\n    y = 2.5\n    y = 1\n    return 0\n", ""},
      {"def f(n: int) -> int:\n    flag = True\n    flag = 5\n    return 0\n",
       "storing a I64 value into the local `flag` of type I32 is not supported on the WASM fast path (the "
       "slot cannot represent the value: a wrapped / truncated number or a raw pointer; function stays JS)"},
      {"def f(xs: List[int], i: int) -> int:\n    xs[i] = 1.5\n    return 0\n",
       "storing a F64 value into a list element slot of type I64 is not supported on the WASM fast path "
       "(the slot cannot represent the value: a wrapped / truncated number or a raw pointer; function "
       "stays JS)"},
      {"def f(a: Array[int32, 1], i: int) -> int:\n    a[i] = 1.5\n    return 0\n", ""},
      {"def f(a: Array[int32, 1], xs: List[int]) -> int:\n    a[0] = xs\n    return 0\n",
       "storing a PtrList(I64) value into an array element slot of type I64 is not supported on the WASM "
       "fast path (the slot cannot represent the value: a wrapped / truncated number or a raw pointer; "
       "function stays JS)"},
      {"def f(n: int) -> int:\n    z = [1, 2.5]\n    return 0\n",
       "storing a F64 value into a list-literal element slot of type I64 is not supported on the WASM "
       "fast path (the slot cannot represent the value: a wrapped / truncated number or a raw pointer; "
       "function stays JS)"},
      {"def f(n: int) -> int:\n    z = [2.5, 1]\n    return 0\n", ""},
      {"def f(n: int) -> int:\n    z = [1, True]\n    return 0\n", ""},
      {"def f(xs: List[int], c: bool) -> int:\n    z = xs if c else 0\n    return 0\n",
       "a container-valued expression (PtrList(I64)) the WASM lowering types as I64 (a list-valued "
       "conditional expression or `+`) is not supported on the WASM fast path (function stays JS)"},
      {"def f(xs: List[int]) -> int:\n    z = xs + [1]\n    return 0\n",
       "a container-valued expression (PtrList(I64)) the WASM lowering types as I64 (a list-valued "
       "conditional expression or `+`) is not supported on the WASM fast path (function stays JS)"},
      {"def f(xs: List[int]) -> int:\n    y = xs or 0\n    return 0\n",
       "`and`/`or` whose operands have no common WASM type (PtrList(I64) and I64: a list and a scalar) "
       "used as a VALUE (not as an if/while/assert/`not`/conditional test) is not supported on the WASM "
       "fast path: Python yields the list or the scalar, which no single WASM type carries (function "
       "stays JS)"},
      {"def f(xs: List[int]) -> int:\n    if xs or 0:\n        return 1\n    return 0\n", ""},
      {"def f(xs: List[int]) -> bool:\n    return not (xs or 0)\n", ""},
      {"def g(a: float) -> float:\n    return a\ndef f(n: int) -> float:\n    return g(1)\n",
       "passing a I64 value to parameter `a` of `g` (slot F64) is not supported on the WASM fast path "
       "(the call passes arguments without conversion; function stays JS)"},
      {"def h(n: int) -> int:\n    return n\ndef f(n: int) -> int:\n    return h(True)\n",
       "passing a I32 value to parameter `n` of `h` (slot I64) is not supported on the WASM fast path "
       "(the call passes arguments without conversion; function stays JS)"},
      {"def f(n: int) -> int:\n    raise ValueError(\"bad \" + str(n))\n", kR4},
      {"def f(n: int) -> int:\n    raise ValueError(n)\n", ""},
      {"def f(n: int) -> int:\n    assert n > 0, \"msg\"\n    return n\n", kR4b},
      {"def f(n: int) -> int:\n    n += 0.5\n    return n\n",
       "storing a F64 value into the local `n` of type I64 is not supported on the WASM fast path (the "
       "slot cannot represent the value: a wrapped / truncated number or a raw pointer; function stays JS)"},
      {"def f(n: int) -> int:\n    n /= 2\n    return n\n",
       "storing a F64 value into the local `n` of type I64 is not supported on the WASM fast path (the "
       "slot cannot represent the value: a wrapped / truncated number or a raw pointer; function stays JS)"},
      {"def f(x: float) -> float:\n    x += 1\n    return x\n", ""},
      // Addresses are never compared as numbers.
      {"def f(xs: List[int]) -> bool:\n    return xs < 5\n",
       "comparing a PtrList(I64) value with a I64 value is not supported on the WASM fast path (the "
       "lowering would compare addresses; function stays JS)"},
      {"def f(xs: List[int]) -> bool:\n    return 1 < 2 < xs == 8\n",
       "comparing a I64 value with a PtrList(I64) value is not supported on the WASM fast path (the "
       "lowering would compare addresses; function stays JS)"},
      {"def f(s: str, t: str) -> bool:\n    return s < t\n",
       "comparing a Ptr value with a Ptr value is not supported on the WASM fast path (the lowering "
       "would compare addresses; function stays JS)"},
      {"def f(s: str, t: str) -> bool:\n    return s == t\n", ""},
      {"def f(xs: List[int], ys: List[float]) -> bool:\n    return xs < ys\n", ""},
      {"def f(xs: List[str], ys: List[str]) -> bool:\n    return xs == ys\n",
       "comparing a PtrList(Ptr) value with a PtrList(Ptr) value is not supported on the WASM fast path "
       "(the lowering would compare addresses; function stays JS)"},
      // Loops the lowering cannot run as CPython does.
      {"def f(xs: List[int]) -> int:\n    for i in len(xs):\n        pass\n    return 0\n",
       "a `for` loop over a I64 value (neither a `range(...)` call nor a list) is not supported on the "
       "WASM fast path (the loop would be skipped or run as a range; function stays JS)"},
      {"def f(a: Array[float64, 1]) -> float:\n    b = a\n    for x in b:\n        pass\n    return 0.0\n",
       "a `for` loop over a PtrArray { dtype: Float64, ndim: 1 } value (neither a `range(...)` call nor a "
       "list) is not supported on the WASM fast path (the loop would be skipped or run as a range; "
       "function stays JS)"},
      {"def f(xs: List[int]) -> int:\n    for i, j in range(3):\n        pass\n    return 0\n",
       "a `for` loop whose target is not a plain name is not supported on the WASM fast path (the loop "
       "would be skipped; function stays JS)"},
      {"def range(n: int) -> int:\n    return n\ndef f(n: int) -> int:\n    for i in range(n):\n"
       "        pass\n    return 0\n",
       "a `for` loop over a I64 value (neither a `range(...)` call nor a list) is not supported on the "
       "WASM fast path (the loop would be skipped or run as a range; function stays JS)"},
      {"def f(xs: List[float]) -> float:\n    for x in xs:\n        pass\n    return 0.0\n", ""},
  };
  // reason_of returns a std::string, so the text is compared and not the pointers. The source is
  // printed on failure because the rows have no labels.
  for (const Case& c : cases) EXPECT_EQ(reason_of(c.source), c.reason) << c.source;
}

// One reason per function, the first statement's; emission goes on.
TEST(SecondStage, FirstReasonOnlyAndTheModuleIsStillWritten) {
  // In f the first statement is fine, the second breaks the rule of kR2 and the third would break
  // that of kR1. g has nothing wrong and shows what happens to the rest of the module.
  const auto e = testing::emit_all(
      "def f(x: float) -> int:\n    y = 1\n    return x\n    return [1]\n"
      "def g(n: int) -> int:\n    return n\n");
  // Two entries would mean that the check went on to return [1] after it had a reason. The test
  // stops here on any other count, since the next line reads entry 0.
  ASSERT_EQ(e.ctx.rejections.size(), 1u);
  EXPECT_EQ(e.ctx.rejections[0].second, kR2);
  // Having an index shows that g was still given its place in the module after f was refused.
  EXPECT_TRUE(e.ctx.func_indices.contains("g"));
  EXPECT_FALSE(e.bytes.empty());
}

}  // namespace
}  // namespace norva
