// The compile cache seen from `norva compile`: the binary in a temporary
// project with its own cache base, built twice, changed, edited by hand
// and asked for outputs the cache must not answer.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/fs.h"
#include "base/path.h"
#include "base/process.h"
#include "cache/entry.h"
#include "cache/hash.h"
#include "support/norva_binary.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

// The trailing line break matters: ChangesAndDamageMiss appends a whole statement to this text,
// and without it the two would run together on one line.
const std::string kApp = "def add(a: int, b: int) -> int:\n    return a + b\n\nprint(add(1, 2))\n";

// Gives each test a project in proj/ and a cache base beside it rather than inside it, so wiping
// one leaves the other alone. The path helpers rebuild the cache layout with the same hash
// functions the cache library exposes, which lets a test find, damage or replace an entry without
// asking the binary where it is.
class CompileCacheTest : public testing::TempTreeTest {
 protected:
  void SetUp() override {
    TempTreeTest::SetUp();
    put("proj/norva.toml", "");
  }
  std::string base() const { return at("cache-base"); }
  // The directory is named by the FNV-1a hash of the project path as text. at("proj") must
  // therefore be spelled as the binary spells it, or the tests would look in a directory that does
  // not exist.
  std::string project_cache() const { return base() + "/" + cache::hex16(cache::fnv1a64(at("proj"))); }
  // The key is made of the source text, the target and the import map. The source path is not
  // among them, so two files with equal text share a key. The target is fixed to js, so this finds
  // no entry for another one.
  std::string entry_path(const std::string& text, const cache::ImportMap& imports = {}) const {
    return project_cache() + "/" + cache::entry_file_name(cache::cache_key(text, "js", imports));
  }
  // Both parameters are copies because the call extends them: the subcommand goes in front of the
  // arguments, and cache defaults are added for variables the test did not name.
  ProcessResult compile(std::vector<std::string> args, testing::EnvChanges env = {}) const {
    args.insert(args.begin(), "compile");
    // A variable counts as named even when its change is std::nullopt or an empty string, so a
    // test can pass an empty NORVA_CACHE_DIR without having it replaced by base().
    const auto named = [&](const char* name) {
      for (const auto& e : env) {
        if (e.first == name) return true;
      }
      return false;
    };
    // Keeps the test runs out of the cache of whoever runs them.
    if (!named("NORVA_CACHE_DIR")) env.emplace_back("NORVA_CACHE_DIR", base());
    // Unset, because an inherited value, even an empty one, would turn the expected hits into full
    // compiles.
    if (!named("NORVA_NO_CACHE")) env.emplace_back("NORVA_NO_CACHE", std::nullopt);
    return testing::run_norva(at("proj"), args, env);
  }
  // A directory that cannot be listed counts as 0, which covers the time before the first store.
  // Whatever lies in the directory is counted, so a leftover temporary file would also upset the
  // expected totals.
  std::size_t entries() const {
    Result<std::vector<DirEntry>> listed = list_directory(project_cache());
    return listed.ok() ? listed.value().size() : 0;
  }
};

