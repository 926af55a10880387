#pragma once
// The format-spec mini-language of f-string fields (`{v:>10.2f}`) and its
// lowering into a call of the run-time helper `pyFormatSpec`.

#include <cstdint>
#include <optional>
#include <string_view>

#include "parser/ast.h"

namespace norva::parsing {

struct FormatSpec {
  enum class Align : std::uint8_t { Left, Right, Center, AfterSign };  // < > ^ =
  enum class Sign : std::uint8_t { Plus, Minus, Space };               // + - ' '

  std::optional<char32_t> fill;
  std::optional<Align> align;
  std::optional<Sign> sign;
  bool z = false;
  bool alt = false;   // `#`
  bool zero = false;  // `0`
  std::optional<std::uint32_t> width;
  std::optional<char> grouping;  // '_' or ','
  std::optional<std::uint32_t> precision;
  std::optional<char> frac_grouping;  // '_' or ',' after the precision digits
  std::optional<char> type_char;      // one of b c d e E f F g G o s x X % n

  // True when nothing at all is set (the empty spec).
  [[nodiscard]] bool is_empty() const noexcept;
  // True for a spec that only fixes the digits after the point, like `.2f`,
  // which the run-time formats with `pyFixed`.
  [[nodiscard]] bool is_fixed_precision_only() const noexcept;
};

// Reads a spec text; nothing when the text is not in the mini-language (the
// run-time then interprets it).
[[nodiscard]] std::optional<FormatSpec> parse_format_spec(std::string_view spec);

// `pyFormatSpec(value, {"raw": spec, ...})`: the dictionary holds "raw" and
// then, for each field that is set, in this order: "fill", "align", "sign",
// "z", "alt", "zero", "width", "grouping", "precision", "fracGrouping",
// "type". Every node built carries `span`.
[[nodiscard]] Expr lower_format_spec(const FormatSpec& spec, std::string_view raw, Expr value,
                                     Span span);

// `name(args...)`: a call of a run-time helper, positional arguments only.
[[nodiscard]] Expr make_helper_call(std::string_view name, std::vector<Expr> args, Span span);

}  // namespace norva::parsing
