#pragma once
// The vocabulary a numeric kernel may use: the exception names it may raise
// and catch with their error codes, the math functions and bare builtins it
// may call, and the checker types that have a WebAssembly value form.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/types.h"
#include "parser/ast.h"

namespace norva {

// The built-in exceptions a kernel may raise or catch, in their fixed order.
extern const std::array<std::string_view, 8> BUILTIN_EXCEPTION_NAMES;

// The error code a WebAssembly module reports for a built-in exception
// (ValueError 1 ... RuntimeError and Exception 7); nothing for other names.
[[nodiscard]] std::optional<std::uint32_t> builtin_exception_code(std::string_view name);

// The module's own exception classes, (class name, base name) in statement
// order: top-level classes whose first base (a name, or a call of a name) is
// a built-in exception or a class listed before.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> collect_exception_classes(
    const Block& module);

// 1 or 2 for the 16 math kernel functions, nothing otherwise.
[[nodiscard]] std::optional<std::uint32_t> math_function_arity(std::string_view name);

// The inclusive range of positional arguments a kernel builtin takes
// (len, abs, int, float, range and the math functions); nothing otherwise.
[[nodiscard]] std::optional<std::pair<std::uint32_t, std::uint32_t>> builtin_call_arity(
    std::string_view name);

inline bool is_kernel_builtin_name(std::string_view name) {
  return builtin_call_arity(name).has_value();
}

// Whether a checker type has a WebAssembly value form. `Any` counts only
// inside a container, a tuple or a callable.
[[nodiscard]] bool is_wasm_value_type(const Type& type);

// Whether an except clause's type expression would catch an IndexError /
// a ZeroDivisionError raised by the kernel.
[[nodiscard]] bool catches_index_error(const Expr& type);
[[nodiscard]] bool catches_zero_division(const Expr& type);

}  // namespace norva
