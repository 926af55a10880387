// The static kinds of the names a scope binds, fixed once for the whole
// scope before its statements are lowered.
//
// A kind recorded where an assignment is written would hold only until the
// next binding of the name, and the lowering cannot see that far: a loop
// runs its body again with the values its later statements bound, a branch
// may be skipped, a nested function may rebind the name through `nonlocal`
// or `global`. So every binding of a name is found first, and the name gets
// the one kind all of them agree on (Unknown where they do not, or where a
// binding gives no kind at all: a `for` target, an unpacking, an import...).
// The answer is a fixed point: assuming these kinds for every name, each
// binding gives a value of its name's kind, so the kinds hold on every path.

#include "codegen_js/lowering.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

// The bindings of a scope's body. Every name the scope binds gets a slot,
// in the order first met: the names of the sites in source order (numbered
// as the sites are found), then the others. The rounds of
// `settle_scope_kinds` work on slots, so a round costs a pass over vectors
// instead of lookups and copies of name tables.
struct ScopeSites {
  // A module of generated code can hold millions of bindings, and a scope
  // keeps a site for each while its kinds are settled: 16 bytes, the name
  // as the number of its slot, the small fields after the pointer.
  struct Site {
    enum class Form : std::uint8_t { Assign, Aug, RangeFor };
    const Expr* value = nullptr;  // for a range loop: the call of range
    std::uint32_t slot = 0;       // the bound name's, in `slot_names`
    Form form = Form::Assign;
    AugOp op = AugOp::Add;
    bool direct = false;  // the whole statement: `name = value`, `name: T = value` or `name op= value`
  };
  static_assert(sizeof(Site) == 16);

  std::vector<Site> sites;  // in source order
  NameSet other;            // bound some way that gives no kind
  NameMap<std::uint32_t> slot_of;
  std::vector<Ident> slot_names;
  // Names declared global or nonlocal here belong to another scope, whose
  // own kinds already cover the bindings made here; names bound some way
  // that gives no kind stay Unknown. Their sites are skipped.
  std::vector<bool> fixed;

  std::uint32_t slot(Ident n, bool is_fixed) {
    const auto [it, added] = slot_of.try_emplace(n, static_cast<std::uint32_t>(slot_names.size()));
    if (added) {
      slot_names.push_back(it->first);
      fixed.push_back(is_fixed);
    } else if (is_fixed) {
      fixed[it->second] = true;
    }
    return it->second;
  }
  void add(Ident n, Site::Form f, const Expr* v, AugOp o = AugOp::Add, bool d = false) {
    sites.push_back(Site{v, slot(n, false), f, o, d});
  }
  Ident name(const Site& site) const { return slot_names[site.slot]; }
};

void ScopeSitesFree::operator()(ScopeSites* sites) const noexcept { delete sites; }

