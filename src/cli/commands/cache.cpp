// `norva cache status` and `norva cache clear`: the current directory's
// project cache, reported or removed. Only that one project directory is
// touched; the base directory and other projects stay.

#include <fmt/format.h>

#include "base/console.h"
#include "base/fs.h"
#include "base/path.h"
#include "cache/location.h"
#include "cache/messages.h"
#include "cli/commands/commands.h"

namespace norva::cli {

namespace cmsg = cache::msg;

Status cache_status(const Context& ctx) {
  Result<std::string> cwd = current_directory();
  if (!cwd.ok()) return Error(system_text(cwd.error()));
  const cache::CacheDir dir = cache::cache_dir_for(cwd.value());
  Result<PathKind> kind = inspect_path(dir.path);
  const bool exists = !kind.ok() || kind.value() != PathKind::Absent;
  std::size_t entries = 0;
  if (exists) {
    // Everything listed counts; a directory that cannot be listed has none.
    Result<std::vector<DirEntry>> listed = list_directory(dir.path);
    if (listed.ok()) entries = listed.value().size();
  }
  if (ctx.verbosity == 0) return {};
  write_console(stdout, fmt::format(cmsg::kStatusDirectory, path::display(dir.path),
                                    exists ? cmsg::kStatusExists : cmsg::kStatusNotCreated) +
                            "\n" + fmt::format(cmsg::kStatusEntries, entries) + "\n");
  return {};
}

Status cache_clear(const Context& ctx) {
  Result<std::string> cwd = current_directory();
  if (!cwd.ok()) return Error(system_text(cwd.error()));
  const cache::CacheDir dir = cache::cache_dir_for(cwd.value());
  Result<PathKind> kind = inspect_path(dir.path);
  if (!kind.ok()) return Error(system_text(kind.error()));
  if (kind.value() == PathKind::Absent) {
    print_verbose(cmsg::kAlreadyEmpty, ctx.verbosity);
    return {};
  }
  // Links are removed themselves, never followed: a cache directory that
  // is a link loses the link, not what it points at.
  if (Status s = remove_all(dir.path); !s.ok()) return Error(system_text(s.error()));
  if (ctx.verbosity >= 1) print_success(fmt::format(cmsg::kCleared, path::display(dir.path)));
  return {};
}

}  // namespace norva::cli
