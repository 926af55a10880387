// Assignments: plain, chained, destructuring, attribute and subscript
// targets, augmented and annotated assignments.
//
// Besides writing the statement, an assignment keeps the scope knowledge
// current: it declares a name the first time the scope assigns it, drops an
// import binding the assignment shadows, and records the static kinds of the
// value for later operators and subscripts.

#include <optional>
#include <vector>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/statement_messages.h"

namespace norva::js {

namespace {

// Writes an expression in assignment-target form.
void write_target(Emitter& e, const Expr& target) {
  const ModeScope target_mode(e.in_target, true);
  emit_expr_guarded(e, target);
}

bool is_simple_chain_value(const Expr& value) {
  return value.is<Expr::IntLiteral>() || value.is<Expr::FloatLiteral>() || value.is<Expr::StringLiteral>() ||
         value.is<Expr::BoolLiteral>() || value.is<Expr::NoneLiteral>() || value.is<Expr::Name>();
}

bool is_plain_dict_call(const Expr& value) {
  const auto* call = value.as<Expr::Call>();
  if (call == nullptr) return false;
  const auto* func = call->func->as<Expr::Name>();
  return func != nullptr && func->id == "dict";
}

Expr make_name(std::string id, Span span) { return Expr(Expr::Name{std::move(id)}, span); }

Expr make_int(__int128 value, Span span) { return Expr(Expr::IntLiteral{value}, span); }

Expr make_subscript(std::string base, Expr index, Span span) {
  return Expr(Expr::Subscript{box(make_name(std::move(base), span)), box(std::move(index)), false}, span);
}

std::string next_temp(Emitter& e, std::string_view prefix) {
  return fmt::format("{}{}", prefix, e.temp_counter++);
}

void record_kinds(Emitter& e, std::string_view name, RecvTy recv, const Expr& value) {
  if (kinds_settled(e, name)) return;
  ScopeFrame& frame = e.innermost();
  frame.recv_types.insert_or_assign(std::string(name), recv);
  frame.static_kinds.insert_or_assign(std::string(name), static_scalar_kind(e, value));
}

void assign_one(Emitter& e, const Expr& target, const Expr& value);

// A lambda that a statement of a class body binds (under an `if`, in a loop)
// becomes a class attribute, a method of the instances as one assigned at
// the body's top level is: it carries the parameter names the run-time binds
// by.
bool binds_class_body_lambda(const Emitter& e, const Expr& value) {
  return value.is<Expr::Lambda>() && e.class_body_context && e.scopes.size() == e.class_body_depth;
}

void emit_assigned_value(Emitter& e, const Expr& value) {
  if (binds_class_body_lambda(e, value)) {
    emit_class_attribute_value(e, value);
  } else {
    emit_expr_guarded(e, value);
  }
}

void assign_name(Emitter& e, const Expr& target, const Expr::Name& name, const Expr& value, RecvTy recv) {
  if (e.indent == 0 && name.id == "__default__") {
    if (!claim_default_export(e)) return;
    e.write_indent();
    e.write("export default ");
    emit_expr_guarded(e, value);
    e.write(";\n");
    return;
  }
  unbind_import_name(e, name.id);
  e.write_indent();
  if (!e.innermost().declared_names.contains(name.id)) {
    if (e.indent == 0) {
      e.write("export ");
      note_export(e, name.id);
    }
    e.write("let ");
    e.innermost().declared_names.insert(name.id);
  }
  write_target(e, target);
  e.write(" = ");
  const ModeScope checks(e.lambda_checks_arguments, value.is<Expr::Lambda>());
  if (!emit_raw_float_assign(e, name.id, value) && !emit_encoded_float_assign(e, name.id, value)) {
    emit_assigned_value(e, value);
  }
  e.write(";\n");
  record_kinds(e, name.id, recv, value);
}

void assign_attribute(Emitter& e, const Expr& target, const Expr::Attribute& attr, const Expr& value) {
  const auto* object = attr.value->as<Expr::Name>();
  e.write_indent();
  // A special method stored on a class of the module (`C.__init__ = f`)
  // must reach its instances and its operators as one its body defines:
  // setattr tells such a function from the class's own data (`__doc__`).
  const bool class_dunder = !attr.optional && object != nullptr && e.module_class_names.contains(object->id) &&
                            attr.attr.starts_with("__") && attr.attr.ends_with("__");
  // In a module with slotted classes, a store may meet an instance without
  // a `__dict__` that has no slot of that name: only a method's store on
  // `self` of a name some slot list names stays the plain store.
  const bool outside_slots =
      e.has_slotted_classes && !attr.optional && (object == nullptr || !e.module_class_names.contains(object->id)) &&
      (object == nullptr || object->id != "self" || e.slot_names_unknown || !e.slot_names.contains(attr.attr));
  if (is_host_slot_name(attr.attr) || attr.attr == "__proto__" || is_host_data_name(attr.attr) || class_dunder ||
      outside_slots) {
    need_runtime(e, "pySetattr");
    // The class system's writer, which an inlined run-time holds only where
    // a program may store on a class.
    if (class_dunder) need_runtime(e, "__pyClassAttr");
    e.write("pySetattr(");
    emit_expr_guarded(e, *attr.value);
    e.write(fmt::format(", \"{}\", ", attr.attr));
    emit_expr_guarded(e, value);
    e.write(");\n");
    return;
  }
  if (!attr.optional && object != nullptr && e.module_class_names.contains(object->id) &&
      !attr.attr.starts_with("__")) {
    need_runtime(e, "__pyClassAttr");
    e.write(fmt::format("__pyClassAttr({}, \"{}\", ", escape_js_reserved(object->id), attr.attr));
    // A lambda stored on the class is a method of the instances, as one the
    // class body binds.
    emit_class_attribute_value(e, value);
    e.write(");\n");
    return;
  }
  if (!attr.optional && object != nullptr && e.float_field_names.contains(attr.attr)) {
    if (const std::vector<std::string>* classes = data_attribute_guard(e, attr.attr)) {
      // The value first, as Python evaluates it; the object is a plain name.
      const std::string v = fmt::format("__fv{}", e.temp_counter++);
      e.write(fmt::format("{{ const {} = ", v));
      const bool encoded = write_encoded_float_value(e, value);
      if (!encoded) emit_expr_guarded(e, value);
      e.write("; ");
      write_float_field_store(e, [&e, &attr] { emit_expr_guarded(e, *attr.value); }, attr.attr, *classes, v, encoded);
      e.write(" }\n");
      return;
    }
  }
  write_target(e, target);
  e.write(" = ");
  emit_expr_guarded(e, value);
  e.write(";\n");
}

// The parts of a target that the store evaluates: the object, and the
// index or slice bounds of an item target.
std::vector<const Expr*> target_parts(const Expr& target) {
  if (const auto* attr = target.as<Expr::Attribute>()) return {attr->value.get()};
  const auto& sub = *target.as<Expr::Subscript>();
  if (const auto* slice = sub.index->as<Expr::Slice>()) {
    return {sub.value.get(), slice->lower.get(), slice->upper.get(), slice->step.get()};
  }
  return {sub.value.get(), sub.index.get()};
}

// Python evaluates the value before the target's parts; the stores below
// write them first. Where the order can show (`d[key()] = make()`,
// `node().x = v`), the value is held in a constant first, and the store
// takes that constant's name (kept alive in `held`) as its value.
const Expr& value_before_target(Emitter& e, const Expr& target, const Expr& value, std::optional<Expr>& held) {
  if (!order_shows(e, value, target_parts(target))) return value;
  const std::string t = next_temp(e, "__value");
  e.write_indent();
  e.write(fmt::format("const {} = ", t));
  emit_assigned_value(e, value);
  e.write(";\n");
  held.emplace(make_name(t, value.span));
  return *held;
}

void assign_subscript(Emitter& e, const Expr& target, const Expr::Subscript& sub, const Expr& value) {
  if (emit_dict_count_store(e, sub, value) || emit_reverse_prefix_store(e, sub, value) ||
      emit_slice_fill_store(e, sub, value) || emit_tuple_key_store(e, sub, value)) {
    return;
  }
  std::optional<Expr> held;
  const Expr& stored = value_before_target(e, target, value, held);
  emit_subscript_store(e, sub, [&] { emit_expr_guarded(e, stored); });
}

const Expr& unwrap_starred(const Expr& expr) {
  const Expr* t = &expr;
  while (const auto* starred = t->as<Expr::Starred>()) t = starred->value.get();
  return *t;
}

// Whether the value is a display of exactly as many plain values as the
// target list has plain targets: then the count needs no check.
bool display_fits(const std::vector<Expr>& elements, const Expr& value) {
  const std::vector<Expr>* values = nullptr;
  if (const auto* list = value.as<Expr::List>()) values = &list->elements;
  if (const auto* tuple = value.as<Expr::Tuple>()) values = &tuple->elements;
  if (values == nullptr || values->size() != elements.size()) return false;
  for (const Expr& v : *values) {
    if (v.is<Expr::Starred>()) return false;
  }
  for (const Expr& t : elements) {
    if (t.is<Expr::Starred>() || t.is<Expr::List>() || t.is<Expr::Tuple>()) return false;
  }
  return true;
}

// Whether the value is a display whose values a target list with one
// starred target or nested target lists takes without a count check of its
// own: as many plain values as targets, or at least as many as the targets
// beside the starred one. Nested lists check their own counts. Item and
// host-slot targets at the top keep the general form.
bool display_unpack_fits(const std::vector<Expr>& elements, const Expr& value) {
  const std::vector<Expr>* values = nullptr;
  if (const auto* list = value.as<Expr::List>()) values = &list->elements;
  if (const auto* tuple = value.as<Expr::Tuple>()) values = &tuple->elements;
  if (values == nullptr) return false;
  for (const Expr& v : *values) {
    if (v.is<Expr::Starred>()) return false;
  }
  std::size_t stars = 0;
  for (const Expr& t : elements) {
    if (t.is<Expr::Subscript>() || is_host_slot_attribute(t)) return false;
    if (const auto* starred = t.as<Expr::Starred>()) {
      ++stars;
      if (!starred->value->is<Expr::Name>() && !starred->value->is<Expr::Attribute>()) return false;
      if (is_host_slot_attribute(*starred->value)) return false;
    }
  }
  if (stars > 1) return false;
  return stars == 1 ? values->size() + 1 >= elements.size() : values->size() == elements.size();
}

// Declares each unpacking target not yet declared in this scope (exported at
// module level), so the pattern that follows can assign to it.
void declare_target_names(Emitter& e, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    unbind_import_name(e, name);
    if (!e.innermost().declared_names.contains(name)) {
      e.write_indent();
      if (e.indent == 0) {
        e.write("export ");
        note_export(e, name);
      }
      e.write(fmt::format("let {};\n", escape_js_reserved(name)));
      e.innermost().declared_names.insert(name);
    }
  }
}

// `name, *rest = a, b, c` and `(a, b), c = p, q`: every value goes into a
// block constant, left to right, then each target is assigned in turn: a
// starred target the list of its values, a nested target list through its
// checked unpacking (whose count error comes after the targets before it
// were assigned, as in Python). No tuple is built.
void assign_display_unpack(Emitter& e, const std::vector<Expr>& elements, const Expr& value) {
  const std::vector<Expr>& values =
      value.is<Expr::List>() ? value.as<Expr::List>()->elements : value.as<Expr::Tuple>()->elements;
  const std::size_t n = elements.size();
  std::size_t star = n;
  for (std::size_t i = 0; i < n; ++i) {
    if (elements[i].is<Expr::Starred>()) star = i;
  }
  std::vector<std::string> names;
  target_name_list(elements, names);
  declare_target_names(e, names);
  const std::uint64_t first = e.temp_counter;
  e.temp_counter += values.size();
  e.write_indent();
  e.write(values.empty() ? "{" : "{ const ");
  for (std::size_t i = 0; i < values.size(); ++i) {
    e.write_flat(fmt::format("{}__pair{} = ", i == 0 ? "" : ", ", first + i));
    emit_expr_guarded(e, values[i]);
  }
  if (!values.empty()) e.write_flat(";");
  // The values after the starred target are the last ones.
  const std::size_t tail = star == n ? 0 : values.size() - (n - 1 - star);
  for (std::size_t i = 0; i < n; ++i) {
    e.write_flat(" ");
    if (i == star) {
      write_target(e, unwrap_starred(elements[i]));
      e.write_flat(" = [");
      for (std::size_t j = star; j < tail; ++j) e.write_flat(fmt::format("{}__pair{}", j == star ? "" : ", ", first + j));
      e.write_flat("];");
      continue;
    }
    const std::size_t v = star == n || i < star ? i : tail + (i - star - 1);
    const std::string pair = fmt::format("__pair{}", first + v);
    if (const auto* list = elements[i].as<Expr::List>()) {
      emit_checked_unpack(e, list->elements, [&] { e.write_flat(pair); }, "", true);
    } else if (const auto* tuple = elements[i].as<Expr::Tuple>()) {
      emit_checked_unpack(e, tuple->elements, [&] { e.write_flat(pair); }, "", true);
    } else {
      write_target(e, elements[i]);
      e.write_flat(fmt::format(" = {};", pair));
    }
  }
  e.write_flat(" }\n");
  for (const std::string& name : names) {
    if (!kinds_settled(e, name)) e.innermost().static_kinds.insert_or_assign(name, ScalarKind::Unknown);
  }
}

void assign_destructuring(Emitter& e, const std::vector<Expr>& elements, const Expr& value, RecvTy recv) {
  const std::size_t n = elements.size();
  std::optional<std::size_t> star;
  bool has_subscript = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (elements[i].is<Expr::Starred>() && !star) star = i;
    if (elements[i].is<Expr::Subscript>() || is_host_slot_attribute(elements[i])) has_subscript = true;
  }
  const Span span = value.span;

