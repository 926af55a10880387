// Step 4: keyword shorthands (`st=` -> `style=`) right after a `(` or `,`,
// in calls and parameter lists alike.

#include "expand/expand.h"
#include "expand/tables.h"
#include "expand/walk.h"

namespace norva {
namespace {

struct KwargPass {
  // Set by a code `(` or `,`; blanks and line breaks keep it; anything else
  // clears it.
  bool argument_start = false;

  std::size_t code(std::string_view text, std::size_t pos, std::size_t length, expand_walk::Output& out) {
    const char c = text[pos];
    if (c == '(' || c == ',') {
      argument_start = true;
      return pos + 1;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return pos + 1;
    if (argument_start && expand_walk::is_name_start(c)) {
      argument_start = false;
      const std::size_t end = expand_walk::name_end(text, pos);
      // `name=` directly, and not `name==`; `=` as the last byte counts.
      // The `=` itself is kept and continues the walk, clearing nothing
      // that is not already clear.
      if (end < text.size() && text[end] == '=' && (end + 1 == text.size() || text[end + 1] != '=')) {
        if (const auto full = kwarg_shorthand(text.substr(pos, end - pos))) out.replace(pos, end, *full);
      }
      return end;
    }
    argument_start = false;
    return pos + length;
  }
  void not_code() { argument_start = false; }
};

}  // namespace

std::optional<std::string_view> kwarg_shorthand(std::string_view name) {
  return expand_tables::find(expand_tables::kKwargs, name);
}

std::string expand_kwargs(std::string_view text) {
  KwargPass pass;
  return expand_walk::walk(text, text.size(), pass);
}

}  // namespace norva
