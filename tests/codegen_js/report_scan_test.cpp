// The scan that lets `check` skip the lowering must never call a module
// clean whose lowering reports something: a compile error, a warning, or
// an expression nested too deeply. Held against the lowering itself, on
// one module per kind of report and on every program of the test tree.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/fs.h"
#include "codegen_js/emitter.h"
#include "codegen_js/entry_points.h"
#include "parser/parser.h"

namespace norva {
namespace {

struct Reports {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  bool too_deep = false;
  [[nodiscard]] bool any() const { return errors + warnings > 0 || too_deep; }
};

// What `check` would have the lowering find: import mode, reports alone.
Reports lower_for_reports(const Block& body) {
  Reports r;
  EmitOptions options;
  options.errors_only = true;
  options.sinks.error = [](std::string_view) {};
  options.sinks.warning = [&r](std::string_view) { ++r.warnings; };
  r.errors = generate_with_report(body, options).compile_errors.size();
  r.too_deep = take_nesting_overflow().has_value();
  return r;
}

TEST(ReportScan, EveryKindOfReportIsSeen) {
  const std::string deep_chain = "x = 1" + [] {
    std::string s;
    for (int i = 0; i < 1100; ++i) s += " + 1";
    return s;
  }() + "\n";
  const std::string long_elif_chain = "v = 3\nif v == 0:\n    pass\n" + [] {
    std::string s;
    for (int i = 1; i <= 1001; ++i) s += "elif v == " + std::to_string(i) + ":\n    pass\n";
    return s;
  }();
  const std::vector<std::string> sources = {
      // builtins and names the run-time lacks
      "x = vars()\n",
      "x = type(1, 2)\n",
      "x = breakpoint\n",
      "def f():\n    raise ImportError('x')\n",
      "try:\n    pass\nexcept ImportError:\n    pass\n",
      "x = import_module\n",
      // names the walk settles without pushing: display items, call
      // arguments, dict values
      "x = [1, 2.5, 'a', breakpoint]\n",
      "print(1, None, breakpoint)\n",
      "x = {1: 'a', 2: import_module}\n",
      // `...` as a value (a placeholder body alone reports nothing)
      "def f():\n    ...\nx = ...\n",
      "def f():\n    return ...\n",
      "class C:\n    ...\n    x = [...]\n",
      "x = [[1, 2], [3, [4, breakpoint]]]\n",
      // imports
      "import typing\n",
      "import norva.react\n",
      "import tkinter\n",
      "from tkinter import Tk\n",
      "from foo import *\n",
      "from . import *\n",
      "from math import nosuch\n",
      "import math\nx = math.nosuch\n",
      "import a\nimport b as a\n",
      "from m import a\nfrom n import a\n",
      "os = 1\nimport os.path\n",
      "from importlib import reload\n",
      "from norva import nosuch\n",
      "from react_dom import render\n",
      "x = 1\nfrom __future__ import annotations\n",
      "from __future__ import braces\n",
      "import \"a\\\"b\"\n",
      "from typing import TypedDict\nx = TypedDict\n",
      "from typing import TypedDict\nclass C(TypedDict):\n    x: int\n",
      "from typing import NamedTuple\nclass P(NamedTuple):\n    x: int = 0\n    y: int\n",
      // classes, functions and statements
      "class C(bool):\n    pass\n",
      "class C:\n    def constructor(self):\n        pass\n",
      "def f():\n    class C:\n        if f:\n            return 1\n    return C\n",
      "def f():\n    global x\n    x: int = 1\n",
      "__default__ = 1\n__default__ = 2\n",
      "match x:\n    case int(1, 2):\n        pass\n",
      "x = None\nx?.y += 1\n",
      deep_chain,
      long_elif_chain,
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    ParseResult parsed = parse(source);
    ASSERT_TRUE(parsed.ok()) << debug_string(parsed.errors());
    const Block& body = parsed.value().body;
    EXPECT_TRUE(lower_for_reports(body).any()) << "the lowering reports nothing: the case tests nothing";
    EXPECT_TRUE(lowering_may_report(body));
  }
}

// Every program the tests hold: the scan's "clean" is a proof, and most of
// them are clean.
TEST(ReportScan, CleanProgramsLowerWithoutReports) {
  std::size_t clean = 0;
  std::size_t total = 0;
  const std::filesystem::path tests = std::filesystem::path(NORVA_SOURCE_DIR) / "tests";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tests)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".nv") continue;
    auto text = read_file(entry.path().string());
    if (!text.ok()) continue;
    ParseResult parsed = parse(text.value());
    if (!parsed.ok()) continue;
    ++total;
    const Block& body = parsed.value().body;
    if (lowering_may_report(body)) continue;
    ++clean;
    SCOPED_TRACE(entry.path().string());
    const Reports r = lower_for_reports(body);
    EXPECT_EQ(r.errors, 0u);
    EXPECT_EQ(r.warnings, 0u);
    EXPECT_FALSE(r.too_deep);
  }
  std::printf("%zu of %zu programs scanned clean\n", clean, total);
  EXPECT_GT(total, 300u);
  EXPECT_GT(clean, total / 2) << "the scan answers \"maybe\" for most programs: check gains nothing";
}

}  // namespace
}  // namespace norva
