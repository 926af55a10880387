// The React hooks a component body calls, in source order: the list Fast
// Refresh compares between two versions of a component to decide whether
// its state survives the edit. Only the render body's own calls count, so
// nested functions, loop else blocks, match statements, dict comprehensions
// and `:=` are not entered.

#include "codegen_js/lowering.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

// Collects into one shared vector the names of the calls it meets that is_hook_name accepts.
// hook_signature_key starts the walk through walk_block, which hands each statement to
// collect_hook_calls; that one recurses into nested blocks and passes expressions on to
// collect_hook_calls_in_expr. Names are appended the moment they are met, so the order of visits
// is the result: swapping two visits can change the key. Repeated names are kept.
void walk_block(const Block& body, std::vector<std::string>& out) {
  for (const Stmt& stmt : body) collect_hook_calls(stmt, out);
}

// Takes each generator's iterable before its conditions; the loop target is not visited.
void walk_comprehensions(const std::vector<Comprehension>& generators, std::vector<std::string>& out) {
  for (const Comprehension& g : generators) {
    collect_hook_calls_in_expr(g.iter, out);
    for (const Expr& cond : g.ifs) collect_hook_calls_in_expr(cond, out);
  }
}

}  // namespace

// Appends to `out` without clearing it, so callers can chain several expressions into one list. A
// call is recorded when it is popped, before its arguments: if both names count as hooks,
// `use_a(use_b())` gives use_a, then use_b.
void collect_hook_calls_in_expr(const Expr& expr, std::vector<std::string>& out) {
  // An explicit stack in source order, so a deep expression cannot exhaust
  // the call stack.
  ExprStack stack(&expr);
  const auto push_all = [&stack](std::initializer_list<const Expr*> items) {
    // The last item pushed is the first popped, so the items go on in reverse to come off in
    // source order. Null entries are skipped.
    for (auto it = std::rbegin(items); it != std::rend(items); ++it) {
      if (*it != nullptr) stack.push_back(*it);
    }
  };
  const auto push_vector = [&stack](const std::vector<Expr>& items) { stack.push_elements_first_on_top(items); };
  while (!stack.empty()) {
    const Expr& x = *stack.back();
    stack.pop_back();
    if (const auto* call = x.as<Expr::Call>()) {
      std::string_view callee;
      // Only the last part of the callee counts: `x.use_a()` is recorded as use_a, the same as a
      // bare `use_a()`. A callee of another shape, as in `f()(1)`, leaves the name empty and
      // records nothing for the outer call.
      if (const auto* name = call->func->as<Expr::Name>()) callee = name->id;
      if (const auto* attr = call->func->as<Expr::Attribute>()) callee = attr->attr;
      if (!callee.empty() && is_hook_name(callee)) out.emplace_back(callee);
      const std::vector<Keyword>& keywords = call->keywords;
      // Pushed in the reverse of the visiting order: the callee comes off first, then the
      // positional arguments, then the keyword values. In `use_a().b(use_c())` use_a is therefore
      // met before use_c.
      for (auto it = keywords.rbegin(); it != keywords.rend(); ++it) stack.push_back(&it->value);
      push_vector(call->args);
      stack.push_back(&*call->func);
    } else if (const auto* bin = x.as<Expr::Binary>()) {
      push_all({&*bin->left, &*bin->right});
    } else if (const auto* un = x.as<Expr::Unary>()) {
      stack.push_back(&*un->operand);
    } else if (const auto* cmp = x.as<Expr::Compare>()) {
      for (auto it = cmp->comparisons.rbegin(); it != cmp->comparisons.rend(); ++it) stack.push_back(&it->second);
      stack.push_back(&*cmp->left);
    } else if (const auto* sub = x.as<Expr::Subscript>()) {
      push_all({&*sub->value, &*sub->index});
    } else if (const auto* attr = x.as<Expr::Attribute>()) {
      stack.push_back(&*attr->value);
    } else if (const auto* cond = x.as<Expr::IfExp>()) {
      push_all({&*cond->body, &*cond->test, &*cond->orelse});  // source order: `body if test else orelse`
    } else if (const auto* lambda = x.as<Expr::Lambda>()) {
      // A lambda's body is entered, so hook names called in it join the list.
      stack.push_back(&*lambda->body);
    } else if (const auto* aw = x.as<Expr::Await>()) {
      stack.push_back(&*aw->value);
    } else if (const auto* star = x.as<Expr::Starred>()) {
      stack.push_back(&*star->value);
    } else if (const auto* y = x.as<Expr::Yield>()) {
      if (y->value.has_value()) stack.push_back(&*y->value);
    } else if (const auto* yf = x.as<Expr::YieldFrom>()) {
      stack.push_back(&*yf->value);
    } else if (const auto* list = x.as<Expr::List>()) {
      push_vector(list->elements);
    } else if (const auto* tuple = x.as<Expr::Tuple>()) {
      push_vector(tuple->elements);
    } else if (const auto* set = x.as<Expr::Set>()) {
      push_vector(set->elements);
    } else if (const auto* dict = x.as<Expr::Dict>()) {
      for (auto it = dict->items.rbegin(); it != dict->items.rend(); ++it) {
        if (const auto* kv = it->as<DictItem::KeyValue>()) {
          push_all({&kv->key, &kv->value});
        } else {
          // An item that is not a KeyValue is taken to be an Unpack with no null test, so another
          // kind of DictItem would need its own branch.
          stack.push_back(&it->as<DictItem::Unpack>()->value);
        }
      }
    } else if (const auto* fs = x.as<Expr::FString>()) {
      for (auto it = fs->parts.rbegin(); it != fs->parts.rend(); ++it) {
        if (const Expr* field = it->expr()) stack.push_back(field);
      }
    } else if (const auto* lc = x.as<Expr::ListComp>()) {
      // The comprehension's parts are walked in source order, element first.
      collect_hook_calls_in_expr(*lc->element, out);
      walk_comprehensions(lc->generators, out);
    } else if (const auto* sc = x.as<Expr::SetComp>()) {
      // Recursing here keeps the order: earlier siblings are already popped and later ones still
      // wait on this call's stack. Nested comprehensions do use call-stack depth, unlike the other
      // expressions.
      collect_hook_calls_in_expr(*sc->element, out);
      walk_comprehensions(sc->generators, out);
    } else if (const auto* ge = x.as<Expr::GeneratorExp>()) {
      collect_hook_calls_in_expr(*ge->element, out);
      walk_comprehensions(ge->generators, out);
    }
  }
}

