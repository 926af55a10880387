// The lowerings of a compilation unit: the JavaScript module in import or
// inline mode, and the `.d.ts` declarations.

#include <fmt/format.h>

#include "base/clock.h"
#include "base/fs.h"
#include "base/path.h"
#include "codegen_dts/declarations.h"
#include "codegen_js/entry_points.h"
#include "codegen_js/source_map.h"
#include "diagnostics/diagnostic.h"
#include "driver/messages.h"
#include "driver/unit.h"
#include "modules/resolve.h"
#include "modules/star_imports.h"

namespace norva::driver {
namespace {

// What the back end's entry points give back, gathered in one shape.
struct Lowered {
  JsModule module;
  std::vector<std::string> compile_errors;
};

// A source map takes precedence when the request sets both source_map and raw_mappings. The
// raw-mappings branch takes no inline_stdlib, so that flag has no effect there.
Lowered lower_inline(const Block& statements, const JsRequest& request, std::string_view source,
                     const std::string& display_name, const EmitSinks& sinks) {
  Lowered out;
  if (request.source_map) {
    const std::string& named = request.map_source.empty() ? display_name : request.map_source;
    InlineModuleWithMap m =
        generate_with_source_map(statements, source, named, request.map_file, sinks, request.inline_stdlib);
    out.module.code = std::move(m.code);
    out.module.source_map = std::move(m.source_map);
    out.compile_errors = std::move(m.compile_errors);
  } else if (request.raw_mappings) {
    InlineModuleWithMappings m = generate_with_mappings(statements, source, display_name, sinks);
    out.module.code = std::move(m.code);
    out.module.mappings = std::move(m.mappings);
    out.compile_errors = std::move(m.compile_errors);
  } else {
    InlineModule m = generate(statements, sinks, request.inline_stdlib);
    out.module.code = std::move(m.code);
    out.compile_errors = std::move(m.compile_errors);
  }
  return out;
}

// Tests the request in the same order as lower_inline. Only the last branch, without map or
// mappings, fills spilled, cert_sites and the two lengths; after the other two they keep their
// defaults, so a caller that needs them must ask for neither a map nor mappings.
Lowered lower_import(const Block& statements, const JsRequest& request, const EmitOptions& options,
                     std::string_view source, const std::string& display_name) {
  Lowered out;
  if (request.source_map) {
    const std::string& named = request.map_source.empty() ? display_name : request.map_source;
    ModuleWithMap m = generate_with_options_and_map(statements, source, named, request.map_file, options,
                                                    request.omit_sources_content);
    out.module.code = std::move(m.code);
    out.module.source_map = std::move(m.source_map);
    out.compile_errors = std::move(m.compile_errors);
  } else if (request.raw_mappings) {
    ModuleWithMappings m = generate_with_options_and_mappings(statements, source, options);
    out.module.code = std::move(m.code);
    out.module.mappings = std::move(m.mappings);
    out.compile_errors = std::move(m.compile_errors);
  } else {
    GenerateReport r = generate_with_report(statements, options);
    out.module.code = std::move(r.code);
    out.module.spilled = std::move(r.spilled);
    out.module.cert_sites = std::move(r.cert_sites);
    out.module.prologue_len = r.prologue_len;
    out.module.directive_len = r.directive_len;
    out.compile_errors = std::move(r.compile_errors);
  }
  return out;
}

}  // namespace

std::string Unit::source_map_json(JsModule& module, const MapNames& names) const {
  SourceMapBuilder map =
      SourceMapBuilder::create(names.map_source.empty() ? display_name_ : names.map_source, names.map_file);
  // The mappings are moved out and the vector reset to empty, so a second call for the same module
  // would build a map without mappings. The module's code is only read and stays in place.
  map.mappings = std::move(module.mappings);
  module.mappings = {};
  if (!names.omit_sources_content) map.sources_content = std::string_view(source());
  map.generated_text = std::string_view(module.code);
  map.leading_lines = names.leading_lines;
  return norva::source_map_json(map);
}

std::optional<JsModule> Unit::lower_js(const JsRequest& request) {
  if (!run_to(Phase::StarImports)) return std::nullopt;
  // A lowering asked for its reports alone, of a module none of whose
  // constructs can make one, would find nothing: check skips it.
  if (request.emit.errors_only && !request.inline_runtime) {
    const std::uint64_t started = monotonic_ns();
    if (!lowering_may_report(module_)) {
      // Recorded although nothing is generated, so that ran(Phase::Lower) holds and the time of
      // the check itself is counted.
      record(Phase::Lower, started);
      return JsModule{};
    }
  }
  EmitSinks sinks;
  std::size_t errors_met = 0;
  // Counts every located error but renders only the first kShownReports of them. The counter is
  // captured by reference because it is read again after the lowering, to say how many were held
  // back.
  sinks.located_error = [this, &errors_met](std::string_view message, std::uint64_t start, std::uint64_t end) {
    if (++errors_met > msg::kShownReports) return;
    Diagnostic d;
    d.message = std::string(message);
    d.start = start;
    d.end = end;
    d.severity = Severity::Error;
    note(Phase::Lower, Severity::Error, render_diagnostic(source(), display_name_, d, diagnostic_colour()));
  };
  sinks.warning = [this](std::string_view text) { note(Phase::Lower, Severity::Warning, std::string(text)); };
  sinks.located_warning = [this](std::string_view message, std::uint64_t start, std::uint64_t end) {
    Diagnostic d;
    d.message = std::string(message);
    d.start = start;
    d.end = end;
    d.severity = Severity::Warning;
    note(Phase::Lower, Severity::Warning, render_diagnostic(source(), display_name_, d, diagnostic_colour()));
  };

  const std::uint64_t started = monotonic_ns();
  // Must be a named object: a temporary would end with this statement, while this one lasts until
  // the method returns and so spans whichever lowering runs below.
  const WalrusFreeScope walrus_free(no_walrus_);
  Lowered lowered;
  if (request.inline_runtime) {
    lowered = lower_inline(module_, request, source(), display_name_, sinks);
  } else {
    // Works on a copy, since the request is const. Each lookup below is filled in only where the
    // caller left it empty, so a caller's own choice wins. The pointer to npm_overrides_ stays
    // valid during the lowering because the map is a member of the unit.
    EmitOptions options = request.emit;
    if (options.module_overrides == nullptr) options.module_overrides = &npm_overrides_;
    if (!options.relative_is_package) {
      // A relative import names a package when the lookup order on disk
      // settles on its __init__ file.
      const std::string directory = path::directory_of(options_.file);
      // The folder is captured by value because the local string ends with this block, before
      // lower_import calls the function.
      options.relative_is_package = [directory](std::uint32_t level, std::string_view module) {
        const std::optional<std::string> found = find_module_file(directory, level, module);
        if (!found) return false;
        const std::optional<std::string> name = path::file_name(*found);
        // Judged by the file that the lookup picks: pkg/__init__.nv makes the import a package,
        // pkg.nv does not, and a module that is not found counts as no package.
        return name == "__init__.nv" || name == "__init__.py";
      };
    }
    if (!options.local_module_level) {
      const std::string directory = path::directory_of(options_.file);
      options.local_module_level = [directory](std::string_view module) {
        return local_module_level(directory, module);
      };
    }
    if (!options.local_submodule) {
      const std::string directory = path::directory_of(options_.file);
      options.local_submodule = [directory](std::uint32_t level, std::string_view module, std::string_view name) {
        // Going up needs the real folder, as the lookup of the package did.
        const auto base = canonicalize(directory.empty() ? std::string(".") : directory);
        if (!base.ok()) return false;
        const std::string dotted = std::string(module) + "." + std::string(name);
        // A name that the module binds itself wins over a file of the same name. For module "pkg"
        // and name "util", the answer is true only when pkg does not bind util and a file for
        // "pkg.util" is found.
        return !module_binds_name(base.value(), level, module, std::string(name)) &&
               find_module_file(base.value(), level, dotted).has_value();
      };
    }
    // Set without a condition, unlike the lookups above: sinks that came with the request's emit
    // options are replaced, so reports go through this unit's notices and the error count stays
    // right.
    options.sinks = sinks;
    lowered = lower_import(module_, request, options, source(), display_name_);
  }
  // Recorded before the failure checks, so a lowering that ends in errors still shows its time.
  record(Phase::Lower, started);
  // With 53 located errors, 50 were rendered as they were met and this line reports the other 3.
  if (errors_met > msg::kShownReports) {
    note(Phase::Lower, Severity::Error, fmt::format(msg::kMoreCompileErrors, errors_met - msg::kShownReports));
  }

  // The guard replaced the too-deep expression by a throwing one so that
  // the lowering could finish; the module is still refused.
  const std::optional<std::uint64_t> too_deep = take_nesting_overflow();
  // Compile errors come before the nesting limit: when a lowering has both, the failure lists the
  // compile errors alone.
  if (!lowered.compile_errors.empty()) {
    stop({Phase::Lower, {}, {}, std::move(lowered.compile_errors)});
    return std::nullopt;
  }
  if (too_deep) {
    Diagnostic d;
    d.message = fmt::format(msg::kNesting, kMaxExprNesting);
    d.notes.emplace_back(msg::kNestingNote);
    // Start and end are the same offset, so the report points at a position rather than a stretch
    // of text.
    d.start = *too_deep;
    d.end = *too_deep;
    d.severity = Severity::Error;
    stop({Phase::Lower, {}, {std::move(d)}, {}});
    return std::nullopt;
  }
  // The explicit move is needed: a member of a local variable is not moved implicitly on return,
  // and the module's text would be copied.
  return std::move(lowered.module);
}

// Keeps no result: each call generates the text again and adds another Declarations entry to the
// timings.
std::optional<std::string> Unit::declarations() {
  if (!run_to(Phase::StarImports)) return std::nullopt;
  const std::uint64_t started = monotonic_ns();
  std::string text = generate_dts(module_);
  record(Phase::Declarations, started);
  return text;
}

}  // namespace norva::driver
