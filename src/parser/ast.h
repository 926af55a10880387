#pragma once
// The syntax tree of one module.
//
// The tree is plain owned data: no parent links, no node identities, nothing
// shared. Every record is a value type, and copying a record copies its whole
// subtree (`clone` spells that out where a deep copy is meant). The fields of
// a copy may be changed freely; the copy shares nothing with its source.
//
// Every node kind is a small struct nested in its family (`Expr::Binary`,
// `Stmt::If`, `Pattern::Or`) and the family record holds them in a
// `std::variant` called `kind`. The variant index is the kind's fixed number
// (`Expr::Binary` is expression kind 9), so `kind.index()` may be compared
// with the numbers other tools print. Typical reading code:
//
//     if (const auto* call = expr.as<Expr::Call>()) { ... call->args ... }
//     visit_kind([&](const auto& k) { ... }, stmt);
//     switch (expr.tag()) { case Expr::Tag::Name: ... }
//
// `Tag` names a family's kinds in variant order. A switch over `tag()` that
// lists every kind and has no `default:` lets the compiler point out each
// switch a new kind must join.
//
// Conventions of the fields:
// - `Box<T>` is an owning pointer with deep-copy semantics. A field documented
//   as "required" is never null in a tree the parser built; an "optional"
//   Box is null when the part was not written.
// - `std::optional<Expr>` / `std::optional<Block>` are optional parts that
//   statements and auxiliary records hold by value.
// - `Block` is a statement list in source order. Every block that comes from
//   a suite holds at least one statement; only `Module::body` may be empty.
//
// Invariants the parser guarantees:
// - `Compare::comparisons` is non-empty and holds only the ten comparison
//   operators (Eq, NotEq, Lt, LtEq, Gt, GtEq, In, NotIn, Is, IsNot); those
//   never occur in a `Binary`. `and`/`or` are `Binary` nodes.
// - A `Slice` occurs only as the index of a `Subscript`, or as an element of
//   a `Tuple` that is such an index.
// - An `FString` holds only literal parts and plain expression parts:
//   conversions and format specs are already lowered into calls of the
//   run-time helpers `pyStr`, `pyRepr`, `pyAscii`, `pyFixed`, `pyFormatSpec`
//   and `pyFormatDynamic` (plain `Name` callees).
// - Parentheses leave no node: the inner node's span is widened over them.
// - `ImportFrom::level` is 0 exactly when no dot was written, and then
//   `module` is non-empty.
// - Spans are byte offsets into the text given to `parse`, the end exclusive;
//   nodes parsed from inside an f-string field carry offsets into that same
//   text, not into the field.
//
// Destroying an expression is iterative, so a left-deep chain such as
// `a+a+...` with a million terms, or `x.a.a.a...`, is freed without deep
// recursion. Copying and the readers of the tree do recurse; trees that deep
// are only walked on the compiler's big-stack worker thread.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/ident.h"
#include "lexer/span.h"
#include "parser/literal_text.h"

namespace norva {

using Int128 = __int128;

// ---------------------------------------------------------------------------
// Node pool: where the parser's boxed nodes live.

namespace detail {

// A parse allocates one boxed node per operator, call and attribute: a
// hundred thousand lines make about 170k of them. Taking each from malloc
// costs its header (a sixth of a 48-byte node) and a call per node, so
// while `parse` runs, boxed nodes of up to `kPooledNodeSize` bytes come
// from pooled chunks instead: a thread takes slots from its current chunk
// in order, each as large as its node (rounded up to `kPooledNodeAlign`),
// and a chunk goes back to the heap when the last node in it is freed,
// wherever and whenever that is. No owner has to outlive the nodes, so a
// statement moved from one module into another stays valid.
// Nodes are still destroyed one by one (their strings and lists own heap
// memory); only the slots are pooled.
inline constexpr std::size_t kPooledNodeSize = 64;
inline constexpr std::size_t kPooledNodeAlign = 8;

// A slot of `size` bytes (at most `kPooledNodeSize`), aligned to
// `kPooledNodeAlign`, while this thread's boxed nodes come from the pool
// (see `PooledNodes`); else null. Always null under AddressSanitizer, so
// that it sees every node as an allocation of its own (overflows and uses
// after free stay visible).
[[nodiscard]] void* pooled_node_slot(std::size_t size);
// Gives back a slot taken by `pooled_node_slot`, on any thread.
void release_node_slot(void* slot) noexcept;

// Boxed nodes made on this thread while it lives come from the pool.
class PooledNodes {
 public:
  PooledNodes() noexcept;
  ~PooledNodes();
  PooledNodes(const PooledNodes&) = delete;
  PooledNodes& operator=(const PooledNodes&) = delete;

 private:
  bool was_;
};

}  // namespace detail

// ---------------------------------------------------------------------------
// Box: an owning pointer that copies its pointee deeply.

template <class T>
class Box {
 public:
  Box() noexcept = default;
  Box(std::nullptr_t) noexcept {}  // NOLINT: allows `= nullptr` for optional children
  explicit Box(T value) { store(make(std::move(value))); }

  Box(const Box& other) { store(other ? make(*other) : 0); }
  Box(Box&& other) noexcept { store(other.take()); }
  Box& operator=(const Box& other) {
    if (this != &other) {
      // Copy first: `other` may live inside the subtree that is replaced.
      const std::uintptr_t copy = other ? make(*other) : 0;
      const std::uintptr_t old = load();
      store(copy);
      destroy(old);
    }
    return *this;
  }
  Box& operator=(Box&& other) noexcept {
    if (this != &other) {
      const std::uintptr_t old = load();
      store(other.take());
      destroy(old);
    }
    return *this;
  }
  ~Box() { destroy(load()); }