  const bool display = display_fits(elements, value);
  if (!display && display_unpack_fits(elements, value)) {
    assign_display_unpack(e, elements, value);
    return;
  }
  if (!display) {
    std::vector<std::string> names;
    target_name_list(elements, names);
    declare_target_names(e, names);
    emit_checked_unpack(e, elements, [&] { emit_expr_guarded(e, value); }, "", false);
    for (const std::string& name : names) {
    if (!kinds_settled(e, name)) e.innermost().static_kinds.insert_or_assign(name, ScalarKind::Unknown);
  }
    (void)recv;
    return;
  }

  if (has_subscript && !star) {
    const std::string u = next_temp(e, "__unpack");
    e.write_indent();
    e.write(fmt::format("const {} = ", u));
    emit_expr_guarded(e, value);
    e.write(";\n");
    for (std::size_t i = 0; i < n; ++i) {
      assign_one(e, elements[i], make_subscript(u, make_int(static_cast<__int128>(i), span), span));
    }
    return;
  }

  if (star && *star + 1 != n) {
    const std::size_t s = *star;
    const std::string u = next_temp(e, "__unpack");
    e.write_indent();
    e.write(fmt::format("const {} = ", u));
    emit_sequence_source(e, value);
    e.write(";\n");
    for (std::size_t i = 0; i < n; ++i) {
      if (i == s) {
        Expr slice(Expr::Slice{box(make_int(static_cast<__int128>(s), span)),
                               box(make_int(-static_cast<__int128>(n - 1 - s), span)), nullptr},
                   span);
        assign_one(e, unwrap_starred(elements[i]), make_subscript(u, std::move(slice), span));
      } else {
        const __int128 index = i < s ? static_cast<__int128>(i) : static_cast<__int128>(i) - static_cast<__int128>(n);
        assign_one(e, elements[i], make_subscript(u, make_int(index, span), span));
      }
    }
    return;
  }

