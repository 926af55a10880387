/*
 * Condenses the standard error of a crashed program into a box with one error and one stack frame.
 * The text is split into lines, a caret line decides where the search for the error begins, and
 * the kind found selects the explanation template. The frame is searched for separately over all
 * lines, so a missing frame still gives a box, with a fixed text in its place.
 */
#include "cli/run/explain.h"

#include <fmt/format.h>

#include <vector>

#include "base/lines.h"
#include "base/unicode.h"
#include "cli/run/messages.h"

namespace norva::cli {

namespace {

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
// The size test must come first: with a shorter text the subtraction would wrap and substr would
// throw.
bool ends_with(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// Both views point into the text being searched and are valid only while it lives.
struct ErrorLine {
  std::string_view kind;
  std::string_view message;
};

// The kind and message of one line, when it is an error line.
std::optional<ErrorLine> error_line(std::string_view line) {
  const std::string_view t = unicode::trim_white_space_start(line);
  // "Error [KeyError]: 'x'" gives the kind KeyError and the message 'x'; without the closing "]: "
  // the line is still tried against the plain form below.
  if (starts_with(t, "Error [")) {
    const std::string_view r = t.substr(7);
    const std::size_t sep = r.find("]: ");
    if (sep != std::string_view::npos) return ErrorLine{r.substr(0, sep), r.substr(sep + 3)};
  }
  // Only the first ": " counts, so "ValueError: a: b" keeps "a: b" as its message. Words before
  // the name stay in the kind: "Uncaught TypeError: x" gives "Uncaught TypeError", which
  // explanation handles with its general template.
  const std::size_t sep = t.find(": ");
  if (sep != std::string_view::npos && sep != 0 && ends_with(t.substr(0, sep), "Error")) {
    return ErrorLine{t.substr(0, sep), t.substr(sep + 2)};
  }
  return std::nullopt;
}

// Node prints the offending source line and a caret line under it before
// the error line. A source line can itself hold "SomethingError: " (for
// example raise ValueError("Error: x")), so when a caret line is present the
// error line is looked for after it.
std::size_t first_candidate_line(const std::vector<std::string_view>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view t = unicode::trim_white_space(lines[i]);
    if (t.empty() || t.find('^') == std::string_view::npos) continue;
    bool carets_only = true;
    for (char c : t) carets_only = carets_only && (c == '^' || c == ' ' || c == '\t');
    // This equals the number of lines when the caret line is last; the caller's first loop then
    // does nothing.
    if (carets_only) return i + 1;
  }
  return 0;
}

std::string explanation(std::string_view kind, std::string_view message) {
  if (kind == "KeyError") return fmt::format(msg::kExplainKeyError, message);
  if (kind == "IndexError") return fmt::format(msg::kExplainIndexError, message);
  if (kind == "ValueError") return fmt::format(msg::kExplainValueError, message);
  if (kind == "TypeError") return fmt::format(msg::kExplainTypeError, message);
  if (kind == "AssertionError") return fmt::format(msg::kExplainAssertionError, message);
  if (kind == "AttributeError") return fmt::format(msg::kExplainAttributeError, message);
  if (kind == "ZeroDivisionError") return fmt::format(msg::kExplainZeroDivisionError, message);
  return fmt::format(msg::kExplainOther, kind, message);
}

}  // namespace

std::optional<std::string> explain_crash(std::string_view stderr_text, std::string_view file_name) {
  const std::vector<std::string_view> lines = split_lines(stderr_text);
  std::optional<ErrorLine> found;
  const std::size_t after_caret = first_candidate_line(lines);
  for (std::size_t i = after_caret; i < lines.size() && !found; ++i) found = error_line(lines[i]);
  // Lines up to the caret are tried only when nothing after it matched, so an error printed above
  // it is still found.
  for (std::size_t i = 0; i < after_caret && !found; ++i) found = error_line(lines[i]);
  if (!found) return std::nullopt;

  // Repeated suffixes are all removed before one is put back: "app.nv.nv" and "app" both give the
  // key "app.nv:".
  std::string_view stem = file_name;
  while (ends_with(stem, ".nv")) stem.remove_suffix(3);
  const std::string frame_key = fmt::format("{}.nv:", stem);
  std::string_view frame = msg::kNoFrame;
  for (std::string_view line : lines) {
    if (!starts_with(unicode::trim_white_space_start(line), "at ")) continue;
    // The first matching frame wins, and an empty file_name matches whichever frame comes first.
    if (line.find(frame_key) != std::string_view::npos || line.find(file_name) != std::string_view::npos) {
      frame = unicode::trim_white_space(line);
      break;
    }
  }
  return fmt::format(msg::kExplainBox, explanation(found->kind, found->message), frame);
}

}  // namespace norva::cli
