// The lines that a class body adds after the class's closing brace: a
// JavaScript class body holds only members, so class attributes, nested
// classes, method metadata for keyword calls, decorator wrappers and the
// toString bridge are attached to the class by statements.

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

bool is_name(const Expr& expr, std::string_view id) {
  const auto* name = expr.as<Expr::Name>();
  return name != nullptr && name->id == id;
}

// A data class keeps only its `ClassVar` and `property(...)` assignments as
// class attributes; its other annotated names are fields.
bool is_data_class_attribute(const Stmt::AnnAssign& ann) {
  if (is_name(ann.annotation, "ClassVar")) return true;
  if (const auto* sub = ann.annotation.as<Expr::Subscript>(); sub != nullptr && is_name(*sub->value, "ClassVar")) {
    return true;
  }
  if (const auto* call = ann.value ? ann.value->as<Expr::Call>() : nullptr) return is_name(*call->func, "property");
  return false;
}

// The elements of a list or tuple target, or null.
const std::vector<Expr>* unpacked_elements(const Expr& target) {
  if (const auto* list = target.as<Expr::List>()) return &list->elements;
  if (const auto* tuple = target.as<Expr::Tuple>()) return &tuple->elements;
  return nullptr;
}

}  // namespace

// A lambda stored as a class attribute is a method of the instances, as a
// def is: the run-time binds a function of the program that names its
// parameters. A lambda with a star parameter names them already.
void emit_class_attribute_value(Emitter& e, const Expr& value) {
  const auto* lambda = value.as<Expr::Lambda>();
  if (lambda == nullptr || keyword_section(lambda->params)) {
    emit_expr_guarded(e, value);
    return;
  }
  if (lambda->params.empty()) {
    // Called through an instance it is given one argument too many; the
    // message names it as Python does.
    need_runtime(e, "__pyFnMeta");
    e.write_flat("__pyFnMeta(");
    emit_expr_guarded(e, value);
    e.write_flat(fmt::format(", [], false, false, {})", js_string_literal(e.qual_prefix + "<lambda>")));
    return;
  }
  std::string names;
  for (const std::string& q : quoted_lambda_param_names(lambda->params)) {
    if (!names.empty()) names += ", ";
    names += q;
  }
  need_runtime(e, "__pyFnMeta");
  e.write_flat("__pyFnMeta(");
  emit_expr_guarded(e, value);
  e.write_flat(fmt::format(", [{}], false, false)", names));
}