  std::vector<std::string> names;
  target_name_list(elements, names);
  declare_target_names(e, names);
  // The value is a display of as many values as there are targets (checked
  // above): `a, b = b, a + b` puts every value into a block constant, left
  // to right, then assigns every target in turn. No tuple is built and no
  // destructuring runs the array iterator.
  const std::vector<Expr>& values =
      value.is<Expr::List>() ? value.as<Expr::List>()->elements : value.as<Expr::Tuple>()->elements;
  const std::uint64_t first = e.temp_counter;
  e.temp_counter += n;
  e.write_indent();
  e.write("{ const ");
  for (std::size_t i = 0; i < n; ++i) {
    e.write_flat(fmt::format("{}__pair{} = ", i == 0 ? "" : ", ", first + i));
    emit_expr_guarded(e, values[i]);
  }
  e.write_flat(";");
  for (std::size_t i = 0; i < n; ++i) {
    e.write_flat(" ");
    if (const auto* name = elements[i].as<Expr::Name>()) {
      e.write_flat(escape_js_reserved(name->id));
    } else {
      write_target(e, elements[i]);
    }
    e.write_flat(fmt::format(" = __pair{};", first + i));
  }
  e.write_flat(" }\n");
  for (const std::string& name : names) {
    if (!kinds_settled(e, name)) e.innermost().static_kinds.insert_or_assign(name, ScalarKind::Unknown);
  }
  (void)recv;

