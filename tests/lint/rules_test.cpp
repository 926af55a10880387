// The lint rules on small modules. Each finding is shown as its code, the
// source text its span covers (for an empty span, a caret and the rest of
// its line) and its message, so a wrong place shows up as a wrong excerpt
// rather than as a pair of numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint/lint.h"
#include "support/parse.h"

namespace norva {
namespace {

// Parses the source, lints the module body and turns each warning into one string, in the order
// lint_module returns them, so a table row checks order as well as content. For "def f():\n    x =
// 1\n" the span covers the name alone and the result is "W001 `x` unused variable 'x'".
std::vector<std::string> findings(const std::string& source) {
  const Module module = testing::parse_ok(source);
  std::vector<std::string> out;
  for (const lint::LintWarning& w : lint::lint_module(module.body)) {
    // These bounds are checked apart from the excerpt because substr silently shortens a span that
    // runs past the end of the source. They are EXPECT and not ASSERT since gtest's fatal
    // assertions work only in functions returning void.
    EXPECT_LE(w.span_start, w.span_end);
    EXPECT_LE(w.span_end, source.size());
    std::string excerpt = source.substr(w.span_start, w.span_end - w.span_start);
    // The newline search starts at the span, so earlier lines do not matter. On a last line
    // without a newline, find gives npos, the count becomes huge and substr stops at the end of
    // the text. A zero-width span just after `except ` shows as "^ValueError as err:".
    if (excerpt.empty()) excerpt = "^" + source.substr(w.span_start, source.find('\n', w.span_start) - w.span_start);
    out.push_back(std::string(w.code) + " `" + excerpt + "` " + w.message);
  }
  return out;
}

// One row: a label for failure traces, the module text, and the complete list of expected
// findings. An empty list demands silence from every rule, not just the one under test, so a
// snippet must not trip another rule by accident.
struct Case {
  const char* what;
  const char* source;
  std::vector<std::string> expected;
};

// The trace label also marks failures raised inside findings(), such as a bad span. EXPECT_EQ lets
// the later rows run after one has failed, and the source is printed with the mismatch.
void run_table(const std::vector<Case>& table) {
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(findings(c.source), c.expected) << c.source;
  }
}

// W001 and W002. All W001 come before all W002, whatever their place in the source; within a scope
// names are sorted by byte value, and scopes follow the source. So `B` (0x42) precedes `a` (0x61)
// and `b`, while `z` of the second function comes last. In the loop and handler row `err` precedes
// `item` for the same reason, though the loop is written first. Reading `self.attr` does not count
// as reading `attr`.
TEST(LintRules, UnusedNames) {
  run_table({
      {"local assigned, never read", "def f():\n    x = 1\n", {"W001 `x` unused variable 'x'"}},
      {"underscore names are deliberate", "def f():\n    _x = 1\n    for _ in range(3):\n        pass\n", {}},
      {"module level is left to importers", "x = 1\n", {}},
      {"read later in the body", "def f():\n    x = 1\n    return x\n", {}},
      {"read by a nested function", "def f():\n    x = 1\n    def g():\n        return x\n    return g\n", {}},
      {"parameters are never reported", "def f(a, *rest, **kw):\n    return 1\n", {}},
      {"loop and handler names count as assigned",
       "def f(xs):\n    for item in xs:\n        pass\n    try:\n        pass\n    except ValueError as err:\n"
       "        pass\n",
       {"W001 `^ValueError as err:` unused variable 'err'", "W001 `item` unused variable 'item'"}},
      {"class attribute and method never read by bare name",
       "class C:\n    attr = 3\n    def m(self):\n        return self.attr\n",
       {"W001 `attr` unused variable 'attr'", "W001 `^def m(self):` unused variable 'm'"}},
      {"names of one scope in byte order, scopes in order",
       "def f():\n    b = 1\n    a = 2\n    B = 3\ndef g():\n    z = 1\n",
       {"W001 `B` unused variable 'B'", "W001 `a` unused variable 'a'", "W001 `b` unused variable 'b'",
        "W001 `z` unused variable 'z'"}},
      {"unused import in any scope, after every W001",
       "import os\nfrom sys import argv as _argv, path\ndef f():\n    import json\n    x = 1\n",
       {"W001 `x` unused variable 'x'", "W002 `os` unused import 'os'", "W002 `path` unused import 'path'",
        "W002 `json` unused import 'json'"}},
      {"a used import", "import math\ndef f():\n    from os import sep\n    return math.pi, sep\n", {}},
  });
}

// W003 and W005. A jump is reported once, at the statement right after it, but that statement may
// be a jump itself: `return 1`, `return 2`, `x = 3` in one list give two findings, at `return 2`
// and at `x = 3`. In the nested row both W003 come first although the if branches with their W005
// are written earlier. The five W005 there, from if, elif, else, finally and with, have equal
// excerpts, so the row checks their number rather than their places.
TEST(LintRules, BlockRules) {
  run_table({
      {"one finding per jump, at the next statement",
       "def f():\n    return 1\n    print(2)\n    print(3)\n",
       {"W003 `print(2)` unreachable code after return/break/continue"}},
      {"a jump that ends its block", "def f(x):\n    if x:\n        return 1\n    return 2\n", {}},
      {"break and continue in loops and their else",
       "for i in range(3):\n    continue\n    print(i)\nelse:\n    pass\nwhile True:\n    break\n    print(2)\n",
       {"W003 `print(i)` unreachable code after return/break/continue",
        "W003 `print(2)` unreachable code after return/break/continue"}},
      {"two jumps in one list",
       "def f():\n    return 1\n    return 2\n    x = 3\n",
       {"W001 `x` unused variable 'x'", "W003 `return 2` unreachable code after return/break/continue",
        "W003 `x = 3` unreachable code after return/break/continue"}},
      {"every nested list of if, try and with, in order",
       "def f(x):\n    if x:\n        pass\n        x = 1\n    elif x:\n        pass\n        x = 2\n    else:\n"
       "        pass\n        x = 3\n    try:\n        return x\n        x = 4\n    except ValueError:\n"
       "        return 1\n        x = 5\n    finally:\n        pass\n        x = 6\n    with x:\n"
       "        pass\n        x = 7\n",
       {"W003 `x = 4` unreachable code after return/break/continue",
        "W003 `x = 5` unreachable code after return/break/continue",
        "W005 `pass` 'pass' is unnecessary in a block with other statements",
        "W005 `pass` 'pass' is unnecessary in a block with other statements",
        "W005 `pass` 'pass' is unnecessary in a block with other statements",
        "W005 `pass` 'pass' is unnecessary in a block with other statements",
        "W005 `pass` 'pass' is unnecessary in a block with other statements"}},
      {"a lone pass is needed", "class C:\n    pass\ndef f():\n    pass\n", {}},
      {"two passes give two findings", "if True:\n    pass\n    pass\n",
       {"W005 `pass` 'pass' is unnecessary in a block with other statements",
        "W005 `pass` 'pass' is unnecessary in a block with other statements"}},
      {"match cases are not entered",
       "def f(v):\n    match v:\n        case 1:\n            pass\n            return\n            print(2)\n", {}},
  });
}

// W006 is decided by the form of the default: a list, dict or set display counts, while `list()`
// and a comprehension do not, though they build lists too. The span is the parameter name, not the
// default value. The row with methods also lists W001 for `m` and `n`, because class-level names
// that are never read by bare name are unused to that rule; `g` and `h` in the compound statements
// are module names and stay silent.
TEST(LintRules, MutableDefaults) {
  run_table({
      {"list, dict and set displays",
       "def f(a=[], b={}, c={1}, d=[1, 2]):\n    return a, b, c, d\n",
       {"W006 `a` mutable default argument for parameter 'a'", "W006 `b` mutable default argument for parameter 'b'",
        "W006 `c` mutable default argument for parameter 'c'", "W006 `d` mutable default argument for parameter 'd'"}},
      {"tuples, calls and comprehensions do not count",
       "def f(a=(), b=list(), c=[i for i in range(2)], d=None):\n    return a, b, c, d\n", {}},
      {"methods and nested functions are examined",
       "class C:\n    def m(self, d={}):\n        def inner(x=[]):\n            return x\n        return inner(d)\n"
       "    def n(self):\n        return self.m()\n",
       {"W001 `^def m(self, d={}):` unused variable 'm'", "W001 `^def n(self):` unused variable 'n'", "W006 `d` mutable default argument for parameter 'd'",
        "W006 `x` mutable default argument for parameter 'x'"}},
      {"definitions inside compound statements are not",
       "if True:\n    def g(s=[]):\n        return s\nfor i in range(1):\n    def h(s={}):\n        return s\n", {}},
      {"a keyword-only parameter", "def f(*, opts={}):\n    return opts\n",
       {"W006 `opts` mutable default argument for parameter 'opts'"}},
  });
}

// The code moves into the message in square brackets, and labels and notes stay empty. The
// zero-width span at offset 0 must come through as 0 and 0.
TEST(LintRules, DiagnosticForm) {
  // The initialiser is positional: message first, then code, the reverse of the order in which
  // they are printed.
  const lint::LintWarning w{"unused variable 'x'", "W001", 0, 0};
  const Diagnostic d = lint::to_diagnostic(w);
  EXPECT_EQ(d.message, "[W001] unused variable 'x'");
  EXPECT_EQ(d.severity, Severity::Warning);
  EXPECT_EQ(d.start, 0u);
  EXPECT_EQ(d.end, 0u);
  EXPECT_TRUE(d.labels.empty());
  EXPECT_TRUE(d.notes.empty());
}

}  // namespace
}  // namespace norva
