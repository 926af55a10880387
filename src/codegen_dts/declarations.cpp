#include "codegen_dts/declarations.h"

#include <map>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include "base/unicode.h"
#include "codegen_js/js_text.h"

namespace norva {
namespace {

// Exported names are escaped exactly as the module exports them.
using js::escape_js_reserved;
using js::is_js_reserved;

const std::vector<Expr>* tuple_elements(const Expr& e) {
  const auto* t = e.as<Expr::Tuple>();
  return t ? &t->elements : nullptr;
}

bool starts_upper(std::string_view name) {
  if (name.empty()) return false;
  const unicode::Decoded d = unicode::decode_utf8(name, 0);
  if (d.length == 0) return false;
  return (d.cp >= 'A' && d.cp <= 'Z') || unicode::has_uppercase(d.cp);
}

TsType map_subscript(std::string_view base, const Expr& index) {
  const std::vector<Expr>* elems = tuple_elements(index);
  if (base == "List" || base == "list") return TsType::wrap(TsType::Array, annotation_ts_type(index));
  if (base == "Set" || base == "set") return TsType::wrap(TsType::Set, annotation_ts_type(index));
  if (base == "Optional") return TsType::wrap(TsType::Optional, annotation_ts_type(index));
  if (base == "Tuple" || base == "tuple") {
    TsType t = TsType::of(TsType::Tuple);
    if (elems) {
      for (const Expr& e : *elems) t.items.push_back(annotation_ts_type(e));
    } else {
      t.items.push_back(annotation_ts_type(index));
    }
    return t;
  }
  if (base == "Dict" || base == "dict") {
    TsType t = TsType::of(TsType::Dict);
    if (elems) {
      t.items.push_back(elems->size() > 0 ? annotation_ts_type((*elems)[0]) : TsType::of(TsType::Any));
      t.items.push_back(elems->size() > 1 ? annotation_ts_type((*elems)[1]) : TsType::of(TsType::Any));
    } else {
      t.items = {annotation_ts_type(index), TsType::of(TsType::Any)};
    }
    return t;
  }
  if (base == "Union") {
    if (!elems) return annotation_ts_type(index);
    TsType t = TsType::of(TsType::Union);
    for (const Expr& e : *elems) t.items.push_back(annotation_ts_type(e));
    return t;
  }
  if (base == "Callable") {
    if (!elems || elems->size() != 2) return TsType::of(TsType::Any);
    TsType t = TsType::of(TsType::Function);
    if (const auto* list = (*elems)[0].as<Expr::List>()) {
      for (const Expr& e : list->elements) t.items.push_back(annotation_ts_type(e));
    }
    t.items.push_back(annotation_ts_type((*elems)[1]));
    return t;
  }
  return TsType::of(TsType::Any);
}

// Parenthesised where TypeScript would otherwise read it differently (a
// function type inside a union or an array) or where the layout asks.
std::string render_nested(const TsType& t) {
  const std::string text = render_ts_type(t);
  return t.kind == TsType::Function ? "(" + text + ")" : text;
}

using NameSet = std::set<std::string, std::less<>>;

// A type name the declarations do not define would not resolve: it widens
// to `any`. The run-time classes the type names are noted in `imported`.
void make_expressible(TsType& t, const NameSet& known, NameSet& imported) {
  if (t.kind == TsType::Named && !known.contains(t.name)) t = TsType::of(TsType::Any);
  if (t.kind == TsType::Float) imported.insert("PyFloat");
  if (t.kind == TsType::Dict) imported.insert("PyDict");
  if (t.kind == TsType::Set) imported.insert("PySet");
  for (TsType& item : t.items) make_expressible(item, known, imported);
}

// Every name a statement at module level binds the way the generated
// module exports it: assignment targets, unpacked or not, and the targets
// of a `with` statement. Names bound only inside a nested block, a loop
// variable or an import are not exported.
// `names` is the caller's list, emptied here: one list serves every
// statement of the module.
void bound_names(const Stmt& s, std::vector<std::string>& names) {
  names.clear();
  if (const auto* a = s.as<Stmt::Assign>()) {
    for (const Expr& t : a->targets) push_target_names(t, names);
  } else if (const auto* w = s.as<Stmt::With>()) {
    for (const WithItem& item : w->items) {
      if (item.target) push_target_names(*item.target, names);
    }
  }
}

bool is_plain_name(const Expr& e, std::string_view id) {
  const auto* n = e.as<Expr::Name>();
  return n != nullptr && n->id == id;
}

bool is_receiver(const Param& p) { return p.name == "self" || p.name == "cls"; }

class DtsWriter {
 public:
  explicit DtsWriter(const std::vector<Stmt>& statements) {
    for (const Stmt& s : statements) {
      if (const auto* c = s.as<Stmt::ClassDef>()) known_types_.insert(c->name);
    }
  }

