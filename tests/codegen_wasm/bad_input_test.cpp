// What the placement analysis never produces, and bodies at the limits: the
// emitter stops with its internal error on a broken invariant, and
// otherwise writes a module that validates or refuses the function; it
// never crashes. Deep trees run on a big-stack thread.
#include <gtest/gtest.h>

#include <limits>

#include "base/thread.h"
#include "emit_support.h"
#include "parser/parser.h"

namespace norva {
namespace {

using testing::emit_all;
using testing::run_node;
using testing::validation_error;

std::string fault_of(const Module& module, const AdmissionResult& analysis) {
  try {
    WasmEmitter ctx;
    (void)emit_wasm_module(ctx, module.body, analysis);
  } catch (const WasmEmitterFault& f) {
    return f.what();
  }
  return "";
}

TEST(BadInput, AdmittedEntriesThatNameNoFunction) {
  const Module m = testing::parse_ok("x = 1\ndef f(n: int) -> int:\n    return n\n");
  AdmissionResult a = testing::admit_all(m);
  a.admitted.at("f").stmt_index = 0;
  EXPECT_EQ(fault_of(m, a), "internal error: entered unreachable code: Expected FuncDef");
  a.admitted.at("f").stmt_index = 7;
  EXPECT_EQ(fault_of(m, a), "internal error: entered unreachable code: Expected FuncDef");
  a = testing::admit_all(m);
  a.admitted.at("f").params[0].ty = Type::any();
  EXPECT_EQ(fault_of(m, a), "internal error: parameter `n` of `f` has no WebAssembly type");
}

// Each body either validates or is refused, on a thread with the
// compiler's stack.
TEST(BadInput, BodiesAtTheLimits) {
  std::string deep_sub = "0";
  for (int i = 0; i < 64; ++i) deep_sub = "xs[" + deep_sub + "]";
  std::string deep_expr = "n";
  for (std::size_t i = 0; i + 20 < kMaxNesting; ++i) deep_expr = "(" + deep_expr + " + 1)";
  const std::vector<std::string> bodies = {
      "def f() -> int:\n    return 9223372036854775807 + -9223372036854775808\n",
      "def f() -> None:\n    pass\n",
      "def f(n: int) -> int:\n    return " + deep_expr + "\n",
      "def f(xs: List[int]) -> int:\n    xs[" + deep_sub + "] = " + deep_sub + "\n    return " + deep_sub + "\n",
      "def f(n: int) -> int:\n    return -(-9223372036854775808)\n",
      "def f(n: int) -> int:\n    return 99999999999999999999999\n",
      "def f(n: int) -> int:\n    return len\n",
      "def f(n: int) -> int:\n    x = [y for y in range(3)]\n    return 0\n",
      "def f(n: int) -> int:\n    a, b = 1, 2\n    return a\n",
      "def f(x: float) -> float:\n    return ~x + 1.0\n",
  };
  for (const std::string& source : bodies) {
    std::string problem;
    const Status ran = run_thread("emit-limits", std::size_t{512} << 20, [&] {
      try {
        const auto e = emit_all(source);
        if (e.ctx.rejections.empty()) problem = validation_error(e.bytes);
      } catch (const std::exception& ex) {
        problem = ex.what();
      }
    });
    ASSERT_TRUE(ran.ok());
    EXPECT_EQ(problem, "") << source.substr(0, 200);
  }
}

// CPython raises UnboundLocalError where a local is read before any
// binding; the fast path traps there, so the twin raises it.
TEST(BadInput, ReadsOfUnboundLocalsTrap) {
  const auto e = emit_all(
      "def f(n: int) -> int:\n    if n > 0:\n        y = 1\n    return y\n"
      "def g(n: int) -> int:\n    y: int\n    if n:\n        y = n\n    return y\n"
      "def h(n: int) -> int:\n    y += n\n    return n\n"
      "def k(n: int) -> int:\n    while True:\n        y = n\n        break\n    return y\n");
  ASSERT_TRUE(e.ctx.rejections.empty());
  ASSERT_EQ(validation_error(e.bytes), "");
  EXPECT_EQ(run_node(e.bytes,
                     "console.log(call('f', 1n), call('f', 0n), call('g', 2n), call('g', 0n),"
                     " call('h', 1n), call('k', 5n));"),
            "1 trap 2 trap trap 5\n");
}

}  // namespace
}  // namespace norva
