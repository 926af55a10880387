#include "base/ident.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace norva {
namespace {

// FNV-1a: names are short, and this is the hash the table was sized for.
[[nodiscard]] std::uint64_t hash_text(std::string_view text) noexcept {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// One copy of every name, shared by all threads. A parse looks each
// distinct name up once (the parser keeps its own map from token payload to
// Ident), so the lock is taken per distinct name, not per occurrence.
class InternTable {
 public:
  const std::string* intern(std::string_view text) {
    const std::uint64_t h = hash_text(text);
    std::lock_guard<std::mutex> lock(mutex_);
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const std::string* held = slots_[i];
      if (held == nullptr) {
        // A deque never moves what it holds, so the address is the name's
        // identity for the rest of the process.
        const std::string* added = &texts_.emplace_back(text);
        slots_[i] = added;
        ++count_;
        return added;
      }
      if (*held == text) return held;
    }
  }

  std::size_t count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }

 private:
  void grow() {
    std::vector<const std::string*> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, nullptr);
    const std::size_t mask = slots_.size() - 1;
    for (const std::string* held : old) {
      if (held == nullptr) continue;
      std::size_t i = hash_text(*held) & mask;
      while (slots_[i] != nullptr) i = (i + 1) & mask;
      slots_[i] = held;
    }
  }

  std::mutex mutex_;
  std::deque<std::string> texts_;
  // Open addressing, at most half full; a null slot is free.
  std::vector<const std::string*> slots_;
  std::size_t count_ = 0;
};

// Never destroyed: an Ident may be read by anything that runs at exit.
InternTable& table() {
  static InternTable* const instance = new InternTable;
  return *instance;
}

}  // namespace

const std::string& Ident::empty_text() noexcept {
  static const std::string* const empty = new std::string;
  return *empty;
}

const std::string* Ident::intern(std::string_view text) {
  if (text.empty()) return &empty_text();
  return table().intern(text);
}

std::size_t interned_ident_count() { return table().count(); }

}  // namespace norva