namespace {

void class_attribute(Emitter& e, std::string_view cls, const Expr& target, const Expr& value) {
  if (const auto* name = target.as<Expr::Name>()) {
    if (is_runtime_mark_name(name->id)) {
      // Kept beside the class: the run-time's mark of that name stays its own.
      need_runtime(e, "pySetattr");
      e.write_indent();
      e.write(fmt::format("pySetattr({}, \"{}\", ", cls, name->id));
      emit_expr_guarded(e, value);
      e.write(");\n");
      return;
    }
    need_runtime(e, "__pyClassAttr");
    // The key is the name as the program reads it (`C.default`), never the
    // escaped binding form.
    e.write_indent();
    e.write(fmt::format("__pyClassAttr({}, \"{}\", ", cls, name->id));
    emit_class_attribute_value(e, value);
    e.write(");\n");
    return;
  }
  const std::vector<Expr>* elements = unpacked_elements(target);
  if (elements == nullptr) return;
  for (const Expr& element : *elements) {
    if (!element.is<Expr::Name>()) return;
  }
  need_runtime(e, "__pyClassAttr");
  const std::vector<Expr>* values = nullptr;
  if (const auto* list = value.as<Expr::List>()) values = &list->elements;
  if (const auto* tuple = value.as<Expr::Tuple>()) values = &tuple->elements;
  if (values != nullptr) {
    for (const Expr& v : *values) {
      if (v.is<Expr::Starred>()) values = nullptr;
      if (values == nullptr) break;
    }
  }
  if (values != nullptr && values->size() == elements->size()) {
    for (std::size_t i = 0; i < elements->size(); ++i) {
      e.write_indent();
      e.write(fmt::format("__pyClassAttr({}, \"{}\", ", cls, (*elements)[i].as<Expr::Name>()->id));
      emit_expr_guarded(e, (*values)[i]);
      e.write(");\n");
    }
    return;
  }
  const std::string temp = fmt::format("__clsattr{}", e.temp_counter++);
  e.write_indent();
  e.write(fmt::format("const {} = [...(", temp));
  emit_expr_guarded(e, value);
  e.write(")];\n");
  for (std::size_t i = 0; i < elements->size(); ++i) {
    e.write_line(fmt::format("__pyClassAttr({}, \"{}\", {}[{}]);", cls, (*elements)[i].as<Expr::Name>()->id, temp, i));
  }
}

bool skips_method_wrapper(const Expr& d) {
  if (const auto* name = d.as<Expr::Name>()) {
    return name->id == "check" || name->id == "property" || name->id == "classmethod" || name->id == "staticmethod";
  }
  if (const auto* attr = d.as<Expr::Attribute>()) {
    return attr->attr == "setter" || attr->attr == "getter" || attr->attr == "deleter";
  }
  if (const auto* call = d.as<Expr::Call>()) return is_name(*call->func, "validator");
  return false;
}

void method_lines(Emitter& e, std::string_view cls, const Stmt::FuncDef& def) {
  bool is_static = false;
  bool is_classmethod = false;
  bool is_accessor = false;
  for (const Expr& d : def.decorators) {
    if (is_name(d, "staticmethod")) is_static = true;
    if (is_name(d, "classmethod")) is_classmethod = true;
    if (is_name(d, "property")) is_accessor = true;
    if (const auto* attr = d.as<Expr::Attribute>();
        attr != nullptr && (attr->attr == "setter" || attr->attr == "getter" || attr->attr == "deleter")) {
      is_accessor = true;
    }
  }
  const std::string& m = def.name;
  if (is_static) {
    e.write_line(fmt::format("{0}.prototype.{1} = {0}.{1};", cls, m));
  }
  if (is_accessor) return;

  std::optional<std::size_t> star;
  if (const auto section = keyword_section(def.params)) star = section->index;
  bool has_kw = varargs_layout(def.params).has_value();
  for (const Param& p : def.params) has_kw = has_kw || p.double_star;
  // The receiver is the first parameter of a class method, and of an
  // instance method when it is `self` (the form methods are lowered in).
  const bool skip_receiver =
      is_classmethod || (!is_static && !def.params.empty() && def.params[0].name == "self");
  const std::vector<std::string> quoted = quoted_method_param_names(def.params, star, skip_receiver);
  const bool on_class = is_static || is_classmethod;
  const std::string member =
      on_class ? fmt::format("{}.{}", cls, m) : fmt::format("{}.prototype.{}", cls, m);
  // Written for every method, an empty list too: a call through a value
  // counts its positional arguments against it.
  {
    const std::string target = m == "__init__" ? std::string(cls) : member;
    std::string joined;
    for (const std::string& q : quoted) {
      if (!joined.empty()) joined += ", ";
      joined += q;
    }
    e.write_line(fmt::format("{}.__pyparams__ = [{}];", target, joined));
    if (has_kw) e.write_line(fmt::format("{}.__pykw__ = true;", target));
    if (star) e.write_line(fmt::format("{}.__pyva__ = true;", target));
    // A method naming no parameter at all, not even its receiver: a call
    // through an instance counts the instance among the values given.
    if (!on_class && def.params.empty() && m != "__init__") {
      e.write_line(fmt::format("{}.__pynoself__ = true;", target));
    }
    if (const std::size_t posonly = positional_only_count(def.params, skip_receiver); posonly > 0) {
      e.write_line(fmt::format("{}.__pyposonly__ = {};", target, posonly));
      if (has_catch_all(def.params)) e.write_line(fmt::format("{}.__pyposkw__ = true;", target));
    }
  }
  for (auto it = def.decorators.rbegin(); it != def.decorators.rend(); ++it) {
    if (skips_method_wrapper(*it)) continue;
    e.write_indent();
    if (is_classmethod) {
      need_runtime(e, "__pyDecorateClassMethod");
      e.write(fmt::format("{} = __pyDecorateClassMethod(", member));
      emit_expr_guarded(e, *it);
      e.write(fmt::format(", {}, {});\n", member, cls));
    } else if (is_static) {
      need_runtime(e, "__pyCall");
      e.write(fmt::format("{} = __pyCall(", member));
      emit_expr_guarded(e, *it);
      e.write(fmt::format(", [{}]);\n", member));
    } else {
      need_runtime(e, "__pyDecorateMethod");
      // What the decorator gives back may be no function: the run-time
      // then stores it as a class attribute.
      need_runtime(e, "__pyClassAttr");
      e.write("__pyDecorateMethod(");
      emit_expr_guarded(e, *it);
      e.write(fmt::format(", {}, {}, \"{}\");\n", member, cls, m));
    }
  }
  // A class method and a static method are both functions on the class; a
  // class method read as a value (`make = Shape.make`, `s.make`) must still
  // be bound to the class, so the run-time marks it and gives instances a
  // member that calls it on their class.
  if (is_classmethod) {
    need_runtime(e, "__pyClassMethod");
    e.write_line(fmt::format("__pyClassMethod({}, \"{}\");", cls, m));
  }
}

// The names a statement deletes with `del`, in its nested blocks too.
void collect_deleted_names(const Stmt& stmt, NameSet& out) {
  if (const auto* del = stmt.as<Stmt::Del>()) {
    for (const Expr& target : del->targets) {
      if (target.is<Expr::Name>() || target.is<Expr::Tuple>() || target.is<Expr::List>()) {
        collect_target_names(target, out);
      }
    }
  }
  for_each_nested_block(stmt, [&out](const Block& block) {
    for (const Stmt& inner : block) collect_deleted_names(inner, out);
  });
}

// A statement of the class body that runs after the class, in its own
// block. The names it binds are class attributes, as in Python: they start
// from the attribute the body bound earlier (or unbound) and are stored back
// when the statement has bound them. Reads of the other names the body
// bound earlier go to the class.
void emit_statement_in_class_order(Emitter& e, std::string_view cls, const Stmt& stmt) {
  NameSet bound_set;
  collect_declared_names_in_stmt(stmt, bound_set, true);
  const NameSet& methods = e.class_body_context->second;
  std::vector<std::string> bound;
  for (const std::string& name : bound_set) {
    // A method's name is written through its prototype member.
    if (!methods.contains(name)) bound.push_back(name);
  }
  std::sort(bound.begin(), bound.end());
  e.write_line("{");
  ++e.indent;
  e.enter_function_scope(NameSet(bound.begin(), bound.end()));
  const std::size_t outer_depth = std::exchange(e.class_body_depth, e.scopes.size());
  NameSet outer_names = std::exchange(e.class_statement_names, NameSet(bound.begin(), bound.end()));
  NameSet deleted;
  collect_deleted_names(stmt, deleted);
  std::vector<bool> was_attribute;
  for (const std::string& name : bound) {
    ScopeFrame& frame = e.innermost();
    const bool attribute = e.class_body_attributes.erase(name) > 0;
    was_attribute.push_back(attribute);
    if (attribute && deleted.contains(name)) {
      // An earlier `del` may have removed it: then it is unbound here (a
      // base class's attribute of that name is no name of this body).
      need_runtime(e, "__UNBOUND");
      e.write_line(fmt::format("let {0} = Object.prototype.hasOwnProperty.call({1}, \"{2}\") ? {1}.{2} : __UNBOUND;",
                               escape_js_reserved(name), cls, name));
    } else if (attribute) {
      e.write_line(fmt::format("let {} = {}.{};", escape_js_reserved(name), cls, name));
    } else {
      need_runtime(e, "__UNBOUND");
      e.write_line(fmt::format("let {} = __UNBOUND;", escape_js_reserved(name)));
      frame.unbound_locals.emplace(name);
    }
    frame.declared_names.emplace(name);
    frame.hoisted_locals.emplace(name);
  }
  emit_stmt_hoisting_imports(e, stmt);
  for (std::size_t i = 0; i < bound.size(); ++i) {
    need_runtime(e, "__pyClassAttr");
    const std::string js = escape_js_reserved(bound[i]);
    const std::string store = fmt::format("__pyClassAttr({}, \"{}\", {});", cls, bound[i], js);
    if (deleted.contains(bound[i])) {
      // `del` leaves the local unbound: the class loses the attribute.
      need_runtime(e, "__UNBOUND");
      e.write_line(fmt::format("if ({0} === __UNBOUND || {0} === undefined) delete {1}.{2}; else {3}", js, cls,
                               bound[i], store));
    } else {
      e.write_line(was_attribute[i] ? store : fmt::format("if ({} !== __UNBOUND) {}", js, store));
    }
    e.class_body_attributes.insert(bound[i]);
  }
  e.class_body_depth = outer_depth;
  e.class_statement_names = std::move(outer_names);
  e.leave_function_scope();
  --e.indent;
  e.write_line("}");
}

}  // namespace

