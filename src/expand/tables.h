#pragma once
// The fixed shorthand tables and the built-in `$name` dictionary. The data
// lives in tables.cpp; lookups are exact and case-sensitive.

#include <optional>
#include <span>
#include <string_view>

namespace norva::expand_tables {

struct Entry {
  std::string_view key;
  std::string_view value;
};

// Whole trimmed line -> import line.
extern const std::span<const Entry> kImportPresets;
// `@name` -> `@replacement`.
extern const std::span<const Entry> kDecorators;
// Keyword argument name -> full name.
extern const std::span<const Entry> kKwargs;
// Hook call name -> full name.
extern const std::span<const Entry> kHooks;
// `$name` -> value with its own double quotes, searched in this order.
extern const std::span<const Entry> kDictionary;

// The value stored under `key`, compared by length and bytes.
std::optional<std::string_view> find(std::span<const Entry> table, std::string_view key);

}  // namespace norva::expand_tables
