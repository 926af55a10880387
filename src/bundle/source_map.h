#pragma once
// The bundle's source map: every position the back end recorded for a
// module, moved to where that line landed in the bundle; every other line
// (header, wrappers, getters, import bindings, inlined run-time helpers,
// the marker line, the map comment) mapped to one ignore-listed source,
// the bundle glue, so a debugger steps through the program's own code.

#include <string>
#include <string_view>
#include <vector>

#include "bundle/assemble.h"
#include "bundle/graph.h"

namespace norva::bundle {

inline constexpr std::string_view kGlueSource = "norva:bundle-glue";
inline constexpr std::string_view kGlueContent =
    "// Norvaforge bundle glue + inlined norva-runtime helpers (ignore-listed)\n";

// `order` is the bundle order (the wrapped modules, then the entry),
// index-aligned with `line_maps`; `file_text` is the whole file as written
// (marker line first, map comment last); `file` is the map's "file".
std::string bundle_source_map(const ModuleGraph& graph, const std::vector<std::string>& order,
                              const std::vector<LineMap>& line_maps, std::string_view file_text, std::string_view file,
                              bool no_sources_content);

}  // namespace norva::bundle
