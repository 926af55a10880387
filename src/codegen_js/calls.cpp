// Call lowering. One source call can be a plain call, a `new`, a run-time
// builtin, a builtin-type method, a React hook, a dynamic `import()` or a
// call whose keywords are matched at run time. `emit_call` runs a fixed
// sequence of tests; the first that matches writes the whole call.

#include <fmt/core.h>

#include "base/unicode.h"
#include "codegen_js/lowering.h"
#include "codegen_js/messages.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

struct CallContext {
  Emitter& e;
  const Expr& call_expr;
  const Expr& func;
  const std::vector<Expr>& args;
  const std::vector<Keyword>& keywords;
  bool optional;

  std::string_view paren() const { return optional ? "?.(" : "("; }
  bool free(const NameKey& name) const { return !is_bound_in_scope(e, name); }
  void arguments() const { emit_call_args_with_kw_object(e, args, keywords); }
  void argument_list() const { emit_argument_list(e, args); }
};

// Which arguments of a zip call are made for the zip alone (bit i for
// argument i): those iterators the zip closes when it ends, as CPython
// closes them when it drops the zip. A name or an attribute the program
// holds stays open; a display has nothing to close. 0 when a starred
// argument hides the positions.
std::uint32_t zip_owned_arguments(const Emitter& e, const std::vector<Expr>& args) {
  if (args.size() > 30) return 0;
  std::uint32_t owned = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Expr& arg = args[i];
    if (arg.is<Expr::Starred>()) return 0;
    if (held_iterable(arg) || arg.is<Expr::List>() || arg.is<Expr::Tuple>()) continue;
    const RecvTy ty = static_recv_ty(e, arg);
    if (ty == RecvTy::List || ty == RecvTy::Tuple) continue;
    owned |= std::uint32_t{1} << i;
  }
  return owned;
}

// `helper(cls, name, value)` for a `setattr` that writes a class
// attribute: the value as a class body would hold it (a function or
// lambda keeps its parameter names, so it becomes a method).
void emit_class_attribute_write(Emitter& e, std::string_view helper, const std::vector<Expr>& args) {
  e.write_flat(helper);
  e.write_flat("(");
  emit_expr_guarded(e, args[0]);
  e.write_flat(", ");
  emit_expr_guarded(e, args[1]);
  e.write_flat(", ");
  emit_class_attribute_value(e, args[2]);
  e.write_flat(")");
}

// "new C(args)". `new C?.(...)` is not JavaScript: an optional constructor
// call tests the class once and constructs only when it is present.
void emit_constructor_call(const CallContext& c, std::string_view class_text, bool js_values) {
  Emitter& e = c.e;
  auto write_args = [&] {
    if (!js_values) {
      c.arguments();
      return;
    }
    bool first = true;
    for (const Expr& arg : c.args) {
      if (!first) e.write_flat(", ");
      first = false;
      emit_js_value(e, arg);
    }
  };
  if (c.optional) {
    e.write_flat(fmt::format("({0} == null ? undefined : new {0}(", class_text));
    write_args();
    e.write_flat("))");
    return;
  }
  e.write_flat("new ");
  e.write_flat(class_text);
  e.write_flat("(");
  write_args();
  e.write_flat(")");
}

bool emit_name_callee_forms(const CallContext& c, Ident n);
void emit_class_like_call(const CallContext& c, Ident n);
void emit_general(const CallContext& c);
void emit_pycall(const CallContext& c, bool callee_is_attribute = false);

// min(a, b[, c]) and max(a, b[, c]) of raw numbers, at the site: the first
// of the least (greatest) values, as the builtin keeps its best so far until
// a later value compares strictly less (greater). A raw number is an int or
// a non-whole float, which `<` and `>` compare exactly; whole floats (boxes),
// bools, BigInts, strings and objects take the helper, given the values
// already computed, left to right. False (nothing written) where a needed
// temporary cannot be had here.
bool emit_inline_min_max(Emitter& e, bool is_min, const std::vector<Expr>& args) {
  const std::size_t n = args.size();
  std::vector<NumberOperand> operands;
  for (const Expr& arg : args) {
    if (arg.is<Expr::Starred>() || static_scalar_kind(e, arg) == ScalarKind::Str) return false;
    operands.push_back(number_operand(e, arg));
  }
  bool all_literals = true;
  for (const NumberOperand& operand : operands) all_literals = all_literals && operand.literal;
  if (all_literals) return false;
  // A plain local left of an operand that computes is kept too: computing
  // that operand might rebind it.
  std::vector<bool> kept(n, false);
  bool later_computes = false;
  for (std::size_t i = n; i-- > 0;) {
    kept[i] = !operands[i].repeatable || (later_computes && !operands[i].literal);
    later_computes = later_computes || !operands[i].repeatable;
  }
  // Given back last first, so that the next free temporary is the first.
  std::vector<std::optional<FunctionTemp>> temps(n);
  auto give_back = [&] {
    for (std::size_t i = n; i-- > 0;) temps[i].reset();
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (kept[i] && !temps[i].emplace(e).available()) {
      give_back();
      return false;
    }
  }
  const std::string_view helper = is_min ? "pyMin" : "pyMax";
  const std::string_view better = is_min ? " < " : " > ";
  need_runtime(e, helper);
  e.write_flat("(");
  std::vector<std::string> texts(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!temps[i]) continue;
    texts[i] = temps[i]->name();
    write_pieces(e, texts[i], " = ");
    emit_expr_guarded(e, args[i]);
    e.write_flat(", ");
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (texts[i].empty()) texts[i] = expr_text(e, args[i]);
  }
  bool first_test = true;
  for (std::size_t i = 0; i < n; ++i) {
    if (operands[i].literal) continue;
    write_pieces(e, first_test ? "" : " && ", "typeof ", texts[i], " === \"number\"");
    first_test = false;
  }
  e.write_flat(" ? ");
  // best(x, y): y when it beats x, else x.
  auto best = [&](const std::string& x, const std::string& y) { return concat("(", y, better, x, " ? ", y, " : ", x, ")"); };
  if (n == 2) {
    e.write_flat(best(texts[0], texts[1]));
  } else {
    write_pieces(e, "(", texts[1], better, texts[0], " ? ", best(texts[1], texts[2]), " : ", best(texts[0], texts[2]), ")");
  }
  write_pieces(e, " : ", helper, "(");
  for (std::size_t i = 0; i < n; ++i) write_pieces(e, i == 0 ? "" : ", ", texts[i]);
  e.write_flat("))");
  give_back();
  return true;
}

// The options of a format: a dict of literal keys and literal values.
bool is_constant_format_options(const Expr& options) {
  const auto* dict = options.as<Expr::Dict>();
  if (dict == nullptr) return false;
  for (const DictItem& item : dict->items) {
    const auto* kv = item.as<DictItem::KeyValue>();
    if (kv == nullptr || !kv->key.is<Expr::StringLiteral>()) return false;
    const Expr& v = kv->value;
    if (!v.is<Expr::StringLiteral>() && !v.is<Expr::IntLiteral>() && !v.is<Expr::BoolLiteral>()) return false;
  }
  return true;
}

void emit_print_with_floats(const CallContext& c) {
  Emitter& e = c.e;
  need_runtime(e, "pyPrint");
  need_runtime(e, "pyFormatFloat");
  e.write_flat("pyPrint(");
  bool first = true;
  for (const Expr& arg : c.args) {
    if (!first) e.write_flat(", ");
    first = false;
    if (is_static_float(e, arg)) {
      e.write_flat("pyFormatFloat(");
      emit_float_operand(e, arg);
      e.write_flat(")");
    } else {
      emit_expr_guarded(e, arg);
    }
  }
  e.write_flat(")");
}

