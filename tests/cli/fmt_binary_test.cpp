// `norva fmt` driven through the built binary on temporary trees: exact
// streams and exit codes, the files rewritten and the ones left alone.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "base/fs.h"
#include "support/norva_binary.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::run_norva;
using testing::TempDir;

using Files = std::map<std::string, std::string>;

// Breaks three layout rules at once: a two-space indent, spaces at a line's end and three blank
// lines in a row. A row that expects it back unchanged therefore notices even a partial rewrite.
const std::string kMessy = "if a:\n  b = 1   \n\n\n\n  c = 2\n";
// What kMessy becomes under the default options: four-space indent, no trailing spaces, and the
// run of three blank lines cut to two. It is also a fixed point of the formatter, so a file that
// starts with this text counts as unchanged.
const std::string kTidy = "if a:\n    b = 1\n\n\n    c = 2\n";
// The parameter list is never closed, so the source fails to parse before any question of layout
// arises.
const std::string kUnparsable = "def f(:\n  x\n";
// Shared by the rows where the formatter's own result is refused. It is expected even with
// --quiet, which drops the line naming each refused file but not this total.
const std::string kUntouchedText =
    "Error: 1 file(s) left untouched \xE2\x80\x94 formatting would have produced unparseable output. This is a "
    "formatter bug; please report it.\n";

// A failed read becomes a text that no row expects, so a file that vanished shows up as an
// ordinary mismatch and the remaining checks still run.
std::string read_back(const TempDir& dir, const std::string& rel) {
  auto r = read_file(dir / rel);
  return r.ok() ? r.value() : "<unreadable>";
}

// One run of the binary in a directory of its own. Both streams are compared whole, so the order
// of lines and the blank ones count. Keys of `after` must also occur in `before`, because the
// check walks `before` and would never look at any other name.
struct Case {
  const char* what;
  Files before;
  // Arguments after the program name. Options may stand before or after the command word, as the
  // two --quiet rows that change or would change a.nv show.
  std::vector<std::string> args;
  int exit_code;
  std::string out;
  std::string err;
  Files after;  // every file of `before` not named here must be unchanged
};

