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
#include <cmath>

#include <fmt/core.h>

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
  // A slotted instance holds its slots as own properties, which would hide
  // a float field's accessor, and takes no property beside them.
  if (e.has_slotted_classes) return;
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
                             const std::vector<std::string>& classes, std::string_view value, bool encoded) {
  write_pieces(e, "if (typeof ", value, " === \"number\"");
  if (!encoded) write_pieces(e, " && !Number.isInteger(", value, ")");
  e.write_flat(" && ");
  const std::size_t start = e.output.size();
  write_object();
  const std::string object = e.output.substr(start);
  write_class_test(e, object, classes, true);
  write_pieces(e, " && typeof ", object, ".__pyf_", name, " === \"number\") ", object, ".__pyf_", name, " = ", value,
               "; else ", object, '.', name, " = ");
  if (encoded) {
    need_runtime(e, "__pyFromRaw");
    write_pieces(e, "__pyFromRaw(", value, ");");
  } else {
    write_pieces(e, value, ';');
  }
}

// ---------------------------------------------------------------------------
// Encoded floats: the arithmetic of locals computed from float fields. An
// encoded value is a number, always a float (a whole one too, without its
// box), or the run-time's wrapper of any other value (`__pyRawOf`). An
// operator over encoded operands whose values are both numbers is the
// native one, exact for two floats or a float and a safe int; anything
// else computes with the general helper on the values themselves
// (`__pyFromRaw`) and encodes its result. A read of a float field is the
// double in its slot, or the general read encoded.

