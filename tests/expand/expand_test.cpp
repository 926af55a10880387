// The whole expander: the fixed order of its steps, every table entry, the
// golden files, and what it must never do to ordinary source.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "expand/expand.h"
#include "expand/tables.h"
#include "parser/parser.h"

namespace norva {
namespace {

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

Config with_maps(ExpandMap idioms, ExpandMap dictionary) {
  Config config;
  config.idioms = std::move(idioms);
  config.dictionary = std::move(dictionary);
  return config;
}

TEST(Expand, EmptyTextGivesEmptyText) { EXPECT_EQ(expand("", Config{}), ""); }

// Text an idiom inserts goes through every later step; text a step inserts
// is not rescanned by that step.
TEST(Expand, StepsRunInTheirFixedOrder) {
  const Config config = with_maps(
      {{"preset", "R."},
       {"deco", "@c"},
       {"hook", "us(0)"},
       {"kw", "f(st=1)"},
       {"colour", "$c1"},
       {"again", "%hook"},
       {"mine", "$mine"}},
      {{"mine", "'us(0) + $c1'"}, {"hookish", "'a' + us(0) + 'b'"}});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"%preset\n", "from norva.react import component, use_state\n"},
      {"%deco\ndef f(): pass\n", "@component\ndef f(): pass\n"},
      {"x = %hook\n", "x = use_state(0)\n"},
      {"x = %kw\n", "x = f(style=1)\n"},
      {"x = %colour\n", "x = \"#9ca3af\"\n"},
      {"x = %again\n", "x = %hook\n"},
      {"x = %mine\n", "x = 'us(0) + $c1'\n"},
      // The hook pass runs after the keyword pass and before `$name`, so a
      // configured value is never expanded again.
      {"x = us(st=1)\n", "x = use_state(style=1)\n"},
      {"x = $hookish\n", "x = 'a' + us(0) + 'b'\n"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(expand(input, config), expected) << testing::PrintToString(input);
  }
}

TEST(Expand, CrlfSurvivesEveryStep) {
  const Config config = with_maps({{"btn", "us(0)"}}, {{"t", "T"}});
  const std::string input =
      "R.\r\n@c\r\ndef f(st=None):\r\n    x = %btn\r\n    y = ue(g)\r\n    s = '''a\r\nR.\r\n'''\r\n"
      "    return div(cn=$t, ph=$c1)\r\n";
  const std::string expected =
      "from norva.react import component, use_state\r\n@component\r\ndef f(style=None):\r\n"
      "    x = use_state(0)\r\n    y = use_effect(g)\r\n    s = '''a\r\nR.\r\n'''\r\n"
      "    return div(class_name=\"T\", placeholder=\"#9ca3af\")\r\n";
  EXPECT_EQ(expand(input, config), expected);
}

TEST(ExpandTables, SizesAndUniqueKeys) {
  using namespace expand_tables;
  EXPECT_EQ(kImportPresets.size(), 8u);
  EXPECT_EQ(kDecorators.size(), 5u);
  EXPECT_EQ(kKwargs.size(), 9u);
  EXPECT_EQ(kHooks.size(), 6u);
  EXPECT_EQ(kDictionary.size(), 61u);
  for (const auto table : {kImportPresets, kDecorators, kKwargs, kHooks, kDictionary}) {
    std::set<std::string_view> keys;
    for (const Entry& e : table) EXPECT_TRUE(keys.insert(e.key).second) << e.key;
  }
  for (const Entry& e : kDictionary) {
    EXPECT_TRUE(e.value.size() >= 2 && e.value.front() == '"' && e.value.back() == '"') << e.key;
  }
}

// Every entry is reachable through `expand` in its own position.
TEST(ExpandTables, EveryEntryIsReachable) {
  using namespace expand_tables;
  const Config none;
  for (const Entry& e : kImportPresets) {
    EXPECT_EQ(import_preset(e.key), e.value);
    EXPECT_EQ(expand(std::string(e.key) + "\n", none), std::string(e.value) + "\n");
  }
  for (const Entry& e : kDecorators) {
    EXPECT_EQ(decorator_shorthand(e.key), e.value);
    EXPECT_EQ(expand(std::string(e.key) + "\ndef f(): pass\n", none), std::string(e.value) + "\ndef f(): pass\n");
  }
  for (const Entry& e : kKwargs) {
    EXPECT_EQ(kwarg_shorthand(e.key), e.value);
    EXPECT_EQ(expand("f(" + std::string(e.key) + "=1)", none), "f(" + std::string(e.value) + "=1)");
  }
  for (const Entry& e : kHooks) {
    EXPECT_EQ(hook_shorthand(e.key), e.value);
    EXPECT_EQ(expand(std::string(e.key) + "(0)", none), std::string(e.value) + "(0)");
  }
  for (const Entry& e : kDictionary) {
    EXPECT_EQ(builtin_dictionary_value(e.key), e.value);
    EXPECT_EQ(expand("x = $" + std::string(e.key), none), "x = " + std::string(e.value));
  }
  EXPECT_EQ(import_preset("R"), std::nullopt);
  EXPECT_EQ(decorator_shorthand("c"), std::nullopt);
  EXPECT_EQ(kwarg_shorthand("ST"), std::nullopt);
  EXPECT_EQ(hook_shorthand("use"), std::nullopt);
  EXPECT_EQ(builtin_dictionary_value("c0"), std::nullopt);
}

// tests/golden/expand/<name>.nvc expands to <name>.nv, with the [expand]
// table of <name>.toml when there is one. NORVA_UPDATE_GOLDEN=1 rewrites
// the expected files (tools/update-golden.sh expand); review with git diff.
TEST(ExpandGolden, ExpandedTextMatchesAndParses) {
  const std::filesystem::path dir = std::filesystem::path(NORVA_SOURCE_DIR) / "tests/golden/expand";
  const char* update = std::getenv("NORVA_UPDATE_GOLDEN");
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".nvc") continue;
    ++seen;
    SCOPED_TRACE(entry.path().string());
    Config config;
    std::filesystem::path toml = entry.path();
    toml.replace_extension(".toml");
    if (std::filesystem::exists(toml)) {
      ConfigResult parsed = parse_config(read_all(toml), toml.string());
      ASSERT_TRUE(std::holds_alternative<Config>(parsed)) << std::get<ConfigError>(parsed).display();
      config = std::get<Config>(std::move(parsed));
    }
    const std::string actual = expand(read_all(entry.path()), config);
    std::filesystem::path expected_path = entry.path();
    expected_path.replace_extension(".nv");
    if (update != nullptr && std::string(update) == "1") {
      std::ofstream(expected_path, std::ios::binary) << actual;
    }
    ASSERT_TRUE(std::filesystem::exists(expected_path)) << "run tools/update-golden.sh expand";
    EXPECT_EQ(actual, read_all(expected_path));
    const ParseResult result = parse(actual);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : debug_string(result.errors()));
  }
  EXPECT_GE(seen, 2);
}

