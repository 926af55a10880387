#pragma once
// Modules and imports: specifiers, the standard-library and web modules,
// import binding and the module's default export.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva::js {

// ===========================================================================
// module_specifier.cpp

std::string resolve_module_specifier(const Emitter& e, std::string_view module_path);
// The level a relative import would name `module_path` with, when the
// specifier above is that of a module file of the program; else nothing.
std::optional<std::uint32_t> program_module_level(const Emitter& e, std::string_view module_path);
// The compiled file a relative import names, `level` dots up ("./m.js",
// "../pkg/__init__.js"); an empty `dotted` names the enclosing package.
std::string relative_module_specifier(const Emitter& e, std::uint32_t level, std::string_view dotted);
bool is_stdlib_module(std::string_view name);  // one of the package's STDLIB_MODULES
// A module of CPython's standard library that the run-time does not provide
// (`enum`, `abc`, `os`, ...): the generated python_stdlib_table.cpp.
bool is_unprovided_python_module(std::string_view name);
// Warns, at the construct being lowered, where an import of `module_path`
// would name an npm package although its first part is such a module; a
// module file of the program and a configured npm import are what they say.
void warn_unprovided_python_module(Emitter& e, std::string_view module_path);
// One name a standard-library module exports, as a star import binds it.
struct StdlibExport {
  std::string name;
  bool is_class = false;
};
// The exports of a module text: one per line starting, in the first column,
// with "export " and class, function*, function, const or let, in text
// order, leaving out names that start with "_".
std::vector<StdlibExport> stdlib_exports_of_text(std::string_view text);
// The exports of the standard-library module `module`; nothing when it is
// not one of the 18.
std::optional<std::vector<StdlibExport>> stdlib_export_names(std::string_view module);
// Every name the standard-library module `module` exports, in any form its
// text uses (declarations, async ones, `export { a, b as c }` lists): what a
// named import of it can bind, where Node would otherwise stop the whole
// program at link time. Nothing when it is not one of the 18.
std::optional<NameSet> stdlib_importable_names(std::string_view module);
// `m.attr` where m is bound by `import m` of a standard-library module (and
// not shadowed by a local of the function) and the module has no `attr`:
// reports it and writes the expression's compile error, returning true.
// Node would give `undefined` and fail later, far from the name.
bool refuse_missing_stdlib_attribute(Emitter& e, const Expr& value, std::string_view attr);
bool is_web_module(std::string_view name);     // a "norva-runtime/web/NAME" module
// The exports of a web module of the run-time (`norva.web`, `norva.web.fetch`
// or its short form `norva.fetch`, and so on), scanned as above; a
// capitalised name is a class. Nothing for any other module.
std::optional<std::vector<StdlibExport>> web_export_names(std::string_view module);
// The npm specifier of a module path of the known-package table.
std::optional<std::string_view> known_package_specifier(std::string_view module_path);
// Each dotted part with '_' replaced by '-'.
std::vector<std::string> npm_package_path(const std::vector<std::string_view>& parts);

// ===========================================================================
// module.cpp

void emit_module(Emitter& e, const Block& module);

// Records the module's one `export default`; a second one is a compile
// error (reported here), and the caller writes nothing.
bool claim_default_export(Emitter& e);

// ===========================================================================

// Import binding.
enum class ImportPlanKind : std::uint8_t { AlreadyBound, Direct, ThroughTemporary, TemporaryOnly, Failed };
struct ImportPlan {
  ImportPlanKind kind = ImportPlanKind::Failed;
  std::string js_name;    // ThroughTemporary
  std::string temporary;  // ThroughTemporary, TemporaryOnly
  bool assign = false;    // ThroughTemporary
};
ImportPlan plan_import_binding(Emitter& e, std::string_view key, std::string_view local, std::string_view module,
                               std::string_view member, std::string_view specifier);
std::string import_specifier_text(std::string_view member, std::string_view local);
// A module-level binding of `name` written with "export ": one the
// escaping renames is exported under `name` as well, at the module's end.
void note_export(Emitter& e, std::string_view name);
// The module-scope registry of imported names (a no-op elsewhere): a
// collision message, or whether the local name is already bound by an import
// under another JavaScript name.
struct ImportRegistration {
  std::optional<std::string> message;
  bool clash = false;
};
ImportRegistration register_module_import(Emitter& e, std::string_view js_key, std::string_view local,
                                          std::string_view module, std::string_view member);
// Acts on the plan of a whole-module import of `local`: declares the name and
// writes the namespace import and the copy into the local name it asks for.
void apply_namespace_plan(Emitter& e, const ImportPlan& plan, std::string_view local,
                          std::string_view quoted_specifier);

}  // namespace norva::js
