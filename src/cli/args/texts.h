/*
 * Supplies the wording for help entries and usage errors as compile-time constants. Strings with
 * {} are format patterns kept as const char* and filled in order; the finished ones are
 * string_view. A usage error is built inside out: a reason may fill a message, and the message
 * then fills the outer layout.
 */
#pragma once

// The parser's own texts: its help entries and its usage errors.

#include <string_view>

namespace norva::cli::args {

inline constexpr std::string_view kHelpCommandAbout =
    "Print this message or the help of the given subcommand(s)";
inline constexpr std::string_view kHelpFlag = "Print help";
// Each of this pair points at the other help form, so swapping them would send readers to the text
// already on screen.
inline constexpr std::string_view kHelpFlagShort = "Print help (see more with '--help')";
inline constexpr std::string_view kHelpFlagLong = "Print help (see a summary with '-h')";
inline constexpr std::string_view kVersionFlag = "Print version";

// Takes the message, then the usage text. It supplies the blank lines and final newline, so
// messages carry none at their end.
inline constexpr const char* kErrorLayout = "error: {}\n\nUsage: {}\n\nFor more information, try '--help'.\n";

inline constexpr const char* kUnexpectedArgument = "unexpected argument '{}' found";
// Each {} consumes its own argument, so the typed text is passed three times: -x ends as '-- -x'.
inline constexpr const char* kUnexpectedArgumentDash =
    "unexpected argument '{}' found\n\n  tip: to pass '{}' as a value, use '-- {}'";
inline constexpr const char* kUnexpectedValue =
    "unexpected value '{}' for '{}' found; no more were expected";
inline constexpr const char* kRepeated = "the argument '{}' cannot be used multiple times";
inline constexpr const char* kValueRequired = "a value is required for '{}' but none was supplied";
inline constexpr const char* kInvalidValue = "invalid value '{}' for '{}': {}";
inline constexpr const char* kInvalidChoice =
    "invalid value '{}' for '{}'\n  [possible values: {}]";
inline constexpr const char* kMissingRequired =
    "the following required argument was not provided: {}";
inline constexpr const char* kMissingSubcommand =
    "'{}' requires a subcommand but one was not provided\n  [subcommands: {}]";
inline constexpr const char* kUnknownSubcommand = "the subcommand '{}' wasn't recognized";
inline constexpr const char* kUnknownHelpTopic = "unrecognized subcommand '{}'";
inline constexpr std::string_view kInvalidUtf8 = "invalid UTF-8 was detected in one or more arguments";

inline constexpr std::string_view kBadDigit = "invalid digit found in string";
inline constexpr std::string_view kEmptyNumber = "cannot parse integer from empty string";
inline constexpr std::string_view kNegative = "a negative number is not allowed here";
inline constexpr std::string_view kTooLarge = "number too large to fit in target type";
// Needs its limit filled in before it can serve as a reason: 16 gives "the largest value accepted
// is 16".
inline constexpr const char* kAboveMax = "the largest value accepted is {}";

}  // namespace norva::cli::args
