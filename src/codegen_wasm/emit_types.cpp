// Types inside the emitter: the value type of each kind, the signatures of
// admitted functions and lambdas, and the typing of expressions that decides
// which instructions are chosen. Typing is total: where no rule applies an
// expression is an I64.
#include <algorithm>

#include "check/types.h"
#include "wasm/admission_tables.h"
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

// Only I64 and F64 get a class of their own; I32, F32 and the pointer kinds all share class 0.
std::size_t type_class(const WasmType& t) {
  if (t.kind == WasmKind::I64) return 1;
  if (t.kind == WasmKind::F64) return 2;
  return 0;
}

bool is_scalar(const WasmType& t) { return !t.is_pointer(); }

// Kinds without a case of their own, among them the pointer kinds, travel as I32, the width of an
// address in 32-bit linear memory.
ValType wasm_val_type(const WasmType& t) {
  switch (t.kind) {
    case WasmKind::I64: return ValType::I64;
    case WasmKind::F64: return ValType::F64;
    case WasmKind::F32: return ValType::F32;
    default: return ValType::I32;
  }
}

// One value type per parameter, in declaration order. A parameter without a WebAssembly type
// throws instead of falling back to I64 as `lowered_or_i64` does, so a signature is never built on
// a guess.
std::vector<ValType> lower_param_types(const std::vector<ParamSig>& params) {
  std::vector<ValType> out;
  for (const ParamSig& p : params) {
    std::optional<WasmType> t = to_wasm_type(p.ty);
    if (!t) throw WasmEmitterFault("internal error: parameter `" + p.name + "` has no WebAssembly type");
    out.push_back(wasm_val_type(*t));
  }
  return out;
}

namespace {

// The fallback that keeps typing total: a type with no WebAssembly counterpart becomes I64.
WasmType lowered_or_i64(const Type& t) {
  std::optional<WasmType> w = to_wasm_type(t);
  return w ? *w : WasmType::i64();
}

}  // namespace

// An unannotated parameter counts as an int. No hints are taken here, so the result depends on the
// parameter list alone.
std::vector<std::pair<std::string, WasmType>> lambda_param_types(const std::vector<Param>& params) {
  std::vector<std::pair<std::string, WasmType>> out;
  for (const Param& p : params) {
    const Type declared = p.annotation ? type_from_annotation(*p.annotation) : Type::int_();
    out.emplace_back(p.name, lowered_or_i64(declared));
  }
  return out;
}

// For each parameter an annotation wins, then the hint at the same position, then I64. `hints` may
// be shorter than `params` or hold empty entries; both cases end at I64, and surplus hints are
// ignored.
std::vector<std::pair<std::string, WasmType>> hinted_lambda_params(
    const std::vector<Param>& params, const std::vector<std::optional<WasmType>>& hints) {
  std::vector<std::pair<std::string, WasmType>> out;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const Param& p = params[i];
    if (p.annotation) {
      out.emplace_back(p.name, lowered_or_i64(type_from_annotation(*p.annotation)));
    } else if (i < hints.size() && hints[i]) {
      out.emplace_back(p.name, *hints[i]);
    } else {
      out.emplace_back(p.name, WasmType::i64());
    }
  }
  return out;
}

// F64 when either side is F64, otherwise I64, even for two I32 operands: `True + True` is the
// integer 2, not a boolean. Pointer operands are not kept either, so callers that care about
// strings or lists must test for them first.
WasmType numeric_join(const WasmType& a, const WasmType& b) {
  if (a.kind == WasmKind::F64 || b.kind == WasmKind::F64) return WasmType::f64();
  return WasmType::i64();
}

namespace {
// F32 is not counted, so in `join_types` and `common_type` it joins only with itself.
bool is_numeric_kind(const WasmType& t) {
  return t.kind == WasmKind::I64 || t.kind == WasmKind::F64 || t.kind == WasmKind::I32;
}
}  // namespace

// The equality test must come first: two I32 stay I32, where `numeric_join` would widen them to
// I64. I32 with F64 gives F64, and a pair with no common type, such as a string and an I64, gives
// I32.
WasmType join_types(const WasmType& a, const WasmType& b) {
  if (a == b) return a;
  if (is_numeric_kind(a) && is_numeric_kind(b)) return numeric_join(a, b);
  return WasmType::i32();
}

// The same rules as `join_types`, but a pair with no common type gives nullopt, so the caller can
// tell a mismatch from a real I32.
std::optional<WasmType> common_type(const WasmType& a, const WasmType& b) {
  if (a == b) return a;
  if (is_numeric_kind(a) && is_numeric_kind(b)) return numeric_join(a, b);
  return std::nullopt;
}

