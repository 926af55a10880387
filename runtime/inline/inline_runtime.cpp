#include "runtime/inline_runtime.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/unicode.h"
#include "method_tables.h"
#include "runtime/package_files.h"

namespace norva {

namespace {

using namespace std::string_view_literals;

// ---------------------------------------------------------------------------
// Text helpers

bool is_ident_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Calls `f` with every identifier of the JavaScript `text` that stands as
// code: comments, string and template text, regular expression literals and
// property names after "." are passed over (a template's substitutions are
// code). A helper named only in a comment or a message is no reason to cut
// it into a program. Where a "/" could start either a division or a regular
// expression, it is read as a division unless the byte before it can only
// be followed by an operand, so an ambiguity scans too much, never too
// little. With `kLookups`, `f` gets instead the names the run-time's code
// could look a builtin type's method up by: the strings that are one
// identifier (a method's name handed to a lookup), except a function's
// `__name__`, and the property names read from a type object
// (`__pyTypeStr.maketrans`).
template <bool kLookups = false, typename F>
void for_each_code_identifier(std::string_view text, F&& f) {
  constexpr std::string_view kBeforeRegex = "(,=:[!&|?{};";
  std::vector<char> braces;  // '{' for a block or object, '`' for a template's substitution
  char last = '\0';          // the last byte that is not blank ('x' after an operand)
  std::string_view ident;    // the identifier just read, while only "." follows it
  std::string_view assigned;  // the identifier before the last "="
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char ch = text[i];
    const char next = i + 1 < n ? text[i + 1] : '\0';
    if (ch == '/' && next == '/') {
      i = text.find('\n', i);
      if (i == std::string_view::npos) return;
      continue;
    }
    if (ch == '/' && next == '*') {
      const std::size_t close = text.find("*/", i + 2);
      if (close == std::string_view::npos) return;
      i = close + 2;
      continue;
    }
    if (ch == '/' && (last == '\0' || kBeforeRegex.find(last) != std::string_view::npos)) {
      bool in_class = false;
      for (++i; i < n && (text[i] != '/' || in_class); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '[') in_class = true;
        else if (text[i] == ']') in_class = false;
      }
      ++i;
      while (i < n && is_ident_byte(static_cast<unsigned char>(text[i]))) ++i;  // flags
      last = 'x';
      continue;
    }
    const bool closes_substitution = ch == '}' && !braces.empty() && braces.back() == '`';
    if (ch == '"' || ch == '\'' || ch == '`' || closes_substitution) {
      if (closes_substitution) braces.pop_back();
      const char quote = closes_substitution ? '`' : ch;
      const std::size_t content = i + 1;
      bool one_word = !closes_substitution;
      for (++i; i < n && text[i] != quote; ++i) {
        if (!is_ident_byte(static_cast<unsigned char>(text[i]))) one_word = false;
        if (text[i] == '\\') ++i;
        else if (quote == '`' && text[i] == '$' && i + 1 < n && text[i + 1] == '{') break;
      }
      if (kLookups && one_word && i < n && text[i] == quote && i > content && (last != '=' || assigned != "__name__"sv)) {
        f(text.substr(content, i - content));
      }
      ident = {};
      if (quote == '`' && i < n && text[i] == '$') {
        braces.push_back('`');
        i += 2;
      } else {
        ++i;
      }
      last = 'x';
      continue;
    }
    if (ch == '{') braces.push_back('{');
    if (ch == '}' && !braces.empty()) braces.pop_back();
    // A spread or rest (`...table`) reads the name after it: no member.
    if (ch == '.' && next == '.' && i + 2 < n && text[i + 2] == '.') {
      last = ',';
      i += 3;
      continue;
    }
    if (is_ident_byte(static_cast<unsigned char>(ch))) {
      std::size_t end = i;
      while (end < n && is_ident_byte(static_cast<unsigned char>(text[end]))) ++end;
      if (!kLookups && last != '.') f(text.substr(i, end - i));
      if (kLookups && last == '.' && starts_with(ident, "__pyType"sv)) f(text.substr(i, end - i));
      ident = text.substr(i, end - i);
      last = 'x';
      i = end;
      continue;
    }
    if (ch == '=' && next != '=' && next != '>' && last != '=' && last != '!' && last != '<' && last != '>') {
      assigned = ident;
    }
    if (ch != ' ' && ch != '\n' && ch != '\t' && ch != '\r') {
      last = ch;
      if (ch != '.') ident = {};
    }
    ++i;
  }
}

// The declared name when `line` starts a top-level declaration, else empty.
std::string_view declaration_name(std::string_view line) {
  if (starts_with(line, "import "sv) || starts_with(line, "export {"sv)) return {};
  if (starts_with(line, "export "sv)) line.remove_prefix(7);
  if (starts_with(line, "async "sv)) line.remove_prefix(6);
  for (std::string_view keyword : {"function*"sv, "function"sv, "class"sv, "const"sv, "let"sv}) {
    if (starts_with(line, keyword)) return scan_js_identifier(unicode::trim_white_space_start(line.substr(keyword.size())));
  }
  return {};
}

// ---------------------------------------------------------------------------
// The package index: the top-level declarations of the four helper modules,
// in package order, each name at its first declaration.

struct PackageDeclaration {
  std::string_view name;
  std::string_view comment;  // the comment lines right above it
  std::string_view text;     // from its first line to the next declaration, ending in one newline
};

// Appends the declaration as a program holds it: its comment, then its code.
void append_declaration(std::string& out, const PackageDeclaration& d) {
  out += d.comment;
  out += d.text;
}

struct PackageIndex {
  std::vector<PackageDeclaration> declarations;
  std::unordered_map<std::string_view, std::size_t> position;
  // Texts that are not one piece of a module's text (a line the cut leaves
  // out stands inside them); a deque keeps them where views point.
  std::deque<std::string> owned;
  // The method-table entries of each declaration that registers a builtin
  // type's methods, by position.
  std::unordered_map<std::size_t, std::vector<inline_tables::MethodEntry>> tables;

  const std::size_t* find(std::string_view name) const {
    const auto it = position.find(name);
    return it == position.end() ? nullptr : &it->second;
  }
};

