// How one imported name is bound.
//
// Python imports anywhere, twice under one name, or over a name the module
// already uses; an ES module imports only at its top and binds each name
// once. The plan reconciles the two: a direct ES binding, a module-level
// temporary copied into the local name where the statement stands, a
// temporary the name is written as from then on, or nothing new at all.

#include <fmt/core.h>

#include "base/debug_text.h"
#include "codegen_js/lowering.h"
#include "codegen_js/statement_messages.h"

namespace norva::js {

namespace {

std::string describe_import(std::string_view description) {
  const std::size_t nul = description.find('\0');
  const std::string_view module = description.substr(0, nul);
  const std::string_view member = nul == std::string_view::npos ? std::string_view{} : description.substr(nul + 1);
  if (member.empty()) return debug_quoted(module);
  return fmt::format("`{}` from {}", member, debug_quoted(module));
}

std::string make_temporary(Emitter& e, std::string_view js_name) {
  return fmt::format("__pyimp_{}_{}", js_name, e.import_temp_counter++);
}

}  // namespace

// The module-scope registry of imported local names: two different imports
// may not bind one name there.
ImportRegistration register_module_import(Emitter& e, std::string_view js_key, std::string_view local,
                                          std::string_view module, std::string_view member) {
  if (!e.at_module_scope()) return {};
  std::string description(module);
  description.push_back('\0');
  description.append(member);
  auto it = e.module_import_registry.find(local);
  if (it == e.module_import_registry.end()) {
    e.module_import_registry.emplace(std::string(local), RegisteredImport{description, std::string(js_key)});
    return {};
  }
  if (it->second.description == description) return {};
  if (it->second.js_name != js_key) return ImportRegistration{std::nullopt, true};
  return ImportRegistration{fmt::format(fmt::runtime(stmt_msg::kImportNameCollision), local,
                                        describe_import(it->second.description), describe_import(description)),
                      false};
}

std::string import_specifier_text(std::string_view member, std::string_view local) {
  const std::string js = escape_js_reserved(local);
  if (js == member) return js;
  return fmt::format("{} as {}", member, js);
}

ImportPlan plan_import_binding(Emitter& e, std::string_view key, std::string_view local, std::string_view module,
                               std::string_view member, std::string_view specifier) {
  const ImportRegistration registration = register_module_import(e, key, local, module, member);
  if (registration.message) {
    emit_compile_error_stmt(e, *registration.message);
    return ImportPlan{ImportPlanKind::Failed, {}, {}, false};
  }
  const std::string js = escape_js_reserved(local);
  std::string origin(specifier);
  origin.push_back('\0');
  origin.append(member);

  ImportPlan plan;
  if (registration.clash || (e.at_module_scope() && key != local && e.module_declared_names.contains(local))) {
    if (auto it = e.temporary_import_origins.find(key); it != e.temporary_import_origins.end() && it->second == origin) {
      plan.kind = ImportPlanKind::AlreadyBound;
      return plan;
    }
    plan.kind = ImportPlanKind::TemporaryOnly;
    plan.temporary = make_temporary(e, js);
    e.import_temporaries.insert_or_assign(std::string(key), plan.temporary);
    e.temporary_import_origins.insert_or_assign(std::string(key), origin);
    return plan;
  }

  const auto& bindings = e.innermost().import_bindings;
  if (auto it = bindings.find(local); it != bindings.end()) {
    if (it->second.text == origin) {
      plan.kind = ImportPlanKind::AlreadyBound;
      return plan;
    }
    const bool assign = it->second.is_temporary;
    plan = ImportPlan{ImportPlanKind::ThroughTemporary, js, make_temporary(e, js), assign};
    bind_import_name(e, local, origin, true);
  } else if (e.innermost().declared_names.contains(local)) {
    plan = ImportPlan{ImportPlanKind::ThroughTemporary, js, make_temporary(e, js), true};
    bind_import_name(e, local, origin, true);
  } else if (e.at_module_scope()) {
    if (auto known = e.module_js_bindings.find(js); known != e.module_js_bindings.end()) {
      if (known->second == origin) {
        bind_import_name(e, local, origin, false);
        plan.kind = ImportPlanKind::AlreadyBound;
        return plan;
      }
      plan = ImportPlan{ImportPlanKind::ThroughTemporary, js, make_temporary(e, js), false};
      bind_import_name(e, local, origin, true);
    } else {
      e.module_js_bindings.emplace(js, origin);
      e.import_bound_names.emplace(local);
      bind_import_name(e, local, origin, false);
      plan.kind = ImportPlanKind::Direct;
      return plan;
    }
  } else {
    e.import_bound_names.emplace(local);
    plan = ImportPlan{ImportPlanKind::ThroughTemporary, js, make_temporary(e, js), false};
    bind_import_name(e, local, origin, true);
  }
  // The name now denotes the import, no longer a class of the module.
  if (e.emitted_class_names.contains(local)) {
    if (auto it = e.module_class_names.find(local); it != e.module_class_names.end()) e.module_class_names.erase(it);
  }
  return plan;
}

}  // namespace norva::js
