#pragma once
// LiteralText: the text of a string literal, held in the literal's own
// expression node.
//
// A `std::string` is 32 bytes and 8-aligned, too large for a node (see
// `Expr` in parser/ast.h), so a literal used to box one: 32 bytes of node,
// 32 of box and the text's own block when it is long. Most literals are
// short and repeated (keys, attribute names, separators), and a generated
// or hostile module may hold a million of them in one chain. A LiteralText
// is 8 bytes aligned to 4, like an `Ident`:
// - a text of up to `kInternedMax` bytes is interned as names are, so all
//   its occurrences share one copy, which lives as long as the process;
// - a longer text (a docstring, an embedded document) is owned by its
//   literal and freed with it, so a watch session that keeps editing a
//   large text does not keep every version of it.
// It reads as its text like an `Ident` does: it converts to
// `const std::string&` and `std::string_view`, offers the read-only
// members of a string, compares with strings and formats like one.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "base/ident.h"

namespace norva {

class LiteralText {
 public:
  static constexpr std::size_t kInternedMax = 64;

  LiteralText() noexcept { set(interned_bits(Ident())); }
  // Implicit: a literal's text may be given as any string.
  LiteralText(std::string text) {  // NOLINT
    if (text.size() <= kInternedMax) {
      set(interned_bits(Ident(std::string_view(text))));
    } else {
      set(reinterpret_cast<std::uintptr_t>(new std::string(std::move(text))) | kOwned);
    }
  }
  LiteralText(std::string_view text) : LiteralText(std::string(text)) {}  // NOLINT
  LiteralText(const char* text) : LiteralText(std::string(text)) {}       // NOLINT

  LiteralText(const LiteralText& other) { set(other.owned() ? owned_copy(other.str()) : other.load()); }
  LiteralText(LiteralText&& other) noexcept {
    set(other.load());
    other.set(interned_bits(Ident()));
  }
  LiteralText& operator=(const LiteralText& other) {
    if (this != &other) {
      const std::uintptr_t copy = other.owned() ? owned_copy(other.str()) : other.load();
      release();
      set(copy);
    }
    return *this;
  }
  LiteralText& operator=(LiteralText&& other) noexcept {
    if (this != &other) {
      release();
      set(other.load());
      other.set(interned_bits(Ident()));
    }
    return *this;
  }
  ~LiteralText() { release(); }

  [[nodiscard]] const std::string& str() const noexcept {
    const std::uintptr_t bits = load();
    if ((bits & kOwned) != 0) return *reinterpret_cast<const std::string*>(bits & ~kOwned);
    return reinterpret_cast<const Ident::Interned*>(bits)->text;
  }
  operator const std::string&() const noexcept { return str(); }  // NOLINT: reads as its text
  operator std::string_view() const noexcept { return str(); }    // NOLINT: reads as its text

  [[nodiscard]] std::size_t size() const noexcept { return str().size(); }
  [[nodiscard]] std::size_t length() const noexcept { return str().size(); }
  [[nodiscard]] bool empty() const noexcept { return str().empty(); }
  [[nodiscard]] const char* data() const noexcept { return str().data(); }
  [[nodiscard]] const char* c_str() const noexcept { return str().c_str(); }
  [[nodiscard]] std::string::const_iterator begin() const noexcept { return str().begin(); }
  [[nodiscard]] std::string::const_iterator end() const noexcept { return str().end(); }
  [[nodiscard]] char front() const noexcept { return str().front(); }
  [[nodiscard]] char back() const noexcept { return str().back(); }
  [[nodiscard]] char operator[](std::size_t i) const noexcept { return str()[i]; }
  [[nodiscard]] bool starts_with(std::string_view p) const noexcept { return str().starts_with(p); }
  [[nodiscard]] bool starts_with(char c) const noexcept { return str().starts_with(c); }
  [[nodiscard]] bool ends_with(std::string_view s) const noexcept { return str().ends_with(s); }
  [[nodiscard]] bool ends_with(char c) const noexcept { return str().ends_with(c); }
  [[nodiscard]] std::size_t find(std::string_view s, std::size_t pos = 0) const noexcept {
    return str().find(s, pos);
  }
  [[nodiscard]] std::size_t find(char c, std::size_t pos = 0) const noexcept { return str().find(c, pos); }
  [[nodiscard]] std::size_t rfind(char c, std::size_t pos = std::string::npos) const noexcept {
    return str().rfind(c, pos);
  }
  [[nodiscard]] std::string substr(std::size_t pos, std::size_t n = std::string::npos) const {
    return str().substr(pos, n);
  }

