// `norva compile`, JavaScript road: read, parse, star-import expansion, the
// compile-error pre-pass, output names, the write plan and its pre-flight,
// then the module, its map or routing certificate, and the declarations,
// each written through the plan.

#include <map>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/console.h"
#include "base/fs.h"
#include "base/path.h"
#include "base/utf8.h"
#include "check/config.h"
#include "check/convert.h"
#include "check/diagnostic.h"
#include "cli/commands/commands.h"
#include "cli/compile/messages.h"
#include "cli/compile/nesting.h"
#include "cli/declarations.h"
#include "cli/output/marker.h"
#include "cli/output/names.h"
#include "cli/output/write_plan.h"
#include "cli/star_imports.h"
#include "codegen_js/entry_points.h"
#include "codegen_js/subscript_cert.h"
#include "parser/parser.h"

namespace norva::cli {
namespace {

namespace cmsg = compile_msg;

// Turns one source file into a JavaScript module and its optional companions. compile_command is a
// chain of steps that return early on error: file to text, text to statements, a trial lowering to
// count errors, output names and a write plan, then the real lowering. Both lowerings and the
// declarations read the same statement list, which the star-import expansion has changed
// beforehand. Destinations are authorised together in the plan and the file writes go through it,
// so a refused destination stops the command before the first file is written.
struct Clock {
  std::uint64_t start = monotonic_ns();
  std::uint64_t stop() const { return monotonic_ns() - start; }
};

double ms(std::uint64_t ns) { return static_cast<double>(ns) / 1e6; }

// Counts a last line without a line feed too: "a\nb" has one feed and gives 2, "a\nb\n" has two
// and also gives 2.
std::size_t count_lines(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t n = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return text.back() == '\n' ? n : n + 1;
}

// Matches `nvc` in any letter case; an absent extension, one that is not UTF-8 or one of another
// length gives false.
bool extension_is_nvc(const std::string& file) {
  const auto ext = path::extension(file);
  if (!ext || !is_valid_utf8(*ext) || ext->size() != 3) return false;
  std::string lower = *ext;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "nvc";
}

// Nanoseconds per phase; a phase that was not timed stays 0 and adds nothing to the total.
struct Timings {
  std::uint64_t read = 0, expand = 0, parse = 0, codegen = 0, write = 0;
};

// `codegen` and `write` decide both whether the phase gets a line and whether it counts in the
// total. `lines` and `bytes` describe the source, not the output.
void print_timings(const Timings& t, bool codegen, bool write, std::size_t lines, std::size_t bytes) {
  std::string out = fmt::format("  Read:    {:.2f}ms\n", ms(t.read));
  // An expansion under 1000 ns (0.001 ms) gets no line, though the total below still includes it.
  if (t.expand >= 1000) out += fmt::format("  Expand:  {:.2f}ms\n", ms(t.expand));
  out += fmt::format("  Parse:   {:.2f}ms\n", ms(t.parse));
  std::uint64_t total = t.read + t.expand + t.parse;
  if (codegen) {
    out += fmt::format("  Codegen: {:.2f}ms\n", ms(t.codegen));
    total += t.codegen;
  }
  if (write) {
    out += fmt::format("  Write:   {:.2f}ms\n", ms(t.write));
    total += t.write;
  }
  out += fmt::format("  Total:   {:.2f}ms ({} lines, {:.1f} KB)\n", ms(total), lines,
                     static_cast<double>(bytes) / 1024.0);
  write_console(stderr, out);
}

// Drops the success value of a planned write and keeps the error, so callers can test each write
// with one `if (Status s = ...)`.
Status write_through(OutputPlan& plan, const std::string& path, std::string_view bytes) {
  auto written = write_planned_output(plan, path, bytes);
  if (!written.ok()) return written.error();
  return {};
}

}  // namespace

Status compile_command(const CompileArgs& args, const Context& ctx) {
  const unsigned verbosity = ctx.verbosity;
  // 1. Target and option checks, before the source is touched.
  auto resolved = resolve_target(args.target, args.stdout);
  if (!resolved.ok()) return resolved.error();
  const ResolvedTarget& target = resolved.value();
  if (Status s = check_option_compatibility(target, args.emit_cert, args.stdout, args.sourcemap); !s.ok()) return s;
  // The WebAssembly road is not built: explicit WebAssembly targets say so;
  // the default target builds the JavaScript module alone, as it does when
  // no function is admitted.
  if (target.needs_wasm() && target.explicit_) return make_error(cmsg::kWasmNotBuilt, target.name);

  // 2-3. The source.
  auto meta = stat_path(args.file);
  // A failed stat and an absent path give the same message; any other kind of path goes on to
  // read_file.
  if (!meta.ok() || meta.value().kind == PathKind::Absent) return make_error(cmsg::kFileNotFound, args.file);
  bool timing = verbosity >= 2;
  Timings t;
  Clock read_clock;
  auto source = read_file(args.file);
  if (!source.ok()) return source.error();
  // The length of the valid prefix is also the offset of the first bad byte: after two good bytes
  // the message says offset 2.
  if (!is_valid_utf8(source.value())) {
    return make_error(cmsg::kNotUtf8, path::display(args.file), utf8_valid_prefix(source.value()));
  }
  t.read = read_clock.stop();

  // 4-5. Configuration and expansion.
  const Config config = load_config();
  // A command-line setting wins over the configuration. Auto asks for expansion only on an `.nvc`
  // file, so other files go to the parser as they are.
  const ExpandMode mode = args.expand.value_or(config.expand_mode);
  if (mode == ExpandMode::Always || (mode == ExpandMode::Auto && extension_is_nvc(args.file))) {
    return Error(cmsg::kExpansionNotBuilt);
  }
  const std::string& text = source.value();

  // 7. Parse and star-import expansion.
  const std::string display = path::display(path::file_name(args.file).value_or(args.file));
  Clock parse_clock;
  ParseResult parsed = parse(text);
  if (!parsed.ok()) {
    return Error(render_diagnostics(text, display, parse_errors_to_diagnostics(parsed.errors()), diagnostic_colour()));
  }
  // Moved out so that the expansion can work on a list of its own; the body in `parsed` must not
  // be read after this.
  std::vector<Stmt> statements = std::move(parsed.value().body);
  // Has to come before both lowerings and generate_dts, which read the expanded list. Its time
  // counts as parsing.
  if (Status s = expand_star_imports(statements, args.file); !s.ok()) return s;
  t.parse = parse_clock.stop();
  const std::size_t lines = count_lines(text);

  // 9. Compile errors, counted on a lowering whose code is dropped.
  const std::map<std::string, std::string> overrides(config.npm_imports.begin(), config.npm_imports.end());
  EmitOptions pre;
  pre.module_overrides = &overrides;
  {
    GenerateReport report = generate_with_report(statements, pre);
    take_nesting_overflow();  // this lowering is not written; its record is not ours
    if (!report.compile_errors.empty()) return make_error(cmsg::kCompileErrors, report.compile_errors.size());
  }

  // 10. Output names.
  auto paths_result = derive_output_paths(args.file, args.output);
  if (!paths_result.ok()) return paths_result.error();
  const OutputPaths& paths = paths_result.value();
  // Names are checked first, so that a refused one ends the command before the output directory is
  // dealt with.
  if (Status s = check_name_characters("output stem", paths.stem); !s.ok()) return s;
  if (auto name = path::file_name(paths.out)) {
    if (Status s = check_name_characters("output filename", *name); !s.ok()) return s;
  }
  if (Status s = ensure_output_dir(paths.out); !s.ok()) return s;

  // 15-16. The plan, checked whole before anything is written. The source
  // itself is a planned destination too, so that no output path (even with
  // --force) can name it: it is refused as a shared destination.
  const bool module_written = !args.stdout && !target.wasm_only();
  const bool dts = module_written && !args.no_dts;
  // Stays empty under --stdout, which also skips the distinctness check. A new kind of output must
  // be listed here, since the writes below go through the plan made from this list.
  std::vector<PlannedOutput> outputs;
  if (module_written) {
    outputs.push_back({paths.out, OutputKind::text()});
    if (args.sourcemap) outputs.push_back(plan_sidecar(paths.map, paths.out));
    if (args.emit_cert) outputs.push_back(plan_sidecar(paths.cert, paths.out));
    if (dts) outputs.push_back({paths.dts, OutputKind::text()});
  }
  if (!outputs.empty()) {
    // Only the distinctness check sees this list. The plan is built from `outputs`, so the source
    // itself is not authorised for writing.
    std::vector<PlannedOutput> guarded = {{args.file, OutputKind::create_only()}};
    guarded.insert(guarded.end(), outputs.begin(), outputs.end());
    auto guard = OutputPlan::preflight_destinations_distinct(guarded);
    if (!guard.ok()) return guard;
  }
  auto authorised = OutputPlan::preflight(outputs, args.force);
  if (!authorised.ok()) return authorised.error();
  OutputPlan& plan = authorised.value();
  // --timings turns the report on at any verbosity; without it the report starts at verbosity 2.
  timing = timing || args.timings;

  // The options of the real lowering; the trial one above carried the import overrides alone.
  EmitOptions options;
  options.module_overrides = &overrides;
  options.react_refresh = args.react_refresh;
  options.worker = target.name == "worker";

  if (args.sourcemap && !args.stdout) {
    // 19. Module and source map.
    Clock codegen_clock;
    auto [code, map] = generate_with_options_and_map(statements, text, display, paths.out, options,
                                                     args.no_sources_content);
    t.codegen = codegen_clock.stop();
    // Has to follow the lowering and precede the first write, so that a module nested too deeply
    // leaves no new file behind.
    if (Status s = check_nesting_overflow(text, display); !s.ok()) return s;
    // The URL holds just the map's file name, which a reader of the module resolves against the
    // module's own location.
    const std::string content = out::marker_line() + code + "\n//# sourceMappingURL=" +
                                path::file_name(paths.map).value_or(paths.map) + "\n";
    Clock write_clock;
    if (Status s = write_through(plan, paths.out, content); !s.ok()) return s;
    // The map was made for the code without its marker line, so its lines must be shifted to match
    // the file just written.
    if (Status s = write_through(plan, paths.map, out::shift_source_map_for_marker(map)); !s.ok()) return s;
    t.write = write_clock.stop();
    if (verbosity >= 1) print_success(fmt::format(cmsg::kCompiledWithMap, args.file, paths.out, paths.map));
    if (timing) print_timings(t, true, true, lines, text.size());
  } else {
    // 20. The plain module, optionally with its routing certificate.
    Clock codegen_clock;
    std::string code;
    std::optional<std::string> cert;
    if (args.emit_cert) {
      GenerateReport report = generate_with_report(statements, options);
      // Checks the finished text together with the lengths that finish_module measured, so it must
      // run before report.code is moved out below.
      const auto violations =
          validate_subscript_cert(report.cert_sites, report.prologue_len, report.directive_len, report.code);
      // Violations are gathered and printed as one block, and the error returns before any file is
      // written.
      if (!violations.empty()) {
        std::string lines_out;
        for (const std::string& v : violations) lines_out += fmt::format(cmsg::kCertViolation, v);
        write_console(stderr, lines_out);
        return make_error(cmsg::kCertRejected, violations.size());
      }
      cert = write_subscript_cert(report.cert_sites);
      code = std::move(report.code);
    } else {
      code = generate_with_options(statements, options);
    }
    t.codegen = codegen_clock.stop();
    if (Status s = check_nesting_overflow(text, display); !s.ok()) return s;
    // Standard output gets the bare code without a marker line, and the timing report leaves out
    // the write phase.
    if (args.stdout) {
      write_console(stdout, code);
      if (timing) print_timings(t, true, false, lines, text.size());
      return {};
    }
    if (target.wasm_only()) return {};
    Clock write_clock;
    if (Status s = write_through(plan, paths.out, out::marker_line() + code); !s.ok()) return s;
    // The certificate is written after its module, and acceptance is announced only once that
    // write has succeeded.
    if (cert) {
      if (Status s = write_through(plan, paths.cert, *cert); !s.ok()) return s;
      if (verbosity >= 1) print_success(fmt::format(cmsg::kCertAccepted, paths.cert));
    }
    t.write = write_clock.stop();
    if (verbosity >= 1) print_success(fmt::format(cmsg::kCompiled, args.file, paths.out));
    if (timing) print_timings(t, true, true, lines, text.size());
  }

  // 21. Declarations.
  if (dts) {
    if (Status s = write_through(plan, paths.dts, out::marker_line() + generate_dts(statements)); !s.ok()) return s;
    if (verbosity >= 1) print_success(fmt::format(cmsg::kEmitted, paths.dts));
  }
  return {};
}

}  // namespace norva::cli