  std::string write(const std::vector<Stmt>& statements) {
    // An annotation without a value exports nothing by itself; it types
    // the name when a later statement binds it.
    std::map<std::string, const Expr*, std::less<>> pending;
    std::vector<std::string> names;
    for (const Stmt& s : statements) {
      if (const auto* f = s.as<Stmt::FuncDef>()) {
        if (!declare(f->name, true)) continue;
        bool component = false;
        for (const Expr& d : f->decorators) component = component || is_plain_name(d, "component");
        if (component) {
          write_component(*f);
        } else {
          line(fmt::format("export declare function {}({}): {};", escape_js_reserved(f->name), params(f->params),
                           return_type(f->return_annotation, f->is_async)));
        }
      } else if (const auto* c = s.as<Stmt::ClassDef>()) {
        if (declare(c->name, false)) write_class(*c);
      } else if (const auto* a = s.as<Stmt::AnnAssign>()) {
        const auto* n = a->target.as<Expr::Name>();
        if (n == nullptr) continue;
        if (!a->value) {
          pending.emplace(n->id, &a->annotation);
          continue;
        }
        if (!declare(n->id, false)) continue;
        line(fmt::format("export declare const {}: {};", escape_js_reserved(n->id), type_of(a->annotation)));
      } else {
        bound_names(s, names);
        for (const std::string& name : names) {
          if (!declare(name, false)) continue;
          if (auto it = pending.find(name); it != pending.end()) {
            line(fmt::format("export declare const {}: {};", escape_js_reserved(name), type_of(*it->second)));
          } else {
            line(fmt::format("export declare let {}: any;", escape_js_reserved(name)));
          }
        }
      }
    }
    // A name declared escaped is exported under its own name too, as the
    // module does.
    std::vector<std::string> aliases;
    for (const auto& [name, is_function] : exported_) {
      if (name != "default" && is_js_reserved(name)) aliases.push_back(escape_js_reserved(name) + " as " + name);
    }
    if (!aliases.empty()) line(fmt::format("export {{ {} }};", fmt::join(aliases, ", ")));
    if (imported_.empty()) return buf_;
    return fmt::format("import type {{ {} }} from \"norva-runtime\";\n{}", fmt::join(imported_, ", "), buf_);
  }

 private:
  // One exported binding per name: a second class or constant of a name
  // would be a duplicate identifier; further functions are overloads.
  bool declare(const std::string& name, bool is_function) {
    auto [it, fresh] = exported_.emplace(name, is_function);
    return fresh || (is_function && it->second);
  }

  void line(std::string_view text) {
    buf_.append(indent_ * 4, ' ');
    buf_ += text;
    buf_ += '\n';
  }

  std::string type_of(const Expr& annotation) {
    TsType t = annotation_ts_type(annotation);
    make_expressible(t, known_types_, imported_);
    return render_ts_type(t);
  }

  std::string return_type(const std::optional<Expr>& annotation, bool is_async) {
    std::string text = "any";
    if (annotation) {
      TsType t = annotation_ts_type(*annotation);
      if (t.kind == TsType::Null) t = TsType::of(TsType::Void);
      make_expressible(t, known_types_, imported_);
      text = render_ts_type(t);
    }
    return is_async ? "Promise<" + text + ">" : text;
  }

  // Positional parameters first, then keyword-only ones, the keyword
  // dictionary, and the rest parameter last, where TypeScript requires it.
  // Once one parameter is optional all later ones are too, since a required
  // parameter may not follow an optional one.
  std::string params(const std::vector<Param>& list) {
    std::vector<const Param*> ordered;
    const Param* rest = nullptr;
    const Param* kwargs = nullptr;
    for (const Param& p : list) {
      if (is_receiver(p)) continue;
      if (p.star) {
        if (!p.name.empty()) rest = &p;
      } else if (p.double_star) {
        kwargs = &p;
      } else {
        ordered.push_back(&p);
      }
    }
    std::vector<std::string> out;
    bool optional = false;
    for (const Param* p : ordered) {
      optional = optional || p->default_.has_value();
      out.push_back(fmt::format("{}{}: {}", escape_js_reserved(p->name), optional ? "?" : "",
                                p->annotation ? type_of(*p->annotation) : "any"));
    }
    if (kwargs) out.push_back(fmt::format("{}?: Record<string, any>", escape_js_reserved(kwargs->name)));
    if (rest) out.push_back(fmt::format("...{}: any[]", escape_js_reserved(rest->name)));
    return fmt::format("{}", fmt::join(out, ", "));
  }

