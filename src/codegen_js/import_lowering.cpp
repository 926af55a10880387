// `import m`, `import m as a`, `import a.b.c` and `import "<path>"`.
//
// A module becomes an ES namespace import bound to the local name, a
// namespace import under a temporary copied into the local name where the
// statement stands, or, for a dotted import without alias, a chain of
// package objects mirroring the package path. The bound names are also registered in
// the sets that expression and call lowering consult.

#include <fmt/core.h>

#include "base/debug_text.h"
#include "codegen_js/lowering.h"
#include "codegen_js/statement_messages.h"

namespace norva::js {

namespace {

// Writes the ES import lines for Python import statements and records in the Emitter what the
// bound names stand for. emit_import deals with a few special modules itself, sends dotted names
// without an alias to emit_dotted_import and the rest to emit_plain_import. The plain path asks
// plan_import_binding how to bind the name, then apply_namespace_plan writes that plan. The dotted
// path makes no plan; it tracks the package objects it has built in the innermost scope's
// dotted_import_scopes. The recorded module names later let refuse_missing_stdlib_attribute reject
// unknown attributes.
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// A package object of a dotted import: tagged as a module, with no
// prototype, so that the run-time never takes it for a dict (whose keys are
// no attributes) and getattr(os, "path") reads the module it holds.
constexpr std::string_view kPackageObject =
    "Object.defineProperty({ __proto__: null }, Symbol.toStringTag, { value: \"Module\" })";

// For a newly imported name, call this after plan_import_binding: a name already in declared_names
// makes the plan assign to an existing variable instead of writing `let`.
void declare(Emitter& e, std::string_view name) { add_to_innermost(e.scopes, &ScopeFrame::declared_names, name); }

// In a fresh scope with the counter at 0, `import a.b.c` writes the import of `__pyimp_a_b_c_0`,
// then `let a` and `a.b` as package objects, then `a.b.c = __pyimp_a_b_c_0`. The refusals all come
// before the import line, so a refused import leaves no half-built chain.
void emit_dotted_import(Emitter& e, const std::string& dotted) {
  DottedImportScope& scope = e.innermost().dotted_import_scopes;
  // `modules` holds paths whose value is the imported module itself, `namespaces` those below the
  // head that are package objects. A path is in one set at most.
  if (scope.modules.contains(dotted)) return;
  const std::vector<std::string_view> parts = split_dots(dotted);
  const std::string head(parts.front());
  const std::string js_head = escape_js_reserved(head);
  // A head made by an earlier dotted import is reused: after `import a.b`, `import a.c` only
  // attaches `a.c`, with no second `let a`.
  const bool head_exists = scope.heads.contains(head);
  if (!head_exists) {
    if (e.innermost().declared_names.contains(head)) {
      emit_compile_error_stmt(e, fmt::format(fmt::runtime(stmt_msg::kDottedHeadBound), dotted, head));
      return;
    }
    const ImportRegistration registration = register_module_import(e, head, head, head, "");
    if (registration.message) {
      emit_compile_error_stmt(e, *registration.message);
      return;
    }
    if (registration.clash) {
      emit_compile_error_stmt(e, fmt::format(fmt::runtime(stmt_msg::kDottedHeadCollision), dotted, head));
      return;
    }
  }
  warn_unprovided_python_module(e, dotted);
  const std::string specifier = resolve_module_specifier(e, dotted);
  std::string temp_stem;
  for (std::string_view part : parts) {
    if (!temp_stem.empty()) temp_stem += '_';
    temp_stem += escape_js_reserved(part);
  }
  // The counter keeps temporaries apart when stems coincide: `a.b_c` and `a.b.c` both give the
  // stem a_b_c.
  const std::string temp = fmt::format("__pyimp_{}_{}", temp_stem, e.import_temp_counter++);
  e.write_line(fmt::format("import * as {} from {};", temp, js_string_literal(specifier)));

  if (!head_exists) {
    e.write_line(fmt::format("let {} = {};", js_head, kPackageObject));
    declare(e, head);
    // This marker stands where plan_import_binding stores specifier and member, so a later import
    // can tell the package object from an ordinary module import.
    std::string binding = "__pydotted__";
    binding.push_back('\0');
    binding += head;
    bind_import_name(e, head, binding, true);
    if (e.at_module_scope()) {
      e.module_js_bindings.emplace(js_head, binding);
      e.import_bound_names.insert(head);
    }
    e.innermost().dotted_import_scopes.heads.insert(head);
  }

  DottedImportScope& dotted_scope = e.innermost().dotted_import_scopes;
  // `path` is the JavaScript text, `prefix` the Python name used as the set key. Only the head is
  // escaped, because reserved words are allowed as property names after a dot.
  std::string path = js_head;
  std::string prefix = head;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    path += '.';
    path += parts[i];
    prefix += '.';
    prefix += parts[i];
    if (i + 1 < parts.size()) {
      // An existing package object is left alone, since replacing it would drop the modules
      // already attached to it.
      if (dotted_scope.namespaces.contains(prefix)) continue;
      const auto module = dotted_scope.modules.find(prefix);
      const bool was_module = module != dotted_scope.modules.end();
      // After `import a.b`, `import a.b.c` turns a.b from a module into a package object, so its
      // path changes sets. `was_module` is stored first because the erase invalidates the
      // iterator.
      if (was_module) dotted_scope.modules.erase(module);
      dotted_scope.namespaces.insert(prefix);
      if (was_module) {
        // A namespace object is immutable: copy it before attaching more.
        e.write_line(fmt::format("{0} = Object.assign({1}, {0});", path, kPackageObject));
      } else {
        e.write_line(fmt::format("{} = {};", path, kPackageObject));
      }
    } else if (dotted_scope.namespaces.contains(prefix)) {
      // Happens when `import a.b` follows `import a.b.c`. The old a.b is merged last, so the
      // attached `c` wins over an export of the same name, and the path stays in `namespaces`.
      e.write_line(fmt::format("{0} = Object.assign({2}, {1}, {0});", path, temp, kPackageObject));
    } else {
      dotted_scope.modules.insert(prefix);
      e.write_line(fmt::format("{} = {};", path, temp));
    }
  }
}

// Without an alias the module name has no dot here, so it can serve directly as the local name.
void emit_plain_import(Emitter& e, const ImportName& entry) {
  const std::string& module = entry.name;
  const std::string binding = entry.alias ? *entry.alias : module;
  if (module == "asyncio" || module == "norva.asyncio") e.asyncio_bindings.insert(binding);
  // "norva.datetime" is looked up as "datetime"; the prefix is six characters long.
  const std::string_view bare = std::string_view(module).starts_with("norva.")
                                    ? std::string_view(module).substr(6)
                                    : std::string_view(module);
  if (is_stdlib_module(bare)) {
    e.stdlib_bindings.insert(binding);
    // A module without a name list gets no entry here, and refuse_missing_stdlib_attribute only
    // rejects attributes of modules that have one.
    if (std::optional<NameSet> names = stdlib_importable_names(bare)) {
      e.stdlib_module_names.insert_or_assign(binding, Emitter::StdlibModule{std::string(bare), std::move(*names)});
    }
    if (bare == "datetime") e.datetime_module_bindings.insert(binding);
  } else {
    e.namespace_import_names.insert(binding);
  }
  if (is_known_package(module)) e.react_ecosystem_bindings.insert(binding);
  if (const auto source = react_module_source(module)) e.react_module_bindings.insert_or_assign(binding, *source);
  warn_unprovided_python_module(e, module);
  const std::string specifier = resolve_module_specifier(e, module);
  // The empty member marks an import of the whole module. Key and local are the same name, so
  // TemporaryOnly can arise only from a registry clash.
  const ImportPlan plan = plan_import_binding(e, binding, binding, module, "", specifier);
  apply_namespace_plan(e, plan, binding, js_string_literal(specifier));
}

// Rejects text with a double quote, a backslash or a line break. The two byte sequences are the
// UTF-8 forms of U+2028 and U+2029, which JavaScript counts as line terminators.
bool is_invalid_side_effect_specifier(std::string_view text) {
  return text.find_first_of("\"\\\n\r") != std::string_view::npos ||
         text.find("\xE2\x80\xA8") != std::string_view::npos || text.find("\xE2\x80\xA9") != std::string_view::npos;
}

}  // namespace

