// `norva run` after compilation: the working directory, the package copy,
// Node.js started on the program, and the crash explanation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <regex>
#include <string>

#include "base/fs.h"
#include "base/path.h"
#include "base/temp_dir.h"
#include "cli/run/explain.h"
#include "cli/run/messages.h"
#include "cli/run/run_program.h"
#include "runtime/package_files.h"
#include "support/capture.h"

namespace norva::cli {
namespace {

using norva::testing::capture_fd;
using norva::testing::ScopedEnv;

// --- explain_crash ------------------------------------------------------------

std::string box(std::string_view explanation, std::string_view frame) {
  // Fills the same template the command uses, so the table below tests which explanation and frame
  // are chosen; the drawing of the box is tested separately in BoxRulesHaveTheirWidths.
  return fmt::format(msg::kExplainBox, explanation, frame);
}

// Feeds ready-made error text to explain_crash, without starting Node.js. The text before the
// first `: ` of the error line selects the explanation, so `ValueError: Error: x` has the kind
// `ValueError` and the message `Error: x`.
TEST(ExplainCrash, PicksTheErrorLineAndTheFirstFrameOfTheSource) {
  struct Case {
    std::string_view label;
    std::string_view stderr_text;
    std::string_view file_name;
    // `nullopt` means that no box may be made at all, which differs from a box that says no frame
    // was found.
    std::optional<std::string> expected;
  };
  // A kind without its own explanation falls back to kind, dash, message and a full stop.
  // `Uncaught TypeError` takes that path because the whole kind must match. For `app.nv.nv` one
  // suffix is dropped and the frame naming `app.nv` is accepted, even though it stands before the
  // error line.
  const Case cases[] = {
      {"key error with a frame", "KeyError: 'b'\n    at main (C:\\tmp\\app.nv:3:5)\n", "app.nv",
       box("KeyError — your code tried to read a missing dict key ('b'). \nIn Python this raises KeyError; Norvaforge "
           "follows the same rule rather than \nsilently returning undefined as raw JS would.",
           "at main (C:\\tmp\\app.nv:3:5)")},
      {"bracket form", "Error [ERR_MODULE_NOT_FOUND]: Cannot find package\n", "app.nv",
       box("ERR_MODULE_NOT_FOUND — Cannot find package.", "(no .nv frame found in trace)")},
      {"only an exact kind selects a row", "Uncaught TypeError: x\n", "app.nv",
       box("Uncaught TypeError — x.", "(no .nv frame found in trace)")},
      {"warnings are skipped", "(node:12) ExperimentalWarning: y\nValueError: bad\r\n", "app.nv",
       box("ValueError — a value was the right type but the wrong content (bad).", "(no .nv frame found in trace)")},
      {"no error line, no box", "(node:12) ExperimentalWarning: y\nsome text\n", "app.nv", std::nullopt},
      {"a frame before the error line counts; stem of app.nv.nv", "  at f (/x/app.nv:1:1)  \nZeroDivisionError: division by zero",
       "app.nv.nv",
       box("ZeroDivisionError — your code divided by zero (division by zero). \nIn Python this raises "
           "ZeroDivisionError; raw JS would have produced Infinity or NaN.",
           "at f (/x/app.nv:1:1)")},
      {"a source echo holding 'Error: ' is not the error line",
       "file:///tmp/norva_app.mjs:4\n    raise ValueError(\"Error: x\")\n    ^\n\nValueError: Error: x\n    at "
       "file:///tmp/app.nv:4:5\n",
       "app.nv", box("ValueError — a value was the right type but the wrong content (Error: x).", "at file:///tmp/app.nv:4:5")},
      {"frames must begin with at", "IndexError: list index out of range\nsee app.nv:3\n", "app.nv",
       box("IndexError — your code tried to read past the end of a sequence (list index out of range). \nIn Python "
           "this raises IndexError; Norvaforge follows the same rule rather than \nsilently returning undefined as raw "
           "JS would.",
           "(no .nv frame found in trace)")},
  };
  for (const Case& c : cases) EXPECT_EQ(explain_crash(c.stderr_text, c.file_name), c.expected) << c.label;
}

TEST(ExplainCrash, BoxRulesHaveTheirWidths) {
  const std::string text = *explain_crash("AssertionError: x\n", "a.nv");
  EXPECT_TRUE(text.starts_with("\n─── Norvaforge runtime error "));
  // The search starts at 1 because the box opens with a line break, which would otherwise be taken
  // as the end of the title.
  const std::size_t title_end = text.find('\n', 1);
  const std::string title = text.substr(1, title_end - 1);
  // The text ends in a line break; searching back from `size() - 2` steps over it, so `last` is
  // the closing rule together with its own line break.
  const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
  // Each rule character is 3 bytes in UTF-8.
  EXPECT_EQ(title.size(), std::string("─── Norvaforge runtime error ").size() + 34 * 3);
  // Expects 64 rule characters, 192 bytes: the string of spaces has that size and is replaced
  // whole by the drawn rule.
  EXPECT_EQ(last, std::string(64 * 3, ' ').replace(0, 64 * 3, [] {
    std::string s;
    for (int i = 0; i < 64; ++i) s += "─";
    return s;
  }()) + "\n");
}

// --- Working directory and package ------------------------------------------

class RunProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made before a test points TMPDIR at it, so this folder never shows up in its own listing.
    auto dir = TempDir::create({}, "norva-run-test-");
    ASSERT_TRUE(dir.ok());
    tmp_.emplace(std::move(dir.value()));
    // The run-time package is cached beside, never in the user's cache.
    auto cache = TempDir::create({}, "norva-run-test-cache-");
    ASSERT_TRUE(cache.ok());
    cache_.emplace(std::move(cache.value()));
    // Set once the cache folder exists. Members are destroyed in reverse order, so this override
    // goes first and the variable never names a folder that is already removed; keep the
    // declarations in this order.
    cache_env_.emplace("NORVA_CACHE_DIR", cache_->path());
  }
  // Everything the command leaves in the temporary directory.
  std::vector<std::string> leftovers() {
    std::vector<std::string> out;
    auto entries = list_directory(tmp_->path());
    if (entries.ok()) {
      for (const auto& e : entries.value()) out.push_back(e.name);
    }
    return out;
  }
  std::optional<TempDir> tmp_;
  std::optional<TempDir> cache_;
  std::optional<ScopedEnv> cache_env_;
};

