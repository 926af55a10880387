// Lambdas: the collector that records every lambda of the admitted
// functions before emission (its hinted parameters, its return type, the
// names it captures and their offsets in the environment), the closure
// value a lambda expression lowers to, and the lifted function of each
// record. A lowered lambda finds its record by identity, so a lambda the
// collector did not reach can never pair with another lambda's record: its
// function stays on JavaScript instead.
#include <algorithm>

#include "codegen_wasm/lowering.h"
#include "wasm/admission_walkers.h"

namespace norva::wasm_emit {

namespace {

using TypeMap = std::map<std::string, WasmType>;

// Walks one function's body: block and stmt descend through statements, expr through expressions,
// and lift appends a record for each lambda reached. All three members are references, so the
// variable map and the owner's name must outlive the walk. The map describes the enclosing
// function; a lambda's own parameters are not added to it.
struct Collector {
  WasmEmitter& ctx;
  const TypeMap& vars;
  const std::string& owner;

  // Appends to out the names e reads that bound does not hold, each once, in order of first
  // appearance; lift derives the capture offsets from that order. Names of called functions are
  // collected too, and lift drops those that are not variables. The kinds in the last group of
  // cases add no names.
  void free_names(const Expr& e, std::vector<std::string>& bound, std::vector<std::string>& out) const {
    switch (e.tag()) {
      case Expr::Tag::Name: {
        const auto& k = *e.as<Expr::Name>();
        if (std::ranges::find(bound, k.id.str()) == bound.end() && std::ranges::find(out, k.id.str()) == out.end()) {
          out.push_back(k.id);
        }
        break;
      }
      case Expr::Tag::Binary: {
        const auto& k = *e.as<Expr::Binary>();
        free_names(*k.left, bound, out);
        free_names(*k.right, bound, out);
        break;
      }
      case Expr::Tag::Subscript: {
        const auto& k = *e.as<Expr::Subscript>();
        free_names(*k.value, bound, out);
        free_names(*k.index, bound, out);
        break;
      }
      case Expr::Tag::Unary: {
        const auto& k = *e.as<Expr::Unary>();
        free_names(*k.operand, bound, out);
        break;
      }
      case Expr::Tag::Compare: {
        const auto& k = *e.as<Expr::Compare>();
        free_names(*k.left, bound, out);
        for (const auto& [op, x] : k.comparisons) free_names(x, bound, out);
        break;
      }
      case Expr::Tag::Call: {
        const auto& k = *e.as<Expr::Call>();
        free_names(*k.func, bound, out);
        for (const Expr& a : k.args) free_names(a, bound, out);
        break;
      }
      case Expr::Tag::List: {
        const auto& k = *e.as<Expr::List>();
        for (const Expr& x : k.elements) free_names(x, bound, out);
        break;
      }
      case Expr::Tag::Tuple: {
        const auto& k = *e.as<Expr::Tuple>();
        for (const Expr& x : k.elements) free_names(x, bound, out);
        break;
      }
      case Expr::Tag::Lambda: {
        const auto& k = *e.as<Expr::Lambda>();
        // The inner parameters go into a copy, so they hide names only inside the inner body. A
        // name still free there counts as free in the outer lambda as well, which must hold it in
        // its own environment to hand it on. In `lambda x: lambda y: x + k` the outer lambda has
        // only k free, the inner one both x and k.
        std::vector<std::string> inner = bound;
        for (const Param& p : k.params) inner.push_back(p.name);
        free_names(*k.body, inner, out);
        break;
      }
      case Expr::Tag::IfExp: {
        const auto& k = *e.as<Expr::IfExp>();
        free_names(*k.test, bound, out);
        free_names(*k.body, bound, out);
        free_names(*k.orelse, bound, out);
        break;
      }
      case Expr::Tag::IntLiteral:
      case Expr::Tag::FloatLiteral:
      case Expr::Tag::ImaginaryLiteral:
      case Expr::Tag::StringLiteral:
      case Expr::Tag::BytesLiteral:
      case Expr::Tag::FString:
      case Expr::Tag::BoolLiteral:
      case Expr::Tag::NoneLiteral:
      case Expr::Tag::Attribute:
      case Expr::Tag::Slice:
      case Expr::Tag::Dict:
      case Expr::Tag::Set:
      case Expr::Tag::ListComp:
      case Expr::Tag::DictComp:
      case Expr::Tag::SetComp:
      case Expr::Tag::GeneratorExp:
      case Expr::Tag::Starred:
      case Expr::Tag::Await:
      case Expr::Tag::Yield:
      case Expr::Tag::YieldFrom:
      case Expr::Tag::NamedExpr:
        break;
    }
  }

