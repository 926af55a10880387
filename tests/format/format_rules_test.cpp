// The layout rules of `norva fmt` on whole texts: a table of inputs and the
// exact text expected, then, for every row, that formatting the result
// again changes nothing and that a source that parses gives a result that
// parses to the same tree (compared through `nvdump ast` with the byte
// offsets left out, since re-indenting moves every offset).

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/lines.h"
#include "format/format.h"
#include "parser/parser.h"
#include "support/norva_binary.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

struct Case {
  const char* what;
  std::string input;
  std::string output;
  std::size_t indent = 4;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"two-space steps become four", "if a:\n  b = 1\n  if c:\n    d\n", "if a:\n    b = 1\n    if c:\n        d\n"},
      {"two-space steps stay with --indent 2", "if a:\n  b = 1\n  if c:\n    d\n", "if a:\n  b = 1\n  if c:\n    d\n", 2},
      {"only tabs: the unit is the indent, a comment's 8 spaces are level 2", "if a:\n\tb\n        # c\n",
       "if a:\n    b\n        # c\n"},
      {"unit 3: 3 is level 1, 6 and 7 level 2", "if a:\n   if b:\n      c = [1,\n       2]\n",
       "if a:\n    if b:\n        c = [1,\n        2]\n"},
      {"a tab then four spaces is two levels", "if a:\n    if b:\n\t    c\n", "if a:\n    if b:\n        c\n"},
      {"two tabs at the shallowest are one step", "if a:\n\t\tb\n\t\tif c:\n\t\t\t\td\n",
       "if a:\n    b\n    if c:\n        d\n"},
      {"a comment above the shallowest step sets none", "if a:\n\t# c\n\t\tb\n", "if a:\n# c\n    b\n"},
      {"two tabs with --indent 2", "if a:\n\t\tb\n", "if a:\n  b\n", 2},
      {"comments are re-indented but set no unit", "if a:\n  b\n      # deep\n", "if a:\n    b\n            # deep\n"},
      {"aligned continuation rounds down to whole steps", "x = f(a,\n      b)\n", "x = f(a,\n    b)\n"},
      {"--indent 0 removes all indentation", "if a:\n    b\n", "if a:\nb\n", 0},
      {"four blank lines become two", "a = 1\n\n\n\n\nb = 2\n", "a = 1\n\n\nb = 2\n"},
      {"white-space-only lines are blank", "a = 1\n   \n\t\n \t \nb = 2\n", "a = 1\n\n\nb = 2\n"},
      {"blank lines at the end go", "a = 1\n\n\n", "a = 1\n"},
      {"a missing final line break is added", "a = 1", "a = 1\n"},
      {"an empty text stays empty", "", ""},
      {"only blank lines leave one line break", "\n\n \n", "\n"},
      {"trailing blanks go, Unicode ones too", "a = 1   \t\nb = 2\xE3\x80\x80\n", "a = 1\nb = 2\n"},
      {"CR LF becomes LF", "if a:\r\n    b\r\n", "if a:\n    b\n"},
      {"lines inside a triple-quoted string stay", "x = \"\"\"\n  keep  \n\tme\t\n\n\n\n\"\"\"\n",
       "x = \"\"\"\n  keep  \n\tme\t\n\n\n\n\"\"\"\n"},
      {"blanks ending a line that opens a string stay", "x = \"\"\"a  \nb\"\"\"\ny = 2  \n",
       "x = \"\"\"a  \nb\"\"\"\ny = 2\n"},
      {"inside a string only CR LF changes", "x = '''a\r\n  b  \r\n'''\r\n", "x = '''a\n  b  \n'''\n"},
      {"a string continued by a backslash keeps its next line", "x = 'a  \\\n   b'\n", "x = 'a  \\\n   b'\n"},
      {"a string inside an indented block", "def f():\n  s = '''\n    text\n  '''\n  return s\n",
       "def f():\n    s = '''\n    text\n  '''\n    return s\n"},
      {"quotes in comments open no string", "# it's\nif a:\n  b  # \"\n", "# it's\nif a:\n    b  # \"\n"},
      {"other leading white space is dropped", "\fx = 1\n", "x = 1\n"},
      {"text between the first and last character is kept", "x  =  [1 ,2]   # a  b\n",
       "x  =  [1 ,2]   # a  b\n"},
  };
  return table;
}

