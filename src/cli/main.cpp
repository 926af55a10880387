#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/heap.h"
#include "cli/args/parser.h"
#include "cli/convert.h"
#include "cli/definition.h"
#include "cli/dispatch.h"

namespace {

std::string program_name(const char* argv0) {
  std::string path = argv0 != nullptr ? argv0 : "";
  const auto slash = path.find_last_of('/');
  if (slash != std::string::npos) path.erase(0, slash + 1);
  return path.empty() ? "norva" : path;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace norva;
  using namespace norva::cli;
  // Before the worker thread starts: it must share the prepared heap.
  prepare_heap(std::size_t{1} << 30);
  // A closed pipe must end a write with EPIPE, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Likewise a file-size limit: the write fails with EFBIG and the partial
  // output is removed, where the signal would leave it behind.
  std::signal(SIGXFSZ, SIG_IGN);

  const std::string bin = program_name(argc > 0 ? argv[0] : nullptr);
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  args::ParseResult parsed = args::parse_args(build_cli(), bin, arguments);
  if (auto* report = std::get_if<args::Report>(&parsed)) {
    write_console(report->to_stdout ? stdout : stderr, report->text);
    return report->exit_code;
  }
  Result<Cli> cli = to_cli(std::get<args::Matches>(parsed));
  if (!cli.ok()) {
    const args::Report report = args::usage_error(build_cli(), bin, cli.error().message());
    write_console(stderr, report.text);
    return kExitUsage;
  }
  Cli command = std::move(cli).value();
  const int code = run_on_worker([&] { return dispatch(command); });
  std::fflush(nullptr);
  return code;
}
