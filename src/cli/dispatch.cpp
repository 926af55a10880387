#include "cli/dispatch.h"

#include <fmt/format.h>

#include <exception>
#include <type_traits>

#include "base/console.h"
#include "base/thread.h"
#include "cli/commands/commands.h"
#include "cli/messages.h"

namespace norva::cli {

unsigned verbosity_of(bool quiet, bool verbose) {
  if (quiet) return 0;
  return verbose ? 2 : 1;
}

namespace {

Status call_command(const Command& command, const Context& ctx) {
  return std::visit(
      [&](const auto& args) -> Status {
        using Args = std::decay_t<decltype(args)>;
        if constexpr (std::is_same_v<Args, CompileArgs>) {
          return args.watch ? watch_command(args, ctx) : compile_command(args, ctx);
        } else if constexpr (std::is_same_v<Args, ExpandArgs>) {
          return expand_command(args, ctx);
        } else if constexpr (std::is_same_v<Args, CheckArgs>) {
          return check_command(args, ctx);
        } else if constexpr (std::is_same_v<Args, RunArgs>) {
          return run_command(args, ctx);
        } else if constexpr (std::is_same_v<Args, InitArgs>) {
          return init_command(args, ctx);
        } else if constexpr (std::is_same_v<Args, TestArgs>) {
          const Context test_ctx{args.verbose ? 2u : ctx.verbosity};
          return test_command(args, test_ctx);
        } else if constexpr (std::is_same_v<Args, FmtArgs>) {
          return fmt_command(args, ctx);
        } else if constexpr (std::is_same_v<Args, LintArgs>) {
          return lint_command(args, ctx);
        } else if constexpr (std::is_same_v<Args, BundleArgs>) {
          return bundle_command(args, ctx);
        } else {
          static_assert(std::is_same_v<Args, CacheArgs>);
          return args.action == CacheAction::Clear ? cache_clear(ctx) : cache_status(ctx);
        }
      },
      command);
}

}  // namespace

int dispatch(const Cli& cli) {
  const Context ctx{verbosity_of(cli.quiet, cli.verbose)};
  if (const auto* compile = std::get_if<CompileArgs>(&cli.command);
      compile != nullptr && compile->watch && compile->emit_cert) {
    write_console(stderr, msg::kWatchEmitCert);
    return kExitUsage;
  }
  return finish_command(call_command(cli.command, ctx));
}

int finish_command(const Status& status) {
  if (status.ok()) return kExitOk;
  print_error(fmt::format(msg::kErrorLine, status.error().message()));
  return kExitCommandError;
}

int run_on_worker(const std::function<int()>& work) {
  int code = kExitWorkerFault;
  // C++ has no unwinding report of its own for a thread: an exception that
  // escapes a command is caught here, named after the worker, and becomes 101.
  Status started = run_thread(kWorkerName, kWorkerStackBytes, [&] {
    try {
      code = work();
    } catch (const std::exception& e) {
      write_console(stderr, fmt::format(msg::kWorkerPanicked, e.what()));
      code = kExitWorkerFault;
    } catch (...) {
      write_console(stderr, msg::kWorkerPanickedUnknown);
      code = kExitWorkerFault;
    }
  });
  if (!started.ok()) {
    write_console(stderr, fmt::format(msg::kSpawnFailed, started.error().message()));
    return kExitWorkerFault;
  }
  return code;
}

}  // namespace norva::cli
