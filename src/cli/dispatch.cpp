/*
 * Turns a parsed command line into a process exit code. The dispatcher refuses one flag
 * combination, builds the Context that carries the verbosity and hands the command variant to
 * call_command, which picks the function by the type held. A failed result goes through
 * finish_command, which prints it and yields 1. The worker runner knows nothing of commands: it
 * takes a closure, so the caller decides what runs on the large stack.
 */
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

// The exit code a successful command ends with: 0, or for `norva run` the
// status the program asked for (an uncaught SystemExit).
Result<int> call_command(const Command& command, const Context& ctx) {
  // A Status carries no number, so success becomes kExitOk here; run_command bypasses this because
  // its value already is the exit code.
  const auto done = [](const Status& status) -> Result<int> {
    if (!status.ok()) return status.error();
    return kExitOk;
  };
  return std::visit(
      [&](const auto& args) -> Result<int> {
        using Args = std::decay_t<decltype(args)>;
        if constexpr (std::is_same_v<Args, CompileArgs>) {
          if (args.watch) return done(watch_command(args, ctx));
          // The flag is set on a copy after the watch branch has returned, so watch_command
          // receives the context as dispatch built it.
          Context one_shot = ctx;
          one_shot.process_ends_after = true;
          return done(compile_command(args, one_shot));
        } else if constexpr (std::is_same_v<Args, ExpandArgs>) {
          return done(expand_command(args, ctx));
        } else if constexpr (std::is_same_v<Args, CheckArgs>) {
          Context one_shot = ctx;
          one_shot.process_ends_after = true;
          return done(check_command(args, one_shot));
        } else if constexpr (std::is_same_v<Args, RunArgs>) {
          return run_command(args, ctx);
        } else if constexpr (std::is_same_v<Args, InitArgs>) {
          return done(init_command(args, ctx));
        } else if constexpr (std::is_same_v<Args, TestArgs>) {
          // The command's own verbose flag wins over the global ones: with quiet the context holds
          // 0, yet the tests still run at 2.
          const Context test_ctx{args.verbose ? 2u : ctx.verbosity};
          return done(test_command(args, test_ctx));
        } else if constexpr (std::is_same_v<Args, FmtArgs>) {
          return done(fmt_command(args, ctx));
        } else if constexpr (std::is_same_v<Args, LintArgs>) {
          return done(lint_command(args, ctx));
        } else if constexpr (std::is_same_v<Args, BundleArgs>) {
          return done(bundle_command(args, ctx));
        } else {
          // An alternative added to Command without its own branch stops the build here instead of
          // being treated as a cache command.
          static_assert(std::is_same_v<Args, CacheArgs>);
          return done(args.action == CacheAction::Clear ? cache_clear(ctx) : cache_status(ctx));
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
  const Result<int> ran = call_command(cli.command, ctx);
  // A run whose program asked for status 3 returns 3 unchanged, while a failed command becomes 1.
  return ran.ok() ? ran.value() : finish_command(ran.error());
}

int finish_command(const Status& status) {
  if (status.ok()) return kExitOk;
  print_error(fmt::format(msg::kErrorLine, status.error().message()));
  return kExitCommandError;
}

int run_on_worker(const std::function<int()>& work) {
  // The closure writes this local by reference, so run_thread must not return before the thread
  // has ended.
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