  // The hints for the first argument of a call: the element type of the
  // list that `map`/`filter` walk, and the start value and element of
  // `reduce`.
  std::vector<std::optional<WasmType>> hints_for(const Expr::Call& call) const {
    // Entry i of the result is the hint for the lambda's parameter i. For `reduce` the accumulator
    // comes first: a start value typed F64 over a list of I64 gives {F64, I64}. A callee that is
    // not a plain name, too few arguments, or a second argument not typed as a list gives no
    // hints.
    const auto* name = call.func->as<Expr::Name>();
    if (name == nullptr) return {};
    if ((name->id == "map" || name->id == "filter") && call.args.size() >= 2) {
      const WasmType t = quick_expr_type(call.args[1], vars);
      if (t.kind == WasmKind::PtrList) return {t.element()};
    }
    if (name->id == "reduce" && call.args.size() >= 3) {
      const WasmType t = quick_expr_type(call.args[1], vars);
      if (t.kind == WasmKind::PtrList) return {quick_expr_type(call.args[2], vars), t.element()};
    }
    return {};
  }

  void lift(const Expr::Lambda& lambda, const std::vector<std::optional<WasmType>>& hints) {
    // source keeps the address of the lambda's node, which record_of compares later, so the syntax
    // tree must stay in place until emission is done. The I64 signature only fills the field until
    // the closure type is built below.
    LambdaRecord r{.ret = std::nullopt, .body = clone(*lambda.body), .signature = WasmType::i64(), .params = {},
                   .captures = {}, .func_index = 0, .source = &lambda, .owner = owner};
    r.params = hinted_lambda_params(lambda.params, hints);
    r.ret = lambda_body_type(*lambda.body, r.params);
    std::vector<WasmType> types;
    for (const auto& [name, t] : r.params) types.push_back(t);
    // The list builtins look up the type index of their indirect calls by this signature, so the
    // parameter and return types must be final here. The environment is not part of it, although
    // the lifted function takes it as its first parameter.
    r.signature = WasmType::closure(std::move(types), *r.ret);
    std::vector<std::string> bound;
    for (const auto& [name, t] : r.params) bound.push_back(name);
    std::vector<std::string> names;
    free_names(*lambda.body, bound, names);
    std::uint32_t offset = 0;
    for (const std::string& n : names) {
      auto it = vars.find(n);
      // A name without an entry in vars, such as a builtin, gets no capture and takes no room in
      // the environment.
      if (it == vars.end()) continue;
      r.captures.push_back(CaptureRecord{n, it->second, offset});
      // Captures are packed without padding, 8 bytes for I64 and F64 and 4 for the rest: an I32,
      // an I64 and another I32 land at offsets 0, 4 and 12.
      offset += it->second.kind == WasmKind::I64 || it->second.kind == WasmKind::F64 ? 8 : 4;
    }
    // The position a record gets here is the index that emit_closure stores in the closure value,
    // so records must not be reordered or removed afterwards.
    ctx.lambdas.push_back(std::move(r));
    // The body after the record: an outer lambda precedes the ones in it.
    expr(*lambda.body, {});
  }

