#pragma once
// Generic read-only walks over the syntax tree, shared by the name
// collection passes and the binding analysis.

#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <new>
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

// The pending expressions of a walk that keeps its own stack. Walks run
// tens of times per source line and nearly all stay a few nodes deep, so
// the first entries live in the walker's own frame; only deep trees (long
// operator chains) reach the heap. A buffer the stack outgrows is freed at
// once: a chain of a million operands holds one 8 MB buffer at its
// deepest, not every buffer it passed through.
class ExprStack {
 public:
  ExprStack() { nodes_.reserve(kInline); }
  explicit ExprStack(const Expr* first) : ExprStack() { nodes_.push_back(first); }
  ExprStack(const ExprStack&) = delete;
  ExprStack& operator=(const ExprStack&) = delete;

  [[nodiscard]] bool empty() const noexcept { return nodes_.empty(); }
  [[nodiscard]] std::size_t size() const noexcept { return nodes_.size(); }
  [[nodiscard]] const Expr* back() const noexcept { return nodes_.back(); }
  void push_back(const Expr* x) { nodes_.push_back(x); }
  void pop_back() noexcept { nodes_.pop_back(); }
  void clear() noexcept { nodes_.clear(); }
  // Reverses the entries from index `from` to the top.
  void reverse_from(std::size_t from) { std::reverse(nodes_.begin() + static_cast<std::ptrdiff_t>(from), nodes_.end()); }

 private:
  static constexpr std::size_t kInline = 32;

  // Serves the first buffer (the reserve above) from the frame and every
  // larger one from the heap, giving each back when the vector moves on.
  class Buffers final : public std::pmr::memory_resource {
   private:
    void* do_allocate(std::size_t bytes, std::size_t align) override {
      if (!inline_taken_ && bytes <= sizeof inline_ && align <= alignof(const Expr*)) {
        inline_taken_ = true;
        return inline_;
      }
      return ::operator new(bytes, std::align_val_t(align));
    }
    void do_deallocate(void* p, std::size_t /*bytes*/, std::size_t align) override {
      if (p == static_cast<void*>(inline_)) {
        inline_taken_ = false;
        return;
      }
      // The unsized form: clang offers the sized one only with
      // -fsized-deallocation, which it does not turn on by default.
      ::operator delete(p, std::align_val_t(align));
    }
    [[nodiscard]] bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
      return this == &other;
    }

    alignas(const Expr*) std::byte inline_[kInline * sizeof(const Expr*)];
    bool inline_taken_ = false;
  };

  Buffers buffers_;
  std::pmr::vector<const Expr*> nodes_{&buffers_};
};

// Visits x and every expression below it, depth first, without recursion.
// f returns false to skip the children of the expression it was given.
template <class F>
void walk_expr(const Expr& x, F&& f) {
  ExprStack stack(&x);
  while (!stack.empty()) {
    const Expr* cur = stack.back();
    stack.pop_back();
    if (!f(*cur)) continue;
    // Pushed in source order, then turned over so the first child is on top.
    const std::size_t first = stack.size();
    for_each_child_expr(*cur, [&stack](const Expr& c) { stack.push_back(&c); });
    stack.reverse_from(first);
  }
}

}  // namespace norva::js