namespace {

using Site = ScopeSites::Site;
using Sites = ScopeSites;

struct Kinds {
  RecvTy recv = RecvTy::Unknown;
  ScalarKind scalar = ScalarKind::Unknown;
  bool operator==(const Kinds&) const = default;
};

Kinds join(const Kinds& a, const Kinds& b) {
  return Kinds{a.recv == b.recv ? a.recv : RecvTy::Unknown, a.scalar == b.scalar ? a.scalar : ScalarKind::Unknown};
}

bool is_container(RecvTy t) {
  return t == RecvTy::List || t == RecvTy::Dict || t == RecvTy::Set || t == RecvTy::Tuple;
}

RecvTy numeric(RecvTy l, RecvTy r) {
  const bool l_num = l == RecvTy::Primitive || l == RecvTy::Float;
  const bool r_num = r == RecvTy::Primitive || r == RecvTy::Float;
  if (!l_num || !r_num) return RecvTy::Unknown;
  return (l == RecvTy::Float || r == RecvTy::Float) ? RecvTy::Float : RecvTy::Primitive;
}

// What `name op= value` leaves in the name, as the binary operator would
// give it (a list extended in place stays a list).
Kinds aug_kinds(const Emitter& e, const Site& site, Ident name) {
  const RecvTy l = lookup_recv_ty(e, name);
  const RecvTy r = static_recv_ty(e, *site.value);
  Kinds k;
  switch (site.op) {
    case AugOp::Div:
      k.recv = RecvTy::Float;
      break;
    case AugOp::Add:
      k.recv = (l == RecvTy::List || (l == r && is_container(l))) ? l : numeric(l, r);
      break;
    default:
      k.recv = numeric(l, r);
      break;
  }
  switch (site.op) {
    case AugOp::Add: case AugOp::Sub: case AugOp::Mul: case AugOp::FloorDiv: case AugOp::Mod: case AugOp::Pow: {
      Expr probe(Expr::Name{name}, Span{});
      k.scalar = static_scalar_kind(e, probe) == ScalarKind::Number &&
                         static_scalar_kind(e, *site.value) == ScalarKind::Number
                     ? ScalarKind::Number
                     : ScalarKind::Unknown;
      break;
    }
    default:
      k.scalar = k.recv == RecvTy::Float ? ScalarKind::Number : ScalarKind::Unknown;
      break;
  }
  return k;
}

Kinds site_kinds(const Emitter& e, const Site& site, Ident name) {
  switch (site.form) {
    case Site::Form::Assign:
      return Kinds{static_recv_ty(e, *site.value), static_scalar_kind(e, *site.value)};
    case Site::Form::Aug:
      return aug_kinds(e, site, name);
    case Site::Form::RangeFor:
      return Kinds{RecvTy::Unknown, ScalarKind::Number};
  }
  return Kinds{};
}

// `a, b = x, y` with as many plain names as values binds each name to its
// own value.
bool add_display_sites(const Expr& target, const Expr& value, Sites& out) {
  const std::vector<Expr>* names = nullptr;
  if (const auto* t = target.as<Expr::Tuple>()) names = &t->elements;
  if (const auto* l = target.as<Expr::List>()) names = &l->elements;
  const std::vector<Expr>* values = nullptr;
  if (const auto* t = value.as<Expr::Tuple>()) values = &t->elements;
  if (const auto* l = value.as<Expr::List>()) values = &l->elements;
  if (names == nullptr || values == nullptr || names->size() != values->size()) return false;
  for (std::size_t i = 0; i < names->size(); ++i) {
    if (!(*names)[i].is<Expr::Name>() || (*values)[i].is<Expr::Starred>()) return false;
  }
  for (std::size_t i = 0; i < names->size(); ++i) {
    out.add((*names)[i].as<Expr::Name>()->id, Site::Form::Assign, &(*values)[i]);
  }
  return true;
}

void collect_sites(const Emitter& e, const Block& body, Sites& out) {
  // Most statements of a long body bind one name: room for that many at
  // once, instead of doubling (which holds the old and the new array while
  // it copies) up to twice the sites. Later growth, if any, doubles.
  if (out.sites.empty()) out.sites.reserve(body.size());
  for (const Stmt& s : body) {
    for_each_stmt_expr(s, [&out](const Expr& x) { collect_walrus_names(x, out.other); });
    if (const auto* assign = s.as<Stmt::Assign>()) {
      for (const Expr& t : assign->targets) {
        if (const auto* name = t.as<Expr::Name>()) {
          out.add(name->id, Site::Form::Assign, &assign->value, AugOp::Add, assign->targets.size() == 1);
        } else if (!(assign->targets.size() == 1 && add_display_sites(t, assign->value, out))) {
          collect_target_names(t, out.other);
        }
      }
    } else if (const auto* aug = s.as<Stmt::AugAssign>()) {
      if (const auto* name = aug->target.as<Expr::Name>()) {
        out.add(name->id, Site::Form::Aug, &aug->value, aug->op, true);
      } else {
        collect_target_names(aug->target, out.other);
      }
    } else if (const auto* ann = s.as<Stmt::AnnAssign>()) {
      if (ann->value) {
        if (const auto* name = ann->target.as<Expr::Name>()) {
          out.add(name->id, Site::Form::Assign, &*ann->value, AugOp::Add, true);
        } else {
          collect_target_names(ann->target, out.other);
        }
      }
    } else if (const auto* loop = s.as<Stmt::For>();
               loop != nullptr && !loop->is_async && loop->target.is<Expr::Name>() &&
               builtin_range_iterable(e, loop->iter) != nullptr) {
      out.add(loop->target.as<Expr::Name>()->id, Site::Form::RangeFor, &loop->iter);
    } else if (s.is<Stmt::Del>() || s.is<Stmt::Import>() || s.is<Stmt::ImportFrom>()) {
      collect_declared_names_in_stmt(s, out.other, false);
    } else {
      collect_compound_header_names(s, out.other);
    }
    for_each_nested_block(s, [&e, &out](const Block& block) { collect_sites(e, block, out); });
  }
}

// Names a nested function may rebind in this scope: `nonlocal` ones for a
// function body, `global` ones for the module.
void collect_rebound_from_nested(const Block& body, bool module_scope, NameSet& out, bool nested) {
  for (const Stmt& s : body) {
    if (nested) {
      if (const auto* g = s.as<Stmt::Global>(); g != nullptr && module_scope) out.insert(g->names.begin(), g->names.end());
      if (const auto* n = s.as<Stmt::Nonlocal>(); n != nullptr && !module_scope) out.insert(n->names.begin(), n->names.end());
    }
    if (const auto* def = s.as<Stmt::FuncDef>()) {
      collect_rebound_from_nested(def->body, module_scope, out, true);
    } else if (const auto* cls = s.as<Stmt::ClassDef>()) {
      collect_rebound_from_nested(cls->body, module_scope, out, true);
    }
    for_each_nested_block(s, [&](const Block& block) { collect_rebound_from_nested(block, module_scope, out, nested); });
  }
}

bool has_star_import(const Block& body) {
  for (const Stmt& s : body) {
    if (const auto* from = s.as<Stmt::ImportFrom>()) {
      for (const ImportName& n : from->names) {
        if (n.name == "*" && !n.alias) return true;
      }
    }
    if (any_nested_block(s, [](const Block& block) { return has_star_import(block); })) return true;
  }
  return false;
}

void set_kinds(ScopeFrame& frame, Ident name, const Kinds& k) {
  frame.recv_types.insert_or_assign(name, k.recv);
  frame.static_kinds.insert_or_assign(name, k.scalar);
}

constexpr __int128 kMaxSafeInt = 9007199254740991;

// Past this many rounds every name with a binding is left Unknown: always
// right, and reached only by long chains of names feeding each other.
constexpr int kMaxRounds = 8;

}  // namespace

