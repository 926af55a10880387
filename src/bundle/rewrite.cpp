/*
 * Turns one module's lowered code into code that can stand inside a bundle: imports become const
 * bindings read from other objects, and exports become plain declarations plus a list of exported
 * and local names. rewrite_module goes through the code line by line, has parse_import_statement
 * read each import and binding_line write its replacement. Names taken from bundled modules are
 * checked against export_sets, so a module must be rewritten after those it imports. Other imports
 * are collected in ExternalImports, whose hoisted_lines is complete only after the last module has
 * been rewritten.
 */
#include "bundle/rewrite.h"

#include <fmt/format.h>

#include "base/unicode.h"
#include "bundle/messages.h"
#include "modules/resolve.h"

namespace norva::bundle {

namespace {

using unicode::trim_white_space;
using unicode::trim_white_space_end;
using unicode::trim_white_space_start;

constexpr std::string_view kImport = "import ";
constexpr std::string_view kExport = "export ";
constexpr std::string_view kFrom = " from ";
constexpr std::string_view kAs = " as ";

bool is_ident_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// The text between the double quotes of `text`, when it is quoted.
std::optional<std::string> quoted(std::string_view text) {
  // The length test keeps a lone quote from serving as both the opening and the closing one.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  return std::string(text.substr(1, text.size() - 2));
}

// Calls `piece` with each trimmed, non-empty piece of a comma list.
template <typename F>
void for_each_list_item(std::string_view list, F&& piece) {
  std::size_t start = 0;
  // The bound includes list.size() so that an empty piece after a last comma ends the loop
  // normally: "a, b as c," yields "a" and "b as c". The position then moves one past the end.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view item = trim_white_space(list.substr(start, end - start));
    if (!item.empty()) piece(item);
    start = end + 1;
  }
}

// Splits "a as b" at its first " as "; nothing when there is none.
std::optional<std::pair<std::string, std::string>> split_as(std::string_view item) {
  const std::size_t at = item.find(kAs);
  if (at == std::string_view::npos) return std::nullopt;
  return std::pair{std::string(trim_white_space(item.substr(0, at))),
                   std::string(trim_white_space(item.substr(at + kAs.size())))};
}

void record(std::vector<ExportBinding>& exports, std::string exported, std::string local) {
  for (const ExportBinding& b : exports) {
    // The first binding of an exported name wins, and later ones are ignored.
    if (b.exported == exported) return;
  }
  exports.push_back({std::move(exported), std::move(local)});
}

// The names a destructuring pattern declares: every run of identifier
// characters not starting with a digit, up to an "=" outside brackets.
std::vector<std::string> pattern_names(std::string_view pattern) {
  std::vector<std::string> names;
  int depth = 0;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (is_ident_char(c)) {
      std::size_t end = i;
      while (end < pattern.size() && is_ident_char(pattern[end])) ++end;
      if (!(c >= '0' && c <= '9')) names.emplace_back(pattern.substr(i, end - i));
      i = end;
      continue;
    }
    // In "[a, b] = pair" the "=" stands at depth 0 and ends the scan, so a and b are listed and
    // pair is not.
    if (c == '=' && depth == 0) break;
    if (c == '(' || c == '[' || c == '{') ++depth;
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    ++i;
  }
  return names;
}

std::string named_items(const std::vector<ImportSpecifier>& items) {
  std::string out;
  for (const ImportSpecifier& item : items) {
    if (!out.empty()) out += ", ";
    // An import's "b as c" is written "b: c" in a destructuring pattern, so { a, b as c } becomes
    // { a, b: c }.
    out += item.imported == item.local ? item.local : fmt::format("{}: {}", item.imported, item.local);
  }
  return out;
}

// The line that replaces an import read from the object `source`; nothing
// for a side-effect import, which is dropped.
std::optional<std::string> binding_line(const ImportStatement& stmt, std::string_view source) {
  // The source is either a wrapper name or a "__pyExt" name; both are read as an object whose
  // properties are the exports, with the default export under "default".
  switch (stmt.kind) {
    case ImportStatement::SideEffect: return std::nullopt;
    case ImportStatement::Namespace: return fmt::format("const {} = {};", stmt.name, source);
    case ImportStatement::Default: return fmt::format("const {} = {}.default;", stmt.name, source);
    case ImportStatement::Named: return fmt::format("const {{ {} }} = {};", named_items(stmt.items), source);
  }
  return std::nullopt;
}

}  // namespace

std::string_view scan_js_identifier(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && is_ident_char(text[n])) ++n;
  return text.substr(0, n);
}

bool is_relative_specifier(std::string_view specifier) {
  return specifier == "." || specifier.starts_with("./") || specifier.starts_with("../");
}

