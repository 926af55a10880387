#pragma once
// `--minify`: the bundle line by line without comments and indentation.
// Nothing is renamed or joined and every kept line still ends in "\n", so
// the result is read as the same program. A JavaScript scanner carried
// from line to line tells code from strings, template literals, regular
// expressions and comments: a "//" inside any of them is no comment, and a
// line that starts or ends inside a template literal, a block comment or a
// continued string keeps that start or end byte for byte.

#include <string>
#include <string_view>

namespace norva::bundle {

// Drops lines that hold only white space or only a line comment, cuts line
// comments (and the white space before them) off code, and trims code
// lines at both ends. Block comments stay. Text the scanner cannot close
// (an unterminated string, template or comment) is kept unchanged from
// there to the end.
std::string minify_bundle(std::string_view text);

}  // namespace norva::bundle