// Builtins and name-based forms for a Name callee; false when none applies.
bool emit_name_callee_forms(const CallContext& c, Ident n) {
  Emitter& e = c.e;
  const bool is_free = c.free(n);
  const bool qualified = e.star_imports.contains(n);
  const bool no_kw = c.keywords.empty();
  const std::size_t argc = c.args.size();

  if (n == "len" && argc == 1 && no_kw && is_free && !qualified) {
    // len(range(...)) counts the range: making its items only to measure
    // them cost a list as long as the range.
    if (const auto* inner = c.args[0].as<Expr::Call>();
        inner != nullptr && !inner->optional && inner->keywords.empty() && !inner->args.empty() &&
        inner->args.size() <= 3 && inner->func->is<Expr::Name>() &&
        inner->func->as<Expr::Name>()->id == "range" && c.free("range") &&
        !e.star_imports.contains("range") && is_builtin_visible(e, "range") &&
        !e.module_declared_names.contains("range")) {
      bool starred = false;
      for (const Expr& a : inner->args) starred = starred || a.is<Expr::Starred>();
      if (!starred) {
        need_runtime(e, "__pyRangeCount");
        e.write_flat("__pyRangeCount(");
        emit_argument_list(e, inner->args);
        e.write_flat(")");
        return true;
      }
    }
    const RecvTy ty = static_recv_ty(e, c.args[0]);
    if (ty == RecvTy::List || ty == RecvTy::Tuple) {
      emit_expr_guarded(e, c.args[0]);
      e.write_flat(".length");
      return true;
    }
  }
  if (n == "next" && argc == 1 && no_kw && !c.optional && is_builtin_visible(e, "next")) {
    // next(iter(x)), "any item of x": the first item read in place for a
    // plain set, list or tuple, with no iterator made (see __pyFirst).
    if (const auto* inner = c.args[0].as<Expr::Call>();
        inner != nullptr && !inner->optional && inner->keywords.empty() && inner->args.size() == 1 &&
        !inner->args[0].is<Expr::Starred>() && inner->func->is<Expr::Name>() &&
        inner->func->as<Expr::Name>()->id == "iter" && is_builtin_visible(e, "iter")) {
      need_runtime(e, "__pyFirst");
      e.write_flat("__pyFirst(");
      emit_expr_guarded(e, inner->args[0]);
      e.write_flat(")");
      return true;
    }
  }
  if (n == "abs" && argc == 1 && no_kw && is_free && !qualified && !c.optional && !c.args[0].is<Expr::Starred>()) {
    // A raw number is an int or a non-whole float: Math.abs is exact for
    // both. Whole floats (boxes), bools, BigInts and objects with __abs__
    // take the helper.
    std::optional<FunctionTemp> temp;
    if (is_plain_name_read(e, c.args[0]) || temp.emplace(e).available()) {
      need_runtime(e, "pyAbs");
      e.write_flat("(");
      std::string text;
      if (temp) {
        text = temp->name();
        e.write_flat(fmt::format("{} = ", text));
        emit_expr_guarded(e, c.args[0]);
        e.write_flat(", ");
      } else {
        text = expr_text(e, c.args[0]);
      }
      e.write_flat(fmt::format("typeof {0} === \"number\" ? Math.abs({0}) : pyAbs({0}))", text));
      return true;
    }
  }
  if ((n == "min" || n == "max") && (argc == 2 || argc == 3) && no_kw && is_free && !qualified && !c.optional &&
      emit_inline_min_max(e, n == "min", c.args)) {
    return true;
  }
  if (argc == 1 && no_kw && is_free && !qualified && !c.optional) {
    const auto* gen = c.args[0].as<Expr::GeneratorExp>();
    if (gen != nullptr && emit_generator_reduce(e, n, *gen)) return true;
    if (gen == nullptr && emit_driven_reduce(e, n, c.args[0])) return true;
    // An iterator held in a name or an attribute stays open where any/all
    // stop, so the program may go on reading it.
    if ((n == "any" || n == "all") && (c.args[0].is<Expr::Name>() || c.args[0].is<Expr::Attribute>())) {
      const std::string_view helper = n == "any" ? "pyAny" : "pyAll";
      need_runtime(e, helper);
      e.write_flat(helper);
      e.write_flat("(");
      emit_expr_guarded(e, c.args[0]);
      e.write_flat(", 1)");
      return true;
    }
  }
  if ((n == "str" || n == "repr") && argc == 1 && no_kw && is_free && !qualified && is_static_float(e, c.args[0])) {
    need_runtime(e, "pyFormatFloat");
    e.write_flat("pyFormatFloat(");
    emit_float_operand(e, c.args[0]);
    e.write_flat(")");
    return true;
  }
  // type(x) asks for a class; type(name, bases, namespace) makes one, named
  // after the module as a class statement here would be.
  if (n == "type" && no_kw && is_free && is_builtin_visible(e, n) && !c.optional) {
    bool starred = false;
    for (const Expr& arg : c.args) starred = starred || arg.is<Expr::Starred>();
    if (starred || argc == 3) {
      need_runtime(e, "__pyTypeNew");
      e.write_flat(fmt::format("__pyTypeNew({}, ", js_string_literal(e.module_name)));
      const auto* ns = argc == 3 && !starred ? c.args[2].as<Expr::Dict>() : nullptr;
      bool pairs = ns != nullptr;
      for (std::size_t i = 0; pairs && i < ns->items.size(); ++i) pairs = ns->items[i].as<DictItem::KeyValue>() != nullptr;
      if (!pairs) {
        c.argument_list();
        e.write_flat(")");
        return true;
      }
      // A namespace written out: its lambdas bind as methods, as in a class body.
      need_runtime(e, "PyDict");
      emit_expr_guarded(e, c.args[0]);
      e.write_flat(", ");
      emit_expr_guarded(e, c.args[1]);
      e.write_flat(", new PyDict([");
      for (std::size_t i = 0; i < ns->items.size(); ++i) {
        const DictItem::KeyValue& item = *ns->items[i].as<DictItem::KeyValue>();
        if (i > 0) e.write_flat(", ");
        e.write_flat("[");
        emit_expr_guarded(e, item.key);
        e.write_flat(", ");
        emit_class_attribute_value(e, item.value);
        e.write_flat("]");
      }
      e.write_flat("]))");
      return true;
    }
    if (argc != 1) {
      emit_compile_error_expr(e, msg::kTypeArgumentCount);
      return true;
    }
  }
  if (n == "vars" && argc == 0 && no_kw && is_free) {
    emit_compile_error_expr(e, msg::kVarsNoArguments);
    return true;
  }
  if (n == "print" && no_kw && is_free && !qualified) {
    for (const Expr& arg : c.args) {
      if (is_static_float(e, arg)) {
        emit_print_with_floats(c);
        return true;
      }
    }
  }
  if (is_free && e.import_module_bindings.contains(n)) {
    emit_import_module_call(e, c.args, c.keywords.size());
    return true;
  }
  if (is_free) {
    if (auto it = e.star_imports.find(n); it != e.star_imports.end()) {
      const std::string qualified_name = fmt::format("{}.{}", it->second.namespace_temp, n);
      if (it->second.is_class) {
        emit_constructor_call(c, qualified_name, false);
      } else if (!no_kw && !c.optional) {
        // As for a name imported on its own: a function that names its
        // parameters (functools.partial) binds the keywords itself.
        emit_call_kw(e, [&] { e.write_flat(qualified_name); }, c.args, c.keywords);
      } else {
        e.write_flat(qualified_name);
        e.write_flat(c.paren());
        c.arguments();
        e.write_flat(")");
      }
      return true;
    }
  }
  if (const auto helper = builtin_function_helper(n); helper && is_free) {
    bool handled = false;
    if (n == "list" && argc == 0 && no_kw) {
      e.write_flat("[]");
      return true;
    }
    if (n == "dict" && argc == 0 && no_kw) {
      // Like an empty display: nothing proves the keys to come are strings.
      e.force_py_dict = false;
      need_runtime(e, "PyDict");
      e.write_flat("new PyDict([])");
      return true;
    }
    switch (helper->kind) {
      case BuiltinHelper::Kind::DynamicImport:
        emit_import_module_call(e, c.args, c.keywords.size());
        handled = true;
        break;
      case BuiltinHelper::Kind::Runtime:
        need_runtime(e, helper->text);
        if (n == "print" && !no_kw) {
          need_runtime(e, "pyPrintKw");
          e.write_flat("pyPrintKw");
          e.write_flat(c.paren());
          emit_call_args_with_kw_object(e, {}, c.keywords);
          if (argc > 0) {
            e.write_flat(", ");
            c.argument_list();
          }
          e.write_flat(")");
        } else if (const auto* cls = argc == 3 && no_kw ? c.args[0].as<Expr::Name>() : nullptr;
                   n == "setattr" && cls != nullptr && e.module_class_names.contains(cls->id) &&
                   c.args[1].is<Expr::StringLiteral>() &&
                   !c.args[1].as<Expr::StringLiteral>()->value.starts_with("__") &&
                   !is_host_slot_name(c.args[1].as<Expr::StringLiteral>()->value) &&
                   !is_host_data_name(c.args[1].as<Expr::StringLiteral>()->value) &&
                   !c.args[2].is<Expr::Starred>()) {
          // `setattr(C, "m", f)` on a class of the module is `C.m = f`: a
          // function becomes a method of the instances (and of the
          // subclasses' that inherit the name).
          need_runtime(e, "__pyClassAttr");
          e.write_flat("(");
          emit_class_attribute_write(e, "__pyClassAttr", c.args);
          e.write_flat(", null)");
        } else if (n == "setattr" && argc == 3 && no_kw && c.args[2].is<Expr::Lambda>() &&
                   !e.module_class_names.empty() && !c.args[0].is<Expr::Starred>() &&
                   !c.args[1].is<Expr::Starred>()) {
          // `setattr(cls, name, lambda self: ...)` with a class or a name
          // known at run time: the lambda carries its parameter names, so
          // that given to a class it is a method of the instances.
          emit_class_attribute_write(e, helper->text, c.args);
        } else if (n == "isinstance" && argc == 2) {
          e.write_flat(helper->text);
          e.write_flat(c.paren());
          emit_expr_guarded(e, c.args[0]);
          e.write_flat(", ");
          if (const auto* tuple = c.args[1].as<Expr::Tuple>()) {
            e.write_flat("[");
            bool first = true;
            for (const Expr& element : tuple->elements) {
              if (!first) e.write_flat(", ");
              first = false;
              emit_isinstance_type_arg(e, element);
            }
            e.write_flat("]");
          } else {
            emit_isinstance_type_arg(e, c.args[1]);
          }
          e.write_flat(")");
        } else if ((n == "min" || n == "max") && !no_kw) {
          // Its keywords come in an object without a prototype, which no
          // dict is: a dict given as the one iterable is never taken for them.
          e.write_flat(helper->text);
          e.write_flat(c.paren());
          c.argument_list();
          if (argc > 0) e.write_flat(", ");
          e.write_flat("{__proto__: null");
          if (!c.keywords.empty()) e.write_flat(", ");
          emit_keyword_members(e, c.keywords);
          e.write_flat("})");
        } else if (const std::uint32_t owned = n == "zip" && !c.optional ? zip_owned_arguments(e, c.args) : 0;
                   owned != 0) {
          need_runtime(e, "__pyZipOwned");
          e.write_flat(fmt::format("__pyZipOwned({}, ", owned));
          c.arguments();
          e.write_flat(")");
        } else {
          e.write_flat(helper->text);
          e.write_flat(c.paren());
          c.arguments();
          e.write_flat(")");
        }
        handled = true;
        break;
    }
    if (handled) return true;
  }
  if (const auto library = react_library_name(n)) {
    if (argc >= 1 && no_kw && is_effect_hook_name(n)) {
      bool any_starred = false;
      for (const Expr& arg : c.args) any_starred = any_starred || arg.is<Expr::Starred>();
      e.write_flat(*library);
      e.write_flat(c.paren());
      if (any_starred) {
        need_runtime(e, "__pyEffectArgs");
        e.write_flat("...__pyEffectArgs(");
        c.argument_list();
        e.write_flat("))");
      } else {
        need_runtime(e, "__pyEffect");
        e.write_flat("__pyEffect(");
        emit_expr_guarded(e, c.args[0]);
        e.write_flat(")");
        for (std::size_t i = 1; i < argc; ++i) {
          e.write_flat(", ");
          emit_expr_guarded(e, c.args[i]);
        }
        e.write_flat(")");
      }
      return true;
    }
    e.write_flat(*library);
    e.write_flat(c.paren());
    c.arguments();
    e.write_flat(")");
    return true;
  }
  if (is_free && !qualified && !e.module_function_names.contains(n) && !e.module_class_names.contains(n) &&
      is_unsupported_builtin(n)) {
    emit_compile_error_expr(e, unsupported_builtin_message(n));
    return true;
  }
  if ((n == "Number" || n == "String" || n == "Symbol" || n == "BigInt" || n == "Boolean") &&
      !e.module_class_names.contains(n) && is_free) {
    e.write_flat(n);
    e.write_flat(c.paren());
    c.arguments();
    e.write_flat(")");
    return true;
  }
  if (e.module_class_names.contains(n) ||
      (has_uppercase_initial(n) && !e.module_function_names.contains(n) && !e.module_alias_names.contains(n))) {
    emit_class_like_call(c, n);
    return true;
  }
  return false;
}

