// Inline mode: the dependency rows, the snippet order, the package
// declaration cut and the texts they make together. The texts themselves are
// checked by Node (tests/runtime/inline/check_inline.mjs): every single
// contract name and the whole contract give a closed module that loads and
// defines what was asked for.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "base/temp_dir.h"
#include "runtime/inline_runtime.h"
#include "runtime/package_files.h"

namespace norva {
namespace {

std::string banner_and_end(std::string_view body) {
  return fmt::format("{}\n{}{}\n", INLINE_RUNTIME_BANNER, body, INLINE_RUNTIME_END);
}

// The names `text` declares at its top level (a column-0 function, class,
// const or let, after an optional "export " and "async "), in order.
std::vector<std::string> declared_in_order(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    for (std::string_view prefix : {"export ", "async "}) {
      if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
    }
    for (std::string_view keyword : {"function* ", "function ", "class ", "const ", "let "}) {
      if (!line.starts_with(keyword)) continue;
      const std::string_view name = scan_js_identifier(line.substr(keyword.size()));
      if (!name.empty()) out.emplace_back(name);
      break;
    }
  }
  return out;
}

// The snippet a declaration name is listed in (0 when none).
int snippet_of(std::string_view name) {
  for (std::size_t i = 0; i < INLINE_SNIPPET_COUNT; ++i) {
    const InlineSnippetSource& source = INLINE_SNIPPET_SOURCES[i];
    std::string_view names = source.text;
    while (source.cut_from_package && !names.empty()) {
      const std::size_t end = std::min(names.find('\n'), names.size());
      if (names.substr(0, end) == name) return static_cast<int>(i + 1);
      names.remove_prefix(std::min(end + 1, names.size()));
    }
  }
  return 0;
}

// The snippets whose declarations stand before the package cut of `whole`,
// in order of position (a snippet writes only the declarations the program
// reaches, so it may stand there in part).
std::vector<int> snippets_in(const std::string& whole) {
  const std::string head = whole.substr(0, whole.find(EXTRACTED_RUNTIME_BANNER));
  std::vector<int> out;
  for (const std::string& name : declared_in_order(head)) {
    const int number = snippet_of(name);
    EXPECT_NE(number, 0) << name << " stands before the package cut but no snippet lists it";
    if (out.empty() || out.back() != number) out.push_back(number);
  }
  return out;
}

TEST(InlineRuntime, ContractNamesAreDistinctAndOwnedByAPackageModule) {
  std::set<std::string_view> names;
  const std::set<std::string_view> modules = {"runtime.js", "operators.js", "types.js", "classes.js"};
  for (const RuntimeSymbol& s : EMITTABLE_RUNTIME_SYMBOLS) {
    EXPECT_TRUE(names.insert(s.name).second) << "listed twice: " << s.name;
    EXPECT_TRUE(modules.contains(s.module)) << s.name << " in " << s.module;
    EXPECT_TRUE(is_emittable_runtime_symbol(s.name));
  }
  EXPECT_GT(names.size(), 0U);
  for (std::string_view n : {"TypeError", "__pyTypeName", "pyStrMod", "pyFoo"}) EXPECT_FALSE(is_emittable_runtime_symbol(n)) << n;
}

TEST(InlineRuntime, SnippetsAreWholeDeclarationTexts) {
  for (std::size_t i = 0; i < INLINE_SNIPPET_COUNT; ++i) {
    const std::string_view s = inline_snippets()[i];
    ASSERT_FALSE(s.empty()) << "snippet " << i + 1;
    EXPECT_EQ(s.back(), '\n') << "snippet " << i + 1;
    EXPECT_EQ(s.find("import "), std::string_view::npos) << "snippet " << i + 1;
    EXPECT_EQ(s.find("export "), std::string_view::npos) << "snippet " << i + 1;
  }
}

TEST(InlineRuntime, CutSnippetsHoldEachNamedPackageDeclaration) {
  int cut = 0;
  for (std::size_t i = 0; i < INLINE_SNIPPET_COUNT; ++i) {
    const InlineSnippetSource& source = INLINE_SNIPPET_SOURCES[i];
    if (!source.cut_from_package) continue;
    ++cut;
    const std::string& text = inline_snippets()[i];
    std::string_view names = source.text;
    std::size_t previous = 0;
    while (!names.empty()) {
      const std::size_t end = std::min(names.find('\n'), names.size());
      const std::string name(names.substr(0, end));
      names.remove_prefix(std::min(end + 1, names.size()));
      if (name.empty() || name.front() == '#') continue;
      // Each declaration is there, in the order named.
      std::size_t at = std::string::npos;
      for (std::string_view form : {"function ", "function* ", "class ", "const "}) {
        const std::string decl = fmt::format("{}{}", form, name);
        if (text.starts_with(decl)) at = 0;
        const std::size_t found = text.find("\n" + decl);
        if (found != std::string::npos) at = std::min(at, found + 1);
      }
      ASSERT_NE(at, std::string::npos) << "snippet " << i + 1 << ": " << name;
      EXPECT_TRUE(text_declares(text, name)) << "snippet " << i + 1 << ": " << name;
      EXPECT_GE(at, previous) << "snippet " << i + 1 << ": " << name;
      previous = at;
    }
  }
  EXPECT_EQ(cut, 33);
}

// The names a text declares at its top level: lines that start, at column 0
// and after an optional "export " and "async ", with function, function*,
// class, const or let.
std::set<std::string> top_level_names(std::string_view text) {
  std::set<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    for (std::string_view prefix : {"export ", "async "}) {
      if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
    }
    for (std::string_view keyword : {"function* ", "function ", "class ", "const ", "let "}) {
      if (!line.starts_with(keyword)) continue;
      const std::string_view name = scan_js_identifier(line.substr(keyword.size()));
      if (!name.empty()) out.emplace(name);
      break;
    }
  }
  return out;
}