std::optional<ImportStatement> parse_import_statement(std::string_view line) {
  if (!line.starts_with(kImport)) return std::nullopt;
  std::string_view rest = trim_white_space_end(line.substr(kImport.size()));
  // One closing semicolon is taken off first, since quoted needs the specifier's quote to be the
  // last character.
  if (rest.ends_with(';')) rest.remove_suffix(1);

  ImportStatement stmt;
  // A clause never starts with a quote, so this is an import of the form import "x" that binds no
  // name.
  if (rest.starts_with('"')) {
    auto spec = quoted(trim_white_space(rest));
    if (!spec) return std::nullopt;
    stmt.kind = ImportStatement::SideEffect;
    stmt.specifier = std::move(*spec);
    return stmt;
  }
  // The last " from " separates, so a specifier holding " from " is not
  // read (the clause would swallow part of it and fail to parse).
  const std::size_t from = rest.rfind(kFrom);
  if (from == std::string_view::npos) return std::nullopt;
  auto spec = quoted(trim_white_space(rest.substr(from + kFrom.size())));
  if (!spec) return std::nullopt;
  stmt.specifier = std::move(*spec);
  const std::string_view clause = trim_white_space(rest.substr(0, from));

  // "* as" fills indexes 0 to 3 and the blank is at 4, so the name of "* as ns" is read from index
  // 5.
  if (clause.size() > 4 && clause.starts_with("* as") && (clause[4] == ' ' || clause[4] == '\t')) {
    stmt.kind = ImportStatement::Namespace;
    stmt.name = std::string(trim_white_space(clause.substr(5)));
    return stmt;
  }
  if (clause.starts_with('{')) {
    if (clause.size() <= 1 || !clause.ends_with('}')) return std::nullopt;
    stmt.kind = ImportStatement::Named;
    for_each_list_item(clause.substr(1, clause.size() - 2), [&](std::string_view item) {
      if (auto pair = split_as(item)) {
        stmt.items.push_back({std::move(pair->first), std::move(pair->second)});
      } else {
        stmt.items.push_back({std::string(item), std::string(item)});
      }
    });
    return stmt;
  }
  stmt.kind = ImportStatement::Default;
  stmt.name = std::string(clause);
  return stmt;
}

// Returns the number of an external specifier, given in order of first use. Modules that import
// the same one share its number and so its single hoisted line. The number is the position in
// specifiers_ and binds_, which therefore grow together.
std::size_t ExternalImports::use(const std::string& specifier, bool binds) {
  auto it = index_.find(specifier);
  if (it == index_.end()) {
    it = index_.emplace(specifier, specifiers_.size()).first;
    specifiers_.push_back(specifier);
    binds_.push_back(false);
  }
  // Once set, the flag stays: a later side-effect import of the same specifier does not take away
  // the name that another module reads.
  if (binds) binds_[it->second] = true;
  return it->second;
}

std::vector<std::string> ExternalImports::hoisted_lines() const {
  std::vector<std::string> lines;
  lines.reserve(specifiers_.size());
  for (std::size_t i = 0; i < specifiers_.size(); ++i) {
    // With "fs" as the first specifier, a use that binds gives import * as __pyExt0 from "fs"; and
    // side-effect uses alone give import "fs"; without a name. The latter still take up a number.
    lines.push_back(binds_[i] ? fmt::format("import * as __pyExt{} from \"{}\";", i, specifiers_[i])
                              : fmt::format("import \"{}\";", specifiers_[i]));
  }
  return lines;
}

Status check_imported_name(const std::map<std::string, std::set<std::string>>& export_sets,
                           const std::string& target, std::string_view specifier, std::string_view name,
                           std::string_view importer) {
  const auto it = export_sets.find(target);
  // No entry means the target has not been rewritten yet, which is a wrong order of modules and
  // not a missing name.
  if (it == export_sets.end()) return make_error(msg::kNotTransformed, target, importer);
  // Destructuring a property that is not there would quietly bind undefined at run time, so the
  // missing name is reported while bundling.
  if (!it->second.contains(std::string(name))) {
    return make_error(msg::kMissingExport, specifier, target, name, importer);
  }
  return {};
}

