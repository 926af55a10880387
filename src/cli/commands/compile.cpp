// `norva compile`: the compilation unit reads and expands the source, the
// compile cache may answer from an earlier build of the same text, else the
// unit parses it and expands its relative star imports; a first lowering counts
// compile errors; the output names are derived; targets that need it get
// their WebAssembly module, and `@wasm` promises are held to it. Then every
// output is planned and its destination checked before a single byte is
// written. The WebAssembly outputs are written first (module, certificate,
// glue or host loader and deployment files, then the optimiser's pass),
// then the JavaScript module with its map or routing certificate, and its
// declarations after it, each through the checked plan.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/console.h"
#include "base/fs.h"
#include "base/path.h"
#include "cache/hash.h"
#include "cli/commands/commands.h"
#include "cli/commands/unit_output.h"
#include "cli/compile/cache_road.h"
#include "cli/compile/messages.h"
#include "cli/compile/wasm_decorators.h"
#include "codegen_js/subscript_cert.h"
#include "base/process.h"
#include "codegen_wasm/bridge.h"
#include "codegen_wasm/certificate.h"
#include "codegen_wasm/wasm_opt.h"
#include "driver/unit.h"
#include "output/marker.h"
#include "output/names.h"
#include "output/write_plan.h"
#include "wasm/sections.h"

