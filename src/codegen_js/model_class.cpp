// The members of a model class (a class decorated with `dataclass`): a
// validating constructor built from the annotated fields, `__repr__`,
// `toString`, `__eq__`, the ordering methods with `order=True`, `toDict`
// and `static fromDict`, then the class's own methods.
//
// The constructor also takes a single plain object of field values, for
// JavaScript callers (`new P({x: 1, y: 2})`); calls from the language bind
// keywords through the class's `__pyparams__` line instead.

#include <fmt/core.h>

#include <string>
#include <utility>

#include "codegen_js/lowering.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/model_class.h"

namespace norva::js {

namespace {

bool is_name(const Expr& expr, std::string_view id) {
  const auto* name = expr.as<Expr::Name>();
  return name != nullptr && name->id == id;
}

bool is_call_of(const Expr& expr, std::string_view callee) {
  const auto* call = expr.as<Expr::Call>();
  return call != nullptr && is_name(*call->func, callee);
}

bool is_class_var(const Expr& annotation) {
  if (is_name(annotation, "ClassVar")) return true;
  const auto* sub = annotation.as<Expr::Subscript>();
  return sub != nullptr && is_name(*sub->value, "ClassVar");
}

// An int or float literal, possibly negated, as a choice.
std::optional<ChoiceValue> numeric_choice(const Expr& expr) {
  if (const auto* i = expr.as<Expr::IntLiteral>()) {
    ChoiceValue c;
    c.kind = ChoiceValue::Kind::Int;
    c.int_value = i->value;
    return c;
  }
  if (const auto* f = expr.as<Expr::FloatLiteral>()) {
    ChoiceValue c;
    c.kind = ChoiceValue::Kind::Float;
    c.float_value = f->value;
    return c;
  }
  if (const auto* u = expr.as<Expr::Unary>(); u != nullptr && u->op == UnaryOp::Neg) {
    std::optional<ChoiceValue> c = numeric_choice(*u->operand);
    if (c) {
      c->int_value = -c->int_value;
      c->float_value = -c->float_value;
    }
    return c;
  }
  return std::nullopt;
}

void read_field_keyword(ModelField& field, const Keyword& kw) {
  if (!kw.name) return;
  const std::string& k = *kw.name;
  const Expr& v = kw.value;
  FieldOptions& o = field.options;
  if (k == "default") {
    field.default_value = &v;
    return;
  }
  for (auto [key, slot] : {std::pair{"gt", &o.gt}, std::pair{"ge", &o.ge}, std::pair{"lt", &o.lt},
                           std::pair{"le", &o.le}, std::pair{"multiple_of", &o.multiple_of}}) {
    if (k == key) {
      *slot = numeric_literal_value(v);
      return;
    }
  }
  for (auto [key, slot] : {std::pair{"min_length", &o.min_length}, std::pair{"max_length", &o.max_length}}) {
    if (k == key) {
      const auto* i = v.as<Expr::IntLiteral>();
      *slot = i != nullptr ? std::optional<std::int64_t>(static_cast<std::int64_t>(i->value)) : std::nullopt;
      return;
    }
  }
  for (auto [key, slot] :
       {std::pair{"email", &o.email}, std::pair{"url", &o.url}, std::pair{"uuid", &o.uuid},
        std::pair{"trim", &o.trim}, std::pair{"finite", &o.finite}, std::pair{"to_lower", &o.to_lower},
        std::pair{"to_upper", &o.to_upper}, std::pair{"positive", &o.positive}, std::pair{"negative", &o.negative},
        std::pair{"nonnegative", &o.nonnegative}, std::pair{"repr", &o.repr}, std::pair{"compare", &o.compare},
        std::pair{"init", &o.init}}) {
    if (k == key) {
      // Not a literal: the validation switches stay off, the dataclass
      // switches on.
      const auto* b = v.as<Expr::BoolLiteral>();
      *slot = b != nullptr ? b->value : *slot;
      return;
    }
  }
  for (auto [key, slot] : {std::pair{"pattern", &o.pattern}, std::pair{"starts_with", &o.starts_with},
                           std::pair{"ends_with", &o.ends_with}, std::pair{"includes", &o.includes}}) {
    if (k == key) {
      if (const auto* s = v.as<Expr::StringLiteral>()) *slot = s->value;
      return;
    }
  }
  if (k == "default_factory") {
    if (const auto* name = v.as<Expr::Name>()) {
      o.default_factory = name->id;
      field.factory = &v;
    }
    return;
  }
  if (k == "choices") {
    const auto* list = v.as<Expr::List>();
    if (list == nullptr) return;
    for (const Expr& element : list->elements) {
      if (const auto* s = element.as<Expr::StringLiteral>()) {
        ChoiceValue c;
        c.text = s->value;
        o.choices.push_back(std::move(c));
      } else if (auto c = numeric_choice(element)) {
        // A negative number is a negated literal, and a choice all the same.
        o.choices.push_back(std::move(*c));
      }
    }
  }
}

bool has_default(const ModelField& field) { return field.default_value != nullptr || field.options.default_factory; }

// The value a field takes when none is given.
void write_default(Emitter& e, const ModelField& field) {
  if (const auto& factory = field.options.default_factory) {
    if (*factory == "set") {
      need_runtime(e, "PySet");
      e.write("new PySet()");
    } else if (*factory == "list") {
      e.write("[]");
    } else if (*factory == "dict") {
      e.write("{}");
    } else {
      // Whatever the call `factory()` is in the language: a class of the
      // module is constructed, a builtin is its helper, a function is called.
      Expr call(Expr::Call{box(*field.factory), {}, {}, false}, field.factory->span);
      emit_expr_guarded(e, call);
    }
    return;
  }
  emit_expr_guarded(e, *field.default_value);
}

// The plain-object argument is taken for field values only where the first
// field cannot hold a plain object itself.
bool takes_keyword_object(const CheckType& first) {
  const CheckType* t = &first;
  if (t->is(CheckType::Tag::Optional)) {
    if (!t->inner) return false;
    t = t->inner.get();
  }
  return !t->is(CheckType::Tag::Dict) && !t->is(CheckType::Tag::Any);
}

bool is_optional(const CheckType& t) { return t.is(CheckType::Tag::Optional); }

// Whether the type check of this field can refuse a value.
bool type_check_can_fail(const CheckType& t) {
  if (t.is(CheckType::Tag::Any)) return false;
  if (is_optional(t)) return t.inner && type_check_can_fail(*t.inner);
  return true;
}

// Lines that only apply to a present value of an optional field go inside
// the same presence test as its type check; `typed`, when not empty, names
// the flag that the field's value passed its type check.
template <class Write>
void for_present_value(Emitter& e, const CheckType& type, std::string_view value, std::string_view typed,
                       Write write) {
  std::string condition(typed);
  if (is_optional(type)) {
    if (!condition.empty()) condition += " && ";
    condition += fmt::format("{0} !== null && {0} !== undefined", value);
  }
  if (condition.empty()) {
    write();
    return;
  }
  e.write_line(fmt::format("if ({}) {{", condition));
  ++e.indent;
  write();
  --e.indent;
  e.write_line("}");
}

bool has_transforms(const FieldOptions& o) { return o.trim || o.to_lower || o.to_upper; }

bool is_str_field(const CheckType& t) {
  const CheckType* inner = is_optional(t) ? t.inner.get() : &t;
  return inner != nullptr && inner->is(CheckType::Tag::Str);
}

const CheckType* optional_inner(const CheckType& t) {
  return is_optional(t) && t.inner ? t.inner.get() : nullptr;
}

// The list element type a model class names, or null.
const CheckType* named_list_element(const CheckType& t) {
  if (!t.is(CheckType::Tag::List) || !t.inner || !t.inner->is(CheckType::Tag::Named)) return nullptr;
  return t.inner.get();
}

struct ValidatorCall {
  std::string field;
  std::string method;
};

void write_method(Emitter& e, std::string_view head, std::string_view statement) {
  e.write_line(head);
  ++e.indent;
  e.write_line(statement);
  --e.indent;
  e.write_line("}");
}

struct ConstructorPlan {
  std::string_view class_name;
  const std::vector<const ModelField*>& fields;
  const std::vector<CheckType>& types;  // one per field
  const std::vector<std::string>& escaped;
  bool has_bases = false;
  const std::vector<std::string>& parent_field_names;
  const DataclassOptions& options;
  const std::vector<ValidatorCall>& validators;
  const std::vector<std::string>& checks;
  // Every field, in order, those `__init__` takes no value for too.
  const std::vector<ModelField>& all_fields;
};

// Too few positional values leave a field without a value: Python names
// the missing ones, as a function's own check does.
void write_missing_check(Emitter& e, const ConstructorPlan& p, std::size_t required) {
  need_runtime(e, "__pyMissingArgs");
  std::string names;
  for (std::size_t i = 0; i < required; ++i) {
    if (i > 0) names += ", ";
    names += js_string_literal(p.fields[i]->name);
  }
  e.write(fmt::format("if (arguments.length < {}) __pyMissingArgs({}, [{}], arguments.length);\n", required,
                      js_string_literal(fmt::format("{}.__init__", p.class_name)), names));
}

void write_constructor(Emitter& e, const ConstructorPlan& p) {
  const std::size_t n = p.fields.size();
  e.write_indent();
  e.write("constructor(");
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) e.write(", ");
    e.write(p.escaped[i]);
    if (has_default(*p.fields[i])) {
      e.write(" = ");
      write_default(e, *p.fields[i]);
    }
  }
  e.write(") {\n");
  ++e.indent;

