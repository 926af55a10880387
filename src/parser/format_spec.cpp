/*
 * Reads a format specification into a `FormatSpec` and lowers such a record to a call node.
 * `parse_format_spec` decodes the text to code points, then moves one index from left to right,
 * taking each optional field in a fixed order; a field out of place is left over at the end and
 * the whole text is refused with `nullopt`. `lower_format_spec` writes the fields that are set
 * into a dictionary of literals beside the raw text, and passes value and dictionary to the helper
 * call.
 */
#include "parser/format_spec.h"

#include <string>
#include <vector>

#include "base/unicode.h"
#include "parser/state.h"

namespace norva::parsing {
namespace {

std::optional<FormatSpec::Align> align_of(char32_t c) {
  switch (c) {
    case '<': return FormatSpec::Align::Left;
    case '>': return FormatSpec::Align::Right;
    case '^': return FormatSpec::Align::Center;
    case '=': return FormatSpec::Align::AfterSign;
    default: return std::nullopt;
  }
}

bool is_type_char(char32_t c) {
  constexpr std::u32string_view kTypes = U"bcdeEfFgGosxX%n";
  return kTypes.find(c) != std::u32string_view::npos;
}

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

// Reads a run of ASCII digits at `i`; false on overflow of 32 bits.
bool read_u32(const std::u32string& s, std::size_t& i, std::uint32_t& out) {
  // The 64-bit total cannot wrap, as it is checked after each digit: 4294967295 is accepted,
  // 4294967296 returns false with `out` untouched. With no digit at `i` the result would be 0 and
  // true, so callers test for a digit first.
  std::uint64_t value = 0;
  while (i < s.size() && is_digit(s[i])) {
    value = value * 10 + (s[i] - '0');
    if (value > 0xFFFFFFFFull) return false;
    ++i;
  }
  out = static_cast<std::uint32_t>(value);
  return true;
}

Expr string_node(std::string text, Span span) { return make(Expr::StringLiteral{std::move(text)}, span); }

std::string utf8_of(char32_t c) {
  std::string out;
  unicode::append_utf8(out, c);
  return out;
}

}  // namespace

bool FormatSpec::is_empty() const noexcept {
  return !fill && !align && !sign && !z && !alt && !zero && !width && !grouping && !precision &&
         !frac_grouping && !type_char;
}

// Precision is tested for presence, not value, so `.0f` qualifies. `-.2f` does too, but `+.2f` and
// `8.2f` do not.
bool FormatSpec::is_fixed_precision_only() const noexcept {
  return precision && type_char && (*type_char == 'f' || *type_char == 'F') && !fill && !align &&
         !width && !grouping && !frac_grouping && !z && !alt && !zero &&
         (!sign || *sign == Sign::Minus);
}

std::optional<FormatSpec> parse_format_spec(std::string_view spec) {
  std::u32string s;
  for (std::size_t i = 0; i < spec.size();) {
    const unicode::Decoded d = unicode::decode_utf8(spec, i);
    // Refusing a zero length also keeps the loop finite, since `i` advances by that length.
    if (d.length == 0) return std::nullopt;
    s.push_back(d.cp);
    i += d.length;
  }
  FormatSpec out;
  std::size_t i = 0;
  // The second character is tried first, so an alignment sign can itself be the fill: `=>8` is
  // fill `=`, align right, width 8. In `<5` the second character is no sign, and the next branch
  // takes `<` without a fill. Working on code points lets a non-ASCII fill count as one character.
  if (s.size() >= 2 && align_of(s[1])) {
    out.fill = s[0];
    out.align = align_of(s[1]);
    i = 2;
  } else if (!s.empty() && align_of(s[0])) {
    out.align = align_of(s[0]);
    i = 1;
  }
  if (i < s.size()) {
    if (s[i] == '+') {
      out.sign = FormatSpec::Sign::Plus;
    } else if (s[i] == '-') {
      out.sign = FormatSpec::Sign::Minus;
    } else if (s[i] == ' ') {
      out.sign = FormatSpec::Sign::Space;
    }
    if (out.sign) ++i;
  }
  if (i < s.size() && s[i] == 'z') {
    out.z = true;
    ++i;
  }
  if (i < s.size() && s[i] == '#') {
    out.alt = true;
    ++i;
  }
  // Must come before the width, or the flag would vanish into the number: `08` sets `zero` and
  // width 8, and `0` alone sets `zero` with no width.
  if (i < s.size() && s[i] == '0') {
    out.zero = true;
    ++i;
  }
  if (i < s.size() && is_digit(s[i])) {
    std::uint32_t width = 0;
    if (!read_u32(s, i, width)) return std::nullopt;
    out.width = width;
  }
  if (i < s.size() && (s[i] == '_' || s[i] == ',')) out.grouping = static_cast<char>(s[i++]);
  if (i < s.size() && s[i] == '.') {
    ++i;
    // A point needs a digit or a separator after it: `.2_f` gives precision 2 and a separator,
    // `._f` only the separator, and `.f` is refused.
    if (i >= s.size()) return std::nullopt;
    if (is_digit(s[i])) {
      std::uint32_t precision = 0;
      if (!read_u32(s, i, precision)) return std::nullopt;
      out.precision = precision;
      if (i < s.size() && (s[i] == '_' || s[i] == ',')) out.frac_grouping = static_cast<char>(s[i++]);
    } else if (s[i] == '_' || s[i] == ',') {
      out.frac_grouping = static_cast<char>(s[i++]);
    } else {
      return std::nullopt;
    }
  }
  if (i < s.size()) {
    if (!is_type_char(s[i])) return std::nullopt;
    // The type set is all ASCII, so narrowing to `char` loses nothing.
    out.type_char = static_cast<char>(s[i++]);
  }
  // `5dd` ends here: width 5 and type `d` are taken, and the second `d` remains.
  if (i < s.size()) return std::nullopt;
  return out;
}

Expr make_helper_call(std::string_view name, std::vector<Expr> args, Span span) {
  Expr callee = make(Expr::Name{std::string(name)}, span);
  return make(Expr::Call{box(std::move(callee)), std::move(args), {}, false}, span);
}

// Unset fields get no key. `08.2f` becomes `raw`, `zero` true, `width` 8, `precision` 2 and `type`
// "f". Every generated node carries the same `span`.
Expr lower_format_spec(const FormatSpec& spec, std::string_view raw, Expr value, Span span) {
  std::vector<DictItem> items;
  auto add = [&](const char* key, Expr node) {
    items.push_back(DictItem{DictItem::KeyValue{string_node(key, span), std::move(node)}});
  };
  auto text = [&](std::string t) { return string_node(std::move(t), span); };
  auto integer = [&](std::uint32_t v) { return make(Expr::IntLiteral{v}, span); };
  auto yes = [&] { return make(Expr::BoolLiteral{true}, span); };

  add("raw", text(std::string(raw)));
  if (spec.fill) add("fill", text(utf8_of(*spec.fill)));
  if (spec.align) {
    // Indexed by the enumerator's value, so this table and `kSigns` must keep the order of their
    // enums.
    static constexpr const char* kAligns[] = {"<", ">", "^", "="};
    add("align", text(kAligns[static_cast<int>(*spec.align)]));
  }
  if (spec.sign) {
    static constexpr const char* kSigns[] = {"+", "-", " "};
    add("sign", text(kSigns[static_cast<int>(*spec.sign)]));
  }
  if (spec.z) add("z", yes());
  if (spec.alt) add("alt", yes());
  if (spec.zero) add("zero", yes());
  if (spec.width) add("width", integer(*spec.width));
  if (spec.grouping) add("grouping", text(std::string(1, *spec.grouping)));
  if (spec.precision) add("precision", integer(*spec.precision));
  if (spec.frac_grouping) add("fracGrouping", text(std::string(1, *spec.frac_grouping)));
  if (spec.type_char) add("type", text(std::string(1, *spec.type_char)));

  std::vector<Expr> args;
  args.push_back(std::move(value));
  args.push_back(make(Expr::Dict{std::move(items)}, span));
  return make_helper_call("pyFormatSpec", std::move(args), span);
}

}  // namespace norva::parsing
