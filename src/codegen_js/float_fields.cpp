// Float fields: attributes of the module's classes that the program gives
// only floats, stored on each instance as a double the engine keeps
// unboxed (the run-time's `__pyFloatFields`). Which attributes get the
// layout is a guess from the module's text, for speed only: the layout
// keeps any value exactly (an int, a str, a box written by code this
// module cannot see sits in the instance's second slot), it only stops
// paying when such values are common. So the rules below look for
// evidence of floats and give up on anything else:
//
// - the attribute is a data attribute of a class whose whole hierarchy is
//   in this module (data_attributes.cpp: no attribute hooks, no class-level
//   binding of the name), stored by the class's `__init__`;
// - every store `X.name = v` in the module (whatever X) is of a value that
//   looks like a float: a float literal, a true division, arithmetic with
//   such an operand, `float(...)`, a module constant bound once to such a
//   value, another float field, or a parameter of `__init__` that every
//   call of the class in the module gives such a value. Augmented stores
//   keep a float a float and count as such; a store by unpacking, a `for`
//   or `with` target does not.

#include <algorithm>

#include "codegen_js/lowering.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

constexpr int kDepthLimit = 64;

// One store of an attribute: its value (null where the store is no plain
// assignment) and the method it is written in.
struct FieldStore {
  const Expr* value = nullptr;
  bool augmented = false;
  const Stmt::FuncDef* function = nullptr;
  const Stmt::ClassDef* owner = nullptr;  // the class whose body holds `function`
};

struct Facts {
  NameMap<std::vector<FieldStore>> stores;
  NameMap<std::vector<const Expr::Call*>> calls;  // class name -> calls of it
  NameSet constants;                              // module names bound once to a float
  NameSet fields;                                 // the attributes still taken as floats
};

void note_target(const Expr& target, const FieldStore& store, Facts& facts) {
  if (const auto* attr = target.as<Expr::Attribute>()) {
    facts.stores[std::string(attr->attr)].push_back(store);
    return;
  }
  const std::vector<Expr>* elements = nullptr;
  if (const auto* tuple = target.as<Expr::Tuple>()) elements = &tuple->elements;
  if (const auto* list = target.as<Expr::List>()) elements = &list->elements;
  if (const auto* starred = target.as<Expr::Starred>()) {
    note_target(*starred->value, FieldStore{nullptr, false, store.function, store.owner}, facts);
    return;
  }
  if (elements == nullptr) return;
  for (const Expr& element : *elements) note_target(element, FieldStore{nullptr, false, store.function, store.owner}, facts);
}

void collect_calls(const Expr& root, Facts& facts, const NameSet& classes) {
  walk_expr(root, [&facts, &classes](const Expr& cur) {
    if (const auto* call = cur.as<Expr::Call>()) {
      const auto* callee = call->func->as<Expr::Name>();
      if (callee != nullptr && classes.contains(callee->id)) facts.calls[std::string(callee->id)].push_back(call);
    }
    return true;
  });
}

void collect_block(const Block& block, const Stmt::FuncDef* function, const Stmt::ClassDef* owner, Facts& facts,
                   const NameSet& classes) {
  for (const Stmt& stmt : block) {
    const FieldStore plain{nullptr, false, function, owner};
    if (const auto* assign = stmt.as<Stmt::Assign>()) {
      for (const Expr& target : assign->targets) {
        note_target(target, FieldStore{target.is<Expr::Attribute>() ? &assign->value : nullptr, false, function, owner},
                    facts);
      }
    } else if (const auto* ann = stmt.as<Stmt::AnnAssign>()) {
      if (ann->value) note_target(ann->target, FieldStore{&*ann->value, false, function, owner}, facts);
    } else if (const auto* aug = stmt.as<Stmt::AugAssign>()) {
      note_target(aug->target, FieldStore{nullptr, true, function, owner}, facts);
    }
    for_each_stmt_child(
        stmt,
        [&](const Expr& x, ExprPart part) {
          if (part == ExprPart::ForTarget || part == ExprPart::WithItem) note_target(x, plain, facts);
          collect_calls(x, facts, classes);
        },
        [&](const Block& nested, BlockPart part) {
          if (part == BlockPart::FunctionBody) {
            // A def directly in a class body is a method of that class.
            collect_block(nested, stmt.as<Stmt::FuncDef>(), function == nullptr ? owner : nullptr, facts, classes);
          } else if (part == BlockPart::ClassBody) {
            collect_block(nested, nullptr, stmt.as<Stmt::ClassDef>(), facts, classes);
          } else {
            collect_block(nested, function, owner, facts, classes);
          }
        });
  }
}


