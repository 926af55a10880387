// `norva compile --watch`: one compile, then a poll of the file's
// modification time every 200 ms, and a complete, independent compile for
// every change seen, forwards or backwards in time. No notification
// service is used, so the loop behaves alike on every file system; an
// idle poll costs one metadata read. It ends only with the process.

#include <chrono>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/console.h"
#include "base/fs.h"
#include "base/heap.h"
#include "cli/commands/commands.h"
#include "cli/compile/messages.h"
#include "cli/messages.h"

namespace norva::cli {
namespace {

constexpr std::chrono::milliseconds kPollInterval{200};

// The modification time, or nothing while the file cannot be looked at.
std::optional<std::int64_t> last_write(const std::string& file) {
  Result<FileInfo> info = stat_path(file);
  if (!info.ok() || info.value().kind == PathKind::Absent) return std::nullopt;
  return info.value().mtime_ns;
}

}  // namespace

Status watch_command(const CompileArgs& args, const Context& ctx) {
  if (!last_write(args.file)) return make_error(compile_msg::kFileNotFound, args.file);
  if (ctx.verbosity >= 1) print_success(fmt::format(compile_msg::kWatching, args.file));

  // Each compile is the plain command: it writes the module even when
  // --stdout was given, and never a certificate.
  CompileArgs once = args;
  once.watch = false;
  once.stdout = false;
  once.emit_cert = false;
  const auto compile_once = [&] {
    Status s = compile_command(once, ctx);
    if (!s.ok()) print_error(fmt::format(msg::kErrorLine, s.error().message()));
    // The compile's heap is all free again; the watch holds none of it
    // while it waits for the next change.
    release_free_heap();
  };

  // The time is taken before the compile reads the file: a change made
  // while it runs (or while its report is printed) is then seen by the
  // next poll instead of becoming the remembered state unseen.
  std::optional<std::int64_t> remembered = last_write(args.file);
  compile_once();
  for (;;) {
    sleep_for(kPollInterval);
    const std::optional<std::int64_t> now = last_write(args.file);
    if (!now || (remembered && *remembered == *now)) continue;
    remembered = now;
    if (ctx.verbosity >= 1) write_console(stderr, compile_msg::kChangeDetected);
    compile_once();
  }
}

}  // namespace norva::cli
