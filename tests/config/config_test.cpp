/*
 * Checks how `norva.toml` is read at three levels: parsing a text, finding the nearest file above
 * a directory, and loading for the current directory. Parsing and finding return either a Config
 * or a ConfigError, and `ok` unwraps the first. Loading hands back a usable Config in both
 * outcomes tested and reports a bad file as a warning text. The file tests build their own trees
 * in temporary directories. The loading tests also change the working directory and capture
 * stderr, which belong to the whole process, so they cannot share it with tests running at the
 * same time.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "config/config.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::ScopedCwd;
using testing::TempDir;

// An error is recorded as a test failure without stopping the test, and a default Config is
// returned so the caller can go on. The fatal ASSERT macros cannot be used here because they need
// a function that returns void.
Config ok(const ConfigResult& r) {
  if (const auto* e = std::get_if<ConfigError>(&r)) ADD_FAILURE() << e->display();
  const auto* c = std::get_if<Config>(&r);
  return c != nullptr ? *c : Config{};
}

TEST(ParseConfig, ReadsEveryField) {
  // The unknown key in `[expand]` and the `[project]` and `[build]` tables must be accepted
  // without an error.
  const std::string text = R"(
[project]
name = "demo"
[build]
target = "js"
[expand]
mode = "always"
dictionary = { usr = "user" }
idioms = { "ifn" = "if not" }
unknown = 3
[stubs]
paths = ["stubs", "/abs/stubs", "../up"]
[npm]
imports = { react = "react@18" }
)";
  const Config c = ok(parse_config(text, "/proj/norva.toml"));
  EXPECT_EQ(c.expand_mode, ExpandMode::Always);
  EXPECT_EQ(c.dictionary.at("usr"), "user");
  EXPECT_EQ(c.idioms.at("ifn"), "if not");
  EXPECT_EQ(c.npm_imports.at("react"), "react@18");
  // Relative stub paths are joined to the directory of the config file and absolute ones are kept.
  // The join is purely textual: "../up" becomes "/proj/../up", with the dots left in.
  EXPECT_EQ(c.stub_paths,
            (std::vector<std::string>{"/proj/stubs", "/abs/stubs", "/proj/../up"}));
  EXPECT_EQ(c.config_path, "/proj/norva.toml");
}

TEST(ParseConfig, ExpandModeTable) {
  // A mode that is a string but not a known word falls back to Auto, and the match is
  // case-sensitive, so "Never" does not count. A mode of another type is an error instead, as the
  // next test shows.
  const struct {
    const char* text;
    ExpandMode mode;
  } table[] = {
      {"", ExpandMode::Auto},
      {"[expand]\n", ExpandMode::Auto},
      {"[expand]\nmode = \"always\"\n", ExpandMode::Always},
      {"[expand]\nmode = \"never\"\n", ExpandMode::Never},
      {"[expand]\nmode = \"auto\"\n", ExpandMode::Auto},
      {"[expand]\nmode = \"Never\"\n", ExpandMode::Auto},
      {"[expand]\nmode = \"\"\n", ExpandMode::Auto},
      {"expand = [\"always\"]\n", ExpandMode::Always},  // read by position
      {"expand = [\"never\", {}]\n", ExpandMode::Never},
      {"\xEF\xBB\xBF[expand]\nmode = \"never\"\n", ExpandMode::Never},  // byte-order mark
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.text);
    const ConfigResult r = parse_config(row.text, "/p/norva.toml");
    EXPECT_EQ(ok(r).expand_mode, row.mode);
  }
}

TEST(ParseConfig, RefusesWrongKindsAndBadToml) {
  const struct {
    const char* text;
    const char* needle;  // expected inside the message
  } table[] = {
      {"[expand]\nmode = 2\n", "invalid type: integer `2`, expected a string for key `expand.mode`"},
      {"expand = \"always\"\n", "expected struct RawExpand for key `expand`"},
      {"stubs = 1\n", "expected struct RawStubs"},
      {"npm = true\n", "expected struct RawNpm"},
      {"[expand]\ndictionary = { a = 1 }\n", "expected a string for key `expand.dictionary.a`"},
      {"[stubs]\npaths = \"stubs\"\n", "expected a sequence for key `stubs.paths`"},
      {"[stubs]\npaths = [1]\n", "key `stubs.paths[0]`"},
      {"[npm]\nimports = [\"a\"]\n", "expected a map for key `npm.imports`"},
      {"expand = [\"a\", {}, {}, 4]\n", "invalid length 4, expected struct RawExpand with 3 elements"},
      {"[expand]\nmode = \"a\"\nmode = \"b\"\n", "line 3"},
      {"this is not toml\n", "line 1"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.text);
    const ConfigResult r = parse_config(row.text, "/p/norva.toml");
    const auto* e = std::get_if<ConfigError>(&r);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, ConfigError::Kind::CannotParse);
    EXPECT_NE(e->message.find(row.needle), std::string::npos) << e->message;
    // A result of 0 from `rfind` with position 0 means the text starts with this prefix, so the
    // file's path must come before the parser's message.
    EXPECT_EQ(e->display().rfind("could not parse /p/norva.toml: ", 0), 0u) << e->display();
  }
}

TEST(FindConfig, SearchesUpwardFromTheStart) {
  TempDir tmp;
  tmp.write("proj/norva.toml", "[stubs]\npaths = [\"stubs\"]\n");
  // The search starts two levels below the file. The stub path must still resolve against `proj`,
  // where the file is, and not against the starting directory.
  const std::string deep = tmp.mkdir("proj/a/b");
  const Config c = ok(find_config(deep));
  EXPECT_EQ(c.config_path, tmp / "proj/norva.toml");
  EXPECT_EQ(c.stub_paths, std::vector<std::string>{tmp / "proj/stubs"});
}

TEST(FindConfig, NoFileGivesDefaults) {
  TempDir tmp;
  const Config c = ok(find_config(tmp.mkdir("x/y")));
  // An unset path is how a caller can tell that no file was found; an empty file gives the same
  // defaults but does set it.
  EXPECT_FALSE(c.config_path.has_value());
  EXPECT_TRUE(c.stub_paths.empty());
  EXPECT_EQ(c.expand_mode, ExpandMode::Auto);
}

TEST(FindConfig, DirectoryNamedLikeTheFileIsPassedOver) {
  TempDir tmp;
  tmp.write("norva.toml", "[expand]\nmode = \"never\"\n");
  // The name matches in the nearer directory, but it is not a file, so the search must go on to
  // the parent instead of failing to read it.
  tmp.mkdir("sub/norva.toml");
  const Config c = ok(find_config(tmp / "sub"));
  EXPECT_EQ(c.config_path, tmp / "norva.toml");
  EXPECT_EQ(c.expand_mode, ExpandMode::Never);
}

TEST(FindConfig, SymlinkToAFileCounts) {
  TempDir tmp;
  tmp.write("real.toml", "[expand]\nmode = \"always\"\n");
  // `mkdir` runs inside the call and creates `sub` before the link is made in it.
  ASSERT_EQ(::symlink((tmp / "real.toml").c_str(), (tmp.mkdir("sub") + "/norva.toml").c_str()), 0);
  EXPECT_EQ(ok(find_config(tmp / "sub")).expand_mode, ExpandMode::Always);
}

TEST(FindConfig, AFailureInTheNearestFileIsFinal) {
  TempDir tmp;
  tmp.write("norva.toml", "[expand]\nmode = \"never\"\n");
  // The byte \xff is never valid in UTF-8, so the file fails on reading, before its TOML is looked
  // at. The parent's valid file must not be used in its place, since that would hide the broken
  // one.
  tmp.write("sub/norva.toml", "[expand]\nmode = \"always\"\n\xff\n");
  const ConfigResult r = find_config(tmp / "sub");
  const auto* e = std::get_if<ConfigError>(&r);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, ConfigError::Kind::CannotRead);
  EXPECT_EQ(e->display(), "could not read " + (tmp / "sub/norva.toml") +
                              ": stream did not contain valid UTF-8");
}

TEST(FindConfig, EmptyFileIsValid) {
  TempDir tmp;
  tmp.write("norva.toml", "");
  const Config c = ok(find_config(tmp.path()));
  EXPECT_EQ(c.config_path, tmp / "norva.toml");
}

TEST(LoadConfig, UsesTheCurrentDirectoryAndWarnsOnce) {
  TempDir tmp;
  // The wrong type of `mode` spoils the file, while the `[stubs]` table is valid by itself. That
  // shows below whether anything is salvaged from a file that fails.
  tmp.write("proj/norva.toml", "[expand]\nmode = 2\n[stubs]\npaths = [\"s\"]\n");
  const std::string sub = tmp.mkdir("proj/src");
  // Declared after `tmp`, so it is destroyed first, while the directory still exists.
  ScopedCwd cwd(sub);
  ::testing::internal::CaptureStderr();
  const LoadedConfig loaded = load_config();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // the caller shows the warning
  const Config& c = loaded.config;
  ASSERT_TRUE(loaded.warning.has_value());
  const std::string& err = *loaded.warning;
  EXPECT_TRUE(c.stub_paths.empty());  // a parse failure discards the whole file
  EXPECT_FALSE(c.config_path.has_value());
  EXPECT_EQ(err.rfind("warning: could not parse " + (tmp / "proj/norva.toml") + ": ", 0), 0u)
      << err;
  EXPECT_NE(err.find(" \u2014 using defaults\n"), std::string::npos) << err;
  // The only newline is the one at the end, so the parser's message has to fit on the warning's
  // single line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

TEST(LoadConfig, QuietWhenNothingIsFound) {
  TempDir tmp;
  // The search climbs past the temporary directory, so the test counts on there being no
  // `norva.toml` above it.
  ScopedCwd cwd(tmp.mkdir("a"));
  ::testing::internal::CaptureStderr();
  const LoadedConfig loaded = load_config();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(loaded.warning.has_value());
  EXPECT_FALSE(loaded.config.config_path.has_value());
}

}  // namespace
}  // namespace norva
