/*
 * Marks names that would clash in JavaScript by comparing them, case included, with a fixed list:
 * "delete" becomes "delete$", while "Delete" stays as it is.
 */
#include "cli/js_names.h"

#include <array>

namespace norva {
namespace {

// Keep the count equal to the words listed: a larger one leaves empty entries, and an empty name
// would then match.
constexpr std::array<std::string_view, 42> kReserved = {
    "do",       "in",        "of",        "let",       "var",       "new",        "NaN",
    "this",     "void",      "case",      "enum",      "null",      "true",       "eval",
    "const",    "catch",     "throw",     "false",     "await",     "yield",      "super",
    "typeof",   "delete",    "switch",    "export",    "static",    "public",     "import",
    "default",  "extends",   "package",   "private",   "finally",   "function",   "debugger",
    "Infinity", "undefined", "arguments", "interface", "protected", "instanceof", "implements",
};

}  // namespace

bool is_js_reserved(std::string_view name) {
  for (std::string_view r : kReserved) {
    if (r == name) return true;
  }
  return false;
}

std::string escape_js_reserved(std::string_view name) {
  std::string out(name);
  if (is_js_reserved(name)) out.push_back('$');
  return out;
}

}  // namespace norva
