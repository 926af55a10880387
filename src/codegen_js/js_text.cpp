// JavaScript text: string escapes, reserved names, number texts.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "base/float_text.h"
#include "base/int128_text.h"
#include "codegen_js/lowering.h"
#include "runtime/package_layout.h"

namespace norva::js {

namespace {

// Reserved words and restricted globals that cannot name a binding (or would
// shadow a global the generated code relies on).
constexpr std::array<std::string_view, 42> kReserved = {
    "do",       "in",        "of",        "let",        "var",        "new",      "NaN",
    "this",     "void",      "case",      "enum",       "null",       "true",     "eval",
    "const",    "catch",     "throw",     "false",      "await",      "yield",    "super",
    "typeof",   "delete",    "switch",    "export",     "static",     "public",   "import",
    "default",  "extends",   "package",   "private",    "finally",    "function", "debugger",
    "Infinity", "undefined", "arguments", "interface",  "protected",  "instanceof", "implements",
};

// Host globals that the run-time helpers (inlined into the program's own
// module by `run`) and the generated code reach by name. A program's own
// binding of one of them is escaped like a reserved word, so that neither
// is shadowed; a name the program does not bind still reaches the host's.
// The run-time's own names (below) are treated the same way: a program's
// `OverflowError = 5` or `class TimeoutError(Exception)` is its own binding,
// written with "$", while the helpers and an `except OverflowError` of a
// program that binds no such name reach the run-time's class.
constexpr std::array<std::string_view, 41> kHostGlobals = {
    "Array", "ArrayBuffer", "BigInt", "Boolean", "DataView", "Date", "Error", "EvalError",
    "Float64Array", "Function", "Int32Array", "Intl", "JSON", "Map", "Math", "Number", "Object",
    "Promise", "Proxy", "RangeError", "Reflect", "RegExp", "Set", "String", "Symbol", "TextDecoder",
    "TextEncoder", "Uint32Array", "Uint8Array", "WeakMap", "WeakSet", "console", "escape", "fetch",
    "globalThis", "isFinite", "isNaN", "parseFloat", "parseInt", "process", "queueMicrotask",
};

constexpr char kHex[] = "0123456789abcdef";

// For each first byte, the lengths (below 32) of the list's words that
// start with it. Every emitted name is tested against both lists, and
// almost none shares both its first letter and its length with a word.
template <std::size_t N>
constexpr std::array<std::uint32_t, 256> first_byte_lengths(const std::array<std::string_view, N>& words) {
  std::array<std::uint32_t, 256> table{};
  for (std::string_view w : words) table[static_cast<unsigned char>(w[0])] |= std::uint32_t{1} << w.size();
  return table;
}

template <std::size_t N>
bool in_word_list(const std::array<std::string_view, N>& words, const std::array<std::uint32_t, 256>& lengths,
                  std::string_view name) {
  if (name.empty() || name.size() >= 32) return false;
  if ((lengths[static_cast<unsigned char>(name[0])] & (std::uint32_t{1} << name.size())) == 0) return false;
  for (std::string_view w : words) {
    if (w == name) return true;
  }
  return false;
}

constexpr auto kReservedLengths = first_byte_lengths(kReserved);
constexpr auto kHostGlobalLengths = first_byte_lengths(kHostGlobals);

// For each first byte, the lengths of the run-time's names that start with
// it (31 stands for 31 and longer): most program names are passed over
// without the search.
constexpr std::array<std::uint32_t, 256> helper_name_lengths() {
  std::array<std::uint32_t, 256> table{};
  for (std::string_view w : RUNTIME_HELPER_NAMES) {
    table[static_cast<unsigned char>(w[0])] |= std::uint32_t{1} << std::min<std::size_t>(w.size(), 31);
  }
  return table;
}

constexpr auto kHelperNameLengths = helper_name_lengths();

constexpr std::uint32_t name_hash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// A filter of 16,384 bits, one set per run-time name by its hash: a
// program's name that passes the first test (a `p...` of a helper's
// length) is nearly always turned away here, before the search.
constexpr std::array<std::uint64_t, 256> helper_name_filter() {
  std::array<std::uint64_t, 256> bits{};
  for (std::string_view w : RUNTIME_HELPER_NAMES) {
    const std::uint32_t h = name_hash(w) & 16383u;
    bits[h >> 6] |= std::uint64_t{1} << (h & 63u);
  }
  return bits;
}

constexpr auto kHelperNameFilter = helper_name_filter();

// A name the inline run-time may declare in the program's own module, or
// the package exports to it (`pyPrint`, `TypeError_`, `OverflowError`).
bool is_runtime_helper_name(std::string_view name) {
  if (name.empty()) return false;
  const std::size_t bit = std::min<std::size_t>(name.size(), 31);
  if ((kHelperNameLengths[static_cast<unsigned char>(name[0])] & (std::uint32_t{1} << bit)) == 0) return false;
  const std::uint32_t h = name_hash(name) & 16383u;
  if ((kHelperNameFilter[h >> 6] & (std::uint64_t{1} << (h & 63u))) == 0) return false;
  return std::binary_search(RUNTIME_HELPER_NAMES.begin(), RUNTIME_HELPER_NAMES.end(), name);
}

}  // namespace

bool is_js_reserved(std::string_view name) {
  return in_word_list(kReserved, kReservedLengths, name) || is_host_global(name);
}

bool is_host_global(std::string_view name) {
  return in_word_list(kHostGlobals, kHostGlobalLengths, name) || is_runtime_helper_name(name);
}

std::string escape_js_reserved(std::string_view name) {
  std::string out(name);
  if (is_js_reserved(name)) out.push_back('$');
  return out;
}

std::string_view escape_js_reserved(std::string_view name, std::string& storage) {
  if (!is_js_reserved(name)) return name;
  storage.assign(name);
  storage.push_back('$');
  return storage;
}

bool append_common_js_escape(std::string& out, std::string_view text, std::size_t& i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  switch (c) {
    case '\t': out += "\\t"; return true;
    case '\n': out += "\\n"; return true;
    case '\r': out += "\\r"; return true;
    case '\\': out += "\\\\"; return true;
    default: break;
  }
  if (c < 0x20 || c == 0x7F) {
    out += "\\x";
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
    return true;
  }
  // U+2028 and U+2029 (E2 80 A8 / E2 80 A9) end a line in older engines.
  if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
      (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
    out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
    i += 2;
    return true;
  }
  return false;
}

std::string escape_js_string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      out += "\\\"";
    } else if (!append_common_js_escape(out, text, i)) {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string js_string_literal(std::string_view text) {
  std::string out = "\"";
  out += escape_js_string(text);
  out.push_back('"');
  return out;
}

std::string i128_to_decimal(__int128 value) { return int128_text(value); }

std::string js_float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return float_display(value);
}

std::string_view aug_assign_operator(AugOp op) {
  switch (op) {
    case AugOp::Add: return "+=";
    case AugOp::Sub: return "-=";
    case AugOp::Mul: return "*=";
    case AugOp::Div: return "/=";
    case AugOp::FloorDiv: return "/* //= */";
    case AugOp::Mod: return "%=";
    case AugOp::Pow: return "**=";
    case AugOp::MatMul: return "/* @= */";
    case AugOp::BitAnd: return "&=";
    case AugOp::BitOr: return "|=";
    case AugOp::BitXor: return "^=";
    case AugOp::ShiftLeft: return "<<=";
    case AugOp::ShiftRight: return ">>=";
  }
  return "";
}

}  // namespace norva::js