namespace {

// The least item of `range(...)` when its start is an int literal (or
// absent) and its step a positive int literal (or absent).
std::optional<std::int64_t> range_start_floor(const Emitter& e, const Expr& iter) {
  const Expr::Call* call = builtin_range_iterable(e, iter);
  if (call == nullptr || !call->keywords.empty() || call->args.empty() || call->args.size() > 3) return std::nullopt;
  for (const Expr& arg : call->args) {
    if (arg.is<Expr::Starred>()) return std::nullopt;
  }
  if (call->args.size() == 3) {
    const auto* step = call->args[2].as<Expr::IntLiteral>();
    if (step == nullptr || step->value <= 0) return std::nullopt;
  }
  if (call->args.size() == 1) return 0;
  const auto* start = call->args[0].as<Expr::IntLiteral>();
  if (start == nullptr || start->value < -static_cast<__int128>(kMaxSafeInt) ||
      start->value > static_cast<__int128>(kMaxSafeInt)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(start->value);
}

// Records the names of the scope bound by such range loops alone (no
// other binding, no global or nonlocal, no parameter of the name).
void settle_range_floors(const Emitter& e, ScopeFrame& frame, const Sites& sites, const std::vector<Param>& params) {
  const std::size_t count = sites.slot_names.size();
  std::vector<std::optional<std::int64_t>> floors(count);
  std::vector<bool> refused(count, false);
  for (const Site& site : sites.sites) {
    const std::uint32_t i = site.slot;
    if (refused[i]) continue;
    const auto lo = site.form == Site::Form::RangeFor && !sites.fixed[i] && site.value != nullptr
                        ? range_start_floor(e, *site.value)
                        : std::nullopt;
    if (!lo) {
      refused[i] = true;
      continue;
    }
    floors[i] = floors[i] ? std::min(*floors[i], *lo) : *lo;
  }
  for (const Param& p : params) {
    if (const auto s = sites.slot_of.find(p.name); s != sites.slot_of.end()) refused[s->second] = true;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!refused[i] && floors[i]) frame.range_floors.insert_or_assign(sites.slot_names[i], *floors[i]);
  }
}

}  // namespace

