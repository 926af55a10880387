// The two expressions of exception handling: the value a `raise` throws and
// the test of an `except` clause against the caught `__exc`.
//
// Run-time exceptions carry their Python class name in `name`, so a handler
// also matches by name (a host error named like a Python class is caught
// too); a base class matches the names of the run-time classes derived
// from it, and `NameError` / `UnboundLocalError` also take JavaScript's
// `ReferenceError`.

#include <array>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/statement_messages.h"
#include "codegen_js/text_pieces.h"

namespace norva::js {

namespace {

// Python's builtin exception classes that the run-time library does not
// define. Naming one in an `except` clause would evaluate an undefined
// JavaScript name when the clause is tested. JavaScript's own SyntaxError
// and ReferenceError exist and are left out.
constexpr std::string_view kMissingBuiltinExceptions[] = {
    "ImportError",
    "ModuleNotFoundError",
    "EOFError",
    "SystemError",
    "KeyboardInterrupt",
    "GeneratorExit",
    "FloatingPointError",
    "BufferError",
    "IndentationError",
    "TabError",
    "UnicodeError",
    "UnicodeTranslateError",
    "Warning",
    "UserWarning",
    "DeprecationWarning",
    "PendingDeprecationWarning",
    "RuntimeWarning",
    "SyntaxWarning",
    "FutureWarning",
    "ImportWarning",
    "UnicodeWarning",
    "BytesWarning",
    "ResourceWarning",
    "EncodingWarning",
    "ExceptionGroup",
};

struct Family {
  std::string_view head;
  std::array<std::string_view, 3> members;
};

constexpr std::array<Family, 5> kFamilies = {{
    {"ValueError", {"ValueError", "UnicodeEncodeError", "UnicodeDecodeError"}},
    {"NameError", {"NameError", "UnboundLocalError", ""}},
    {"RuntimeError", {"RuntimeError", "NotImplementedError", ""}},
    {"ArithmeticError", {"ArithmeticError", "ZeroDivisionError", "OverflowError"}},
    {"LookupError", {"LookupError", "IndexError", "KeyError"}},
}};

}  // namespace

bool is_missing_builtin_exception(std::string_view name) {
  for (std::string_view n : kMissingBuiltinExceptions) {
    if (n == name) return true;
  }
  return false;
}

namespace {

// True when the program itself gives the name a meaning (a class, an
// import, any binding), so no builtin is meant.
bool program_binds(const Emitter& e, const NameKey& name) {
  return e.module_class_names.contains(name) || e.module_binding_names.contains(name) ||
         e.star_imports.contains(name) || is_bound_in_scope(e, name);
}

std::string name_test(std::string_view name) {
  for (const Family& family : kFamilies) {
    if (family.head != name) continue;
    std::string out = "(";
    for (std::string_view member : family.members) {
      if (member.empty()) break;
      if (out.size() > 1) out += " || ";
      append_pieces(out, "__exc.name === \"", member, '"');
    }
    out += ")";
    return out;
  }
  return concat("__exc.name === \"", name, '"');
}

std::string_view reference_error_alternative(std::string_view name) {
  // The host's ReferenceError: a name never bound, or a module name read
  // before its first assignment; a function's locals raise UnboundLocalError
  // through their own checks.
  if (name == "NameError") return " || __exc.name === \"ReferenceError\"";
  return "";
}

}  // namespace

bool is_builtin_exception_reference(const Emitter& e, std::string_view name) {
  // (TypeError stays out of the quiet handlers: the host raises its own
  // TypeError too, which the run-time cannot make quiet.)
  return is_runtime_exception_name(name) && name != "TypeError" && !program_binds(e, name);
}

bool use_exception_class(Emitter& e, std::string_view name) {
  // A program's own binding of the name (escaped) is what it means.
  if (!is_runtime_exception_name(name) || program_binds(e, name)) return false;
  // TypeError too is the run-time's class (declared TypeError_, exported as
  // TypeError), so that what the run-time raises, what the program raises,
  // what `except` catches and what `type(e)` gives are one class.
  need_runtime(e, name);
  return true;
}

void emit_raised_exception(Emitter& e, const Expr& exc) {
  if (const auto* name = exc.as<Expr::Name>()) {
    // A class of the program's own, though named like a builtin one, is
    // its binding (written escaped); otherwise the run-time's class.
    if (program_binds(e, name->id)) {
      if (e.module_class_names.contains(name->id)) {
        write_pieces(e, "new ", escape_js_reserved(name->id), "()");
        return;
      }
    } else if (is_runtime_exception_name(name->id)) {
      use_exception_class(e, name->id);
      write_pieces(e, "new ", name->id, "()");
      return;
    }
  }
  emit_expr_guarded(e, exc);
}

void emit_raised_value(Emitter& e, const Expr& exc) {
  // `raise FileNotFoundError(...)` of a builtin class the run-time lacks
  // would stop with a NameError that names the class instead of raising it.
  const auto* call = exc.as<Expr::Call>();
  const Expr& raised_class = call != nullptr ? *call->func : exc;
  if (const auto* cls = raised_class.as<Expr::Name>();
      cls != nullptr && is_missing_builtin_exception(cls->id) && !program_binds(e, cls->id)) {
    report_error(e, fmt::format(fmt::runtime(stmt_msg::kMissingRaisedExceptionClass), cls->id));
  }
  // A value held in a name or an attribute may be an exception class (raised
  // as a fresh instance) or no exception at all (a TypeError); a call is
  // taken to make the exception it raises.
  const auto* name = exc.as<Expr::Name>();
  if (exc.is<Expr::Call>() ||
      (name != nullptr && ((is_runtime_exception_name(name->id) && !program_binds(e, name->id)) ||
                           e.module_class_names.contains(name->id)))) {
    emit_raised_exception(e, exc);
    return;
  }
  need_runtime(e, "__pyRaisable");
  e.write_flat("__pyRaisable(");
  emit_expr_guarded(e, exc);
  e.write_flat(")");
}

void emit_exception_match(Emitter& e, const Expr& class_expr) {
  if (const auto* tuple = class_expr.as<Expr::Tuple>()) {
    // `except ():` matches nothing, as in Python.
    if (tuple->elements.empty()) {
      e.write("false");
      return;
    }
    for (std::size_t i = 0; i < tuple->elements.size(); ++i) {
      e.write(i == 0 ? "(" : " || (");
      emit_exception_match(e, tuple->elements[i]);
      e.write(")");
    }
    return;
  }
  if (const auto* name = class_expr.as<Expr::Name>()) {
    // Every error is an Exception but a requested exit, whichever copy of
    // the run-time made it; the host's own errors among them.
    if (name->id == "Exception" && !program_binds(e, name->id)) {
      e.write("(__exc == null || __exc.name !== \"SystemExit\")");
      return;
    }
    if (is_runtime_exception_name(name->id) && !program_binds(e, name->id)) {
      use_exception_class(e, name->id);
      write_pieces(e, "__exc != null && (", name_test(name->id), " || __exc instanceof ", name->id,
                   reference_error_alternative(name->id), ')');
      return;
    }
    if (is_missing_builtin_exception(name->id) && !program_binds(e, name->id)) {
      // Point at the class the clause names, not at the `try` around it.
      const ConstructScope at(e, class_expr.span.empty() ? e.construct : class_expr.span);
      report_error(e, fmt::format(fmt::runtime(stmt_msg::kMissingExceptionClass), name->id));
      e.write("false");
      return;
    }
  }
  // A class of this module: nothing but its instances match.
  if (const auto* name = class_expr.as<Expr::Name>(); name != nullptr && e.module_class_names.contains(name->id)) {
    e.write("__exc instanceof ");
    emit_expr_guarded(e, class_expr);
    return;
  }
  // Any other value (a variable, an attribute, a tuple built at run time)
  // may hold a builtin class, which must catch what its name catches.
  need_runtime(e, "__pyExcMatch");
  e.write("__pyExcMatch(__exc, ");
  emit_expr_guarded(e, class_expr);
  e.write(")");
}

}  // namespace norva::js
