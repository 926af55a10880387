#include "cli/run/test_file.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/interrupt.h"
#include "base/path.h"
#include "base/process.h"
#include "base/utf8.h"
#include "cli/run/messages.h"
#include "cli/run/run_program.h"
#include "driver/unit.h"

namespace norva::cli {
namespace {

std::string joined(const std::vector<std::string>& parts) { return fmt::format("{}", fmt::join(parts, ", ")); }

TestVerdict failed(std::string text) { return {false, {}, std::move(text)}; }

// Everything from the working directory on; the directory goes away when
// this returns, before the caller records the verdict.
TestVerdict run_in_fresh_directory(const std::string& js, const std::string& stem) {
  auto dir = create_temp_dir("test");
  if (!dir.ok()) return failed(dir.error().message());
  // An inline module may still import modules of the package; the test
  // gets it as `norva run` does, and only then.
  if (may_load_runtime_package(js)) {
    if (Status installed = provide_runtime_package(dir.value().path()); !installed.ok()) {
      return failed(installed.error().message());
    }
  }
  const std::string module_path = path::join(dir.value().path(), fmt::format(msg::kTestModule, stem));
  if (Status written = write_uncaught_report_module(dir.value().path()); !written.ok()) {
    return failed(written.error().message());
  }
  std::string program = js;
  if (!program.empty() && program.back() != '\n') program += '\n';
  program += fmt::format("import \"./{}\";\n", kUncaughtReportModule);
  if (Status written = write_file(module_path, program); !written.ok()) return failed(written.error().message());

  const std::optional<std::string> node = find_tool("node", "NORVA_NODE");
  if (!node) return failed(msg::kNodeNotFound);
  // Interrupted while the file was prepared: the caller ends the run and
  // shows no verdict, so none is made up here.
  if (InterruptScope::received() != 0) return failed({});
  ProcessOptions options;
  options.capture = true;  // both pipes drained together; standard input empty
  auto ran = run_process(*node, {node_path_argument(module_path)}, options);
  if (!ran.ok()) return failed(ran.error().message());
  const ProcessResult& result = ran.value();
  std::string out = utf8_lossy(result.out);
  if (result.success()) return {true, std::move(out), {}};
  std::string err = utf8_lossy(result.err);
  return failed(fmt::format(msg::kTestFailed, err.empty() ? out : err));
}

// The failure text of a unit that stopped: what the user needs to mend the
// file, never printed beside the verdict.
std::string failure_text(const driver::Unit& unit, const std::string& name) {
  const driver::Failure& failure = *unit.failure();
  std::vector<std::string> messages;
  if (failure.phase == driver::Phase::Parse) {
    for (const ParseError& e : unit.parse_errors()) messages.push_back(e.message);
    return fmt::format(msg::kTestParseError, name, joined(messages));
  }
  if (!failure.message.empty()) return failure.message;
  // The lowering's compile errors, or an expression nested too deeply: a
  // module that `compile` would refuse is not run.
  messages = failure.compile_errors;
  for (const Diagnostic& d : failure.diagnostics) messages.push_back(d.message);
  return fmt::format(msg::kTestCompileError, name, joined(messages));
}

}  // namespace

TestVerdict run_test_file(const std::string& file, const std::string& name) {
  // As `norva run` compiles: no norva.toml, no `.nvc` expansion, and the
  // unit prints nothing, so that every failure is the verdict's text alone.
  driver::Unit unit({.file = file, .read_config = false, .expand = ExpandMode::Never});
  driver::JsRequest request;
  request.inline_runtime = true;
  request.inline_stdlib = true;
  std::optional<driver::JsModule> lowered = unit.lower_js(request);
  if (!lowered) return failed(failure_text(unit, name));

  const std::optional<std::string> stem = path::file_stem(file);
  return run_in_fresh_directory(lowered->code, stem ? path::display(*stem) : name);
}

}  // namespace norva::cli