// The options under which the cache answers. Leaving out --no-dts asks for declarations too, and
// that bypasses the cache.
const std::vector<std::string> kCached = {"--target", "js", "--no-dts"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(CompileCacheTest, StoresOneEntryAndServesItAgain) {
  // A path the entry must quote: a tab, a quote, a backslash, non-ASCII.
  const std::string dir = "d\xc3\xa9j\xc3\xa0\t\"q\\b";
  const std::string src = dir + "/app.nv";
  const std::string out = dir + "/app.js";
  put("proj/" + src, kApp);

  // The clock is read on both sides of the build, so the stored whole-second stamp must fall
  // between the two readings, ends included.
  const std::int64_t before = unix_seconds();
  ProcessResult first = compile(with({src}, kCached));
  const std::int64_t after = unix_seconds();
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out, "Compiled " + src + " \xE2\x86\x92 " + out + "\n");
  EXPECT_EQ(first.err, "");
  EXPECT_FALSE(exists("proj/" + dir + "/app.d.ts"));
  ASSERT_EQ(entries(), 1u);

  const std::string module = get("proj/" + out);
  // get() takes a path relative to the tree, so the root and the slash after it are cut from the
  // absolute entry path.
  const std::string stored = get(entry_path(kApp).substr(root_.size() + 1));
  const std::size_t stamp_at = stored.find("\"timestamp\": ");
  ASSERT_NE(stamp_at, std::string::npos) << stored;
  // 13 is the length of the quoted name, the colon and the space. The stamp is the last field and
  // has no comma after it, so the text up to the line break is the bare number.
  const std::string stamp = stored.substr(stamp_at + 13, stored.find('\n', stamp_at) - stamp_at - 13);
  EXPECT_GE(std::stoll(stamp), before);
  EXPECT_LE(std::stoll(stamp), after);
  // The tab, the quote and the backslash are escaped, while the accented letters stay as raw UTF-8
  // bytes.
  const std::string quoted_dir = "d\xc3\xa9j\xc3\xa0\\t\\\"q\\\\b";
  // Comparing the whole text pins field order, indentation and the final line break. The stamp is
  // taken from the entry itself, since its value was checked above and cannot be predicted.
  EXPECT_EQ(stored, "{\n"
                    "  \"key\": \"" + cache::hex16(cache::cache_key(kApp, "js")) + "\",\n"
                    "  \"source\": \"" + quoted_dir + "/app.nv\",\n"
                    "  \"source_hash\": \"" + cache::hex16(cache::fnv1a64(kApp)) + "\",\n"
                    "  \"target\": \"js\",\n"
                    "  \"output_path\": \"" + quoted_dir + "/app.js\",\n"
                    "  \"output_hash\": \"" + cache::hex16(cache::fnv1a64(module)) + "\",\n"
                    "  \"timestamp\": " + stamp + "\n"
                    "}\n");

  // The second build is answered by the entry and leaves the module as it
  // was: same file, same time.
  const FileInfo written = stat_path(at("proj/" + out)).value();
  ProcessResult second = compile(with({src}, kCached));
  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(second.out, "Cache hit: " + out + " (skipped recompile, copied to " + out + ")\n");
  EXPECT_EQ(second.err, "");
  const FileInfo after_hit = stat_path(at("proj/" + out)).value();
  // Equal content alone would also pass if the hit had rewritten the module with the same bytes;
  // identity and modification time rule that out.
  EXPECT_EQ(after_hit.identity, written.identity);
  EXPECT_EQ(after_hit.mtime_ns, written.mtime_ns);
  EXPECT_EQ(get("proj/" + out), module);

  // Elsewhere: copied, without a declaration file.
  ProcessResult copied = compile(with({src, "-o", "other/copy.js"}, kCached));
  EXPECT_EQ(copied.exit_code, 0) << copied.err;
  // The entry holds a path and a hash but not the module text, so the copy has to come from app.js
  // on disk. That is why the message names both files.
  EXPECT_EQ(copied.out, "Cache hit: " + out + " (skipped recompile, copied to other/copy.js)\n");
  EXPECT_EQ(get("proj/other/copy.js"), module);
  EXPECT_FALSE(exists("proj/other/copy.d.ts"));

  // A copy goes through the same ownership checks as a build.
  put("proj/mine.js", "export const mine = 1;\n");
  ProcessResult refused = compile(with({src, "-o", "mine.js"}, kCached));
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("refusing to overwrite a file Norvaforge did not generate"), std::string::npos)
      << refused.err;
  EXPECT_EQ(get("proj/mine.js"), "export const mine = 1;\n");
  // --force does not lift the refusal to write over the source being compiled.
  ProcessResult over_source = compile(with({src, "-o", src, "--force"}, kCached));
  EXPECT_EQ(over_source.exit_code, 1);
  EXPECT_EQ(get("proj/" + src), kApp);

  ProcessResult quiet = compile(with({"--quiet", src}, kCached));
  EXPECT_EQ(quiet.exit_code, 0) << quiet.err;
  EXPECT_EQ(quiet.out + quiet.err, "");

  // Any value of NORVA_NO_CACHE, the empty one too, compiles in full.
  ProcessResult off = compile(with({src}, kCached), {{"NORVA_NO_CACHE", ""}});
  // The entry and the module still match here, so without the variable this run would be a hit.
  EXPECT_EQ(off.out, "Compiled " + src + " \xE2\x86\x92 " + out + "\n");
}

