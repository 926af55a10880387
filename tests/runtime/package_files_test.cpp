// The package bytes the binary carries must be exactly the sources under
// runtime/ (assembled modules: exactly their fragments), the identity maps
// derived from them, and the package the node tests load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/package_files.h"

namespace {

// Checks the package table compiled into the binary from several sides: its paths and their order,
// its bytes against the sources and the copy on disk, and the hash stored with it. One ordered
// list of module paths yields both the expected file order and the maps to check. Most sources are
// compared whole, while the two assembled modules go through expect_assembled, which searches for
// their fragments one after another. A file that cannot be read fails the running test without
// stopping it.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string item;
  // Empty items are dropped, so "a||b" gives a and b, and blank lines vanish from a file split on
  // line feeds. Code that needs the exact text has to take it from read instead, as
  // expect_assembled does for the fragment bodies.
  while (std::getline(in, item, sep))
    if (!item.empty()) out.push_back(item);
  return out;
}

const std::vector<std::string>& module_paths() {
  // Built once, on first use. The order is part of what is tested: 16 listed paths and 18 stdlib
  // names make 34 modules, so with a map for each and the two leading files the table holds 2 + 34
  // + 34 = 70.
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p = {"asyncio.js",     "src/index.js",    "src/core.js",       "src/dom.js",
                                  "src/react.js",   "src/classes.js",  "src/runtime.js",    "src/types.js",
                                  "src/operators.js", "src/web.js",    "src/web/index.js",  "src/web/fetch.js",
                                  "src/web/storage.js", "src/web/router.js", "src/utils/tenacity.js",
                                  "src/stdlib/index.js"};
    for (const char* m : {"math", "operator", "json", "itertools", "functools", "collections", "random",
                          "datetime", "re", "decimal", "fractions", "copy", "string", "heapq", "bisect", "sys",
                          "cmath", "unicodedata"})
      p.push_back(std::string("src/stdlib/") + m + ".js");
    return p;
  }();
  return paths;
}

// Without a slash, rfind gives npos and adding 1 wraps to 0, so "asyncio.js" comes back whole.
std::string base_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST(RuntimePackageFiles, HoldsSeventyFilesInWriteOrder) {
  std::vector<std::string> expected = {"package.json", "README.md"};
  for (const auto& m : module_paths()) expected.push_back(m);
  for (const auto& m : module_paths()) expected.push_back(m + ".map");
  // Has to stop the test on a mismatch, because the loop below indexes the table by positions of
  // the expected list.
  ASSERT_EQ(expected.size(), norva::RUNTIME_PACKAGE_FILE_COUNT);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(norva::RUNTIME_PACKAGE_FILES[i].path, expected[i]) << "position " << i;
}

TEST(RuntimePackageFiles, HandWrittenFilesMatchTheSourcesByteForByte) {
  for (const auto& file : norva::RUNTIME_PACKAGE_FILES) {
    std::string path(file.path);
    // Generated files are left to the tests for identity maps and assembled modules.
    if (path.ends_with(".map") || path == "src/runtime.js" || path == "src/operators.js") continue;
    EXPECT_EQ(file.bytes, read(std::string(NORVA_SOURCE_DIR) + "/runtime/" + path)) << path;
  }
}

// An assembled module is its fragments' import lines merged at the top,
// then every fragment's remaining lines, in order, then the map comment.
void expect_assembled(const std::string& module, const std::string& fragment_list) {
  std::string text(norva::runtime_package_text(module));
  ASSERT_FALSE(text.empty()) << module;
  auto fragments = split(fragment_list, '|');
  ASSERT_FALSE(fragments.empty()) << module;
  // The merged imports end at the first blank line; an import further down does not count.
  auto first_body = text.find("\n\n");
  std::string header = text.substr(0, first_body);
  std::size_t pos = 0;
  for (const auto& path : fragments) {
    std::string body;
    for (const auto& line : split(read(path), '\n')) {
      if (line.starts_with("import ")) {
        // Each imported name appears in the merged import line of its source.
        auto from = line.substr(line.find(" from "));
        auto merged_at = header.find(from);
        ASSERT_NE(merged_at, std::string::npos) << module << " lacks the import " << line;
        auto merged = header.substr(header.rfind('\n', merged_at) + 1, merged_at);
        // Takes what lies between the braces: "{ a, b }" gives " a, b ", which splits at the comma
        // into " a" and " b " and is then trimmed to a and b.
        auto list = line.substr(line.find('{') + 1, line.find('}') - line.find('{') - 1);
        for (auto name : split(list, ',')) {
          name.erase(0, name.find_first_not_of(' '));
          name.erase(name.find_last_not_of(' ') + 1);
          EXPECT_NE(merged.find(name), std::string::npos) << module << ": " << name << " not imported";
        }
      }
    }
    std::string content = read(path);
    // The fragment's lines after its import lines, verbatim.
    std::size_t skip = 0;
    while (content.compare(skip, 7, "import ") == 0) skip = content.find('\n', skip) + 1;
    body = content.substr(skip);
    // Searching from the end of the previous fragment is what enforces the order and rules out
    // overlaps.
    auto at = text.find(body, pos);
    ASSERT_NE(at, std::string::npos) << path << " is not found verbatim, in order, in " << module;
    pos = at + body.size();
  }
  std::string tail = "//# sourceMappingURL=" + base_name(module) + ".map\n";
  EXPECT_TRUE(text.ends_with("\n" + tail)) << module;
  // The first occurrence must be the one in the tail, so a fragment that brought its own map
  // comment would fail here.
  EXPECT_EQ(text.find("//# sourceMappingURL="), text.size() - tail.size()) << module;
}

