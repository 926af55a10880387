#include "cli/run/run_program.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/console.h"
#include "base/fs.h"
#include "base/interrupt.h"
#include "base/path.h"
#include "base/process.h"
#include "base/utf8.h"
#include "cli/run/explain.h"
#include "cli/run/messages.h"
#include "cli/run/runtime_cache.h"
#include "runtime/package_files.h"

namespace norva::cli {

Result<TempDir> create_temp_dir(std::string_view kind) { return TempDir::create({}, fmt::format("norva-{}-", kind)); }

Status install_runtime_package(const std::string& dir) {
  return write_runtime_package(path::join(path::join(dir, "node_modules"), "norva-runtime"));
}

Status provide_runtime_package(const std::string& dir) {
  const std::string modules = path::join(dir, "node_modules");
  if (const std::optional<std::string> cached = cached_runtime_package()) {
    if (create_directories(modules).ok() && create_symlink(*cached, path::join(modules, "norva-runtime")).ok()) {
      return {};
    }
  }
  return install_runtime_package(dir);
}

namespace {

bool is_identifier_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Whether `word` stands in `js` as a whole identifier, followed (after any
// blanks) by `next` when one is given.
bool holds_word(std::string_view js, std::string_view word, char next = '\0') {
  for (std::size_t at = js.find(word); at != std::string_view::npos; at = js.find(word, at + 1)) {
    std::size_t end = at + word.size();
    if ((at > 0 && is_identifier_byte(js[at - 1])) || (end < js.size() && is_identifier_byte(js[end]))) continue;
    if (next == '\0') return true;
    while (end < js.size() && (js[end] == ' ' || js[end] == '\t' || js[end] == '\n' || js[end] == '\r')) ++end;
    if (end < js.size() && js[end] == next) return true;
  }
  return false;
}

}  // namespace

bool may_load_runtime_package(std::string_view js) {
  constexpr std::string_view kPackage = "norva-runtime";
  for (std::size_t at = js.find(kPackage); at != std::string_view::npos; at = js.find(kPackage, at + 1)) {
    const std::size_t end = at + kPackage.size();
    if (at == 0 || end == js.size()) continue;
    const char quote = js[at - 1];
    if ((quote == '"' || quote == '\'' || quote == '`') && (js[end] == '/' || js[end] == quote)) return true;
  }
  // A specifier computed while the program runs may name the package.
  return holds_word(js, "import", '(') || holds_word(js, "require") || holds_word(js, "createRequire");
}

std::string node_path_argument(std::string_view path) {
  if (!path.empty() && path.front() == '-') return fmt::format("./{}", path);
  return std::string(path);
}

namespace {

// Imported by the program, so it listens before any of the program runs:
// the run-time announces an uncaught SystemExit just before it exits, and
// the note it leaves tells that exit apart from a crash.
//
// Node's console drops a failed write of the program's output (a full
// disk, a closed pipe) and exits 0; a Python program stops there with
// OSError. The module ends the program at the first failed write instead,
// with status 1, and notes the system's error number for norva to report.

constexpr std::string_view kExitNoteModule = "norva-exit-note.mjs";
constexpr std::string_view kExitNote = "norva-exit-note";
constexpr std::string_view kWriteNote = "norva-write-error";
constexpr std::string_view kExitNoteSource = R"js(import { writeFileSync } from "node:fs";
process.on("pySystemExit", () => writeFileSync(new URL("./norva-exit-note", import.meta.url), ""));
process.stdout.on("error", (e) => {
  writeFileSync(new URL("./norva-write-error", import.meta.url), String(-(e.errno ?? 0)));
  process.exit(1);
});
)js";

// Any other uncaught exception ends the program as Python ends it: the
// exceptions it was raised from, then its own line ("KeyError: 'b'"), each
// with the frames the host recorded (under --explain they name the source
// file), and status 1. Node's own report would echo the generated line that
// threw, which may be megabytes long, and name a file that is gone by then.
constexpr std::string_view kUncaughtReportSource = R"js(const own = (o, k) => Object.prototype.hasOwnProperty.call(o, k);
function exceptionLine(e) {
  if (e === null || (typeof e !== "object" && typeof e !== "function")) return String(e);
  if (e instanceof RangeError && /call stack/i.test(String(e.message))) return "RecursionError: maximum recursion depth exceeded";
  const cls = e.constructor;
  const name = typeof cls === "function" && own(cls, "__name__") && typeof cls.__name__ === "string" ? cls.__name__
    : typeof e.name === "string" ? e.name : "Error";
  let text = e.message;
  if (typeof e.__str__ === "function") {
    try {
      text = e.__str__();
    } catch {
      text = "<exception str() failed>";
    }
  }
  if (typeof text !== "string") text = text === undefined ? "" : "<exception str() failed>";
  return text === "" ? name : name + ": " + text;
}
function frames(e) {
  let stack = "";
  try {
    stack = e !== null && typeof e === "object" && typeof e.stack === "string" ? e.stack : "";
  } catch {}
  const out = [];
  for (const line of stack.split("\n")) {
    if (/^\s+at /.test(line) && !/\bnode:/.test(line)) out.push("    " + line.trim() + "\n");
  }
  return out.join("");
}
function report(e, seen) {
  let before = "";
  if (e !== null && typeof e === "object" && !seen.has(e) && seen.size < 100) {
    seen.add(e);
    if (e.__cause__ !== null && e.__cause__ !== undefined) {
      before = report(e.__cause__, seen) + "\nThe above exception was the direct cause of the following exception:\n\n";
    } else if (e.__context__ !== null && e.__context__ !== undefined && !e.__suppress_context__) {
      before = report(e.__context__, seen) + "\nDuring handling of the above exception, another exception occurred:\n\n";
    }
  }
  return before + exceptionLine(e) + "\n" + frames(e);
}
process.on("uncaughtException", (e) => {
  // The run-time's own listener ends the program for a SystemExit.
  if (e !== null && typeof e === "object" && e.name === "SystemExit" && "code" in e &&
      process.listeners("uncaughtException").some((f) => f.__pyExitHook === true)) return;
  let text;
  try {
    text = report(e, new Set());
  } catch {
    text = "<unprintable exception>\n";
  }
  process.stderr.write(text);
  process.exit(1);
});
)js";

}  // namespace

