// `def` and `async def` statements (methods excepted).
//
// Python semantics kept here: defaults are evaluated once, when the `def`
// runs; a body with `yield` makes a generator; decorators apply bottom-up; a
// docstring becomes `__doc__`; a second definition of a name rebinds it. The
// web-specific forms: components with one destructured props object and
// Fast Refresh registration, Next.js page exports, the edge-worker
// `handler` export and functions that run as WebAssembly.

#include <fmt/core.h>

#include <utility>

#include "codegen_js/lowering.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

// Only a bare name matches. A decorator written as `m.nvx` or `nvx()` is another kind of
// expression and gives false.
bool is_plain_name(const Expr& expr, std::string_view id) {
  const auto* name = expr.as<Expr::Name>();
  return name != nullptr && name->id == id;
}

bool has_decorator(const std::vector<Expr>& decorators, std::string_view id) {
  for (const Expr& d : decorators) {
    if (is_plain_name(d, id)) return true;
  }
  return false;
}

// Decorators that only mark a function and are never applied.
bool is_marker_decorator(const Expr& d) {
  const auto* name = d.as<Expr::Name>();
  if (name == nullptr) return false;
  // Must cover the markers that `emit_function_def` looks for; one left out would be applied as a
  // real call by the decorator loop there.
  return name->id == "nvx" || name->id == "wasm" || name->id == "handler" || name->id == "component" ||
         name->id == "staticmethod";
}

bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }

// Next.js finds these exports by their exact camel-case names. A match therefore replaces the
// JavaScript name and also makes `emit_function_def` treat the function as a page export.
std::optional<std::string_view> nextjs_js_name(std::string_view name) {
  if (name == "get_static_props") return "getStaticProps";
  if (name == "get_static_paths") return "getStaticPaths";
  if (name == "generate_metadata") return "generateMetadata";
  if (name == "get_server_side_props") return "getServerSideProps";
  if (name == "generate_static_params") return "generateStaticParams";
  return std::nullopt;
}

// Writes a component's parameters as one destructuring pattern. `title, size=3, *children, **rest`
// becomes `{title, size = 3, children, ...rest} = {}`; the final `= {}` keeps a call without props
// from destructuring undefined.
void write_props_parameter(Emitter& e, const std::vector<Param>& params) {
  e.write("{");
  bool first = true;
  for (const Param& p : params) {
    if (p.double_star || p.name == "self" || p.name == "cls") continue;
    if (!first) e.write(", ");
    first = false;
    if (p.star) {
      // The host passes a component's children as the `children` prop.
      e.write(p.name == "children" ? std::string("children") : fmt::format("children: {}", p.name));
      continue;
    }
    // The prop keeps the name without the marker while the body's variable keeps the marked one,
    // hence the `prop: variable` form when the two differ.
    const std::string_view stripped = strip_rename_marker(p.name);
    if (stripped != p.name) {
      e.write(fmt::format("{}: {}", stripped, p.name));
    } else {
      e.write(p.name);
    }
    // This default sits inside the pattern, so it is evaluated at each call where the prop is
    // undefined. `emit_function_def` makes no `__def$` constant for a component.
    if (p.default_) {
      e.write(" = ");
      emit_expr_guarded(e, *p.default_);
    }
  }
  // A second pass, because JavaScript accepts a rest element only at the end of a pattern.
  for (const Param& p : params) {
    if (!p.double_star) continue;
    if (!first) e.write(", ");
    first = false;
    e.write(fmt::format("...{}", p.name));
  }
  e.write("} = {}");
}

// The twin of a function returning a proven float (raw_return_plan): its
// guarded raw path returns the float's double; any other argument calls
// the function itself and returns `__pyRawOf` of its value. Only call
// sites with the function's exact positional arguments call it, so it
// checks no arguments. It stays small enough for the engine to inline.
void emit_raw_return_twin(Emitter& e, const Stmt::FuncDef& def, const std::string& js_name, const std::string& twin) {
  // Dereferenced at once, so the function must be one `raw_return_value` accepts. The only call
  // here is guarded by an entry in `raw_return_twins`.
  const Expr& value = *raw_return_value(def);
  const NumberTempScope temp_scope(e);
  e.write_indent();
  write_pieces(e, "function ", twin, "(");
  emit_params(e, def.params, false);
  e.write(") {\n");
  ++e.indent;
  enter_function_body_scope(e, def.body, def.params);
  // Has to follow `enter_function_body_scope`, so that number temporaries belong to the twin's
  // scope and not to the one around it.
  e.number_temp_scope = e.scopes.size() - 1;
  {
    const ModeScope prefix_scope(e.qual_prefix, e.qual_prefix + def.name + ".<locals>.");
    const ModeScope async_scope(e.in_async_function, false);
    const ModeScope coro_scope(e.coro_frame, false);
    for (const Param& p : def.params) e.innermost().declared_names.insert(p.name);
    bind_param_kinds(e, def.params);
    settle_scope_kinds(e, def.body, def.params, false);
    const RawFloatPlan plan = raw_return_plan(e, def).value_or(RawFloatPlan{});
    emit_with_raw_floats(e, plan, true, [&] {
      e.write_indent();
      e.write_flat("return ");
      // When the value cannot be written raw, a function `f` with parameters `a, b` gets `return
      // __pyRawOf(f(a, b));`, which passes the twin's own parameters on unchanged.
      if (!write_raw_float_value(e, value)) {
        need_runtime(e, "__pyRawOf");
        write_pieces(e, "__pyRawOf(", js_name, "(");
        emit_params(e, def.params, false);
        e.write_flat("))");
      }
      e.write(";\n");
    });
  }
  write_number_temp_declarations(e);
  e.number_temp_scope = Emitter::kNoNumberTemps;
  e.leave_function_scope();
  --e.indent;
  e.write_line("}");
}

}  // namespace

