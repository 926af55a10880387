// Module assembly: the finished text of one lowered module. The body is
// copied once into a new buffer behind the directive and the prologue.

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "codegen_js/entry_points.h"
#include "codegen_js/lowering.h"
#include "codegen_js/source_map.h"
#include "runtime/inline_runtime.h"
#include "runtime/package_files.h"

namespace norva {

namespace {

// Only these exact 14 bytes at the very start of the body are a directive;
// single quotes, other spacing or a missing semicolon stay in the body.
constexpr std::string_view kClientDirective = "\"use client\";\n";
constexpr std::string_view kServerDirective = "\"use server\";\n";
static_assert(kClientDirective.size() == 14 && kServerDirective.size() == 14);

// Whether the package module `specifier` ("norva-runtime/stdlib/math") loads
// the package's helper modules when it is imported.
bool specifier_loads_helpers(std::string_view specifier) {
  constexpr std::string_view kPackage = "norva-runtime/";
  if (!specifier.starts_with(kPackage)) return false;
  const std::string_view sub = specifier.substr(kPackage.size());
  if (sub == "core") return true;
  std::string_view text = runtime_package_text(fmt::format("src/{}.js", sub));
  if (text.empty()) text = runtime_package_text(fmt::format("{}.js", sub));
  for (std::string_view helper_module : {"/runtime.js\"", "/operators.js\"", "/types.js\"", "/classes.js\""}) {
    if (text.find(helper_module) != std::string_view::npos) return true;
  }
  return false;
}

// Whether the module body imports a package module that loads the helper
// modules. Import declarations start their line; the quote before the
// specifier cannot stand unescaped inside a string the module writes.
bool body_loads_package_helpers(std::string_view body) {
  constexpr std::string_view kFrom = " from \"";
  for (std::size_t at = 0; at < body.size();) {
    std::size_t end = body.find('\n', at);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view line = body.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with("import ")) continue;
    const std::size_t from = line.rfind(kFrom);
    if (from == std::string_view::npos) continue;
    const std::string_view rest = line.substr(from + kFrom.size());
    if (specifier_loads_helpers(rest.substr(0, rest.find('"')))) return true;
  }
  return false;
}

// The whole identifier `word` stands somewhere in `text`.
bool mentions_word(std::string_view text, std::string_view word) {
  const auto ident = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
  };
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !ident(text[at - 1])) && (end == text.size() || !ident(text[end]))) return true;
  }
  return false;
}

// One import line of a standard-library module, as the lowering writes it,
// and the line that binds the same names to the module's inlined constant.
struct StdlibImport {
  std::string module;
  std::string binding_line;  // without its line feed; empty for a bare import
  std::vector<std::string> names;  // the names imported, when the line imports names only
  bool by_names = false;
  std::string namespace_local;  // the name bound to the whole module (`import * as m`)
};

// Adds to `names` the member read after each mention of `local` in the
// code (`m.sqrt(x)`, `m.pi`), import lines passed by; false when `local`
// is used any other way (passed, printed, read through a computed key),
// where every export may be read.
bool member_reads_only(std::string_view code, std::string_view local, std::set<std::string, std::less<>>& names) {
  const auto ident = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
  };
  for (std::size_t at = code.find(local); at != std::string_view::npos; at = code.find(local, at + 1)) {
    const std::size_t end = at + local.size();
    if ((at > 0 && (ident(code[at - 1]) || code[at - 1] == '.')) || (end < code.size() && ident(code[end]))) continue;
    const std::size_t line_start = at == 0 ? 0 : code.rfind('\n', at - 1) + 1;
    if (code.substr(line_start).starts_with("import ")) continue;
    if (end >= code.size() || code[end] != '.') return false;
    const std::string_view member = scan_js_identifier(code.substr(end + 1));
    if (member.empty()) return false;
    names.emplace(member);
  }
  return true;
}