TEST_F(CompileCacheTest, ChangesAndDamageMiss) {
  put("proj/app.nv", kApp);
  const std::string compiled = "Compiled app.nv \xE2\x86\x92 app.js\n";
  const std::string hit = "Cache hit: app.js (skipped recompile, copied to app.js)\n";
  // Asserted, not expected: the cases below mean something only if they start from a working hit.
  ASSERT_EQ(compile(with({"app.nv"}, kCached)).out, compiled);
  ASSERT_EQ(compile(with({"app.nv"}, kCached)).out, hit);

  // A change is applied to a matching entry and module and breaks one of the two.
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::string changed = kApp + "print(3)\n";
  const std::vector<Case> cases = {
      {"hand-edited module", [&] { put("proj/app.js", get("proj/app.js") + "// mine\n"); }},
      {"deleted module", [&] { ASSERT_TRUE(remove_all(at("proj/app.js")).ok()); }},
      {"damaged entry", [&] { put(entry_path(kApp).substr(root_.size() + 1), "{\n  \"key\": \"0\"\n"); }},
      {"entry replaced by a directory", [&] {
         // The entry file has to go first, since a directory cannot be created under a name a file
         // holds.
         ASSERT_TRUE(remove_all(entry_path(kApp)).ok());
         ASSERT_TRUE(create_directories(entry_path(kApp)).ok());
       }},
  };
  // Each round breaks the state, expects a full compile, then expects a hit. The closing hit shows
  // the compile repaired the state and gives the next case its valid start.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    ProcessResult r = compile(with({"app.nv"}, kCached));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, compiled);
    if (std::string(c.what) == "entry replaced by a directory") {
      // The store cannot replace it: a warning, and the build stands.
      EXPECT_NE(r.err.find("warning: could not write compile cache (" + project_cache() + "): "), std::string::npos)
          << r.err;
      // The failed store left nothing to serve, so once the directory is gone the next run
      // compiles and stores again. Only then can the hit below succeed.
      ASSERT_TRUE(remove_all(entry_path(kApp)).ok());
      ASSERT_EQ(compile(with({"app.nv"}, kCached)).out, compiled);
    } else {
      EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(compile(with({"app.nv"}, kCached)).out, hit);
  }

  // Another text has a key of its own.
  put("proj/app.nv", changed);
  EXPECT_EQ(compile(with({"app.nv"}, kCached)).out, compiled);
  EXPECT_EQ(compile(with({"app.nv"}, kCached)).out, hit);
  // The entry of the first text stays beside the new one.
  EXPECT_EQ(entries(), 2u);
  // Back to the first text: its entry no longer matches the module on disk.
  put("proj/app.nv", kApp);
  // The first entry records the hash of the first module, but app.js now holds the module of the
  // longer text. The hashes differ, so an entry with the right key still misses.
  EXPECT_EQ(compile(with({"app.nv"}, kCached)).out, compiled);
}

