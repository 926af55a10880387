#pragma once
// Hash sets and maps keyed by names, for the lowering's scope tables.
//
// The lowering asks several small sets per source line whether they hold a
// name, and builds and copies such sets for every function, comprehension
// and class body. A node-based table pays one allocation per name and a
// bucket array per set; these tables keep their entries in a few chunks
// and find them through an open-addressing index of entry positions, probed
// linearly. Chunks double in size up to a cap and stay at the cap beyond
// it: a small table needs one or two small chunks (the first of them
// allocated with its first index, in one block), and a large one (the
// module's names) leaves at most one chunk partly empty rather than half of
// its cells.
//
// A key is held as an `Ident`: one word for the single copy of its text,
// where a `std::string` took four. The module-wide tables of a large module
// hold tens of thousands of names each, and the per-function sets are
// copied for every function, so the cells dominate the lowering's own
// memory. Names from the syntax tree are interned already; a key given as
// text is interned when it is inserted. Lookups still take any text and
// compare it with the interned one, so a lookup never interns. A set
// yields its names as `Ident`s, so that a name taken from one table and
// asked of another is neither hashed nor compared by text again.
//
// Entries never move once inserted: a reference, pointer or iterator to an
// entry stays valid across later inserts, as with the node-based tables the
// lowering was written against, until that entry is erased or the table is
// cleared, assigned or destroyed. Iteration visits entries by position:
// insertion order, except that a later insert may reuse an erased entry's
// place. Either way the order is fixed by the operations alone, never by
// addresses.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/ident.h"
#include "base/name_hash.h"

namespace norva {

// Names are hashed by name_hash(); an interned name carries its hash.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return name_hash(s); }
};
struct NameEq {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};

// A name to look up in the tables below. Its hash is computed once, when
// the key is made, however many tables are asked; a key made from an
// `Ident` takes the hash the name was interned with, and is compared with
// the entries by address instead of by text (the lowering asks about the
// syntax tree's names, which are interned, several tables at a time).
class NameKey {
 public:
  NameKey(Ident id) noexcept : text_(id), hash_(id.text_hash()), interned_(&id.interned()) {}  // NOLINT
  NameKey(std::string_view text) noexcept : text_(text), hash_(name_hash(text)) {}  // NOLINT
  NameKey(const std::string& text) noexcept : NameKey(std::string_view(text)) {}  // NOLINT
  NameKey(const char* text) noexcept : NameKey(std::string_view(text)) {}  // NOLINT

  [[nodiscard]] std::string_view text() const noexcept { return text_; }
  [[nodiscard]] std::size_t hash() const noexcept { return hash_; }
  // The interned name's single copy, when the key was made from one.
  [[nodiscard]] const Ident::Interned* interned_copy() const noexcept { return interned_; }
  // The name as a table keeps it: interned now if it was given as text.
  [[nodiscard]] Ident interned() const {
    return interned_ != nullptr ? Ident(*interned_) : Ident::with_hash(text_, hash_);
  }

 private:
  std::string_view text_;
  std::size_t hash_;
  const Ident::Interned* interned_ = nullptr;
};

class NameSet;
template <class V>
class NameMap;

namespace detail {

template <class Table, class Ref>
class NameTableIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::remove_cvref_t<Ref>;
  using difference_type = std::ptrdiff_t;
  using reference = Ref;
  using pointer = std::remove_reference_t<Ref>*;

  NameTableIterator() = default;
  NameTableIterator(const Table* table, std::uint32_t pos) : table_(table), pos_(pos) {}
  // A mutable iterator converts to a constant one.
  template <class OtherRef>
    requires(!std::is_same_v<OtherRef, Ref> && std::is_convertible_v<OtherRef, Ref>)
  NameTableIterator(const NameTableIterator<Table, OtherRef>& other)  // NOLINT(google-explicit-constructor)
      : table_(other.table_), pos_(other.pos_) {}

  // A set's entry is its Ident: a name taken from one table and asked of
  // another is compared by address, with the hash it was interned with.
  reference operator*() const { return table_->entry_at(pos_); }
  pointer operator->() const { return &static_cast<reference>(table_->entry_at(pos_)); }
  NameTableIterator& operator++() {
    pos_ = table_->live_from(pos_ + 1);
    return *this;
  }
  NameTableIterator operator++(int) {
    NameTableIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const NameTableIterator& a, const NameTableIterator& b) { return a.pos_ == b.pos_; }

