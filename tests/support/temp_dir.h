#pragma once
// A fresh directory for one test (removed with its contents afterwards),
// with helpers to lay out files in it, and a scoped change of the current
// directory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/fs.h"
#include "base/path.h"
#include "base/temp_dir.h"

namespace norva::testing {

class TempDir {
 public:
  TempDir() : dir_(make()) {
    Result<std::string> real = canonicalize(dir_.path());
    path_ = real.ok() ? real.value() : dir_.path();
  }

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view relative) const { return path::join(path_, relative); }

  // Writes `text` to `relative`, creating the folders above it.
  std::string write(std::string_view relative, std::string_view text) const {
    const std::string p = *this / relative;
    EXPECT_TRUE(create_directories(*path::parent(p)).ok());
    EXPECT_TRUE(write_file(p, text).ok()) << p;
    return p;
  }
  std::string mkdir(std::string_view relative) const {
    const std::string p = *this / relative;
    EXPECT_TRUE(create_directories(p).ok()) << p;
    return p;
  }

 private:
  static norva::TempDir make() {
    Result<norva::TempDir> dir = norva::TempDir::create({}, "norva-check-");
    if (!dir.ok()) throw std::runtime_error(dir.error().message());
    return std::move(dir).value();
  }
  norva::TempDir dir_;
  std::string path_;
};

// Changes the current directory for one scope.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir) {
    Result<std::string> cwd = current_directory();
    if (cwd.ok()) saved_ = cwd.value();
    EXPECT_EQ(::chdir(dir.c_str()), 0) << dir;
  }
  ~ScopedCwd() {
    if (saved_) (void)::chdir(saved_->c_str());
  }
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace norva::testing
