// The bundler's rewriting of one module's generated code: the import
// shapes it reads, what replaces each import and export, the names a
// wrapper exports, the hoisted imports of other packages, and every
// refusal.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bundle/rewrite.h"

namespace norva::bundle {
namespace {

TEST(ImportStatement, RecognisedShapes) {
  using K = ImportStatement;
  // `name` is the local name of a namespace or default import and stays empty for the other kinds.
  // `items` pairs the exported name with the local one, so `b as c` is {"b", "c"} and a plain `a`
  // is {"a", "a"}. Empty places between commas are dropped, and the final semicolon is optional.
  const struct {
    const char* line;
    K::Kind kind;
    const char* specifier;
    const char* name;
    std::vector<ImportSpecifier> items;
  } rows[] = {
      {"import \"./m\";", K::SideEffect, "./m", "", {}},
      {"import \"./m\"  ", K::SideEffect, "./m", "", {}},
      {"import * as ns from \"./m\";", K::Namespace, "./m", "ns", {}},
      {"import d from \"./m\";", K::Default, "./m", "d", {}},
      {"import { a, b as c } from \"./m\";", K::Named, "./m", "", {{"a", "a"}, {"b", "c"}}},
      {"import {} from \"./m\";", K::Named, "./m", "", {}},
      {"import { a, , b } from \"norva-runtime/stdlib/math\"", K::Named, "norva-runtime/stdlib/math", "",
       {{"a", "a"}, {"b", "b"}}},
  };
  for (const auto& row : rows) {
    const std::optional<ImportStatement> got = parse_import_statement(row.line);
    // Fatal, because the lines below dereference the result.
    ASSERT_TRUE(got) << row.line;
    EXPECT_EQ(got->kind, row.kind) << row.line;
    EXPECT_EQ(got->specifier, row.specifier) << row.line;
    EXPECT_EQ(got->name, row.name) << row.line;
    EXPECT_EQ(got->items, row.items) << row.line;
  }
  // Only the double-quoted form that starts in the first column is read. These lines must give no
  // statement at all, not a half-filled one.
  for (const char* refused : {
           "import { x } from 'single';",    // single quotes
           "import { x } from `tick`;",      // backticks
           "import { x } from \"a from b\";",  // the last " from " is inside the specifier
           "import { x from \"./m\";",        // brace not closed
           "import x;",                       // no specifier
           "import",                          // the keyword alone
           "  import x from \"./m\";",        // not in the first column
           "importx from \"./m\";",
       }) {
    EXPECT_FALSE(parse_import_statement(refused)) << refused;
  }
}

// A bundle of the modules m (exports a, b, default), n (no exports) and
// the module being rewritten, which lives in /p.
struct Fixture {
  // Maps a specifier as written to the path it resolves to. "./raw" resolves but has neither a
  // wrapper nor an export set, which lets the refusal tests reach the later checks.
  std::map<std::string, std::string> specifiers{{"./m", "/p/m.nv"}, {"./n", "/p/n.nv"}, {"./raw", "/p/raw.nv"}};
  std::map<std::string, std::string> wrappers{{"/p/m.nv", "__pyMod_m"}, {"/p/n.nv", "__pyMod_n"}};
  // The empty set of n means a module known to export nothing; the absent entry of raw means one
  // whose exports are not known.
  std::map<std::string, std::set<std::string>> exports{{"/p/m.nv", {"a", "b", "default"}}, {"/p/n.nv", {}}};
  // Shared by all rewrites of one fixture, so a second module sees the imports hoisted for the
  // first.
  ExternalImports externals;

