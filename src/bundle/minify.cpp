/*
 * Shortens JavaScript text line by line, dropping line comments, blank lines and indentation while
 * strings, templates and block comments keep their contents. minify_bundle feeds the lines to one
 * Scanner whose state carries over from line to line, and compares the mode before and after each
 * line to decide which ends may be trimmed. For each line the order is mode, scan_line,
 * continues_string, end_line, mode, because end_line is what turns an open string without a
 * continuation into Broken. From the line after that, text is copied without being scanned.
 */
#include "bundle/minify.h"

#include <array>
#include <vector>

#include "base/unicode.h"

namespace norva::bundle {

namespace {

// Bytes from 0x80 up count as part of a name, so an identifier with UTF-8 letters is scanned as
// one word.
bool is_ident_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c >= 0x80;
}

// After these words an expression starts, so a "/" begins a regular
// expression; after any other word or a value it divides.
bool keyword_before_expression(std::string_view word) {
  static constexpr std::array<std::string_view, 14> kWords = {
      "return", "typeof", "instanceof", "in",   "of",   "new",   "delete",
      "void",   "throw",  "case",       "do",   "else", "yield", "await"};
  for (std::string_view w : kWords) {
    if (w == word) return true;
  }
  return false;
}

class Scanner {
 public:
  // Where a line starts or ends.
  enum class Mode { Code, SingleQuoted, DoubleQuoted, Template, BlockComment, Broken };

  Mode mode() const {
    if (broken_) return Mode::Broken;
    if (in_string_ != 0) return in_string_ == '\'' ? Mode::SingleQuoted : Mode::DoubleQuoted;
    if (in_block_comment_) return Mode::BlockComment;
    // Strings and block comments are tested first because both can be open inside a `${ … }`. A
    // top frame of 0 or more means the scanner is in such an expression, which counts as Code.
    if (!frames_.empty() && frames_.back() < 0) return Mode::Template;
    return Mode::Code;
  }

