#pragma once

// Golden files of the JavaScript emitter: each <dir>/<case>.nv is lowered as
// a module and its text compared with <case>.js. With NORVA_UPDATE_GOLDEN=1
// in the environment the expected files are rewritten instead (review the
// result with `git diff`). Every expected text must also be accepted by
// `node --check` as an ES module: the emitter promises well-formed output
// even where it records a compile error.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "base/temp_dir.h"
#include "codegen_js/emitter.h"
#include "codegen_js/lowering.h"
#include "parser/parser.h"

namespace norva::testing {

// A module as lowered, with what the emitter reported on the side.
struct LoweredModule {
  bool parsed = false;
  std::string output;                 // the module body, or the parse errors
  std::vector<std::string> errors;    // compile errors, in order
  const Emitter* emitter = nullptr;   // valid only inside the callback
};

// Parses and lowers `source` with a fresh import-mode emitter and hands the
// result to `render`, which turns it into the golden text.
inline std::string lower_for_golden(const std::string& source,
                                    const std::function<std::string(const LoweredModule&)>& render) {
  ParseResult parsed = parse(source);
  if (!parsed.ok()) return "// parse errors:\n// " + debug_string(parsed.errors()) + "\n";
  Emitter e;
  LoweredModule lowered;
  lowered.parsed = true;
  e.error_sink = [&lowered](std::string_view message) { lowered.errors.emplace_back(message); };
  js::emit_module(e, parsed.value().body);
  lowered.output = e.output;
  lowered.emitter = &e;
  return render(lowered);
}

// The case names (file names without ".nv") of a golden folder, sorted.
inline std::vector<std::string> golden_case_names(const std::string& dir) {
  std::vector<std::string> cases;
  auto listing = list_directory(dir);
  if (!listing) return cases;
  for (const DirEntry& entry : listing.value()) {
    if (entry.kind == PathKind::Regular && entry.name.size() > 3 && entry.name.ends_with(".nv")) {
      cases.push_back(entry.name.substr(0, entry.name.size() - 3));
    }
  }
  return cases;
}

inline std::string read_golden_text(const std::string& path) {
  auto text = read_file(path);
  return text ? text.value() : std::string();
}

// Compares every case of `dir` (lowered through `lower`) with its expected
// text, or rewrites the expected texts under NORVA_UPDATE_GOLDEN=1.
inline void expect_golden_folder(const std::string& dir, const std::function<std::string(const std::string&)>& lower) {
  const std::vector<std::string> cases = golden_case_names(dir);
  ASSERT_FALSE(cases.empty()) << "no cases in " << dir;
  const char* update = std::getenv("NORVA_UPDATE_GOLDEN");
  const bool updating = update != nullptr && std::string(update) == "1";
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    const std::string actual = lower(read_golden_text(dir + "/" + name + ".nv"));
    const std::string expected_path = dir + "/" + name + ".js";
    if (updating) {
      ASSERT_TRUE(write_file(expected_path, actual).ok()) << "cannot write " << expected_path;
      continue;
    }
    EXPECT_EQ(read_golden_text(expected_path), actual) << "golden file " << expected_path;
  }
}

// Runs `node --check` on every expected text of `dir` as an ES module.
inline void expect_golden_folder_valid_modules(const std::string& dir) {
  const auto node = search_path("node");
  if (!node) GTEST_SKIP() << "node is not installed";
  auto temp = TempDir::create();
  ASSERT_TRUE(temp.ok());
  const std::vector<std::string> cases = golden_case_names(dir);
  ASSERT_FALSE(cases.empty()) << "no cases in " << dir;
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    const std::string path = temp.value().path() + "/" + name + ".mjs";
    ASSERT_TRUE(write_file(path, read_golden_text(dir + "/" + name + ".js")).ok());
    auto result = run_process(*node, {"--check", path}, ProcessOptions{.capture = true});
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.value().success()) << name << ".js: " << result.value().err;
  }
}

}  // namespace norva::testing