 private:
  template <class, class>
  friend class NameTableIterator;
  friend class ::norva::NameSet;
  template <class>
  friend class ::norva::NameMap;
  const Table* table_ = nullptr;
  std::uint32_t pos_ = 0;
};

// The storage and index both containers share. `KeyOf::of(entry)` is the
// entry's name.
template <class Entry, class KeyOf>
class NameTable {
  using Self = NameTable;

 public:
  using key_type = Ident;
  using value_type = Entry;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using hasher = NameHash;
  using key_equal = NameEq;

  NameTable() noexcept = default;
  NameTable(const NameTable& other) { copy_from(other); }
  NameTable(NameTable&& other) noexcept { steal(other); }
  NameTable& operator=(const NameTable& other) {
    if (this != &other) {
      NameTable copy(other);
      swap(copy);
    }
    return *this;
  }
  NameTable& operator=(NameTable&& other) noexcept {
    if (this != &other) {
      release();
      steal(other);
    }
    return *this;
  }
  ~NameTable() { release(); }

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
  [[nodiscard]] bool contains(const NameKey& key) const { return find_pos(key) != kNone; }
  [[nodiscard]] std::size_t count(const NameKey& key) const { return contains(key) ? 1 : 0; }

  // Room for `n` entries without growing the index again.
  void reserve(std::size_t n) {
    const std::uint32_t cap = capacity_for(n);
    if (cap > slot_count()) regrow(cap);
  }

  // Destroys every entry; the index and the chunks stay for the next inserts.
  void clear() noexcept {
    destroy_entries();
    if (slots_ != nullptr) std::memset(static_cast<void*>(slots_), 0, sizeof(Slot) * slot_count());
    size_ = used_ = free_ = 0;
  }

  void swap(NameTable& other) noexcept {
    std::swap(slots_, other.slots_);
    std::swap(mask_, other.mask_);
    std::swap(size_, other.size_);
    std::swap(used_, other.used_);
    std::swap(free_, other.free_);
  }

  std::size_t erase(const NameKey& key) {
    const std::uint32_t pos = find_pos(key);
    if (pos == kNone) return 0;
    erase_at(pos);
    return 1;
  }

 protected:
  // Entries live in cells; a cell's place never changes while it is in use.
  struct Cell {
    alignas(Entry) unsigned char raw[sizeof(Entry)];
    std::uint32_t tag;    // the key's hash, low bits: growing and copying hash nothing again
    std::uint32_t state;  // kLive, or (erased) the next free position + 1, 0 ending the list
    Entry& entry() noexcept { return *std::launder(reinterpret_cast<Entry*>(raw)); }
  };
  // One slot of the index: the position + 1 of its entry (0: empty) and the
  // entry's tag, so that probing reads a key only when the tags agree.
  struct Slot {
    std::uint32_t pos1;
    std::uint32_t tag;
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  static constexpr std::uint32_t kLive = 0xFFFFFFFFu;
  // Chunk c < kGrowingChunks holds kFirstChunk << c cells; every later
  // chunk holds kBigChunk cells.
  static constexpr std::uint32_t kFirstChunk = 4;
  static constexpr std::uint32_t kGrowingChunks = 9;
  static constexpr std::uint32_t kBigChunk = kFirstChunk << (kGrowingChunks - 1);
  static constexpr std::uint32_t kBigStart = kFirstChunk * ((std::uint32_t{1} << kGrowingChunks) - 1);
  static_assert(alignof(Cell) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  template <class, class>
  friend class NameTableIterator;

  static std::uint32_t tag_of(const NameKey& key) noexcept { return static_cast<std::uint32_t>(key.hash()); }

  Entry& entry_at(std::uint32_t pos) const noexcept { return cell(pos).entry(); }

  // The first live position at or after `pos` (used_ when none).
  std::uint32_t live_from(std::uint32_t pos) const noexcept {
    while (pos < used_ && cell(pos).state != kLive) ++pos;
    return pos;
  }
  std::uint32_t first_live() const noexcept { return live_from(0); }
  std::uint32_t end_pos() const noexcept { return used_; }

  std::uint32_t find_pos(const NameKey& key) const {
    if (slots_ == nullptr) return kNone;
    const std::uint32_t tag = tag_of(key);
    const Ident::Interned* copy = key.interned_copy();
    for (std::uint32_t i = home(tag);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.pos1 == 0) return kNone;
      if (s.tag != tag) continue;
      // Every key held is interned: one name, one address.
      const Ident held = KeyOf::of(cell(s.pos1 - 1).entry());
      if (copy != nullptr ? &held.interned() == copy : std::string_view(held) == key.text()) return s.pos1 - 1;
    }
  }