constexpr std::array<std::string_view, 4> HELPER_MODULE_PATHS = {"src/runtime.js", "src/operators.js", "src/types.js",
                                                                 "src/classes.js"};

// `text` without its trailing white space. The blanks between declarations
// are ASCII; a text ending in any other byte is left to the Unicode rule,
// which decodes the whole text.
std::string_view trim_end(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\f' || text.back() == '\v')) {
    text.remove_suffix(1);
  }
  if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0x80) return unicode::trim_white_space_end(text);
  return text;
}

// Lines the cut leaves out of every declaration.
bool is_left_out(std::string_view line) {
  return starts_with(line, "export {"sv) || starts_with(line, "//# sourceMappingURL="sv);
}

// A declaration's text from `piece`, the module's text from its first line to
// the next declaration: without the lines the cut leaves out, its trailing
// blanks and "export ", ending in one newline. A view into the module's
// text where it is one piece of it (`whole`: no line left out, no carriage
// return; nearly always), else a copy in `owned`.
std::string_view declaration_text(std::string_view piece, bool whole, std::deque<std::string>& owned) {
  if (whole) {
    std::string_view body = trim_end(piece);
    if (body.size() < piece.size() && piece[body.size()] == '\n') {
      body = piece.substr(0, body.size() + 1);
      if (starts_with(body, "export "sv)) body.remove_prefix(7);
      return body;
    }
  }
  std::string body;
  for (std::size_t at = 0; at < piece.size();) {
    const std::size_t end = std::min(piece.find('\n', at), piece.size());
    std::string_view line = piece.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (is_left_out(line)) continue;
    if (!body.empty()) body += '\n';
    body += line;
  }
  body.resize(trim_end(body).size());
  body += '\n';
  if (starts_with(body, "export "sv)) body.erase(0, 7);
  return owned.emplace_back(std::move(body));
}

// `lines` (whole lines, each ending in "\n") without carriage returns: a
// view of them when they hold none, else a copy kept in `owned`.
std::string_view without_returns(std::string_view lines, std::deque<std::string>& owned) {
  if (lines.find('\r') == std::string_view::npos) return lines;
  std::string copy(lines);
  copy.erase(std::remove(copy.begin(), copy.end(), '\r'), copy.end());
  return owned.emplace_back(std::move(copy));
}

}  // namespace

std::vector<CutDeclaration> cut_declarations(std::string_view text, std::deque<std::string>& owned) {
  const bool has_returns = text.find('\r') != std::string_view::npos;
  // Where each declaration's comment and first line start, by byte offset,
  // and whether a line the cut leaves out follows it before the next one.
  struct Start {
    std::size_t from;
    std::size_t at;
    std::string_view name;
    bool whole;
  };
  std::vector<Start> starts;
  constexpr std::size_t kNone = std::string_view::npos;
  // The first comment line since the last line of code: the comment lines
  // (and the blank lines among them) between two declarations describe the
  // second one.
  std::size_t comment_from = kNone;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const char first = text[at];
    bool comment = first == '\n' || first == '\r';
    // Only these letters and "/" begin a declaration line, a comment line
    // or one left out.
    if (first == 'f' || first == 'c' || first == 'l' || first == 'e' || first == 'a' || first == '/') {
      std::string_view line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (is_left_out(line)) {
        if (!starts.empty()) starts.back().whole = false;
      } else if (const std::string_view name = declaration_name(line); !name.empty()) {
        starts.push_back({comment_from == kNone ? at : comment_from, at, name, !has_returns});
      } else if (starts_with(line, "//"sv)) {
        comment = true;
        if (comment_from == kNone) comment_from = at;
      }
    }
    if (!comment) comment_from = kNone;
    at = end + 1;
  }
  std::vector<CutDeclaration> out;
  out.reserve(starts.size());
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const Start& start = starts[k];
    const std::size_t to = k + 1 < starts.size() ? starts[k + 1].from : text.size();
    out.push_back({start.name, without_returns(text.substr(start.from, start.at - start.from), owned),
                   declaration_text(text.substr(start.at, to - start.at), start.whole, owned)});
  }
  return out;
}

namespace {

PackageIndex build_package_index() {
  PackageIndex index;
  index.declarations.reserve(2000);
  for (std::string_view path : HELPER_MODULE_PATHS) {
    for (const CutDeclaration& d : cut_declarations(runtime_package_text(path), index.owned)) {
      index.declarations.push_back({d.name, d.comment, d.code});
    }
  }
  // Each name at its first declaration.
  for (std::size_t i = 0; i < index.declarations.size(); ++i) {
    index.position.emplace(index.declarations[i].name, i);
    if (std::vector<inline_tables::MethodEntry> entries = inline_tables::method_table_entries(index.declarations[i].text);
        !entries.empty()) {
      index.tables.emplace(i, std::move(entries));
    }
  }
  return index;
}

// The package texts are fixed at build time: one index serves every module
// a process inlines.
const PackageIndex& package_index() {
  static const PackageIndex index = build_package_index();
  return index;
}

// ---------------------------------------------------------------------------
// Declared names: the test of `text_declares` for every name at once, in one
// pass over a text that does not change while the set is used.

bool declares_after(std::string_view keyword, std::string_view rest) {
  if (keyword == "function "sv) return starts_with(rest, "("sv) || starts_with(rest, " ("sv);
  if (keyword == "function* "sv) return starts_with(rest, "("sv);
  if (keyword == "class "sv) return starts_with(rest, " "sv) || starts_with(rest, "{"sv);
  return starts_with(rest, " "sv) || starts_with(rest, "="sv);  // "const "
}

// Every name N for which `text` holds one of the forms of `text_declares`
// ("function N(", "class N {", "const N =", ...).
std::unordered_set<std::string_view> declared_names(std::string_view text) {
  std::unordered_set<std::string_view> out;
  for (std::string_view keyword : {"function "sv, "function* "sv, "class "sv, "const "sv}) {
    for (std::size_t at = text.find(keyword); at != std::string_view::npos; at = text.find(keyword, at + 1)) {
      const std::string_view rest = text.substr(at + keyword.size());
      const std::string_view name = scan_js_identifier(rest);
      if (!name.empty() && declares_after(keyword, rest.substr(name.size()))) out.insert(name);
    }
  }
  return out;
}

// Every name N for which `text` holds "\nlet N ".
std::unordered_set<std::string_view> let_names(std::string_view text) {
  std::unordered_set<std::string_view> out;
  for (std::size_t at = text.find("\nlet "sv); at != std::string_view::npos; at = text.find("\nlet "sv, at + 1)) {
    const std::string_view rest = text.substr(at + 5);
    const std::string_view name = scan_js_identifier(rest);
    if (!name.empty() && starts_with(rest.substr(name.size()), " "sv)) out.insert(name);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Dependency rows and snippet triggers.

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> INPLACE_BASE_HELPERS = {{
    {"pyIAdd", "pyAdd"},
    {"pyIDiv", "pyDiv"},
    {"pyIFloorDiv", "pyFloorDiv"},
    {"pyIMod", "pyMod"},
    {"pyIPow", "pyPow"},
    {"pyIShiftLeft", "pyShiftLeft"},
    {"pyIShiftRight", "pyShiftRight"},
    {"pyISub", "pySub"},
    {"pyIMul", "pyMul"},
    {"pyIBitOr", "pyBitOr"},
    {"pyIBitAnd", "pyBitAnd"},
    {"pyIBitXor", "pyBitXor"},
}};

constexpr std::array<std::string_view, 12> PYF_TRIGGERS = {"pyAdd", "pySub",  "pyMul",    "pyDiv",   "pyFloorDiv", "pyMod",
                                                           "pyPow", "pyDivmod", "pySum", "pyFloat", "pyRound",    "pyComplex"};
constexpr std::size_t ARITH_CORE_TRIGGER_COUNT = 9;  // the first nine of PYF_TRIGGERS

bool holds_any(const HelperSet& s, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return s.find(n) != s.end(); });
}

template <std::size_t N>
bool holds_any(const HelperSet& s, const std::array<std::string_view, N>& names, std::size_t count = N) {
  return std::any_of(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count),
                     [&](std::string_view n) { return s.find(n) != s.end(); });
}

