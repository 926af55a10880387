// Tuple displays of two items used as keys: `(x, y) in seen` and
// `grid[x, y] = v`. The general forms make the tuple, hash it and find the
// stored equal tuple; `__pyIn2` and `__pySetItem2` look the key up in a plain
// dict or set by its two items without making it (a str or number item: the
// hash and the comparison of the key model), and make it only for a key the
// container lacks or for what the general path must see (another kind of
// item, a subclass of dict or set, any other container). The items are read
// before the container, and a stored value before both, as Python reads them.

#include <algorithm>

#include "codegen_js/lowering.h"

namespace norva::js {

const Expr::Tuple* two_item_display(const Expr& expr) {
  const auto* tuple = expr.as<Expr::Tuple>();
  if (tuple == nullptr || tuple->elements.size() != 2) return nullptr;
  const bool starred = std::any_of(tuple->elements.begin(), tuple->elements.end(),
                                   [](const Expr& item) { return item.is<Expr::Starred>(); });
  return starred ? nullptr : tuple;
}

bool emit_tuple_key_store(Emitter& e, const Expr::Subscript& sub, const Expr& value) {
  if (sub.optional) return false;
  const Expr::Tuple* pair = two_item_display(*sub.index);
  if (pair == nullptr) return false;
  need_runtime(e, "__pySetItem2");
  e.write_indent();
  e.write("__pySetItem2(");
  emit_expr_guarded(e, value);
  e.write(", ");
  emit_expr_guarded(e, *sub.value);
  e.write(", ");
  emit_expr_guarded(e, pair->elements[0]);
  e.write(", ");
  emit_expr_guarded(e, pair->elements[1]);
  e.write(");\n");
  return true;
}

}  // namespace norva::js
