// The analysis over the deepest trees the parser builds: left-deep operator
// and trailer chains of any length (the parser makes them without
// recursion), and statements, subscripts, patterns and classes nested up to
// the parser's limit. Each module gets its answer, twice the same, on a
// thread with the compiler's 512 MiB stack.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "base/thread.h"
#include "parser/parser.h"
#include "wasm/admission.h"

namespace norva {
namespace {

void on_big_stack(const std::function<void()>& body) {
  ASSERT_TRUE(run_thread("deep-admission", std::size_t{512} << 20, body).ok());
}

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// The analysis of `source`: the kernel `f` is admitted when `reason` is
// empty, else refused with a reason starting with `reason`.
void expect_placement(const std::string& what, const std::string& source, const std::string& reason) {
  ParseResult parsed = parse(source);
  ASSERT_TRUE(parsed.ok()) << what << ": " << debug_string(parsed.errors()).substr(0, 300);
  const AdmissionResult result = analyze_wasm_admission(parsed.value().body);
  if (reason.empty()) {
    EXPECT_EQ(result.admitted.count("f"), 1u) << what;
    EXPECT_TRUE(result.rejections.empty()) << what << ": " << result.rejections[0].second;
  } else {
    ASSERT_EQ(result.rejections.size(), 1u) << what;
    EXPECT_EQ(result.rejections[0].first, "f") << what;
    EXPECT_EQ(result.rejections[0].second.substr(0, reason.size()), reason) << what;
  }
  EXPECT_EQ(analyze_wasm_admission(parsed.value().body), result) << what;
}

TEST(DeepTrees, LongChainsGetAnAnswer) {
  on_big_stack([] {
    const std::size_t n = 200000;
    const std::string kernel = "def f(x: int) -> int:\n    return x";
    struct Case {
      const char* what;
      std::string source;
      std::string reason;
    };
    const Case cases[] = {
        {"sum in a kernel", kernel + repeat(" + x", n) + "\n", ""},
        {"comparison chain in a kernel", kernel + repeat(" < x", n) + "\n", ""},
        {"sum at module level calling the kernel",
         kernel + "\ny = f(1)" + repeat(" + f(1)", n) + "\n", ""},
        {"trailers in a kernel", kernel + repeat(".b(c)[d]", n / 10) + "\n",
         "method 'b' is not on the WASM numeric-kernel whitelist"},
        {"subscripts in a kernel", "def f(xs: List[int]) -> int:\n    return xs" + repeat("[0]", n / 10) + "\n",
         "list-subscript nesting is"},
        {"walrus in a sum", kernel + " + (y := x)" + repeat(" + y", n) + "\n",
         "walrus operator is not supported in WASM"},
        {"division in a try", kernel + "\n    try:\n        return x" + repeat(" // x", n) +
                                   "\n    except ZeroDivisionError:\n        return 0\n",
         "a division"},
    };
    for (const Case& c : cases) expect_placement(c.what, c.source, c.reason);
  });
}

// Module-level statements are read for the names they bind, whatever their
// size: operator chains there are walked without the stack growing with
// them (on 8 MiB, where one frame per term would not fit). Every program
// compiled for js+wasm has its module read so.
TEST(DeepTrees, ModuleLevelChainsOnASmallStack) {
  const std::size_t n = 300000;
  const std::string kernel = "def f(x: int) -> int:\n    return x\n";
  struct Case {
    const char* what;
    std::string source;
    std::string reason;
  };
  const Case cases[] = {
      {"and chain", kernel + "y = True" + repeat(" and True", n) + "\n", ""},
      {"sum of calls", kernel + "y = f(1)" + repeat(" + f(1)", n) + "\n", ""},
      {"walrus at the bottom of a chain rebinds the kernel",
       kernel + "y = (f := 2)" + repeat(" or y", n) + "\n", "the name is rebound later at module scope"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(run_thread("small-admission", std::size_t{8} << 20,
                           [&] { expect_placement(c.what, c.source, c.reason); })
                    .ok())
        << c.what;
  }
}

TEST(DeepTrees, NestingAtTheParserLimitGetsAnAnswer) {
  on_big_stack([] {
    const std::size_t depth = 900;
    std::string ifs = "def f(x: int) -> int:\n";
    for (std::size_t i = 1; i <= depth; ++i) ifs += std::string(i, ' ') + "if x > 0:\n";
    ifs += std::string(depth + 1, ' ') + "return x\n return 0\n";

    std::string classes;
    for (std::size_t i = 0; i < depth; ++i) classes += std::string(i, ' ') + "class C:\n";
    classes += std::string(depth, ' ') + "global f\n" + std::string(depth, ' ') + "f = 1\n";
    classes += "def f(x: int) -> int:\n    return x\n";

    const std::string patterns = "match v:\n    case " + repeat("[", depth) + "f" + repeat("]", depth) +
                                 ":\n        pass\ndef f(x: int) -> int:\n    return x\n";
    const std::string kernel_match = "def f(x: int) -> int:\n    match x:\n        case " +
                                     repeat("[", depth) + "y" + repeat("]", depth) + ":\n            pass\n" +
                                     "    return x\n";
    const std::string parens = "def f(x: int) -> int:\n    return " + repeat("(x + ", depth) + "x" +
                               repeat(")", depth) + "\n";
    const std::string lambdas = "def f(x: int) -> int:\n    g = " + repeat("lambda: ", depth) + "0\n    return x\n";
    const std::string subscripts = "def f(xs: List[int]) -> int:\n    return " + repeat("xs[", depth) + "0" +
                                   repeat("]", depth) + "\n";

    expect_placement("nested ifs", ifs, "");
    expect_placement("nested classes with global", classes, "the name is rebound later at module scope");
    expect_placement("nested patterns at module level", patterns, "");
    expect_placement("nested patterns in a kernel", kernel_match, "unsupported statement: Match");
    expect_placement("nested parentheses", parens, "");
    expect_placement("nested lambdas", lambdas, "lambdas are not supported");
    expect_placement("nested subscripts", subscripts, "list-subscript nesting is");
  });
}

}  // namespace
}  // namespace norva