// A hand-written snippet is a second copy of whatever it declares under a
// package name, and second copies drift from the first: such a snippet is
// to become a .cut of the package's declarations. The names below are the
// hand copies still kept, each with the reason.
TEST(InlineRuntime, HandWrittenSnippetsDeclareNoPackageName) {
  struct Kept {
    std::string_view name;
    std::string_view reason;
  };
  const std::vector<Kept> KEPT = {};  // none today: every snippet is a cut
  std::set<std::string> package;
  for (std::string_view path : {"src/runtime.js", "src/operators.js", "src/types.js", "src/classes.js"}) {
    const std::string_view text = runtime_package_text(path);
    ASSERT_FALSE(text.empty()) << path;
    package.merge(top_level_names(text));
  }
  // The check itself, on a hand copy as one would write it: a top-level
  // package name is seen (after "export "), a nested declaration and a name
  // of the snippet's own are not.
  std::set<std::string> copied;
  for (const std::string& name : top_level_names("export function pyLen(obj) {\n  function pyAdd() {}\n  return 0;\n}\n"
                                                 "const __ownHelper = 1;\nlet pySeq = null;\n")) {
    if (package.contains(name)) copied.insert(name);
  }
  EXPECT_EQ(copied, (std::set<std::string>{"pyLen", "pySeq"}));
  std::set<std::string, std::less<>> kept_and_seen;
  for (std::size_t i = 0; i < INLINE_SNIPPET_COUNT; ++i) {
    const InlineSnippetSource& source = INLINE_SNIPPET_SOURCES[i];
    if (source.cut_from_package) continue;
    for (const std::string& name : top_level_names(source.text)) {
      if (!package.contains(name)) continue;
      const bool kept = std::any_of(KEPT.begin(), KEPT.end(), [&](const Kept& k) { return k.name == name; });
      EXPECT_TRUE(kept) << "snippet " << i + 1 << " declares the package's " << name
                        << ": cut it from the package (a .cut file) instead of copying it";
      if (kept) kept_and_seen.insert(name);
    }
  }
  // A kept name that no snippet declares any more leaves the list.
  for (const Kept& k : KEPT) {
    EXPECT_FALSE(k.reason.empty()) << k.name;
    EXPECT_TRUE(kept_and_seen.contains(k.name)) << k.name << " is no longer copied: drop it from the list";
  }
}

