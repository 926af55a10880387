// Text reports for diagnostics: a headline, the location, each labelled
// source line with underlines and arrows, the notes and a closing rule.
//
// The layout is drawn by hand so that it is deterministic byte for byte.
// Everything that comes from a user's file (source lines, the file name,
// messages that quote source text) is passed through `escape_controls`, so
// a file cannot drive the terminal that shows the report.

#include "diagnostics/diagnostic.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/console.h"
#include "base/path.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "diagnostics/text_width.h"

namespace norva {
namespace diag {
namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kYellow = "\x1b[33m";
constexpr std::string_view kBlue = "\x1b[34m";
constexpr std::string_view kCyan = "\x1b[36m";

constexpr std::string_view kVertical = "\u2502";     // │
constexpr std::string_view kHorizontal = "\u2500";   // ─
constexpr std::string_view kTopLeft = "\u256D";      // ╭
constexpr std::string_view kBottomLeft = "\u2570";   // ╰
constexpr std::string_view kBottomRight = "\u256F";  // ╯
constexpr std::string_view kDownBranch = "\u252C";   // ┬
constexpr std::string_view kGap = "\u2506";          // ┆

constexpr unsigned kTabWidth = 4;

// Source lines longer than this are shown as a window of 2 x kContextChars
// characters around their first marked place.
constexpr std::uint64_t kLongLineBytes = 240;
constexpr std::size_t kContextChars = 80;
constexpr std::string_view kEllipsis = "\u2026";  // …

// Lines of the source, split at LF, CR LF, CR, VT, FF, NEL, LS and PS.
// `begin[i]`..`end[i]` is the content of line i without its separator.
class LineIndex {
 public:
  explicit LineIndex(std::string_view s) : size_(s.size()) {
    std::uint64_t line_start = 0;
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < n) {
      const unsigned char c = byte(i);
      std::size_t sep = 0;
      if (c == '\n' || c == 0x0B || c == 0x0C) {
        sep = 1;
      } else if (c == '\r') {
        sep = (i + 1 < n && s[i + 1] == '\n') ? 2 : 1;
      } else if (c == 0xC2 && i + 1 < n && byte(i + 1) == 0x85) {
        sep = 2;
      } else if (c == 0xE2 && i + 2 < n && byte(i + 1) == 0x80 &&
                 (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) {
        sep = 3;
      }
      if (sep != 0) {
        begin_.push_back(line_start);
        end_.push_back(i);
        i += sep;
        line_start = i;
      } else {
        ++i;
      }
    }
    begin_.push_back(line_start);
    end_.push_back(n);
  }

  // The line holding `offset`; offsets past the text belong to the last line.
  std::size_t line_of(std::uint64_t offset) const {
    offset = std::min<std::uint64_t>(offset, size_);
    auto it = std::upper_bound(begin_.begin(), begin_.end(), offset);
    return static_cast<std::size_t>(it - begin_.begin()) - 1;
  }
  std::uint64_t begin(std::size_t line) const { return begin_[line]; }
  std::uint64_t end(std::size_t line) const { return end_[line]; }
  std::uint64_t size() const { return size_; }

 private:
  std::uint64_t size_;
  std::vector<std::uint64_t> begin_;
  std::vector<std::uint64_t> end_;
};

// One character of a displayed source line.
struct Cell {
  std::uint64_t begin;   // byte offset of the character
  std::uint64_t end;     // byte offset after it
  unsigned column;       // display column where it starts
  unsigned width;        // display columns it takes
};

struct DisplayLine {
  std::string text;           // escaped, tabs expanded
  std::vector<Cell> cells;
  unsigned width = 0;         // total display columns
  std::uint64_t end = 0;      // byte offset of the end of the content

