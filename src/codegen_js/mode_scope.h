#pragma once
// A scope guard for the emitter's mode flags (`in_target`,
// `no_bound_method`, `returns_elements`, `in_async_function`, `self_mode`,
// `qual_prefix`, ...).

#include <utility>

namespace norva {

// Holds one mode flag for a stretch of lowering: saves the value found on
// entry, optionally sets a new one, and puts the saved value back when the
// stretch ends, on every way out of it (early returns included), so no mode
// leaks into what is lowered next.
template <typename T>
class ModeScope {
 public:
  explicit ModeScope(T& flag) : flag_(flag), saved_(flag) {}
  ModeScope(T& flag, T value) : flag_(flag), saved_(flag) { flag = std::move(value); }
  ~ModeScope() { flag_ = std::move(saved_); }
  ModeScope(const ModeScope&) = delete;
  ModeScope& operator=(const ModeScope&) = delete;
  // The value the flag had on entry.
  const T& saved() const { return saved_; }

 private:
  T& flag_;
  T saved_;
};

}  // namespace norva