TEST_F(CompileCacheTest, OutputsTheCacheCannotGiveBypassIt) {
  struct Case {
    const char* what;
    std::string source;
    std::vector<std::string> args;
  };
  // Neither text really imports a sibling, yet both must bypass the cache: looking like a relative
  // import is enough. A sibling's content is not part of the key, so a change there would go
  // unnoticed.
  const std::string rel_in_string = kApp + "note = \"from .sibling import x\"\n";
  const std::string rel_in_comment = kApp + "# from . import nothing\n";
  const std::vector<Case> cases = {
      {"relative import in a string", rel_in_string, kCached},
      {"relative import in a comment", rel_in_comment, kCached},
      {"source map", kApp, with(kCached, {"--sourcemap"})},
      {"standard output", kApp, with(kCached, {"--stdout"})},
      {"declarations", kApp, {"--target", "js"}},
      {"another target", kApp, {"--target", "worker", "--no-dts"}},
      {"refresh hooks", kApp, with(kCached, {"--react-refresh"})},
      {"certificate", kApp, with(kCached, {"--emit-cert"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what earlier cases stored, so the counts below belong to this case alone.
    ASSERT_TRUE(remove_all(base()).ok());
    put("proj/app.nv", c.source);
    if (c.source == kApp) {
      // A valid entry for the text exists; it must not be used.
      ASSERT_EQ(compile(with({"app.nv"}, kCached)).exit_code, 0);
      ASSERT_EQ(entries(), 1u);
    }
    // This is 1 for the cases built on kApp and 0 for the relative imports.
    const std::size_t stored = entries();
    // The first round shows that an existing entry is not used; the second would hit if the first
    // had stored one.
    for (int round = 0; round < 2; ++round) {
      ProcessResult r = compile(with({"app.nv"}, c.args));
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(r.out.find("Cache hit"), std::string::npos) << r.out;
    }
    EXPECT_EQ(entries(), stored);
  }
  // The certificate was really written and checked.
  EXPECT_TRUE(exists("proj/app.js.cert.json"));
}

TEST_F(CompileCacheTest, ImportMapIsPartOfTheKey) {
  put("proj/app.nv", "from lodash import chunk\nprint(chunk([1, 2, 3], 2))\n");
  put("proj/norva.toml", "[npm]\nimports = { lodash = \"https://esm.sh/lodash@4\" }\n");
  EXPECT_EQ(compile(with({"app.nv"}, kCached)).out.find("Compiled"), 0u);
  EXPECT_NE(get("proj/app.js").find("https://esm.sh/lodash@4"), std::string::npos) << get("proj/app.js");
  EXPECT_EQ(compile(with({"app.nv"}, kCached)).out.find("Cache hit"), 0u);
  // The source and the module on disk are unchanged, so with the map left out of the key this run
  // would hit and keep the @4 address.
  put("proj/norva.toml", "[npm]\nimports = { lodash = \"https://esm.sh/lodash@5\" }\n");
  EXPECT_EQ(compile(with({"app.nv"}, kCached)).out.find("Compiled"), 0u);
  EXPECT_NE(get("proj/app.js").find("https://esm.sh/lodash@5"), std::string::npos) << get("proj/app.js");
}

TEST_F(CompileCacheTest, StoreFailuresWarnAndTheBuildStands) {
  put("proj/app.nv", kApp);
  // A regular file as cache base: no directory can be created below it.
  put("a-file", "");
  const std::string warning_start = "warning: could not write compile cache (" + at("a-file") + "/";
  ProcessResult r = compile(with({"app.nv"}, kCached), {{"NORVA_CACHE_DIR", at("a-file")}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "Compiled app.nv \xE2\x86\x92 app.js\n");
  EXPECT_TRUE(r.err.starts_with(warning_start)) << r.err;
  // Creating a directory below a file reports the first error, creating one over the file the
  // second; either is accepted.
  EXPECT_TRUE(r.err.ends_with("): Not a directory \xE2\x80\x94 builds will not be cached (recompiling in full each "
                              "time).\n") ||
              r.err.ends_with("): File exists \xE2\x80\x94 builds will not be cached (recompiling in full each "
                              "time).\n"))
      << r.err;
  ProcessResult quiet = compile(with({"--quiet", "app.nv"}, kCached), {{"NORVA_CACHE_DIR", at("a-file")}});
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.err, "");

  // A link planted where the entry goes is neither followed nor replaced.
  put("target.json", "precious");
  // The runs above used another base, so this directory does not exist yet and the link needs it.
  ASSERT_TRUE(create_directories(project_cache()).ok());
  ASSERT_EQ(::symlink(at("target.json").c_str(), entry_path(kApp).c_str()), 0);
  ProcessResult linked = compile(with({"app.nv"}, kCached));
  EXPECT_EQ(linked.exit_code, 0);
  EXPECT_NE(linked.err.find("warning: could not write compile cache (" + project_cache() + "): "), std::string::npos)
      << linked.err;
  EXPECT_EQ(get("target.json"), "precious");
}

TEST_F(CompileCacheTest, SharedTemporaryFallbackIsPerUserAndPrivate) {
  put("proj/app.nv", kApp);
  ASSERT_TRUE(create_directories(at("tmp")).ok());
  // The empty NORVA_CACHE_DIR stops compile() from adding its default and must count as not set.
  // With the other locations unset, TMPDIR is what remains.
  const testing::EnvChanges fallback = {{"NORVA_CACHE_DIR", ""}, {"XDG_CACHE_HOME", std::nullopt},
                                        {"LOCALAPPDATA", std::nullopt}, {"HOME", std::nullopt},
                                        {"USERPROFILE", std::nullopt}, {"TMPDIR", at("tmp")}};
  const std::string mine = at("tmp/norva-cache-" + std::to_string(::geteuid()));
  ProcessResult first = compile(with({"app.nv"}, kCached), fallback);
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(lstat_path(mine).value().mode, 0700u);
  EXPECT_EQ(compile(with({"app.nv"}, kCached), fallback).out.find("Cache hit"), 0u);

  // Opened to others, it is no longer trusted: no hit, and no store.
  ASSERT_EQ(::chmod(mine.c_str(), 0777), 0);
  ProcessResult opened = compile(with({"app.nv"}, kCached), fallback);
  // The entry and the module still match, so the directory's mode is the one reason left for a
  // miss.
  EXPECT_EQ(opened.out, "Compiled app.nv \xE2\x86\x92 app.js\n");
  EXPECT_NE(opened.err.find("is not a directory owned by this user and closed to others"), std::string::npos)
      << opened.err;
}

}  // namespace
}  // namespace norva