// True when `n` no longer means the builtin or math function of that name. Locals are tested
// first, so a local hides even a math alias. With a null `st` only module-level names count.
bool is_shadowed(const WasmEmitter& ctx, const std::string& n, const FuncState* st) {
  if (st != nullptr && st->locals.contains(n)) return true;
  // A module-level `from math import f` binds the name to the math function
  // itself: calls through it are math calls, not calls of something else.
  return ctx.module_names.contains(n) && !ctx.math_aliases.contains(n);
}

namespace {

// A name that is not an admitted function gives I64, and so does an admitted one whose return type
// has no WebAssembly counterpart.
WasmType admitted_return(const WasmEmitter& ctx, const std::string& n) {
  auto it = ctx.admitted.find(n);
  if (it == ctx.admitted.end()) return WasmType::i64();
  return lowered_or_i64(it->second.ret);
}

const Expr* arg_at(const Expr::Call& call, std::size_t i) {
  return i < call.args.size() ? &call.args[i] : nullptr;
}

// Types a call from the form of its callee. Builtin names get their special rules only while
// unshadowed: a module that defines its own `len` gets the return type of that function through
// `admitted_return`. A callee that is neither a name nor an attribute gives I64.
WasmType call_type(const WasmEmitter& ctx, const Expr::Call& call, const FuncState& st) {
  if (const auto* name = call.func->as<Expr::Name>()) {
    const std::string& n = name->id;
    if (!is_shadowed(ctx, n, &st)) {
      if (n == "int" || n == "len") return WasmType::i64();
      if (n == "float") return WasmType::f64();
      if (n == "abs") return call.args.empty() ? WasmType::i64() : expr_type(ctx, call.args[0], st);
      if (n == "min" || n == "max") {
        // Only the two-argument form is joined; other counts give I64. `min(1, 2.5)` is F64
        // whichever value wins, because the type must be fixed before the values are known.
        if (call.args.size() == 2) {
          return numeric_join(expr_type(ctx, call.args[0], st), expr_type(ctx, call.args[1], st));
        }
        return WasmType::i64();
      }
      if (n == "map") {
        if (const Expr* f = arg_at(call, 0)) {
          // The result's elements have the callback's return type, known only when the callback is
          // typed as a closure: `map(lambda x: x / 2, xs)` is a list of F64. Otherwise the
          // elements count as I64.
          const WasmType ft = expr_type(ctx, *f, st);
          if (ft.kind == WasmKind::PtrClosure && ft.closure_ret()) return WasmType::list(*ft.closure_ret());
        }
        return WasmType::list(WasmType::i64());
      }
      if (n == "filter" || n == "sorted") {
        // `filter` takes its sequence second and `sorted` takes it first; both keep the element
        // type.
        if (const Expr* xs = arg_at(call, n == "filter" ? 1 : 0)) {
          const WasmType t = expr_type(ctx, *xs, st);
          if (t.kind == WasmKind::PtrList) return WasmType::list(t.element());
        }
        return WasmType::list(WasmType::i64());
      }
      if (n == "reduce") {
        // The initial value, when given, fixes the type of the accumulator and so of the result.
        if (call.args.size() >= 3) return expr_type(ctx, call.args[2], st);
        return WasmType::i64();
      }
      if (ctx.math_aliases.contains(n)) return WasmType::f64();
    }
    // Reached by shadowed names as well as by names with no special rule.
    return admitted_return(ctx, n);
  }
  if (const auto* attr = call.func->as<Expr::Attribute>()) {
    const auto* obj = attr->value->as<Expr::Name>();
    // The receiver is matched by its spelling `math`; an attribute that is no known math function
    // falls through to the string methods.
    if (obj != nullptr && obj->id == "math" && math_function_arity(attr->attr)) return WasmType::f64();
    if (expr_type(ctx, *attr->value, st).kind == WasmKind::Ptr) {
      if (attr->attr == "upper" || attr->attr == "lower") return WasmType::ptr();
      if (attr->attr == "startswith" || attr->attr == "endswith") return WasmType::i32();
    }
    return WasmType::i64();
  }
  return WasmType::i64();
}

}  // namespace

// A tuple index written as a literal: its field, when the tuple has one.
std::optional<std::size_t> tuple_field_index(const Expr& index, std::size_t field_count) {
  const auto* lit = index.as<Expr::IntLiteral>();
  if (lit == nullptr) return std::nullopt;
  const auto low = static_cast<unsigned long long>(static_cast<unsigned __int128>(lit->value));
  // With two fields, index 1 passes and index 2 gives none; an empty tuple has no valid index.
  if (low >= field_count) return std::nullopt;
  return static_cast<std::size_t>(low);
}