namespace {

// An expression statement that does nothing when run: a docstring, another
// literal, the `...` placeholder.
bool is_inert_expression(const Expr& value) {
  if (const auto* name = value.as<Expr::Name>()) return name->id == "...";
  return value.is<Expr::StringLiteral>() || value.is<Expr::IntLiteral>() || value.is<Expr::FloatLiteral>() ||
         value.is<Expr::ImaginaryLiteral>() || value.is<Expr::BytesLiteral>() || value.is<Expr::BoolLiteral>() ||
         value.is<Expr::NoneLiteral>();
}

}  // namespace

bool method_default_held(const Param& p) {
  return p.default_ && !p.star && !p.double_star && p.name != "self" && p.name != "cls";
}

std::string method_default_temp(const Stmt& def_stmt, const Param& p) {
  return fmt::format("__mdef${}_{}", def_stmt.span.start, p.name);
}

bool runs_with_class_attributes(const Stmt& stmt) {
  // A call, a comprehension or any other expression written in the body
  // runs when the class is defined, in order with the assignments.
  if (const auto* expr = stmt.as<Stmt::ExprStmt>()) return !is_inert_expression(expr->value);
  if (stmt.is<Stmt::ClassDef>() || stmt.is<Stmt::Pass>() ||
      stmt.is<Stmt::FuncDef>() || stmt.is<Stmt::Global>() || stmt.is<Stmt::Nonlocal>() ||
      stmt.is<Stmt::Import>() || stmt.is<Stmt::ImportFrom>() || stmt.is<Stmt::ImportSideEffect>()) {
    return false;
  }
  if (const auto* assign = stmt.as<Stmt::Assign>(); assign != nullptr && assign->targets.size() == 1) {
    const Expr& target = assign->targets[0];
    if (target.is<Expr::Name>()) return false;
    if (const std::vector<Expr>* elements = unpacked_elements(target)) {
      bool all_names = true;
      for (const Expr& el : *elements) all_names = all_names && el.is<Expr::Name>();
      if (all_names) return false;
    }
  }
  if (const auto* ann = stmt.as<Stmt::AnnAssign>()) return ann->value && !ann->target.is<Expr::Name>();
  if (const auto* aug = stmt.as<Stmt::AugAssign>(); aug != nullptr && aug->target.is<Expr::Name>()) return false;
  return true;
}

