#include "output/sidecar.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/json_string.h"

namespace norva::out {
namespace {

// The passes whose certificates `compile --emit-cert` writes.
constexpr std::string_view kCertificatePasses[] = {"subscript-routing", "wasm-admission"};

// One top-level member's value: a decoded string, or the raw text of any
// other value (numbers, literals, nested objects and arrays).
struct Member {
  bool is_string = false;
  std::string text;
};

// Reads the members of a top-level JSON object without recursion, so no
// nesting depth in a hostile file can exhaust the stack. Nested values are
// skipped by counting brackets outside strings; their inner well-formedness
// does not matter for the proof. Nullopt when the text is not one object or
// names a member twice (an ambiguous file proves nothing).
class TopLevelReader {
 public:
  explicit TopLevelReader(std::string_view text) : text_(text) {}

  std::optional<std::map<std::string, Member>> read() {
    std::map<std::string, Member> members;
    skip_space();
    if (!eat('{')) return std::nullopt;
    skip_space();
    if (!eat('}')) {
      while (true) {
        skip_space();
        std::string key;
        if (!string_value(key)) return std::nullopt;
        skip_space();
        if (!eat(':')) return std::nullopt;
        skip_space();
        Member value;
        if (!member_value(value)) return std::nullopt;
        if (!members.emplace(std::move(key), std::move(value)).second) return std::nullopt;
        skip_space();
        if (eat('}')) break;
        if (!eat(',')) return std::nullopt;
      }
    }
    skip_space();
    if (pos_ != text_.size()) return std::nullopt;
    return members;
  }

 private:
  void skip_space() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r')) {
      ++pos_;
    }
  }
  bool eat(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // A JSON string at the cursor, decoded into `out`.
  bool string_value(std::string& out) {
    std::optional<std::string> read = json::read_string(text_, pos_);
    if (!read) return false;
    out = std::move(*read);
    return true;
  }
  // Skips a string at the cursor without keeping it.
  bool skip_string() {
    std::string ignored;
    return string_value(ignored);
  }
  bool member_value(Member& value) {
    if (pos_ >= text_.size()) return false;
    const std::size_t start = pos_;
    const char c = text_[pos_];
    if (c == '"') {
      value.is_string = true;
      return string_value(value.text);
    }
    if (c == '{' || c == '[') {
      std::string open;  // the brackets still open, innermost last
      while (pos_ < text_.size()) {
        const char d = text_[pos_];
        if (d == '"') {
          if (!skip_string()) return false;
          continue;
        }
        ++pos_;
        if (d == '{' || d == '[') {
          open += d;
        } else if (d == '}' || d == ']') {
          if (open.empty() || open.back() != (d == '}' ? '{' : '[')) return false;
          open.pop_back();
          if (open.empty()) break;
        }
      }
      if (!open.empty()) return false;
    } else {
      while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '}' && text_[pos_] != ' ' &&
             text_[pos_] != '\t' && text_[pos_] != '\n' && text_[pos_] != '\r') {
        ++pos_;
      }
      if (pos_ == start) return false;
    }
    value.text = std::string(text_.substr(start, pos_ - start));
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string_view last_component(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool is_generated_sidecar(std::string_view bytes, std::string_view primary_name) {
  const std::optional<std::map<std::string, Member>> members = TopLevelReader(bytes).read();
  if (!members) return false;
  const auto string_member = [&](const char* name) -> const std::string* {
    const auto it = members->find(name);
    return it != members->end() && it->second.is_string ? &it->second.text : nullptr;
  };
  if (const std::string* pass = string_member("pass")) {
    for (std::string_view known : kCertificatePasses) {
      if (*pass == known) return true;
    }
    return false;
  }
  const auto version = members->find("version");
  const std::string* file = string_member("file");
  return version != members->end() && !version->second.is_string && version->second.text == "3" &&
         string_member("mappings") != nullptr && file != nullptr && !primary_name.empty() &&
         last_component(*file) == primary_name;
}

}  // namespace norva::out