namespace {

const char* arith_helper(BinOp op) {
  switch (op) {
    case BinOp::Add: return "pyAdd";
    case BinOp::Sub: return "pySub";
    case BinOp::Mul: return "pyMul";
    case BinOp::Div: return "pyDiv";
    default: return "pyPow";
  }
}

bool fractional_literal(const Expr& expr) {
  const auto* lit = expr.as<Expr::FloatLiteral>();
  return lit != nullptr && std::isfinite(lit->value) && lit->value != std::trunc(lit->value);
}

bool encoded_here(const Emitter& e, const Expr& expr) {
  return !e.scopes.empty() && !e.innermost().encoded_floats.empty() &&
         is_encoded_float(e, expr, e.innermost().encoded_floats);
}

bool is_float_field_read(const Emitter& e, const Expr& expr) {
  const auto* attr = expr.as<Expr::Attribute>();
  return attr != nullptr && !attr->optional && attr->value->is<Expr::Name>() && e.float_field_names.contains(attr->attr);
}

bool encoded(const Emitter& e, const Expr& expr, const NameSet& floats, int depth) {
  if (depth > kDepthLimit) return false;
  if (expr.is<Expr::FloatLiteral>()) return true;
  if (const auto* name = expr.as<Expr::Name>()) return floats.contains(name->id);
  if (is_float_field_read(e, expr)) return true;
  if (const auto* unary = expr.as<Expr::Unary>()) {
    return (unary->op == UnaryOp::Neg || unary->op == UnaryOp::Pos) && encoded(e, *unary->operand, floats, depth + 1);
  }
  const auto* bin = expr.as<Expr::Binary>();
  if (bin == nullptr) return false;
  if (bin->op == BinOp::Pow) return encoded(e, *bin->left, floats, depth + 1) && fractional_literal(*bin->right);
  if (bin->op != BinOp::Add && bin->op != BinOp::Sub && bin->op != BinOp::Mul && bin->op != BinOp::Div) return false;
  // One float operand makes the result a float whenever both are numbers.
  return encoded(e, *bin->left, floats, depth + 1) || encoded(e, *bin->right, floats, depth + 1);
}

void write_encoded(Emitter& e, const Expr& expr);

// An operand of an encoded operator: encoded itself, a number literal, or
// any other expression (its plain value, tested for a number).
struct EncodedOperand {
  std::string text;       // a temporary, or a literal
  bool is_encoded = false;
  bool literal = false;
};

EncodedOperand encoded_operand(Emitter& e, const Expr& expr, const FunctionTemp& temp) {
  if (const auto* lit = expr.as<Expr::FloatLiteral>()) return {js_float_text(lit->value), true, true};
  if (const auto* lit = expr.as<Expr::IntLiteral>(); lit != nullptr && lit->value <= 9007199254740991 &&
                                                      lit->value >= -9007199254740991) {
    return {fmt::format("{}", static_cast<long long>(lit->value)), false, true};
  }
  const bool is_enc = encoded_here(e, expr);
  write_pieces(e, temp.name(), " = ");
  if (is_enc) {
    write_encoded(e, expr);
  } else {
    emit_expr_guarded(e, expr);
  }
  e.write_flat(", ");
  return {temp.name(), is_enc, false};
}

void write_value_of(Emitter& e, const EncodedOperand& operand) {
  if (operand.is_encoded && !operand.literal) {
    need_runtime(e, "__pyFromRaw");
    write_pieces(e, "__pyFromRaw(", operand.text, ")");
  } else if (operand.is_encoded) {
    // A float literal as a value: whole ones need their box.
    need_runtime(e, "__pyF");
    write_pieces(e, "__pyF(", operand.text, ")");
  } else {
    e.write_flat(operand.text);
  }
}

void write_number_test(Emitter& e, const EncodedOperand& operand, bool& first) {
  if (operand.literal) return;
  write_pieces(e, first ? "" : " && ", "typeof ", operand.text, " === \"number\"");
  first = false;
}

// `left op right`; `left_local`, when given, names an encoded local that
// stands for the left operand (`x op= right`).
void write_encoded_binary(Emitter& e, const Expr& left, BinOp op, const Expr& right,
                          std::string_view left_local = {}) {
  const FunctionTemp lt(e);
  const FunctionTemp rt(e);
  const FunctionTemp result(e);
  if (!lt.available() || !rt.available() || !result.available()) {
    if (!left_local.empty()) {
      // `x op= v` without temporaries: the general operator on the values.
      need_runtime(e, "__pyRawOf");
      need_runtime(e, arith_helper(op));
      write_pieces(e, "__pyRawOf(", arith_helper(op), "(");
      write_encoded_float_read(e, left_local);
      e.write_flat(", ");
      emit_expr_guarded(e, right);
      e.write_flat("))");
      return;
    }
    // No temporaries here: the general lowering, encoded.
    need_runtime(e, "__pyRawOf");
    e.write_flat("__pyRawOf(");
    if (op == BinOp::Pow) {
      // The engine's ** is not always correctly rounded.
      need_runtime(e, "__pyPowF");
      e.write_flat("__pyPowF(");
      emit_expr_guarded(e, left);
      e.write_flat(", ");
      emit_expr_guarded(e, right);
      e.write_flat("))");
      return;
    }
    emit_expr_guarded(e, left);
    e.write_flat(" ");
    e.write_flat(op == BinOp::Add ? "+" : op == BinOp::Sub ? "-" : op == BinOp::Mul ? "*" : "/");
    e.write_flat(" ");
    emit_expr_guarded(e, right);
    e.write_flat(")");
    return;
  }
  e.write_flat("(");
  EncodedOperand l;
  if (left_local.empty()) {
    l = encoded_operand(e, left, lt);
  } else {
    write_pieces(e, lt.name(), " = ");
    write_raw_float_read(e, left_local);
    e.write_flat(", ");
    l = EncodedOperand{lt.name(), true, false};
  }
  const EncodedOperand r = encoded_operand(e, right, rt);
  const std::string_view sign = op == BinOp::Add ? " + " : op == BinOp::Sub ? " - " : op == BinOp::Mul ? " * "
                                : op == BinOp::Div ? " / " : " ** ";
  bool first = true;
  write_number_test(e, l, first);
  write_number_test(e, r, first);
  const auto* real = right.as<Expr::FloatLiteral>();
  const auto* whole = right.as<Expr::IntLiteral>();
  const bool nonzero = r.literal && ((real != nullptr && real->value != 0.0) || (whole != nullptr && whole->value != 0));
  if (op == BinOp::Div && !nonzero) {
    write_pieces(e, first ? "" : " && ", r.text, " !== 0");
    first = false;
  }
  if (first) e.write_flat("true");
  if (op == BinOp::Pow) {
    // A power that is not finite (an overflow, a negative base to a
    // fractional power) is the helper's: it raises or gives a complex.
    // The power is the correctly rounded one (the engine's ** is not always);
    // a square root is at once (+ 0 makes sqrt(-0.0) 0.0, as the power).
    if (real != nullptr && real->value == 0.5) {
      write_pieces(e, " && (", result.name(), " = Math.sqrt(", l.text, ") + 0, ", result.name(), " - ",
                   result.name(), " === 0) ? ", result.name());
    } else {
      need_runtime(e, "__pyPowF");
      write_pieces(e, " && (", result.name(), " = __pyPowF(", l.text, ", ", r.text, "), ", result.name(), " - ",
                   result.name(), " === 0) ? ", result.name());
    }
  } else {
    write_pieces(e, " ? ", l.text, sign, r.text);
  }
  need_runtime(e, "__pyRawOf");
  const char* helper = arith_helper(op);
  need_runtime(e, helper);
  write_pieces(e, " : __pyRawOf(", helper, "(");
  write_value_of(e, l);
  e.write_flat(", ");
  write_value_of(e, r);
  e.write_flat(")))");
}

void write_encoded(Emitter& e, const Expr& expr) {
  if (const auto* lit = expr.as<Expr::FloatLiteral>()) {
    e.write_flat(js_float_text(lit->value));
    return;
  }
  if (const auto* name = expr.as<Expr::Name>()) {
    write_raw_float_read(e, name->id);
    return;
  }
  if (const auto* attr = expr.as<Expr::Attribute>()) {
    const std::vector<std::string>* classes = data_attribute_guard(e, attr->attr);
    const FunctionTemp t(e);
    need_runtime(e, "__pyRawOf");
    if (classes == nullptr || !t.available()) {
      e.write_flat("__pyRawOf(");
      emit_expr_guarded(e, expr);
      e.write_flat(")");
      return;
    }
    // The object is a plain name: repeated, it reads the same value.
    e.write_flat("(");
    const std::size_t start = e.output.size();
    emit_expr_guarded(e, *attr->value);
    const std::string object = e.output.substr(start);
    write_class_test(e, object, *classes, true);
    write_pieces(e, " && typeof (", t.name(), " = ", object, ".__pyf_", attr->attr, ") === \"number\" ? ", t.name(),
                 " : __pyRawOf(");
    need_attribute_reader(e, "pyBoundMethod", attr->attr);
    write_pieces(e, "pyBoundMethod(", object, ", ", js_string_literal(attr->attr), ")))");
    return;
  }
  if (const auto* unary = expr.as<Expr::Unary>()) {
    if (unary->op == UnaryOp::Pos) {
      write_encoded(e, *unary->operand);
      return;
    }
    const FunctionTemp t(e);
    need_runtime(e, "__pyRawOf");
    if (!t.available()) {
      e.write_flat("__pyRawOf(");
      emit_expr_guarded(e, expr);
      e.write_flat(")");
      return;
    }
    need_runtime(e, "pyNeg");
    need_runtime(e, "__pyFromRaw");
    write_pieces(e, "(", t.name(), " = ");
    write_encoded(e, *unary->operand);
    write_pieces(e, ", typeof ", t.name(), " === \"number\" ? -", t.name(), " : __pyRawOf(pyNeg(__pyFromRaw(", t.name(),
                 "))))");
    return;
  }
  const auto* bin = expr.as<Expr::Binary>();
  write_encoded_binary(e, *bin->left, bin->op, *bin->right);
}

}  // namespace