  for (std::size_t i = 0; i < n; ++i) {
    const auto* name = elements[i].as<Expr::Name>();
    if (name == nullptr) continue;
    const Expr& v = values[i];
    const RecvTy ty = is_static_float(e, v) ? RecvTy::Float : static_recv_ty(e, v);
    record_kinds(e, name->id, ty, v);
  }
}

}  // namespace

void emit_store_to_target(Emitter& e, const Expr& target, std::string_view value, bool flat) {
  const auto* sub = target.as<Expr::Subscript>();
  if (sub != nullptr && !sub->optional && !flat) {
    emit_subscript_store(e, *sub, [&] { e.write_flat(value); });
    return;
  }
  if (!flat) e.write_indent();
  if (sub != nullptr && !sub->optional && !sub->index->is<Expr::Slice>()) {
    need_runtime(e, "pySetItem");
    e.write_flat("pySetItem(");
    emit_expr_guarded(e, *sub->value);
    e.write_flat(", ");
    emit_expr_guarded(e, *sub->index);
    e.write_flat(fmt::format(", {});", value));
  } else {
    write_target(e, target);
    e.write_flat(fmt::format(" = {};", value));
  }
  e.write_flat(flat ? " " : "\n");
}

namespace {

void assign_one(Emitter& e, const Expr& target, const Expr& value) {
  const RecvTy recv = static_recv_ty(e, value);
  if (const auto* name = target.as<Expr::Name>()) {
    if (e.subscript_assigned_names.contains(name->id) && (value.is<Expr::Dict>() || is_plain_dict_call(value))) {
      e.force_py_dict = true;
    }
    assign_name(e, target, *name, value, recv);
    return;
  }
  if (const auto* attr = target.as<Expr::Attribute>()) {
    std::optional<Expr> held;
    assign_attribute(e, target, *attr, attr->optional ? value : value_before_target(e, target, value, held));
    return;
  }
  if (const auto* sub = target.as<Expr::Subscript>(); sub != nullptr && !sub->optional) {
    assign_subscript(e, target, *sub, value);
    return;
  }
  if (const auto* list = target.as<Expr::List>()) {
    assign_destructuring(e, list->elements, value, recv);
    return;
  }
  if (const auto* tuple = target.as<Expr::Tuple>()) {
    assign_destructuring(e, tuple->elements, value, recv);
    return;
  }
  e.write_indent();
  write_target(e, target);
  e.write(" = ");
  emit_expr_guarded(e, value);
  e.write(";\n");
}

// `a[i:j] op= v`: container and bounds are evaluated once, the old slice is
// read with pySlice and the result stored back with pySetSlice.
void aug_assign_slice(Emitter& e, const Expr::Subscript& sub, const Expr::Slice& slice, std::string_view helper,
                      const Expr& value) {
  const std::uint64_t n = e.temp_counter++;
  need_runtime(e, "pySlice");
  need_runtime(e, "pySetSlice");
  need_runtime(e, helper);
  const std::string o = fmt::format("__aug_o{}", n);
  e.write_indent();
  e.write(fmt::format("{{ const {} = ", o));
  emit_expr_guarded(e, *sub.value);
  e.write("; ");
  std::string bounds;
  const std::pair<const Box<Expr>*, const char*> parts[] = {
      {&slice.lower, "__aug_l"}, {&slice.upper, "__aug_u"}, {&slice.step, "__aug_s"}};
  for (const auto& [bound, prefix] : parts) {
    bounds += ", ";
    if (*bound) {
      const std::string t = fmt::format("{}{}", prefix, n);
      e.write(fmt::format("const {} = ", t));
      emit_expr_guarded(e, **bound);
      e.write("; ");
      bounds += t;
    } else {
      bounds += "null";
    }
  }
  e.write(fmt::format("pySetSlice({0}{1}, {2}(pySlice({0}{1}), ", o, bounds, helper));
  emit_expr_guarded(e, value);
  e.write(")); }\n");
}

}  // namespace

