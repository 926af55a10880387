// Back-end entry points and module assembly: the directive, the helper
// import line or inlined run-time, the React and hoisted lines, the bridge
// lines of functions compiled to WebAssembly, and compile errors handed back
// by every entry point. Generated modules are checked by Node itself.

#include "codegen_js/entry_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "base/temp_dir.h"
#include "codegen_js/lowering.h"
#include "parser/parser.h"
#include "runtime/inline_runtime.h"
#include "support/capture.h"

namespace norva {
namespace {

Block parse_ok(std::string_view source) {
  ParseResult parsed = parse(source);
  EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : debug_string(parsed.errors()));
  return parsed.ok() ? std::move(parsed.value().body) : Block{};
}

// Writes a generated module to a temporary directory and runs it under
// Node: it must exit cleanly having printed `printed`.
void expect_node_prints(const std::string& node, const std::string& code, std::string_view printed) {
  auto dir = TempDir::create();
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.value().path() + "/app.mjs";
  ASSERT_TRUE(write_file(path, code).ok());
  auto run = run_process(node, {path}, ProcessOptions{.capture = true});
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.value().exit_code, 0) << run.value().err;
  EXPECT_EQ(run.value().out, printed);
}

EmitOptions worker_options() {
  EmitOptions o;
  o.worker = true;
  return o;
}

struct AssemblyCase {
  const char* name;
  std::string body;
  std::vector<std::string> helpers;
  bool worker = false;
  bool inline_mode = false;
  bool create_element = false;
  bool fragment = false;
  std::vector<std::string> hoisted;
  std::string expected;
  std::size_t directive_len = 0;
};

TEST(FinishModule, AssemblesDirectivePrologueAndBody) {
  const std::vector<AssemblyCase> cases = {
      {"nothing used: body alone", "f();\n", {}, false, false, false, false, {}, "f();\n"},
      {"helpers sorted by byte value, one blank line after",
       "x;\n",
       {"pyAdd", "__pyCall", "PyDict", "__UNBOUND"},
       false, false, false, false, {},
       "import { PyDict, __UNBOUND, __pyCall, pyAdd } from \"norva-runtime\";\n\nx;\n"},
      {"worker target imports from the core module", "x;\n", {"pyLen"}, true, false, false, false, {},
       "import { pyLen } from \"norva-runtime/core\";\n\nx;\n"},
      {"client directive moved above the prologue",
       "\"use client\";\nx;\n",
       {"pyLen"}, false, false, true, false, {},
       "\"use client\";\nimport { pyLen } from \"norva-runtime\";\n\nimport { createElement } from \"react\";\nx;\n", 14},
      {"server directive alone", "\"use server\";\n", {"pyLen"}, false, false, false, false, {},
       "\"use server\";\nimport { pyLen } from \"norva-runtime\";\n\n", 14},
      {"single-quoted directive stays in the body", "'use client';\nx;\n", {"pyLen"}, false, false, false, false,
       {}, "import { pyLen } from \"norva-runtime\";\n\n'use client';\nx;\n"},
      {"directive after a comment stays", "// c\n\"use client\";\n", {}, false, false, false, false, {},
       "// c\n\"use client\";\n"},
      {"directive without semicolon stays", "\"use client\"\nx;\n", {}, false, false, false, false, {},
       "\"use client\"\nx;\n"},
      {"fragment alone", "x;\n", {}, false, false, false, true, {}, "import { Fragment } from \"react\";\nx;\n"},
      {"both React names", "x;\n", {}, false, false, true, true, {},
       "import { createElement, Fragment } from \"react\";\nx;\n"},
      {"hoisted lines once; one equal to the React line or the body is skipped",
       "import { a } from \"./a.js\";\nx;\n",
       {}, false, false, true, false,
       {"import { b } from \"./b.js\";", "import { b } from \"./b.js\";", "import { createElement } from \"react\";",
        "import { a } from \"./a.js\";"},
       "import { createElement } from \"react\";\nimport { b } from \"./b.js\";\nimport { a } from \"./a.js\";\nx;\n"},
      // Found is found anywhere, line feed included: at the end of a longer
      // line of the body or of an earlier hoisted line, not before more text
      // on its line or at the body's end without a line feed.
      {"hoisted line found only where its line ends",
       "// import { c } from \"./c.js\";\nimport { d } from \"./d.js\"; y;\nimport { e } from \"./e.js\";",
       {}, false, false, false, false,
       {"import { c } from \"./c.js\";", "import { d } from \"./d.js\";", "import { e } from \"./e.js\";",
        "import { f } from \"./f.js\"; import { g } from \"./g.js\";", "import { g } from \"./g.js\";"},
       "import { d } from \"./d.js\";\nimport { e } from \"./e.js\";\n"
       "import { f } from \"./f.js\"; import { g } from \"./g.js\";\n"
       "// import { c } from \"./c.js\";\nimport { d } from \"./d.js\"; y;\nimport { e } from \"./e.js\";"},
  };
  for (const AssemblyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Emitter e = c.inline_mode ? Emitter::create_inline() : Emitter();
    if (c.worker) apply_emit_options(e, worker_options());
    e.output = c.body;
    for (const std::string& h : c.helpers) need_runtime(e, h);
    e.needs_create_element = c.create_element;
    e.needs_fragment = c.fragment;
    e.hoisted_imports = c.hoisted;
    const std::string body = c.body;
    const FinishedModule done = finish_module(std::move(e));
    EXPECT_EQ(done.code, c.expected);
    EXPECT_EQ(done.directive_len, c.directive_len);
    // The prologue sits between the directive and the body, exactly.
    const std::size_t body_after_directive = body.size() - c.directive_len;
    EXPECT_EQ(done.prologue_len, done.code.size() - c.directive_len - body_after_directive);
    EXPECT_EQ(done.code.substr(c.directive_len + done.prologue_len), body.substr(c.directive_len));
    if (c.inline_mode) continue;
    // The same body moved to a spill file up to its last line feed: the
    // same module, the directive still first, a hoisted line equal to one
    // of the spilled lines still skipped.
    Emitter spilling;
    if (c.worker) apply_emit_options(spilling, worker_options());
    spilling.output = c.body;
    for (const std::string& h : c.helpers) need_runtime(spilling, h);
    spilling.needs_create_element = c.create_element;
    spilling.needs_fragment = c.fragment;
    spilling.hoisted_imports = c.hoisted;
    spilling.spill_over = 1;
    spill_finished_lines(spilling);
    const FinishedModule parts = finish_module(std::move(spilling));
    std::string assembled;
    ASSERT_TRUE(write_with_spilled(parts.code, parts.spilled.get(), parts.directive_len + parts.prologue_len,
                                   [&assembled](std::string_view piece) -> Status {
                                     assembled.append(piece);
                                     return {};
                                   })
                    .ok());
    EXPECT_EQ(assembled, c.expected);
    EXPECT_EQ(parts.directive_len, c.directive_len);
  }
}

