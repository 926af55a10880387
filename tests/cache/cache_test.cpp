/*
 * Checks the build cache from its hashes and keys, through the text of an entry and the choice of
 * directory, to lookups and stores on real files. The file tests work in temporary directories;
 * `Stored` sets up a project with one valid entry, and the lookup tests then spoil one thing at a
 * time and expect a miss or a refused store. Several tests change the current directory, the umask
 * or a resource limit of the whole process, so they must put it back and cannot share the process
 * with tests in other threads.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/path.h"
#include "base/utf8.h"
#include "base/temp_dir.h"
#include "cache/entry.h"
#include "cache/hash.h"
#include "cache/location.h"

namespace norva::cache {
namespace {

// EXPECT is used because ASSERT needs a function that returns void.
TempDir make_temp() {
  Result<TempDir> t = TempDir::create({}, "norva-cache-test-");
  EXPECT_TRUE(t.ok());
  return std::move(t).value();
}

// A failed ASSERT returns from this helper only; the calling test goes on.
void put(const std::string& path, std::string_view bytes) { ASSERT_TRUE(write_file(path, bytes).ok()) << path; }

// A failed read gives a marker instead of stopping the test, so a missing file shows up as a
// mismatch in the comparison.
std::string slurp(const std::string& path) {
  Result<std::string> r = read_file(path);
  return r.ok() ? r.value() : "<unreadable>";
}

// The process's working directory for the life of one scope.
class InDirectory {
 public:
  // The old directory is read in the initializer, before chdir changes it. Nested scopes therefore
  // unwind in the right order.
  explicit InDirectory(const std::string& dir) : old_(current_directory().value()) {
    EXPECT_EQ(::chdir(dir.c_str()), 0) << dir;
  }
  ~InDirectory() { (void)::chdir(old_.c_str()); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::string old_;
};

// Digests worked out by a few lines of Python over the same bytes, so the
// key's layout is checked against something this code did not produce.
TEST(CacheHash, DigestsAndKeysMatchAnIndependentComputation) {
  EXPECT_EQ(hex16(fnv1a64("")), "cbf29ce484222325");
  EXPECT_EQ(hex16(fnv1a64("a")), "af63dc4c8601ec8c");
  EXPECT_EQ(hex16(fnv1a64("foobar")), "85944171f73967e8");
  EXPECT_EQ(hex16(fnv1a64("/home/d\xc3\xa9v/proj")), "420034b239e2bc4e");
  // Small values are padded to sixteen digits.
  EXPECT_EQ(hex16(0x1f), "000000000000001f");

  EXPECT_EQ(hex16(cache_key("print('hi')\n", "js")), "63c8375a2b06ef18");
  // An import map extends the key in name order, whatever order it came in.
  const ImportMap imports = {{"react", "https://esm.sh/react"}, {"lodash", "https://esm.sh/lodash"}};
  EXPECT_EQ(hex16(cache_key("print('hi')\n", "js", imports)), "e06ef95b6b8c3d32");
  // The target, a single added space in the source and the address in an import map must each
  // change the key; otherwise one build would be served for another.
  EXPECT_NE(cache_key("print('hi')\n", "js"), cache_key("print('hi')\n", "worker"));
  EXPECT_NE(cache_key("print('hi')\n", "js"), cache_key("print('hi') \n", "js"));
  EXPECT_NE(cache_key("print('hi')\n", "js", {{"react", "a"}}), cache_key("print('hi')\n", "js", {{"react", "b"}}));
}

TEST(CacheHash, ParsesStoredHexadecimal) {
  // One plus sign, either letter case and leading zeros are accepted. The limit is on the value
  // and not on the number of digits: 22 digits ending in 1 give 1, while a 1 followed by sixteen
  // zeros is 2^64 and is refused.
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
      {"00000000000000ff", 0xff},
      {"+ABCdef", 0xabcdef},
      {"ffffffffffffffff", UINT64_MAX},
      {"0000000000000000000001", 1},  // leading zeros do not overflow
      {"10000000000000000", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-1", std::nullopt},
      {"0x10", std::nullopt},
      {"12 ", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(parse_hex64(text), want) << text;
}

// Each quoted text must be JSON: CPython's json.loads reads every
// expected text below back to the raw one (the invalid byte as U+FFFD).
TEST(CacheEntryText, QuotesAsJson) {
  // Controls, DEL and invisible characters such as U+2028, U+200B and U+FEFF are written as
  // escapes, while visible text beyond ASCII stays as raw UTF-8. The explicit length 5 carries the
  // NUL into the string, where a plain literal would end at it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain/app.js", "\"plain/app.js\""},
      {"a\\b\"c", "\"a\\\\b\\\"c\""},
      {"t\tr\rn\n", "\"t\\tr\\rn\\n\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"esc\x1b del\x7f", "\"esc\\u001b del\\u007f\""},
      {"c1\xc2\x85 ls\xe2\x80\xa8 zw\xe2\x80\x8b bom\xef\xbb\xbf", "\"c1\\u0085 ls\\u2028 zw\\u200b bom\\ufeff\""},
      {"caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac", "\"caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac\""},
      {"bad\xff", "\"bad\xef\xbf\xbd\""},
  };
  for (const auto& [raw, want] : cases) {
    EXPECT_EQ(quote_entry_text(raw), want) << raw;
    // What is written reads back as it was (the invalid byte aside).
    const std::string written = "{\"f\": " + quote_entry_text(raw) + "}";
    // An invalid byte was already replaced by U+FFFD when written, so only valid text can come
    // back equal.
    if (is_valid_utf8(raw)) {
      EXPECT_EQ(read_entry_field(written, "f"), raw) << written;
    }
  }
}

TEST(CacheEntryText, WritesNineLinesAndReadsThemBack) {
  CacheEntry e;
  e.key = 0x0123456789abcdef;
  // The path mixes accents, a quote, a backslash and a tab, so writing and reading must agree on
  // both the escapes and the raw UTF-8.
  e.source = "d\xc3\xa9j\xc3\xa0/a\"b\\c\td.nv";
  e.source_hash = 0xff;
  e.target = "js";
  e.output_path = "d\xc3\xa9j\xc3\xa0/a\"b\\c\td.js";
  // A zero hash is still written out as sixteen digits, not left out.
  e.output_hash = 0;
  e.timestamp = 1765000000;
  const std::string text = entry_text(e);
  EXPECT_EQ(text,
            "{\n"
            "  \"key\": \"0123456789abcdef\",\n"
            "  \"source\": \"d\xc3\xa9j\xc3\xa0/a\\\"b\\\\c\\td.nv\",\n"
            "  \"source_hash\": \"00000000000000ff\",\n"
            "  \"target\": \"js\",\n"
            "  \"output_path\": \"d\xc3\xa9j\xc3\xa0/a\\\"b\\\\c\\td.js\",\n"
            "  \"output_hash\": \"0000000000000000\",\n"
            "  \"timestamp\": 1765000000\n"
            "}\n");
  EXPECT_EQ(read_entry_field(text, "source"), e.source);
  EXPECT_EQ(read_entry_field(text, "output_path"), e.output_path);
  EXPECT_EQ(read_entry_field(text, "key"), "0123456789abcdef");
  EXPECT_EQ(read_entry_timestamp(text), 1765000000u);
}

// These cases describe a search, not a full JSON parser: the quoted name directly followed by a
// colon is found, then the next quoted text is taken. That is why a number as the value yields the
// following name "b", and why a space before the colon finds nothing. The closing quote belongs to
// the name, so "source" does not match "source_hash".
TEST(CacheEntryText, ReaderFindsFieldsTheWayEntriesAreWritten) {
  struct Case {
    std::string text;
    std::string field;
    std::optional<std::string> want;
  };
  const std::vector<Case> cases = {
      {R"({"a": "x\/y\"z"})", "a", "x/y\"z"},
      {R"({"a":"tight"})", "a", "tight"},
      {R"({"a": 12, "b": "n"})", "a", "b"},  // the next quote, whatever lies between
      {R"({"a": "\u00e9\ud83d\ude00\b"})", "a", "\xC3\xA9\xF0\x9F\x98\x80\b"},
      // What older entries wrote, and what JSON does not allow: refused.
      {R"({"a": "\u{1b}"})", "a", std::nullopt},
      {R"({"a": "n\0l"})", "a", std::nullopt},
      {R"({"a": "\q"})", "a", std::nullopt},
      {"{\"a\": \"raw\ttab\"}", "a", std::nullopt},
      {R"({"source_hash": "1", "source": "s"})", "source", "s"},
      {R"({"a": "open)", "a", std::nullopt},
      {R"({"a": "ends in \)", "a", std::nullopt},
      {R"({"a" : "spaced"})", "a", std::nullopt},
      {R"({"b": "x"})", "a", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(read_entry_field(c.text, c.field), c.want) << c.text;

  // A timestamp is bare decimal digits after optional white space. 18446744073709551615 is the
  // largest 64-bit value; one more gives no value rather than wrapping to 0.
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> stamps = {
      {"\"timestamp\": 42\n}", 42},
      {"\"timestamp\":\n\t 7,", 7},
      {"\"timestamp\": 18446744073709551615", UINT64_MAX},
      {"\"timestamp\": 18446744073709551616", std::nullopt},
      {"\"timestamp\": 123456789012345678901234567890", std::nullopt},
      {"\"timestamp\": \"42\"", std::nullopt},
      {"\"timestamp\": -1", std::nullopt},
      {"\"time\": 1", std::nullopt},
  };
  for (const auto& [text, want] : stamps) EXPECT_EQ(read_entry_timestamp(text), want) << text;
}

TEST(CacheLocation, BaseDirectoryOrder) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    std::string want;
    bool fallback;
  };
  const std::string invalid = "/x\xff";
  // The first usable variable wins, in the order NORVA_CACHE_DIR, XDG_CACHE_HOME, LOCALAPPDATA,
  // HOME, USERPROFILE. An empty value or one that is not UTF-8 is passed over. Only
  // NORVA_CACHE_DIR is used as it stands; the others get a subdirectory. With none left, the
  // directory goes under TMPDIR if that is absolute, else under /tmp.
  const std::vector<Case> cases = {
      {{{"NORVA_CACHE_DIR", "/n"}, {"XDG_CACHE_HOME", "/x"}, {"HOME", "/h"}}, "/n", false},
      {{{"NORVA_CACHE_DIR", ""}, {"XDG_CACHE_HOME", "/x"}}, "/x/norva", false},
      {{{"NORVA_CACHE_DIR", invalid}, {"XDG_CACHE_HOME", invalid}, {"LOCALAPPDATA", "/l"}}, "/l/norva/cache", false},
      {{{"LOCALAPPDATA", ""}, {"HOME", "/h"}, {"USERPROFILE", "/u"}}, "/h/.cache/norva", false},
      {{{"HOME", ""}, {"USERPROFILE", "/u"}}, "/u/.cache/norva", false},
      {{{"TMPDIR", "/scratch"}}, "/scratch/norva-cache-1234", true},
      {{{"TMPDIR", "relative"}, {"HOME", invalid}}, "/tmp/norva-cache-1234", true},
      {{}, "/tmp/norva-cache-1234", true},
  };
  for (const Case& c : cases) {
    // The variables come from a callback, so the real environment plays no part, and 1234 is the
    // number that ends the fallback's name.
    const CacheBase base = cache_base_dir(
        [&](const char* name) -> std::optional<std::string> {
          auto it = c.env.find(name);
          if (it == c.env.end()) return std::nullopt;
          return it->second;
        },
        1234);
    EXPECT_EQ(base.dir, c.want);
    EXPECT_EQ(base.private_fallback, c.fallback) << c.want;
  }
}

TEST(CacheLocation, ProjectRoots) {
  TempDir tmp = make_temp();
  // Resolved first, because the current directory is reported without links and would not match a
  // temporary path that goes through one.
  const std::string top = canonicalize(tmp.path()).value();
  const std::string proj = path::join(top, "proj");
  ASSERT_TRUE(create_directories(path::join(proj, "src/deep")).ok());
  ASSERT_TRUE(create_directories(path::join(top, "dirtoml/norva.toml")).ok());
  ASSERT_TRUE(create_directories(path::join(top, "linked/in")).ok());
  ASSERT_TRUE(create_directories(path::join(top, "dangling/in")).ok());
  put(path::join(proj, "norva.toml"), "");
  ASSERT_EQ(::symlink(path::join(proj, "norva.toml").c_str(), path::join(top, "linked/norva.toml").c_str()), 0);
  // The name exists here but leads nowhere, so it does not count as a project file.
  ASSERT_EQ(::symlink("missing", path::join(top, "dangling/norva.toml").c_str()), 0);

  struct Case {
    std::string cwd;
    std::string dir;
    std::string want;
  };
  // The walk goes up from `dir` to the nearest norva.toml and gives back the starting directory if
  // there is none. The answer keeps the spelling of the question: "proj/src" gives "proj", and
  // "src" from inside proj gives ".".
  const std::vector<Case> cases = {
      {top, path::join(proj, "src/deep"), proj},
      {top, proj, proj},
      {top, "proj/src", "proj"},
      {proj, "src", "."},                         // src/a.nv compiled from the root
      {proj, ".", "."},
      {path::join(proj, "src"), "deep", "deep"},  // the walk stops at the current directory
      {top, path::join(top, "dirtoml"), path::join(top, "dirtoml")},  // a directory is no project file
      {top, path::join(top, "linked/in"), path::join(top, "linked")}, // a link to one is
      {top, path::join(top, "dangling/in"), path::join(top, "dangling/in")},
  };
  for (const Case& c : cases) {
    InDirectory here(c.cwd);
    EXPECT_EQ(project_root(c.dir), c.want) << c.cwd << " | " << c.dir;
  }

  // One directory per project, the same from every source and spelling.
  const CacheBase base{path::join(top, "base"), false};
  InDirectory here(proj);
  const CacheDir a = cache_dir_for_source("src/deep/a.nv", base);
  EXPECT_EQ(a.path, cache_dir_for_source(path::join(proj, "b.nv"), base).path);
  EXPECT_EQ(a.path, cache_dir_for_source("a.nv", base).path);
  EXPECT_EQ(a.path, cache_dir_for(path::join(proj, "src"), base).path);
  // The directory is named after the hash of the resolved root, not of the root as spelled.
  // Hashing "." would make every project share one directory.
  EXPECT_EQ(a.path, path::join(base.dir, hex16(fnv1a64(proj))));
  // A private base is set only for the fallback in the temporary directory.
  EXPECT_FALSE(a.private_base);
  EXPECT_EQ(project_root_for_source("src/deep/a.nv"), ".");
  EXPECT_EQ(source_directory("a.nv"), ".");
  EXPECT_EQ(source_directory("/a.nv"), "/");
}

// A built module and its entry inside a project, for lookups to judge.
struct Stored {
  TempDir tmp = make_temp();
  std::string root;
  CacheDir dir;
  CacheEntry entry;
  std::string text = "print('hi')\n";
  std::string entry_path;

  // The order matters: the module must be on disk before its hash is taken, and the entry must be
  // complete before it is stored. The cache directory itself is not created here; the store makes
  // it.
  Stored() {
    root = canonicalize(tmp.path()).value();
    EXPECT_TRUE(create_directories(path::join(root, "proj/out")).ok());
    put(path::join(root, "proj/norva.toml"), "");
    put(path::join(root, "proj/out/app.js"), "// generated\nconsole.log('hi');\n");
    dir = {path::join(root, "base/p"), std::nullopt};
    entry.key = cache_key(text, "js");
    entry.source = path::join(root, "proj/app.nv");
    entry.source_hash = fnv1a64(text);
    entry.target = "js";
    entry.output_path = path::join(root, "proj/out/app.js");
    entry.output_hash = fnv1a64(slurp(entry.output_path));
    entry.timestamp = 5;
    EXPECT_TRUE(write_cache_entry(dir, entry).ok());
    entry_path = path::join(dir.path, entry_file_name(entry.key));
  }
  // Asks with the same key, project and source text each time, so a changed answer comes from what
  // the test did to the files.
  std::optional<CacheEntry> lookup() const {
    return lookup_cache_entry(dir, entry.key, path::join(root, "proj"), text);
  }
};

// Replaces the first match only. The check catches a pattern that no longer occurs, which would
// leave the entry valid and the case testing nothing.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(CacheLookup, AcceptsOnlyEntriesThatStillDescribeTheModule) {
  Stored s;
  std::optional<CacheEntry> hit = s.lookup();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->output_path, s.entry.output_path);
  EXPECT_EQ(hit->timestamp, 5u);
  const std::string good = slurp(s.entry_path);
  const std::string hash = hex16(s.entry.output_hash);

  struct Case {
    const char* what;
    std::string text;
    bool hit;
  };
  std::string upper = hash;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Each row alters one detail of a valid entry. Layout and the spelling of hex digits may vary,
  // but every field that is renamed here turns the entry into a miss. The path with ".." leads to
  // the same file and is refused all the same, and `^ 1` changes just one bit of the hash.
  const std::vector<Case> cases = {
      {"hex with a plus sign and capitals", replaced(good, hash, "+" + upper), true},
      {"fields on one line", replaced(replaced(good, ",\n", ","), "\n}", "}"), true},
      {"timestamp beyond 64 bits", replaced(good, "\"timestamp\": 5", "\"timestamp\": 123456789012345678901234567890"),
       false},
      {"no timestamp", replaced(good, "\"timestamp\"", "\"stamp\""), false},
      {"no key", replaced(good, "\"key\"", "\"kay\""), false},
      {"no target", replaced(good, "\"target\"", "\"tar\""), false},
      {"empty hash", replaced(good, hash, ""), false},
      {"hash of another text", replaced(good, hex16(s.entry.source_hash), hex16(fnv1a64("other"))), false},
      {"hash of another module", replaced(good, hash, hex16(s.entry.output_hash ^ 1)), false},
      {"truncated", good.substr(0, good.size() / 2), false},
      {"empty", "", false},
      {"not UTF-8", replaced(good, "\"js\"", "\"j\xff\""), false},
      {"parent directory in the output", replaced(good, "/proj/out/app.js", "/proj/out/../out/app.js"), false},
      {"output outside the project", replaced(good, "/proj/out/app.js", "/proj-other.js"), false},
      {"relative output, read from elsewhere", replaced(good, s.root + "/proj/out/app.js", "out/app.js"), false},
      {"missing output", replaced(good, "/out/app.js", "/out/gone.js"), false},
      {"output path with JSON escapes", replaced(good, "/out/app.js", "\\/out\\/app\\u002ejs"), true},
      {"output path with an older entry's escape", replaced(good, "/out/app.js", "/out/app\\u{2e}js"), false},
  };
  for (const Case& c : cases) {
    put(s.entry_path, c.text);
    EXPECT_EQ(s.lookup().has_value(), c.hit) << c.what;
  }

  // A relative output path is resolved against the current directory.
  put(s.entry_path, replaced(good, s.root + "/proj/out/app.js", "out/app.js"));
  {
    InDirectory here(path::join(s.root, "proj"));
    EXPECT_TRUE(s.lookup());
  }

  // A hand-edited module misses.
  put(s.entry_path, good);
  // The entry is valid again, but the module's bytes no longer give its output_hash. A hit here
  // would pass off the edited file as the build's own output.
  put(s.entry.output_path, "// generated\nconsole.log('edited');\n");
  EXPECT_FALSE(s.lookup());
}

TEST(CacheLookup, LinksIntoTheCacheAreNeitherReadNorWrittenThrough) {
  Stored s;
  const std::string good = slurp(s.entry_path);
  const std::string elsewhere = path::join(s.root, "elsewhere.json");
  put(elsewhere, good);
  // The name must be free before symlink can take it. The link leads to a valid entry, so a miss
  // can only come from refusing the link.
  ASSERT_TRUE(remove_all(s.entry_path).ok());
  ASSERT_EQ(::symlink(elsewhere.c_str(), s.entry_path.c_str()), 0);
  EXPECT_FALSE(s.lookup());

  CacheEntry changed = s.entry;
  // A timestamp unlike the stored one makes a write through the link visible in the target.
  changed.timestamp = 99;
  Status w = write_cache_entry(s.dir, changed);
  EXPECT_FALSE(w.ok());
  EXPECT_EQ(slurp(elsewhere), good);

  // The project folder swapped for a link to a folder holding a valid
  // entry: that entry is not read, and the store writes nothing there.
  const std::string theirs = path::join(s.root, "theirs");
  ASSERT_TRUE(create_directories(theirs).ok());
  put(path::join(theirs, entry_file_name(s.entry.key)), good);
  ASSERT_TRUE(remove_all(s.dir.path).ok());
  ASSERT_EQ(::symlink(theirs.c_str(), s.dir.path.c_str()), 0);
  EXPECT_FALSE(s.lookup());
  EXPECT_FALSE(write_cache_entry(s.dir, changed).ok());
  EXPECT_EQ(slurp(path::join(theirs, entry_file_name(s.entry.key))), good);
  // One file means that the refused store left no temporary file in the linked folder either.
  EXPECT_EQ(list_directory(theirs).value().size(), 1u);
}

// An existing file at an entry's name is replaced whole, and only when it
// is an entry: anything else there is the user's and stays as it is.
TEST(CacheLookup, OnlyAnEarlierEntryIsReplaced) {
  Stored s;
  const std::string good = slurp(s.entry_path);
  CacheEntry changed = s.entry;
  changed.timestamp = 99;
  const std::string other_name = path::join(s.root, "other-name.json");
  struct Case {
    const char* what;
    std::string text;
    bool hard_linked;  // the file has a second name elsewhere
    bool replaced;
  };
  // An entry cut to a third still counts as an entry and may be replaced, but an empty file shows
  // no sign of being one and is left alone. A valid entry with a second hard link is refused too,
  // and both names keep their text.
  const std::vector<Case> cases = {
      {"an earlier entry", good, false, true},
      {"an entry cut short", good.substr(0, good.size() / 3), false, true},
      {"the same entry", entry_text(changed), false, true},
      {"a file of the user's", std::string(4096, 'x'), false, false},
      {"an empty file", "", false, false},
      {"an entry with a second name", good, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both names are removed so that each row starts with a new file and link() does not fail on a
    // name left by the row before.
    ASSERT_TRUE(remove_all(s.entry_path).ok());
    ASSERT_TRUE(remove_all(other_name).ok());
    put(s.entry_path, c.text);
    if (c.hard_linked) {
      ASSERT_EQ(::link(s.entry_path.c_str(), other_name.c_str()), 0);
    }
    const Status w = write_cache_entry(s.dir, changed);
    EXPECT_EQ(w.ok(), c.replaced) << (w.ok() ? "" : w.error().message());
    EXPECT_EQ(slurp(s.entry_path), c.replaced ? entry_text(changed) : c.text);
    if (c.hard_linked) {
      EXPECT_EQ(slurp(other_name), c.text);
    }
    // Whether stored or refused, nothing but the entry may remain in the directory.
    EXPECT_EQ(list_directory(s.dir.path).value().size(), 1u);
  }
}

// A store cut short by a file-size limit leaves what was there before: no
// entry at all, or the earlier entry whole, and no stray sibling.
TEST(CacheLookup, AStoreThatFailsLeavesNoPart) {
  Stored s;
  const std::string good = slurp(s.entry_path);
  CacheEntry changed = s.entry;
  changed.timestamp = 99;
  changed.source = path::join(s.root, std::string(200, 'a') + ".nv");
  // Runs one store with files limited to 64 bytes, less than any entry needs. Writing past the
  // limit raises SIGXFSZ, which by default ends the process; when it is ignored, the write fails
  // with an error instead. Only the soft limit is lowered, since an ordinary process could not
  // raise the hard one again.
  const auto store_capped = [&] {
    const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    const rlimit cap{64, old_limit.rlim_max};
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &cap), 0);
    const Status w = write_cache_entry(s.dir, changed);
    // Put back before anything is checked, because the limit would also cut short other files this
    // process writes.
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);
    ::signal(SIGXFSZ, old_handler);
    return w;
  };
  const Status over = store_capped();
  ASSERT_FALSE(over.ok());
  EXPECT_NE(over.error().message().find("File too large"), std::string::npos) << over.error().message();
  // The earlier entry has to survive whole, so a store must not truncate it before the new text is
  // complete.
  EXPECT_EQ(slurp(s.entry_path), good);
  EXPECT_EQ(list_directory(s.dir.path).value().size(), 1u);

  ASSERT_TRUE(remove_all(s.entry_path).ok());
  // With no earlier entry the directory must end up empty, so a partial file may not stay under
  // any name.
  const Status fresh = store_capped();
  ASSERT_FALSE(fresh.ok());
  EXPECT_EQ(list_directory(s.dir.path).value().size(), 0u);
  // With room, both go through.
  ASSERT_TRUE(write_cache_entry(s.dir, changed).ok());
  EXPECT_EQ(slurp(s.entry_path), entry_text(changed));
}

TEST(CacheLookup, StoreFailsWhenTheDirectoryCannotBeMade) {
  Stored s;
  const std::string file = path::join(s.root, "a-file");
  put(file, "");
  // A regular file stands where a parent directory is needed, so the store fails before it writes
  // an entry and reports the system's own text for the error.
  const Status w = write_cache_entry({path::join(file, "p"), std::nullopt}, s.entry);
  ASSERT_FALSE(w.ok());
  EXPECT_EQ(w.error().message(), "File exists");
}

TEST(CacheLocation, TemporaryFallbackMustBeOursAndPrivate) {
  TempDir tmp = make_temp();
  const std::string root = tmp.path();
  const std::uint32_t me = current_user_id();
  CacheEntry entry;
  entry.key = 1;
  entry.target = "js";

  // Created 0700 on first store, whatever the umask.
  const std::string fresh = path::join(root, "norva-cache-fresh");
  // With a umask of 0 a directory made with the usual mode would be open to all, so 0700 below
  // shows that the store asks for it itself.
  const mode_t old_mask = ::umask(0);
  ASSERT_TRUE(write_cache_entry({path::join(fresh, "p"), fresh}, entry).ok());
  ::umask(old_mask);
  EXPECT_EQ(lstat_path(fresh).value().mode, 0700u);
  EXPECT_TRUE(check_private_base(fresh, me).ok());

  const std::string open_dir = path::join(root, "open");
  ASSERT_TRUE(create_directories(open_dir).ok());
  ASSERT_EQ(::chmod(open_dir.c_str(), 0755), 0);
  const std::string a_file = path::join(root, "file");
  put(a_file, "");
  const std::string a_link = path::join(root, "link");
  // The link leads to a directory that would pass the check, so its refusal shows that the link
  // itself is examined.
  ASSERT_EQ(::symlink(fresh.c_str(), a_link.c_str()), 0);

  struct Case {
    std::string base;
    std::uint32_t uid;
    bool usable;
  };
  // An absent base is usable because the first store creates it. The user id is a parameter, so
  // asking with `me + 1` stands for another user's directory without special rights. Mode 0755
  // fails because others can read it.
  const std::vector<Case> cases = {
      {fresh, me, true},
      {path::join(root, "absent"), me, true},
      {fresh, me + 1, false},  // another user's directory
      {open_dir, me, false},
      {a_file, me, false},
      {a_link, me, false},
  };
  for (const Case& c : cases) EXPECT_EQ(check_private_base(c.base, c.uid).ok(), c.usable) << c.base;

  // Refused: the store fails, and a lookup misses without reading anything.
  for (const std::string& bad : {open_dir, a_link}) {
    // The second field marks the base that must be private; without it the store would not apply
    // this check.
    const CacheDir dir{path::join(bad, "p"), bad};
    const Status w = write_cache_entry(dir, entry);
    ASSERT_FALSE(w.ok()) << bad;
    EXPECT_NE(w.error().message().find("is not a directory owned by this user and closed to others"),
              std::string::npos);
  }
  // The refusal comes before anything is created, so the open directory holds no trace of the
  // store.
  EXPECT_EQ(inspect_path(path::join(open_dir, "p")).value(), PathKind::Absent);
}

}  // namespace
}  // namespace norva::cache