  // The hints apply to e itself and matter only when e is a lambda. Each step down passes none,
  // except to the first argument of a call, so a lambda inside a conditional expression given to
  // `map` is lifted without hints.
  void expr(const Expr& e, const std::vector<std::optional<WasmType>>& hints) {
    switch (e.tag()) {
      case Expr::Tag::Binary: {
        const auto& k = *e.as<Expr::Binary>();
        expr(*k.left, {});
        expr(*k.right, {});
        break;
      }
      case Expr::Tag::Subscript: {
        const auto& k = *e.as<Expr::Subscript>();
        expr(*k.value, {});
        expr(*k.index, {});
        break;
      }
      case Expr::Tag::Unary: {
        const auto& k = *e.as<Expr::Unary>();
        expr(*k.operand, {});
        break;
      }
      case Expr::Tag::Compare: {
        const auto& k = *e.as<Expr::Compare>();
        expr(*k.left, {});
        for (const auto& [op, x] : k.comparisons) expr(x, {});
        break;
      }
      case Expr::Tag::Call: {
        const auto& k = *e.as<Expr::Call>();
        expr(*k.func, {});
        for (std::size_t i = 0; i < k.args.size(); ++i) expr(k.args[i], i == 0 ? hints_for(k) : decltype(hints){});
        break;
      }
      case Expr::Tag::List: {
        const auto& k = *e.as<Expr::List>();
        for (const Expr& x : k.elements) expr(x, {});
        break;
      }
      case Expr::Tag::Tuple: {
        const auto& k = *e.as<Expr::Tuple>();
        for (const Expr& x : k.elements) expr(x, {});
        break;
      }
      case Expr::Tag::IfExp: {
        const auto& k = *e.as<Expr::IfExp>();
        expr(*k.test, {});
        expr(*k.body, {});
        expr(*k.orelse, {});
        break;
      }
      case Expr::Tag::Lambda: {
        const auto& k = *e.as<Expr::Lambda>();
        lift(k, hints);
        break;
      }
      case Expr::Tag::IntLiteral:
      case Expr::Tag::FloatLiteral:
      case Expr::Tag::ImaginaryLiteral:
      case Expr::Tag::StringLiteral:
      case Expr::Tag::BytesLiteral:
      case Expr::Tag::FString:
      case Expr::Tag::BoolLiteral:
      case Expr::Tag::NoneLiteral:
      case Expr::Tag::Name:
      case Expr::Tag::Attribute:
      case Expr::Tag::Slice:
      case Expr::Tag::Dict:
      case Expr::Tag::Set:
      case Expr::Tag::ListComp:
      case Expr::Tag::DictComp:
      case Expr::Tag::SetComp:
      case Expr::Tag::GeneratorExp:
      case Expr::Tag::Starred:
      case Expr::Tag::Await:
      case Expr::Tag::Yield:
      case Expr::Tag::YieldFrom:
      case Expr::Tag::NamedExpr:
        break;
    }
  }

  void block(const Block& body) {
    for (const Stmt& s : body) stmt(s);
  }