// Returns true only once the error has been emitted; false means nothing was written. Names with
// double underscores at both ends, such as `__name__`, are let through without a lookup.
bool refuse_missing_stdlib_attribute(Emitter& e, const Expr& value, std::string_view attr) {
  const auto* name = value.as<Expr::Name>();
  if (name == nullptr || (attr.starts_with("__") && attr.ends_with("__"))) return false;
  const auto module = e.stdlib_module_names.find(name->id);
  if (module == e.stdlib_module_names.end() || module->second.names.contains(attr)) return false;
  // A function, lambda or comprehension that binds the name itself reads its own value.
  for (std::size_t i = 1; i < e.scopes.size(); ++i) {
    // The outermost frame is skipped because a module-level import declares its own name there,
    // which would turn the check off. An import inside a function counts as a local binding.
    const ScopeFrame& frame = e.scopes[i];
    if (frame.function_locals.contains(name->id) || frame.declared_names.contains(name->id)) return false;
  }
  emit_compile_error_expr(e, fmt::format(fmt::runtime(stmt_msg::kStdlibAttributeMissing), name->id,
                                         module->second.module, attr));
  return true;
}

void apply_namespace_plan(Emitter& e, const ImportPlan& plan, std::string_view local,
                          std::string_view quoted_specifier) {
  const std::string js = escape_js_reserved(local);
  switch (plan.kind) {
    case ImportPlanKind::AlreadyBound:
      // No line is needed, but the name must still be declared in this scope.
      declare(e, local);
      break;
    case ImportPlanKind::Direct:
      declare(e, local);
      e.write_line(fmt::format("import * as {} from {};", js, quoted_specifier));
      break;
    case ImportPlanKind::ThroughTemporary:
      e.write_line(fmt::format("import * as {} from {};", plan.temporary, quoted_specifier));
      // `assign` means the variable already exists, so a second `let` would be a redeclaration.
      // Otherwise `import m` gives `let m = __pyimp_m_0;` when the counter was 0.
      e.write_line(fmt::format("{}{} = {};", plan.assign ? "" : "let ", js, plan.temporary));
      declare(e, local);
      break;
    // No copy into the local name is written; plan_import_binding has already stored the temporary
    // in import_temporaries under the key.
    case ImportPlanKind::TemporaryOnly:
      declare(e, local);
      e.write_line(fmt::format("import * as {} from {};", plan.temporary, quoted_specifier));
      break;
    // plan_import_binding has already emitted the error, and the name is left undeclared.
    case ImportPlanKind::Failed:
      break;
  }
}