// The index itself matters only for tuples, where it selects the field, and for arrays, where its
// form decides between an element and a row.
WasmType subscript_type(const WasmEmitter& ctx, const Expr::Subscript& sub, const FuncState& st) {
  const WasmType t = expr_type(ctx, *sub.value, st);
  switch (t.kind) {
    case WasmKind::Ptr: return WasmType::ptr();
    case WasmKind::PtrList: return t.element();
    case WasmKind::PtrDict: return t.value();
    case WasmKind::PtrTuple: {
      // A computed index cannot select a field type ahead of time, so it gives I64, as does a
      // literal beyond the last field.
      if (auto i = tuple_field_index(*sub.index, t.items.size())) return t.items[*i];
      return WasmType::i64();
    }
    case WasmKind::PtrArray: {
      // Elements of both float dtypes are typed F64, so a Float32 element counts as widened once
      // read.
      const bool is_float = t.dtype == Dtype::Float32 || t.dtype == Dtype::Float64;
      const WasmType scalar = is_float ? WasmType::f64() : WasmType::i64();
      // On a two-dimensional array `a[i, j]` is an element, while `a[i]` is a one-dimensional row
      // of the same dtype.
      if (t.ndim != 2) return scalar;
      if (sub.index->is<Expr::Tuple>()) return scalar;
      return WasmType::array(t.dtype, 1);
    }
    default: return WasmType::i64();
  }
}

// Works bottom-up from the operands' types and recurses through `call_type` and `subscript_type`.
// It emits nothing and changes neither `ctx` nor `st`, so it can be asked before an expression is
// lowered.
WasmType expr_type(const WasmEmitter& ctx, const Expr& e, const FuncState& st) {
  switch (e.tag()) {
    case Expr::Tag::FloatLiteral: {
      return WasmType::f64();
    }
    case Expr::Tag::StringLiteral:
    case Expr::Tag::FString: {
      return WasmType::ptr();
    }
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::Compare: {
      return WasmType::i32();
    }
    case Expr::Tag::Name: {
      const auto& k = *e.as<Expr::Name>();
      // Captures are searched before locals, so a captured variable wins over a slot of the same
      // name.
      for (const CaptureRecord& c : st.captures) {
        if (c.name == k.id) return c.ty;
      }
      if (const LocalSlot* l = lookup_local(st, k.id)) return l->type;
      return WasmType::i64();
    }
    case Expr::Tag::Binary: {
      const auto& k = *e.as<Expr::Binary>();
      const WasmType l = expr_type(ctx, *k.left, st);
      const WasmType r = expr_type(ctx, *k.right, st);
      switch (k.op) {
        case BinOp::Add:
          if (l.kind == WasmKind::Ptr || r.kind == WasmKind::Ptr) return WasmType::ptr();
          return numeric_join(l, r);
        case BinOp::Mul: {
          // A repeat count may be an integer or a boolean, on either side: `[0] * 3` and `3 * [0]`
          // both keep the list's type.
          const auto count = [](const WasmType& t) {
            return t.kind == WasmKind::I64 || t.kind == WasmKind::I32;
          };
          if (l.kind == WasmKind::PtrList && count(r)) return l;
          if (r.kind == WasmKind::PtrList && count(l)) return r;
          return numeric_join(l, r);
        }
        // True division gives a float even for integers: `4 / 2` is 2.0.
        case BinOp::Div: return WasmType::f64();
        case BinOp::FloorDiv:
        case BinOp::Mod:
        case BinOp::Pow: return numeric_join(l, r);
        case BinOp::And:
        // `and` and `or` yield one of their operands, not a boolean, hence the join.
        case BinOp::Or: return join_types(l, r);
        default:
          if (is_comparison(k.op)) return WasmType::i32();
          return numeric_join(l, r);
      }
      break;
    }
    case Expr::Tag::Unary: {
      const auto& k = *e.as<Expr::Unary>();
      if (k.op == UnaryOp::Not) return WasmType::i32();
      return expr_type(ctx, *k.operand, st);
    }
    case Expr::Tag::Call: {
      const auto& k = *e.as<Expr::Call>();
      return call_type(ctx, k, st);
    }
    case Expr::Tag::Attribute: {
      const auto& k = *e.as<Expr::Attribute>();
      const auto* obj = k.value->template as<Expr::Name>();
      if (obj != nullptr && obj->id == "math" && is_math_constant(k.attr)) return WasmType::f64();
      return WasmType::i64();
    }
    case Expr::Tag::Subscript: {
      const auto& k = *e.as<Expr::Subscript>();
      return subscript_type(ctx, k, st);
    }
    case Expr::Tag::List: {
      const auto& k = *e.as<Expr::List>();
      // An empty list has no element to take a type from, so I64 stands in; otherwise the first
      // element decides.
      if (k.elements.empty()) return WasmType::list(WasmType::i64());
      return WasmType::list(expr_type(ctx, k.elements[0], st));
    }
    case Expr::Tag::Tuple: {
      const auto& k = *e.as<Expr::Tuple>();
      std::vector<WasmType> fields;
      for (const Expr& x : k.elements) fields.push_back(expr_type(ctx, x, st));
      return WasmType::tuple(std::move(fields));
    }
    case Expr::Tag::Dict:
    case Expr::Tag::DictComp: {
      // The type is fixed, string keys and I64 values; the entries are not inspected.
      return WasmType::dict(WasmType::ptr(), WasmType::i64());
    }
    case Expr::Tag::ListComp:
    case Expr::Tag::SetComp: {
      return WasmType::list(WasmType::i64());
    }
    case Expr::Tag::Lambda: {
      const auto& k = *e.as<Expr::Lambda>();
      auto params = lambda_param_types(k.params);
      // The body sees only the lambda's own parameters, not `st`, so a captured name counts as I64
      // here.
      WasmType ret = lambda_body_type(*k.body, params);
      std::vector<WasmType> types;
      for (auto& [name, t] : params) types.push_back(t);
      return WasmType::closure(std::move(types), std::move(ret));
    }
    case Expr::Tag::IfExp: {
      const auto& k = *e.as<Expr::IfExp>();
      return numeric_join(expr_type(ctx, *k.body, st), expr_type(ctx, *k.orelse, st));
    }
    // These kinds are listed by name with no default case, so a compiler that checks switches over
    // enums can point out a newly added tag.
    case Expr::Tag::IntLiteral:
    case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::NoneLiteral:
    case Expr::Tag::Slice:
    case Expr::Tag::Set:
    case Expr::Tag::GeneratorExp:
    case Expr::Tag::Starred:
    case Expr::Tag::Await:
    case Expr::Tag::Yield:
    case Expr::Tag::YieldFrom:
    case Expr::Tag::NamedExpr: {
      return WasmType::i64();
    }
  }
  unreachable_kind();
}

