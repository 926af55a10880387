/*
 * Joins the mappings of the separate modules into one source map for the finished bundle. Each
 * module's recorded positions are looked up in its own line map and moved to their place in the
 * bundle, then the lines that received none are pointed at the glue source. A source's number is
 * its place in the bundle order, with the glue numbered after the last module.
 */
#include "bundle/source_map.h"

#include <algorithm>
#include <optional>

#include "codegen_js/source_map.h"

namespace norva::bundle {

std::string bundle_source_map(const ModuleGraph& graph, const std::vector<std::string>& order,
                              const std::vector<LineMap>& line_maps, std::string_view file_text, std::string_view file,
                              bool no_sources_content) {
  std::vector<std::string> sources;
  std::vector<std::optional<std::string>> contents;
  std::vector<BundleSegment> segments;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const BundleModule& m = graph.modules.at(order[i]);
    sources.push_back(m.display_path);
    contents.push_back(no_sources_content ? std::nullopt : std::optional<std::string>(m.source));
    const LineMap& map = line_maps[i];
    for (const Mapping& mapping : m.mappings) {
      const auto at = map.find(mapping.gen_line);
      if (at == map.end()) continue;  // a removed or made-up line, or inlined helpers
      // One more line: the marker line stands above the body.
      segments.push_back({at->second.line + 1, mapping.gen_col + at->second.shift, static_cast<std::uint32_t>(i),
                          mapping.src_line, mapping.src_col});
    }
  }
  const auto glue = static_cast<std::uint32_t>(sources.size());
  sources.emplace_back(kGlueSource);
  contents.push_back(no_sources_content ? std::nullopt : std::optional<std::string>(kGlueContent));

  const auto lines = static_cast<std::uint32_t>(std::count(file_text.begin(), file_text.end(), '\n'));
  std::vector<bool> covered(lines, false);
  for (const BundleSegment& s : segments) {
    // Text after the last line feed is not counted as a line, so a segment there has no slot in
    // the vector.
    if (s.gen_line < lines) covered[s.gen_line] = true;
  }
  for (std::uint32_t line = 0; line < lines; ++line) {
    if (!covered[line]) segments.push_back({line, 0, glue, 0, 0});
  }
  return bundle_source_map_json(file, sources, contents, {glue}, std::move(segments));
}

}  // namespace norva::bundle
