/*
 * Holds format strings whose {} marks are filled in order by fmt::format, so the number and order
 * of marks must match the arguments the caller passes.
 */
#pragma once
// Every text the type checker puts into a finding.

namespace norva::typeck::msg {

inline constexpr const char* kAnnotatedMismatch = "Type mismatch: expected {}, got {}";
inline constexpr const char* kAnnotatedMismatchNote = "The annotated type is {} but the value is {}";

inline constexpr const char* kAssignMismatch = "Type mismatch: cannot assign {} to variable '{}' of type {}";
inline constexpr const char* kAssignMismatchNote = "'{}' was declared as {}";

inline constexpr const char* kReturnMismatch = "Return type mismatch: expected {}, got {}";
inline constexpr const char* kReturnMismatchNote = "Function declares return type {} but returns {}";

inline constexpr const char* kAddOperands = "Unsupported operand types for +: {} and {}";
inline constexpr const char* kAddOperandsNote =
    "Python raises TypeError for mixed str/number '+'; convert with str(...) or use an f-string";

// The second number counts positional arguments plus keywords that name a parameter: for `def f(a,
// b)`, the call `f(b=1)` reports 2 and 1.
inline constexpr const char* kTooFewArguments = "Function '{}' expects at least {} argument(s), got {}";
// Both numbers count positions alone, so keyword-only parameters are left out of the limit.
inline constexpr const char* kTooManyArguments = "Function '{}' expects at most {} argument(s), got {}";

inline constexpr const char* kArgumentMismatch = "Argument type mismatch: parameter '{}' of '{}' expects {}, got {}";
inline constexpr const char* kArgumentMismatchNote = "Expected {} for parameter '{}'";

}  // namespace norva::typeck::msg