TEST(FmtBinary, Cases) {
  // Paths print as the walk reached them: `./a.nv` when no path is given, `src/a.nv` when `src` is
  // named. The `--indent 0` rows provoke a refusal with valid input: `b = 1` moves to column 0,
  // which leaves `if a:` without a body, while a file with no block, `x = 1   `, still formats
  // well. A run with a refused or skipped file ends with the error total on standard error and
  // prints no summary on standard output.
  const std::vector<Case> cases = {
      {"a tree: the messy file is rewritten, packages and hidden folders are not walked",
       {{"src/a.nv", kMessy}, {"src/b.nv", kTidy}, {"node_modules/p/c.nv", kMessy}, {".venv/d.nv", kMessy},
        {"src/notes.txt", kMessy}},
       {"fmt"},
       0,
       "Reformatted: ./src/a.nv\n1 file(s) reformatted, 1 file(s) left unchanged\n",
       "",
       {{"src/a.nv", kTidy}}},
      {"a directory argument names the files below it",
       {{"src/a.nv", kMessy}, {"src/sub/b.nv", kMessy}, {"other/c.nv", kMessy}},
       {"fmt", "src"},
       0,
       "Reformatted: src/a.nv\nReformatted: src/sub/b.nv\n2 file(s) reformatted, 0 file(s) left unchanged\n",
       "",
       {{"src/a.nv", kTidy}, {"src/sub/b.nv", kTidy}}},
      {"--check writes nothing and fails",
       {{"a.nv", kMessy}, {"b.nv", kTidy}, {"c.nv", kMessy}},
       {"fmt", "--check"},
       1,
       "\n2 file(s) would be reformatted, 1 file(s) already formatted\n",
       "Would reformat: ./a.nv\nWould reformat: ./c.nv\nError: 2 file(s) need formatting\n",
       {}},
      {"--check with nothing to change succeeds",
       {{"b.nv", kTidy}},
       {"fmt", "--check"},
       0,
       "0 file(s) reformatted, 1 file(s) left unchanged\n",
       "",
       {}},
      {"--quiet prints only the error",
       {{"a.nv", kMessy}},
       {"fmt", "--check", "--quiet"},
       1,
       "",
       "Error: 1 file(s) need formatting\n",
       {}},
      {"--quiet rewrites silently", {{"a.nv", kMessy}}, {"--quiet", "fmt"}, 0, "", "", {{"a.nv", kTidy}}},
      {"--indent 2 keeps a two-space file",
       {{"a.nv", "if a:\n  b\n"}},
       {"fmt", "--indent", "2"},
       0,
       "0 file(s) reformatted, 1 file(s) left unchanged\n",
       "",
       {}},
      {"a result that no longer parses is refused",
       {{"a.nv", "if a:\n    b = 1\n"}, {"b.nv", "x = 1   \n"}},
       {"fmt", "--indent", "0"},
       1,
       "Reformatted: ./b.nv\n",
       "Refused to reformat (would corrupt file): ./a.nv \xE2\x80\x94 formatted output no longer parses (original "
       "parsed cleanly)\n" +
           kUntouchedText,
       {{"b.nv", "x = 1\n"}}},
      {"refusals are counted under --check too",
       {{"a.nv", "if a:\n    b = 1\n"}},
       {"fmt", "--indent", "0", "--check", "--quiet"},
       1,
       "",
       kUntouchedText,
       {}},
      // Its layout cannot be trusted: an unclosed """ would turn the
      // formatter's view of code and string around.
      {"a source that does not parse is left as it is, and said so",
       {{"a.nv", kUnparsable}, {"b.nv", "x = 1   \ns = \"\"\"open\n\n\n\n  y\n"}, {"c.nv", kMessy}},
       {"fmt"},
       1,
       "Reformatted: ./c.nv\n",
       "Left as it is (it does not parse): ./a.nv\nLeft as it is (it does not parse): ./b.nv\n"
       "Error: 2 file(s) left untouched \xE2\x80\x94 they do not parse or end their lines in a lone CR; `norva "
       "check` shows where a file does not parse.\n",
       {{"c.nv", kTidy}}},
      {"lone CR line ends are left as they are rather than half converted",
       {{"a.nv", "if a:\r  b = 1   \r"}, {"b.nv", "x = 1   \r\n"}},
       {"fmt"},
       1,
       "Reformatted: ./b.nv\n",
       "Left as it is (its lines end in a lone CR, which fmt does not rewrite): ./a.nv\n"
       "Error: 1 file(s) left untouched \xE2\x80\x94 they do not parse or end their lines in a lone CR; `norva "
       "check` shows where a file does not parse.\n",
       {{"b.nv", "x = 1\n"}}},
      {"a file named alone is formatted whatever its extension",
       {{"notes.txt", kMessy}},
       {"fmt", "notes.txt"},
       0,
       "Reformatted: notes.txt\n1 file(s) reformatted, 0 file(s) left unchanged\n",
       "",
       {{"notes.txt", kTidy}}},
      {"no source files", {{"notes.txt", kMessy}}, {"fmt"}, 0, "No .nv files found\n", "", {}},
      {"no source files, quietly", {{"notes.txt", kMessy}}, {"fmt", "--quiet"}, 0, "", "", {}},
      {"a missing path", {}, {"fmt", "nowhere"}, 1, "", "Error: cannot open nowhere: No such file or directory\n", {}},
      {"a file that is not UTF-8 ends the run; files before it stay rewritten",
       {{"a.nv", kMessy}, {"b.nv", "x = '\xFF'\n"}, {"c.nv", kMessy}},
       {"fmt"},
       1,
       "Reformatted: ./a.nv\n",
       "Error: cannot read ./b.nv: stream did not contain valid UTF-8\n",
       {{"a.nv", kTidy}}},
      {"file names are shown with control characters escaped",
       {{"a\x1b[31m.nv", kMessy}},
       {"fmt", "--check"},
       1,
       "\n1 file(s) would be reformatted, 0 file(s) already formatted\n",
       "Would reformat: ./a\\u{1b}[31m.nv\nError: 1 file(s) need formatting\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each row, since a file left by an earlier row would be walked and counted in
    // the next summary.
    const TempDir dir;
    for (const auto& [rel, text] : c.before) dir.write(rel, text);
    const ProcessResult r = run_norva(dir.path(), c.args);
    // Expectations rather than assertions, so one failing row reports its status, streams and
    // files together and the later rows still run.
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    for (const auto& [rel, text] : c.before) {
      const auto changed = c.after.find(rel);
      // A name missing from `after` must still hold its starting text. With an empty `after`, as
      // in the --check rows, this proves that nothing was written.
      EXPECT_EQ(read_back(dir, rel), changed == c.after.end() ? text : changed->second) << rel;
    }
  }
}

// Status lines into a pipe are plain even without NO_COLOR.
TEST(FmtBinary, StatusLinesArePlainInAPipe) {
  const TempDir dir;
  dir.write("a.nv", kMessy);
  dir.write("b.nv", kMessy);
  // Two runs, because the status line of a rewrite goes to standard output and that of --check to
  // standard error; each stream has to be plain.
  ProcessResult r = run_norva(dir.path(), {"fmt", "a.nv"}, {{"NO_COLOR", std::nullopt}});
  EXPECT_EQ(r.out, "Reformatted: a.nv\n1 file(s) reformatted, 0 file(s) left unchanged\n");
  r = run_norva(dir.path(), {"fmt", "--check", "b.nv"}, {{"NO_COLOR", std::nullopt}});
  // Only the first line is compared; the error total follows it on the same stream.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "Would reformat: b.nv");
}

// The file is replaced by a renamed sibling: same mode, nothing left over.
TEST(FmtBinary, RewriteKeepsTheModeAndLeavesNoTemporaryFile) {
  const TempDir dir;
  const std::string file = dir.write("src/a.nv", kMessy);
  // A mode with execute bits, which a newly created file would not normally get, so finding it
  // afterwards means it was carried over to the replacement.
  ASSERT_EQ(::chmod(file.c_str(), 0751), 0);
  const ProcessResult r = run_norva(dir.path(), {"fmt", "--quiet", "src"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(read_back(dir, "src/a.nv"), kTidy);
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds and keeps the permission, set-id and
  // sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  auto entries = list_directory(dir / "src");
  ASSERT_TRUE(entries.ok());
  // Counting the entries catches a leftover under whatever name it has. It is an assertion because
  // the next line indexes the first entry.
  ASSERT_EQ(entries.value().size(), 1u);
  EXPECT_EQ(entries.value()[0].name, "a.nv");
}

TEST(FmtBinary, LinksAreNeverFollowed) {
  // The link targets live in a separate tree, so the walk of `src` can reach the messy file only
  // by following a link.
  const TempDir outside;
  const std::string target = outside.write("shared.nv", kMessy);
  const TempDir dir;
  dir.write("src/own.nv", kTidy);
  ASSERT_EQ(::symlink(target.c_str(), (dir / "src/link.nv").c_str()), 0);
  ASSERT_EQ(::symlink(outside.path().c_str(), (dir / "src/elsewhere").c_str()), 0);

  // Inside a tree a link is passed over, to a file or to a directory.
  ProcessResult r = run_norva(dir.path(), {"fmt", "src"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The one file counted is own.nv. Following either link would have added shared.nv as
  // reformatted.
  EXPECT_EQ(r.out, "0 file(s) reformatted, 1 file(s) left unchanged\n");

  // Named alone, a link to a folder is refused as the walk would pass it.
  r = run_norva(dir.path(), {"fmt", "src/elsewhere"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "Error: refusing to format src/elsewhere: it is a symbolic link to a folder, and links are never "
            "followed. Name the folder it points to instead.\n");

  // Named alone it is refused: renaming over it would replace the link.
  r = run_norva(dir.path(), {"fmt", "src/link.nv"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "Error: refusing to format src/link.nv: it is a symbolic link; rewriting it would replace the link. Name "
            "the file it points to instead.\n");

  // Checked once after all three runs: neither the walk nor the two refusals touched the target,
  // and the link is still a link rather than a regular file put in its place.
  EXPECT_EQ(read_back(outside, "shared.nv"), kMessy);
  auto kind = inspect_path(dir / "src/link.nv");
  ASSERT_TRUE(kind.ok());
  EXPECT_EQ(kind.value(), PathKind::Symlink);
}

// Renaming over a file needs only the folder's permission: run by another
// user in a folder anyone may write, fmt must not replace a file that user
// could not write in place (the new file would be theirs).
TEST(FmtBinary, AFileTheUserCannotWriteIsNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  const TempDir dir;
  // Lets the other user create and rename files here, so the folder's permission cannot be what
  // stops the rewrite.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::string file = dir.write("a.nv", kMessy);
  // Readable by everyone but writable by its owner alone: the other user gets past reading, and
  // the refusal has to come at the replacing step.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  const std::string bin = testing::norva_bin();
  int err_pipe[2];
  ASSERT_EQ(::pipe(err_pipe), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child leaves by `_exit` on each failure, so no destructor or exit handler of the test
  // process runs twice. The codes 125, 126 and 127 differ from the expected 1 and tell which step
  // failed: changing user, entering the folder or starting the binary.
  if (pid == 0) {
    ::dup2(err_pipe[1], STDERR_FILENO);
    ::close(err_pipe[0]);
    // The order matters: dropping the groups and changing the group id need root's privilege,
    // which setuid gives up for good.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    ::setenv("NO_COLOR", "1", 1);
    ::execl(bin.c_str(), bin.c_str(), "fmt", "--quiet", "a.nv", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(err_pipe[1]);
  // The pipe is drained before waiting, since a child blocked on a full pipe would never exit. The
  // loop ends only once every write end is closed, which is why the parent closes its own copy
  // first.
  std::string err;
  char buf[512];
  ssize_t n;
  while ((n = ::read(err_pipe[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<std::size_t>(n));
  ::close(err_pipe[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The exit status has a meaning only if the child exited by itself rather than by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << err;
  EXPECT_EQ(err, "Error: cannot replace a.nv: Permission denied\n");
  EXPECT_EQ(read_back(dir, "a.nv"), kMessy);
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // A replacement created by the child would belong to user 65534, so owner 0 shows that the
  // original file is still in place.
  EXPECT_EQ(st.st_uid, 0u);
}

// A rename gives one name a new file and leaves the other name on the old one: a.nv would be tidy
// while b.txt kept the messy text. The run must refuse instead, and both names must still read the
// same.
TEST(FmtBinary, AFileWithSeveralLinksIsNotSplit) {
  const TempDir dir;
  const std::string file = dir.write("a.nv", kMessy);
  ASSERT_EQ(::link(file.c_str(), (dir / "b.txt").c_str()), 0);
  const ProcessResult r = run_norva(dir.path(), {"fmt", "a.nv"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Error: cannot replace a.nv: it has 2 hard links, and rewriting it would separate them\n");
  EXPECT_EQ(read_back(dir, "a.nv"), kMessy);
  EXPECT_EQ(read_back(dir, "b.txt"), kMessy);
}

TEST(FmtBinary, ANonRegularFileIsRefused) {
  const TempDir dir;
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
  // The kind of file must therefore be checked before it is opened, or this test would hang
  // instead of failing.
  ASSERT_EQ(::mkfifo((dir / "pipe.nv").c_str(), 0600), 0);
  const ProcessResult r = run_norva(dir.path(), {"fmt", "pipe.nv"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Error: refusing to format pipe.nv: it is not a regular file\n");
}

}  // namespace
}  // namespace norva
