/*
 * Holds the fixed texts that explain why a function is not compiled to WebAssembly, together with
 * short phrases that name a storage place. The reasons mostly describe cases where the compiled
 * code would give another result than Python, such as a dropped value, a truncated number or a
 * compared address. Texts without braces can be used as they stand. The others take their values
 * by position, so a change to the number or order of the braces must be matched wherever the text
 * is formatted.
 */
#pragma once
// The reasons the emitter gives for keeping a function on JavaScript. Each
// ends by saying so; `{}` are filled with fmt.

namespace norva::wasm_emit::msg {

// Lists live on the heap and are represented by an address, so a scalar return type would hand
// that address to the caller as if it were a number.
inline constexpr const char* kReturnsContainer =
    "returns a list/container value under a scalar return type (the heap pointer would surface as "
    "the value); function stays JS";
inline constexpr const char* kReturnsFloatAsInt =
    "returns a float value under an `int` return type (it would be truncated where CPython returns "
    "the float); function stays JS";
inline constexpr const char* kNoneReturnsValue =
    "a `-> None` function returning a value is not supported on the WASM fast path (the value would "
    "be dropped where CPython returns it; function stays JS)";
// Skipping the argument is harmless only when evaluating it cannot raise, hence the limit to
// literals and names.
inline constexpr const char* kRaiseArgument =
    "a `raise` whose argument is not a literal or a name is not supported on the WASM fast path (the "
    "argument is not lowered, so a raising argument would change the error kind; function stays JS)";
inline constexpr const char* kAssertMessage =
    "an `assert` with a message expression is not supported on the WASM fast path (the message is "
    "not lowered, so a raising message would change the error kind; function stays JS)";
// Takes the expression first, then the type given to it.
inline constexpr const char* kContainerTypedAsScalar =
    "a container-valued expression ({}) the WASM lowering types as {} (a list-valued conditional "
    "expression or `+`) is not supported on the WASM fast path (function stays JS)";
// Only the use as a value is refused; as a test, just the truth of the operands counts, so no
// common type is needed.
inline constexpr const char* kAndOrNoCommonType =
    "`and`/`or` whose operands have no common WASM type ({} and {}: a list and a scalar) used as a "
    "VALUE (not as an if/while/assert/`not`/conditional test) is not supported on the WASM fast "
    "path: Python yields the list or the scalar, which no single WASM type carries (function stays "
    "JS)";
// Takes four values: value type, parameter name, callee, slot type.
inline constexpr const char* kArgumentType =
    "passing a {} value to parameter `{}` of `{}` (slot {}) is not supported on the WASM fast path "
    "(the call passes arguments without conversion; function stays JS)";
// Takes the value type, the destination phrase and the destination type, in that order.
inline constexpr const char* kSlotStore =
    "storing a {} value into {} of type {} is not supported on the WASM fast path (the slot cannot "
    "represent the value: a wrapped / truncated number or a raw pointer; function stays JS)";
inline constexpr const char* kAddressComparison =
    "comparing a {} value with a {} value is not supported on the WASM fast path (the lowering would "
    "compare addresses; function stays JS)";
inline constexpr const char* kForIterable =
    "a `for` loop over a {} value (neither a `range(...)` call nor a list) is not supported on the "
    "WASM fast path (the loop would be skipped or run as a range; function stays JS)";
inline constexpr const char* kForTarget =
    "a `for` loop whose target is not a plain name is not supported on the WASM fast path (the loop "
    "would be skipped; function stays JS)";

// These four are phrases for a destination, not whole reasons, and fit the second placeholder of
// kSlotStore. This one needs the variable's name filled in first.
inline constexpr const char* kLocalSlot = "the local `{}`";
inline constexpr const char* kListElementSlot = "a list element slot";
inline constexpr const char* kArrayElementSlot = "an array element slot";
inline constexpr const char* kListLiteralSlot = "a list-literal element slot";

}  // namespace norva::wasm_emit::msg
