// The statement half of the type checker: scopes, module signatures,
// assignments and their targets, if-narrowing and return statements.

#include <fmt/format.h>

#include <algorithm>

#include "check/checker_state.h"
#include "check/messages.h"

namespace norva {
namespace typeck {
namespace {

// Goes by spelling alone. check_func_def leaves these names unbound, so lookup_var finds no
// parameter type for them.
bool is_self_or_cls(const std::string& name) { return name == "self" || name == "cls"; }

Type annotation_or_any(const Box<Expr>& annotation) {
  return annotation ? type_from_annotation(*annotation) : Type::any();
}

// The names whose subscript is a type (`List[float]`, `Optional[Node]`).
bool is_generic_type_name(std::string_view n) {
  // This list separates an alias such as `Vector = List[float]` from an ordinary value such as
  // `first = items[0]`. Heads that from_subscript does not convert, such as `Iterable`, still make
  // an alias, but one that stands for Any.
  static constexpr std::string_view kNames[] = {
      "List", "Dict", "Set", "FrozenSet", "Tuple", "Optional", "Union", "Callable", "Type", "Iterable",
      "Iterator", "Sequence", "Mapping", "MutableMapping", "MutableSequence", "Generator", "Literal",
      "Annotated", "ClassVar", "Final", "Deque", "DefaultDict", "Counter", "OrderedDict", "Awaitable",
      "Coroutine", "AbstractSet", "Collection", "AsyncIterator", "AsyncIterable", "list", "dict", "set",
      "tuple", "frozenset", "type"};
  return std::find(std::begin(kNames), std::end(kNames), n) != std::end(kNames);
}

// `int | None`, `Node | None`: the operator spelling of a union. Its chain
// is walked along the left spine without recursion (`a | b | ...` may hold
// a million terms); a parenthesised union on the right is not one.
bool is_union_spelling(const Expr& value) {
  // `int | str | None` is a Binary whose left side is `int | str`: the loop accepts None, then
  // str, and the test after it accepts int. `any` stays false for a lone name, so `x = y` is not
  // taken for a union.
  const auto type_term = [](const Expr& x) {
    return x.is<Expr::Name>() || x.is<Expr::Subscript>() || x.is<Expr::NoneLiteral>();
  };
  const Expr* at = &value;
  bool any = false;
  while (const auto* bin = at->as<Expr::Binary>()) {
    if (bin->op != BinOp::BitOr || !type_term(*bin->right)) return false;
    any = true;
    at = bin->left.get();
  }
  return any && type_term(*at);
}

// The type a module-level assignment's value stands for when the name is
// a type alias, `Any` for `TypeVar(...)` and `NewType(...)` (what they
// accept is not modelled), or nothing for an ordinary value.
std::optional<Type> alias_type(const Expr& value) {
  if (const auto* sub = value.as<Expr::Subscript>()) {
    const auto* head = sub->value->as<Expr::Name>();
    if (head != nullptr && is_generic_type_name(head->id)) return type_from_annotation(value);
    return std::nullopt;
  }
  // type_from_annotation has no case for `|`, so an alias spelled this way stands for Any.
  if (is_union_spelling(value)) return type_from_annotation(value);
  if (const auto* call = value.as<Expr::Call>()) {
    const auto* callee = call->func->as<Expr::Name>();
    if (callee != nullptr && (callee->id == "TypeVar" || callee->id == "NewType" || callee->id == "ParamSpec")) {
      return Type::any();
    }
  }
  return std::nullopt;
}

// The alias names inside a type replaced by their types.
Type without_aliases(Type type, const NamedTypes& named) {
  // A replacement is returned as it is and not searched again, so an alias that names itself
  // cannot loop. One lookup is enough for earlier aliases because collect_named_types stores them
  // already rewritten.
  if (type.is(TypeKind::Named)) {
    if (const auto alias = named.aliases.find(type.name); alias != named.aliases.end()) return alias->second;
    return type;
  }
  for (Type& child : type.children) child = without_aliases(std::move(child), named);
  return type;
}

}  // namespace

// The second result tells whether there is a `*args`. That parameter stays in the list as well, so
// `def f(a, *rest)` gives two entries and true.
std::pair<std::vector<CallParam>, bool> signature_params(const std::vector<Param>& params) {
  std::vector<CallParam> out;
  bool variadic = false;
  for (const Param& p : params) {
    // A module-level function called by name gets every parameter by the
    // call, `self` and `cls` too.
    out.push_back({p.name, annotation_or_any(p.annotation), p.default_.has_value(), p.keyword_only, p.double_star});
    if (p.star) variadic = true;
  }
  return {std::move(out), variadic};
}

Checker::Checker(std::vector<std::string> stub_paths) : stub_paths_(std::move(stub_paths)) {}

// The passes build on one another: named types first, then the signatures of top-level functions,
// then the walk. Gathering signatures beforehand lets a call be checked against a function defined
// further down. The module scope must exist before the walk, since define_var writes to
// scopes_.back().
std::vector<TypeCheckError> Checker::run(const Block& statements) {
  scopes_.clear();
  scopes_.emplace_back();
  errors_.clear();
  collect_named_types(statements);
  for (const Stmt& stmt : statements) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    if (def == nullptr) continue;
    auto [params, variadic] = signature_params(def->params);
    CallSignature sig{std::move(params),
                      def->return_annotation ? type_from_annotation(*def->return_annotation) : Type::any(),
                      variadic};
    // When a name is defined twice, the last definition's signature holds for the entire walk.
    signatures_.insert_or_assign(def->name, std::move(sig));
  }
  check_block(statements);
  return std::move(errors_);
}

// Looks at top-level statements only and fills the table that later assignability checks consult.
// It works in source order, so an alias can build on those above it, while a name defined further
// down stays a Named type inside it.
void Checker::collect_named_types(const Block& statements) {
  named_ = NamedTypes{};
  for (const Stmt& stmt : statements) {
    if (const auto* cls = stmt.as<Stmt::ClassDef>()) {
      std::vector<std::string> bases;
      for (const Expr& base : cls->bases) {
        const Expr* head = &base;
        // `Protocol[T]` counts as its head, `Protocol`. A base whose head is not a plain name is
        // left out.
        if (const auto* sub = base.as<Expr::Subscript>()) head = sub->value.get();
        if (const auto* name = head->as<Expr::Name>()) {
          if (name->id == "Protocol") named_.protocols.emplace_back(cls->name);
          // A TypedDict class describes plain dicts keyed by str.
          if (name->id == "TypedDict") {
            named_.aliases.insert_or_assign(std::string(cls->name), Type::dict(Type::str(), Type::any()));
          }
          bases.emplace_back(name->id);
        }
      }
      named_.bases.insert_or_assign(std::string(cls->name), std::move(bases));
      continue;
    }
    const Expr* target = nullptr;
    const Expr* value = nullptr;
    // A chain such as `A = B = List[int]` has two targets and is not taken as an alias.
    if (const auto* assign = stmt.as<Stmt::Assign>(); assign != nullptr && assign->targets.size() == 1) {
      target = &assign->targets.front();
      value = &assign->value;
    } else if (const auto* ann = stmt.as<Stmt::AnnAssign>(); ann != nullptr && ann->value) {
      // `Vector: TypeAlias = List[float]`
      const auto* annotation = ann->annotation.as<Expr::Name>();
      if (annotation != nullptr && annotation->id == "TypeAlias") {
        target = &ann->target;
        value = &*ann->value;
      }
    }
    const auto* name = target != nullptr ? target->as<Expr::Name>() : nullptr;
    if (name == nullptr) continue;
    if (std::optional<Type> type = alias_type(*value)) {
      // With `Vector = List[float]` stored first, `Matrix = List[Vector]` is stored as a list of
      // lists of float. Rewriting before the insert is what keeps later lookups to a single step.
      named_.aliases.insert_or_assign(std::string(name->id), without_aliases(std::move(*type), named_));
    }
  }
}

// Without a note the finding's notes stay empty.
void Checker::add_finding(std::string message, Span span, std::optional<std::string> note) {
  TypeCheckError e{std::move(message), span, {}};
  if (note) e.notes.push_back(std::move(*note));
  errors_.push_back(std::move(e));
}

// Each push needs its pop_scope on the same path, and the module scope at the bottom has to stay:
// both define_var and bind_target rely on there being an innermost scope.
void Checker::push_scope() {
  scopes_.emplace_back();
}

void Checker::pop_scope() {
  scopes_.pop_back();
}

// Writes to the innermost scope only, so a narrowed type hides the outer one until the scope is
// popped and never overwrites it.
void Checker::define_var(const std::string& name, Type type) {
  scopes_.back().insert_or_assign(name, std::move(type));
}

// Searches from the innermost scope outwards. Null means that the name has no binding, which
// differs from being bound to Any. The pointer leads into the scope's map, so use it before that
// scope is popped or the name is redefined.
const Type* Checker::lookup_var(std::string_view name) const {
  const std::string key(name);
  for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
    auto found = it->find(key);
    if (found != it->end()) return &found->second;
  }
  return nullptr;
}

