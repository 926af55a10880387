// The placement analysis: signature rules, body rules, callee propagation
// and the rebinding-order pass, in their fixed order.

#include "wasm/admission.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "wasm/admission_messages.h"
#include "wasm/admission_rules.h"
#include "wasm/admission_tables.h"

namespace norva {

namespace {

using namespace wasm;

// Lists pass one level deep: the element kind must itself be Int, Float or Bool, so a list of
// lists is refused. Arrays are judged on dimension count alone here; their dtype matters later, in
// judge_body.
bool is_kernel_param_type(const Type& t) {
  switch (t.kind) {
    case TypeKind::Int:
    case TypeKind::Float:
    case TypeKind::Bool:
      return true;
    case TypeKind::List: {
      const TypeKind e = t.element().kind;
      return e == TypeKind::Int || e == TypeKind::Float || e == TypeKind::Bool;
    }
    case TypeKind::Array:
      return t.ndim == 1 || t.ndim == 2;
    default:
      return false;
  }
}

// Signature checks 1-8; the candidate's signature, or the reason.
std::variant<FnSignature, std::string> judge_signature(const Stmt::FuncDef& def,
                                                       std::size_t index) {
  using namespace wasm_msg;
  // The first failing check supplies the reason, so the order of these tests decides what is
  // reported: an async def that also takes star arguments is reported as async.
  if (def.is_async) return std::string(kAsync);
  for (const Param& p : def.params) {
    if (p.star) return std::string(kStarArgs);
    if (p.double_star) return std::string(kKwArgs);
  }
  // Only the bare name `wasm` is skipped. The first decorator of another kind ends the check, with
  // its name in the reason when it has one.
  for (const Expr& d : def.decorators) {
    if (const auto* n = d.as<Expr::Name>()) {
      if (n->id == "wasm") continue;
      return reason_text(kDecorator, n->id);
    }
    return std::string(kNonNameDecorator);
  }
  for (const Param& p : def.params) {
    if (!p.annotation) return reason_text(kParamNoAnnotation, p.name);
    const Type ty = type_from_annotation(*p.annotation);
    if (!is_kernel_param_type(ty)) return reason_text(kParamType, p.name, type_to_string(ty));
  }
  FnSignature sig;
  sig.name = def.name;
  sig.stmt_index = index;
  if (def.return_annotation) {
    Type ret = type_from_annotation(*def.return_annotation);
    // Tested ahead of the general return check so that an array return gets its own message.
    if (ret.is(TypeKind::Array)) return reason_text(kArrayReturn, type_to_string(ret));
    if (!is_wasm_value_type(ret) && !ret.is(TypeKind::None) && !ret.is(TypeKind::Void)) {
      return reason_text(kReturnType, type_to_string(ret));
    }
    sig.ret = std::move(ret);
  } else {
    // Without a return annotation the signature is recorded as Void, which leaves no place for a
    // result; a body that returns a value therefore cannot keep it.
    if (returns_value(def.body)) return std::string(kReturnsValueUnannotated);
    sig.ret = Type::void_();
  }
  sig.params = param_signatures(def.params);
  // A second, narrower filter: a type that is_wasm_value_type accepted but that is not one of
  // these five kinds is refused here.
  switch (sig.ret.kind) {
    case TypeKind::Int:
    case TypeKind::Float:
    case TypeKind::Bool:
    case TypeKind::None:
    case TypeKind::Void:
      return sig;
    default:
      return reason_text(kReturnNotScalar, type_to_string(sig.ret));
  }
}

// Body rules a-g for one candidate; the reason, or nothing when admitted.
Reason judge_body(const FnSignature& sig, const Stmt::FuncDef& def, const ModuleBindings& bindings,
                  const BodyContext& ctx, const NameSet& dividing) {
  using namespace wasm_msg;
  // The name's final binding must be this very def. With `def f` at statements 0 and 3, the
  // binding holds index 3, so the candidate from 0 is refused and the one from 3 goes on. At most
  // one candidate per name can therefore pass.
  auto own = bindings.find(sig.name);
  if (own == bindings.end() || !own->second.kind.is_def() || own->second.index != sig.stmt_index) {
    return std::string(kReboundLater);
  }
  if (auto r = check_statements(def.body, ctx)) return r;
  {
    // A parameter or local with a callee's name would take the call inside the body, so the module
    // binding would no longer say what is called.
    const NameSet locals = collect_local_names(def.params, def.body);
    const NameList callees = body_callee_names(def.body);
    if (auto c = find_locally_shadowed_callee(callees, locals, bindings)) {
      return reason_text(kLocallyShadowed, *c);
    }
  }
  // `two_d` is a subset of `arrays`, and one Int32 or Uint8 array sets `narrow` for the whole
  // function. A 1-D Int32 `a` and a 2-D array `b` give arrays {a, b}, two_d {b} and narrow true.
  NameSet arrays;
  NameSet two_d;
  bool narrow = false;
  for (const ParamSig& p : sig.params) {
    if (!p.ty.is(TypeKind::Array)) continue;
    arrays.insert(p.name);
    if (p.ty.ndim == 2) two_d.insert(p.name);
    if (p.ty.dtype == ArrayDtype::Int32 || p.ty.dtype == ArrayDtype::Uint8) narrow = true;
  }
  if (!arrays.empty()) {
    if (!two_d.empty()) {
      if (auto r = check_row_rules(def.body, two_d)) return r;
    }
    if (auto r = check_int_width_stmts(def.body, arrays, narrow)) return r;
  }
  // Unlike the row and width rules, this runs even when there are no array parameters; `two_d` is
  // then empty.
  if (auto r = check_shape_rules(def.body, two_d)) return r;
  if (auto r = check_division_in_try(def.body, dividing)) return r;
  for (const Stmt& s : def.body) {
    if (auto name = find_def_iteration(s, bindings)) return reason_text(kDefIteration, *name);
  }
  return std::nullopt;
}

// Mutually recursive with find_def_iteration: this walks a block in statement order, that one
// opens the blocks nested in a statement. The first hit ends the search.
std::optional<std::string> def_iteration_in(const Block& block, const ModuleBindings& bindings) {
  for (const Stmt& s : block) {
    if (auto r = find_def_iteration(s, bindings)) return r;
  }
  return std::nullopt;
}

}  // namespace

// A loop's own iterable is tested before its body, so the outermost match wins. Only a direct call
// of a plain name counts: `for x in gen()` yields "gen" if gen's final binding is a def, while
// `for x in wrap(gen())` is looked up as "wrap".
std::optional<std::string> find_def_iteration(const Stmt& stmt, const ModuleBindings& bindings) {
  if (const auto* f = stmt.as<Stmt::For>()) {
    if (const auto* call = f->iter.as<Expr::Call>()) {
      if (const auto* n = call->func->as<Expr::Name>()) {
        auto it = bindings.find(n->id);
        if (it != bindings.end() && it->second.kind.is_def()) return n->id;
      }
    }
    if (auto r = def_iteration_in(f->body, bindings)) return r;
    if (f->orelse) return def_iteration_in(*f->orelse, bindings);
  } else if (const auto* k = stmt.as<Stmt::If>()) {
    if (auto r = def_iteration_in(k->body, bindings)) return r;
    for (const ElifClause& elif : k->elifs) {
      if (auto r = def_iteration_in(elif.body, bindings)) return r;
    }
    if (k->orelse) return def_iteration_in(*k->orelse, bindings);
  } else if (const auto* w = stmt.as<Stmt::While>()) {
    if (auto r = def_iteration_in(w->body, bindings)) return r;
    if (w->orelse) return def_iteration_in(*w->orelse, bindings);
  } else if (const auto* t = stmt.as<Stmt::Try>()) {
    if (auto r = def_iteration_in(t->body, bindings)) return r;
    for (const ExceptHandler& h : t->handlers) {
      if (auto r = def_iteration_in(h.body, bindings)) return r;
    }
    if (t->orelse) {
      if (auto r = def_iteration_in(*t->orelse, bindings)) return r;
    }
    if (t->finalbody) return def_iteration_in(*t->finalbody, bindings);
  } else if (const auto* wi = stmt.as<Stmt::With>()) {
    return def_iteration_in(wi->body, bindings);
  }
  return std::nullopt;
}

namespace wasm {

// Refuses functions that module code may reach before a name they call has its final binding.
// Reachability is judged from mentions, not proven calls. Nothing is removed here; the caller
// erases the refused functions.
std::vector<Rejection> rebinding_order_refusals(const Block& module,
                                                const ModuleBindings& bindings,
                                                const std::map<std::string, FnSignature>& admitted) {
  if (admitted.empty()) return {};
  // The reference map: what each def or class refers to, the last statement
  // of a name winning.
  std::unordered_map<std::string, std::vector<std::string>> references;
  for (const Stmt& s : module) {
    const std::string* name = nullptr;
    if (const auto* def = s.as<Stmt::FuncDef>()) name = &def->name.str();
    if (const auto* cls = s.as<Stmt::ClassDef>()) name = &cls->name.str();
    if (!name) continue;
    NameSet mentioned;
    collect_mentioned_names(s, false, mentioned);
    references[*name] = std::vector<std::string>(mentioned.names.begin(), mentioned.names.end());
  }

  // The reachable set only grows with the prefix, so one closure walk in
  // statement order gives every name the shortest prefix that reaches it:
  // a name first reached while adding statement i is reachable from every
  // prefix longer than i.
  std::unordered_map<std::string, std::size_t> reached_at;  // name -> shortest prefix length
  std::deque<std::string> queue;
  for (std::size_t i = 0; i < module.size(); ++i) {
    NameSet mentioned;
    collect_mentioned_names(module[i], true, mentioned);
    for (const std::string& n : mentioned.names) {
      // emplace keeps the first, smallest prefix and reports whether the name is new. Each name is
      // thus queued at most once, which also ends the walk on mutually recursive functions.
      if (reached_at.emplace(n, i + 1).second) queue.push_back(n);
    }
    while (!queue.empty()) {
      const std::string n = std::move(queue.front());
      queue.pop_front();
      auto it = references.find(n);
      if (it == references.end()) continue;
      for (const std::string& m : it->second) {
        // Names found through a reference get the same prefix as the mention that led to them: if
        // statement 1 is the first to mention f, and f's def mentions a still unreached g, both
        // are recorded as 2.
        if (reached_at.emplace(m, i + 1).second) queue.push_back(m);
      }
    }
  }

  // Each admitted function is refused for the first rebound name, in name
  // order, that it calls directly and that is rebound after the function
  // became reachable.
  std::vector<std::pair<const std::string*, Rejection>> late;  // (rebound name, refusal)
  for (const auto& [fname, sig] : admitted) {
    auto reach = reached_at.find(fname);
    // A function that no statement reaches cannot run too early, so it stays admitted.
    if (reach == reached_at.end()) continue;
    const auto* def = sig.stmt_index < module.size()
                          ? module[sig.stmt_index].as<Stmt::FuncDef>()
                          : nullptr;
    if (!def) continue;
    NameList callees = body_callee_names(def->body);
    // The loop below stops at its first refusal, so sorting makes the reported name independent of
    // the order of calls in the body.
    std::sort(callees.begin(), callees.end());
    for (const std::string& n : callees) {
      auto b = bindings.find(n);
      if (b == bindings.end()) continue;
      const std::size_t s = b->second.index;
      // Prefix s covers statements 0 to s-1. For a callee bound at statement 5, a function reached
      // at 3 is refused, while one reached at 6 is first mentioned by statement 5 itself and
      // passes. A global write uses the module's size, which no reached value exceeds, so every
      // reached caller of such a name is refused.
      const std::size_t prefix = s == kGlobalWriteIndex ? module.size() : s;
      if (reach->second > prefix) continue;
      const std::string place =
          s == kGlobalWriteIndex ? std::string(wasm_msg::kGlobalWritePlace) : std::to_string(s);
      late.push_back({&b->first, {fname, reason_text(wasm_msg::kRebindingOrder, n, n, place)}});
      break;
    }
  }
  // Entries were gathered by function name; the output order is by rebound name first, then by
  // function name.
  std::stable_sort(late.begin(), late.end(), [](const auto& a, const auto& b) {
    if (*a.first != *b.first) return *a.first < *b.first;
    return a.second.first < b.second.first;
  });
  std::vector<Rejection> out;
  out.reserve(late.size());
  for (auto& entry : late) out.push_back(std::move(entry.second));
  return out;
}

}  // namespace wasm

AdmissionResult analyze_wasm_admission(const Block& module) {
  AdmissionResult result;
  result.bindings = collect_module_bindings(module);

  struct Candidate {
    FnSignature sig;
    const Stmt::FuncDef* def;
  };
  std::vector<Candidate> candidates;
  BodyContext ctx;
  // Signatures are judged for the whole module before any body, so that `ctx.candidates` is
  // complete and a body can be checked against functions defined further down.
  for (std::size_t i = 0; i < module.size(); ++i) {
    const auto* def = module[i].as<Stmt::FuncDef>();
    if (!def) continue;
    auto judged = judge_signature(*def, i);
    if (auto* reason = std::get_if<std::string>(&judged)) {
      result.rejections.emplace_back(def->name, std::move(*reason));
      continue;
    }
    ctx.candidates.insert(def->name);
    candidates.push_back({std::move(std::get<FnSignature>(judged)), def});
  }
  // The bindings and the signature rejections gathered so far are still returned.
  if (candidates.empty()) return result;

  for (std::string_view n : BUILTIN_EXCEPTION_NAMES) ctx.exceptions.insert(std::string(n));
  for (auto& [cls, base] : collect_exception_classes(module)) ctx.exceptions.insert(cls);
  const NameSet dividing = dividing_functions(module);

  for (Candidate& c : candidates) {
    if (auto r = judge_body(c.sig, *c.def, result.bindings, ctx, dividing)) {
      result.rejections.emplace_back(c.sig.name, std::move(*r));
    } else {
      // The key is copied out first because the signature, its name included, is moved into the
      // map by the same call.
      std::string name = c.sig.name;
      result.admitted.insert_or_assign(std::move(name), std::move(c.sig));
    }
  }

  propagate_callee_rejections(module, result.bindings, result.admitted, result.rejections);

  // Every refusal is computed against the same admitted map before any entry is erased.
  std::vector<Rejection> late = rebinding_order_refusals(module, result.bindings, result.admitted);
  if (!late.empty()) {
    for (Rejection& r : late) {
      result.admitted.erase(r.first);
      result.rejections.push_back(std::move(r));
    }
    // Erasing functions can leave admitted callers of them, so propagation runs again. The
    // rebinding pass needs no repeat: its verdict on a function depends on the module, the
    // bindings and that function's own signature, not on which others remain admitted.
    propagate_callee_rejections(module, result.bindings, result.admitted, result.rejections);
  }
  return result;
}

}  // namespace norva
