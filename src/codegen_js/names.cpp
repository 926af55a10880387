// Names, attributes and subscripts: the expression kinds whose text depends
// most on scopes and imports. Every subscript also records its routing for
// the subscript-routing certificate.

#include <fmt/core.h>

#include <algorithm>
#include <iterator>

#include "codegen_js/lowering.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/statement_messages.h"
#include "codegen_js/messages.h"
#include "codegen_js/mode_scope.h"

namespace norva::js {

bool is_parser_made_helper(std::string_view name) {
  // Asked of every name read: most are told apart by their first bytes.
  if (!name.starts_with("py")) return false;
  return name == "pyStr" || name == "pyRepr" || name == "pyAscii" || name == "pyFixed" || name == "pyFormatSpec" ||
         name == "pyFormatDynamic" || name == "pyNormalizeStyle";
}

namespace {

// Some function scope (not the module) has the name as a plain local.
bool is_function_local_anywhere(const Emitter& e, const NameKey& name) {
  for (std::size_t i = 1; i < e.scopes.size(); ++i) {
    if (e.scopes[i].function_locals.contains(name)) return true;
  }
  return false;
}

// The name as the JavaScript reads it, without a string made for it when
// it needs no escape (nearly always).
void write_escaped_name(Emitter& e, std::string_view name) {
  std::string storage;
  e.write_flat(escape_js_reserved(name, storage));
}

void write_checked_read(Emitter& e, std::string_view helper, std::string_view name) {
  need_runtime(e, helper);
  e.write_flat(fmt::format("{}({}, {})", helper, escape_js_reserved(name), js_string_literal(strip_rename_marker(name))));
}

// Whether the enclosing function that owns `name` had it bound on every
// path to where the nested scope being lowered was made: it was bound then
// and, as nothing in that function unbinds it, it stays bound.
bool bound_in_enclosing_frame(const Emitter& e, std::string_view name) {
  for (std::size_t i = e.scopes.size() - 1; i-- > 1;) {
    const ScopeFrame& frame = e.scopes[i];
    if (frame.unbound_locals.contains(name)) return frame.assigned_here.contains(name);
    if (frame.function_locals.contains(name)) return false;
  }
  return false;
}

// Set while the index of a typing form or builtin type is written
// (`Tuple[int, ...]`, `Callable[..., T]`): `...` there is typing's marker.
// Only the subscript lowering sets it, and every subscript sets it anew.
thread_local bool in_type_subscript = false;

// A name read as a typing form (`Tuple`, `Callable`) or a builtin type
// (`tuple`, `dict`): subscripted, it makes a type, not an item read.
bool names_type_form(const Emitter& e, const Expr& value) {
  const auto* name = value.as<Expr::Name>();
  if (name == nullptr || is_bound_in_scope(e, name->id)) return false;
  if (e.typing_imports.contains(name->id)) return true;
  static constexpr std::string_view kTypes[] = {"tuple", "list", "dict", "set", "frozenset", "type"};
  return std::find(std::begin(kTypes), std::end(kTypes), std::string_view(name->id)) != std::end(kTypes) &&
         is_builtin_visible(e, name->id);
}

}  // namespace

void emit_name(Emitter& e, const Expr& expr, const Expr::Name& name) {
  // Every name read passes here: the names it tests for are interned once,
  // so that each test compares two addresses instead of two texts.
  static const Ident kEllipsis("...");
  static const Ident kSelf("self");
  static const Ident kDoc("__doc__");
  static const Ident kModuleName("__name__");
  static const Ident kNotImplemented("NotImplemented");
  static const Ident kImportModule("import_module");
  static const Ident kUndefined("undefined");
  const Ident id = name.id;
  if (id == kEllipsis) {
    if (in_type_subscript) {
      need_runtime(e, "__pyTypingEllipsis");
      e.write_flat("__pyTypingEllipsis");
      return;
    }
    emit_compile_error_expr(e, msg::kEllipsisValue);
    return;
  }
  // A local standing for a display of parameters (plan_pair_keys), read
  // where no key form took it: the display itself.
  if (const Expr* display = pair_key_of(e, id)) {
    emit_expr(e, *display);
    return;
  }
  if (e.class_body_context && !e.class_body_context->second.empty() && e.class_body_context->second.contains(id)) {
    // A method read in its class body is a function of the instance.
    const std::string method = fmt::format("{}.prototype.{}", escape_js_reserved(e.class_body_context->first), id);
    if (e.in_target) {
      e.write_flat(method);
    } else {
      need_runtime(e, "__pySelfFirst");
      e.write_flat(fmt::format("__pySelfFirst({})", method));
    }
    return;
  }
  if (e.class_body_context && !e.in_target && e.scopes.size() == e.class_body_depth &&
      e.class_body_attributes.contains(id)) {
    e.write_flat(fmt::format("{}.{}", escape_js_reserved(e.class_body_context->first), id));
    return;
  }
  if (id == kSelf) {
    switch (e.self_mode) {
      case SelfMode::Self: e.write_flat("self"); return;
      case SelfMode::This: e.write_flat("this"); return;
      case SelfMode::OuterSelf: e.write_flat("__self"); return;
    }
  }
  const bool unbound = !is_bound_in_scope(e, id);
  if (!e.in_target) {
    if (is_parser_made_helper(id) && !e.innermost().declared_names.contains(id)) need_runtime(e, id);
    if (id == kDoc && is_builtin_visible(e, id)) {
      e.write(e.module_docstring ? js_string_literal(*e.module_docstring) : std::string("null"));
      return;
    }
    if (id == kModuleName && is_builtin_visible(e, id)) {
      e.write(js_string_literal(e.module_name));
      return;
    }
    if (id == kNotImplemented && is_builtin_visible(e, id)) {
      need_runtime(e, id);
      e.write_flat(id);
      return;
    }
    if (unbound) {
      if (auto typing = e.typing_imports.find(id); typing != e.typing_imports.end()) {
        if (!is_typing_runtime_value(typing->second)) {
          emit_compile_error_expr(e, fmt::format(fmt::runtime(msg::kTypingNameAsValue), id, typing->second));
          return;
        }
        need_runtime(e, "__pyTyping");
        e.write_flat(fmt::format("__pyTyping.{}", typing->second));
        return;
      }
      if (auto star = e.star_imports.find(id); star != e.star_imports.end()) {
        e.write_flat(fmt::format("{}.{}", star->second.namespace_temp, id));
        return;
      }
      if (const auto value = builtin_value_helper(id)) {
        for (std::string_view helper : value->helpers) need_runtime(e, helper);
        e.write_flat(value->text);
        return;
      }
      // An exception class read as a value (`(ValueError, IndexError)`) is
      // the run-time's: its module must bind it, as for `raise` or `except`.
      use_exception_class(e, id);
      if (is_unsupported_builtin(id) && !e.top_level_def_names.contains(id) && !e.module_class_names.contains(id) &&
          !(e.returns_elements && is_html_tag_name(id))) {
        emit_compile_error_expr(e, unsupported_builtin_message(id));
        return;
      }
      if (is_missing_builtin_exception(id) && !e.top_level_def_names.contains(id) &&
          !e.module_class_names.contains(id) && !e.module_binding_names.contains(id)) {
        emit_compile_error_expr(e, fmt::format(fmt::runtime(stmt_msg::kMissingExceptionClassValue), id));
        return;
      }
      if (e.import_module_bindings.contains(id) || id == kImportModule) {
        emit_compile_error_expr(e, msg::kImportModuleAsValue);
        return;
      }
      if (e.importlib_bindings.contains(id)) {
        emit_compile_error_expr(e, fmt::format(fmt::runtime(msg::kImportlibAsValue), id));
        return;
      }
    }
  }
  if (id == kUndefined && !e.innermost().declared_names.contains(id)) {
    e.write_flat("undefined");
    return;
  }
  // The program's own bindings of a host global's name are escaped; a name
  // it never binds is the host's (`console`, `Math`, `JSON`).
  if (unbound && !e.in_target && is_host_global(id) && !e.innermost().declared_names.contains(id)) {
    e.write_flat(id);
    return;
  }
  if (!is_function_local_anywhere(e, id)) {
    if (auto temp = e.import_temporaries.find(id); temp != e.import_temporaries.end()) {
      e.write_flat(temp->second);
      return;
    }
    if (e.react_snake_names.contains(id)) {
      e.write_flat(react_camel_case(id));
      return;
    }
  }
  if (e.in_target) {
    write_escaped_name(e, id);
    return;
  }
  if (e.innermost().encoded_floats.contains(id)) {
    write_encoded_float_read(e, id);
    return;
  }
  if (e.innermost().raw_floats.contains(id)) {
    // A raw double read as a value gets its box when it is whole.
    need_runtime(e, "__pyF");
    e.write_flat("__pyF(");
    write_raw_float_read(e, id);
    e.write_flat(")");
    return;
  }
  switch (classify_binding(e, id).value_or(static_cast<BindingClass>(0xFF))) {
    case BindingClass::Local:
      if (e.innermost().assigned_here.contains(id)) {
        write_escaped_name(e, id);
      } else {
        write_checked_read(e, "__pyChkLocal", id);
      }
      return;
    case BindingClass::Enclosing:
      if (bound_in_enclosing_frame(e, id)) {
        write_escaped_name(e, id);
      } else {
        write_checked_read(e, "__pyChkFree", id);
      }
      return;
    case BindingClass::Global:
      if (const auto value = builtin_value_helper(id)) {
        for (std::string_view helper : value->helpers) need_runtime(e, helper);
        need_runtime(e, "__UNBOUND");
        const std::string escaped = escape_js_reserved(id);
        e.write_flat(fmt::format("({0} === __UNBOUND ? {1} : {0})", escaped, value->text));
      } else if (e.at_module_scope() && ((e.innermost().tracks_bound && e.innermost().assigned_here.contains(id)) ||
                                         e.module_bound_reads.contains(&expr))) {
        // Bound by the module loop being written (see note_bound_targets),
        // or on every path of the module's code to this read.
        write_escaped_name(e, id);
      } else {
        write_checked_read(e, "__pyChkGlobal", id);
      }
      return;
    default:
      write_escaped_name(e, id);
      return;
  }
}

namespace {

const std::vector<std::string>* emitted_class_guard(const Emitter& e,
                                                    const NameMap<std::vector<std::string>>& table,
                                                    const std::string& name) {
  const auto found = table.find(name);
  if (found == table.end() || found->second.size() > kMaxGuardClasses) return nullptr;
  // Classes are listed and emitted in source order: while the last is not
  // yet emitted (a read inside an earlier class), answer without walking
  // them all, which made big modules quadratic in their class count.
  if (!e.emitted_class_names.contains(found->second.back())) return nullptr;
  for (const std::string& cls : found->second) {
    if (!e.emitted_class_names.contains(cls)) return nullptr;
    for (std::size_t i = 1; i < e.scopes.size(); ++i) {
      if (e.scopes[i].function_locals.contains(cls) || e.scopes[i].declared_names.contains(cls)) return nullptr;
    }
  }
  return &found->second;
}

}  // namespace

const std::vector<std::string>* data_attribute_guard(const Emitter& e, const std::string& name) {
  // Code that runs once reads through the general lookup: a guard there
  // saves nothing and adds bytes.
  if (runs_once(e)) return nullptr;
  const std::vector<std::string>* classes = emitted_class_guard(e, e.data_attribute_classes, name);
  if (classes == nullptr) return nullptr;
  for (const std::string& cls : *classes) {
    if (!e.class_marks.contains(cls)) return nullptr;
  }
  return classes;
}

const std::vector<std::string>* plain_method_guard(const Emitter& e, const std::string& name) {
  return emitted_class_guard(e, e.plain_method_classes, name);
}

const std::vector<std::string>* self_class_guard(const Emitter& e) {
  if (e.class_stack.empty() || e.self_mode == SelfMode::Self) return nullptr;
  return emitted_class_guard(e, e.plain_hierarchy_classes, e.class_stack.back().name);
}

namespace {

void write_data_attribute_value(Emitter& e, std::string_view object, const std::string& name) {
  // Absent on an instance whose `__init__` did not set it: the general read
  // finds the class's attribute, __getattr__'s answer or AttributeError.
  const FunctionTemp value(e);
  if (value.available() && e.float_field_names.contains(name)) {
    // A float field's slot: a fraction is the value itself; a whole float
    // (boxed by the accessor), any other value or none takes the general read.
    write_pieces(e, " && typeof (", value.name(), " = ", object, ".__pyf_", name, ") === \"number\" && !Number.isInteger(",
                 value.name(), ") ? ", value.name());
  } else if (value.available()) {
    write_pieces(e, " && (", value.name(), " = ", object, '.', name, ") !== undefined ? ", value.name());
  } else {
    // Read twice: an own data property, unless a subclass the guard does not
    // know defines a property of that name.
    write_pieces(e, " && ", object, '.', name, " !== undefined ? ", object, '.', name);
  }
  write_pieces(e, " : pyBoundMethod(", object, ", ", js_string_literal(name), "))");
}

}  // namespace

void write_data_attribute_guard_tail(Emitter& e, std::string_view object, const std::string& name,
                                     const std::vector<std::string>& classes) {
  need_attribute_reader(e, "pyBoundMethod", name);
  write_class_test(e, object, classes, true);
  write_data_attribute_value(e, object, name);
}


namespace {

// `o.name` where `name` is a data attribute of some of the module's classes
// and `o` a plain name: an instance of those classes is read directly, any
// other value through pyBoundMethod. False when the guard cannot be written.
bool emit_data_attribute_read(Emitter& e, const Expr& value, const std::string& name) {
  const std::vector<std::string>* classes = data_attribute_guard(e, name);
  if (classes == nullptr) return false;
  // The object is a plain name: its text may be repeated without changing
  // what is evaluated.
  e.write_flat("(");
  const std::size_t start = e.output.size();
  emit_expr_guarded(e, value);
  write_data_attribute_guard_tail(e, e.output.substr(start), name, *classes);
  return true;
}

// `o.a.name` where `a` and `name` are both data attributes of the module's
// classes and `o` a plain name: when both guards hold, `o.a` is an own data
// property, so reading it again has no effect and the whole chain is plain;
// otherwise the general read of `o.a`, then of `name`, each once.
bool emit_chained_data_attribute_read(Emitter& e, const Expr& value, const std::string& name) {
  const auto* inner = value.as<Expr::Attribute>();
  if (inner == nullptr || inner->optional || inner->attr.starts_with("__")) return false;
  const auto* base = inner->value->as<Expr::Name>();
  if (base == nullptr || e.react_module_bindings.contains(base->id) || e.stdlib_bindings.contains(base->id) ||
      e.asyncio_bindings.contains(base->id)) {
    return false;
  }
  const std::vector<std::string>* classes = data_attribute_guard(e, name);
  const std::vector<std::string>* inner_classes = data_attribute_guard(e, inner->attr);
  if (classes == nullptr || inner_classes == nullptr) return false;
  need_attribute_reader(e, "pyBoundMethod", inner->attr);
  need_attribute_reader(e, "pyBoundMethod", name);
  e.write_flat("(");
  const std::size_t start = e.output.size();
  emit_expr_guarded(e, *inner->value);
  const std::string object = e.output.substr(start);
  write_class_test(e, object, *inner_classes, true);
  e.write_flat(" && ");
  const std::string middle = fmt::format("{}.{}", object, inner->attr);
  write_class_test(e, middle, *classes);
  // The last read may find nothing (see write_data_attribute_value); the
  // general read then starts again from `o`, whose `a` is a data property.
  const FunctionTemp temp(e);
  if (temp.available() && e.float_field_names.contains(name)) {
    write_pieces(e, " && typeof (", temp.name(), " = ", middle, ".__pyf_", name, ") === \"number\" && !Number.isInteger(",
                 temp.name(), ") ? ", temp.name());
  } else if (temp.available()) {
    write_pieces(e, " && (", temp.name(), " = ", middle, '.', name, ") !== undefined ? ", temp.name());
  } else {
    write_pieces(e, " && ", middle, '.', name, " !== undefined ? ", middle, '.', name);
  }
  e.write_flat(" : pyBoundMethod(");
  emit_expr_guarded(e, value);
  e.write_flat(fmt::format(", {}))", js_string_literal(name)));
  return true;
}

}  // namespace

bool is_runtime_mark_name(std::string_view name) {
  return name.size() > 6 && name.starts_with("__py") && name.find("__", 4) != std::string_view::npos &&
         name.find("__", 4) > 4;
}

bool is_host_slot_name(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "constructor",      "prototype",         "__proto__",        "toString",         "toLocaleString",
      "valueOf",          "hasOwnProperty",    "isPrototypeOf",    "propertyIsEnumerable",
      "__defineGetter__", "__defineSetter__",  "__lookupGetter__", "__lookupSetter__"};
  for (std::string_view n : kNames) {
    if (n == name) return true;
  }
  // The run-time's marks on functions and values (how a call binds, what a
  // value is) are guarded the same way: the program's own value of such a
  // name is kept beside the object.
  return is_runtime_mark_name(name);
}

