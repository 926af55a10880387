// `norva init [NAME]`: a new project directory with `norva.toml` and
// `src/main.nv`. It never touches anything that already exists.

#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "base/console.h"
#include "base/fs.h"
#include "base/path.h"
#include "base/utf8.h"
#include "cli/commands/commands.h"
#include "cli/project/messages.h"
#include "cli/project/new_project.h"

namespace norva::cli {
namespace {

namespace msg = project_msg;

std::string shown(const std::string& p) { return escape_controls(path::display(p)); }

}  // namespace

Status init_command(const InitArgs& args, const Context& ctx) {
  const std::string name = args.name.value_or(msg::kDefaultName);
  // An empty name names no directory: the files would land in the current one.
  if (name.empty()) return Error(msg::kEmptyName);
  auto existing = inspect_path(name);  // a dangling link counts as existing
  if (!existing.ok()) return existing.error();
  if (existing.value() != PathKind::Absent) return make_error(msg::kExists, shown(name));

  // The files go into the folders this run made, held open since.
  auto made = make_project_folders(name);
  if (!made.ok()) return made.error();
  if (Status s = write_project_files(made.value(), name); !s.ok()) return s;

  if (ctx.verbosity != 0) {
    print_success(fmt::format(msg::kCreated, shown(name)));
    write_console(stdout, fmt::format(msg::kNextSteps, shown(name)));
  }
  return {};
}

}  // namespace norva::cli