CollectedSites settle_scope_kinds(Emitter& e, const Block& body, const std::vector<Param>& params, bool module_scope) {
  ScopeFrame& frame = e.innermost();
  CollectedSites collected(new ScopeSites);
  Sites& sites = *collected;
  collect_sites(e, body, sites);
  collect_rebound_from_nested(body, module_scope, sites.other, false);
  const bool star = module_scope && has_star_import(body);

  for (const Ident n : sites.other) sites.slot(n, true);
  for (const Ident n : frame.global_decls) sites.slot(n, true);
  for (const Ident n : frame.nonlocal_decls) sites.slot(n, true);
  const NameMap<std::uint32_t>& slot_of = sites.slot_of;
  const std::vector<Ident>& slot_names = sites.slot_names;
  const std::vector<bool>& fixed = sites.fixed;

  // A parameter starts with the kinds its annotation gave it (read before
  // the frame's entries are reset below).
  const std::size_t count = slot_names.size();
  std::vector<Kinds> start(count);
  std::vector<bool> has_start(count, false);
  for (const Param& p : params) {
    const auto s = slot_of.find(p.name);
    if (s == slot_of.end()) continue;
    Kinds k;
    if (auto r = frame.recv_types.find(p.name); r != frame.recv_types.end()) k.recv = r->second;
    if (auto c = frame.static_kinds.find(p.name); c != frame.static_kinds.end()) k.scalar = c->second;
    start[s->second] = k;
    has_start[s->second] = true;
  }
  // What the frame holds for each slot, so that unchanged kinds are not
  // written again.
  std::vector<Kinds> written(count);
  for (const Ident n : slot_names) {
    set_kinds(frame, n, Kinds{});
    frame.settled_names.insert(n);
  }
  if (star) return collected;
  if (!module_scope) settle_range_floors(e, frame, sites, params);

  auto publish = [&](std::uint32_t i, const Kinds& k) {
    if (written[i] == k) return;
    written[i] = k;
    set_kinds(frame, slot_names[i], k);
  };
  // First guess: each binding in source order, the name's earlier ones joined.
  std::vector<Kinds> current(count);
  std::vector<bool> bound(count, false);
  for (const Site& site : sites.sites) {
    const std::uint32_t i = site.slot;
    if (fixed[i]) continue;
    Kinds k = site_kinds(e, site, slot_names[i]);
    if (!bound[i]) {
      bound[i] = true;
      current[i] = has_start[i] ? join(k, start[i]) : k;
    } else {
      current[i] = join(current[i], k);
    }
    publish(i, current[i]);
  }
  // Then widen until every binding agrees with its name's kinds.
  std::vector<Kinds> next;
  for (int round = 0;; ++round) {
    next = current;
    for (const Site& site : sites.sites) {
      const std::uint32_t i = site.slot;
      if (fixed[i]) continue;
      next[i] = join(next[i], site_kinds(e, site, slot_names[i]));
    }
    if (next == current) return collected;
    current.swap(next);
    if (round == kMaxRounds) {
      for (std::size_t i = 0; i < count; ++i) {
        if (bound[i]) current[i] = Kinds{};
      }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      if (bound[i]) publish(i, current[i]);
    }
  }
}