void emit_class_like_call(const CallContext& c, Ident n) {
  Emitter& e = c.e;
  if (emit_module_alias_call(e, n, c.args, c.keywords, c.optional)) return;
  // A name imported from a module of the program is a class or a function
  // whatever its initial: the run-time calls it as Python would.
  if (!c.optional && e.project_import_names.contains(n) && !e.module_class_names.contains(n)) {
    if (c.keywords.empty()) {
      emit_pycall(c);
    } else {
      emit_call_kw(e, [&] { emit_expr_guarded(e, c.func); }, c.args, c.keywords);
    }
    return;
  }
  // An exception class the program does not bind is the run-time's.
  if (c.free(n)) use_exception_class(e, n);
  // A host class the program does not bind (`Map`, `Date`) is the host's.
  const std::string escaped = c.free(n) && is_host_global(n) ? std::string(n) : escape_js_reserved(n);
  const bool no_kw = c.keywords.empty();
  if (!c.optional && e.module_classes_with_new.contains(n)) {
    // Its __new__ may give a str, a number or None, which `new` cannot.
    need_runtime(e, "__pyNew");
    e.write_flat(fmt::format("__pyNew({}, ", escaped));
    if (no_kw) {
      e.write_flat("[");
      c.argument_list();
      e.write_flat("])");
    } else {
      emit_bound_keyword_arguments(e, escaped, c.args, c.keywords);
      e.write_flat(")");
    }
    return;
  }
  if (!no_kw && !c.optional) {
    emit_new_with_keywords(e, escaped, c.args, c.keywords);
    return;
  }
  // Unpacked arguments of a class of the module: their count is known only
  // when the call runs, and a class whose __init__ is its constructor (one
  // deriving from a builtin type, an exception, a deque) is counted there.
  if (!c.optional && e.module_class_names.contains(n) &&
      std::any_of(c.args.begin(), c.args.end(), [](const Expr& a) { return a.is<Expr::Starred>(); })) {
    need_runtime(e, "__pyNew");
    e.write_flat(fmt::format("__pyNew({}, [", escaped));
    c.argument_list();
    e.write_flat("])");
    return;
  }
  const bool plain = e.module_class_names.contains(n) || !no_kw || !is_js_value_class(n);
  emit_constructor_call(c, escaped, !plain);
}

// The name is bound to a function the module or the enclosing function
// defines with `def` (and nothing else), or to one of the module's classes.
bool names_plain_function(const Emitter& e, const NameKey& name) {
  if (e.module_function_names.contains(name) || e.module_class_names.contains(name)) return true;
  for (std::size_t i = e.scopes.size(); i-- > 1;) {
    const ScopeFrame& frame = e.scopes[i];
    if (frame.def_only_locals.contains(name)) return true;
    if (frame.function_locals.contains(name) || frame.global_decls.contains(name)) return false;
  }
  return e.module_signatures.contains(name);
}

// An argument whose text may stand in both branches of a call site: a name
// or a short literal, each read once whichever branch runs.
bool is_simple_argument(const Expr& arg) {
  if (const auto* text = arg.as<Expr::StringLiteral>()) return text->value.size() <= 32;
  return arg.is<Expr::Name>() || arg.is<Expr::IntLiteral>() || arg.is<Expr::FloatLiteral>() ||
         arg.is<Expr::BoolLiteral>() || arg.is<Expr::NoneLiteral>();
}

// A name holding a function value (a lambda kept in a list, a callback, a
// closure a factory returned): a function with no prototype (an arrow, as
// every lambda is, or a bound function) that no class marks is what the
// run-time would call directly, and the site calls it so; so is a function
// with a prototype (a def) once __pyCall has found it no class and marked it
// (__PY_PLAIN_FN). A class, an instance with __call__, a def not called yet,
// or a value that cannot be called goes through __pyCall, and so does a call
// giving more positional values than the function names. Only where the
// arguments are names or short literals, whose text both branches hold.
bool emit_arrow_value_call(const CallContext& c) {
  Emitter& e = c.e;
  if (!c.keywords.empty() || c.optional || c.args.size() > 4 || runs_once(e)) return false;
  for (const Expr& arg : c.args) {
    if (!is_simple_argument(arg)) return false;
  }
  const std::string callee = expr_text(e, c.func);
  std::string arguments;
  for (const Expr& arg : c.args) append_pieces(arguments, arguments.empty() ? "" : ", ", expr_text(e, arg));
  need_runtime(e, "__pyCall");
  need_runtime(e, "__PY_PLAIN_FN");
  write_pieces(e, "(typeof ", callee, " === \"function\" && (", callee, ".prototype === undefined ? ", callee,
               ".__mro__ === undefined : ", callee, "[__PY_PLAIN_FN] === true)");
  // More positional values than the function names: __pyCall refuses them.
  if (!c.args.empty()) write_pieces(e, " && !(", callee, ".__pyparams__?.length < ", c.args.size(), ')');
  write_pieces(e, " ? ", callee, '(', arguments, ") : __pyCall(", callee, ", [", arguments, "]))");
  return true;
}

// `callee_is_attribute`: the callee is read as a plain attribute (a module
// object's member), not bound as a method.
void emit_pycall(const CallContext& c, bool callee_is_attribute) {
  Emitter& e = c.e;
  need_runtime(e, "__pyCall");
  e.write_flat("__pyCall(");
  {
    const ModeScope callee_mode(e.no_bound_method, e.no_bound_method || callee_is_attribute);
    emit_expr_guarded(e, c.func);
  }
  e.write_flat(", [");
  c.arguments();
  e.write_flat("])");
}

