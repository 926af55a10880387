#pragma once
// Which file a module name stands for. A module `m` is the first of
// m.nv, m.py, m/__init__.nv and m/__init__.py that is a regular file: a
// program's own `.nv` module wins over a Python file of the same name, and
// a module file over a package folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norva {

// The module file a relative import names, `level - 1` directories above
// `directory`, as a canonical path; an empty `module` names the package's
// own __init__ file. Nothing when no candidate is a regular file.
std::optional<std::string> find_module_file(const std::string& directory, std::uint32_t level,
                                            std::string_view module);

// Where an absolute import (`import lib`, `from pkg.mod import f`) finds a
// module file of the program rather than an installed package: the level,
// counted as for a relative import from `directory`, of the folder that
// holds it. The importing module's own folder (level 1) is tried first, as
// when the program runs as a script; then, for a module inside a package,
// the folder holding its outermost package, as when it runs with
// `python -m pkg.mod`. Nothing when neither holds the module.
std::optional<std::uint32_t> local_module_level(const std::string& directory, std::string_view module);

// The module file an ES import specifier names, looked up from
// `directory`: a final ".js" (the compiled file) and trailing "/" dropped, ".." parts go up, "." and empty parts
// are skipped; "" and "." name the directory's own __init__ file. The
// first candidate that is a regular file (links followed) decides, as a
// canonical path; when it cannot be canonicalised, later candidates are
// not tried and nothing is found.
std::optional<std::string> resolve_module_path(const std::string& directory, std::string_view specifier);

// A dotted module name as a relative path: "a.b.c" is "a/b/c".
std::string module_relative_path(std::string_view dotted);

}  // namespace norva
