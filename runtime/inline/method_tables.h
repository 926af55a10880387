#pragma once

// The builtin types' method tables as the package registers them, read so
// that an inlined run-time can leave out the methods a program never names.

#include <cstddef>
#include <string_view>
#include <vector>

namespace norva::inline_tables {

// One `name: helper` entry of a method table: its key and the bytes it
// spans in the declaration's text, from just after the comma before it
// (its comment and line break included) to just after its own comma.
struct MethodEntry {
  std::string_view key;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The entries of every table that `text` registers with a statement
// `__pyUnboundMethods(TYPE, ACCEPTS, { ... }` of its own at the start of a
// line, in text order. A table written otherwise (built by a call, holding
// a form not read here) gives no entries and stays whole; spreads
// (`...__pyContainerDunders`) are never entries and always stay.
std::vector<MethodEntry> method_table_entries(std::string_view text);

// `text` without the entries whose `kept` flag is false.
std::string pruned_text(std::string_view text, const std::vector<MethodEntry>& entries, const std::vector<bool>& kept);

}  // namespace norva::inline_tables