void Checker::check_block(const Block& block) {
  for (const Stmt& s : block) check_stmt(s);
}

void Checker::check_stmt(const Stmt& stmt) {
  if (const auto* s = stmt.as<Stmt::ExprStmt>()) {
    check_expr(s->value);
  } else if (const auto* a = stmt.as<Stmt::Assign>()) {
    // The last target takes the value itself: the type of a large display
    // (a tuple of a million items) is as large as the display.
    MaybeType v = check_expr(a->value, /*want_type=*/true);
    for (std::size_t i = 0; i + 1 < a->targets.size(); ++i) bind_target(a->targets[i], v, stmt.span);
    bind_target(a->targets.back(), std::move(v), stmt.span);
  } else if (const auto* ann = stmt.as<Stmt::AnnAssign>()) {
    // The name takes its declared type before the value is checked, and keeps it even when the
    // value does not fit. A value without an inferred type gives no finding.
    const Type declared = type_from_annotation(ann->annotation);
    if (const auto* name = ann->target.as<Expr::Name>()) define_var(name->id, declared);
    if (ann->value) {
      const MaybeType v = check_expr(*ann->value, /*want_type=*/true);
      if (v && !is_assignable(declared, *v, &named_)) {
        const std::string d = type_to_string(declared);
        const std::string got = type_to_string(*v);
        add_finding(fmt::format(msg::kAnnotatedMismatch, d, got), stmt.span,
                    fmt::format(msg::kAnnotatedMismatchNote, d, got));
      }
    }
  } else if (const auto* def = stmt.as<Stmt::FuncDef>()) {
    check_func_def(*def);
  } else if (const auto* r = stmt.as<Stmt::Return>()) {
    // Only reports what is wrong inside the value. The comparison with the declared return type is
    // left to check_returns, which runs once the body has been walked.
    if (r->value) check_expr(*r->value);
  } else if (const auto* i = stmt.as<Stmt::If>()) {
    check_if(*i);
  } else if (const auto* w = stmt.as<Stmt::While>()) {
    // The loop body shares the enclosing scope, so names bound in it stay known afterwards, and
    // the test narrows nothing.
    check_expr(w->test);
    check_block(w->body);
  } else if (const auto* f = stmt.as<Stmt::For>()) {
    check_block(f->body);
  } else if (const auto* imp = stmt.as<Stmt::ImportFrom>()) {
    // Level 0 is an absolute import; relative ones bind nothing here.
    if (imp->level == 0) bind_import_from(*imp);
  }
  // Every other kind (classes, augmented assignments, imports, try, with,
  // match, ...) is not examined, nor are the blocks inside it.
}

