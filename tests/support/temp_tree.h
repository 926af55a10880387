#pragma once

// A test fixture owning a fresh private directory: files are put, read and
// looked for by their path relative to it. Removed with everything in it
// when the test ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/fs.h"
#include "base/path.h"
#include "base/temp_dir.h"

namespace norva::testing {

class TempTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto d = TempDir::create();
    ASSERT_TRUE(d.ok());
    dir_ = std::make_unique<TempDir>(std::move(d.value()));
    // Canonical, so paths the code under test canonicalises compare equal.
    auto canonical = canonicalize(dir_->path());
    ASSERT_TRUE(canonical.ok());
    root_ = canonical.value();
  }
  std::string at(const std::string& rel) const { return root_ + "/" + rel; }
  // Writes the file, creating its missing parent directories.
  void put(const std::string& rel, const std::string& bytes) const {
    const std::string p = at(rel);
    if (auto parent = path::parent(p)) {
      ASSERT_TRUE(create_directories(*parent).ok());
    }
    ASSERT_TRUE(write_file(p, bytes).ok());
  }
  std::string get(const std::string& rel) const {
    auto r = read_file(at(rel));
    return r.ok() ? r.value() : "<absent>";
  }
  bool exists(const std::string& rel) const {
    auto k = inspect_path(at(rel));
    return k.ok() && k.value() != PathKind::Absent;
  }

  std::unique_ptr<TempDir> dir_;
  std::string root_;
};

}  // namespace norva::testing
