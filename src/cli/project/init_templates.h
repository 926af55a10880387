#pragma once
// The files `norva init` writes into a new project.

#include <string>
#include <string_view>

namespace norva::cli {

// `<name>/norva.toml`: the project's name and version, and where its build
// starts and writes to. The name goes in as a TOML basic string, so a name
// holding a quote, a backslash or a control character still gives a file
// that reads back as that name.
std::string project_file_text(std::string_view name);

// `<name>/package.json`: what Node.js needs to load the compiled modules
// as ES modules and to take the run-time package with `npm install`.
std::string_view package_file_text();

// `<name>/src/main.nv`: a small program that compiles and runs as it is.
std::string_view welcome_program_text();

}  // namespace norva::cli
