#pragma once
// Splitting a text into lines, the one way the commands that read a
// program's text or output line by line agree on.

#include <string_view>
#include <vector>

namespace norva {

// Lines split at "\n"; a "\r" right before it belongs to the terminator; a
// last line without terminator counts, the empty piece after a final
// terminator is no line.
std::vector<std::string_view> split_lines(std::string_view text);

// The offset of the first "\r" that is not the first half of a "\r\n"
// (a line end of old Mac files), or npos.
std::size_t find_lone_carriage_return(std::string_view text);

}  // namespace norva