  // A positional value no field takes is refused as Python refuses it;
  // JavaScript would drop it silently.
  std::size_t required = 0;
  while (required < n && !has_default(*p.fields[required])) ++required;
  const std::string takes = required == n ? fmt::format("{} positional argument{}", n + 1, n == 0 ? "" : "s")
                                          : fmt::format("from {} to {} positional arguments", required + 1, n + 1);
  need_runtime(e, "__pyCallError");
  e.write_line(fmt::format("if (arguments.length > {}) __pyCallError({} + (arguments.length + 1) + \" were given\");", n,
                           js_string_literal(fmt::format("{}.__init__() takes {} but ", p.class_name, takes))));

  if (n > 0 && takes_keyword_object(p.types[0])) {
    // Only an object made by an object literal (or Object.create of
    // Object.prototype): arrays, tuples, float boxes, dicts, sets and model
    // instances are values of the first field.
    const std::string& f = p.escaped[0];
    e.write_line(fmt::format("if (arguments.length === 1 && {0} !== null && typeof {0} === \"object\" && "
                             "Object.getPrototypeOf({0}) === Object.prototype) {{",
                             f));
    ++e.indent;
    e.write_indent();
    e.write("({");
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) e.write(", ");
      const std::string& name = p.fields[i]->name;
      e.write(p.escaped[i] == name ? name : fmt::format("{}: {}", name, p.escaped[i]));
      if (has_default(*p.fields[i])) {
        e.write(" = ");
        write_default(e, *p.fields[i]);
      }
    }
    e.write(fmt::format("}} = {});\n", f));
    --e.indent;
    if (required > 0) {
      e.write_indent();
      e.write("} else ");
      write_missing_check(e, p, required);
    } else {
      e.write_line("}");
    }
  } else if (required > 0) {
    e.write_indent();
    write_missing_check(e, p, required);
  }

  if (p.has_bases) {
    std::string args;
    for (const std::string& name : p.parent_field_names) {
      if (!args.empty()) args += ", ";
      args += escape_js_reserved(name);
    }
    e.write_line(fmt::format("super({});", args));
  }
  if (p.options.coerce) {
    for (std::size_t i = 0; i < n; ++i) emit_field_coercion(e, p.class_name, p.fields[i]->name, p.escaped[i], p.types[i]);
  }
  const ModeScope collect_scope(e.collect_errors_mode);
  if (p.options.collect_errors) {
    e.write_line("const __errors = [];");
    e.collect_errors_mode = true;
  }
  // While errors are collected, a value its type check refused goes on to
  // no transform or validator: `5.trim()` or `len(5)` would throw an
  // unrelated error and lose the messages collected so far.
  std::vector<std::string> typed(n);
  for (std::size_t i = 0; i < n; ++i) {
    const FieldOptions& o = p.fields[i]->options;
    const bool guarded = p.options.collect_errors && (has_transforms(o) || has_field_validators(o)) &&
                         type_check_can_fail(p.types[i]);
    if (guarded) {
      typed[i] = "__typed_" + p.escaped[i];
      e.write_line(fmt::format("const __before_{} = __errors.length;", p.escaped[i]));
    }
    emit_field_type_check(e, p.class_name, p.fields[i]->name, p.escaped[i], p.types[i]);
    if (guarded) e.write_line(fmt::format("const {} = __errors.length === __before_{};", typed[i], p.escaped[i]));
  }
  for (std::size_t i = 0; i < n; ++i) {
    const FieldOptions& o = p.fields[i]->options;
    if (!has_transforms(o)) continue;
    const std::string& v = p.escaped[i];
    for_present_value(e, p.types[i], v, typed[i], [&] {
      if (o.trim) e.write_line(fmt::format("{0} = {0}.trim();", v));
      if (o.to_lower) e.write_line(fmt::format("{0} = {0}.toLowerCase();", v));
      if (o.to_upper) e.write_line(fmt::format("{0} = {0}.toUpperCase();", v));
    });
  }
  for (std::size_t i = 0; i < n; ++i) {
    const FieldOptions& o = p.fields[i]->options;
    if (!has_field_validators(o)) continue;
    for_present_value(e, p.types[i], p.escaped[i], typed[i], [&] {
      emit_field_validators(e, p.class_name, p.escaped[i], p.fields[i]->name, o, is_str_field(p.types[i]));
    });
  }
  if (p.options.collect_errors) {
    e.write_line("if (__errors.length > 0) throw new TypeError(__errors.join(\"; \"));");
  }
  // Stored in the order the fields are declared, as Python's `__init__`
  // stores them (`vars()` lists them so): a field `__init__` takes no value
  // for starts from its factory's value; one with a plain default reads the
  // class attribute (see emit_model_class).
  std::size_t next = 0;
  for (const ModelField& field : p.all_fields) {
    if (field.computed) continue;
    if (field.options.init) {
      if (next < n) e.write_line(fmt::format("this.{} = {};", p.fields[next]->name, p.escaped[next]));
      ++next;
    } else if (field.options.default_factory) {
      e.write_indent();
      e.write(fmt::format("this.{} = ", field.name));
      write_default(e, field);
      e.write(";\n");
    }
  }
  for (const ValidatorCall& v : p.validators) {
    e.write_line(fmt::format("this[{0}] = this.{1}(this[{0}]);", js_string_literal(v.field), v.method));
  }
  for (const std::string& check : p.checks) e.write_line(fmt::format("this.{}();", check));
  if (p.options.frozen) {
    // A subclass's constructor still assigns its own fields after this
    // one returns; it freezes the instance itself.
    e.write_line(fmt::format("if (new.target === {}) Object.freeze(this);", escape_js_reserved(p.class_name)));
  }
  --e.indent;
  e.write_line("}");
}

}  // namespace