void emit_slice_bounds(Emitter& e, const Expr::Slice& slice) {
  for (const Box<Expr>* bound : {&slice.lower, &slice.upper, &slice.step}) {
    e.write(", ");
    if (*bound) {
      emit_expr_guarded(e, **bound);
    } else {
      e.write("null");
    }
  }
}

std::string_view aug_assign_helper(AugOp op) {
  switch (op) {
    case AugOp::Add: return "pyIAdd";
    case AugOp::Sub: return "pyISub";
    case AugOp::Mul: return "pyIMul";
    case AugOp::Div: return "pyIDiv";
    case AugOp::FloorDiv: return "pyIFloorDiv";
    case AugOp::Mod: return "pyIMod";
    case AugOp::Pow: return "pyIPow";
    case AugOp::MatMul: return "pyIMatMul";
    case AugOp::BitAnd: return "pyIBitAnd";
    case AugOp::BitOr: return "pyIBitOr";
    case AugOp::BitXor: return "pyIBitXor";
    case AugOp::ShiftLeft: return "pyIShiftLeft";
    case AugOp::ShiftRight: return "pyIShiftRight";
  }
  return "pyIAdd";
}

// `export default` is one per module; a second one would make the module fail
// to parse, so it is refused here.
bool claim_default_export(Emitter& e) {
  if (e.default_export_written) {
    emit_compile_error_stmt(e, stmt_msg::kSecondDefaultExport);
    return false;
  }
  e.default_export_written = true;
  return true;
}

