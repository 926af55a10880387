/*
 * Replaces relative from-imports by explicit ones, using what the imported source files bind at
 * their top level. expand_star_imports walks the statements of one module: a star goes to
 * expand_star, while other relative imports are split into names the module binds and names that
 * are submodule files. expand_star gets the visible names from collect_star_exports, which parses
 * the target, follows nested stars recursively through a shared set of visited paths, and records
 * bindings in an ExportTable. The names then come back grouped by the module that defines them.
 * Paths are canonical throughout, because the relative position of two modules is worked out from
 * their text.
 */
#include "modules/star_imports.h"

#include <cstdio>
#include <unordered_map>

#include <fmt/format.h>

#include "base/console.h"
#include "base/fs.h"
#include "base/path.h"
#include "modules/resolve.h"
#include "parser/parser.h"

namespace norva {
namespace {

namespace msg {
constexpr const char* kCannotResolveDir = "cannot resolve directory of {}: {}";
// The second and third placeholders, the dots and the module name, stand side by side so that they
// read as written in the source, such as `..pkg.m`.
constexpr const char* kNoModuleFile =
    "cannot expand `{}` — no module file found for `{}{}` (looked for .nv/.py and a package __init__ "
    "relative to {})";
constexpr const char* kCollectFailed = "cannot expand `{}`: {}";
constexpr const char* kNotReachable =
    "cannot expand `{}` — `{}` is defined in {}, which is not reachable via a relative import from {}; "
    "import it explicitly";
constexpr const char* kOwnInit =
    "cannot expand `{}` — `{}` is defined in this package's own __init__ ({}); importing a package's own "
    "symbols via a star is not supported — import them explicitly";
constexpr const char* kCannotOpen = "cannot open {}: {}";
constexpr const char* kCannotRead = "cannot read {}: {}";
constexpr const char* kParseError = "parse error in {}: {}";
constexpr const char* kInFile = "{}: {}";
constexpr const char* kNestedNoModule = "{}: no module file found for `from {}{} import *`";
constexpr const char* kAllAbsolute =
    "__all__ in {} lists `{}`, which is bound by an absolute import or submodule binding — not "
    "star-expandable; import it explicitly";
constexpr const char* kAllUndefined = "__all__ in {} lists `{}` but no top-level definition of that name was found";
constexpr const char* kWarning =
    "warning: `{}` ({}): the following star-visible names are bound by absolute imports or submodule bindings "
    "inside {} and cannot be re-imported through the star — import them explicitly if needed: {}\n";
}  // namespace msg

// A path as the messages show it (ill-formed bytes replaced).
std::string show(std::string_view path) { return path::display(path); }

bool is_relative(const Stmt& s) {
  const auto* from = s.as<Stmt::ImportFrom>();
  return from != nullptr && from->level > 0;
}

bool is_star(const Stmt::ImportFrom& from) { return from.names.size() == 1 && from.names.front().name == "*"; }

std::string dots(std::uint32_t level) { return std::string(level, '.'); }

// `import a.b.c` binds only `a`. Without a dot, find returns npos and substr yields the whole
// name.
std::string first_dotted_part(const std::string& name) { return name.substr(0, name.find('.')); }

std::string directory_of(const std::string& canonical) {
  const auto parent = path::parent(canonical);
  return parent && !parent->empty() ? *parent : std::string(".");
}

// The working state of collecting one module: exports keep the position of
// their first binding; an absolute binding hides a name but keeps its slot,
// so a later definition brings it back at the same place.
class ExportTable {
 public:
  // Redefining a name replaces its origin but not its position: after x, y and x again, the order
  // is still x, y, with x pointing at the later definition. It also clears the removed flag, which
  // is how a name hidden by an absolute import comes back.
  void define(const std::string& name, const std::string& file, const std::string& source_name) {
    auto [it, fresh] = index_.emplace(name, slots_.size());
    if (fresh) {
      slots_.push_back({StarExport{name, file, source_name}, false});
    } else {
      slots_[it->second] = {StarExport{name, file, source_name}, false};
    }
  }
  // An unknown name gets a removed slot too: a later definition then takes
  // the position of the first binding, as the module's namespace orders it.
  void bind_absolute(const std::string& name) {
    // The size is read before the slot is appended, so it is exactly the index the new slot will
    // get. Slots are not erased, only flagged, which keeps the stored indices valid.
    auto [it, fresh] = index_.emplace(name, slots_.size());
    if (fresh) slots_.push_back({StarExport{name, {}, name}, true});
    slots_[it->second].removed = true;
    // A name bound absolutely several times is listed once, at its first position.
    for (const std::string& n : absolute_bound_) {
      if (n == name) return;
    }
    absolute_bound_.push_back(name);
  }
  std::vector<StarExport> live() const {
    std::vector<StarExport> out;
    for (const Slot& s : slots_) {
      if (!s.removed) out.push_back(s.entry);
    }
    return out;
  }
  const std::vector<std::string>& absolute_bound() const { return absolute_bound_; }