bool is_host_data_name(std::string_view name) {
  return name == "length" || name == "size" || name == "buffer" || name == "byteLength" || name == "byteOffset";
}

bool is_operator_method_name(std::string_view name) {
  static constexpr std::string_view kOperators[] = {
      "add", "sub", "mul", "truediv", "floordiv", "mod", "pow", "divmod", "lshift", "rshift", "and", "or", "xor",
  };
  if (!name.starts_with("__") || !name.ends_with("__") || name.size() < 6) return false;
  std::string_view core = name.substr(2, name.size() - 4);
  if (core == "eq" || core == "ne" || core == "lt" || core == "le" || core == "gt" || core == "ge") return true;
  for (const std::string_view op : kOperators) {
    if (core == op || (core.size() == op.size() + 1 && core[0] == 'r' && core.substr(1) == op)) return true;
  }
  return false;
}

bool is_special_method_name(std::string_view name) {
  if (is_operator_method_name(name)) return true;
  static constexpr std::string_view kNames[] = {
      "__abs__", "__aenter__", "__aexit__", "__aiter__", "__anext__", "__bool__", "__call__", "__ceil__",
      "__complex__", "__contains__", "__copy__", "__deepcopy__", "__delattr__", "__delitem__", "__enter__",
      "__exit__", "__float__", "__floor__", "__format__", "__getattr__", "__getattribute__", "__getitem__",
      "__hash__", "__iadd__", "__iand__", "__ifloordiv__", "__ilshift__", "__imod__", "__imul__", "__index__",
      "__init__", "__int__", "__invert__", "__ior__", "__ipow__", "__irshift__", "__isub__", "__iter__",
      "__itruediv__", "__ixor__", "__len__", "__length_hint__", "__matmul__", "__missing__", "__neg__",
      "__next__", "__pos__", "__post_init__", "__repr__", "__reversed__", "__rmatmul__", "__round__",
      "__setattr__", "__setitem__", "__str__", "__trunc__"};
  static_assert(std::is_sorted(std::begin(kNames), std::end(kNames)));
  return std::binary_search(std::begin(kNames), std::end(kNames), name);
}

