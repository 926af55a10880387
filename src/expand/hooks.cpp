// Step 5: hook shorthands (`us(` -> `use_state(`) for a bare call only: not
// after a name character (`fus(`, `1us(`) nor after a `.` (`obj.us(`,
// `obj. us(`), and only with the parenthesis right after the name.

#include "expand/expand.h"
#include "expand/tables.h"
#include "expand/walk.h"

namespace norva {
namespace {

struct HookPass {
  bool word = false;  // the last code character was a name character
  bool dot = false;   // a code `.`, possibly followed by spaces or tabs

  std::size_t code(std::string_view text, std::size_t pos, std::size_t length, expand_walk::Output& out) {
    const char c = text[pos];
    if (!word && !dot && expand_walk::is_name_start(c)) {
      const std::size_t end = expand_walk::name_end(text, pos);
      if (end < text.size() && text[end] == '(') {
        if (const auto full = hook_shorthand(text.substr(pos, end - pos))) out.replace(pos, end, *full);
      }
      word = true;
      dot = false;
      return end;
    }
    word = expand_walk::is_name_char(c);
    if (c == '.') {
      dot = true;
    } else if (c != ' ' && c != '\t') {
      dot = false;
    }
    return pos + length;
  }
  void not_code() { word = dot = false; }
};

}  // namespace

std::optional<std::string_view> hook_shorthand(std::string_view name) {
  return expand_tables::find(expand_tables::kHooks, name);
}

std::string expand_hooks(std::string_view text) {
  HookPass pass;
  return expand_walk::walk(text, text.size(), pass);
}

}  // namespace norva