// Statement kinds with no branch here add nothing.
void collect_hook_calls(const Stmt& stmt, std::vector<std::string>& out) {
  if (const auto* es = stmt.as<Stmt::ExprStmt>()) {
    collect_hook_calls_in_expr(es->value, out);
  } else if (const auto* asg = stmt.as<Stmt::Assign>()) {
    // Only the assigned value is walked; a call inside the target, such as an index, is not
    // recorded.
    collect_hook_calls_in_expr(asg->value, out);
  } else if (const auto* aug = stmt.as<Stmt::AugAssign>()) {
    collect_hook_calls_in_expr(aug->value, out);
  } else if (const auto* ret = stmt.as<Stmt::Return>()) {
    if (ret->value) collect_hook_calls_in_expr(*ret->value, out);
  } else if (const auto* ann = stmt.as<Stmt::AnnAssign>()) {
    if (ann->value) collect_hook_calls_in_expr(*ann->value, out);
  } else if (const auto* branch = stmt.as<Stmt::If>()) {
    collect_hook_calls_in_expr(branch->test, out);
    walk_block(branch->body, out);
    // All branches go into one flat list, whichever would run, so moving a hook from the `if` body
    // to an adjacent `elif` body can leave the key unchanged.
    for (const ElifClause& elif : branch->elifs) {
      collect_hook_calls_in_expr(elif.test, out);
      walk_block(elif.body, out);
    }
    if (branch->orelse) walk_block(*branch->orelse, out);
  } else if (const auto* wl = stmt.as<Stmt::While>()) {
    collect_hook_calls_in_expr(wl->test, out);
    walk_block(wl->body, out);
  } else if (const auto* fl = stmt.as<Stmt::For>()) {
    collect_hook_calls_in_expr(fl->iter, out);
    walk_block(fl->body, out);
  } else if (const auto* tr = stmt.as<Stmt::Try>()) {
    walk_block(tr->body, out);
    // Handler bodies are walked, but not the exception expressions they match.
    for (const ExceptHandler& h : tr->handlers) walk_block(h.body, out);
    if (tr->orelse) walk_block(*tr->orelse, out);
    if (tr->finalbody) walk_block(*tr->finalbody, out);
  } else if (const auto* wi = stmt.as<Stmt::With>()) {
    for (const WithItem& item : wi->items) collect_hook_calls_in_expr(item.context, out);
    walk_block(wi->body, out);
  }
}

std::string hook_signature_key(const Block& body) {
  std::vector<std::string> hooks;
  walk_block(body, hooks);
  std::string out;
  for (const std::string& h : hooks) {
    // Testing `out` for emptiness is enough to place separators because empty names are never
    // collected. The names use_a, use_a, use_b become "use_a\nuse_a\nuse_b"; a body without hooks
    // gives an empty key.
    if (!out.empty()) out += '\n';
    out += h;
  }
  return out;
}

}  // namespace norva::js
