#pragma once
// Generic read-only walks over the syntax tree, shared by the name
// collection passes and the binding analysis.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <vector>

#include "parser/ast.h"
#include "parser/ast_walk.h"

namespace norva::js {

// Calls f on every expression a statement holds itself (not those of the
// statements of its nested blocks): targets and values, tests, iterables,
// handler types, with items, the header of a def (decorators, parameter
// defaults and annotations, return annotation) or class (decorators,
// bases), match subject and guards.
template <class F>
void for_each_stmt_expr(const Stmt& stmt, F&& f) {
  for_each_stmt_child(stmt, [&f](const Expr& x, ExprPart) { f(x); }, [](const Block&, BlockPart) {});
}

// Calls f on each block nested in a compound statement, not in def or class
// bodies: `if` body, elif bodies, else; `while` / `for` body and else; `try`
// body, handler bodies, else, finally; `with` body; `match` case bodies.
template <class F>
void for_each_nested_block(const Stmt& stmt, F&& f) {
  for_each_stmt_child(
      stmt, [](const Expr&, ExprPart) {},
      [&f](const Block& block, BlockPart part) {
        if (part == BlockPart::Nested) f(block);
      });
}

// Whether pred holds for any expression the statement holds itself (as
// for_each_stmt_expr); pred is not asked again after the first match.
template <class Pred>
bool any_stmt_expr(const Stmt& stmt, Pred&& pred) {
  bool found = false;
  for_each_stmt_expr(stmt, [&found, &pred](const Expr& x) {
    if (!found) found = pred(x);
  });
  return found;
}

// Whether pred holds for any block nested in the statement (as
// for_each_nested_block); pred is not asked again after the first match,
// so a recursive search stops descending once it has its answer.
template <class Pred>
bool any_nested_block(const Stmt& stmt, Pred&& pred) {
  bool found = false;
  for_each_nested_block(stmt, [&found, &pred](const Block& block) {
    if (!found) found = pred(block);
  });
  return found;
}

// The pending expressions of a walk that keeps its own stack. Walks run
// tens of times per source line and nearly all stay a few nodes deep, so
// the first entries live in the walker's own frame; only deep trees (long
// operator chains) reach the heap. A buffer the stack outgrows is freed at
// once: a chain of a million operands holds one 8 MB buffer at its
// deepest, not every buffer it passed through. Pushing is an inline store
// and a compare; the heap is asked only when the stack doubles.
//
// The elements of a display or an argument list are pushed as one run of
// two words (the element to pop next, the last one to pop), not a word per
// element: a ten-megabyte line holding one list of three million items
// costs a walk two words instead of 25 MB. A run pops exactly as its
// elements pushed one by one would.
//
// Each word is an `Expr` address whose two low bits say what it is: a
// single entry (0), the bottom word of a run holding its last element (1),
// or the top word of a run holding the next element, the run going up (2)
// or down (3) in memory.
class ExprStack {
 public:
  ExprStack() = default;
  explicit ExprStack(const Expr* first) { words_[size_++] = word(first, kSingle); }
  ExprStack(const ExprStack&) = delete;
  ExprStack& operator=(const ExprStack&) = delete;
  ~ExprStack() {
    if (words_ != inline_) ::operator delete(static_cast<void*>(words_));
  }

  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
  // Words in use: what `mark` returns and `reverse_from` takes.
  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] const Expr* back() const noexcept { return address(words_[size_ - 1]); }
  void push_back(const Expr* x) {
    if (size_ == capacity_) [[unlikely]] grow();
    words_[size_++] = word(x, kSingle);
  }
  // The items as if pushed one by one in order: the last pops first.
  void push_elements(std::span<const Expr> items) {
    if (items.size() <= 1) {
      if (!items.empty()) push_back(items.data());
      return;
    }
    push_run(&items.back(), items.data(), kRunDown);
  }
  // The items as if pushed one by one from the last: the first pops first.
  void push_elements_first_on_top(std::span<const Expr> items) {
    if (items.size() <= 1) {
      if (!items.empty()) push_back(items.data());
      return;
    }
    push_run(items.data(), &items.back(), kRunUp);
  }
  // back() and pop_back() in one step.
  [[gnu::always_inline]] const Expr* pop() noexcept {
    const std::uintptr_t top = words_[size_ - 1];
    if ((top & kTagMask) == kSingle) [[likely]] {
      --size_;
      return reinterpret_cast<const Expr*>(top);
    }
    const Expr* x = address(top);
    pop_back();
    return x;
  }
  [[gnu::always_inline]] void pop_back() noexcept {
    const std::uintptr_t top = words_[size_ - 1];
    const std::uintptr_t kind = top & kTagMask;
    if (kind == kSingle) [[likely]] {
      --size_;
    } else if ((top & ~kTagMask) == (words_[size_ - 2] & ~kTagMask)) {
      size_ -= 2;  // the run's last element
    } else {
      words_[size_ - 1] = kind == kRunUp ? top + sizeof(Expr) : top - sizeof(Expr);
    }
  }
  void clear() noexcept {
    size_ = 0;
    runs_since_mark_ = false;
  }
  // Where the entries pushed from now on start, for `reverse_from`.
  std::size_t mark() noexcept {
    runs_since_mark_ = false;
    return size_;
  }
  // Reverses the order in which the entries from word `from` (a `mark`)
  // to the top will pop.
  void reverse_from(std::size_t from) noexcept {
    std::reverse(words_ + from, words_ + size_);
    if (!runs_since_mark_) return;
    // Each run now has its top word below its bottom word: swap their
    // roles, which also turns the run's direction.
    for (std::size_t i = from; i < size_; ++i) {
      const std::uintptr_t kind = words_[i] & kTagMask;
      if (kind != kRunUp && kind != kRunDown) continue;
      const std::uintptr_t last = words_[i + 1] & ~kTagMask;
      words_[i] = (words_[i] & ~kTagMask) | kRunBottom;
      words_[i + 1] = last | (kind == kRunUp ? kRunDown : kRunUp);
      ++i;
    }
  }

