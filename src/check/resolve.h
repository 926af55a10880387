#pragma once
// The name resolver: one walk over a module in source order that records,
// per scope, which names it binds and how, and whether a later read
// resolved to that binding. The linter turns the flags into its
// unused-variable and unused-import warnings.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "parser/ast.h"

namespace norva {

struct NameInfo {
  bool is_global = false;
  bool is_nonlocal = false;
  bool assigned = false;
  bool parameter = false;
  bool imported = false;
  bool used = false;
  // Where the scope first binds the name: the name itself when it is
  // written as one (a target, a parameter, an imported name), else the
  // start of the statement that binds it (`def`, `class`, a pattern).
  std::optional<Span> first_bound;

  friend bool operator==(const NameInfo&, const NameInfo&) = default;
};

enum class ScopeKind : std::uint8_t {
  Module = 0,
  Function = 1,  // also a lambda and each comprehension
  Class = 2,
};

struct Scope {
  std::optional<std::size_t> parent;  // absent only for the module scope
  std::unordered_map<std::string, NameInfo> names;
  ScopeKind kind = ScopeKind::Module;
};

// Scopes in order of creation; index 0 is the module scope.
struct Resolution {
  std::vector<Scope> scopes;
};

Resolution resolve_module(const Block& statements);

}  // namespace norva
