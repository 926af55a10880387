#pragma once
// Exact lookups in the emitter's constant name tables.

#include <array>
#include <string_view>
#include <utility>

namespace norva::js {

template <std::size_t N>
bool in_name_list(const std::array<std::string_view, N>& list, std::string_view name) {
  for (std::string_view entry : list) {
    if (entry.size() == name.size() && entry == name) return true;
  }
  return false;
}

// The value of the first (key, value) row whose key is `name`.
template <class V, std::size_t N>
const V* find_in_rows(const std::array<std::pair<std::string_view, V>, N>& rows, std::string_view name) {
  for (const auto& row : rows) {
    if (row.first.size() == name.size() && row.first == name) return &row.second;
  }
  return nullptr;
}

}  // namespace norva::js
