#include "cli/run/test_file.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/path.h"
#include "base/process.h"
#include "base/utf8.h"
#include "cli/run/messages.h"
#include "driver/messages.h"
#include "cli/run/run_program.h"
#include "modules/star_imports.h"
#include "codegen_js/entry_points.h"
#include "parser/parser.h"

namespace norva::cli {
namespace {

std::string joined(const std::vector<std::string>& parts) { return fmt::format("{}", fmt::join(parts, ", ")); }

TestVerdict failed(std::string text) { return {false, {}, std::move(text)}; }

// Everything from the working directory on; the directory goes away when
// this returns, before the caller records the verdict.
TestVerdict run_in_fresh_directory(const std::string& js, const std::string& stem) {
  auto dir = create_temp_dir("test");
  if (!dir.ok()) return failed(dir.error().message());
  // Inline modules still import the standard library modules from the
  // package, so the test gets it as `norva run` does.
  if (Status installed = install_runtime_package(dir.value().path()); !installed.ok()) {
    return failed(installed.error().message());
  }
  const std::string module_path = path::join(dir.value().path(), fmt::format(msg::kTestModule, stem));
  if (Status written = write_file(module_path, js); !written.ok()) return failed(written.error().message());

  const std::optional<std::string> node = find_tool("node", "NORVA_NODE");
  if (!node) return failed(msg::kNodeNotFound);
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

}  // namespace

TestVerdict run_test_file(const std::string& file, const std::string& name) {
  Result<std::string> bytes = read_file(file);
  if (!bytes.ok()) return failed(bytes.error().message());
  if (!is_valid_utf8(bytes.value())) return failed(fmt::format(driver::msg::kNotUtf8, path::display(file)));

  ParseResult parsed = parse(bytes.value());
  if (!parsed.ok()) {
    std::vector<std::string> messages;
    for (const ParseError& e : parsed.errors()) messages.push_back(e.message);
    return failed(fmt::format(msg::kTestParseError, name, joined(messages)));
  }
  Block statements = std::move(parsed.value().body);
  if (Status expanded = expand_star_imports(statements, file); !expanded.ok()) {
    return failed(expanded.error().message());
  }
  InlineModule lowered = generate(statements);
  // A module that `compile` would refuse is not run.
  if (!lowered.compile_errors.empty()) {
    return failed(fmt::format(msg::kTestCompileError, name, joined(lowered.compile_errors)));
  }

  const std::optional<std::string> stem = path::file_stem(file);
  return run_in_fresh_directory(lowered.code, stem ? path::display(*stem) : name);
}

}  // namespace norva::cli
