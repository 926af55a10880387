#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace norva {

// The four kinds of coloured status line. Each printer writes the finished
// text, wrapped once in its colour, and one line feed, in a single write.
// Colour is on unless NO_COLOR holds any valid UTF-8 value (the empty string
// included); whether the stream is a terminal is deliberately not consulted.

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

// The NO_COLOR decision, read afresh from the environment.
bool console_colour_enabled();

// Whether standard error is a terminal that takes colour (a tty, and TERM is
// not "dumb"). Used by renderers that colour only for a terminal.
bool stderr_is_colour_terminal();

// Writes all of `bytes` to `stream` as one locked write and flushes it.
// Failures (a closed pipe) are ignored: there is nowhere left to report them.
void write_console(std::FILE* stream, std::string_view bytes);

}  // namespace norva
