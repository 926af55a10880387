/*
 * Pins down how paths are split, compared, joined and displayed, purely as text: the tests create
 * no files. Tables list inputs with their expected parts, and the edge cases are repeated slashes,
 * "." and ".." components, the root and the empty path.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/path.h"

namespace norva {
namespace {

using Opt = std::optional<std::string>;

TEST(Path, NameParts) {
  // An absent part differs from an empty one: "foo." has an empty extension, while ".bashrc" has
  // none because its only dot comes first. Likewise "app.nv" has an empty parent, but "/" has
  // none. A path ending in ".." has a parent but no name.
  const struct {
    const char* path;
    Opt parent, name, stem, ext;
  } cases[] = {
      {"app.nv", "", "app.nv", "app", "nv"},
      {"src/app.nv", "src", "app.nv", "app", "nv"},
      {"/abs/dir/app.nvc", "/abs/dir", "app.nvc", "app", "nvc"},
      {"/app.nv", "/", "app.nv", "app", "nv"},
      {"a.b.c", "", "a.b.c", "a.b", "c"},
      {".bashrc", "", ".bashrc", ".bashrc", std::nullopt},
      {"foo.", "", "foo.", "foo", ""},
      {"dir/", "", "dir", "dir", std::nullopt},
      {"a/b/", "a", "b", "b", std::nullopt},
      {"a//b", "a", "b", "b", std::nullopt},
      {"a/./b", "a", "b", "b", std::nullopt},
      {"a/b/.", "a", "b", "b", std::nullopt},
      {"a/..", "a", std::nullopt, std::nullopt, std::nullopt},
      {"/", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(path::parent(c.path), c.parent);
    EXPECT_EQ(path::file_name(c.path), c.name);
    EXPECT_EQ(path::file_stem(c.path), c.stem);
    EXPECT_EQ(path::extension(c.path), c.ext);
  }
}

TEST(Path, RelativeAndDirectoryOf) {
  // The first path is taken as a directory. From /p/dist/js to /p/src/app.nv the shared part is
  // /p, so two steps up are followed by src/app.nv. /pa and /p share only the root, as components
  // are compared whole.
  const struct {
    const char *from, *to, *want;
  } cases[] = {
      {"/p", "/p/app.nv", "app.nv"},
      {"/p/dist", "/p/app.nv", "../app.nv"},
      {"/p/dist/js", "/p/src/app.nv", "../../src/app.nv"},
      {"/p/", "/p/src/a/app.nv", "src/a/app.nv"},
      {"/", "/app.nv", "app.nv"},
      {"/pa", "/p/app.nv", "../p/app.nv"},
  };
  for (const auto& c : cases) EXPECT_EQ(path::relative(c.from, c.to), c.want) << c.from << " -> " << c.to;
  // Gives "." where parent gives an empty string, so the result can be used as a directory.
  EXPECT_EQ(path::directory_of("app.nv"), ".");
  EXPECT_EQ(path::directory_of("dist/app.js"), "dist");
  EXPECT_EQ(path::directory_of("/app.js"), "/");
}

TEST(Path, ComponentsComparisonAndJoin) {
  EXPECT_EQ(path::components("a/b/"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(path::components("/a//b/./c"), (std::vector<std::string>{"/", "a", "b", "c"}));
  // A leading "." is kept, unlike one in the middle, and ".." is never folded away.
  EXPECT_EQ(path::components("./a/../b"), (std::vector<std::string>{".", "a", "..", "b"}));
  EXPECT_TRUE(path::same_components("a//b/", "a/b"));
  EXPECT_FALSE(path::same_components("/a/b", "a/b"));
  EXPECT_FALSE(path::same_components("a/../b", "b")) << "no lexical resolution of ..";
  EXPECT_TRUE(path::starts_with("/home/u/proj/src", "/home/u/proj"));
  EXPECT_FALSE(path::starts_with("/home/u/project", "/home/u/proj")) << "whole components only";

  EXPECT_EQ(path::join("a", "b.nv"), "a/b.nv");
  EXPECT_EQ(path::join("a/", "b.nv"), "a/b.nv");
  EXPECT_EQ(path::join("a", "/abs"), "/abs");
  EXPECT_EQ(path::join("", "b"), "b");

  EXPECT_EQ(path::with_extension("src/app.nv", "js"), "src/app.js");
  EXPECT_EQ(path::with_extension("a.b.c", "js"), "a.b.js");
  EXPECT_EQ(path::with_extension("Makefile", "js"), "Makefile.js");
  // An empty extension removes the dot as well.
  EXPECT_EQ(path::with_extension("app.nv", ""), "app");
}

TEST(Path, DisplayReplacesBytesThatAreNotUtf8) {
  EXPECT_EQ(path::display("dir/caf\xC3\xA9.nv"), "dir/caf\xC3\xA9.nv");
  // EF BF BD is U+FFFD in UTF-8; the one bad byte becomes one such character.
  EXPECT_EQ(path::display("dir/\xFF.nv"), "dir/\xEF\xBF\xBD.nv");
}

}  // namespace
}  // namespace norva
