/*
 * Turns module names and import specifiers into canonical paths of files on disk. The lookups
 * build an ordered list of candidate paths as text, and first_module_candidate asks the disk about
 * them one by one, so the order of each list is the precedence rule. No state is kept between
 * calls. local_module_level sits on top of find_module_file and probes one folder after another.
 */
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

namespace {

std::optional<std::string> first_module_candidate(const std::vector<std::string>& candidates) {
  for (const std::string& c : candidates) {
    auto info = stat_path(c);
    // A missing path, or a folder that happens to be called `m.nv`, is passed over and the next
    // candidate gets its turn.
    if (!info.ok() || info.value().kind != PathKind::Regular) continue;
    auto canon = canonicalize(c);
    if (!canon.ok()) return std::nullopt;
    return canon.value();
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> resolve_module_path(const std::string& directory, std::string_view specifier) {
  // Compiled modules import each other by the file compiling writes
  // ("./m.js", "./pkg/__init__.js"); the module behind it is its source.
  if (specifier.ends_with(".js")) specifier.remove_suffix(3);
  while (!specifier.empty() && specifier.back() == '/') specifier.remove_suffix(1);
  if (specifier.empty() || specifier == ".") {
    return first_module_candidate({path::join(directory, "__init__.nv"), path::join(directory, "__init__.py")});
  }
  std::string p = directory;
  std::size_t start = 0;
  // From "/a/b", the specifier "../c.js" arrives here as "../c": the first part lifts p to "/a",
  // the second makes it "/a/c", and start then lies past the end, which stops the loop.
  while (start <= specifier.size()) {
    std::size_t end = specifier.find('/', start);
    if (end == std::string_view::npos) end = specifier.size();
    const std::string_view part = specifier.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      p = path::join(p, part);
      continue;
    }
    // The bundler's directories are canonical, so the parent in the text is
    // the parent on disk; a relative directory with nothing left to drop
    // keeps the "..".
    const auto up = path::parent(p);
    if (up && !up->empty() && path::file_name(p)) {
      p = *up;
    } else if (!path::is_absolute(p)) {
      p = path::join(p, "..");
    }
  }
  // The extension is appended rather than swapped in, so a name with a dot such as "v1.2" looks
  // for "v1.2.nv".
  return first_module_candidate({p + ".nv", p + ".py", path::join(p, "__init__.nv"), path::join(p, "__init__.py")});
}

std::optional<std::string> find_module_file(const std::string& directory, std::uint32_t level,
                                            std::string_view module) {
  std::string dir = directory;
  // Level 1 stays in `directory`; level 3 from "/p/a/b" climbs twice, to "/p".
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
  return first_module_candidate(candidates);
}

std::optional<std::uint32_t> local_module_level(const std::string& directory, std::string_view module) {
  if (module.empty()) return std::nullopt;
  if (find_module_file(directory, 1, module)) return 1;
  // Going up needs the real folder: "." has no parent in the text.
  const auto canon = canonicalize(directory.empty() ? std::string(".") : directory);
  if (!canon.ok()) return std::nullopt;
  // For "/w/p/s" with an __init__ file in both p and s, levels 1 and 2 succeed and the count stops
  // at 3, which is "/w".
  std::uint32_t level = 1;
  while (find_module_file(canon.value(), level, "")) ++level;
  // A level still at 1 means the folder is no package, and that folder was already tried above.
  if (level > 1 && find_module_file(canon.value(), level, module)) return level;
  return std::nullopt;
}

}  // namespace norva
