#pragma once

// Source Map v3 text of one generated module.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace norva