bool is_object_method_name(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "__delattr__", "__eq__", "__format__", "__ge__", "__getattribute__", "__gt__", "__hash__",
      "__le__", "__lt__", "__ne__", "__repr__", "__setattr__", "__str__"};
  static_assert(std::is_sorted(std::begin(kNames), std::end(kNames)));
  return std::binary_search(std::begin(kNames), std::end(kNames), name);
}

bool reaches_builtin_operator_table(std::string_view name) {
  if (is_operator_method_name(name) || name == "__reversed__" || name == "__repr__" || name == "__str__") return true;
  // The in-place forms (`__iadd__`, `__ior__`, ...) of the operators.
  return name.size() >= 7 && name.starts_with("__i") && is_operator_method_name(concat("__", name.substr(3)));
}

bool is_builtin_value_attribute(std::string_view name) {
  // Every public attribute of CPython's str, list, tuple, dict, set,
  // frozenset, int, float, bool, complex, bytes, bytearray and generator,
  // and the dunder methods the run-time gives them as attributes.
  static constexpr std::string_view kNames[] = {
      "__abs__", "__add__", "__and__", "__bool__", "__contains__", "__delitem__", "__divmod__", "__eq__",
      "__float__", "__floordiv__", "__format__", "__ge__", "__getitem__", "__gt__", "__hash__", "__index__",
      "__int__", "__invert__", "__iter__", "__le__", "__len__", "__lshift__", "__lt__", "__mod__", "__mul__",
      "__ne__", "__neg__", "__next__", "__or__", "__pos__", "__pow__", "__radd__", "__rand__", "__rdivmod__",
      "__repr__", "__rfloordiv__", "__rlshift__", "__rmod__", "__rmul__", "__ror__", "__round__", "__rpow__",
      "__rrshift__", "__rshift__", "__rsub__", "__rtruediv__", "__rxor__", "__setitem__", "__str__", "__sub__",
      "__truediv__", "__xor__", "add", "append", "as_integer_ratio", "bit_count", "bit_length", "capitalize",
      "casefold", "center", "clear", "close", "conjugate", "copy", "count", "decode", "denominator", "difference",
      "difference_update", "discard", "encode", "endswith", "expandtabs", "extend", "find", "format",
      "format_map", "from_bytes", "fromhex", "fromkeys", "get", "gi_code", "gi_frame", "gi_running",
      "gi_suspended", "gi_yieldfrom", "hex", "imag", "index", "insert", "intersection", "intersection_update",
      "is_integer", "isalnum", "isalpha", "isascii", "isdecimal", "isdigit", "isdisjoint", "isidentifier",
      "islower", "isnumeric", "isprintable", "isspace", "issubset", "issuperset", "istitle", "isupper", "items",
      "join", "keys", "ljust", "lower", "lstrip", "maketrans", "numerator", "partition", "pop", "popitem", "real",
      "remove", "removeprefix", "removesuffix", "replace", "reverse", "rfind", "rindex", "rjust", "rpartition",
      "rsplit", "rstrip", "send", "setdefault", "sort", "split", "splitlines", "startswith", "strip", "swapcase",
      "symmetric_difference", "symmetric_difference_update", "throw", "title", "to_bytes", "translate", "union",
      "update", "upper", "values", "zfill"};
  static_assert(std::is_sorted(std::begin(kNames), std::end(kNames)));
  return std::binary_search(std::begin(kNames), std::end(kNames), name);
}