  void write_component(const Stmt::FuncDef& f) {
    std::vector<const Param*> left;
    for (const Param& p : f.params) {
      if (!is_receiver(p)) left.push_back(&p);
    }
    std::string props;
    if (left.size() == 1 && !left[0]->star && !left[0]->default_ &&
        (left[0]->double_star || left[0]->name == "props")) {
      const Param& p = *left[0];
      props = p.double_star ? escape_js_reserved(p.name) + ": Record<string, any>"
                            : fmt::format("props: {}", p.annotation ? type_of(*p.annotation) : "any");
    } else if (!left.empty()) {
      std::vector<std::string> fields;
      bool open = false;
      for (const Param* p : left) {
        if (p->star) continue;
        if (p->double_star) {
          open = true;
          continue;
        }
        fields.push_back(fmt::format("{}{}: any", p->name, p->default_ ? "?" : ""));
      }
      if (open) fields.emplace_back("[key: string]: any");
      props = fmt::format("props: {{ {} }}", fmt::join(fields, "; "));
    }
    line(fmt::format("export declare function {}({}): JSX.Element;", escape_js_reserved(f.name), props));
  }

  // The generated class makes static methods and class methods static
  // members and properties accessors; the declaration says the same, so a
  // TypeScript caller neither calls a static method on an instance nor
  // calls a property.
  void write_method(const Stmt::FuncDef& f) {
    bool is_static = false;
    bool is_getter = false;
    bool is_setter = false;
    for (const Expr& d : f.decorators) {
      is_static = is_static || is_plain_name(d, "staticmethod") || is_plain_name(d, "classmethod");
      is_getter = is_getter || is_plain_name(d, "property");
      const auto* attr = d.as<Expr::Attribute>();
      is_setter = is_setter || (attr != nullptr && attr->attr == "setter");
    }
    const std::string head = is_static ? "static " + f.name : f.name.str();
    if (is_setter) {
      line(fmt::format("set {}({});", head, params(f.params)));
    } else if (is_getter) {
      line(fmt::format("get {}(): {};", head, return_type(f.return_annotation, false)));
    } else {
      line(fmt::format("{}({}): {};", head, params(f.params), return_type(f.return_annotation, f.is_async)));
    }
  }

  void write_class(const Stmt::ClassDef& c) {
    // A declared class has at most one base; the first plain name stands
    // for the chain.
    std::string head = "export declare class " + escape_js_reserved(c.name);
    for (const Expr& b : c.bases) {
      if (const auto* n = b.as<Expr::Name>(); n && known_types_.contains(n->id) && n->id != c.name) {
        head += " extends " + escape_js_reserved(n->id);
        break;
      }
    }
    line(head + " {");
    ++indent_;
    bool dataclass = false;
    for (const Expr& d : c.decorators) {
      const auto* call = d.as<Expr::Call>();
      dataclass = dataclass || is_plain_name(d, "dataclass") || (call && is_plain_name(*call->func, "dataclass"));
    }
    std::set<std::string, std::less<>> members;
    const auto field = [&](const std::string& name, const std::string& type) {
      if (members.insert(name).second) line(fmt::format("{}: {};", name, type));
    };
    const auto method = [&](const Stmt::FuncDef& f) {
      // A method may repeat (overloads) but not take a field's name.
      if (members.contains(f.name) && !methods_.contains(f.name)) return;
      members.insert(f.name);
      methods_.insert(f.name);
      write_method(f);
    };
    methods_.clear();
    if (dataclass) {
      for (const Stmt& s : c.body) {
        if (const auto* a = s.as<Stmt::AnnAssign>()) {
          if (const auto* n = a->target.as<Expr::Name>()) field(n->id, type_of(a->annotation));
        } else if (const auto* f = s.as<Stmt::FuncDef>(); f && f->name != "__init__") {
          method(*f);
        }
      }
    } else {
      for (const Stmt& s : c.body) {
        const auto* init = s.as<Stmt::FuncDef>();
        if (!init || init->name != "__init__") continue;
        for (const Stmt& st : init->body) {
          if (const auto* a = st.as<Stmt::Assign>()) {
            for (const Expr& t : a->targets) {
              const auto* attr = t.as<Expr::Attribute>();
              if (!attr || !is_plain_name(*attr->value, "self")) continue;
              std::string type = "any";
              if (const auto* v = a->value.as<Expr::Name>()) {
                for (const Param& p : init->params) {
                  if (p.name == v->id && p.annotation) type = type_of(*p.annotation);
                }
              }
              field(attr->attr, type);
            }
          } else if (const auto* ann = st.as<Stmt::AnnAssign>()) {
            const auto* attr = ann->target.as<Expr::Attribute>();
            if (attr && is_plain_name(*attr->value, "self")) field(attr->attr, type_of(ann->annotation));
          }
        }
      }
      for (const Stmt& s : c.body) {
        const auto* a = s.as<Stmt::AnnAssign>();
        if (!a) continue;
        if (const auto* n = a->target.as<Expr::Name>()) field(n->id, type_of(a->annotation));
      }
      for (const Stmt& s : c.body) {
        const auto* f = s.as<Stmt::FuncDef>();
        if (!f) continue;
        if (f->name == "__init__") {
          line(fmt::format("constructor({});", params(f->params)));
        } else {
          method(*f);
        }
      }
    }
    --indent_;
    line("}");
  }