// `recv.m(a, k=v)`: the method's own keyword binding (a class or an
// instance with __call__ held in the attribute binds its own). With an
// optional receiver or call, `?.` stops before the arguments are evaluated.
void emit_kw_member_call(const CallContext& c, const Expr::Attribute& attr) {
  Emitter& e = c.e;
  need_runtime(e, "__pyKwArgs");
  need_runtime(e, "__pyCallee");
  const Expr& v = *attr.value;
  const std::string_view dot = attr.optional ? "?." : ".";
  const bool optional = attr.optional || c.optional;
  if (!optional) need_attribute_reader(e, "__pyMethod", attr.attr);
  auto tail = [&](auto&& write_receiver) {
    // The method as a plain call finds it (__pyMethod); an optional link
    // keeps the plain read, which `?.` stops at.
    e.write_flat(optional ? "__pyCallee(" : "__pyMethod(");
    write_receiver();
    if (optional) {
      e.write_flat(fmt::format("{}{})?.call(", dot, attr.attr));
    } else {
      e.write_flat(fmt::format(", {}).call(", js_string_literal(attr.attr)));
    }
    write_receiver();
    e.write_flat(", ...__pyKwArgs(");
    write_receiver();
    e.write_flat(fmt::format("{}{}, [", dot, attr.attr));
    c.argument_list();
    e.write_flat("], ");
    emit_keyword_object(e, c.keywords);
    e.write_flat("))");
  };
  if (is_literal_or_name(v)) {
    tail([&] {
      const bool parenthesise = v.is<Expr::IntLiteral>();
      if (parenthesise) e.write_flat("(");
      emit_expr_guarded(e, v);
      if (parenthesise) e.write_flat(")");
    });
    return;
  }
  // The receiver is evaluated once, through an arrow parameter. Arguments
  // that await need an async arrow, awaited.
  const bool awaited = arguments_contain_await(c.args, c.keywords);
  const std::string temp = fmt::format("__recv{}", e.temp_counter++);
  if (awaited) e.write_flat(awaited_open(e));
  e.write_flat(awaited ? "(async (" : "((");
  e.write_flat(temp);
  e.write_flat(") => ");
  tail([&] { e.write_flat(temp); });
  e.write_flat(")(");
  emit_expr_guarded(e, v);
  e.write_flat(")");
  if (awaited) e.write_flat(awaited_close(e));
}

// `obj.m(args)` calls the method the receiver has with the receiver as
// `this`, found as Python finds it: __pyMethod gives an instance's or a
// host object's own method, an attribute holding a class or an instance
// with __call__ as Python calls it, a builtin value's Python method, and
// AttributeError for a name the value lacks, also where the host's form of
// the value has it (a list's `map`, a str's `at`, a function's `bind`):
//   __pyMethod(obj, "m").call(obj, args)
// Where `m` is a plain method of some of the module's classes, or the
// receiver is `self` in a method of a class whose whole hierarchy is in the
// module, an instance of those classes reads it directly behind an inline
// guard, so each site keeps its own type feedback (nothing of the host but
// Object's own members is on such an instance's chain; a class or callable
// instance stored on the instance is still called as Python calls it, and a
// missing one still raises):
//   (obj instanceof C ? __pyCallee(obj.m) ?? pyBoundMethod(obj, "m") ?? __pyAttrCall(obj, "m", [])
//                     : __pyMethod(obj, "m")).call(obj, args)
// The receiver is evaluated once, before the arguments: a plain name is read
// again, anything else is kept in a function temporary, or passed to an
// arrow where the scope cannot declare one (module level, lambdas,
// comprehensions). Module namespaces and the forms with their own lowering
// keep the plain call.
namespace {

// The dunder methods the run-time's builtin values answer for themselves
// (`fs.__contains__(x)`, `(-5).__abs__()`): a call of one looks the method
// up, as any other method; a number or a list has no such host member. The
// other dunders are called directly on the program's instances.
bool builtin_values_answer(std::string_view dunder) {
  static constexpr std::string_view kAnswered[] = {
      "__contains__", "__len__", "__getitem__", "__setitem__", "__delitem__", "__iter__", "__abs__", "__neg__",
      "__pos__", "__invert__", "__index__", "__int__", "__float__", "__bool__", "__hash__", "__repr__", "__str__",
      "__format__", "__round__",
  };
  for (const std::string_view name : kAnswered) {
    if (name == dunder) return true;
  }
  // A number's, a str's, a list's or a tuple's own operator methods.
  return is_operator_method_name(dunder);
}

// The receivers and names the checked lookup serves, whether the link is
// optional or not.
bool method_lookup_fits(const CallContext& c, const Expr::Attribute& attr) {
  const Emitter& e = c.e;
  const Expr& v = *attr.value;
  if (attr.attr.starts_with("__") && attr.attr.ends_with("__") && !builtin_values_answer(attr.attr)) return false;
  if (const auto* call = v.as<Expr::Call>()) {
    const auto* callee = call->func->as<Expr::Name>();
    if (callee != nullptr && callee->id == "super") return false;
  }
  if (const auto* name = v.as<Expr::Name>()) {
    const std::string& n = name->id;
    if (e.react_module_bindings.contains(n) || e.react_ecosystem_bindings.contains(n) ||
        e.asyncio_bindings.contains(n) || e.stdlib_bindings.contains(n) || e.datetime_module_bindings.contains(n) ||
        e.namespace_import_names.contains(n) || e.relative_import_names.contains(n) || n == "super") {
      return false;
    }
  }
  return true;
}

}  // namespace

bool checked_method_call_fits(const CallContext& c, const Expr::Attribute& attr) {
  return !c.optional && !attr.optional && method_lookup_fits(c, attr);
}

namespace {

// `recv?.m(args)`: None gives undefined, any other receiver calls the method
// it has as Python finds it (a list's `map` is no method of it):
//   ((__optrecv) => __optrecv == null ? undefined : __pyMethod(__optrecv, "m").call(__optrecv, args))(recv)
bool emit_optional_method_call(const CallContext& c, const Expr::Attribute& attr) {
  Emitter& e = c.e;
  if (c.optional || !c.keywords.empty() || !method_lookup_fits(c, attr)) return false;
  need_attribute_reader(e, "__pyMethod", attr.attr);
  const std::string t = fmt::format("__optrecv{}", e.temp_counter++);
  const bool awaited = arguments_contain_await(c.args, c.keywords);
  const bool dict_receiver = static_recv_ty(e, *attr.value) == RecvTy::Dict;
  if (awaited) e.write_flat(awaited_open(e));
  e.write_flat(fmt::format("{}{}) => {} == null ? undefined : __pyMethod({}, {}{}).call({}",
                           awaited ? "(async (" : "((", t, t, t, js_string_literal(attr.attr),
                           dict_receiver ? ", 1" : "", t));
  if (!c.args.empty()) e.write_flat(", ");
  c.arguments();
  e.write_flat("))(");
  {
    const ModeScope callee_mode(e.no_bound_method, true);
    emit_receiver(e, *attr.value);
  }
  e.write_flat(")");
  if (awaited) e.write_flat(awaited_close(e));
  return true;
}

// `(obj instanceof C || obj instanceof D ? <direct read> : __pyMethod(obj, "m"))`,
// or `__pyMethod(obj, "m")` without classes. `first` writes what evaluates
// the receiver (the first test reads it); `object` is the text that reads
// it again, known once `first` has run.
// `dict_receiver`: the receiver is proven a dict, whose keys are never
// its attributes.
template <class WriteFirst>
void write_method_lookup(Emitter& e, const WriteFirst& first, const std::string& object, const std::string& name,
                         const std::vector<std::string>* classes, bool dict_receiver) {
  need_attribute_reader(e, "__pyMethod", name);
  const std::string key = js_string_literal(name);
  if (classes == nullptr) {
    e.write_flat("__pyMethod(");
    first();
    write_pieces(e, ", ", key, dict_receiver ? ", 1)" : ")");
    return;
  }
  need_attribute_reader(e, "pyBoundMethod", name);
  need_attribute_reader(e, "__pyAttrCall", name);
  need_runtime(e, "__pyCallee");
  e.write_flat("(");
  for (std::size_t i = 0; i < classes->size(); ++i) {
    if (i == 0) {
      first();
    } else {
      write_pieces(e, " || ", object);
    }
    write_pieces(e, " instanceof ", escape_js_reserved((*classes)[i]));
  }
  write_pieces(e, " ? __pyCallee(", object, '.', name, ") ?? pyBoundMethod(", object, ", ", key, ") ?? __pyAttrCall(",
               object, ", ", key, ", []) : __pyMethod(", object, ", ", key, "))");
}

// `obj.m` where `m` is a plain method of the module's classes, each kept in
// a module variable after its class statement: an `obj` whose `m` is one of
// those very functions runs it with `obj` as `this`, with nothing more to
// ask (it is no class, no callable instance, no host member, and it names
// `counted` positional values); any other value of `m` (a method replaced on
// the instance or the class, a subclass's property, None, a builtin value)
// goes to __pyMethodOf, which finds the callee as __pyMethod does from the
// value already read, so a getter runs once:
//   (obj != null && ((t = obj.m) === __meth0 || t === __meth1) ? t : __pyMethodOf(obj, "m", t)).call(obj, args)
// (With None, `t` is left from an earlier call and __pyMethodOf ignores it.
// `obj?.m` would read the same, but the engine then makes the call through
// the conditional's value twice as slow.) With positional values to count,
// the slow branch counts them against what it found (__pyArgc). False
// (nothing written) where no temporary holds the read.
template <class WriteFirst>
bool emit_direct_method_lookup(Emitter& e, const WriteFirst& first, const std::string& object, const std::string& name,
                               const std::vector<std::string>& captures, std::size_t counted) {
  const FunctionTemp method(e);
  if (!method.available()) return false;
  const std::string& t = method.name();
  need_attribute_reader(e, "__pyMethodOf", name);
  if (counted > 0) need_runtime(e, "__pyArgc");
  e.write_flat("(");
  first();
  write_pieces(e, " != null && ((", t, " = ", object, '.', name, ')');
  for (std::size_t i = 0; i < captures.size(); ++i) {
    if (i > 0) write_pieces(e, " || ", t);
    write_pieces(e, " === ", captures[i]);
  }
  write_pieces(e, ") ? ", t, " : ");
  if (counted > 0) e.write_flat("__pyArgc(");
  write_pieces(e, "__pyMethodOf(", object, ", ", js_string_literal(name), ", ", t, ')');
  if (counted > 0) write_pieces(e, ", ", object, ", ", counted, ')');
  e.write_flat(")");
  return true;
}

}  // namespace

