// What a star import of a standard-library module binds: the export lines of
// the run-time module's text.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "codegen_js/expr_lowering.h"
#include "codegen_js/lowering.h"
#include "codegen_js/statement_messages.h"
#include "runtime/package_files.h"

namespace norva {
namespace {

using Names = std::vector<std::pair<std::string, bool>>;

Names flatten(const std::vector<js::StdlibExport>& exports) {
  Names out;
  for (const js::StdlibExport& x : exports) out.emplace_back(x.name, x.is_class);
  return out;
}

Names names_of(std::string_view module) {
  const auto exports = js::stdlib_export_names(module);
  EXPECT_TRUE(exports) << module;
  return exports ? flatten(*exports) : Names{};
}

// The names in order, a class marked with "!".
std::string joined(std::string_view module) {
  std::string out;
  for (const auto& [n, cls] : names_of(module)) out += (out.empty() ? "" : " ") + n + (cls ? "!" : "");
  return out;
}

bool binds(std::string_view module, std::string_view name) {
  for (const auto& [n, cls] : names_of(module)) {
    if (n == name) return true;
  }
  return false;
}

TEST(StdlibExports, LinesOfAModuleText) {
  struct Case {
    std::string text;
    Names expected;
  };
  const std::vector<Case> cases = {
      {"export let x = 1;\n", {{"x", false}}},
      {"export const a = 1;\nexport function f() {}\nexport function* g() {}\nexport class K {}\n",
       {{"a", false}, {"f", false}, {"g", false}, {"K", true}}},
      // Indented, async, default and list exports, and private names, bind nothing.
      {"  export const x = 1;\nexport async function f() {}\nexport default 1;\nexport { y };\n"
       "export const _hidden = 2;\nexport function _p() {}\n",
       {}},
      {"export const $a1 = 1;\r\nexport class B extends A {}\r\nexport let\n", {{"$a1", false}, {"B", true}}},
      {"const a = 1;\nexport  const spaced = 1;\nexport function(x) {}\nexport const é = 1;\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(flatten(js::stdlib_exports_of_text(c.text)), c.expected) << c.text;
}

TEST(StdlibExports, NamedImportsSeeEveryExportForm) {
  struct Case {
    std::string_view module, name;
    bool exported;
  };
  const Case cases[] = {
      {"math", "sqrt", true},           {"math", "pi", true},       {"re", "finditer", true},
      {"json", "JSONDecodeError", true},  // an `export { ... }` list
      {"random", "normalvariate", true},  {"decimal", "Decimal", true},
      {"decimal", "InvalidOperation", false}, {"math", "nothing_here", false},
      {"math", "", false},              {"os", "path", false},      {"json", "JSON", false},
  };
  for (const Case& c : cases) {
    const auto names = js::stdlib_importable_names(c.module);
    EXPECT_EQ(names && names->contains(std::string(c.name)), c.exported) << c.module << "." << c.name;
  }
}

TEST(StdlibExports, ModulesOfThePackage) {
  EXPECT_FALSE(js::stdlib_export_names("os"));
  EXPECT_FALSE(js::stdlib_export_names("norva.math"));
  EXPECT_FALSE(js::stdlib_export_names("Math"));
  for (std::string_view m : {"math", "json", "itertools", "functools", "collections", "random", "datetime", "re",
                             "decimal", "fractions", "operator", "copy", "string", "heapq", "bisect", "sys", "cmath",
                             "unicodedata"}) {
    EXPECT_TRUE(js::stdlib_export_names(m)) << m;
  }
  EXPECT_EQ(joined("math"),
            "pi e tau inf nan ceil floor trunc sqrt pow exp expm1 log1p log log2 log10 sin cos tan asin acos atan "
            "atan2 sinh cosh tanh asinh acosh atanh degrees radians abs fabs factorial gcd lcm isclose isfinite isinf "
            "isnan copysign fmod hypot comb perm prod fsum");
  EXPECT_TRUE(binds("math", "sqrt"));
  EXPECT_FALSE(binds("random", "normalvariate"));
  EXPECT_TRUE(binds("random", "gauss"));
  EXPECT_EQ(names_of("random").back(), (std::pair<std::string, bool>{"Random", true}));
  EXPECT_EQ(names_of("bisect"), (Names{{"bisect_right", false}, {"bisect_left", false}, {"insort_right", false},
                                       {"insort_left", false}, {"bisect", false}, {"insort", false}}));
  EXPECT_EQ(names_of("sys"), (Names{{"maxsize", false},
                                    {"float_info", false},
                                    {"version", false},
                                    {"exit", false},
                                    {"stdout", false},
                                    {"stderr", false}}));
  EXPECT_EQ(names_of("copy"), (Names{{"copy", false}, {"deepcopy", false}}));
  EXPECT_EQ(names_of("fractions"), (Names{{"Fraction", true}}));
  EXPECT_EQ(names_of("decimal"), (Names{{"ROUND_CEILING", false}, {"ROUND_DOWN", false}, {"ROUND_FLOOR", false},
                                        {"ROUND_HALF_EVEN", false}, {"ROUND_HALF_UP", false}, {"ROUND_UP", false},
                                        {"Decimal", true}}));
  EXPECT_EQ(names_of("operator").size(), 23U);
  EXPECT_EQ(names_of("cmath").size(), 28U);
  EXPECT_EQ(names_of("unicodedata").size(), 14U);
  EXPECT_EQ(names_of("string").size(), 9U);
  EXPECT_EQ(names_of("heapq").size(), 8U);
  EXPECT_EQ(names_of("collections"), (Names{{"Counter", true}, {"defaultdict", false}, {"deque", false},
                                            {"OrderedDict", true}, {"ChainMap", true}, {"namedtuple", false}}));
  EXPECT_EQ(names_of("functools"), (Names{{"reduce", false}, {"partial", false}, {"lru_cache", false}, {"cache", false},
                                          {"wraps", false}, {"cmp_to_key", false}, {"total_ordering", false}}));
  EXPECT_EQ(joined("itertools"),
            "chain chain_from_iterable islice cycle repeat count zip_longest accumulate takewhile dropwhile compress "
            "filterfalse starmap product permutations combinations combinations_with_replacement groupby tee pairwise");
  // JSONDecodeError is importable by name but not bound by a star import.
  EXPECT_EQ(joined("json"), "JSONEncoder! dumps loads dump load");
}

// The module names under runtime/src/<dir>/, their index aside.
std::vector<std::string> module_files(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(NORVA_SOURCE_DIR) + "/runtime/src/" + dir)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".js") && name != "index.js") files.push_back(name.substr(0, name.size() - 3));
  }
  return files;
}

