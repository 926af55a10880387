#pragma once
// Ident: a name interned for the life of the process.
//
// A syntax tree names the same few thousand identifiers hundreds of
// thousands of times. Holding each as a `std::string` costs 32 bytes per
// occurrence (and a heap block for names longer than 15 bytes); an Ident is
// one pointer to the single copy of its text, so it is 8 bytes, copies for
// free and compares equal exactly when its pointer does.
//
// The pointer is kept as bytes aligned to 4, not 8: a syntax-tree node holds
// an Ident beside 32-bit offsets, and an 8-byte alignment would pad every
// expression node of a tree by 8 bytes (see `Expr` in parser/ast.h). A
// load from such an address is one plain load on the targets we build for.
//
// It reads as the text it stands for: it converts to `const std::string&`
// and `std::string_view`, offers the read-only members of a string, compares
// with strings and formats like one. Texts are never freed: the table holds
// each distinct name once, which a module's names (or a watch session's)
// keep small.

#include <compare>
#include <cstring>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace norva {

class Ident {
 public:
  Ident() noexcept { set(&empty_name()); }
  // Implicit: a name may be given as any text.
  Ident(std::string_view text) { set(intern(text)); }  // NOLINT
  Ident(const std::string& text) : Ident(std::string_view(text)) {}  // NOLINT
  Ident(const char* text) : Ident(std::string_view(text)) {}     // NOLINT

  [[nodiscard]] const std::string& str() const noexcept { return get()->text; }
  operator const std::string&() const noexcept { return get()->text; }  // NOLINT: reads as its text
  operator std::string_view() const noexcept { return get()->text; }    // NOLINT: reads as its text

  [[nodiscard]] std::size_t size() const noexcept { return get()->text.size(); }
  [[nodiscard]] std::size_t length() const noexcept { return get()->text.size(); }
  [[nodiscard]] bool empty() const noexcept { return get()->text.empty(); }
  [[nodiscard]] const char* data() const noexcept { return get()->text.data(); }
  [[nodiscard]] const char* c_str() const noexcept { return get()->text.c_str(); }
  [[nodiscard]] std::string::const_iterator begin() const noexcept { return get()->text.begin(); }
  [[nodiscard]] std::string::const_iterator end() const noexcept { return get()->text.end(); }
  [[nodiscard]] char front() const noexcept { return get()->text.front(); }
  [[nodiscard]] char back() const noexcept { return get()->text.back(); }
  [[nodiscard]] char operator[](std::size_t i) const noexcept { return (get()->text)[i]; }
  [[nodiscard]] bool starts_with(std::string_view p) const noexcept { return get()->text.starts_with(p); }
  [[nodiscard]] bool starts_with(char c) const noexcept { return get()->text.starts_with(c); }
  [[nodiscard]] bool ends_with(std::string_view s) const noexcept { return get()->text.ends_with(s); }
  [[nodiscard]] bool ends_with(char c) const noexcept { return get()->text.ends_with(c); }
  [[nodiscard]] std::size_t find(std::string_view s, std::size_t pos = 0) const noexcept {
    return get()->text.find(s, pos);
  }
  [[nodiscard]] std::size_t find(char c, std::size_t pos = 0) const noexcept { return get()->text.find(c, pos); }
  [[nodiscard]] std::size_t rfind(char c, std::size_t pos = std::string::npos) const noexcept {
    return get()->text.rfind(c, pos);
  }
  [[nodiscard]] std::string substr(std::size_t pos, std::size_t n = std::string::npos) const {
    return get()->text.substr(pos, n);
  }

  friend bool operator==(Ident a, Ident b) noexcept { return a.get() == b.get(); }
  friend bool operator==(Ident a, std::string_view b) noexcept { return a.get()->text == b; }
  friend bool operator==(Ident a, const std::string& b) noexcept { return a.get()->text == b; }
  friend bool operator==(Ident a, const char* b) noexcept { return a.get()->text == b; }
  // Ordered by text, as the strings they replace were.
  friend std::strong_ordering operator<=>(Ident a, Ident b) noexcept {
    return a.get() == b.get() ? std::strong_ordering::equal : a.get()->text <=> b.get()->text;
  }
  friend std::strong_ordering operator<=>(Ident a, std::string_view b) noexcept {
    return std::string_view(a.get()->text) <=> b;
  }
  friend std::strong_ordering operator<=>(Ident a, const std::string& b) noexcept { return a.get()->text <=> b; }
  friend std::strong_ordering operator<=>(Ident a, const char* b) noexcept {
    return std::string_view(a.get()->text) <=> std::string_view(b);
  }

  friend std::string operator+(Ident a, std::string_view b) { return concat(a.get()->text, b); }
  friend std::string operator+(std::string_view a, Ident b) { return concat(a, b.get()->text); }
  friend std::string operator+(Ident a, const std::string& b) { return concat(a.get()->text, b); }
  friend std::string operator+(const std::string& a, Ident b) { return concat(a, b.get()->text); }
  friend std::string operator+(Ident a, const char* b) { return concat(a.get()->text, b); }
  friend std::string operator+(const char* a, Ident b) { return concat(a, b.get()->text); }
  friend std::string operator+(Ident a, char b) { return concat(a.get()->text, std::string_view(&b, 1)); }
  friend std::string operator+(char a, Ident b) { return concat(std::string_view(&a, 1), b.get()->text); }
  friend std::string operator+(Ident a, Ident b) { return concat(a.get()->text, b.get()->text); }
  friend std::string operator+(std::string&& a, Ident b) { return std::move(a.append(b.get()->text)); }

  friend std::ostream& operator<<(std::ostream& out, Ident id) { return out << id.get()->text; }

  // The address of the text: equal for equal names, stable for the process.
  [[nodiscard]] const void* key() const noexcept { return get(); }
  // name_hash() of the text, computed once when the name was interned.
  [[nodiscard]] std::size_t text_hash() const noexcept { return get()->hash; }

  // The single copy of a name's text, with its hash.
  struct Interned {
    std::string text;
    std::size_t hash = 0;
  };
  [[nodiscard]] const Interned& interned() const noexcept { return *get(); }
  // The name whose single copy `name` is (what interned() gave).
  explicit Ident(const Interned& name) noexcept { set(&name); }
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

  [[nodiscard]] const Interned* get() const noexcept {
    const Interned* name = nullptr;
    std::memcpy(static_cast<void*>(&name), name_, sizeof name);
    return name;
  }
  void set(const Interned* name) noexcept { std::memcpy(name_, static_cast<const void*>(&name), sizeof name); }

  alignas(4) unsigned char name_[sizeof(const Interned*)];
};

static_assert(sizeof(Ident) == sizeof(void*) && alignof(Ident) == 4);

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
