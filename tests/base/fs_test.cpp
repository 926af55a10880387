/*
 * Checks the file system layer against real files, links, FIFOs and directories made in a
 * temporary directory. Raw POSIX calls set up states such as dangling links, hard links and
 * swapped folders; the library is then called, and its result is checked together with what is
 * left on disk. Two themes recur: whether a symbolic link is followed, and whether a file is still
 * the one read earlier, judged by its identity. Several tests end by counting directory entries,
 * which exposes a leftover temporary sibling.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/dir.h"
#include "base/fs.h"
#include "base/temp_dir.h"

namespace norva {
namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with an empty
// directory of its own and names can be reused between tests.
class FsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the bodies may use dir_ without
  // checking that it holds a value.
  void SetUp() override {
    auto dir = TempDir::create();
    ASSERT_TRUE(dir.ok()) << dir.error().message();
    dir_.emplace(std::move(dir).value());
  }
  std::string at(const std::string& name) const { return dir_->path() + "/" + name; }
  // ASSERT_TRUE returns from this helper only. If the write fails, the failure is recorded but the
  // calling test carries on.
  void make_file(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(write_file(at(name), bytes).ok());
  }
  // Optional because the directory comes from a call that can fail, which is made in SetUp and not
  // while the fixture is constructed.
  std::optional<TempDir> dir_;
};

TEST_F(FsTest, InspectPathDoesNotFollowLinks) {
  make_file("file", "x");
  ASSERT_EQ(::mkdir(at("dir").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("file", at("link").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", at("dangling").c_str()), 0);
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
  // "link" and "dangling" give the same kind, so the target plays no part. "file/below" passes
  // through a regular file, which POSIX reports as ENOTDIR and not ENOENT; both count as Absent
  // and not as an error.
  const struct {
    const char* name;
    PathKind kind;
  } cases[] = {{"file", PathKind::Regular},     {"dir", PathKind::Directory},
               {"link", PathKind::Symlink},     {"dangling", PathKind::Symlink},
               {"fifo", PathKind::Other},       {"missing", PathKind::Absent},
               {"file/below", PathKind::Absent}};
  for (const auto& c : cases) {
    auto kind = inspect_path(at(c.name));
    ASSERT_TRUE(kind.ok()) << c.name;
    EXPECT_EQ(kind.value(), c.kind) << c.name;
  }
}

TEST_F(FsTest, OpeningThroughASymlinkIsRefused) {
  make_file("real", "secret");
  ASSERT_EQ(::symlink("real", at("link").c_str()), 0);
  // Both ways of opening must refuse the link. The message is searched for the system's text for
  // ELOOP, the error open gives when O_NOFOLLOW meets a link, so a failure for some other reason
  // would not pass.
  for (auto open : {&File::open_read, &File::open_read_write}) {
    auto file = open(at("link"));
    ASSERT_FALSE(file.ok());
    EXPECT_NE(file.error().message().find(std::strerror(ELOOP)), std::string::npos)
        << file.error().message();
  }
  // A FIFO opens at once instead of waiting for a writer.
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
  auto fifo = File::open_read(at("fifo"));
  ASSERT_TRUE(fifo.ok());
  EXPECT_EQ(fifo.value().info().value().kind, PathKind::Other);
}

// Files a and b hold the same byte, so their differing identities cannot come from the content.
// Two separate opens of a must agree.
TEST_F(FsTest, IdentityAndLinkCount) {
  make_file("a", "1");
  make_file("b", "1");
  auto first = File::open_read(at("a"));
  auto second = File::open_read(at("a"));
  auto other = File::open_read(at("b"));
  ASSERT_TRUE(first.ok() && second.ok() && other.ok());
  const FileInfo a1 = first.value().info().value();
  EXPECT_EQ(a1.identity, second.value().info().value().identity);
  EXPECT_NE(a1.identity, other.value().info().value().identity);
  EXPECT_EQ(a1.link_count, 1u);

  ASSERT_EQ(::link(at("a").c_str(), at("hard").c_str()), 0);
  auto hard = File::open_read(at("hard"));
  ASSERT_TRUE(hard.ok());
  EXPECT_EQ(hard.value().info().value().identity, a1.identity);
  // The handle was opened before the hard link was made, yet it must report 2. The information is
  // therefore asked for afresh and not remembered from the open or from the earlier call.
  EXPECT_EQ(first.value().info().value().link_count, 2u);
}

TEST_F(FsTest, ExclusiveCreateRefusesAnythingAlreadyThere) {
  make_file("existing", "keep");
  // With a dangling link, a create that followed it would succeed and make the target, so this
  // case shows more than a link to an existing file would.
  ASSERT_EQ(::symlink("target-that-does-not-exist", at("dangling").c_str()), 0);
  EXPECT_FALSE(File::create_exclusive(at("existing")).ok());
  EXPECT_FALSE(File::create_exclusive(at("dangling")).ok());
  // The dangling link was not followed: its target still does not exist.
  EXPECT_EQ(inspect_path(at("target-that-does-not-exist")).value(), PathKind::Absent);
  EXPECT_EQ(read_file(at("existing")).value(), "keep");

  auto fresh = File::create_exclusive(at("fresh"), 0600);
  ASSERT_TRUE(fresh.ok());
  ASSERT_TRUE(fresh.value().write_all("new").ok());
  EXPECT_EQ(read_file(at("fresh")).value(), "new");
}

TEST_F(FsTest, TruncateAndRewriteKeepsTheInode) {
  make_file("out", "a much longer original content");
  auto file = File::open_read_write(at("out"));
  ASSERT_TRUE(file.ok());
  const FileIdentity before = file.value().info().value().identity;
  // Reading first moves the handle on from the start of the file. The rewrite must still begin at
  // byte 0, and since the old text is longer than "short", a missing truncation would leave its
  // tail behind.
  EXPECT_EQ(file.value().read_at_most(6).value(), "a much");
  ASSERT_TRUE(file.value().truncate_and_rewrite("short").ok());
  EXPECT_EQ(read_file(at("out")).value(), "short");
  auto again = File::open_read(at("out"));
  EXPECT_EQ(again.value().info().value().identity, before);
}

// Whole reads size their buffer from the file when it tells its size; the
// sizes around the first guess and a file that reports none (as /proc's
// do) must still come back whole, and the piecewise read gives the same
// bytes in order.
TEST_F(FsTest, WholeAndPiecewiseReadsGiveEveryByte) {
  // 65535, 65536 and 65537 lie just below, at and just above 64 KiB; 300001 needs more than four
  // blocks of that size and ends in a partial one.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                 std::size_t{65537}, std::size_t{300001}}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    // The letters run a, h, o, v, c and repeat every 26 bytes. As 65536 leaves 16 when divided by
    // 26, a lost or swapped 64 KiB block shifts the pattern and the comparison fails.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
    make_file("f", bytes);
    EXPECT_EQ(read_file(at("f")).value(), bytes);
    std::string pieces;
    ASSERT_TRUE(read_file_pieces(at("f"), [&](std::string_view p) { pieces += p; }).ok());
    EXPECT_EQ(pieces, bytes);
    auto file = File::open_read(at("f"));
    // The limit is an upper bound: the smaller files come back whole, just as substr stops at the
    // end of the string, and the larger ones are cut at 65536 bytes.
    EXPECT_EQ(file.value().read_at_most(65536).value(), bytes.substr(0, 65536));
  }
  // Reported as empty, yet it has text: read to its end all the same.
  const Result<std::string> status = read_file("/proc/self/status");
  ASSERT_TRUE(status.ok());
  // The leading newline means the match lies beyond the first line of the text.
  EXPECT_NE(status.value().find("\nPid:"), std::string::npos);
  EXPECT_FALSE(read_file_pieces(at("missing"), [](std::string_view) {}).ok());
}

// The tree holds one link to a directory outside it and one to a file there. Removal must delete
// the links themselves, so the outside file has to survive both.
TEST_F(FsTest, RemoveAllNeverFollowsLinks) {
  auto outside = TempDir::create();
  ASSERT_TRUE(outside.ok());
  const std::string kept = outside.value().path() + "/kept";
  ASSERT_TRUE(write_file(kept, "survives").ok());

  ASSERT_TRUE(create_directories(at("tree/a/b")).ok());
  make_file("tree/a/b/file", "x");
  ASSERT_EQ(::symlink(outside.value().path().c_str(), at("tree/a/link-to-outside").c_str()), 0);
  ASSERT_EQ(::symlink(kept.c_str(), at("tree/link-to-file").c_str()), 0);

  ASSERT_TRUE(remove_all(at("tree")).ok());
  EXPECT_EQ(inspect_path(at("tree")).value(), PathKind::Absent);
  EXPECT_EQ(read_file(kept).value(), "survives");
  EXPECT_TRUE(remove_all(at("tree")).ok()) << "nothing there is not an error";
}

TEST_F(FsTest, WalkAndListAreSortedAndDoNotEnterLinkedDirectories) {
  ASSERT_TRUE(create_directories(at("root/sub")).ok());
  // b.nv is made before a.nv, so the expected order cannot simply be the order of creation.
  make_file("root/b.nv", "");
  make_file("root/a.nv", "");
  make_file("root/sub/c.nv", "");
  ASSERT_EQ(::symlink("sub", at("root/z-link").c_str()), 0);
  std::vector<std::string> seen;
  const std::string root = at("root");
  ASSERT_TRUE(walk_directory(root, [&](const std::string& p, PathKind) {
                // Cutting off the root leaves an empty string for the root itself, which is why
                // the expected list begins with "". A directory comes before its contents, and
                // z-link is reported but nothing below it is.
                seen.push_back(p.substr(root.size()));
                return true;
              }).ok());
  EXPECT_EQ(seen, (std::vector<std::string>{"", "/a.nv", "/b.nv", "/sub", "/sub/c.nv", "/z-link"}));

  auto entries = list_directory(root);
  ASSERT_TRUE(entries.ok());
  // Only direct children are listed: a.nv, b.nv, sub and z-link. Sorting puts the link at index 3.
  ASSERT_EQ(entries.value().size(), 4u);
  EXPECT_EQ(entries.value()[3].name, "z-link");
  EXPECT_EQ(entries.value()[3].kind, PathKind::Symlink);
  EXPECT_FALSE(list_directory(at("root/a.nv")).ok());
}

TEST_F(FsTest, DirectoriesTimesAndCanonicalPaths) {
  ASSERT_TRUE(create_directories(at("x/y/z")).ok());
  ASSERT_TRUE(create_directories(at("x/y/z/")).ok()) << "existing directory is fine";
  make_file("x/file", "");
  // A regular file in the way is an error both as a parent and as the final name; only an existing
  // directory is accepted.
  EXPECT_FALSE(create_directories(at("x/file/below")).ok());
  EXPECT_FALSE(create_directories(at("x/file")).ok());

  auto canon = canonicalize(at("x/y/../y/z"));
  ASSERT_TRUE(canon.ok());
  EXPECT_EQ(canon.value(), canonicalize(at("x/y/z")).value());
  EXPECT_FALSE(canonicalize(at("missing")).ok());

  // UTIME_OMIT leaves the access time alone. The modification time becomes 1700000000 * 10^9 +
  // 123456789 nanoseconds, which fits in 64 signed bits and checks that no digits are lost.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, at("x/file").c_str(), times, 0), 0);
  EXPECT_EQ(stat_path(at("x/file")).value().mtime_ns, 1700000000123456789);
  // A missing path is a successful answer of kind Absent, so callers must look at the kind as well
  // as at ok().
  EXPECT_EQ(stat_path(at("nothing")).value().kind, PathKind::Absent);
}

TEST(TempDirTest, PrivateAndRemovedWithItsContents) {
  // Kept outside the block because the directory is removed when dir goes out of scope, and the
  // path is still needed to check that.
  std::string path;
  {
    auto dir = TempDir::create({}, "norva-test-");
    ASSERT_TRUE(dir.ok());
    path = dir.value().path();
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    const std::string name = path.substr(path.rfind('/') + 1);
    // The prefix has 11 characters and six more are added, so the name is 17 long.
    EXPECT_EQ(name.size(), std::string("norva-test-").size() + 6);
    ASSERT_TRUE(create_directories(path + "/deep/er").ok());
    ASSERT_TRUE(write_file(path + "/deep/er/f", "x").ok());
  }
  EXPECT_EQ(inspect_path(path).value(), PathKind::Absent);
}


TEST_F(FsTest, ReplaceFileContentsRenamesASiblingIntoPlace) {
  make_file("a.nv", "old");
  // 0640 is set explicitly so that the later check shows the mode being carried over to the new
  // file.
  ASSERT_EQ(::chmod(at("a.nv").c_str(), 0640), 0);
  auto before = File::open_read(at("a.nv")).value().info().value();
  // The caller passes both the identity and the text it read earlier; the file is replaced only
  // while both still match.
  ASSERT_TRUE(replace_file_contents(at("a.nv"), "new text", before.identity, "old").ok());
  EXPECT_EQ(read_file(at("a.nv")).value(), "new text");
  struct stat st;
  ASSERT_EQ(::stat(at("a.nv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE((FileIdentity{st.st_dev, st.st_ino}), before.identity);  // a new file, not a rewrite
  EXPECT_EQ(list_directory(dir_->path()).value().size(), 1u);        // no sibling left behind
}

TEST_F(FsTest, ReplaceFileContentsRefusesAFileThatIsNotTheOneRead) {
  make_file("a.nv", "old");
  const FileIdentity read_identity = File::open_read(at("a.nv")).value().info().value().identity;
  make_file("other", "x");
  const FileIdentity other_identity = File::open_read(at("other")).value().info().value().identity;
  ASSERT_EQ(::symlink("a.nv", at("link.nv").c_str()), 0);
  ASSERT_EQ(::link(at("other").c_str(), at("other2").c_str()), 0);
  // Each row breaks one condition and leaves the others intact. For "another file moved in" the
  // text still matches, so the identity alone must cause the refusal; for "changed since read" it
  // is the other way round.
  const struct {
    const char* what;
    const char* name;
    FileIdentity identity;
    const char* content;
    std::string error;
  } rows[] = {
      {"changed since read", "a.nv", read_identity, "older", "cannot replace " + at("a.nv") + ": it changed while it was being rewritten"},
      {"another file moved in", "a.nv", other_identity, "old",
       "cannot replace " + at("a.nv") + ": another file was moved into its place while it was being rewritten"},
      {"a link", "link.nv", read_identity, "old", "cannot open " + at("link.nv") + ": " + std::strerror(ELOOP)},
      {"two links", "other", other_identity, "x",
       "cannot replace " + at("other") + ": it has 2 hard links, and rewriting it would separate them"},
      {"gone", "missing", read_identity, "", "cannot open " + at("missing") + ": " + std::strerror(ENOENT)},
  };
  for (const auto& row : rows) {
    const Status s = replace_file_contents(at(row.name), "new", row.identity, row.content);
    ASSERT_FALSE(s.ok()) << row.what;
    EXPECT_EQ(s.error().message(), row.error) << row.what;
  }
  EXPECT_EQ(read_file(at("a.nv")).value(), "old");
  EXPECT_EQ(read_file(at("other")).value(), "x");
  // The four are a.nv, other, link.nv and other2; a fifth would be a sibling left by a refused
  // replacement.
  EXPECT_EQ(list_directory(dir_->path()).value().size(), 4u);
}

TEST_F(FsTest, AHeldDirectoryIsWrittenIntoAfterItsPathIsSwappedForALink) {
  // Another process renames a folder away and puts a link to a folder of
  // its own under the old name, holding a file of the same name and text.
  ASSERT_EQ(::mkdir(at("src").c_str(), 0777), 0);
  make_file("src/a.nv", "old");
  ASSERT_EQ(::mkdir(at("theirs").c_str(), 0777), 0);
  make_file("theirs/a.nv", "old");
  std::string link;
  auto made = create_directories_no_follow(at("out/deep"), link);
  ASSERT_TRUE(made.ok()) << made.error().message();
  auto held = Dir::open(at("src"));
  ASSERT_TRUE(held.ok()) << held.error().message();
  // The identity is taken before the swap, through the held directory, so it belongs to the file
  // that later sits in src-moved.
  const FileIdentity read_identity = held.value().open_read("a.nv").value().info().value().identity;
  // After this loop both old names lead to theirs, while the open handles still refer to the
  // renamed folders. Code that went back to the path would change theirs/a.nv, whose text matches
  // on purpose.
  for (const char* name : {"src", "out"}) {
    ASSERT_EQ(::rename(at(name).c_str(), at(std::string(name) + "-moved").c_str()), 0);
    ASSERT_EQ(::symlink("theirs", at(name).c_str()), 0);
  }
  ASSERT_TRUE(held.value().replace_file_contents("a.nv", "new", read_identity, "old").ok());
  auto created = made.value().create_exclusive("x.js");
  ASSERT_TRUE(created.ok()) << created.error().message();
  ASSERT_TRUE(created.value().write_all("x").ok());
  EXPECT_EQ(read_file(at("src-moved/a.nv")).value(), "new");
  EXPECT_EQ(read_file(at("out-moved/deep/x.js")).value(), "x");
  EXPECT_EQ(read_file(at("theirs/a.nv")).value(), "old");
  EXPECT_EQ(list_directory(at("theirs")).value().size(), 1u);
  // Entries are named by the path the folder was opened by.
  EXPECT_EQ(held.value().entry_path("a.nv"), at("src/a.nv"));
  EXPECT_EQ(held.value().inspect("gone").value(), PathKind::Absent);
}

TEST_F(FsTest, APublishedFileAppearsWholeAndNeverReplacesWhatIsThere) {
  // Whatever stands at the name is kept, and no sibling is left behind.
  make_file("taken", "theirs");
  ASSERT_EQ(::symlink("taken", at("link").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", at("dangling").c_str()), 0);
  ASSERT_EQ(::mkdir(at("folder").c_str(), 0777), 0);
  auto held = Dir::open(dir_->path());
  ASSERT_TRUE(held.ok()) << held.error().message();
  const struct {
    const char* name;
    int code;  // 0: published
  } rows[] = {{"fresh", 0}, {"taken", EEXIST}, {"link", EEXIST}, {"dangling", EEXIST}, {"folder", EEXIST}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int code = 0;
    // The error number is delivered through the pointer, so a caller can tell a name already taken
    // from other failures without reading the message.
    const Status s = held.value().publish_new_file(row.name, "mine", 0644, &code);
    EXPECT_EQ(s.ok(), row.code == 0);
    EXPECT_EQ(code, row.code);
  }
  EXPECT_EQ(read_file(at("fresh")).value(), "mine");
  // A count of 2 would mean that the file still had a second name.
  EXPECT_EQ(lstat_path(at("fresh")).value().link_count, 1u);
  EXPECT_EQ(read_file(at("taken")).value(), "theirs");
  EXPECT_EQ(lstat_path(at("link")).value().kind, PathKind::Symlink);
  EXPECT_EQ(inspect_path(at("nowhere")).value(), PathKind::Absent);
  // Five entries: the four set up beforehand and "fresh".
  EXPECT_EQ(list_directory(dir_->path()).value().size(), 5u);
}

TEST_F(FsTest, SubdirectoriesAreMadeAndOpenedWithoutFollowingALink) {
  ASSERT_EQ(::mkdir(at("theirs").c_str(), 0777), 0);
  ASSERT_EQ(::symlink("theirs", at("link").c_str()), 0);
  auto held = Dir::open(dir_->path());
  ASSERT_TRUE(held.ok()) << held.error().message();
  ASSERT_TRUE(held.value().make_directory("made").ok());
  auto made = held.value().open_directory("made");
  ASSERT_TRUE(made.ok()) << made.error().message();
  EXPECT_EQ(made.value().path(), at("made"));
  EXPECT_EQ(made.value().info().value().kind, PathKind::Directory);
  int code = 0;
  EXPECT_FALSE(held.value().make_directory("made", &code).ok());
  EXPECT_EQ(code, EEXIST);
  // The name is taken by the link itself, so this is EEXIST even though the link leads to a
  // directory.
  EXPECT_FALSE(held.value().make_directory("link", &code).ok());
  EXPECT_EQ(code, EEXIST);
  EXPECT_FALSE(held.value().open_directory("link").ok());
  EXPECT_FALSE(Dir::open_no_follow(at("link")).ok());
  // Dir::open does follow a link, so callers that must not be redirected need open_no_follow.
  EXPECT_TRUE(Dir::open(at("link")).ok());
  EXPECT_TRUE(Dir::open_no_follow(at("theirs")).ok());
  EXPECT_EQ(list_directory(at("theirs")).value().size(), 0u);
}

}  // namespace
}  // namespace norva