  // Index of the character holding `offset` (cells.size() at the end).
  std::size_t cell_holding(std::uint64_t offset) const {
    auto it = std::upper_bound(cells.begin(), cells.end(), offset,
                               [](std::uint64_t o, const Cell& c) { return o < c.begin; });
    if (it == cells.begin()) return 0;
    const std::size_t k = static_cast<std::size_t>(it - cells.begin()) - 1;
    return offset >= cells[k].end ? k + 1 : k;
  }
  // Index of the first character wholly after `offset`: an end offset
  // inside a multi-byte character takes the whole character.
  std::size_t cell_after(std::uint64_t offset) const {
    const std::size_t k = cell_holding(offset);
    return k < cells.size() && offset > cells[k].begin ? k + 1 : k;
  }
  unsigned column_at(std::size_t cell) const { return cell < cells.size() ? cells[cell].column : width; }
};

DisplayLine display_line(std::string_view source, std::uint64_t begin, std::uint64_t end) {
  DisplayLine line;
  line.end = end;
  std::size_t i = begin;
  while (i < end) {
    // A byte that does not start well-formed UTF-8 shows as U+FFFD and
    // takes one cell, so every byte of the line still maps to a column.
    unicode::Decoded d = unicode::decode_utf8(source.substr(0, end), i);
    if (d.length == 0) d = {0xFFFD, 1};
    Cell cell{i, i + d.length, line.width, 0};
    if (d.cp == '\t') {
      const unsigned spaces = kTabWidth - line.width % kTabWidth;
      line.text.append(spaces, ' ');
      cell.width = spaces;
    } else if (is_control_char(d.cp)) {
      const std::string escaped = escape_code_point(d.cp);
      line.text += escaped;
      cell.width = static_cast<unsigned>(escaped.size());
    } else {
      unicode::append_utf8(line.text, d.cp);
      cell.width = display_width(d.cp);
    }
    line.width += cell.width;
    line.cells.push_back(cell);
    i += d.length;
  }
  return line;
}

// A message that quotes source text (a literal of a million digits) keeps
// its head and tail around an ellipsis, cut between characters.
std::string shortened(std::string text) {
  constexpr std::size_t kLongMessageBytes = 400;
  constexpr std::size_t kHeadBytes = 240;
  constexpr std::size_t kTailBytes = 80;
  if (text.size() <= kLongMessageBytes) return text;
  auto continuation = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
  std::size_t head = kHeadBytes;
  while (head > 0 && continuation(head)) --head;
  std::size_t tail = text.size() - kTailBytes;
  while (tail < text.size() && continuation(tail)) ++tail;
  return text.substr(0, head) + std::string(kEllipsis) + text.substr(tail);
}

// A headline or a label is one line of the report: a message quoting a
// literal that spans lines (an unclosed string, a bad character inside a
// triple-quoted text) would otherwise start a line of its own and break the
// frame. Line breaks are spelt as in source text; other controls are
// escaped the usual way.
std::string one_line(std::string_view text) {
  std::string spelt;
  spelt.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') {
      spelt += "\\n";
    } else if (c == '\r') {
      spelt += "\\r";
    } else {
      spelt += c;
    }
  }
  return shortened(escape_controls(spelt));
}

std::string_view label_colour(std::size_t index) {
  if (index == 0) return kRed;
  return index == 1 ? kBlue : kYellow;
}

std::string_view severity_colour(Severity severity) {
  switch (severity) {
    case Severity::Error: return kRed;
    case Severity::Warning: return kYellow;
    case Severity::Advice: return kCyan;
  }
  return kRed;
}

// One place to draw: the primary span (index 0) or a secondary label.
struct Place {
  std::size_t index;
  std::uint64_t start;
  std::uint64_t end;
  std::string_view message;
};

// A place as drawn on its first line: display columns [from, to) and the
// column where its arrow leaves.
struct Mark {
  std::size_t index;
  unsigned from;
  unsigned to;
  unsigned anchor;
  std::string_view message;
};

// A row of glyphs, one per display column, each with a colour index
// (-1 for none), written out with one colour run per stretch.
class GlyphRow {
 public:
  void put(unsigned column, std::string_view glyph, int colour) {
    if (glyphs_.size() <= column) {
      glyphs_.resize(column + 1, " ");
      colours_.resize(column + 1, -1);
    }
    glyphs_[column] = glyph;
    colours_[column] = colour;
  }
  std::size_t size() const { return glyphs_.size(); }
  void write(std::string& out, bool colour) const {
    int current = -1;
    for (std::size_t c = 0; c < glyphs_.size(); ++c) {
      const int want = glyphs_[c] == " " ? -1 : colours_[c];
      if (colour && want != current) {
        if (current != -1) out += kReset;
        if (want != -1) out += label_colour(static_cast<std::size_t>(want));
        current = want;
      }
      out += glyphs_[c];
    }
    if (colour && current != -1) out += kReset;
  }

 private:
  std::vector<std::string_view> glyphs_;
  std::vector<int> colours_;
};

class Renderer {
 public:
  Renderer(std::string_view source, const LineIndex& lines, bool colour)
      : source_(source), lines_(lines), colour_(colour) {}

