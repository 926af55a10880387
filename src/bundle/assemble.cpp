/*
 * Lays out a bundle as one text: header, hoisted imports, one wrapper function per module, then
 * the entry's code. assemble_bundle() first rewrites the modules in dependency order, gathering
 * their external imports and export names on the way, and then writes the lines through Body. Body
 * counts lines as it goes, and those counts become the line maps that bundle_source_map() later
 * receives.
 */
#include "bundle/assemble.h"

#include <fmt/format.h>

namespace norva::bundle {

namespace {

class Body {
 public:
  void reserve(std::size_t bytes) { text_.reserve(bytes); }
  // Counts one line per call, so text must hold no line feed of its own, or later line numbers
  // would be too small.
  void push(std::string_view text) {
    text_ += text;
    text_ += '\n';
    ++line_;
  }
  void push_indented(std::string_view text) {
    text_ += "  ";
    push(text);
  }
  // Zero-based number of the line that the next push will write.
  std::uint32_t line() const { return line_; }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
  std::uint32_t line_ = 0;
};

}  // namespace

// Getters read the local binding at each access, so an importer sees its current value. For
// exported "a" and local "b" the text is "get a() { return b; }".
std::vector<std::string> export_getters(const std::vector<ExportBinding>& exports) {
  std::vector<std::string> out;
  out.reserve(exports.size());
  for (const ExportBinding& b : exports) out.push_back(fmt::format("get {}() {{ return {}; }}", b.exported, b.local));
  return out;
}

// post_order holds the modules without the entry, dependencies first. Each key must be in
// graph.modules and wrapper_names, since at() throws otherwise.
Result<AssembledBundle> assemble_bundle(const ModuleGraph& graph, const std::vector<std::string>& post_order,
                                        const std::map<std::string, std::string>& wrapper_names,
                                        std::string_view entry_as_typed, std::size_t spare) {
  AssembledBundle out;
  ExternalImports externals;
  // Every module is rewritten before the layout starts: the imports hoisted
  // from all of them stand at the top of the bundle.
  std::vector<RewrittenModule> rewritten;
  rewritten.reserve(post_order.size() + 1);
  auto rewrite = [&](const std::string& key, bool is_entry) -> Status {
    const BundleModule& m = graph.modules.at(key);
    Result<RewrittenModule> r = rewrite_module({.code = m.code,
                                                .dir = m.dir,
                                                .specifiers = &m.specifiers,
                                                .wrapper_names = &wrapper_names,
                                                .export_sets = &out.export_sets,
                                                .is_entry = is_entry,
                                                .display_path = m.display_path},
                                               externals);
    if (!r.ok()) return r.error();
    if (!is_entry) {
      // Recorded even when the module exports nothing. Later rewrites get a pointer to
      // export_sets, so a module's names must be in place before its importers are rewritten.
      std::set<std::string>& names = out.export_sets[key];
      for (const ExportBinding& b : r.value().exports) names.insert(b.exported);
    }
    rewritten.push_back(std::move(r).value());
    return {};
  };
  for (const std::string& key : post_order) {
    if (Status s = rewrite(key, false); !s.ok()) return s.error();
  }
  // The entry goes last, so rewritten[i] matches post_order[i] and rewritten.back() is the entry.
  if (Status s = rewrite(graph.entry, true); !s.ok()) return s.error();

  // One allocation for the whole body: a bundle of hundreds of modules is
  // large, and growing it step by step would copy it again and again.
  std::size_t estimate = spare + 1024;
  for (std::size_t i = 0; i < rewritten.size(); ++i) {
    const RewrittenModule& r = rewritten[i];
    // Three bytes a line cover the two-space indent and the line feed; 256 is room for the lines
    // around the module.
    estimate += r.text_size + 3 * r.lines.size() + 256;
    // A getter adds 19 fixed characters and a two-character separator to its names, which fits in
    // 32.
    for (const ExportBinding& b : r.exports) estimate += 32 + b.exported.size() + b.local.size();
  }
  Body body;
  body.reserve(estimate);
  body.push(BUNDLE_HEADER);
  body.push(fmt::format("// Entry: {}", entry_as_typed));
  for (const std::string& line : externals.hoisted_lines()) body.push(line);
  body.push("");
  for (std::size_t i = 0; i < post_order.size(); ++i) {
    const BundleModule& m = graph.modules.at(post_order[i]);
    const RewrittenModule& r = rewritten[i];
    LineMap map;
    body.push(fmt::format("// --- Module: {} ---", m.display_path));
    body.push(fmt::format("const {} = (() => {{", wrapper_names.at(post_order[i])));
    for (const BundleLine& line : r.lines) {
      // Taken before the push, while line() still names this line. Column 2 allows for the indent;
      // the entry's lines below have none and use 0.
      if (line.origin) map.emplace(*line.origin, LineTarget{body.line(), 2});
      body.push_indented(line.text);
    }
    body.push(fmt::format("  return {{ {} }};", fmt::join(export_getters(r.exports), ", ")));
    body.push("})();");
    body.push("");
    out.line_maps.push_back(std::move(map));
  }
  body.push("// --- Entry ---");
  LineMap entry_map;
  for (const BundleLine& line : rewritten.back().lines) {
    if (line.origin) entry_map.emplace(*line.origin, LineTarget{body.line(), 0});
    body.push(line.text);
  }
  // The entry's map comes last, the same order in which run_bundle() lists the modules for the
  // source map.
  out.line_maps.push_back(std::move(entry_map));
  out.body = body.take();
  return out;
}

}  // namespace norva::bundle