  // Adds an entry built by `make(void* where)` for a key known to be absent;
  // returns its position. Nothing changes if the allocation or `make` throws.
  template <class Make>
  std::uint32_t add(std::uint32_t tag, Make&& make) {
    if (slots_ == nullptr || (std::size_t{size_} + 1) * 4 > std::size_t{slot_count()} * 3) {
      regrow(capacity_for(std::size_t{size_} + 1));
    }
    const bool reuse = free_ != 0;
    const std::uint32_t pos = reuse ? free_ - 1 : used_;
    Cell& c = make_cell(pos);
    std::forward<Make>(make)(static_cast<void*>(c.raw));
    if (reuse) {
      free_ = c.state;
    } else {
      ++used_;
    }
    c.state = kLive;
    c.tag = tag;
    link(pos, tag);
    ++size_;
    return pos;
  }

  void erase_at(std::uint32_t pos) noexcept {
    Cell& c = cell(pos);
    std::uint32_t i = home(c.tag);
    while (slots_[i].pos1 != pos + 1) i = (i + 1) & mask_;
    unlink(i);
    c.entry().~Entry();
    c.state = free_;
    free_ = pos + 1;
    --size_;
  }

 private:
  std::uint32_t slot_count() const noexcept { return slots_ == nullptr ? 0 : mask_ + 1; }
  // The slot a probe starts from: the top bits of the tag times a large odd
  // constant. The tag's low bits alone cluster for names that differ only
  // in a digit or two (f1, f2, ...), and long probe runs cost more than the
  // multiply.
  std::uint32_t home(std::uint32_t tag) const noexcept {
    return (tag * 0x9E3779B9u) >> std::countl_zero(mask_);
  }
  Cell** chunks() const noexcept { return reinterpret_cast<Cell**>(slots_ + slot_count()); }

  // The chunk pointers an index of `cap` slots needs. Positions stay below
  // cap * 3/4: a position past every earlier one is taken only when no
  // erased one is free, that is when used_ == size_, and add() grows the
  // index before size_ reaches cap * 3/4.
  static std::uint32_t chunk_count(std::uint32_t cap) noexcept { return chunk_of(cap / 4 * 3 - 1) + 1; }

  static std::uint32_t capacity_for(std::size_t n) {
    std::size_t cap = 8;
    while (n * 4 > cap * 3) cap *= 2;
    if (cap > (std::size_t{1} << 31)) throw std::length_error("name table full");
    return static_cast<std::uint32_t>(cap);
  }

  // Below kBigStart, position p lives in chunk c = floor(log2(p /
  // kFirstChunk + 1)), which starts at position kFirstChunk * (2^c - 1);
  // from kBigStart on, chunks are kBigChunk cells each.
  static std::uint32_t chunk_of(std::uint32_t pos) noexcept {
    if (pos < kBigStart) return static_cast<std::uint32_t>(std::bit_width(pos / kFirstChunk + 1)) - 1;
    return kGrowingChunks + (pos - kBigStart) / kBigChunk;
  }
  static std::uint32_t chunk_start(std::uint32_t c) noexcept {
    if (c < kGrowingChunks) return kFirstChunk * ((std::uint32_t{1} << c) - 1);
    return kBigStart + (c - kGrowingChunks) * kBigChunk;
  }
  static std::size_t chunk_cells(std::uint32_t c) noexcept {
    return c < kGrowingChunks ? std::size_t{kFirstChunk} << c : std::size_t{kBigChunk};
  }

