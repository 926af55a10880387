// Class definitions: the JavaScript class with its `extends` clause and
// members, then the lines that give it Python behaviour at run time:
// registration with the run-time class system, `__name__`, `__doc__`,
// class attributes, nested classes, method lines and class decorators.

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "codegen_js/lowering.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/model_class.h"
#include "codegen_js/statement_messages.h"

namespace norva::js {

namespace {

bool is_name(const Expr& expr, std::string_view id) {
  const auto* name = expr.as<Expr::Name>();
  return name != nullptr && name->id == id;
}

// Whether the class body defines __eq__ and binds no __hash__ of its own.
bool defines_eq_without_hash(const Block& body) {
  bool eq = false;
  for (const Stmt& stmt : body) {
    if (const auto* def = stmt.as<Stmt::FuncDef>()) {
      if (def->name == "__hash__") return false;
      eq = eq || def->name == "__eq__";
    } else if (const auto* assign = stmt.as<Stmt::Assign>()) {
      for (const Expr& target : assign->targets) {
        if (is_name(target, "__hash__")) return false;
      }
    } else if (const auto* ann = stmt.as<Stmt::AnnAssign>(); ann != nullptr && is_name(ann->target, "__hash__")) {
      return false;
    }
  }
  return eq;
}

// Typing's own name for a base written as a name `from typing import`
// bound and the program has not rebound, or null.
const std::string* typing_name_of(const Emitter& e, const Expr& base) {
  const auto* name = base.as<Expr::Name>();
  if (name == nullptr || is_bound_in_scope(e, name->id)) return nullptr;
  const auto typing = e.typing_imports.find(name->id);
  return typing != e.typing_imports.end() ? &typing->second : nullptr;
}

// `Generic[T]`, `Protocol` or `Protocol[T]` among a class's bases: typing's
// markers for the type checker, which add nothing to what the class does.
bool is_typing_marker_base(const Emitter& e, const Expr& base) {
  const auto* sub = base.as<Expr::Subscript>();
  const std::string* typing = typing_name_of(e, sub != nullptr ? *sub->value : base);
  return typing != nullptr && (*typing == "Generic" || *typing == "Protocol");
}

std::vector<const Expr*> bases_without_object(const Emitter& e, const std::vector<Expr>& bases) {
  std::vector<const Expr*> out;
  const bool object_is_class = e.module_class_names.contains("object");
  for (const Expr& base : bases) {
    if (!object_is_class && is_name(base, "object")) continue;
    if (is_typing_marker_base(e, base)) continue;
    out.push_back(&base);
  }
  return out;
}

// A builtin base the program has not rebound that no class may have: the
// message for it, or null.
std::optional<std::string> refused_builtin_base(const Emitter& e, const Expr& base) {
  const auto* name = base.as<Expr::Name>();
  if (name == nullptr || e.module_class_names.contains(name->id) || e.top_level_def_names.contains(name->id) ||
      e.project_import_names.contains(name->id)) {
    return std::nullopt;
  }
  const std::string_view id = name->id;
  if (id == "bool" || id == "range" || id == "slice") {
    return fmt::format(fmt::runtime(stmt_msg::kNotAnAcceptableBase), id);
  }
  if (id == "bytes" || id == "bytearray" || id == "complex" || id == "frozenset") {
    return fmt::format(fmt::runtime(stmt_msg::kUnsupportedBuiltinBase), id);
  }
  return std::nullopt;
}

bool is_exception_base(const Emitter& e, const Expr& base) {
  const auto* name = base.as<Expr::Name>();
  return name != nullptr && (is_runtime_exception_name(name->id) || e.exception_class_names.contains(name->id));
}

// A base named by a variable of the program (a parameter, a local, a
// module variable), not by a class statement, an import or a builtin: which
// class it holds is known only when the class statement runs.
bool is_held_base(const Emitter& e, const Expr& base) {
  const auto* name = base.as<Expr::Name>();
  if (name == nullptr) return false;
  const Ident& id = name->id;
  if (e.module_class_names.contains(id) || e.project_import_names.contains(id) ||
      e.import_bound_names.contains(id) || e.stdlib_bindings.contains(id) || e.typing_namedtuple_names.contains(id) ||
      e.exception_class_names.contains(id)) {
    return false;
  }
  return is_bound_in_scope(e, id) || e.module_declared_names.contains(id);
}

bool assigns_slots(const Block& body) {
  return std::any_of(body.begin(), body.end(), [](const Stmt& stmt) {
    const auto* assign = stmt.as<Stmt::Assign>();
    return assign != nullptr && std::any_of(assign->targets.begin(), assign->targets.end(),
                                            [](const Expr& t) { return is_name(t, "__slots__"); });
  });
}

bool defines_method(const Block& body, std::string_view method) {
  return std::any_of(body.begin(), body.end(), [method](const Stmt& stmt) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    return def != nullptr && def->name == method;
  });
}

// Whether the class statement calls a base's `__init_subclass__` (with the
// class's keywords, which object's refuses): where it has keywords, or a
// base the module defines with such a method in its line, or a base the
// module cannot see into (imported, or an expression). A class whose bases
// are all the module's own classes without one, builtin types or
// exceptions makes no call, nor does one the run-time's class system does
// not make (a host class's subclass). Notes the class for its own
// subclasses.
bool calls_init_subclass(Emitter& e, std::string_view name, const std::vector<const Expr*>& bases, const Block& body,
                         const std::vector<Keyword>& keywords, bool registered) {
  if (!registered && !defines_method(body, "__init_subclass__")) return !keywords.empty();
  bool calls = !keywords.empty();
  for (const Expr* base : bases) {
    const auto* base_name = base->as<Expr::Name>();
    if (base_name == nullptr) {
      calls = true;
      continue;
    }
    const Ident& id = base_name->id;
    if (e.init_subclass_classes.contains(id)) {
      calls = true;
    } else if (!e.module_class_names.contains(id) && !is_exception_base(e, *base) && !is_builtin_name(id) &&
               !e.typing_namedtuple_names.contains(id) && !e.stdlib_bindings.contains(id)) {
      calls = true;
    }
  }
  if (calls || defines_method(body, "__init_subclass__")) e.init_subclass_classes.insert(std::string(name));
  return calls;
}

void emit_base_list(Emitter& e, const std::vector<const Expr*>& bases) {
  e.write("[");
  for (std::size_t i = 0; i < bases.size(); ++i) {
    if (i > 0) e.write(", ");
    emit_expr_guarded(e, *bases[i]);
  }
  e.write("]");
}

std::optional<std::string> docstring_literal(const Block& body) {
  const auto doc = body_docstring(body);
  if (!doc) return std::nullopt;
  return fmt::format("\"{}\"", escape_js_string(*doc));
}

// The engine's parser overflows its stack on one class literal of some
// hundred thousand members, and on far fewer beside many module names.
constexpr std::size_t kMethodsPerClassLiteral = 8192;

// An import in a class body runs once, when the class is defined: a static
// block keeps it inside the class braces and valid there.
void emit_in_static_block(Emitter& e, const Stmt& stmt) {
  e.write_line("static {");
  ++e.indent;
  emit_stmt_hoisting_imports(e, stmt);
  --e.indent;
  e.write_line("}");
}

// `class P(NamedTuple)`: typing's form of a namedtuple class.
bool derives_from_named_tuple(const Emitter& e, const std::vector<const Expr*>& bases) {
  if (bases.size() != 1) return false;
  const auto* name = bases.front()->as<Expr::Name>();
  return name != nullptr && e.typing_namedtuple_names.contains(name->id);
}

// A namedtuple class's fields (its annotated names, in order), their
// defaults (the values given) and the rest of its body.
struct NamedTupleParts {
  std::vector<std::string> fields;
  std::vector<const Expr*> defaults;
  Block rest;
};

NamedTupleParts split_named_tuple(Emitter& e, const Block& body) {
  NamedTupleParts parts;
  std::optional<std::string> first_default;
  for (const Stmt& stmt : body) {
    const auto* ann = stmt.as<Stmt::AnnAssign>();
    const auto* target = ann != nullptr ? ann->target.as<Expr::Name>() : nullptr;
    if (target == nullptr) {
      parts.rest.push_back(stmt);
      continue;
    }
    if (ann->value) {
      parts.defaults.push_back(&*ann->value);
      if (!first_default) first_default = target->id;
    } else if (first_default) {
      const ConstructScope construct(e, stmt.span);
      report_error(e, fmt::format(fmt::runtime(stmt_msg::kNamedTupleFieldOrder), target->id, *first_default));
    }
    parts.fields.push_back(target->id);
  }
  return parts;
}

// The class a namedtuple class derives from: the one collections.namedtuple
// makes of its fields and defaults.
void emit_named_tuple_base(Emitter& e, std::string_view name, const NamedTupleParts& parts) {
  need_runtime(e, "__pyCallKw");
  const std::string line = fmt::format("import {{ namedtuple as __pyNamedTuple }} from {};",
                                       js_string_literal(resolve_module_specifier(e, "collections")));
  hoist_import(e, line);
  e.write(fmt::format("__pyCallKw(__pyNamedTuple, [{}, [", emit_string_literal(name)));
  for (std::size_t i = 0; i < parts.fields.size(); ++i) {
    e.write(fmt::format("{}{}", i > 0 ? ", " : "", emit_string_literal(parts.fields[i])));
  }
  e.write("]], {defaults: [");
  for (std::size_t i = 0; i < parts.defaults.size(); ++i) {
    if (i > 0) e.write(", ");
    emit_expr_guarded(e, *parts.defaults[i]);
  }
  e.write("]})");
}

// The number of parameters after the receiver of the class's own __init__
// (the last one its body defines) when all of them are plain positional
// ones, so a call passing that many arguments may hand them on as they are.
std::optional<std::size_t> fixed_init_arity(const Block& body) {
  const Stmt::FuncDef* init = nullptr;
  for (const Stmt& stmt : body) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    if (def != nullptr && def->name == "__init__") init = def;
  }
  if (init == nullptr || !init->decorators.empty() || init->is_async || init->params.empty()) return std::nullopt;
  for (const Param& p : init->params) {
    if (p.star || p.double_star || p.keyword_only) return std::nullopt;
  }
  return init->params.size() - 1;
}

