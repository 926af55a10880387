// `norva run FILE` end to end: the built binary compiles a small program,
// runs it under Node.js and cleans up. Each case runs with TMPDIR pointing
// at a private folder, so that "no working directory was left behind" (and,
// for early failures, "none was made") is checked by listing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "support/norva_binary.h"
#include "base/temp_dir.h"

namespace norva {
namespace {

using testing::norva_bin;

// One table row, run by check(): it writes `source` under `file_name`, starts the binary in that
// folder and compares exit status, output and error text. Rows fill the fields by position, so a
// new field belongs at the end with a default, as `err_lacks` has; otherwise the existing rows
// shift or stop compiling.
struct RunCase {
  std::string name;                 // what the case shows
  // When empty, check() writes no file and passes `missing.nv`, a name that no row creates.
  std::string file_name;            // written into the work folder (empty: not written)
  std::string source;
  std::vector<std::string> flags;   // after "run FILE"
  // The status of `norva` itself: `sys.exit(3)` in the program comes through as 3, while an
  // uncaught exception or a compile error gives 1.
  int exit_code;
  // An empty string is still a demand, namely that nothing was printed; only `nullopt` skips the
  // comparison.
  std::optional<std::string> out;   // exact standard output, when given
  // A text listed twice must occur twice, since each search starts behind the previous match.
  std::vector<std::string> err_has; // texts standard error must contain, in this order
  // Searched for in the whole of standard error, wherever the `err_has` texts were found.
  std::vector<std::string> err_lacks = {};
};

// Gives each test a fresh root with two sibling folders: sources go into `work_`, and TMPDIR
// points at `tmp_`. The rows of one test share both, so `tmp_` has to be empty again after each
// row, while source files stay in `work_` and a later row may overwrite them, as the two
// `crash.nv` rows do.
class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!search_path("node")) GTEST_SKIP() << "node is not installed";
    auto dir = TempDir::create();
    ASSERT_TRUE(dir.ok());
    root_ = std::make_unique<TempDir>(std::move(dir).value());
    // Kept apart from `tmp_`, so that the sources written here never count as something the run
    // left behind.
    work_ = root_->path() + "/work";
    tmp_ = root_->path() + "/tmp";
    ASSERT_TRUE(create_directories(work_).ok());
    ASSERT_TRUE(create_directories(tmp_).ok());
  }

  // Runs one row. The ASSERT macros return from this function only, so a row that fails early does
  // not keep the caller's loop from running the remaining rows.
  void check(const RunCase& c) {
    SCOPED_TRACE(c.name);
    if (!c.file_name.empty()) {
      ASSERT_TRUE(write_file(work_ + "/" + c.file_name, c.source).ok());
    }
    // The name is relative because the process starts in `work_`; that is why the expected
    // messages hold bare names such as `bad.nv:`.
    std::vector<std::string> argv = {"run", c.file_name.empty() ? "missing.nv" : c.file_name};
    argv.insert(argv.end(), c.flags.begin(), c.flags.end());
    // The cache folders are given separately from TMPDIR: a cached run-time package is meant to
    // outlive the run and would otherwise fail the empty-folder check below. NO_COLOR asks for
    // plain text, which the exact searches in standard error depend on.
    auto ran = run_process(norva_bin(), argv,
                           {.capture = true,
                            .env = {{"NO_COLOR", "1"},
                                    {"TMPDIR", tmp_},
                                    {"HOME", testing::test_home()},
                                    {"XDG_CACHE_HOME", testing::test_home() + "/.cache"},
                                    {"NORVA_CACHE_DIR", testing::test_home() + "/norva-cache"}},
                            .cwd = work_});
    // Fails only when the process could not be run at all; a non-zero exit still arrives as a
    // value and is compared below.
    ASSERT_TRUE(ran.ok()) << ran.error().message();
    const ProcessResult& r = ran.value();
    EXPECT_FALSE(r.signaled);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    if (c.out) {
      EXPECT_EQ(r.out, *c.out);
    }
    // `from` moves past each match, which is what enforces the order. In the `bound.nv` row the
    // second `at parse` must come after `KeyError: 'q'`, so the frames of the cause cannot satisfy
    // it. A text that is not found leaves `from` where it was, so one missing text does not make
    // the later ones fail as well.
    std::size_t from = 0;
    for (const std::string& text : c.err_has) {
      const std::size_t at = r.err.find(text, from);
      EXPECT_NE(at, std::string::npos) << "standard error lacks (in order): " << text << "\n" << r.err;
      if (at != std::string::npos) from = at + text.size();
    }
    for (const std::string& text : c.err_lacks) EXPECT_EQ(r.err.find(text), std::string::npos) << r.err;
    // Checked for successes and failures alike: a run that ends in a compile error or a crash must
    // leave TMPDIR just as empty.
    auto left = list_directory(tmp_);
    ASSERT_TRUE(left.ok());
    EXPECT_TRUE(left.value().empty()) << "left in TMPDIR: " << (left.value().empty() ? "" : left.value().front().name);
  }

  // Owns the folder that both paths below lie in, so it has to live as long as they are used. It
  // is a pointer because the folder is made in SetUp, not when the fixture is constructed.
  std::unique_ptr<TempDir> root_;
  std::string work_;
  std::string tmp_;
};