void emit_assign(Emitter& e, std::span<const Expr> targets, const Expr& value) {
  if (targets.size() == 1) {
    assign_one(e, targets.front(), value);
    return;
  }
  if (is_simple_chain_value(value)) {
    for (const Expr& target : targets) assign_one(e, target, value);
    return;
  }
  const std::string t = next_temp(e, "__chain_");
  e.write_indent();
  e.write(fmt::format("const {} = ", t));
  emit_assigned_value(e, value);
  e.write(";\n");
  const Expr temp = make_name(t, value.span);
  for (const Expr& target : targets) assign_one(e, target, temp);
}

void emit_assign_stmt(Emitter& e, const Stmt& stmt, const Stmt::Assign& assign) {
  // A local that stands for its display is never written (plan_pair_keys).
  if (is_pair_key_assign(e, stmt)) return;
  emit_assign(e, assign.targets, assign.value);
}

namespace {

// helper(current, value), or the inline number path where it applies: on
// two numbers the in-place helpers compute what the plain operators do.
void write_aug_value(Emitter& e, AugOp op, std::string_view helper, const NumberOperand& current,
                     const Expr& value) {
  std::optional<BinOp> bin;
  switch (op) {
    case AugOp::Add: bin = BinOp::Add; break;
    case AugOp::Sub: bin = BinOp::Sub; break;
    case AugOp::Mul: bin = BinOp::Mul; break;
    case AugOp::Div: bin = BinOp::Div; break;
    default: break;
  }
  if (bin && emit_inline_number_op(e, *bin, helper, current, arith_operand(e, value), false)) return;
  need_runtime(e, helper);
  e.write(fmt::format("{}(", helper));
  current.write();
  e.write(", ");
  emit_expr_guarded(e, value);
  e.write(")");
}

NumberOperand text_operand(std::function<void()> write) {
  NumberOperand operand;
  operand.write = std::move(write);
  return operand;
}

}  // namespace

