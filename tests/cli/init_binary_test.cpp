// `norva init` driven through the built binary: the files of a new project,
// what it prints, and that it never touches anything already there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <toml++/toml.h>

#include <string>
#include <vector>

#include "base/fs.h"
#include "cli/project/init_templates.h"
#include "cli/project/new_project.h"
#include "support/norva_binary.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::run_norva;
using testing::TempDir;

const std::string kWelcome =
    "# Welcome to Norvaforge!\n"
    "# Python you already know, compiled for the web. Write it once and ship it as JavaScript and WebAssembly.\n"
    "\n"
    "def greet(name: str) -> str:\n"
    "    return f\"Hello, {name}!\"\n"
    "\n"
    "message = greet(\"World\")\n"
    "print(message)\n";

std::string project_file(const std::string& quoted_name) {
  return "[project]\n"
         "name = \"" +
         quoted_name +
         "\"\n"
         "version = \"0.1.0\"\n"
         "\n"
         "[build]\n"
         "# The compile target is chosen with the CLI `--target` flag; the default\n"
         "# (no flag) is automatic routing \xE2\x80\x94 numeric kernels compile to WebAssembly,\n"
         "# everything else to JavaScript. Pin JS-only with `--target js`.\n"
         "entry = \"src/main.nv\"\n"
         "output = \"dist/\"\n";
}

std::string read_back(const TempDir& dir, const std::string& rel) {
  auto r = read_file(dir / rel);
  return r.ok() ? r.value() : "<unreadable>";
}

std::vector<std::string> names_in(const std::string& directory) {
  std::vector<std::string> names;
  auto entries = list_directory(directory);
  if (entries.ok()) {
    for (const DirEntry& e : entries.value()) names.push_back(e.name);
  }
  return names;
}

