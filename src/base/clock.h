#pragma once

#include <chrono>
#include <cstdint>

namespace norva {

// Nanoseconds on a clock that never goes backwards (for timing reports).
std::uint64_t monotonic_ns();

// Seconds since 1970-01-01 UTC on the system clock.
std::int64_t unix_seconds();

void sleep_for(std::chrono::milliseconds duration);

}  // namespace norva
