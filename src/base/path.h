#pragma once

// Path text rules, in one place so that no other code splits paths by
// hand. Paths are byte strings with '/' separators. Components: a leading
// '/' is the root, repeated separators count as one, a trailing separator
// adds no empty component, and "." is dropped except at the start.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva::path {

// "/" for the root, "." only as the first component, ".." kept.
std::vector<std::string> components(std::string_view p);

// Everything but the last component: parent("a/b.nv") is "a",
// parent("app.nv") is "" and parent("/a") is "/". Nothing for "" and "/".
std::optional<std::string> parent(std::string_view p);

// The folder `p` is in, for opening: parent(p), or "." for a bare name.
std::string directory_of(std::string_view p);

// The last component when it is a name (not the root, "." or "..").
std::optional<std::string> file_name(std::string_view p);

// The file name without its last extension: "a.b.c" -> "a.b",
// ".bashrc" -> ".bashrc", "foo." -> "foo".
std::optional<std::string> file_stem(std::string_view p);

// The text after the file name's last '.', unless that dot starts the name:
// "a.b.c" -> "c", ".bashrc" -> nothing, "foo." -> "".
std::optional<std::string> extension(std::string_view p);

// `p` with its extension replaced (or added); an empty `ext` removes it.
std::string with_extension(std::string_view p, std::string_view ext);

// `base` joined with `rest`; an absolute `rest` replaces `base`.
std::string join(std::string_view base, std::string_view rest);

bool is_absolute(std::string_view p);

// The path that leads from the directory `from` to `to`, both absolute and
// canonical: from "/p/dist" to "/p/app.nv" is "../app.nv".
std::string relative(std::string_view from, std::string_view to);

// Component-wise comparison and prefix test ("a//b/" equals "a/b").
bool same_components(std::string_view a, std::string_view b);
bool starts_with(std::string_view p, std::string_view prefix);

// The path as UTF-8 text for showing: ill-formed bytes become U+FFFD and
// control characters (line feed and tab included) are written as \u{..},
// as the diagnostics renderer shows file names.
std::string display(std::string_view p);

}  // namespace norva::path