TEST(InitBinary, CreatesAProject) {
  const struct {
    std::vector<std::string> args;
    std::string dir;
    std::string out;
  } rows[] = {
      {{"init"},
       "my-norva-app",
       "Created new Norvaforge project: my-norva-app\n\n  cd my-norva-app\n  norva compile src/main.nv\n  norva run "
       "src/main.nv\n"},
      {{"init", "a/b"}, "a/b",
       "Created new Norvaforge project: a/b\n\n  cd a/b\n  norva compile src/main.nv\n  norva run src/main.nv\n"},
      {{"init", "quiet-app", "--quiet"}, "quiet-app", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.dir);
    const TempDir dir;
    const ProcessResult r = run_norva(dir.path(), row.args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(names_in(dir / row.dir), (std::vector<std::string>{"norva.toml", "package.json", "src"}));
    EXPECT_EQ(read_back(dir, row.dir + "/package.json"), "{\n  \"private\": true,\n  \"type\": \"module\"\n}\n");
    EXPECT_EQ(names_in(dir / (row.dir + "/src")), std::vector<std::string>{"main.nv"});
    EXPECT_EQ(read_back(dir, row.dir + "/norva.toml"), project_file(row.dir));
    EXPECT_EQ(read_back(dir, row.dir + "/src/main.nv"), kWelcome);
  }
}

TEST(InitBinary, AnAbsoluteName) {
  const TempDir dir;
  const std::string where = dir / "abs";
  const ProcessResult r = run_norva("/", {"init", where, "--quiet"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(read_back(dir, "abs/norva.toml"), project_file(where));
}

// The welcome program is a program: it compiles, and python3 agrees on what
// it prints.
TEST(InitBinary, TheWelcomeProgramRuns) {
  const TempDir dir;
  ASSERT_EQ(run_norva(dir.path(), {"init", "app", "--quiet"}).exit_code, 0);
  const ProcessResult checked = run_norva(dir / "app", {"check", "src/main.nv"});
  EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;
  const ProcessResult python = testing::run_captured("/usr/bin/env", {"python3", "src/main.nv"}, dir / "app", {});
  EXPECT_EQ(python.out, "Hello, World!\n");
}

// A fresh project is already formatted and has nothing to lint.
TEST(InitBinary, AFreshProjectPassesFmtCheckAndLint) {
  const TempDir dir;
  ASSERT_EQ(run_norva(dir.path(), {"init", "app", "--quiet"}).exit_code, 0);
  const ProcessResult fmt = run_norva(dir / "app", {"fmt", "--check"});
  EXPECT_EQ(fmt.exit_code, 0) << fmt.out << fmt.err;
  EXPECT_EQ(fmt.out, "0 file(s) reformatted, 1 file(s) left unchanged\n");
  const ProcessResult lint = run_norva(dir / "app", {"lint"});
  EXPECT_EQ(lint.exit_code, 0) << lint.out << lint.err;
  EXPECT_EQ(lint.out, "No warnings found\n");
  EXPECT_EQ(lint.err, "");
}

// A new user's first steps: a project, its program run, then the project's
// tests, lint and format check, which pass on what init made and keep
// passing once the user adds a test; a failing test fails the run.
TEST(InitBinary, ANewUsersFirstSteps) {
  const TempDir dir;
  ASSERT_EQ(run_norva(dir.path(), {"init", "demo", "--quiet"}).exit_code, 0);
  const std::string demo = dir / "demo";
  const ProcessResult ran = run_norva(demo, {"run", "src/main.nv"});
  EXPECT_EQ(ran.exit_code, 0) << ran.err;
  EXPECT_EQ(ran.out, "Hello, World!\n");
  const struct {
    const char* what;
    const char* file;  // written before the three commands run, when set
    const char* text;
    int test_code;
    std::string test_out;
    std::string fmt_out;
  } steps[] = {
      {"the fresh project", nullptr, nullptr, 0, "No test files found (looking for test_*.nv or *_test.nv)\n",
       "0 file(s) reformatted, 1 file(s) left unchanged\n"},
      {"a passing test", "tests/test_main.nv",
       "def double(n: int) -> int:\n    return n * 2\n\n\nassert double(21) == 42\n", 0,
       "Discovered 1 test file(s)\n\n  PASS test_main.nv\n\n1 passed, 0 failed, 1 total\n",
       "0 file(s) reformatted, 2 file(s) left unchanged\n"},
      {"and a failing one", "tests/test_wrong.nv", "total = sum([1, 2, 3])\nassert total == 7\n", 1,
       "Discovered 2 test file(s)\n\n  PASS test_main.nv\n  FAIL test_wrong.nv\n\n1 passed, 1 failed, 2 total\n\n"
       "Failures:\n  ./tests/test_wrong.nv \xE2\x80\x94 Test failed:\n",
       "0 file(s) reformatted, 3 file(s) left unchanged\n"},
  };
  ASSERT_TRUE(create_directories(demo + "/tests").ok());
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.file != nullptr) {
      ASSERT_TRUE(write_file(demo + "/" + step.file, step.text).ok());
    }
    const ProcessResult tested = run_norva(demo, {"test"});
    EXPECT_EQ(tested.exit_code, step.test_code) << tested.err;
    EXPECT_EQ(tested.out, step.test_out);
    const ProcessResult lint = run_norva(demo, {"lint"});
    EXPECT_EQ(lint.exit_code, 0) << lint.out << lint.err;
    EXPECT_EQ(lint.out, "No warnings found\n");
    const ProcessResult fmt = run_norva(demo, {"fmt", "--check"});
    EXPECT_EQ(fmt.exit_code, 0) << fmt.out << fmt.err;
    EXPECT_EQ(fmt.out, step.fmt_out);
  }
}

TEST(InitBinary, NeverTouchesWhatExists) {
  const struct {
    const char* what;
    std::string name;
    void (*make)(const TempDir&);
    std::string err;
  } rows[] = {
      {"a directory",
       "app",
       [](const TempDir& d) { d.write("app/keep.txt", "mine"); },
       "Error: Directory 'app' already exists\n"},
      {"a plain file", "app", [](const TempDir& d) { d.write("app", "mine"); }, "Error: Directory 'app' already exists\n"},
      {"a dangling link",
       "app",
       [](const TempDir& d) { ASSERT_EQ(::symlink("nowhere", (d / "app").c_str()), 0); },
       "Error: Directory 'app' already exists\n"},
      {"the current directory", ".", [](const TempDir&) {}, "Error: Directory '.' already exists\n"},
      {"an empty name", "", [](const TempDir&) {}, "Error: the project name must not be empty\n"},
      {"a name below a file",
       "file/app",
       [](const TempDir& d) { d.write("file", "mine"); },
       "Error: cannot create directory file: Not a directory\n"},
      {"a name that ends in ..", "new/..", [](const TempDir&) {}, "Error: 'new/..' does not name a new directory\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const TempDir dir;
    row.make(dir);
    const std::vector<std::string> before = names_in(dir.path());
    const ProcessResult r = run_norva(dir.path(), {"init", row.name});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(names_in(dir.path()), before);
  }
  // A second init of one name changes nothing of the first.
  const TempDir dir;
  ASSERT_EQ(run_norva(dir.path(), {"init", "twice", "--quiet"}).exit_code, 0);
  ASSERT_TRUE(write_file(dir / "twice/src/main.nv", "edited\n").ok());
  const ProcessResult again = run_norva(dir.path(), {"init", "twice"});
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_EQ(again.err, "Error: Directory 'twice' already exists\n");
  EXPECT_EQ(read_back(dir, "twice/src/main.nv"), "edited\n");
}

// Another process renames a folder init has made and puts a link to a
// folder of its own in its place, between the making of the folders and
// the writing of the files: the files still go into the folders init made,
// and nothing is written where the link points.
TEST(InitBinary, AFolderSwappedForALinkAfterItWasMadeGetsNoFile) {
  const struct {
    const char* what;
    std::string swapped;  // renamed to `moved`, a link to "theirs" put in its place
    std::string moved;
    std::vector<std::string> files;  // where the three files must be
  } rows[] = {
      {"the project folder", "app", "moved", {"moved/norva.toml", "moved/package.json", "moved/src/main.nv"}},
      {"its src folder", "app/src", "app/moved", {"app/norva.toml", "app/package.json", "app/moved/main.nv"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const TempDir dir;
    dir.mkdir("theirs");
    auto made = cli::make_project_folders(dir / "app");
    ASSERT_TRUE(made.ok()) << made.error().message();
    ASSERT_EQ(::rename((dir / row.swapped).c_str(), (dir / row.moved).c_str()), 0);
    ASSERT_EQ(::symlink((dir / "theirs").c_str(), (dir / row.swapped).c_str()), 0);
    const Status written = cli::write_project_files(made.value(), dir / "app");
    ASSERT_TRUE(written.ok()) << written.error().message();
    EXPECT_EQ(names_in(dir / "theirs"), std::vector<std::string>{});
    EXPECT_EQ(read_back(dir, row.files[0]), project_file(dir / "app"));
    EXPECT_EQ(read_back(dir, row.files[1]), "{\n  \"private\": true,\n  \"type\": \"module\"\n}\n");
    EXPECT_EQ(read_back(dir, row.files[2]), kWelcome);
  }
  // A folder that appears at the name after init looked is not taken over.
  const TempDir dir;
  dir.write("app/keep.txt", "mine");
  auto late = cli::make_project_folders(dir / "app");
  ASSERT_FALSE(late.ok());
  EXPECT_EQ(late.error().message(), "Directory '" + (dir / "app") + "' already exists");
  EXPECT_EQ(names_in(dir / "app"), std::vector<std::string>{"keep.txt"});
}

// Whatever the name holds, the project file reads back as TOML with that
// very name.
TEST(InitBinary, TheProjectNameIsAlwaysValidToml) {
  for (const std::string name : {"plain", "with \"quotes\"", "back\\slash", "tab\there", "caf\xC3\xA9", "del\x7F"}) {
    SCOPED_TRACE(name);
    const std::string text = cli::project_file_text(name);
    toml::table parsed;
    try {
      parsed = toml::parse(text);
    } catch (const toml::parse_error& e) {
      FAIL() << e.description() << "\n" << text;
    }
    EXPECT_EQ(parsed["project"]["name"].value_or(std::string("<none>")), name);
    EXPECT_EQ(parsed["build"]["entry"].value_or(std::string("<none>")), "src/main.nv");
  }
  const TempDir dir;
  const ProcessResult r = run_norva(dir.path(), {"init", "say \"hi\"", "--quiet"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(read_back(dir, "say \"hi\"/norva.toml"), project_file("say \\\"hi\\\""));
}

}  // namespace
}  // namespace norva
