// Data attributes of the module's own classes: names that every instance of
// a class holds as its own property once `__init__` has run, and that no
// class of the module defines in its body. A read `o.name` of such a name is
// written as a guarded plain member read (see emit_attribute): for an
// instance of one of the classes the own property is exactly what the
// general attribute read returns, and anything else still takes that path.
//
// Plain methods of the same classes: a method a class body defines once by
// a `def` without decorators. A call `o.m(...)` of such a name that the
// method lowering would give to a builtin type's helper (`o.find(x)`,
// `o.send(p)`, `o.remove(v)`) calls the instance's own method through the
// general method call when `o` is an instance of one of those classes; the
// helper would reach that method too, after walking the prototype chain.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "codegen_js/lowering.h"
#include "codegen_js/text_pieces.h"

namespace norva::js {

namespace {

// Methods every JavaScript object inherits: a missing attribute of that name
// would find the host's function instead of nothing.
constexpr std::array<std::string_view, 6> kHostObjectMethods = {
    "constructor", "toString", "toLocaleString", "valueOf", "hasOwnProperty", "isPrototypeOf"};

// Hooks that change where attributes are stored or how they are found.
// (`__slots__` is none: a slotted instance holds each slot as an own
// property, undefined until stored, and the guarded read takes the general
// path for undefined, which raises AttributeError for an empty slot.)
constexpr std::array<std::string_view, 4> kAttributeHooks = {"__setattr__", "__getattr__", "__getattribute__",
                                                             "__delattr__"};

bool is_attribute_hook(std::string_view name) {
  for (std::string_view hook : kAttributeHooks) {
    if (name == hook) return true;
  }
  return false;
}

bool is_host_object_method(std::string_view name) {
  for (std::string_view method : kHostObjectMethods) {
    if (name == method) return true;
  }
  return false;
}

// `receiver.NAME` as an assignment target (also inside a tuple or list target).
void collect_receiver_stores(const Expr& target, std::string_view receiver, NameSet& out) {
  if (const auto* attr = target.as<Expr::Attribute>()) {
    const auto* object = attr->value->as<Expr::Name>();
    if (object != nullptr && object->id == receiver && !attr->optional) out.insert(attr->attr);
    return;
  }
  const std::vector<Expr>* elements = nullptr;
  if (const auto* tuple = target.as<Expr::Tuple>()) elements = &tuple->elements;
  if (const auto* list = target.as<Expr::List>()) elements = &list->elements;
  if (elements == nullptr) return;
  for (const Expr& element : *elements) collect_receiver_stores(element, receiver, out);
}

// Names the statements at the top of `__init__` always store on the receiver.
NameSet init_stores(const Stmt::FuncDef& init) {
  NameSet stores;
  if (init.is_async || !init.decorators.empty() || init.params.empty()) return stores;
  const Param& receiver = init.params.front();
  if (receiver.star || receiver.double_star) return stores;
  for (const Stmt& stmt : init.body) {
    if (const auto* assign = stmt.as<Stmt::Assign>()) {
      for (const Expr& target : assign->targets) collect_receiver_stores(target, receiver.name, stores);
    } else if (const auto* ann = stmt.as<Stmt::AnnAssign>(); ann != nullptr && ann->value) {
      collect_receiver_stores(ann->target, receiver.name, stores);
    }
  }
  return stores;
}

// Names a class body binds: methods, properties, class attributes.
void collect_class_level_names(const Block& body, NameSet& out) {
  for (const Stmt& stmt : body) collect_declared_names_in_stmt(stmt, out, false);
}

// Methods a class body defines by one undecorated `def` and binds no other
// way.
std::vector<Ident> plain_methods(const Block& body) {
  NameMap<std::uint32_t> bindings;
  NameSet names;  // one statement's, reused
  for (const Stmt& stmt : body) {
    names.clear();
    collect_declared_names_in_stmt(stmt, names, false);
    for (const Ident name : names) ++bindings[name];
  }
  std::vector<Ident> out;
  for (const Stmt& stmt : body) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    if (def == nullptr || !def->decorators.empty() || def->name.starts_with("__")) continue;
    if (bindings[def->name] == 1) out.push_back(def->name);
  }
  return out;
}

}  // namespace