void add(HelperSet& s, std::string_view name) { s.emplace(name); }

// The walk over the helpers' code finds what a used helper needs; these
// rows name the helpers that come with a used one so that the snippets
// holding them count as triggered, which puts the hot helpers first.
// One pass, top to bottom: a name a row adds is only tested by later rows
// (the pyLt/__seqLt pair closes in one pass because row 22 adds back only
// what row 21 already required).
void add_dependencies(HelperSet& s) {
  if (holds_any(s, {"pyAnd", "pyOr", "pyAny", "pyAll"})) add(s, "pyBool");
  for (const auto& [in_place, base] : INPLACE_BASE_HELPERS) {
    if (s.find(in_place) != s.end()) add(s, base);
  }
  if (holds_any(s, {"pyPrint"})) add(s, "pyStr");
  if (holds_any(s, {"pyGetItem"})) add(s, "pySlice");
  if (holds_any(s, {"pyStr"})) add(s, "pyRepr");
  if (holds_any(s, {"pyRepr"})) add(s, "pyFormatFloat");
  if (holds_any(s, {"pyComplex"})) add(s, "pyFormatFloat");
  if (holds_any(s, {"pyFormatDynamic"})) add(s, "pyFormatSpec");
  // pyDivmod calls the snippet's pyMod, which reaches pyStrMod.
  if (holds_any(s, {"pyMod", "pyDivmod"})) add(s, "pyStrMod");
  if (holds_any(s, {"pyTupleOf"})) add(s, "pyTuple");
  if (holds_any(s, {"pyListOf"})) add(s, "pySeq");
  if (holds_any(s, {"pyRound"})) {
    add(s, "ValueError");
    add(s, "OverflowError");
  }
  if (holds_any(s, {"pyFormatSpec", "pyFixed"})) add(s, "__fixedHalfEven");
  if (holds_any(s, {"pyFormatSpec"})) add(s, "pyFormatFloat");
  if (holds_any(s, {"pyDivmod"})) add(s, "pyTuple");
  if (holds_any(s, PYF_TRIGGERS)) add(s, "__pyF");
  if (holds_any(s, {"pyBitOr"})) add(s, "pyDictMerge");
  if (holds_any(s, {"pyDictMerge", "pyDict", "pyCopy"})) add(s, "PyDict");
  if (holds_any(s, {"pyDictItems", "pyDictPopitem", "pyZip", "__pyZipOwned"})) add(s, "pyTuple");
  if (holds_any(s, {"pyMap", "pySeq"})) add(s, "pyForIter");
  if (holds_any(s, {"pyLt", "pyLe", "pyGt", "pyGe"})) add(s, "__seqLt");
  if (holds_any(s, {"__seqLt"})) add(s, "pyLt");
  if (holds_any(s, {"pyContains", "__seqLt"})) add(s, "pyEq");
  if (holds_any(s, {"pyMin", "pyMax", "pySorted"})) add(s, "pyForIter");
  if (holds_any(s, {"pySetItem", "pyDictSetdefault", "pyUpdate", "pyDictMerge", "__pyCallKw", "__pyKwArgs"})) {
    add(s, "__pyDictWrite");
  }
  if (holds_any(s, {"__pyDictWrite", "pyGetItem", "pyDelItem", "pyPop", "pyDictGet", "pyDictSetdefault", "pyContains"})) {
    add(s, "__pyPropKey");
  }
}

