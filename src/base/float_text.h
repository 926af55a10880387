#pragma once
// Text forms of 64-bit floats, built from the shortest digits that read
// back to the same value.

#include <string>

namespace norva {

// Plain positional notation, never an exponent; a value without a fraction
// has no point: 2.0 -> "2", 1e3 -> "1000", 2.5e-3 -> "0.0025",
// 1e23 -> "100000000000000000000000". Infinities print "inf"/"-inf", NaN "NaN".
void append_float_display(std::string& out, double value);
[[nodiscard]] std::string float_display(double value);

// Always with a fractional part or an exponent; exponent form from 1e16
// upward and below 1e-4: 2.0 -> "2.0", 1e16 -> "1e16", 1.5e-5 -> "1.5e-5".
void append_float_debug(std::string& out, double value);
[[nodiscard]] std::string float_debug(double value);

}  // namespace norva
