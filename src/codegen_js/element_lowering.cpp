// Element syntax: element calls of components and HTML tags become React
// `createElement` calls, a returned tuple a fragment, and the explicit
// `create_element(tag, props, *children)` form keeps its argument shapes.
// Props and children are plain JavaScript values (React never sees a boxed
// float); a component of the module gets its props as written.

#include <fmt/core.h>

#include "codegen_js/lowering.h"

namespace norva::js {

namespace {

// Tells whether a key may stand unquoted in an object literal. `data_id` passes, while
// `aria-label` fails on the hyphen, `2x` on its leading digit, and an empty key at once. Reserved
// words such as `class` pass, which JavaScript allows for property names. Letters outside ASCII
// fail, so such keys end up quoted.
bool is_ascii_identifier(std::string_view key) {
  if (key.empty()) return false;
  const auto ident_start = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; };
  if (!ident_start(key[0])) return false;
  for (char c : key) {
    if (!ident_start(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// A key of an element's props object, followed by ": ".
void write_element_key(Emitter& e, std::string_view key) {
  // In an object literal both `__proto__: v` and `"__proto__": v` set the prototype; only the
  // computed form creates an ordinary property of that name.
  if (key == "__proto__") {
    e.write_flat("[\"__proto__\"]: ");
  } else if (is_ascii_identifier(key)) {
    e.write_flat(fmt::format("{}: ", key));
  } else {
    e.write_flat(fmt::format("\"{}\": ", key));
  }
}

// `on_click=lambda i=i: pick(i)`: the captured values are bound when the
// element is made, so each element of a loop keeps its own.
bool emit_captured_lambda(Emitter& e, const Keyword& kw) {
  // The keyword must have a name, since it is dereferenced here; `emit_element` handles `**` props
  // before it calls this. Every `false` return comes before any output, so the caller can still
  // write the value another way.
  const auto* lambda = kw.value.as<Expr::Lambda>();
  if (lambda == nullptr || lambda->params.empty() || !kw.name->starts_with("on")) return false;
  CapturedSplit split = split_captured_params(lambda->params);
  if (split.captured.empty()) return false;
  std::string names;
  for (const Param& p : split.captured) {
    if (!names.empty()) names += ", ";
    names += escape_js_reserved(p.name);
  }
  // For `lambda i=i: pick(i)` this writes `((i) => ...)(i)`: an outer arrow called on the spot
  // with the current `i`. The inner lambda closes over that parameter rather than the loop's
  // variable.
  e.write_flat(fmt::format("(({}) => ", names));
  // The inner lambda keeps just the parameters that were not captured, so a caller's arguments,
  // such as an event, cannot land in a captured slot. The body is cloned because the new node owns
  // its parts and the source tree is const.
  const Expr inner(Expr::Lambda{std::move(split.others), box(clone(*lambda->body))}, kw.value.span);
  emit_expr_guarded(e, inner);
  e.write_flat(fmt::format(")({})", names));
  return true;
}

// One child of an element or fragment: a spread, a nested element call, or
// a plain value.
void emit_element_child(Emitter& e, const Expr& child) {
  if (child.is<Expr::Starred>()) {
    emit_expr_guarded(e, child);
    return;
  }
  if (const auto* call = child.as<Expr::Call>()) {
    // A class of the module or a JavaScript class (`Date()`) is constructed
    // as it would be as a direct call, never handed to React as a component.
    const auto* name = call->func->as<Expr::Name>();
    if (name != nullptr && is_element_name(e, name->id) && !e.module_class_names.contains(name->id) &&
        !is_js_global_class(name->id)) {
      emit_nested(e, child, [&] { emit_element(e, name->id, call->args, call->keywords); });
      return;
    }
  }
  emit_js_value(e, child);
}

// Judged by syntax alone: a string literal, an f-string or a call of `str` qualifies, but a
// variable that happens to hold a string does not.
bool is_string_like_key(const Expr& key) {
  if (key.is<Expr::StringLiteral>() || key.is<Expr::FString>()) return true;
  const auto* call = key.as<Expr::Call>();
  const auto* callee = call == nullptr ? nullptr : call->func->as<Expr::Name>();
  return callee != nullptr && callee->id == "str";
}

// The props dict of the positional `create_element` form, as an object
// literal when its keys are prop names; nothing written otherwise.
bool emit_positional_props(Emitter& e, const Expr& props) {
  const auto* dict = props.as<Expr::Dict>();
  if (dict == nullptr || dict->items.empty()) return false;
  // This first pass settles the decision before anything is written, because a `false` result
  // promises untouched output. One key such as `1` rejects the whole dict, and so does a dict made
  // of unpacks alone, as in `{**a}`; `{**a, "id": x}` is accepted.
  bool any_key = false;
  for (const DictItem& item : dict->items) {
    if (const auto* kv = item.as<DictItem::KeyValue>()) {
      if (!is_string_like_key(kv->key)) return false;
      any_key = true;
    }
  }
  if (!any_key) return false;
  e.write_flat("({");
  bool first = true;
  for (const DictItem& item : dict->items) {
    if (!first) e.write_flat(", ");
    first = false;
    if (const auto* unpack = item.as<DictItem::Unpack>()) {
      e.write_flat("...");
      emit_expr_guarded(e, unpack->value);
      continue;
    }
    const auto& kv = *item.as<DictItem::KeyValue>();
    if (const auto* key = kv.key.as<Expr::StringLiteral>()) {
      emit_prop_key(e, key->value);
      if (key->value == "style") {
        emit_style_value(e, kv.value);
      } else {
        emit_js_value(e, kv.value);
      }
      continue;
    }
    // A key known only at run time becomes a computed property, so neither the prop renaming nor
    // the `style` handling of literal keys applies to it.
    e.write_flat("[");
    emit_expr_guarded(e, kv.key);
    e.write_flat("]: ");
    emit_js_value(e, kv.value);
  }
  e.write_flat("})");
  return true;
}

}  // namespace

// Goes by the name alone, so a class of the module with an uppercase initial also qualifies;
// `emit_element_child` rules those out itself.
bool is_element_name(const Emitter& e, std::string_view name) {
  return is_html_tag_name(name) || has_uppercase_initial(name) || is_custom_element_name(e, name);
}

// A parameter counts as captured only when its default is the bare name of the parameter itself:
// `i=i` is captured, while `i=j`, `i=0` and a plain `i` go to the others. Order is kept within
// each list, and the parameters are cloned.
CapturedSplit split_captured_params(const std::vector<Param>& params) {
  CapturedSplit out;
  for (const Param& p : params) {
    const Expr* dflt = p.default_ ? &*p.default_ : nullptr;
    const auto* name = dflt == nullptr ? nullptr : dflt->as<Expr::Name>();
    if (name != nullptr && name->id == p.name) {
      out.captured.push_back(clone(p));
    } else {
      out.others.push_back(clone(p));
    }
  }
  return out;
}

void emit_element(Emitter& e, std::string_view tag, const std::vector<Expr>& children,
                  const std::vector<Keyword>& props) {
  e.needs_create_element = true;
  // For `motion.div` the head is `motion`. Without a dot, `find` returns `npos` and the head is
  // the whole tag.
  const std::string_view head = tag.substr(0, tag.find('.'));
  bool props_are_dom = true;
  if (has_uppercase_initial(head) || e.motion_bindings.contains(head)) {
    e.write_flat(fmt::format("createElement({}", tag));
    // A tag written as an expression takes DOM-style props only if its head is bound from React or
    // its ecosystem. Otherwise keys keep their spelling, and `style` gets no special treatment.
    props_are_dom = e.react_bindings.contains(head) || e.react_ecosystem_bindings.contains(head);
  } else {
    e.write_flat(fmt::format("createElement(\"{}\"", tag));
  }
  if (props.empty()) {
    // The props position must be filled even when empty, or the first child would be taken for the
    // props.
    e.write_flat(", null");
  } else {
    e.write_flat(", {");
    bool first = true;
    for (const Keyword& kw : props) {
      if (!first) e.write_flat(", ");
      first = false;
      if (!kw.name) {
        e.write_flat("...");
        emit_expr_guarded(e, kw.value);
        continue;
      }
      write_element_key(e, props_are_dom ? react_camel_case(*kw.name) : kw.name->str());
      if (props_are_dom && *kw.name == "style") {
        // The body is empty because the condition itself writes the value when it succeeds.
        emit_style_value(e, kw.value);
      } else if (emit_captured_lambda(e, kw)) {
      } else if (props_are_dom) {
        emit_js_value(e, kw.value);
      } else {
        emit_expr_guarded(e, kw.value);
      }
    }
    e.write_flat("}");
  }
  for (const Expr& child : children) {
    e.write_flat(", ");
    emit_element_child(e, child);
  }
  e.write_flat(")");
}

void emit_fragment(Emitter& e, const std::vector<Expr>& children) {
  e.needs_create_element = true;
  e.needs_fragment = true;
  e.write_flat("createElement(Fragment, null");
  for (const Expr& child : children) {
    e.write_flat(", ");
    emit_element_child(e, child);
  }
  e.write_flat(")");
}

// Writes the arguments only, without the surrounding call. With keywords present, these form the
// props and every argument after the first is a child, so `args` must not be empty. Without
// keywords, the second argument is the props.
void emit_create_element_args(Emitter& e, const std::vector<Expr>& args, const std::vector<Keyword>& keywords) {
  if (!keywords.empty()) {
    emit_expr_guarded(e, args[0]);
    e.write_flat(", {");
    bool first = true;
    for (const Keyword& kw : keywords) {
      if (!first) e.write_flat(", ");
      first = false;
      if (!kw.name) {
        e.write_flat("...");
        emit_expr_guarded(e, kw.value);
        continue;
      }
      emit_prop_key(e, *kw.name);
      if (*kw.name == "style") {
        emit_style_value(e, kw.value);
      } else {
        emit_js_value(e, kw.value);
      }
    }
    e.write_flat("}");
    for (std::size_t i = 1; i < args.size(); ++i) {
      e.write_flat(", ");
      if (args[i].is<Expr::Starred>()) {
        emit_expr_guarded(e, args[i]);
      } else {
        emit_js_value(e, args[i]);
      }
    }
    return;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) e.write_flat(", ");
    if (i == 0 || args[i].is<Expr::Starred>()) {
      emit_expr_guarded(e, args[i]);
    } else if (i == 1) {
      // Falling back to the general form is sound because `emit_positional_props` writes nothing
      // when it declines.
      if (!emit_positional_props(e, args[i])) emit_expr_guarded(e, args[i]);
    } else {
      emit_js_value(e, args[i]);
    }
  }
}

void emit_prop_key(Emitter& e, std::string_view name) {
  if (name == "__proto__") {
    e.write_flat("[\"__proto__\"]: ");
    return;
  }
  const std::optional<std::string> dom = dom_prop_name(name);
  e.write_flat(fmt::format("\"{}\": ", dom ? *dom : escape_js_string(name)));
}

// Literal dicts have their string keys camel-cased during lowering; other values are left to
// `pyNormalizeStyle` at run time. A value that is already a call of that helper is written as it
// stands, so it is not wrapped twice.
void emit_style_value(Emitter& e, const Expr& value) {
  if (const auto* call = value.as<Expr::Call>()) {
    if (const auto* callee = call->func->as<Expr::Name>(); callee != nullptr && callee->id == "pyNormalizeStyle") {
      emit_expr_guarded(e, value);
      return;
    }
  }
  if (const auto* dict = value.as<Expr::Dict>()) {
    e.write_flat("({");
    bool first = true;
    for (const DictItem& item : dict->items) {
      if (!first) e.write_flat(", ");
      first = false;
      if (const auto* unpack = item.as<DictItem::Unpack>()) {
        e.write_flat("...");
        emit_expr_guarded(e, unpack->value);
        continue;
      }
      const auto& kv = *item.as<DictItem::KeyValue>();
      if (const auto* key = kv.key.as<Expr::StringLiteral>()) {
        e.write_flat(fmt::format("\"{}\": ", escape_js_string(react_camel_case(key->value))));
      } else {
        e.write_flat("[");
        emit_expr_guarded(e, kv.key);
        e.write_flat("]: ");
      }
      emit_js_value(e, kv.value);
    }
    e.write_flat("})");
    return;
  }
  need_runtime(e, "pyNormalizeStyle");
  e.write_flat("pyNormalizeStyle(");
  emit_expr_guarded(e, value);
  e.write_flat(")");
}

// Looks for a `return` whose value is a direct call of an HTML tag name, descending into `if`
// branches and loop bodies. Returns of nested functions do not count, nor do calls of capitalized
// components. A tag name that the innermost scope or the module defines for itself is an ordinary
// call and is passed over.
bool returns_jsx_element(const Emitter& e, const Block& body) {
  for (const Stmt& stmt : body) {
    if (const auto* ret = stmt.as<Stmt::Return>(); ret != nullptr && ret->value) {
      const auto* call = ret->value->as<Expr::Call>();
      const auto* name = call == nullptr ? nullptr : call->func->as<Expr::Name>();
      if (name != nullptr && is_html_tag_name(name->id) && !e.innermost().declared_names.contains(name->id) &&
          !e.top_level_def_names.contains(name->id) &&
          (e.module_class_names.empty() || !e.module_class_names.contains(name->id))) {
        return true;
      }
    } else if (const auto* branch = stmt.as<Stmt::If>()) {
      if (returns_jsx_element(e, branch->body)) return true;
      for (const auto& elif : branch->elifs) {
        if (returns_jsx_element(e, elif.body)) return true;
      }
      if (branch->orelse && returns_jsx_element(e, *branch->orelse)) return true;
    } else if (const auto* while_loop = stmt.as<Stmt::While>()) {
      if (returns_jsx_element(e, while_loop->body)) return true;
    } else if (const auto* for_loop = stmt.as<Stmt::For>()) {
      if (returns_jsx_element(e, for_loop->body)) return true;
    }
  }
  return false;
}

}  // namespace norva::js
