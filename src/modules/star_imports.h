#pragma once

// Relative star imports rewritten against the source files on disk. The
// JavaScript lowering sees one module at a time and cannot know what
// `from .m import *` brings in, so before any lowering or checking each
// top-level relative from-import is replaced by explicit imports: a star
// becomes a side-effect import of the module plus one from-import per
// module that defines the visible names, and an explicit import of a name
// that is really a submodule file becomes an import of that file.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/result.h"
#include "modules/resolve.h"
#include "parser/ast.h"

namespace norva {

// A name a module makes visible to a star import, and where it is defined.
struct StarExport {
  std::string name;           // bound under this name by the importer
  std::string defining_file;  // canonical path of the defining module
  std::string source_name;    // its name in that module (differs for `import y as z`)
  friend bool operator==(const StarExport&, const StarExport&) = default;
};

struct StarExports {
  std::vector<StarExport> exports;
  // Names bound by absolute imports or submodule bindings: visible to a
  // star in Python, but not re-importable through the expansion.
  std::vector<std::string> absolute_bound;
};

// True when "from " followed by blanks/tabs and "." occurs anywhere in the
// text (comments and strings included). Cheap enough to gate caching.
bool has_relative_import(std::string_view text);

// Names bound at the top level of a module file; empty when unreadable or
// unparsable.
std::unordered_set<std::string> top_level_names(const std::string& path);

bool module_binds_name(const std::string& directory, std::uint32_t level, std::string_view module,
                       const std::string& name);

// Canonical paths of the modules already collected for one star import.
using VisitedModules = std::set<std::string>;

Result<StarExports> collect_star_exports(const std::string& path, VisitedModules& visited);

// Receives the warning about names a star cannot carry (one line, ends in
// a line feed). By default it goes to standard error at every verbosity.
using StarWarningSink = std::function<void(const std::string&)>;

// A star import that cannot be expanded: where it is written and why (the
// text without the file name, which a located report shows itself).
struct LocatedStarError {
  Span span;
  std::string message;
};

// Rewrites the top-level relative from-imports of `statements` in place;
// `file` is the importing source as given on the command line. A module
// without relative from-imports is left alone and the disk is not touched.
// A failure is one text naming the file; when it is about one star import
// and `located` is given, that receives its place and text too.
Status expand_star_imports(std::vector<Stmt>& statements, const std::string& file,
                           const StarWarningSink& warn = {}, std::optional<LocatedStarError>* located = nullptr);

}  // namespace norva
