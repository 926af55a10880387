/*
 * Looks up an embedded package file by scanning for its exact path.
 */
#include "runtime/package_files.h"

namespace norva {

std::string_view runtime_package_text(std::string_view path) {
  for (const auto& file : RUNTIME_PACKAGE_FILES)
    if (file.path == path) return file.bytes;
  return {};
}

}  // namespace norva