  std::string render(std::string_view file_name, const Diagnostic& d) const {
    std::vector<Place> places;
    places.push_back(normalise({0, d.start, d.end, d.message}));
    for (std::size_t i = 0; i < d.labels.size(); ++i) {
      const Label& l = d.labels[i];
      places.push_back(normalise({i + 1, l.start, l.end, l.message}));
    }

    // Lines that carry a place, in order.
    std::vector<std::size_t> shown;
    for (const Place& p : places) shown.push_back(lines_.line_of(p.start));
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());

    const std::size_t margin = std::to_string(shown.back() + 1).size();
    const std::string pad(margin + 2, ' ');

    std::string out;
    // Headline.
    paint(out, severity_word(d.severity), severity_colour(d.severity));
    out += ": ";
    out += one_line(d.message);
    out += '\n';

    // Location of the primary place.
    const std::size_t primary_line = lines_.line_of(places[0].start);
    const std::size_t column = column_of(primary_line, places[0].start);
    out += pad;
    out += kTopLeft;
    out += kHorizontal;
    out += '[';
    // A line feed or tab in a file name would break the location row: the
    // path display escapes those with the other controls.
    out += path::display(file_name);
    out += fmt::format(":{}:{}]\n", primary_line + 1, column);
    out += pad;
    out += kVertical;
    out += '\n';

    for (std::size_t k = 0; k < shown.size(); ++k) {
      if (k > 0 && shown[k] != shown[k - 1] + 1) {
        out += pad;
        out += kGap;
        out += '\n';
      }
      render_line(out, pad, margin, shown[k], places);
    }

    for (const std::string& note : d.notes) {
      out += pad;
      out += kVertical;
      out += '\n';
      out += pad;
      out += kVertical;
      out += ' ';
      paint(out, "Note", kCyan);
      out += ": ";
      out += shortened(escape_controls(note));
      out += '\n';
    }

