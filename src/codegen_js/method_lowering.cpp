// Methods of a class body: one JavaScript class member per `def`.
//
// The member's form (static, getter, setter, async, generator, constructor)
// comes from the decorators and the name; Python's explicit receiver
// (`self`, or the class parameter of a classmethod) becomes JavaScript
// `this`. A class on the cooperative PyObject model keeps `__init__` as a
// method that the run-time base class calls; any other class gets a real
// JavaScript constructor, whose `super(...)` call is written where the
// Python `super().__init__(...)` stands.

#include <fmt/core.h>

#include <utility>

#include "codegen_js/lowering.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/statement_messages.h"

namespace norva::js {

namespace {

struct MethodShape {
  bool is_static = false;
  bool is_classmethod = false;
  bool is_getter = false;
  bool is_setter = false;
  bool is_deleter = false;
  bool is_generator = false;
  bool is_constructor = false;
  bool skip_first = false;
  bool is_self = false;
  std::optional<std::string> receiver_name;
};

bool is_name(const Expr& expr, std::string_view id) {
  const auto* name = expr.as<Expr::Name>();
  return name != nullptr && name->id == id;
}

// `super().__init__(...)` as an expression statement; returns the call.
const Expr::Call* super_init_call(const Stmt& stmt) {
  const auto* expr_stmt = stmt.as<Stmt::ExprStmt>();
  if (expr_stmt == nullptr) return nullptr;
  const auto* call = expr_stmt->value.as<Expr::Call>();
  if (call == nullptr) return nullptr;
  const auto* attr = call->func->as<Expr::Attribute>();
  if (attr == nullptr || attr->attr != "__init__") return nullptr;
  const auto* inner = attr->value->as<Expr::Call>();
  if (inner == nullptr || !is_name(*inner->func, "super")) return nullptr;
  return call;
}

// `self.<attr> = value` with exactly one target.
const Expr::Attribute* self_attribute_assignment(const Stmt& stmt) {
  const auto* assign = stmt.as<Stmt::Assign>();
  if (assign == nullptr || assign->targets.size() != 1) return nullptr;
  const auto* attr = assign->targets[0].as<Expr::Attribute>();
  if (attr == nullptr || attr->optional || !is_name(*attr->value, "self")) return nullptr;
  return attr;
}

// A statement that touches `this` and must therefore wait for the `super`
// call of a derived constructor.
bool assigns_self_attribute(const Stmt& stmt) {
  if (self_attribute_assignment(stmt) != nullptr) return true;
  auto targets_self = [](const Expr& target) {
    const auto* attr = target.as<Expr::Attribute>();
    return attr != nullptr && is_name(*attr->value, "self");
  };
  if (const auto* assign = stmt.as<Stmt::Assign>()) {
    for (const Expr& t : assign->targets) {
      if (targets_self(t)) return true;
    }
  }
  if (const auto* ann = stmt.as<Stmt::AnnAssign>()) return ann->value && targets_self(ann->target);
  if (const auto* aug = stmt.as<Stmt::AugAssign>()) return targets_self(aug->target);
  return false;
}

void write_super_call(Emitter& e, const Expr::Call& call) {
  e.write_indent();
  // Keywords are bound to the base's parameters by name, as a call of the
  // base would bind them: `super().__init__(items, maxlen=n)` of a deque
  // subclass passes maxlen as the deque's second argument, not as an object
  // in its place.
  if (!call.keywords.empty() && !e.class_stack.empty()) {
    e.write("super(...");
    emit_bound_keyword_arguments(
        e, fmt::format("Object.getPrototypeOf({})", escape_js_reserved(e.class_stack.back().name)), call.args,
        call.keywords);
    e.write(");\n");
    return;
  }
  e.write("super(");
  bool first = true;
  for (const Expr& arg : call.args) {
    if (!first) e.write(", ");
    first = false;
    emit_this_expr(e, arg);
  }
  if (!call.keywords.empty()) {
    if (!first) e.write(", ");
    e.write("{");
    for (std::size_t i = 0; i < call.keywords.size(); ++i) {
      const Keyword& kw = call.keywords[i];
      if (i > 0) e.write(", ");
      if (kw.name) {
        e.write(fmt::format("{}: ", object_literal_key(*kw.name)));
      } else {
        e.write("...");
      }
      emit_this_expr(e, kw.value);
    }
    e.write("}");
  }
  e.write(");\n");
}

void write_constructor_statement(Emitter& e, const Stmt& stmt) {
  // A host member's name is written by the run-time, as anywhere else.
  if (const auto* attr = self_attribute_assignment(stmt);
      attr != nullptr && !is_host_slot_name(attr->attr) && !is_host_data_name(attr->attr)) {
    e.write_indent();
    e.write(fmt::format("this.{} = ", attr->attr));
    emit_this_expr(e, stmt.as<Stmt::Assign>()->value);
    e.write(";\n");
    return;
  }
  emit_stmt_hoisting_imports(e, stmt);
}

void emit_constructor_body(Emitter& e, const Block& body, const NameSet& param_set, bool has_bases,
                           bool needs_outer_self) {
  std::optional<std::size_t> super_at;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (super_init_call(body[i]) != nullptr) {
      super_at = i;
      break;
    }
  }
  if (!super_at && has_bases) e.write_line("super();");
  if (needs_outer_self && (!super_at || !has_bases)) e.write_line("const __self = this;");
  emit_local_declarations(e, body, param_set);

