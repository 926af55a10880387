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
#include "cli/project/init_templates.h"
#include "output/write_plan.h"
#include "cli/project/messages.h"

namespace norva::cli {
namespace {

namespace msg = project_msg;

std::string shown(const std::string& p) { return escape_controls(path::display(p)); }

// Creates a file of the new project; whatever is already at the path
// (only a race can put it there) is kept as it is.
Status create_project_file(const std::string& file, std::string_view text) {
  auto written = safe_write_file(file, text, OutputKind::create_only(), false);
  if (!written.ok()) return written.error();
  return {};
}

}  // namespace

Status init_command(const InitArgs& args, const Context& ctx) {
  const std::string name = args.name.value_or(msg::kDefaultName);
  // An empty name names no directory: the files would land in the current one.
  if (name.empty()) return Error(msg::kEmptyName);
  auto existing = inspect_path(name);  // a dangling link counts as existing
  if (!existing.ok()) return existing.error();
  if (existing.value() != PathKind::Absent) return make_error(msg::kExists, shown(name));

  if (Status s = create_directories(path::join(name, "src")); !s.ok()) return s;
  if (Status s = create_project_file(path::join(name, "norva.toml"), project_file_text(name)); !s.ok()) return s;
  if (Status s = create_project_file(path::join(name, "package.json"), package_file_text()); !s.ok()) return s;
  if (Status s = create_project_file(path::join(name, "src/main.nv"), welcome_program_text()); !s.ok()) return s;

  if (ctx.verbosity != 0) {
    print_success(fmt::format(msg::kCreated, shown(name)));
    write_console(stdout, fmt::format(msg::kNextSteps, shown(name)));
  }
  return {};
}

}  // namespace norva::cli
