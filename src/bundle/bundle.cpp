#include "bundle/bundle.h"

#include <fmt/format.h>

#include "base/console.h"
#include "base/fs.h"
#include "base/path.h"
#include "bundle/assemble.h"
#include "bundle/graph.h"
#include "bundle/messages.h"
#include "bundle/minify.h"
#include "bundle/output.h"
#include "bundle/source_map.h"
#include "output/marker.h"
#include "output/names.h"
#include "output/write_plan.h"

namespace norva::bundle {

Status run_bundle(const BundleOptions& o, const driver::NoticeSink& sink) {
  const Result<FileInfo> entry_info = stat_path(o.entry);
  if (!entry_info.ok() || entry_info.value().kind == PathKind::Absent) {
    return make_error(msg::kEntryNotFound, path::display(o.entry));
  }
  if (o.minify && o.sourcemap) return Error(msg::kMinifyWithSourcemap);
  // The raw name is checked: its display form has its control characters
  // escaped already, and would always pass.
  if (Status s = check_name_characters(msg::kEntryNameWhat, o.entry); !s.ok()) return s.error();
  print_verbose(fmt::format(msg::kBundlingFrom, path::display(o.entry)), o.verbosity);
  const Result<std::string> entry = canonicalize(o.entry);
  if (!entry.ok()) {
    return make_error(msg::kCannotResolveEntry, path::display(o.entry), system_text(entry.error()));
  }
  const std::string output = o.output.value_or(bundle_output_path(o.entry));
  // "dist/" would otherwise be taken as the file "dist".
  if (!path::file_name(output) || output.ends_with('/')) return make_error(msg::kOutputNotAFile, path::display(output));

  Result<ModuleGraph> graph = discover_modules(entry.value(), o.sourcemap, sink);
  if (!graph.ok()) return graph.error();
  const std::map<std::string, std::string> wrapper_names = assign_wrapper_names(graph.value());
  Result<std::vector<std::string>> post_order = dependency_order(graph.value());
  if (!post_order.ok()) return post_order.error();
  const std::string& marker = out::marker_line();
  Result<AssembledBundle> assembled =
      assemble_bundle(graph.value(), post_order.value(), wrapper_names, path::display(o.entry), marker.size());
  if (!assembled.ok()) return assembled.error();

  // The marker line goes in front of the body, in the room kept for it;
  // it survives minifying, so a minified bundle can be replaced too.
  std::string text = o.minify ? minify_bundle(assembled.value().body) : std::move(assembled.value().body);
  text.insert(0, marker);

  const std::string map_path = output + ".map";
  std::string map;
  if (o.sourcemap) {
    // The comment names the map beside the bundle by its file name alone.
    text += fmt::format(msg::kMapComment, path::display(*path::file_name(map_path)));
    std::vector<std::string> order = post_order.value();
    order.push_back(graph.value().entry);
    map = bundle_source_map(graph.value(), order, assembled.value().line_maps, text,
                            path::display(*path::file_name(output)), o.no_sources_content);
  }

  // A file that begins with the bundle header is one of ours even without
  // the marker: that proof stands in for --force, which bundle lacks (so its
  // refusals do not advise it).
  const bool proof = bundle_proof(output);
  std::vector<PlannedOutput> outputs{{output, OutputKind::text()}};
  if (o.sourcemap) outputs.push_back(plan_sidecar(map_path, output));
  Result<OutputDir> out_dir = ensure_output_dir(output);
  if (!out_dir.ok()) return out_dir.error();
  Result<OutputPlan> plan =
      OutputPlan::preflight(outputs, proof, OutputPlan::ForceOption::NotOffered, out_dir.value());
  if (!plan.ok()) return plan.error();
  if (Result<bool> w = write_planned_output(plan.value(), output, text); !w.ok()) return w.error();
  // A map that cannot be written leaves the bundle, which is whole.
  if (o.sourcemap) {
    if (Result<bool> w = write_planned_output(plan.value(), map_path, map); !w.ok()) return w.error();
  }
  if (o.verbosity > 0) {
    print_success(o.sourcemap ? fmt::format(msg::kWrittenWithMap, path::display(output), text.size(),
                                            path::display(map_path))
                              : fmt::format(msg::kWritten, path::display(output), text.size()));
  }
  return {};
}

}  // namespace norva::bundle