TEST(InlineRuntime, ScanAndDeclarationForms) {
  EXPECT_EQ(scan_js_identifier("pyAdd(a, b)"), "pyAdd");
  EXPECT_EQ(scan_js_identifier("$x_9 = 1"), "$x_9");
  EXPECT_EQ(scan_js_identifier(" x"), "");
  struct Case {
    std::string_view text;
    bool declares;
  };
  const Case cases[] = {
      {"function f(", true},  {"function f (", true}, {"function* f(", true},  {"class f ", true},
      {"class f{", true},     {"class f {", true},    {"const f ", true},      {"const f=", true},
      {"const f =", true},    {"let f = 1", false},   {"var f = 1", false},    {"function* f (", false},
      {"function ff(", false}, {"f(", false},       {"x.function f(", true},
  };
  for (const Case& c : cases) EXPECT_EQ(text_declares(c.text, "f"), c.declares) << c.text;
}

TEST(InlineRuntime, CommentsGoWithTheDeclarationBelowThem) {
  // The comment above a declaration describes it: a program that inlines
  // the declaration gets it, one that inlines the declaration before it
  // does not (a helper written between a comment and its function used to
  // take the comment away from the function).
  const std::string module =
      "import { x } from \"./operators.js\";\n"
      "// --- section ---\n"
      "\n"
      "// Adds one.\n"
      "export function inc(v) {\n"
      "  // an indented comment is code\n"
      "  return v + 1;\n"
      "}\n"
      "function inserted() {}\n"
      "\n"
      "// Doubles.\n"
      "const dbl = (v) =>\n"
      "// a column-0 comment between lines of code stays with them\n"
      "  v * 2;\n"
      "\n"
      "function bare() {}\n"
      "export { inc };\n"
      "// Last.\n"
      "class Last {}\n"
      "//# sourceMappingURL=m.js.map\n";
  struct Expected {
    std::string_view name, comment, code;
  };
  const Expected expected[] = {
      {"inc", "// --- section ---\n\n// Adds one.\n", "function inc(v) {\n  // an indented comment is code\n  return v + 1;\n}\n"},
      {"inserted", "", "function inserted() {}\n"},
      {"dbl", "// Doubles.\n", "const dbl = (v) =>\n// a column-0 comment between lines of code stays with them\n  v * 2;\n"},
      {"bare", "", "function bare() {}\n"},
      {"Last", "// Last.\n", "class Last {}\n"},
  };
  std::string crlf;
  for (char c : module) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  for (const std::string& text : {module, crlf}) {
    std::deque<std::string> owned;
    const std::vector<CutDeclaration> cut = cut_declarations(text, owned);
    ASSERT_EQ(cut.size(), std::size(expected)) << (text == crlf ? "CRLF" : "LF");
    for (std::size_t i = 0; i < cut.size(); ++i) {
      EXPECT_EQ(cut[i].name, expected[i].name);
      EXPECT_EQ(cut[i].comment, expected[i].comment) << expected[i].name;
      EXPECT_EQ(cut[i].code, expected[i].code) << expected[i].name;
    }
  }

  // In the package itself no declaration ends in the comment of the next.
  for (std::string_view path : {"src/runtime.js", "src/operators.js", "src/types.js", "src/classes.js"}) {
    std::deque<std::string> owned;
    for (const CutDeclaration& d : cut_declarations(runtime_package_text(path), owned)) {
      std::string_view code = d.code.substr(0, d.code.size() - 1);
      const std::size_t last_line = code.rfind('\n');
      code.remove_prefix(last_line == std::string_view::npos ? 0 : last_line + 1);
      EXPECT_FALSE(code.starts_with("//")) << path << ": " << d.name;
    }
  }
}

