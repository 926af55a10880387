#pragma once
// Where a bundle goes and whether the file already there may be replaced.

#include <string>
#include <string_view>

namespace norva::bundle {

// "<entry stem>.bundle.js", in the current directory whatever the entry's.
std::string bundle_output_path(std::string_view entry);

// The first 52 bytes are the bundle header (no white space skipped).
bool starts_with_bundle_header(std::string_view text);

// True when the file now at `path` is a regular file, valid UTF-8 as a
// whole, and begins with the bundle header. Links are not followed and a
// FIFO is never waited on: anything but a regular file gives no proof.
bool bundle_proof(const std::string& path);

}  // namespace norva::bundle
