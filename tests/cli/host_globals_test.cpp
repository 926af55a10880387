// A program may use any name for its own things, the host's global names
// included (`class Map` in a game, `Set` in a solver, `Object`, `JSON`,
// `console`): the run-time inlined into the module and the generated code
// keep reaching the host's own. The names checked are every host global
// that the whole inlined run-time mentions, found by scanning it, so a
// helper that starts using another one is covered without a list here.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "runtime/package_layout.h"
#include "support/norva_binary.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

class HostGlobalNames : public testing::TempTreeTest {
 protected:
  void SetUp() override {
    testing::TempTreeTest::SetUp();
    if (!search_path("node") || !search_path("python3")) GTEST_SKIP() << "node and python3 are needed";
  }
};

bool identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Identifiers of `text` not written after a `.` (property names).
std::set<std::string> free_identifiers(const std::string& text) {
  std::set<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    if (!identifier_char(text[i]) || (text[i] >= '0' && text[i] <= '9')) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && identifier_char(text[j])) ++j;
    if (i == 0 || text[i - 1] != '.') out.insert(text.substr(i, j - i));
    i = j;
  }
  return out;
}

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  for (char c : text + " ") {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return out;
}

TEST_F(HostGlobalNames, ProgramNamesNeverShadowWhatTheRunTimeReaches) {
  // The host's globals as a module sees them (a script file: `node -e`
  // would add its own module names).
  put("globals.mjs", "console.log(Object.getOwnPropertyNames(globalThis).join(' '));\n");
  const ProcessResult listed = testing::run_captured(*search_path("node"), {"globals.mjs"}, root_, {});
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  const Result<std::string> inline_text = read_file(NORVA_BINARY_DIR "/runtime/inline/whole_contract.js");
  ASSERT_TRUE(inline_text.ok());
  std::set<std::string> mentioned = free_identifiers(inline_text.value());
  // The generated code's own reaches.
  for (const char* name : {"Object", "Number", "Array", "Symbol", "Error", "RangeError", "Math"}) mentioned.insert(name);
  std::vector<std::string> names;
  for (const std::string& g : words(listed.out)) {
    // Python keywords cannot be names at all; Python's own builtin classes
    // of the same names are the run-time's.
    const bool python_name = g == "None" || g == "True" || g == "False" || g == "TypeError" || g == "SyntaxError" ||
                             g == "ReferenceError";
    if (mentioned.contains(g) && !python_name) names.push_back(g);
  }
  ASSERT_GE(names.size(), 20u);

  // Every such name bound at module level (as a class or a variable), as a
  // parameter and as a local, then a run over the helpers a program uses
  // most: printing numbers and containers, formatting, sorting, exceptions.
  std::string program;
  for (std::size_t i = 0; i < names.size(); ++i) {
    program += i % 2 == 0 ? "class " + names[i] + ":\n    tag = '" + names[i] + "'\n"
                          : names[i] + " = '" + names[i] + "'\n";
  }
  program += "\ndef uses(" + names[0] + ", " + names[1] + "=2):\n";
  for (std::size_t i = 2; i < names.size(); ++i) program += "    " + names[i] + " = " + std::to_string(i) + "\n";
  program += "    return " + names[1] + " + " + names[names.size() - 1] + "\n\n";
  program +=
      "print(uses(1), 1.5, 2 ** 70, -7 // 2, 7 % -3, 1 / 3, 0.1 + 0.2, int('12'), float('1e300') * 10)\n"
      "print({'a': [1, (2, 3)], 'b': {4}}, sorted([3, 1, 2], reverse=True), '%5.2f|%s' % (3.14159, None))\n"
      "print('{:>6}|{:x}'.format('ab', 255), f'{12345.678:,.1f}', repr('q\\n'), str(b'xy'), [1, 2] * 2)\n"
      "try:\n    {}['missing']\nexcept KeyError as e:\n    print('KeyError', e)\n"
      "try:\n    [][1]\nexcept IndexError as e:\n    print('IndexError', e)\n"
      "print(len({1: 2}), list(range(3)), dict(zip('ab', [1, 2])), max([1, 5, 2]), 'x'.join('abc'))\n";
  std::string tail = "print(";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) tail += ", ";
    tail += i % 2 == 0 ? names[i] + ".tag" : names[i];
  }
  program += tail + ")\n";
  put("names.nv", program);

  const ProcessResult python = testing::run_captured(*search_path("python3"), {"names.nv"}, root_, {});
  ASSERT_EQ(python.exit_code, 0) << python.err;
  const ProcessResult ran = testing::run_norva(root_, {"run", "names.nv"});
  EXPECT_EQ(ran.exit_code, 0) << ran.err.substr(0, 2000);
  EXPECT_EQ(ran.out, python.out);
  // The module compiled for import parses as well.
  const ProcessResult compiled = testing::run_norva(root_, {"compile", "names.nv", "--target", "js"});
  EXPECT_EQ(compiled.exit_code, 0) << compiled.err.substr(0, 2000);
  put("names.check.mjs", get("names.js"));
  const ProcessResult checked = testing::run_captured(*search_path("node"), {"--check", "names.check.mjs"}, root_, {});
  EXPECT_EQ(checked.exit_code, 0) << checked.err.substr(0, 2000);
}

