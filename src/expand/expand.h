#pragma once
// `.nvc` shorthand expansion: plain text substitution in code (never in
// string literals or comments), before lexing and parsing. Any text gives a
// text; malformed shorthand is left as written for the parser to judge.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/config.h"
#include "expand/zones.h"

namespace norva {

using ExpandMap = std::unordered_map<std::string, std::string>;

// The six steps in their fixed order, each over the whole output of the one
// before: idioms, line zones, lines, keyword arguments, hooks, `$name`
// strings. Reads only `config.idioms` and `config.dictionary`; the callers
// decide from the ExpandMode whether to expand at all.
std::string expand(std::string_view text, const Config& config);

// The passes, each a new text from a text.
std::string expand_idioms(std::string_view text, const ExpandMap& idioms);       // %name
std::string expand_lines(std::string_view text, const std::vector<LineZone>& zones);  // presets, @decorators
std::string expand_kwargs(std::string_view text);                                  // st= -> style=
std::string expand_hooks(std::string_view text);                                   // us( -> use_state(
std::string expand_strings(std::string_view text, const ExpandMap& dictionary);    // $name

// The shorthand tables; each gives the replacement or nothing.
std::optional<std::string_view> import_preset(std::string_view code);
std::optional<std::string_view> decorator_shorthand(std::string_view name);  // name with its `@`
std::optional<std::string_view> kwarg_shorthand(std::string_view name);
std::optional<std::string_view> hook_shorthand(std::string_view name);
// The built-in `$name` dictionary; values carry their own double quotes.
std::optional<std::string_view> builtin_dictionary_value(std::string_view name);

}  // namespace norva
