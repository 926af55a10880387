// `try`/`except`: a raise, a failed bounds check or a call that raised
// anywhere in the try body branches straight to the try's dispatch, which
// compares `__err_code` with the codes each handler names (a class also
// catches the module's classes derived from it) and enters the first
// handler that matches. An error no handler matches leaves the `try` with
// its code set and travels on, as a raise there would.
//
//   block O
//     block H_n … block H_1
//       block D
//         body; br O            (a pending error branches to D instead)
//       end
//       dispatch: br_if to the end of H_k; br O
//     end H_1; handler 1; br O
//     …
//   end O
#include <algorithm>
#include <set>

#include "codegen_wasm/lowering.h"
#include "wasm/admission_tables.h"

namespace norva::wasm_emit {

namespace {

struct HandlerCodes {
  bool catch_all = false;
  std::vector<std::uint32_t> codes;  // in test order, without repeats
};

// The codes a handler for class `name` catches: its own and those of the
// module's classes derived from it, however indirectly.
void add_class_codes(const WasmEmitter& ctx, const std::string& name, HandlerCodes& h) {
  auto add = [&](std::uint32_t c) {
    if (std::find(h.codes.begin(), h.codes.end(), c) == h.codes.end()) h.codes.push_back(c);
  };
  add(error_code_of(ctx, name));
  for (const auto& [cls, code] : ctx.error_codes) {
    std::string base = cls;
    for (std::size_t hops = 0; hops <= ctx.exception_bases.size(); ++hops) {
      auto it = ctx.exception_bases.find(base);
      if (it == ctx.exception_bases.end()) break;
      base = it->second;
      if (base == name) {
        add(code);
        break;
      }
    }
  }
}

HandlerCodes handler_codes(const WasmEmitter& ctx, const ExceptHandler& h) {
  HandlerCodes out;
  std::vector<std::string> names;
  if (!h.type) {
    names.emplace_back("Exception");
  } else if (const auto* tuple = h.type->as<Expr::Tuple>()) {
    for (const Expr& e : tuple->elements) names.push_back(exception_class_name(e));
  } else {
    names.push_back(exception_class_name(*h.type));
  }
  for (const std::string& n : names) {
    if (n == "Exception") {
      out.catch_all = true;
      continue;
    }
    add_class_codes(ctx, n, out);
  }
  return out;
}

}  // namespace

void emit_error_exit(const WasmEmitter& ctx, const FuncState& st, Code& out) {
  (void)ctx;
  if (st.in_try != 0 && !st.try_dispatch.empty()) {
    out.br(branch_depth(st, st.try_dispatch.back()));
    return;
  }
  emit_zero_value(st.ret_type, out);
  out.return_();
}

void emit_pending_error_check(const WasmEmitter& ctx, FuncState& st, Code& out) {
  if (!ctx.raises_errors) return;
  out.global_get(ctx.err_code_global);
  out.if_();
  open_construct(st);
  emit_error_exit(ctx, st, out);
  close_construct(st, out);
}

void emit_try(WasmEmitter& ctx, const Stmt::Try& t, FuncState& st, Code& out) {
  if (!ctx.raises_errors || t.handlers.empty() || t.orelse || t.finalbody) {
    refuse(ctx, st, out);
    return;
  }
  const std::size_t n = t.handlers.size();
  out.block();
  const std::uint32_t o = open_construct(st);
  for (std::size_t k = 0; k < n; ++k) {
    out.block();
    open_construct(st);
  }
  out.block();
  const std::uint32_t d = open_construct(st);

  ++st.in_try;
  st.try_dispatch.push_back(d);
  emit_block_statements(ctx, t.body, st, out);
  st.try_dispatch.pop_back();
  --st.in_try;
  out.br(branch_depth(st, o));
  close_construct(st, out);  // D

  // Inside the handler blocks: H_1 is label 0, H_k label k - 1, O label n.
  for (std::size_t k = 0; k < n; ++k) {
    const HandlerCodes h = handler_codes(ctx, t.handlers[k]);
    if (h.catch_all) {
      out.br(static_cast<std::uint32_t>(k));
      continue;
    }
    for (std::uint32_t c : h.codes) {
      out.global_get(ctx.err_code_global);
      out.i32_const(static_cast<std::int32_t>(c));
      out.i32_eq();
      out.br_if(static_cast<std::uint32_t>(k));
    }
  }
  out.br(static_cast<std::uint32_t>(n));

  for (std::size_t k = 0; k < n; ++k) {
    close_construct(st, out);  // H_k: its body follows
    out.i32_const(0);
    out.global_set(ctx.err_code_global);
    emit_block_statements(ctx, t.handlers[k].body, st, out);
    if (k + 1 < n) out.br(branch_depth(st, o));
  }
  close_construct(st, out);  // O

  // No handler matched, or a handler raised: the error goes on outwards.
  emit_pending_error_check(ctx, st, out);
}

}  // namespace norva::wasm_emit
