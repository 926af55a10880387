// Binding the names of a from-import from the module's type stub.

#include <unordered_map>

#include "check/checker_state.h"
#include "check/stubs.h"
#include "parser/parser.h"

namespace norva::typeck {

// The receiver is dropped by its name, not by its position, and an unannotated parameter accepts
// anything.
std::vector<Type> stub_param_types(const std::vector<Param>& params) {
  std::vector<Type> out;
  for (const Param& p : params) {
    if (p.name == "self" || p.name == "cls") continue;
    out.push_back(p.annotation ? type_from_annotation(*p.annotation) : Type::any());
  }
  return out;
}

void Checker::bind_import_from(const Stmt::ImportFrom& import) {
  // Built afresh for every import: nothing is cached between statements.
  std::unordered_map<std::string, Type> declared;
  // A stub that is not found or does not parse leaves the map empty, so the imported names all
  // become Any.
  if (std::optional<std::string> text = find_stub(import.module, stub_paths_)) {
    ParseResult parsed = parse(*text);
    if (parsed.ok()) {
      for (const Stmt& s : parsed.value().body) {
        if (const auto* def = s.as<Stmt::FuncDef>()) {
          Type ret = def->return_annotation ? type_from_annotation(*def->return_annotation) : Type::any();
          // When a stub defines a name twice, the last definition wins.
          declared.insert_or_assign(def->name, Type::callable(stub_param_types(def->params), std::move(ret)));
        } else if (const auto* cls = s.as<Stmt::ClassDef>()) {
          declared.insert_or_assign(cls->name, Type::named(cls->name));
        }
      }
    }
  }
  // The lookup uses the name as the stub declares it, the binding the local one: `from m import x
  // as y` looks up x and defines y.
  for (const ImportName& name : import.names) {
    auto it = declared.find(name.name);
    define_var(name.bound_name(), it != declared.end() ? it->second : Type::any());
  }
}

}  // namespace norva::typeck
