#include "cli/project/new_project.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "base/dir.h"
#include "base/path.h"
#include "base/utf8.h"
#include "cli/project/init_templates.h"
#include "cli/project/messages.h"
#include "output/write_plan.h"

namespace norva::cli {
namespace {

namespace msg = project_msg;

std::string shown(const std::string& p) { return escape_controls(path::display(p)); }

// A folder made inside `parent` and opened without following a link, so
// the handle is the folder this run made. EEXIST is the name taken.
Result<OutputDir> make_folder(const Dir& parent, const std::string& name, const std::string& whole) {
  int code = 0;
  if (Status s = parent.make_directory(name, &code); !s.ok()) {
    if (code == EEXIST) return make_error(msg::kExists, shown(whole));
    return s.error();
  }
  auto opened = parent.open_directory(name);
  if (!opened.ok()) return opened.error();
  return std::make_shared<const Dir>(std::move(opened.value()));
}

Status create_project_file(const OutputDir& folder, const std::string& file, std::string_view text) {
  auto written = safe_write_file(file, text, OutputKind::create_only(), false, folder);
  if (!written.ok()) return written.error();
  return {};
}

}  // namespace

Result<ProjectFolders> make_project_folders(const std::string& name) {
  const std::optional<std::string> leaf = path::file_name(name);
  if (!leaf) return make_error(msg::kNotAFolderName, shown(name));
  // The folder that will hold the project: opened as its path means now
  // when it exists, else made without following a link on the way.
  std::string link;
  auto parent = create_directories_no_follow(path::parent(name).value_or(""), link);
  if (!parent.ok()) {
    if (!link.empty()) return make_error(msg::kFolderThroughLink, shown(name), shown(link));
    return parent.error();
  }
  ProjectFolders made;
  auto root = make_folder(parent.value(), *leaf, name);
  if (!root.ok()) return root.error();
  made.root = std::move(root.value());
  auto src = make_folder(*made.root, "src", path::join(name, "src"));
  if (!src.ok()) return src.error();
  made.src = std::move(src.value());
  return made;
}

Status write_project_files(const ProjectFolders& made, const std::string& name) {
  if (Status s = create_project_file(made.root, path::join(name, "norva.toml"), project_file_text(name)); !s.ok()) {
    return s;
  }
  if (Status s = create_project_file(made.root, path::join(name, "package.json"), package_file_text()); !s.ok()) {
    return s;
  }
  return create_project_file(made.src, path::join(name, "src/main.nv"), welcome_program_text());
}

}  // namespace norva::cli
