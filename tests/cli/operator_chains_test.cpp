// Long chains of one operator through the built binary. `and`, `or` and
// comparison chains of any length compile to JavaScript that Node runs
// (Node's parser gives up at some 1,500 nested calls or parentheses);
// arithmetic chains nest one level per operator and are refused past the
// documented 1,000 levels, and check, compile and run all say so alike.
// Chains of postfix operations and wide displays go the same ways.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "support/norva_binary.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

class OperatorChains : public testing::TempTreeTest {
 protected:
  void SetUp() override {
    testing::TempTreeTest::SetUp();
    if (!search_path("node")) GTEST_SKIP() << "node is not installed";
  }
  ProcessResult run(std::vector<std::string> args) const { return testing::run_norva(root_, args); }
};

std::string chain(std::string_view operand, std::string_view op, std::size_t terms) {
  std::string out(operand);
  for (std::size_t i = 1; i < terms; ++i) {
    out += ' ';
    out += op;
    out += ' ';
    out += operand;
  }
  return out;
}

TEST_F(OperatorChains, BooleanAndComparisonChainsOfAnyLengthRun) {
  const std::size_t n = 20000;
  struct Case {
    const char* what;
    std::string source;
    std::string out;
  };
  const std::string log = "seen = []\ndef f(v):\n    seen.append(v)\n    return v\n";
  const Case cases[] = {
      {"and of names", "a = 1\nb = 2\nprint(" + chain("a", "and", n) + " and b)\n", "2\n"},
      {"or of calls, stopping at the first true one",
       log + "print(" + chain("f(0)", "or", n) + " or f(7) or f(8))\nprint(len(seen))\n", "7\n20001\n"},
      {"and of objects in a function",
       "def g(xs):\n    return " + chain("xs", "and", n) + " and 'end'\nprint(g([1]), g([]))\n", "end []\n"},
      {"comparison chain of names", "a = 1\nprint(" + chain("a", "<=", n) + ", " + chain("a", "<", n) + ")\n",
       "True False\n"},
      {"comparison chain of calls, evaluated in order and stopping early",
       log + "print(" + chain("f(1)", "==", n) + " == f(2) == f(3))\nprint(len(seen), seen[-1])\n",
       "False\n20001 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("long.nv", c.source);
    const ProcessResult checked = run({"check", "long.nv"});
    EXPECT_EQ(checked.exit_code, 0) << checked.err.substr(0, 500);
    const ProcessResult ran = run({"run", "long.nv"});
    EXPECT_EQ(ran.exit_code, 0) << ran.err.substr(0, 500);
    EXPECT_EQ(ran.out, c.out);
  }
}

TEST_F(OperatorChains, TooDeepArithmeticIsRefusedAlikeByEveryCommand) {
  const std::string message = "expression nested too deeply to compile (exceeds the maximum of 1000 levels)";
  for (const char* op : {"+", "*", "|", "-", "<<"}) {
    SCOPED_TRACE(op);
    put("deep.nv", "y = 2\nx = " + chain("y", op, 1002) + "\nprint(x)\n");
    for (const char* command : {"check", "compile", "run"}) {
      SCOPED_TRACE(command);
      const ProcessResult r = run({command, "deep.nv"});
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find(message), std::string::npos) << r.err.substr(0, 500);
      EXPECT_NE(r.err.find("deep.nv:2:5"), std::string::npos) << r.err.substr(0, 500);
    }
    EXPECT_FALSE(exists("deep.js"));
  }
  // One level less is compiled and run.
  put("deep.nv", "y = 2\nx = " + chain("y", "+", 999) + "\nprint(x)\n");
  const ProcessResult ran = run({"run", "deep.nv"});
  EXPECT_EQ(ran.exit_code, 0) << ran.err.substr(0, 500);
  EXPECT_EQ(ran.out, "1998\n");
}