  [[nodiscard]] T& operator*() const noexcept { return *get(); }
  [[nodiscard]] T* operator->() const noexcept { return get(); }
  [[nodiscard]] T* get() const noexcept { return reinterpret_cast<T*>(load() & ~kPooledBit); }
  [[nodiscard]] explicit operator bool() const noexcept { return load() != 0; }
  [[nodiscard]] bool has_value() const noexcept { return load() != 0; }

 private:
  // The node's address, with the low bit set when its slot is pooled (a
  // node is at least 2-aligned, so the bit is free).
  static constexpr std::uintptr_t kPooledBit = 1;

  template <class V>
  [[nodiscard]] static std::uintptr_t make(V&& value) {
    if constexpr (sizeof(T) <= detail::kPooledNodeSize && alignof(T) <= detail::kPooledNodeAlign) {
      if (void* slot = detail::pooled_node_slot(sizeof(T))) {
        try {
          ::new (slot) T(std::forward<V>(value));
        } catch (...) {
          detail::release_node_slot(slot);
          throw;
        }
        return reinterpret_cast<std::uintptr_t>(slot) | kPooledBit;
      }
    }
    return reinterpret_cast<std::uintptr_t>(new T(std::forward<V>(value)));
  }
  static void destroy(std::uintptr_t bits) noexcept {
    if (bits == 0) return;
    T* node = reinterpret_cast<T*>(bits & ~kPooledBit);
    if ((bits & kPooledBit) != 0) {
      node->~T();
      detail::release_node_slot(node);
    } else {
      delete node;
    }
  }

  // The address is kept as bytes aligned to 4 (one plain load): a box sits
  // in expression records beside 32-bit fields, and an 8-byte alignment
  // would pad every expression node (see `Expr`).
  [[nodiscard]] std::uintptr_t load() const noexcept {
    std::uintptr_t bits = 0;
    std::memcpy(&bits, bits_, sizeof bits);
    return bits;
  }
  void store(std::uintptr_t bits) noexcept { std::memcpy(bits_, &bits, sizeof bits); }
  [[nodiscard]] std::uintptr_t take() noexcept {
    const std::uintptr_t bits = load();
    store(0);
    return bits;
  }

  alignas(4) unsigned char bits_[sizeof(std::uintptr_t)] = {};
};
static_assert(sizeof(Box<int>) == 8 && alignof(Box<int>) == 4);

template <class T>
[[nodiscard]] Box<T> box(T value) {
  return Box<T>(std::move(value));
}

// ---------------------------------------------------------------------------
// SparseList: a list that most records leave empty, in one pointer.

// Null while empty, else a vector of its own; copying copies the items. It
// reads as a `const std::vector<T>&` wherever one is wanted, so a record
// can hold a rarely written list (a call's keyword arguments) without every
// record of its family paying for a vector's three words.
template <class T>
class SparseList {
 public:
  SparseList() noexcept = default;
  SparseList(std::vector<T> items)  // NOLINT: a vector is a list
      : items_(items.empty() ? nullptr : std::make_unique<std::vector<T>>(std::move(items))) {}
  SparseList(const SparseList& other)
      : items_(other.items_ ? std::make_unique<std::vector<T>>(*other.items_) : nullptr) {}
  SparseList(SparseList&&) noexcept = default;
  SparseList& operator=(const SparseList& other) {
    if (this != &other) {
      // Copy first: `other` may live inside one of the items replaced.
      std::unique_ptr<std::vector<T>> copy =
          other.items_ ? std::make_unique<std::vector<T>>(*other.items_) : nullptr;
      items_ = std::move(copy);
    }
    return *this;
  }
  SparseList& operator=(SparseList&&) noexcept = default;
  ~SparseList() = default;

  [[nodiscard]] const std::vector<T>& items() const noexcept { return items_ ? *items_ : none(); }
  operator const std::vector<T>&() const noexcept { return items(); }  // NOLINT: reads as its vector

  [[nodiscard]] bool empty() const noexcept { return items_ == nullptr || items_->empty(); }
  [[nodiscard]] std::size_t size() const noexcept { return items_ ? items_->size() : 0; }
  [[nodiscard]] const T& operator[](std::size_t i) const { return (*items_)[i]; }
  [[nodiscard]] T& operator[](std::size_t i) { return (*items_)[i]; }
  [[nodiscard]] const T& front() const { return items_->front(); }
  [[nodiscard]] const T& back() const { return items_->back(); }
  [[nodiscard]] const T* begin() const noexcept { return items_ ? items_->data() : nullptr; }
  [[nodiscard]] const T* end() const noexcept { return items_ ? items_->data() + items_->size() : nullptr; }
  [[nodiscard]] T* begin() noexcept { return items_ ? items_->data() : nullptr; }
  [[nodiscard]] T* end() noexcept { return items_ ? items_->data() + items_->size() : nullptr; }

  void push_back(T item) {
    if (!items_) items_ = std::make_unique<std::vector<T>>();
    items_->push_back(std::move(item));
  }

