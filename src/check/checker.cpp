// The statement half of the type checker: scopes, module signatures,
// assignments and their targets, if-narrowing and return statements.

#include <fmt/format.h>

#include "check/checker_state.h"
#include "check/messages.h"

namespace norva {
namespace typeck {
namespace {

bool is_self_or_cls(const std::string& name) { return name == "self" || name == "cls"; }

Type annotation_or_any(const Box<Expr>& annotation) {
  return annotation ? type_from_annotation(*annotation) : Type::any();
}

}  // namespace

std::pair<std::vector<CallParam>, bool> signature_params(const std::vector<Param>& params) {
  std::vector<CallParam> out;
  bool variadic = false;
  for (const Param& p : params) {
    if (is_self_or_cls(p.name)) continue;
    out.push_back({p.name, annotation_or_any(p.annotation), p.default_.has_value()});
    if (p.star) variadic = true;
  }
  return {std::move(out), variadic};
}

Checker::Checker(std::vector<std::string> stub_paths) : stub_paths_(std::move(stub_paths)) {}

std::vector<TypeCheckError> Checker::run(const Block& statements) {
  scopes_.clear();
  scopes_.emplace_back();
  errors_.clear();
  for (const Stmt& stmt : statements) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    if (def == nullptr) continue;
    auto [params, variadic] = signature_params(def->params);
    CallSignature sig{std::move(params),
                      def->return_annotation ? type_from_annotation(*def->return_annotation) : Type::any(),
                      variadic};
    signatures_.insert_or_assign(def->name, std::move(sig));
  }
  check_block(statements);
  return std::move(errors_);
}

void Checker::add_finding(std::string message, Span span, std::optional<std::string> note) {
  TypeCheckError e{std::move(message), span, {}};
  if (note) e.notes.push_back(std::move(*note));
  errors_.push_back(std::move(e));
}

void Checker::push_scope() {
  scopes_.emplace_back();
}

void Checker::pop_scope() {
  scopes_.pop_back();
}

void Checker::define_var(const std::string& name, Type type) {
  scopes_.back().insert_or_assign(name, std::move(type));
}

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
    const Type declared = type_from_annotation(ann->annotation);
    if (const auto* name = ann->target.as<Expr::Name>()) define_var(name->id, declared);
    if (ann->value) {
      const MaybeType v = check_expr(*ann->value, /*want_type=*/true);
      if (v && !is_assignable(declared, *v)) {
        const std::string d = type_to_string(declared);
        const std::string got = type_to_string(*v);
        add_finding(fmt::format(msg::kAnnotatedMismatch, d, got), stmt.span,
                    fmt::format(msg::kAnnotatedMismatchNote, d, got));
      }
    }
  } else if (const auto* def = stmt.as<Stmt::FuncDef>()) {
    check_func_def(*def);
  } else if (const auto* r = stmt.as<Stmt::Return>()) {
    if (r->value) check_expr(*r->value);
  } else if (const auto* i = stmt.as<Stmt::If>()) {
    check_if(*i);
  } else if (const auto* w = stmt.as<Stmt::While>()) {
    check_expr(w->test);
    check_block(w->body);
  } else if (const auto* f = stmt.as<Stmt::For>()) {
    check_block(f->body);
  } else if (const auto* imp = stmt.as<Stmt::ImportFrom>()) {
    if (imp->level == 0) bind_import_from(*imp);
  }
  // Every other kind (classes, augmented assignments, imports, try, with,
  // match, ...) is not examined, nor are the blocks inside it.
}

void Checker::check_func_def(const Stmt::FuncDef& def) {
  push_scope();
  for (const Param& p : def.params) {
    if (!is_self_or_cls(p.name)) define_var(p.name, annotation_or_any(p.annotation));
  }
  check_block(def.body);
  if (def.return_annotation) {
    const Type declared = type_from_annotation(*def.return_annotation);
    if (!declared.is(TypeKind::None)) {
      for (const Stmt& s : def.body) check_returns(s, declared);
    }
  }
  pop_scope();
}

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

void Checker::bind_target(const Expr& target, MaybeType value, Span span) {
  const std::vector<Expr>* elements = nullptr;
  if (const auto* l = target.as<Expr::List>()) elements = &l->elements;
  if (const auto* t = target.as<Expr::Tuple>()) elements = &t->elements;
  if (elements != nullptr) {
    for (std::size_t i = 0; i < elements->size(); ++i) {
      MaybeType element;
      if (value) {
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
    if (const Type* declared = lookup_var(name->id)) {
      if (value && !is_assignable(*declared, *value)) {
        const std::string d = type_to_string(*declared);
        add_finding(fmt::format(msg::kAssignMismatch, type_to_string(*value), name->id, d), span,
                    fmt::format(msg::kAssignMismatchNote, name->id, d));
      }
    } else if (value) {
      define_var(name->id, std::move(*value));
    }
    return;
  }
  if (const auto* starred = target.as<Expr::Starred>()) {
    if (const auto* name = starred->value->as<Expr::Name>()) define_var(name->id, Type::list(Type::any()));
  }
}

std::vector<std::pair<std::string, Type>> Checker::test_narrowings(const Expr& test) const {
  std::vector<std::pair<std::string, Type>> out;
  if (const auto* call = test.as<Expr::Call>()) {
    const auto* func = call->func->as<Expr::Name>();
    if (func != nullptr && func->id == "isinstance" && call->args.size() == 2) {
      if (const auto* subject = call->args[0].as<Expr::Name>()) {
        Type narrowed = type_from_annotation(call->args[1]);
        if (!narrowed.is(TypeKind::Any)) out.emplace_back(subject->id, std::move(narrowed));
      }
    }
    return out;
  }
  if (const auto* cmp = test.as<Expr::Compare>()) {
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

void Checker::check_returns(const Stmt& stmt, const Type& declared) {
  if (const auto* r = stmt.as<Stmt::Return>()) {
    if (!r->value) return;
    const MaybeType v = infer_expr(*r->value);
    if (v && !is_assignable(declared, *v)) {
      const std::string d = type_to_string(declared);
      const std::string got = type_to_string(*v);
      add_finding(fmt::format(msg::kReturnMismatch, d, got), stmt.span,
                  fmt::format(msg::kReturnMismatchNote, d, got));
    }
    return;
  }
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
  return typeck::Checker(stub_paths).run(statements);
}

std::vector<TypeCheckError> check_types(const Block& statements,
                                        const std::vector<std::string>& stub_paths) {
  return check_module(statements, stub_paths);
}

}  // namespace norva
