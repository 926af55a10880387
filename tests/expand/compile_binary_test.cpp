// `norva compile` on shorthand sources, through the binary: the expanded
// text is what gets compiled, mapped, timed and reported.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/path.h"
#include "base/process.h"
#include "support/norva_binary.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::TempDir;

// Runs the other programs these tests need, Node and Python, with `cwd` as the working directory
// so that file names in `args` can be relative to the temporary folder.
ProcessResult run(const std::string& cwd, const std::string& program, const std::vector<std::string>& args) {
  return testing::run_captured(program, args, cwd, {{"NO_COLOR", "1"}, {"NORVA_NO_CACHE", "1"}});
}

// Every run of the compiler in these tests goes through here and so gets `NORVA_NO_CACHE=1`; a
// direct call of `testing::run_norva` would lose it.
ProcessResult norva(const std::string& cwd, const std::vector<std::string>& args) {
  return testing::run_norva(cwd, args, {{"NORVA_NO_CACHE", "1"}});
}

// A Python-compatible program written with `$` values, keyword shorthands
// passed to its own functions, a comment and strings that must stay as
// they are, and its expansion written out by hand.
const char* kProgram =
    "def box(style=None, placeholder=None, disabled=False):\n"
    "    return f\"{style}|{placeholder}|{disabled}\"\n"
    "\n"
    "def panel(st, cn=\"plain\"):\n"
    "    return st + \"/\" + class_name\n"
    "\n"
    "# $c1 and st= stay in a comment\n"
    "print(box(st=$c1, ph=$p1, dis=True))\n"
    "print(box(\n    st={$pad: $p4, $col: $c6},\n    ph=\"$c1 is left alone\",\n))\n"
    "print(panel($ff, cn=$ib), box(st=$w7))\n"
    "print('''us(0) and\nR.\n''')\n";
// Has to be edited together with `kProgram`. In `panel(st, cn="plain")` only `cn` is rewritten,
// because `st` has no `=` after it, and the body therefore reads `class_name`. Shorthand inside
// comments and quoted text stays. The text must also remain valid for CPython, which runs it in a
// test below.
const char* kProgramExpanded =
    "def box(style=None, placeholder=None, disabled=False):\n"
    "    return f\"{style}|{placeholder}|{disabled}\"\n"
    "\n"
    "def panel(st, class_name=\"plain\"):\n"
    "    return st + \"/\" + class_name\n"
    "\n"
    "# $c1 and st= stay in a comment\n"
    "print(box(style=\"#9ca3af\", placeholder=\"12px\", disabled=True))\n"
    "print(box(\n    style={\"padding\": \"16px\", \"color\": \"#dc2626\"},\n    placeholder=\"$c1 is left alone\",\n))\n"
    "print(panel(\"system-ui, sans-serif\", class_name=\"inline-block\"), box(style=\"700\"))\n"
    "print('''us(0) and\nR.\n''')\n";

// The whole output is compared, so any difference between the two runs, even a trace of the source
// file's name, would fail the test.
TEST(CompileExpansion, StdoutEqualsTheHandExpandedSource) {
  TempDir tmp;
  tmp.write("app.nvc", kProgram);
  tmp.write("app.nv", kProgramExpanded);
  const ProcessResult from_nvc = norva(tmp.path(), {"compile", "app.nvc", "--stdout", "--target", "js"});
  const ProcessResult from_nv = norva(tmp.path(), {"compile", "app.nv", "--stdout", "--target", "js"});
  EXPECT_EQ(from_nvc.exit_code, 0) << from_nvc.err;
  EXPECT_EQ(from_nv.exit_code, 0) << from_nv.err;
  // Two empty outputs would compare equal, so the output is first required to have content.
  EXPECT_FALSE(from_nvc.out.empty());
  EXPECT_EQ(from_nvc.out, from_nv.out);
}

// The compiled `.nvc` program, run by Node with the run-time package beside
// it, prints what CPython prints for the hand-expanded source.
TEST(CompileExpansion, NodeRunsWhatCPythonRuns) {
  const auto node = search_path("node");
  const auto python = search_path("python3");
  // Both results are dereferenced further down. A machine without either interpreter fails the
  // test and does not skip it.
  ASSERT_TRUE(node && python) << "node and python3 are needed by this test";
  TempDir tmp;
  tmp.write("app.nvc", kProgram);
  tmp.write("app.py", kProgramExpanded);
  tmp.mkdir("node_modules");
  // Node looks for packages in a `node_modules` folder beside the importing file, so the built
  // run-time package is linked there. The folder is created first because `ln` does not make
  // missing parents.
  ASSERT_TRUE(run_process("/bin/ln", {"-s", std::string(NORVA_BINARY_DIR) + "/runtime/node_modules/norva-runtime",
                                      tmp / "node_modules/norva-runtime"})
                  .ok());
  const ProcessResult compiled = norva(tmp.path(), {"compile", "app.nvc", "--stdout", "--target", "js"});
  ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
  // The `.mjs` extension makes Node load the output as an ES module.
  tmp.write("app.mjs", compiled.out);
  const ProcessResult js = run(tmp.path(), *node, {"app.mjs"});
  const ProcessResult py = run(tmp.path(), *python, {"app.py"});
  // Python's output is the reference, so its run must succeed before the comparison means
  // anything. Its first line is `#9ca3af|12px|True`, and the second shows the dictionary as Python
  // prints it, `{'padding': '16px', 'color': '#dc2626'}`, so the JavaScript has to match Python's
  // formatting of values too.
  ASSERT_EQ(py.exit_code, 0) << py.err;
  EXPECT_EQ(js.exit_code, 0) << js.err;
  EXPECT_EQ(js.out, py.out);
}

