// `from m import a, b as c`, star imports and relative imports.
//
// Named imports become one ES import line with a brace list; submodules and
// standard-library modules become namespace imports; names of the
// `norva.react` surface are spread over the React packages and the run-time;
// `dataclasses`, `pydantic` and `typing` produce no JavaScript at all.

#include <algorithm>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/statement_messages.h"

namespace norva::js {

namespace {

// The names of typing the run-time gives a value: kept equal to the keys of
// the run-time's `__pyTyping`.
constexpr std::string_view kTypingRuntimeValues[] = {
    "Any", "Union", "Optional", "List", "Dict", "Set", "FrozenSet", "Tuple", "Type", "Callable", "Iterable",
    "Iterator", "Sequence", "Mapping", "MutableMapping", "MutableSequence", "MutableSet", "AbstractSet",
    "Generator", "Coroutine", "Awaitable", "AsyncIterator", "AsyncIterable", "AsyncGenerator", "ClassVar", "Final",
    "Literal", "Hashable", "Sized", "Collection", "Container", "Reversible", "NoReturn", "Never", "Generic",
    "Protocol", "DefaultDict", "Deque", "Counter", "OrderedDict", "ChainMap", "Annotated", "TypeAlias", "Self",
    "LiteralString", "Required", "NotRequired", "TypeGuard", "Concatenate", "SupportsInt", "SupportsFloat",
    "SupportsIndex", "SupportsAbs", "SupportsRound", "KeysView", "ValuesView", "ItemsView", "ContextManager",
    "AsyncContextManager", "TYPE_CHECKING", "Text", "AnyStr", "TypeVar", "ParamSpec", "NewType", "cast",
    "assert_type", "overload", "final", "no_type_check", "runtime_checkable"};

// Only the innermost scope is touched. `emit_function_def` looks up the same `declared_names`, so
// a `def` that follows an import of its name in that scope is written as an assignment instead of
// a second declaration.
void declare(Emitter& e, std::string_view name) { add_to_innermost(e.scopes, &ScopeFrame::declared_names, name); }

// A copy to be written after the import line. The import binds `temporary`, and `js_name` is the
// variable the program uses, because an ES import binding cannot be assigned to. `assign` is true
// when the copy must be a plain assignment, without `let`.
struct Pending {
  std::string js_name;
  std::string temporary;
  bool assign = false;
};

// The brace list and the copies into local names of one statement.
struct NamedImport {
  std::vector<std::string> specifiers;
  // Not owned. It must be set before `add` meets a `ThroughTemporary` plan; the functions below
  // point it at a local vector declared ahead of the `NamedImport`.
  std::vector<Pending>* pending = nullptr;