void need_attribute_reader(Emitter& e, std::string_view reader, std::string_view name) {
  need_runtime(e, reader);
  // The package always holds the reader of builtin attributes; an import
  // of it would only lengthen every import line.
  if (e.inline_runtime && is_builtin_value_attribute(name)) need_runtime(e, "__pyBuiltinAttr");
  // The builtin types' operator methods come only with a read of one, or
  // of the reader of any name given at run time.
  if (e.inline_runtime && (reaches_builtin_operator_table(name) || name == "__getattribute__")) {
    need_runtime(e, "__PY_BUILTIN_OPERATORS");
  }
  // A program class's special method it does not define is object's.
  if (e.inline_runtime && is_object_method_name(name)) need_runtime(e, "__PY_OBJECT_METHODS");
}

bool is_host_slot_attribute(const Expr& expr) {
  const auto* attr = expr.as<Expr::Attribute>();
  return attr != nullptr && is_host_slot_name(attr->attr);
}

void emit_receiver(Emitter& e, const Expr& value) {
  const auto* attr = value.as<Expr::Attribute>();
  const auto* base = attr == nullptr ? nullptr : attr->value->as<Expr::Name>();
  // `self.x` stays the plain read: an instance holds its data itself, and
  // these reads sit in every method's hot path.
  const bool falls_back = e.no_bound_method && !e.in_target && base != nullptr && !attr->optional &&
                          base->id != "self" && !attr->attr.starts_with("__") && !is_host_slot_name(attr->attr) &&
                          !is_host_data_name(attr->attr) && !e.stdlib_bindings.contains(base->id) &&
                          !e.asyncio_bindings.contains(base->id) && !e.namespace_import_names.contains(base->id) &&
                          !e.react_module_bindings.contains(base->id) &&
                          !e.react_ecosystem_bindings.contains(base->id) &&
                          !e.relative_import_names.contains(base->id);
  if (!falls_back) {
    emit_expr_guarded(e, value);
    return;
  }
  need_attribute_reader(e, "pyBoundMethod", attr->attr);
  e.write_flat("(");
  emit_expr_guarded(e, value);
  e.write_flat(" ?? pyBoundMethod(");
  emit_expr_guarded(e, *attr->value);
  e.write_flat(", ");
  e.write_flat(js_string_literal(attr->attr));
  e.write_flat("))");
}

