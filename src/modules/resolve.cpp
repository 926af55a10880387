#include "modules/resolve.h"

#include <vector>

#include "base/fs.h"
#include "base/path.h"

namespace norva {

std::string module_relative_path(std::string_view dotted) {
  std::string out(dotted);
  for (char& c : out) {
    if (c == '.') c = '/';
  }
  return out;
}

std::optional<std::string> find_module_file(const std::string& directory, std::uint32_t level,
                                            std::string_view module) {
  std::string dir = directory;
  for (std::uint32_t i = 1; i < level; ++i) {
    auto up = path::parent(dir);
    if (!up || up->empty()) return std::nullopt;
    dir = *up;
  }
  std::vector<std::string> candidates;
  if (module.empty()) {
    candidates = {path::join(dir, "__init__.nv"), path::join(dir, "__init__.py")};
  } else {
    const std::string rel = module_relative_path(module);
    candidates = {path::join(dir, rel + ".nv"), path::join(dir, rel + ".py"),
                  path::join(path::join(dir, rel), "__init__.nv"), path::join(path::join(dir, rel), "__init__.py")};
  }
  for (const std::string& c : candidates) {
    auto info = stat_path(c);
    if (!info.ok() || info.value().kind != PathKind::Regular) continue;
    auto canon = canonicalize(c);
    if (!canon.ok()) return std::nullopt;
    return canon.value();
  }
  return std::nullopt;
}

}  // namespace norva