  // Scans one line (without its line feed); returns where a line comment
  // starts in it, or npos.
  std::size_t scan_line(std::string_view line) {
    continued_ = false;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && !broken_) {
      if (in_string_ != 0) {
        i = scan_string(line, i);
        continue;
      }
      if (in_block_comment_) {
        const std::size_t end = line.find("*/", i);
        if (end == std::string_view::npos) return std::string_view::npos;
        in_block_comment_ = false;
        i = end + 2;
        continue;
      }
      if (!frames_.empty() && frames_.back() < 0) {
        i = scan_template(line, i);
        continue;
      }
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r') {
        ++i;
        continue;
      }
      if (c == '/') {
        if (i + 1 < n && line[i + 1] == '/') return i;
        if (i + 1 < n && line[i + 1] == '*') {
          in_block_comment_ = true;
          i += 2;
          continue;
        }
        // In "a / b" the word before the slash has cleared regex_allowed_, so it divides; in "x =
        // /b/" the "=" has set it, so a regular expression starts. Taking one for the other would
        // make quotes or "//" further on be misread.
        if (regex_allowed_) {
          i = scan_regex(line, i);
          continue;
        }
        // A division is followed by an operand, so a slash after it can start a regular
        // expression.
        regex_allowed_ = true;
        ++i;
        continue;
      }
      if (c == '\'' || c == '"') {
        in_string_ = static_cast<char>(c);
        ++i;
        continue;
      }
      if (c == '`') {
        frames_.push_back(-1);
        ++i;
        continue;
      }
      if (is_ident_byte(c)) {
        std::size_t end = i;
        // A number's "." and exponent sign stay in the number.
        const bool number = c >= '0' && c <= '9';
        while (end < n && (is_ident_byte(static_cast<unsigned char>(line[end])) || (number && line[end] == '.'))) {
          ++end;
        }
        regex_allowed_ = !number && keyword_before_expression(line.substr(i, end - i));
        i = end;
        continue;
      }
      if (c == '{') {
        if (!frames_.empty()) ++frames_.back();
      } else if (c == '}') {
        // In `${ {a: 1} }` the inner "{" raises the depth from 0 to 1 and the first "}" lowers it
        // to 0; the second one finds 0 and ends the expression. Braces outside templates are not
        // counted.
        if (!frames_.empty() && frames_.back() == 0) {
          // The end of a `${ … }`: back in the template's text.
          frames_.back() = -1;
          ++i;
          continue;
        }
        if (!frames_.empty()) --frames_.back();
      }
      regex_allowed_ = !(c == ')' || c == ']' || c == '}');
      ++i;
    }
    return std::string_view::npos;
  }

  // A line ended: a string not continued by a backslash, or a regular
  // expression, cannot go on to the next line.
  void end_line(bool continued_string) {
    if (in_string_ != 0 && !continued_string) broken_ = true;
  }

  bool continues_string() const { return continued_; }

 private:
  std::size_t scan_string(std::string_view line, std::size_t i) {
    continued_ = false;
    while (i < line.size()) {
      const char c = line[i];
      if (c == '\\') {
        // A backslash as the last character continues the string on the next line, so in_string_
        // stays set and end_line is told not to break.
        if (i + 1 == line.size()) {
          continued_ = true;
          return line.size();
        }
        i += 2;
        continue;
      }
      ++i;
      if (c == in_string_) {
        in_string_ = 0;
        regex_allowed_ = false;
        return i;
      }
    }
    return i;
  }

  std::size_t scan_template(std::string_view line, std::size_t i) {
    while (i < line.size()) {
      const char c = line[i];
      if (c == '\\') {
        i += 2;
        continue;
      }
      if (c == '`') {
        // Popping uncovers the frame of an enclosing expression, if there is one. For `a${`b`}`
        // the frames go -1; 0; 0, -1; 0; -1; and then none.
        frames_.pop_back();
        regex_allowed_ = false;
        return i + 1;
      }
      if (c == '$' && i + 1 < line.size() && line[i + 1] == '{') {
        frames_.back() = 0;
        regex_allowed_ = true;
        return i + 2;
      }
      ++i;
    }
    // An escape at the end of the line can carry i one past it, hence the clamp.
    return std::min(i, line.size());
  }

  std::size_t scan_regex(std::string_view line, std::size_t i) {
    bool in_class = false;
    ++i;
    while (i < line.size()) {
      const char c = line[i];
      if (c == '\\') {
        i += 2;
        continue;
      }
      ++i;
      if (in_class) {
        // A "/" inside a class does not end the expression, so /[/]/ is read whole.
        if (c == ']') in_class = false;
      } else if (c == '[') {
        in_class = true;
      } else if (c == '/') {
        while (i < line.size() && is_ident_byte(static_cast<unsigned char>(line[i]))) ++i;  // flags
        regex_allowed_ = false;
        return i;
      }
    }
    broken_ = true;  // a regular expression never spans lines
    return line.size();
  }

  // One entry per open template literal: -1 while in its text, else the
  // depth of braces inside its current `${ … }`.
  std::vector<int> frames_;
  // The opening quote, or 0 outside strings; the other kind of quote does not close the string.
  char in_string_ = 0;
  bool continued_ = false;
  bool in_block_comment_ = false;
  // Starts true because an expression may begin at the very start of the text.
  bool regex_allowed_ = true;
  bool broken_ = false;
};

}  // namespace

std::string minify_bundle(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Scanner scanner;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);

    const Scanner::Mode at_start = scanner.mode();
    if (at_start == Scanner::Mode::Broken) {
      out += line;
      out += '\n';
      continue;
    }
    const std::size_t comment = scanner.scan_line(line);
    const bool continued = scanner.continues_string();
    scanner.end_line(continued);
    const Scanner::Mode at_end = scanner.mode();

    std::string_view kept = line;
    if (comment != std::string_view::npos) kept = unicode::trim_white_space_end(kept.substr(0, comment));
    // A line "  x = `a  " loses the blanks before x but keeps those after a, which belong to the
    // template's value.
    if (at_start == Scanner::Mode::Code) kept = unicode::trim_white_space_start(kept);
    if (at_end == Scanner::Mode::Code) kept = unicode::trim_white_space_end(kept);
    // A blank line that starts inside a template is part of its value and has to stay.
    if (at_start == Scanner::Mode::Code && kept.empty()) continue;
    out += kept;
    out += '\n';
  }
  return out;
}

}  // namespace norva::bundle