void emit_attribute(Emitter& e, const Expr& /*expr*/, const Expr::Attribute& attr) {
  const Expr& value = *attr.value;
  const std::string_view dot = attr.optional ? "?." : ".";
  if (is_host_slot_name(attr.attr)) {
    // Stores and deletes of these names are written by the statement
    // lowering through setattr / delattr; a target left for here (inside an
    // unpacking pattern) cannot be.
    if (e.in_target) {
      report_error(e, fmt::format(fmt::runtime(msg::kHostSlotTarget), attr.attr));
      emit_expr_guarded(e, value);
      e.write_flat(fmt::format(".{}", attr.attr));
      return;
    }
    need_runtime(e, "pyGetattr");
    e.write_flat(attr.optional ? "((__o) => __o == null ? undefined : pyGetattr(__o, " : "pyGetattr(");
    if (!attr.optional) emit_expr_guarded(e, value);
    e.write_flat(attr.optional ? fmt::format("\"{}\"))(", attr.attr) : fmt::format(", \"{}\")", attr.attr));
    if (attr.optional) {
      emit_expr_guarded(e, value);
      e.write_flat(")");
    }
    return;
  }
  // An assignment target is always the plain member access: the two special
  // read forms below are not assignable.
  if (!e.in_target && !attr.optional && attr.attr == "__name__") {
    e.write_flat("((__o) => __o?.__name__ ?? __o?.name)(");
    emit_expr_guarded(e, value);
    e.write_flat(")");
    return;
  }
  if (!e.in_target && !attr.optional && attr.attr == "__module__") {
    // A function of the program is not given its module's name (one line
    // less per function): one without a `__module__` of its own is taken
    // as this module's. An instance's is its class's.
    e.write_flat("((__o) => __o?.__module__ ?? (typeof __o === \"function\" ? ");
    e.write_flat(js_string_literal(e.module_name));
    e.write_flat(" : __o?.constructor?.__module__))(");
    emit_expr_guarded(e, value);
    e.write_flat(")");
    return;
  }
  if (!e.in_target && !attr.optional && attr.attr == "__qualname__") {
    // A class's own qualified name only: a subclass does not take its base's.
    e.write_flat(
        "((__o) => __o != null && Object.hasOwn(__o, \"__qualname__\") ? __o.__qualname__ : __o?.__name__ ?? __o?.name)(");
    emit_expr_guarded(e, value);
    e.write_flat(")");
    return;
  }
  if (!e.in_target && !attr.optional && attr.attr == "__class__") {
    need_runtime(e, "pyType");
    e.write_flat("pyType(");
    emit_expr_guarded(e, value);
    e.write_flat(")");
    return;
  }
  if (!e.in_target) {
    if (!attr.optional && refuse_missing_stdlib_attribute(e, value, attr.attr)) return;
    if (const auto* name = value.as<Expr::Name>()) {
      if (auto module = e.react_module_bindings.find(name->id); module != e.react_module_bindings.end()) {
        const ReactExport exported = resolve_react_export(module->second, attr.attr);
        switch (exported.kind) {
          case ReactExport::Kind::Found:
            emit_expr_guarded(e, value);
            e.write_flat(dot);
            e.write_flat(exported.js_name);
            return;
          case ReactExport::Kind::Removed:
            emit_compile_error_expr(e, exported.message);
            return;
          case ReactExport::Kind::OtherSource:
            emit_compile_error_expr(e, fmt::format(fmt::runtime(msg::kReactOtherSource), name->id, attr.attr,
                                                   exported.js_name, react_source_specifier(exported.source),
                                                   react_source_specifier(module->second)));
            return;
        }
      }
      if (e.react_ecosystem_bindings.contains(name->id) && attr.attr.find('_') != std::string::npos) {
        emit_expr_guarded(e, value);
        e.write_flat(dot);
        e.write_flat(react_camel_case(attr.attr));
        return;
      }
    }
    const auto* value_name = value.as<Expr::Name>();
    const bool module_value = value_name != nullptr && (e.stdlib_bindings.contains(value_name->id) ||
                                                        e.asyncio_bindings.contains(value_name->id));
    // An operator method read as a value (`key=(0).__add__`) is found as a
    // call finds it: a number or a str has no such host member.
    // So is any special method (`C.__init__`, `obj.__repr__`): the host's
    // member would be an unbound function, or nothing on a class.
    const bool operator_method = is_special_method_name(attr.attr);
    if (!attr.optional && !e.no_bound_method && !module_value && (!attr.attr.starts_with("__") || operator_method)) {
      if (value_name != nullptr && emit_data_attribute_read(e, value, attr.attr)) return;
      if (static_recv_ty(e, value) != RecvTy::Dict && emit_chained_data_attribute_read(e, value, attr.attr)) return;
      need_attribute_reader(e, "pyBoundMethod", attr.attr);
      e.write_flat("pyBoundMethod(");
      emit_expr_guarded(e, value);
      e.write_flat(", ");
      e.write_flat(js_string_literal(attr.attr));
      e.write_flat(static_recv_ty(e, value) == RecvTy::Dict ? ", 1)" : ")");
      return;
    }
  }
  // `super().__add__(other)` in a class deriving from a builtin type finds
  // the type's own operator method, which comes only with a read of one.
  if (const auto* call = value.as<Expr::Call>(); call != nullptr && e.inline_runtime) {
    if (const auto* callee = call->func->as<Expr::Name>();
        callee != nullptr && callee->id == "super" && reaches_builtin_operator_table(attr.attr)) {
      need_runtime(e, "__PY_BUILTIN_OPERATORS");
    }
  }
  // Plain member access.
  const ModeScope target_mode(e.in_target, false);
  // `5.x` and `() => 0.x` would not parse.
  const bool parenthesise = value.is<Expr::IntLiteral>() || value.is<Expr::Lambda>();
  if (parenthesise) e.write_flat("(");
  emit_receiver(e, value);
  if (parenthesise) e.write_flat(")");
  e.write_flat(dot);
  e.write_flat(attr.attr);
}

