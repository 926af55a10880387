#pragma once

// The built `norva` binary, started the way a user starts it: in a folder
// of the test's choosing, its streams captured. NORVA_BIN names the binary
// under test; without it, the one in this build folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/process.h"
#include "base/temp_dir.h"

namespace norva::testing {

inline std::string norva_bin() {
  const char* bin = std::getenv("NORVA_BIN");
  return bin != nullptr ? bin : NORVA_BINARY_DIR "/norva";
}

using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs `program` in `cwd` with `env` applied. A program that could not be
// started, or was killed by a signal, fails the test; the result is still
// returned so the caller's own expectations report what was seen.
inline ProcessResult run_captured(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& cwd, EnvChanges env) {
  ProcessOptions options;
  options.capture = true;
  options.cwd = cwd;
  options.env = std::move(env);
  Result<ProcessResult> r = run_process(program, args, options);
  EXPECT_TRUE(r.ok()) << program << ": " << (r.ok() ? "" : r.error().message());
  if (!r.ok()) {
    ProcessResult failed;
    failed.exit_code = -1;
    return failed;
  }
  EXPECT_FALSE(r.value().signaled) << program << " killed by signal " << r.value().signal;
  return std::move(r).value();
}

// A private directory for this test process, removed when it ends: the
// home and cache folders of every norva it starts, so that no test reads or
// fills the compile cache of the user running the suite.
inline const std::string& test_home() {
  static const TempDir home = [] {
    Result<TempDir> made = TempDir::create({}, "norva-test-home-");
    if (!made.ok()) {
      ADD_FAILURE() << made.error().message();
      std::abort();
    }
    return std::move(made).value();
  }();
  return home.path();
}

// Runs norva with plain (uncoloured) status lines unless `env` says
// otherwise about NO_COLOR, with HOME, XDG_CACHE_HOME and NORVA_CACHE_DIR
// inside test_home() unless `env` names them, plus the rest of `env`.
inline ProcessResult run_norva(const std::string& cwd, const std::vector<std::string>& args, EnvChanges env = {}) {
  const auto named = [&](const char* name) {
    for (const auto& change : env) {
      if (change.first == name) return true;
    }
    return false;
  };
  if (!named("NO_COLOR")) env.emplace_back("NO_COLOR", "1");
  if (!named("HOME")) env.emplace_back("HOME", test_home());
  if (!named("XDG_CACHE_HOME")) env.emplace_back("XDG_CACHE_HOME", test_home() + "/.cache");
  if (!named("NORVA_CACHE_DIR")) env.emplace_back("NORVA_CACHE_DIR", test_home() + "/norva-cache");
  return run_captured(norva_bin(), args, cwd, std::move(env));
}

}  // namespace norva::testing
