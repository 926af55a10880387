/*
 * Builds console lines and writes them under the stream's lock, so output from several threads
 * does not interleave within one call. The status printers share one path: print_line asks
 * stream_takes_colour about the target stream, format_console_line wraps the text, and
 * write_console sends it and drops failures. write_product takes a separate path on standard
 * output because its result must be reported.
 */
#include "base/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/env.h"

namespace norva {
namespace {

struct Colours {
  std::string_view start;
  std::string_view end;
};

Colours colours_of(LineKind kind) {
  switch (kind) {
    case LineKind::Error: return {"\x1b[1m\x1b[31m", "\x1b[39m\x1b[0m"};
    case LineKind::Warning: return {"\x1b[33m", "\x1b[39m"};
    case LineKind::Verbose: return {"\x1b[2m", "\x1b[0m"};
    case LineKind::Success: return {"\x1b[32m", "\x1b[39m"};
  }
  return {"", ""};
}

void print_line(std::FILE* stream, LineKind kind, std::string_view text) {
  write_console(stream, format_console_line(kind, text, stream_takes_colour(stream)));
}

}  // namespace

std::string format_console_line(LineKind kind, std::string_view text, bool coloured) {
  std::string line;
  const Colours c = colours_of(kind);
  line.reserve(text.size() + 16);
  if (coloured) line += c.start;
  line += text;
  if (coloured) line += c.end;
  line += '\n';
  return line;
}

// A NO_COLOR value that is not valid UTF-8 counts as unset here, so colour stays on.
bool console_colour_enabled() { return !env_text("NO_COLOR").has_value(); }

namespace {

bool is_colour_terminal(int fd) {
  if (::isatty(fd) == 0) return false;
  auto term = env_bytes("TERM");
  // An unset TERM still counts as taking colour; only the exact value "dumb" refuses it.
  return !(term && *term == "dumb");
}

}  // namespace

bool stderr_is_colour_terminal() { return is_colour_terminal(STDERR_FILENO); }

bool stream_takes_colour(std::FILE* stream) {
  const int fd = ::fileno(stream);
  return fd >= 0 && is_colour_terminal(fd) && console_colour_enabled();
}

void write_console(std::FILE* stream, std::string_view bytes) {
  ::flockfile(stream);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::fflush(stream);
  ::funlockfile(stream);
}

Status write_product(std::string_view bytes) {
  ::flockfile(stdout);
  errno = 0;
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  int code = written == bytes.size() ? 0 : errno;
  // The flush makes buffered bytes reach the descriptor now, where a full disk shows up. An error
  // code from the write is kept over one from the flush, as it is nearer the cause.
  if (std::fflush(stdout) != 0 && code == 0) code = errno;
  // The stream's error flag also covers a failed flush and an earlier status line that
  // write_console lost silently. It must be read before clearerr resets it for the next call.
  const bool failed = written != bytes.size() || std::ferror(stdout) != 0;
  std::clearerr(stdout);
  ::funlockfile(stdout);
  if (!failed) return {};
  return make_error("could not write to standard output: {}", std::strerror(code != 0 ? code : EIO));
}

void print_error(std::string_view text) { print_line(stderr, LineKind::Error, text); }
void print_warning(std::string_view text) { print_line(stderr, LineKind::Warning, text); }
void print_success(std::string_view text) { print_line(stdout, LineKind::Success, text); }

void print_verbose(std::string_view text, unsigned verbosity) {
  if (verbosity != 2) return;
  print_line(stderr, LineKind::Verbose, text);
}

}  // namespace norva
