#pragma once
// The layout rules of `norva fmt`, as pure functions of the text. They work
// line by line and never look between a line's first and last non-blank
// character: indentation is rebuilt in whole steps, trailing white space
// goes, runs of blank lines are cut to two, blank lines at the end are
// dropped and the text ends with exactly one line break. Lines that begin
// inside a string literal are kept as they are.

#include <cstddef>
#include <string>
#include <string_view>

namespace norva {

// The number of leading spaces that makes one indentation step of `text`:
// the smallest positive count of leading spaces over the code lines that
// are not blank, not comments, begin with white space and do not begin
// with a tab; `indent` when there is none; never below 1.
std::size_t indentation_unit(std::string_view text, std::size_t indent);

// `text` laid out with `indent` spaces per step.
std::string format_source(std::string_view text, std::size_t indent);

}  // namespace norva