Status write_uncaught_report_module(const std::string& dir) {
  return write_file(path::join(dir, std::string(kUncaughtReportModule)), std::string(kUncaughtReportSource));
}

namespace {

bool exit_noted(const std::string& note) {
  const Result<PathKind> kind = inspect_path(note);
  return kind.ok() && kind.value() == PathKind::Regular;
}

// What Python says when its output cannot be written: the exception line
// of the traceback (an unknown error number counts as EIO).
std::string python_write_error(int code) {
  if (code <= 0) code = EIO;
  return fmt::format(msg::kOutputWriteFailed, code == EPIPE ? "BrokenPipeError" : "OSError", code,
                     std::strerror(code));
}

// The failure the program noted when a write of its output failed.
std::optional<std::string> write_failure(const std::string& note) {
  if (!exit_noted(note)) return std::nullopt;
  const Result<std::string> text = read_file(note);
  int code = 0;
  if (text.ok()) {
    const std::string& t = text.value();
    std::from_chars(t.data(), t.data() + t.size(), code);
  }
  return python_write_error(code);
}

Result<int> start_node(const std::string& program_path, const std::string& exit_note, const std::string& write_note,
                       std::string_view file_name, bool explain) {
  const auto node = find_tool("node", "NORVA_NODE");
  if (!node) return Error(msg::kNodeNotFound);
  std::vector<std::string> args;
  if (explain) args.emplace_back("--enable-source-maps");
  args.push_back(node_path_argument(program_path));
  ProcessOptions options;
  options.capture = explain;
  auto ran = run_process(*node, args, options);
  if (!ran.ok()) return ran.error();
  const ProcessResult& result = ran.value();
  // The program asked for its exit status (an uncaught SystemExit) and said
  // what it had to say: norva adds nothing.
  const bool requested_exit = !result.signaled && result.exit_code != 0 && exit_noted(exit_note);
  bool output_lost = false;  // --explain passes the captured output on
  int output_error = 0;
  if (explain) {
    write_console(stdout, result.out);
    errno = 0;
    output_lost = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    output_error = errno;
    // Node echoes the source line of an uncaught exception, and that line
    // may hold any byte of the program: what --explain shows again is a
    // report, escaped like every other one.
    const std::string err = escape_controls(result.err);
    if (!err.empty()) {
      if (const auto box = requested_exit ? std::nullopt : explain_crash(err, file_name)) {
        write_console(stderr, *box + "\n");
      }
      write_console(stderr, err);
    }
  }
  // Interrupted, not failed: the process ends by the signal, without a
  // message of its own.
  if (InterruptScope::received() != 0) return 0;
  if (const std::optional<std::string> failure = write_failure(write_note)) {
    write_console(stderr, *failure);
    return 1;
  }
  if (explain && output_lost) {
    write_console(stderr, python_write_error(output_error));
    return 1;
  }
  if (requested_exit) return result.exit_code;
  if (!result.success()) return Error(msg::kNodeFailed);
  return 0;
}

Result<int> run_in_temp_dir(CompiledProgram program, std::string_view file_name, std::string_view stem,
                            std::string_view shown_path, bool explain, unsigned verbosity) {
  auto dir = create_temp_dir("run");
  if (!dir.ok()) return dir.error();
  const std::string module_name = fmt::format("norva_{}.mjs", stem);
  const std::string map_name = module_name + ".map";
  const std::string program_path = path::join(dir.value().path(), module_name);
  if (!program.js.empty() && program.js.back() != '\n') program.js += '\n';
  program.js += fmt::format("import \"./{}\";\nimport \"./{}\";\n", kExitNoteModule, kUncaughtReportModule);
  if (explain) {
    if (program.source_map) {
      if (Status written = write_file(path::join(dir.value().path(), map_name), *program.source_map); !written.ok()) {
        return written.error();
      }
    }
    program.js += fmt::format("//# sourceMappingURL={}\n", map_name);
  }
  if (Status written = write_file(path::join(dir.value().path(), std::string(kExitNoteModule)),
                                  std::string(kExitNoteSource));
      !written.ok()) {
    return written.error();
  }
  if (Status written = write_uncaught_report_module(dir.value().path()); !written.ok()) return written.error();
  if (Status written = write_file(program_path, program.js); !written.ok()) return written.error();
  if (may_load_runtime_package(program.js)) {
    if (Status installed = provide_runtime_package(dir.value().path()); !installed.ok()) return installed.error();
  }
  print_verbose(fmt::format(msg::kRunning, shown_path), verbosity);
  // The working directory goes away with `dir` on every path out of here.
  return start_node(program_path, path::join(dir.value().path(), std::string(kExitNote)),
                    path::join(dir.value().path(), std::string(kWriteNote)), file_name, explain);
}

}  // namespace

Result<int> run_compiled_program(CompiledProgram program, std::string_view file_name, std::string_view stem,
                                 std::string_view shown_path, bool explain, unsigned verbosity) {
  // SIGINT, SIGTERM or SIGHUP reaches Node too, and this process outlives it
  // long enough to remove the working directory; then it ends by that
  // signal, as a shell expects of an interrupted command.
  const InterruptScope interrupts;
  Result<int> status = run_in_temp_dir(std::move(program), file_name, stem, shown_path, explain, verbosity);
  if (const int signal = InterruptScope::received(); signal != 0) InterruptScope::end_by(signal);
  return status;
}

}  // namespace norva::cli