namespace {

// Whether the body holds only statements that lower the same way wherever
// they are written (no nested scope, no yield or await, nothing that
// defines, imports or declares), so that it may be lowered twice.
bool plain_statements(const Block& body) {
  for (const Stmt& s : body) {
    switch (s.tag()) {
      case Stmt::Tag::ExprStmt: case Stmt::Tag::Assign: case Stmt::Tag::AugAssign: case Stmt::Tag::Return:
      case Stmt::Tag::If: case Stmt::Tag::While: case Stmt::Tag::For: case Stmt::Tag::Break:
      case Stmt::Tag::Continue: case Stmt::Tag::Pass: case Stmt::Tag::AnnAssign:
        break;
      case Stmt::Tag::FuncDef: case Stmt::Tag::ClassDef: case Stmt::Tag::Import: case Stmt::Tag::ImportSideEffect:
      case Stmt::Tag::ImportFrom: case Stmt::Tag::Try: case Stmt::Tag::Raise: case Stmt::Tag::Assert:
      case Stmt::Tag::Global: case Stmt::Tag::Nonlocal: case Stmt::Tag::Del: case Stmt::Tag::With:
      case Stmt::Tag::Match:
        return false;
    }
    if (const auto* loop = s.as<Stmt::For>(); loop != nullptr && loop->is_async) return false;
    bool nested_scope = false;
    for_each_stmt_expr(s, [&nested_scope](const Expr& x) {
      walk_expr(x, [&nested_scope](const Expr& cur) {
        if (cur.is<Expr::Lambda>() || cur.is<Expr::ListComp>() || cur.is<Expr::SetComp>() ||
            cur.is<Expr::DictComp>() || cur.is<Expr::GeneratorExp>() || cur.is<Expr::Await>() ||
            cur.is<Expr::Yield>() || cur.is<Expr::YieldFrom>() || cur.is<Expr::NamedExpr>()) {
          nested_scope = true;
        }
        return !nested_scope;
      });
    });
    if (nested_scope) return false;
    if (any_nested_block(s, [](const Block& block) { return !plain_statements(block); })) return false;
  }
  return true;
}

void names_in(const Expr& x, NameSet& out) {
  walk_expr(x, [&out](const Expr& cur) {
    if (const auto* n = cur.as<Expr::Name>()) out.insert(n->id);
    return true;
  });
}

// A bound of range that is a JavaScript number whenever it is read: a safe
// int literal (never -0), or a name in `numbers` (a guarded parameter, or
// another counter). A number that is no int makes range() raise before the
// loop starts, so the counter over such bounds is always a safe int.
bool number_bound(const Expr& bound, const NameSet& numbers) {
  const Expr* inner = &bound;
  if (const auto* unary = bound.as<Expr::Unary>(); unary != nullptr && unary->op == UnaryOp::Neg) {
    inner = unary->operand.get();
    const auto* lit = inner->as<Expr::IntLiteral>();
    return lit != nullptr && lit->value != 0 && lit->value <= kMaxSafeInt;
  }
  if (const auto* lit = inner->as<Expr::IntLiteral>()) return lit->value <= kMaxSafeInt;
  if (const auto* name = inner->as<Expr::Name>()) return numbers.contains(name->id);
  return false;
}

// The targets of range loops that hold a safe int as a JavaScript number
// all through: bound by range loops only, over bounds that are numbers.
NameSet plan_counters(const Sites& sites, const NameSet& params, const NameSet& guards) {
  NameSet counters;
  for (const Site& site : sites.sites) {
    const Ident n = sites.name(site);
    if (site.form == Site::Form::RangeFor && !params.contains(n) && !sites.other.contains(n)) counters.insert(n);
  }
  for (const Site& site : sites.sites) {
    if (site.form != Site::Form::RangeFor) counters.erase(sites.name(site));
  }
  if (counters.empty()) return counters;
  for (bool changed = true; changed;) {
    changed = false;
    NameSet numbers = guards;
    numbers.insert(counters.begin(), counters.end());
    for (const Site& site : sites.sites) {
      if (site.form != Site::Form::RangeFor || !counters.contains(sites.name(site))) continue;
      const auto* call = site.value != nullptr ? site.value->as<Expr::Call>() : nullptr;
      bool proven = call != nullptr;
      if (proven) {
        for (const Expr& arg : call->args) proven = proven && number_bound(arg, numbers);
      }
      if (!proven) {
        counters.erase(sites.name(site));
        changed = true;
      }
    }
  }
  return counters;
}

bool is_name(const Expr& x, Ident id) {
  const auto* n = x.as<Expr::Name>();
  return n != nullptr && n->id == id;
}

// Whether every read of `param` in `x` is one whose result is the same for
// an int and a float of one value: an operand of + - * / whose other operand
// is a proven float (the result is that float arithmetic either way; a zero
// divisor raises "float division by zero" either way), or compared with a
// number (by value). Too deep a tree counts as another read.
bool reads_only_as_float(const Emitter& e, const Expr& x, Ident param, const NameSet& floats,
                         const NameSet& numbers, int depth) {
  if (depth > static_cast<int>(kMaxExprNesting)) return false;
  if (is_name(x, param)) return false;
  if (const auto* bin = x.as<Expr::Binary>();
      bin != nullptr && (bin->op == BinOp::Add || bin->op == BinOp::Sub || bin->op == BinOp::Mul || bin->op == BinOp::Div)) {
    const Expr* sides[2] = {bin->left.get(), bin->right.get()};
    for (int i = 0; i < 2; ++i) {
      if (is_name(*sides[i], param)) {
        if (!is_raw_float(e, *sides[1 - i], floats, numbers)) return false;
      } else if (!reads_only_as_float(e, *sides[i], param, floats, numbers, depth + 1)) {
        return false;
      }
    }
    return true;
  }
  if (const auto* cmp = x.as<Expr::Compare>()) {
    std::vector<const Expr*> operands = {cmp->left.get()};
    bool ordering = true;
    for (const auto& [op, operand] : cmp->comparisons) {
      ordering = ordering && (op == BinOp::Lt || op == BinOp::LtEq || op == BinOp::Gt || op == BinOp::GtEq ||
                              op == BinOp::Eq || op == BinOp::NotEq);
      operands.push_back(&operand);
    }
    for (std::size_t i = 0; i < operands.size(); ++i) {
      if (!is_name(*operands[i], param)) {
        if (!reads_only_as_float(e, *operands[i], param, floats, numbers, depth + 1)) return false;
        continue;
      }
      if (!ordering) return false;
      if (i > 0 && !is_raw_number(e, *operands[i - 1], floats, numbers)) return false;
      if (i + 1 < operands.size() && !is_raw_number(e, *operands[i + 1], floats, numbers)) return false;
    }
    return true;
  }
  bool only = true;
  for_each_child_expr(x, [&](const Expr& child) {
    only = only && reads_only_as_float(e, child, param, floats, numbers, depth + 1);
  });
  return only;
}

bool block_reads_only_as_float(const Emitter& e, const Block& body, Ident param, const NameSet& floats,
                               const NameSet& numbers) {
  for (const Stmt& s : body) {
    // `total += p` of a raw float local: the float arithmetic above.
    if (const auto* aug = s.as<Stmt::AugAssign>();
        aug != nullptr && is_name(aug->value, param) && aug->target.is<Expr::Name>() &&
        floats.contains(aug->target.as<Expr::Name>()->id) &&
        (aug->op == AugOp::Add || aug->op == AugOp::Sub || aug->op == AugOp::Mul || aug->op == AugOp::Div)) {
      continue;
    }
    bool only = true;
    for_each_stmt_expr(s, [&](const Expr& x) { only = only && reads_only_as_float(e, x, param, floats, numbers, 0); });
    for_each_nested_block(s, [&](const Block& block) {
      only = only && block_reads_only_as_float(e, block, param, floats, numbers);
    });
    if (!only) return false;
  }
  return true;
}

}  // namespace