// The compiler's list of standard-library modules is generated from the
// package: every module file under runtime/src/stdlib/ must be in it (a file
// without its export would be left out of the package), and the names the
// "not a Norvaforge stdlib module" error offers must be exactly those.
TEST(StdlibExports, OneModuleListForPackageAndCompiler) {
  std::vector<std::string> files = module_files("stdlib");
  std::vector<std::string> registry(STDLIB_MODULES.begin(), STDLIB_MODULES.end());
  std::vector<std::string> offered;
  std::string_view list = js::stmt_msg::kNotNorvaStdlibModules;
  for (std::size_t at = 0; at <= list.size();) {
    std::size_t comma = std::min(list.find(", ", at), list.size());
    offered.emplace_back(list.substr(at, comma - at));
    at = comma + 2;
  }
  std::sort(files.begin(), files.end());
  std::sort(registry.begin(), registry.end());
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(registry, files);
  EXPECT_EQ(offered, registry);
  for (std::string_view m : STDLIB_MODULES) {
    EXPECT_TRUE(js::is_stdlib_module(m)) << m;
    EXPECT_FALSE(runtime_package_text(std::string("src/stdlib/") + std::string(m) + ".js").empty()) << m;
  }
}

// Likewise the web modules: the compiler's list is the package's "./web/NAME"
// exports, and every module file under runtime/src/web/ is in it.
TEST(StdlibExports, OneWebModuleListForPackageAndCompiler) {
  std::vector<std::string> files = module_files("web");
  std::vector<std::string> registry(WEB_MODULES.begin(), WEB_MODULES.end());
  std::sort(files.begin(), files.end());
  std::sort(registry.begin(), registry.end());
  EXPECT_EQ(registry, files);
  for (std::string_view m : WEB_MODULES) EXPECT_TRUE(js::is_web_module(m)) << m;
  for (std::string_view m : {"index", "math", "fetches", ""}) EXPECT_FALSE(js::is_web_module(m)) << m;
}

// The web modules' star-import surface, scanned from the package texts under
// each spelling the import lowering resolves to them.
TEST(StdlibExports, WebModules) {
  const auto web = [](std::string_view module) {
    const auto exports = js::web_export_names(module);
    EXPECT_TRUE(exports) << module;
    std::string out;
    if (exports) {
      for (const js::StdlibExport& x : *exports) out += (out.empty() ? "" : " ") + x.name + (x.is_class ? "!" : "");
    }
    return out;
  };
  EXPECT_EQ(web("norva.web"), "Response! handler");
  EXPECT_EQ(web("norva.web.fetch"), "get post put patch delete_ head");
  EXPECT_EQ(web("norva.fetch"), web("norva.web.fetch"));
  EXPECT_EQ(web("norva.web.storage"), "local session cookies");
  EXPECT_EQ(web("norva.web.router"), "route not_found on_navigate navigate current_path query_params start Router!");
  for (std::string_view m : {"norva", "norva.web.web", "norva.web.index", "norva.math", "fetch", "web", "norva.webx"}) {
    EXPECT_FALSE(js::web_export_names(m)) << m;
  }
}

// The typing names the compiler lowers to `__pyTyping.NAME` are exactly the
// keys of the run-time's `__pyTyping`: a name missing there would read as
// undefined, one missing here is refused for nothing.
TEST(StdlibExports, TypingValuesOfCompilerAndRunTime) {
  const std::string_view runtime = runtime_package_text("src/runtime.js");
  const std::size_t start = runtime.find("export const __pyTyping = ");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = runtime.find("\n});", start);
  ASSERT_NE(end, std::string::npos);
  const std::string_view table = runtime.substr(start, end - start);
  std::vector<std::string> keys;
  // The forms' names are the quoted words of the table; the other values
  // are its "  Key:" lines.
  for (std::size_t at = table.find('"'); at != std::string_view::npos; at = table.find('"', at)) {
    const std::size_t close = table.find('"', at + 1);
    keys.emplace_back(table.substr(at + 1, close - at - 1));
    at = close + 1;
  }
  for (std::size_t at = 0; at < table.size();) {
    const std::size_t nl = std::min(table.find('\n', at), table.size());
    const std::string_view line = table.substr(at, nl - at);
    if (line.starts_with("  ") && !line.starts_with("   ")) {
      const std::size_t colon = line.find(':');
      if (colon != std::string_view::npos && line.substr(2, colon - 2).find_first_of(" .(") == std::string_view::npos) {
        keys.emplace_back(line.substr(2, colon - 2));
      }
    }
    at = nl + 1;
  }
  std::vector<std::string> compiler(js::typing_runtime_values().begin(), js::typing_runtime_values().end());
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());  // "AnyStr" is a key and a TypeVar's name
  std::sort(compiler.begin(), compiler.end());
  EXPECT_EQ(keys, compiler);
}

}  // namespace
}  // namespace norva