 private:
  struct Slot {
    StarExport entry;
    bool removed = false;
  };
  std::vector<Slot> slots_;
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<std::string> absolute_bound_;
};

// `__all__ = [...]` or `(...)` of string literals only; anything else
// makes it absent.
std::optional<std::vector<std::string>> all_list_of(const Expr& value) {
  // An empty literal and an absent result differ: `__all__ = []` gives a present, empty list and
  // the star exports nothing, whereas one element that is not a string literal gives no list and
  // the underscore rule applies instead.
  const std::vector<Expr>* elements = nullptr;
  if (const auto* list = value.as<Expr::List>()) elements = &list->elements;
  if (const auto* tuple = value.as<Expr::Tuple>()) elements = &tuple->elements;
  if (elements == nullptr) return std::nullopt;
  std::vector<std::string> names;
  for (const Expr& e : *elements) {
    const auto* s = e.as<Expr::StringLiteral>();
    if (s == nullptr) return std::nullopt;
    names.push_back(s->value);
  }
  return names;
}

bool is_name(const Expr& e, std::string_view id) {
  const auto* n = e.as<Expr::Name>();
  return n != nullptr && n->id == id;
}

// Both failures become one message naming the file; several parse errors are joined with ", " so
// that the text can be embedded in the message of an enclosing import.
Result<Module> read_and_parse(const std::string& canonical) {
  auto text = read_file(canonical);
  if (!text.ok()) return make_error(msg::kCannotRead, show(canonical), system_text(text.error()));
  ParseResult parsed = parse(text.value());
  if (!parsed.ok()) {
    std::string joined;
    for (const ParseError& e : parsed.errors()) {
      if (!joined.empty()) joined += ", ";
      joined += e.message;
    }
    return make_error(msg::kParseError, show(canonical), joined);
  }
  // Moves the syntax tree out of the local parse result instead of copying it.
  return std::move(parsed).value();
}

}  // namespace

bool has_relative_import(std::string_view text) {
  std::size_t at = 0;
  while ((at = text.find("from ", at)) != std::string_view::npos) {
    // Stepping past the match guarantees progress. `from   .m` reaches the dot after the blanks
    // and answers true; `from m` goes on searching.
    at += 5;
    std::size_t p = at;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    if (p < text.size() && text[p] == '.') return true;
  }
  return false;
}

// Reads this one file only and follows no imports, so it cannot recurse. Only statements directly
// in the module body count, not those nested in other blocks.
std::unordered_set<std::string> top_level_names(const std::string& file) {
  std::unordered_set<std::string> names;
  auto text = read_file(file);
  if (!text.ok()) return names;
  ParseResult parsed = parse(text.value());
  if (!parsed.ok()) return names;
  std::vector<std::string> bound;
  for (const Stmt& s : parsed.value().body) {
    if (const auto* a = s.as<Stmt::Assign>()) {
      for (const Expr& t : a->targets) push_target_names(t, bound);
    } else if (const auto* aug = s.as<Stmt::AugAssign>()) {
      push_target_names(aug->target, bound);
    } else if (const auto* ann = s.as<Stmt::AnnAssign>()) {
      push_target_names(ann->target, bound);
    } else if (const auto* f = s.as<Stmt::FuncDef>()) {
      bound.push_back(f->name);
    } else if (const auto* c = s.as<Stmt::ClassDef>()) {
      bound.push_back(c->name);
    } else if (const auto* imp = s.as<Stmt::Import>()) {
      // The alias is what gets bound when there is one; otherwise `import a.b` binds `a`.
      for (const ImportName& n : imp->names) bound.push_back(n.alias ? *n.alias : first_dotted_part(n.name));
    } else if (const auto* from = s.as<Stmt::ImportFrom>()) {
      // `from . import x` contributes no name, since x may be just a submodule. A caller asking
      // about x then gets no from module_binds_name and goes on to look for a file of that name.
      if (from->level != 0 && from->module.empty()) continue;
      for (const ImportName& n : from->names) {
        // Names brought in by a star are not looked up here, and "*" itself is no name.
        if (n.name != "*") bound.push_back(n.bound_name());
      }
    }
  }
  names.insert(bound.begin(), bound.end());
  return names;
}

// False covers three cases alike: no module file, a file that cannot be read or parsed, and a
// module that does not bind the name.
bool module_binds_name(const std::string& directory, std::uint32_t level, std::string_view module,
                       const std::string& name) {
  const auto file = find_module_file(directory, level, module);
  return file && top_level_names(*file).contains(name);
}

// Processes the statements in source order, because a later binding of a name overrides an earlier
// one. A nested star calls this function again with the same `visited` set; any error in a nested
// module ends the whole collection.
Result<StarExports> collect_star_exports(const std::string& file, VisitedModules& visited) {
  auto canon = canonicalize(file);
  if (!canon.ok()) return make_error(msg::kCannotOpen, show(file), system_text(canon.error()));
  const std::string self = canon.value();
  // The path is entered before the module is parsed, so a cycle ends: when a stars b and b stars
  // a, the second visit to a returns an empty result. This works because the path is canonical,
  // giving one spelling per file.
  if (!visited.insert(self).second) return StarExports{};
  auto parsed = read_and_parse(self);
  if (!parsed.ok()) return parsed.error();

  const std::string dir = directory_of(self);
  ExportTable table;
  std::optional<std::vector<std::string>> all;
  std::vector<std::string> bound;
  for (const Stmt& s : parsed.value().body) {
    // The list is scratch space shared by the assignment branches and must start empty for each
    // statement.
    bound.clear();
    if (const auto* a = s.as<Stmt::Assign>()) {
      // The last plain assignment to `__all__` decides. If its value is not a literal list of
      // strings, an earlier list is dropped as well.
      if (a->targets.size() == 1 && is_name(a->targets.front(), "__all__")) all = all_list_of(a->value);
      for (const Expr& t : a->targets) push_target_names(t, bound);
      for (const std::string& n : bound) table.define(n, self, n);
    } else if (const auto* aug = s.as<Stmt::AugAssign>()) {
      push_target_names(aug->target, bound);
      for (const std::string& n : bound) table.define(n, self, n);
    } else if (const auto* ann = s.as<Stmt::AnnAssign>()) {
      push_target_names(ann->target, bound);
      for (const std::string& n : bound) table.define(n, self, n);
    } else if (const auto* f = s.as<Stmt::FuncDef>()) {
      table.define(f->name, self, f->name);
    } else if (const auto* c = s.as<Stmt::ClassDef>()) {
      table.define(c->name, self, c->name);
    } else if (const auto* imp = s.as<Stmt::Import>()) {
      for (const ImportName& n : imp->names) table.bind_absolute(n.alias ? *n.alias : first_dotted_part(n.name));
    } else if (const auto* from = s.as<Stmt::ImportFrom>()) {
      if (from->level == 0) {
        for (const ImportName& n : from->names) {
          if (n.name != "*") table.bind_absolute(n.bound_name());
        }
      } else if (is_star(*from)) {
        const auto found = find_module_file(dir, from->level, from->module);
        if (!found) return make_error(msg::kNestedNoModule, show(self), dots(from->level), from->module);
        auto nested = collect_star_exports(*found, visited);
        if (!nested.ok()) return nested.error();
        // The nested entry keeps its own defining file and source name, so a name passed through
        // several stars is later imported straight from the module that defines it.
        for (const StarExport& e : nested.value().exports) table.define(e.name, e.defining_file, e.source_name);
        // Names the nested module could not pass on stay unavailable here too, and are carried up
        // so that the warning can list them.
        for (const std::string& n : nested.value().absolute_bound) table.bind_absolute(n);
      } else if (!from->module.empty()) {
        const auto found = find_module_file(dir, from->level, from->module);
        for (const ImportName& n : from->names) {
          if (found) {
            // `from .m import y as z` is recorded as z, found in m under the name y. The file of m
            // is not opened to check that y exists.
            table.define(n.bound_name(), *found, n.name);
          } else {
            table.bind_absolute(n.bound_name());
          }
        }
      } else {
        // `from . import x` may mean a name in the package's __init__ file or a submodule file.
        // The __init__ file is asked first, so its own binding wins over a file of the same name;
        // a submodule is recorded as an absolute binding, as the star expansion cannot re-import
        // it.
        const auto init = find_module_file(dir, from->level, "");
        const auto init_names = init ? top_level_names(*init) : std::unordered_set<std::string>{};
        for (const ImportName& n : from->names) {
          if (init && init_names.contains(n.name)) {
            table.define(n.bound_name(), *init, n.name);
          } else if (find_module_file(dir, from->level, n.name)) {
            table.bind_absolute(n.bound_name());
          } else if (!init) {
            table.bind_absolute(n.bound_name());
          } else {
            // With an __init__ file but neither a visible binding nor a submodule, the name is
            // attributed to the __init__ file.
            table.define(n.bound_name(), *init, n.name);
          }
        }
      }
    }
  }

  StarExports result;
  std::vector<StarExport> live = table.live();
  // An explicit `__all__` sets both the selection and the order, and may include names with a
  // leading underscore. A listed name that is not live is an error. The absolute names are left
  // out of this result, so the caller prints no warning.
  if (all) {
    for (const std::string& wanted : *all) {
      const StarExport* hit = nullptr;
      for (const StarExport& e : live) {
        if (e.name == wanted) {
          hit = &e;
          break;
        }
      }
      if (hit == nullptr) {
        // Tells a name that exists but cannot be re-imported from one that was not found at all,
        // as the two need different messages.
        for (const std::string& n : table.absolute_bound()) {
          if (n == wanted) return make_error(msg::kAllAbsolute, show(self), wanted);
        }
        return make_error(msg::kAllUndefined, show(self), wanted);
      }
      // Copied rather than moved, so that `live` stays intact for the following searches.
      result.exports.push_back(*hit);
    }
    return result;
  }
  for (StarExport& e : live) {
    // Without `__all__`, a leading underscore makes a name private to the module, as in Python.
    if (!e.name.starts_with("_")) result.exports.push_back(std::move(e));
  }
  for (const std::string& n : table.absolute_bound()) {
    if (!n.starts_with("_")) result.absolute_bound.push_back(n);
  }
  return result;
}

namespace {

// One star import becomes a side-effect import and one from-import per
// defining module, grouped by (levels up, dotted module) in first-use order.
Status expand_star(const Stmt& stmt, const Stmt::ImportFrom& from, const std::string& file, const std::string& base,
                   std::vector<Stmt>& out, const StarWarningSink& warn) {
  const std::string text = fmt::format("from {}{} import *", dots(from.level), from.module);
  const auto found = find_module_file(base, from.level, from.module);
  if (!found) {
    return make_error(msg::kNoModuleFile, text, dots(from.level), from.module, show(base));
  }
  // Starts empty for each star statement, so two stars that reach the same module both receive its
  // names.
  VisitedModules visited;
  auto collected = collect_star_exports(*found, visited);
  if (!collected.ok()) return make_error(msg::kCollectFailed, text, collected.error().message());
  const StarExports& star = collected.value();
  if (!star.absolute_bound.empty()) {
    const std::string line =
        fmt::format(msg::kWarning, text, show(file), show(*found), fmt::join(star.absolute_bound, ", "));
    // The warning does not stop the expansion; the names that can be imported still are.
    if (warn) {
      warn(line);
    } else {
      write_console(stderr, line);
    }
  }
  // The compiled file of the module found, as Node and browsers load it.
  std::string specifier = from.level <= 1 ? "./" : "";
  for (std::uint32_t i = 1; i < from.level; ++i) specifier += "../";
  const bool package = path::file_stem(*found).value_or("") == "__init__";
  if (from.module.empty()) {
    specifier += "__init__.js";
  } else {
    specifier += module_relative_path(from.module) + (package ? "/__init__.js" : ".js");
  }
  // Emitted before the from-imports and even when no name is visible, so the starred module itself
  // is loaded although its names may come from other modules.
  out.emplace_back(Stmt::ImportSideEffect{specifier}, stmt.span);

  struct Group {
    std::uint32_t up;
    std::string module;
    std::vector<ImportName> names;
  };
  std::vector<Group> groups;
  for (const StarExport& e : star.exports) {
    std::string module_path;
    // A package is addressed by its folder and a plain module by its path without extension, the
    // forms that dotted names are built from.
    if (path::file_stem(e.defining_file).value_or("") == "__init__") {
      const auto parent = path::parent(e.defining_file);
      if (!parent || parent->empty()) {
        return make_error(msg::kNotReachable, text, e.name, show(e.defining_file), show(base));
      }
      module_path = *parent;
    } else {
      module_path = path::with_extension(e.defining_file, "");
    }
    std::string ancestor = base;
    std::uint32_t up = 1;
    // Climbs from the importing folder until it contains the module. With base "/p/a" and
    // "/p/b/c.nv", "/p/a" fails and "/p" matches with up = 2; the remaining components b and c
    // form "b.c", hence `from ..b.c import`.
    while (!path::starts_with(module_path, ancestor)) {
      const auto parent = path::parent(ancestor);
      if (!parent || parent->empty()) {
        return make_error(msg::kNotReachable, text, e.name, show(e.defining_file), show(base));
      }
      ancestor = *parent;
      ++up;
    }
    const auto whole = path::components(module_path);
    const auto head = path::components(ancestor);
    std::string dotted;
    for (std::size_t i = head.size(); i < whole.size(); ++i) {
      if (!dotted.empty()) dotted += '.';
      dotted += whole[i];
    }
    // Nothing remains when the defining file is the __init__ of the importing folder or of a
    // folder above it: for base "/p/a" and "/p/a/__init__.nv" both paths are "/p/a". No dotted
    // name can address that module.
    if (dotted.empty()) return make_error(msg::kOwnInit, text, e.name, show(e.defining_file));
    ImportName entry{e.source_name, std::nullopt, {}};
    // The alias is set only for a renamed name, giving `y as z`.
    if (e.name != e.source_name) entry.alias = e.name;
    // The pointer is used before `groups` can grow again, since growth may move the elements.
    Group* group = nullptr;
    for (Group& g : groups) {
      if (g.up == up && g.module == dotted) group = &g;
    }
    if (group == nullptr) group = &groups.emplace_back(Group{up, dotted, {}});
    group->names.push_back(std::move(entry));
  }
  for (Group& g : groups) out.emplace_back(Stmt::ImportFrom{g.module, std::move(g.names), g.up}, stmt.span);
  return {};
}

}  // namespace

// Builds the new list beside the old one, because one statement can turn into several, and swaps
// it in at the end. Each replacement carries the span of the statement it came from.
Status expand_star_imports(std::vector<Stmt>& statements, const std::string& file, const StarWarningSink& warn,
                           std::optional<LocatedStarError>* located) {
  bool any = false;
  for (const Stmt& s : statements) any = any || is_relative(s);
  if (!any) return {};
  const auto parent = path::parent(file);
  const std::string dir = parent && !parent->empty() ? *parent : std::string(".");
  // Must be canonical like the defining files: expand_star compares the two as text, and a
  // symbolic link in the directory would break that match.
  auto canon = canonicalize(dir);
  if (!canon.ok()) return make_error(msg::kCannotResolveDir, show(dir), system_text(canon.error()));
  const std::string& base = canon.value();

  std::vector<Stmt> rewritten;
  rewritten.reserve(statements.size());
  for (Stmt& s : statements) {
    if (!is_relative(s)) {
      // From here on `statements` is partly moved out, which matters for the failure path below.
      rewritten.push_back(std::move(s));
      continue;
    }
    const auto& from = *s.as<Stmt::ImportFrom>();
    if (is_star(from)) {
      if (Status st = expand_star(s, from, file, base, rewritten, warn); !st.ok()) {
        // Has to happen before the statements are cleared, as `from` and `s` refer into that
        // vector.
        if (located != nullptr) {
          // Under the module as written: that is the name that found no file.
          *located = LocatedStarError{from.module_span.empty() ? s.span : from.module_span, st.error().message()};
        }
        // Earlier statements have already been moved away, so the list is emptied rather than
        // returned half filled.
        statements.clear();
        return make_error(msg::kInFile, show(file), st.error().message());
      }
      continue;
    }
    std::vector<ImportName> staying;
    std::vector<ImportName> submodules;
    for (const ImportName& n : from.names) {
      // A name the module binds itself takes precedence over a submodule file of the same name.
      if (module_binds_name(base, from.level, from.module, n.name)) {
        staying.push_back(n);
      } else if (from.module.empty() && find_module_file(base, from.level, n.name)) {
        submodules.push_back(n);
      } else if (!from.module.empty() && find_module_file(base, from.level, from.module + "." + n.name)) {
        // `from .pkg import sub` becomes an entry "pkg/sub" with the alias sub, so the importing
        // module still binds the name it wrote. An alias given in the source is kept.
        submodules.push_back(
            ImportName{module_relative_path(from.module) + "/" + n.name, n.alias ? n.alias : n.name, n.span});
      } else {
        // Found neither as a binding nor as a file: the import stays as it was written.
        staying.push_back(n);
      }
    }
    // One statement can yield both kinds: `from .pkg import f, sub` becomes an import of the file
    // pkg/sub followed by `from .pkg import f`.
    if (!submodules.empty()) {
      rewritten.emplace_back(Stmt::ImportFrom{"", std::move(submodules), from.level, from.module_span}, s.span);
    }
    if (!staying.empty()) {
      rewritten.emplace_back(
          Stmt::ImportFrom{from.module.empty() ? "." : from.module, std::move(staying), from.level, from.module_span},
          s.span);
    }
  }
  statements = std::move(rewritten);
  return {};
}

}  // namespace norva
