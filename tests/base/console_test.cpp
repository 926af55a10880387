/*
 * Runs the console printers while standard output or standard error is captured, and compares the
 * exact bytes that arrive. A table covers colour on a terminal: each row sets NO_COLOR, picks a
 * printer and the descriptor it should use, and gives the expected escape codes or plain text. Two
 * smaller tests cover colourless destinations and the verbosity levels at which nothing is
 * printed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/console.h"
#include "support/capture.h"

namespace norva {
namespace {

using testing::capture_fd;
using testing::capture_fd_on_terminal;
using testing::ScopedEnv;

struct PrinterCase {
  const char* name;
  // No value stands for an unset variable. An empty string still counts as set and turns colour
  // off, while the bytes FF FE leave colour on, as if the variable were unset.
  std::optional<std::string> no_color;
  int fd;
  void (*print)(std::string_view);
  std::string text;
  std::string expected;
};

// Binds the level so that the printer fits the one-argument function pointer in PrinterCase.
void print_verbose_at_2(std::string_view text) { print_verbose(text, 2); }

// On a terminal whose TERM takes colour.
TEST(ConsolePrinters, WriteExactBytesUnderEachNoColorSetting) {
  const std::string not_utf8 = "\xff\xfe";
  const PrinterCase cases[] = {
      {"error, unset", std::nullopt, 2, print_error, "x", "\x1b[1m\x1b[31mx\x1b[39m\x1b[0m\n"},
      {"error, empty", std::string(), 2, print_error, "x", "x\n"},
      {"error, set", std::string("1"), 2, print_error, "x", "x\n"},
      {"error, not utf-8", not_utf8, 2, print_error, "x", "\x1b[1m\x1b[31mx\x1b[39m\x1b[0m\n"},
      {"warning, empty text", std::nullopt, 2, print_warning, "", "\x1b[33m\x1b[39m\n"},
      {"warning, plain", std::string(), 2, print_warning, "w", "w\n"},
      {"success to stdout", std::nullopt, 1, print_success, "ok", "\x1b[32mok\x1b[39m\n"},
      {"success, plain", std::string("no"), 1, print_success, "ok", "ok\n"},
      {"success, not utf-8", not_utf8, 1, print_success, "ok", "\x1b[32mok\x1b[39m\n"},
      {"verbose at 2", std::nullopt, 2, print_verbose_at_2, "v", "\x1b[2mv\x1b[0m\n"},
      {"verbose at 2, plain", std::string(), 2, print_verbose_at_2, "v", "v\n"},
      {"multi-line wrapped once", std::nullopt, 2, print_error, "a\nb",
       "\x1b[1m\x1b[31ma\nb\x1b[39m\x1b[0m\n"},
  };
  const ScopedEnv term("TERM", std::string("xterm"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv env("NO_COLOR", c.no_color);
    const int other = c.fd == 1 ? 2 : 1;
    std::string on_other;
    // The captures are nested so that one call to the printer is watched on both streams: the
    // inner one holds the stream that must stay empty, the outer one the expected stream.
    const std::string written =
        capture_fd_on_terminal(c.fd, [&] { on_other = capture_fd(other, [&] { c.print(c.text); }); });
    EXPECT_EQ(written, c.expected);
    EXPECT_EQ(on_other, "") << "wrote to the wrong stream";
  }
}

// A pipe or a file, or a terminal under TERM=dumb, never gets colour.
TEST(ConsolePrinters, PlainWhereColourIsNoise) {
  const ScopedEnv no_color("NO_COLOR", std::nullopt);
  {
    const ScopedEnv term("TERM", std::string("xterm"));
    EXPECT_EQ(capture_fd(2, [] { print_error("x"); }), "x\n");
    EXPECT_EQ(capture_fd(1, [] { print_success("ok"); }), "ok\n");
  }
  const ScopedEnv term("TERM", std::string("dumb"));
  EXPECT_EQ(capture_fd_on_terminal(2, [] { print_error("x"); }), "x\n");
}

TEST(ConsolePrinters, VerboseIsSilentBelowTwo) {
  ScopedEnv env("NO_COLOR", std::nullopt);
  // Level 3 is listed beside 0 and 1, so a level above 2 is expected to be silent too.
  for (unsigned verbosity : {0u, 1u, 3u}) {
    const std::string written = capture_fd(2, [&] { print_verbose("hidden", verbosity); });
    EXPECT_EQ(written, "") << "verbosity " << verbosity;
  }
}

}  // namespace
}  // namespace norva