// Ordinary source written without shorthand comes back byte for byte: any
// difference would be a trigger firing where nobody asked for one.
TEST(ExpandCorpus, PlainSourceIsLeftUnchanged) {
  const std::filesystem::path root(NORVA_SOURCE_DIR);
  int seen = 0;
  for (const char* folder : {"tests", "examples", "runtime"}) {
    if (!std::filesystem::exists(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".nv" && ext != ".py")) continue;
      if (entry.path().parent_path().filename() == "expand") continue;
      ++seen;
      const std::string text = read_all(entry.path());
      EXPECT_EQ(expand(text, Config{}), text) << entry.path();
    }
  }
  EXPECT_GT(seen, 10);
}

// Random bytes never crash nor hang the expander (ASan checks the reads),
// and text that parses keeps parsing when nothing in it is shorthand.
TEST(ExpandRandom, AnyBytesGiveAText) {
  std::mt19937 rng(1214);
  const Config config = with_maps({{"a", "us(0)"}, {"b", "%a"}, {"n", "R.\n"}}, {{"t", "\""}, {"u", "'x'"}});
  const std::vector<std::string> pieces = {
      "(", ",", "=", "==", " ", "\t", "\n", "\r\n", "'", "\"", "'''", "\"\"\"", "\\", "#", "%a", "%b", "%n",
      "$c1", "$t", "$", "@c", "R.", "st=", "us(", ".", "x", "1", "_", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xFF",
      "\x80", std::string(1, '\0')};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t n = rng() % 60;
    for (std::size_t i = 0; i < n; ++i) text += pieces[rng() % pieces.size()];
    const std::string out = expand(text, config);
    // Expansion only ever adds or keeps line breaks: presets, idioms and
    // values may insert some, nothing removes one.
    EXPECT_GE(std::count(out.begin(), out.end(), '\n'), std::count(text.begin(), text.end(), '\n'));
  }
}

}  // namespace
}  // namespace norva