void Checker::check_func_def(const Stmt::FuncDef& def) {
  push_scope();
  for (const Param& p : def.params) {
    // An unannotated parameter is bound to Any, which also hides an outer variable of the same
    // name.
    if (!is_self_or_cls(p.name)) define_var(p.name, annotation_or_any(p.annotation));
  }
  // The body has to be walked first: check_returns infers the returned values from the locals that
  // this walk binds, which is also why the scope is popped last.
  check_block(def.body);
  if (def.return_annotation) {
    const Type declared = type_from_annotation(*def.return_annotation);
    // Under `-> None` returned values are not compared at all.
    if (!declared.is(TypeKind::None)) {
      for (const Stmt& s : def.body) check_returns(s, declared);
    }
  }
  pop_scope();
}

// Each branch gets its own scope, so both its narrowings and the names it binds for the first time
// are gone after the pop. The test itself is checked outside that scope.
void Checker::check_if(const Stmt::If& stmt) {
  check_expr(stmt.test);
  auto narrowed = test_narrowings(stmt.test);
  push_scope();
  for (auto& [name, type] : narrowed) define_var(name, std::move(type));
  check_block(stmt.body);
  pop_scope();
  for (const ElifClause& clause : stmt.elifs) {
    check_expr(clause.test);
    push_scope();
    // The fresh scope is still empty here, so the narrowing starts from the types outside the
    // `if`; nothing is carried over from the tests that failed before.
    for (auto& [name, type] : test_narrowings(clause.test)) define_var(name, std::move(type));
    check_block(clause.body);
    pop_scope();
  }
  if (stmt.orelse) {
    push_scope();
    check_block(*stmt.orelse);
    pop_scope();
  }
}

