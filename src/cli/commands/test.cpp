// `norva test [PATH] [-v]`: runs every test module below PATH (test_*.nv
// or *_test.nv) as a program of its own (cli/run/test_file.h). A module
// passes when it ends normally and fails when it raises. All lines go to
// standard output.

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/console.h"
#include "base/fs.h"
#include "base/interrupt.h"
#include "base/path.h"
#include "base/utf8.h"
#include "cli/commands/commands.h"
#include "modules/discovery.h"
#include "cli/run/messages.h"
#include "cli/run/test_file.h"

namespace norva::cli {
namespace {

// Every line of a block shown four spaces in under the "    {}" template.
std::string indent_lines(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    // The template indents only the first line, so the spaces follow each newline: "a\nb" becomes
    // "a\n    b". A text ending in a newline would gain a last line of bare spaces, so callers
    // trim it first.
    if (c == '\n') out += "    ";
  }
  return out;
}

// The result is a view into the argument, which must outlive it. Blank text gives an empty view.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  // For " ab\n" the first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
  return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

std::string_view first_line(std::string_view text) {
  // Without a newline, find gives npos and substr takes the whole text.
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

Result<std::vector<std::string>> test_files(const std::string& root) {
  auto info = stat_path(root);
  if (!info.ok() || info.value().kind == PathKind::Absent) return make_error(msg::kPathNotFound, path::display(root));
  std::vector<std::string> files;
  if (info.value().kind == PathKind::Directory) {
    if (Status walked = collect_test_files(root, files); !walked.ok()) return walked.error();
    // Sorting keeps the run order independent of the order in which the walk finds files.
    sort_paths(files);
  } else if (path::extension(root) == std::optional<std::string>("nv")) {
    files.push_back(root);
  }
  return files;
}

}  // namespace

Status test_command(const TestArgs& args, const Context& ctx) {
  // The flag wins over the context, even over a verbosity of 0.
  const unsigned verbosity = args.verbose ? 2 : ctx.verbosity;
  auto files = test_files(args.path.value_or("."));
  if (!files.ok()) return files.error();
  if (files.value().empty()) {
    if (verbosity != 0) write_console(stdout, msg::kNoTestFiles);
    return {};
  }
  if (verbosity != 0) write_console(stdout, fmt::format(msg::kDiscovered, files.value().size()));

  std::uint32_t passed = 0;
  std::vector<std::pair<std::string, std::string>> failures;  // (display path, failure text)
  // Ctrl-C ends the run once the current file's working directory is gone.
  const InterruptScope interrupts;
  for (const std::string& file : files.value()) {
    const std::string shown = path::display(file);
    const std::optional<std::string> last = path::file_name(file);
    const std::string name = last ? path::display(*last) : shown;
    if (verbosity == 2) write_console(stdout, fmt::format(msg::kRunningTest, shown));
    TestVerdict verdict = run_test_file(file, name);
    // Checked before the verdict is counted or printed, so an interrupted test does not show up as
    // a failure.
    if (const int signal = InterruptScope::received(); signal != 0) InterruptScope::end_by(signal);
    if (verdict.passed) {
      ++passed;
      if (verbosity != 0) print_success(fmt::format(msg::kPass, name));
      const std::string_view out = trimmed(verdict.output);
      if (verbosity == 2 && !out.empty()) write_console(stdout, fmt::format(msg::kIndented, indent_lines(out)));
      continue;
    }
    if (verbosity != 0) write_console(stdout, fmt::format(msg::kFail, name));
    // Printed before the push below moves the failure text out of the verdict.
    if (verbosity == 2) write_console(stdout, fmt::format(msg::kIndented, indent_lines(trimmed(verdict.failure))));
    failures.emplace_back(shown, std::move(verdict.failure));
  }

  if (verbosity != 0) {
    write_console(stdout, fmt::format(msg::kTestSummary, passed, failures.size(), files.value().size()));
    if (!failures.empty()) {
      write_console(stdout, msg::kFailures);
      for (const auto& [shown, text] : failures) {
        // The closing list gives one line per failure; the full text appears only at verbosity 2.
        write_console(stdout, fmt::format(msg::kFailureLine, shown, first_line(text)));
      }
    }
  }
  // Independent of verbosity, so a silent run still reports failure to its caller.
  if (!failures.empty()) return make_error(msg::kTestsFailed, failures.size());
  return {};
}

}  // namespace norva::cli