 private:
  [[nodiscard]] static const std::vector<T>& none() noexcept {
    static const std::vector<T> kNone;
    return kNone;
  }
  std::unique_ptr<std::vector<T>> items_;
};

// ---------------------------------------------------------------------------
// OneOrMoreList: a list that nearly always holds one item, in one word.

// An assignment has one target nearly always (`x = v`). A vector costs it 24
// bytes and a heap block with its header for that one item; this list is
// one tagged address: one item in a slot of its own (a pooled slot while
// the parser runs, as a boxed node), or two or more in the vector they were
// built in, taken over as it is (a chain of a million targets is not copied
// again). It is built from a vector or braces and reads like a const vector
// (and as a `std::span`); copying copies the items.
template <class T>
class OneOrMoreList {
 public:
  OneOrMoreList() noexcept = default;
  OneOrMoreList(std::vector<T> items) {  // NOLINT: a vector is a list
    if (items.size() == 1) {
      make_one(std::move(items.front()));
    } else if (items.size() > 1) {
      bits_ = reinterpret_cast<std::uintptr_t>(new std::vector<T>(std::move(items))) | kManyBit;
    }
  }
  OneOrMoreList(std::initializer_list<T> items) : OneOrMoreList(std::vector<T>(items)) {}
  OneOrMoreList(const OneOrMoreList& other) {
    if (other.is_many()) {
      *this = OneOrMoreList(std::vector<T>(other.begin(), other.end()));
    } else if (other.bits_ != 0) {
      make_one(T(other.front()));
    }
  }
  OneOrMoreList(OneOrMoreList&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
  OneOrMoreList& operator=(const OneOrMoreList& other) {
    // Copy first: `other` may live inside one of the items replaced.
    if (this != &other) *this = OneOrMoreList(other);
    return *this;
  }
  OneOrMoreList& operator=(OneOrMoreList&& other) noexcept {
    if (this != &other) {
      release();
      bits_ = std::exchange(other.bits_, 0);
    }
    return *this;
  }
  ~OneOrMoreList() { release(); }

  [[nodiscard]] std::size_t size() const noexcept {
    if (is_many()) return many()->size();
    return bits_ != 0 ? 1 : 0;
  }
  [[nodiscard]] bool empty() const noexcept { return bits_ == 0; }
  [[nodiscard]] const T* data() const noexcept { return items(); }
  [[nodiscard]] T* data() noexcept { return items(); }
  [[nodiscard]] const T* begin() const noexcept { return items(); }
  [[nodiscard]] const T* end() const noexcept { return items() + size(); }
  [[nodiscard]] T* begin() noexcept { return items(); }
  [[nodiscard]] T* end() noexcept { return items() + size(); }
  [[nodiscard]] const T& operator[](std::size_t i) const noexcept { return items()[i]; }
  [[nodiscard]] T& operator[](std::size_t i) noexcept { return items()[i]; }
  [[nodiscard]] const T& front() const noexcept { return items()[0]; }
  [[nodiscard]] const T& back() const noexcept { return items()[size() - 1]; }
  operator std::span<const T>() const noexcept { return {items(), size()}; }  // NOLINT: reads as its items

 private:
  // Zero when empty. Else an address with its two low bits free (an item
  // and a vector are at least 4-aligned): one item's, with kPooledBit set
  // when it lies in a pooled slot; or, with kManyBit set, the vector's that
  // holds two or more.
  static constexpr std::uintptr_t kPooledBit = 1;
  static constexpr std::uintptr_t kManyBit = 2;
  static constexpr std::uintptr_t kTagBits = kPooledBit | kManyBit;
  static_assert(alignof(T) >= 4 && alignof(std::vector<T>) >= 4, "the low two bits of an address tag it");
  static constexpr bool kPoolable =
      sizeof(T) <= detail::kPooledNodeSize && alignof(T) <= detail::kPooledNodeAlign;

  [[nodiscard]] bool is_many() const noexcept { return (bits_ & kManyBit) != 0; }
  [[nodiscard]] std::vector<T>* many() const noexcept {
    return reinterpret_cast<std::vector<T>*>(bits_ & ~kTagBits);
  }
  void make_one(T&& item) {
    if constexpr (kPoolable) {
      if (void* slot = detail::pooled_node_slot(sizeof(T))) {
        try {
          ::new (slot) T(std::move(item));
        } catch (...) {
          detail::release_node_slot(slot);
          throw;
        }
        bits_ = reinterpret_cast<std::uintptr_t>(slot) | kPooledBit;
        return;
      }
    }
    bits_ = reinterpret_cast<std::uintptr_t>(new T(std::move(item)));
  }
  [[nodiscard]] T* items() const noexcept {
    if (is_many()) return many()->data();
    return reinterpret_cast<T*>(bits_ & ~kTagBits);
  }
  void release() noexcept {
    if (bits_ == 0) return;
    if (is_many()) {
      delete many();
    } else {
      T* const item = reinterpret_cast<T*>(bits_ & ~kTagBits);
      if ((bits_ & kPooledBit) != 0) {
        item->~T();
        detail::release_node_slot(item);
      } else {
        delete item;
      }
    }
    bits_ = 0;
  }

  std::uintptr_t bits_ = 0;
};

// ---------------------------------------------------------------------------
// Operators.

// Binary and comparison operators, in their fixed order.
enum class BinOp : std::uint8_t {
  Add,              // +
  Sub,              // -
  Mul,              // *
  Div,              // /
  FloorDiv,         // //
  Mod,              // %
  Pow,              // **
  MatMul,           // @
  Eq,               // ==
  NotEq,            // !=
  Lt,               // <
  LtEq,             // <=
  Gt,               // >
  GtEq,             // >=
  And,              // and
  Or,               // or
  In,               // in
  NotIn,            // not in
  Is,               // is
  IsNot,            // is not
  BitAnd,           // &
  BitOr,            // |
  BitXor,           // ^
  ShiftLeft,        // <<
  ShiftRight,       // >>
  NullishCoalesce,  // ??
  Pipeline,         // |>
};
inline constexpr int kBinOpCount = 27;

enum class UnaryOp : std::uint8_t {
  Neg,     // -
  Pos,     // +
  Not,     // not
  BitNot,  // ~
};

// Augmented-assignment operators; each has the BinOp of the same name.
enum class AugOp : std::uint8_t {
  Add,         // +=
  Sub,         // -=
  Mul,         // *=
  Div,         // /=
  FloorDiv,    // //=
  Mod,         // %=
  Pow,         // **=
  MatMul,      // @=
  BitAnd,      // &=
  BitOr,       // |=
  BitXor,      // ^=
  ShiftLeft,   // <<=
  ShiftRight,  // >>=
};
inline constexpr int kAugOpCount = 13;

// Debug names ("Add", "NotIn", "NullishCoalesce") and source spellings
// ("+", "not in", "??", "+=").
[[nodiscard]] std::string_view binop_name(BinOp op);
[[nodiscard]] std::string_view binop_spelling(BinOp op);
[[nodiscard]] std::string_view unaryop_name(UnaryOp op);
[[nodiscard]] std::string_view unaryop_spelling(UnaryOp op);
[[nodiscard]] std::string_view augop_name(AugOp op);
[[nodiscard]] std::string_view augop_spelling(AugOp op);
// The binary operator an augmented assignment applies (`+=` -> Add).
[[nodiscard]] BinOp augop_binop(AugOp op);
// True for the ten operators that occur only inside a Compare.
[[nodiscard]] bool is_comparison(BinOp op);

// ---------------------------------------------------------------------------
// Records used inside expressions; defined after Expr.

struct Expr;
struct Stmt;
struct Param;
struct Keyword;
struct DictItem;
struct Comprehension;
struct FStringPart;

using Block = std::vector<Stmt>;

namespace detail {
// Index of T in the variant V, as a constant expression.
template <class T, class V>
struct VariantIndex;
template <class T, class... Ts>
struct VariantIndex<T, std::variant<Ts...>> {
  static constexpr std::size_t value = [] {
    constexpr bool matches[] = {std::is_same_v<T, Ts>...};
    std::size_t i = 0;
    while (i < sizeof...(Ts) && !matches[i]) ++i;
    return i;
  }();
  static_assert(value < sizeof...(Ts), "not a kind of this node family");
};

template <class T>
struct IsBox : std::false_type {};
template <class T>
struct IsBox<Box<T>> : std::true_type {};

// Whether the variant V has the alternative T.
template <class T, class V>
struct VariantHas;
template <class T, class... Ts>
struct VariantHas<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

// How kind K is held in the variant V: by value, or in a Box when its record
// is much larger than the family's common kinds (see `Stmt`).
template <class K, class V>
using StoredKind = std::conditional_t<VariantHas<Box<K>, V>::value, Box<K>, K>;

// Kind tests shared by Expr, Stmt and Pattern (each has a `kind` variant).
// They see through a boxed kind: `as<Stmt::FuncDef>()` gives the record.
template <class Node>
struct KindAccess {
  template <class K>
  [[nodiscard]] bool is() const noexcept {
    return std::holds_alternative<StoredKind<K, typename Node::Kind>>(self().kind);
  }
  template <class K>
  [[nodiscard]] K* as() noexcept {
    return unbox<K>(std::get_if<StoredKind<K, typename Node::Kind>>(&static_cast<Node*>(this)->kind));
  }
  template <class K>
  [[nodiscard]] const K* as() const noexcept {
    return unbox<const K>(std::get_if<StoredKind<K, typename Node::Kind>>(&self().kind));
  }
  // The kind's fixed number.
  [[nodiscard]] std::size_t kind_index() const noexcept { return self().kind.index(); }

