// The string constant pool: every distinct literal text that the lowering
// reads is placed once in the static data area, from address 4 on (0 stays
// "no string"), as a 4-byte length followed by the UTF-8 bytes.
#include "codegen_wasm/emit_walk.h"
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

void intern_string(WasmEmitter& ctx, const std::string& text) {
  if (ctx.string_addrs.contains(text)) return;
  if (ctx.data_end == 0) ctx.data_end = 4;
  const std::uint32_t addr = ctx.data_end;
  ctx.string_addrs.emplace(text, addr);
  ctx.string_data.emplace_back(text, addr);
  ctx.data_end += 4 + static_cast<std::uint32_t>(text.size());
}

void intern_expr_strings(WasmEmitter& ctx, const Expr& e) {
  if (const auto* s = e.as<Expr::StringLiteral>()) {
    intern_string(ctx, s->value);
    return;
  }
  if (const auto* f = e.as<Expr::FString>()) {
    // Literal parts and the literals inside expression parts, in text order.
    for (const FStringPart& part : f->parts) {
      if (const auto* lit = part.literal()) {
        intern_string(ctx, lit->value);
      } else {
        intern_expr_strings(ctx, *part.expr());
      }
    }
    return;
  }
  for_each_lowered_child(e, [&](const Expr& c) { intern_expr_strings(ctx, c); });
}

void intern_body_strings(WasmEmitter& ctx, const Block& body) {
  for (const Stmt& s : body) {
    for_each_lowered_part(
        s, [&](const Expr& e) { intern_expr_strings(ctx, e); },
        [&](const Block& b) { intern_body_strings(ctx, b); });
  }
}

}  // namespace norva::wasm_emit
