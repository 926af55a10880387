/*
 * Works on path text alone, without touching the file system, so links and ".." are not resolved.
 * Comparison, prefix tests and relative() build on the normalised list from components().
 * parent(), file_name() and with_extension() instead cut the tail with trim_end() and keep the
 * spelling of what stands before it. file_stem() and extension() start from file_name() and give
 * nothing when it does.
 */
#include "base/path.h"

#include "base/utf8.h"

namespace norva::path {
namespace {

// `p` without trailing separators and trailing "/." pieces, which name the
// same thing; the root stays "/".
std::string_view trim_end(std::string_view p) {
  // One cut can expose another, hence the loop: "a/./" becomes "a/.", then "a". The size check
  // keeps a lone "/" from being cut to nothing.
  for (;;) {
    if (p.size() > 1 && p.back() == '/') {
      p.remove_suffix(1);
    } else if (p.size() > 2 && p.substr(p.size() - 2) == "/.") {
      p.remove_suffix(2);
    } else {
      return p;
    }
  }
}

bool all_slashes(std::string_view p) { return !p.empty() && p.find_first_not_of('/') == std::string_view::npos; }

}  // namespace

std::vector<std::string> components(std::string_view p) {
  std::vector<std::string> out;
  if (!p.empty() && p.front() == '/') out.emplace_back("/");
  std::size_t start = 0;
  bool first = true;
  while (start <= p.size()) {
    std::size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    std::string_view piece = p.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    // A leading "." survives, so "./a" and "a" compare as different, while "a/./b" equals "a/b".
    // After a root it is dropped, as `out` already holds "/".
    if (piece == "." && !(first && out.empty())) continue;
    out.emplace_back(piece);
    first = false;
  }
  return out;
}

std::optional<std::string> parent(std::string_view p) {
  if (p.empty()) return std::nullopt;
  std::string_view q = trim_end(p);
  if (all_slashes(q)) return std::nullopt;
  const std::size_t slash = q.rfind('/');
  if (slash == std::string_view::npos) return std::string();
  // The separator before the last component may be repeated: "a//b" leaves "a/", which is trimmed
  // to "a".
  std::string_view prefix = trim_end(q.substr(0, slash));
  if (prefix.empty() || all_slashes(prefix)) return std::string("/");
  return std::string(prefix);
}

std::optional<std::string> file_name(std::string_view p) {
  std::string_view q = trim_end(p);
  if (q.empty() || all_slashes(q)) return std::nullopt;
  const std::size_t slash = q.rfind('/');
  std::string_view last = slash == std::string_view::npos ? q : q.substr(slash + 1);
  if (last == "." || last == "..") return std::nullopt;
  return std::string(last);
}

std::optional<std::string> file_stem(std::string_view p) {
  auto name = file_name(p);
  if (!name) return std::nullopt;
  const std::size_t dot = name->rfind('.');
  if (dot == std::string::npos || dot == 0) return name;
  return name->substr(0, dot);
}

std::optional<std::string> extension(std::string_view p) {
  auto name = file_name(p);
  if (!name) return std::nullopt;
  const std::size_t dot = name->rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  return name->substr(dot + 1);
}

std::string with_extension(std::string_view p, std::string_view ext) {
  auto name = file_name(p);
  if (!name) return std::string(p);
  std::string_view q = trim_end(p);
  // `q` ends in exactly the name file_name() returned, since both come from trim_end(), so cutting
  // that length leaves the directory part with its separator: "x/a.b/" with "c" gives "x/" + "a" +
  // ".c".
  std::string out(q.substr(0, q.size() - name->size()));
  auto stem = file_stem(p);
  out += *stem;
  if (!ext.empty()) {
    out += '.';
    out += ext;
  }
  return out;
}

std::string join(std::string_view base, std::string_view rest) {
  // With an empty `base`, adding a separator would turn "a" into the absolute "/a".
  if (is_absolute(rest) || base.empty()) return std::string(rest);
  std::string out(base);
  if (out.back() != '/') out += '/';
  out += rest;
  return out;
}

bool is_absolute(std::string_view p) { return !p.empty() && p.front() == '/'; }

std::string directory_of(std::string_view p) {
  std::optional<std::string> up = parent(p);
  if (up && !up->empty()) return std::move(*up);
  return std::string(".");
}

std::string relative(std::string_view from, std::string_view to) {
  const std::vector<std::string> base = components(from);
  const std::vector<std::string> target = components(to);
  std::size_t common = 0;
  while (common < base.size() && common < target.size() && base[common] == target[common]) ++common;
  std::string out;
  // One "../" climbs out of each directory of `from` that `to` does not share: for "/p/dist" and
  // "/p/app.nv" the common part is "/" and "p", which leaves "../" and "app.nv".
  for (std::size_t i = common; i < base.size(); ++i) out += "../";
  for (std::size_t i = common; i < target.size(); ++i) {
    out += target[i];
    if (i + 1 < target.size()) out += '/';
  }
  return out.empty() ? std::string(".") : out;
}

bool same_components(std::string_view a, std::string_view b) { return components(a) == components(b); }

// Whole components are compared, so "ab/c" does not start with "a".
bool starts_with(std::string_view p, std::string_view prefix) {
  const auto whole = components(p);
  const auto head = components(prefix);
  if (head.size() > whole.size()) return false;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (whole[i] != head[i]) return false;
  }
  return true;
}

std::string display(std::string_view p) {
  // A path is shown inside messages on a terminal: an ESC in a file name
  // must not drive the terminal, and a line feed or tab must not forge or
  // shift a line of the message around it.
  std::string out;
  for (char c : escape_controls(p)) {
    if (c == '\n') out += "\\u{a}";
    else if (c == '\t') out += "\\u{9}";
    else out += c;
  }
  return out;
}

}  // namespace norva::path