TEST(FormatRules, Table) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(format_source(c.input, c.indent), c.output);
  }
}

TEST(FormatRules, FormattingTwiceChangesNothing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(format_source(c.output, c.indent), c.output);
    const std::string once = format_source(c.input, c.indent);
    EXPECT_EQ(format_source(once, c.indent), once);
  }
}

// The sources of this repository, written by many hands: one pass gives
// the final layout of each, at the default step and at two spaces.
TEST(FormatRules, EveryRepositorySourceIsLaidOutInOnePass) {
  std::size_t checked = 0;
  const std::filesystem::path root(NORVA_SOURCE_DIR);
  for (const char* top : {"bench", "examples", "tests"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".nv") continue;
      Result<std::string> text = read_file(entry.path().string());
      ASSERT_TRUE(text.ok()) << entry.path();
      for (const std::size_t indent : {std::size_t{4}, std::size_t{2}}) {
        const std::string once = format_source(text.value(), indent);
        EXPECT_EQ(format_source(once, indent), once) << entry.path() << " at indent " << indent;
      }
      ++checked;
    }
  }
  // The walk must not come back empty-handed: the repository holds some
  // two hundred sources.
  EXPECT_GT(checked, 100U);
}

// The syntax tree of `text` as `nvdump ast` prints it, without offsets.
std::string tree_without_offsets(const testing::TempDir& dir, const std::string& text) {
  const std::string file = dir.write("tree.nv", text);
  const ProcessResult r = testing::run_captured(NORVA_BINARY_DIR "/nvdump", {"ast", file}, dir.path(), {});
  EXPECT_EQ(r.exit_code, 0) << r.err << text;
  static const std::regex offsets(R"("span": \[\d+, \d+\])");
  return std::regex_replace(r.out, offsets, "\"span\"");
}

TEST(FormatRules, ASourceThatParsesKeepsItsTree) {
  const testing::TempDir dir;
  std::size_t compared = 0;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    if (!parse(c.input).ok() || !parse(c.output).ok()) continue;
    ++compared;
    EXPECT_EQ(tree_without_offsets(dir, c.output), tree_without_offsets(dir, c.input));
  }
  // Four rows are not valid modules: the form feed, the ideographic space
  // and the string continued by a backslash do not lex, and --indent 0
  // breaks its block. The comparison must not quietly shrink beyond them.
  EXPECT_EQ(compared, cases().size() - 4);
}

TEST(FormatRules, IndentationUnit) {
  const struct {
    const char* text;
    std::size_t indent;
    std::size_t unit;
  } rows[] = {
      {"a\n", 4, 4},                     // nothing indented: the indent
      {"a\n", 0, 1},                     // never below 1
      {"if a:\n   b\n      c\n", 4, 3},  // the smallest count
      {"if a:\n\t  b\n", 4, 4},          // a line starting with a tab does not count
      {"if a:\n  # c\n    b\n", 4, 4},   // nor does a comment
      {"if a:\n  \n    b\n", 4, 4},      // nor a blank line
      {"x = '''\n  s\n'''\n  y\n", 8, 2},  // only code lines count
      {"x = '''\n  s\n'''\n", 8, 8},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(indentation_unit(row.text, row.indent), row.unit) << row.text;
  }
}

TEST(FormatRules, LineSplitting) {
  const struct {
    const char* text;
    std::vector<std::string_view> lines;
  } rows[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\r\n\rb\n", {"a\r", "\rb"}},
      {"a\n\n", {"a", ""}},
  };
  for (const auto& row : rows) EXPECT_EQ(split_lines(row.text), row.lines) << row.text;
}

}  // namespace
}  // namespace norva
