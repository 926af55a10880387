// `norva compile`, the JavaScript road: the compilation unit reads,
// expands and parses the source and expands its relative star imports; a
// first lowering counts compile errors; then the output names are derived
// and every output is planned and its destination checked before a single
// byte is written. Only then is the module lowered for real (unless the
// first lowering already is the module) and written with its map or routing
// certificate, and its declarations after it, each through the checked
// plan.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/console.h"
#include "base/path.h"
#include "cli/commands/commands.h"
#include "cli/commands/unit_output.h"
#include "cli/compile/messages.h"
#include "codegen_js/subscript_cert.h"
#include "driver/unit.h"
#include "output/marker.h"
#include "output/names.h"
#include "output/write_plan.h"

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
  std::uint64_t codegen = 0;
  std::optional<std::uint64_t> write;  // absent on the --stdout road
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
  out += fmt::format(cmsg::kTimeCodegen, ms(t.codegen));
  std::uint64_t total = t.read + t.expand + t.parse + t.codegen;
  if (t.write) {
    out += fmt::format(cmsg::kTimeWrite, ms(*t.write));
    total += *t.write;
  }
  out += fmt::format(cmsg::kTimeTotal, ms(total), lines, static_cast<double>(bytes) / 1024.0);
  write_console(stderr, out);
}

Status write_through(OutputPlan& plan, const std::string& path, std::string_view bytes) {
  Result<bool> written = write_planned_output(plan, path, bytes);
  if (!written.ok()) return written.error();
  return {};
}

// The outputs of the JavaScript road, in write order.
std::vector<PlannedOutput> plan_outputs(const CompileArgs& args, const OutputPaths& paths, bool declarations) {
  std::vector<PlannedOutput> outputs;
  if (args.stdout) return outputs;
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

}  // namespace

Status compile_command(const CompileArgs& args, const Context& ctx) {
  const unsigned verbosity = ctx.verbosity;

  // Target and option checks, before the source is touched.
  Result<ResolvedTarget> resolved = resolve_target(args.target, args.stdout);
  if (!resolved.ok()) return resolved.error();
  const ResolvedTarget& target = resolved.value();
  if (Status s = check_option_compatibility(target, args.emit_cert, args.stdout, args.sourcemap); !s.ok()) return s;
  // Without the WebAssembly back end an explicit WebAssembly target cannot
  // be honoured; the default target builds the JavaScript module alone, as
  // it does when no function is eligible.
  if (target.needs_wasm() && target.explicit_) return make_error(cmsg::kWasmNotBuilt, target.name);

  driver::Unit unit({.file = args.file, .expand = args.expand}, print_notice);
  if (!unit.run_to(Phase::StarImports)) return failure_error(unit);
  const std::string& text = unit.source();

  // Compile errors, counted on a lowering whose code may be dropped; each
  // one has been printed as it was met.
  driver::JsRequest request;
  request.emit.module_name = path::file_stem(args.file).value_or("");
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
  if (Status s = ensure_output_dir(paths.out); !s.ok()) return s;

  // The plan, checked whole before anything is written. The source is
  // checked against the outputs too, so that no output name (not even with
  // --force) can overwrite the file being compiled.
  const bool declarations = !args.stdout && !args.no_dts;
  const std::vector<PlannedOutput> outputs = plan_outputs(args, paths, declarations);
  if (!outputs.empty()) {
    std::vector<std::string> guarded{args.file};
    for (const PlannedOutput& o : outputs) guarded.push_back(o.path);
    if (Status s = check_distinct_destinations(guarded); !s.ok()) return s;
  }
  Result<OutputPlan> authorised = OutputPlan::preflight(outputs, args.force);
  if (!authorised.ok()) return authorised.error();
  OutputPlan& plan = authorised.value();
  const bool timing = verbosity >= 2 || args.timings;

  request.emit.react_refresh = args.react_refresh;
  request.emit.worker = target.name == "worker";
  // Lowering is deterministic: when the module's options are those of the
  // first lowering, that lowering is the module and is not repeated.
  if (request.emit.react_refresh || request.emit.worker) first.reset();

  std::uint64_t certificate_ns = 0;
  std::optional<std::uint64_t> write_ns;
  if (args.sourcemap && !args.stdout) {
    // The map needs a lowering that records positions.
    request.source_map = true;
    request.map_file = paths.out;
    request.omit_sources_content = args.no_sources_content;
    const std::optional<driver::JsModule> generated = unit.lower_js(request);
    if (!generated) return failure_error(unit);
    const std::string map_name = path::file_name(paths.map).value_or(paths.map);
    const std::string content = out::marker_line() + generated->code + "\n//# sourceMappingURL=" + map_name + "\n";
    const std::uint64_t write_start = monotonic_ns();
    if (Status s = write_through(plan, paths.out, content); !s.ok()) return s;
    if (Status s = write_through(plan, paths.map, out::shift_source_map_for_marker(*generated->source_map));
        !s.ok()) {
      return s;
    }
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
      write_console(stdout, module->code);
      if (timing) print_timings(unit_timings(unit, certificate_ns), count_lines(text), text.size());
      return {};
    }
    const std::uint64_t write_start = monotonic_ns();
    if (Status s = write_through(plan, paths.out, out::marker_line() + module->code); !s.ok()) return s;
    if (certificate) {
      if (Status s = write_through(plan, paths.cert, *certificate); !s.ok()) return s;
      if (verbosity >= 1) print_success(fmt::format(cmsg::kCertAccepted, paths.cert));
    }
    write_ns = monotonic_ns() - write_start;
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