  // Every lookup goes through here: the doubling chunks, which hold all
  // the cells of nearly every table, are found as before the cap, and the
  // capped ones by a shift and a mask.
  Cell& cell(std::uint32_t pos) const noexcept {
    if (pos < kBigStart) [[likely]] {
      const auto c = static_cast<std::uint32_t>(std::bit_width(pos / kFirstChunk + 1)) - 1;
      return chunks()[c][pos - kFirstChunk * ((std::uint32_t{1} << c) - 1)];
    }
    const std::uint32_t past = pos - kBigStart;
    return chunks()[kGrowingChunks + past / kBigChunk][past % kBigChunk];
  }
  Cell& make_cell(std::uint32_t pos) {
    const std::uint32_t c = chunk_of(pos);
    Cell*& chunk = chunks()[c];
    if (chunk == nullptr) chunk = static_cast<Cell*>(::operator new(sizeof(Cell) * chunk_cells(c)));
    return chunk[pos - chunk_start(c)];
  }

  void link(std::uint32_t pos, std::uint32_t tag) noexcept {
    std::uint32_t i = home(tag);
    while (slots_[i].pos1 != 0) i = (i + 1) & mask_;
    slots_[i] = Slot{pos + 1, tag};
  }

  // Empties slot i and moves later slots of the same probe run back, so that
  // no slot is ever a tombstone: a lookup stops at the first empty slot.
  void unlink(std::uint32_t i) noexcept {
    std::uint32_t j = i;
    for (;;) {
      j = (j + 1) & mask_;
      if (slots_[j].pos1 == 0) break;
      const std::uint32_t h = home(slots_[j].tag);
      const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
      if (!stays) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Slot{0, 0};
  }

  // A new index of `cap` slots, followed by the chunk table: the old
  // pointers carried over, the new ones null. The index only ever grows,
  // so the chunk table does too.
  //
  // The first index is allocated behind the first chunk's cells, in one
  // block: most tables are small (a function's locals, a statement's
  // names), and one allocation instead of two is a measurable part of
  // making and dropping them. The block is chunk 0, so it lives as long as
  // the cells do; an index grown later is a block of its own.
  void regrow(std::uint32_t cap) {
    const std::uint32_t chunk_total = chunk_count(cap);
    const std::size_t index_bytes = sizeof(Slot) * cap + sizeof(Cell*) * chunk_total;
    Slot* old = slots_;
    const bool first = old == nullptr;
    const std::size_t lead = first ? sizeof(Cell) * kFirstChunk : 0;
    auto* block = static_cast<unsigned char*>(::operator new(lead + index_bytes));
    auto* fresh = reinterpret_cast<Slot*>(block + lead);
    std::memset(static_cast<void*>(fresh), 0, sizeof(Slot) * cap);
    Cell** fresh_chunks = reinterpret_cast<Cell**>(fresh + cap);
    const std::uint32_t old_count = slot_count();
    const std::uint32_t old_chunks = first ? 0 : chunk_count(old_count);
    const bool old_embedded = !first && index_embedded();
    if (old_chunks != 0) {
      std::memcpy(static_cast<void*>(fresh_chunks), static_cast<const void*>(chunks()), sizeof(Cell*) * old_chunks);
    }
    std::memset(static_cast<void*>(fresh_chunks + old_chunks), 0, sizeof(Cell*) * (chunk_total - old_chunks));
    if (first) fresh_chunks[0] = reinterpret_cast<Cell*>(block);
    slots_ = fresh;
    mask_ = cap - 1;
    for (std::uint32_t i = 0; i < old_count; ++i) {
      if (old[i].pos1 != 0) link(old[i].pos1 - 1, old[i].tag);
    }
    if (!first && !old_embedded) ::operator delete(static_cast<void*>(old));
  }

  // Whether the index is the one allocated with chunk 0 (see regrow).
  bool index_embedded() const noexcept {
    return reinterpret_cast<const unsigned char*>(slots_) ==
           reinterpret_cast<const unsigned char*>(chunks()[0]) + sizeof(Cell) * kFirstChunk;
  }

  void destroy_entries() noexcept {
    if constexpr (!std::is_trivially_destructible_v<Entry>) {
      for (std::uint32_t p = 0; p < used_; ++p) {
        Cell& c = cell(p);
        if (c.state == kLive) c.entry().~Entry();
      }
    }
  }

  void release() noexcept {
    if (slots_ == nullptr) return;
    destroy_entries();
    // Chunks are taken in order, so the first missing one ends the list.
    // Chunk 0 is always there, and may hold the index itself: it goes last.
    const std::uint32_t chunk_total = chunk_count(slot_count());
    for (std::uint32_t c = 1; c < chunk_total && chunks()[c] != nullptr; ++c) {
      ::operator delete(static_cast<void*>(chunks()[c]));
    }
    void* const chunk0 = chunks()[0];
    if (!index_embedded()) ::operator delete(static_cast<void*>(slots_));
    ::operator delete(chunk0);
    slots_ = nullptr;
    mask_ = size_ = used_ = free_ = 0;
  }

  void steal(NameTable& other) noexcept {
    slots_ = std::exchange(other.slots_, nullptr);
    mask_ = std::exchange(other.mask_, 0);
    size_ = std::exchange(other.size_, 0);
    used_ = std::exchange(other.used_, 0);
    free_ = std::exchange(other.free_, 0);
  }

  // The copy keeps the other's iteration order, with the erased places
  // closed up.
  void copy_from(const NameTable& other) {
    if (other.size_ == 0) return;
    regrow(capacity_for(other.size_));
    try {
      for (std::uint32_t p = other.first_live(); p != other.used_; p = other.live_from(p + 1)) {
        const Cell& from = other.cell(p);
        Cell& to = make_cell(used_);
        ::new (static_cast<void*>(to.raw)) Entry(other.entry_at(p));
        to.state = kLive;
        to.tag = from.tag;
        link(used_, from.tag);
        ++used_;
        ++size_;
      }
    } catch (...) {
      release();
      throw;
    }
  }

  Slot* slots_ = nullptr;  // slot_count() slots, then chunk_count(slot_count()) chunk pointers
  std::uint32_t mask_ = 0;
  std::uint32_t size_ = 0;  // live entries
  std::uint32_t used_ = 0;  // positions ever handed out; iteration ends here
  std::uint32_t free_ = 0;  // first erased position + 1 (0: none)
};

struct SetKeyOf {
  static Ident of(const Ident& name) noexcept { return name; }
};
template <class V>
struct MapKeyOf {
  static Ident of(const std::pair<const Ident, V>& entry) noexcept { return entry.first; }
};

}  // namespace detail

// A set of names. Lookups take a string_view without allocating.
class NameSet : public detail::NameTable<Ident, detail::SetKeyOf> {
  using Base = detail::NameTable<Ident, detail::SetKeyOf>;