  // Statements before the `super` call run where they stand (the arguments
  // often need them), except those that assign attributes of `this`, which
  // JavaScript forbids before `super` returns: they follow the call.
  std::vector<const Stmt*> deferred;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const Stmt& stmt = body[i];
    if (const Expr::Call* call = super_init_call(stmt)) {
      if (super_at && i == *super_at) {
        if (has_bases) {
          write_super_call(e, *call);
          if (needs_outer_self) e.write_line("const __self = this;");
        }
        for (const Stmt* d : deferred) write_constructor_statement(e, *d);
        deferred.clear();
      }
      continue;
    }
    if (super_at && i < *super_at && has_bases && assigns_self_attribute(stmt)) {
      deferred.push_back(&stmt);
      continue;
    }
    write_constructor_statement(e, stmt);
  }
}

}  // namespace

std::vector<std::string> quoted_method_param_names(const std::vector<Param>& params,
                                                   std::optional<std::size_t> limit, bool skip_receiver) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const Param& p = params[i];
    if (p.star || p.double_star || (i == 0 && skip_receiver)) continue;
    if (limit && i >= *limit) continue;
    out.push_back(concat('"', strip_rename_marker(p.name), '"'));
  }
  return out;
}

void emit_this_expr(Emitter& e, const Expr& expr) {
  if (is_name(expr, "self")) {
    e.write("this");
    return;
  }
  if (const auto* attr = expr.as<Expr::Attribute>()) {
    if (is_name(*attr->value, "self")) {
      e.write(fmt::format("this.{}", attr->attr));
      return;
    }
    emit_this_expr(e, *attr->value);
    e.write(attr->optional ? "?." : ".");
    e.write(attr->attr);
    return;
  }
  emit_expr_guarded(e, expr);
}

