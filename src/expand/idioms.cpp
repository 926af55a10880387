// Step 1: `%name` replaced by the project's idiom text, verbatim. The byte
// before `%` is not examined, so `a %b` fires too.

#include "expand/expand.h"
#include "expand/walk.h"

namespace norva {
namespace {

struct IdiomPass {
  const ExpandMap& idioms;

  std::size_t code(std::string_view text, std::size_t pos, std::size_t length, expand_walk::Output& out) {
    if (text[pos] == '%' && pos + 1 < text.size() && expand_walk::is_name_char(text[pos + 1])) {
      const std::size_t end = expand_walk::name_end(text, pos + 1);
      const auto found = idioms.find(std::string(text.substr(pos + 1, end - pos - 1)));
      if (found != idioms.end()) out.replace(pos, end, found->second);
      return end;
    }
    return pos + length;
  }
  void not_code() {}
};

}  // namespace

std::string expand_idioms(std::string_view text, const ExpandMap& idioms) {
  if (idioms.empty()) return std::string(text);
  IdiomPass pass{idioms};
  return expand_walk::walk(text, text.size() + text.size() / 4, pass);
}

}  // namespace norva
