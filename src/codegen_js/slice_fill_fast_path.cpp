// `xs[a:b:c] = [v] * k`, the fill of a sieve: the general form builds the
// repeated list (k items, often in the engine's large-object space) only to
// copy it into the slice. Here the operands are read once each, in Python's
// order (the value's item and count, then the list and the bounds), and
// `__pySetSliceFill` stores v into the slice in place when xs is a plain
// list, the bounds plain ints and k a safe int that fits the slice (or any
// k for a step-1 slice of k items); it raises the extended slice's
// ValueError for a count that does not fit, as the store of the built list
// would. A count that is not a safe int gets the list built by the
// repetition helper before the target is read (its TypeError or
// MemoryError first), and every other case stores the built list through
// the general slice store.

#include <fmt/core.h>

#include "codegen_js/lowering.h"

namespace norva::js {

bool emit_slice_fill_store(Emitter& e, const Expr::Subscript& sub, const Expr& value) {
  if (sub.optional) return false;
  const auto* slice = sub.index->as<Expr::Slice>();
  if (slice == nullptr) return false;
  const auto* repeat = value.as<Expr::Binary>();
  if (repeat == nullptr || repeat->op != BinOp::Mul) return false;
  const auto* item = repeat->left->as<Expr::List>();
  if (item == nullptr || item->elements.size() != 1 || item->elements[0].is<Expr::Starred>()) return false;

  const std::uint64_t n = e.temp_counter++;
  const std::string v = fmt::format("__fill{}_v", n);
  const std::string k = fmt::format("__fill{}_k", n);
  need_runtime(e, "__pyFillList");
  need_runtime(e, "__pySetSliceFill");
  e.write_indent();
  e.write(fmt::format("{{ const {} = ", v));
  emit_expr_guarded(e, item->elements[0]);
  e.write(fmt::format(", {} = ", k));
  emit_expr_guarded(e, *repeat->right);
  e.write(fmt::format("; __pySetSliceFill(__pyFillList({}, {}), ", v, k));
  emit_expr_guarded(e, *sub.value);
  emit_slice_bounds(e, *slice);
  e.write(fmt::format(", {}, {}); }}\n", v, k));
  return true;
}

}  // namespace norva::js