TEST(InlineRuntime, FixedSetsGiveTheirSnippetsInOrder) {
  struct Case {
    std::set<std::string> used;
    std::vector<int> snippets;
    bool extracts;
  };
  const Case cases[] = {
      {{}, {}, false},
      {{"__pyPropKey"}, {1}, false},
      {{"pyReversed"}, {7}, true},  // the dict's own order comes through __pyHostOf
      {{"pyAdd"}, {18}, true},
      {{"pyAdd", "pyMul"}, {18}, true},
      {{"pyPow"}, {33}, true},  // a complex answer brings the complex type
      {{"pyIMatMul"}, {}, true},
      {{"pyBitNot"}, {25, 27}, true},
      {{"pyBitOr"}, {1, 2, 9, 15, 25, 26}, true},
      {{"pyDivmod"}, {16, 18, 23}, true},
      {{"pyTupleOf"}, {16, 29}, true},  // its __pyTypeName call brings a cut
  };
  for (const Case& c : cases) {
    const std::string text = inline_runtime(HelperSet(c.used.begin(), c.used.end()));
    const std::string label = c.used.empty() ? "(empty)" : *c.used.begin();
    EXPECT_EQ(snippets_in(text), c.snippets) << label;
    EXPECT_EQ(text.find(EXTRACTED_RUNTIME_BANNER) != std::string::npos, c.extracts) << label;
    EXPECT_TRUE(text.starts_with(fmt::format("{}\n", INLINE_RUNTIME_BANNER))) << label;
    EXPECT_TRUE(text.ends_with(fmt::format("{}\n", INLINE_RUNTIME_END))) << label;
  }
  // Arithmetic without ** holds no complex type.
  EXPECT_FALSE(text_declares(inline_runtime({"pyAdd", "pyMul"}), "PyComplex"));
  EXPECT_TRUE(text_declares(inline_runtime({"pyPow"}), "PyComplex"));
  EXPECT_EQ(inline_runtime({}), banner_and_end(""));
  EXPECT_EQ(inline_runtime({"__pyPropKey"}), banner_and_end(inline_snippets()[0] + "\n"));
  // Of a snippet, only what the used helpers reach: adding does not bring
  // the division in, nor the complex type its power would.
  const std::string add = inline_runtime({"pyAdd"});
  EXPECT_TRUE(text_declares(add, "__pyAddAny"));
  for (std::string_view absent : {"pyDiv", "pyFloorDiv", "pyMul", "__pyModAny"}) {
    EXPECT_FALSE(text_declares(add, absent)) << absent;
  }
}

// A builtin type's method table keeps the methods the program's text names
// (a method of a value of unknown type is found by its name, through the
// reader of builtin values' attributes), and all of them where a name may
// come from data.
TEST(InlineRuntime, MethodTablesKeepTheMethodsTheProgramNames) {
  const auto inlined = [](HelperSet used, std::vector<std::string_view> program) {
    used.emplace("__pyBuiltinAttr");
    return inline_runtime(used, &program);
  };
  const std::string upper = inlined({"__pyMethod"}, {"__pyMethod(s, \"upper\")();\n"});
  EXPECT_NE(upper.find("upper: (s) => s.toUpperCase()"), std::string::npos);
  // The spread of shared dunders stays whatever is named.
  EXPECT_NE(upper.find("...__pyContainerDunders"), std::string::npos);
  EXPECT_FALSE(text_declares(upper, "pyStrIsalpha"));
  EXPECT_FALSE(text_declares(upper, "pyStrEncode"));
  EXPECT_EQ(upper.find("isalpha: pyStrIsalpha"), std::string::npos);
  struct Case {
    const char* label;
    HelperSet used;
    std::string_view program;  // empty: no program given
    bool keeps_isalpha;
  };
  const Case cases[] = {
      {"named", {"__pyMethod"}, "__pyMethod(s, \"isalpha\")();\n", true},
      {"read from the type", {"__pyMethod"}, "const m = __pyTypeStr.isalpha;\n", true},
      {"a longer word", {"__pyMethod"}, "__pyMethod(s, \"isalphabetic\")();\n", false},
      {"no program", {"__pyMethod"}, "", true},
      {"getattr", {"__pyMethod", "pyGetattr"}, "__pyMethod(s, \"upper\")();\n", true},
      {"format from data", {"__pyMethod"}, "__pyMethod(t, \"format\")(s);\n", true},
  };
  for (const Case& c : cases) {
    HelperSet used = c.used;
    used.emplace("__pyBuiltinAttr");
    const std::string text = c.program.empty() ? inline_runtime(used) : inlined(used, {c.program});
    EXPECT_EQ(text_declares(text, "pyStrIsalpha"), c.keeps_isalpha) << c.label;
    EXPECT_EQ(text.find("isalpha: pyStrIsalpha") != std::string::npos, c.keeps_isalpha) << c.label;
  }
}

