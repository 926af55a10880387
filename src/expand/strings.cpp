// Step 6: `$name` values, from the project's dictionary first and the
// built-in one second.

#include "expand/expand.h"
#include "expand/tables.h"
#include "expand/walk.h"

namespace norva {
namespace {

// A configured value that is already a quoted literal is written as it is;
// anything else is enclosed in double quotes with nothing escaped, so a
// value that breaks the literal is reported by the parser.
void write_configured(expand_walk::Output& out, std::size_t from, std::size_t to, const std::string& value) {
  const bool quoted = value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
                      value.back() == value.front();
  if (quoted) {
    out.replace(from, to, value);
  } else {
    out.replace(from, from, "\"");
    out.replace(from, to, value);
    out.replace(to, to, "\"");
  }
}

struct StringPass {
  const ExpandMap& dictionary;

  std::size_t code(std::string_view text, std::size_t pos, std::size_t length, expand_walk::Output& out) {
    if (text[pos] == '$' && pos + 1 < text.size() && expand_walk::is_name_char(text[pos + 1])) {
      const std::size_t end = expand_walk::name_end(text, pos + 1);
      const std::string_view name = text.substr(pos + 1, end - pos - 1);
      if (!dictionary.empty()) {
        const auto found = dictionary.find(std::string(name));
        if (found != dictionary.end()) {
          write_configured(out, pos, end, found->second);
          return end;
        }
      }
      if (const auto value = builtin_dictionary_value(name)) {
        out.replace(pos, end, *value);
        return end;
      }
      // Unknown: the `$` alone; the name follows as ordinary code.
    }
    return pos + length;
  }
  void not_code() {}
};

}  // namespace

std::optional<std::string_view> builtin_dictionary_value(std::string_view name) {
  return expand_tables::find(expand_tables::kDictionary, name);
}

std::string expand_strings(std::string_view text, const ExpandMap& dictionary) {
  StringPass pass{dictionary};
  return expand_walk::walk(text, text.size(), pass);
}

}  // namespace norva