namespace {

// Statements of a block and of the blocks nested in it, and whether a
// walk may stop: a small body is worth lowering twice for its int
// parameters, a long one is not.
std::size_t count_statements(const Block& body) {
  std::size_t n = body.size();
  for (const Stmt& s : body) for_each_nested_block(s, [&n](const Block& block) { n += count_statements(block); });
  return n;
}

void for_each_body_expr(const Block& body, const std::function<void(const Expr&)>& f) {
  for (const Stmt& s : body) {
    for_each_stmt_expr(s, f);
    for_each_nested_block(s, [&f](const Block& block) { for_each_body_expr(block, f); });
  }
}

constexpr std::size_t kMaxIntPlanStatements = 12;

// What the copy under the int test may hold, so that it is native
// throughout and pays for the bytes it adds: a copy that still reaches the
// general helpers (a subscript, a call, a loop over an iterator, an
// arithmetic operand of unknown kind) runs about as fast as the plain body
// and only doubles the function. `ints` are the guarded parameters.
struct IntCopyCheck {
  const NameSet& ints;
  __int128 bound;

  // An int tree over the guarded parameters, or float arithmetic (`/`, and
  // + - * beside a float literal or a float operation) over such trees.
  bool number(const Expr& x, int depth) const {
    return int_tree_bound(x, ints, bound).has_value() || real(x, depth);
  }
  bool real(const Expr& x, int depth) const {
    if (depth > static_cast<int>(kMaxExprNesting)) return false;
    if (x.is<Expr::FloatLiteral>()) return true;
    if (const auto* unary = x.as<Expr::Unary>()) {
      return (unary->op == UnaryOp::Neg || unary->op == UnaryOp::Pos) && real(*unary->operand, depth + 1);
    }
    const auto* bin = x.as<Expr::Binary>();
    if (bin == nullptr) return false;
    if (bin->op == BinOp::Div) return number(*bin->left, depth + 1) && number(*bin->right, depth + 1);
    if (bin->op != BinOp::Add && bin->op != BinOp::Sub && bin->op != BinOp::Mul) return false;
    const bool l = real(*bin->left, depth + 1);
    const bool r = real(*bin->right, depth + 1);
    return (l && (r || number(*bin->right, depth + 1))) || (r && number(*bin->left, depth + 1));
  }
  // A test the copy computes with native comparisons and `&&`/`||`/`!`.
  bool test(const Expr& x, int depth) const {
    if (depth > static_cast<int>(kMaxExprNesting)) return false;
    if (x.is<Expr::BoolLiteral>()) return true;
    if (const auto* cmp = x.as<Expr::Compare>()) {
      if (cmp->comparisons.size() != 1) return false;
      const auto& [op, right] = cmp->comparisons[0];
      const bool ordering = op == BinOp::Lt || op == BinOp::LtEq || op == BinOp::Gt || op == BinOp::GtEq ||
                            op == BinOp::Eq || op == BinOp::NotEq;
      return ordering && number(*cmp->left, depth + 1) && number(right, depth + 1);
    }
    if (const auto* unary = x.as<Expr::Unary>()) return unary->op == UnaryOp::Not && test(*unary->operand, depth + 1);
    const auto* bin = x.as<Expr::Binary>();
    return bin != nullptr && (bin->op == BinOp::And || bin->op == BinOp::Or) && test(*bin->left, depth + 1) &&
           test(*bin->right, depth + 1);
  }
  // A value the copy returns: one of the above, a constant, a name, or a
  // tuple or list of them (one allocation in either copy).
  bool value(const Expr& x, int depth) const {
    if (depth > static_cast<int>(kMaxExprNesting)) return false;
    if (x.is<Expr::IntLiteral>() || x.is<Expr::StringLiteral>() || x.is<Expr::NoneLiteral>() || x.is<Expr::Name>()) {
      return true;
    }
    if (number(x, depth) || test(x, depth)) return true;
    if (const auto* cond = x.as<Expr::IfExp>()) {
      return test(*cond->test, depth + 1) && value(*cond->body, depth + 1) && value(*cond->orelse, depth + 1);
    }
    const std::vector<Expr>* elements = nullptr;
    if (const auto* tuple = x.as<Expr::Tuple>()) elements = &tuple->elements;
    if (const auto* list = x.as<Expr::List>()) elements = &list->elements;
    return elements != nullptr && std::all_of(elements->begin(), elements->end(),
                                              [&](const Expr& element) { return value(element, depth + 1); });
  }
  bool block(const Block& body) const {
    return std::all_of(body.begin(), body.end(), [&](const Stmt& s) { return statement(s); });
  }
  bool statement(const Stmt& s) const {
    if (s.is<Stmt::Pass>()) return true;
    if (const auto* expr = s.as<Stmt::ExprStmt>()) return expr->value.is<Expr::StringLiteral>();  // a docstring
    if (const auto* ret = s.as<Stmt::Return>()) return !ret->value || value(*ret->value, 0);
    const auto* branch = s.as<Stmt::If>();
    if (branch == nullptr || !test(branch->test, 0) || !block(branch->body)) return false;
    for (const ElifClause& elif : branch->elifs) {
      if (!test(elif.test, 0) || !block(elif.body)) return false;
    }
    return !branch->orelse || block(*branch->orelse);
  }
};
constexpr int kWidestIntBound = 31;
constexpr int kNarrowestIntBound = 8;

// The int parameters of a small body: those that the body's int arithmetic
// (at least two operations) reads, and the widest bound, a power of two
// from 2**31 down to 2**8, under which none of that arithmetic leaves the
// safe ints. Nothing when some of it would leave them even at 2**8.
void plan_int_parameters(const Block& body, const NameSet& candidates, RawFloatPlan& plan) {
  if (candidates.empty() || count_statements(body) > kMaxIntPlanStatements) return;
  std::vector<const Expr*> trees;
  std::size_t operations = 0;
  for_each_body_expr(body, [&](const Expr& x) {
    walk_expr(x, [&](const Expr& cur) {
      if (!cur.is<Expr::Binary>() || !int_tree_bound(cur, candidates, 1)) return true;
      NameSet names;
      names_in(cur, names);
      if (std::none_of(names.begin(), names.end(), [&](Ident n) { return candidates.contains(n); })) {
        return false;
      }
      trees.push_back(&cur);
      walk_expr(cur, [&operations](const Expr& part) {
        if (part.is<Expr::Binary>()) ++operations;
        return true;
      });
      return false;
    });
  });
  if (operations < 2) return;
  for (int shift = kWidestIntBound; shift >= kNarrowestIntBound; --shift) {
    const __int128 bound = static_cast<__int128>(1) << shift;
    if (!std::all_of(trees.begin(), trees.end(),
                     [&](const Expr* t) { return int_tree_bound(*t, candidates, bound).has_value(); })) {
      continue;
    }
    NameSet names;
    for (const Expr* t : trees) names_in(*t, names);
    NameSet ints;
    for (const Ident n : names) {
      if (candidates.contains(n)) ints.insert(n);
    }
    if (!IntCopyCheck{ints, bound}.block(body)) return;
    plan.ints = std::move(ints);
    plan.int_bound = static_cast<std::int64_t>(bound);
    return;
  }
}

// The locals that hold floats by what `proven(site, floats)` says of their
// bindings: first every name all of whose bindings are direct ones of the
// body's own sites (no parameter, no range loop's target, no other
// binding); then, until none is left to drop, every name one of whose
// bindings is not proven a float given the names still kept.
template <class Proven>
NameSet proven_float_names(const Sites& sites, const NameSet& param_names, Proven&& proven) {
  NameSet floats;
  for (const Site& site : sites.sites) {
    const Ident n = sites.name(site);
    if (!sites.other.contains(n) && !param_names.contains(n) && site.form != Site::Form::RangeFor) floats.insert(n);
  }
  for (const Site& site : sites.sites) {
    if (!site.direct || site.form == Site::Form::RangeFor) floats.erase(sites.name(site));
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (const Site& site : sites.sites) {
      if (!floats.contains(sites.name(site)) || proven(site, floats)) continue;
      floats.erase(sites.name(site));
      changed = true;
    }
  }
  return floats;
}

}  // namespace

