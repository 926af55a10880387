#pragma once
// One compilation unit: a source file taken through the compiler's phases
// in order, each phase timed, everything the phases have to say collected
// instead of printed. Commands and tools build a Unit, ask it for what
// they need (a checked syntax tree, a JavaScript module, declarations),
// and decide themselves what to print and what to write.
//
//   read -> config -> expand -> parse -> star imports      (the front)
//        -> type check | admission                         (analyses, on demand)
//        -> JavaScript module | declarations               (lowerings, on demand)
//
// A phase runs at most once (a lowering once per call), and the phases a
// request needs run first. The first phase that fails stops the unit: its
// Failure says which phase and why, and every later request answers
// "stopped" without running anything. Nothing here writes a file.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expand_mode.h"
#include "check/checker.h"
#include "codegen_js/emitter.h"
#include "config/config.h"
#include "diagnostics/diagnostic.h"
#include "parser/ast.h"
#include "codegen_wasm/wasm_output.h"
#include "parser/parser.h"
#include "wasm/admission.h"

namespace norva::driver {

// The phases in the order they run. A new phase takes its place in this
// order and gets a name in phase_name.
enum class Phase : std::uint8_t {
  Read,          // the source file: found, readable, UTF-8
  Config,        // norva.toml above the current directory
  Expand,        // `.nvc` shorthand expansion
  Parse,         // the syntax tree, or every parse error
  StarImports,   // relative from-imports rewritten against the files on disk
  TypeCheck,     // the checker's findings
  Admission,     // which functions may run as WebAssembly
  Lower,         // the JavaScript module
  Declarations,  // the `.d.ts` text
  Wasm,          // the WebAssembly module of the admitted functions
};

// "read", "config", "expand", "parse", "star imports", "type check",
// "admission", "lower", "declarations", "wasm".
std::string_view phase_name(Phase phase);

// Something a phase says while the unit runs that does not stop it (a
// warning, or a compile error of the lowering, which stops the unit once
// the lowering is over). `text` is what a terminal shows: whole lines, each
// ending in "\n" ("warning: ..."; a compile error as a rendered report
// naming the file, line and column of the construct).
struct Notice {
  Phase phase = Phase::Read;
  Severity severity = Severity::Warning;
  std::string text;
};
using NoticeSink = std::function<void(const Notice&)>;

// Why the unit stopped. Exactly one of the three is filled, but for a star
// import that cannot be expanded, which has both a located report and its
// one-line text for callers that show no source:
// - `message`: a failure with one text (the file is missing or not UTF-8,
//   a star import names no module file, ...);
// - `diagnostics`: reports about places in the unit's source() (parse
//   errors, type-checker findings, an expression nested too deeply);
// - `compile_errors`: the lowering's compile errors, each of which was a
//   Notice when it was met.
struct Failure {
  Phase phase = Phase::Read;
  std::string message;
  std::vector<Diagnostic> diagnostics;
  std::vector<std::string> compile_errors;
};

// One run of one phase; a phase that runs twice (two lowerings) is listed
// twice, in run order.
struct PhaseTime {
  Phase phase = Phase::Read;
  std::uint64_t ns = 0;
};

struct UnitOptions {
  // The source path as the user wrote it: read, shown in reports (its last
  // component), and the base of relative imports.
  std::string file{};
  // The source bytes, when the caller already holds them (a tool that read
  // the file itself, an editor buffer, a cache): Read then does not run and
  // the bytes are taken as they are.
  std::optional<std::string> text{};
  // Whether norva.toml is looked for; without it the defaults apply.
  bool read_config = true;
  // The expansion mode; absent: the configuration's `[expand] mode`.
  std::optional<ExpandMode> expand{};
  // Whether relative from-imports are expanded against the files on disk.
  bool star_imports = true;
  // For a command whose process ends right after the unit: the syntax tree
  // (every node its own allocation) is left to the process's exit instead
  // of being freed node by node, which took 2 % of a compile. Never in a
  // sanitizer build, whose leak check would report it.
  bool tree_outlives_unit = false;
};

// What to lower the module to.
struct JsRequest {
  // Import mode (helpers imported from the run-time package: compile,
  // check) or inline mode (helpers written into the module: run, test,
  // bundle).
  bool inline_runtime = false;
  // Inline mode only, without raw mappings: the standard-library modules
  // the module imports are written into it as well, where they can be, so
  // that it runs without the package (run, test).
  bool inline_stdlib = false;
  // Import mode only. When `module_overrides` is null, the `[npm] imports`
  // of the unit's configuration are used.
  EmitOptions emit{};
  // A Source Map v3 of the module, describing the output named `map_file`
  // (its "file"); the source is named by the unit's display name.
  bool source_map = false;
  std::string map_file{};
  // The map's `sources` entry, when not the display name: the source as
  // reached from the map's own folder, so that it resolves from any output
  // folder.
  std::string map_source{};
  bool omit_sources_content = false;  // import mode only
  // Instead of a map: the raw mappings, for a caller that assembles its own
  // map from several modules (inline mode), or that names and writes the
  // map of this one once it knows where the map goes (source_map_json).
  bool raw_mappings = false;
};

// How the map of one module lowered with raw mappings is named.
struct MapNames {
  std::string map_file{};    // the map's "file": the output it describes
  std::string map_source{};  // its `sources` entry; empty: the display name
  bool omit_sources_content = false;
  // Lines written in front of the module in its file (the ownership
  // marker): every mapping moves down past them.
  std::uint32_t leading_lines = 0;
};

struct JsModule {
  // The module's text. With `spilled` (import mode asked to spill, see
  // EmitOptions::spill_over), that file's text belongs at
  // `directive_len + prologue_len` of it: write it with `write_pieces`.
  std::string code;
  std::shared_ptr<const SpillFile> spilled;
  std::optional<std::string> source_map;  // when requested
  std::vector<Mapping> mappings;          // when raw mappings were requested
  // Import mode: the subscript-routing sites, and the bytes before the body
  // (prologue and moved directive) that the certificate check needs.
  std::vector<CertSite> cert_sites;
  std::size_t prologue_len = 0;
  std::size_t directive_len = 0;