void emit_method(Emitter& e, std::string_view name, const std::vector<Param>& params, const Block& body,
                 const std::vector<Expr>& decorators, bool is_async) {
  const NumberTempScope temp_scope(e);
  MethodShape shape;
  for (const Expr& d : decorators) {
    if (is_name(d, "staticmethod")) shape.is_static = true;
    if (is_name(d, "classmethod")) shape.is_classmethod = true;
    if (is_name(d, "property")) shape.is_getter = true;
    if (const auto* attr = d.as<Expr::Attribute>(); attr != nullptr && attr->attr == "getter") shape.is_getter = true;
    if (const auto* attr = d.as<Expr::Attribute>(); attr != nullptr && attr->attr == "setter") shape.is_setter = true;
    if (const auto* attr = d.as<Expr::Attribute>(); attr != nullptr && attr->attr == "deleter") shape.is_deleter = true;
  }
  const bool pyobject_model = !e.class_stack.empty() && e.class_stack.back().registered;
  const bool has_bases = !e.class_stack.empty() && e.class_stack.back().has_bases;

  e.write_indent();
  if (shape.is_static || shape.is_classmethod) e.write("static ");
  if (shape.is_getter) e.write("get ");
  if (shape.is_setter) e.write("set ");
  if (is_async) e.write("async ");
  shape.is_generator = contains_yield(body);

  std::string member(name);
  if (name == "__init__" && !pyobject_model) {
    member = "constructor";
    shape.is_constructor = true;
  } else if (shape.is_deleter) {
    // `del obj.name` finds a property's deleter under this name (pyDelattr).
    member = fmt::format("__pydel__{}", name);
  } else if (name == "constructor") {
    // A computed key makes an ordinary method of that name, so the class
    // stays valid JavaScript while the error stands.
    member = "[\"constructor\"]";
    report_error(e, stmt_msg::kConstructorCollision);
  }

  if (shape.is_classmethod && !params.empty()) {
    shape.skip_first = true;
    shape.receiver_name = params[0].name;
  } else if (!shape.is_static && !shape.is_classmethod) {
    if (!params.empty() && params[0].name == "self") {
      shape.is_self = true;
      shape.skip_first = true;
    }
  }

  e.write(fmt::format("{}{}(", shape.is_generator ? "*" : "", member));
  emit_params(e, params, shape.skip_first);
  e.write(") {\n");
  ++e.indent;
  // Messages name a method by its class, as Python's qualified names do.
  const std::string qualified = e.qual_prefix + std::string(name);
  emit_kwargs_prologue(e, params, qualified,
                       ArityCheck{shape.skip_first, !shape.is_getter && !shape.is_setter});
  // A plain method that names no parameter: called through an instance, the
  // instance is one argument too many (through the class it runs).
  if (params.empty() && decorators.empty() && !shape.is_constructor && !shape.is_generator && !is_async) {
    need_runtime(e, "__pyTakesNoArgs");
    e.write_line(fmt::format("if (this !== undefined) __pyTakesNoArgs({}, arguments.length + 1);",
                             js_string_literal(qualified)));
  }

  enter_function_body_scope(e, body, params);
  e.number_temp_scope = e.scopes.size() - 1;
  NameSet param_set;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i == 0 && shape.skip_first) continue;
    e.innermost().declared_names.insert(params[i].name);
    param_set.insert(params[i].name);
  }
  bind_param_kinds(e, params);
  CollectedSites sites = settle_scope_kinds(e, body, params, false);

  const ModeScope self_scope(e.self_mode);
  const ModeScope classmethod_scope(e.in_classmethod);
  const ModeScope async_scope(e.in_async_function);
  const ModeScope coro_scope(e.coro_frame, false);
  bool nested_def = false;
  for (const Stmt& stmt : body) nested_def = nested_def || contains_nested_def(stmt);
  if (shape.is_self && !shape.is_constructor) {
    if (function_local_names(body, {}).contains("self")) {
      e.self_mode = SelfMode::Self;
      e.write_line("let self = this;");
      e.innermost().declared_names.insert("self");
      e.innermost().hoisted_locals.insert("self");
    } else {
      e.self_mode = SelfMode::This;
      if (nested_def) e.write_line("const __self = this;");
    }
  } else if (shape.is_self && shape.is_constructor) {
    e.self_mode = SelfMode::This;
  } else if (shape.receiver_name && *shape.receiver_name == "self") {
    e.self_mode = SelfMode::Self;
  } else if (e.self_mode == SelfMode::This) {
    e.self_mode = SelfMode::OuterSelf;
  }
  if (shape.receiver_name) {
    e.in_classmethod = true;
    e.write_line(fmt::format("const {} = this;", escape_js_reserved(*shape.receiver_name)));
  }
  e.in_async_function = is_async;

  {
    const ModeScope prefix_scope(e.qual_prefix, qualified + ".<locals>.");
    if (shape.is_constructor) {
      sites.reset();
      emit_constructor_body(e, body, param_set, has_bases, shape.is_self && nested_def);
    } else {
      // Float locals of a method live as raw doubles as a function's do
      // (the receiver is never one of the guarded numbers).
      RawFloatPlan plan;
      if (!shape.is_generator && !is_async) {
        const std::vector<Param> numbers(params.begin() + (shape.skip_first && !params.empty() ? 1 : 0), params.end());
        // A memo key named first (`key = (i, j)`) is looked up by its
        // items, as in a function; the receiver is never one of them.
        plan_pair_keys(e, body, numbers);
        plan = plan_raw_floats(e, body, numbers, sites.get());
      }
      sites.reset();
      emit_with_raw_floats(e, plan, !body.empty() && body.back().is<Stmt::Return>(), [&] {
        emit_local_declarations(e, body, param_set);
        emit_function_body(e, body, is_async, shape.is_generator);
      });
    }
  }

  write_number_temp_declarations(e);
  e.number_temp_scope = Emitter::kNoNumberTemps;
  e.leave_function_scope();
  --e.indent;
  e.write_line("}");
}

}  // namespace norva::js
