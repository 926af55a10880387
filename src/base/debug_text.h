#pragma once
// The debug form of a text, which messages and dumps use to quote a name
// or a value that came from the user: double-quoted, one printable line.

#include <string>
#include <string_view>

namespace norva {

// `text` in double quotes. Quotes and backslashes are escaped with a
// backslash; line feed, carriage return, tab and NUL as \n \r \t \0; every
// other C0 control, DEL, the C1 controls, U+2028, U+2029 and U+FEFF as
// \u{..} in lower-case hex; ill-formed UTF-8 becomes U+FFFD. Everything
// else is copied as it is.
[[nodiscard]] std::string debug_quoted(std::string_view text);
void append_debug_quoted(std::string& out, std::string_view text);

}  // namespace norva