TEST(FinishModule, InlineModeWritesTheRuntimeTextInsteadOfAnImport) {
  Emitter e = Emitter::create_inline();
  e.output = "\"use client\";\nconsole.log(pyLen([]));\n";
  need_runtime(e, "pyLen");
  const FinishedModule done = finish_module(std::move(e));
  const std::string expected_prologue = inline_runtime(HelperSet{"pyLen"}) + "\n";
  EXPECT_EQ(done.code, "\"use client\";\n" + expected_prologue + "console.log(pyLen([]));\n");
  EXPECT_EQ(done.prologue_len, expected_prologue.size());
  EXPECT_EQ(done.code.find("import "), std::string::npos);
}

// A module that imports a standard-library module loads the package's
// helper modules through it; a second, inlined copy of the helpers would be
// read and compiled at every start for nothing, and its classes would differ
// from the package's. Modules that load no helper module stay standalone.
TEST(EntryPoints, InlineModeTakesHelpersFromThePackageItLoadsAnyway) {
  struct Case {
    const char* name;
    const char* source;
    bool from_package;
  };
  const Case cases[] = {
      {"from-import", "from math import sqrt\nprint(sqrt(4.0))\n", true},
      {"module import", "import json\nprint(json.dumps([1, 2]))\n", true},
      {"import inside a function", "def f():\n    import heapq\n    return heapq.nsmallest(1, [3, 1])\nprint(f())\n",
       true},
      {"hoisted namedtuple base", "from typing import NamedTuple\nclass P(NamedTuple):\n    x: int\nprint(P(1))\n",
       true},
      {"module loading no helpers", "import string\nprint(string.digits, len('ab'))\n", false},
      {"no import", "print(len('abc'))\n", false},
      {"import named in a string", "s = 'import { x } from \"norva-runtime/core\";'\nprint(len(s))\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InlineModule m = generate(parse_ok(c.source));
    ASSERT_TRUE(m.compile_errors.empty());
    const bool inlined = m.code.find(INLINE_RUNTIME_BANNER) != std::string::npos;
    const bool imported = m.code.starts_with("import {") &&
                          m.code.find("} from \"norva-runtime/core\";\n") < m.code.find('\n');
    EXPECT_EQ(inlined, !c.from_package) << m.code.substr(0, 300);
    EXPECT_EQ(imported, c.from_package) << m.code.substr(0, 300);
  }
}

// For `run`, the standard-library modules a module imports are written
// into it, bound to the inlined helpers: Node then loads one small module
// instead of the whole package, and the module runs where there is no
// package at all. Where a module cannot be written so, or the program uses
// the name of a helper the module needs, the package serves as before.
TEST(EntryPoints, InlineStdlibWritesTheModulesIntoTheProgram) {
  const auto node = search_path("node");
  ASSERT_TRUE(node.has_value()) << "node is needed by this test";
  struct Case {
    const char* name;
    const char* source;
    const char* printed;  // nullptr: the package still serves the module
  };
  const Case cases[] = {
      {"from-import", "from math import sqrt, floor\nprint(sqrt(16.0), floor(2.5))\n", "4.0 2\n"},
      {"module import", "import math\nprint(math.pi, math.gcd(12, 18), math.isclose(0.1 + 0.2, 0.3))\n",
       "3.141592653589793 6 True\n"},
      {"renamed", "from math import sqrt as root\nimport math as m\nprint(root(2.25), m.floor(-0.5))\n", "1.5 -1\n"},
      {"import inside a function", "def f():\n    import heapq\n    return heapq.nsmallest(2, [3, 1, 2])\nprint(f())\n",
       "[1, 2]\n"},
      {"a module importing another", "from functools import reduce\nimport operator\nprint(reduce(operator.mul, [1, 2, 3, 4]))\n",
       "24\n"},
      {"classes of a module", "from collections import Counter, deque\nd = deque([1, 2], maxlen=2)\nd.append(3)\n"
       "print(Counter('abca').most_common(1), list(d), isinstance(Counter(), dict))\n",
       "[('a', 2)] [2, 3] True\n"},
      {"exceptions raised inside", "import math, json\ntry:\n    math.sqrt(-1)\nexcept ValueError as e:\n    print(e)\n"
       "try:\n    json.loads('{')\nexcept ValueError as e:\n    print(type(e).__name__)\n",
       "math domain error\nJSONDecodeError\n"},
      // The program's own binding is written escaped, so it takes no
      // helper's name and the module is written in.
      {"a helper's name taken by the program", "ValueError = 5\nfrom math import sqrt\nprint(sqrt(4.0), ValueError)\n",
       "2.0 5\n"},
      {"a helper's name the imported function does not need",
       "ZeroDivisionError = 5\nfrom math import sqrt\nprint(sqrt(4.0), ZeroDivisionError)\n", "2.0 5\n"},
      {"a module read by name and through getattr", "import math\nfrom math import sqrt\n"
       "print(sqrt(4.0), getattr(math, 'floor')(2.5), math.tau > 6)\n", "2.0 2 True\n"},
      {"a name imported inside a function only", "def f(x):\n    from bisect import bisect_left\n"
       "    return bisect_left([1, 3, 5], x)\nprint(f(4))\n", "2\n"},
      {"a module whose statements run on load", "from collections import defaultdict\nd = defaultdict(list)\n"
       "d['a'].append(1)\nprint(dict(d), defaultdict.__name__)\n", "{'a': [1]} defaultdict\n"},
      {"itertools by name", "from itertools import accumulate, chain\n"
       "print(list(accumulate(chain([1, 2], [3]))))\n", "[1, 3, 6]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InlineModule m = generate(parse_ok(c.source), {}, true);
    ASSERT_TRUE(m.compile_errors.empty());
    const bool from_package = m.code.find("from \"norva-runtime/") != std::string::npos;
    EXPECT_EQ(from_package, c.printed == nullptr) << m.code.substr(0, 400);
    // The same program without the option keeps its package imports.
    EXPECT_NE(generate(parse_ok(c.source)).code.find("from \"norva-runtime/stdlib/"), std::string::npos);
    if (c.printed == nullptr) continue;
    expect_node_prints(*node, m.code, c.printed);
  }
}

// A module imported only by name, or read only as `m.name`, is written cut
// to what those names reach; a module passed as a value is written whole.
TEST(EntryPoints, InlineStdlibWritesWhatTheImportedNamesReach) {
  struct Case {
    const char* name;
    const char* source;
    bool whole;
  };
  const Case cases[] = {
      {"from-import", "from math import sqrt\nprint(sqrt(2.0))\n", false},
      {"member reads", "import math\nprint(math.sqrt(2.0), math.pi)\n", false},
      {"namespace passed", "import math\nprint(math)\n", true},
      {"namespace read by a computed name", "import math\nprint(getattr(math, 'sqrt')(2.0))\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InlineModule m = generate(parse_ok(c.source), {}, true);
    ASSERT_TRUE(m.compile_errors.empty());
    EXPECT_NE(m.code.find("function sqrt("), std::string::npos);
    EXPECT_EQ(m.code.find("function factorial(") != std::string::npos, c.whole);
    EXPECT_EQ(m.code.find("function pySub(") != std::string::npos, c.whole);
  }
}

// The reader of builtin values' own attributes (their methods, a number's
// parts) and the method tables it names are most of the run-time: a module
// holds it where it reads an attribute of such a name, or a name that
// comes from data, and not for its own classes' attributes.
TEST(EntryPoints, InlineModulesHoldTheBuiltinAttributeReaderOnlyWhereTheyMayReadOne) {
  const auto node = search_path("node");
  ASSERT_TRUE(node.has_value()) << "node is needed by this test";
  const std::string point = "class P:\n    def __init__(self):\n        self.x = 1\n    def m(self):\n        return self.x\n";
  struct Case {
    const char* name;
    std::string source;
    bool holds_reader;
    const char* printed;
  };
  const Case cases[] = {
      {"own attributes and methods", point + "p = P()\nprint(p.x, p.m(), P().m())\n", false, "1 1 1\n"},
      {"a list method as a value", point + "def f(o):\n    return o.append\nxs = []\nf(xs)(P().x)\nprint(xs)\n",
       true, "[1]\n"},
      {"a number's part", "def f(o):\n    return o.real\nprint(f(2.5), f(True))\n", true, "2.5 1\n"},
      {"a class's own method of a builtin name",
       "class Q:\n    def pop(self):\n        return 5\ndef f(o):\n    return o.pop()\nprint(f(Q()), f([6]))\n", true,
       "5 6\n"},
      {"a builtin name on an instance", point + "P.count = 4\nprint(P().count)\n", true, "4\n"},
      {"getattr with a computed name", "xs = [3]\ngetattr(xs, 'app' + 'end')(4)\nprint(xs)\n", true, "[3, 4]\n"},
      {"a format field", "print('{0.imag}'.format(3))\n", true, "0\n"},
      {"a nested format field", "print('{0:{1.real}}|'.format(7, 3))\n", true, "  7|\n"},
      {"a template held in a name", "t = '{0.real}'\nprint(t.format(4))\n", true, "4\n"},
      {"format fields without attributes", "print('{0:.2f} {x[1]} {1:{2}}|{{a.b}}'.format(2.5, 3, 4, x='ab'))\n", false,
       "2.50 b    3|{a.b}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InlineModule m = generate(parse_ok(c.source));
    ASSERT_TRUE(m.compile_errors.empty());
    EXPECT_EQ(text_declares(m.code, "__pyBuiltinAttr"), c.holds_reader);
    EXPECT_EQ(text_declares(m.code, "__pyTypeStr"), c.holds_reader);
    expect_node_prints(*node, m.code, c.printed);
  }
  // Every name the run-time's reader answers is one the compiler knows to
  // hold it for. A program naming `format` keeps every method table whole (a
  // template given at run time may read any name).
  const InlineModule m = generate(parse_ok("print([].append is not None, 'format')\n"));
  auto dir = TempDir::create();
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.value().path() + "/names.mjs";
  ASSERT_TRUE(write_file(path, m.code + "console.log([...__PY_BUILTIN_ATTR_NAMES].join(\"\\n\"));\n").ok());
  auto run = run_process(*node, {path}, ProcessOptions{.capture = true});
  ASSERT_TRUE(run.ok());
  ASSERT_EQ(run.value().exit_code, 0) << run.value().err;
  std::string_view names = run.value().out;
  ASSERT_TRUE(names.starts_with("True format\n"));
  names.remove_prefix(12);
  std::size_t count = 0;
  while (!names.empty()) {
    const std::size_t end = names.find('\n');
    const std::string_view name = names.substr(0, end);
    names.remove_prefix(end == std::string_view::npos ? names.size() : end + 1);
    EXPECT_TRUE(js::is_builtin_value_attribute(name)) << name;
    ++count;
  }
  EXPECT_GT(count, 80U);
}

// An exception class the module only reads or constructs (never raises or
// catches) is still bound by the helper import: without it the module
// stopped with a ReferenceError as soon as it ran.
TEST(EntryPoints, ExceptionClassesReadAsValuesAreImported) {
  const std::string code = generate_with_options(
      parse_ok("kinds = (IndexError, KeyError)\nerr = ZeroDivisionError('z')\nprint(kinds, err)\n"), EmitOptions{});
  const std::string first_line = code.substr(0, code.find('\n'));
  for (const char* name : {"IndexError", "KeyError", "ZeroDivisionError"}) {
    EXPECT_NE(first_line.find(std::string(" ") + name + ","), std::string::npos) << name << ": " << first_line;
  }
}

struct BridgeCase {
  const char* name;
  std::vector<std::string> compiled;
  std::vector<std::string> rebound;
  std::string expected;
};

TEST(WasmBridgeLines, ImportCompiledFunctionsAndReexportTheUnrebound) {
  const std::vector<BridgeCase> cases = {
      {"none compiled", {}, {}, ""},
      {"one rebound", {"norm", "dot"}, {"norm"},
       "\nimport { dot, norm as __wasm$norm } from \"./app.glue.js\";\nexport { dot };\n"},
      {"all rebound: no export line", {"norm"}, {"norm"}, "\nimport { norm as __wasm$norm } from \"./app.glue.js\";\n"},
      {"reserved word gets a trailing $", {"delete", "b"}, {}, "\nimport { b, delete$ } from \"./app.glue.js\";\nexport { b, delete$ };\n"},
  };
  for (const BridgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Emitter e;
    for (const std::string& n : c.compiled) e.wasm_functions.insert(n);
    for (const std::string& n : c.rebound) e.wasm_aliased_names.insert(n);
    emit_wasm_bridge_lines(e, "./app.glue.js");
    EXPECT_EQ(e.output, c.expected);
    EXPECT_EQ(e.position().line, static_cast<std::uint32_t>(std::count(c.expected.begin(), c.expected.end(), '\n')));
  }
}

TEST(EntryPoints, BridgeLinesNeedBothNamesAndGlue) {
  const Block body = parse_ok("def f(x):\n    return x\n");
  EmitOptions names_only;
  names_only.wasm_functions = std::vector<std::string>{"f"};
  EXPECT_EQ(generate_with_options(body, names_only).find("glue"), std::string::npos);
  EmitOptions both = names_only;
  both.wasm_glue = "./app.glue.js";
  EXPECT_NE(generate_with_options(body, both).find("from \"./app.glue.js\";\n"), std::string::npos);
  EmitOptions empty_list;
  empty_list.wasm_functions = std::vector<std::string>{};
  empty_list.wasm_glue = "./app.glue.js";
  EXPECT_EQ(generate_with_options(body, empty_list).find("glue"), std::string::npos);
}

// Every entry point hands back the compile errors of its lowering, gives
// each one to the caller's error sink as it meets it, and prints nothing.
TEST(EntryPoints, CompileErrorsAreReturnedByEveryEntryPoint) {
  const std::string source = "x = vars()\ny = vars()\n";
  const Block body = parse_ok(source);
  std::vector<std::size_t> counts;
  std::vector<std::string> sunk;
  EmitSinks sinks;
  sinks.error = [&sunk](std::string_view message) { sunk.emplace_back(message); };
  EmitOptions options;
  options.sinks = sinks;
  const std::string printed = testing::capture_fd(2, [&] {
    counts.push_back(generate(body, sinks).compile_errors.size());
    counts.push_back(generate_with_source_map(body, source, "app.nv", "app.js", sinks).compile_errors.size());
    counts.push_back(generate_with_mappings(body, source, "app.nv", sinks).compile_errors.size());
    counts.push_back(generate_with_report(body, options).compile_errors.size());
    counts.push_back(
        generate_with_options_and_map(body, source, "app.nv", "app.js", options, false).compile_errors.size());
    counts.push_back(generate(body).compile_errors.size());  // no sinks: still returned
  });
  EXPECT_EQ(counts, (std::vector<std::size_t>{2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(printed, "");
  ASSERT_EQ(sunk.size(), 10u);
  EXPECT_EQ(sunk.front().rfind("vars() with no arguments", 0), 0u) << sunk.front();
  EXPECT_TRUE(generate(parse_ok("x = 1\n")).compile_errors.empty());
}

// A lowering for its errors alone drops each top-level statement's text
// once lowered; it must meet the same errors, in the same order, as the
// lowering of the whole module, nested scopes and hoisted imports included.
TEST(EntryPoints, ErrorsOnlyLoweringMeetsTheSameErrors) {
  const std::string source =
      "import math\n"
      "x = vars()\n"
      "def f(a):\n"
      "    import json\n"
      "    return vars() if a else math.pi\n"
      "class C:\n"
      "    def m(self):\n"
      "        return vars()\n"
      "y = [vars() for _ in range(2)]\n";
  const Block body = parse_ok(source);
  EmitOptions full;
  EmitOptions errors_only;
  errors_only.errors_only = true;
  const GenerateReport whole = generate_with_report(body, full);
  const GenerateReport errors = generate_with_report(body, errors_only);
  EXPECT_EQ(whole.compile_errors.size(), 4u);
  EXPECT_EQ(errors.compile_errors, whole.compile_errors);
  EXPECT_LT(errors.code.size(), whole.code.size() / 2);
}

// A class body runs after its class is made: a `return` written directly in
// it (the grammar accepts one when the class stands in a function) has no
// function to leave, and Python refuses the program. Returns of the
// methods and functions nested in the body are theirs.
TEST(EntryPoints, ReturnDirectlyInAClassBodyIsRefused) {
  struct Case {
    const char* source;
    std::size_t errors;
  };
  const std::vector<Case> cases = {
      {"def f():\n    class C:\n        return 1\n    return C\n", 1},
      {"def f(flag):\n    class C:\n        if flag:\n            return\n        for i in range(2):\n"
       "            while i:\n                return i\n    return C\n",
       2},
      {"def f():\n    class C:\n        def m(self):\n            return 1\n        for i in range(2):\n"
       "            def g():\n                return 2\n    return C\n",
       0},
      {"def f():\n    class C:\n        class D:\n            return 3\n    return C\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const GenerateReport r = generate_with_report(parse_ok(c.source), EmitOptions{});
    ASSERT_EQ(r.compile_errors.size(), c.errors);
    for (const std::string& error : r.compile_errors) EXPECT_EQ(error, "'return' outside function");
  }
}

TEST(EntryPoints, ReportCarriesLengthsAndSites) {
  const Block body = parse_ok("\"use client\"\nxs = [1, 2, 3]\nprint(xs[1], [1, 2, 3][2], xs[1:])\n");
  const GenerateReport r = generate_with_report(body, EmitOptions{});
  ASSERT_TRUE(r.compile_errors.empty());
  EXPECT_EQ(r.directive_len, 14u);
  EXPECT_TRUE(r.code.starts_with("\"use client\";\nimport { "));
  EXPECT_TRUE(r.code.substr(14, r.prologue_len).ends_with(" } from \"norva-runtime\";\n\n"));
  EXPECT_EQ(r.cert_sites.size(), 3u);
  // Import mode with the worker option; the plain entry point agrees with
  // the report's code.
  EXPECT_EQ(generate_with_options(body, EmitOptions{}), r.code);
  EXPECT_NE(generate_with_options(body, worker_options()).find("from \"norva-runtime/core\";"),
            std::string::npos);
  // Without a certificate to write, no site is kept and the code is the same.
  EmitOptions no_cert;
  no_cert.cert_sites = false;
  const GenerateReport plain = generate_with_report(body, no_cert);
  EXPECT_TRUE(plain.cert_sites.empty());
  EXPECT_EQ(plain.code, r.code);
  EmitOptions errors_only;
  errors_only.errors_only = true;
  EXPECT_TRUE(generate_with_report(body, errors_only).cert_sites.empty());
}

// A body spilled after every statement makes the module the body held in
// memory makes: the directive stays first, and an import line already
// written in the spilled part is not hoisted a second time.
TEST(EntryPoints, ASpilledBodyMakesTheSameModule) {
  const std::vector<std::string_view> sources = {
      "x = 1\n",
      "\"use client\"\nimport math\nx = math.sqrt(4)\ny = [x, x]\nprint(y[0])\n",
      "\"use server\"\nx = 1\n",
      // `import math` at the top is spilled before the nested one hoists
      // the same line.
      "import math\nfrom collections import namedtuple\nxs = [1, 2]\nys = xs[0:1]\n"
      "def f():\n    import math\n    from collections import namedtuple\n    return math.sqrt(4)\n"
      "class P(namedtuple('P', ['a', 'b'])):\n    pass\nprint(f(), P(1, 2))\n",
      "if True:\n    import json\n    s = json.dumps([1])\nelse:\n    s = ''\ndef g():\n    import json\n"
      "    return json.loads(s)\nprint(g())\n",
  };
  for (std::string_view source : sources) {
    SCOPED_TRACE(source);
    const Block body = parse_ok(source);
    EmitOptions whole;
    whole.cert_sites = false;
    const GenerateReport held = generate_with_report(body, whole);
    EmitOptions spilling = whole;
    spilling.spill_over = 1;
    const GenerateReport spilled = generate_with_report(body, spilling);
    EXPECT_EQ(held.spilled, nullptr);
    EXPECT_EQ(spilled.directive_len, held.directive_len);
    EXPECT_EQ(spilled.prologue_len, held.prologue_len);
    std::string assembled;
    const Status written = write_with_spilled(spilled.code, spilled.spilled.get(),
                                              spilled.directive_len + spilled.prologue_len,
                                              [&assembled](std::string_view piece) -> Status {
                                                assembled.append(piece);
                                                return {};
                                              });
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(assembled, held.code);
    // Only the head and what follows the last spill are held.
    ASSERT_NE(spilled.spilled, nullptr);
    EXPECT_LT(spilled.code.size(), held.code.size());
  }
  // A certificate's sites point into the body: such a lowering holds it.
  EmitOptions with_sites;
  with_sites.spill_over = 1;
  EXPECT_EQ(generate_with_report(parse_ok("xs = [1]\nprint(xs[0])\n"), with_sites).spilled, nullptr);
}

// Mappings recorded in the body move down by the prologue's lines; a
// mapping on the moved directive line stays on line 0.
TEST(EntryPoints, MappingsAreShiftedPastThePrologue) {
  const std::string source = "\"use client\"\nx = 7 // 2\nprint(x)\n";
  const Block body = parse_ok(source);
  Emitter raw = Emitter::create_inline();
  raw.enable_source_map(source, "app.nv", "app.nv");
  js::emit_module(raw, body);
  const std::vector<Mapping> recorded = raw.source_map->mappings;
  const InlineModuleWithMappings done = generate_with_mappings(body, source, "app.nv");
  ASSERT_EQ(done.mappings.size(), recorded.size());
  const std::size_t body_start = done.code.find("export let x");
  ASSERT_NE(body_start, std::string::npos) << done.code;
  const auto prologue_lines = static_cast<std::size_t>(
      std::count(done.code.begin() + 14, done.code.begin() + static_cast<std::ptrdiff_t>(body_start), '\n'));
  ASSERT_GT(prologue_lines, 0u);
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    const std::uint32_t expected =
        recorded[i].gen_line == 0 ? 0 : recorded[i].gen_line + static_cast<std::uint32_t>(prologue_lines);
    EXPECT_EQ(done.mappings[i].gen_line, expected) << i;
    EXPECT_EQ(done.mappings[i].gen_col, recorded[i].gen_col) << i;
  }
}

// Every mapping lands inside the generated text, and the mapping of the
// last statement, `print(...)`, on the line that calls pyPrint: statements
// that write line breaks in the middle of a line (tuple targets, unpacking)
// or lower a body twice must not throw the lines that follow out of step.
TEST(EntryPoints, MappingsPointAtTheTextTheyMap) {
  const char* const programs[] = {
      "for k, v in enumerate(range(3)):\n    print(k, v)\nprint(9)\n",
      "a, b = 1, 2\nxs = [a, b]\nc, *d = xs + [3]\nprint(c, d)\n",
      "def f(x: int) -> int:\n    c = x + 1\n    for i, j in enumerate(range(x)):\n        c += i * j\n"
      "    return c\n\nprint(f(3))\n",
      "s = '\xC3\xA9\xF0\x9F\x98\x80'\nt = (s, 1)\nu, n = t\nprint(u, n)\n",
  };
  for (const char* program : programs) {
    SCOPED_TRACE(program);
    const std::string source = program;
    const InlineModuleWithMappings done = generate_with_mappings(parse_ok(source), source, "app.nv");
    std::vector<std::string_view> lines;
    for (std::string_view rest = done.code;;) {
      const std::size_t nl = rest.find('\n');
      lines.push_back(rest.substr(0, nl));
      if (nl == std::string_view::npos) break;
      rest.remove_prefix(nl + 1);
    }
    const auto last_source_line =
        static_cast<std::uint32_t>(std::count(source.begin(), source.end(), '\n') - 1);
    bool print_mapped = false;
    for (const Mapping& m : done.mappings) {
      ASSERT_LT(m.gen_line, lines.size());
      // The generated text around the mappings is ASCII: columns are bytes.
      EXPECT_LE(m.gen_col, lines[m.gen_line].size()) << "line " << m.gen_line << ": " << lines[m.gen_line];
      if (m.src_line == last_source_line && m.src_col == 0) {
        print_mapped = true;
        EXPECT_NE(lines[m.gen_line].find("pyPrint("), std::string_view::npos) << lines[m.gen_line];
      }
    }
    EXPECT_TRUE(print_mapped);
  }
}

// The inline module stands alone: Node runs it without the package.
TEST(EntryPoints, InlineModuleRunsUnderNode) {
  const auto node = search_path("node");
  ASSERT_TRUE(node.has_value()) << "node is needed by this test";
  const std::string source =
      "class Point:\n    def __init__(self, x, y):\n        self.x = x\n        self.y = y\n"
      "def total(ps):\n    return sum(p.x + p.y for p in ps)\n"
      "print(total([Point(1, 2), Point(3, 4)]), len('héllo'), {'a': 1}['a'], [1, 2, 3][-1], 7 // 2)\n";
  const InlineModule m = generate(parse_ok(source));
  ASSERT_TRUE(m.compile_errors.empty());
  expect_node_prints(*node, m.code, "10 5 1 3 3\n");
}

// Classes that share method and attribute names (a `draw` in every shape)
// and call sites that use them: the module grows with classes plus sites,
// not with their product, and a class per site costs its lowering nothing
// more than it costs the first (four times the program, at most about four
// times the module and its lowering).
TEST(EntryPoints, SharedMethodNamesKeepTheModuleLinear) {
  const auto program = [](int classes) {
    std::string text;
    for (int i = 0; i < classes; ++i) {
      text += "class C" + std::to_string(i) + ":\n    def __init__(self):\n        self.name = 'c'\n";
      text += "    def find(self, x):\n        return x\n    def area(self):\n        return 1\n";
    }
    for (int i = 0; i < classes; ++i) {
      text += "def use" + std::to_string(i) + "(o):\n    return o.find(o.name), o.area()\n";
    }
    return text;
  };
  const std::size_t small = generate_with_options(parse_ok(program(50)), {}).size();
  const std::size_t large = generate_with_options(parse_ok(program(200)), {}).size();
  EXPECT_LT(large, small * 5) << small << " -> " << large;
}

// A method's module variable (`__meth0 = C.prototype.m;`) is only there
// for the guard of a call `o.m()` to compare with; a guard names at most
// sixteen classes, so a method more classes define gets no variables at all.
TEST(EntryPoints, MethodVariablesOnlyWhereAGuardCanCompareWithThem) {
  const auto program = [](int classes) {
    std::string text;
    for (int i = 0; i < classes; ++i) {
      text += "class C" + std::to_string(i) + ":\n    def area(self):\n        return " + std::to_string(i) + "\n";
    }
    return text + "def use(o):\n    return o.area()\n";
  };
  const std::string few = generate_with_options(parse_ok(program(2)), {});
  EXPECT_NE(few.find("__meth0 = C0.prototype.area;"), std::string::npos) << few;
  EXPECT_NE(few.find("=== __meth1)"), std::string::npos) << few;
  const std::string many = generate_with_options(parse_ok(program(17)), {});
  EXPECT_EQ(many.find("__meth"), std::string::npos) << many;
  EXPECT_NE(many.find("__pyMethod(o, \"area\")"), std::string::npos) << many;
}

}  // namespace
}  // namespace norva