// Nothing when `line` imports a package module that loads the helper
// modules in a form other than these: `import * as m from "S";`,
// `import { a, b as c } from "S";` and `import "S";`, S naming a
// standard-library module. `keep` is set when the line loads no helpers.
std::optional<StdlibImport> read_stdlib_import(std::string_view line, bool& keep) {
  keep = false;
  constexpr std::string_view kFrom = " from \"";
  constexpr std::string_view kStdlib = "norva-runtime/stdlib/";
  std::string_view clause;
  std::string_view specifier;
  if (const std::size_t from = line.rfind(kFrom); from != std::string_view::npos) {
    clause = line.substr(7, from - 7);
    specifier = line.substr(from + kFrom.size());
  } else if (line.starts_with("import \"")) {
    specifier = line.substr(8);
  } else {
    keep = true;
    return std::nullopt;
  }
  if (!specifier.ends_with("\";")) return std::nullopt;
  specifier.remove_suffix(2);
  if (!specifier_loads_helpers(specifier)) {
    keep = true;
    return std::nullopt;
  }
  if (!specifier.starts_with(kStdlib)) return std::nullopt;
  StdlibImport out{std::string(specifier.substr(kStdlib.size())), {}, {}, false, {}};
  const std::string binding = stdlib_namespace_binding(out.module);
  if (clause.empty()) return out;
  if (clause.starts_with("* as ")) {
    const std::string_view name = clause.substr(5);
    if (name.empty() || scan_js_identifier(name) != name) return std::nullopt;
    out.binding_line = fmt::format("const {} = {};", name, binding);
    out.namespace_local = name;
    return out;
  }
  if (!clause.starts_with("{ ") || !clause.ends_with(" }")) return std::nullopt;
  std::string fields;
  std::string_view list = clause.substr(2, clause.size() - 4);
  while (!list.empty()) {
    const std::size_t comma = std::min(list.find(", "), list.size());
    const std::string_view entry = list.substr(0, comma);
    list.remove_prefix(std::min(comma + 2, list.size()));
    const std::string_view imported = scan_js_identifier(entry);
    if (imported.empty()) return std::nullopt;
    out.names.emplace_back(imported);
    if (!fields.empty()) fields += ", ";
    if (imported.size() == entry.size()) {
      fields += imported;
      continue;
    }
    const std::string_view local = entry.substr(imported.size());
    if (!local.starts_with(" as ") || scan_js_identifier(local.substr(4)) != local.substr(4)) return std::nullopt;
    fields += fmt::format("{}: {}", imported, local.substr(4));
  }
  out.binding_line = fmt::format("const {{ {} }} = {};", fields, binding);
  out.by_names = true;
  return out;
}

// Writes the standard-library modules the module imports into it: each
// import line (in the body, or hoisted) becomes the line that binds its
// names to the module's constant, in place, so that no line moves, and the
// modules' text is returned for the head, with their helpers added to the
// used ones. Nothing changes (and nothing is returned) when any package
// module that loads the helpers stays imported, when a module cannot be
// written this way, or when a helper the modules need is a name the body
// already uses for something of its own: the package serves the module then.
std::optional<std::string> inline_stdlib_imports(Emitter& e, std::string& code, std::size_t body_start) {
  struct Rewrite {
    std::string* text;
    std::size_t at;
    std::size_t size;
    std::string line;
  };
  std::vector<Rewrite> rewrites;
  std::vector<std::string> modules;
  // The names imported of each module imported only by name: the module is
  // written cut to what they reach (start-up is paid per declaration).
  std::map<std::string, std::set<std::string, std::less<>>> wanted;
  std::set<std::string, std::less<>> whole;
  std::vector<std::pair<std::string, std::string>> namespaces;  // (module, local name)
  const auto note = [&](std::string* text, std::size_t at, std::string_view line) {
    if (line.starts_with("export ") && line.find(" from \"norva-runtime/") != std::string_view::npos) return false;
    if (!line.starts_with("import ")) return true;
    bool keep = false;
    const std::optional<StdlibImport> found = read_stdlib_import(line, keep);
    if (keep) return true;
    if (!found) return false;
    if (std::find(modules.begin(), modules.end(), found->module) == modules.end()) modules.push_back(found->module);
    if (found->by_names) {
      wanted[found->module].insert(found->names.begin(), found->names.end());
    } else if (!found->namespace_local.empty()) {
      namespaces.emplace_back(found->module, found->namespace_local);
    } else {
      whole.insert(found->module);
    }
    rewrites.push_back({text, at, line.size(), found->binding_line});
    return true;
  };
  for (std::size_t at = body_start; at < code.size();) {
    const std::size_t end = std::min(code.find('\n', at), code.size());
    if (!note(&code, at, std::string_view(code).substr(at, end - at))) return std::nullopt;
    at = end + 1;
  }
  for (std::string& line : e.hoisted_imports) {
    if (line.find('\n') != std::string::npos) {
      if (line.find("norva-runtime/") != std::string::npos) return std::nullopt;
      continue;
    }
    if (!note(&line, 0, line)) return std::nullopt;
  }
  if (modules.empty()) return std::nullopt;
  for (const auto& [module, local] : namespaces) {
    if (!member_reads_only(std::string_view(code).substr(body_start), local, wanted[module])) whole.insert(module);
  }
  for (const std::string& module : whole) wanted.erase(module);
  std::optional<InlinedStdlib> inlined = inline_stdlib_modules(modules, wanted);
  if (!inlined) return std::nullopt;
  const std::string_view body = std::string_view(code).substr(body_start);
  // The names the modules' helpers bring, down to what those reach: a cut
  // module may not import a helper itself and still bring it.
  for (const std::string& helper : inline_runtime_declarations(inlined->helpers)) {
    if (!e.used_helpers.contains(helper) && mentions_word(body, helper)) return std::nullopt;
  }
  for (const std::string& module : modules) {
    if (mentions_word(body, stdlib_namespace_binding(module))) return std::nullopt;
  }
  // From the last to the first, so that the offsets noted stay right.
  for (auto it = rewrites.rbegin(); it != rewrites.rend(); ++it) it->text->replace(it->at, it->size, it->line);
  std::erase_if(e.hoisted_imports, [](const std::string& line) { return line.empty(); });
  for (const std::string& helper : inlined->helpers) need_runtime(e, helper);
  return std::move(inlined->text);
}