std::optional<DataclassOptions> dataclass_decorator_options(const Expr& decorator) {
  if (is_name(decorator, "dataclass")) return DataclassOptions{};
  const auto* call = decorator.as<Expr::Call>();
  if (call == nullptr || !is_name(*call->func, "dataclass")) return std::nullopt;
  DataclassOptions options;
  for (const Keyword& kw : call->keywords) {
    const auto* b = kw.value.as<Expr::BoolLiteral>();
    if (!kw.name || b == nullptr) continue;
    const std::string& k = *kw.name;
    if (k == "frozen") options.frozen = b->value;
    if (k == "coerce") options.coerce = b->value;
    if (k == "collect_errors") options.collect_errors = b->value;
    if (k == "order") options.order = b->value;
  }
  return options;
}

std::vector<ModelField> dataclass_fields(const std::vector<Stmt>& statements) {
  std::vector<ModelField> fields;
  for (const Stmt& stmt : statements) {
    const auto* ann = stmt.as<Stmt::AnnAssign>();
    if (ann == nullptr) continue;
    const auto* target = ann->target.as<Expr::Name>();
    if (target == nullptr || is_class_var(ann->annotation)) continue;
    ModelField field;
    field.name = target->id;
    field.annotation = &ann->annotation;
    const Expr* value = ann->value ? &*ann->value : nullptr;
    if (value != nullptr && (is_call_of(*value, "Field") || is_call_of(*value, "field"))) {
      const auto& call = *value->as<Expr::Call>();
      if (!call.args.empty()) field.default_value = &call.args[0];
      for (const Keyword& kw : call.keywords) read_field_keyword(field, kw);
    } else {
      field.default_value = value;
      field.computed = value != nullptr && is_call_of(*value, "property");
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

std::vector<ModelField> merge_model_fields(std::vector<ModelField> fields) {
  std::vector<ModelField> merged;
  NameMap<std::size_t> position;
  for (ModelField& field : fields) {
    if (auto it = position.find(field.name); it != position.end()) {
      merged[it->second] = std::move(field);
      continue;
    }
    position.emplace(field.name, merged.size());
    merged.push_back(std::move(field));
  }
  return merged;
}

std::vector<std::string> model_constructor_field_names(const std::vector<Stmt>& statements) {
  std::vector<std::string> names;
  for (const ModelField& field : merge_model_fields(dataclass_fields(statements))) {
    if (!field.computed && field.options.init) names.push_back(field.name);
  }
  return names;
}

std::optional<double> numeric_literal_value(const Expr& expr) {
  if (const auto* i = expr.as<Expr::IntLiteral>()) return static_cast<double>(i->value);
  // A copy: the literal is packed, and the optional would bind a reference.
  if (const auto* f = expr.as<Expr::FloatLiteral>()) return static_cast<double>(f->value);
  if (const auto* u = expr.as<Expr::Unary>(); u != nullptr && u->op == UnaryOp::Neg) {
    if (auto v = numeric_literal_value(*u->operand)) return -*v;
  }
  return std::nullopt;
}

std::vector<Expr> method_decorators_without_checks(const std::vector<Expr>& decorators) {
  std::vector<Expr> kept;
  for (const Expr& d : decorators) {
    if (is_name(d, "check") || is_call_of(d, "validator")) continue;
    kept.push_back(d);
  }
  return kept;
}

bool defines_own_init(const Block& body) {
  for (const Stmt& stmt : body) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    if (def != nullptr && def->name == "__init__") return true;
  }
  return false;
}

void emit_model_class(Emitter& e, std::string_view class_name, const Block& body,
                      const std::vector<Stmt>& inherited, bool has_bases,
                      const std::vector<std::string>& parent_field_names, const DataclassOptions& options) {
  const NumberTempScope temp_scope(e);
  std::vector<ModelField> all = dataclass_fields(inherited);
  for (ModelField& own : dataclass_fields(body)) all.push_back(std::move(own));
  const std::vector<ModelField> fields = merge_model_fields(std::move(all));
  std::vector<const ModelField*> ctor_fields;
  std::vector<CheckType> types;
  std::vector<std::string> escaped;
  std::vector<const ModelField*> init_fields;
  std::vector<CheckType> init_types;
  std::vector<std::string> init_escaped;
  for (const ModelField& field : fields) {
    if (field.computed) continue;
    ctor_fields.push_back(&field);
    types.push_back(annotation_check_type(*field.annotation));
    escaped.push_back(escape_js_reserved(field.name));
    if (!field.options.init) continue;
    init_fields.push_back(&field);
    init_types.push_back(types.back());
    init_escaped.push_back(escaped.back());
  }

  std::vector<ValidatorCall> validators;
  std::vector<std::string> checks;
  for (const Stmt& stmt : body) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    if (def == nullptr) continue;
    for (const Expr& d : def->decorators) {
      if (is_name(d, "check")) checks.push_back(def->name);
      const auto* call = d.as<Expr::Call>();
      if (call == nullptr || !is_name(*call->func, "validator") || call->args.empty()) continue;
      if (const auto* s = call->args[0].as<Expr::StringLiteral>()) validators.push_back({s->value, def->name});
    }
  }

  const std::string js_class = escape_js_reserved(class_name);
  // A class that defines `__init__` keeps it as its constructor, as
  // Python's dataclasses do; the other generated members stay.
  if (!defines_own_init(body)) {
    write_constructor(e, ConstructorPlan{class_name, init_fields, init_types, init_escaped, has_bases,
                                         parent_field_names, options, validators, checks, fields});
  }

  // A field `__init__` takes no value for, with a plain default, is no
  // attribute of the instances until one is stored: they read the class's.
  for (const ModelField& field : fields) {
    if (field.computed || field.options.init || field.default_value == nullptr || field.options.default_factory) {
      continue;
    }
    need_runtime(e, "__pyClassAttr");
    e.write_indent();
    e.write(fmt::format("static {{ __pyClassAttr(this, {}, ", js_string_literal(field.name)));
    write_default(e, field);
    e.write("); }\n");
  }

  need_runtime(e, "pyRepr");
  std::string repr = fmt::format("return \"{}(\"", escape_js_string(class_name));
  bool first_shown = true;
  for (const ModelField& field : fields) {
    if (!field.options.repr) continue;
    if (!first_shown) repr += " + \", \"";
    first_shown = false;
    repr += fmt::format(" + \"{0}=\" + pyRepr(this.{0})", field.name);
  }
  repr += " + \")\";";
  write_method(e, "__repr__() {", repr);
  write_method(e, "toString() {", "return this.__repr__();");

  // Python's == on the fields as a tuple compares them: identity first,
  // then == (1.0 == 1.0 and [1] == [1] though the values are distinct
  // objects here).
  std::string eq = fmt::format("return other instanceof {}", js_class);
  std::vector<const ModelField*> compared;
  for (const ModelField& field : fields) {
    if (field.options.compare) compared.push_back(&field);
  }
  if (!compared.empty()) need_runtime(e, "pyEq");
  for (const ModelField* field : compared) {
    eq += fmt::format(" && (this.{0} === other.{0} || pyEq(this.{0}, other.{0}))", field->name);
  }
  eq += ";";
  write_method(e, "__eq__(other) {", eq);

  if (options.order) {
    std::string tuple = "return [";
    for (std::size_t i = 0; i < compared.size(); ++i) {
      if (i > 0) tuple += ", ";
      tuple += fmt::format("this.{}", compared[i]->name);
    }
    tuple += "];";
    write_method(e, "_astuple() {", tuple);
    for (auto [method, helper] : {std::pair{"__lt__", "pyLt"}, std::pair{"__le__", "pyLe"},
                                  std::pair{"__gt__", "pyGt"}, std::pair{"__ge__", "pyGe"}}) {
      need_runtime(e, helper);
      write_method(e, fmt::format("{}(other) {{", method),
                   fmt::format("return {}(this._astuple(), other._astuple());", helper));
    }
  }

  std::string to_dict = "return { ";
  for (std::size_t i = 0; i < ctor_fields.size(); ++i) {
    if (i > 0) to_dict += ", ";
    const std::string& f = ctor_fields[i]->name;
    const CheckType* inner = optional_inner(types[i]);
    const CheckType& t = inner != nullptr ? *inner : types[i];
    if (t.is(CheckType::Tag::Named)) {
      to_dict += fmt::format("{0}: this.{0}?.toDict?.() ?? this.{0}", f);
    } else if (named_list_element(t) != nullptr) {
      to_dict += inner != nullptr
                     ? fmt::format("{0}: this.{0} == null ? this.{0} : this.{0}.map(x => x?.toDict?.() ?? x)", f)
                     : fmt::format("{0}: this.{0}.map(x => x?.toDict?.() ?? x)", f);
    } else {
      to_dict += fmt::format("{0}: this.{0}", f);
    }
  }
  to_dict += " };";
  write_method(e, "toDict() {", to_dict);

  // Nested models come back through their own fromDict: one model, a list
  // of them (when the data holds an array), or None.
  std::string from_dict = fmt::format("return new {}(", js_class);
  for (std::size_t i = 0; i < init_fields.size(); ++i) {
    if (i > 0) from_dict += ", ";
    const std::string& f = init_fields[i]->name;
    const CheckType* inner = optional_inner(init_types[i]);
    const CheckType& t = inner != nullptr ? *inner : init_types[i];
    std::string read;
    if (t.is(CheckType::Tag::Named)) {
      read = fmt::format("{}.fromDict(data.{})", t.name, f);
    } else if (const CheckType* element = named_list_element(t)) {
      read = fmt::format("Array.isArray(data.{0}) ? data.{0}.map(x => {1}.fromDict(x)) : data.{0}", f, element->name);
    } else {
      from_dict += fmt::format("data.{}", f);
      continue;
    }
    from_dict += inner != nullptr ? fmt::format("data.{0} == null ? data.{0} : {1}", f, read) : read;
  }
  from_dict += ");";
  write_method(e, "static fromDict(data) {", from_dict);

  for (const Stmt& stmt : body) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    if (def == nullptr) continue;
    e.record_mapping(stmt.span.start);
    emit_method(e, def->name, def->params, def->body, method_decorators_without_checks(def->decorators),
                def->is_async);
  }
}

}  // namespace norva::js