namespace norva::cli {
namespace {

namespace cmsg = compile_msg;
using driver::Phase;

double ms(std::uint64_t ns) { return static_cast<double>(ns) / 1e6; }

// A final line feed adds no empty line; an empty text has none.
std::size_t count_lines(std::string_view text) {
  if (text.empty()) return 0;
  const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return text.back() == '\n' ? feeds : feeds + 1;
}

struct Timings {
  std::uint64_t read = 0;
  std::uint64_t expand = 0;
  std::uint64_t parse = 0;
  std::optional<std::uint64_t> codegen;  // absent when no module is lowered for output
  std::optional<std::uint64_t> write;    // absent on the --stdout road
  std::uint64_t wasm_codegen = 0;        // counted in the total of a WebAssembly-only road
};

// The unit's own times; the codegen line adds what the command spent on
// the certificate.
Timings unit_timings(const driver::Unit& unit, std::uint64_t certificate_ns) {
  Timings t;
  t.read = unit.time_of(Phase::Read).value_or(0);
  t.expand = unit.time_of(Phase::Expand).value_or(0);
  t.parse = unit.time_of(Phase::Parse).value_or(0) + unit.time_of(Phase::StarImports).value_or(0);
  t.codegen = unit.time_of(Phase::Lower).value_or(0) + certificate_ns;
  return t;
}

void print_timings(const Timings& t, std::size_t lines, std::size_t bytes) {
  std::string out = fmt::format(cmsg::kTimeRead, ms(t.read));
  // Only a real expansion shows its line.
  if (t.expand >= 1000) out += fmt::format(cmsg::kTimeExpand, ms(t.expand));
  out += fmt::format(cmsg::kTimeParse, ms(t.parse));
  std::uint64_t total = t.read + t.expand + t.parse + t.wasm_codegen;
  if (t.codegen) {
    out += fmt::format(cmsg::kTimeCodegen, ms(*t.codegen));
    total += *t.codegen;
  }
  if (t.write) {
    out += fmt::format(cmsg::kTimeWrite, ms(*t.write));
    total += *t.write;
  }
  out += fmt::format(cmsg::kTimeTotal, ms(total), lines, static_cast<double>(bytes) / 1024.0);
  write_console(stderr, out);
}

// A module body larger than this moves its finished lines to a spill file
// while it is lowered (EmitOptions::spill_over): the compile of a large
// module holds about this much of its text, not all of it.
constexpr std::size_t kSpillOver = std::size_t{1} << 20;

Status write_through(OutputPlan& plan, const std::string& path, std::string_view bytes) {
  Result<bool> written = write_planned_output(plan, path, bytes);
  if (!written.ok()) return written.error();
  return {};
}

// The deployment files of a host loader's target, in write order.
std::vector<std::pair<std::string, std::string>> deployment_files(const ResolvedTarget& target,
                                                                  const OutputPaths& paths) {
  const std::string entry = path::file_name(paths.out).value_or(paths.out);
  if (target.name == "wasm-edge") {
    return {{path::join(paths.dir, "wrangler.toml"), out::wrangler_toml(paths.stem, entry)},
            {path::join(paths.dir, "package.json"), std::string(out::edge_package_json())}};
  }
  if (target.name == "deno") return {{path::join(paths.dir, "deno.json"), out::deno_json(entry)}};
  return {};
}

// Every output of the run, in write order: the WebAssembly outputs first,
// then the JavaScript module and what goes with it.
std::vector<PlannedOutput> plan_outputs(const CompileArgs& args, const ResolvedTarget& target,
                                        const OutputPaths& paths, bool has_wasm, bool module_skipped,
                                        bool declarations) {
  std::vector<PlannedOutput> outputs;
  if (has_wasm) {
    outputs.push_back({paths.wasm, OutputKind::wasm()});
    if (args.emit_cert) outputs.push_back(plan_sidecar(paths.wasm_cert, paths.wasm));
    if (target.name == "js+wasm") outputs.push_back({paths.glue, OutputKind::text()});
    if (target.loader_kind() != 0) {
      outputs.push_back({paths.out, OutputKind::text()});
      for (const auto& file : deployment_files(target, paths)) outputs.push_back({file.first, OutputKind::create_only()});
    }
  }
  if (module_skipped) return outputs;
  outputs.push_back({paths.out, OutputKind::text()});
  if (args.sourcemap) outputs.push_back(plan_sidecar(paths.map, paths.out));
  if (args.emit_cert) outputs.push_back(plan_sidecar(paths.cert, paths.out));
  if (declarations) outputs.push_back({paths.dts, OutputKind::text()});
  return outputs;
}

// The certificate of the module's subscript routing, or the refusal after
// its violations are printed.
Result<std::string> certify(const driver::JsModule& module) {
  const std::vector<std::string> violations =
      validate_subscript_cert(module.cert_sites, module.prologue_len, module.directive_len, module.code);
  if (!violations.empty()) {
    std::string printed;
    for (const std::string& v : violations) printed += fmt::format(cmsg::kCertViolation, v);
    write_console(stderr, printed);
    return make_error(cmsg::kCertRejected, violations.size());
  }
  return write_subscript_cert(module.cert_sites);
}

void print_rejections(const WasmOutput& wasm, unsigned verbosity) {
  if (verbosity < 2) return;
  for (const auto& [name, reason] : wasm.rejections) print_verbose(fmt::format(cmsg::kSkipped, name, reason), verbosity);
}

// Shrinks the written module with wasm-opt when one is installed. Only a
// failure to write the result back fails the build; the glue and loaders
// were generated from the module before, and work with either.
Status optimise(const OutputPaths& paths, OutputPlan& plan, unsigned verbosity) {
  const std::optional<std::string> tool = find_tool("wasm-opt", "NORVA_WASM_OPT");
  if (!tool) {
    print_verbose(cmsg::kWasmOptNotFound, verbosity);
    return {};
  }
  const WasmOptOutcome outcome = run_wasm_opt(*tool, paths.wasm, OptLevel::Os);
  switch (outcome.kind) {
    case WasmOptOutcome::Kind::Skipped: print_verbose(cmsg::kWasmOptProbeFailed, verbosity); break;
    case WasmOptOutcome::Kind::Failed: print_verbose(fmt::format(cmsg::kWasmOptError, outcome.message), verbosity); break;
    case WasmOptOutcome::Kind::Optimized: {
      if (Status s = rewrite_written_output(plan, paths.wasm, outcome.bytes); !s.ok()) return s;
      const double reduction =
          (1.0 - static_cast<double>(outcome.size_after) / static_cast<double>(outcome.size_before)) * 100.0;
      print_verbose(fmt::format(cmsg::kWasmOptDone, outcome.level, outcome.size_before, outcome.size_after, reduction),
                    verbosity);
      break;
    }
  }
  return {};
}

// The WebAssembly outputs of a run whose module holds at least one
// function, in write order, with their status lines.
Status write_wasm_outputs(const CompileArgs& args, const ResolvedTarget& target, const OutputPaths& paths,
                          driver::Unit& unit, const WasmOutput& wasm, OutputPlan& plan, unsigned verbosity,
                          bool timing) {
  const std::uint64_t write_start = monotonic_ns();
  std::string owned = wasm.bytes;
  wasm::append_generated_section(owned);
  if (Status s = write_through(plan, paths.wasm, owned); !s.ok()) return s;
  const std::uint64_t write_ns = monotonic_ns() - write_start;

  // The placement decision, re-derived and checked against the module's
  // exports before it is written down; a violation discards the build (the
  // module stays, as the failure table says).
  if (args.emit_cert) {
    const std::vector<AdmissionRecord> records = build_admission_certificate(unit.module());
    const std::vector<std::string> violations = check_admission_certificate(records, wasm.bytes, unit.module());
    if (!violations.empty()) {
      std::string printed;
      for (const std::string& v : violations) printed += fmt::format(cmsg::kWasmCertViolation, v);
      write_console(stderr, printed);
      return make_error(cmsg::kWasmCertRejected, violations.size());
    }
    if (Status s = write_through(plan, paths.wasm_cert, admission_certificate_json(records)); !s.ok()) return s;
    if (verbosity >= 1) print_success(fmt::format(cmsg::kWasmCertAccepted, paths.wasm_cert));
  }

  if (verbosity >= 1) {
    print_success(fmt::format(cmsg::kCompiledWasm, args.file, paths.wasm, wasm.admitted_names.size()));
  }
  if (verbosity >= 2) {
    for (const std::string& name : wasm.admitted_names) print_verbose(fmt::format(cmsg::kWasmFunction, name), verbosity);
    print_rejections(wasm, verbosity);
  }
  if (timing) {
    write_console(stderr, fmt::format(cmsg::kTimeWasmCodegen, ms(unit.time_of(Phase::Wasm).value_or(0))) +
                              fmt::format(cmsg::kTimeWasmWrite, ms(write_ns)));
  }

  // The glue and the loaders load the module from beside themselves.
  const std::string url = fmt::format("./{}.wasm", paths.stem);
  if (target.name == "js+wasm") {
    std::optional<std::string> twins;
    if (!wasm.admitted_names.empty()) twins = unit.lower_twins(wasm.admitted_names);
    // The glue imports the module's exception classes back from the module
    // beside it, so that kernels raise the module's own classes.
    const std::string module_specifier = "./" + path::file_name(paths.out).value_or(paths.stem + ".js");
    const std::string glue = generate_wasm_glue(wasm, url, twins, module_specifier);
    if (Status s = write_through(plan, paths.glue, out::marker_line() + glue); !s.ok()) return s;
    if (verbosity >= 1) print_success(fmt::format(cmsg::kGenerated, paths.glue));
  }
  if (const int kind = target.loader_kind(); kind != 0) {
    std::string loader = generate_wasm_loader(static_cast<BridgeKind>(kind), url, wasm);
    if (target.name == "wasm-edge") append_fetch_handler(loader, wasm.signatures);
    if (Status s = write_through(plan, paths.out, out::marker_line() + loader); !s.ok()) return s;
    if (verbosity >= 1) print_success(fmt::format(cmsg::kGenerated, paths.out));
    // An existing deployment file is the user's: kept as it is, unannounced.
    for (const auto& [file, text] : deployment_files(target, paths)) {
      Result<bool> created = write_planned_output(plan, file, text);
      if (!created.ok()) return created.error();
      if (created.value() && verbosity >= 1) print_success(fmt::format(cmsg::kGenerated, file));
    }
  }
  return optimise(paths, plan, verbosity);
}

// The source as the map names it: its path from the map's folder (both
// exist by now), so that a map written under dist/ points back at the
// source; the bare name when either cannot be resolved.
std::string map_source_name(const std::string& source, const std::string& map) {
  Result<std::string> from = canonicalize(path::directory_of(map));
  Result<std::string> to = canonicalize(source);
  if (!from.ok() || !to.ok()) return {};
  return path::relative(from.value(), to.value());
}

}  // namespace

Status compile_command(const CompileArgs& args, const Context& ctx) {
  const unsigned verbosity = ctx.verbosity;

  // Target and option checks, before the source is touched.
  Result<ResolvedTarget> resolved = resolve_target(args.target, args.stdout);
  if (!resolved.ok()) return resolved.error();
  const ResolvedTarget& target = resolved.value();
  if (Status s = check_option_compatibility(target, args.emit_cert, args.stdout, args.sourcemap); !s.ok()) return s;

  driver::Unit unit({.file = args.file, .expand = args.expand, .tree_outlives_unit = ctx.process_ends_after},
                    print_notice);
  // The cache answers from the compiled text alone, before any parsing.
  if (!unit.run_to(Phase::Expand)) return failure_error(unit);
  const CacheRoad cache_road = consult_cache(args, target, unit.source(), unit.config().npm_imports);
  if (cache_road.hit) return serve_cache_hit(args, *cache_road.hit, verbosity);
  if (!unit.run_to(Phase::StarImports)) return failure_error(unit);
  const std::string& text = unit.source();

  // Compile errors, counted on a lowering whose code may be dropped; each
  // one has been printed as it was met.
  driver::JsRequest request;
  request.emit.module_name = path::file_stem(args.file).value_or("");
  request.emit.cert_sites = args.emit_cert;
  request.emit.spill_over = kSpillOver;
  // A module written with a map records its positions on this same
  // lowering; the map is named and made once the outputs are known.
  const bool mapped = args.sourcemap && !args.stdout;
  request.raw_mappings = mapped;
  std::optional<driver::JsModule> first = unit.lower_js(request);
  if (!first) return failure_error(unit);

  // Output names.
  Result<OutputPaths> derived = derive_output_paths(args.file, args.output);
  if (!derived.ok()) return derived.error();
  const OutputPaths& paths = derived.value();
  if (Status s = check_name_characters("output stem", paths.stem); !s.ok()) return s;
  if (const std::optional<std::string> name = path::file_name(paths.out)) {
    if (Status s = check_name_characters("output filename", *name); !s.ok()) return s;
  }
  Result<OutputDir> out_dir = ensure_output_dir(paths.out);
  if (!out_dir.ok()) return out_dir.error();

  // The WebAssembly module, and the `@wasm` promises held against it.
  const bool needs_wasm = target.needs_wasm();
  std::optional<WasmOutput> wasm;
  if (needs_wasm) {
    wasm = unit.lower_wasm();
    if (!wasm) return failure_error(unit);
  }
  if (Status s = check_wasm_decorators(unit.module(), target, needs_wasm, wasm); !s.ok()) return s;
  const bool has_wasm = wasm && !wasm->bytes.empty();
  if (wasm && !has_wasm) {
    // A host loader without a module has nothing to load; the other targets
    // go on without WebAssembly outputs.
    if (target.loader_kind() != 0) return make_error(cmsg::kLoaderNeedsWasm, target.name);
    if (target.explicit_ && verbosity >= 1) print_warning(cmsg::kNoWasmEligible);
    print_rejections(*wasm, verbosity);
  }

  // The plan, checked whole before anything is written. The source is
  // checked against the outputs too, so that no output name (not even with
  // --force) can overwrite the file being compiled.
  const bool module_skipped = args.stdout || target.wasm_only();
  const bool declarations = !module_skipped && !args.no_dts;
  const std::vector<PlannedOutput> outputs =
      plan_outputs(args, target, paths, has_wasm, module_skipped, declarations);
  if (!outputs.empty()) {
    std::vector<std::string> guarded{args.file};
    for (const PlannedOutput& o : outputs) guarded.push_back(o.path);
    if (Status s = check_distinct_destinations(guarded); !s.ok()) return s;
  }
  Result<OutputPlan> authorised =
      OutputPlan::preflight(outputs, args.force, OutputPlan::ForceOption::Offered, out_dir.value());
  if (!authorised.ok()) return authorised.error();
  OutputPlan& plan = authorised.value();
  const bool timing = verbosity >= 2 || args.timings;

  if (has_wasm) {
    if (Status s = write_wasm_outputs(args, target, paths, unit, *wasm, plan, verbosity, timing); !s.ok()) return s;
  }
  if (target.wasm_only()) {
    if (timing) {
      Timings t = unit_timings(unit, 0);
      t.codegen.reset();
      t.wasm_codegen = unit.time_of(Phase::Wasm).value_or(0);
      print_timings(t, count_lines(text), text.size());
    }
    return {};
  }

  request.emit.react_refresh = args.react_refresh;
  request.emit.worker = target.name == "worker";
  // The module imports its admitted functions from the glue.
  if (wasm && !wasm->admitted_names.empty()) {
    request.emit.wasm_functions = wasm->admitted_names;
    request.emit.wasm_glue = fmt::format("./{}.glue.js", paths.stem);
  }
  // Lowering is deterministic: when the module's options are those of the
  // first lowering, that lowering is the module and is not repeated.
  if (request.emit.react_refresh || request.emit.worker || request.emit.wasm_functions) first.reset();

  std::uint64_t certificate_ns = 0;
  std::optional<std::uint64_t> write_ns;
  if (mapped) {
    std::optional<driver::JsModule> generated = first ? std::move(first) : unit.lower_js(request);
    if (!generated) return failure_error(unit);
    // The map is made before the marker goes in front of the module, and
    // moves every mapping down past the marker's line.
    const std::string map = unit.source_map_json(*generated, {.map_file = paths.out,
                                                              .map_source = map_source_name(args.file, paths.map),
                                                              .omit_sources_content = args.no_sources_content,
                                                              .leading_lines = 1});
    const std::string map_name = path::file_name(paths.map).value_or(paths.map);
    // In place, as below: no second copy of the module.
    std::string content = std::move(generated->code);
    content.insert(0, out::marker_line());
    content += "\n//# sourceMappingURL=";
    content += map_name;
    content += '\n';
    const std::uint64_t write_start = monotonic_ns();
    if (Status s = write_through(plan, paths.out, content); !s.ok()) return s;
    if (Status s = write_through(plan, paths.map, map); !s.ok()) return s;
    write_ns = monotonic_ns() - write_start;
    if (verbosity >= 1) print_success(fmt::format(cmsg::kCompiledWithMap, args.file, paths.out, paths.map));
  } else {
    std::optional<driver::JsModule> module = first ? std::move(first) : unit.lower_js(request);
    if (!module) return failure_error(unit);
    std::optional<std::string> certificate;
    if (args.emit_cert) {
      const std::uint64_t certificate_start = monotonic_ns();
      Result<std::string> certified = certify(*module);
      certificate_ns = monotonic_ns() - certificate_start;
      if (!certified.ok()) return certified.error();
      certificate = std::move(certified).value();
    }
    if (args.stdout) {
      if (Status s = module->write_pieces(write_product); !s.ok()) return s;
      if (timing) print_timings(unit_timings(unit, certificate_ns), count_lines(text), text.size());
      return {};
    }
    const std::uint64_t write_start = monotonic_ns();
    // The marker, then the module as the lowering left it: written piece
    // by piece, so no second copy of the module is made, and hashed on the
    // way for the cache.
    std::uint64_t written_hash = cache::kFnvOffsetBasis;
    const PieceSource content = [&module, &written_hash](const PieceSink& take) {
      const PieceSink hashed = [&take, &written_hash](std::string_view piece) {
        written_hash = cache::fnv1a64_update(written_hash, piece);
        return take(piece);
      };
      if (Status s = hashed(out::marker_line()); !s.ok()) return s;
      return module->write_pieces(hashed);
    };
    if (Result<bool> written = write_planned_output(plan, paths.out, content); !written.ok()) return written.error();
    if (certificate) {
      if (Status s = write_through(plan, paths.cert, *certificate); !s.ok()) return s;
      if (verbosity >= 1) print_success(fmt::format(cmsg::kCertAccepted, paths.cert));
    }
    write_ns = monotonic_ns() - write_start;
    store_in_cache(cache_road, args, target, text, paths.out, written_hash, verbosity);
    if (verbosity >= 1) print_success(fmt::format(cmsg::kCompiled, args.file, paths.out));
  }
  if (timing) {
    Timings t = unit_timings(unit, certificate_ns);
    t.write = write_ns;
    print_timings(t, count_lines(text), text.size());
  }

  if (declarations) {
    const std::optional<std::string> dts = unit.declarations();
    if (Status s = write_through(plan, paths.dts, out::marker_line() + *dts); !s.ok()) return s;
    if (verbosity >= 1) print_success(fmt::format(cmsg::kEmitted, paths.dts));
  }
  return {};
}

}  // namespace norva::cli