bool emit_checked_method_call(const CallContext& c, const Expr::Attribute& attr) {
  Emitter& e = c.e;
  const Expr& v = *attr.value;
  if (attr.optional) return emit_optional_method_call(c, attr);
  if (!checked_method_call_fits(c, attr)) return false;
  // Code that runs once finds the method through the general lookup: a
  // guard there saves nothing and adds bytes.
  const std::vector<std::string>* classes = runs_once(e) ? nullptr : plain_method_guard(e, attr.attr);
  if (const auto* name = v.as<Expr::Name>(); classes == nullptr && name != nullptr && name->id == "self") {
    // `self.m()` in a method: its own class guards the direct read, also
    // where `m` is defined by a later subclass.
    classes = self_class_guard(e);
  }
  const bool dict_receiver = static_recv_ty(e, v) == RecvTy::Dict;
  // Positional values a method might not name are counted against it before
  // the call (__pyArgc), as Python refuses them; a call with none, or with
  // keywords (__pyKwArgs binds those), needs no count.
  bool counted = !c.args.empty() && c.keywords.empty();
  bool starred = false;
  for (const Expr& a : c.args) starred = starred || a.is<Expr::Starred>();
  counted = counted && !starred;
  if (counted) need_runtime(e, "__pyArgc");
  auto write_receiver = [&e, &v] {
    const ModeScope callee_mode(e.no_bound_method, true);
    emit_receiver(e, v);
  };
  // Where every class of the guard keeps its method in a module variable
  // and takes this many positional values, the method read is compared with
  // those functions and called directly (see emit_direct_method_lookup).
  // (The comparison names no class: it holds also before the classes are
  // defined, or where a local shadows a class's name.)
  if (const auto plain = e.plain_method_classes.find(attr.attr);
      plain != e.plain_method_classes.end() && plain->second.size() <= kMaxGuardClasses && !dict_receiver &&
      !starred && c.keywords.empty() && !runs_once(e)) {
    if (const auto captures = plain_method_captures(e, plain->second, attr.attr, c.args.size())) {
      std::optional<FunctionTemp> receiver_temp;
      const bool plain_name = is_plain_name_read(e, v);
      if (!plain_name) receiver_temp.emplace(e);
      if (plain_name || receiver_temp->available()) {
        std::string object;
        auto first = [&] {
          if (plain_name) {
            const std::size_t start = e.output.size();
            write_receiver();
            object = e.output.substr(start);
          } else {
            object = receiver_temp->name();
            write_pieces(e, '(', object, " = ");
            write_receiver();
            e.write_flat(")");
          }
        };
        if (emit_direct_method_lookup(e, first, object, attr.attr, *captures, counted ? c.args.size() : 0)) {
          write_pieces(e, ".call(", object);
          if (!c.args.empty()) e.write_flat(", ");
          c.arguments();
          e.write_flat(")");
          return true;
        }
      }
    }
  }
  auto write_call = [&](std::string_view object) {
    if (counted) write_pieces(e, ", ", object, ", ", c.args.size(), ')');
    write_pieces(e, ".call(", object);
    if (!c.args.empty()) e.write_flat(", ");
    c.arguments();
    e.write_flat(")");
  };
  if (is_plain_name_read(e, v)) {
    std::string object;
    auto first = [&] {
      const std::size_t start = e.output.size();
      write_receiver();
      object = e.output.substr(start);
    };
    if (counted) e.write_flat("__pyArgc(");
    write_method_lookup(e, first, object, attr.attr, classes, dict_receiver);
    write_call(object);
    return true;
  }
  const FunctionTemp temp(e);
  if (temp.available()) {
    auto first = [&] {
      write_pieces(e, '(', temp.name(), " = ");
      write_receiver();
      e.write_flat(")");
    };
    if (counted) e.write_flat("__pyArgc(");
    write_method_lookup(e, first, temp.name(), attr.attr, classes, dict_receiver);
    write_call(temp.name());
    return true;
  }
  const bool awaited = arguments_contain_await(c.args, c.keywords);
  const std::string param = concat("__recv", e.temp_counter++);
  if (awaited) e.write_flat(awaited_open(e));
  write_pieces(e, awaited ? "(async (" : "((", param, ") => ");
  if (counted) e.write_flat("__pyArgc(");
  write_method_lookup(e, [&] { e.write_flat(param); }, param, attr.attr, classes, dict_receiver);
  write_call(param);
  e.write_flat(")(");
  write_receiver();
  e.write_flat(")");
  if (awaited) e.write_flat(awaited_close(e));
  return true;
}

// Arguments whose lowering may be written twice, once in each branch of a
// guard: a few nodes, none of them opening a scope, binding a name or
// suspending the function.
bool arguments_fit_twice(const std::vector<Expr>& args) {
  std::size_t nodes = 0;
  bool fits = true;
  for (const Expr& arg : args) {
    walk_expr(arg, [&](const Expr& x) {
      ++nodes;
      if (x.is<Expr::Lambda>() || x.is<Expr::ListComp>() || x.is<Expr::SetComp>() || x.is<Expr::DictComp>() ||
          x.is<Expr::GeneratorExp>() || x.is<Expr::Await>() || x.is<Expr::Yield>() || x.is<Expr::YieldFrom>() ||
          x.is<Expr::NamedExpr>() || x.is<Expr::Starred>()) {
        fits = false;
      }
      return fits;
    });
  }
  return fits && nodes <= 8;
}

// `o.find(x)` where `find` is a plain method of some of the module's
// classes and also the name of a builtin type's method, which the method
// lowering gives to that type's helper: an instance of those classes calls
// its own method as the checked method call does, any other value takes
// the helper. The receiver is evaluated once (a plain name is read again,
// anything else goes through a function temporary); the arguments are
// written in both branches, of which one runs, so they must be small.
//   (o instanceof C ? ((t = o?.find) === __meth0 ? t : __pyMethodOf(o, "find", t)).call(o, x) : pyFind(o, x))
bool emit_plain_method_call(const CallContext& c, const Expr::Attribute& attr) {
  Emitter& e = c.e;
  if (!c.keywords.empty() || !checked_method_call_fits(c, attr) || !arguments_fit_twice(c.args)) return false;
  const auto helper = method_call_helper(e, attr, c.args.size(), &c.call_expr != e.discarded_value);
  if (!helper) return false;
  const std::vector<std::string>* classes = plain_method_guard(e, attr.attr);
  if (classes == nullptr) return false;
  const bool plain = is_plain_name_read(e, *attr.value);
  std::optional<FunctionTemp> temp;
  if (!plain && !temp.emplace(e).available()) return false;
  need_attribute_reader(e, "pyBoundMethod", attr.attr);
  need_attribute_reader(e, "__pyAttrCall", attr.attr);
  need_runtime(e, "__pyCallee");
  need_method_helper(e, *helper, *attr.value);
  e.write_flat("(");
  std::string object;
  if (plain) {
    const std::size_t start = e.output.size();
    emit_expr_guarded(e, *attr.value);
    object = e.output.substr(start);
  } else {
    object = temp->name();
    write_pieces(e, '(', object, " = ");
    emit_expr_guarded(e, *attr.value);
    e.write_flat(")");
  }
  for (std::size_t i = 0; i < classes->size(); ++i) {
    if (i > 0) write_pieces(e, " || ", object);
    write_pieces(e, " instanceof ", escape_js_reserved((*classes)[i]));
  }
  const std::string key = js_string_literal(attr.attr);
  e.write_flat(" ? ");
  // The instance's method compared with the functions the classes defined,
  // as emit_direct_method_lookup writes it.
  const auto captures = plain_method_captures(e, *classes, attr.attr, c.args.size());
  if (!captures || !emit_direct_method_lookup(e, [&] { e.write_flat(object); }, object, attr.attr, *captures,
                                              c.args.empty() ? 0 : c.args.size())) {
    write_pieces(e, "(__pyCallee(", object, "?.", attr.attr, ") ?? pyBoundMethod(", object, ", ", key,
                 ") ?? __pyAttrCall(", object, ", ", key, ", []))");
  }
  write_pieces(e, ".call(", object);
  if (!c.args.empty()) e.write_flat(", ");
  c.arguments();
  write_pieces(e, ") : ", *helper, '(', object);
  if (!c.args.empty()) e.write_flat(", ");
  c.arguments();
  e.write_flat("))");
  return true;
}