TEST(InlineRuntime, DependencyRowsPullTheirHelpers) {
  struct Case {
    std::string used;
    std::vector<std::string> declared;
  };
  const Case cases[] = {
      {"pyIAdd", {"pyAdd", "__pyF"}},
      {"pyGe", {"__seqLt", "pyLt"}},
      {"pyPrint", {"pyStr", "pyRepr", "pyFormatFloat"}},
      {"pyContains", {"pyEq", "__pyPropKey"}},
      {"pyMod", {"pyStrMod"}},
      {"pyRound", {"ValueError", "OverflowError", "__pyF"}},
      {"pyAny", {"pyBool"}},
  };
  for (const Case& c : cases) {
    const std::string text = inline_runtime({c.used});
    for (const std::string& name : c.declared) EXPECT_TRUE(text_declares(text, name)) << c.used << " -> " << name;
  }
}

TEST(InlineRuntime, ExtractionCutsWholeDeclarationsInPackageOrder) {
  std::string text;
  extract_runtime_fallback({"__toBig"}, text);
  EXPECT_EQ(text, fmt::format("{}\nfunction __toBig(x) {{\n  return typeof x === \"bigint\" ? x : BigInt(x);\n}}\n\n",
                              EXTRACTED_RUNTIME_BANNER));

  // Names the text already declares, and names the package does not have,
  // leave the text as it is: no banner.
  std::string declared = "function __toBig(x) { return x; }\n";
  extract_runtime_fallback({"__toBig", "noSuchHelper"}, declared);
  EXPECT_EQ(declared, "function __toBig(x) { return x; }\n");

  // A declaration of runtime.js reached from operators.js comes first; no
  // declaration is written with its "export " keyword.
  std::string cut;
  extract_runtime_fallback({"pyRepr"}, cut);
  const std::size_t runtime_decl = cut.find("function __pyOwnKeys(");
  const std::size_t operators_decl = cut.find("function pyRepr(");
  ASSERT_NE(runtime_decl, std::string::npos);
  ASSERT_NE(operators_decl, std::string::npos);
  EXPECT_LT(runtime_decl, operators_decl);
  EXPECT_EQ(cut.find("\nexport "), std::string::npos);

  // A name read through a spread (`...__pyNumberDunders` in the int type's
  // method table) comes along like any other name the code reads.
  std::string spread;
  extract_runtime_fallback({"__pyTypeInt"}, spread);
  EXPECT_TRUE(text_declares(spread, "__pyNumberDunders"));

  // A second cut on the grown text writes nothing twice.
  std::string grown = cut;
  extract_runtime_fallback({"pyRepr", "pyStr", "pyAdd"}, grown);
  EXPECT_TRUE(grown.starts_with(cut));
  EXPECT_EQ(grown.find("function pyRepr(", operators_decl + 1), std::string::npos);
}

TEST(InlineRuntime, BuiltinOperatorMethodsComeOnlyWithAReadByName) {
  // `defaultdict(int)`, `isinstance(x, list)`: the type objects alone bring
  // no operator method table, nor the operators only those tables name.
  const std::string types = inline_runtime({"__pyTypeInt", "__pyTypeFloat", "__pyTypeStr", "__pyTypeList", "__pyTypeTuple"});
  for (const char* name : {"__PY_BUILTIN_OPERATORS", "__pyIntOperators", "__pySequenceOperators", "pyDivmod", "PyComplex"}) {
    EXPECT_FALSE(text_declares(types, name)) << name;
  }
  // The readers of names given at run time bring them.
  for (const char* reader : {"pyGetattr", "pyHasattr", "pyDir", "__PY_BUILTIN_OPERATORS"}) {
    const std::string text = inline_runtime({reader});
    EXPECT_TRUE(text_declares(text, "__PY_BUILTIN_OPERATORS")) << reader;
    EXPECT_TRUE(text_declares(text, "__pyIntOperators")) << reader;
  }
}

