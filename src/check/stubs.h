#pragma once
// Type stubs of imported modules: short texts in the language's own syntax
// declaring a module's functions and classes, from a user's stub directory
// or from the stubs the tool carries.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/types.h"
#include "parser/ast.h"

namespace norva {

// (module name, stub text), in a fixed order; some modules share a text.
std::span<const std::pair<std::string_view, std::string_view>> builtin_stubs();

// The built-in stub of exactly this module name, if any.
std::optional<std::string_view> builtin_stub(std::string_view module);

// The stub of a module: "<module>.pyi" (the name as written, dots
// included) from the first directory holding it as a readable UTF-8
// regular file (links followed), else the built-in stub, else nothing.
std::optional<std::string> find_stub(std::string_view module,
                                     const std::vector<std::string>& directories);

namespace typeck {
// The parameter types of a stub `def`, without self/cls.
std::vector<Type> stub_param_types(const std::vector<Param>& params);
}  // namespace typeck

}  // namespace norva
