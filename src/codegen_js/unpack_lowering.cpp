// Unpacking into target lists (`a, b = v`, `for k, v in ...`, comprehension
// targets): Python raises ValueError when the number of values differs from
// the number of targets, where JavaScript destructuring would pad with
// undefined or drop the rest. A checked unpacking reads the values through
// __pyUnpack (a list or tuple costs one length check) into a temporary and
// binds each target by index; a nested target list is checked in turn.
// Where the compiler knows the length (a display of as many values, the
// pairs of enumerate, zip and dict.items), the plain destructuring stays.

#include <functional>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/text_pieces.h"

namespace norva::js {

namespace {

const std::vector<Expr>* target_elements(const Expr& target) {
  if (const auto* list = target.as<Expr::List>()) return &list->elements;
  if (const auto* tuple = target.as<Expr::Tuple>()) return &tuple->elements;
  return nullptr;
}

void bind_unpacked(Emitter& e, const Expr& target, const std::string& value, std::string_view decl, bool flat,
                   NameMap<std::size_t>& remaining);

void write_checked(Emitter& e, const std::vector<Expr>& elements, const std::function<void()>& write_source,
                   std::string_view decl, bool flat, NameMap<std::size_t>& remaining, std::string_view rows = {}) {
  const std::size_t n = elements.size();
  std::optional<std::size_t> star;
  for (std::size_t i = 0; i < n; ++i) {
    if (elements[i].is<Expr::Starred>()) {
      star = i;
      break;
    }
  }
  const std::string tmp = fmt::format("__unpack{}", e.temp_counter++);
  if (!flat) e.write_indent();
  need_runtime(e, star ? "__pyUnpackStar" : "__pyUnpack");
  e.write_flat(fmt::format("const {} = ", tmp));
  if (!rows.empty() && !star) {
    write_pieces(e, rows, " ? ");
    write_source();
    e.write_flat(" : ");
  }
  e.write_flat(star ? "__pyUnpackStar(" : "__pyUnpack(");
  write_source();
  if (star) {
    e.write_flat(fmt::format(", {}, {});", *star, n - 1 - *star));
  } else {
    e.write_flat(fmt::format(", {});", n));
  }
  e.write_flat(flat ? " " : "\n");
  for (std::size_t i = 0; i < n; ++i) {
    std::string value;
    const Expr* target = &elements[i];
    if (star && i == *star) {
      value = fmt::format("{0}.slice({1}, {0}.length - {2})", tmp, i, n - 1 - i);
      while (const auto* starred = target->as<Expr::Starred>()) target = starred->value.get();
    } else if (star && i > *star) {
      value = fmt::format("{0}[{0}.length - {1}]", tmp, n - i);
    } else {
      value = fmt::format("{}[{}]", tmp, i);
    }
    bind_unpacked(e, *target, value, decl, flat, remaining);
  }
}

// Binds one target of a target list to the JavaScript value `value`.
void bind_unpacked(Emitter& e, const Expr& target, const std::string& value, std::string_view decl, bool flat,
                   NameMap<std::size_t>& remaining) {
  if (const auto* nested = target_elements(target)) {
    write_checked(e, *nested, [&] { e.write_flat(value); }, decl, flat, remaining);
    return;
  }
  if (const auto* name = target.as<Expr::Name>()) {
    // A name given twice is bound once, by its last place, where a
    // declaration may not repeat it.
    if (!decl.empty() && skip_repeated_target(name->id, remaining)) return;
    if (!flat) e.write_indent();
    e.write_flat(decl);
    const ModeScope target_mode(e.in_target, true);
    emit_expr_guarded(e, target);
    e.write_flat(fmt::format(" = {};", value));
    e.write_flat(flat ? " " : "\n");
    return;
  }
  // An attribute or subscript target (no declaration is involved).
  emit_store_to_target(e, target, value, flat);
}

}  // namespace

bool unpack_length_known(const Emitter& e, const Expr& iter, std::size_t n) {
  const auto* call = iter.as<Expr::Call>();
  if (call == nullptr || !call->keywords.empty() || call->optional) return false;
  for (const Expr& arg : call->args) {
    if (arg.is<Expr::Starred>()) return false;
  }
  // A function of the program's own named enumerate or zip, or a method
  // named items of anything but a dict, may give values of any length.
  if (calls_builtin(e, *call, "enumerate")) return n == 2 && (call->args.size() == 1 || call->args.size() == 2);
  if (calls_builtin(e, *call, "zip")) return n == call->args.size() && n > 0;
  if (const auto* attr = call->func->as<Expr::Attribute>()) {
    return attr->attr == "items" && call->args.empty() && n == 2 && static_recv_ty(e, *attr->value) == RecvTy::Dict;
  }
  return false;
}

bool unpack_needs_check(const Emitter& e, const std::vector<Expr>& elements, const Expr* iter) {
  for (const Expr& element : elements) {
    if (element.is<Expr::Starred>()) return true;
  }
  if (iter == nullptr || !unpack_length_known(e, *iter, elements.size())) return true;
  for (const Expr& element : elements) {
    if (target_elements(element) != nullptr) return true;
  }
  return false;
}

void emit_checked_unpack(Emitter& e, const std::vector<Expr>& elements, const std::function<void()>& write_source,
                         std::string_view decl, bool flat, std::string_view rows) {
  NameMap<std::size_t> remaining;
  count_pattern_names(elements, remaining);
  write_checked(e, elements, write_source, decl, flat, remaining, rows);
}

void emit_unpacked_values(Emitter& e, const std::vector<Expr>& elements, const std::vector<std::string>& values,
                          std::string_view decl, bool flat) {
  NameMap<std::size_t> remaining;
  count_pattern_names(elements, remaining);
  for (std::size_t i = 0; i < elements.size(); ++i) bind_unpacked(e, elements[i], values[i], decl, flat, remaining);
}

}  // namespace norva::js