  std::string buf_;
  unsigned indent_ = 0;
  NameSet known_types_;
  NameSet imported_;  // run-time classes the types name
  std::map<std::string, bool, std::less<>> exported_;  // name -> declared as a function
  NameSet methods_;
};

}  // namespace

TsType annotation_ts_type(const Expr& annotation) {
  if (annotation.is<Expr::NoneLiteral>()) return TsType::of(TsType::Null);
  if (const auto* n = annotation.as<Expr::Name>()) {
    const std::string& id = n->id;
    if (id == "int") return TsType::of(TsType::Int);
    if (id == "float") return TsType::of(TsType::Float);
    if (id == "str") return TsType::of(TsType::String);
    if (id == "bool") return TsType::of(TsType::Boolean);
    if (id == "None") return TsType::of(TsType::Null);
    if (id == "Any") return TsType::of(TsType::Any);
    if (starts_upper(id)) return TsType{TsType::Named, {}, id};
    return TsType::of(TsType::Any);
  }
  if (const auto* sub = annotation.as<Expr::Subscript>()) {
    if (const auto* base = sub->value->as<Expr::Name>()) return map_subscript(base->id, *sub->index);
  }
  // `float | None`, `int | str`: the union written with the operator means
  // what `Optional[...]` and `Union[...]` mean.
  if (const auto* bin = annotation.as<Expr::Binary>(); bin != nullptr && bin->op == BinOp::BitOr) {
    TsType t = TsType::of(TsType::Union);
    t.items.push_back(annotation_ts_type(*bin->left));
    t.items.push_back(annotation_ts_type(*bin->right));
    return t;
  }
  return TsType::of(TsType::Any);
}

std::string render_ts_type(const TsType& t) {
  switch (t.kind) {
    case TsType::Int: return "number | bigint";
    case TsType::Float: return "number | PyFloat";
    case TsType::String: return "string";
    case TsType::Boolean: return "boolean";
    case TsType::Null: return "null";
    case TsType::Any: return "any";
    case TsType::Void: return "void";
    case TsType::Array: {
      const TsType& e = t.items[0];
      const bool paren = e.kind == TsType::Union || e.kind == TsType::Optional || e.kind == TsType::Function ||
                         e.kind == TsType::Int || e.kind == TsType::Float || e.kind == TsType::Dict;
      return paren ? "(" + render_ts_type(e) + ")[]" : render_ts_type(e) + "[]";
    }
    case TsType::Tuple: {
      std::vector<std::string> parts;
      for (const TsType& e : t.items) parts.push_back(render_ts_type(e));
      return fmt::format("[{}]", fmt::join(parts, ", "));
    }
    case TsType::Dict:
      // A dict has two run-time forms: a display or a dict() whose keys are
      // all strings (and an empty one) is a plain object, so that it passes
      // unchanged to JavaScript libraries; any other dict is a PyDict.
      return fmt::format("PyDict<{0}, {1}> | Record<string, {1}>", render_ts_type(t.items[0]),
                         render_ts_type(t.items[1]));
    case TsType::Union: {
      std::vector<std::string> parts;
      for (const TsType& e : t.items) parts.push_back(render_nested(e));
      return fmt::format("{}", fmt::join(parts, " | "));
    }
    case TsType::Optional: return render_nested(t.items[0]) + " | null";
    case TsType::Set: return "PySet<" + render_ts_type(t.items[0]) + ">";
    case TsType::Named: return t.name;
    case TsType::Function: {
      std::vector<std::string> parts;
      for (std::size_t i = 0; i + 1 < t.items.size(); ++i) {
        parts.push_back(fmt::format("arg{}: {}", i, render_ts_type(t.items[i])));
      }
      return fmt::format("({}) => {}", fmt::join(parts, ", "), render_ts_type(t.items.back()));
    }
  }
  return "any";
}

std::string generate_dts(const std::vector<Stmt>& statements) { return DtsWriter(statements).write(statements); }

}  // namespace norva
