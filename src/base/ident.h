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
  Ident() noexcept : text_(&empty_text()) {}
  // Implicit: a name may be given as any text.
  Ident(std::string_view text) : text_(intern(text)) {}          // NOLINT
  Ident(const std::string& text) : Ident(std::string_view(text)) {}  // NOLINT
  Ident(const char* text) : Ident(std::string_view(text)) {}     // NOLINT

  [[nodiscard]] const std::string& str() const noexcept { return *text_; }
  operator const std::string&() const noexcept { return *text_; }  // NOLINT: reads as its text
  operator std::string_view() const noexcept { return *text_; }    // NOLINT: reads as its text

  [[nodiscard]] std::size_t size() const noexcept { return text_->size(); }
  [[nodiscard]] std::size_t length() const noexcept { return text_->size(); }
  [[nodiscard]] bool empty() const noexcept { return text_->empty(); }
  [[nodiscard]] const char* data() const noexcept { return text_->data(); }
  [[nodiscard]] const char* c_str() const noexcept { return text_->c_str(); }
  [[nodiscard]] std::string::const_iterator begin() const noexcept { return text_->begin(); }
  [[nodiscard]] std::string::const_iterator end() const noexcept { return text_->end(); }
  [[nodiscard]] char front() const noexcept { return text_->front(); }
  [[nodiscard]] char back() const noexcept { return text_->back(); }
  [[nodiscard]] char operator[](std::size_t i) const noexcept { return (*text_)[i]; }
  [[nodiscard]] bool starts_with(std::string_view p) const noexcept { return text_->starts_with(p); }
  [[nodiscard]] bool starts_with(char c) const noexcept { return text_->starts_with(c); }
  [[nodiscard]] bool ends_with(std::string_view s) const noexcept { return text_->ends_with(s); }
  [[nodiscard]] bool ends_with(char c) const noexcept { return text_->ends_with(c); }
  [[nodiscard]] std::size_t find(std::string_view s, std::size_t pos = 0) const noexcept {
    return text_->find(s, pos);
  }
  [[nodiscard]] std::size_t find(char c, std::size_t pos = 0) const noexcept { return text_->find(c, pos); }
  [[nodiscard]] std::size_t rfind(char c, std::size_t pos = std::string::npos) const noexcept {
    return text_->rfind(c, pos);
  }
  [[nodiscard]] std::string substr(std::size_t pos, std::size_t n = std::string::npos) const {
    return text_->substr(pos, n);
  }

  friend bool operator==(Ident a, Ident b) noexcept { return a.text_ == b.text_; }
  friend bool operator==(Ident a, std::string_view b) noexcept { return *a.text_ == b; }
  friend bool operator==(Ident a, const std::string& b) noexcept { return *a.text_ == b; }
  friend bool operator==(Ident a, const char* b) noexcept { return *a.text_ == b; }
  // Ordered by text, as the strings they replace were.
  friend std::strong_ordering operator<=>(Ident a, Ident b) noexcept {
    return a.text_ == b.text_ ? std::strong_ordering::equal : *a.text_ <=> *b.text_;
  }
  friend std::strong_ordering operator<=>(Ident a, std::string_view b) noexcept {
    return std::string_view(*a.text_) <=> b;
  }
  friend std::strong_ordering operator<=>(Ident a, const std::string& b) noexcept { return *a.text_ <=> b; }
  friend std::strong_ordering operator<=>(Ident a, const char* b) noexcept {
    return std::string_view(*a.text_) <=> std::string_view(b);
  }

  friend std::string operator+(Ident a, std::string_view b) { return concat(*a.text_, b); }
  friend std::string operator+(std::string_view a, Ident b) { return concat(a, *b.text_); }
  friend std::string operator+(Ident a, const std::string& b) { return concat(*a.text_, b); }
  friend std::string operator+(const std::string& a, Ident b) { return concat(a, *b.text_); }
  friend std::string operator+(Ident a, const char* b) { return concat(*a.text_, b); }
  friend std::string operator+(const char* a, Ident b) { return concat(a, *b.text_); }
  friend std::string operator+(Ident a, char b) { return concat(*a.text_, std::string_view(&b, 1)); }
  friend std::string operator+(char a, Ident b) { return concat(std::string_view(&a, 1), *b.text_); }
  friend std::string operator+(Ident a, Ident b) { return concat(*a.text_, *b.text_); }
  friend std::string operator+(std::string&& a, Ident b) { return std::move(a.append(*b.text_)); }

  friend std::ostream& operator<<(std::ostream& out, Ident id) { return out << *id.text_; }

  // The address of the text: equal for equal names, stable for the process.
  [[nodiscard]] const void* key() const noexcept { return text_; }

 private:
  [[nodiscard]] static const std::string& empty_text() noexcept;
  [[nodiscard]] static const std::string* intern(std::string_view text);
  [[nodiscard]] static std::string concat(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b);
    return out;
  }

  const std::string* text_;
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