void emit_aug_assign(Emitter& e, const Stmt& /*stmt*/, const Stmt::AugAssign& aug) {
  const std::string_view helper = aug_assign_helper(aug.op);
  const Expr& target = aug.target;
  if (const auto* name = target.as<Expr::Name>()) {
    unbind_import_name(e, name->id);
    e.write_indent();
    write_target(e, target);
    e.write(" = ");
    if (emit_raw_float_aug(e, name->id, aug.op, aug.value) || emit_encoded_float_aug(e, name->id, aug.op, aug.value)) {
      e.write(";\n");
      return;
    }
    write_aug_value(e, aug.op, helper, number_operand(e, target), aug.value);
    e.write(";\n");
    return;
  }
  if (const auto* sub = target.as<Expr::Subscript>(); sub != nullptr && !sub->optional) {
    if (const auto* slice = sub->index->as<Expr::Slice>()) {
      aug_assign_slice(e, *sub, *slice, helper, aug.value);
      return;
    }
    const std::uint64_t n = e.temp_counter++;
    const std::string o = fmt::format("__aug_o{}", n);
    const std::string k = fmt::format("__aug_k{}", n);
    need_runtime(e, "pyGetItem");
    need_runtime(e, "pySetItem");
    e.write_indent();
    e.write(fmt::format("{{ const {} = ", o));
    emit_expr_guarded(e, *sub->value);
    e.write(fmt::format("; const {} = ", k));
    emit_expr_guarded(e, *sub->index);
    // `d[k] += 1` in a loop: a dict of the run-time's holding k with a
    // number is updated by one call that finds the key once; a list, a
    // missing key, a class with its own item methods and any other value
    // take the statement below. The addend is an int literal, so reading it
    // before the item changes nothing.
    const bool list_possible = item_update_in_place(e, *sub);
    const bool dict_add = aug.op == AugOp::Add && !runs_once(e) && may_be_dict(e, *sub->value) &&
                          is_small_int_literal(aug.value);
    if (dict_add) {
      need_runtime(e, "__pyItemAdd");
      e.write(list_possible ? fmt::format("; if (Array.isArray({0}) || !__pyItemAdd({0}, {1}, ", o, k)
                            : fmt::format("; if (!__pyItemAdd({0}, {1}, ", o, k));
      emit_expr_guarded(e, aug.value);
      e.write(")) {");
    } else {
      e.write(";");
    }
    const bool in_place = emit_inline_item_update(e, *sub, o, k, [&](const std::function<void()>& current) {
      write_aug_value(e, aug.op, helper, text_operand(current), aug.value);
    });
    if (!in_place) {
      e.write(fmt::format(" pySetItem({0}, {1}, ", o, k));
      write_aug_value(e, aug.op, helper,
                      text_operand([&e, &o, &k] { e.write(fmt::format("pyGetItem({}, {})", o, k)); }), aug.value);
      e.write(");");
    }
    e.write(dict_add ? " } }\n" : " }\n");
    return;
  }
  if (const auto* attr = target.as<Expr::Attribute>();
      attr != nullptr && (is_host_slot_name(attr->attr) || is_host_data_name(attr->attr))) {
    const std::string o = fmt::format("__aug_o{}", e.temp_counter++);
    // The read of a data member's name is an ordinary attribute read.
    const std::string_view reader = is_host_data_name(attr->attr) ? "pyBoundMethod" : "pyGetattr";
    need_runtime(e, "pySetattr");
    need_attribute_reader(e, reader, attr->attr);
    e.write_indent();
    e.write(fmt::format("{{ const {} = ", o));
    emit_expr_guarded(e, *attr->value);
    e.write(fmt::format("; pySetattr({0}, \"{1}\", ", o, attr->attr));
    write_aug_value(e, aug.op, helper,
                    text_operand([&e, &o, attr, reader] {
                      e.write(fmt::format("{}({}, \"{}\")", reader, o, attr->attr));
                    }),
                    aug.value);
    e.write("); }\n");
    return;
  }
  if (const auto* attr = target.as<Expr::Attribute>(); attr != nullptr && !attr->optional) {
    const RecvTy recv = static_recv_ty(e, *attr->value);
    const std::string o = fmt::format("__aug_o{}", e.temp_counter++);
    e.write_indent();
    e.write(fmt::format("{{ const {} = ", o));
    emit_expr_guarded(e, *attr->value);
    const std::vector<std::string>* classes =
        attr->attr.starts_with("__") || recv == RecvTy::Dict ? nullptr : data_attribute_guard(e, attr->attr);
    const std::vector<std::string>* float_classes =
        classes != nullptr && e.float_field_names.contains(attr->attr) ? classes : nullptr;
    const std::string v = float_classes != nullptr ? fmt::format("__fv{}", e.temp_counter++) : std::string();
    if (float_classes != nullptr) {
      e.write(fmt::format("; const {} = ", v));
    } else {
      e.write(fmt::format("; {0}.{1} = ", o, attr->attr));
    }
    if (float_classes != nullptr && attr->value->is<Expr::Name>() &&
        (aug.op == AugOp::Add || aug.op == AugOp::Sub || aug.op == AugOp::Mul || aug.op == AugOp::Div) &&
        write_encoded_float_aug_field(e, target, aug.op, aug.value)) {
      e.write("; ");
      write_float_field_store(e, [&e, &o] { e.write_flat(o); }, attr->attr, *float_classes, v, true);
      e.write(" }\n");
      return;
    }
    NumberOperand current;
    if (classes != nullptr) {
      current = text_operand([&e, &o, attr, classes] {
        e.write(fmt::format("({}", o));
        write_data_attribute_guard_tail(e, o, attr->attr, *classes);
      });
    } else if (!attr->attr.starts_with("__")) {
      current = text_operand([&e, &o, attr, recv] {
        need_attribute_reader(e, "pyBoundMethod", attr->attr);
        e.write(fmt::format("pyBoundMethod({0}, \"{1}\"{2})", o, attr->attr, recv == RecvTy::Dict ? ", 1" : ""));
      });
    } else {
      current = text_operand([&e, &o, attr] { e.write(fmt::format("{}.{}", o, attr->attr)); });
    }
    write_aug_value(e, aug.op, helper, current, aug.value);
    if (float_classes != nullptr) {
      e.write("; ");
      write_float_field_store(e, [&e, &o] { e.write_flat(o); }, attr->attr, *float_classes, v, false);
      e.write(" }\n");
      return;
    }
    e.write("; }\n");
    return;
  }
  // JavaScript cannot assign through `?.`, and no other target form can be
  // written back either: refuse instead of writing a module that fails to
  // parse.
  const bool optional = (target.is<Expr::Attribute>() || target.is<Expr::Subscript>());
  emit_compile_error_stmt(
      e, fmt::format(fmt::runtime(optional ? stmt_msg::kAugAssignOptionalTarget : stmt_msg::kAugAssignOtherTarget),
                     augop_spelling(aug.op)));
}

