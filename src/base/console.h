#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/result.h"

namespace norva {

// The four kinds of coloured status line. Each printer writes the finished
// text, wrapped once in its colour, and one line feed, in a single write.
// Colour is on only when the stream is a terminal that takes colour and
// NO_COLOR is not set: escapes written into a pipe or a file are noise for
// whoever reads it.

// "Error: ..." lines: standard error, bold red.
void print_error(std::string_view text);
// Warnings: standard error, yellow.
void print_warning(std::string_view text);
// Details shown only at verbosity 2: standard error, dim.
void print_verbose(std::string_view text, unsigned verbosity);
// Status and success lines: standard output, green.
void print_success(std::string_view text);

enum class LineKind { Error, Warning, Verbose, Success };

// The bytes one printer call writes, without writing them.
std::string format_console_line(LineKind kind, std::string_view text, bool coloured);

// The NO_COLOR decision, read afresh from the environment: colour is off
// when NO_COLOR holds any valid UTF-8 value, the empty string included.
bool console_colour_enabled();

// Whether standard error is a terminal that takes colour (a tty, and TERM is
// not "dumb").
bool stderr_is_colour_terminal();

// The one colour decision of printers and renderers alike: `stream` is a
// terminal whose TERM is not "dumb", and NO_COLOR is not set.
bool stream_takes_colour(std::FILE* stream);

// Writes all of `bytes` to `stream` as one locked write and flushes it.
// Failures (a closed pipe) are ignored: there is nowhere left to report them.
void write_console(std::FILE* stream, std::string_view bytes);

// Writes a command's product (generated code, an expansion) to standard
// output. Unlike a status line, losing it is a failure of the command: a
// full disk or a closed pipe comes back as an error naming standard output.
Status write_product(std::string_view bytes);

}  // namespace norva
