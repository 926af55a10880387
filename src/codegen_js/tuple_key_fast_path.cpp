// Tuple displays of two or three items used as keys: `(x, y) in seen`,
// `grid[x, y] = v`, `grid[x, y]`. The general forms make the tuple, hash it and find the
// stored equal tuple; `__pyIn2` and `__pySetItem2` look the key up in a plain
// dict or set by its two items without making it (a str or number item: the
// hash and the comparison of the key model), and make it only for a key the
// container lacks or for what the general path must see (another kind of
// item, a subclass of dict or set, any other container). The items are read
// before the container, and a stored value before both, as Python reads them.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "codegen_js/lowering.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

const Expr::Tuple* two_item_display(const Expr& expr) {
  const auto* tuple = expr.as<Expr::Tuple>();
  if (tuple == nullptr || tuple->elements.size() != 2) return nullptr;
  const bool starred = std::any_of(tuple->elements.begin(), tuple->elements.end(),
                                   [](const Expr& item) { return item.is<Expr::Starred>(); });
  return starred ? nullptr : tuple;
}

const Expr::Tuple* key_display(const Expr& expr) {
  const auto* tuple = expr.as<Expr::Tuple>();
  if (tuple == nullptr || (tuple->elements.size() != 2 && tuple->elements.size() != 3)) return nullptr;
  const bool plain = std::none_of(tuple->elements.begin(), tuple->elements.end(), [](const Expr& item) {
    return item.is<Expr::Starred>() || item.is<Expr::Slice>();
  });
  return plain ? tuple : nullptr;
}

const Expr* pair_key_of(const Emitter& e, Ident name) {
  const NameMap<const Expr*>& keys = e.scopes.back().pair_keys;
  if (keys.empty()) return nullptr;
  const auto it = keys.find(name);
  return it == keys.end() ? nullptr : it->second;
}

const Expr::Tuple* key_display(const Emitter& e, const Expr& expr) {
  if (const auto* name = expr.as<Expr::Name>()) {
    const Expr* display = pair_key_of(e, name->id);
    return display == nullptr ? nullptr : key_display(*display);
  }
  return key_display(expr);
}

bool is_pair_key_assign(const Emitter& e, const Stmt& stmt) {
  const std::vector<const Stmt*>& assigns = e.scopes.back().pair_key_assigns;
  return std::find(assigns.begin(), assigns.end(), &stmt) != assigns.end();
}

namespace {

// `key = (x, y)` found among a function body's statements, with what the
// walk of the body found of its name.
struct PairKeyCandidate {
  Ident name;
  const Expr* value = nullptr;  // the display
  const Expr::Tuple* display = nullptr;
  const Stmt* assign = nullptr;
  std::size_t index = 0;  // of the assignment among the body's statements
  std::size_t reads = 0;  // of the name, after the assignment
  std::size_t keys = 0;   // of those, as `name in c`, `name not in c`, `c[name]`
  bool refused = false;

  // The name itself or one of the parameters its display holds.
  [[nodiscard]] bool involves(Ident id) const {
    if (id == name) return true;
    return std::any_of(display->elements.begin(), display->elements.end(), [id](const Expr& item) {
      const auto* param = item.as<Expr::Name>();
      return param != nullptr && param->id == id;
    });
  }
};

class PairKeyWalk {
 public:
  explicit PairKeyWalk(std::vector<PairKeyCandidate>& candidates) : candidates_(candidates) {}

  // False when the body holds something this plan does not follow (a
  // nested def or class, an import, global, nonlocal, del or match).
  bool block(const Block& body, std::size_t top) {
    for (std::size_t i = 0; i < body.size(); ++i) {
      if (!stmt(body[i], top == kTop ? i : top)) return false;
    }
    return true;
  }

  static constexpr std::size_t kTop = static_cast<std::size_t>(-1);

 private:
  bool stmt(const Stmt& s, std::size_t at) {
    switch (s.tag()) {
      case Stmt::Tag::FuncDef: case Stmt::Tag::ClassDef: case Stmt::Tag::Import:
      case Stmt::Tag::ImportSideEffect: case Stmt::Tag::ImportFrom: case Stmt::Tag::Global:
      case Stmt::Tag::Nonlocal: case Stmt::Tag::Del: case Stmt::Tag::Match:
        return false;
      case Stmt::Tag::Assign:
        for (const Expr& target : s.as<Stmt::Assign>()->targets) bound(target, &s);
        break;
      case Stmt::Tag::AugAssign: bound(s.as<Stmt::AugAssign>()->target, &s); break;
      case Stmt::Tag::AnnAssign: bound(s.as<Stmt::AnnAssign>()->target, &s); break;
      case Stmt::Tag::For: bound(s.as<Stmt::For>()->target, &s); break;
      case Stmt::Tag::With:
        for (const WithItem& item : s.as<Stmt::With>()->items) {
          if (item.target) bound(*item.target, &s);
        }
        break;
      case Stmt::Tag::Try:
        for (const ExceptHandler& handler : s.as<Stmt::Try>()->handlers) {
          if (handler.name) refuse_involving(Ident(*handler.name));
        }
        break;
      default:
        break;
    }
    bool ok = true;
    for_each_stmt_child(
        s,
        [&](const Expr& x, ExprPart) {
          // The candidate's own assignment: its target is the binding.
          for (const PairKeyCandidate& c : candidates_) {
            if (c.assign == &s) {
              if (&x == &s.as<Stmt::Assign>()->value) reads(x, at);
              return;
            }
          }
          reads(x, at);
        },
        [&](const Block& nested, BlockPart) { ok = ok && block(nested, at); });
    return ok;
  }

