// Whether the lowering of a module could report anything: a compile error,
// a warning, or an expression nested too deeply.
//
// `norva check` wants the lowering's reports, not its JavaScript, and the
// lowering costs twice the parse. Every report the lowering makes is tied to
// a construct a plain walk of the tree can see (a builtin Python has and
// the run-time lacks, an import the run-time does not provide, a second
// import under one name, a `match`, a `global` ...). This walk looks for
// those constructs only, with none of the lowering's scopes: it may answer
// "maybe" for a module whose lowering turns out clean (the caller then
// lowers it), but never "no" for a module whose lowering reports. A rule
// added to the lowering that reports something new needs its construct
// here as well; the test over every program of the test tree holds the two
// together.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "codegen_js/entry_points.h"
#include "codegen_js/lowering.h"
#include "parser/ast_walk.h"

namespace norva::js {

namespace {

// Far below the guard's limit: the lowering may spend a few guard levels on
// one syntax level (a comparison chain, a call's wrapper), so a tree this
// shallow cannot reach it.
constexpr std::size_t kSafeDepth = 100;
// A flat list (a comparison chain, a call's arguments, an `if`'s elifs)
// the lowering may nest one level per item.
constexpr std::size_t kSafeOperands = 100;

std::string_view head_of(std::string_view dotted) { return dotted.substr(0, dotted.find('.')); }

std::string_view local_of(const ImportName& entry) {
  return entry.alias ? std::string_view(*entry.alias) : std::string_view(entry.name);
}

class ReportScan {
 public:
  bool block(const Block& body, bool in_class_body) {
    for (const Stmt& s : body) {
      if (stmt(s, in_class_body)) return true;
    }
    return false;
  }

 private:
  // One expression to visit, or a run of a display's elements or a call's
  // arguments (`next` up to `last`): a ten-megabyte line holding one list of
  // three million items is one entry, not three million.
  struct Pending {
    const Expr* next;
    const Expr* last;  // null for a single expression
    std::uint32_t depth;
    bool in_comprehension;
  };

  // A local name bound by a second import may collide with the first.
  bool bind_import(std::string_view local) { return !import_locals_.emplace(local).second; }

  bool module_may_warn(std::string_view module) const { return is_unprovided_python_module(head_of(module)); }

  bool import(const Stmt::Import& import) {
    for (const ImportName& entry : import.names) {
      const std::string_view module = entry.name;
      if (module.find('.') != std::string_view::npos || module == "typing" || module == "importlib" ||
          module_may_warn(module) || is_known_package(module) || react_module_source(module)) {
        return true;
      }
      const std::string_view local = entry.alias ? std::string_view(*entry.alias) : module;
      if (bind_import(local)) return true;
      if (is_stdlib_module(module)) {
        if (std::optional<NameSet> names = stdlib_importable_names(module)) {
          stdlib_names_.emplace_back(std::string(local), std::move(*names));
        }
      }
    }
    return false;
  }

  // In the order the lowering tells from-imports apart.
  bool import_from(const Stmt::ImportFrom& from) {
    const std::string_view module = from.module;
    if (from.level > 0 || module == "__future__") return true;
    for (const ImportName& entry : from.names) {
      if (entry.name == "*") return true;
    }
    if (module == "typing") {
      for (const ImportName& entry : from.names) {
        // Read as a value, or named as a base, it has nothing to stand for.
        if (!is_typing_runtime_value(entry.name)) typing_locals_.emplace(Ident(local_of(entry)).key());
      }
      return false;
    }
    if (module == "dataclasses" || module == "pydantic") return false;
    if (module.starts_with("importlib") || module.starts_with("norva") || module_may_warn(module) ||
        is_known_package(module) || react_module_source(module)) {
      return true;
    }
    const std::optional<NameSet> exported = stdlib_importable_names(module);
    for (const ImportName& entry : from.names) {
      if (exported && !exported->contains(entry.name)) return true;
      if (bind_import(local_of(entry))) return true;
    }
    return false;
  }