void emit_import(Emitter& e, const Stmt& /*stmt*/, const Stmt::Import& import) {
  for (const ImportName& entry : import.names) {
    // A report about one module of the list points at its name.
    const ConstructScope at(e, entry.span.empty() ? e.construct : entry.span);
    const std::string& module = entry.name;
    // The special modules must be tested before the dotted case, which would otherwise take names
    // such as `norva.react` or `typing.x`. Each uses `continue`, so the rest of the list is still
    // handled.
    if (module == "norva.react") {
      report_error(e, stmt_msg::kNorvaReactImport);
      declare(e, entry.alias ? *entry.alias : std::string("norva"));
      continue;
    }
    if (module == "typing" || module.starts_with("typing.")) {
      report_error(e, fmt::format(fmt::runtime(stmt_msg::kTypingModuleImport), module));
      declare(e, entry.alias ? *entry.alias : module.substr(0, module.find('.')));
      continue;
    }
    if (module == "importlib" || module.starts_with("importlib.")) {
      // Writes no import line; only the name is recorded. Without an alias it is the part before
      // the first dot, or the whole name if there is none.
      e.importlib_bindings.insert(entry.alias ? *entry.alias : module.substr(0, module.find('.')));
      continue;
    }
    // With an alias, `import a.b as x` binds the module itself to x, so no package chain is
    // needed.
    if (!entry.alias && module.find('.') != std::string::npos) {
      emit_dotted_import(e, module);
      continue;
    }
    emit_plain_import(e, entry);
  }
}

// Binds no name, so it needs no plan or registry entry. The specifier is written as given, without
// resolve_module_specifier.
void emit_import_side_effect(Emitter& e, const Stmt& /*stmt*/, const Stmt::ImportSideEffect& import) {
  if (is_invalid_side_effect_specifier(import.specifier)) {
    emit_compile_error_stmt(
        e, fmt::format(fmt::runtime(stmt_msg::kInvalidSideEffectSpecifier), debug_quoted(import.specifier)));
    return;
  }
  e.write_line(fmt::format("import {};", js_string_literal(import.specifier)));
}

}  // namespace norva::js
