// Which expressions a numeric kernel may contain, and the expression
// visitors the collectors are built on.

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "base/int128_text.h"
#include "wasm/admission_messages.h"
#include "wasm/admission_rules.h"
#include "wasm/admission_tables.h"
#include "wasm/admission_walkers.h"

namespace norva::wasm {

namespace {

constexpr Int128 kI64Max = static_cast<Int128>(INT64_MAX);
// The magnitude of the smallest i64, as a written (non-negative) literal.
constexpr Int128 kI64MinMagnitude = kI64Max + 1;

bool is_refused_operator(BinOp op) {
  switch (op) {
    case BinOp::In:
    case BinOp::NotIn:
    case BinOp::Is:
    case BinOp::IsNot:
    case BinOp::NullishCoalesce:
    case BinOp::Pipeline:
      return true;
    default:
      return false;
  }
}

Reason operator_reason(BinOp op) { return reason_text(wasm_msg::kOperator, binop_name(op)); }

Reason check_all(const std::vector<Expr>& exprs, const NameSet& candidates) {
  for (const Expr& e : exprs) {
    if (auto r = check_expression(e, candidates)) return r;
  }
  return std::nullopt;
}

Reason check_call(const Expr::Call& call, const NameSet& candidates) {
  using namespace wasm_msg;
  if (call.optional) return kOptionalCall;
  if (!call.keywords.empty()) return kKeywordArgs;
  const auto argc = call.args.size();
  if (const auto* name = call.func->as<Expr::Name>()) {
    if (!candidates.contains(name->id)) {
      auto range = builtin_call_arity(name->id);
      if (!range) return reason_text(kNotWhitelisted, name->id);
      if (argc < range->first || argc > range->second) {
        return reason_text(kBuiltinArity, name->id, argc, arity_text(range->first, range->second));
      }
    }
  } else if (const auto* attr = call.func->as<Expr::Attribute>()) {
    if (attr->optional) return kOptionalMethodCall;
    const auto* object = attr->value->as<Expr::Name>();
    auto arity = math_function_arity(attr->attr);
    if (object && object->id == "math" && arity) {
      if (argc != *arity) return reason_text(kMathArity, attr->attr, argc, *arity);
    } else {
      return reason_text(kMethodNotWhitelisted, attr->attr);
    }
  } else {
    return kIndirectCall;
  }
  return check_all(call.args, candidates);
}

Reason check_attribute(const Expr::Attribute& attr) {
  using namespace wasm_msg;
  if (attr.optional) return kOptionalAttribute;
  const auto* object = attr.value->as<Expr::Name>();
  if (!object) return kAttribute;
  if (object->id == "math" &&
      (attr.attr == "e" || attr.attr == "pi" || attr.attr == "tau" || attr.attr == "inf")) {
    return std::nullopt;
  }
  if (attr.attr == "shape") return std::nullopt;
  return kAttribute;
}

Reason check_subscript(const Expr::Subscript& sub, const NameSet& candidates) {
  using namespace wasm_msg;
  if (sub.optional) return kOptionalSubscript;
  if (is_negative_index(*sub.index)) return kNegativeIndex;
  if (const auto* tuple = sub.index->as<Expr::Tuple>()) {
    if (tuple->elements.size() != 2) return kTupleIndexArity;
    if (auto r = check_expression(*sub.value, candidates)) return r;
    return check_all(tuple->elements, candidates);
  }
  if (auto r = check_expression(*sub.value, candidates)) return r;
  return check_expression(*sub.index, candidates);
}

}  // namespace

std::string int_text(Int128 value) { return int128_text(value); }

bool is_negative_index(const Expr& index) {
  if (const auto* lit = index.as<Expr::IntLiteral>()) return lit->value < 0;
  if (const auto* u = index.as<Expr::Unary>(); u && u->op == UnaryOp::Neg) {
    if (const auto* lit = u->operand->as<Expr::IntLiteral>()) return lit->value > 0;
  }
  return false;
}

std::string arity_text(std::uint32_t min, std::uint32_t max) {
  if (min == max) return reason_text(wasm_msg::kArityExactly, min);
  return reason_text(wasm_msg::kArityRange, min, max);
}

Reason check_expression(const Expr& e, const NameSet& candidates) {
  using namespace wasm_msg;
  switch (e.tag()) {
    case Expr::Tag::IntLiteral: {
      const auto& k = *e.as<Expr::IntLiteral>();
      if (k.value > kI64Max || k.value < -kI64MinMagnitude) {
        return reason_text(kIntLiteral, int_text(k.value));
      }
      return std::nullopt;
    }
    case Expr::Tag::FloatLiteral:
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::Name: {
      return std::nullopt;
    }
    case Expr::Tag::ImaginaryLiteral: {
      return kComplex;
    }
    case Expr::Tag::StringLiteral: {
      return kString;
    }
    case Expr::Tag::BytesLiteral: {
      return kBytes;
    }
    case Expr::Tag::FString: {
      return kFString;
    }
    case Expr::Tag::NoneLiteral: {
      return kNone;
    }
    case Expr::Tag::Binary: {
      const auto& k = *e.as<Expr::Binary>();
      if (is_refused_operator(k.op)) return operator_reason(k.op);
      if (auto r = check_expression(*k.left, candidates)) return r;
      return check_expression(*k.right, candidates);
    }
    case Expr::Tag::Unary: {
      const auto& k = *e.as<Expr::Unary>();
      if (k.op == UnaryOp::Neg) {
        if (const auto* lit = k.operand->template as<Expr::IntLiteral>()) {
          // The negation of a written literal is judged as one literal,
          // so the smallest i64 is accepted.
          if (lit->value > kI64MinMagnitude || lit->value < -kI64Max) {
            return reason_text(kNegIntLiteral, int_text(lit->value));
          }
          return std::nullopt;
        }
      }
      return check_expression(*k.operand, candidates);
    }
    case Expr::Tag::Compare: {
      const auto& k = *e.as<Expr::Compare>();
      if (auto r = check_expression(*k.left, candidates)) return r;
      for (const auto& [op, operand] : k.comparisons) {
        if (op == BinOp::In || op == BinOp::NotIn || op == BinOp::Is || op == BinOp::IsNot) {
          return operator_reason(op);
        }
        if (auto r = check_expression(operand, candidates)) return r;
      }
      return std::nullopt;
    }
    case Expr::Tag::Call: {
      const auto& k = *e.as<Expr::Call>();
      return check_call(k, candidates);
    }
    case Expr::Tag::Attribute: {
      const auto& k = *e.as<Expr::Attribute>();
      return check_attribute(k);
    }
    case Expr::Tag::Subscript: {
      const auto& k = *e.as<Expr::Subscript>();
      return check_subscript(k, candidates);
    }
    case Expr::Tag::Slice: {
      return kSlicing;
    }
    case Expr::Tag::List: {
      const auto& k = *e.as<Expr::List>();
      return check_all(k.elements, candidates);
    }
    case Expr::Tag::Tuple: {
      return kTuple;
    }
    case Expr::Tag::Dict: {
      return kDict;
    }
    case Expr::Tag::Set: {
      return kSet;
    }
    case Expr::Tag::ListComp: {
      return kListComp;
    }
    case Expr::Tag::DictComp: {
      return kDictComp;
    }
    case Expr::Tag::SetComp: {
      return kSetComp;
    }
    case Expr::Tag::GeneratorExp: {
      return kGenerator;
    }
    case Expr::Tag::Lambda: {
      return kLambda;
    }
    case Expr::Tag::IfExp: {
      const auto& k = *e.as<Expr::IfExp>();
      if (auto r = check_expression(*k.test, candidates)) return r;
      if (auto r = check_expression(*k.body, candidates)) return r;
      return check_expression(*k.orelse, candidates);
    }
    case Expr::Tag::Starred: {
      return kStarred;
    }
    case Expr::Tag::Await: {
      return kAwait;
    }
    case Expr::Tag::Yield: {
      return kYield;
    }
    case Expr::Tag::YieldFrom: {
      return kYieldFrom;
    }
    case Expr::Tag::NamedExpr: {
      return kWalrus;
    }
  }
  unreachable_kind();
}

namespace {

// Visits `root` and every expression under it in the order a recursion
// would (a parent, then each child's whole subtree in turn), literals
// aside (no visitor here reads one), with a stack of its own: these
// visitors also read module-level statements, where an operator chain of
// millions of terms is a tree as deep as it is long. A node's children go
// straight onto the stack and are turned around there (no list of children
// beside it). A display's elements and a call's arguments go on as one run
// of two words, its last element below the next one (tagged in the low
// bits): a ten-megabyte line holding a list of three million items is two
// words, not three million.
template <typename Visit>
void visit_preorder(const Expr& root, Visit&& visit) {
  constexpr std::uintptr_t kSingle = 0;
  constexpr std::uintptr_t kRunLast = 1;
  constexpr std::uintptr_t kRunNext = 2;
  constexpr std::uintptr_t kTags = 3;
  static_assert(alignof(Expr) > kTags, "the tags live in the low bits of an Expr's address");
  const auto word = [](const Expr* x, std::uintptr_t tag) { return reinterpret_cast<std::uintptr_t>(x) | tag; };
  const auto address = [](std::uintptr_t w) { return reinterpret_cast<const Expr*>(w & ~kTags); };
  const auto literal = [](const Expr& x) {
    const Expr::Tag tag = x.tag();
    return tag != Expr::Tag::Name && tag != Expr::Tag::FString && tag <= Expr::Tag::NoneLiteral;
  };
  struct Push {
    std::vector<std::uintptr_t>& stack;
    decltype(word)& make;
    decltype(literal)& is_literal;
    void operator()(const Expr& child) const {
      if (!is_literal(child)) stack.push_back(make(&child, kSingle));
    }
    void elements(const std::vector<Expr>& items) const {
      if (items.size() == 1) {
        (*this)(items.front());
      } else if (!items.empty()) {
        stack.push_back(make(&items.back(), kRunLast));
        stack.push_back(make(items.data(), kRunNext));
      }
    }
  };
  // Most walks start at a literal or a name (the two sides of `x = 1`,
  // run for every statement of the module): no stack for those.
  if (literal(root)) return;
  if (root.tag() == Expr::Tag::Name) {
    visit(root);
    return;
  }
  // The stack of the last walk is taken over, not allocated afresh; a
  // walk started from inside a visit finds none and makes its own.
  thread_local std::vector<std::uintptr_t> spare;
  std::vector<std::uintptr_t> stack;
  stack.swap(spare);
  stack.push_back(word(&root, kSingle));
  struct GiveBack {
    std::vector<std::uintptr_t>& stack;
    ~GiveBack() {
      // A stack grown by one huge expression is not kept for the rest.
      if (stack.capacity() <= 4096 && stack.capacity() > spare.capacity()) {
        stack.clear();
        spare.swap(stack);
      }
    }
  } give_back{stack};
  while (!stack.empty()) {
    const std::uintptr_t top = stack.back();
    const Expr* e = address(top);
    if ((top & kTags) == kSingle) {
      stack.pop_back();
    } else if (e == address(stack[stack.size() - 2])) {
      stack.resize(stack.size() - 2);  // the run's last element
    } else {
      stack.back() = word(e + 1, kRunNext);
    }
    if (literal(*e)) continue;
    visit(*e);
    const std::size_t first = stack.size();
    for_each_child_expr(*e, Push{stack, word, literal});
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
    // Reversed, each run has its next element below its last: swap them back.
    for (std::size_t i = first; i < stack.size(); ++i) {
      if ((stack[i] & kTags) == kRunNext) {
        std::swap(stack[i], stack[i + 1]);
        ++i;
      }
    }
  }
}

}  // namespace

void walrus_target_visitor(NameList& out, const Expr& root) {
  visit_preorder(root, [&](const Expr& e) {
    if (const auto* w = e.as<Expr::NamedExpr>()) push_target_names(*w->target, out);
  });
}

void name_visitor(NameSet& out, const Expr& root) {
  visit_preorder(root, [&](const Expr& e) {
    if (const auto* n = e.as<Expr::Name>()) out.insert(n->id);
  });
}

void callee_name_visitor(NameList& out, const Expr& root) {
  visit_preorder(root, [&](const Expr& e) {
    if (const auto* c = e.as<Expr::Call>()) {
      if (const auto* n = c->func->as<Expr::Name>()) out.push_back(n->id);
    }
  });
}

}  // namespace norva::wasm