bool floaty(const Expr& expr, const FieldStore* at, const Facts& facts, int depth);

// The value a call of `cls` gives the parameter `index` of its `__init__`
// (after the receiver), or null when the call does not say plainly.
const Expr* argument_for(const Expr::Call& call, const Stmt::FuncDef& init, std::size_t index, bool& unknown) {
  for (const Expr& arg : call.args) {
    if (arg.is<Expr::Starred>()) unknown = true;
  }
  for (const Keyword& kw : call.keywords) {
    if (!kw.name) unknown = true;
  }
  if (unknown) return nullptr;
  if (index - 1 < call.args.size()) return &call.args[index - 1];
  for (const Keyword& kw : call.keywords) {
    if (*kw.name == init.params[index].name) return &kw.value;
  }
  return init.params[index].default_ ? &*init.params[index].default_ : nullptr;
}

bool parameter_floaty(std::string_view name, const FieldStore& at, const Facts& facts, int depth) {
  const Stmt::FuncDef* init = at.function;
  if (init == nullptr || at.owner == nullptr || init->name != "__init__" || init->params.empty()) return false;
  std::size_t index = 0;
  for (std::size_t i = 1; i < init->params.size(); ++i) {
    const Param& p = init->params[i];
    if (p.name == name) {
      if (p.star || p.double_star || p.keyword_only) return false;
      index = i;
    }
  }
  if (index == 0) return false;
  const auto calls = facts.calls.find(at.owner->name);
  if (calls == facts.calls.end() || calls->second.empty()) return false;
  for (const Expr::Call* call : calls->second) {
    bool unknown = false;
    const Expr* value = argument_for(*call, *init, index, unknown);
    // A call's own names are not the method's: only module constants count.
    if (value == nullptr || !floaty(*value, nullptr, facts, depth + 1)) return false;
  }
  return true;
}

bool floaty(const Expr& expr, const FieldStore* at, const Facts& facts, int depth) {
  if (depth > kDepthLimit) return false;
  if (expr.is<Expr::FloatLiteral>()) return true;
  if (const auto* unary = expr.as<Expr::Unary>()) {
    return (unary->op == UnaryOp::Neg || unary->op == UnaryOp::Pos) && floaty(*unary->operand, at, facts, depth + 1);
  }
  if (const auto* bin = expr.as<Expr::Binary>()) {
    if (bin->op == BinOp::Div) return true;
    if (bin->op != BinOp::Add && bin->op != BinOp::Sub && bin->op != BinOp::Mul && bin->op != BinOp::Pow) return false;
    return floaty(*bin->left, at, facts, depth + 1) || floaty(*bin->right, at, facts, depth + 1);
  }
  if (const auto* attr = expr.as<Expr::Attribute>()) return facts.fields.contains(attr->attr);
  if (const auto* name = expr.as<Expr::Name>()) {
    if (at != nullptr && at->function != nullptr) {
      for (const Param& p : at->function->params) {
        if (p.name == name->id) return parameter_floaty(name->id, *at, facts, depth);
      }
    }
    return facts.constants.contains(name->id);
  }
  if (const auto* call = expr.as<Expr::Call>()) {
    const auto* callee = call->func->as<Expr::Name>();
    return callee != nullptr && callee->id == "float" && call->args.size() == 1 && call->keywords.empty() &&
           !call->args[0].is<Expr::Starred>();
  }
  return false;
}

bool store_floaty(const FieldStore& store, const Facts& facts) {
  if (store.augmented) return true;
  return store.value != nullptr && floaty(*store.value, &store, facts, 0);
}

// The attributes the top-level statements of `__init__` store on its
// receiver, in their order, each once.
std::vector<std::string> init_fields(const Stmt::FuncDef& init) {
  std::vector<std::string> out;
  if (init.params.empty()) return out;
  const std::string_view receiver = init.params.front().name;
  for (const Stmt& stmt : init.body) {
    const auto* assign = stmt.as<Stmt::Assign>();
    if (assign == nullptr) continue;
    for (const Expr& target : assign->targets) {
      const auto* attr = target.as<Expr::Attribute>();
      const auto* object = attr != nullptr ? attr->value->as<Expr::Name>() : nullptr;
      if (object == nullptr || object->id != receiver || attr->optional) continue;
      const std::string name(attr->attr);
      if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
  }
  return out;
}

}  // namespace