TEST(InlineRuntime, OutputDoesNotDependOnMarkingOrder) {
  // The used set is ordered by name; the same names given in any order must
  // give the same text, also through the extraction's stack.
  HelperSet a{"pyLen", "pyPrint", "__pyClass", "pyGetItem"};
  HelperSet b;
  for (auto it = a.rbegin(); it != a.rend(); ++it) b.insert(*it);
  EXPECT_EQ(inline_runtime(a), inline_runtime(b));
}

// --- The texts under Node ---------------------------------------------------

struct NodeCase {
  std::string label;
  HelperSet names;
  std::vector<std::string> probes;
};

std::string json_string(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void check_under_node(const std::vector<NodeCase>& cases) {
  const auto node = find_tool("node", "NORVA_NODE");
  ASSERT_TRUE(node) << "node is needed for this test";
  auto dir = TempDir::create({}, "norva-inline-test-");
  ASSERT_TRUE(dir.ok());
  std::string manifest = "[\n";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const NodeCase& c = cases[i];
    const std::string file = fmt::format("case{}.js", i);
    ASSERT_TRUE(write_file(dir.value().path() + "/" + file, inline_runtime(c.names)).ok());
    std::string names;
    for (const std::string& n : c.names) names += (names.empty() ? "" : ", ") + json_string(n);
    std::string probes;
    for (const std::string& p : c.probes) probes += (probes.empty() ? "" : ", ") + json_string(p);
    manifest += fmt::format("{{\"label\": {}, \"file\": \"{}\", \"names\": [{}], \"probes\": [{}]}}{}\n",
                            json_string(c.label), file, names, probes, i + 1 < cases.size() ? "," : "");
  }
  manifest += "]\n";
  ASSERT_TRUE(write_file(dir.value().path() + "/cases.json", manifest).ok());
  ProcessOptions options;
  options.capture = true;
  options.env.emplace_back("NORVA_RUNTIME_PKG", NORVA_RUNTIME_PACKAGE_DIR);
  const auto result = run_process(*node, {NORVA_SOURCE_DIR "/tests/runtime/inline/check_inline.mjs", dir.value().path()},
                                  options);
  ASSERT_TRUE(result.ok()) << result.error().message();
  EXPECT_TRUE(result.value().success()) << result.value().out << result.value().err;
}

// Every standard-library module that loads the helper modules keeps the
// rules that let `run` write it into a program (runtime/AUTHORING.md): one
// that stops keeping them makes each program importing it load the whole
// package again at every start.
TEST(InlineStdlib, EveryModuleThatLoadsHelpersCanBeWrittenIntoAProgram) {
  std::size_t written = 0;
  for (std::string_view name : STDLIB_MODULES) {
    SCOPED_TRACE(name);
    const std::string_view text = runtime_package_text(fmt::format("src/stdlib/{}.js", name));
    ASSERT_FALSE(text.empty());
    bool loads_helpers = false;
    for (std::string_view helper : {"\"../runtime.js\"", "\"../operators.js\"", "\"../types.js\"", "\"../classes.js\""}) {
      loads_helpers = loads_helpers || text.find(helper) != std::string_view::npos;
    }
    if (!loads_helpers) continue;
    const std::optional<InlinedStdlib> inlined = inline_stdlib_modules({std::string(name)});
    ASSERT_TRUE(inlined.has_value());
    EXPECT_NE(inlined->text.find(fmt::format("const {} = (() => {{\n", stdlib_namespace_binding(name))),
              std::string::npos);
    EXPECT_EQ(inlined->text.find("\nimport "), std::string::npos);
    EXPECT_FALSE(inlined->helpers.empty());
    ++written;
  }
  EXPECT_GT(written, 10u);
  EXPECT_FALSE(inline_stdlib_modules({"no_such_module"}).has_value());
}