  // Hands the whole text to `take` in order.
  Status write_pieces(const PieceSink& take) const {
    return write_with_spilled(code, spilled.get(), directive_len + prologue_len, take);
  }
};

class Unit {
 public:
  explicit Unit(UnitOptions options, NoticeSink sink = {});
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;
  ~Unit();

  // Runs the front phases up to and including `last` (Read to
  // StarImports); phases the options leave out are passed over. False when
  // the unit has stopped.
  bool run_to(Phase last);
  // The analyses: the front first, then the phase itself.
  bool type_check();
  bool admission();
  // The lowerings: the front first. Nothing when the unit has stopped, or
  // stops now (compile errors, an expression nested too deeply).
  std::optional<JsModule> lower_js(const JsRequest& request);
  std::optional<std::string> declarations();
  // The Source Map v3 text of `module`, lowered from this unit with raw
  // mappings, which it takes.
  std::string source_map_json(JsModule& module, const MapNames& names) const;
  // The WebAssembly module: the placement analysis, emissions until the
  // emitter refuses nothing, validation, and the functions whose code
  // breaks the module sent back to JavaScript. Never a failure of its own:
  // a function that cannot run as WebAssembly stays JavaScript with its
  // reason. Runs once; later calls give the same result.
  std::optional<WasmOutput> lower_wasm();
  // The exact JavaScript twins of the named functions (the module's imports
  // and those definitions, lowered in import mode with the configuration's
  // npm imports), which the js+wasm glue falls back to. Not timed.
  std::optional<std::string> lower_twins(const std::vector<std::string>& names);

  bool stopped() const { return failure_.has_value(); }
  const std::optional<Failure>& failure() const { return failure_; }

  const UnitOptions& options() const { return options_; }
  // The last component of the path, as reports name the source.
  const std::string& display_name() const { return display_name_; }
  // The bytes read (before expansion).
  const std::string& raw_text() const { return raw_text_; }
  const Config& config() const { return config_; }
  // The text that is compiled: the expansion when one ran, else the bytes
  // read. Reports and source maps refer to it.
  const std::string& source() const { return expanded_ ? expanded_text_ : raw_text_; }
  // After Parse: the module's statements (star imports expanded after
  // StarImports). The parse errors themselves when Parse failed.
  Block& module() { return module_; }
  const Block& module() const { return module_; }
  const std::vector<ParseError>& parse_errors() const { return parse_errors_; }
  // After TypeCheck: the findings (also the failure's diagnostics).
  const std::vector<TypeCheckError>& type_findings() const { return type_findings_; }
  // After Admission.
  const AdmissionResult& admission_result() const { return admission_; }

  const std::vector<PhaseTime>& timings() const { return timings_; }
  bool ran(Phase phase) const;
  // The time of every run of `phase`, summed; nothing when it never ran.
  std::optional<std::uint64_t> time_of(Phase phase) const;

 private:
  bool read();
  bool load_configuration();
  bool expand_source();
  bool parse_source();
  bool expand_star_imports();
  bool ensure(Phase phase);
  bool stop(Failure failure);
  void note(Phase phase, Severity severity, std::string text);
  void record(Phase phase, std::uint64_t started);

  UnitOptions options_;
  NoticeSink sink_;
  std::optional<Failure> failure_;
  std::vector<Phase> done_;
  std::vector<PhaseTime> timings_;
  std::string display_name_;
  std::string raw_text_;
  Config config_;
  std::map<std::string, std::string> npm_overrides_;
  // The expansion, only when one ran: without one the source is the raw
  // text itself, held once (a big module is megabytes, and every copy is
  // fresh memory the kernel must clear).
  std::string expanded_text_;
  bool expanded_ = false;
  Block module_;
  // The parser found no `:=` in the module (`Module::no_walrus`).
  bool no_walrus_ = false;
  std::vector<ParseError> parse_errors_;
  std::vector<TypeCheckError> type_findings_;
  AdmissionResult admission_;
  std::optional<WasmOutput> wasm_;
};

}  // namespace norva::driver
