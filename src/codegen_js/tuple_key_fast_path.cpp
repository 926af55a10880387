// Tuple displays of two or three items used as keys: `(x, y) in seen`,
// `grid[x, y] = v`, `grid[x, y]`. The general forms make the tuple, hash it and find the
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

const Expr::Tuple* key_display(const Expr& expr) {
  const auto* tuple = expr.as<Expr::Tuple>();
  if (tuple == nullptr || (tuple->elements.size() != 2 && tuple->elements.size() != 3)) return nullptr;
  const bool plain = std::none_of(tuple->elements.begin(), tuple->elements.end(), [](const Expr& item) {
    return item.is<Expr::Starred>() || item.is<Expr::Slice>();
  });
  return plain ? tuple : nullptr;
}

bool emit_tuple_key_store(Emitter& e, const Expr::Subscript& sub, const Expr& value) {
  if (sub.optional) return false;
  const Expr::Tuple* key = key_display(*sub.index);
  if (key == nullptr) return false;
  const std::string_view helper = key->elements.size() == 2 ? "__pySetItem2" : "__pySetItem3";
  need_runtime(e, helper);
  e.write_indent();
  e.write(helper);
  e.write("(");
  emit_expr_guarded(e, value);
  e.write(", ");
  emit_expr_guarded(e, *sub.value);
  for (const Expr& item : key->elements) {
    e.write(", ");
    emit_expr_guarded(e, item);
  }
  e.write(");\n");
  return true;
}

}  // namespace norva::js