  // The maps go in by pointer, so a test can change them before the call. `dir` names a directory
  // that should not exist, so a relative specifier missing from the map is not found on disk
  // either.
  Result<RewrittenModule> rewrite(std::string_view code, bool is_entry = false) {
    return rewrite_module({.code = code,
                           .dir = "/nonexistent-bundle-test-dir",
                           .specifiers = &specifiers,
                           .wrapper_names = &wrappers,
                           .export_sets = &exports,
                           .is_entry = is_entry,
                           .display_path = "lib.nv"},
                          externals);
  }
};

// Leaves out the origins, which the tests check on their own.
std::vector<std::string> texts(const RewrittenModule& m) {
  std::vector<std::string> out;
  for (const BundleLine& l : m.lines) out.emplace_back(l.text);
  return out;
}

TEST(RewriteModule, ImportsOfBundleModulesBecomeConstants) {
  Fixture f;
  // Six lines go in and five come out, because a bare import of a bundled module leaves nothing
  // behind. Named imports become destructuring, with `b as c` turned into `b: c`, and the carriage
  // return of the last line is dropped.
  Result<RewrittenModule> r = f.rewrite(
      "import { a, b as c } from \"./m\";\n"
      "import {} from \"./n\";\n"
      "import * as mod from \"./m\";\n"
      "import d from \"./m\";\n"
      "import \"./m\";\n"
      "use(a);\r\n");
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_EQ(texts(r.value()), (std::vector<std::string>{"const { a, b: c } = __pyMod_m;", "const {  } = __pyMod_n;",
                                                         "const mod = __pyMod_m;", "const d = __pyMod_m.default;",
                                                         "use(a);"}));
  // Made-up lines carry no origin; the kept line keeps its own (line 5).
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(r.value().lines[i].origin) << i;
  // Origins count from 0, so the sixth input line is 5.
  EXPECT_EQ(r.value().lines[4].origin, 5u);
  EXPECT_TRUE(r.value().exports.empty());
  EXPECT_TRUE(f.externals.empty());
}

TEST(RewriteModule, OtherImportsAreHoistedOncePerSpecifier) {
  Fixture f;
  // Specifiers are numbered in the order they are first met: math is 0, side-effects 1 and react
  // 2. The bare import uses up its number although no __pyExt1 is ever written.
  Result<RewrittenModule> first = f.rewrite(
      "import { sqrt, pi as PI } from \"norva-runtime/stdlib/math\";\n"
      "import \"side-effects\";\n"
      "import React from \"react\";\n");
  ASSERT_TRUE(first.ok()) << first.error().message();
  // Reuses __pyExt0 for math, and its bare import of react adds nothing because react already has
  // a binding. Being the entry does not change how imports are treated.
  Result<RewrittenModule> second = f.rewrite(
      "import * as math from \"norva-runtime/stdlib/math\";\n"
      "import \"react\";\n",
      /*is_entry=*/true);
  ASSERT_TRUE(second.ok()) << second.error().message();
  EXPECT_EQ(texts(first.value()),
            (std::vector<std::string>{"const { sqrt, pi: PI } = __pyExt0;", "const React = __pyExt2.default;"}));
  EXPECT_EQ(texts(second.value()), (std::vector<std::string>{"const math = __pyExt0;"}));
  // A specifier only ever imported for its effects stays a bare import.
  EXPECT_EQ(f.externals.hoisted_lines(),
            (std::vector<std::string>{"import * as __pyExt0 from \"norva-runtime/stdlib/math\";",
                                      "import \"side-effects\";", "import * as __pyExt2 from \"react\";"}));
}

TEST(RewriteModule, ExportsAreCollectedAndNeutralised) {
  Fixture f;
  Result<RewrittenModule> r = f.rewrite(
      "export default 42;\n"
      "export default f;\n"
      "export { x, y as z };\n"
      "export async function later() {\n"
      "  return 1;\n"
      "}\n"
      "export function* gen() {}\n"
      "export const [p1, , p2] = t;\n"
      "export let { p: q, 9lives: r } = o;\n"
      "export class K extends Base {}\n"
      "export var x = 2;\n"
      "export let z;\n");
  ASSERT_TRUE(r.ok()) << r.error().message();
  // The word "export" and its space give way to seven spaces, which keeps the columns. The `export
  // { x, y as z }` line vanishes, and each default export becomes a numbered constant.
  EXPECT_EQ(texts(r.value()),
            (std::vector<std::string>{"const __pyModDefault0 = 42;", "const __pyModDefault1 = f;",
                                      "       async function later() {", "  return 1;", "}",
                                      "       function* gen() {}", "       const [p1, , p2] = t;",
                                      "       let { p: q, 9lives: r } = o;", "       class K extends Base {}",
                                      "       var x = 2;", "       let z;"}));
  EXPECT_FALSE(r.value().lines[0].origin);
  // The function is the fourth input line, origin 3, but the third output line, since the export
  // list before it left none.
  EXPECT_EQ(r.value().lines[2].origin, 3u);  // the declaration keeps its line, columns unchanged
  // The first binding of a name wins: `x` from the list, `z` as `y`,
  // "default" from the first default export.
  EXPECT_EQ(r.value().exports,
            (std::vector<ExportBinding>{{"default", "__pyModDefault0"}, {"x", "x"}, {"z", "y"}, {"later", "later"},
                                        {"gen", "gen"}, {"p1", "p1"}, {"p2", "p2"}, {"p", "p"}, {"q", "q"},
                                        {"r", "r"}, {"K", "K"}}));
}

TEST(RewriteModule, TheEntryKeepsItsExports) {
  Fixture f;
  const std::string code =
      "export { x as y };\nexport default 1;\nexport { a } from \"./other\";\nexport * from \"./other\";\n";
  // The same re-exports are refused in a module that is not the entry; here they pass through word
  // for word and no bindings are collected.
  Result<RewrittenModule> r = f.rewrite(code, /*is_entry=*/true);
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_EQ(texts(r.value()), (std::vector<std::string>{"export { x as y };", "export default 1;",
                                                         "export { a } from \"./other\";",
                                                         "export * from \"./other\";"}));
  EXPECT_TRUE(r.value().exports.empty());
}

TEST(RewriteModule, Refusals) {
  // The whole message is compared, so any change of wording must be made here too. The import rows
  // fail at different stages: "../missing" has no path, "./raw" has a path but no wrapper, and
  // "./n" has a wrapper but not the wanted name. The row with two spaces after `export` shows that
  // only one is accepted.
  const struct {
    const char* code;
    const char* message;
  } rows[] = {
      {"import { a } from './m';\n",
       "bundle: unrecognized import statement in generated JS for lib.nv: import { a } from './m';"},
      {"import\n", "bundle: unrecognized import statement in generated JS for lib.nv: import"},
      {"export { a } from \"./other\";\n",
       "bundle: `export … from` re-exports are not supported when inlining lib.nv — compile per-module instead"},
      {"export * from \"./other\";\n",
       "bundle: unrecognized export statement in generated JS for lib.nv: export * from \"./other\";"},
      {"export  let x = 1;\n", "bundle: unrecognized export statement in generated JS for lib.nv: export  let x = 1;"},
      {"import { gone } from \"./m\";\n",
       "bundle: module \"./m\" (inlined from /p/m.nv) does not export `gone`, imported by lib.nv — a per-module "
       "compile fails the same way at ESM link time. Define/export the name in the module, or import the module "
       "namespace instead."},
      {"import d from \"./n\";\n",
       "bundle: module \"./n\" (inlined from /p/n.nv) does not export `default`, imported by lib.nv — a "
       "per-module compile fails the same way at ESM link time. Define/export the name in the module, or import "
       "the module namespace instead."},
      {"import { a } from \"./raw\";\n",
       "bundle: relative import \"./raw\" in lib.nv resolved to /p/raw.nv which was not inlined (internal bundling "
       "error)"},
      {"import * as x from \"../missing\";\n",
       "bundle: cannot resolve relative import \"../missing\" from lib.nv — no .nv/.py module or package __init__ "
       "found"},
  };
  for (const auto& row : rows) {
    // A new fixture per row keeps a refused rewrite from leaving imports behind for the next one.
    Fixture f;
    Result<RewrittenModule> r = f.rewrite(row.code);
    ASSERT_FALSE(r.ok()) << row.code;
    EXPECT_EQ(r.error().message(), row.message);
  }
  // A module rewritten before the one it imports is a fault of the order.
  Fixture f;
  // With a wrapper name but still no export set, raw gets past the "not inlined" check and fails
  // at the next one.
  f.wrappers.emplace("/p/raw.nv", "__pyMod_raw");
  Result<RewrittenModule> r = f.rewrite("import { a } from \"./raw\";\n");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "bundle: internal error — /p/raw.nv imported by lib.nv was not transformed before its importer");
}

}  // namespace
}  // namespace norva::bundle