// `stdlib`: the standard-library modules written into the program.
void append_helpers(const Emitter& e, std::string_view body, std::string_view stdlib, std::string& out) {
  if (e.used_helpers.empty()) return;
  // A module that imports a standard-library module has the package's
  // helpers loaded anyway: its own come from there too, so the program
  // holds one copy of the run-time (one start-up, one set of classes).
  const bool package_loaded =
      e.inline_runtime && (body_loads_package_helpers(body) ||
                           std::any_of(e.hoisted_imports.begin(), e.hoisted_imports.end(),
                                       [](const std::string& line) { return body_loads_package_helpers(line); }));
  if (e.inline_runtime && !package_loaded) {
    // The builtin types' methods come as far as the program's text names
    // them; a body partly written out already is not all here to read.
    const std::vector<std::string_view> program = {body, stdlib};
    out += inline_runtime(e.used_helpers, e.spill ? nullptr : &program);
    out += '\n';
    return;
  }
  // The set is ordered by byte value: upper case, then "_", then lower case.
  const std::string_view specifier = e.inline_runtime ? std::string_view("norva-runtime/core") : e.runtime_specifier;
  out += fmt::format("import {{ {} }} from \"{}\";\n\n", fmt::join(e.used_helpers, ", "), specifier);
}

// A name the module's own imports already bind to the same React export
// (`from norva.react import create_element`) is not imported twice: a
// second declaration of one binding is a syntax error.
bool imported_from_react(const Emitter& e, std::string_view name) {
  const auto it = e.module_js_bindings.find(name);
  return it != e.module_js_bindings.end() && it->second == std::string("react") + '\0' + std::string(name);
}

void append_react_line(const Emitter& e, std::string& out) {
  std::vector<std::string_view> names;
  if (e.needs_create_element && !imported_from_react(e, "createElement")) names.push_back("createElement");
  if (e.needs_fragment && !imported_from_react(e, "Fragment")) names.push_back("Fragment");
  if (names.empty()) return;
  out += fmt::format("import {{ {} }} from \"react\";\n", fmt::join(names, ", "));
}

std::uint32_t count_line_feeds(std::string_view text) {
  return static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n'));
}

// The prologue moves every body line after the directive down; a mapping
// on the directive line keeps its place.
struct LineShift {
  std::uint32_t boundary = 0;
  std::uint32_t shift = 0;
};

LineShift line_shift_of(const FinishedModule& m) {
  const std::string_view code = m.code;
  return {count_line_feeds(code.substr(0, m.directive_len)),
          count_line_feeds(code.substr(m.directive_len, m.prologue_len))};
}