// The last two rows show the precedence: in a folder whose configuration says `never`, a `.nvc`
// file stays unexpanded, but `--expand auto` overrides that and the extension decides again.
TEST(CompileExpansion, ModeFromTheOptionElseTheConfiguration) {
  TempDir tmp;
  const char* shorthand = "x = 1\nprint(dict(st=$c1))\n";
  tmp.write("plain/app.nv", shorthand);
  tmp.write("plain/app.nvc", shorthand);
  tmp.write("never/norva.toml", "[expand]\nmode = \"never\"\n");
  tmp.write("never/app.nvc", shorthand);
  const struct {
    const char* dir;
    std::vector<std::string> args;
    bool expanded;
  } table[] = {
      {"plain", {"compile", "app.nvc", "--stdout"}, true},
      {"plain", {"compile", "app.nv", "--stdout"}, false},
      {"plain", {"compile", "app.nv", "--stdout", "--expand", "always"}, true},
      {"plain", {"compile", "app.nvc", "--stdout", "--expand", "never"}, false},
      {"never", {"compile", "app.nvc", "--stdout"}, false},
      {"never", {"compile", "app.nvc", "--stdout", "--expand", "auto"}, true},
  };
  for (const auto& row : table) {
    std::vector<std::string> args = row.args;
    args.insert(args.end(), {"--target", "js"});
    // The leading `::` is needed because inside this namespace plain `testing` finds
    // `norva::testing`, which holds the helpers and not gtest's printer.
    SCOPED_TRACE(std::string(row.dir) + ": " + ::testing::PrintToString(args));
    const ProcessResult o = norva(tmp / row.dir, args);
    if (row.expanded) {
      EXPECT_EQ(o.exit_code, 0) << o.err;
      // The colour value occurs nowhere in the written source, so finding it in the output proves
      // that `$c1` was expanded.
      EXPECT_NE(o.out.find("#9ca3af"), std::string::npos) << o.out;
    } else {
      EXPECT_EQ(o.exit_code, 1);
      // Without expansion `$` is a syntax error, and the message quotes the line as it was
      // written.
      EXPECT_NE(o.err.find("print(dict(st=$c1))"), std::string::npos) << o.err;
    }
  }
}

// A syntax error is rendered at its place in the expanded text, under the
// name of the file as written.
TEST(CompileExpansion, SyntaxErrorsShowTheExpandedText) {
  TempDir tmp;
  tmp.write("app.nvc", "x = 1\ny = box(st=$c1,, 2)\n");
  const ProcessResult o = norva(tmp.path(), {"compile", "app.nvc", "--target", "js"});
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_NE(o.err.find("app.nvc:2:25"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("y = box(style=\"#9ca3af\",, 2)"), std::string::npos) << o.err;
  // No `--stdout` was given, so a successful run would write `app.js` next to the source. After
  // the error that file must not exist.
  const Result<PathKind> written = inspect_path(tmp / "app.js");
  EXPECT_TRUE(written.ok() && written.value() == PathKind::Absent);
}

// The map names the file as written and embeds (and maps) its expansion.
TEST(CompileExpansion, SourceMapCarriesTheExpandedText) {
  const auto node = search_path("node");
  ASSERT_TRUE(node) << "node is needed by this test";
  TempDir tmp;
  tmp.write("app.nvc", kProgram);
  const ProcessResult o = norva(tmp.path(), {"compile", "app.nvc", "--target", "js", "--sourcemap"});
  ASSERT_EQ(o.exit_code, 0) << o.err;
  // Node reads the map as real JSON and prints the joined source names, a newline, and the first
  // embedded text. `process.stdout.write` adds no newline of its own, so the result can be
  // compared exactly.
  const ProcessResult map = run(
      tmp.path(), *node,
      {"-e", "const m = JSON.parse(require('fs').readFileSync('app.js.map', 'utf8'));"
             "process.stdout.write(m.sources.join(',') + '\\n' + m.sourcesContent[0]);"});
  ASSERT_EQ(map.exit_code, 0) << map.err;
  // A second entry in `sources` would add a comma to the first line, so this also checks that
  // there is just one.
  EXPECT_EQ(map.out, std::string("app.nvc\n") + kProgramExpanded);
}

TEST(CompileExpansion, TimingsShowTheExpandLine) {
  TempDir tmp;
  std::string big;
  // Repeating the program keeps it valid, since each copy ends in a newline and merely defines the
  // same functions again.
  for (int i = 0; i < 200; ++i) big += kProgram;
  tmp.write("app.nvc", big);
  const ProcessResult o = norva(tmp.path(), {"compile", "app.nvc", "--target", "js", "--stdout", "--timings"});
  ASSERT_EQ(o.exit_code, 0) << o.err;
  const std::size_t read = o.err.find("  Read:    ");
  const std::size_t expand = o.err.find("  Expand:  ");
  const std::size_t parse = o.err.find("  Parse:   ");
  // `npos` is the largest `size_t`, so a missing Expand line would satisfy `read < expand` and
  // needs this check of its own.
  EXPECT_NE(expand, std::string::npos) << o.err;
  EXPECT_LT(read, expand);
  EXPECT_LT(expand, parse);
  // The Total line counts the lines of the expanded text.
  const std::string lines = std::to_string(200 * 16) + " lines";
  // Each copy has 16 line breaks before and after expansion, so the text looked for is `3200
  // lines`. The 16 must follow any change to the number of lines in `kProgram`.
  EXPECT_NE(o.err.find(lines), std::string::npos) << o.err;
}

}  // namespace
}  // namespace norva