// `import lib` of a module that is neither the standard library nor a
// React-family package: its attributes are that module's own definitions.
bool is_user_module_namespace(const Emitter& e, const std::string& name) {
  return e.namespace_import_names.contains(name) && !e.react_ecosystem_bindings.contains(name) &&
         !e.react_module_bindings.contains(name) && !e.asyncio_bindings.contains(name);
}

void emit_general(const CallContext& c) {
  Emitter& e = c.e;
  const auto* attr = is_host_slot_attribute(c.func) ? nullptr : c.func.as<Expr::Attribute>();
  const auto* value_name = attr != nullptr ? attr->value->as<Expr::Name>() : nullptr;
  const bool no_kw = c.keywords.empty();

  // `cls(...)` inside a classmethod.
  if (e.in_classmethod && !c.optional) {
    if (const auto* name = c.func.as<Expr::Name>(); name != nullptr && name->id == "cls") {
      // cls may be any subclass: where one of the module's classes defines
      // __new__, or classes come from other modules, the call may give a
      // str, a number or None, which `new` cannot.
      if (!e.module_classes_with_new.empty() || !e.project_import_names.empty()) {
        need_runtime(e, "__pyNew");
        e.write_flat("__pyNew(cls, ");
        if (no_kw) {
          e.write_flat("[");
          c.argument_list();
          e.write_flat("])");
        } else {
          emit_bound_keyword_arguments(e, "cls", c.args, c.keywords);
          e.write_flat(")");
        }
        return;
      }
      if (!no_kw) {
        emit_new_with_keywords(e, "cls", c.args, c.keywords);
      } else {
        e.write_flat("new cls(");
        c.argument_list();
        e.write_flat(")");
      }
      return;
    }
  }
  if (attr != nullptr && !attr->optional && value_name != nullptr) {
    if (refuse_missing_stdlib_attribute(e, *attr->value, attr->attr)) return;
    // Calls through a class of the module: `Base.method(self, ...)`.
    if (e.module_class_names.contains(value_name->id)) {
      need_runtime(e, "__pyClassCall");
      // A special method the class does not define is object's.
      if (e.inline_runtime && is_object_method_name(attr->attr)) need_runtime(e, "__PY_OBJECT_METHODS");
      const std::string cls = escape_js_reserved(value_name->id);
      if (!no_kw) {
        need_runtime(e, "__pyClassCallKw");
        e.write_flat(fmt::format("__pyClassCallKw({}, \"{}\", [", cls, attr->attr));
        c.argument_list();
        e.write_flat("], ");
        emit_keyword_object(e, c.keywords);
        e.write_flat(")");
      } else {
        e.write_flat(fmt::format("__pyClassCall({}, \"{}\", [", cls, attr->attr));
        c.argument_list();
        e.write_flat("])");
      }
      return;
    }
    // Classes of imported modules: `datetime.date(...)`.
    const std::string_view a = attr->attr;
    const bool datetime_class = e.datetime_module_bindings.contains(value_name->id) &&
                                (a == "date" || a == "time" || a == "timedelta" || a == "datetime" || a == "timezone");
    // The run-time's own modules name their classes with a capital; a
    // module of the program may not, so its members are called below.
    const bool stdlib_class = e.stdlib_bindings.contains(value_name->id) && has_uppercase_initial(a) &&
                              !is_user_module_namespace(e, value_name->id);
    if (datetime_class || stdlib_class) {
      // The module value goes through the name lowering (it may be an
      // import temporary).
      auto write_class = [&] {
        emit_expr_guarded(e, *attr->value);
        e.write_flat(".");
        e.write_flat(a);
      };
      if (c.optional) {
        e.write_flat("(");
        write_class();
        e.write_flat(" == null ? undefined : new ");
        write_class();
        e.write_flat("(");
        c.arguments();
        e.write_flat("))");
      } else {
        e.write_flat("new ");
        write_class();
        e.write_flat("(");
        c.arguments();
        e.write_flat(")");
      }
      return;
    }
    // A name of an imported module (`import lib`, `from . import lib`) may
    // be a class, whatever its initial, which
    // JavaScript only constructs with `new`: the run-time calls the value
    // as Python would (`lib.Box(2)` constructs, `lib.total()` calls).
    if (no_kw && !c.optional && is_user_module_namespace(e, value_name->id)) {
      emit_pycall(c, true);
      return;
    }
  }
  if (attr != nullptr && !(value_name != nullptr && e.stdlib_bindings.contains(value_name->id))) {
    if (emit_plain_method_call(c, *attr)) return;
    if (emit_method_call(e, c.call_expr, *attr, c.args, c.keywords, c.optional)) return;
  }
  if (!no_kw) {
    if (attr != nullptr) {
      emit_kw_member_call(c, *attr);
      return;
    }
    if (!c.optional) {
      emit_call_kw(e, [&] { emit_expr_guarded(e, c.func); }, c.args, c.keywords);
      return;
    }
    // `f?.(a, k=v)`: the callee is tested once; keywords still go through
    // the keyword protocol, never as a trailing positional object.
    if (is_literal_or_name(c.func)) {
      e.write_flat("(");
      emit_expr_guarded(e, c.func);
      e.write_flat(" == null ? undefined : ");
      emit_call_kw(e, [&] { emit_expr_guarded(e, c.func); }, c.args, c.keywords);
      e.write_flat(")");
      return;
    }
    const bool awaited = arguments_contain_await(c.args, c.keywords);
    const std::string temp = fmt::format("__fn{}", e.temp_counter++);
    if (awaited) e.write_flat(awaited_open(e));
    e.write_flat(fmt::format("{}{}) => {} == null ? undefined : ", awaited ? "(async (" : "((", temp, temp));
    emit_call_kw(e, [&] { e.write_flat(temp); }, c.args, c.keywords);
    e.write_flat(")(");
    emit_expr_guarded(e, c.func);
    e.write_flat(")");
    if (awaited) e.write_flat(awaited_close(e));
    return;
  }
  if (no_kw && attr != nullptr && !attr->optional && e.module_class_names.contains(attr->attr)) {
    const bool excluded = value_name != nullptr && (e.module_class_names.contains(value_name->id) ||
                                                    e.relative_import_names.contains(value_name->id) ||
                                                    e.stdlib_bindings.contains(value_name->id) ||
                                                    e.namespace_import_names.contains(value_name->id));
    if (!excluded) {
      need_attribute_reader(e, "__pyAttrCall", attr->attr);
      e.write_flat("__pyAttrCall(");
      emit_expr_guarded(e, *attr->value);
      e.write_flat(fmt::format(", \"{}\", [", attr->attr));
      c.argument_list();
      e.write_flat("])");
      return;
    }
  }
  // A value that is not known to be a function may hold a class or an
  // instance with __call__: it is called through the run-time.
  if (const auto* name = c.func.as<Expr::Name>()) {
    if (is_bound_in_scope(e, name->id) && !names_plain_function(e, name->id)) {
      if (!emit_arrow_value_call(c)) emit_pycall(c);
      return;
    }
  } else if (attr == nullptr && !c.optional && !c.func.is<Expr::Lambda>()) {
    emit_pycall(c);
    return;
  }
  if (attr != nullptr && emit_checked_method_call(c, *attr)) return;
  // The plain call.
  {
    const ModeScope callee_mode(e.no_bound_method, true);
    const bool parenthesise = c.func.is<Expr::Lambda>() || c.func.is<Expr::IfExp>() || c.func.is<Expr::Await>();
    if (parenthesise) e.write_flat("(");
    emit_expr_guarded(e, c.func);
    if (parenthesise) e.write_flat(")");
  }
  e.write_flat(c.paren());
  c.arguments();
  e.write_flat(")");
}

}  // namespace

void emit_call_kw(Emitter& e, const std::function<void()>& write_callee, const std::vector<Expr>& args,
                  const std::vector<Keyword>& keywords) {
  need_runtime(e, "__pyCallKw");
  e.write_flat("__pyCallKw(");
  write_callee();
  e.write_flat(", [");
  emit_argument_list(e, args);
  e.write_flat("], ");
  emit_keyword_object(e, keywords);
  e.write_flat(")");
}

void emit_argument_list(Emitter& e, const std::vector<Expr>& args) {
  bool first = true;
  for (const Expr& arg : args) {
    if (!first) e.write_flat(", ");
    first = false;
    emit_expr_guarded(e, arg);
  }
}

