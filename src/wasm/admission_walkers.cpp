/*
 * Measures how deeply subscripts nest and searches expressions for them. Depth is computed
 * bottom-up per expression, and a running maximum is carried by reference through statements and
 * their nested blocks. The search is separate and narrower: it descends only into kinds that
 * is_entered accepts, while the depth measure goes through every child except lambda defaults.
 */
#include "wasm/admission_walkers.h"

#include <algorithm>

namespace norva {

std::size_t subscript_nesting_depth(const Expr& e) {
  std::size_t deepest = 0;
  if (const auto* lambda = e.as<Expr::Lambda>()) {
    // A default is evaluated where the lambda is made, not in the kernel's
    // subscript chain: only the body counts.
    deepest = subscript_nesting_depth(*lambda->body);
  } else {
    for_each_child_expr(e, [&](const Expr& child) {
      deepest = std::max(deepest, subscript_nesting_depth(child));
    });
  }
  // Only a subscript adds a level, on top of its deepest child. In `a[b[i]]` the inner subscript
  // gives 1 and the outer makes it 2, while `a[i] + b[j]` stays at 1 because siblings are
  // compared, not summed.
  return deepest + (e.is<Expr::Subscript>() ? 1 : 0);
}

namespace {

void raise_to(const Expr& e, std::size_t& max) { max = std::max(max, subscript_nesting_depth(e)); }

void block_nesting(const Block& block, std::size_t& max) {
  for (const Stmt& s : block) stmt_subscript_nesting(s, max);
}

}  // namespace

// `max` is only ever raised, so callers must initialise it, as max_subscript_nesting does with 0.
void stmt_subscript_nesting(const Stmt& stmt, std::size_t& max) {
  // Annotations, parameter defaults and del targets are not evaluated in a
  // kernel's subscript chain.
  for_each_stmt_child(
      stmt,
      [&](const Expr& e, ExprPart part) {
        if (part != ExprPart::Annotation && part != ExprPart::ParamDefault && part != ExprPart::DelTarget) {
          raise_to(e, max);
        }
      },
      [&](const Block& b, BlockPart) { block_nesting(b, max); });
}

std::size_t max_subscript_nesting(const Block& stmts) {
  std::size_t max = 0;
  block_nesting(stmts, max);
  return max;
}

bool is_entered(const Expr& e) {
  switch (e.tag()) {
    case Expr::Tag::Binary:
    case Expr::Tag::Unary:
    case Expr::Tag::Compare:
    case Expr::Tag::Call:
    case Expr::Tag::Attribute:
    case Expr::Tag::Subscript:
    case Expr::Tag::List:
    case Expr::Tag::Tuple:
    case Expr::Tag::IfExp:
      return true;
    case Expr::Tag::IntLiteral:
    case Expr::Tag::FloatLiteral:
    case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::StringLiteral:
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::FString:
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::NoneLiteral:
    case Expr::Tag::Name:
    case Expr::Tag::Slice:
    case Expr::Tag::Dict:
    case Expr::Tag::Set:
    case Expr::Tag::ListComp:
    case Expr::Tag::DictComp:
    case Expr::Tag::SetComp:
    case Expr::Tag::GeneratorExp:
    case Expr::Tag::Lambda:
    case Expr::Tag::Starred:
    case Expr::Tag::Await:
    case Expr::Tag::Yield:
    case Expr::Tag::YieldFrom:
    case Expr::Tag::NamedExpr:
      return false;
  }
  unreachable_kind();
}

bool has_subscript(const Expr& e) {
  // This test precedes the is_entered filter so that a subscript is found whatever it contains.
  // One inside a leaf kind stays hidden: `[a[i] for i in r]` gives false.
  if (e.is<Expr::Subscript>()) return true;
  if (!is_entered(e)) return false;
  bool found = false;
  // The callback cannot end the walk, so `found` is tested first to spare later siblings the
  // recursion.
  for_each_child_expr(e, [&](const Expr& child) { found = found || has_subscript(child); });
  return found;
}

}  // namespace norva