// Adds to `out` every tail of `text` that starts with "import " and runs to
// the end of its line, line feed included.
void note_import_tails(std::string_view text, std::unordered_set<std::string_view>& out) {
  constexpr std::string_view kImport = "import ";
  for (std::size_t at = text.find(kImport); at != std::string_view::npos; at = text.find(kImport, at + 1)) {
    const std::size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) break;
    out.insert(text.substr(at, nl + 1 - at));
  }
}

bool is_one_import_line(std::string_view line) {
  return line.starts_with("import ") && line.find('\n') == std::string_view::npos;
}

// Whether the body (the spilled text, then `rest`) holds `text`.
bool body_contains(const Emitter& e, std::string_view rest, std::string_view text) {
  if (!e.spill || e.spill->size() == 0) return rest.find(text) != std::string_view::npos;
  // The pieces are searched with the end of the one before in front, so a
  // match across two pieces is seen.
  bool found = false;
  std::string window;
  auto look = [&](std::string_view piece) -> Status {
    window.append(piece);
    if (window.find(text) != std::string::npos) {
      found = true;
      return Error("found");
    }
    const std::size_t keep = std::min(window.size(), text.size());
    window.erase(0, window.size() - keep);
    return {};
  };
  // A spill that cannot be read back fails the write of the module later.
  (void)e.spill->read_pieces(look);
  if (!found) (void)look(rest);
  return found;
}

}  // namespace

bool spills(const Emitter& e) {
  return e.spill_over != 0 && !e.inline_runtime && !e.errors_only && !e.source_map && !e.records_cert_sites;
}

namespace {

// From here on the body stays in memory: room for all of it at once.
void stop_spilling(Emitter& e) {
  e.spill_over = 0;
  e.output.reserve(e.output.size() + e.body_estimate);
}

}  // namespace

void spill_finished_lines(Emitter& e) {
  if (!e.spill) {
    Result<SpillFile> made = SpillFile::create();
    if (!made.ok()) {
      stop_spilling(e);
      return;
    }
    e.spill.emplace(std::move(made).value());
    const std::string_view body = e.output;
    if (body.starts_with(kClientDirective) || body.starts_with(kServerDirective)) {
      e.spill_kept = kClientDirective.size();
    }
  }
  const std::size_t last_line_end = e.output.rfind('\n');
  if (last_line_end == std::string::npos || last_line_end < e.spill_kept) return;
  const std::string_view lines = std::string_view(e.output).substr(e.spill_kept, last_line_end + 1 - e.spill_kept);
  std::unordered_set<std::string_view> tails;
  note_import_tails(lines, tails);
  for (std::string_view tail : tails) e.spilled_import_tails.emplace_back(tail);
  const std::uint64_t before = e.spill->size();
  const Status written = e.spill->append(lines);
  // What reached the file leaves the buffer; after a failure the rest stays
  // here, and so does everything the lowering writes from now on.
  e.drop_output(e.spill_kept, static_cast<std::size_t>(e.spill->size() - before));
  if (!written.ok()) stop_spilling(e);
}

