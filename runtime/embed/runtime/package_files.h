#pragma once
// The norva-runtime package as the tool carries it: its files, byte for
// byte, in the order `run` writes them (package.json, README.md, the
// modules, then their source maps in the same order). The bytes, the count
// and the standard-library module list are generated at build time from
// runtime/ (see runtime/AUTHORING.md).

#include <cstddef>
#include <string_view>

#include "runtime/package_layout.h"

namespace norva {

struct RuntimePackageFile {
  std::string_view path;   // relative to the package root, "/"-separated: "src/runtime.js"
  std::string_view bytes;  // the file's exact contents
};

extern const RuntimePackageFile RUNTIME_PACKAGE_FILES[RUNTIME_PACKAGE_FILE_COUNT];

// The package's content hash, computed when it was packed: 16 lower-case
// hexadecimal digits of FNV-1a (64 bits) over each file's path length,
// path, byte count and bytes ("<n>:<path>:<n>:<bytes>"), in the order above.
extern const std::string_view RUNTIME_PACKAGE_HASH;

// The contents of the package file at `path` ("src/operators.js"), or an
// empty view when the package has no such file.
std::string_view runtime_package_text(std::string_view path);

}  // namespace norva
