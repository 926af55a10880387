#pragma once
// Ident: a name interned for the life of the process.
//
// A syntax tree names the same few thousand identifiers hundreds of
// thousands of times. Holding each as a `std::string` costs 32 bytes per
// occurrence (and a heap block for names longer than 15 bytes); an Ident is
// one pointer to the single copy of its text, so it is 8 bytes, copies for
// free and compares equal exactly when its pointer does.
//
// It reads as the text it stands for: it converts to `const std::string&`
// and `std::string_view`, offers the read-only members of a string, compares
// with strings and formats like one. Texts are never freed: the table holds
// each distinct name once, which a module's names (or a watch session's)
// keep small.

#include <compare>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace norva {

class Ident {
 public:
  Ident() noexcept : name_(&empty_name()) {}
  // Implicit: a name may be given as any text.
  Ident(std::string_view text) : name_(intern(text)) {}          // NOLINT
  Ident(const std::string& text) : Ident(std::string_view(text)) {}  // NOLINT
  Ident(const char* text) : Ident(std::string_view(text)) {}     // NOLINT

  [[nodiscard]] const std::string& str() const noexcept { return name_->text; }
  operator const std::string&() const noexcept { return name_->text; }  // NOLINT: reads as its text
  operator std::string_view() const noexcept { return name_->text; }    // NOLINT: reads as its text

  [[nodiscard]] std::size_t size() const noexcept { return name_->text.size(); }
  [[nodiscard]] std::size_t length() const noexcept { return name_->text.size(); }
  [[nodiscard]] bool empty() const noexcept { return name_->text.empty(); }
  [[nodiscard]] const char* data() const noexcept { return name_->text.data(); }
  [[nodiscard]] const char* c_str() const noexcept { return name_->text.c_str(); }
  [[nodiscard]] std::string::const_iterator begin() const noexcept { return name_->text.begin(); }
  [[nodiscard]] std::string::const_iterator end() const noexcept { return name_->text.end(); }
  [[nodiscard]] char front() const noexcept { return name_->text.front(); }
  [[nodiscard]] char back() const noexcept { return name_->text.back(); }
  [[nodiscard]] char operator[](std::size_t i) const noexcept { return (name_->text)[i]; }
  [[nodiscard]] bool starts_with(std::string_view p) const noexcept { return name_->text.starts_with(p); }
  [[nodiscard]] bool starts_with(char c) const noexcept { return name_->text.starts_with(c); }
  [[nodiscard]] bool ends_with(std::string_view s) const noexcept { return name_->text.ends_with(s); }
  [[nodiscard]] bool ends_with(char c) const noexcept { return name_->text.ends_with(c); }
  [[nodiscard]] std::size_t find(std::string_view s, std::size_t pos = 0) const noexcept {
    return name_->text.find(s, pos);
  }
  [[nodiscard]] std::size_t find(char c, std::size_t pos = 0) const noexcept { return name_->text.find(c, pos); }
  [[nodiscard]] std::size_t rfind(char c, std::size_t pos = std::string::npos) const noexcept {
    return name_->text.rfind(c, pos);
  }
  [[nodiscard]] std::string substr(std::size_t pos, std::size_t n = std::string::npos) const {
    return name_->text.substr(pos, n);
  }

  friend bool operator==(Ident a, Ident b) noexcept { return a.name_ == b.name_; }
  friend bool operator==(Ident a, std::string_view b) noexcept { return a.name_->text == b; }
  friend bool operator==(Ident a, const std::string& b) noexcept { return a.name_->text == b; }
  friend bool operator==(Ident a, const char* b) noexcept { return a.name_->text == b; }
  // Ordered by text, as the strings they replace were.
  friend std::strong_ordering operator<=>(Ident a, Ident b) noexcept {
    return a.name_ == b.name_ ? std::strong_ordering::equal : a.name_->text <=> b.name_->text;
  }
  friend std::strong_ordering operator<=>(Ident a, std::string_view b) noexcept {
    return std::string_view(a.name_->text) <=> b;
  }
  friend std::strong_ordering operator<=>(Ident a, const std::string& b) noexcept { return a.name_->text <=> b; }
  friend std::strong_ordering operator<=>(Ident a, const char* b) noexcept {
    return std::string_view(a.name_->text) <=> std::string_view(b);
  }

  friend std::string operator+(Ident a, std::string_view b) { return concat(a.name_->text, b); }
  friend std::string operator+(std::string_view a, Ident b) { return concat(a, b.name_->text); }
  friend std::string operator+(Ident a, const std::string& b) { return concat(a.name_->text, b); }
  friend std::string operator+(const std::string& a, Ident b) { return concat(a, b.name_->text); }
  friend std::string operator+(Ident a, const char* b) { return concat(a.name_->text, b); }
  friend std::string operator+(const char* a, Ident b) { return concat(a, b.name_->text); }
  friend std::string operator+(Ident a, char b) { return concat(a.name_->text, std::string_view(&b, 1)); }
  friend std::string operator+(char a, Ident b) { return concat(std::string_view(&a, 1), b.name_->text); }
  friend std::string operator+(Ident a, Ident b) { return concat(a.name_->text, b.name_->text); }
  friend std::string operator+(std::string&& a, Ident b) { return std::move(a.append(b.name_->text)); }

  friend std::ostream& operator<<(std::ostream& out, Ident id) { return out << id.name_->text; }

  // The address of the text: equal for equal names, stable for the process.
  [[nodiscard]] const void* key() const noexcept { return name_; }
  // name_hash() of the text, computed once when the name was interned.
  [[nodiscard]] std::size_t text_hash() const noexcept { return name_->hash; }

  // The single copy of a name's text, with its hash.
  struct Interned {
    std::string text;
    std::size_t hash = 0;
  };
  [[nodiscard]] const Interned& interned() const noexcept { return *name_; }
  // The name whose single copy `name` is (what interned() gave).
  explicit Ident(const Interned& name) noexcept : name_(&name) {}
  // The name of `text`, whose name_hash() the caller has computed already.
  [[nodiscard]] static Ident with_hash(std::string_view text, std::size_t hash) {
    return Ident(*intern(text, hash));
  }

 private:
  [[nodiscard]] static const Interned& empty_name() noexcept;
  [[nodiscard]] static const Interned* intern(std::string_view text);
  [[nodiscard]] static const Interned* intern(std::string_view text, std::size_t hash);
  [[nodiscard]] static std::string concat(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b);
    return out;
  }

  const Interned* name_;
};

static_assert(sizeof(Ident) == sizeof(void*));

// How many distinct names the process has interned (for tests and
// measurements).
[[nodiscard]] std::size_t interned_ident_count();

}  // namespace norva

template <>
struct std::hash<norva::Ident> {
  std::size_t operator()(norva::Ident id) const noexcept { return std::hash<const void*>()(id.key()); }
};

template <>
struct fmt::formatter<norva::Ident> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(norva::Ident id, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(std::string_view(id), ctx);
  }
};