RawFloatPlan plan_raw_floats(const Emitter& e, const Block& body, const std::vector<Param>& params,
                             const ScopeSites* collected) {
  RawFloatPlan plan;
  if (!plain_statements(body)) return plan;
  // A plain body binds nothing in nested scopes and declares nothing
  // global or nonlocal, so what settle_scope_kinds collected of it is
  // what a walk here would collect.
  Sites own;
  if (collected == nullptr) collect_sites(e, body, own);
  const Sites& sites = collected != nullptr ? *collected : own;
  NameSet param_names;
  for (const Param& p : params) param_names.insert(p.name);
  // Parameters the body never rebinds: one whose value is a JavaScript
  // number on entry is an int or a float without a box all through.
  auto is_guard = [&sites](const Param& p) {
    return !p.star && !p.double_star && p.name != "self" && p.name != "cls" && !sites.slot_of.contains(p.name) &&
           !sites.other.contains(p.name);
  };
  for (const Param& p : params) {
    if (is_guard(p)) plan.guards.insert(p.name);
  }
  NameSet counters = plan_counters(sites, param_names, plan.guards);
  NameSet numbers = plan.guards;
  numbers.insert(counters.begin(), counters.end());
  NameSet floats = proven_float_names(sites, param_names, [&](const Site& site, const NameSet& kept) {
    return site.form == Site::Form::Aug ? raw_float_aug_fits(e, site.op, *site.value, kept, numbers)
                                        : is_raw_float(e, *site.value, kept, numbers);
  });
  NameSet used;
  for (const Site& site : sites.sites) {
    if (floats.contains(sites.name(site))) names_in(*site.value, used);
  }
  // A counter the floats use needs what its bounds use.
  for (bool grew = true; grew;) {
    grew = false;
    for (const Site& site : sites.sites) {
      if (site.form != Site::Form::RangeFor) continue;
      const Ident n = sites.name(site);
      if (!counters.contains(n) || !used.contains(n)) continue;
      const std::size_t before = used.size();
      names_in(*site.value, used);
      grew = grew || used.size() != before;
    }
  }
  NameSet guards;
  for (const Ident p : plan.guards) {
    if (used.contains(p)) guards.insert(p);
  }
  for (const Ident c : counters) {
    if (used.contains(c)) plan.counters.insert(c);
  }
  plan.guards = std::move(guards);
  plan.floats = std::move(floats);
  if (!plan.guards.empty()) {
    NameSet raw_numbers = plan.guards;
    raw_numbers.insert(plan.counters.begin(), plan.counters.end());
    for (const Ident p : plan.guards) {
      if (block_reads_only_as_float(e, body, p, plan.floats, raw_numbers)) plan.unboxed_guards.insert(p);
    }
  }
  if (plan.floats.empty()) {
    // A parameter annotated `float` (or anything but `int`) computes in
    // float arithmetic even when it holds an int: not one of these.
    NameSet int_candidates;
    for (const Param& p : params) {
      const auto* annotation = p.annotation ? p.annotation->as<Expr::Name>() : nullptr;
      if (is_guard(p) && (!p.annotation || (annotation != nullptr && annotation->id == "int"))) {
        int_candidates.insert(p.name);
      }
    }
    plan_int_parameters(body, int_candidates, plan);
  }
  return plan;
}

