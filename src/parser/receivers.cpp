#include "parser/receivers.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "parser/ast_walk.h"
#include "parser/messages.h"

namespace norva {
namespace {

constexpr std::string_view kReceiver = "self";

// The walks of ast_walk.h hand out read-only children; this pass owns the
// tree it rewrites, so it takes them back as the mutable nodes they are.
template <class T>
T& mut(const T& node) {
  return const_cast<T&>(node);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

// Where a name is written, as far as renaming it goes.
enum class Site : std::uint8_t {
  Name,         // a read, an assignment target, a `del` target
  Param,        // a parameter of a nested function or lambda
  Nonlocal,     // `nonlocal x`: the same variable, renamed with it
  ExceptName,   // `except E as x`
  Capture,      // a capture of a `match` pattern
  DefName,      // `def x` / `class x`: the name becomes the object's __name__
  Global,       // `global x`: a module name, not the method's variable
  Import,       // a name an import binds
  PatternClass  // `case x():` names a class
};

// Sites a rename may change: the others make the old name observable.
bool renamable(Site site) {
  return site == Site::Name || site == Site::Param || site == Site::Nonlocal || site == Site::ExceptName ||
         site == Site::Capture;
}

// Calls `on(name, site, class_level)` for every name written in a subtree,
// where `name` is the field holding it (an Ident or a std::string) and
// `class_level` tells a name in the statements of a class body (outside
// its functions, lambdas and comprehensions), whose bindings become the
// class's attributes.
template <class On>
class NameWalk {
 public:
  explicit NameWalk(On& on) : on_(on) {}

  void block(Block& body, bool class_level) {
    for (Stmt& s : body) stmt(s, class_level);
  }

  void stmt(Stmt& s, bool class_level) {
    if (auto* def = s.as<Stmt::FuncDef>()) {
      on_(def->name, Site::DefName, class_level);
      for (Param& p : def->params) on_(p.name, Site::Param, false);
    } else if (auto* cls = s.as<Stmt::ClassDef>()) {
      on_(cls->name, Site::DefName, class_level);
    } else if (auto* t = s.as<Stmt::Try>()) {
      for (ExceptHandler& h : t->handlers) {
        if (h.name) on_(*h.name, Site::ExceptName, class_level);
      }
    } else if (auto* m = s.as<Stmt::Match>()) {
      for (MatchCase& c : m->cases) pattern(c.pattern, class_level);
    } else if (auto* g = s.as<Stmt::Global>()) {
      for (std::string& n : g->names) on_(n, Site::Global, class_level);
    } else if (auto* n = s.as<Stmt::Nonlocal>()) {
      for (std::string& name : n->names) on_(name, Site::Nonlocal, class_level);
    } else if (auto* imp = s.as<Stmt::Import>()) {
      imports(imp->names, class_level);
    } else if (auto* from = s.as<Stmt::ImportFrom>()) {
      imports(from->names, class_level);
    }
    for_each_stmt_child(
        std::as_const(s), [&](const Expr& x, ExprPart) { expr(mut(x), class_level); },
        [&](const Block& b, BlockPart part) {
          block(mut(b), part == BlockPart::ClassBody || (part == BlockPart::Nested && class_level));
        });
  }

  // An explicit stack: operand chains can be a million terms long.
  void expr(Expr& root, bool root_level) {
    std::vector<std::pair<Expr*, bool>> stack{{&root, root_level}};
    while (!stack.empty()) {
      auto [e, class_level] = stack.back();
      stack.pop_back();
      if (auto* name = e->as<Expr::Name>()) {
        on_(name->id, Site::Name, class_level);
        continue;
      }
      bool own_scope = false;
      switch (e->tag()) {
        case Expr::Tag::Lambda:
          for (Param& p : e->as<Expr::Lambda>()->params) on_(p.name, Site::Param, false);
          own_scope = true;
          break;
        case Expr::Tag::ListComp:
        case Expr::Tag::SetComp:
        case Expr::Tag::DictComp:
        case Expr::Tag::GeneratorExp:
          own_scope = true;
          break;
        default:
          break;
      }
      const bool inner_level = class_level && !own_scope;
      for_each_child_expr(std::as_const(*e), [&](const Expr& child) { stack.emplace_back(&mut(child), inner_level); });
    }
  }

 private:
  void imports(std::vector<ImportName>& names, bool class_level) {
    for (ImportName& n : names) {
      // `import a.b` binds `a`; an import is never renamed, so a copy does.
      std::string bound = n.alias ? *n.alias : n.name.substr(0, n.name.find('.'));
      on_(bound, Site::Import, class_level);
    }
  }

  void pattern(Pattern& p, bool class_level) {
    switch (p.tag()) {
      case Pattern::Tag::Wildcard:
        break;
      case Pattern::Tag::Capture:
        on_(p.as<Pattern::Capture>()->name, Site::Capture, class_level);
        break;
      case Pattern::Tag::Value:
        expr(p.as<Pattern::Value>()->value, class_level);
        break;
      case Pattern::Tag::Class: {
        auto& k = *p.as<Pattern::Class>();
        std::string head = k.name.substr(0, k.name.find('.'));
        on_(head, Site::PatternClass, class_level);
        for (Pattern& a : k.args) pattern(a, class_level);
        break;
      }
      case Pattern::Tag::Sequence:
        for (Pattern& el : p.as<Pattern::Sequence>()->elements) pattern(el, class_level);
        break;
      case Pattern::Tag::Mapping:
        for (auto& [key, value] : p.as<Pattern::Mapping>()->entries) {
          expr(key, class_level);
          pattern(value, class_level);
        }
        break;
      case Pattern::Tag::Or:
        for (Pattern& alt : p.as<Pattern::Or>()->alternatives) pattern(alt, class_level);
        break;
      case Pattern::Tag::As: {
        auto& k = *p.as<Pattern::As>();
        pattern(*k.pattern, class_level);
        on_(k.name, Site::Capture, class_level);
        break;
      }
      case Pattern::Tag::Star:
        if (auto& name = p.as<Pattern::Star>()->name) on_(*name, Site::Capture, class_level);
        break;
      case Pattern::Tag::DottedValue:
        expr(p.as<Pattern::DottedValue>()->value, class_level);
        break;
    }
  }

  On& on_;
};

template <class On>
void walk_body(Block& body, On&& on) {
  NameWalk<std::remove_reference_t<On>> walk(on);
  walk.block(body, false);
}

bool decorated_with(const Stmt::FuncDef& def, std::string_view name) {
  for (const Expr& d : def.decorators) {
    if (const auto* n = d.as<Expr::Name>(); n != nullptr && n->id == name) return true;
  }
  return false;
}

// Whether `def`, defined in a class body, takes an instance as its first
// parameter: every function there but static and class methods.
bool takes_instance(const Stmt::FuncDef& def) {
  if (def.name == "__new__" || def.name == "__init_subclass__" || def.name == "__class_getitem__") return false;
  if (decorated_with(def, "staticmethod") || decorated_with(def, "classmethod")) return false;
  if (def.params.empty()) return false;
  const Param& first = def.params.front();
  return !first.star && !first.double_star && !first.keyword_only;
}

// Renames the receiver of one method, or says why it cannot.
void rename_receiver(Stmt::FuncDef& def, std::vector<ParseError>& errors) {
  Param& receiver = def.params.front();
  if (receiver.name == kReceiver) return;
  const std::string old_name = receiver.name;

  bool target_taken = false;
  for (std::size_t i = 1; i < def.params.size(); ++i) target_taken = target_taken || def.params[i].name == kReceiver;
  bool observable = false;
  walk_body(def.body, [&](auto& name, Site site, bool class_level) {
    const std::string_view text = name;
    if (text == kReceiver) target_taken = true;
    if (text == old_name && (!renamable(site) || class_level)) observable = true;
  });
  if (target_taken || observable) {
    const char* format = target_taken ? parsing::msg::kReceiverNameTaken : parsing::msg::kReceiverNameObservable;
    errors.push_back(ParseError{fmt::format(fmt::runtime(format), def.name.str(), old_name),
                                receiver.span,
                                {fmt::format(fmt::runtime(parsing::msg::kReceiverNote), old_name)}});
    return;
  }
  receiver.name = kReceiver;
  walk_body(def.body, [&](auto& name, Site site, bool) {
    if (renamable(site) && std::string_view(name) == old_name) name = kReceiver;
  });
}

// Visits every class of a block, outer classes before the ones nested in
// them, and renames its methods' receivers.
void visit_classes(Block& body, std::vector<ParseError>& errors) {
  for (Stmt& s : body) {
    if (auto* cls = s.as<Stmt::ClassDef>()) {
      for (Stmt& member : cls->body) {
        if (auto* def = member.as<Stmt::FuncDef>(); def != nullptr && takes_instance(*def)) {
          rename_receiver(*def, errors);
        }
      }
    }
    for_each_stmt_child(
        std::as_const(s), [](const Expr&, ExprPart) {},
        [&](const Block& b, BlockPart) { visit_classes(mut(b), errors); });
  }
}

}  // namespace

std::vector<ParseError> name_method_receivers(Block& module) {
  std::vector<ParseError> errors;
  visit_classes(module, errors);
  return errors;
}

}  // namespace norva