// The snippets the used names trigger, by number, in the order they are
// written.
std::vector<std::size_t> triggered_snippets(const HelperSet& s) {
  std::vector<std::size_t> out;
  struct Trigger {
    std::size_t snippet;
    std::initializer_list<std::string_view> names;
  };
  static const Trigger before_arith[] = {
      {1, {"__pyPropKey"}},   {2, {"__pyDictWrite"}},   {3, {"pyRange", "__pyRangeIter", "__pyRangeBounds"}},
      {4, {"pyEnumerate"}},   {5, {"pyZip", "__pyZipOwned"}},           {6, {"pyMap"}},
      {7, {"pyReversed"}},    {8, {"pyLen"}},           {9, {"PyDict"}},
      {10, {"pyDictKeys"}},   {11, {"pyForIter"}},      {12, {"pySeq"}},
      {13, {"pyDictValues"}}, {14, {"pyDictPopitem"}},  {15, {"pyDictMerge"}},
      {16, {"pyTuple"}},      {17, {"pyComplex"}},
  };
  for (const Trigger& t : before_arith) {
    if (holds_any(s, t.names)) out.push_back(t.snippet);
  }
  if (holds_any(s, PYF_TRIGGERS, ARITH_CORE_TRIGGER_COUNT)) out.push_back(18);
  static const Trigger after_arith[] = {
      {19, {"pyGetItem"}}, {20, {"pyIter"}}, {21, {"pyNext"}}, {22, {"pyOrd"}}, {23, {"pyDivmod"}}, {24, {"pySum"}},
  };
  for (const Trigger& t : after_arith) {
    if (holds_any(s, t.names)) out.push_back(t.snippet);
  }
  // The bitwise core (25) carries what 26 and 27 stand on.
  if (holds_any(s, {"pyBitOr", "pyBitAnd", "pyBitXor", "pyBitNot"})) {
    out.push_back(25);
    if (holds_any(s, {"pyBitOr", "pyBitAnd", "pyBitXor"})) out.push_back(26);
    if (holds_any(s, {"pyBitNot"})) out.push_back(27);
  }
  static const Trigger last[] = {
      {28, {"__fixedHalfEven"}},
      {29, {"pyTupleOf"}},
      {30, {"pyFixed"}},
      {31, {"__pyClass", "__pySuper", "PyObject", "__pyIsInstance", "__pyClassAttr", "__pyClassCall", "__pyTypeNew"}},
      // The power stands apart from the arithmetic core: its complex answers
      // bring the complex type, which a program without ** does without.
      {33, {"pyPow"}},
  };
  for (const Trigger& t : last) {
    if (holds_any(s, t.names)) out.push_back(t.snippet);
  }
  return out;
}

// Adds to `s` every identifier of `text` that names a package declaration
// which `text` does not declare itself (a snippet's `let` counts as a
// declaration here, which the extraction's own test does not see).
void add_package_names_mentioned(const PackageIndex& index, std::string_view text, HelperSet& s) {
  const auto declared = declared_names(text);
  const auto let_declared = let_names(text);
  for_each_code_identifier(text, [&](std::string_view token) {
    if (index.find(token) != nullptr && s.find(token) == s.end() && !declared.contains(token) &&
        !let_declared.contains(token)) {
      s.emplace(token);
    }
  });
}

}  // namespace

// ---------------------------------------------------------------------------

std::string_view scan_js_identifier(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && is_ident_byte(static_cast<unsigned char>(text[n]))) ++n;
  return text.substr(0, n);
}

bool text_declares(std::string_view text, std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> FORMS[] = {
      {"function ", "("}, {"function ", " ("}, {"function* ", "("}, {"class ", " "}, {"class ", "{"},
      {"class ", " {"},   {"const ", " "},     {"const ", "="},      {"const ", " ="},
  };
  std::string needle;
  for (const auto& [before, after] : FORMS) {
    needle.assign(before);
    needle += name;
    needle += after;
    if (text.find(needle) != std::string_view::npos) return true;
  }
  return false;
}

const std::array<std::string, INLINE_SNIPPET_COUNT>& inline_snippets() {
  static const std::array<std::string, INLINE_SNIPPET_COUNT> snippets = [] {
    std::array<std::string, INLINE_SNIPPET_COUNT> out;
    const PackageIndex* index = nullptr;
    for (std::size_t i = 0; i < INLINE_SNIPPET_COUNT; ++i) {
      const InlineSnippetSource& source = INLINE_SNIPPET_SOURCES[i];
      if (!source.cut_from_package) {
        out[i] = source.text;
        continue;
      }
      if (!index) index = &package_index();
      std::string_view names = source.text;
      while (!names.empty()) {
        const std::size_t end = std::min(names.find('\n'), names.size());
        const std::string_view name = names.substr(0, end);
        names.remove_prefix(std::min(end + 1, names.size()));
        if (name.empty() || name.front() == '#') continue;
        // A name the package does not declare leaves the snippet without it,
        // which the snippet tests report.
        const std::size_t* at = index->find(name);
        if (at == nullptr) continue;
        if (!out[i].empty()) out[i] += '\n';
        append_declaration(out[i], index->declarations[*at]);
      }
    }
    return out;
  }();
  return snippets;
}

bool is_emittable_runtime_symbol(std::string_view name) {
  return std::any_of(EMITTABLE_RUNTIME_SYMBOLS.begin(), EMITTABLE_RUNTIME_SYMBOLS.end(),
                     [&](const RuntimeSymbol& s) { return s.name == name; });
}

