// Source maps: the VLQ text, the JSON layout, names, the prologue shift,
// and decoding by two readers nobody here wrote (Node's node:module
// SourceMap and the npm source-map library).

#include "codegen_js/source_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "base/fs.h"
#include "base/process.h"
#include "base/temp_dir.h"

namespace norva {
namespace {

TEST(Vlq, Values) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  const Case cases[] = {{0, "A"},   {1, "C"},    {-1, "D"},   {15, "e"},         {-15, "f"},
                        {16, "gB"}, {-16, "hB"}, {1000, "w+B"}, {2147483647, "+/////D"}, {-2147483648, "hgggggE"}};
  for (const Case& c : cases) {
    std::string out;
    append_vlq(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
  }
}

TEST(SourceMapJson, LayoutKeysAndEscapes) {
  SourceMapBuilder map = SourceMapBuilder::create("app.nv", "app.js");
  EXPECT_EQ(source_map_json(map),
            R"({"file":"app.js","mappings":"","names":[],"sourceRoot":"","sources":["app.nv"],"version":3})");
  map.mappings = {{0, 0, 0, 0}, {0, 4, 0, 4}, {0, 4, 0, 4}, {2, 2, 1, 0}};
  const std::string content = "a\tb\x01\"\\/\u00e9\n";
  map.sources_content = content;
  EXPECT_EQ(source_map_json(map),
            "{\"file\":\"app.js\",\"mappings\":\"AAAA,IAAI,AAAA;;EACJ\",\"names\":[],\"sourceRoot\":\"\","
            "\"sources\":[\"app.nv\"],\"sourcesContent\":[\"a\\tb\\u0001\\\"\\\\/\u00e9\\n\"],\"version\":3}");
}

TEST(SourceMapJson, ShiftAndSortOrder) {
  SourceMapBuilder map = SourceMapBuilder::create("s.nv", "s.js");
  // Recorded out of order; the directive line stays, the rest moves by 2.
  map.mappings = {{1, 0, 1, 0}, {0, 0, 0, 0}, {1, 0, 2, 0}, {0, 5, 0, 5}};
  map.shift_boundary = 1;
  map.line_shift = 2;
  // Line 0: (0,0) then (0,5); lines 1-2 empty; line 3: (1,0)->(3,0) twice
  // in recording order (source lines 1 then 2).
  EXPECT_EQ(source_map_json(map),
            R"({"file":"s.js","mappings":"AAAA,KAAK;;;AACL,AACA","names":[],"sourceRoot":"","sources":["s.nv"],"version":3})");
  // A line written in front of the module (the marker) moves every mapping.
  map.leading_lines = 1;
  EXPECT_EQ(source_map_json(map),
            R"({"file":"s.js","mappings":";AAAA,KAAK;;;AACL,AACA","names":[],"sourceRoot":"","sources":["s.nv"],"version":3})");
  map.mappings.clear();
  EXPECT_EQ(source_map_json(map),
            R"({"file":"s.js","mappings":";","names":[],"sourceRoot":"","sources":["s.nv"],"version":3})");
}

TEST(SourceMapJson, Names) {
  SourceMapBuilder map = SourceMapBuilder::create("n.nv", "n.js");
  const std::string source = "def delete(x):\n    return total\n";
  map.sources_content = source;
  const std::string generated = "function delete$(x) {\n  return total;\n}\n";
  map.generated_text = generated;
  map.mappings = {
      {0, 0, 0, 0},    // "function" vs "def": both keywords, no name
      {0, 9, 0, 4},    // delete$ vs delete: the run stops before "$"
      {0, 17, 0, 11},  // x and x
      {1, 2, 1, 4},    // return: a keyword
      {1, 9, 1, 11},   // total and total
      {1, 9, 1, 11},   // same again: reuses the index
      {5, 0, 9, 0},    // past both texts
  };
  const std::string json = source_map_json(map);
  EXPECT_NE(json.find(R"("names":["delete","x","total"])"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("mappings":"AAAA,SAAIA,QAAOC;EACP,OAAOC,AAAAA;;;;AAQX")"), std::string::npos) << json;
  // Without sources content no mapping is named.
  map.sources_content.reset();
  EXPECT_NE(source_map_json(map).find(R"("names":[])"), std::string::npos);
}

TEST(IdentifierAt, Positions) {
  const std::string text = "ab cd\n\xf0\x9f\x98\x80x = _y1\nlet\n";
  EXPECT_EQ(identifier_at(text, 0, 0), "ab");
  EXPECT_EQ(identifier_at(text, 0, 1), "b");
  EXPECT_EQ(identifier_at(text, 0, 2), std::nullopt);
  EXPECT_EQ(identifier_at(text, 0, 3), "cd");
  EXPECT_EQ(identifier_at(text, 0, 9), std::nullopt);
  // The emoji counts as two UTF-16 units.
  EXPECT_EQ(identifier_at(text, 1, 2), "x");
  EXPECT_EQ(identifier_at(text, 1, 6), "_y1");
  EXPECT_EQ(identifier_at(text, 2, 0), std::nullopt);  // keyword
  EXPECT_EQ(identifier_at(text, 3, 0), std::nullopt);  // end of text
  EXPECT_EQ(identifier_at(text, 7, 0), std::nullopt);
}

// Independent decoders must read back exactly the mappings recorded.
TEST(SourceMapJson, DecodedByNodeAndTheSourceMapLibrary) {
  const auto node = search_path("node");
  const std::string repo = NORVA_SOURCE_DIR;
  auto lib = stat_path(repo + "/node_modules/source-map/package.json");
  ASSERT_TRUE(node.has_value()) << "node is needed by this test";
  ASSERT_TRUE(lib.ok() && lib.value().kind != PathKind::Absent)
      << "the npm source-map package is needed by this test (tools/install-deps.sh installs it)";
  SourceMapBuilder map = SourceMapBuilder::create("big.nv", "big.js");
  std::string source, generated;
  for (std::uint32_t i = 0; i < 300; ++i) {
    source += "v" + std::to_string(i) + " = f(v" + std::to_string(i) + ")\n";
  }
  // Varying columns and lines, with backwards source jumps.
  for (std::uint32_t i = 0; i < 300; ++i) {
    const std::uint32_t src_line = (i * 7) % 300;
    map.mappings.push_back({i / 2, (i % 2) * 40 + i % 7, src_line, i % 5});
  }
  map.sources_content = source;
  auto dir = TempDir::create();
  ASSERT_TRUE(dir.ok());
  const std::string file = dir.value().path() + "/big.js.map";
  ASSERT_TRUE(write_file(file, source_map_json(map)).ok());
  auto res = run_process(*node, {repo + "/tests/codegen_js/decode_map.mjs", file, repo}, {.capture = true});
  ASSERT_TRUE(res.ok());
  ASSERT_TRUE(res.value().success()) << res.value().err;
  auto sorted = map.mappings;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Mapping& a, const Mapping& b) {
    return a.gen_line != b.gen_line ? a.gen_line < b.gen_line : a.gen_col < b.gen_col;
  });
  std::string rows;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const Mapping& m = sorted[i];
    rows += fmt::format("{}[{},{},{},{},null]", i ? "," : "", m.gen_line, m.gen_col, m.src_line, m.src_col);
  }
  EXPECT_EQ(res.value().out, fmt::format("{{\"library\":[{0}],\"node\":[{0}]}}\n", rows));
}

}  // namespace
}  // namespace norva
