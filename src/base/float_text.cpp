/*
 * Turns doubles into text using the fewest digits that read back as the same value. Both forms
 * first let append_special deal with NaN, infinities, zero and the minus sign, then split the
 * magnitude into digits and a decimal exponent. The display form is positional at every size; the
 * debug form marks whole numbers with ".0" and switches to an exponent for very large or small
 * values.
 */
#include "base/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace norva {
namespace {

// The shortest round-trip digits of a finite, non-zero |value| and the
// decimal exponent of the first digit: value = 0.d1d2d3... * 10^(exp10+1),
// i.e. d1.d2d3... * 10^exp10.
struct Digits {
  // Not null-terminated: only the first `count` characters are valid. A double's shortest form
  // needs at most 17 digits.
  char buf[32];
  int count = 0;
  int exp10 = 0;
};

Digits shortest_digits(double magnitude) {
  char text[64];
  // Scientific form puts one digit before the point, so its exponent is already exp10: 1234.5
  // gives "1.2345e+03", hence digits 12345 and exp10 3.
  auto res = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
  Digits d;
  const char* p = text;
  while (p < res.ptr && *p != 'e') {
    if (*p != '.') d.buf[d.count++] = *p;
    ++p;
  }
  // Exponent: 'e', sign, digits.
  int exp = 0;
  bool negative = false;
  if (p < res.ptr) ++p;
  if (p < res.ptr && (*p == '+' || *p == '-')) negative = *p++ == '-';
  while (p < res.ptr) exp = exp * 10 + (*p++ - '0');
  d.exp10 = negative ? -exp : exp;
  // Trailing zeros carry no information ("1e+16" has none, but be sure).
  while (d.count > 1 && d.buf[d.count - 1] == '0') --d.count;
  return d;
}

// Writes the digits positionally; `force_fraction` adds ".0" to whole values.
void append_positional(std::string& out, const Digits& d, bool force_fraction) {
  // For 0.05 the digits are "5" and exp10 is -2, so one zero follows the point.
  if (d.exp10 < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exp10 - 1), '0');
    out.append(d.buf, static_cast<std::size_t>(d.count));
    return;
  }
  const int int_digits = d.exp10 + 1;
  // For 1200 the digits are "12" and exp10 is 3: four integer places, two of them filled with
  // zeros.
  if (d.count <= int_digits) {
    out.append(d.buf, static_cast<std::size_t>(d.count));
    out.append(static_cast<std::size_t>(int_digits - d.count), '0');
    if (force_fraction) out += ".0";
    return;
  }
  out.append(d.buf, static_cast<std::size_t>(int_digits));
  out += '.';
  out.append(d.buf + int_digits, static_cast<std::size_t>(d.count - int_digits));
}

bool append_special(std::string& out, double value, bool force_fraction) {
  // NaN is tested before the sign, so it never gets a minus.
  if (std::isnan(value)) {
    out += "NaN";
    return true;
  }
  // signbit, unlike a comparison with zero, also catches negative zero, which prints as "-0" or
  // "-0.0".
  if (std::signbit(value)) out += '-';
  if (std::isinf(value)) {
    out += "inf";
    return true;
  }
  if (value == 0.0) {
    out += force_fraction ? "0.0" : "0";
    return true;
  }
  // The minus is already in `out` by now, which is why callers go on with the absolute value.
  return false;
}

}  // namespace

void append_float_display(std::string& out, double value) {
  if (append_special(out, value, false)) return;
  append_positional(out, shortest_digits(std::fabs(value)), false);
}

void append_float_debug(std::string& out, double value) {
  if (append_special(out, value, true)) return;
  const double magnitude = std::fabs(value);
  Digits d = shortest_digits(magnitude);
  // 1e16 prints as "1e16" and 0.00001 as "1e-5", while 0.0001 stays positional.
  if (magnitude >= 1e16 || magnitude < 1e-4) {
    out += d.buf[0];
    if (d.count > 1) {
      out += '.';
      out.append(d.buf + 1, static_cast<std::size_t>(d.count - 1));
    }
    out += 'e';
    char exp[8];
    auto res = std::to_chars(exp, exp + sizeof exp, d.exp10);
    out.append(exp, res.ptr);
    return;
  }
  append_positional(out, d, true);
}

std::string float_display(double value) {
  std::string out;
  append_float_display(out, value);
  return out;
}

std::string float_debug(double value) {
  std::string out;
  append_float_debug(out, value);
  return out;
}

}  // namespace norva