 private:
  static constexpr std::size_t kInline = 32;
  static constexpr std::uintptr_t kSingle = 0;
  static constexpr std::uintptr_t kRunBottom = 1;
  static constexpr std::uintptr_t kRunUp = 2;
  static constexpr std::uintptr_t kRunDown = 3;
  static constexpr std::uintptr_t kTagMask = 3;
  static_assert(alignof(Expr) > kTagMask, "the tags live in the low bits of an Expr's address");

  static std::uintptr_t word(const Expr* x, std::uintptr_t tag) noexcept {
    return reinterpret_cast<std::uintptr_t>(x) | tag;
  }
  static const Expr* address(std::uintptr_t w) noexcept { return reinterpret_cast<const Expr*>(w & ~kTagMask); }

  void push_run(const Expr* next, const Expr* last, std::uintptr_t direction) {
    while (size_ + 2 > capacity_) grow();
    words_[size_++] = word(last, kRunBottom);
    words_[size_++] = word(next, direction);
    runs_since_mark_ = true;
  }

  // Out of line: the hot path stays a store and a compare.
  [[gnu::noinline]] void grow() {
    const std::size_t capacity = capacity_ * 2;
    auto* fresh = static_cast<std::uintptr_t*>(::operator new(capacity * sizeof(std::uintptr_t)));
    std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(words_), size_ * sizeof(std::uintptr_t));
    if (words_ != inline_) ::operator delete(static_cast<void*>(words_));
    words_ = fresh;
    capacity_ = capacity;
  }

  std::uintptr_t inline_[kInline];
  std::uintptr_t* words_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kInline;
  bool runs_since_mark_ = false;  // whether `reverse_from` has runs to turn
};

template <class F>
void walk_left_spine(const Expr& top, F& f);

// Visits x and every expression below it, depth first, without recursion
// along operator chains. f returns false to skip the children of the
// expression it was given.
template <class F>
void walk_expr(const Expr& x, F&& f) {
  ExprStack stack(&x);
  while (!stack.empty()) {
    const Expr* cur = stack.pop();
    if (!f(*cur)) continue;
    if (const auto* b = cur->as<Expr::Binary>(); b != nullptr && b->left->is<Expr::Binary>()) {
      walk_left_spine(*cur, f);
      continue;
    }
    // Pushed in source order, then turned over so the first child is on top.
    const std::size_t first = stack.mark();
    struct Push {
      ExprStack& stack;
      void operator()(const Expr& c) const { stack.push_back(&c); }
      void elements(const std::vector<Expr>& items) const { stack.push_elements(items); }
    };
    for_each_child_expr(*cur, Push{stack});
    stack.reverse_from(first);
  }
}

// The rest of a walk below `top`, a `Binary` already visited whose left
// operand is a `Binary` too: the spine's nodes are visited going down, the
// deepest operand is walked, then each right operand from the bottom up,
// which is the order of the plain walk. Pushing each right operand to pop
// it later would hold a word per term of the chain; the spine is found
// again instead (see `for_each_left_spine_up`). A walk of a right operand
// nests only as deep as the source nests parentheses.
template <class F>
void walk_left_spine(const Expr& top, F& f) {
  std::size_t descended = 1;
  const Expr* at = &top;
  bool bottom = true;
  for (;;) {
    const Expr& left = *at->as<Expr::Binary>()->left;
    if (!left.is<Expr::Binary>()) break;
    if (!f(left)) {
      bottom = false;
      break;
    }
    at = &left;
    ++descended;
  }
  if (bottom) walk_expr(*at->as<Expr::Binary>()->left, f);
  for_each_left_spine_up(
      top, [&f](const Expr& node) { walk_expr(*node.as<Expr::Binary>()->right, f); }, descended);
}

}  // namespace norva::js
