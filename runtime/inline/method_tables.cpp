#include "method_tables.h"

#include <algorithm>
#include <string>

#include "runtime/inline_runtime.h"

namespace norva::inline_tables {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Just past the string starting at `i`, or kNone where the reader would
// have to follow code (a template's substitution) or the string runs on.
std::size_t skip_string(std::string_view t, std::size_t i) {
  const char quote = t[i];
  for (++i; i < t.size(); ++i) {
    if (t[i] == '\\') {
      ++i;
    } else if (t[i] == quote) {
      return i + 1;
    } else if (quote == '`' ? t[i] == '$' && i + 1 < t.size() && t[i + 1] == '{' : t[i] == '\n') {
      return kNone;
    }
  }
  return kNone;
}

// Just past the comment starting at `i` (the line break of a line comment
// stays), `i` when none starts there, kNone for a "/" that is no comment: a
// division or a regular expression, which this reader does not tell apart.
std::size_t skip_comment(std::string_view t, std::size_t i) {
  if (t[i] != '/') return i;
  if (i + 1 < t.size() && t[i + 1] == '/') return std::min(t.find('\n', i), t.size());
  if (i + 1 < t.size() && t[i + 1] == '*') {
    const std::size_t close = t.find("*/", i + 2);
    return close == kNone ? kNone : close + 2;
  }
  return kNone;
}

// Past the string or comment starting at `i`, `i` itself where neither
// starts, kNone where the reader cannot go on (see the two above).
std::size_t skip_quoted_or_comment(std::string_view t, std::size_t i) {
  const char c = t[i];
  if (c == '"' || c == '\'' || c == '`') return skip_string(t, i);
  return skip_comment(t, i);
}

bool opens(char c) { return c == '(' || c == '[' || c == '{'; }
bool closes(char c) { return c == ')' || c == ']' || c == '}'; }

// The entry of `t` from `begin` to `end`; false when it is of no form read
// here. A blank or comment-only stretch and a spread are no entries.
bool read_entry(std::string_view t, std::size_t begin, std::size_t end, std::vector<MethodEntry>& out) {
  std::size_t i = begin;
  while (i < end) {
    if (is_blank(t[i])) {
      ++i;
      continue;
    }
    const std::size_t past = skip_comment(t, i);
    if (past == kNone) return false;
    if (past == i) break;
    i = past;
  }
  if (i >= end || t.substr(i, 3) == "...") return true;
  std::string_view key;
  if (t[i] == '"' || t[i] == '\'') {
    const std::size_t close = t.find(t[i], i + 1);
    if (close == kNone || close >= end) return false;
    key = t.substr(i + 1, close - i - 1);
    if (key.find('\\') != kNone) return false;
    i = close + 1;
  } else {
    key = scan_js_identifier(t.substr(i, end - i));
    i += key.size();
  }
  while (i < end && is_blank(t[i])) ++i;
  if (key.empty() || i >= end || (t[i] != ':' && t[i] != '(')) return false;
  out.push_back({key, begin, end});
  return true;
}

// The entries of the table whose call's arguments start at `i`; false when
// the call is not read to its table's end.
bool read_table(std::string_view t, std::size_t i, std::vector<MethodEntry>& out) {
  // Past the type and the receiver test: to the second comma outside brackets.
  int depth = 0;
  int commas = 0;
  while (i < t.size() && commas < 2) {
    const std::size_t past = skip_quoted_or_comment(t, i);
    if (past == kNone) return false;
    if (past != i) {
      i = past;
      continue;
    }
    const char c = t[i];
    if (opens(c)) ++depth;
    if (closes(c) && --depth < 0) return false;
    if (c == ',' && depth == 0) ++commas;
    ++i;
  }
  while (i < t.size() && is_blank(t[i])) ++i;
  if (i >= t.size() || t[i] != '{') return false;
  std::size_t entry_begin = ++i;
  depth = 0;
  while (i < t.size()) {
    const std::size_t past = skip_quoted_or_comment(t, i);
    if (past == kNone) return false;
    if (past != i) {
      i = past;
      continue;
    }
    const char c = t[i];
    if (opens(c)) ++depth;
    if (closes(c)) {
      if (depth == 0) return c == '}' && read_entry(t, entry_begin, i, out);
      --depth;
    }
    if (c == ',' && depth == 0) {
      if (!read_entry(t, entry_begin, i + 1, out)) return false;
      entry_begin = i + 1;
    }
    ++i;
  }
  return false;
}

}  // namespace

std::vector<MethodEntry> method_table_entries(std::string_view text) {
  constexpr std::string_view kCall = "__pyUnboundMethods(";
  std::vector<MethodEntry> out;
  for (std::size_t at = text.find(kCall); at != kNone; at = text.find(kCall, at + 1)) {
    if (at != 0 && text[at - 1] != '\n') continue;
    std::vector<MethodEntry> entries;
    if (read_table(text, at + kCall.size(), entries)) out.insert(out.end(), entries.begin(), entries.end());
  }
  return out;
}

std::string pruned_text(std::string_view text, const std::vector<MethodEntry>& entries, const std::vector<bool>& kept) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (kept[k]) continue;
    out += text.substr(from, entries[k].begin - from);
    from = entries[k].end;
  }
  out += text.substr(from);
  return out;
}

}  // namespace norva::inline_tables