namespace {

// What the inlined run-time holds: the package declarations reached, by
// package position, and of each declaration registering method tables that
// are cut, which entries stay (a declaration not listed keeps all).
struct Reach {
  std::vector<bool> reached;
  std::unordered_map<std::size_t, std::vector<bool>> kept_entries;
};

// The methods whose names, written in a program, let it read any name of a
// builtin value: a template given at run time to `format` may read
// `{0.isalpha}`. (A template the compiler sees calls the helper by its own
// name, and one that may read names brings the operator tables.)
constexpr std::array<std::string_view, 2> READS_NAMES_FROM_DATA = {"format", "format_map"};

// The package declarations that `roots` reach: each root the package
// declares and `declared` does not, and every declaration named in the code
// of one reached, except names of `declared`.
// With `program` (the words of the program's own text), a builtin type's
// method table keeps only the entries whose names the program's text holds
// as a word or the reached run-time's code looks up (see
// for_each_code_identifier's `kLookups`): a builtin value's method is found
// only by a name written somewhere, unless a name given at run time is
// looked up (getattr, hasattr, dir, a template read at run time), and then
// every table stays whole.
Reach reached_declarations(const PackageIndex& index, const HelperSet& roots,
                           const std::unordered_set<std::string_view>& declared,
                           const std::unordered_set<std::string_view>* program = nullptr) {
  using Slot = std::pair<std::size_t, std::size_t>;  // (declaration, entry)
  std::vector<std::string_view> stack;
  for (const std::string& name : roots) {
    if (const std::size_t* at = index.find(name); at != nullptr && !declared.contains(name)) {
      stack.push_back(index.declarations[*at].name);
    }
  }
  Reach out;
  out.reached.assign(index.declarations.size(), false);
  std::unordered_set<std::string_view> words;
  if (program != nullptr) words = *program;
  std::unordered_map<std::string_view, std::vector<Slot>> waiting;  // entries no word names yet
  std::vector<Slot> named;                                           // entries to keep, not walked yet
  const auto follow = [&](std::string_view code, std::string_view self) {
    for_each_code_identifier(code, [&](std::string_view token) {
      const std::size_t* at = token == self ? nullptr : index.find(token);
      if (at != nullptr && !out.reached[*at] && !declared.contains(token)) {
        stack.push_back(index.declarations[*at].name);
      }
    });
    if (program == nullptr) return;
    for_each_code_identifier<true>(code, [&](std::string_view word) {
      if (!words.insert(word).second) return;
      if (const auto it = waiting.find(word); it != waiting.end()) {
        named.insert(named.end(), it->second.begin(), it->second.end());
        waiting.erase(it);
      }
    });
  };
  while (!stack.empty() || !named.empty()) {
    if (!named.empty()) {
      const auto [pos, k] = named.back();
      named.pop_back();
      std::vector<bool>& kept = out.kept_entries[pos];
      if (kept[k]) continue;
      kept[k] = true;
      const inline_tables::MethodEntry& entry = index.tables.at(pos)[k];
      const std::string_view text = index.declarations[pos].text;
      follow(text.substr(entry.begin, entry.end - entry.begin), index.declarations[pos].name);
      continue;
    }
    const std::string_view name = stack.back();
    stack.pop_back();
    const std::size_t* pos = index.find(name);
    if (pos == nullptr || out.reached[*pos]) continue;
    out.reached[*pos] = true;
    const std::string_view text = index.declarations[*pos].text;
    const auto tables = program == nullptr ? index.tables.end() : index.tables.find(*pos);
    if (tables == index.tables.end()) {
      follow(text, name);
      continue;
    }
    const std::vector<inline_tables::MethodEntry>& entries = tables->second;
    out.kept_entries[*pos].assign(entries.size(), false);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      if (words.contains(entries[k].key)) named.emplace_back(*pos, k);
      else waiting[entries[k].key].emplace_back(*pos, k);
    }
    // The code around the entries.
    std::size_t from = 0;
    for (const inline_tables::MethodEntry& entry : entries) {
      follow(text.substr(from, entry.begin - from), name);
      from = entry.end;
    }
    follow(text.substr(from), name);
  }
  if (program == nullptr) return out;
  const std::size_t* operators = index.find("__PY_BUILTIN_OPERATORS"sv);
  const bool whole = (operators != nullptr && out.reached[*operators]) ||
                     std::any_of(READS_NAMES_FROM_DATA.begin(), READS_NAMES_FROM_DATA.end(),
                                 [&](std::string_view word) { return program->contains(word); });
  return whole ? reached_declarations(index, roots, declared) : out;
}

// Appends the declaration at `pos` as the inlined run-time holds it: its
// method tables cut to the entries kept.
void append_reached(std::string& out, const PackageIndex& index, const Reach& reach, std::size_t pos) {
  const PackageDeclaration& d = index.declarations[pos];
  const auto kept = reach.kept_entries.find(pos);
  if (kept == reach.kept_entries.end()) {
    append_declaration(out, d);
    return;
  }
  out += d.comment;
  out += inline_tables::pruned_text(d.text, index.tables.at(pos), kept->second);
}

// Writes under the extraction banner, in package order, each reached
// declaration not written yet; nothing (no banner either) when none is left.
void write_extracted(const PackageIndex& index, const Reach& reach, std::vector<bool>& written, std::string& text) {
  bool banner = false;
  for (std::size_t i = 0; i < reach.reached.size(); ++i) {
    if (!reach.reached[i] || written[i]) continue;
    if (!banner) {
      text += EXTRACTED_RUNTIME_BANNER;
      text += '\n';
      banner = true;
    }
    append_reached(text, index, reach, i);
    text += '\n';
    written[i] = true;
  }
}

// The declaration names a cut snippet lists, in its order.
std::vector<std::string_view> snippet_declaration_names(const InlineSnippetSource& source) {
  std::vector<std::string_view> out;
  std::string_view names = source.text;
  while (!names.empty()) {
    const std::size_t end = std::min(names.find('\n'), names.size());
    const std::string_view name = names.substr(0, end);
    names.remove_prefix(std::min(end + 1, names.size()));
    if (!name.empty() && name.front() != '#') out.push_back(name);
  }
  return out;
}

}  // namespace

void extract_runtime_fallback(const HelperSet& names, std::string& text) {
  const PackageIndex& index = package_index();
  // `text` only grows after the walk, so what it declares is read once.
  const Reach reach = reached_declarations(index, names, declared_names(text));
  std::vector<bool> written(reach.reached.size(), false);
  write_extracted(index, reach, written, text);
}