// An `if` with more `elif` branches than the nesting limit is refused at the
// first branch beyond it by every command (Node's parser failed on the
// JavaScript of 5,000 once compile and check had passed it); one branch
// fewer runs.
TEST_F(OperatorChains, TooLongElifChainsAreRefusedAlike) {
  const std::string message = "nested too deeply to compile (exceeds the maximum of 1000 levels)";
  const auto program = [](std::size_t branches) {
    std::string text = "v = 3\nif v == 0:\n    print(0)\n";
    for (std::size_t i = 1; i <= branches; ++i) {
      text += "elif v == " + std::to_string(i) + ":\n    print(" + std::to_string(i) + ")\n";
    }
    return text + "else:\n    print('none')\n";
  };
  put("long.nv", program(1001));
  for (const char* command : {"check", "compile", "run"}) {
    SCOPED_TRACE(command);
    const ProcessResult r = run({command, "long.nv"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err.substr(0, 500);
    // The 1001st elif is on line 2 + 2 * 1001.
    EXPECT_NE(r.err.find("long.nv:2004:6"), std::string::npos) << r.err.substr(0, 500);
  }
  EXPECT_FALSE(exists("long.js"));
  put("long.nv", program(1000));
  const ProcessResult ran = run({"run", "long.nv"});
  EXPECT_EQ(ran.exit_code, 0) << ran.err.substr(0, 500);
  EXPECT_EQ(ran.out, "3\n");
}

// Subscripts, attributes and calls follow one another without brackets
// around them, so the parser's nesting bound never meets such a chain: a
// million-long one is refused alike by every command, the type checker of
// `check` included, which once overflowed its stack on the subscripts.
TEST_F(OperatorChains, PostfixChainsOfAnyLengthAreRefusedAlike) {
  const std::string message = "expression nested too deeply to compile (exceeds the maximum of 1000 levels)";
  const std::size_t n = 1000000;
  struct Case {
    const char* what;
    std::string first_line;
    std::string start;
    std::string link;
  };
  const Case cases[] = {
      {"subscripts", "a = [[0]]", "a", "[0]"},
      {"attributes", "import math", "math", ".pi"},
      {"calls", "def f(): return f", "f", "()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string source = c.first_line + "\nx = " + c.start;
    for (std::size_t i = 0; i < n; ++i) source += c.link;
    put("long.nv", source + "\nprint(x)\n");
    for (const char* command : {"check", "compile", "run"}) {
      SCOPED_TRACE(command);
      const ProcessResult r = run({command, "long.nv"});
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find(message), std::string::npos) << r.err.substr(0, 500);
      EXPECT_NE(r.err.find("long.nv:2:"), std::string::npos) << r.err.substr(0, 500);
    }
  }
}

// A tuple display of more items than one JavaScript call may take
// arguments (65,535) still runs as Python runs it.
TEST_F(OperatorChains, TupleDisplaysLongerThanACallMayTakeRun) {
  const std::string items = chain("7", ",", 70000);
  struct Case {
    const char* what;
    std::string source;
    std::string out;
  };
  const Case cases[] = {
      {"a display", "x = (" + items + ")\nprint(len(x), type(x).__name__, x[-1])\n", "70000 tuple 7\n"},
      {"with starred items", "x = (*range(3), " + items + ", *'ab')\nprint(len(x), x[:4], x[-1])\n",
       "70005 (0, 1, 2, 7) b\n"},
      {"returned bare", "def f():\n    return " + items + "\nprint(len(f()), f() == (7,) * 70000)\n",
       "70000 True\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("wide.nv", c.source);
    const ProcessResult ran = run({"run", "wide.nv"});
    EXPECT_EQ(ran.exit_code, 0) << ran.err.substr(0, 500);
    EXPECT_EQ(ran.out, c.out);
  }
}

// The largest resident set of any child this test process has waited for.
long children_peak_kib() {
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

// A million-term chain of string literals is refused as too deep by every
// command, and what the front end holds for it on the way stays within 20
// times the source: the tree's nodes, not a boxed text per literal beside
// them, nor a pointer per term in the walks.
TEST_F(OperatorChains, MillionTermStringChainIsRefusedWithinTwentyTimesItsSource) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' shadow memory is not the compiler's";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizers' shadow memory is not the compiler's";
#endif
#endif
  const std::string source = "x = " + chain("'a'", "+", 1000000) + "\n";
  put("strings.nv", source);
  const long bound_kib = static_cast<long>(source.size() * 20 / 1024);
  for (const char* command : {"check", "compile", "run"}) {
    SCOPED_TRACE(command);
    // The peak is the largest of every child waited for: one measured
    // earlier in this process above the bound leaves nothing to see.
    if (children_peak_kib() > bound_kib) GTEST_SKIP() << "an earlier child of this process was larger";
    const ProcessResult r = run({command, "strings.nv"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("expression nested too deeply to compile"), std::string::npos) << r.err.substr(0, 500);
    EXPECT_LE(children_peak_kib(), bound_kib);
  }
}

}  // namespace
}  // namespace norva