 public:
  using iterator = detail::NameTableIterator<Base, const Ident&>;
  using const_iterator = iterator;

  NameSet() noexcept = default;
  template <class It>
  NameSet(It first, It last) {
    insert(first, last);
  }
  NameSet(std::initializer_list<std::string_view> names) {
    reserve(names.size());
    for (std::string_view n : names) insert(n);
  }

  iterator begin() const noexcept { return {this, first_live()}; }
  iterator end() const noexcept { return {this, end_pos()}; }
  iterator find(const NameKey& key) const {
    const std::uint32_t pos = find_pos(key);
    return pos == kNone ? end() : iterator{this, pos};
  }

  // A name given as an Ident is not looked up in the intern table.
  std::pair<iterator, bool> insert(const NameKey& key) {
    const std::uint32_t pos = find_pos(key);
    if (pos != kNone) return {iterator{this, pos}, false};
    const Ident name = key.interned();
    return {iterator{this, add(tag_of(key), [name](void* where) { ::new (where) Ident(name); })}, true};
  }
  template <class It>
  void insert(It first, It last) {
    for (; first != last; ++first) insert(*first);
  }
  std::pair<iterator, bool> emplace(const NameKey& key) { return insert(key); }

  using Base::erase;
  iterator erase(iterator it) {
    const std::uint32_t pos = it.pos_;
    erase_at(pos);
    return {this, live_from(pos + 1)};
  }