 private:
  [[nodiscard]] const Node& self() const noexcept { return *static_cast<const Node*>(this); }
  template <class R, class Held>
  [[nodiscard]] static R* unbox(Held* held) noexcept {
    if constexpr (IsBox<std::remove_const_t<Held>>::value) {
      return held != nullptr ? held->get() : nullptr;
    } else {
      return held;
    }
  }
};
}  // namespace detail

// Calls `f` with the record of the node's kind, seeing through a boxed
// kind; the replacement of `std::visit(f, node.kind)`.
template <class F, class Node>
decltype(auto) visit_kind(F&& f, Node& node) {
  return std::visit(
      [&f](auto& held) -> decltype(auto) {
        if constexpr (detail::IsBox<std::remove_cvref_t<decltype(held)>>::value) {
          return f(*held);
        } else {
          return f(held);
        }
      },
      node.kind);
}

// The kinds of each family by name, in variant order: each family's `Tag`
// is made from its list, and the list is checked against the variant once
// the family is complete (see `NORVA_CHECK_TAGS`).
#define NORVA_EXPR_KINDS(X) \
  X(IntLiteral) X(FloatLiteral) X(ImaginaryLiteral) X(StringLiteral) X(BytesLiteral) X(FString) \
  X(BoolLiteral) X(NoneLiteral) X(Name) X(Binary) X(Unary) X(Compare) X(Call) X(Attribute) \
  X(Subscript) X(Slice) X(List) X(Tuple) X(Dict) X(Set) X(ListComp) X(DictComp) X(SetComp) \
  X(GeneratorExp) X(Lambda) X(IfExp) X(Starred) X(Await) X(Yield) X(YieldFrom) X(NamedExpr)
#define NORVA_PATTERN_KINDS(X) \
  X(Wildcard) X(Capture) X(Value) X(Class) X(Sequence) X(Mapping) X(Or) X(As) X(Star) X(DottedValue)
#define NORVA_STMT_KINDS(X) \
  X(ExprStmt) X(Assign) X(AugAssign) X(FuncDef) X(ClassDef) X(Return) X(If) X(While) X(For) X(Break) \
  X(Continue) X(Pass) X(Import) X(ImportSideEffect) X(ImportFrom) X(Try) X(Raise) X(Assert) \
  X(Global) X(Nonlocal) X(Del) X(With) X(AnnAssign) X(Match)
#define NORVA_TAG_ENUMERATOR(K) K,
#define NORVA_TAG_IS_INDEX(K) \
  static_assert(static_cast<std::size_t>(F::Tag::K) == F::index_of<F::K>, #K " is out of step with the variant");
#define NORVA_TAG_COUNT(K) +1
// Every name is at its kind's index and the list is as long as the variant.
#define NORVA_CHECK_TAGS(Family, LIST)                                       \
  struct Family##TagsMatchKinds {                                            \
    using F = Family;                                                        \
    LIST(NORVA_TAG_IS_INDEX)                                                 \
    static_assert(0 LIST(NORVA_TAG_COUNT) == std::variant_size_v<F::Kind>); \
  };

// ---------------------------------------------------------------------------
// Expressions: 31 kinds.

struct Expr : detail::KindAccess<Expr> {
  // The numbers are packed to 4-byte alignment like every other record
  // (see `Kind` below): a 128-bit integer would otherwise make every
  // expression of the tree 16-aligned and 16 bytes larger, a double 8-aligned
  // and 8 bytes larger, for kinds that are a small part of a module. Reading
  // `value` is a plain load; only a reference to it cannot be taken.
  struct __attribute__((packed, aligned(4))) IntLiteral {  // 0
    Int128 value = 0;
  };
  struct __attribute__((packed, aligned(4))) FloatLiteral {  // 1
    double value = 0.0;
  };
  struct __attribute__((packed, aligned(4))) ImaginaryLiteral {  // 2: the coefficient written before `j`
    double value = 0.0;
  };
  struct StringLiteral {  // 3: escapes decoded; adjacent literals joined
    LiteralText value;
  };
  struct BytesLiteral {  // 4
    std::vector<std::uint8_t> value;
  };
  struct FString {  // 5: parts in source order, possibly none
    std::vector<FStringPart> parts;
  };
  struct BoolLiteral {  // 6
    bool value = false;
  };
  struct NoneLiteral {};  // 7
  struct Name {           // 8: an identifier, or "..." for the ellipsis token
    Ident id;
  };
  struct Binary {  // 9: never a comparison operator
    Box<Expr> left;  // required
    BinOp op = BinOp::Add;
    Box<Expr> right;  // required
  };
  struct Unary {  // 10
    UnaryOp op = UnaryOp::Neg;
    Box<Expr> operand;  // required
  };
  struct Compare {  // 11: `a < b < c` is one Compare with two pairs
    Box<Expr> left;   // required
    std::vector<std::pair<BinOp, Expr>> comparisons;  // at least one
  };
  struct Call {  // 12
    Box<Expr> func;  // required
    // Positional arguments in source order; a `*x` argument is a Starred,
    // a bare generator argument a GeneratorExp.
    std::vector<Expr> args;
    SparseList<Keyword> keywords;  // in source order; most calls have none
    bool optional = false;          // written `f?.(...)`
  };
  struct Attribute {  // 13: keywords are allowed as `attr`
    Box<Expr> value;  // required
    Ident attr;
    bool optional = false;  // written `v?.attr`
  };
  struct Subscript {  // 14
    Box<Expr> value;  // required
    Box<Expr> index;  // required; a Slice, or a Tuple that may hold Slices
    bool optional = false;  // written `v?.[i]`
  };
  struct Slice {  // 15: a missing bound is null, not a NoneLiteral
    Box<Expr> lower;  // optional
    Box<Expr> upper;  // optional
    Box<Expr> step;   // optional
  };
  struct List {  // 16
    std::vector<Expr> elements;
  };
  struct Tuple {  // 17
    std::vector<Expr> elements;
  };
  struct Dict {  // 18
    std::vector<DictItem> items;
  };
  struct Set {  // 19
    std::vector<Expr> elements;
  };
  struct ListComp {  // 20
    Box<Expr> element;  // required
    std::vector<Comprehension> generators;  // at least one
  };
  struct DictComp {  // 21
    Box<Expr> key;    // required
    Box<Expr> value;  // required
    std::vector<Comprehension> generators;
  };
  struct SetComp {  // 22
    Box<Expr> element;  // required
    std::vector<Comprehension> generators;
  };
  struct GeneratorExp {  // 23: the first iterable is generators[0].iter
    Box<Expr> element;  // required
    std::vector<Comprehension> generators;
  };
  struct Lambda {  // 24: parameters carry no annotation
    std::vector<Param> params;
    Box<Expr> body;  // required
  };
  struct IfExp {  // 25: `body if test else orelse`
    Box<Expr> test;    // required
    Box<Expr> body;    // required
    Box<Expr> orelse;  // required
  };
  struct Starred {  // 26
    Box<Expr> value;  // required
  };
  struct Await {  // 27
    Box<Expr> value;  // required
  };
  struct Yield {  // 28: a comma list is one Tuple
    Box<Expr> value;  // optional
  };
  struct YieldFrom {  // 29
    Box<Expr> value;  // required
  };
  struct NamedExpr {  // 30: `target := value`; the target is not restricted
    Box<Expr> target;  // required
    Box<Expr> value;   // required
  };

