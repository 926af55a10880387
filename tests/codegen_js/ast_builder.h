/*
 * Builds syntax trees by nested calls that mirror the source, so a test needs no parser: `x + 1`
 * is bin(name("x"), BinOp::Add, integer(1)). Expression builders take their operands by value and
 * move them into boxes or vectors, so each tree owns all its children. Statement builders wrap a
 * kind through stmt(), and block() gathers statements into the bodies that def(), if_() and for_()
 * take. The functions are inline or templates, so several test sources can include this header.
 */
#pragma once
// Small builders for syntax trees in emitter tests: spans are synthetic
// unless a test gives one.

#include <string>
#include <utility>
#include <vector>

#include "parser/ast.h"

namespace norva::test {

// Never gives an empty span: an end that is missing or not past the start becomes start + 1. So
// at(5) is 5 to 6, at(5, 9) is 5 to 9, and at(5, 3) is again 5 to 6.
inline Span at(std::size_t start, std::size_t end = 0) { return Span{start, end > start ? end : start + 1}; }

inline Expr name(std::string id, Span span = {}) { return Expr(Expr::Name{std::move(id)}, span); }
inline Expr integer(__int128 v) { return Expr(Expr::IntLiteral{v}, {}); }
inline Expr flt(double v) { return Expr(Expr::FloatLiteral{v}, {}); }
inline Expr str(std::string v) { return Expr(Expr::StringLiteral{std::move(v)}, {}); }
inline Expr boolean(bool v) { return Expr(Expr::BoolLiteral{v}, {}); }
inline Expr none() { return Expr(Expr::NoneLiteral{}, {}); }
inline Expr imag(double v) { return Expr(Expr::ImaginaryLiteral{v}, {}); }
inline Expr bytes(std::vector<std::uint8_t> v) { return Expr(Expr::BytesLiteral{std::move(v)}, {}); }
inline Expr bin(Expr l, BinOp op, Expr r) { return Expr(Expr::Binary{box(std::move(l)), op, box(std::move(r))}, {}); }
inline Expr unary(UnaryOp op, Expr x) { return Expr(Expr::Unary{op, box(std::move(x))}, {}); }
// A chain is one node: `a < b < c` is the first operand `a` followed by the pairs (<, b) and (<,
// c), not two nested comparisons.
inline Expr compare(Expr l, std::vector<std::pair<BinOp, Expr>> rest) {
  return Expr(Expr::Compare{box(std::move(l)), std::move(rest)}, {});
}
inline Keyword kw(std::string n, Expr v) { return Keyword{std::move(n), std::move(v), {}}; }
// A keyword without a name stands for `**v` in a call; kw() builds the named form.
inline Keyword kwargs(Expr v) { return Keyword{std::nullopt, std::move(v), {}}; }
inline Expr call(Expr f, std::vector<Expr> args = {}, std::vector<Keyword> kws = {}, bool optional = false) {
  return Expr(Expr::Call{box(std::move(f)), std::move(args), std::move(kws), optional}, {});
}
inline Expr attr(Expr v, std::string a, bool optional = false) {
  return Expr(Expr::Attribute{box(std::move(v)), std::move(a), optional}, {});
}
inline Expr sub(Expr v, Expr i, bool optional = false) {
  return Expr(Expr::Subscript{box(std::move(v)), box(std::move(i)), optional}, {});
}
// A bound left out stays unset instead of becoming a None literal, so `x[:2]` takes
// slice(std::nullopt, integer(2)) as its index.
inline Expr slice(std::optional<Expr> lo, std::optional<Expr> hi = std::nullopt, std::optional<Expr> step = std::nullopt) {
  Expr::Slice s;
  if (lo) s.lower = box(std::move(*lo));
  if (hi) s.upper = box(std::move(*hi));
  if (step) s.step = box(std::move(*step));
  return Expr(std::move(s), {});
}
inline Expr list(std::vector<Expr> xs) { return Expr(Expr::List{std::move(xs)}, {}); }
inline Expr tuple(std::vector<Expr> xs) { return Expr(Expr::Tuple{std::move(xs)}, {}); }
inline Expr set(std::vector<Expr> xs) { return Expr(Expr::Set{std::move(xs)}, {}); }
inline DictItem kv(Expr k, Expr v) { return DictItem{DictItem::KeyValue{std::move(k), std::move(v)}}; }
// Stands for `**v` inside a dict display, where it may be mixed with kv() items in any order.
inline DictItem unpack(Expr v) { return DictItem{DictItem::Unpack{std::move(v)}}; }
inline Expr dict(std::vector<DictItem> items) { return Expr(Expr::Dict{std::move(items)}, {}); }
inline Expr starred(Expr v) { return Expr(Expr::Starred{box(std::move(v))}, {}); }
inline Expr await_(Expr v) { return Expr(Expr::Await{box(std::move(v))}, {}); }
// The test comes first here, although the source form `body if test else orelse` starts with the
// body.
inline Expr ifexp(Expr test, Expr body, Expr orelse) {
  return Expr(Expr::IfExp{box(std::move(test)), box(std::move(body)), box(std::move(orelse))}, {});
}
inline Expr walrus(Expr target, Expr value) {
  return Expr(Expr::NamedExpr{box(std::move(target)), box(std::move(value))}, {});
}
// Sets no annotation. star_param() and kwargs_param() start from this and add their flag, so
// neither has a default.
inline Param param(std::string n, std::optional<Expr> def = std::nullopt) {
  Param p;
  p.name = std::move(n);
  if (def) p.default_ = box(std::move(*def));
  return p;
}
inline Param star_param(std::string n) {
  Param p = param(std::move(n));
  p.star = true;
  return p;
}
inline Param kwargs_param(std::string n) {
  Param p = param(std::move(n));
  p.double_star = true;
  return p;
}
inline Expr lambda(std::vector<Param> params, Expr body) {
  return Expr(Expr::Lambda{std::move(params), box(std::move(body))}, {});
}
// One `for` clause with its conditions; genexp() takes several, the outermost first.
inline Comprehension gen(Expr target, Expr iter, std::vector<Expr> ifs = {}, bool is_async = false) {
  return Comprehension{std::move(target), std::move(iter), std::move(ifs), is_async};
}
inline Expr genexp(Expr element, std::vector<Comprehension> gens) {
  return Expr(Expr::GeneratorExp{box(std::move(element)), std::move(gens)}, {});
}
inline Expr fstring(std::vector<FStringPart> parts) { return Expr(Expr::FString{std::move(parts)}, {}); }
inline FStringPart lit_part(std::string s) { return FStringPart{FStringPart::Literal{std::move(s)}}; }
inline FStringPart expr_part(Expr x) { return FStringPart{std::move(x)}; }

// The common way to make a statement: any kind that Stmt can hold is moved in, with an empty span
// unless the test gives one.
template <class K>
inline Stmt stmt(K kind, Span span = {}) { return Stmt{std::move(kind), span}; }
inline Stmt expr_stmt(Expr x, Span span = {}) { return stmt(Stmt::ExprStmt{std::move(x)}, span); }
inline Stmt assign(Expr target, Expr value) { return stmt(Stmt::Assign{{std::move(target)}, std::move(value)}); }
inline Stmt aug(Expr target, AugOp op, Expr value) { return stmt(Stmt::AugAssign{std::move(target), op, std::move(value)}); }
// The trailing underscore here and in if_() keeps the name clear of the C++ keyword. The loop has
// no else block.
inline Stmt for_(Expr target, Expr iter, Block body) {
  return stmt(Stmt::For{std::move(target), std::move(iter), std::move(body), std::nullopt, false});
}
// Leaving out `orelse` means there is no else branch, which differs from passing an empty block.
inline Stmt if_(Expr test, Block body, std::optional<Block> orelse = std::nullopt) {
  return stmt(Stmt::If{std::move(test), std::move(body), {}, std::move(orelse)});
}
// Fills the members by name and leaves the others at their defaults, so the function has no
// decorators and no return annotation.
inline Stmt def(std::string n, std::vector<Param> params, Block body) {
  Stmt::FuncDef f;
  f.name = std::move(n);
  f.params = std::move(params);
  f.body = std::move(body);
  return stmt(std::move(f));
}
inline Stmt global(std::vector<std::string> names) { return stmt(Stmt::Global{std::move(names)}); }
// Without an argument this is a bare `return`, distinct from ret(none()), which returns an
// explicit None.
inline Stmt ret(std::optional<Expr> v = std::nullopt) { return stmt(Stmt::Return{std::move(v)}); }
inline Stmt pass() { return stmt(Stmt::Pass{}); }

// Appends the statements from left to right, so they keep their source order, and block() alone
// gives an empty body. Forwarding moves temporaries in, where an initializer list would copy each
// one.
template <class... Ts>
Block block(Ts&&... stmts) {
  Block b;
  (b.push_back(std::forward<Ts>(stmts)), ...);
  return b;
}

}  // namespace norva::test