  // Turns one planned name into text, keeping the order of the import list. For member `a`,
  // temporary `t` and JavaScript name `a`, `ThroughTemporary` gives the specifier `a as t` now and
  // the line `let a = t;` later, through `write_pending`.
  void add(const ImportPlan& plan, std::string_view member, std::string_view local) {
    switch (plan.kind) {
      case ImportPlanKind::Direct:
        specifiers.push_back(import_specifier_text(member, local));
        break;
      case ImportPlanKind::ThroughTemporary:
        specifiers.push_back(fmt::format("{} as {}", member, plan.temporary));
        pending->push_back(Pending{plan.js_name, plan.temporary, plan.assign});
        break;
      // The member is imported under its temporary but no copy is queued, so this statement does
      // not set the program's own name.
      case ImportPlanKind::TemporaryOnly:
        specifiers.push_back(fmt::format("{} as {}", member, plan.temporary));
        break;
      // A name that is already bound adds nothing to the brace list. Callers leave on `Failed`
      // before they get here, so that case only completes the switch.
      case ImportPlanKind::AlreadyBound:
      case ImportPlanKind::Failed:
        break;
    }
  }
};

void write_brace_import(Emitter& e, const std::vector<std::string>& specifiers, std::string_view specifier) {
  // An empty list writes no line at all, not even `import {} from ...`, so callers may pass a list
  // whose names were all skipped or already bound.
  if (specifiers.empty()) return;
  std::string joined;
  for (const std::string& s : specifiers) {
    if (!joined.empty()) joined += ", ";
    joined += s;
  }
  e.write_line(fmt::format("import {{ {} }} from {};", joined, js_string_literal(specifier)));
}

// A `Pending` of `a`, `t` and false gives `let a = t;`. With `assign` true it gives `a = t;`,
// since a second `let` of one name in the same scope is a syntax error.
void write_pending(Emitter& e, const std::vector<Pending>& pending) {
  for (const Pending& p : pending) {
    e.write_line(fmt::format("{}{} = {};", p.assign ? "" : "let ", p.js_name, p.temporary));
  }
}

// The name Python binds: `c` for `b as c`, `a` for plain `a`. It keeps the Python spelling, so for
// React names it can differ from the camel-cased name that is written out.
std::string local_of(const ImportName& entry) { return entry.alias ? *entry.alias : entry.name; }

// A report about one name of an import list points at that name.
Span name_span(const Emitter& e, const ImportName& entry) { return entry.span.empty() ? e.construct : entry.span; }

// A report about the module of the statement points at its dots and name.
Span module_span(const Emitter& e, const Stmt::ImportFrom& from) {
  return from.module_span.empty() ? e.construct : from.module_span;
}

// The sets are keyed by the local name but chosen by the imported one, so `create_element as h`
// still records `h` as a create-element function. An aliased name stays out of `react_snake_names`
// because its alias is written exactly as given.
void note_react_names(Emitter& e, const ImportName& entry) {
  const std::string local = local_of(entry);
  if (!entry.alias) e.react_snake_names.insert(entry.name);
  e.react_bindings.insert(local);
  if (entry.name == "createElement" || entry.name == "create_element") e.create_element_bindings.insert(local);
  if (entry.name == "motion") e.motion_bindings.insert(local);
}

// JavaScript cannot import all names of a module unqualified, so the module is bound to one
// generated namespace and its known names are noted in `star_imports`. Relative modules are
// refused, and the type-only modules write no line.
void star_import(Emitter& e, const Stmt::ImportFrom& from) {
  const std::string& module = from.module;
  if (from.level > 0) {
    const ConstructScope at(e, module_span(e, from));
    // Rebuilds the module as the program spelled it: level 2 with module `pkg` reads `..pkg` in
    // the message.
    const std::string relative = std::string(from.level, '.') + module;
    emit_compile_error_stmt(e, fmt::format(fmt::runtime(stmt_msg::kRelativeStarImport), relative));
    return;
  }
  if (module == "typing") {
    // Declares nothing: a name read as a value is typing's run-time value.
    for (const std::string_view name : kTypingRuntimeValues) {
      e.typing_imports.insert_or_assign(std::string(name), std::string(name));
    }
    return;
  }
  if (module == "pydantic" || module == "dataclasses") return;
  // The standard-library list is asked first and the web list only when that has none. If neither
  // knows the module, the import line is still written after the warnings, but no name is entered
  // in `star_imports`.
  auto exports = stdlib_export_names(module);
  if (!exports) exports = web_export_names(module);
  if (!exports) {
    const ConstructScope at(e, module_span(e, from));
    warn_unprovided_python_module(e, module);
    report_warning(e, fmt::format(fmt::runtime(stmt_msg::kStarImportWarning), module));
  }
  const std::string specifier = resolve_module_specifier(e, module);
  // `temp_counter` also numbers the default constants of `emit_function_def`, so each use must
  // advance it to keep generated names distinct.
  const std::string temp = fmt::format("__pyStar{}", e.temp_counter++);
  e.write_line(fmt::format("import * as {} from {};", temp, js_string_literal(specifier)));
  // A bare name read later becomes a member read of the namespace.
  if (exports) {
    // Plain assignment overwrites an earlier entry, so when two star imports offer the same name
    // the later one wins, as in Python.
    for (const StdlibExport& x : *exports) e.star_imports[x.name] = StarImport{temp, x.is_class};
  }
}

// `from <package> import m` where m is a module file of the package: the
// name is bound to that module's namespace, as `import <package>.m as m`
// would. False when the binding is refused (reported).
bool submodule_import(Emitter& e, const ImportName& entry, const std::string& registry_module, std::uint32_t level,
                      std::string_view dotted) {
  const ConstructScope at(e, name_span(e, entry));
  const std::string local = local_of(entry);
  const std::string specifier = relative_module_specifier(e, level, dotted);
  // The member is passed as an empty string because the module itself is bound, not one of its
  // exports.
  const ImportPlan plan = plan_import_binding(e, local, local, registry_module, "", specifier);
  // Nothing is written or recorded for a refused name. Callers stop at that point, but names
  // earlier in the list have already had their import lines written.
  if (plan.kind == ImportPlanKind::Failed) return false;
  apply_namespace_plan(e, plan, local, js_string_literal(specifier));
  e.stdlib_bindings.insert(local);
  e.relative_import_names.insert(local);
  e.namespace_import_names.insert(local);
  return true;
}

// Two forms are handled. `from . import a` has an empty module, so each name is a module file with
// an import line of its own; `from .m import a, b` becomes one brace import followed by its
// copies.
void relative_import(Emitter& e, const Stmt::ImportFrom& from) {
  const std::string dots(from.level, '.');
  if (from.module.empty()) {
    for (const ImportName& entry : from.names) {
      if (!submodule_import(e, entry, dots + entry.name, from.level, entry.name)) return;
    }
    return;
  }
  // A module of `.` means the package itself: the path part is empty and the registry key is the
  // dots alone. Otherwise level 2 with module `m` has the key `..m`.
  const std::string specifier = relative_module_specifier(e, from.level, from.module == "." ? "" : from.module);
  const std::string registry_module = from.module == "." ? dots : dots + from.module;
  std::vector<Pending> pending;
  NamedImport named{{}, &pending};
  for (const ImportName& entry : from.names) {
    const ConstructScope at(e, name_span(e, entry));
    const std::string local = local_of(entry);
    const ImportPlan plan = plan_import_binding(e, local, local, registry_module, entry.name, specifier);
    // Planning ends before anything is written, so a refusal at the last name still leaves this
    // statement without an import line or a declared name.
    if (plan.kind == ImportPlanKind::Failed) return;
    named.add(plan, entry.name, local);
  }
  for (const ImportName& entry : from.names) {
    declare(e, local_of(entry));
    e.relative_import_names.insert(local_of(entry));
  }
  write_brace_import(e, named.specifiers, specifier);
  write_pending(e, pending);
}

// Writes no JavaScript. `import_module` is recorded under its local name, and any other member is
// reported; the loop then goes on, so each unsupported name gets its own report.
void importlib_import(Emitter& e, const Stmt::ImportFrom& from) {
  for (const ImportName& entry : from.names) {
    const ConstructScope at(e, name_span(e, entry));
    if (from.module == "importlib" && entry.name == "import_module") {
      e.import_module_bindings.insert(local_of(entry));
      continue;
    }
    report_error(e, fmt::format(fmt::runtime(stmt_msg::kImportlibMember), from.module, entry.name));
  }
}

// Each name is handled by itself: `js_class` is declared without an import, a standard-library
// module gets a namespace import, and anything else becomes a compile error statement. A refusal
// does not stop the names after it.
void norva_import(Emitter& e, const Stmt::ImportFrom& from) {
  for (const ImportName& entry : from.names) {
    const ConstructScope at(e, name_span(e, entry));
    const std::string local = local_of(entry);
    if (entry.name == "js_class") {
      declare(e, local);
      continue;
    }
    if (is_stdlib_module(entry.name)) {
      const std::string specifier = fmt::format("norva-runtime/stdlib/{}", entry.name);
      const ImportPlan plan = plan_import_binding(e, local, local, specifier, "", specifier);
      if (plan.kind == ImportPlanKind::Failed) continue;
      apply_namespace_plan(e, plan, local, fmt::format("\"{}\"", specifier));
      e.stdlib_bindings.insert(local);
      // Keyed by the local name, with the real module name inside, so `import x as y` style
      // aliases still lead back to `x`. `insert_or_assign` lets a later import of the same local
      // name replace the entry.
      if (std::optional<NameSet> names = stdlib_importable_names(entry.name)) {
        e.stdlib_module_names.insert_or_assign(local, Emitter::StdlibModule{entry.name, std::move(*names)});
      }
      continue;
    }
    declare(e, local);
    emit_compile_error_stmt(
        e, fmt::format(fmt::runtime(stmt_msg::kNotNorvaStdlib), entry.name, stmt_msg::kNotNorvaStdlibModules));
  }
}

// Sorts the names of one statement into four lists, one for each source, and writes at most one
// import line per list. All copies share one `pending` list and follow the last import line.
void norva_react_import(Emitter& e, const Stmt::ImportFrom& from) {
  // The position in this array must equal the enumerator's value, because the value of
  // `react_export_source` indexes `specifiers` and `module_specifiers` directly.
  constexpr ReactHelperSource kSources[] = {ReactHelperSource::React, ReactHelperSource::ReactDom,
                                            ReactHelperSource::ReactDomClient, ReactHelperSource::Runtime};
  std::vector<std::string> specifiers[4];
  std::string module_specifiers[4];
  for (int i = 0; i < 4; ++i) module_specifiers[i] = resolve_module_specifier(e, react_source_specifier(kSources[i]));
  std::vector<Pending> pending;
  std::vector<bool> skipped(from.names.size(), false);
  for (std::size_t n = 0; n < from.names.size(); ++n) {
    const ConstructScope at(e, name_span(e, from.names[n]));
    const ImportName& entry = from.names[n];
    // A removed react-dom name is reported and passed over, and the rest of the list is still
    // imported. `skipped` keeps the second loop from declaring it.
    if (const auto removed = react_dom_legacy_name(entry.name)) {
      report_error(e, *removed);
      skipped[n] = true;
      continue;
    }
    const std::string member = react_camel_case(entry.name);
    // Two spellings go to the planner: `local_of` gives the Python name, `local` the JavaScript
    // one. They differ only without an alias, when `local` is the camel-cased member; for
    // `create_element as h` both are `h`.
    const std::string local = entry.alias ? *entry.alias : member;
    const auto source = static_cast<std::size_t>(react_export_source(entry.name));
    const ImportPlan plan =
        plan_import_binding(e, local_of(entry), local, module_specifiers[source], member, module_specifiers[source]);
    if (plan.kind == ImportPlanKind::Failed) return;
    // A fresh `NamedImport` for each name, since the source may change from one name to the next.
    // Its specifiers are moved into that source's list, while its copies land in the shared
    // `pending`.
    NamedImport named{{}, &pending};
    named.add(plan, member, local);
    for (std::string& s : named.specifiers) specifiers[source].push_back(std::move(s));
  }
  for (std::size_t n = 0; n < from.names.size(); ++n) {
    if (skipped[n]) continue;
    declare(e, local_of(from.names[n]));
    note_react_names(e, from.names[n]);
  }
  for (int i = 0; i < 4; ++i) write_brace_import(e, specifiers[i], module_specifiers[i]);
  write_pending(e, pending);
}

// The names of a from-import bound as the module's own exports.
void named_names(Emitter& e, const Stmt::ImportFrom& from) {
  const std::string& module = from.module;
  // `react_kind` decides whether removed names are looked for; `ecosystem` decides whether names
  // are camel-cased and noted as React names. They are separate tests, so a module can pass one
  // without the other.
  const auto react_kind = react_module_source(module);
  const bool ecosystem = is_known_package(module);
  const std::optional<NameSet> stdlib_names = stdlib_importable_names(module);
  const std::string specifier = resolve_module_specifier(e, module);
  std::vector<Pending> pending;
  NamedImport named{{}, &pending};
  std::vector<bool> skipped(from.names.size(), false);
  for (std::size_t n = 0; n < from.names.size(); ++n) {
    const ConstructScope at(e, name_span(e, from.names[n]));
    const ImportName& entry = from.names[n];
    if (react_kind) {
      if (const auto removed = react_dom_legacy_name(entry.name)) {
        report_error(e, *removed);
        skipped[n] = true;
        continue;
      }
    }
    if (stdlib_names && !stdlib_names->contains(entry.name)) {
      // Refused here rather than by Node, which would stop the whole
      // program at link time without naming the line.
      emit_compile_error_stmt(e, fmt::format(fmt::runtime(stmt_msg::kStdlibNameMissing), module, entry.name));
      return;
    }
    const std::string member = ecosystem ? react_camel_case(entry.name) : entry.name;
    const std::string local = entry.alias ? *entry.alias : member;
    const ImportPlan plan = plan_import_binding(e, local_of(entry), local, module, member, specifier);
    if (plan.kind == ImportPlanKind::Failed) return;
    named.add(plan, member, local);
  }
  // Reached with both lists empty when no name needs a specifier, for example when each was
  // already bound or skipped. The function then ends without declaring anything.
  if (named.specifiers.empty() && pending.empty()) return;
  for (std::size_t n = 0; n < from.names.size(); ++n) {
    if (skipped[n]) continue;
    const ImportName& entry = from.names[n];
    declare(e, local_of(entry));
    if (ecosystem) note_react_names(e, entry);
    // Recorded under the local name, so `run as go` marks `go`.
    if ((module == "asyncio" || module == "norva.asyncio") && entry.name == "run") {
      e.asyncio_run_bindings.insert(local_of(entry));
    }
  }
  write_brace_import(e, named.specifiers, specifier);
  write_pending(e, pending);
}

void named_import(Emitter& e, const Stmt::ImportFrom& from) {
  // A name of a program package that is one of its module files, not a
  // name its __init__ binds, is that module: Python imports the submodule
  // when the package has no such attribute.
  const std::optional<std::uint32_t> level = e.local_submodule ? program_module_level(e, from.module) : std::nullopt;
  if (!level) {
    {
      const ConstructScope at(e, module_span(e, from));
      warn_unprovided_python_module(e, from.module);
    }
    return named_names(e, from);
  }
  // Collects the names that are not module files, keeping the module, level and span of the
  // statement so reports still point at it. For `from pkg import a, b` where only `b` is a file,
  // the namespace import of `pkg.b` is written first and `a` follows through `named_names`.
  Stmt::ImportFrom rest{from.module, {}, from.level, from.module_span};
  for (const ImportName& entry : from.names) {
    const std::string dotted = from.module + "." + entry.name;
    if (!e.local_submodule(*level, from.module, entry.name)) {
      rest.names.push_back(entry);
    } else if (!submodule_import(e, entry, dotted, *level, dotted)) {
      return;
    }
  }
  if (!rest.names.empty()) named_names(e, rest);
}

// Every feature Python 3.11 knows is already how this language behaves
// (annotations are never evaluated), so the import writes nothing.
void future_import(Emitter& e, const Stmt& stmt, const Stmt::ImportFrom& from) {
  static constexpr std::string_view kFeatures[] = {
      "nested_scopes",  "generators",       "division",       "absolute_import", "with_statement",
      "print_function", "unicode_literals", "barry_as_FLUFL", "generator_stop",  "annotations"};
  // Compared by address: `stmt` must be the very node that was put in `leading_future_imports`,
  // because an equal copy would not be found.
  if (std::find(e.leading_future_imports.begin(), e.leading_future_imports.end(), &stmt) ==
      e.leading_future_imports.end()) {
    const ConstructScope at(e, module_span(e, from));
    emit_compile_error_stmt(e, stmt_msg::kFutureNotFirst);
    return;
  }
  for (const ImportName& entry : from.names) {
    const ConstructScope at(e, name_span(e, entry));
    if (std::find(std::begin(kFeatures), std::end(kFeatures), entry.name) == std::end(kFeatures)) {
      emit_compile_error_stmt(e, fmt::format(fmt::runtime(stmt_msg::kUnknownFutureFeature), entry.name));
      return;
    }
  }
}

}  // namespace

std::span<const std::string_view> typing_runtime_values() { return kTypingRuntimeValues; }

// An exact, case-sensitive match: `List` is found and `list` is not, while `Final` and `final` are
// separate entries.
bool is_typing_runtime_value(std::string_view name) {
  return std::find(std::begin(kTypingRuntimeValues), std::end(kTypingRuntimeValues), name) !=
         std::end(kTypingRuntimeValues);
}


// Chooses the lowering by module, and the order of tests matters. Relative imports leave before
// the tests for `typing`, `importlib` and `norva`, so `from .typing import x` is an ordinary
// program module. Whatever no test claims reaches `named_import`.
void emit_import_from(Emitter& e, const Stmt& stmt, const Stmt::ImportFrom& from) {
  if (from.level == 0 && from.module == "__future__") {
    future_import(e, stmt, from);
    return;
  }
  // Only takes notes and then falls through, so the import itself is still lowered below.
  // `datetime as dt` records `dt`.
  if (from.module == "datetime") {
    for (const ImportName& entry : from.names) {
      if (entry.name == "date" || entry.name == "time" || entry.name == "timedelta" || entry.name == "datetime" ||
          entry.name == "timezone") {
        e.module_class_names.insert(local_of(entry));
      }
    }
  }
  // Tested ahead of the relative case because `star_import` gives relative star imports a message
  // of their own.
  if (from.names.size() == 1 && from.names[0].name == "*") {
    star_import(e, from);
    return;
  }
  if (from.level > 0) {
    relative_import(e, from);
    return;
  }
  const std::string& module = from.module;
  if (module == "typing") {
    // A class deriving from NamedTuple becomes a namedtuple class.
    for (const ImportName& entry : from.names) {
      if (entry.name == "NamedTuple") e.typing_namedtuple_names.insert(local_of(entry));
      // Maps the local name to typing's own name, so `Optional as Opt` stores `Opt` with
      // `Optional`. Nothing is declared or written.
      e.typing_imports.insert_or_assign(local_of(entry), entry.name);
    }
    return;
  }
  if (module == "dataclasses" || module == "pydantic") return;
  // The dot in the prefix matters: `importlib.util` is caught here, while `importlib_metadata`
  // goes on as an ordinary module.
  if (module == "importlib" || module.starts_with("importlib.")) {
    importlib_import(e, from);
    return;
  }
  if (module == "norva") {
    norva_import(e, from);
    return;
  }
  if (module == "norva.react") {
    norva_react_import(e, from);
    return;
  }
  named_import(e, from);
}

}  // namespace norva::js