const std::string kCrash =
    "d = {'a': 1}\n"
    "print('before')\n"
    "print(d['b'])\n";

// Goes from a clean run through the failures before Node.js starts to those inside the program. In
// the first row `f(3)` is `(3 * 2, ())`, `7 // -2` rounds -3.5 down to -4, and `2 ** 70` must
// print every digit although a JavaScript number cannot hold all integers of that size. In
// `unsupported.nv` the valid first line must not print, because one compile error stops the whole
// program. In `later.nv` the caught `sys.exit(2)` must not become the exit status of the later
// crash, which is 1.
TEST_F(RunCommand, RunsCompilesAndFails) {
  const std::vector<RunCase> cases = {
      {"a program prints what CPython prints", "app.nv",
       "def f(n, *rest, k=2):\n    return n * k, rest\nprint(f(3), f(1, 2, k=5), 7 // -2, 2 ** 70, f'{3.14159:.2f}')\n",
       {}, 0, "(6, ()) (5, (2,)) -4 1180591620717411303424 3.14\n", {}, {"Running"}},
      {"--verbose names the file before Node.js starts", "app.nv", "print('hi')\n", {"--verbose"}, 0, "hi\n",
       {"Running app.nv via Node.js..."}},
      {"a missing file makes no working directory", "", "", {}, 1, "", {"Error: File not found: missing.nv\n"}},
      {"a syntax error is rendered and nothing is made", "bad.nv", "x = (1,\nprint(x)\n", {}, 1, "",
       {"Error: ", "bad.nv:"}, {"Node.js"}},
      {"text that is not UTF-8 is refused", "latin.nv", "print('caf\xe9')\n", {}, 1, "",
       {"Error: cannot read latin.nv: stream did not contain valid UTF-8"}},
      {"compile errors are counted and nothing runs", "unsupported.nv", "print('never')\nprint(id(1))\n", {}, 1, "",
       {"Error: builtin 'id' is not supported yet", "[unsupported.nv:2:7]",
        "Error: 1 compile error(s) \xE2\x80\x94 output not written"}},
      {"an uncaught exception shows Python's exception line and fails", "crash.nv", kCrash, {}, 1, "before\n",
       {"KeyError: 'b'\n    at ", "Error: Node.js execution failed"}, {"Norvaforge runtime error", "Node.js v"}},
      {"--explain prints the output, then the box, then Node's text", "crash.nv", kCrash, {"--explain"}, 1,
       "before\n",
       {"\n\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80 Norvaforge runtime error ",
        "KeyError \xE2\x80\x94 your code tried to read a missing dict key ('b'). ", "Source location: at ",
        "crash.nv:3:",
        "KeyError", "Error: Node.js execution failed"}},
      {"sys.exit gives its status and nothing more", "quit.nv", "import sys\nprint('bye')\nsys.exit(3)\n", {}, 3,
       "bye\n", {}, {"Node.js", "Error"}},
      {"sys.exit with a message prints it alone and gives 1", "usage.nv",
       "import sys\nsys.exit('usage: prog FILE')\n", {"--explain"}, 1, "", {"usage: prog FILE\n"},
       {"Node.js", "Norvaforge runtime error"}},
      {"a crash after a caught exit is still a crash", "later.nv",
       "import sys\ntry:\n    sys.exit(2)\nexcept SystemExit as e:\n    print(e.code)\nprint({}['k'])\n", {}, 1,
       "2\n", {"KeyError", "Error: Node.js execution failed"}},
  };
  for (const RunCase& c : cases) check(c);
}

// A `try` whose clauses take a class and drop what they caught has the
// exceptions of that class made without the host's stack record. Every
// exception that reaches the top still shows the frames it was raised in.
TEST_F(RunCommand, UncaughtExceptionsKeepTheirFramesBesideQuietTries) {
  // Each program first uses its `try` normally and then fails elsewhere, except `bound.nv`, which
  // raises from its clause. In `left.nv`, 'a' is skipped and '7' is returned from inside the body;
  // in `gen.nv` the generator is still paused inside its `try` when `check('zz')` fails. In both,
  // the later error must show `at check`, so the quiet state may not outlast the return or leak
  // out of the paused generator.
  const std::vector<RunCase> cases = {
      {"a class no clause takes", "other.nv",
       "def parse(text):\n    return int(text)\n\n\ndef total(rows):\n    n = 0\n    for r in rows:\n"
       "        try:\n            n += parse(r)\n        except KeyError:\n            pass\n    return n\n\n\n"
       "print(total(['1', '2']))\ntotal(['x'])\n",
       {}, 1, "3\n", {"ValueError", "at parse", "at total", "Error: Node.js execution failed"}},
      {"after a return from inside a quiet body", "left.nv",
       "def first_int(rows):\n    for r in rows:\n        try:\n            return int(r)\n"
       "        except ValueError:\n            continue\n    return None\n\n\n"
       "def check(x):\n    return int(x)\n\n\nprint(first_int(['a', '7']))\ncheck('zz')\n",
       {}, 1, "7\n", {"ValueError", "at check", "Error: Node.js execution failed"}},
      {"a clause that raises keeps the caught one's frames as the cause", "bound.nv",
       "def parse(s):\n    try:\n        return int(s)\n    except ValueError as err:\n"
       "        raise KeyError(s) from err\n\n\nparse('q')\n",
       {}, 1, "", {"ValueError", "at parse", "The above exception was the direct cause", "KeyError: 'q'", "at parse",
                   "Error: Node.js execution failed"}},
      {"a generator suspended inside its try", "gen.nv",
       "def numbers(rows):\n    for r in rows:\n        try:\n            yield int(r)\n"
       "        except ValueError:\n            pass\n\n\ndef check(x):\n    return int(x)\n\n\n"
       "g = numbers(['1', '2'])\nprint(next(g))\ncheck('zz')\n",
       {}, 1, "1\n", {"ValueError", "at check", "Error: Node.js execution failed"}},
  };
  for (const RunCase& c : cases) check(c);
}