// Takes nested targets apart by recursion. For `a, (b, c) = 1, (2, 3)` the outer tuple type has
// two children: the first goes to `a`, the second is split again between `b` and `c`.
void Checker::bind_target(const Expr& target, MaybeType value, Span span) {
  const std::vector<Expr>* elements = nullptr;
  if (const auto* l = target.as<Expr::List>()) elements = &l->elements;
  if (const auto* t = target.as<Expr::Tuple>()) elements = &t->elements;
  if (elements != nullptr) {
    for (std::size_t i = 0; i < elements->size(); ++i) {
      MaybeType element;
      if (value) {
        // A list offers its one element type to each target. A tuple is matched by position, which
        // is valid only when the lengths agree; that test also keeps children[i] in range.
        if (value->is(TypeKind::List)) {
          element = value->element();
        } else if (value->is(TypeKind::Tuple) && value->children.size() == elements->size()) {
          element = value->children[i];
        } else {
          element = *value;
        }
      }
      bind_target((*elements)[i], std::move(element), span);
    }
    return;
  }
  if (const auto* name = target.as<Expr::Name>()) {
    // The first typed binding fixes a name's type: later values are compared with it and do not
    // change it. An untyped value leaves a new name unbound, so a later assignment can still give
    // it a type.
    if (const Type* declared = lookup_var(name->id)) {
      if (value && !is_assignable(*declared, *value, &named_)) {
        const std::string d = type_to_string(*declared);
        add_finding(fmt::format(msg::kAssignMismatch, type_to_string(*value), name->id, d), span,
                    fmt::format(msg::kAssignMismatchNote, name->id, d));
      }
    } else if (value) {
      // `best = None` only starts a name that a later binding fills, as a
      // Python programmer means it: it declares no type.
      define_var(name->id, value->is(TypeKind::None) ? Type::any() : std::move(*value));
    }
    return;
  }
  // A starred name collects a list, whose element type is not worked out. It is set without
  // comparing it to an earlier type. Attribute and subscript targets match no branch and bind
  // nothing.
  if (const auto* starred = target.as<Expr::Starred>()) {
    if (const auto* name = starred->value->as<Expr::Name>()) define_var(name->id, Type::list(Type::any()));
  }
}

// Recognises two whole-test forms, `isinstance(x, T)` and `x is not None`, with a plain name as
// subject. It only returns the pairs; check_if binds them in the branch's scope. Tests joined by
// `and`, `or` or `not` narrow nothing.
std::vector<std::pair<std::string, Type>> Checker::test_narrowings(const Expr& test) const {
  std::vector<std::pair<std::string, Type>> out;
  if (const auto* call = test.as<Expr::Call>()) {
    const auto* func = call->func->as<Expr::Name>();
    if (func != nullptr && func->id == "isinstance" && call->args.size() == 2) {
      if (const auto* subject = call->args[0].as<Expr::Name>()) {
        Type narrowed = type_from_annotation(call->args[1]);
        // type_from_annotation gives Any for what it cannot read, such as the tuple in
        // `isinstance(x, (int, str))`. Binding that would hide the more precise type already
        // known.
        if (!narrowed.is(TypeKind::Any)) out.emplace_back(subject->id, std::move(narrowed));
      }
    }
    return out;
  }
  if (const auto* cmp = test.as<Expr::Compare>()) {
    // A chained comparison holds several pairs and is left alone.
    if (cmp->comparisons.size() != 1) return out;
    const auto& [op, right] = cmp->comparisons[0];
    const auto* subject = cmp->left->as<Expr::Name>();
    if (op == BinOp::IsNot && right.is<Expr::NoneLiteral>() && subject != nullptr) {
      if (const Type* declared = lookup_var(subject->id))
        out.emplace_back(subject->id, strip_optional(*declared));
    }
  }
  return out;
}

// Uses infer_expr, which never reports, because check_block has already reported the findings
// inside these expressions; check_expr would repeat them. A bare `return` is accepted under any
// annotation.
void Checker::check_returns(const Stmt& stmt, const Type& declared) {
  if (const auto* r = stmt.as<Stmt::Return>()) {
    if (!r->value) return;
    const MaybeType v = infer_expr(*r->value);
    if (v && !is_assignable(declared, *v, &named_)) {
      const std::string d = type_to_string(declared);
      const std::string got = type_to_string(*v);
      add_finding(fmt::format(msg::kReturnMismatch, d, got), stmt.span,
                  fmt::format(msg::kReturnMismatchNote, d, got));
    }
    return;
  }
  // Follows `if` branches at any depth. A nested `def` is not entered, since its returns belong to
  // its own annotation and check_func_def compares them there.
  if (const auto* i = stmt.as<Stmt::If>()) {
    for (const Stmt& s : i->body) check_returns(s, declared);
    for (const ElifClause& clause : i->elifs)
      for (const Stmt& s : clause.body) check_returns(s, declared);
    if (i->orelse)
      for (const Stmt& s : *i->orelse) check_returns(s, declared);
  }
}

}  // namespace typeck

std::vector<TypeCheckError> check_module(const Block& statements,
                                         const std::vector<std::string>& stub_paths) {
  // A new Checker for each call keeps scopes, signatures and aliases of one module out of the
  // next.
  return typeck::Checker(stub_paths).run(statements);
}

std::vector<TypeCheckError> check_types(const Block& statements,
                                        const std::vector<std::string>& stub_paths) {
  return check_module(statements, stub_paths);
}

}  // namespace norva
