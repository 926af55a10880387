// `norva compile`, the JavaScript road: read the source, parse it, expand
// its relative star imports, count compile errors on a throw-away lowering,
// derive the output names, then plan every output and check every
// destination before a single byte is written. Only then is the module
// lowered for real and written (with its map or routing certificate), and
// its declarations after it, each through the checked plan.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/console.h"
#include "base/path.h"
#include "config/config.h"
#include "diagnostics/convert.h"
#include "diagnostics/diagnostic.h"
#include "cli/commands/commands.h"
#include "cli/compile/messages.h"
#include "cli/compile/nesting.h"
#include "cli/compile/source.h"
#include "codegen_dts/declarations.h"
#include "output/marker.h"
#include "output/names.h"
#include "output/write_plan.h"
#include "modules/star_imports.h"
#include "codegen_js/entry_points.h"
#include "codegen_js/subscript_cert.h"
#include "parser/parser.h"

namespace norva::cli {
namespace {

namespace cmsg = compile_msg;

class Stopwatch {
 public:
  std::uint64_t elapsed_ns() const { return monotonic_ns() - start_; }

 private:
  std::uint64_t start_ = monotonic_ns();
};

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

void print_timings(const Timings& t, std::size_t lines, std::size_t bytes) {
  std::string out = fmt::format(cmsg::kTimeRead, ms(t.read));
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

  bool timing = verbosity >= 2;
  Timings t;
  Stopwatch read_clock;
  Result<std::string> source = read_source_file(args.file);
  if (!source.ok()) return source.error();
  t.read = read_clock.elapsed_ns();

  const Config config = load_config();
  const ExpandMode mode = args.expand.value_or(config.expand_mode);
  // Only a real expansion is timed: the Expand line shows when one ran.
  const bool expanding = wants_expansion(mode, args.file);
  Stopwatch expand_clock;
  Result<std::string> compiled = expand_source(std::move(source).value(), args.file, mode, config);
  if (!compiled.ok()) return compiled.error();
  const std::string text = std::move(compiled).value();
  if (expanding) t.expand = expand_clock.elapsed_ns();

  // Parse and star-import expansion, timed together.
  const std::string display = source_display_name(args.file);
  Stopwatch parse_clock;
  ParseResult parsed = parse(text);
  if (!parsed.ok()) {
    return Error(render_diagnostics(text, display, parse_errors_to_diagnostics(parsed.errors()), diagnostic_colour()));
  }
  Block statements = std::move(parsed.value().body);
  if (Status s = expand_star_imports(statements, args.file); !s.ok()) return s;
  t.parse = parse_clock.elapsed_ns();
  const std::size_t lines = count_lines(text);

  // Compile errors, counted on a lowering whose code is dropped; the back
  // end has printed each one already.
  const std::map<std::string, std::string> overrides(config.npm_imports.begin(), config.npm_imports.end());
  EmitOptions pre;
  pre.module_overrides = &overrides;
  pre.module_name = path::file_stem(args.file).value_or("");
  Stopwatch pre_clock;
  std::optional<GenerateReport> pre_report = generate_with_report(statements, pre);
  const std::uint64_t pre_ns = pre_clock.elapsed_ns();
  if (!pre_report->compile_errors.empty()) {
    return make_error(cmsg::kCompileErrors, pre_report->compile_errors.size());
  }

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
  timing = timing || args.timings;

  EmitOptions options;
  options.module_overrides = &overrides;
  options.module_name = pre.module_name;
  options.react_refresh = args.react_refresh;
  options.worker = target.name == "worker";
  // Lowering is deterministic: when the module's options are those of the
  // pre-pass, its report is the module's own and is not lowered again.
  if (options.react_refresh || options.worker) pre_report.reset();

  if (args.sourcemap && !args.stdout) {
    pre_report.reset();  // the map needs a lowering that records positions
    Stopwatch codegen_clock;
    ModuleWithMap generated =
        generate_with_options_and_map(statements, text, display, paths.out, options, args.no_sources_content);
    t.codegen = codegen_clock.elapsed_ns();
    if (Status s = check_nesting_overflow(text, display); !s.ok()) return s;
    const std::string map_name = path::file_name(paths.map).value_or(paths.map);
    const std::string content =
        out::marker_line() + generated.code + "\n//# sourceMappingURL=" + map_name + "\n";
    Stopwatch write_clock;
    if (Status s = write_through(plan, paths.out, content); !s.ok()) return s;
    if (Status s = write_through(plan, paths.map, out::shift_source_map_for_marker(generated.source_map)); !s.ok()) {
      return s;
    }
    t.write = write_clock.elapsed_ns();
    if (verbosity >= 1) print_success(fmt::format(cmsg::kCompiledWithMap, args.file, paths.out, paths.map));
  } else {
    Stopwatch codegen_clock;
    std::string code;
    std::optional<std::string> certificate;
    if (pre_report) {
      t.codegen += pre_ns;  // the lowering of the module happened in the pre-pass
    }
    if (args.emit_cert) {
      GenerateReport report = pre_report ? std::move(*pre_report) : generate_with_report(statements, options);
      const std::vector<std::string> violations =
          validate_subscript_cert(report.cert_sites, report.prologue_len, report.directive_len, report.code);
      if (!violations.empty()) {
        std::string printed;
        for (const std::string& v : violations) printed += fmt::format(cmsg::kCertViolation, v);
        write_console(stderr, printed);
        return make_error(cmsg::kCertRejected, violations.size());
      }
      certificate = write_subscript_cert(report.cert_sites);
      code = std::move(report.code);
    } else {
      code = pre_report ? std::move(pre_report->code) : generate_with_options(statements, options);
    }
    t.codegen += codegen_clock.elapsed_ns();
    if (Status s = check_nesting_overflow(text, display); !s.ok()) return s;
    if (args.stdout) {
      write_console(stdout, code);
      if (timing) print_timings(t, lines, text.size());
      return {};
    }
    Stopwatch write_clock;
    if (Status s = write_through(plan, paths.out, out::marker_line() + code); !s.ok()) return s;
    if (certificate) {
      if (Status s = write_through(plan, paths.cert, *certificate); !s.ok()) return s;
      if (verbosity >= 1) print_success(fmt::format(cmsg::kCertAccepted, paths.cert));
    }
    t.write = write_clock.elapsed_ns();
    if (verbosity >= 1) print_success(fmt::format(cmsg::kCompiled, args.file, paths.out));
  }
  if (timing) print_timings(t, lines, text.size());

  if (declarations) {
    if (Status s = write_through(plan, paths.dts, out::marker_line() + generate_dts(statements)); !s.ok()) return s;
    if (verbosity >= 1) print_success(fmt::format(cmsg::kEmitted, paths.dts));
  }
  return {};
}

}  // namespace norva::cli
