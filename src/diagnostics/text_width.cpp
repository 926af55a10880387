/*
 * Looks single code points up in two constant range tables to find how many terminal columns they
 * take, and formats a code point as a hexadecimal escape. The lookup is a binary search, so both
 * tables must stay sorted with no overlaps.
 */
#include "diagnostics/text_width.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace norva::diag {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Combining marks and format characters that take no column.
constexpr std::array<Range, 12> kZeroWidth{{
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
}};

// Wide and full-width blocks: CJK, Hangul, full-width forms and emoji.
constexpr std::array<Range, 17> kWide{{
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
    {0x20000, 0x3FFFD},
}};

template <std::size_t N>
bool in_ranges(const std::array<Range, N>& ranges, char32_t c) {
  // Finds the first range starting after c, which leaves the one before it as the only candidate.
  // 0x0301 lands on 0x0300 to 0x036F and matches; 0x0400 lands on the same range but lies past its
  // end.
  auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                             [](char32_t v, const Range& r) { return v < r.first; });
  return it != ranges.begin() && c <= std::prev(it)->last;
}

}  // namespace

bool is_control_char(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

std::string escape_code_point(char32_t cp) {
  // Doubled braces print as single ones in fmt.
  return fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(cp));
}

unsigned display_width(char32_t cp) {
  if (in_ranges(kZeroWidth, cp)) return 0;
  return in_ranges(kWide, cp) ? 2 : 1;
}

}  // namespace norva::diag