  // A node is its kind's record, the variant's index and its span: 32
  // bytes (see the assertion below). The records held in the node are at
  // most 20 bytes and 4-aligned: two children and an operator or a flag
  // (`Binary`, `Attribute`, `Subscript`; a box and an `Ident` are 8 bytes
  // aligned to 4), so the record, the index and the span fill 32 bytes
  // with no padding. Kinds whose record is larger are boxed: a call, a
  // comparison or a lambda (a child beside a list), the comprehensions, the
  // displays, f-strings and bytes (a `std::vector`, 24 bytes and 8-aligned),
  // and the three-child `Slice` and `IfExp`. Together they are about one
  // node in eight, so a box for each costs less than the 8 bytes every
  // other node would pay. Names are interned (`Ident`), which keeps a name
  // and an attribute (its object and its name) in the node; a string
  // literal's text is a `LiteralText`, 8 bytes like a name. The accessors (`as`, `is`, `visit_kind`) see
  // through a box.
  using Kind = std::variant<IntLiteral, FloatLiteral, ImaginaryLiteral, StringLiteral, Box<BytesLiteral>,
                            Box<FString>, BoolLiteral, NoneLiteral, Name, Binary, Unary, Box<Compare>, Box<Call>,
                            Attribute, Subscript, Box<Slice>, Box<List>, Box<Tuple>, Box<Dict>, Box<Set>,
                            Box<ListComp>, Box<DictComp>, Box<SetComp>, Box<GeneratorExp>, Box<Lambda>,
                            Box<IfExp>, Starred, Await, Yield, YieldFrom, NamedExpr>;
  static constexpr std::size_t kKindCount = 31;