// Only the first statement counts, and only when it is a string literal; an empty body gives
// nothing. An empty literal still counts as a docstring, so `__doc__` is written for it.
std::optional<std::string> body_docstring(const Block& body) {
  if (body.empty()) return std::nullopt;
  const auto* expr_stmt = body.front().as<Stmt::ExprStmt>();
  if (expr_stmt == nullptr) return std::nullopt;
  const auto* text = expr_stmt->value.as<Expr::StringLiteral>();
  if (text == nullptr) return std::nullopt;
  return clean_docstring(text->value);
}

// Writes in a fixed order: default constants, the function, its raw twin, the `__py...`
// attributes, refresh registration, decorator calls, the default export and the generator driver.
// The attributes come before the decorators, so they are set on the plain function and not on what
// a decorator returns.
void emit_function_def(Emitter& e, const Stmt& /*stmt*/, const Stmt::FuncDef& def) {
  const NumberTempScope temp_scope(e);
  const std::string& name = def.name;
  const std::vector<Param>& params = def.params;

  // A function admitted to WebAssembly: its last top-level definition is
  // replaced by the bridge binding.
  if (e.wasm_functions.contains(name) && e.at_module_scope() && e.top_level_index) {
    const auto last = e.wasm_last_definition.find(name);
    // Earlier definitions of the same name fall through and are written as ordinary functions;
    // only the last one gives way to the bridge.
    if (last != e.wasm_last_definition.end() && last->second == *e.top_level_index) {
      // A hoisted name already has a variable, so it is assigned, as in `f = __wasm$f;`. Otherwise
      // the name is only marked as declared and no line is written here.
      if (e.module_hoisted_names.contains(name)) {
        const std::string js = escape_js_reserved(name);
        e.write_line(fmt::format("{0} = __wasm${0};", js));
        e.wasm_aliased_names.insert(name);
      } else {
        e.innermost().declared_names.insert(name);
      }
      return;
    }
  }

  // Must be read before the insert two lines below, or every definition would look like a second
  // one.
  bool rebinding = e.innermost().declared_names.contains(name);
  unbind_import_name(e, name);
  e.innermost().declared_names.insert(name);

  const ModeScope self_scope(e.self_mode);
  bool has_self_param = false;
  for (const Param& p : params) has_self_param = has_self_param || p.name == "self";
  if (has_self_param) {
    e.self_mode = SelfMode::Self;
  } else if (self_scope.saved() == SelfMode::This) {
    // A JavaScript `function` has its own `this`, so a nested function without a `self` parameter
    // cannot use the `this` of the method around it. `self_scope` puts the old mode back on
    // return.
    e.self_mode = SelfMode::OuterSelf;
  }

  const bool is_component = has_decorator(def.decorators, "component");
  const bool is_handler = has_decorator(def.decorators, "handler");
  const bool refresh = e.react_refresh && is_component && e.indent == 0 && !name.empty() && is_ascii_upper(name[0]);
  const std::string signature_var = refresh ? concat("_s_", name) : std::string();
  // True for a function marked `nvx`, or for an unmarked one with a capitalised name whose body
  // returns JSX. It later turns off the argument count check, the raw twin and the float planning.
  bool renders = false;
  if (has_decorator(def.decorators, "nvx")) {
    renders = true;
  } else if (!is_component && !name.empty() && is_ascii_upper(name[0])) {
    renders = returns_jsx_element(e, def.body);
  }
  const auto nextjs = nextjs_js_name(name);
  const bool is_page_export = nextjs.has_value();
  const std::string js_name = nextjs ? std::string(*nextjs) : escape_js_reserved(name);
  const bool is_generator = contains_yield(def.body);

  if (refresh) write_line_pieces(e, "const ", signature_var, " = $RefreshSig$();");

  // Cleared first because the map is shared by all definitions, and constants of an earlier one
  // must not be taken for this one's.
  e.default_temps.clear();
  if (!is_component) {
    for (const Param& p : params) {
      if (!p.default_ || p.star || p.double_star || p.name == "cls" || p.name == "self") continue;
      // A generator with a loop form shares the constant with it.
      const std::string* shared = e.indent == 0 ? driven_default(e, name, p.name) : nullptr;
      // `def f(x=g())` with the counter at 0 yields `const __def$0_x = g();` ahead of the
      // function. The expression thus runs once, and calls read the constant.
      std::string temp = shared != nullptr ? *shared : concat("__def$", e.temp_counter++, '_', p.name);
      e.write_indent();
      write_pieces(e, "const ", temp, " = ");
      emit_expr_guarded(e, *p.default_);
      e.write(";\n");
      e.default_temps.insert_or_assign(p.name, std::move(temp));
    }
    // Annotations are not evaluated, but a `:=` inside one still binds a name. Only those
    // expressions are therefore run, parameters first and the return annotation last.
    std::vector<const Expr*> walrus;
    for (const Param& p : params) {
      if (p.annotation) collect_walrus_exprs(*p.annotation, walrus);
    }
    if (def.return_annotation) collect_walrus_exprs(*def.return_annotation, walrus);
    for (const Expr* w : walrus) {
      e.write_indent();
      emit_expr_guarded(e, *w);
      e.write(";\n");
    }
  }

  // The insert doubles as the test: `.second` is false when an earlier function at this level took
  // the name, and this one then becomes an assignment too.
  if (e.indent == 0 && !e.module_function_names.insert(name).second) rebinding = true;

  e.write_indent();
  // A rebinding is an assignment, which cannot carry `export`. A rendering function is exported
  // only if it is marked as a component or is a page export.
  if (e.indent == 0 && !rebinding && !(renders && !is_page_export && !is_component)) {
    e.write("export ");
    if (!is_page_export) note_export(e, name);
  }
  // Gives `f = function (...) {...};`, which is why the closing line further down picks `};` over
  // `}`.
  if (rebinding) {
    write_pieces(e, js_name, " = ");
    if (def.is_async) e.write("async ");
    e.write(is_generator ? "function* (" : "function (");
  } else {
    if (def.is_async) e.write("async ");
    write_pieces(e, is_generator ? "function* " : "function ", js_name, '(');
  }

  const std::vector<const Param*> plain = param_names_without_self(params);
  // A component whose only parameter is a plain `props` receives the whole object under that name;
  // any other parameter list of a component is destructured.
  const bool single_props = plain.size() == 1 && !plain[0]->default_ && !plain[0]->star && !plain[0]->double_star &&
                            plain[0]->name == "props";
  const bool props_parameter = is_component && !params.empty() && !single_props;
  if (props_parameter) {
    write_props_parameter(e, params);
  } else {
    emit_params(e, params, false);
  }

  e.write(") {\n");
  ++e.indent;
  // The prologue still reads the pre-evaluated keyword-only defaults.
  // Components and handlers are called by the host with its own arguments.
  const std::string qualname = e.qual_prefix + name;
  // A component's parameters, keyword-only ones too, all come from the one
  // props object: there are no positional or keyword arguments to sort.
  if (!props_parameter) {
    emit_kwargs_prologue(e, params, qualname, ArityCheck{false, !is_component && !is_handler && !renders});
  }
  // Emptied before the body is written, since a nested `def` there fills the same map.
  e.default_temps.clear();

  NameSet params_without_self;
  for (const Param& p : params) {
    if (p.name != "self") params_without_self.insert(p.name);
  }
  // A function with a twin giving its float result raw (written after it).
  const auto twin = e.raw_return_twins.find(name);
  // `indent` was already raised for the body, so 1 means a function at module level.
  const bool has_twin = twin != e.raw_return_twins.end() && e.indent == 1 && !rebinding && !is_generator &&
                        !is_component && !renders;
  enter_function_body_scope(e, def.body, params);
  e.number_temp_scope = e.scopes.size() - 1;
  {
    const ModeScope elements_scope(e.returns_elements);
    if (renders || is_component) e.returns_elements = true;
    for (const Param& p : params) {
      if (p.name != "self") e.innermost().declared_names.insert(p.name);
    }
    bind_param_kinds(e, params);
    // Both float planners below read these collected sites, which are released by `reset` before
    // the body is emitted. A plan that needs them must be made ahead of that line.
    CollectedSites sites = settle_scope_kinds(e, def.body, params, false);
    if (refresh) write_line_pieces(e, signature_var, "();");
    const ModeScope async_scope(e.in_async_function, def.is_async);
    const ModeScope coro_scope(e.coro_frame, false);
    // Gives nested functions Python's qualified names: inside `outer`, a `def inner` gets
    // `outer.<locals>.inner`.
    const ModeScope prefix_scope(e.qual_prefix, qualname + ".<locals>.");
    if (!is_generator && !def.is_async && !is_component && !renders) plan_pair_keys(e, def.body, params);
    RawFloatPlan plan;
    if (!is_generator && !def.is_async && !is_component && !renders) plan = plan_raw_floats(e, def.body, params, sites.get());
    // Encoded floats are planned only when the raw plan came out empty, so one body does not use
    // both.
    if (!is_generator && !def.is_async && !is_component && !renders && plan.floats.empty() && plan.ints.empty() &&
        plan.guards.empty()) {
      e.innermost().encoded_floats = plan_encoded_floats(e, def.body, params, sites.get());
    }
    sites.reset();
    emit_with_raw_floats(e, plan, !def.body.empty() && def.body.back().is<Stmt::Return>(), [&] {
      // Parameters are held back from the local declarations, because a `let` with a parameter's
      // name in the same body is a syntax error.
      emit_local_declarations(e, def.body, params_without_self);
      emit_function_body(e, def.body, def.is_async, is_generator);
    });
  }
  // Which temporaries are needed is known only after the body has been emitted, and the call must
  // come before `leave_function_scope` drops their scope.
  write_number_temp_declarations(e);
  e.number_temp_scope = Emitter::kNoNumberTemps;
  e.leave_function_scope();
  --e.indent;
  e.write_line(rebinding ? "};" : "}");
  if (has_twin) emit_raw_return_twin(e, def, js_name, twin->second);

  if (!is_component && !is_handler) {
    const auto layout = varargs_layout(params);
    std::optional<std::size_t> star_index;
    bool has_star = false;
    if (const auto section = keyword_section(params)) {
      has_star = true;
      star_index = section->index;
    }
    bool has_kw = layout.has_value();
    for (const Param& p : params) has_kw = has_kw || p.double_star;
    const std::vector<std::string> quoted = quoted_param_names(params, star_index);
    // Written for every function, an empty list too: a call through a value
    // counts its positional arguments against it.
    {
      std::string joined;
      for (const std::string& q : quoted) {
        if (!joined.empty()) joined += ", ";
        joined += q;
      }
      write_line_pieces(e, js_name, ".__pyparams__ = [", joined, "];");
      if (has_kw) write_line_pieces(e, js_name, ".__pykw__ = true;");
      if (has_star) write_line_pieces(e, js_name, ".__pyva__ = true;");
      if (const std::size_t posonly = positional_only_count(params); posonly > 0) {
        write_line_pieces(e, js_name, ".__pyposonly__ = ", posonly, ';');
        if (has_catch_all(params)) write_line_pieces(e, js_name, ".__pyposkw__ = true;");
      }
    }
    if (const auto doc = body_docstring(def.body)) {
      write_line_pieces(e, js_name, ".__doc__ = ", emit_string_literal(*doc), ';');
    }
    // At module level the qualified name equals the plain one and nothing is written.
    if (qualname != name) write_line_pieces(e, js_name, ".__qualname__ = ", emit_string_literal(qualname), ';');
  }

  if (refresh) {
    // Hands React Refresh the function with a key made from the hooks in its body, then registers
    // it by name. Both lines precede the decorator calls, so the undecorated function is
    // registered.
    e.write_line(fmt::format("{}({}, {});", signature_var, js_name,
                             emit_string_literal(hook_signature_key(def.body))));
    e.write_line(fmt::format("$RefreshReg$({}, {});", js_name, emit_string_literal(js_name)));
  }

  // Walks the list backwards: `@a` above `@b` gives `f = __pyCall(b, [f]);` and then `f =
  // __pyCall(a, [f]);`. ES exports are live bindings, so importers of an exported `f` see the
  // final value.
  for (auto it = def.decorators.rbegin(); it != def.decorators.rend(); ++it) {
    if (is_marker_decorator(*it)) continue;
    need_runtime(e, "__pyCall");
    e.write_indent();
    write_pieces(e, js_name, " = __pyCall(");
    emit_expr_guarded(e, *it);
    write_pieces(e, ", [", js_name, "]);\n");
  }

  // `claim_default_export` stands last so that it is asked only for a handler at module level. The
  // line follows the decorators, so `fetch` holds the decorated function.
  if (is_handler && e.indent == 0 && claim_default_export(e)) {
    e.write_line(fmt::format("export default {{ fetch: {} }};", js_name));
  }
  if (is_generator) emit_generator_driver(e, def);
}

}  // namespace norva::js
