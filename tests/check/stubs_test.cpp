/*
 * Checks where the type of an imported name comes from: the built-in stubs, or .pyi files in
 * directories given by the caller, which are searched first. Most cases import a name, put it
 * alone on the last line and compare the text type_of_last returns for it. An absolute from-import
 * that finds no stub or no such name gives Any, while relative and plain imports leave the name
 * untyped. The tests of user stubs write their files into a TempDir and pass its subdirectories in
 * search order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "check/check_util.h"
#include "check/stubs.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::TempDir;
using testing::type_of_last;

TEST(BuiltinStubs, SixteenModulesInOrderEachParses) {
  // The order is part of the check, so a new built-in stub needs its name at the right place here,
  // and perhaps a new count of distinct texts below.
  const std::vector<std::string> expected{
      "react",          "norva.react",  "next",        "next.headers",
      "next.server",    "next.navigation", "react_router_dom", "react_router",
      "at_tanstack.react_query", "lucide_react", "zustand", "swr",
      "react_hook_form", "norva.web",   "decimal",     "fractions"};
  std::vector<std::string> names;
  // Holds addresses, not contents, so two equal copies of a text would count as two. Sixteen
  // modules come down to fourteen because norva.react shares its text with react and react_router
  // with react_router_dom.
  std::set<const char*> texts;
  for (const auto& [name, text] : builtin_stubs()) {
    names.emplace_back(name);
    texts.insert(text.data());
    const ParseResult r = parse(text);
    // The errors are read only when parsing failed, since a good result has none to give.
    EXPECT_TRUE(r.ok()) << name << ": " << (r.ok() ? "" : debug_string(r.errors()));
    EXPECT_EQ(builtin_stub(name), text);
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(texts.size(), 14u);  // react and react_router texts are shared
  // Lookup is sensitive to case: React is not react.
  EXPECT_EQ(builtin_stub("React"), std::nullopt);
  EXPECT_EQ(builtin_stub("nope"), std::nullopt);
}

// Each row goes through an import, so it tests the stub text and the binding of the name together.
// A class shows as its own name, a function as a Callable, and type variables such as T stay open
// until a call.
TEST(BuiltinStubs, DeclaredTypes) {
  const struct {
    const char* module;
    const char* name;
    const char* type;
  } table[] = {
      {"react", "use_state", "Callable[[T], Tuple[T, Callable[[T], None]]]"},
      {"react", "use_reducer", "Callable[[Callable[[S, A], S], S], Tuple[S, Callable[[A], None]]]"},
      {"react", "use_callback", "Callable[[Callable[[Any], Any], List[Any]], Callable[[Any], Any]]"},
      {"react", "Fragment", "Fragment"},
      {"norva.react", "use_id", "Callable[[], str]"},
      {"next", "use_router", "Callable[[], Router]"},
      {"next", "Script", "Script"},
      {"next.headers", "cookies", "Callable[[], RequestCookies]"},
      {"next.server", "user_agent", "Callable[[NextRequest], UserAgent]"},
      {"next.navigation", "redirect", "Callable[[str], None]"},
      {"react_router_dom", "use_navigate", "Callable[[], Callable[[str], None]]"},
      {"react_router", "HashRouter", "HashRouter"},
      {"at_tanstack.react_query", "use_is_fetching", "Callable[[Optional[Dict[str, Any]]], int]"},
      {"lucide_react", "Loader2", "Callable[[Any], Any]"},
      {"lucide_react", "LucideIcon", "LucideIcon"},
      {"lucide_react", "Camera", "Any"},
      {"zustand", "create", "Callable[[Callable[[Any], Any]], Callable[[Any], Any]]"},
      {"swr", "use_swr_infinite",
       "Callable[[Callable[[Any], Any], Optional[Callable[[Any], Any]], Optional[Any]], SWRResponse]"},
      {"swr", "SWRConfig", "SWRConfig"},
      {"react_hook_form", "use_form", "Callable[[Optional[Any]], UseFormReturn]"},
      {"norva.web", "Response", "Response"},
      {"norva.web", "handler", "Callable[[Callable[[Any], Any]], Any]"},
      {"decimal", "Decimal", "Decimal"},
      {"decimal", "ROUND_UP", "Any"},
      {"fractions", "Fraction", "Fraction"},
  };
  for (const auto& row : table) {
    const std::string src = std::string("from ") + row.module + " import " + row.name + "\n" + row.name + "\n";
    EXPECT_EQ(type_of_last(src), row.type) << row.module << "." << row.name;
  }
}

// The line between Any and untyped is what these rows guard. react without the name asked for
// gives Any, but from .react import gives untyped, even though a built-in stub is called react. An
// import inside a function does not reach the module.
TEST(ImportBinding, Table) {
  const struct {
    const char* source;
    const char* type;
  } table[] = {
      {"from react import use_state as us\nus", "Callable[[T], Tuple[T, Callable[[T], None]]]"},
      {"from react import nothing_here\nnothing_here", "Any"},
      {"from React import use_state\nuse_state", "Any"},
      {"from unknown.module import thing\nthing", "Any"},
      {"from decimal import Decimal\nDecimal('1.5')", "Decimal"},
      {"from . import use_state\nuse_state", "untyped"},
      {"from .react import use_state\nuse_state", "untyped"},
      {"import react\nreact", "untyped"},
      {"def f():\n    from react import use_id\nuse_id", "untyped"},
  };
  for (const auto& row : table) EXPECT_EQ(type_of_last(row.source), row.type) << row.source;
}

// The import leaves x without a type, so x = 1 is its first typed value and makes it an int, which
// x = "s" then violates.
TEST(ImportBinding, RelativeImportLeavesTheNameFree) {
  EXPECT_EQ(testing::findings("from .m import x\nx = 1\nx = \"s\"\n"),
            std::vector<std::string>{"Type mismatch: cannot assign str to variable 'x' of type int | 'x' was "
                                     "declared as int | x = \"s\""});
}

TEST(ImportBinding, NorvaReactMatchesReact) {
  for (const auto& [name, text] : builtin_stubs()) {
    if (name != "react") continue;
    const ParseResult r = parse(text);
    // Stops here if the stub does not parse, because r.value() is read next.
    ASSERT_TRUE(r.ok());
    for (const Stmt& s : r.value().body) {
      // Gives null for statements other than function definitions, which are skipped; only
      // functions are compared.
      const auto* def = s.as<Stmt::FuncDef>();
      if (def == nullptr) continue;
      EXPECT_EQ(type_of_last("from norva.react import " + def->name + "\n" + def->name),
                type_of_last("from react import " + def->name + "\n" + def->name));
    }
  }
}

TEST(UserStubs, ReplaceTheBuiltinStubEntirely) {
  TempDir tmp;
  // Declares use_state alone, with a type unlike the built-in one. A name it lacks, such as
  // use_ref, must then be Any: a user stub is not topped up from the built-in text.
  tmp.write("stubs/react.pyi", "def use_state(initial: int) -> str:\n    ...\n");
  const std::vector<std::string> dirs{tmp / "stubs"};
  EXPECT_EQ(type_of_last("from react import use_state\nuse_state", dirs), "Callable[[int], str]");
  EXPECT_EQ(type_of_last("from react import use_ref\nuse_ref", dirs), "Any");
}

TEST(UserStubs, SearchOrderAndFailures) {
  TempDir tmp;
  tmp.write("a/mod.pyi", "def f() -> int:\n    ...\n");
  tmp.write("b/mod.pyi", "def f() -> str:\n    ...\n");
  tmp.write("bad/mod.pyi", "def f() -> float:\n    ...\n# \xff\n");
  // A directory that bears the name of a stub file, to show that a matching name is not enough.
  tmp.mkdir("dir/mod.pyi");
  tmp.write("broken/mod.pyi", "def f(:\n");
  // The dots of a module name stay in the file name: next.headers is one file, not a headers file
  // within a next directory.
  tmp.write("dotted/next.headers.pyi", "def cookies() -> int:\n    ...\n");
  const auto p = [&](const char* d) { return tmp / d; };
  const struct {
    // The first usable file wins, so swapping a and b swaps int and str. A file that cannot be
    // read as UTF-8 is passed over, but one that reads and fails to parse ends the search with
    // Any, even though a holds a good stub.
    std::vector<std::string> dirs;
    const char* source;
    const char* type;
  } table[] = {
      {{p("a"), p("b")}, "from mod import f\nf", "Callable[[], int]"},
      {{p("b"), p("a")}, "from mod import f\nf", "Callable[[], str]"},
      {{p("bad"), p("b")}, "from mod import f\nf", "Callable[[], str]"},   // not UTF-8: next directory
      {{p("dir"), p("a")}, "from mod import f\nf", "Callable[[], int]"},   // a directory does not count
      {{p("missing"), p("a")}, "from mod import f\nf", "Callable[[], int]"},
      {{p("broken"), p("a")}, "from mod import f\nf", "Any"},               // unparsable: Any, no report
      {{p("dotted")}, "from next.headers import cookies\ncookies", "Callable[[], int]"},
      {{p("missing")}, "from decimal import Decimal\nDecimal", "Decimal"},  // falls back to built-in
  };
  for (const auto& row : table) EXPECT_EQ(type_of_last(row.source, row.dirs), row.type) << row.source;
  // A broken stub must stay silent in the findings too: f is Any, so calling it with an argument
  // reports nothing.
  EXPECT_TRUE(testing::findings("from mod import f\nf(1)\n", {p("broken")}).empty());
}

}  // namespace
}  // namespace norva