// Of the numbers 0 to 2999 the 1500 odd ones raise, the last being 2999, hence the output `1500
// odd 2999`. The final `step(7)` raises the same class outside any `try`, after it has been caught
// that often.
const std::string kManyCaught =
    "class Stop(Exception):\n    pass\n\n\ndef step(i):\n    if i % 2:\n        raise Stop(f'odd {i}')\n"
    "    return i\n\n\nkept = []\nfor i in range(3000):\n    try:\n        step(i)\n    except Stop as e:\n"
    "        kept.append(e)\nprint(len(kept), kept[-1])\nstep(7)\n";

// An uncaught exception is reported as Python reports it: the exceptions it
// was raised from first, then its own line, each with its frames; never the
// host's echo of the generated line that threw, however long that line is.
TEST_F(RunCommand, UncaughtExceptionsEndAsPythonReportsThem) {
  // Builds 20001 elements, about 60000 characters on one line. Its length is not 1, so the assert
  // fails on that line, and the text `1, 1, 1` in standard error would betray an echo of the
  // generated code.
  std::string long_list = "[";
  for (int i = 0; i < 20000; ++i) long_list += "1, ";
  long_list += "1]";
  // The forbidden texts are marks of the host's own report: the `throw ` line, the caret below it,
  // the `Node.js v` footer and JavaScript's `RangeError` for a full stack. The bare `raise
  // ValueError` also forbids `ValueError:`, since an exception without a message gets no colon.
  const std::vector<RunCase> cases = {
      {"a class of the program and its message", "mine.nv",
       "class Missing(Exception):\n    pass\n\n\nraise Missing('no such row')\n", {}, 1, "",
       {"Missing: no such row\n    at ", "Error: Node.js execution failed"}, {"throw ", "Node.js v", "^"}},
      {"an exception without arguments is its class name alone", "bare.nv", "raise ValueError\n", {}, 1, "",
       {"ValueError\n    at "}, {"ValueError:"}},
      {"a class's own __str__ gives the message", "str.nv",
       "class Odd(Exception):\n    def __str__(self):\n        return 'told by __str__'\n\n\nraise Odd()\n", {}, 1, "",
       {"Odd: told by __str__\n"}},
      {"the context comes first, as Python prints it", "context.nv",
       "try:\n    {}['k']\nexcept KeyError:\n    raise ValueError('while handling')\n", {}, 1, "",
       {"KeyError: 'k'\n", "\nDuring handling of the above exception, another exception occurred:\n\n",
        "ValueError: while handling\n"}},
      {"a host stack overflow is Python's RecursionError", "deep.nv",
       "def down(n):\n    return down(n + 1)\n\n\ndown(0)\n", {}, 1, "",
       {"RecursionError: maximum recursion depth exceeded\n"}, {"RangeError"}},
      {"a failed assert on a long line shows no generated code", "assert.nv",
       "assert len(" + long_list + ") == 1, 'too long'\n", {}, 1, "", {"AssertionError: too long\n    at "},
       {"1, 1, 1"}},
      {"membership in an int", "member.nv", "x = 1 in 1\n", {}, 1, "",
       {"TypeError: argument of type 'int' is not iterable\n"}},
      // A class caught thousands of times is made without host frames; one
      // that then reaches the top still ends with its class and message,
      // and --explain keeps every frame.
      {"a class caught thousands of times over", "many.nv", kManyCaught, {}, 1, "1500 odd 2999\n",
       {"Stop: odd 7\n", "Error: Node.js execution failed"}, {"Node.js v"}},
      {"a class caught thousands of times over, with --explain", "many.nv", kManyCaught, {"--explain"}, 1,
       "1500 odd 2999\n", {"Stop: odd 7\n    at step ("}},
      {"--explain still finds the source frame", "explain.nv",
       "def check(v):\n    raise ValueError('bad ' + v)\n\n\ncheck('x')\n", {"--explain"}, 1, "",
       {"Source location: at check (", "explain.nv:2:", "ValueError: bad x\n    at check ("}},
  };
  for (const RunCase& c : cases) check(c);
}

}  // namespace
}  // namespace norva