bool is_encoded_float(const Emitter& e, const Expr& expr, const NameSet& floats) {
  return encoded(e, expr, floats, 0);
}

bool write_encoded_float_value(Emitter& e, const Expr& expr) {
  if (!encoded_here(e, expr)) return false;
  write_encoded(e, expr);
  return true;
}

bool emit_encoded_float_assign(Emitter& e, std::string_view name, const Expr& value) {
  if (e.scopes.empty() || !e.innermost().encoded_floats.contains(name)) return false;
  write_encoded(e, value);
  return true;
}

bool emit_encoded_float_aug(Emitter& e, std::string_view name, AugOp op, const Expr& value) {
  if (e.scopes.empty() || !e.innermost().encoded_floats.contains(name)) return false;
  const BinOp bin = op == AugOp::Add ? BinOp::Add : op == AugOp::Sub ? BinOp::Sub : op == AugOp::Mul ? BinOp::Mul
                                                                                                    : BinOp::Div;
  write_encoded_binary(e, value, bin, value, name);
  return true;
}

bool write_encoded_float_aug_field(Emitter& e, const Expr& target, AugOp op, const Expr& value) {
  if (e.scopes.empty() || e.innermost().encoded_floats.empty() || !is_float_field_read(e, target)) return false;
  const BinOp bin = op == AugOp::Add ? BinOp::Add : op == AugOp::Sub ? BinOp::Sub : op == AugOp::Mul ? BinOp::Mul
                                                                                                    : BinOp::Div;
  write_encoded_binary(e, target, bin, value);
  return true;
}

void write_encoded_float_read(Emitter& e, std::string_view name) {
  need_runtime(e, "__pyFromRaw");
  e.write_flat("__pyFromRaw(");
  write_raw_float_read(e, name);
  e.write_flat(")");
}

}  // namespace norva::js
