/*
 * Wraps each node kind in an Expr with an empty Span, so the trees carry no source positions. The
 * calls nest, as in sub(name("x"), int_lit(0)), and take their arguments by value and move them
 * into the new node.
 */
#pragma once
// Small builders of syntax-tree expressions for tests that need a shape
// the parser would only give indirectly.

#include <string>
#include <vector>

#include "parser/ast.h"

namespace norva::testing {

inline Expr name(std::string id) { return Expr(Expr::Name{std::move(id)}, Span{}); }
inline Expr int_lit(Int128 v) { return Expr(Expr::IntLiteral{v}, Span{}); }
inline Expr str_lit(std::string v) { return Expr(Expr::StringLiteral{std::move(v)}, Span{}); }
inline Expr none_lit() { return Expr(Expr::NoneLiteral{}, Span{}); }
// A single child goes through box, as in attr and bin, while tuple and list hold their children
// directly in a vector.
inline Expr sub(Expr value, Expr index) {
  return Expr(Expr::Subscript{box(std::move(value)), box(std::move(index)), false}, Span{});
}
inline Expr tuple(std::vector<Expr> elements) { return Expr(Expr::Tuple{std::move(elements)}, Span{}); }
inline Expr list(std::vector<Expr> elements) { return Expr(Expr::List{std::move(elements)}, Span{}); }
inline Expr attr(Expr value, std::string a) {
  return Expr(Expr::Attribute{box(std::move(value)), std::move(a), false}, Span{});
}
inline Expr bin(Expr l, BinOp op, Expr r) {
  return Expr(Expr::Binary{box(std::move(l)), op, box(std::move(r))}, Span{});
}

}  // namespace norva::testing
