#pragma once

// Source Map v3 text of one generated module.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codegen_js/emitter.h"

namespace norva {

// One line of compact JSON: file, mappings, names, sourceRoot, sources,
// sourcesContent (only with contents), version. Mappings are sorted by
// their shifted generated position; equal positions keep recording order.
std::string source_map_json(const SourceMapBuilder& map);

// Appends the Base64 VLQ form of `value`.
void append_vlq(std::string& out, std::int64_t value);

// The identifier that starts at (line, column) of `text` (column in UTF-16
// units), unless it is a keyword of either language; nothing otherwise.
std::optional<std::string> identifier_at(std::string_view text, std::uint32_t line, std::uint32_t column);

// One segment of a bundle's map: a position of the bundle file (0-based
// line, column) and the position of source number `source` it stands for.
struct BundleSegment {
  std::uint32_t gen_line = 0;
  std::uint32_t gen_col = 0;
  std::uint32_t source = 0;
  std::uint32_t src_line = 0;
  std::uint32_t src_col = 0;
  friend bool operator==(const BundleSegment&, const BundleSegment&) = default;
};

// The Source Map v3 JSON of a bundle of several sources. Segments come in
// any order; they are sorted by generated position and source (stable).
// `contents` is parallel to `sources` (null where absent); the ignore list
// is written under both "ignoreList" and "x_google_ignoreList".
std::string bundle_source_map_json(std::string_view file, const std::vector<std::string>& sources,
                                   const std::vector<std::optional<std::string>>& contents,
                                   const std::vector<std::uint32_t>& ignore_list,
                                   std::vector<BundleSegment> segments);

}  // namespace norva