TEST(RuntimePackageFiles, AssembledModulesAreTheirFragments) {
  expect_assembled("src/runtime.js", NORVA_RUNTIME_FRAGMENTS);
  expect_assembled("src/operators.js", NORVA_OPERATORS_FRAGMENTS);
}

TEST(RuntimePackageFiles, EveryModuleHasItsIdentityMap) {
  for (const auto& module : module_paths()) {
    std::string text(norva::runtime_package_text(module));
    ASSERT_FALSE(text.empty()) << module;
    auto lines = std::count(text.begin(), text.end(), '\n');
    std::string mappings = "AAAA";
    // One group per line, with semicolons between them: a module with three line feeds expects
    // "AAAA;AACA;AACA". Counting starts at 1 because the first group is already there.
    for (long i = 1; i < lines; ++i) mappings += ";AACA";
    std::string file = base_name(module);
    // Compared as text, not as parsed JSON, so key order, the lack of spaces and the final line
    // feed all matter.
    std::string expected = "{\"file\":\"" + file + "\",\"ignoreList\":[0],\"mappings\":\"" + mappings +
                           "\",\"names\":[],\"sourceRoot\":\"\",\"sources\":[\"" + file +
                           "\"],\"version\":3,\"x_google_ignoreList\":[0]}\n";
    EXPECT_EQ(norva::runtime_package_text(module + ".map"), expected) << module;
    EXPECT_TRUE(text.ends_with("\n//# sourceMappingURL=" + file + ".map\n")) << module;
  }
}

TEST(RuntimePackageFiles, EveryFileIsLfTextEndingWithANewline) {
  for (const auto& file : norva::RUNTIME_PACKAGE_FILES) {
    // Must be fatal, since back() on an empty view is undefined.
    ASSERT_FALSE(file.bytes.empty()) << file.path;
    EXPECT_EQ(file.bytes.back(), '\n') << file.path;
    EXPECT_EQ(file.bytes.find('\r'), std::string_view::npos) << file.path;
  }
}

TEST(RuntimePackageFiles, PackageOnDiskIsTheEmbeddedOne) {
  // The node tests load this copy; it must be the bytes the binary carries.
  for (const auto& file : norva::RUNTIME_PACKAGE_FILES)
    EXPECT_EQ(file.bytes, read(std::string(NORVA_RUNTIME_PACKAGE_DIR) + "/" + std::string(file.path))) << file.path;
}

TEST(RuntimePackageFiles, LooksUpTextsByPath) {
  EXPECT_EQ(norva::runtime_package_text("package.json").substr(0, 1), "{");
  EXPECT_TRUE(norva::runtime_package_text("src/runtime.js").ends_with("runtime.js.map\n"));
  EXPECT_TRUE(norva::runtime_package_text("src/nothing.js").empty());
  // Lookup needs the full path within the package; a bare file name finds nothing, just like an
  // unknown path.
  EXPECT_TRUE(norva::runtime_package_text("runtime.js").empty());
}

}  // namespace

// The content hash the packer wrote is the hash of the very bytes the binary
// carries: a stale hash would let two packages share one cache copy.
TEST(RuntimePackageFiles, TheContentHashIsTheHashOfTheEmbeddedBytes) {
  const auto hash_of = [](const std::vector<std::pair<std::string, std::string>>& files) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const auto& [path, bytes] : files) {
      // The lengths keep the boundaries unambiguous: path "ab" with bytes "c" becomes "2:ab:1:c",
      // while "a" with "bc" becomes "1:a:2:bc". The state h runs on from file to file, so the
      // table order counts too.
      const std::string framed =
          std::to_string(path.size()) + ":" + path + ":" + std::to_string(bytes.size()) + ":" + bytes;
      // Unsigned, because a negative char would be sign-extended and flip the upper bits of h.
      for (const unsigned char c : framed) {
        h ^= c;
        h *= 1099511628211ULL;
      }
    }
    // Sixteen zero-padded digits and the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string(hex);
  };
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& f : norva::RUNTIME_PACKAGE_FILES) files.emplace_back(std::string(f.path), std::string(f.bytes));
  ASSERT_EQ(norva::RUNTIME_PACKAGE_HASH.size(), 16U);
  EXPECT_EQ(norva::RUNTIME_PACKAGE_HASH, hash_of(files));
}
