/*
 * Walks a program's imports from the entry, lowering each module to JavaScript as it is met, then
 * names the modules and puts them in dependency order. discover_modules builds the ModuleGraph
 * that the two later steps read; its modules and its edges are filed under the same canonical
 * keys. assign_wrapper_names writes its names back into the modules, while dependency_order needs
 * nothing but the entry and the edges, so either may run first once discovery has succeeded. A
 * failure at any module ends the walk with an error and no partial graph.
 */
#include "bundle/graph.h"

#include <fmt/format.h>

#include <set>

#include "base/fs.h"
#include "base/path.h"
#include "base/utf8.h"
#include "bundle/messages.h"
#include "bundle/rewrite.h"
#include "modules/resolve.h"
#include "output/names.h"

namespace norva::bundle {

namespace {

// The module's bytes. Paths here are canonical, so no final link is left
// to follow; a FIFO or a directory is refused instead of read (a FIFO
// would block the command).
Result<std::string> read_module(const std::string& file) {
  Result<File> opened = File::open_read(file);
  if (!opened.ok()) return opened.error();
  // The kind is asked of the opened file, not of the path a second time, so what is checked is
  // what is read.
  Result<FileInfo> info = opened.value().info();
  if (!info.ok()) return info.error();
  if (info.value().kind != PathKind::Regular) return make_error(msg::kNotRegular, path::display(file));
  Result<std::string> bytes = opened.value().read_all();
  if (!bytes.ok()) return bytes.error();
  if (!is_valid_utf8(bytes.value())) return make_error(msg::kNotUtf8, path::display(file));
  return std::move(bytes).value();
}

std::string parse_error_text(const std::vector<ParseError>& errors) {
  std::string out;
  for (const ParseError& e : errors) {
    if (!out.empty()) out += ", ";
    out += e.message;
  }
  return out;
}

// The error of a unit that stopped while it was lowered.
Error lowering_error(const driver::Failure& failure, const std::string& display) {
  // The sink has already received the compile errors as they were met, so their number is enough
  // here. Of other diagnostics the first is quoted, and the unit's own message is the last resort.
  if (!failure.compile_errors.empty()) return make_error(msg::kCompileErrors, failure.compile_errors.size(), display);
  if (!failure.diagnostics.empty()) return make_error(msg::kLowerFailed, failure.diagnostics.front().message, display);
  return Error(failure.message);
}

// Every import line of the lowered code, through the recognised shapes.
std::vector<std::string> imported_specifiers(std::string_view code) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < code.size()) {
    std::size_t end = code.find('\n', start);
    if (end == std::string_view::npos) end = code.size();
    std::string_view line = code.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = end + 1;
    if (!line.starts_with("import ")) continue;
    // A line that starts like an import but does not parse is passed over here; rewrite_module
    // meets the same line later and refuses it.
    if (auto stmt = parse_import_statement(line)) out.push_back(std::move(stmt->specifier));
  }
  return out;
}

std::string module_dir(const std::string& file) {
  auto parent = path::parent(file);
  // display_path_of treats "." as no usable prefix and shows the file name alone.
  return parent && !parent->empty() ? *parent : std::string(".");
}

}  // namespace

std::string display_path_of(const std::string& canonical, const std::string& entry_dir) {
  std::string shown;
  // With the entry in "/p/app", "/p/app/sub/mod.nv" is shown as "sub/mod.nv" and "/p/lib/x.nv" as
  // "x.nv". Two modules outside the directory can therefore share a display path; it is a label,
  // never a key.
  if (entry_dir != "." && path::starts_with(canonical, entry_dir) && !path::same_components(canonical, entry_dir)) {
    const std::vector<std::string> all = path::components(canonical);
    const std::size_t skip = path::components(entry_dir).size();
    for (std::size_t i = skip; i < all.size(); ++i) {
      if (!shown.empty()) shown += '/';
      shown += all[i];
    }
  } else if (auto name = path::file_name(canonical)) {
    shown = *name;
  } else {
    shown = canonical;
  }
  shown = path::display(shown);
  for (char& c : shown) {
    if (c == '\\') c = '/';
  }
  return shown;
}