void emit_keyword_object(Emitter& e, const std::vector<Keyword>& keywords) {
  bool has_unpack = false;
  for (const Keyword& kw : keywords) has_unpack = has_unpack || !kw.name;
  auto write_named = [&e](const Keyword& kw) {
    e.write_flat(object_literal_key(*kw.name));
    e.write_flat(": ");
    emit_expr_guarded(e, kw.value);
  };
  if (!has_unpack) {
    e.write_flat("{");
    bool first = true;
    for (const Keyword& kw : keywords) {
      if (!first) e.write_flat(", ");
      first = false;
      write_named(kw);
    }
    e.write_flat("}");
    return;
  }
  need_runtime(e, "pyDictMerge");
  e.write_flat("pyDictMerge(");
  bool first_part = true;
  bool in_run = false;
  for (const Keyword& kw : keywords) {
    if (!kw.name) {
      if (in_run) e.write_flat("}");
      in_run = false;
      if (!first_part) e.write_flat(", ");
      first_part = false;
      emit_expr_guarded(e, kw.value);
      continue;
    }
    if (!in_run) {
      if (!first_part) e.write_flat(", ");
      first_part = false;
      e.write_flat("{");
      in_run = true;
    } else {
      e.write_flat(", ");
    }
    write_named(kw);
  }
  if (in_run) e.write_flat("}");
  e.write_flat(")");
}

void emit_new_with_keywords(Emitter& e, std::string_view class_text, const std::vector<Expr>& args,
                            const std::vector<Keyword>& keywords) {
  e.write_flat(fmt::format("new {}(...", class_text));
  emit_bound_keyword_arguments(e, class_text, args, keywords);
  e.write_flat(")");
}

void emit_bound_keyword_arguments(Emitter& e, std::string_view callee_text, const std::vector<Expr>& args,
                                  const std::vector<Keyword>& keywords) {
  need_runtime(e, "__pyKwArgs");
  e.write_flat(fmt::format("__pyKwArgs({}, [", callee_text));
  emit_argument_list(e, args);
  e.write_flat("], ");
  emit_keyword_object(e, keywords);
  e.write_flat(")");
}

bool emit_module_alias_call(Emitter& e, std::string_view name, const std::vector<Expr>& args,
                            const std::vector<Keyword>& keywords, bool optional) {
  if (optional || !e.module_hoisted_names.contains(name)) return false;
  const std::string c = escape_js_reserved(name);
  need_runtime(e, "__pyCall");
  e.write_flat(fmt::format("__pyCall({}, ", c));
  if (!keywords.empty()) {
    emit_bound_keyword_arguments(e, c, args, keywords);
    e.write_flat(")");
  } else {
    e.write_flat("[");
    emit_argument_list(e, args);
    e.write_flat("])");
  }
  return true;
}

void emit_import_module_call(Emitter& e, const std::vector<Expr>& args, std::size_t keyword_count) {
  if (keyword_count > 0) {
    emit_compile_error_expr(e, msg::kImportModuleKeywords);
    return;
  }
  e.write_flat("import(");
  emit_argument_list(e, args);
  e.write_flat(")");
}

std::optional<std::string> dotted_name(const Expr& expr) {
  if (const auto* name = expr.as<Expr::Name>()) return name->id;
  if (const auto* attr = expr.as<Expr::Attribute>(); attr != nullptr && !attr->optional) {
    if (auto base = dotted_name(*attr->value)) return *base + "." + attr->attr;
  }
  return std::nullopt;
}

bool is_program_binding(const Emitter& e, std::string_view name) {
  return is_bound_in_scope(e, name) || e.module_function_names.contains(name) || e.module_class_names.contains(name) ||
         e.import_bound_names.contains(name) || e.react_snake_names.contains(name) || e.stdlib_bindings.contains(name);
}

bool is_custom_element_name(const Emitter& e, std::string_view name) {
  if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;
  for (char ch : name) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) return false;
  }
  return !is_program_binding(e, name) && !is_runtime_builtin(name) && !is_browser_global_function(name);
}

bool has_uppercase_initial(std::string_view name) {
  if (name.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(name[0]);
  if (first >= 'A' && first <= 'Z') return true;
  if (first < 0x80) return false;
  const unicode::Decoded d = unicode::decode_utf8(name, 0);
  return d.length != 0 && unicode::has_uppercase(d.cp);
}

bool is_literal_or_name(const Expr& x) {
  return x.is<Expr::IntLiteral>() || x.is<Expr::FloatLiteral>() || x.is<Expr::ImaginaryLiteral>() ||
         x.is<Expr::StringLiteral>() || x.is<Expr::BoolLiteral>() || x.is<Expr::NoneLiteral>() || x.is<Expr::Name>();
}

bool arguments_contain_await(const std::vector<Expr>& args, const std::vector<Keyword>& keywords) {
  for (const Expr& a : args) {
    if (expr_contains_await(a)) return true;
  }
  for (const Keyword& k : keywords) {
    if (expr_contains_await(k.value)) return true;
  }
  return false;
}

namespace {

// The two refused shapes of an explicit `create_element` call; true when
// one was reported (its throwing expression is then the whole call).
bool refuse_create_element(Emitter& e, const std::vector<Expr>& args, const std::vector<Keyword>& keywords) {
  if (keywords.empty()) return false;
  if (args.empty()) {
    emit_compile_error_expr(e, msg::kCreateElementNoTag);
    return true;
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].is<Expr::Dict>()) {
      emit_compile_error_expr(e, msg::kCreateElementAmbiguous);
      return true;
    }
  }
  return false;
}

// An element call of a Name callee inside element context (and the
// intrinsic-tag error outside it); false when the call is none of those.
bool emit_name_element_call(const CallContext& c, Ident n) {
  Emitter& e = c.e;
  if (!e.returns_elements) {
    if (is_html_tag_name(n) && is_custom_element_name(e, n)) {
      emit_compile_error_expr(e, fmt::format(fmt::runtime(msg::kHtmlTagOutsideElement), n));
      return true;
    }
    return false;
  }
  if (e.module_class_names.contains(n)) {
    emit_class_like_call(c, n);
    return true;
  }
  if (is_js_global_class(n)) {
    emit_constructor_call(c, c.free(n) ? std::string(n) : escape_js_reserved(n), false);
    return true;
  }
  if (e.react_snake_names.contains(n)) {
    if (!has_uppercase_initial(n)) return false;
    emit_element(e, n, c.args, c.keywords);
    return true;
  }
  if (!is_element_name(e, n)) return false;
  if (is_html_tag_name(n) && is_program_binding(e, n)) {
    report_error(e, fmt::format(fmt::runtime(msg::kHtmlTagCollision), n));
  }
  emit_element(e, n, c.args, c.keywords);
  return true;
}

// `motion.div(...)`, `ui.Card(...)` and `tag(props...)(children...)` inside
// element context; false when the callee is neither form.
bool emit_member_or_curried_element(const CallContext& c) {
  Emitter& e = c.e;
  if (!e.returns_elements) return false;
  if (const auto* attr = c.func.as<Expr::Attribute>(); attr != nullptr && !attr->optional) {
    const auto dotted = dotted_name(*attr->value);
    if (!dotted) return false;
    const std::string_view first = std::string_view(*dotted).substr(0, dotted->find('.'));
    if (!has_uppercase_initial(attr->attr) && !e.motion_bindings.contains(first)) return false;
    emit_element(e, *dotted + "." + attr->attr, c.args, c.keywords);
    return true;
  }
  if (const auto* inner = c.func.as<Expr::Call>(); inner != nullptr && inner->args.empty()) {
    const auto* name = inner->func->as<Expr::Name>();
    if (name == nullptr || !is_element_name(e, name->id)) return false;
    emit_element(e, name->id, c.args, inner->keywords);
    return true;
  }
  return false;
}

}  // namespace

namespace {

// `namedtuple(...)` or `collections.namedtuple(...)` of the run-time's
// collections module.
bool is_namedtuple_factory(const Emitter& e, const Expr& func) {
  if (const auto* attr = func.as<Expr::Attribute>()) {
    const auto* value = attr->value->as<Expr::Name>();
    if (value == nullptr || attr->attr != "namedtuple") return false;
    const auto module = e.stdlib_module_names.find(value->id);
    return module != e.stdlib_module_names.end() && module->second.module == "collections";
  }
  const auto* name = func.as<Expr::Name>();
  if (name == nullptr) return false;
  for (auto scope = e.scopes.rbegin(); scope != e.scopes.rend(); ++scope) {
    const auto found = scope->import_bindings.find(name->id);
    if (found == scope->import_bindings.end()) {
      if (scope->function_locals.contains(name->id) || scope->declared_names.contains(name->id)) return false;
      continue;
    }
    std::string origin = resolve_module_specifier(e, "collections");
    origin.push_back('\0');
    origin += "namedtuple";
    return found->second.text == origin;
  }
  return false;
}

}  // namespace

namespace {

// The lambda of `sorted(xs, key=lambda x: (a, b))`, a call of the builtin
// whose key is a lambda of plain parameters returning a tuple display
// without a starred item; null for any other call. Such a key's tuples are
// made for the sort alone (nothing else sees them), so they are made as
// plain arrays, which cost less than tuples, and read by the sort as tuples.
const Expr* sort_row_key(const Emitter& e, const Expr& call_expr, const std::vector<Keyword>& keywords) {
  const auto* call = call_expr.as<Expr::Call>();
  if (call == nullptr || call->optional || !calls_builtin(e, *call, "sorted")) return nullptr;
  for (const Keyword& kw : keywords) {
    if (!kw.name || *kw.name != "key") continue;
    const auto* lambda = kw.value.as<Expr::Lambda>();
    if (lambda == nullptr) return nullptr;
    for (const Param& p : lambda->params) {
      if (p.default_ || p.star || p.double_star || p.keyword_only) return nullptr;
    }
    const auto* tuple = lambda->body->as<Expr::Tuple>();
    if (tuple == nullptr || tuple->elements.empty()) return nullptr;
    for (const Expr& item : tuple->elements) {
      if (item.is<Expr::Starred>()) return nullptr;
    }
    return &kw.value;
  }
  return nullptr;
}

}  // namespace