  bool stmt(const Stmt& s, bool in_class_body) {
    switch (s.tag()) {
      case Stmt::Tag::Global:
      case Stmt::Tag::Nonlocal:
      case Stmt::Tag::Match:
      case Stmt::Tag::ImportSideEffect: return true;
      case Stmt::Tag::If:
        // Each elif nests one level deeper in the JavaScript.
        if (s.as<Stmt::If>()->elifs.size() > kSafeOperands) return true;
        break;
      case Stmt::Tag::Return:
        if (in_class_body) return true;
        break;
      case Stmt::Tag::ExprStmt:
        // `...` alone is a placeholder body the lowering skips; as a value
        // anywhere else it is refused.
        if (const auto* name = s.as<Stmt::ExprStmt>()->value.as<Expr::Name>(); name != nullptr && name->id == "...") {
          return false;
        }
        break;
      case Stmt::Tag::Import:
        if (import(*s.as<Stmt::Import>())) return true;
        break;
      case Stmt::Tag::ImportFrom:
        if (import_from(*s.as<Stmt::ImportFrom>())) return true;
        break;
      case Stmt::Tag::AugAssign: {
        const Expr& target = s.as<Stmt::AugAssign>()->target;
        const auto* attr = target.as<Expr::Attribute>();
        const auto* sub = target.as<Expr::Subscript>();
        if (!target.is<Expr::Name>() && !(attr != nullptr && !attr->optional) && !(sub != nullptr && !sub->optional)) {
          return true;
        }
        break;
      }
      case Stmt::Tag::FuncDef: {
        const auto& def = *s.as<Stmt::FuncDef>();
        if (def.name == "constructor") return true;
        for (const Expr& d : def.decorators) {
          // A request handler becomes the module's default export.
          if (const auto* name = d.as<Expr::Name>(); name != nullptr && name->id == "handler") return true;
          if (const auto* attr = d.as<Expr::Attribute>(); attr != nullptr && attr->attr == "handler") return true;
        }
        break;
      }
      case Stmt::Tag::ClassDef:
        for (const Expr& base : s.as<Stmt::ClassDef>()->bases) {
          const auto* name = base.as<Expr::Name>();
          const auto* attr = base.as<Expr::Attribute>();
          if ((name != nullptr && (name->id == "NamedTuple" || name->id == "bool" || name->id == "range" ||
                                   name->id == "slice" || name->id == "bytes" || name->id == "bytearray" ||
                                   name->id == "complex" || name->id == "frozenset")) ||
              (attr != nullptr && attr->attr == "NamedTuple")) {
            return true;
          }
        }
        break;
      default: break;
    }
    bool found = false;
    for_each_stmt_child(
        s,
        [&](const Expr& x, ExprPart part) {
          // Annotations are never lowered.
          if (!found && part != ExprPart::Annotation) found = expr(x);
        },
        [&](const Block& b, BlockPart part) {
          if (found) return;
          // A return directly in a class body has no function to leave;
          // the blocks of an `if` or a loop in the body are still the body.
          const bool class_body = part == BlockPart::ClassBody || (part == BlockPart::Nested && in_class_body);
          found = block(b, class_body);
        });
    return found;
  }

  // Names repeat: the tables are asked once per distinct name.
  bool listed_name(const Ident& id) {
    const auto [it, fresh] = listed_.try_emplace(id.key(), false);
    if (fresh) {
      const std::string_view n = id;
      it->second = n == "..." || n == "vars" || n == "import_module" || n == "__default__" ||
                   is_unsupported_builtin(n) || is_missing_builtin_exception(n);
    }
    return it->second;
  }

  bool name(const Ident& id, bool called, std::size_t argc) {
    if (listed_name(id) || (!typing_locals_.empty() && typing_locals_.contains(id.key()))) return true;
    return called && ((id == "type" && argc != 1) || is_html_tag_name(id));
  }