namespace {

// How many positional values after the receiver a method names; nothing
// when its first parameter is no plain receiver.
std::optional<std::size_t> positional_capacity(const Stmt::FuncDef& def) {
  if (def.params.empty()) return std::nullopt;
  const Param& receiver = def.params.front();
  if (receiver.star || receiver.double_star || receiver.keyword_only) return std::nullopt;
  std::size_t count = 0;
  for (std::size_t i = 1; i < def.params.size(); ++i) {
    const Param& p = def.params[i];
    if (p.star) return SIZE_MAX;
    if (!p.double_star && !p.keyword_only) ++count;
  }
  return count;
}

}  // namespace

namespace {

// A module variable name for a guard's value, free in this module.
std::string guard_variable(Emitter& e, std::string_view prefix) {
  for (std::size_t n = e.tuple_constants.size();; ++n) {
    std::string var = concat(prefix, n);
    if (!e.used_names.contains(var)) {
      e.tuple_constants.push_back(var);
      return var;
    }
  }
}

}  // namespace

void collect_data_attributes(Emitter& e, const Block& body, const NameMap<std::uint32_t>& binding_count,
                             const NameSet& global_assigned) {
  // A class bound once: a name `global` assignments also bind is refused
  // below, so their extra count changes nothing.
  auto bound_once = [&binding_count](const std::string& name) {
    const auto it = binding_count.find(name);
    return it != binding_count.end() && it->second == 1;
  };

  NameSet accepted;          // classes whose whole hierarchy is in this module
  NameSet class_level;       // bound in the body of some class of the module
  NameMap<std::vector<std::string>> stores;
  NameMap<std::vector<std::string>> methods;
  for (const Stmt& stmt : body) {
    const auto* cls = stmt.as<Stmt::ClassDef>();
    if (cls == nullptr) continue;
    collect_class_level_names(cls->body, class_level);
    bool ok = cls->decorators.empty() && bound_once(cls->name) && !global_assigned.contains(cls->name);
    for (const Expr& base : cls->bases) {
      const auto* name = base.as<Expr::Name>();
      ok = ok && name != nullptr && (name->id == "object" || accepted.contains(name->id));
    }
    if (!ok) continue;
    accepted.insert(cls->name);
    for (const Ident name : plain_methods(cls->body)) methods[name].push_back(cls->name);
    for (const Stmt& member : cls->body) {
      const auto* def = member.as<Stmt::FuncDef>();
      if (def == nullptr || def->name != "__init__") continue;
      for (const Ident name : init_stores(*def)) stores[name].push_back(cls->name);
    }
  }
  for (const std::string& name : class_level) {
    // A hook anywhere may redirect attribute storage: no guarded reads at all.
    if (is_attribute_hook(name)) return;
  }
  for (auto& [name, classes] : stores) {
    if (class_level.contains(name) || name.starts_with("__") || is_host_object_method(name)) continue;
    e.data_attribute_classes.insert_or_assign(name, std::move(classes));
  }
  for (auto& [name, classes] : methods) {
    // No guard names more classes than that (emitted_class_guard): a method
    // defined by more would get a module variable per class that no call
    // ever compares with.
    if (is_host_object_method(name) || classes.size() > kMaxGuardClasses) continue;
    e.plain_method_classes.insert_or_assign(name, std::move(classes));
  }
  for (const std::string& cls : accepted) e.plain_hierarchy_classes.insert_or_assign(cls, std::vector<std::string>{cls});
  // Each plain method gets its module variable now, so that a call lowered
  // before the class statement (in a base class's method, say) may compare
  // with it: until the class statement has run, the variable is undefined,
  // which no method read equals, and the call takes the general lookup.
  for (const Stmt& stmt : body) {
    const auto* cls = stmt.as<Stmt::ClassDef>();
    if (cls == nullptr || !accepted.contains(cls->name)) continue;
    NameSet own;
    for (const Ident method : plain_methods(cls->body)) own.insert(method);
    for (const Stmt& member : cls->body) {
      const auto* def = member.as<Stmt::FuncDef>();
      if (def == nullptr || !own.contains(def->name) || !e.plain_method_classes.contains(def->name)) continue;
      const auto capacity = positional_capacity(*def);
      if (!capacity) continue;
      // Each is a module variable, and the engine fails to instantiate a
      // module of some hundred thousand names beside as many functions: the
      // methods past this many take the general lookup.
      if (e.method_captures.size() >= kMaxMethodCaptures) return;
      e.method_captures.insert_or_assign(concat(cls->name, ".", def->name),
                                         Emitter::MethodCapture{guard_variable(e, "__meth"), *capacity});
    }
  }
}