TEST_F(RunProgramTest, WorkingDirectoryIsNamedByKindAndRemoved) {
  // Makes create_temp_dir work inside `tmp_`, where leftovers() can see whatever stays behind.
  ScopedEnv tmpdir("TMPDIR", tmp_->path());
  std::string made;
  {
    auto dir = create_temp_dir("run");
    ASSERT_TRUE(dir.ok());
    // Copied out because `dir` ends with the block, and its end is what must remove the folder
    // before the listing that follows.
    made = dir.value().path();
    EXPECT_TRUE(std::regex_match(*path::file_name(made), std::regex("norva-run-[A-Za-z0-9]{6}"))) << made;
  }
  EXPECT_TRUE(leftovers().empty());
}

// Installs twice into one folder. Between the two, one package file is damaged and a foreign file
// added, so the second install has to tell right, wrong and unknown files apart.
TEST_F(RunProgramTest, PackageInstallWritesEveryFileOnceAndKeepsOthers) {
  const std::string dir = tmp_->path();
  ASSERT_TRUE(install_runtime_package(dir).ok());
  const std::string root = dir + "/node_modules/norva-runtime/";
  for (const RuntimePackageFile& f : RUNTIME_PACKAGE_FILES) {
    auto text = read_file(root + std::string(f.path));
    ASSERT_TRUE(text.ok()) << f.path;
    EXPECT_EQ(text.value(), f.bytes) << f.path;
  }
  // A second install leaves right files alone (same inode change time),
  // restores a changed one and deletes nothing of its own.
  struct stat before {};
  // Taken after the first install, so that a rewrite by the second one would show up as a newer
  // time.
  ASSERT_EQ(::stat((root + "package.json").c_str(), &before), 0);
  ASSERT_TRUE(write_file(root + "src/runtime.js", "changed").ok());
  ASSERT_TRUE(write_file(root + "extra.txt", "mine").ok());
  ::usleep(20000);
  ASSERT_TRUE(install_runtime_package(dir).ok());
  struct stat after {};
  ASSERT_EQ(::stat((root + "package.json").c_str(), &after), 0);
  // Compares the nanosecond part of the modification time. The 20 ms pause before the second
  // install gives a rewritten file a different value even where the clock of the file system is
  // coarse.
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  EXPECT_EQ(read_file(root + "src/runtime.js").value(), runtime_package_text("src/runtime.js"));
  EXPECT_EQ(read_file(root + "extra.txt").value(), "mine");
}

