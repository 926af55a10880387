#pragma once
// Generic read-only walks over the syntax tree, shared by the name
// collection passes and the binding analysis.

#include <algorithm>
#include <cstddef>
#include <memory_resource>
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
// operator chains) reach the heap.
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
  alignas(const Expr*) std::byte buffer_[kInline * sizeof(const Expr*)];
  std::pmr::monotonic_buffer_resource resource_{buffer_, sizeof buffer_, std::pmr::new_delete_resource()};
  std::pmr::vector<const Expr*> nodes_{&resource_};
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
