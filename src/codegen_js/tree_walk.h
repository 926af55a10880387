#pragma once
// Generic read-only walks over the syntax tree, shared by the name
// collection passes and the binding analysis.

#include <algorithm>
#include <cstddef>
#include <cstring>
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
class ExprStack {
 public:
  ExprStack() = default;
  explicit ExprStack(const Expr* first) { inline_[size_++] = first; }
  ExprStack(const ExprStack&) = delete;
  ExprStack& operator=(const ExprStack&) = delete;
  ~ExprStack() {
    if (nodes_ != inline_) ::operator delete(static_cast<void*>(nodes_));
  }

  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] const Expr* back() const noexcept { return nodes_[size_ - 1]; }
  void push_back(const Expr* x) {
    if (size_ == capacity_) [[unlikely]] grow();
    nodes_[size_++] = x;
  }
  void pop_back() noexcept { --size_; }
  void clear() noexcept { size_ = 0; }
  // Reverses the entries from index `from` to the top.
  void reverse_from(std::size_t from) noexcept { std::reverse(nodes_ + from, nodes_ + size_); }

 private:
  static constexpr std::size_t kInline = 32;

  // Out of line: the hot path stays a store and a compare.
  [[gnu::noinline]] void grow() {
    const std::size_t capacity = capacity_ * 2;
    auto* fresh = static_cast<const Expr**>(::operator new(capacity * sizeof(const Expr*)));
    std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(nodes_), size_ * sizeof(const Expr*));
    if (nodes_ != inline_) ::operator delete(static_cast<void*>(nodes_));
    nodes_ = fresh;
    capacity_ = capacity;
  }

  const Expr* inline_[kInline];
  const Expr** nodes_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kInline;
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