Result<RewrittenModule> rewrite_module(const RewriteInput& in, ExternalImports& externals) {
  RewrittenModule out;
  std::uint32_t default_count = 0;
  std::uint32_t number = 0;
  std::size_t start = 0;
  const std::string_view code = in.code;
  while (start < code.size()) {
    std::size_t end = code.find('\n', start);
    if (end == std::string_view::npos) end = code.size();
    std::string_view line = code.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = end + 1;
    // Counts every line of the lowered code from 0, including those that are dropped or replaced,
    // so a kept line still knows its original position. Replacement lines for imports are added
    // without an origin.
    const std::uint32_t origin = number++;

    if (line.starts_with(kImport) || line == "import") {
      std::optional<ImportStatement> stmt = parse_import_statement(line);
      // An import that imported_specifiers passed over during discovery is reported here.
      if (!stmt) return make_error(msg::kUnrecognizedImport, in.display_path, line);
      std::optional<std::string> target;
      // The recorded specifiers come first because they also hold bare names that discovery
      // matched to local modules, including those found with "_" for "-". A relative specifier
      // that is not recorded is resolved again from the module's directory.
      if (auto it = in.specifiers->find(stmt->specifier); it != in.specifiers->end()) {
        target = it->second;
      } else if (is_relative_specifier(stmt->specifier)) {
        target = resolve_module_path(in.dir, stmt->specifier);
        if (!target) return make_error(msg::kUnresolvedRelative, stmt->specifier, in.display_path);
      }
      if (!target) {
        // Not a module of the bundle: read from the hoisted import.
        const std::size_t n = externals.use(stmt->specifier, stmt->kind != ImportStatement::SideEffect);
        // A side-effect import leaves no line in the module; its hoisted import alone loads it.
        if (auto text = binding_line(*stmt, fmt::format("__pyExt{}", n))) out.add_owned(std::move(*text), {});
        continue;
      }
      const auto wrapper = in.wrapper_names->find(*target);
      // The entry has no wrapper name, so an import that leads to it would also end here.
      if (wrapper == in.wrapper_names->end()) {
        return make_error(msg::kNotInlined, stmt->specifier, in.display_path, *target);
      }
      // Namespace and side-effect imports name no single export, so there is nothing to check for
      // them.
      if (stmt->kind == ImportStatement::Default) {
        if (Status s = check_imported_name(*in.export_sets, *target, stmt->specifier, "default", in.display_path);
            !s.ok()) {
          return s.error();
        }
      } else if (stmt->kind == ImportStatement::Named) {
        for (const ImportSpecifier& item : stmt->items) {
          if (Status s =
                  check_imported_name(*in.export_sets, *target, stmt->specifier, item.imported, in.display_path);
              !s.ok()) {
            return s.error();
          }
        }
      }
      if (auto text = binding_line(*stmt, wrapper->second)) out.add_owned(std::move(*text), {});
      continue;
    }

    // In the entry, export lines skip this branch and are copied as they stand.
    if (!in.is_entry && line.starts_with(kExport)) {
      const std::string_view rest = line.substr(kExport.size());
      if (rest.starts_with("default ")) {
        std::string name = fmt::format("__pyModDefault{}", default_count++);
        // "default " is 8 characters long, so export default f(); becomes const __pyModDefault0 =
        // f(); and the export is recorded under "default". The expression moves to another column,
        // and the line carries no origin.
        out.add_owned(fmt::format("const {} = {}", name, rest.substr(8)), {});
        record(out.exports, "default", std::move(name));
        continue;
      }
      std::string_view list = trim_white_space_start(rest);
      if (list.starts_with('{')) {
        // A list with " from " takes its names from another module, so there would be no local
        // variable to record.
        if (rest.find(kFrom) != std::string_view::npos) return make_error(msg::kReexport, in.display_path);
        while (list.starts_with('{')) list.remove_prefix(1);
        list = trim_white_space_end(list);
        while (list.ends_with(';')) list.remove_suffix(1);
        list = trim_white_space_end(list);
        while (list.ends_with('}')) list.remove_suffix(1);
        for_each_list_item(list, [&](std::string_view item) {
          if (auto pair = split_as(item)) {
            // In "a as b" the exported name is b and the local one a, hence the swapped order. The
            // list itself leaves no line, since the declarations stand elsewhere in the module.
            record(out.exports, std::move(pair->second), std::move(pair->first));
          } else {
            record(out.exports, std::string(item), std::string(item));
          }
        });
        continue;
      }
      std::string_view decl = rest;
      // "async " is skipped only to find the keyword; the line written below is built from rest
      // and keeps it.
      if (decl.starts_with("async ")) decl.remove_prefix(6);
      std::optional<std::string_view> after;
      for (std::string_view keyword : {"function* ", "function ", "class ", "const ", "let ", "var "}) {
        if (decl.starts_with(keyword)) {
          after = decl.substr(keyword.size());
          break;
        }
      }
      // With no known keyword there is no name to record, and importers would be told that the
      // export is missing, so the line is refused here.
      if (!after) return make_error(msg::kUnrecognizedExport, in.display_path, line);
      if (after->starts_with('{') || after->starts_with('[')) {
        for (std::string& name : pattern_names(*after)) record(out.exports, name, name);
      } else if (std::string_view name = scan_js_identifier(*after); !name.empty()) {
        record(out.exports, std::string(name), std::string(name));
      }
      // Blanks of the keyword's width keep every column, so the module's
      // source positions still point at the right characters.
      out.add_owned(fmt::format("       {}", rest), origin);
      continue;
    }

    out.add(line, origin);
  }
  return out;
}

}  // namespace norva::bundle