void emit_class_body_lines(Emitter& e, std::string_view class_js_name, const Block& body, const NameSet& globals,
                           const std::optional<std::vector<std::string>>& model_params) {
  const bool is_data_class = model_params.has_value();
  // Instance methods: the names a class-body statement reads as functions
  // of the instance (static and class methods and properties are not).
  NameSet method_names;
  for (const Stmt& stmt : body) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    if (def == nullptr) continue;
    bool plain = true;
    for (const Expr& d : def->decorators) {
      if (is_name(d, "staticmethod") || is_name(d, "classmethod") || is_name(d, "property")) plain = false;
      if (const auto* attr = d.as<Expr::Attribute>();
          attr != nullptr && (attr->attr == "setter" || attr->attr == "getter" || attr->attr == "deleter")) {
        plain = false;
      }
    }
    if (plain) method_names.insert(def->name);
  }
  // A class defined inside a block of another class body (`if ...: class
  // Inner`) hands the outer body's context back for the rest of the block.
  auto outer_context = std::exchange(e.class_body_context,
                                     std::make_pair(std::string(class_js_name), std::move(method_names)));
  // A nested class body starts its own namespace; the outer one is restored.
  NameSet outer_attributes = std::exchange(e.class_body_attributes, {});
  const std::size_t outer_depth = std::exchange(e.class_body_depth, e.scopes.size());
  auto note_attributes = [&e](const Expr& target) {
    if (const auto* name = target.as<Expr::Name>()) {
      e.class_body_attributes.insert(name->id);
      return;
    }
    if (const std::vector<Expr>* elements = unpacked_elements(target)) {
      for (const Expr& element : *elements) {
        if (const auto* name = element.as<Expr::Name>()) e.class_body_attributes.insert(name->id);
      }
    }
  };
  for (const Stmt& stmt : body) {
    if (!globals.empty() && stmt_binds_any_of(stmt, globals)) {
      emit_stmt_hoisting_imports(e, stmt);
    } else if (const auto* def = stmt.as<Stmt::FuncDef>(); def != nullptr && !is_data_class) {
      for (const Param& p : def->params) {
        if (!method_default_held(p)) continue;
        e.write_indent();
        e.write(fmt::format("{} = ", method_default_temp(stmt, p)));
        emit_expr_guarded(e, *p.default_);
        e.write(";\n");
      }
    } else if (!is_data_class && runs_with_class_attributes(stmt)) {
      emit_statement_in_class_order(e, class_js_name, stmt);
    } else if (const auto* assign = stmt.as<Stmt::Assign>(); assign != nullptr && assign->targets.size() == 1) {
      class_attribute(e, class_js_name, assign->targets[0], assign->value);
      note_attributes(assign->targets[0]);
    } else if (const auto* ann = stmt.as<Stmt::AnnAssign>(); ann != nullptr && ann->value) {
      if (!is_data_class || is_data_class_attribute(*ann)) {
        class_attribute(e, class_js_name, ann->target, *ann->value);
        note_attributes(ann->target);
      }
    } else if (const auto* aug = stmt.as<Stmt::AugAssign>()) {
      if (const auto* name = aug->target.as<Expr::Name>()) {
        const std::string_view helper = aug_assign_helper(aug->op);
        need_runtime(e, "__pyClassAttr");
        need_runtime(e, helper);
        e.write_indent();
        e.write(fmt::format("__pyClassAttr({0}, \"{1}\", {2}({0}.{1}, ", class_js_name, name->id, helper));
        emit_expr_guarded(e, aug->value);
        e.write("));\n");
      }
    }
  }
  e.class_body_context = std::move(outer_context);
  e.class_body_attributes = std::move(outer_attributes);
  e.class_body_depth = outer_depth;

  for (const Stmt& stmt : body) {
    const auto* nested = stmt.as<Stmt::ClassDef>();
    if (nested == nullptr) continue;
    e.write_line("{");
    ++e.indent;
    emit_class_def(e, nested->name, nested->bases, nested->body, nested->decorators, nested->keywords, false);
    need_runtime(e, "__pyClassAttr");
    e.write_line(
        fmt::format("__pyClassAttr({}, \"{}\", {});", class_js_name, nested->name, escape_js_reserved(nested->name)));
    --e.indent;
    e.write_line("}");
  }

  bool has_str = false;
  bool has_repr = false;
  for (const Stmt& stmt : body) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    if (def == nullptr) continue;
    method_lines(e, class_js_name, *def);
    has_str = has_str || def->name == "__str__";
    has_repr = has_repr || def->name == "__repr__";
  }
  // A model class's keyword calls bind to its constructor's fields.
  if (model_params && !model_params->empty()) {
    std::string joined;
    for (const std::string& name : *model_params) {
      if (!joined.empty()) joined += ", ";
      joined += fmt::format("\"{}\"", name);
    }
    e.write_line(fmt::format("{}.__pyparams__ = [{}];", class_js_name, joined));
  }
  if (has_str || has_repr) {
    e.write_line(fmt::format("{0}.prototype.toString = {0}.prototype.{1};", class_js_name,
                             has_str ? "__str__" : "__repr__"));
  }
}

}  // namespace norva::js