  // The fixed number of kind K: `Expr::index_of<Expr::Call>` is 12.
  template <class K>
  static constexpr std::size_t index_of = detail::VariantIndex<detail::StoredKind<K, Kind>, Kind>::value;

  Kind kind;
  Span span;

  // The kind as a name (see `tag()`).
  enum class Tag : std::uint8_t { NORVA_EXPR_KINDS(NORVA_TAG_ENUMERATOR) };
  [[nodiscard]] Tag tag() const noexcept { return static_cast<Tag>(kind.index()); }

  // Defined below, once the records a kind holds by value are complete
  // (clang checks defaulted members of the variant where they are defaulted).
  Expr(Kind k, Span s) noexcept;
  // A record of a boxed kind is boxed here.
  template <class K>
    requires detail::VariantHas<Box<K>, Kind>::value
  Expr(K k, Span s) : kind(std::in_place_type<Box<K>>, std::move(k)), span(s) {}
  Expr(const Expr&);
  Expr(Expr&&) noexcept;
  Expr& operator=(const Expr&);
  Expr& operator=(Expr&&) noexcept;
  ~Expr();  // iterative over boxed children

  // The kind's name as written above ("IntLiteral", "NamedExpr").
  [[nodiscard]] std::string_view kind_name() const;
};

// One parameter of a `def` or a `lambda`. A bare `*` or `/` in a `def`
// parameter list leaves no Param.
struct Param {
  Span span;  // the `*`/`**` marker when written, else the name
  Ident name;
  Box<Expr> annotation;           // optional; always null for a lambda parameter
  Box<Expr> default_;             // optional; boxed, as most parameters have none
  bool star = false;              // `*args`
  bool double_star = false;       // `**kwargs`
  bool positional_only = false;   // written before a `/` marker
  bool keyword_only = false;      // written after `*` or `*args` (not `**kwargs`)
};

// One keyword argument of a call: `name=value`, or `**value` with no name.
struct Keyword {
  std::optional<Ident> name;
  Expr value;
  Span span;
};

// One entry of a dict display: `key: value`, or `**value`.
struct DictItem {
  struct KeyValue {
    Expr key;
    Expr value;
  };
  struct Unpack {
    Expr value;
  };
  std::variant<KeyValue, Unpack> kind;

  template <class K>
  [[nodiscard]] const K* as() const noexcept {
    return std::get_if<K>(&kind);
  }
  template <class K>
  [[nodiscard]] K* as() noexcept {
    return std::get_if<K>(&kind);
  }
};

// One `for` clause of a comprehension with its `if` conditions.
struct Comprehension {
  Expr target;
  Expr iter;
  std::vector<Expr> ifs;
  bool is_async = false;  // `async for`
};

// One piece of an f-string: literal text (escapes decoded), or an expression
// whose value is inserted (already wrapped in the run-time helper call that
// converts and formats it).
struct FStringPart {
  struct Literal {
    std::string value;
  };
  using Expr = ::norva::Expr;
  std::variant<Literal, Expr> kind;