namespace {

// The f-string `xs.append(f"...")` appends: one that ends up in a list
// rather than printed or dropped.
const Expr::FString* appended_fstring(const Expr& func, const std::vector<Expr>& args,
                                      const std::vector<Keyword>& keywords) {
  const auto* attr = func.as<Expr::Attribute>();
  if (attr == nullptr || attr->attr != "append" || args.size() != 1 || !keywords.empty()) return nullptr;
  return args[0].as<Expr::FString>();
}

}  // namespace

void emit_call(Emitter& e, const Expr& call_expr, const Expr& func, const std::vector<Expr>& args,
               const std::vector<Keyword>& keywords, bool optional) {
  // A namedtuple class is of the module that makes it, as CPython finds
  // from the calling frame: `<class '__main__.P'>`.
  if (!optional && !e.in_namedtuple_call && is_namedtuple_factory(e, func) &&
      std::none_of(keywords.begin(), keywords.end(), [](const Keyword& k) { return k.name == "module"; })) {
    const ModeScope once(e.in_namedtuple_call, true);
    e.write_flat("Object.assign(");
    emit_call(e, call_expr, func, args, keywords, optional);
    write_pieces(e, ", {__module__: ", js_string_literal(e.module_name), "})");
    return;
  }
  const ModeScope not_namedtuple(e.in_namedtuple_call, false);
  // A member access is plain only while it is the callee being written, not
  // inside the arguments.
  const ModeScope plain_callee(e.no_bound_method, false);
  const ModeScope star_args(e.star_call_args, &args);
  const ModeScope star_func(e.star_call_func, &func);
  const CallContext c{e, call_expr, func, args, keywords, optional};
  const bool no_kw = keywords.empty();
  const ModeScope row_key(e.row_key_lambda, sort_row_key(e, call_expr, keywords));
  const ModeScope kept_text(e.kept_fstring, appended_fstring(func, args, keywords));

  // An f-string's conversion or format spec, written by the parser as a
  // call of the run-time's helper: its callee spans the whole call (one
  // written in the program ends before its arguments). The helper is
  // meant even where the program binds a name of its own so spelt.
  if (const auto* name = func.as<Expr::Name>();
      name != nullptr && no_kw && !optional && func.span.start == call_expr.span.start &&
      func.span.end == call_expr.span.end && is_parser_made_helper(name->id) && is_bound_in_scope(e, name->id)) {
    need_runtime(e, name->id);
    write_pieces(e, name->id, "(");
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (i != 0) e.write_flat(", ");
      emit_expr_guarded(e, args[i]);
    }
    e.write_flat(")");
    return;
  }

  if (const auto* name = func.as<Expr::Name>()) {
    const Ident n = name->id;
    // setattr() of a class known only at run time writes a class attribute
    // through the class machinery, which the module then carries.
    if (n == "setattr" && !e.module_class_names.empty() && c.free(n)) need_runtime(e, "__pyClassAttr");
    if (n == "pyFormatSpec" && args.size() == 2 && no_kw && !e.innermost().declared_names.contains(n)) {
      const bool is_float = is_static_float(e, args[0]);
      // The options of a format written out in full (`{i:05d}`) are built
      // once, where first used, as a tuple of constants is: the helper only
      // reads them.
      const bool constant = is_constant_format_options(args[1]);
      if (is_float || constant) {
        need_runtime(e, "pyFormatSpec");
        e.write_flat("pyFormatSpec");
        e.write_flat(c.paren());
        emit_expr_guarded(e, args[0]);
        e.write_flat(", ");
        if (constant) {
          std::string options = concat("__fmt", e.tuple_constants.size());
          write_pieces(e, '(', options, " ?\?= ");
          e.tuple_constants.push_back(std::move(options));
        }
        emit_expr_guarded(e, args[1]);
        if (constant) e.write_flat(")");
        e.write_flat(is_float ? ", true)" : ")");
        return;
      }
    }
    if (n == "super" && no_kw) {
      if (args.empty() && !e.class_stack.empty()) {
        need_runtime(e, "__pySuper");
        e.write_flat(fmt::format("__pySuper({}, this)", escape_js_reserved(e.class_stack.back().name)));
        return;
      }
      if (args.size() == 2) {
        need_runtime(e, "__pySuper");
        e.write_flat("__pySuper(");
        emit_expr_guarded(e, args[0]);
        e.write_flat(", ");
        emit_expr_guarded(e, args[1]);
        e.write_flat(")");
        return;
      }
    }
    if (!optional && e.create_element_bindings.contains(n) && !(args.size() <= 1 && no_kw)) {
      if (!refuse_create_element(e, args, keywords)) {
        {
          const ModeScope callee_mode(e.no_bound_method, true);
          emit_expr_guarded(e, func);
        }
        e.write_flat("(");
        emit_create_element_args(e, args, keywords);
        e.write_flat(")");
      }
      return;
    }
    // A `dict(...)` whose name later takes keys a plain object would order
    // first becomes a dict object, which keeps insertion order.
    const bool as_dict_object =
        n == "dict" && e.force_py_dict && (!args.empty() || !keywords.empty()) && c.free(n) && !optional;
    if (n == "dict") e.force_py_dict = false;
    if (as_dict_object) {
      need_runtime(e, "__pyAsDictObject");
      e.write_flat("__pyAsDictObject(");
    }
    if (!emit_name_element_call(c, n) && (optional || !emit_static_arity_error(e, n, args, keywords)) &&
        (optional || !emit_star_counted_call(e, n, args, keywords)) &&
        (optional || !emit_static_keyword_call(e, n, args, keywords)) && !emit_name_callee_forms(c, n)) {
      emit_general(c);
    }
    if (as_dict_object) e.write_flat(")");
    return;
  }

  if (const auto* attr = func.as<Expr::Attribute>(); attr != nullptr && !is_host_slot_name(attr->attr)) {
    const auto* value_name = attr->value->as<Expr::Name>();
    if (value_name != nullptr) {
      if (auto module = e.react_module_bindings.find(value_name->id); module != e.react_module_bindings.end()) {
        const ReactExport exported = resolve_react_export(module->second, attr->attr);
        if (exported.kind == ReactExport::Kind::Found && exported.js_name == "createElement") {
          if (!refuse_create_element(e, args, keywords)) {
            emit_expr_guarded(e, *attr->value);
            e.write_flat(attr->optional ? "?." : ".");
            e.write_flat("createElement");
            e.write_flat(c.paren());
            emit_create_element_args(e, args, keywords);
            e.write_flat(")");
          }
          return;
        }
      }
    }
    if (value_name != nullptr && e.react_ecosystem_bindings.contains(value_name->id) &&
        attr->attr.find('_') != std::string::npos) {
      emit_expr_guarded(e, *attr->value);
      e.write_flat(attr->optional ? "?." : ".");
      e.write_flat(react_camel_case(attr->attr));
      e.write_flat(c.paren());
      c.arguments();
      e.write_flat(")");
      return;
    }
    if (!attr->optional && attr->attr == "import_module" && value_name != nullptr &&
        e.importlib_bindings.contains(value_name->id) && !is_bound_in_scope(e, value_name->id)) {
      emit_compile_error_expr(e, msg::kImportlibMemberForm);
      return;
    }
    if (!attr->optional && value_name != nullptr && keywords.empty() && !args.empty() &&
        is_builtin_type_method(value_name->id, attr->attr) && !is_bound_in_scope(e, value_name->id)) {
      // `set.remove(self, x)` inside a subclass's own `remove` is the builtin's
      // method: the type object's, never the receiver's (which would recurse).
      // Its operator methods come with the tables an inlined run-time adds
      // only where a program reads one.
      if (e.inline_runtime && reaches_builtin_operator_table(attr->attr)) need_runtime(e, "__PY_BUILTIN_OPERATORS");
      emit_expr_guarded(e, *attr->value);
      e.write_flat(".");
      e.write_flat(attr->attr);
      e.write_flat("(");
      emit_argument_list(e, args);
      e.write_flat(")");
      return;
    }
    if (!attr->optional && value_name != nullptr && value_name->id == "frozenset" &&
        !args.empty() && !e.innermost().declared_names.contains(value_name->id)) {
      // `frozenset.union(a, b)` is `a.union(b)`.
      const Expr callee(Expr::Attribute{box(clone(args[0])), attr->attr, false}, func.span);
      const std::vector<Expr> rest(args.begin() + 1, args.end());
      emit_call(e, call_expr, callee, rest, keywords, optional);
      return;
    }
  }
  if (emit_member_or_curried_element(c)) return;
  emit_general(c);
}

}  // namespace norva::js