  // A binding by a statement other than a candidate's own assignment
  // refuses the candidates it involves.
  void bound(const Expr& target, const Stmt* by) {
    for_each_target_ident(target, [&](Ident id) {
      for (PairKeyCandidate& c : candidates_) {
        if (c.assign != by && c.involves(id)) c.refused = true;
      }
    });
  }

  void refuse_involving(Ident id) {
    for (PairKeyCandidate& c : candidates_) {
      if (c.involves(id)) c.refused = true;
    }
  }

  // Counts the reads of each candidate's name in x (a statement at body
  // position `at`) and those that are keys; any name of a candidate met in
  // a nested scope (lambda, comprehension) or bound by `:=` refuses it.
  void reads(const Expr& x, std::size_t at) {
    walk_expr(x, [&](const Expr& y) {
      switch (y.tag()) {
        case Expr::Tag::Name:
          for (PairKeyCandidate& c : candidates_) {
            if (y.as<Expr::Name>()->id != c.name) continue;
            if (at <= c.index) c.refused = true;
            ++c.reads;
          }
          return true;
        case Expr::Tag::Compare: {
          const auto& cmp = *y.as<Expr::Compare>();
          if (cmp.comparisons.size() == 1 &&
              (cmp.comparisons[0].first == BinOp::In || cmp.comparisons[0].first == BinOp::NotIn)) {
            key_read(*cmp.left);
          }
          return true;
        }
        case Expr::Tag::Subscript: {
          const auto& sub = *y.as<Expr::Subscript>();
          if (!sub.optional) key_read(*sub.index);
          return true;
        }
        case Expr::Tag::Lambda: case Expr::Tag::ListComp: case Expr::Tag::DictComp:
        case Expr::Tag::SetComp: case Expr::Tag::GeneratorExp: case Expr::Tag::NamedExpr:
          walk_expr(y, [&](const Expr& z) {
            if (const auto* name = z.as<Expr::Name>()) refuse_involving(name->id);
            return true;
          });
          return false;
        default:
          return true;
      }
    });
  }

  void key_read(const Expr& key) {
    const auto* name = key.as<Expr::Name>();
    if (name == nullptr) return;
    for (PairKeyCandidate& c : candidates_) {
      if (name->id == c.name) ++c.keys;
    }
  }

  std::vector<PairKeyCandidate>& candidates_;
};

}  // namespace

void plan_pair_keys(Emitter& e, const Block& body, const std::vector<Param>& params) {
  auto is_param = [&params](Ident id) {
    return std::any_of(params.begin(), params.end(), [id](const Param& p) { return p.name == id; });
  };
  std::vector<PairKeyCandidate> candidates;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const auto* assign = body[i].as<Stmt::Assign>();
    if (assign == nullptr || assign->targets.size() != 1) continue;
    const auto* target = assign->targets.begin()->as<Expr::Name>();
    const Expr::Tuple* display = key_display(assign->value);
    if (target == nullptr || display == nullptr || is_param(target->id)) continue;
    // Each item a parameter or an int or str literal: read again at every
    // use, each gives the value the assignment would have put in the tuple.
    const bool of_params = std::all_of(display->elements.begin(), display->elements.end(), [&](const Expr& item) {
      if (item.is<Expr::IntLiteral>() || item.is<Expr::StringLiteral>()) return true;
      const auto* name = item.as<Expr::Name>();
      return name != nullptr && is_param(name->id);
    });
    const bool any_param = std::any_of(display->elements.begin(), display->elements.end(),
                                       [](const Expr& item) { return item.is<Expr::Name>(); });
    if (!of_params || !any_param) continue;
    PairKeyCandidate c;
    c.name = target->id;
    c.value = &assign->value;
    c.display = display;
    c.assign = &body[i];
    c.index = i;
    candidates.push_back(c);
  }
  if (candidates.empty()) return;
  PairKeyWalk walk(candidates);
  if (!walk.block(body, PairKeyWalk::kTop)) return;
  ScopeFrame& frame = e.innermost();
  for (const PairKeyCandidate& c : candidates) {
    if (c.refused || c.reads != c.keys) continue;
    frame.pair_keys.insert_or_assign(c.name, c.value);
    frame.pair_key_assigns.push_back(c.assign);
  }
}

bool emit_tuple_key_store(Emitter& e, const Expr::Subscript& sub, const Expr& value) {
  if (sub.optional) return false;
  const Expr::Tuple* key = key_display(e, *sub.index);
  if (key == nullptr) return false;
  const std::string_view helper = key->elements.size() == 2 ? "__pySetItem2" : "__pySetItem3";
  need_runtime(e, helper);
  e.write_indent();
  e.write(helper);
  e.write("(");
  emit_expr_guarded(e, value);
  e.write(", ");
  emit_expr_guarded(e, *sub.value);
  for (const Expr& item : key->elements) {
    e.write(", ");
    emit_expr_guarded(e, item);
  }
  e.write(");\n");
  return true;
}

}  // namespace norva::js