void name_class_mark(Emitter& e, const std::string& name) {
  // Only the module's own top-level class statement is the class the
  // guards name; a class of that name elsewhere is another class.
  if (e.scopes.size() != 1 || !e.plain_hierarchy_classes.contains(name) || e.class_marks.contains(name)) return;
  e.class_marks.insert_or_assign(name, guard_variable(e, "__cls"));
}

void write_class_guards(Emitter& e, std::string_view js_class, const std::string& name, const Block& body) {
  const auto mark = e.class_marks.find(name);
  if (e.scopes.size() != 1 || mark == e.class_marks.end()) return;
  // An instance test by a mark on the prototype is a plain property read
  // where `instanceof` walks the prototype chain each time. (The methods,
  // lowered before this line, test the mark too: they run after it.)
  need_runtime(e, "__pyClassMark");
  write_line_pieces(e, mark->second, " = __pyClassMark(", js_class, ");");
  for (const Stmt& stmt : body) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    if (def == nullptr) continue;
    // Named by collect_data_attributes for this class's own plain methods.
    const auto capture = e.method_captures.find(concat(name, ".", def->name));
    if (capture == e.method_captures.end()) continue;
    write_line_pieces(e, capture->second.var, " = ", js_class, ".prototype.", def->name, ';');
  }
}

void write_class_test(Emitter& e, std::string_view object, const std::vector<std::string>& classes, bool written) {
  bool marked = true;
  for (const std::string& cls : classes) marked = marked && e.class_marks.contains(cls);
  if (!marked) {
    for (std::size_t i = 0; i < classes.size(); ++i) {
      write_pieces(e, i > 0 || !written ? object : "", " instanceof ", escape_js_reserved(classes[i]));
      if (i + 1 < classes.size()) e.write_flat(" || ");
    }
    return;
  }
  write_pieces(e, written ? "" : object, " != null && ");
  if (classes.size() > 1) e.write_flat("(");
  for (std::size_t i = 0; i < classes.size(); ++i) {
    write_pieces(e, i > 0 ? " || " : "", object, '[', e.class_marks.find(classes[i])->second, "] === true");
  }
  if (classes.size() > 1) e.write_flat(")");
}

std::optional<std::vector<std::string>> plain_method_captures(const Emitter& e, const std::vector<std::string>& classes,
                                                              const std::string& name, std::size_t positional) {
  // A class whose method is not kept, or names fewer values, is left out of
  // the comparison: its method then takes the general lookup, which counts
  // the arguments (`propagate(changed)` of one class beside `propagate()`
  // of another).
  std::vector<std::string> vars;
  for (const std::string& cls : classes) {
    const auto found = e.method_captures.find(concat(cls, ".", name));
    if (found == e.method_captures.end() || found->second.max_positional < positional) continue;
    vars.push_back(found->second.var);
  }
  if (vars.empty()) return std::nullopt;
  return vars;
}

}  // namespace norva::js