  [[nodiscard]] bool is_literal() const noexcept { return kind.index() == 0; }
  [[nodiscard]] const Literal* literal() const noexcept { return std::get_if<Literal>(&kind); }
  [[nodiscard]] const Expr* expr() const noexcept { return std::get_if<Expr>(&kind); }
  [[nodiscard]] Literal* literal() noexcept { return std::get_if<Literal>(&kind); }
  [[nodiscard]] Expr* expr() noexcept { return std::get_if<Expr>(&kind); }
};

namespace detail {
NORVA_CHECK_TAGS(Expr, NORVA_EXPR_KINDS)
}  // namespace detail

// An expression is held by value in every list of the tree and boxed
// wherever it is a child: the largest part of a tree's memory. A node is
// its kind's record (at most 20 bytes, 4-aligned), the variant's index
// (padded to 4) and its span (8); a new kind whose record is larger than
// 20 bytes, or 8-aligned, must be boxed like `Call`, or every node grows.
static_assert(sizeof(Expr) == 32 && alignof(Expr) == 4, "box the new large expression kind");

inline Expr::Expr(Kind k, Span s) noexcept : kind(std::move(k)), span(s) {}
inline Expr::Expr(const Expr&) = default;
inline Expr::Expr(Expr&&) noexcept = default;
inline Expr& Expr::operator=(const Expr&) = default;
inline Expr& Expr::operator=(Expr&&) noexcept = default;

// ---------------------------------------------------------------------------
// Match patterns: ten kinds, no span.

struct Pattern : detail::KindAccess<Pattern> {
  struct Wildcard {};  // 0: `_`
  struct Capture {     // 1
    std::string name;
  };
  struct Value {  // 2: an int (possibly negated), string, bool or None literal
    Expr value;
  };
  struct Class {  // 3: `Name(p, ...)`
    std::string name;
    std::vector<Pattern> args;
  };
  struct Sequence {  // 4: `[p, ...]` or `(p, ...)`
    std::vector<Pattern> elements;
  };
  struct Mapping {  // 5: `{key: p, ...}`
    std::vector<std::pair<Expr, Pattern>> entries;
  };
  struct Or {  // 6: `p | q | ...`
    std::vector<Pattern> alternatives;
  };
  struct As {  // 7: `p as name`
    Box<Pattern> pattern;  // required
    std::string name;
  };
  struct Star {  // 8: `*name`, no name for `*_`
    std::optional<std::string> name;
  };
  struct DottedValue {  // 9: `a.b.c`, an Attribute chain over a Name
    Expr value;
  };

  using Kind = std::variant<Wildcard, Capture, Value, Class, Sequence, Mapping, Or, As, Star,
                            DottedValue>;
  static constexpr std::size_t kKindCount = 10;
  template <class K>
  static constexpr std::size_t index_of = detail::VariantIndex<detail::StoredKind<K, Kind>, Kind>::value;

  Kind kind;

  // The kind as a name (see `tag()`).
  enum class Tag : std::uint8_t { NORVA_PATTERN_KINDS(NORVA_TAG_ENUMERATOR) };
  [[nodiscard]] Tag tag() const noexcept { return static_cast<Tag>(kind.index()); }

  Pattern(Kind k) noexcept : kind(std::move(k)) {}  // NOLINT: a kind is a pattern
  [[nodiscard]] std::string_view kind_name() const;
};

namespace detail {
NORVA_CHECK_TAGS(Pattern, NORVA_PATTERN_KINDS)
}  // namespace detail

// ---------------------------------------------------------------------------
// Records used inside statements.

struct ElifClause {
  Expr test;
  Block body;
};

struct ExceptHandler {
  Span span;  // the token after `except`: the type's first token, or the `:`
  std::optional<Expr> type;  // null for a bare `except:`
  std::optional<std::string> name;  // after `as`
  Block body;
};

struct WithItem {
  Expr context;
  std::optional<Expr> target;  // after `as`
};

struct ImportName {
  // `import a.b.c`: the dotted name joined with "."; `from m import x`: the
  // plain name, or "*" for a star import.
  std::string name;
  std::optional<std::string> alias;  // after `as`
  // The name as written (with its alias), so that a report on one name of
  // the statement points at it; empty for names built by tools.
  Span span{};

  // The name the entry binds: the alias when written, else the name.
  [[nodiscard]] const std::string& bound_name() const { return alias ? *alias : name; }
};

struct MatchCase {
  Pattern pattern;
  std::optional<Expr> guard;  // after `if`
  Block body;
};

// ---------------------------------------------------------------------------
// Statements: 24 kinds.

struct Stmt : detail::KindAccess<Stmt> {
  struct ExprStmt {  // 0
    Expr value;
  };
  struct Assign {  // 1: `a = b = v` has targets [a, b]
    OneOrMoreList<Expr> targets;  // at least one, left to right
    Expr value;
  };
  struct AugAssign {  // 2
    Expr target;
    AugOp op = AugOp::Add;
    Expr value;
  };
  struct FuncDef {  // 3
    Ident name;
    std::vector<Param> params;
    std::optional<Expr> return_annotation;
    Block body;
    std::vector<Expr> decorators;  // source order; empty when undecorated
    bool is_async = false;
  };
  struct ClassDef {  // 4
    Ident name;
    std::vector<Expr> bases;
    Block body;
    std::vector<Expr> decorators;
    std::vector<Keyword> keywords;  // `class C(Base, flag=True)`: passed to `__init_subclass__`
  };
  struct Return {  // 5: `return a, b` returns one Tuple
    std::optional<Expr> value;
  };
  struct If {  // 6
    Expr test;
    Block body;
    std::vector<ElifClause> elifs;
    std::optional<Block> orelse;
  };
  struct While {  // 7
    Expr test;
    Block body;
    std::optional<Block> orelse;
  };
  struct For {  // 8
    Expr target;
    Expr iter;
    Block body;
    std::optional<Block> orelse;
    bool is_async = false;
  };
  struct Break {};     // 9
  struct Continue {};  // 10
  struct Pass {};      // 11
  struct Import {      // 12
    std::vector<ImportName> names;
  };
  struct ImportSideEffect {  // 13: `import "<path>"`, the decoded string
    std::string specifier;
  };
  struct ImportFrom {  // 14
    std::string module;  // dotted, without the leading dots; may be empty if level > 0
    std::vector<ImportName> names;
    std::uint32_t level = 0;  // number of leading dots
    // The dots and the dotted name as written, so that a report about the
    // module points at it; empty for statements built by tools.
    Span module_span{};
  };
  struct Try {  // 15: neither handlers nor a finally suite are required
    Block body;
    std::vector<ExceptHandler> handlers;
    std::optional<Block> orelse;
    std::optional<Block> finalbody;
  };
  struct Raise {  // 16
    std::optional<Expr> exc;
    std::optional<Expr> cause;  // after `from`
  };
  struct Assert {  // 17
    Expr test;
    std::optional<Expr> msg;
  };
  struct Global {  // 18
    std::vector<std::string> names;
  };
  struct Nonlocal {  // 19
    std::vector<std::string> names;
  };
  struct Del {  // 20
    std::vector<Expr> targets;
  };
  struct With {  // 21
    std::vector<WithItem> items;
    Block body;
    bool is_async = false;
  };
  struct AnnAssign {  // 22
    Expr target;
    Expr annotation;
    std::optional<Expr> value;
  };
  struct Match {  // 23
    Expr subject;
    std::vector<MatchCase> cases;
  };

