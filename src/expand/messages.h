/*
 * Holds the wording for one refusal, an f-string with no valid .nv form: the message itself and a
 * note telling the remedy.
 */
#pragma once
// The texts the canonical printer reports.

namespace norva::canon::msg {

inline constexpr const char* kUnrepresentableFString =
    "cannot canonicalize: an f-string contains both a double quote and a triple-single-quote "
    "(''') and has no valid .nv representation";
inline constexpr const char* kUnrepresentableFStringNote =
    "rewrite the f-string to avoid mixing \" and ''' in its literal/expression text";

}  // namespace norva::canon::msg
