// The output writer: generated positions, indentation, source mappings and
// docstring cleaning.

#include <gtest/gtest.h>

#include <random>

#include "codegen_js/emitter.h"
#include "codegen_js/lowering.h"

namespace norva {
namespace {

struct PositionCase {
  const char* name;
  std::vector<std::string> writes;
  std::uint32_t line;
  std::uint32_t column;
};

TEST(Writer, PositionsCountLinesAndUtf16Units) {
  const std::vector<PositionCase> cases = {
      {"empty", {""}, 0, 0},
      {"ascii then newline", {"a\nbc"}, 1, 2},
      {"two-byte char is one unit", {"é"}, 0, 1},
      {"three-byte BMP char is one unit", {"€"}, 0, 1},
      {"astral char is two units", {"😀"}, 0, 2},
      {"several writes", {"ab", "c\n", "\n", "xyz"}, 2, 3},
      {"newline resets", {"long line", "\n"}, 1, 0},
      {"crlf: only LF counts", {"a\r\nb"}, 1, 1},
      // Longer texts are read a word of eight bytes at a time.
      {"ascii over several words", {"abcdefghijklmnopq"}, 0, 17},
      {"astral char after a whole word", {"abcdefgh\xF0\x9F\x98\x80ij"}, 0, 12},
      {"two-byte char inside the first word", {"a\xC3\xA9" "bcdefghijk"}, 0, 12},
      {"astral char at the end of a word", {"abcd\xF0\x9F\x98\x80xyz"}, 0, 9},
      {"non-ascii after a newline in a long text", {"abcdefghij\nklmnopqr\xE2\x82\xACs"}, 1, 10},
      // Short texts and the tail after the last whole word.
      {"two-byte char ending a five-byte tail", {"abcdefghijk\xC3\xA9"}, 0, 12},
      {"two-byte char ending a four-byte text", {"ab\xC3\xA9"}, 0, 3},
      {"two-byte char ending a three-byte text", {"x\xC3\xA9"}, 0, 2},
      {"ascii tails of every short length", {"a", "bc", "def", "ghij", "klmno", "pqrstu", "vwxyz01"}, 0, 28},
      // Line feeds are counted a word at a time too.
      {"line feeds in every byte of a word", {"\n\n\n\n\n\n\n\n\n\nab"}, 10, 2},
      {"line feeds at both ends of words", {"\nabcdef\n\nabcdef\nxy"}, 4, 2},
      // 0x8A and 0x0B differ from a line feed in one bit only.
      {"bytes near a line feed are not one", {"\xC4\x8A\xC4\x8A\x0B\xC4\x8A\xC4\x8A\n\xC4\x8A"}, 1, 1},
  };
  for (const auto& c : cases) {
    Emitter e;
    for (const auto& w : c.writes) e.write(w);
    EXPECT_EQ(e.position().line, c.line) << c.name;
    EXPECT_EQ(e.position().column, c.column) << c.name;
  }
}

TEST(Writer, FlatWriteAgreesWithWrite) {
  Emitter a;
  Emitter b;
  for (std::string_view piece : {"pyForIter(", "é", "😀", ", "}) {
    a.write(piece);
    b.write_flat(piece);
  }
  EXPECT_EQ(a.output, b.output);
  EXPECT_EQ(a.position().column, b.position().column);
}

// The position is counted only when asked for: asked between any writes,
// and after text is dropped from the buffer, it is that of the whole text
// written so far.
TEST(Writer, PositionAskedAnytimeIsThatOfEverythingWritten) {
  std::mt19937 rng(11);
  const char* pieces[] = {"a", "bcdefghij", "\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "  ", "x\ny\n", "\xE2\x82\xAC"};
  Emitter e;
  std::string all;
  for (int i = 0; i < 3000; ++i) {
    const char* piece = pieces[rng() % 8];
    if (rng() % 2 == 0) {
      e.write(piece);
      all += piece;
    } else {
      all += std::string(e.indent * 4, ' ') + piece + "\n";
      e.write_line(piece);
    }
    if (rng() % 5 == 0) e.indent = rng() % 3;
    if (rng() % 7 == 0) {
      const auto [line, column] = js::source_position(all, all.size());
      ASSERT_EQ(e.position().line, line) << i;
      ASSERT_EQ(e.position().column, column) << i;
    }
    if (rng() % 97 == 0) e.drop_output(0, e.output.size() / 2);
  }
  const auto [line, column] = js::source_position(all, all.size());
  EXPECT_EQ(e.position().line, line);
  EXPECT_EQ(e.position().column, column);
}

TEST(Writer, WriteLineIndents) {
  Emitter e;
  e.indent = 2;
  e.write_line("x");
  EXPECT_EQ(e.output, "        x\n");
  EXPECT_EQ(e.position().line, 1u);
  EXPECT_EQ(e.position().column, 0u);
  e.indent = 1;
  e.write_line("");
  EXPECT_EQ(e.output, "        x\n    \n");
  e.write_indent();
  EXPECT_EQ(e.position().column, 4u);
}

TEST(Writer, MappingsPairGeneratedAndSourcePositions) {
  struct Case {
    std::string source;
    std::size_t offset;
    std::uint32_t line;
    std::uint32_t column;
  };
  const std::vector<Case> cases = {
      {"x = 1\n", 0, 0, 0},
      {"ab\nc + d", 4, 1, 1},
      {"\xC3\xA9\nx", 3, 1, 0},                    // after "é" and a line feed
      {"\xF0\x9F\x98\x80 + x", 7, 0, 5},          // astral char counts two units
      {"a\xC3\xA9z", 2, 0, 2},                     // inside "é": counts its start
      {"short", 99, 0, 5},                         // past the end: end of text
  };
  for (const auto& c : cases) {
    Emitter e;
    e.enable_source_map(c.source, "m.nv", "m.js");
    e.write("ab");
    e.record_mapping(c.offset);
    ASSERT_EQ(e.source_map->mappings.size(), 1u);
    EXPECT_EQ(e.source_map->mappings[0], (Mapping{0, 2, c.line, c.column})) << c.source << " @" << c.offset;
    EXPECT_EQ(js::source_position(c.source, c.offset), std::make_pair(c.line, c.column));
  }
}

TEST(Writer, NoMappingWithoutSourceMap) {
  Emitter e;
  e.record_mapping(3);
  EXPECT_FALSE(e.source_map.has_value());
}

// The line index and the cursor give the same positions as a walk from the
// start of the text, in any order of offsets.
TEST(Writer, IndexedMappingsMatchTheWalk) {
  std::string source;
  std::mt19937 rng(7);
  const char* pieces[] = {"a", "bc", "\n", "é", "😀", " ", "\r\n", "€"};
  for (int i = 0; i < 2000; ++i) source += pieces[rng() % 8];
  Emitter e;
  e.enable_source_map(source, "m.nv", "m.js");
  std::vector<std::size_t> offsets;
  for (int i = 0; i < 500; ++i) offsets.push_back(rng() % (source.size() + 5));
  std::sort(offsets.begin(), offsets.begin() + 250);  // half in order, half random
  for (std::size_t off : offsets) e.record_mapping(off);
  ASSERT_EQ(e.source_map->mappings.size(), offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const auto [line, col] = js::source_position(source, offsets[i]);
    EXPECT_EQ(e.source_map->mappings[i].src_line, line) << offsets[i];
    EXPECT_EQ(e.source_map->mappings[i].src_col, col) << offsets[i];
  }
}

TEST(Writer, ObjectLiteralKey) {
  EXPECT_EQ(js::object_literal_key("__proto__"), "[\"__proto__\"]");
  EXPECT_EQ(js::object_literal_key("__proto__").size(), 13u);
  EXPECT_EQ(js::object_literal_key("proto"), "proto");
}

TEST(Writer, CleanDocstring) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"margin of later lines", "  Summary\n\n    body\n      more\n  ", "Summary\n\nbody\n  more\n"},
      {"tab to the next multiple of 8", "a\tb", "a       b"},
      {"empty", "", ""},
      {"single line keeps trailing spaces", "  x  ", "x  "},
      {"cr before lf stays", "a\r\n  b", "a\r\nb"},
      {"no margin: a blank line keeps its spaces", "x\n\n   ", "x\n\n   "},
  };
  for (const auto& c : cases) EXPECT_EQ(js::clean_docstring(c.in), c.out) << c.name;
}

}  // namespace
}  // namespace norva