  // The kinds whose records are much larger than an expression statement or
  // an assignment are boxed, so that every statement of a block, most of
  // which are small, is not as large as the largest kind: a block is a
  // vector of statements, and its size is most of the tree's memory.
  using Kind = std::variant<ExprStmt, Assign, Box<AugAssign>, Box<FuncDef>, Box<ClassDef>, Return, Box<If>,
                            Box<While>, Box<For>, Break, Continue, Pass, Import, ImportSideEffect,
                            Box<ImportFrom>, Box<Try>, Box<Raise>, Box<Assert>, Global, Nonlocal, Del, Box<With>,
                            Box<AnnAssign>, Box<Match>>;
  static constexpr std::size_t kKindCount = 24;
  template <class K>
  static constexpr std::size_t index_of = detail::VariantIndex<detail::StoredKind<K, Kind>, Kind>::value;

  Kind kind;
  Span span;

  // The kind as a name (see `tag()`).
  enum class Tag : std::uint8_t { NORVA_STMT_KINDS(NORVA_TAG_ENUMERATOR) };
  [[nodiscard]] Tag tag() const noexcept { return static_cast<Tag>(kind.index()); }

  Stmt(Kind k, Span s) noexcept : kind(std::move(k)), span(s) {}
  // A record of a boxed kind is boxed here.
  template <class K>
    requires detail::VariantHas<Box<K>, Kind>::value
  Stmt(K k, Span s) : kind(Box<K>(std::move(k))), span(s) {}
  // The kind's name as written above ("ExprStmt", "ImportFrom").
  [[nodiscard]] std::string_view kind_name() const;
};

namespace detail {
NORVA_CHECK_TAGS(Stmt, NORVA_STMT_KINDS)
}  // namespace detail
// A block's statements are held by value: the boxing above keeps each one
// at an assignment's size (its target list and its value: 40 bytes, the
// variant's index and the span), and a new large kind must be boxed too.
static_assert(sizeof(Stmt) <= 56, "box the new large statement kind");

#undef NORVA_CHECK_TAGS
#undef NORVA_TAG_COUNT
#undef NORVA_TAG_IS_INDEX
#undef NORVA_TAG_ENUMERATOR
#undef NORVA_STMT_KINDS
#undef NORVA_PATTERN_KINDS
#undef NORVA_EXPR_KINDS

// The parsed module: its top-level statements and the span from its first
// token to its EOF token.
struct Module {
  Block body;
  Span span;
  // Set by the parser when the module holds no `:=`, so that the walks
  // looking for names a `:=` binds can be skipped. A tree built or edited
  // by a tool leaves it false, which is always safe.
  bool no_walrus = false;
};

// ---------------------------------------------------------------------------
// Helpers over the tree.

// Calls `fn(Ident)`, depth first and left to right, for every plain name the
// assignment target binds, repeats kept: a Name at once, List and Tuple
// through their elements, Starred unwrapped; attribute and item targets
// bind no name. The one walk behind every "names a target binds" question.
template <class Fn>
void for_each_target_ident(const Expr& target, Fn&& fn) {
  const Expr* node = &target;
  while (const auto* starred = node->as<Expr::Starred>()) node = starred->value.get();
  if (const auto* name = node->as<Expr::Name>()) {
    fn(name->id);
  } else if (const auto* list = node->as<Expr::List>()) {
    for (const Expr& e : list->elements) for_each_target_ident(e, fn);
  } else if (const auto* tuple = node->as<Expr::Tuple>()) {
    for (const Expr& e : tuple->elements) for_each_target_ident(e, fn);
  }
}

// The same names appended to `out` as text.
void push_target_names(const Expr& target, std::vector<std::string>& out);

// Follows a switch over `tag()` whose every case returns. The tags name
// every kind, so only a tree left without a kind by a failed assignment
// could get here.
[[noreturn]] inline void unreachable_kind() { std::abort(); }

// A deep copy that shares nothing with its source (same as copying).
template <class T>
[[nodiscard]] T clone(const T& node) {
  return T(node);
}

}  // namespace norva