NameSet plan_encoded_floats(const Emitter& e, const Block& body, const std::vector<Param>& params,
                            const ScopeSites* collected) {
  if (e.float_field_names.empty() || !plain_statements(body)) return {};
  Sites own;
  if (collected == nullptr) collect_sites(e, body, own);
  const Sites& sites = collected != nullptr ? *collected : own;
  NameSet param_names;
  for (const Param& p : params) param_names.insert(p.name);
  // A binding computes a float when its value does; `x op= v` computes
  // `x op v`.
  NameSet floats = proven_float_names(sites, param_names, [&](const Site& site, const NameSet& kept) {
    return site.form == Site::Form::Aug
               ? (site.op == AugOp::Add || site.op == AugOp::Sub || site.op == AugOp::Mul || site.op == AugOp::Div) &&
                     site.value != nullptr
               : site.value != nullptr && is_encoded_float(e, *site.value, kept);
  });
  // Only worth it where a float field is read: elsewhere the raw floats
  // (or the plain lowering) serve.
  bool reads_field = false;
  for (const Site& site : sites.sites) {
    if (!floats.contains(sites.name(site)) || site.value == nullptr) continue;
    walk_expr(*site.value, [&](const Expr& cur) {
      if (const auto* attr = cur.as<Expr::Attribute>(); attr != nullptr && e.float_field_names.contains(attr->attr)) {
        reads_field = true;
      }
      return !reads_field;
    });
  }
  if (!reads_field) floats.clear();
  return floats;
}

bool kinds_settled(const Emitter& e, const NameKey& name) {
  return !e.scopes.empty() && e.innermost().settled_names.contains(name);
}

}  // namespace norva::js