  bool attribute(const Expr::Attribute& attr) const {
    if (is_host_slot_name(attr.attr)) return true;
    const auto* value = attr.value->as<Expr::Name>();
    if (value == nullptr || (attr.attr.starts_with("__") && attr.attr.ends_with("__"))) return false;
    for (const auto& [local, names] : stdlib_names_) {
      if (value->id == local && !names.contains(attr.attr)) return true;
    }
    return false;
  }

  // Whether a child with no children of its own (a name, a literal) makes
  // the lowering report; such children are settled here, never pushed.
  bool leaf(const Expr& x, std::uint32_t depth, bool& found) {
    const Expr::Tag tag = x.tag();
    if (tag == Expr::Tag::Name) {
      found = depth > kSafeDepth || name(x.as<Expr::Name>()->id, false, 0);
      return true;
    }
    if (tag == Expr::Tag::FString || tag > Expr::Tag::NoneLiteral) return false;
    found = depth > kSafeDepth;
    return true;
  }

  // The walk keeps its own stack: an operator chain a million operands
  // long is one path a million nodes deep.
  bool expr(const Expr& root) {
    std::vector<Pending>& stack = stack_;
    stack.clear();
    stack.push_back({&root, nullptr, 1, false});
    while (!stack.empty()) {
      Pending& top = stack.back();
      const Expr& x = *top.next;
      const std::uint32_t depth = top.depth;
      bool in_comprehension = top.in_comprehension;
      if (top.last == nullptr || top.next == top.last) {
        stack.pop_back();
      } else {
        ++top.next;
      }
      if (depth > kSafeDepth) return true;
      switch (x.tag()) {
        case Expr::Tag::Name:
          if (name(x.as<Expr::Name>()->id, false, 0)) return true;
          break;
        case Expr::Tag::Call: {
          const auto& call = *x.as<Expr::Call>();
          if (call.args.size() + call.keywords.size() > kSafeOperands) return true;
          if (const auto* callee = call.func->as<Expr::Name>()) {
            if (name(callee->id, true, call.args.size() + call.keywords.size())) return true;
          }
          break;
        }
        case Expr::Tag::Attribute:
          if (attribute(*x.as<Expr::Attribute>())) return true;
          break;
        case Expr::Tag::Compare:
          if (x.as<Expr::Compare>()->comparisons.size() > kSafeOperands) return true;
          break;
        case Expr::Tag::ListComp:
        case Expr::Tag::SetComp:
        case Expr::Tag::DictComp:
        case Expr::Tag::GeneratorExp: in_comprehension = true; break;
        case Expr::Tag::Yield:
        case Expr::Tag::YieldFrom:
          if (in_comprehension) return true;
          break;
        default: break;
      }
      struct Push {
        ReportScan& scan;
        std::uint32_t depth;
        bool in_comprehension;
        std::size_t children = 0;
        bool found = false;
        void operator()(const Expr& child) {
          ++children;
          if (found || scan.leaf(child, depth, found)) return;
          scan.stack_.push_back({&child, nullptr, depth, in_comprehension});
        }
        void elements(const std::vector<Expr>& items) {
          children += items.size();
          if (found || items.empty()) return;
          scan.stack_.push_back({items.data(), &items.back(), depth, in_comprehension});
        }
      };
      Push push{*this, depth + 1, in_comprehension};
      for_each_child_expr(x, push);
      if (push.found) return true;
      if (push.children > kSafeOperands && !x.is<Expr::List>() && !x.is<Expr::Tuple>() && !x.is<Expr::Set>() &&
          !x.is<Expr::Dict>()) {
        return true;
      }
    }
    return false;
  }

  std::unordered_set<std::string_view> import_locals_;
  std::unordered_set<const void*> typing_locals_;
  std::unordered_map<const void*, bool> listed_;
  std::vector<std::pair<std::string, NameSet>> stdlib_names_;
  std::vector<Pending> stack_;
};

}  // namespace

}  // namespace norva::js

namespace norva {

bool lowering_may_report(const Block& statements) { return js::ReportScan().block(statements, false); }

}  // namespace norva