  friend bool operator==(const LiteralText& a, const LiteralText& b) noexcept {
    return (!a.owned() && !b.owned()) ? a.load() == b.load() : a.str() == b.str();
  }
  friend bool operator==(const LiteralText& a, std::string_view b) noexcept { return a.str() == b; }
  friend bool operator==(const LiteralText& a, const std::string& b) noexcept { return a.str() == b; }
  friend bool operator==(const LiteralText& a, const char* b) noexcept { return a.str() == b; }
  friend std::strong_ordering operator<=>(const LiteralText& a, const LiteralText& b) noexcept {
    return a.str() <=> b.str();
  }
  friend std::strong_ordering operator<=>(const LiteralText& a, std::string_view b) noexcept {
    return std::string_view(a.str()) <=> b;
  }
  friend std::strong_ordering operator<=>(const LiteralText& a, const std::string& b) noexcept {
    return a.str() <=> b;
  }
  friend std::strong_ordering operator<=>(const LiteralText& a, const char* b) noexcept {
    return std::string_view(a.str()) <=> std::string_view(b);
  }

  friend std::string operator+(const LiteralText& a, std::string_view b) { return std::string(a.str()).append(b); }
  friend std::string operator+(std::string_view a, const LiteralText& b) { return std::string(a).append(b.str()); }
  friend std::string operator+(const LiteralText& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const std::string& a, const LiteralText& b) { return a + b.str(); }
  friend std::string operator+(const LiteralText& a, const char* b) { return a.str() + b; }
  friend std::string operator+(const char* a, const LiteralText& b) { return a + b.str(); }
  friend std::string operator+(std::string&& a, const LiteralText& b) { return std::move(a.append(b.str())); }

  friend std::ostream& operator<<(std::ostream& out, const LiteralText& t) { return out << t.str(); }

  // Whether the text is the literal's own (longer than `kInternedMax`).
  [[nodiscard]] bool owned() const noexcept { return (load() & kOwned) != 0; }

 private:
  // Both an interned text and an owned string are at least 8-aligned, so
  // the low bit says which one the pointer is.
  static constexpr std::uintptr_t kOwned = 1;

  [[nodiscard]] static std::uintptr_t interned_bits(Ident id) noexcept {
    return reinterpret_cast<std::uintptr_t>(&id.interned());
  }
  [[nodiscard]] static std::uintptr_t owned_copy(const std::string& text) {
    return reinterpret_cast<std::uintptr_t>(new std::string(text)) | kOwned;
  }
  void release() noexcept {
    const std::uintptr_t bits = load();
    if ((bits & kOwned) != 0) delete reinterpret_cast<std::string*>(bits & ~kOwned);
  }
  [[nodiscard]] std::uintptr_t load() const noexcept {
    std::uintptr_t bits = 0;
    std::memcpy(&bits, bits_, sizeof bits);
    return bits;
  }
  void set(std::uintptr_t bits) noexcept { std::memcpy(bits_, &bits, sizeof bits); }

  alignas(4) unsigned char bits_[sizeof(std::uintptr_t)] = {};
};

static_assert(sizeof(LiteralText) == sizeof(void*) && alignof(LiteralText) == 4);

}  // namespace norva

template <>
struct fmt::formatter<norva::LiteralText> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(const norva::LiteralText& t, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(std::string_view(t.str()), ctx);
  }
};
