#include "base/ident.h"

#include "base/name_hash.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace norva {
namespace {

// One copy of every name, shared by all threads. A parse looks each
// distinct name up once (the parser keeps its own map from token payload to
// Ident), so the lock is taken per distinct name, not per occurrence.
class InternTable {
 public:
  const Ident::Interned* intern(std::string_view text, std::size_t h) {
    std::lock_guard<std::mutex> lock(mutex_);
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const Ident::Interned* held = slots_[i];
      if (held == nullptr) {
        // A deque never moves what it holds, so the address is the name's
        // identity for the rest of the process.
        const Ident::Interned* added = &texts_.emplace_back(Ident::Interned{std::string(text), h});
        slots_[i] = added;
        ++count_;
        return added;
      }
      if (held->hash == h && held->text == text) return held;
    }
  }

  std::size_t count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }

 private:
  void grow() {
    std::vector<const Ident::Interned*> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, nullptr);
    const std::size_t mask = slots_.size() - 1;
    for (const Ident::Interned* held : old) {
      if (held == nullptr) continue;
      std::size_t i = held->hash & mask;
      while (slots_[i] != nullptr) i = (i + 1) & mask;
      slots_[i] = held;
    }
  }

  std::mutex mutex_;
  std::deque<Ident::Interned> texts_;
  // Open addressing, at most half full; a null slot is free.
  std::vector<const Ident::Interned*> slots_;
  std::size_t count_ = 0;
};

// Never destroyed: an Ident may be read by anything that runs at exit.
InternTable& table() {
  static InternTable* const instance = new InternTable;
  return *instance;
}

}  // namespace

const Ident::Interned& Ident::empty_name() noexcept {
  static const Interned* const empty = new Interned{std::string(), name_hash({})};
  return *empty;
}

const Ident::Interned* Ident::intern(std::string_view text) { return intern(text, name_hash(text)); }

const Ident::Interned* Ident::intern(std::string_view text, std::size_t hash) {
  if (text.empty()) return &empty_name();
  return table().intern(text, hash);
}

std::size_t interned_ident_count() { return table().count(); }

}  // namespace norva
