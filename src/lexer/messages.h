#pragma once
// The wording of every lexical error.

namespace norva::lex::msg {

// {} is the text of the piece that forms no token.
inline constexpr const char* kUnexpectedCharacter = "Unexpected character '{}' \u2014 not valid in Norvaforge";
// {} is the start of a single-quoted literal that a backslash at the end of
// its line cut short.
inline constexpr const char* kContinuedString =
    "Unexpected character '{}' \u2014 a backslash at the end of a line does not continue a single-quoted "
    "string in Norvaforge; write a triple-quoted string, or end the string on this line and go on with an "
    "adjacent one (\"one \" \"two\")";
// {} is the literal as written.
inline constexpr const char* kIntegerTooLarge =
    "Integer literal '{}' exceeds the supported range (values must fit in 128 bits)";
// A string prefix Python has and this language does not: {} is the prefix
// as written, the second {} one of the advice texts below.
inline constexpr const char* kRefusedPrefix = "String prefix '{}' is not accepted in Norvaforge \u2014 {}";
inline constexpr const char* kPrefixUpperFormat = "write a lower-case f\"\u2026\"";
inline constexpr const char* kPrefixUnicode = "every string is Unicode: drop the prefix and write \"\u2026\"";
inline constexpr const char* kPrefixRawBytes =
    "write b\"\u2026\" (or B\"\u2026\") and double each backslash the text holds";
inline constexpr const char* kPrefixRawFormat =
    "write a lower-case f\"\u2026\" and double each backslash the text holds";
// The first {} is the indentation level returned to, the second the width found.
inline constexpr const char* kInconsistentIndentation = "Inconsistent indentation \u2014 expected {} spaces, found {}";

// Indentation whose block structure depends on the width of a tab.
inline constexpr const char* kTabError = "inconsistent use of tabs and spaces in indentation";
inline constexpr const char* kNullByte = "source code cannot contain null bytes";
// {} is the largest size taken, in bytes.
inline constexpr const char* kSourceTooLarge = "source code longer than {} bytes is not supported";

}  // namespace norva::lex::msg
