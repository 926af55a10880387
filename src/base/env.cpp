/*
 * Copies values out of getenv, so a result survives later environment changes; a variable set to
 * nothing gives an empty string, not nullopt.
 */
#include "base/env.h"

#include <cstdlib>

#include "base/utf8.h"

namespace norva {

std::optional<std::string> env_bytes(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> env_text(const char* name) {
  auto value = env_bytes(name);
  if (value && !is_valid_utf8(*value)) return std::nullopt;
  return value;
}

}  // namespace norva
