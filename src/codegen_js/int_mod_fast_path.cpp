// `(x * a + c) % m` with literal a, c and m, as in a linear congruential
// generator: the product leaves the safe-integer range, so the general
// helpers would go through BigInt three times per step. When x holds a plain
// int, the same result is computed exactly in doubles: reduce x modulo m
// first, then keep every intermediate below 2**53 (splitting a into 16-bit
// halves when m * a would not fit). Anything else takes the general path.
//
// Where the sum may leave 31 bits and the function has a number temporary,
// x is taken as it is when it lies in [0, m) (every step of a generator
// after its seed; any other x takes the general path), and each
// reduction is `t - Math.floor(t / m) * m`: the host's `%` of a dividend
// far above 2**31 is a library call several times slower (the step of a
// text generator 55 -> 40 ms for 300,000 steps). The quotient's double is
// the floor of t / m or one above it (t / m lies below the next integer,
// which is a double), so the remainder is exact or m too small, which one
// test mends; for m a power of two the quotient is exact. Every product
// stays below 2**53 because t + m does.

#include <fmt/core.h>

#include <cctype>

#include "codegen_js/lowering.h"

namespace norva::js {

namespace {

constexpr Int128 kMaxSafe = (Int128{1} << 53) - 1;
constexpr Int128 kLargestModulus = Int128{1} << 32;

std::optional<Int128> int_literal(const Expr& expr) {
  // A copy first: the literal's 128-bit value is packed to 8 bytes, and the
  // optional would otherwise bind a reference to an under-aligned field.
  if (const auto* lit = expr.as<Expr::IntLiteral>()) return Int128{lit->value};
  return std::nullopt;
}

// 0 <= result < m for m > 0, as Python's modulo.
Int128 floor_mod(Int128 v, Int128 m) {
  const Int128 r = v % m;
  return r < 0 ? r + m : r;
}

bool is_identifier_text(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$')) return false;
  }
  return true;
}

std::string int128_text(Int128 v) {
  // Only values in [0, 2**32] reach here.
  return std::to_string(static_cast<std::uint64_t>(v));
}

}  // namespace

std::optional<std::string> int_mod_fast_prefix(Emitter& e, const Expr& left, const Expr& right) {
  const auto m = int_literal(right);
  if (!m || *m <= 0 || *m > kLargestModulus || runs_once(e)) return std::nullopt;
  const Expr* product = &left;
  Int128 c = 0;
  if (const auto* sum = left.as<Expr::Binary>(); sum != nullptr && sum->op == BinOp::Add) {
    const auto lit = int_literal(*sum->right);
    if (!lit) return std::nullopt;
    c = *lit;
    product = sum->left.get();
  }
  const auto* mul = product->as<Expr::Binary>();
  if (mul == nullptr || mul->op != BinOp::Mul) return std::nullopt;
  const Expr* x = mul->left.get();
  auto a = int_literal(*mul->right);
  if (!a) {
    x = mul->right.get();
    a = int_literal(*mul->left);
  }
  // x is read more than once: only a name the program itself binds (no
  // builtin, whose writing may report an error), never a call.
  const auto* name = x->as<Expr::Name>();
  if (!a || name == nullptr || is_builtin_visible(e, name->id)) return std::nullopt;

  std::string xt = expr_text(e, *x);
  if (!is_identifier_text(xt)) xt = fmt::format("({})", xt);
  const Int128 a_red = floor_mod(*a, *m);
  const Int128 c_red = floor_mod(c, *m);
  const std::string ms = int128_text(*m);

  // Sums that stay within 31 bits are left to the host's `%`, which the
  // engine computes on 32-bit ints when it sees them there.
  const bool wide = (*m - 1) * a_red + c_red >= (Int128{1} << 31);
  if (const FunctionTemp t(e); wide && t.available()) {
    const std::string& tn = t.name();
    const bool power_of_two = (*m & (*m - 1)) == 0;
    // t's value modulo m, in [0, m), for 0 <= t and t + m below 2**53.
    const auto reduced = [&](const std::string& value) {
      if (power_of_two) return fmt::format("({0} = {1}, {0} - Math.floor({0} / {2}) * {2})", tn, value, ms);
      return fmt::format("(({0} = {1}, {0} = {0} - Math.floor({0} / {2}) * {2}) < 0 ? {0} + {2} : {0})", tn, value,
                         ms);
    };
    std::string sum_text;
    if ((*m - 1) * a_red + c_red + *m <= kMaxSafe) {
      sum_text = fmt::format("{} * {} + {}", xt, int128_text(a_red), int128_text(c_red));
    } else {
      // x * h < 2**48 and the sum below 2**50 for m <= 2**32.
      const Int128 high = a_red >> 16;
      const Int128 low = a_red & 0xffff;
      sum_text = fmt::format("{} * 65536 + {} * {} + {}", reduced(fmt::format("{} * {}", xt, int128_text(high))), xt,
                             int128_text(low), int128_text(c_red));
    }
    return fmt::format("(typeof {0} === \"number\" && {0} >= 0 && {0} < {1} && Number.isInteger({0}) ? {2} : ", xt, ms,
                       reduced(sum_text));
  }

  // |x % m| < m, so (x % m) * a' + c' stays exact while (m - 1) * a' + c'
  // is safe; otherwise a' = h * 65536 + l with h, l < 2**16 and every term
  // stays below 2**50 for m <= 2**32.
  std::string sum_text;
  if ((*m - 1) * a_red + c_red <= kMaxSafe) {
    sum_text = fmt::format("({0} % {1}) * {2} + {3}", xt, ms, int128_text(a_red), int128_text(c_red));
  } else {
    const Int128 high = a_red >> 16;
    const Int128 low = a_red & 0xffff;
    sum_text = fmt::format("({0} % {1}) * {2} % {1} * 65536 + ({0} % {1}) * {3} + {4}", xt, ms, int128_text(high),
                           int128_text(low), int128_text(c_red));
  }
  // The remainder of the sum takes the sign of x; adding m once more and
  // reducing gives Python's non-negative result (never -0).
  return fmt::format("(typeof {0} === \"number\" && Number.isSafeInteger({0}) ? (({1}) % {2} + {2}) % {2} : ", xt,
                     sum_text, ms);
}

}  // namespace norva::js