FinishedModule finish_module(Emitter&& e, bool inline_stdlib) {
  FinishedModule done;
  // The body becomes the code: the prologue is inserted into it in place,
  // so the finished module is not a second copy of the whole body.
  done.code = std::move(e.output);
  e.output.clear();
  std::string& code = done.code;
  if (e.spill) {
    // What is left of a spilled body starts anywhere: only the kept
    // directive is one.
    done.directive_len = e.spill_kept;
  } else if (code.starts_with(kClientDirective) || code.starts_with(kServerDirective)) {
    done.directive_len = kClientDirective.size();
  }
  const std::optional<std::string> stdlib =
      e.inline_runtime && inline_stdlib ? inline_stdlib_imports(e, code, done.directive_len) : std::nullopt;
  // An exported name written escaped is exported under its own name as
  // well, so that another module's `from m import TimeoutError`, `m.delete`
  // or a JavaScript importer finds it by the name the program gave it.
  // Written last, after the body's text was searched for the names it uses.
  if (!e.escaped_exports.empty()) {
    code += "export { ";
    bool first = true;
    for (const std::string& name : e.escaped_exports) {
      if (!first) code += ", ";
      first = false;
      code += js::escape_js_reserved(name);
      code += " as ";
      code += name;
    }
    code += " };\n";
  }
  const std::string_view rest = std::string_view(code).substr(done.directive_len);
  // The prologue after the directive it follows, so the searches below see
  // the same text as the finished module's head.
  std::string head(code, 0, done.directive_len);
  append_helpers(e, rest, stdlib ? std::string_view(*stdlib) : std::string_view(), head);
  if (stdlib) {
    head += *stdlib;
    head += '\n';
  }
  append_react_line(e, head);
  if (!e.hoisted_imports.empty()) {
    // A hoisted line is left out when its text, line feed included, is
    // already in the head or the body. It starts with "import " and ends at
    // a line feed, so any place it occurs is an "import " up to the end of
    // that line: one scan of each text collects them all, instead of a
    // search of the whole body per hoisted line.
    // The views point into the body, `prologue` and `added`, none of which
    // moves its text while they are in use (a deque keeps its strings in
    // place as it grows).
    const std::string prologue = head;
    std::deque<std::string> added;
    std::unordered_set<std::string_view> present;
    note_import_tails(rest, present);
    note_import_tails(prologue, present);
    for (const std::string& tail : e.spilled_import_tails) present.insert(tail);
    for (const std::string& hoisted : e.hoisted_imports) {
      std::string line = hoisted + '\n';
      const bool found = is_one_import_line(hoisted)
                             ? present.contains(line)
                             : head.find(line) != std::string::npos || body_contains(e, rest, line);
      if (found) continue;
      head += line;
      note_import_tails(added.emplace_back(std::move(line)), present);
    }
  }
  done.prologue_len = head.size() - done.directive_len;
  code.insert(done.directive_len, head, done.directive_len, done.prologue_len);
  if (e.spill && e.spill->size() != 0) done.spilled = std::make_shared<const SpillFile>(std::move(*e.spill));
  return done;
}

void emit_wasm_bridge_lines(Emitter& e, std::string_view glue_specifier) {
  if (e.wasm_functions.empty()) return;
  std::vector<std::string> names(e.wasm_functions.begin(), e.wasm_functions.end());
  std::sort(names.begin(), names.end());
  std::vector<std::string> plain;
  std::vector<std::string> aliased;
  for (const std::string& name : names) {
    const std::string binding = js::escape_js_reserved(name);
    if (e.wasm_aliased_names.contains(name)) {
      aliased.push_back(fmt::format("{} as __wasm${}", binding, binding));
    } else {
      plain.push_back(binding);
    }
  }
  std::vector<std::string> imported = plain;
  imported.insert(imported.end(), aliased.begin(), aliased.end());
  e.write(fmt::format("\nimport {{ {} }} from \"{}\";\n", fmt::join(imported, ", "), js::escape_js_string(glue_specifier)));
  if (!plain.empty()) e.write(fmt::format("export {{ {} }};\n", fmt::join(plain, ", ")));
}

FinishedWithMappings finish_with_mappings(Emitter&& e) {
  std::vector<Mapping> mappings;
  if (e.source_map) mappings = std::move(e.source_map->mappings);
  e.source_map.reset();
  FinishedWithMappings result{finish_module(std::move(e)), std::move(mappings)};
  const LineShift s = line_shift_of(result.module);
  for (Mapping& m : result.mappings) {
    if (m.gen_line >= s.boundary) m.gen_line += s.shift;
  }
  return result;
}

FinishedWithSourceMap finish_with_source_map(Emitter&& e, bool inline_stdlib) {
  SourceMapBuilder map = e.source_map ? std::move(*e.source_map) : SourceMapBuilder{};
  e.source_map.reset();
  const std::optional<std::string_view> source = e.source_text;
  e.source_text.reset();
  const bool omit = e.omit_sources_content;
  FinishedWithSourceMap result{finish_module(std::move(e), inline_stdlib), {}};
  const LineShift s = line_shift_of(result.module);
  map.shift_boundary = s.boundary;
  map.line_shift = s.shift;
  if (!omit) map.sources_content = source;
  // A view, not a copy: the module is as large as the output.
  map.generated_text = std::string_view(result.module.code);
  result.source_map = source_map_json(map);
  return result;
}

}  // namespace norva
