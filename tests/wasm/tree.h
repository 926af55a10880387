/*
 * Builds expressions, parameters and statements from the inside out: a test nests the calls, and
 * each builder moves its arguments into the new node, boxing the children that the node holds
 * through a box. The builders share no state, so the order of calls matters only in that children
 * come first. Fields a builder does not set keep their defaults; a test that needs them, such as
 * annotations or keywords, fills the node in itself. As spans are empty, these trees cannot serve
 * to check source positions.
 */
#pragma once
// Small builders of syntax trees for tests that must not depend on the
// parser: each returns an owned node with an empty span.

#include <string>
#include <utility>
#include <vector>

#include "parser/ast.h"

namespace norva::test_tree {

inline Expr name(std::string id) { return Expr(Expr::Name{std::move(id)}, {}); }
inline Expr num(Int128 v) { return Expr(Expr::IntLiteral{v}, {}); }
inline Expr str(std::string s) { return Expr(Expr::StringLiteral{std::move(s)}, {}); }
inline Expr call(Expr func, std::vector<Expr> args = {}) {
  Expr::Call c;
  c.func = box(std::move(func));
  c.args = std::move(args);
  return Expr(std::move(c), {});
}
inline Expr tuple(std::vector<Expr> elements) { return Expr(Expr::Tuple{std::move(elements)}, {}); }
inline Expr list(std::vector<Expr> elements) { return Expr(Expr::List{std::move(elements)}, {}); }
inline Expr set(std::vector<Expr> elements) { return Expr(Expr::Set{std::move(elements)}, {}); }
inline Expr sub(Expr value, Expr index) {
  return Expr(Expr::Subscript{box(std::move(value)), box(std::move(index)), false}, {});
}
inline Expr attr(Expr value, std::string a) {
  return Expr(Expr::Attribute{box(std::move(value)), std::move(a), false}, {});
}
inline Expr neg(Expr operand) { return Expr(Expr::Unary{UnaryOp::Neg, box(std::move(operand))}, {}); }
inline Expr bin(Expr l, BinOp op, Expr r) {
  return Expr(Expr::Binary{box(std::move(l)), op, box(std::move(r))}, {});
}
inline Expr lambda(std::vector<Param> params, Expr body) {
  return Expr(Expr::Lambda{std::move(params), box(std::move(body))}, {});
}
// The default stays unset unless one is given, so a walker can tell `q` from `q=d`. The annotation
// is left for the caller to set.
inline Param param(std::string n, std::optional<Expr> default_ = std::nullopt) {
  Param p;
  p.name = std::move(n);
  if (default_) p.default_ = box(std::move(*default_));
  return p;
}
inline Expr listcomp(Expr element, Expr target, Expr iter) {
  Expr::ListComp c;
  c.element = box(std::move(element));
  c.generators.push_back(Comprehension{std::move(target), std::move(iter), {}, false});
  return Expr(std::move(c), {});
}

inline Stmt expr_stmt(Expr e) { return Stmt(Stmt::ExprStmt{std::move(e)}, {}); }
inline Stmt ret(Expr e) { return Stmt(Stmt::Return{std::move(e)}, {}); }
inline Stmt class_def(std::string n, std::vector<Expr> bases) {
  Stmt::ClassDef c;
  c.name = std::move(n);
  c.bases = std::move(bases);
  // The body gets one pass statement, so that tests about names and bases need not supply one.
  c.body.push_back(Stmt(Stmt::Pass{}, {}));
  return Stmt(std::move(c), {});
}

// `a[i][i]...` with `depth` subscripts.
inline Expr chain(std::size_t depth) {
  Expr e = name("a");
  // Each round makes the tree so far the value of a new subscript, so the nesting runs down the
  // value side: chain(2) is (a[i])[i], and chain(0) is the bare name a.
  for (std::size_t i = 0; i < depth; ++i) e = sub(std::move(e), name("i"));
  return e;
}

}  // namespace norva::test_tree