// Node.js reads an argument that starts with a dash as an option, so such a relative path gets
// `./` in front. Absolute paths and other relative ones must come back unchanged.
TEST(NodePathArgument, ADashNameIsNeverAnOption) {
  EXPECT_EQ(node_path_argument("-x/norva_a.mjs"), "./-x/norva_a.mjs");
  EXPECT_EQ(node_path_argument("/tmp/norva_a.mjs"), "/tmp/norva_a.mjs");
  EXPECT_EQ(node_path_argument("tmp/norva_a.mjs"), "tmp/norva_a.mjs");
}

// The answer comes from the program text alone and leans towards yes: `require("fs")` counts
// although it loads something else, because a load at run time may name any module. A wrong yes
// costs only an unneeded package, while a wrong no would leave an import that cannot be resolved.
TEST(MayLoadRuntimePackage, OnlyAQuotedSpecifierOrARunTimeLoadNeedsThePackage) {
  struct Case {
    std::string_view js;
    bool needs;
  };
  // The negative rows mark the limits of the match. `norva-runtime.exception-classes` is quoted
  // but goes on with a dot instead of a slash or the closing quote, `myimport(2)` merely ends in
  // the word, and `import.meta.url` is no call.
  const Case cases[] = {
      {"import { pyPrint } from \"norva-runtime/core\";\npyPrint(1);\n", true},
      {"import * as math from 'norva-runtime/stdlib/math';\n", true},
      {"import { pyRepr } from \"norva-runtime\";\n", true},
      {"export { x } from `norva-runtime/web`;\n", true},
      {"const m = await import(name);\n", true},
      {"const m = await import (\n  name);\n", true},
      {"const fs = require(\"fs\");\n", true},
      {"const r = createRequire(import.meta.url);\n", true},
      // The run-time's shared registry keys and plain words are no load.
      {"const k = Symbol.for(\"norva-runtime.exception-classes\");\n", false},
      {"// norva-runtime/core is not imported here\nconsole.log(1);\n", false},
      {"throw new Error(\"json.dump() requires file I/O\");\n", false},
      {"const __pyImport = 1; myimport(2); import.meta.url;\n", false},
      {"import \"./norva-exit-note.mjs\";\nconsole.log(1);\n", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(may_load_runtime_package(c.js), c.needs) << c.js;
}

// --- Running ------------------------------------------------------------------

struct Ran {
  // Holds an error, not a number, when Node.js exits with a failure: `process.exit(3)` arrives as
  // "Node.js execution failed".
  Result<int> status;
  std::string out;
  std::string err;
};

// Runs `js` through run_compiled_program in this process and collects what was written to both
// streams. The tests set TMPDIR and NORVA_NODE beforehand, since this helper passes neither.
Ran run(const std::string& js, bool explain, std::optional<std::string> map = std::nullopt) {
  Ran r{0, {}, {}};
  // Captures the descriptors rather than C++ streams, because Node.js is a separate process that
  // writes to the inherited ones. The inner capture stores standard output as a side effect, and
  // the outer one returns standard error.
  r.err = capture_fd(2, [&] {
    r.out = capture_fd(1, [&] { r.status = run_compiled_program({js, map}, "app.nv", "app", "src/app.nv", explain, 1); });
  });
  return r;
}

TEST_F(RunProgramTest, ProgramSeesThePackageAndItsOwnName) {
  ScopedEnv tmpdir("TMPDIR", tmp_->path());
  // The import resolves only if the package can be reached from the folder the program lies in,
  // and `basename` shows the file name the program was given there. `null` prints as `None`, which
  // proves that the package's own `pyRepr` did the printing.
  const Ran r = run(
      "import { pyRepr } from \"norva-runtime\";\n"
      "import { basename } from \"node:path\";\n"
      "console.log(pyRepr([1, 2.5, null]), basename(new URL(import.meta.url).pathname));\n",
      false);
  EXPECT_TRUE(r.status.ok()) << r.err;
  EXPECT_EQ(r.out, "[1, 2.5, None] norva_app.mjs\n");
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(RunProgramTest, FailuresRemoveTheWorkingDirectory) {
  ScopedEnv tmpdir("TMPDIR", tmp_->path());
  {
    const Ran r = run("process.exit(3);\n", false);
    ASSERT_FALSE(r.status.ok());
    EXPECT_EQ(r.status.error().message(), "Node.js execution failed");
  }
  {
    // Names a program that does not exist, so the failure comes from starting Node.js and not from
    // the script; the working directory must be removed on this path too.
    ScopedEnv node("NORVA_NODE", "/nonexistent/node");
    const Ran r = run("console.log(1);\n", false);
    ASSERT_FALSE(r.status.ok());
    EXPECT_EQ(r.status.error().message(), msg::kNodeNotFound);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(RunProgramTest, ExplainPrintsOutputThenBoxThenNodeText) {
  ScopedEnv tmpdir("TMPDIR", tmp_->path());
  // The program reads its own file to show what was written to disk. The file ends in a line
  // break, so the last element of the split is empty and `length - 2` is the last real line.
  const std::string js =
      "import { readFileSync } from \"node:fs\";\n"
      "const lines = readFileSync(new URL(import.meta.url), \"utf8\").split(\"\\n\");\n"
      "console.log(\"last:\", lines[lines.length - 2]);\n"
      "const e = new Error(\"'b'\"); e.name = \"KeyError\"; throw e;\n";
  // An empty but valid map is enough: passing one is what makes the run add the `sourceMappingURL`
  // line that the script prints.
  const Ran r = run(js, true, std::string(R"({"version":3,"sources":["app.nv"],"names":[],"mappings":""})"));
  ASSERT_FALSE(r.status.ok());
  EXPECT_EQ(r.status.error().message(), "Node.js execution failed");
  EXPECT_EQ(r.out, "last: //# sourceMappingURL=norva_app.mjs.map\n");
  // Builds the box again from the text after the first blank line, then requires the captured text
  // to begin with exactly that box and an empty line. This fixes the order without spelling out
  // the stack trace, which differs from machine to machine.
  const std::string expected_box = *explain_crash(r.err.substr(r.err.find("\n\n") + 1), "app.nv");
  EXPECT_TRUE(r.err.starts_with(expected_box + "\n")) << r.err;
  // The uncaught error is shown by its name, as Python shows an exception,
  // where Node would write a plain Error renamed as "Error [KeyError]".
  EXPECT_NE(r.err.find("KeyError: 'b'\n    at "), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Error [KeyError]"), std::string::npos) << r.err;
  // Checks the wording directly, since the comparison above would also hold if both boxes carried
  // the same wrong explanation.
  EXPECT_NE(expected_box.find("KeyError — your code tried to read a missing dict key ('b')"), std::string::npos);
  EXPECT_TRUE(leftovers().empty());

  // An empty standard error gives no box, even on a failing exit.
  const Ran quiet = run("process.exit(2);\n", true);
  EXPECT_FALSE(quiet.status.ok());
  EXPECT_EQ(quiet.err, "");
}

TEST_F(RunProgramTest, RelativeTemporaryFolderStartingWithDashRuns) {
  // The working directory belongs to the whole process, so it is remembered here and put back
  // before the results are checked.
  auto cwd = current_directory();
  ASSERT_TRUE(cwd.ok());
  ASSERT_EQ(::chdir(tmp_->path().c_str()), 0);
  ASSERT_TRUE(create_directories("-tmp").ok());
  Ran r{0, {}, {}};
  {
    // With this value the program's path itself starts with a dash, as in
    // `-tmp/.../norva_app.mjs`, so the run succeeds only if the path is passed in the form
    // node_path_argument gives it.
    ScopedEnv tmpdir("TMPDIR", "-tmp");
    r = run("console.log('ran');\n", false);
  }
  ASSERT_EQ(::chdir(cwd.value().c_str()), 0);
  EXPECT_TRUE(r.status.ok()) << r.err;
  EXPECT_EQ(r.out, "ran\n");
}

}  // namespace
}  // namespace norva::cli
