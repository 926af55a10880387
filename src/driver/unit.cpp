// The front phases of a compilation unit and its bookkeeping: which phases
// are settled, how long each took, and the first failure.

#include "driver/unit.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/fs.h"
#include "base/path.h"
#include "base/utf8.h"
#include "diagnostics/convert.h"
#include "driver/messages.h"
#include "expand/expand.h"
#include "modules/star_imports.h"
#include "parser/receivers.h"

namespace norva::driver {
namespace {

// Folds only A to Z, independent of the locale; other bytes must match exactly. "NvC" equals
// "nvc".
bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Whether `mode` expands `file`: always, never, or (auto) when its
// extension is "nvc" in any ASCII letter case.
bool wants_expansion(ExpandMode mode, const std::string& file) {
  switch (mode) {
    case ExpandMode::Never: return false;
    case ExpandMode::Always: return true;
    case ExpandMode::Auto: break;
  }
  const std::optional<std::string> ext = path::extension(file);
  // The extension is compared without its dot. A file with no extension, or one that is not valid
  // UTF-8, is not expanded in auto mode.
  return ext && is_valid_utf8(*ext) && ascii_iequals(*ext, "nvc");
}

std::string display_name_of(const std::string& file) {
  // "src/main.nv" is shown as "main.nv"; a path without a last component is shown whole.
  const std::optional<std::string> last = path::file_name(file);
  return path::display(last ? *last : file);
}

}  // namespace

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// at a new phase without a name.
std::string_view phase_name(Phase phase) {
  switch (phase) {
    case Phase::Read: return "read";
    case Phase::Config: return "config";
    case Phase::Expand: return "expand";
    case Phase::Parse: return "parse";
    case Phase::StarImports: return "star imports";
    case Phase::TypeCheck: return "type check";
    case Phase::Admission: return "admission";
    case Phase::Lower: return "lower";
    case Phase::Declarations: return "declarations";
    case Phase::Wasm: return "wasm";
  }
  return "?";
}

// Members are initialised in the order the class declares them, so options_ must stay declared
// before display_name_, which reads the path from it.
Unit::Unit(UnitOptions options, NoticeSink sink)
    : options_(std::move(options)), sink_(std::move(sink)), display_name_(display_name_of(options_.file)) {}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with the macro tested above, Clang through __has_feature. That
// second test is nested because a preprocessor without __has_feature could not parse its argument.
#define NORVA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVA_LEAK_CHECKED 1
#endif
#endif

Unit::~Unit() {
#ifndef NORVA_LEAK_CHECKED
  if (options_.tree_outlives_unit) {
    // Moved into a block that is never freed: the process ends next.
    static_cast<void>(new Block(std::move(module_)));
  }
#endif
}

// Answers from the timings, not from done_. A phase that the options switch off is settled but
// leaves no timing, so this is false for it; the same goes for Read when the text was supplied.
bool Unit::ran(Phase phase) const {
  return std::any_of(timings_.begin(), timings_.end(), [&](const PhaseTime& t) { return t.phase == phase; });
}

// Starts out empty rather than at zero, which keeps "never ran" apart from "took 0 ns". Two
// lowerings of 3 and 5 ns give 8.
std::optional<std::uint64_t> Unit::time_of(Phase phase) const {
  std::optional<std::uint64_t> total;
  for (const PhaseTime& t : timings_) {
    if (t.phase == phase) total = total.value_or(0) + t.ns;
  }
  return total;
}

// Returns false so that a phase can record its failure and report it in one return statement. From
// here on stopped() is true and run_to refuses every request.
bool Unit::stop(Failure failure) {
  failure_ = std::move(failure);
  return false;
}

void Unit::note(Phase phase, Severity severity, std::string text) {
  if (sink_) sink_(Notice{phase, severity, std::move(text)});
}

void Unit::record(Phase phase, std::uint64_t started) { timings_.push_back({phase, monotonic_ns() - started}); }

bool Unit::run_to(Phase last) {
  for (Phase phase : {Phase::Read, Phase::Config, Phase::Expand, Phase::Parse, Phase::StarImports}) {
    // Compares enumerator values, so the declaration order of Phase decides what runs: for Parse,
    // the loop runs Read, Config, Expand and Parse, then breaks at StarImports.
    if (phase > last) break;
    if (!ensure(phase)) return false;
  }
  return !stopped();
}

// Runs one front phase unless it is settled; the caller runs them in order.
bool Unit::ensure(Phase phase) {
  if (stopped()) return false;
  if (std::find(done_.begin(), done_.end(), phase) != done_.end()) return true;
  // Marked before it runs, so a phase that turns out to have nothing to do is settled too and is
  // not entered again.
  done_.push_back(phase);
  switch (phase) {
    case Phase::Read: return read();
    case Phase::Config: return load_configuration();
    case Phase::Expand: return expand_source();
    case Phase::Parse: return parse_source();
    case Phase::StarImports: return expand_star_imports();
    // run_to does not pass these; they have methods of their own, which run the front first and
    // then do their work.
    case Phase::TypeCheck:
    case Phase::Admission:
    case Phase::Lower:
    case Phase::Declarations:
    case Phase::Wasm: break;
  }
  return !stopped();
}

bool Unit::read() {
  if (options_.text) {
    // Copied, not moved, so options() still holds the caller's text. No UTF-8 check is made on
    // this path.
    raw_text_ = *options_.text;
    return true;
  }
  const std::uint64_t started = monotonic_ns();
  const std::string& file = options_.file;
  // The kind of the path is settled before anything is opened, because reading a pipe could block.
  // A failed stat and an absent file give the same message.
  const Result<FileInfo> info = stat_path(file);
  if (!info.ok() || info.value().kind == PathKind::Absent) {
    record(Phase::Read, started);
    return stop({Phase::Read, fmt::format(msg::kFileNotFound, path::display(file)), {}, {}});
  }
  if (info.value().kind == PathKind::Other) {
    record(Phase::Read, started);
    return stop({Phase::Read, fmt::format(msg::kNotRegular, path::display(file)), {}, {}});
  }
  Result<std::string> bytes = read_file(file);
  // Checked before the time is taken, so validation counts towards Read. The ok() test comes first
  // because a failed result has no bytes to look at.
  const bool utf8 = bytes.ok() && is_valid_utf8(bytes.value());
  record(Phase::Read, started);
  if (!bytes.ok()) return stop({Phase::Read, bytes.error().message(), {}, {}});
  if (!utf8) return stop({Phase::Read, fmt::format(msg::kNotUtf8, path::display(file)), {}, {}});
  raw_text_ = std::move(bytes).value();
  return true;
}

bool Unit::load_configuration() {
  if (!options_.read_config) return true;
  const std::uint64_t started = monotonic_ns();
  LoadedConfig loaded = load_config();
  record(Phase::Config, started);
  config_ = std::move(loaded.config);
  // Held as a member because lower_js and lower_twins hand its address to the emitter options.
  npm_overrides_ = std::map<std::string, std::string>(config_.npm_imports.begin(), config_.npm_imports.end());
  if (loaded.warning) note(Phase::Config, Severity::Warning, std::move(*loaded.warning));
  return true;
}

bool Unit::expand_source() {
  // From here on the expanded text is the source: parsing, reports, maps
  // and their line and column numbers all refer to it.
  const ExpandMode mode = options_.expand.value_or(config_.expand_mode);
  if (!wants_expansion(mode, options_.file)) return true;
  const std::uint64_t started = monotonic_ns();
  expanded_text_ = expand(raw_text_, config_);
  // Switches source() over to the expanded text; raw_text_ keeps the bytes as read.
  expanded_ = true;
  record(Phase::Expand, started);
  return true;
}

bool Unit::parse_source() {
  const std::uint64_t started = monotonic_ns();
  ParseResult parsed = parse(source());
  record(Phase::Parse, started);
  if (!parsed.ok()) {
    parse_errors_ = parsed.errors();
    return stop({Phase::Parse, {}, parse_errors_to_diagnostics(parse_errors_, source()), {}});
  }
  // Kept for lower_js, since the parse result itself does not outlive this method.
  no_walrus_ = parsed.value().no_walrus;
  module_ = std::move(parsed.value().body);
  // Before anything reads the tree: the checker and the lowerings know a
  // method's instance by the name `self`.
  if (std::vector<ParseError> refused = name_method_receivers(module_); !refused.empty()) {
    // Refused receivers are reported as parse errors, so callers find both kinds in
    // parse_errors(). module_ is already filled at this point, although the unit stops.
    parse_errors_ = std::move(refused);
    return stop({Phase::Parse, {}, parse_errors_to_diagnostics(parse_errors_, source()), {}});
  }
  return true;
}

bool Unit::expand_star_imports() {
  if (!options_.star_imports) return true;
  const std::uint64_t started = monotonic_ns();
  std::optional<LocatedStarError> located;
  // The norva:: qualifier is needed: inside the class the plain name would find this method
  // instead of the free function.
  const Status expanded = norva::expand_star_imports(
      module_, options_.file, [this](const std::string& line) { note(Phase::StarImports, Severity::Warning, line); },
      &located);
  record(Phase::StarImports, started);
  if (!expanded.ok() && located) {
    Diagnostic report;
    report.message = std::move(located->message);
    report.start = located->span.start;
    report.end = located->span.end;
    return stop({Phase::StarImports, expanded.error().message(), {std::move(report)}, {}});
  }
  if (!expanded.ok()) return stop({Phase::StarImports, expanded.error().message(), {}, {}});
  return true;
}

bool Unit::type_check() {
  if (!run_to(Phase::StarImports)) return false;
  // Findings stop the unit, and run_to would then have returned false, so a check that already ran
  // and reaches this line found nothing.
  if (ran(Phase::TypeCheck)) return true;
  const std::uint64_t started = monotonic_ns();
  type_findings_ = check_types(module_, config_.stub_paths);
  record(Phase::TypeCheck, started);
  if (!type_findings_.empty()) {
    return stop({Phase::TypeCheck, {}, type_errors_to_diagnostics(type_findings_), {}});
  }
  return true;
}

bool Unit::admission() {
  if (!run_to(Phase::StarImports)) return false;
  if (ran(Phase::Admission)) return true;
  const std::uint64_t started = monotonic_ns();
  admission_ = analyze_wasm_admission(module_);
  // This entry is also what makes ran() true, so without it every call would analyse the module
  // again. The analysis has no failing outcome here: its result is stored and the unit goes on.
  record(Phase::Admission, started);
  return true;
}

}  // namespace norva::driver