void emit_ann_assign(Emitter& e, const Stmt& /*stmt*/, const Stmt::AnnAssign& ann) {
  if (const auto* name = ann.target.as<Expr::Name>()) {
    const bool is_global = e.innermost().global_decls.contains(name->id);
    if (is_global || e.innermost().nonlocal_decls.contains(name->id)) {
      const std::string_view kind = is_global ? "global" : "nonlocal";
      report_error(e, fmt::format(fmt::runtime(stmt_msg::kAnnotatedDeclaredName), name->id, kind));
    }
  }
  if (ann.value) assign_one(e, ann.target, *ann.value);
}

void emit_subscript_store(Emitter& e, const Expr::Subscript& sub, const std::function<void()>& write_value) {
  if (!sub.optional && emit_inline_item_store(e, sub, write_value)) return;
  e.write_indent();
  if (const auto* slice = sub.index->as<Expr::Slice>()) {
    need_runtime(e, "pySetSlice");
    e.write("pySetSlice(");
    emit_expr_guarded(e, *sub.value);
    emit_slice_bounds(e, *slice);
  } else {
    need_runtime(e, "pySetItem");
    e.write("pySetItem(");
    emit_expr_guarded(e, *sub.value);
    e.write(", ");
    emit_expr_guarded(e, *sub.index);
  }
  e.write(", ");
  write_value();
  e.write(");\n");
}

void emit_store_behind_fast_path(Emitter& e, const Expr::Subscript& sub, const Expr& value, std::string_view helper,
                                 const Expr& operand, std::string_view rest) {
  need_runtime(e, helper);
  e.write_indent();
  e.write(fmt::format("if (!{}(", helper));
  emit_expr_guarded(e, *sub.value);
  e.write(", ");
  emit_expr_guarded(e, operand);
  e.write(fmt::format("{})) {{\n", rest));
  ++e.indent;
  emit_subscript_store(e, sub, [&] { emit_expr_guarded(e, value); });
  --e.indent;
  e.write_line("}");
}

}  // namespace norva::js