    for (std::size_t i = 0; i < margin + 2; ++i) out += kHorizontal;
    out += kBottomRight;
    out += '\n';
    return out;
  }

 private:
  // Offsets clamped to the text; a reversed range is read the right way
  // round rather than refused, so a faulty producer still gets a report.
  Place normalise(Place p) const {
    const std::uint64_t n = lines_.size();
    p.start = std::min(p.start, n);
    p.end = std::min(p.end, n);
    if (p.end < p.start) std::swap(p.start, p.end);
    return p;
  }

  DisplayLine display(std::size_t line) const {
    return display_line(source_, lines_.begin(line), lines_.end(line));
  }

  void paint(std::string& out, std::string_view text, std::string_view colour) const {
    if (colour_) out += colour;
    out += text;
    if (colour_) out += kReset;
  }

  // The part of a long line that is shown: a window of characters around
  // the first place on it, with an ellipsis for each cut end, so that a
  // one-line generated file of megabytes gives a report of one screen line.
  // Columns in the window count from its start, so the marks below line up.
  DisplayLine excerpt(std::size_t line, const std::vector<Place>& places) const {
    const std::uint64_t begin = lines_.begin(line);
    const std::uint64_t end = lines_.end(line);
    if (end - begin <= kLongLineBytes) return display(line);
    std::uint64_t anchor = begin;
    for (const Place& p : places) {
      if (lines_.line_of(p.start) == line) {
        anchor = std::min(p.start, end);
        break;
      }
    }
    auto continuation = [&](std::uint64_t at) { return (static_cast<unsigned char>(source_[at]) & 0xC0) == 0x80; };
    std::uint64_t from = anchor;
    std::size_t taken = 0;
    for (; taken < kContextChars && from > begin; ++taken) {
      --from;
      while (from > begin && continuation(from)) --from;
    }
    std::uint64_t to = anchor;
    for (; taken < 2 * kContextChars && to < end; ++taken) {
      ++to;
      while (to < end && continuation(to)) ++to;
    }
    DisplayLine shown = display_line(source_, from, to);
    if (from > begin) {
      shown.text.insert(0, kEllipsis);
      for (Cell& cell : shown.cells) cell.column += 1;
      shown.width += 1;
    }
    if (to < end) shown.text += kEllipsis;
    return shown;
  }

  // The 1-based character column of `offset` on `line`, counted as the
  // excerpt counts characters, without laying out the whole line.
  std::size_t column_of(std::size_t line, std::uint64_t offset) const {
    const std::uint64_t end = lines_.end(line);
    const std::string_view text = source_.substr(0, end);
    std::size_t column = 1;
    for (std::uint64_t i = lines_.begin(line); i < end; ++column) {
      unicode::Decoded d = unicode::decode_utf8(text, i);
      if (d.length == 0) d.length = 1;
      if (offset < i + d.length) break;
      i += d.length;
    }
    return column;
  }

  void render_line(std::string& out, const std::string& pad, std::size_t margin, std::size_t line,
                   const std::vector<Place>& places) const {
    const DisplayLine text = excerpt(line, places);
    out += fmt::format(" {:>{}} ", line + 1, margin);
    out += kVertical;
    if (!text.text.empty()) {
      out += ' ';
      out += text.text;
    }
    out += '\n';

    std::vector<Mark> marks;
    for (const Place& p : places) {
      if (lines_.line_of(p.start) != line) continue;
      const std::size_t first = text.cell_holding(p.start);
      // A place running past its first line is underlined to the line's end.
      const std::uint64_t end = std::min(p.end, text.end);
      const std::size_t last = std::max(first, text.cell_after(end));
      unsigned from = text.column_at(first);
      unsigned to = text.column_at(last);
      if (to <= from) to = from + 1;  // zero-length: mark one position
      marks.push_back({p.index, from, to, from + (to - from - 1) / 2, p.message});
    }

    // Underlines, the primary drawn last so that it wins where they overlap.
    GlyphRow underline;
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
      const int colour = static_cast<int>(it->index);
      for (unsigned c = it->from; c < it->to; ++c) underline.put(c, kHorizontal, colour);
    }
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
      underline.put(it->anchor, kDownBranch, static_cast<int>(it->index));
    write_row(out, pad, underline, {});

    // Arrows, rightmost first, so an arrow's rule never crosses the
    // branches still waiting below it.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const Mark& a, const Mark& b) { return a.anchor > b.anchor; });
    unsigned reach = 0;
    for (const Mark& m : marks) reach = std::max(reach, m.to);
    for (std::size_t k = 0; k < marks.size(); ++k) {
      GlyphRow row;
      for (std::size_t j = k + 1; j < marks.size(); ++j)
        row.put(marks[j].anchor, kVertical, static_cast<int>(marks[j].index));
      const Mark& m = marks[k];
      const int colour = static_cast<int>(m.index);
      row.put(m.anchor, kBottomLeft, colour);
      const unsigned stop = std::max(reach + 1, m.anchor + 3);
      for (unsigned c = m.anchor + 1; c < stop; ++c) row.put(c, kHorizontal, colour);
      write_row(out, pad, row, one_line(m.message));
    }
  }

  void write_row(std::string& out, const std::string& pad, const GlyphRow& row,
                 std::string_view message) const {
    out += pad;
    out += kVertical;
    out += ' ';
    row.write(out, colour_);
    if (!message.empty()) {
      out += ' ';
      out += message;
    }
    out += '\n';
  }

  std::string_view source_;
  const LineIndex& lines_;
  bool colour_;
};

}  // namespace
}  // namespace diag

std::string_view severity_word(Severity severity) {
  switch (severity) {
    case Severity::Error: return "Error";
    case Severity::Warning: return "Warning";
    case Severity::Advice: return "Advice";
  }
  return "Error";
}

std::string render_diagnostic(std::string_view source, std::string_view file_name,
                              const Diagnostic& diagnostic, bool colour) {
  const diag::LineIndex lines(source);
  return diag::Renderer(source, lines, colour).render(file_name, diagnostic);
}

std::vector<std::string> render_each(const std::vector<Diagnostic>& diagnostics,
                                     std::string_view source, std::string_view file_name,
                                     bool colour) {
  std::vector<std::string> reports;
  if (diagnostics.empty()) return reports;
  // One line index for all reports: a long module with many findings must
  // not be rescanned per report.
  const diag::LineIndex lines(source);
  const diag::Renderer renderer(source, lines, colour);
  reports.reserve(diagnostics.size());
  for (const Diagnostic& d : diagnostics) reports.push_back(renderer.render(file_name, d));
  return reports;
}

std::string render_diagnostics(std::string_view source, std::string_view file_name,
                               const std::vector<Diagnostic>& diagnostics, bool colour) {
  std::string out;
  bool first = true;
  for (const std::string& report : render_each(diagnostics, source, file_name, colour)) {
    if (!first) out += '\n';
    out += report;
    first = false;
  }
  return out;
}

bool diagnostic_colour() {
  static const bool enabled = stream_takes_colour(stderr);
  return enabled;
}

}  // namespace norva
