#pragma once
// The folders and files of the project `norva init` makes. The folders are
// made and held open by this run, and every file goes into the folder
// held: a folder renamed or swapped for a link after it was made never
// receives a file meant for the project.

#include <string>

#include "base/result.h"
#include "output/names.h"

namespace norva::cli {

struct ProjectFolders {
  OutputDir root;  // <name>
  OutputDir src;   // <name>/src
};

// Makes `name` (its missing ancestors as compile makes an output folder)
// and `name/src`. Anything already at `name` is refused, even when it
// appeared after the caller looked.
Result<ProjectFolders> make_project_folders(const std::string& name);

// Writes norva.toml, package.json and src/main.nv into `made`; a file that
// is already there is kept as it is.
Status write_project_files(const ProjectFolders& made, const std::string& name);

}  // namespace norva::cli