namespace {
std::string_view helper_declared_name(std::string_view exported);

// What the inline run-time for `used` is made of: the snippets it writes,
// their hand-written text, the package declarations it reaches, and the
// bindings of helpers exported under another name.
struct InlinePlan {
  std::vector<std::size_t> snippets;
  std::string hand_written;
  Reach reach;
  std::string aliases;
};

InlinePlan plan_inline_runtime(const HelperSet& used, const std::vector<std::string_view>* program = nullptr) {
  const PackageIndex& index = package_index();
  InlinePlan plan;
  HelperSet roots = used;
  // A helper the package exports under another name (`TypeError`, declared
  // TypeError_) is written under its declared name and bound to the
  // exported one after the run-time, as the program's import would bind it.
  for (const std::string& name : used) {
    const std::string_view declared = helper_declared_name(name);
    if (declared == name) continue;
    roots.emplace(declared);
    plan.aliases += "const " + name + " = " + std::string(declared) + ";\n";
  }
  add_dependencies(roots);
  plan.snippets = triggered_snippets(roots);
  // A hand-written snippet is written whole, and the package names its code
  // mentions are needed with it.
  for (std::size_t number : plan.snippets) {
    if (!INLINE_SNIPPET_SOURCES[number - 1].cut_from_package) plan.hand_written += inline_snippets()[number - 1];
  }
  add_package_names_mentioned(index, plan.hand_written, roots);
  if (program == nullptr) {
    plan.reach = reached_declarations(index, roots, declared_names(plan.hand_written));
    return plan;
  }
  // Every word of the program and of the hand-written helpers, which are
  // written whole.
  std::unordered_set<std::string_view> words;
  const auto add_words = [&](std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
      if (!is_ident_byte(static_cast<unsigned char>(text[i]))) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < text.size() && is_ident_byte(static_cast<unsigned char>(text[end]))) ++end;
      words.insert(text.substr(i, end - i));
      i = end;
    }
  };
  for (std::string_view text : *program) add_words(text);
  add_words(plan.hand_written);
  plan.reach = reached_declarations(index, roots, declared_names(plan.hand_written), &words);
  return plan;
}

}  // namespace

HelperSet inline_runtime_declarations(const HelperSet& used) {
  const PackageIndex& index = package_index();
  const InlinePlan plan = plan_inline_runtime(used);
  HelperSet out;
  for (std::size_t k = 0; k < plan.reach.reached.size(); ++k) {
    if (plan.reach.reached[k]) out.emplace(index.declarations[k].name);
  }
  for (std::string_view name : declared_names(plan.hand_written)) out.emplace(name);
  return out;
}

std::string inline_runtime(const HelperSet& used, const std::vector<std::string_view>* program) {
  const PackageIndex& index = package_index();
  const InlinePlan plan = plan_inline_runtime(used, program);
  const std::vector<std::size_t>& snippets = plan.snippets;
  const std::vector<bool>& reached = plan.reach.reached;
  std::vector<bool> written(reached.size(), false);
  std::string out;
  out += INLINE_RUNTIME_BANNER;
  out += '\n';
  // The triggered snippets put the hot helpers first, in their own order;
  // of a cut snippet, only the declarations the program reaches are written.
  for (std::size_t number : snippets) {
    const InlineSnippetSource& source = INLINE_SNIPPET_SOURCES[number - 1];
    if (!source.cut_from_package) {
      out += inline_snippets()[number - 1];
      continue;
    }
    for (std::string_view name : snippet_declaration_names(source)) {
      const std::size_t* at = index.find(name);
      if (at == nullptr || !reached[*at] || written[*at]) continue;
      append_reached(out, index, plan.reach, *at);
      out += '\n';
      written[*at] = true;
    }
  }
  write_extracted(index, plan.reach, written, out);
  out += INLINE_RUNTIME_END;
  out += '\n';
  out += plan.aliases;
  return out;
}

// ---------------------------------------------------------------------------
// Standard-library modules written into the program.

namespace {

constexpr std::string_view STDLIB_BINDING_PREFIX = "__pyStdlib_";

bool is_helper_module_specifier(std::string_view specifier) {
  return specifier == "../runtime.js"sv || specifier == "../operators.js"sv || specifier == "../types.js"sv ||
         specifier == "../classes.js"sv;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The names of a brace list "{ a, b as c, }": (exported or imported name,
// local name) pairs. Nothing when an entry is not of these two forms.
std::optional<std::vector<std::pair<std::string, std::string>>> parse_brace_list(std::string_view list) {
  list = trim(list);
  if (!starts_with(list, "{"sv) || list.back() != '}') return std::nullopt;
  list = list.substr(1, list.size() - 2);
  std::vector<std::pair<std::string, std::string>> out;
  while (!list.empty()) {
    const std::size_t comma = std::min(list.find(','), list.size());
    const std::string_view entry = trim(list.substr(0, comma));
    list.remove_prefix(std::min(comma + 1, list.size()));
    if (entry.empty()) continue;
    const std::string_view first = scan_js_identifier(entry);
    if (first.empty()) return std::nullopt;
    const std::string_view rest = trim(entry.substr(first.size()));
    if (rest.empty()) {
      out.emplace_back(first, first);
      continue;
    }
    if (!starts_with(rest, "as "sv)) return std::nullopt;
    const std::string_view second = trim(rest.substr(3));
    if (second.empty() || scan_js_identifier(second) != second) return std::nullopt;
    out.emplace_back(first, second);
  }
  return out;
}

// The helper modules' exports under a name other than their declaration's
// (`export { TypeError_ as TypeError }`): exported name -> declared name.
const std::unordered_map<std::string, std::string>& helper_export_aliases() {
  static const std::unordered_map<std::string, std::string> aliases = [] {
    std::unordered_map<std::string, std::string> out;
    for (std::string_view path : HELPER_MODULE_PATHS) {
      const std::string_view text = runtime_package_text(path);
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!starts_with(line, "export {"sv) || line.find(" from "sv) != std::string_view::npos) continue;
        const std::size_t close = line.find('}');
        if (close == std::string_view::npos) continue;
        if (const auto names = parse_brace_list(line.substr(7, close - 6))) {
          for (const auto& [declared, exported] : *names) {
            if (declared != exported) out.emplace(exported, declared);
          }
        }
      }
    }
    return out;
  }();
  return aliases;
}

std::string_view helper_declared_name(std::string_view exported) {
  const auto& aliases = helper_export_aliases();
  const auto it = aliases.find(std::string(exported));
  return it == aliases.end() ? exported : std::string_view(it->second);
}

// One module's import statement: `import { ... } from "spec";`, possibly
// over several lines.
struct ImportStatement {
  std::vector<std::pair<std::string, std::string>> names;  // (imported, local)
  std::string specifier;
};

std::optional<ImportStatement> parse_import(std::string_view statement) {
  statement = trim(statement);
  if (!starts_with(statement, "import "sv) || !statement.ends_with("\";"sv)) return std::nullopt;
  const std::size_t from = statement.rfind(" from \""sv);
  if (from == std::string_view::npos) return std::nullopt;
  const auto names = parse_brace_list(statement.substr(7, from - 7));
  if (!names) return std::nullopt;
  const std::string_view specifier = statement.substr(from + 7, statement.size() - from - 9);
  if (specifier.find('"') != std::string_view::npos) return std::nullopt;
  return ImportStatement{*names, std::string(specifier)};
}

// The namespace-like value of a module: its exports by name, in the order
// a module namespace lists them, on an object without prototype that
// cannot be changed.
std::string namespace_value(std::vector<std::pair<std::string, std::string>> exports) {
  std::sort(exports.begin(), exports.end());
  std::string fields;
  for (const auto& [exported, local] : exports) {
    if (!fields.empty()) fields += ", ";
    fields += exported == local ? exported : exported + ": " + local;
  }
  return "Object.freeze(Object.defineProperty(Object.assign(Object.create(null), { " + fields +
         " }), Symbol.toStringTag, { value: \"Module\" }))";
}

// ---------------------------------------------------------------------------
// A module cut to the exports a program imports by name.

// One top-level piece of a module body: a declaration or a statement, from
// its first line (comments before it included) to the next piece.
struct BodyPiece {
  std::string_view text;
  std::string_view declared;  // the declared name; empty for a statement
};

// A line at column 0 that starts a piece: not blank, not a comment, not
// the closing of a bracket opened above.
bool starts_piece(std::string_view line) {
  if (line.empty()) return false;
  const char c = line.front();
  return c != ' ' && c != '\t' && c != '}' && c != ')' && c != ']' && !starts_with(line, "//"sv);
}

std::vector<BodyPiece> split_body(std::string_view body) {
  std::vector<BodyPiece> pieces;
  std::size_t piece_start = 0;
  std::string_view declared;
  bool open = false;
  std::size_t comments_from = std::string_view::npos;  // comment lines waiting for the next piece
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t end = std::min(body.find('\n', at), body.size());
    const std::string_view line = body.substr(at, end - at);
    if (starts_piece(line)) {
      const std::size_t from = comments_from == std::string_view::npos ? at : comments_from;
      if (open) pieces.push_back({body.substr(piece_start, from - piece_start), declared});
      piece_start = open ? from : 0;
      declared = declaration_name(line);
      open = true;
      comments_from = std::string_view::npos;
    } else if (starts_with(line, "//"sv)) {
      if (comments_from == std::string_view::npos) comments_from = at;
    } else if (!line.empty()) {
      comments_from = std::string_view::npos;
    }
    at = end + 1;
  }
  if (open) pieces.push_back({body.substr(piece_start), declared});
  return pieces;
}