std::string sanitize_module_ident(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    out += '_';
    // A character outside ASCII is one "_", whatever its length in bytes.
    ++i;
    // A lead byte is 0xC0 or above and continuation bytes have the form 10xxxxxx, so "é" (C3 A9)
    // gives one "_" and "a-é" becomes "a__".
    if (c >= 0xC0) {
      while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return out;
}

Result<ModuleGraph> discover_modules(const std::string& entry, bool mappings, const driver::NoticeSink& sink) {
  ModuleGraph g;
  g.entry = entry;
  g.entry_dir = module_dir(entry);
  // The last import found is taken first: an entry that imports a and then b has b lowered before
  // a. This order later decides which of two clashing wrapper names gets a suffix.
  std::vector<std::string> stack{entry};
  while (!stack.empty()) {
    const std::string popped = std::move(stack.back());
    stack.pop_back();
    Result<std::string> canon = canonicalize(popped);
    const std::string key = canon.ok() ? canon.value() : popped;
    // Dependencies are pushed without asking whether they are known, so a module imported twice is
    // popped twice and the second pop ends here. The same test stops discovery from going round a
    // cycle, which dependency_order reports later.
    if (g.modules.contains(key)) continue;

    Result<std::string> text = read_module(popped);
    if (!text.ok()) return text.error();
    const auto stem = path::file_stem(popped);
    if (Status s = check_name_characters(msg::kModuleStemWhat, stem.value_or("")); !s.ok()) {
      return s.error();
    }

    BundleModule m;
    m.source = std::move(text).value();
    m.dir = module_dir(popped);
    // Bundles read no norva.toml and expand no shorthand: every module is
    // compiled as it is written.
    driver::Unit unit({.file = popped, .text = m.source, .read_config = false, .expand = ExpandMode::Never}, sink);
    // Parsing is run as a step of its own so that its errors can be joined into one message; a
    // stop without parse errors falls back to the unit's failure.
    if (!unit.run_to(driver::Phase::Parse)) {
      if (!unit.parse_errors().empty()) {
        return make_error(msg::kParseError, path::display(popped), parse_error_text(unit.parse_errors()));
      }
      return Error(unit.failure()->message);
    }
    if (!unit.run_to(driver::Phase::StarImports)) return Error(unit.failure()->message);
    m.display_path = display_path_of(key, g.entry_dir);
    if (Status s = check_name_characters(msg::kModulePathWhat, m.display_path); !s.ok()) return s.error();

    std::optional<driver::JsModule> lowered =
        unit.lower_js({.inline_runtime = true, .raw_mappings = mappings});
    if (!lowered) return lowering_error(*unit.failure(), m.display_path);
    m.code = std::move(lowered->code);
    m.mappings = std::move(lowered->mappings);

    std::vector<std::string>& deps = g.graph[key];
    for (std::string& specifier : imported_specifiers(m.code)) {
      std::optional<std::string> found;
      if (is_relative_specifier(specifier)) {
        found = resolve_module_path(m.dir, specifier);
        if (!found) return make_error(msg::kUnresolvedRelative, specifier, path::display(popped));
      } else {
        found = resolve_module_path(m.dir, specifier);
        // A bare name is tried as written and then with "_" for each "-", so "my-lib" can find
        // my_lib. If both fail it stays an external import and gets no entry in specifiers.
        if (!found && specifier.find('-') != std::string::npos) {
          std::string underscored = specifier;
          for (char& c : underscored) {
            if (c == '-') c = '_';
          }
          found = resolve_module_path(m.dir, underscored);
        }
        if (!found) continue;  // not a module of the bundle
      }
      if (std::find(deps.begin(), deps.end(), *found) == deps.end()) deps.push_back(*found);
      stack.push_back(*found);
      // The path is moved only now, after deps and the stack took their copies. A specifier that
      // comes again keeps its first entry.
      m.specifiers.emplace(std::move(specifier), std::move(*found));
    }
    g.discovery_order.push_back(key);
    g.modules.emplace(key, std::move(m));
  }
  return g;
}

std::map<std::string, std::string> assign_wrapper_names(ModuleGraph& g) {
  std::set<std::string> used;
  std::map<std::string, std::string> names;
  for (const std::string& key : g.discovery_order) {
    // The entry needs no wrapper: a module that imports it closes a cycle, which dependency_order
    // refuses.
    if (key == g.entry) continue;
    BundleModule& m = g.modules.at(key);
    std::string_view base = m.display_path;
    while (base.ends_with(".nv")) base.remove_suffix(3);
    while (base.ends_with(".py")) base.remove_suffix(3);
    const std::string ident = sanitize_module_ident(base);
    std::string name = "__pyMod_" + ident;
    // "sub/mod.nv" takes "__pyMod_sub_mod", and a later "sub_mod.nv", which sanitizes to the same
    // text, takes "__pyMod_sub_mod_1". Suffixed names go through the same test, so they cannot
    // repeat a name already given.
    for (std::size_t n = 1; used.contains(name); ++n) name = fmt::format("__pyMod_{}_{}", ident, n);
    used.insert(name);
    m.wrapper_name = name;
    names.emplace(key, std::move(name));
  }
  return names;
}

Result<std::vector<std::string>> dependency_order(const ModuleGraph& g) {
  enum class State { Visiting, Done };
  std::map<std::string, State> state;
  // Each frame is a module and the index of its next dependency to visit.
  std::vector<std::pair<std::string, std::size_t>> frames;
  std::vector<std::string> post_order;
  static const std::vector<std::string> kNone;
  state[g.entry] = State::Visiting;
  frames.emplace_back(g.entry, 0);
  while (!frames.empty()) {
    auto [file, i] = std::move(frames.back());
    frames.pop_back();
    const auto deps_it = g.graph.find(file);
    const std::vector<std::string>& deps = deps_it == g.graph.end() ? kNone : deps_it->second;
    if (i < deps.size()) {
      // The importer goes back below its dependency, so it resumes at the next index once that
      // dependency is finished. If a imports b and c, and b imports c, the modules finish as c, b,
      // a.
      frames.emplace_back(file, i + 1);
      const std::string& dep = deps[i];
      auto it = state.find(dep);
      if (it == state.end()) {
        state.emplace(dep, State::Visiting);
        frames.emplace_back(dep, 0);
      } else if (it->second == State::Visiting) {
        // A module still being visited lies on the current import path, so reaching it again is a
        // cycle, self-imports included. One that is Done is simply skipped.
        return make_error(msg::kCycle, file, dep);
      }
      continue;
    }
    state[file] = State::Done;
    post_order.push_back(file);
  }
  // The entry's frame was pushed first and so finishes last; it is checked and then taken off the
  // list.
  if (post_order.empty() || post_order.back() != g.entry) return Error(msg::kEntryNotLast);
  post_order.pop_back();
  return post_order;
}

}  // namespace norva::bundle