// A constructor doing what PyObject's does for a class with no __new__ of
// its own in its method order, without the rest array of the arguments and
// the apply that cost a class of small instances a third of each
// construction: a bare instance, then its __init__ called with the
// arguments as given, from a call site of this class's own (the engine
// inlines the __init__ there). Any other count of arguments, a __new__
// somewhere in new.target's method order (a subclass's too) or an __init__
// that is no function (__pyPlainNew) takes PyObject's own path, so the two
// give the same instance. Every class of the module with such an __init__
// carries it, so it is one line: the parameters need no long names, as the
// body reads nothing but them and the run-time's own names.
void emit_plain_constructor(Emitter& e, std::size_t arity) {
  need_runtime(e, "__pyPlainNew");
  need_runtime(e, "__pyNoInit");
  std::string params;
  for (std::size_t i = 0; i < arity; ++i) params += fmt::format("{}a{}", i > 0 ? ", " : "", i);
  e.write_line(fmt::format("constructor({0}) {{ if (arguments.length !== {1} || !__pyPlainNew(new.target)) return "
                           "super(...arguments); super(__pyNoInit).__init__({0}); }}",
                           params, arity));
}

}  // namespace

void emit_class_def(Emitter& e, std::string_view name, const std::vector<Expr>& bases, const Block& written_body,
                    const std::vector<Expr>& decorators, const std::vector<Keyword>& keywords, bool already_declared) {
  std::vector<const Expr*> effective = bases_without_object(e, bases);
  for (const Expr* base : effective) {
    if (const auto message = refused_builtin_base(e, *base)) {
      const ConstructScope construct(e, base->span);
      report_error(e, *message);
    }
  }
  // A typing name without a value (`TypedDict`) is reported once here, and
  // the class is lowered without it.
  std::erase_if(effective, [&e](const Expr* base) {
    const std::string* typing = typing_name_of(e, *base);
    if (typing == nullptr || is_typing_runtime_value(*typing) || *typing == "NamedTuple") return false;
    const ConstructScope construct(e, base->span);
    report_error(e, fmt::format(fmt::runtime(stmt_msg::kTypingBase), base->as<Expr::Name>()->id, *typing));
    return true;
  });
  std::optional<NamedTupleParts> named_tuple;
  if (derives_from_named_tuple(e, effective)) named_tuple = split_named_tuple(e, written_body);
  const Block& body = named_tuple ? named_tuple->rest : written_body;
  // The first `dataclass` decorator's options count.
  std::optional<DataclassOptions> model_options;
  bool registered = true;
  for (const Expr& d : decorators) {
    if (!model_options) model_options = dataclass_decorator_options(d);
    if (is_name(d, "js_class")) registered = false;
  }
  const bool is_data_class = model_options.has_value();

  bool already = already_declared;
  if (e.indent == 0 && !e.module_function_names.emplace(name).second) already = true;
  e.emitted_class_names.emplace(name);
  if (!is_data_class && decorators.empty()) name_class_mark(e, std::string(name));
  const std::string js = escape_js_reserved(name);

  if (!is_data_class) {
    std::string held;
    for (const Stmt& stmt : body) {
      const auto* def = stmt.as<Stmt::FuncDef>();
      if (def == nullptr) continue;
      for (const Param& p : def->params) {
        if (!method_default_held(p)) continue;
        held += held.empty() ? "let " : ", ";
        held += method_default_temp(stmt, p);
      }
    }
    if (!held.empty()) e.write_line(held + ";");
  }

  e.write_indent();
  if (already) {
    write_pieces(e, js, " = class");
  } else {
    write_pieces(e, e.indent == 0 ? "export class " : "class ", js);
    if (e.indent == 0) note_export(e, name);
  }

  bool is_exception_class = false;
  // Bases held in variables: the run-time picks the class to extend and
  // registers the class as the classes they hold ask.
  bool held_bases = false;
  if (effective.empty()) {
    if (!is_data_class && registered) {
      need_runtime(e, "PyObject");
      e.write(" extends PyObject");
    } else {
      registered = false;
    }
  } else {
    const Expr* exception_base = nullptr;
    for (const Expr* base : effective) {
      if (is_exception_base(e, *base)) {
        if (exception_base == nullptr) exception_base = base;
        use_exception_class(e, base->as<Expr::Name>()->id);
      }
    }
    is_exception_class = exception_base != nullptr;
    if (is_exception_class) e.exception_class_names.emplace(name);
    bool foreign = false;
    if (const auto* first = effective.front()->as<Expr::Name>()) {
      foreign = !e.module_class_names.contains(first->id) && !e.project_import_names.contains(first->id);
    }
    held_bases = registered && !is_exception_class && !is_data_class && !named_tuple &&
                 std::any_of(effective.begin(), effective.end(), [&e](const Expr* b) { return is_held_base(e, *b); });
    registered = registered && !foreign && !is_exception_class && !is_data_class && !named_tuple && !held_bases;
    e.write(" extends ");
    if (named_tuple) {
      emit_named_tuple_base(e, name, *named_tuple);
    } else if (held_bases) {
      need_runtime(e, "__pyHeldBase");
      e.write("__pyHeldBase(");
      emit_base_list(e, effective);
      e.write(")");
    } else {
      emit_expr_guarded(e, is_exception_class ? *exception_base : *effective.front());
    }
  }
  e.write(" {\n");
  ++e.indent;

  e.enter_function_scope({});
  e.innermost().class_body = true;
  NameSet globals;
  collect_global_declarations(body, globals);
  e.class_stack.push_back(ClassContext{std::string(name), globals, registered, !effective.empty()});
  const std::string qualname = e.qual_prefix + std::string(name);
  {
    // Members and nested classes are qualified by this class.
    const ModeScope prefix_scope(e.qual_prefix, qualname + ".");

    // A model class's members are generated from its fields; a later model
    // class deriving from it inherits them.
    std::optional<std::vector<std::string>> model_params;
    if (is_data_class) {
      std::vector<Stmt> inherited;
      for (const Expr* base : effective) {
        const auto* base_name = base->as<Expr::Name>();
        const auto it = base_name != nullptr ? e.model_class_fields.find(base_name->id) : e.model_class_fields.end();
        if (it != e.model_class_fields.end()) inherited.insert(inherited.end(), it->second.begin(), it->second.end());
      }
      std::vector<std::string> parent_names;
      if (const auto* first = effective.empty() ? nullptr : effective.front()->as<Expr::Name>()) {
        if (const auto it = e.model_class_fields.find(first->id); it != e.model_class_fields.end()) {
          parent_names = model_constructor_field_names(it->second);
        }
      }
      std::vector<Stmt> recorded = inherited;
      for (const Stmt& stmt : body) {
        if (stmt.is<Stmt::AnnAssign>()) recorded.push_back(stmt);
      }
      model_params = defines_own_init(body) ? std::vector<std::string>{} : model_constructor_field_names(recorded);
      e.model_class_fields.insert_or_assign(std::string(name), std::move(recorded));
      emit_model_class(e, name, body, inherited, !effective.empty(), parent_names, *model_options);
    }
    if (registered && effective.empty()) {
      if (const auto arity = fixed_init_arity(body)) emit_plain_constructor(e, *arity);
    }
    // Methods go into further class literals past kMethodsPerClassLiteral;
    // a body with a static block stays one literal (the block's `this` is
    // the class it is written in).
    const bool may_split = std::none_of(body.begin(), body.end(), [](const Stmt& s) {
      return s.is<Stmt::Import>() || s.is<Stmt::ImportFrom>() || s.is<Stmt::ImportSideEffect>();
    });
    std::size_t methods_in_literal = 0;
    bool continued = false;
    for (const Stmt& stmt : body) {
      if (is_data_class) break;
      if (!globals.empty() && stmt_binds_any_of(stmt, globals)) continue;
      if (const auto* def = stmt.as<Stmt::FuncDef>()) {
        if (may_split && methods_in_literal == kMethodsPerClassLiteral) {
          --e.indent;
          e.write_line(continued ? "});" : already ? "};" : "}");
          need_runtime(e, "__pyMoreMembers");
          write_line_pieces(e, "__pyMoreMembers(", js, ", class {");
          ++e.indent;
          continued = true;
          methods_in_literal = 0;
        }
        ++methods_in_literal;
        // A method is a statement of the source too: its line gets a mapping.
        e.record_mapping(stmt.span.start);
        NameMap<std::string> held;
        for (const Param& p : def->params) {
          if (method_default_held(p)) held.insert_or_assign(p.name, method_default_temp(stmt, p));
        }
        const ModeScope defaults_scope(e.default_temps, std::move(held));
        emit_method(e, def->name, def->params, def->body, def->decorators, def->is_async);
        continue;
      }
      // Class attributes, and the statements that read or update them, run
      // after the class in source order.
      if (!stmt.is<Stmt::Import>() && !stmt.is<Stmt::ImportFrom>() && !stmt.is<Stmt::ImportSideEffect>()) continue;
      emit_in_static_block(e, stmt);
    }

    e.leave_function_scope();
    e.class_stack.pop_back();
    --e.indent;
    e.write_line(continued ? "});" : already ? "};" : "}");

    if (held_bases) {
      need_runtime(e, "__pyHeldClass");
      e.write_indent();
      write_pieces(e, "__pyHeldClass(", js, ", ");
      emit_base_list(e, effective);
      e.write(");\n");
    } else if (registered || (is_exception_class && effective.size() >= 2)) {
      need_runtime(e, "__pyClass");
      e.write_indent();
      write_pieces(e, "__pyClass(", js, ", ");
      emit_base_list(e, effective);
      e.write(");\n");
      write_float_fields(e, js, name);
    } else if (defines_eq_without_hash(body)) {
      // As `__pyClass` does for the classes it registers: a class defining
      // __eq__ without __hash__ has __hash__ None (a namedtuple's subclass
      // too), so its instances are no keys.
      write_line_pieces(e, "Object.defineProperty(", js,
                        ".prototype, \"__hash__\", { value: null, writable: true, configurable: true });");
    }
    write_line_pieces(e, js, ".__name__ = \"", name, "\";");
    // Reprs name the defining module (`<class '__main__.C'>`).
    write_line_pieces(e, js, ".__module__ = ", js_string_literal(e.module_name), ';');
    if (qualname != name) write_line_pieces(e, js, ".__qualname__ = ", emit_string_literal(qualname), ';');
    if (const auto doc = docstring_literal(body)) write_line_pieces(e, js, ".__doc__ = ", *doc, ';');
    for (const Stmt& stmt : body) {
      const auto* def = stmt.as<Stmt::FuncDef>();
      if (def == nullptr) continue;
      // An accessor's member would run the getter on the prototype itself:
      // a getter's docstring goes on the getter, which the property object
      // read through the class shows.
      const auto has_decorator = [def](auto&& test) {
        return std::any_of(def->decorators.begin(), def->decorators.end(), test);
      };
      const auto attr_named = [](const Expr& d, std::string_view which) {
        const auto* attr = d.as<Expr::Attribute>();
        return attr != nullptr && attr->attr == which;
      };
      const bool getter =
          has_decorator([&](const Expr& d) { return is_name(d, "property") || attr_named(d, "getter"); });
      const bool accessor =
          getter || has_decorator([&](const Expr& d) { return attr_named(d, "setter") || attr_named(d, "deleter"); });
      if (accessor) {
        if (const auto doc = docstring_literal(def->body); doc && getter) {
          e.write_line(fmt::format("(Object.getOwnPropertyDescriptor({0}.prototype, \"{1}\")?.get ?? {{}}).__doc__ = {2};",
                                   js, def->name, *doc));
        }
        continue;
      }
      if (const auto doc = docstring_literal(def->body)) {
        // The member is named as written; only bindings take the "$" form.
        e.write_line(fmt::format("if ({0}.prototype.{1}) {0}.prototype.{1}.__doc__ = {2};", js, def->name, *doc));
      }
    }

    if (e.scopes.size() > 1) {
      for (const std::string& g : globals) declare_name(e, g);
    }
    emit_class_body_lines(e, js, body, globals, model_params);
    if (registered && assigns_slots(body)) {
      // Once the slot list is a class attribute: its instances then hold
      // those attributes only.
      need_runtime(e, "__pySlots");
      write_line_pieces(e, "__pySlots(", js, ");");
    }
    if (calls_init_subclass(e, name, effective, body, keywords, registered || held_bases)) {
      // Once the class and its attributes are made, before its decorators.
      need_runtime(e, "__pyInitSubclass");
      e.write_indent();
      write_pieces(e, "__pyInitSubclass(", js);
      if (!keywords.empty()) {
        e.write(", ");
        emit_keyword_object(e, keywords);
      }
      e.write(");\n");
    }
    if (!is_data_class && decorators.empty()) write_class_guards(e, js, std::string(name), body);
  }

  // `class Stack(Generic[T])`: the marker base is dropped, but the class
  // is generic all the same, and `Stack[int]` is its alias.
  if (std::any_of(bases.begin(), bases.end(),
                  [&e](const Expr& base) { return base.is<Expr::Subscript>() && is_typing_marker_base(e, base); })) {
    need_runtime(e, "__pyGenericClass");
    e.write_line(fmt::format("__pyGenericClass({});", js));
  }
  for (auto it = decorators.rbegin(); it != decorators.rend(); ++it) {
    if (dataclass_decorator_options(*it) || is_name(*it, "js_class") || is_name(*it, "component")) continue;
    need_runtime(e, "__pyCall");
    e.write_indent();
    write_pieces(e, js, " = __pyCall(");
    emit_expr_guarded(e, *it);
    write_pieces(e, ", [", js, "]);\n");
  }
}

}  // namespace norva::js