void emit_subscript(Emitter& e, const Expr& expr, const Expr::Subscript& sub) {
  const ModeScope target_mode(e.in_target, false);
  const bool was_target = target_mode.saved();
  const Expr& value = *sub.value;
  const Expr& index = *sub.index;
  // Only the index of a type form takes `...`; any other subscript inside
  // it (`Tuple[x[...]]`) refuses it again.
  const ModeScope type_index(in_type_subscript, !was_target && !sub.optional && names_type_form(e, value));

  CertSite site;
  site.input.is_lhs = was_target;
  site.input.is_optional = sub.optional;
  site.src_start = expr.span.start;
  site.src_end = expr.span.end;
  const auto* slice = index.as<Expr::Slice>();
  if (slice != nullptr) {
    site.route = Route::PySlice;
    site.input.is_slice = true;
    site.input.recv_ty = RecvTy::Unknown;
  } else if (was_target || sub.optional) {
    site.route = Route::Native;
    site.input.recv_ty = static_recv_ty(e, value);
  } else {
    site.route = Route::PyGetItem;
    site.input.recv_ty = static_recv_ty(e, value);
    const auto* literal = index.as<Expr::IntLiteral>();
    const auto* list = value.as<Expr::List>();
    if (literal != nullptr && list != nullptr) {
      const std::uint64_t len = list->elements.size();
      site.input.inbounds_evidence = InboundsEvidence{len, literal->value};
      if (literal->value >= 0 && literal->value < static_cast<__int128>(len)) {
        site.route = Route::NativeInbounds;
        site.input.provably_inbounds = true;
      }
    }
  }
  site.js_start = e.output.size();
  // Found again by its index: nested subscripts add sites while this one
  // is written.
  std::optional<std::size_t> site_index;
  if (e.records_cert_sites) {
    site_index = e.cert_sites.size();
    e.cert_sites.push_back(site);
  }
  auto mark = [&e, site_index](std::optional<std::size_t> CertSite::*place) {
    if (site_index) e.cert_sites[*site_index].*place = e.output.size();
  };

  auto write_bound = [&e](const Box<Expr>& bound) {
    if (bound) {
      emit_expr_guarded(e, *bound);
    } else {
      e.write_flat("null");
    }
  };
  switch (site.route) {
    case Route::PySlice:
      need_runtime(e, "pySlice");
      e.write_flat("pySlice(");
      emit_expr_guarded(e, value);
      e.write_flat(", ");
      write_bound(slice->lower);
      e.write_flat(", ");
      write_bound(slice->upper);
      e.write_flat(", ");
      write_bound(slice->step);
      e.write_flat(")");
      break;
    case Route::PyGetItem: {
      // `c[a, b]`, `c[a, b, c]`: the value under the stored tuple found by
      // its items, the container read first. A slice item (`m[1:2, 3]`) is
      // no dict key.
      if (const Expr::Tuple* key = key_display(e, index)) {
        const std::string_view helper = key->elements.size() == 2 ? "__pyGetItem2" : "__pyGetItem3";
        need_runtime(e, helper);
        e.write_flat(fmt::format("{}(", helper));
        emit_expr_guarded(e, value);
        for (const Expr& item : key->elements) {
          e.write_flat(", ");
          emit_expr_guarded(e, item);
        }
        e.write_flat(")");
        break;
      }
      // The certificate covers the general call, behind the inline test
      // when there is one.
      const bool inlined = emit_inline_item_read(e, value, index, [&](std::string_view x, std::string_view i) {
        need_runtime(e, "pyGetItem");
        mark(&CertSite::js_start);
        e.write_flat(fmt::format("pyGetItem({}, {})", x, i));
        mark(&CertSite::js_end);
      });
      if (inlined) return;
      need_runtime(e, "pyGetItem");
      e.write_flat("pyGetItem(");
      emit_expr_guarded(e, value);
      e.write_flat(", ");
      emit_expr_guarded(e, index);
      e.write_flat(")");
      break;
    }
    case Route::Native:
    case Route::NativeInbounds:
      emit_expr_guarded(e, value);
      e.write_flat(sub.optional ? "?.[" : "[");
      emit_expr_guarded(e, index);
      e.write_flat("]");
      break;
  }
  mark(&CertSite::js_end);
}

}  // namespace norva::js