  friend bool operator==(const NameSet& a, const NameSet& b) {
    if (a.size() != b.size()) return false;
    for (const Ident name : a) {
      if (!b.contains(name)) return false;
    }
    return true;
  }

};

// A map from names to V. Lookups take a string_view without allocating.
template <class V>
class NameMap : public detail::NameTable<std::pair<const Ident, V>, detail::MapKeyOf<V>> {
  using Base = detail::NameTable<std::pair<const Ident, V>, detail::MapKeyOf<V>>;
  using Base::end_pos;
  using Base::find_pos;
  using Base::first_live;
  using Base::kNone;
  using Base::tag_of;

 public:
  using mapped_type = V;
  using value_type = std::pair<const Ident, V>;
  using iterator = detail::NameTableIterator<Base, value_type&>;
  using const_iterator = detail::NameTableIterator<Base, const value_type&>;

  NameMap() noexcept = default;
  template <class It>
  NameMap(It first, It last) {
    insert(first, last);
  }
  NameMap(std::initializer_list<value_type> entries) {
    this->reserve(entries.size());
    for (const value_type& entry : entries) insert(entry);
  }

  iterator begin() noexcept { return {this, first_live()}; }
  iterator end() noexcept { return {this, end_pos()}; }
  const_iterator begin() const noexcept { return {this, first_live()}; }
  const_iterator end() const noexcept { return {this, end_pos()}; }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }

  iterator find(const NameKey& key) {
    const std::uint32_t pos = find_pos(key);
    return pos == kNone ? end() : iterator{this, pos};
  }
  const_iterator find(const NameKey& key) const {
    const std::uint32_t pos = find_pos(key);
    return pos == kNone ? end() : const_iterator{this, pos};
  }
  V& at(const NameKey& key) {
    const std::uint32_t pos = find_pos(key);
    if (pos == kNone) throw std::out_of_range("NameMap::at: no such name");
    return this->entry_at(pos).second;
  }
  const V& at(const NameKey& key) const {
    const std::uint32_t pos = find_pos(key);
    if (pos == kNone) throw std::out_of_range("NameMap::at: no such name");
    return this->entry_at(pos).second;
  }

  // Inserts V(args...) under `key` unless the key is there already; the
  // arguments are not touched then.
  template <class... A>
  std::pair<iterator, bool> try_emplace(const NameKey& key, A&&... args) {
    const std::uint32_t pos = find_pos(key);
    if (pos != kNone) return {iterator{this, pos}, false};
    const Ident name = key.interned();
    const std::uint32_t added = this->add(tag_of(key), [&](void* where) {
      ::new (where) value_type(std::piecewise_construct, std::forward_as_tuple(name),
                               std::forward_as_tuple(std::forward<A>(args)...));
    });
    return {iterator{this, added}, true};
  }
  template <class M>
  std::pair<iterator, bool> insert_or_assign(const NameKey& key, M&& value) {
    auto [it, added] = try_emplace(key, std::forward<M>(value));
    if (!added) it->second = std::forward<M>(value);
    return {it, added};
  }
  template <class M>
  std::pair<iterator, bool> emplace(const NameKey& key, M&& value) {
    return try_emplace(key, std::forward<M>(value));
  }
  std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }
  std::pair<iterator, bool> insert(value_type&& entry) {
    return try_emplace(entry.first, std::move(entry.second));
  }
  template <class K, class M>
  std::pair<iterator, bool> insert(std::pair<K, M>&& entry) {
    return try_emplace(NameKey(entry.first), std::move(entry.second));
  }
  template <class It>
  void insert(It first, It last) {
    for (; first != last; ++first) insert(*first);
  }
  V& operator[](const NameKey& key) { return try_emplace(key).first->second; }

  using Base::erase;
  iterator erase(const_iterator it) {
    const std::uint32_t pos = it.pos_;
    this->erase_at(pos);
    return {this, this->live_from(pos + 1)};
  }
  iterator erase(iterator it) { return erase(const_iterator(it)); }

  friend bool operator==(const NameMap& a, const NameMap& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [name, value] : a) {
      auto it = b.find(name);
      if (it == b.end() || !(it->second == value)) return false;
    }
    return true;
  }
};

}  // namespace norva