// Whether leaving the declaration out can change nothing the module does:
// a function, a class without static parts, or a constant or variable
// whose initialiser calls, constructs and assigns nothing.
bool droppable(const BodyPiece& piece) {
  std::string code;
  for_each_code_identifier(piece.text, [&](std::string_view token) {
    code += token;
    code += ' ';
  });
  std::string_view text = piece.text;
  // Past the leading comments and blank lines.
  while (starts_with(text, "//"sv) || starts_with(text, "\n"sv)) {
    text.remove_prefix(std::min(text.find('\n'), text.size() - 1) + 1);
  }
  if (starts_with(text, "function"sv) || starts_with(text, "async function"sv)) return true;
  if (starts_with(text, "class "sv)) return (" " + code).find(" static "sv) == std::string::npos;
  if (!starts_with(text, "const "sv) && !starts_with(text, "let "sv)) return false;
  if ((" " + code).find(" new "sv) != std::string::npos) return false;
  // Outside strings and comments: no call, no template, no update, no
  // second assignment.
  std::size_t assignments = 0;
  bool in_string = false;
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == quote) in_string = false;
      continue;
    }
    if (c == '"' || c == '\'') {
      in_string = true;
      quote = c;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = std::min(text.find('\n', i), text.size());
      continue;
    }
    if (c == '(' || c == '`' || c == '/') return false;
    if ((c == '+' || c == '-') && i + 1 < text.size() && text[i + 1] == c) return false;
    if (c == '=') {
      const char before = i > 0 ? text[i - 1] : ' ';
      const char after = i + 1 < text.size() ? text[i + 1] : ' ';
      if (after == '=' || after == '>' || before == '=' || before == '!' || before == '<' || before == '>') continue;
      ++assignments;
    }
  }
  return assignments <= 1;
}

// `body` cut to the pieces that the exports `wanted` (local names) and the
// module's statements reach; nothing when a piece cannot be told apart.
std::optional<std::string> cut_body(std::string_view body, const std::set<std::string, std::less<>>& wanted) {
  const std::vector<BodyPiece> pieces = split_body(body);
  std::unordered_map<std::string_view, std::size_t> where;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (!pieces[k].declared.empty() && !where.emplace(pieces[k].declared, k).second) return std::nullopt;
  }
  std::vector<bool> kept(pieces.size(), false);
  std::vector<std::size_t> stack;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (!droppable(pieces[k])) stack.push_back(k);
  }
  for (const std::string& name : wanted) {
    const auto it = where.find(name);
    if (it == where.end()) return std::nullopt;
    stack.push_back(it->second);
  }
  while (!stack.empty()) {
    const std::size_t k = stack.back();
    stack.pop_back();
    if (kept[k]) continue;
    kept[k] = true;
    for_each_code_identifier(pieces[k].text, [&](std::string_view token) {
      const auto it = where.find(token);
      if (it != where.end() && !kept[it->second]) stack.push_back(it->second);
    });
  }
  std::string out;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (kept[k]) out += pieces[k].text;
  }
  return out;
}

// The standard-library modules that the module `name` imports.
std::vector<std::string> stdlib_dependencies(std::string_view name) {
  std::vector<std::string> out;
  const std::string_view text = runtime_package_text("src/stdlib/" + std::string(name) + ".js");
  for (std::size_t at = text.find("from \"./"sv); at != std::string_view::npos; at = text.find("from \"./"sv, at + 1)) {
    const std::size_t start = at + 8;
    const std::size_t end = text.find(".js\"", start);
    if (end == std::string_view::npos) break;
    out.emplace_back(text.substr(start, end - start));
  }
  return out;
}