TEST(InlineRuntimeUnderNode, EveryContractNameAloneAndTheWholeContract) {
  std::vector<NodeCase> cases;
  HelperSet all;
  for (const RuntimeSymbol& s : EMITTABLE_RUNTIME_SYMBOLS) {
    cases.push_back({std::string(s.name), {std::string(s.name)}, {}});
    all.emplace(s.name);
  }
  for (std::string_view n : INLINE_ONLY_RUNTIME_SYMBOLS) cases.push_back({std::string(n), {std::string(n)}, {}});
  cases.push_back({"the whole contract", all, {}});
  check_under_node(cases);
}

TEST(InlineRuntimeUnderNode, SnippetsBehaveAsTheirHelpers) {
  const std::vector<NodeCase> cases = {
      // The snippets raise the run-time's exception classes, so generated
      // code catches them by class (`except Exception:`) as with the package.
      {"division by zero is the run-time's class", {"pyDiv"},
       {"(() => { try { pyDiv(1, 0); } catch (e) { return e instanceof ZeroDivisionError && e instanceof ArithmeticError && e instanceof Exception && e.message === 'division by zero' && e.args.length === 1; } })()"}},
      {"raised classes of the snippets", {"pyRange", "pyOrd", "pyZip", "PyDict", "pyDictPopitem", "pyIter", "pyBitNot", "pyFixed", "pyMul", "pyAdd"},
       {"(() => { try { pyRange(1, 5, 0); } catch (e) { return e instanceof ValueError && e.message === 'range() arg 3 must not be zero'; } })()",
        "(() => { try { pyRange(1.5); } catch (e) { return e instanceof TypeError_ && e instanceof Exception && e.name === 'TypeError'; } })()",
        "(() => { try { pyOrd('ab'); } catch (e) { return e instanceof TypeError_; } })()",
        "(() => { try { [...pyZip([1], [1, 2], {strict: true})]; } catch (e) { return e instanceof ValueError; } })()",
        "(() => { try { new PyDict([[[1], 2]]); } catch (e) { return e instanceof TypeError_ && e.message === \"unhashable type: 'list'\"; } })()",
        "(() => { try { pyDictPopitem(new PyDict([])); } catch (e) { return e instanceof KeyError && e instanceof LookupError; } })()",
        "(() => { try { pyIter(5); } catch (e) { return e instanceof TypeError_ && e.message === \"'int' object is not iterable\"; } })()",
        "(() => { try { pyBitNot('x'); } catch (e) { return e instanceof TypeError_; } })()",
        "(() => { try { pyFixed('x', 2); } catch (e) { return e instanceof ValueError; } })()",
        "(() => { try { pyMul('a', 'b'); } catch (e) { return e instanceof TypeError_; } })()",
        "(() => { try { pyAdd(2n ** 1100n, 0.5); } catch (e) { return e instanceof OverflowError && e.message === 'int too large to convert to float'; } })()"}},
      {"exhausted iterator", {"pyNext", "pyIter"},
       {"(() => { try { pyNext(pyIter([])); } catch (e) { return e instanceof StopIteration && e.value === null && Array.isArray(e.args) && e.args.length === 0 && e.args.__pytuple__ === true; } })()",
        "(() => { try { pyNext((function* () { return 5; })()); } catch (e) { return e instanceof StopIteration && e.value === 5 && e.args.length === 1; } })()",
        "pyNext(pyIter([]), 7) === 7", "pyNext(pyIter([4])) === 4"}},
      // iter(f, sentinel): f is called until it gives the sentinel.
      {"iterator of a callable", {"pyIter"},
       {"(() => { const xs = ['x', 'y', null, 'z']; let i = 0; return [...pyIter(() => xs[i++], null)].join() === 'x,y'; })()",
        "(() => { try { pyIter(5, null); } catch (e) { return e.message === 'iter(v, w): v must be callable'; } })()"}},
      {"missing keys", {"pyGetItem"},
       {"(() => { try { pyGetItem({b: 1}, 'a'); } catch (e) { return e instanceof KeyError && e.message === \"'a'\" && e.args[0] === 'a'; } })()",
        "(() => { try { pyGetItem({b: 1}, 3); } catch (e) { return e instanceof KeyError && e.message === '3'; } })()",
        "(() => { try { pyGetItem([1], 5); } catch (e) { return e instanceof IndexError && e.message === 'list index out of range'; } })()",
        "pyGetItem([1, 2, 3], -1) === 3", "pyGetItem('abc', 1) === 'b'"}},
      {"zip over own keys", {"pyZip"},
       {"JSON.stringify([...pyZip({x: 1, y: 2}, [1, 2])]) === '[[\"x\",1],[\"y\",2]]'",
        "(() => { try { [...pyZip([1], [1, 2], {strict: true})]; } catch (e) { return e.name === 'ValueError'; } })()"}},
      // A set subclass's operators give a plain set, as in Python.
      {"set operations give a set", {"pySub", "pyBitOr", "pyBitAnd", "pyBitXor"},
       {"(() => { class S extends Set {} const a = new S([1, 2, 3]), b = new Set([2, 4]); return [pySub(a, b), pyBitOr(a, b), pyBitAnd(a, b), pyBitXor(a, b)].every((r) => r instanceof PySet && !(r instanceof S)) && [...pySub(a, b)].join() === '1,3' && [...pyBitAnd(a, b)].join() === '2'; })()"}},
      {"divmod of a float box by zero", {"pyDivmod", "pyFloat"},
       {"(() => { try { pyDivmod(pyFloat(1), 0); } catch (e) { return e.name === 'ZeroDivisionError'; } })()",
        "JSON.stringify(pyDivmod(-7, 2)) === '[-4,1]'"}},
      {"arithmetic", {"pyAdd", "pyMul", "pyFloorDiv", "pyMod", "pyPow", "pyRepr"},
       {"pyAdd(9007199254740991, 2) === 9007199254740993n", "pyFloorDiv(-7, 2) === -4", "pyMod(-7, 2) === 1",
        "pyPow(2, 100) === 2n ** 100n", "pyRepr(pyMul([1], 3)) === '[1, 1, 1]'", "pyRepr(pyAdd(0.1, 0.2)) === '0.30000000000000004'"}},
      {"bitwise", {"pyBitNot", "pyBitXor"}, {"pyBitNot(5) === -6", "pyBitXor(2n ** 60n, 1) === 2n ** 60n + 1n"}},
      {"range and len", {"pyRange", "pyLen"},
       {"[...pyRange(0, 10, 3)].join() === '0,3,6,9' && pyLen(pyRange(2 ** 40)) === 2 ** 40", "pyLen('a\\u{1F600}b') === 3",
        "(() => { try { pyRange(1.5); } catch (e) { return e.name === 'TypeError' && e.message === \"'float' object cannot be interpreted as an integer\"; } })()",
        "(() => { try { pyRange('x'); } catch (e) { return e.message === \"'str' object cannot be interpreted as an integer\"; } })()"}},
      {"dict keys", {"PyDict", "pyDictKeys", "pyDictPopitem"},
       {"(() => { const d = new PyDict([[1, 'a'], [true, 'b']]); return d.size === 1 && d.get(1) === 'b'; })()",
        "(() => { try { new PyDict([[[1], 2]]); } catch (e) { return e.name === 'TypeError' && e.message === \"unhashable type: 'list'\"; } })()",
        "(() => { try { pyDictPopitem({}); } catch (e) { return e instanceof KeyError && e.args[0] === 'popitem(): dictionary is empty' && e.message === \"'popitem(): dictionary is empty'\"; } })()"}},
      {"classes", {"__pyClass", "PyObject", "__pySuper", "__pyIsInstance"},
       {"(() => { class A extends PyObject { f() { return 'A'; } } __pyClass(A, []); class B extends A { f() { return 'B' + __pySuper(B, this).f(); } } __pyClass(B, [A]); return new B().f() === 'BA' && __pyIsInstance(new B(), A); })()"}},
      {"formatting", {"pyFixed", "pyComplex", "pyStr"},
       {"pyFixed(2.675, 2) === '2.67'", "pyFixed(0.125, 2) === '0.12'", "pyStr(pyComplex(1, -2)) === '(1-2j)'"}},
  };
  check_under_node(cases);
}

}  // namespace
}  // namespace norva
