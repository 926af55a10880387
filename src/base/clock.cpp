/*
 * Thin wrappers over the standard clocks: steady_clock counts from an arbitrary start, so only
 * differences between its readings mean anything, while system_clock follows calendar time and can
 * be adjusted.
 */
#include "base/clock.h"

#include <thread>

namespace norva {

std::uint64_t monotonic_ns() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::int64_t unix_seconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

void sleep_for(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace norva