class StdlibWriter {
 public:
  // `wanted`: the exports the program imports by name, when it imports
  // nothing else of `name` (the module is then cut to what they reach).
  bool write(const std::string& name, const std::set<std::string, std::less<>>* wanted = nullptr) {
    if (done_.contains(name)) return true;
    if (!visiting_.insert(name).second) return false;  // a cycle
    const std::string_view text = runtime_package_text("src/stdlib/" + name + ".js");
    if (text.empty()) return false;
    // Anything that loads or looks up modules while it runs stays in the
    // package, where its specifiers mean what they say.
    if (text.find("import("sv) != std::string_view::npos || text.find("import.meta"sv) != std::string_view::npos) {
      return false;
    }
    std::string bindings;
    std::string body;
    std::vector<std::pair<std::string, std::string>> exports;
    std::vector<ImportStatement> imports;
    std::string statement;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      const std::string_view line = text.substr(at, end - at);
      at = end + 1;
      if (!statement.empty() || starts_with(line, "import "sv)) {
        statement += line;
        statement += '\n';
        if (!trim(line).ends_with("\";"sv)) continue;
        std::optional<ImportStatement> imported = parse_import(statement);
        statement.clear();
        if (!imported) return false;
        imports.push_back(std::move(*imported));
        continue;
      }
      if (starts_with(line, "//# sourceMappingURL="sv)) continue;
      if (starts_with(line, "export {"sv)) {
        const std::size_t close = line.find('}');
        if (close == std::string_view::npos || trim(line.substr(close + 1)) != ";"sv) return false;
        const auto names = parse_brace_list(line.substr(7, close - 6));
        if (!names) return false;
        for (const auto& [local, exported] : *names) exports.emplace_back(exported, local);
        body += "\n";
        continue;
      }
      if (starts_with(line, "export "sv)) {
        const std::string_view declaration = line.substr(7);
        const std::string_view declared = declaration_name(declaration);
        if (declared.empty() || starts_with(declaration, "let "sv)) return false;
        exports.emplace_back(declared, declared);
        body += declaration;
        body += '\n';
        continue;
      }
      if (starts_with(trim(line), "export "sv) || starts_with(trim(line), "import "sv)) return false;
      body += line;
      body += '\n';
    }
    if (!statement.empty()) return false;
    // A binding a later statement could change would be read once here,
    // where the module's importers see every change.
    for (const auto& [exported, local] : exports) {
      if (body.find("\nlet " + local + " ") != std::string::npos || starts_with(body, "let " + local + " ")) {
        return false;
      }
    }
    // Cut to what the imported names reach: the module's own declarations,
    // and of its imports only the names the kept code reads.
    bool cut = false;
    if (wanted != nullptr) {
      std::set<std::string, std::less<>> locals;
      std::vector<std::pair<std::string, std::string>> kept_exports;
      for (const auto& [exported, local] : exports) {
        if (!wanted->contains(exported)) continue;
        locals.insert(local);
        kept_exports.emplace_back(exported, local);
      }
      if (kept_exports.size() == wanted->size()) {
        if (std::optional<std::string> small = cut_body(body, locals)) {
          body = std::move(*small);
          exports = std::move(kept_exports);
          cut = true;
        }
      }
    }
    std::unordered_set<std::string_view> read;
    if (cut) for_each_code_identifier(body, [&](std::string_view token) { read.insert(token); });
    for (ImportStatement& imported : imports) {
      if (cut) {
        std::erase_if(imported.names, [&](const auto& entry) { return !read.contains(entry.second); });
        if (imported.names.empty()) continue;
      }
      if (!bind_import(imported, bindings)) return false;
    }
    out_.text += "const " + stdlib_namespace_binding(name) + " = (() => {\n" + bindings + body + "return " +
                 namespace_value(std::move(exports)) + ";\n})();\n";
    visiting_.erase(name);
    done_.insert(name);
    return true;
  }

  InlinedStdlib take() { return std::move(out_); }

 private:
  bool bind_import(const ImportStatement& imported, std::string& bindings) {
    if (is_helper_module_specifier(imported.specifier)) {
      const PackageIndex& index = package_index();
      for (const auto& [name, local] : imported.names) {
        const std::string_view declared = helper_declared_name(name);
        if (index.find(declared) == nullptr) return false;
        out_.helpers.emplace(declared);
        if (local != declared) bindings += "const " + local + " = " + std::string(declared) + ";\n";
      }
      return true;
    }
    constexpr std::string_view sibling = "./";
    if (!starts_with(imported.specifier, sibling) || !imported.specifier.ends_with(".js")) return false;
    const std::string dependency = imported.specifier.substr(2, imported.specifier.size() - 5);
    if (dependency.find('/') != std::string::npos || !write(dependency)) return false;
    std::string fields;
    for (const auto& [name, local] : imported.names) {
      if (!fields.empty()) fields += ", ";
      fields += name == local ? name : name + ": " + local;
    }
    bindings += "const { " + fields + " } = " + stdlib_namespace_binding(dependency) + ";\n";
    return true;
  }

  std::set<std::string, std::less<>> done_;
  std::set<std::string, std::less<>> visiting_;
  InlinedStdlib out_;
};

}  // namespace

std::string stdlib_namespace_binding(std::string_view name) {
  return std::string(STDLIB_BINDING_PREFIX) + std::string(name);
}

std::optional<InlinedStdlib> inline_stdlib_modules(const std::vector<std::string>& names,
                                                   const std::map<std::string, std::set<std::string, std::less<>>>& wanted) {
  // A module another one imports is written whole: the other reads its
  // names from it.
  std::set<std::string, std::less<>> whole;
  std::vector<std::string> stack(names.begin(), names.end());
  while (!stack.empty()) {
    const std::string name = std::move(stack.back());
    stack.pop_back();
    for (std::string& dependency : stdlib_dependencies(name)) {
      if (whole.insert(dependency).second) stack.push_back(std::move(dependency));
    }
  }
  StdlibWriter writer;
  for (const std::string& name : names) {
    const auto it = wanted.find(name);
    if (!writer.write(name, it == wanted.end() || whole.contains(name) ? nullptr : &it->second)) return std::nullopt;
  }
  return writer.take();
}

}  // namespace norva
