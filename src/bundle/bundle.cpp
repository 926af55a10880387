#include "bundle/bundle.h"

#include <fmt/format.h>

#include "base/console.h"
#include "base/fs.h"
#include "base/path.h"
#include "bundle/assemble.h"
#include "bundle/graph.h"
#include "bundle/messages.h"
#include "bundle/output.h"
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
  if (o.minify) return make_error(msg::kFlagNotBuilt, "--minify");
  if (o.sourcemap) return make_error(msg::kFlagNotBuilt, "--sourcemap");
  if (Status s = check_name_characters(msg::kEntryNameWhat, path::display(o.entry)); !s.ok()) return s.error();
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
  Result<AssembledBundle> assembled =
      assemble_bundle(graph.value(), post_order.value(), wrapper_names, path::display(o.entry));
  if (!assembled.ok()) return assembled.error();

  std::string text = out::marker_line();
  text += assembled.value().body;

  // A file that begins with the bundle header is one of ours even without
  // the marker: that proof stands in for --force, which bundle lacks.
  const bool proof = bundle_proof(output);
  Result<OutputPlan> plan = OutputPlan::preflight({{output, OutputKind::text()}}, proof);
  if (!plan.ok()) return plan.error();
  if (Status s = ensure_output_dir(output); !s.ok()) return s.error();
  if (Result<bool> w = write_planned_output(plan.value(), output, text); !w.ok()) return w.error();
  if (o.verbosity > 0) print_success(fmt::format(msg::kWritten, path::display(output), text.size()));
  return {};
}

}  // namespace norva::bundle