TEST_F(HostGlobalNames, ProgramNamesNeverShadowTheRunTimesOwn) {
  // Every name the run-time's helper modules declare or export: a program
  // binding one at module level (or locally) keeps its own value, and the
  // helpers of the same names, inlined into its module or imported from
  // the package, keep working. Python's builtins among them (exception
  // classes, NotImplemented) are bound as locals only, since a program
  // binding them at module level changes what its own `except` means.
  put("builtins.py", "import builtins\nprint(' '.join(dir(builtins)))\n");
  const ProcessResult listed = testing::run_captured(*search_path("python3"), {"builtins.py"}, root_, {});
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  std::set<std::string> builtins;
  for (const std::string& b : words(listed.out)) builtins.insert(b);
  std::vector<std::string> module_names;
  std::vector<std::string> local_names;
  for (std::string_view name : RUNTIME_HELPER_NAMES) {
    if (name.find('$') != std::string_view::npos) continue;  // not a Python name
    (builtins.contains(std::string(name)) ? local_names : module_names).emplace_back(name);
  }
  ASSERT_GE(module_names.size(), 500u);
  ASSERT_GE(local_names.size(), 30u);

  std::string program;
  for (std::size_t i = 0; i < module_names.size(); ++i) {
    program += i % 3 == 0 ? "def " + module_names[i] + "():\n    return " + std::to_string(i) + "\n"
                          : module_names[i] + " = " + std::to_string(i) + "\n";
  }
  program += "\ndef uses(" + module_names[1] + ", " + module_names[2] + "=2):\n";
  for (std::size_t i = 0; i < local_names.size(); ++i) program += "    " + local_names[i] + " = " + std::to_string(i) + "\n";
  program += "    print(" + local_names[0] + ", " + local_names[local_names.size() - 1] + ", [x * 2 for x in range(3)])\n";
  program += "    return " + module_names[1] + " + " + module_names[2] + "\n\n";
  program +=
      "print(uses(1), 1.5, 2 ** 70, -7 // 2, 7 % -3, 1 / 3, 0.1 + 0.2, int('12'), 2.0 ** 0.5)\n"
      "print({'a': [1, (2, 3)], 'b': {4}}, sorted([3, 1, 2], reverse=True), '%5.2f|%s' % (3.14159, None))\n"
      "print('{:>6}|{:x}'.format('ab', 255), f'{12345.678:,.1f}', repr('q\\n'), str(b'xy'), [1, 2] * 2)\n"
      "try:\n    {}['missing']\nexcept KeyError as e:\n    print('KeyError', e)\n"
      "try:\n    2.0 ** 5000\nexcept OverflowError as e:\n    print('OverflowError', e)\n"
      "try:\n    len(5)\nexcept TypeError as e:\n    print('TypeError', e, type(e) is TypeError)\n"
      "print(len({1: 2}), list(range(3)), dict(zip('ab', [1, 2])), max([1, 5, 2]), 'x'.join('abc'))\n";
  std::string total = "print(sum([";
  for (std::size_t i = 0; i < module_names.size(); ++i) {
    if (i != 0) total += ", ";
    total += i % 3 == 0 ? module_names[i] + "()" : module_names[i];
  }
  program += total + "]))\n";
  put("helpers.nv", program);

  const ProcessResult python = testing::run_captured(*search_path("python3"), {"helpers.nv"}, root_, {});
  ASSERT_EQ(python.exit_code, 0) << python.err;
  const ProcessResult ran = testing::run_norva(root_, {"run", "helpers.nv"});
  EXPECT_EQ(ran.exit_code, 0) << ran.err.substr(0, 2000);
  EXPECT_EQ(ran.out, python.out);
  // The module compiled for import, which imports the helpers by these
  // names, parses as well.
  const ProcessResult compiled = testing::run_norva(root_, {"compile", "helpers.nv", "--target", "js"});
  EXPECT_EQ(compiled.exit_code, 0) << compiled.err.substr(0, 2000);
  put("helpers.check.mjs", get("helpers.js"));
  const ProcessResult checked = testing::run_captured(*search_path("node"), {"--check", "helpers.check.mjs"}, root_, {});
  EXPECT_EQ(checked.exit_code, 0) << checked.err.substr(0, 2000);
}

}  // namespace
}  // namespace norva
