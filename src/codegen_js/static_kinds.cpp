// Static operand kinds: the cheap, purely syntactic facts that let the
// lowering write a native JavaScript operator where it provably gives the
// same result as the run-time helper.
//
// The walks below follow only the spine of an expression (operands of
// binary and unary operators, branches of a conditional). They stop past
// a fixed depth with the answer that never enables a native form; any
// expression that deep is refused by the nesting guard anyway.

#include <limits>

#include "codegen_js/lowering.h"

namespace norva::js {

namespace {

// An expression deeper than the nesting limit is refused by the guard, so
// walking further would not change any text that is kept.
constexpr int kWalkLimit = static_cast<int>(kMaxExprNesting) + 1;
// Also marks the one 64-bit value whose negation does not fit in 64 bits, which is why int_range
// tests for it before it negates a range.
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// Gives two answers: `call` is set to the call node, or to null when the expression is no call,
// and the returned pointer is the callee only when it is a bare name. For `obj.f(x)` the call is
// set but the result is null, so callers test the result before they use `call`.
const Expr::Name* plain_name_callee(const Expr& expr, const Expr::Call*& call) {
  call = expr.as<Expr::Call>();
  if (call == nullptr) return nullptr;
  return call->func->as<Expr::Name>();
}

// Primitive covers strings, booleans and None besides integers, so this only says that the result
// is no container. Float wins over Primitive: `1 + 2.5` combines Primitive and Float into Float.
// One operand that is Unknown or a container makes the whole answer Unknown.
RecvTy numeric_result(RecvTy l, RecvTy r) {
  const bool l_num = l == RecvTy::Primitive || l == RecvTy::Float;
  const bool r_num = r == RecvTy::Primitive || r == RecvTy::Float;
  if (!l_num || !r_num) return RecvTy::Unknown;
  return (l == RecvTy::Float || r == RecvTy::Float) ? RecvTy::Float : RecvTy::Primitive;
}

// Declared ahead because it and recv_ty call each other: a call such as `round(x, 2)` takes its
// kind from its first argument.
RecvTy recv_ty_of_call(const Emitter& e, const Expr::Call& call, const Expr::Name& callee, int depth);

// Literals, displays and comprehensions answer by their form alone, names answer from the scope
// frames, and operators combine the kinds of their operands. The switch names its tags without a
// default, so a new expression tag has to be given a place here on purpose. Each recursive call
// passes depth + 1, which is what lets the limit end the walk.
RecvTy recv_ty(const Emitter& e, const Expr& expr, int depth) {
  if (depth > kWalkLimit) return RecvTy::Unknown;
  switch (expr.tag()) {
    case Expr::Tag::IntLiteral:
    case Expr::Tag::StringLiteral:
    case Expr::Tag::FString:
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::NoneLiteral:
    case Expr::Tag::Compare:
      return RecvTy::Primitive;
    case Expr::Tag::FloatLiteral:
      return RecvTy::Float;
    case Expr::Tag::Name:
      return lookup_recv_ty(e, expr.as<Expr::Name>()->id);
    case Expr::Tag::Binary: {
      const auto& bin = *expr.as<Expr::Binary>();
      switch (bin.op) {
        case BinOp::Eq: case BinOp::NotEq: case BinOp::Lt: case BinOp::LtEq: case BinOp::Gt:
        case BinOp::GtEq: case BinOp::In: case BinOp::NotIn: case BinOp::Is: case BinOp::IsNot:
          return RecvTy::Primitive;
        // True division gives a float whatever its number operands are, even when the quotient is
        // whole: `4 / 2` is 2.0 in Python. The operands are therefore not walked.
        case BinOp::Div:
          return RecvTy::Float;
        case BinOp::Add: {
          const RecvTy l = recv_ty(e, *bin.left, depth + 1);
          const RecvTy r = recv_ty(e, *bin.right, depth + 1);
          // Joining two containers of the same kind keeps that kind: `[1] + [2]` is a List. A
          // mixed pair such as a List and a Tuple goes on to numeric_result, which answers Unknown
          // because neither side is numeric.
          if (l == r && (l == RecvTy::List || l == RecvTy::Dict || l == RecvTy::Set || l == RecvTy::Tuple)) return l;
          return numeric_result(l, r);
        }
        default:
          // Containers get no special case here: `[0] * 3` pairs List with Primitive, so
          // numeric_result gives Unknown.
          return numeric_result(recv_ty(e, *bin.left, depth + 1), recv_ty(e, *bin.right, depth + 1));
      }
    }
    case Expr::Tag::Unary:
      // `not x` is a boolean for any operand. The other unary operators stay Unknown even over a
      // literal, so `-1` has no receiver kind here, while scalar_kind does see it as a Number.
      return expr.as<Expr::Unary>()->op == UnaryOp::Not ? RecvTy::Primitive : RecvTy::Unknown;
    case Expr::Tag::Call: {
      const Expr::Call* call = nullptr;
      const Expr::Name* callee = plain_name_callee(expr, call);
      return callee ? recv_ty_of_call(e, *call, *callee, depth) : RecvTy::Unknown;
    }
    case Expr::Tag::List:
    case Expr::Tag::ListComp:
      return RecvTy::List;
    case Expr::Tag::Tuple:
      return RecvTy::Tuple;
    case Expr::Tag::Dict:
    case Expr::Tag::DictComp:
      return RecvTy::Dict;
    case Expr::Tag::Set:
    case Expr::Tag::SetComp:
      return RecvTy::Set;
    case Expr::Tag::IfExp: {
      const auto& ifexp = *expr.as<Expr::IfExp>();
      const RecvTy body = recv_ty(e, *ifexp.body, depth + 1);
      // A conditional has a kind only if both branches agree: `[1] if c else [2]` is a List, but
      // `1 if c else 2.0` pairs Primitive with Float and becomes Unknown.
      return body == recv_ty(e, *ifexp.orelse, depth + 1) ? body : RecvTy::Unknown;
    }
    case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::Attribute:
    case Expr::Tag::Subscript:
    case Expr::Tag::Slice:
    case Expr::Tag::GeneratorExp:
    case Expr::Tag::Lambda:
    case Expr::Tag::Starred:
    case Expr::Tag::Await:
    case Expr::Tag::Yield:
    case Expr::Tag::YieldFrom:
    case Expr::Tag::NamedExpr:
      return RecvTy::Unknown;
  }
  unreachable_kind();
}

RecvTy recv_ty_of_call(const Emitter& e, const Expr::Call& call, const Expr::Name& callee, int depth) {
  const Ident n = callee.id;
  // A name the program binds itself says nothing of what its call gives.
  if (!is_builtin_visible(e, n) || e.module_declared_names.contains(n)) return RecvTy::Unknown;
  // `abs`, `sum`, `min` and `max` may give a whole-valued float, which is a
  // boxed object at run time: they are not primitives.
  if (n == "len" || n == "int" || n == "ord" || n == "str" || n == "chr" || n == "bool" || n == "repr" ||
      n == "input") {
    return RecvTy::Primitive;
  }
  if (n == "float") return RecvTy::Float;
  if (n == "round") {
    if (call.args.size() >= 2) {
      return recv_ty(e, call.args[0], depth + 1) == RecvTy::Float ? RecvTy::Float : RecvTy::Primitive;
    }
    return RecvTy::Primitive;
  }
  // range() gives a lazy sequence, reversed(), enumerate(), map() and
  // filter() lazy iterators: none of them is a list.
  if (n == "list" || n == "sorted") return RecvTy::List;
  if (n == "tuple") return RecvTy::Tuple;
  if (n == "dict") return RecvTy::Dict;
  if (n == "set" || n == "frozenset") return RecvTy::Set;
  return RecvTy::Unknown;
}

// The frame whose kinds speak for the name: the innermost one that records
// it. A scope that owns the name without recording it (a comprehension's
// target) hides the outer ones, and a class body's names are no variables
// of the functions nested in it.
template <class Map>
const typename Map::mapped_type* lookup_kind(const Emitter& e, const NameKey& name, Map ScopeFrame::* map) {
  // Walks from the innermost frame outwards. The member pointer chooses which table of the frame
  // is read, so the receiver kinds, scalar kinds and range floors all follow the same scope rules.
  // The result points into the frame's own map and must not be kept across changes to that map.
  for (auto it = e.scopes.rbegin(); it != e.scopes.rend(); ++it) {
    // A class body is skipped only when some other frame lies inside it; code that runs directly
    // in the class body still sees the names recorded there.
    if (it->class_body && it != e.scopes.rbegin()) continue;
    const Map& kinds = (*it).*map;
    if (auto found = kinds.find(name); found != kinds.end()) return &found->second;
    // This test must come after the table lookup, or a recorded local would be hidden by its own
    // ownership. If an outer frame records `x` as Float and an inner one owns `x` without a
    // record, the answer is null and not Float.
    if (it->function_locals.contains(name)) return nullptr;
  }
  return nullptr;
}

const ScalarKind* lookup_static_kind(const Emitter& e, const NameKey& name) {
  return lookup_kind(e, name, &ScopeFrame::static_kinds);
}

// Null means that no frame speaks for the name, which differs from a recorded Unknown.
// lookup_recv_ty folds the two together for callers that need no such distinction.
const RecvTy* find_recv_ty(const Emitter& e, const NameKey& name) {
  return lookup_kind(e, name, &ScopeFrame::recv_types);
}

// Number takes in integers, floats and booleans alike, so it does not tell an int from a float.
// Cases that end in `break` are not finished: they reach the last line, where recv_ty gets a
// chance to prove a float.
ScalarKind scalar_kind(const Emitter& e, const Expr& expr, int depth) {
  if (depth > kWalkLimit) return ScalarKind::Unknown;
  switch (expr.tag()) {
    case Expr::Tag::IntLiteral:
    case Expr::Tag::FloatLiteral:
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::Compare:
      return ScalarKind::Number;
    case Expr::Tag::StringLiteral:
    case Expr::Tag::FString:
      return ScalarKind::Str;
    case Expr::Tag::NoneLiteral:
      return ScalarKind::None;
    case Expr::Tag::Name: {
      const NameKey id(expr.as<Expr::Name>()->id);
      // The receiver table is asked first, so a name recorded as Float is a Number even when
      // static_kinds holds nothing for it or holds Unknown.
      if (const RecvTy* ty = find_recv_ty(e, id); ty != nullptr && *ty == RecvTy::Float) return ScalarKind::Number;
      const ScalarKind* kind = lookup_static_kind(e, id);
      return kind ? *kind : ScalarKind::Unknown;
    }
    case Expr::Tag::Binary: {
      const auto& bin = *expr.as<Expr::Binary>();
      switch (bin.op) {
        case BinOp::Add: case BinOp::Sub: case BinOp::Mul: case BinOp::FloorDiv: case BinOp::Mod:
        case BinOp::Pow:
          // Both operands must be proven numbers. `"a" + "b"` gives Unknown, not Str, since two
          // strings are not combined here. Division is absent from the list because the fallback
          // at the end finds it: recv_ty calls it Float, which becomes Number.
          return scalar_kind(e, *bin.left, depth + 1) == ScalarKind::Number &&
                         scalar_kind(e, *bin.right, depth + 1) == ScalarKind::Number
                     ? ScalarKind::Number
                     : ScalarKind::Unknown;
        default:
          break;
      }
      break;
    }
    case Expr::Tag::Unary: {
      const auto& unary = *expr.as<Expr::Unary>();
      if (unary.op == UnaryOp::Not) return ScalarKind::Number;
      if (unary.op == UnaryOp::Neg || unary.op == UnaryOp::Pos) {
        return scalar_kind(e, *unary.operand, depth + 1) == ScalarKind::Number ? ScalarKind::Number
                                                                               : ScalarKind::Unknown;
      }
      break;
    }
    case Expr::Tag::Call: {
      const Expr::Call* call = nullptr;
      if (const Expr::Name* callee = plain_name_callee(expr, call)) {
        const Ident n = callee->id;
        // The visibility test matters because a program may bind `len` itself, and its own
        // function could return anything. `float(x)` is not listed, as the fallback through
        // recv_ty covers it.
        if ((n == "len" || n == "ord" || n == "int") && is_builtin_visible(e, n)) return ScalarKind::Number;
      }
      break;
    }
    case Expr::Tag::IfExp: {
      const auto& ifexp = *expr.as<Expr::IfExp>();
      // Only two Number branches give an answer; a conditional between two strings stays Unknown.
      return scalar_kind(e, *ifexp.body, depth + 1) == ScalarKind::Number &&
                     scalar_kind(e, *ifexp.orelse, depth + 1) == ScalarKind::Number
                 ? ScalarKind::Number
                 : ScalarKind::Unknown;
    }
    case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::Attribute:
    case Expr::Tag::Subscript:
    case Expr::Tag::Slice:
    case Expr::Tag::List:
    case Expr::Tag::Tuple:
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
      break;
  }
  // Catches what the switch left open, such as `a / b` or `float(x)`. recv_ty never calls back
  // into scalar_kind, so the two walks cannot loop through each other.
  return recv_ty(e, expr, depth + 1) == RecvTy::Float ? ScalarKind::Number : ScalarKind::Unknown;
}

// The three float facts of an expression, computed together in one walk
// down its operand spine.
struct NumFacts {
  // Wherever this is set, is_number is set too; callers may rely on a float also being a number.
  bool is_float = false;
  // Never set together with the other two facts. It passes through unary plus and minus and
  // through `+`, `-` and `*`; a quotient with a complex operand carries none of the three facts.
  bool is_complex = false;
  bool is_number = false;
};

// Declared ahead because call_is_float asks for the facts of the first argument of `round`, while
// num_facts asks call_is_float about calls.
NumFacts num_facts(const Emitter& e, const Expr& expr, int depth);

// Looks for an imaginary literal by form alone and takes no emitter, so a name is never complex
// here, whatever was assigned to it. One side is enough: `1 + 2j` and `x * 2j` both hold. Division
// ends the search, so `(1 + 2j) / 2` gives false.
bool complex_expr(const Expr& expr, int depth) {
  if (depth > kWalkLimit) return false;
  if (expr.is<Expr::ImaginaryLiteral>()) return true;
  if (const auto* bin = expr.as<Expr::Binary>()) {
    if (bin->op == BinOp::Add || bin->op == BinOp::Sub || bin->op == BinOp::Mul) {
      return complex_expr(*bin->left, depth + 1) || complex_expr(*bin->right, depth + 1);
    }
    return false;
  }
  if (const auto* unary = expr.as<Expr::Unary>()) {
    if (unary->op == UnaryOp::Neg || unary->op == UnaryOp::Pos) return complex_expr(*unary->operand, depth + 1);
  }
  return false;
}

bool call_is_float(const Emitter& e, const Expr& expr, int depth) {
  const Expr::Call* call = nullptr;
  const Expr::Name* callee = plain_name_callee(expr, call);
  if (callee == nullptr) return false;
  const Ident n = callee->id;
  if (n == "float" && is_builtin_visible(e, n)) return true;
  // Names in this set count as giving floats whatever their arguments are, and no visibility test
  // is applied to them.
  if (e.float_functions.contains(n)) return true;
  // With a digits argument Python keeps the type of the number: `round(2.567, 2)` is a float and
  // `round(7, 2)` an int. With one argument a float is rounded to an int, so that form is not
  // claimed.
  if (n == "round" && is_builtin_visible(e, n) && call->args.size() > 1) {
    return num_facts(e, call->args[0], depth + 1).is_float;
  }
  // The absolute value of a complex number is a float: `abs(3 + 4j)` is 5.0. For other arguments
  // nothing is claimed.
  if (n == "abs" && is_builtin_visible(e, n) && call->args.size() == 1) return complex_expr(call->args[0], depth + 1);
  return false;
}

NumFacts num_facts(const Emitter& e, const Expr& expr, int depth) {
  NumFacts f;
  if (depth > kWalkLimit) return f;
  switch (expr.tag()) {
    case Expr::Tag::IntLiteral:
      f.is_number = true;
      return f;
    case Expr::Tag::FloatLiteral:
      f.is_float = f.is_number = true;
      return f;
    case Expr::Tag::ImaginaryLiteral:
      f.is_complex = true;
      return f;
    case Expr::Tag::Name: {
      const RecvTy* ty = find_recv_ty(e, expr.as<Expr::Name>()->id);
      f.is_float = ty != nullptr && *ty == RecvTy::Float;
      // This starts a fresh walk at depth 0, which stays bounded because a name has no operands to
      // descend into.
      f.is_number = f.is_float || static_scalar_kind(e, expr) == ScalarKind::Number;
      return f;
    }
    case Expr::Tag::Unary: {
      const auto& unary = *expr.as<Expr::Unary>();
      // A sign changes none of the facts, so they are handed up whole: `-2.5` stays a float and
      // `-2j` stays complex.
      if (unary.op == UnaryOp::Neg || unary.op == UnaryOp::Pos) return num_facts(e, *unary.operand, depth + 1);
      return f;
    }
    case Expr::Tag::Binary: {
      const auto& bin = *expr.as<Expr::Binary>();
      switch (bin.op) {
        case BinOp::Add: case BinOp::Sub: case BinOp::Mul: case BinOp::Div: case BinOp::FloorDiv:
        case BinOp::Mod: case BinOp::Pow:
          break;
        default:
          return f;
      }
      const NumFacts l = num_facts(e, *bin.left, depth + 1);
      const NumFacts r = num_facts(e, *bin.right, depth + 1);
      const bool either_complex = l.is_complex || r.is_complex;
      if (bin.op == BinOp::Add || bin.op == BinOp::Sub || bin.op == BinOp::Mul) f.is_complex = either_complex;
      // A float operand makes a float only with another number: the other
      // operand may be an object whose own operator answers (2.0 * Meters(3)).
      if (!either_complex && l.is_number && r.is_number) {
        // Division of two numbers is a float even between integers, while the other operators need
        // a float on one side. `7 // 2.0` is a float; `2 + 3` is only a number.
        switch (bin.op) {
          case BinOp::Div:
            f.is_float = true;
            break;
          case BinOp::Mod:
            f.is_float = l.is_float || r.is_float;
            break;
          default:
            f.is_float = l.is_float || r.is_float;
            break;
        }
      }
      // For `(1 + 2) / 4` the left side is a number but no float, the right side is a number, and
      // the division then sets both facts. For `2.0 * y` with nothing known of `y`, neither is
      // set.
      f.is_number = (l.is_number && r.is_number) || f.is_float;
      return f;
    }
    case Expr::Tag::Call:
      // A call counts as a number in this walk only when it is proven to be a float, so `len(x)`
      // sets nothing here although scalar_kind answers Number for it.
      f.is_float = f.is_number = call_is_float(e, expr, depth);
      return f;
    case Expr::Tag::Attribute: {
      const auto& attr = *expr.as<Expr::Attribute>();
      // Both parts of a complex number are floats in Python: `(3 + 4j).imag` is 4.0. On any other
      // value the attribute could be anything, so no fact is set.
      if (attr.attr == "real" || attr.attr == "imag") f.is_float = f.is_number = complex_expr(*attr.value, depth + 1);
      return f;
    }
    case Expr::Tag::StringLiteral:
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::FString:
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::NoneLiteral:
    case Expr::Tag::Compare:
    case Expr::Tag::Subscript:
    case Expr::Tag::Slice:
    case Expr::Tag::List:
    case Expr::Tag::Tuple:
    case Expr::Tag::Dict:
    case Expr::Tag::Set:
    case Expr::Tag::ListComp:
    case Expr::Tag::DictComp:
    case Expr::Tag::SetComp:
    case Expr::Tag::GeneratorExp:
    case Expr::Tag::Lambda:
    case Expr::Tag::IfExp:
    case Expr::Tag::Starred:
    case Expr::Tag::Await:
    case Expr::Tag::Yield:
    case Expr::Tag::YieldFrom:
    case Expr::Tag::NamedExpr:
      return f;
  }
  unreachable_kind();
}

// These return true when the exact result fits. After false, `out` holds a wrapped value and must
// not be used.
bool checked_add(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_add_overflow(a, b, &out); }
bool checked_sub(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_sub_overflow(a, b, &out); }
bool checked_mul(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_mul_overflow(a, b, &out); }

// Computes inclusive bounds by interval arithmetic. No value means that nothing is proven, and one
// operand without bounds or one overflow removes the answer for the whole expression.
std::optional<IntRange> int_range(const Emitter& e, const Expr& expr, int depth) {
  if (depth > kWalkLimit) return std::nullopt;
  if (const auto* lit = expr.as<Expr::IntLiteral>()) {
    // The comparison is done in 128 bits, before the narrowing cast; casting first would turn a
    // larger literal into a wrong but plausible bound.
    if (lit->value < static_cast<__int128>(kInt64Min) ||
        lit->value > static_cast<__int128>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    const auto v = static_cast<std::int64_t>(lit->value);
    return IntRange{v, v};
  }
  if (const auto* bin = expr.as<Expr::Binary>()) {
    if (bin->op != BinOp::Add && bin->op != BinOp::Sub && bin->op != BinOp::Mul) return std::nullopt;
    const auto a = int_range(e, *bin->left, depth + 1);
    if (!a) return std::nullopt;
    const auto b = int_range(e, *bin->right, depth + 1);
    if (!b) return std::nullopt;
    IntRange r;
    if (bin->op == BinOp::Add) {
      if (!checked_add(a->lo, b->lo, r.lo) || !checked_add(a->hi, b->hi, r.hi)) return std::nullopt;
      return r;
    }
    if (bin->op == BinOp::Sub) {
      // The smallest difference takes the largest right operand, so the ends cross. Subtracting
      // 1..1 from 0..10 gives 0-1 and 10-1, that is -1..9.
      if (!checked_sub(a->lo, b->hi, r.lo) || !checked_sub(a->hi, b->lo, r.hi)) return std::nullopt;
      return r;
    }
    // Signs decide which corner is smallest, so all four products are needed. For 0..10 times
    // -1..-1 the corners are 0, 0, -10 and -10, which gives -10..0; multiplying low by low and
    // high by high would put the bounds the wrong way round.
    std::int64_t p[4];
    if (!checked_mul(a->lo, b->lo, p[0]) || !checked_mul(a->lo, b->hi, p[1]) || !checked_mul(a->hi, b->lo, p[2]) ||
        !checked_mul(a->hi, b->hi, p[3])) {
      return std::nullopt;
    }
    r.lo = std::min(std::min(p[0], p[1]), std::min(p[2], p[3]));
    r.hi = std::max(std::max(p[0], p[1]), std::max(p[2], p[3]));
    return r;
  }
  if (const auto* unary = expr.as<Expr::Unary>()) {
    if (unary->op != UnaryOp::Neg) return std::nullopt;
    const auto a = int_range(e, *unary->operand, depth + 1);
    if (!a || a->lo == kInt64Min || a->hi == kInt64Min) return std::nullopt;
    // Negation swaps the ends: 2..5 becomes -5..-2.
    return IntRange{-a->hi, -a->lo};
  }
  const Expr::Call* call = nullptr;
  if (const Expr::Name* callee = plain_name_callee(expr, call)) {
    if (callee->id == "len" && call->args.size() == 1 && !call->args[0].is<Expr::Starred>() &&
        recv_ty(e, call->args[0], depth + 1) == RecvTy::List) {
      return IntRange{0, 4294967295};
    }
  }
  return std::nullopt;
}

}  // namespace

RecvTy lookup_recv_ty(const Emitter& e, const NameKey& name) {
  const RecvTy* ty = find_recv_ty(e, name);
  return ty ? *ty : RecvTy::Unknown;
}

// The entry points for the rest of the lowering start their walks at depth 0. Nothing is cached,
// so each call walks the expression again and reflects the scope frames as they are at that
// moment.
RecvTy static_recv_ty(const Emitter& e, const Expr& expr) { return recv_ty(e, expr, 0); }
ScalarKind static_scalar_kind(const Emitter& e, const Expr& expr) { return scalar_kind(e, expr, 0); }
bool is_static_float(const Emitter& e, const Expr& expr) { return num_facts(e, expr, 0).is_float; }
bool is_static_number(const Emitter& e, const Expr& expr) { return num_facts(e, expr, 0).is_number; }
bool is_complex_expr(const Expr& expr) { return complex_expr(expr, 0); }
std::optional<IntRange> static_int_range(const Emitter& e, const Expr& expr) { return int_range(e, expr, 0); }
// Answers for a bare name only, under the scope rules of lookup_kind. The value is copied out, so
// the caller holds no pointer into a frame.
std::optional<std::int64_t> static_range_floor(const Emitter& e, const Expr& expr) {
  const auto* name = expr.as<Expr::Name>();
  if (name == nullptr) return std::nullopt;
  const std::int64_t* lo = lookup_kind(e, NameKey(name->id), &ScopeFrame::range_floors);
  return lo != nullptr ? std::optional<std::int64_t>(*lo) : std::nullopt;
}

// Compares the spelling only and has no emitter to ask whether the program binds the name itself.
// The returned view points at a string literal and outlives the expression.
std::optional<std::string_view> builtin_type_name(const Expr& expr) {
  const auto* name = expr.as<Expr::Name>();
  if (name == nullptr) return std::nullopt;
  static constexpr std::string_view kTypes[] = {"int",   "str",   "set",   "list",  "dict",
                                                "bool",  "tuple", "float", "bytes", "bytearray"};
  for (std::string_view t : kTypes) {
    if (name->id == t) return t;
  }
  return std::nullopt;
}

// Recognises a type test written either way round. For `int == type(x)` the first attempt fails
// because `int` is no call, and the swapped attempt succeeds. The result points at the argument
// inside the expression tree, so it is valid only as long as that tree.
std::optional<TypeCheck> type_check_operands(const Expr& left, const Expr& right) {
  auto try_pair = [](const Expr& call_side, const Expr& name_side) -> std::optional<TypeCheck> {
    const auto* call = call_side.as<Expr::Call>();
    // Exactly one positional argument is required, because Python's three-argument `type` creates
    // a class and tests nothing.
    if (call == nullptr || !call->keywords.empty() || call->args.size() != 1) return std::nullopt;
    const auto* callee = call->func->as<Expr::Name>();
    if (callee == nullptr || callee->id != "type") return std::nullopt;
    const auto type_name = builtin_type_name(name_side);
    if (!type_name) return std::nullopt;
    return TypeCheck{&call->args[0], *type_name};
  };
  if (auto found = try_pair(left, right)) return found;
  return try_pair(right, left);
}

// A name reaches the builtin only if no scope binds it, the module does not bind it and no star
// import brings it in. The kind walks above lean on this before they trust names such as `len` or
// `float`.
bool is_builtin_visible(const Emitter& e, const NameKey& name) {
  if (is_bound_in_scope(e, name)) return false;
  if (e.module_binding_names.contains(name)) return false;
  return !e.star_imports.contains(name);
}

// Writes into the innermost frame, so the function's own frame must already have been pushed;
// otherwise the kinds would land in the enclosing scope.
void bind_param_kinds(Emitter& e, const std::vector<Param>& params) {
  if (e.scopes.empty()) return;
  ScopeFrame& frame = e.scopes.back();
  for (const Param& param : params) {
    if (param.name == "self" || param.name == "cls") continue;
    // Parameters without a usable annotation are recorded as Unknown on purpose. The entry stops
    // lookup_kind at this frame; without it, an outer `x` known to be a float could answer for a
    // parameter `x`.
    RecvTy ty = RecvTy::Unknown;
    ScalarKind kind = ScalarKind::Unknown;
    // An annotation on a starred parameter describes each single value, so it is not read: `*args:
    // int` is recorded as List and not as Primitive.
    if (param.star) {
      ty = RecvTy::List;
    } else if (param.double_star) {
      ty = RecvTy::Dict;
    } else if (param.annotation) {
      // Subscripts are peeled off to reach the container's name: `Dict[str, int]` becomes `Dict`.
      // For `Optional[int]` this leaves `Optional`, which matches nothing below and stays Unknown.
      const Expr* base = param.annotation.get();
      while (const auto* sub = base->as<Expr::Subscript>()) base = sub->value.get();
      if (const auto* name = base->as<Expr::Name>()) {
        const std::string_view n = name->id;
        if (n == "int" || n == "str" || n == "bool" || n == "None" || n == "bytes" || n == "NoneType") {
          ty = RecvTy::Primitive;
        } else if (n == "float") {
          ty = RecvTy::Float;
        } else if (n == "list" || n == "List") {
          ty = RecvTy::List;
        } else if (n == "dict" || n == "Dict") {
          ty = RecvTy::Dict;
        } else if (n == "set" || n == "Set" || n == "frozenset" || n == "FrozenSet") {
          ty = RecvTy::Set;
        } else if (n == "tuple" || n == "Tuple") {
          ty = RecvTy::Tuple;
        }
      }
      // The scalar kind comes from the annotation itself and not from the peeled base, so only a
      // bare name counts. `float` gives Number here and Float above.
      if (const auto* name = param.annotation->as<Expr::Name>()) {
        const std::string_view n = name->id;
        if (n == "int" || n == "float" || n == "bool") {
          kind = ScalarKind::Number;
        } else if (n == "str") {
          kind = ScalarKind::Str;
        }
      }
    }
    frame.recv_types.insert_or_assign(param.name, ty);
    frame.static_kinds.insert_or_assign(param.name, kind);
  }
}

void set_name_number(Emitter& e, std::string_view name) {
  // Names whose kinds are already settled are left alone, and without a frame there is nowhere to
  // record.
  if (e.scopes.empty() || kinds_settled(e, name)) return;
  // Only the scalar table changes. The receiver kind keeps its value, so a name recorded as Float
  // remains one.
  e.scopes.back().static_kinds.insert_or_assign(std::string(name), ScalarKind::Number);
}

std::string_view recv_ty_text(RecvTy ty) {
  switch (ty) {
    case RecvTy::Primitive: return "primitive";
    case RecvTy::Float: return "float";
    case RecvTy::List: return "list";
    case RecvTy::Dict: return "dict";
    case RecvTy::Set: return "set";
    case RecvTy::Tuple: return "tuple";
    case RecvTy::Unknown: return "unknown";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a new kind can
  // be noticed when compiling.
  return "unknown";
}

}  // namespace norva::js
