// One admitted function: its slots (parameters, the body's variables, the
// scratch locals), the second-stage check, the array-parameter prologue,
// the body and the fall-through zero.
#include <algorithm>

#include "codegen_wasm/lowering.h"
#include "wasm/admission_walkers.h"

namespace norva::wasm_emit {

namespace {

bool calls_anywhere(const Block& body, const std::string& name) {
  for (const Stmt& s : body) {
    if (stmt_calls_name(s, name)) return true;
  }
  return false;
}

}  // namespace

FuncState prepare_function(WasmEmitter& ctx, const Stmt::FuncDef& def, const FnSignature& sig) {
  FuncState st;
  st.name = sig.name.empty() ? def.name.str() : sig.name;

  std::set<std::string> seen;
  bool array2d = false;
  for (const ParamSig& p : sig.params) {
    std::optional<WasmType> t = to_wasm_type(p.ty);
    if (!t) {
      throw WasmEmitterFault("internal error: parameter `" + p.name + "` of `" + st.name +
                             "` has no WebAssembly type");
    }
    declare_local(st, p.name, *t);
    seen.insert(p.name);
    if (p.ty.kind == TypeKind::Array && p.ty.ndim == 2) array2d = true;
  }
  st.param_count = st.next_local;

  // The function's own parameters type the values first; another
  // function's parameter of the same name says nothing about them.
  LocalList variables;
  for (const ParamSig& p : sig.params) variables.emplace_back(p.name, st.locals.at(p.name).type);
  infer_local_types(ctx, def.body, variables, seen);
  for (const auto& [name, t] : variables) {
    if (!st.locals.contains(name)) declare_local(st, name, t);
  }
  if (calls_anywhere(def.body, "sorted")) {
    declare_hidden(st, "__sort_key", WasmType::i64());
    declare_hidden(st, "__sort_key_f64", WasmType::f64());
    declare_hidden(st, "__sort_key_i32", WasmType::i32());
  }
  if (calls_anywhere(def.body, "reduce")) {
    declare_hidden(st, "__reduce_i64", WasmType::i64());
    declare_hidden(st, "__reduce_f64", WasmType::f64());
  }

  declare_subscript_levels(st, std::max<std::size_t>(max_subscript_nesting(def.body), 8), array2d);
  declare_check_locals(st);
  declare_fixed_scratch(st);
  if (ctx.uses_memory) {
    declare_memory_scratch(st);
    const std::uint32_t displays = display_nesting(def.body);
    for (std::uint32_t d = 0; d < displays; ++d) {
      st.display_slots.push_back(declare_hidden(st, "__disp" + std::to_string(d), WasmType::i32()));
    }
  }
  std::set<std::string> params;
  for (const ParamSig& p : sig.params) params.insert(p.name);
  for (const std::string& name : maybe_unbound_reads(def.body, params)) {
    if (params.contains(name) || !st.locals.contains(name)) continue;
    st.bound_flags.emplace(name, declare_hidden(st, "__bound_" + name, WasmType::i32()));
  }
  // Declared last, so that the slots of functions without loops or math
  // calls stay where they were.
  declare_loop_slots(ctx, def.body, st);
  declare_store_value_slots(ctx, def.body, st);
  std::set<std::string> math_uses;
  collect_math_uses(def.body, ctx.math_aliases, math_uses);
  if (!math_uses.empty()) st.math_result = declare_hidden(st, "__mres", WasmType::f64());
  st.ret_type = to_wasm_type(sig.ret);
  return st;
}

std::string emit_function(WasmEmitter& ctx, const Stmt::FuncDef& def, const FnSignature& sig) {
  FuncState st = prepare_function(ctx, def, sig);
  if (!has_rejection(ctx, st.name)) {
    for (const Stmt& s : def.body) {
      if (std::optional<std::string> reason = check_stmt(ctx, s, st)) {
        ctx.rejections.emplace_back(st.name, std::move(*reason));
        break;
      }
    }
  }

  // Taken before lowering: a slot the lowering makes lies outside.
  const std::vector<wasm_bin::LocalGroup> groups = declared_locals(st, st.param_count);

  Code code;
  for (std::uint32_t i = 0; i < sig.params.size(); ++i) {
    const Type& t = sig.params[i].ty;
    if (t.kind != TypeKind::Array) continue;
    // The header's second word is the number of dimensions: an array of
    // another shape traps before the body runs.
    code.local_get(i);
    code.i32_load(2, 4);
    code.i32_const(static_cast<std::int32_t>(t.ndim));
    code.i32_ne();
    code.if_();
    code.unreachable();
    code.end();
  }
  emit_block_statements(ctx, def.body, st, code);
  emit_zero_value(st.ret_type, code);
  code.end();
  return wasm_bin::function_body(groups, code);
}

}  // namespace norva::wasm_emit
