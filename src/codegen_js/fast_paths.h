#pragma once
// Shape-specific lowerings that write an inline path before the general one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva::js {

// ===========================================================================
// int_mod_fast_path.cpp — `(x * a + c) % m` over a plain int without BigInt

// For `left % right` of the shape `(x * a + c) % m` (x a bound name; a, c and
// 0 < m <= 2**32 integer literals; `+ c` optional): the text
// "(typeof x === \"number\" && Number.isSafeInteger(x) ? <exact native form> : "
// that the caller follows with the general modulo and ")". Nothing otherwise.
std::optional<std::string> int_mod_fast_prefix(Emitter& e, const Expr& left, const Expr& right);

// ===========================================================================
// dict_count_fast_path.cpp — `d[k] = d.get(k, 0) + 1` on a plain dict

// For the store `d[k] = d.get(k, c) + n` (d and k names, c and n int
// literals): writes the statement with its one-lookup path first and the
// general store behind it; false (nothing written) for any other shape.
bool emit_dict_count_store(Emitter& e, const Expr::Subscript& sub, const Expr& value);

// ===========================================================================
// slice_reverse_fast_path.cpp — `xs[:k + 1] = xs[k::-1]` in place

// For the store `xs[:k + 1] = xs[k::-1]` (xs and k names): writes the
// statement with its in-place path first and the general slice store behind
// it; false (nothing written) for any other shape.
bool emit_reverse_prefix_store(Emitter& e, const Expr::Subscript& sub, const Expr& value);

// ===========================================================================
// slice_fill_fast_path.cpp — `xs[a:b:c] = [v] * k` stored in place

// For the store `xs[a:b:c] = [v] * k` (any operands): writes the statement
// that reads each operand once, in Python's order, and fills the slice in
// place where it can; false (nothing written) for any other shape.
bool emit_slice_fill_store(Emitter& e, const Expr::Subscript& sub, const Expr& value);

// ===========================================================================
// tuple_key_fast_path.cpp — `(a, b) in c`, `c[a, b] = v` by the items (and
// three-item keys alike)

// The tuple display of exactly two items, neither starred; null otherwise.
const Expr::Tuple* two_item_display(const Expr& expr);
// A display used as a dict key by its items: two or three items, none
// starred and none a slice; null otherwise.
const Expr::Tuple* key_display(const Expr& expr);
// As above, and for a local standing for such a display (plan_pair_keys):
// the display it stands for.
const Expr::Tuple* key_display(const Emitter& e, const Expr& expr);
// The display the local `name` stands for in the scope being lowered, or
// null.
const Expr* pair_key_of(const Emitter& e, Ident name);
// Whether the statement is the assignment of such a local (not written).
bool is_pair_key_assign(const Emitter& e, const Stmt& stmt);
// Finds, in a function or method body, the locals that stand for a display
// of two or three items, each a parameter (the receiver aside) or an int or
// str literal, one at least a parameter: `key = (x, y)` or `key = (x, 0)`
// as a statement of the body itself, the
// parameters never bound again, and `key` read after it only as
// `key in c`, `key not in c` or `c[key]` (read or stored), never in a
// nested scope. Records them in the innermost scope.
void plan_pair_keys(Emitter& e, const Block& body, const std::vector<Param>& params);
// For the store `c[a, b] = v` (a two-item display as the key): writes the
// statement that stores by the items; false (nothing written) otherwise.
bool emit_tuple_key_store(Emitter& e, const Expr::Subscript& sub, const Expr& value);

// Code that runs once: the module's straight-line statements, outside its
// loops and the comprehensions and functions it defines. An inline fast
// path there saves nothing and adds bytes every user downloads, so the
// sites below write the general helper's short form instead.
bool runs_once(const Emitter& e);

// ===========================================================================
// item_access_fast_path.cpp — list and tuple items read and stored in place

// `value[index]` read: an inline test that reads a list or tuple element
// directly, then `write_general(object, index)` writing the general call
// over the texts that read the operands again; false (nothing written)
// where the operands' kinds rule it out or temporaries are needed and
// cannot be had here.
bool emit_inline_item_read(Emitter& e, const Expr& value, const Expr& index,
                           const std::function<void(std::string_view, std::string_view)>& write_general);
// The statement storing `write_value()` into `sub`, a list element written
// in place when the test holds; false (nothing written) unless the
// receiver is a plain name and the index a plain name, a literal, or
// arithmetic over those (held in a constant).
bool emit_inline_item_store(Emitter& e, const Expr::Subscript& sub, const std::function<void()>& write_value);
// Whether `x[k] op= v` may update a list item in place: x may be a list and
// k an int.
bool item_update_in_place(const Emitter& e, const Expr::Subscript& sub);
// An int literal, or the negation of one, small enough to index a list.
bool is_small_int_literal(const Expr& expr);
// Whether the static kind of `value` leaves it possibly a dict.
bool may_be_dict(const Emitter& e, const Expr& value);
// `x[k] op= v` of a receiver that may be a list, after "{ const o = x; const
// k = index;" was written: the item read in place (or through pyGetItem),
// updated by `write_update` (given the writer of the current item), and
// stored back in place (or through pySetItem), up to the statement's last
// ";"; returns true, or writes nothing and returns false.
bool emit_inline_item_update(Emitter& e, const Expr::Subscript& sub, std::string_view object, std::string_view key,
                             const std::function<void(const std::function<void()>&)>& write_update);

}  // namespace norva::js
