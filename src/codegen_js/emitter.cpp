// The emitter record: construction, options, scopes and the scope queries
// that every lowering rule shares.

#include "codegen_js/emitter.h"

#include <cstdio>

#include <fmt/core.h>

#include "codegen_js/lowering.h"

namespace norva {

SourceMapBuilder SourceMapBuilder::create(std::string source_path, std::string file) {
  SourceMapBuilder builder;
  builder.source_path = std::move(source_path);
  builder.file = std::move(file);
  return builder;
}

// Pushes the module's frame at once, so scopes.front() and scopes.back() are valid from
// construction on.
Emitter::Emitter() {
  output.reserve(4096);
  scopes.emplace_back();
}

Emitter Emitter::create_inline() {
  Emitter e;
  e.inline_runtime = true;
  return e;
}

// Set and map options are merged into what the emitter already holds, while the plain fields are
// overwritten. The sinks and callbacks are copied, so only what they capture must outlive the
// lowering.
void apply_emit_options(Emitter& e, const EmitOptions& options) {
  if (options.wasm_functions) {
    for (const auto& name : *options.wasm_functions) e.wasm_functions.insert(name);
  }
  e.wasm_glue = options.wasm_glue;
  if (options.module_overrides) {
    for (const auto& [path, specifier] : *options.module_overrides) e.specifier_overrides[path] = specifier;
  }
  e.error_sink = options.sinks.error;
  e.located_error_sink = options.sinks.located_error;
  e.warning_sink = options.sinks.warning;
  e.located_warning_sink = options.sinks.located_warning;
  e.react_refresh = options.react_refresh;
  e.errors_only = options.errors_only;
  e.records_cert_sites = options.cert_sites && !options.errors_only;
  e.spill_over = options.spill_over;
  if (options.worker) e.runtime_specifier = "norva-runtime/core";
  // An empty name leaves the "__main__" default in place.
  if (!options.module_name.empty()) e.module_name = options.module_name;
  e.relative_is_package = options.relative_is_package;
  e.local_module_level = options.local_module_level;
  e.local_submodule = options.local_submodule;
}

// Growing the vector may move the frames, so a ScopeFrame reference taken before this call must
// not be used after it.
void Emitter::enter_function_scope(NameSet locals) {
  ScopeFrame& frame = scopes.emplace_back();
  frame.function_locals = std::move(locals);
}

void Emitter::leave_function_scope() {
  // The module frame is never popped.
  if (scopes.size() <= 1) return;
  // The saved counters are stored in the frame being left, so they are read before the pop
  // destroys it. A frame without them lets the numbering run on.
  if (const auto& outer = scopes.back().outer_counters) {
    temp_counter = outer->first;
    loop_flag_counter = outer->second;
  }
  scopes.pop_back();
}

void need_runtime(Emitter& e, std::string_view helper) {
  // The hashed index answers repeated requests; only the first one for a helper pays for the
  // insertion into the sorted set.
  if (!e.used_helper_index.insert(helper).second) return;
  e.used_helpers.emplace(helper);
}

void hoist_import(Emitter& e, std::string_view line) {
  // The set only tests for duplicates; the vector keeps the lines in the order they were first
  // asked for.
  if (e.hoisted_import_lines.emplace(line).second) e.hoisted_imports.emplace_back(line);
}

void report_error(Emitter& e, std::string_view message) {
  if (e.located_error_sink) {
    e.located_error_sink(message, e.construct.start, e.construct.end);
  } else if (e.error_sink) {
    e.error_sink(message);
  }
  // Recorded whether or not a sink took the message.
  e.compile_errors.emplace_back(message);
}

void report_warning(Emitter& e, std::string_view text) {
  if (e.warning_sink) e.warning_sink(text);
}

void report_located_warning(Emitter& e, std::string_view message) {
  if (e.located_warning_sink) {
    e.located_warning_sink(message, e.construct.start, e.construct.end);
  } else if (e.warning_sink) {
    e.warning_sink(fmt::format("warning: {}\n", message));
  }
}

// Gives the unbound check a read needs by finding the frame that owns the name, innermost first;
// no value means the read is written without a check.
std::optional<BindingClass> classify_binding(const Emitter& e, const NameKey& name) {
  const auto& scopes = e.scopes;
  const std::size_t d = scopes.size();
  const ScopeFrame& inner = scopes.back();
  if (inner.unbound_locals.contains(name)) return d == 1 ? BindingClass::Global : BindingClass::Local;
  if (d == 1) return std::nullopt;
  // A name declared global skips every function frame and is decided by the module frame alone.
  if (!inner.global_decls.contains(name)) {
    if (inner.function_locals.contains(name)) return std::nullopt;
    // Walks the enclosing frames outwards and stops before frame 0: with three frames only frame 1
    // is visited, with two none is.
    for (std::size_t i = d - 1; i-- > 1;) {
      // The sentinel set is tested first because a name may be in both sets; being only in
      // function_locals means the name belongs to that frame and needs no check.
      if (scopes[i].unbound_locals.contains(name)) return BindingClass::Enclosing;
      if (scopes[i].function_locals.contains(name)) return std::nullopt;
    }
  }
  if (scopes.front().unbound_locals.contains(name)) return BindingClass::Global;
  return std::nullopt;
}

bool is_bound_in_scope(const Emitter& e, const NameKey& name) {
  const auto& scopes = e.scopes;
  if (scopes.back().global_decls.contains(name)) return scopes.front().declared_names.contains(name);
  if (scopes.front().declared_names.contains(name)) return true;
  // Inner frames are judged by function_locals, the set handed over on entry, not by the
  // declared_names gathered while lowering.
  for (std::size_t i = 1; i < scopes.size(); ++i) {
    if (scopes[i].function_locals.contains(name)) return true;
  }
  return false;
}

// Binding a name again in the same frame replaces its earlier text.
void bind_import_name(Emitter& e, std::string_view name, std::string text, bool is_temporary) {
  if (e.scopes.empty()) return;
  e.scopes.back().import_bindings.insert_or_assign(std::string(name), ImportBinding{std::move(text), is_temporary});
}

// Touches the innermost frame only; a binding of the same name in an enclosing frame stays.
void unbind_import_name(Emitter& e, std::string_view name) {
  if (e.scopes.empty()) return;
  auto& bindings = e.scopes.back().import_bindings;
  if (auto it = bindings.find(name); it != bindings.end()) bindings.erase(it);
}

void forget_import_binding(Emitter& e, std::string_view name) { unbind_import_name(e, name); }

// Walks nested targets down to their names: `a, (b, *c)` binds a, b and c. Attribute and subscript
// targets bind no name and fall through.
void bind_target_names(Emitter& e, const Expr& target) {
  const Expr* t = &target;
  while (const auto* starred = t->as<Expr::Starred>()) t = starred->value.get();
  if (const auto* list = t->as<Expr::List>()) {
    for (const Expr& element : list->elements) bind_target_names(e, element);
  } else if (const auto* tuple = t->as<Expr::Tuple>()) {
    for (const Expr& element : tuple->elements) bind_target_names(e, element);
  } else if (const auto* name = t->as<Expr::Name>()) {
    // Once assigned, the name no longer stands for the import in this scope.
    unbind_import_name(e, name->id);
    if (!e.scopes.empty()) e.scopes.back().declared_names.insert(name->id);
  }
}

// The member pointer selects which name set of the innermost frame to extend; the result is true
// only if the name was new there.
bool add_to_innermost(std::vector<ScopeFrame>& scopes, NameSet ScopeFrame::*stack, std::string_view name) {
  if (scopes.empty()) return false;
  return ((scopes.back().*stack).emplace(name)).second;
}

bool declare_name(Emitter& e, std::string_view name) {
  if (e.scopes.empty()) return false;
  // The name as the first set keeps it: the second is given its interned copy.
  const Ident id = *e.scopes.back().declared_names.insert(name).first;
  // A name already in declared_names, say through bind_target_names, still gives true the first
  // time, since only hoisted_locals decides the answer.
  return e.scopes.back().hoisted_locals.insert(id).second;
}

}  // namespace norva
