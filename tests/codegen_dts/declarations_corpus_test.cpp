// Declarations: golden files for the corpus of parsed modules under
// tests/golden/dts, every one of them checked by the TypeScript compiler.
// tools/update-golden.sh codegen_dts rewrites the expected files.

#include "codegen_dts/declarations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/fs.h"
#include "base/process.h"
#include "base/temp_dir.h"
#include "output/marker.h"
#include "parser/parser.h"

namespace norva {
namespace {

// The trailing slash matters: callers append a bare case name and an extension straight to this
// string.
const std::string kCorpus = std::string(NORVA_SOURCE_DIR) + "/tests/golden/dts/";

// Returns the case names without their extension, in the order list_directory gives them. A
// directory that can't be listed yields an empty list rather than an error, which
// MatchesGoldenFiles turns into a failure.
std::vector<std::string> corpus_cases() {
  std::vector<std::string> names;
  auto entries = list_directory(kCorpus);
  if (!entries.ok()) return names;
  for (const DirEntry& e : entries.value()) {
    // The expected .d.ts files share the directory, so only .nv entries count as cases. The suffix
    // is three characters long: "point.nv" has eight, so the first five, "point", are kept.
    if (e.name.ends_with(".nv")) names.push_back(e.name.substr(0, e.name.size() - 3));
  }
  return names;
}

// A parse failure is recorded as a test failure but doesn't stop the caller, which goes on with an
// empty string. The errors are read only when the parse failed.
std::string dts_of(const std::string& source) {
  ParseResult parsed = parse(source);
  EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : debug_string(parsed.errors()));
  return parsed.ok() ? generate_dts(parsed.value().body) : std::string();
}

TEST(DeclarationsCorpus, MatchesGoldenFiles) {
  const auto cases = corpus_cases();
  // Without this check an empty corpus would run the loop zero times and pass.
  ASSERT_FALSE(cases.empty());
  const char* update = std::getenv("NORVA_UPDATE_GOLDEN");
  for (const std::string& name : cases) {
    auto source = read_file(kCorpus + name + ".nv");
    ASSERT_TRUE(source.ok());
    const std::string actual = dts_of(source.value());
    const std::string expected_path = kCorpus + name + ".d.ts";
    // Only the exact value "1" rewrites files. The null test must come first, because a
    // std::string can't be built from a null pointer. A rewritten case is not compared.
    if (update != nullptr && std::string(update) == "1") {
      ASSERT_TRUE(write_file(expected_path, actual).ok());
      continue;
    }
    auto expected = read_file(expected_path);
    ASSERT_TRUE(expected.ok()) << "missing " << expected_path << " (run tools/update-golden.sh codegen_dts)";
    EXPECT_EQ(actual, expected.value()) << name;
  }
}

// What the compiler writes (marker line and declarations) must type-check
// as it stands; a JSX namespace stands in for React's.
TEST(DeclarationsCorpus, PassesTypeScript) {
  // This is a JavaScript program, so Node is the executable that runs and this path is its first
  // argument.
  const std::string tsc = std::string(NORVA_SOURCE_DIR) + "/node_modules/typescript/bin/tsc";
  const auto node = search_path("node");
  ASSERT_TRUE(node.has_value()) << "node is needed by this test";
  ASSERT_TRUE(stat_path(tsc).ok() && stat_path(tsc).value().kind != PathKind::Absent)
      << "the npm typescript package is needed by this test (tools/install-deps.sh installs it)";
  auto dir = TempDir::create();
  ASSERT_TRUE(dir.ok());
  const std::string root = dir.value().path();
  // The declarations import the run-time's value classes from the package.
  ASSERT_TRUE(create_directories(root + "/node_modules").ok());
  // The compiler looks for a bare package name in node_modules beside the importing file and then
  // upwards, so the link has to sit under the same root as the declarations.
  ASSERT_EQ(::symlink(NORVA_BINARY_DIR "/runtime/node_modules/norva-runtime", (root + "/node_modules/norva-runtime").c_str()),
            0);
  std::vector<std::string> args = {tsc,      "--noEmit", "--strict", "--pretty",           "false",  "--target",
                                   "es2020", "--module", "esnext",   "--moduleResolution", "bundler"};
  for (const std::string& name : corpus_cases()) {
    auto source = read_file(kCorpus + name + ".nv");
    ASSERT_TRUE(source.ok());
    const std::string file = root + "/" + name + ".d.ts";
    ASSERT_TRUE(write_file(file, out::marker_line() + dts_of(source.value())).ok());
    // Collecting the paths lets a single compiler run check the whole corpus.
    args.push_back(file);
  }
  ASSERT_TRUE(write_file(root + "/jsx.d.ts", "declare namespace JSX { interface Element {} }\n").ok());
  args.push_back(root + "/jsx.d.ts");
  auto res = run_process(*node, args, {.capture = true});
  ASSERT_TRUE(res.ok()) << res.error().message();
  EXPECT_TRUE(res.value().success()) << res.value().out << res.value().err;
}

}  // namespace
}  // namespace norva