// Like `expr_type`, but a pointer operand decides the result. For two lists, `xs + ys` is I64 in
// `expr_type` and the list's type here; the recursion carries that through nested sums such as
// `(xs + ys) + zs`. The left side wins when both are pointers.
WasmType container_aware_type(const WasmEmitter& ctx, const Expr& e, const FuncState& st) {
  if (const auto* bin_binary = e.as<Expr::Binary>()) {
    const WasmType l = container_aware_type(ctx, *bin_binary->left, st);
    const WasmType r = container_aware_type(ctx, *bin_binary->right, st);
    if (bin_binary->op == BinOp::And || bin_binary->op == BinOp::Or) return join_types(l, r);
    if (l.is_pointer()) return l;
    if (r.is_pointer()) return r;
    return expr_type(ctx, e, st);
  }
  if (const auto* ife_ifexp = e.as<Expr::IfExp>()) {
    const WasmType l = container_aware_type(ctx, *ife_ifexp->body, st);
    const WasmType r = container_aware_type(ctx, *ife_ifexp->orelse, st);
    // With no pointer in either branch, control falls through to the numeric join in `expr_type`.
    if (l.is_pointer()) return l;
    if (r.is_pointer()) return r;
  }
  return expr_type(ctx, e, st);
}

// Types a lambda's body from its parameters alone, without context or locals. Kinds with no rule
// here, such as calls and subscripts, give I64.
WasmType lambda_body_type(const Expr& e, const std::vector<std::pair<std::string, WasmType>>& params) {
  if (e.is<Expr::FloatLiteral>()) return WasmType::f64();
  if (e.is<Expr::StringLiteral>() || e.is<Expr::FString>()) return WasmType::ptr();
  if (e.is<Expr::BoolLiteral>() || e.is<Expr::Compare>()) return WasmType::i32();
  if (const auto* n_name = e.as<Expr::Name>()) {
    for (const auto& [name, t] : params) {
      if (name == n_name->id) return t;
    }
    return WasmType::i64();
  }
  if (const auto* b_binary = e.as<Expr::Binary>()) {
    const WasmType l = lambda_body_type(*b_binary->left, params);
    const WasmType r = lambda_body_type(*b_binary->right, params);
    if (b_binary->op == BinOp::And || b_binary->op == BinOp::Or) return join_types(l, r);
    if (is_comparison(b_binary->op)) return WasmType::i32();
    if (b_binary->op == BinOp::Div) return WasmType::f64();
    if (l.kind == WasmKind::F64 || r.kind == WasmKind::F64) return WasmType::f64();
    // Past the float test the left operand's type stands for the result, so a string parameter on
    // the left of `+` keeps the string type. For an I64 `x`, `x * 2.5` has already returned F64
    // above, and `x ** 2` is I64.
    return b_binary->op == BinOp::Pow ? WasmType::i64() : l;
  }
  if (const auto* ife_ifexp = e.as<Expr::IfExp>()) return lambda_body_type(*ife_ifexp->body, params);
  return WasmType::i64();
}

}  // namespace norva::wasm_emit
