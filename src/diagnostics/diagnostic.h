#pragma once
// One user-facing report about a place in a source text, and its rendering
// into a text report with a source excerpt.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

enum class Severity : std::uint8_t { Error = 0, Warning = 1, Advice = 2 };

// A secondary place shown under the primary one, with its own message.
struct Label {
  std::string message;
  std::uint64_t start = 0;  // byte offset into the rendered source
  std::uint64_t end = 0;    // byte offset just after the place
};

struct Diagnostic {
  std::string message;  // headline, repeated at the primary underline
  std::vector<Label> labels;
  std::vector<std::string> notes;
  std::uint64_t start = 0;  // primary place: byte offsets into the source
  std::uint64_t end = 0;
  Severity severity = Severity::Error;
};

// "Error", "Warning" or "Advice".
std::string_view severity_word(Severity severity);

// One finished report, ending with a line feed. `colour` adds ANSI SGR
// sequences; callers pass `diagnostic_colour()` so tests stay deterministic.
// Offsets past the text, inside a multi-byte character, zero-length or
// reversed spans are all shown sensibly; rendering never fails.
std::string render_diagnostic(std::string_view source, std::string_view file_name,
                              const Diagnostic& diagnostic, bool colour);

// One report per diagnostic, in order.
std::vector<std::string> render_each(const std::vector<Diagnostic>& diagnostics,
                                     std::string_view source, std::string_view file_name,
                                     bool colour);

// The reports of `render_each` joined by "\n"; the empty text for no reports.
std::string render_diagnostics(std::string_view source, std::string_view file_name,
                               const std::vector<Diagnostic>& diagnostics, bool colour);

// Whether reports carry colour in this process: decided once, on the first
// call, the way the status printers decide for standard error (a terminal,
// TERM not "dumb", NO_COLOR not set).
bool diagnostic_colour();

}  // namespace norva