  // Searches the value of an assignment but not its targets, and passes over statement kinds that
  // have no branch here.
  void stmt(const Stmt& s) {
    if (const auto* x = s.as<Stmt::ExprStmt>()) {
      expr(x->value, {});
    } else if (const auto* a = s.as<Stmt::Assign>()) {
      expr(a->value, {});
    } else if (const auto* aug = s.as<Stmt::AugAssign>()) {
      expr(aug->value, {});
    } else if (const auto* ann = s.as<Stmt::AnnAssign>()) {
      if (ann->value) expr(*ann->value, {});
    } else if (const auto* r = s.as<Stmt::Return>()) {
      if (r->value) expr(*r->value, {});
    } else if (const auto* i = s.as<Stmt::If>()) {
      expr(i->test, {});
      block(i->body);
      for (const ElifClause& c : i->elifs) {
        expr(c.test, {});
        block(c.body);
      }
      if (i->orelse) block(*i->orelse);
    } else if (const auto* w = s.as<Stmt::While>()) {
      expr(w->test, {});
      block(w->body);
      if (w->orelse) block(*w->orelse);
    } else if (const auto* f = s.as<Stmt::For>()) {
      expr(f->iter, {});
      block(f->body);
      if (f->orelse) block(*f->orelse);
    }
  }
};

// Compares node addresses, not contents, so two lambdas with the same text keep separate records.
// position is written only on a match, and the returned pointer goes stale once ctx.lambdas grows.
const LambdaRecord* record_of(const WasmEmitter& ctx, const Expr::Lambda& lambda, std::size_t& position) {
  for (std::size_t p = 0; p < ctx.lambdas.size(); ++p) {
    if (ctx.lambdas[p].source == &lambda) {
      position = p;
      return &ctx.lambdas[p];
    }
  }
  return nullptr;
}

}  // namespace

void collect_module_lambdas(WasmEmitter& ctx, const Block& module, const std::vector<const FnSignature*>& by_source) {
  // Emptied first, so that a repeated run does not append to the records of an earlier one and
  // shift every position. The order of by_source then decides the positions.
  ctx.lambdas.clear();
  ctx.closure_type_indices.clear();
  ctx.lambda_counter = 0;
  for (const FnSignature* sig : by_source) {
    if (sig->stmt_index >= module.size()) continue;
    const auto* def = module[sig->stmt_index].as<Stmt::FuncDef>();
    if (def == nullptr) continue;
    // A fresh map for each function, so that a variable of one function cannot type a capture in
    // another. It lives until the walk below has ended, as the collector refers to it.
    TypeMap vars;
    for (const ParamSig& p : sig->params) {
      if (std::optional<WasmType> t = to_wasm_type(p.ty)) vars.emplace(p.name, *t);
    }
    scan_variable_types(def->body, vars);
    Collector{ctx, vars, sig->name}.block(def->body);
  }
}

const LambdaRecord* lambda_record(const WasmEmitter& ctx, const Expr::Lambda& lambda) {
  std::size_t position = 0;
  return record_of(ctx, lambda, position);
}

// Leaves the address of an eight-byte closure value on the stack: the function table index, then
// the environment's address.
void emit_closure(WasmEmitter& ctx, const Expr::Lambda& lambda, FuncState& st, Code& out) {
  std::size_t position = 0;
  const LambdaRecord* r = record_of(ctx, lambda, position);
  if (r == nullptr || !ctx.uses_memory || st.tmp_i32.size() < 2) {
    refuse(ctx, st, out);
    return;
  }
  ++ctx.lambda_counter;
  const std::uint32_t env = st.tmp_i32[1];
  const std::uint32_t rec = st.tmp_i32[0];
  if (r->captures.empty()) {
    // Without captures nothing is allocated; the lifted function has no capture to load through
    // the zero address.
    out.i32_const(0);
    out.local_set(env);
  } else {
    // Every captured value is copied in: from the enclosing function's
    // local, or from the enclosing lambda's own environment. A value the
    // closure could not be given would be read as whatever the heap held.
    std::uint32_t size = 0;
    // The size is the end of the furthest capture: an I64 at 0 and an I32 at 8 need 12 bytes.
    for (const CaptureRecord& c : r->captures) size = std::max(size, c.offset + value_width(c.ty));
    out.i32_const(static_cast<std::int32_t>(size));
    // Index import_count is the first function after the imported ones. It takes a byte count and
    // leaves the address of the new block.
    out.call(ctx.import_count);
    out.local_set(env);
    for (const CaptureRecord& c : r->captures) {
      const auto outer = std::ranges::find_if(st.captures, [&](const CaptureRecord& o) { return o.name == c.name; });
      const LocalSlot* l = lookup_local(st, c.name);
      // The enclosing lambda's captures come first, read through its environment in slot 0. A
      // capture of the same name but another type is refused rather than replaced by a local. A
      // local with a bound flag is refused too, since it may still be unassigned when the lambda
      // is evaluated.
      if (outer != st.captures.end() && outer->ty == c.ty) {
        out.local_get(env);
        out.local_get(0);
        emit_load(outer->ty, outer->offset, out);
      } else if (outer == st.captures.end() && l != nullptr && l->type == c.ty && !st.bound_flags.contains(c.name)) {
        out.local_get(env);
        out.local_get(l->slot);
      } else {
        refuse(ctx, st, out);
        return;
      }
      // Consumes the environment address and the value that either branch above has pushed, in
      // that order.
      emit_store(c.ty, c.offset, out);
    }
  }
  out.i32_const(8);
  out.call(ctx.import_count);
  out.local_set(rec);
  out.local_get(rec);
  // The record's position doubles as its function table index: call_closure loads this word for
  // the indirect call and passes the word at offset 4 as the first argument.
  out.i32_const(static_cast<std::int32_t>(position));
  out.i32_store(2, 0);
  out.local_get(rec);
  out.local_get(env);
  out.i32_store(2, 4);
  out.local_get(rec);
}

std::string emit_lambda_function(WasmEmitter& ctx, std::size_t index) {
  const LambdaRecord& r = ctx.lambdas.at(index);
  FuncState st;
  // A lowering the lifted body cannot do refuses the function it came from.
  st.name = r.owner;
  // Pushed by hand, because the environment has no name the body could look up; next_local must be
  // moved on to match. Two lambda parameters then take slots 1 and 2, and param_count is 3.
  st.slot_types.push_back(ValType::I32);  // slot 0: the environment
  st.next_local = 1;
  for (const auto& [name, t] : r.params) declare_local(st, name, t);
  st.param_count = st.next_local;
  // emit_closure consults these when a lambda nested in this body needs a value that this one
  // captured.
  st.captures = r.captures;
  // The original body is preferred to the clone because nested lambdas are found by node address;
  // those inside the clone have other addresses and would match no record.
  const Expr& body = r.source != nullptr ? *r.source->body : r.body;
  declare_subscript_levels(st, std::max<std::size_t>(subscript_nesting_depth(body), 4), false);
  declare_check_locals(st);
  declare_fixed_scratch(st);
  // The scratch of strings, displays, closures and list builtins: without
  // it those lowerings refuse the function, never reach past the slots.
  if (ctx.uses_memory) declare_memory_scratch(st);
  // The body is not scanned for math calls, as prepare_function does; one math import in the
  // module is enough to reserve the slot.
  if (!ctx.math_imports.empty()) st.math_result = declare_hidden(st, "__mres", WasmType::f64());
  st.ret_type = r.ret;
  // Fixed before the body is lowered, so each slot the body uses must have been declared by now.
  const std::vector<wasm_bin::LocalGroup> groups = declared_locals(st, st.param_count);

  Code code;
  emit_expr(ctx, body, st, code);
  const WasmType t = expr_type(ctx, body, st);
  // Callers use the recorded signature, so the value left on the stack must have the recorded
  // return type. An I64, F64 or pointer body under an I32 return becomes its truth value; this
  // test comes first, so a pointer is accepted here although the next branch refuses it. An I64
  // body under an F64 return reaches the coercion.
  if (r.ret && !(t == *r.ret)) {
    if (r.ret->kind == WasmKind::I32 && (t.kind == WasmKind::I64 || t.kind == WasmKind::F64 || t.is_pointer())) {
      emit_truth_test(ctx, t, code);
    } else if (t.is_pointer() || r.ret->is_pointer()) {
      // No conversion turns an address into a number or one container
      // into another (a lambda that returns a lambda is typed as an int):
      // the function it came from stays on JavaScript.
      refuse(ctx, st, code);
    } else {
      emit_coerce(t, *r.ret, code);
    }
  }
  code.end();
  return wasm_bin::function_body(groups, code);
}

}  // namespace norva::wasm_emit