void collect_float_fields(Emitter& e, const Block& body, const NameMap<std::uint32_t>& binding_count,
                          const NameSet& global_assigned) {
  NameSet classes;
  NameMap<const Stmt::ClassDef*> defs;
  for (const Stmt& stmt : body) {
    const auto* cls = stmt.as<Stmt::ClassDef>();
    if (cls == nullptr || !e.plain_hierarchy_classes.contains(cls->name)) continue;
    classes.insert(std::string(cls->name));
    defs.insert_or_assign(std::string(cls->name), cls);
  }
  if (classes.empty()) return;
  Facts facts;
  // Module constants in source order: `PI = 3.14` then `TAU = 2 * PI`.
  for (const Stmt& stmt : body) {
    const auto* assign = stmt.as<Stmt::Assign>();
    if (assign == nullptr || assign->targets.size() != 1) continue;
    const auto* name = assign->targets.front().as<Expr::Name>();
    if (name == nullptr || global_assigned.contains(name->id)) continue;
    const auto count = binding_count.find(name->id);
    if (count == binding_count.end() || count->second != 1) continue;
    if (floaty(assign->value, nullptr, facts, 0)) facts.constants.insert(std::string(name->id));
  }
  collect_block(body, nullptr, nullptr, facts, classes);

  NameMap<std::vector<std::string>> candidates;
  for (const auto& [cls_name, cls] : defs) {
    for (const Stmt& member : cls->body) {
      const auto* def = member.as<Stmt::FuncDef>();
      if (def == nullptr || def->name != "__init__" || def->is_async || !def->decorators.empty()) continue;
      for (std::string& field : init_fields(*def)) {
        const auto holders = e.data_attribute_classes.find(field);
        if (holders == e.data_attribute_classes.end()) continue;
        facts.fields.insert(field);
        candidates[cls_name].push_back(std::move(field));
      }
    }
  }
  // Each field is taken as a float until a store says otherwise; a field
  // dropped may make a store of another one no longer look like a float.
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<std::string> dropped;
    for (const std::string& field : facts.fields) {
      const auto stores = facts.stores.find(field);
      bool keep = stores != facts.stores.end();
      if (keep) {
        for (const FieldStore& store : stores->second) keep = keep && store_floaty(store, facts);
      }
      if (!keep) dropped.push_back(field);
    }
    for (const std::string& field : dropped) facts.fields.erase(field);
    changed = !dropped.empty();
  }
  for (auto& [cls_name, fields] : candidates) {
    std::vector<std::string> kept;
    for (std::string& field : fields) {
      if (facts.fields.contains(field)) kept.push_back(std::move(field));
    }
    if (!kept.empty()) e.float_fields.insert_or_assign(cls_name, std::move(kept));
  }
  e.float_field_names = std::move(facts.fields);
}

void write_float_fields(Emitter& e, std::string_view js_class, std::string_view name) {
  const auto found = e.float_fields.find(name);
  if (e.scopes.size() != 1 || found == e.float_fields.end()) return;
  need_runtime(e, "__pyFloatFields");
  std::string list;
  for (const std::string& field : found->second) list += concat(list.empty() ? "" : ", ", js_string_literal(field));
  write_line_pieces(e, "__pyFloatFields(", js_class, ", [", list, "]);");
}

void write_float_field_store(Emitter& e, const std::function<void()>& write_object, const std::string& name,
                             const std::vector<std::string>& classes, std::string_view value) {
  write_pieces(e, "if (typeof ", value, " === \"number\" && !Number.isInteger(", value, ") && ");
  const std::size_t start = e.output.size();
  write_object();
  const std::string object = e.output.substr(start);
  write_class_test(e, object, classes, true);
  write_pieces(e, " && typeof ", object, ".__pyf_", name, " === \"number\") ", object, ".__pyf_", name, " = ", value,
               "; else ", object, '.', name, " = ", value, ';');
}

}  // namespace norva::js
