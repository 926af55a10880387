#pragma once

#include <string>

#include "base/result.h"

namespace norva {

// A private directory (mode 0700, random six-character suffix) that is
// removed with everything in it, links not followed, when the object goes
// away.
class TempDir {
 public:
  // Created inside `parent`, or in $TMPDIR (else /tmp) when `parent` is empty.
  static Result<TempDir> create(const std::string& parent = {}, const std::string& prefix = "norva-");

  TempDir(TempDir&& other) noexcept;
  TempDir& operator=(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::string& path() const { return path_; }

 private:
  explicit TempDir(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace norva
