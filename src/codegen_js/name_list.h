#pragma once
// Exact lookups in the emitter's constant name tables.
//
// Some tables are asked about every name the lowering writes (HTML tags,
// builtin helpers), and the longest hold over a hundred entries: a scan
// compared the name with each of them. Each table named here gets a hash
// index built at compile time, so a lookup hashes the name once and
// compares it with one or two entries.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace norva::js {

namespace name_list_detail {

constexpr std::uint32_t hash(std::string_view s) {
  std::uint32_t h = 2166136261u ^ static_cast<std::uint32_t>(s.size());
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

constexpr std::string_view key_of(std::string_view entry) { return entry; }
template <class V>
constexpr std::string_view key_of(const std::pair<std::string_view, V>& row) {
  return row.first;
}

// Open addressing over twice as many slots as entries, probed linearly;
// a slot holds its entry's position + 1 (0: empty). A key listed twice
// keeps its first position, as a scan from the front would find it.
template <const auto& Table>
struct Index {
  static constexpr std::size_t kSlots = std::bit_ceil(Table.size() * 2 + 1);
  static_assert(Table.size() < 0xFFFF, "positions are kept in 16 bits");

  static constexpr std::array<std::uint16_t, kSlots> build() {
    std::array<std::uint16_t, kSlots> slots{};
    for (std::size_t i = 0; i < Table.size(); ++i) {
      const std::string_view key = key_of(Table[i]);
      std::size_t s = hash(key) & (kSlots - 1);
      bool listed = false;
      while (slots[s] != 0 && !listed) {
        listed = key_of(Table[slots[s] - 1]) == key;
        s = (s + 1) & (kSlots - 1);
      }
      if (!listed) slots[s] = static_cast<std::uint16_t>(i + 1);
    }
    return slots;
  }
  static constexpr std::array<std::uint16_t, kSlots> kSlotsOf = build();

  // The position of `name` in the table, or Table.size() when absent.
  static std::size_t find(std::string_view name) {
    for (std::size_t s = hash(name) & (kSlots - 1);; s = (s + 1) & (kSlots - 1)) {
      const std::uint16_t at = kSlotsOf[s];
      if (at == 0) return Table.size();
      if (key_of(Table[at - 1]) == name) return at - 1;
    }
  }
};

}  // namespace name_list_detail

// Whether `name` is one of the names of List (a constant array of views).
template <const auto& List>
bool in_name_list(std::string_view name) {
  return name_list_detail::Index<List>::find(name) != List.size();
}

// The value of the first (key, value) row of Rows whose key is `name`.
template <const auto& Rows>
const auto* find_in_rows(std::string_view name) {
  const std::size_t at = name_list_detail::Index<Rows>::find(name);
  return at == Rows.size() ? nullptr : &Rows[at].second;
}

}  // namespace norva::js
