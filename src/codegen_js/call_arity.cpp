// Calls of module functions checked against their parameter lists while
// lowering. A call that gives too many or too few positional values to a
// function the module defines once cannot succeed: it becomes a call that
// evaluates the arguments (Python evaluates them before binding) and then
// raises the TypeError Python raises. Correct calls are written unchanged,
// so they cost nothing at run time.

#include <functional>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/text_pieces.h"

namespace norva::js {

namespace {

// The texts Python uses; the run-time's binding helpers write the same.
constexpr std::string_view kTakesExactly = "{}() takes {} positional argument{} but {} {} given";
constexpr std::string_view kTakesRange = "{}() takes from {} to {} positional arguments but {} {} given";
constexpr std::string_view kTakesNoArguments = "{}() takes no arguments";
constexpr std::string_view kMissing = "{}() missing {} required {} argument{}: {}";

std::string name_list(const std::vector<std::string_view>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += names.size() == 2 ? " and " : (i + 1 == names.size() ? ", and " : ", ");
    out += fmt::format("'{}'", names[i]);
  }
  return out;
}

std::string_view plural(std::size_t n) { return n == 1 ? "" : "s"; }

// `receiver`: the first parameter is self, given by the call itself and
// counted in the message as Python counts it.
std::optional<std::string> arity_message(std::string_view fname, const std::vector<Param>& params,
                                         std::size_t given, bool receiver) {
  const auto section = keyword_section(params);
  const std::size_t end = section ? section->index : params.size();
  const std::size_t first = receiver ? 1 : 0;
  std::vector<const Param*> positional;
  for (std::size_t i = first; i < end; ++i) {
    if (!params[i].double_star) positional.push_back(&params[i]);
  }
  std::size_t required = 0;
  while (required < positional.size() && !positional[required]->default_) ++required;
  const bool takes_rest = section && !section->bare;
  if (given > positional.size() && !takes_rest) {
    const std::size_t total = given + first;
    const std::string_view verb = total == 1 ? "was" : "were";
    if (required == positional.size()) {
      return fmt::format(fmt::runtime(kTakesExactly), fname, positional.size() + first,
                         plural(positional.size() + first), total, verb);
    }
    return fmt::format(fmt::runtime(kTakesRange), fname, required + first, positional.size() + first, total, verb);
  }
  std::vector<std::string_view> missing;
  for (std::size_t i = given; i < required; ++i) missing.push_back(strip_rename_marker(positional[i]->name));
  if (!missing.empty()) {
    return fmt::format(fmt::runtime(kMissing), fname, missing.size(), "positional", plural(missing.size()),
                       name_list(missing));
  }
  if (section) {
    for (std::size_t i = section->bare ? section->index : section->index + 1; i < params.size(); ++i) {
      if (!params[i].double_star && !params[i].default_) missing.push_back(strip_rename_marker(params[i].name));
    }
  }
  if (!missing.empty()) {
    return fmt::format(fmt::runtime(kMissing), fname, missing.size(), "keyword-only", plural(missing.size()),
                       name_list(missing));
  }
  return std::nullopt;
}

// The arguments of a keyword call in parameter order, where the parameter
// list is plain (named parameters only: no `/`, `*`, `*args`, keyword-only
// parameter or `**kwargs`) and the call binds every keyword to a parameter
// no positional value took, each once, and gives every parameter without a
// default a value. A null entry is a parameter left to its default. Nothing
// where any of that fails: the run-time's binding then raises Python's
// TypeError.
std::optional<std::vector<const Expr*>> bind_plain_keywords(const std::vector<Param>& params, bool receiver,
                                                           const std::vector<Expr>& args,
                                                           const std::vector<Keyword>& keywords) {
  const std::size_t first = receiver ? 1 : 0;
  if (params.size() < first) return std::nullopt;
  for (std::size_t i = first; i < params.size(); ++i) {
    const Param& p = params[i];
    if (p.star || p.double_star || p.keyword_only || p.positional_only) return std::nullopt;
  }
  const std::size_t count = params.size() - first;
  if (args.size() > count) return std::nullopt;
  std::vector<const Expr*> bound(count, nullptr);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].is<Expr::Starred>()) return std::nullopt;
    bound[i] = &args[i];
  }
  for (const Keyword& kw : keywords) {
    if (!kw.name) return std::nullopt;
    std::size_t at = count;
    for (std::size_t i = 0; i < count; ++i) {
      if (strip_rename_marker(params[first + i].name) == std::string_view(*kw.name)) at = i;
    }
    if (at == count || bound[at] != nullptr) return std::nullopt;
    bound[at] = &kw.value;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (bound[i] == nullptr && !params[first + i].default_) return std::nullopt;
  }
  return bound;
}

// Evaluating the keyword values in parameter order instead of as written
// changes nothing: they already come in that order, or every value out of
// its place is a literal or a plain local read, which has no effect.
bool keyword_order_kept(const Emitter& e, const std::vector<Expr>& args, const std::vector<const Expr*>& bound) {
  // Keyword values lie in one vector, in the order written.
  const std::less<const Expr*> before;
  const Expr* previous = nullptr;
  bool in_order = true;
  for (std::size_t i = args.size(); i < bound.size(); ++i) {
    if (bound[i] == nullptr) continue;
    if (previous != nullptr && before(bound[i], previous)) in_order = false;
    previous = bound[i];
  }
  if (in_order) return true;
  for (std::size_t i = args.size(); i < bound.size(); ++i) {
    const Expr* x = bound[i];
    if (x == nullptr) continue;
    const bool literal = x->is<Expr::IntLiteral>() || x->is<Expr::FloatLiteral>() || x->is<Expr::StringLiteral>() ||
                         x->is<Expr::BoolLiteral>() || x->is<Expr::NoneLiteral>();
    if (!literal && !is_plain_name_read(e, *x)) return false;
  }
  return true;
}

// The number of values a starred argument gives where the program writes
// them out (`*[a, b]`, `*(a, b)`), else nothing.
std::optional<std::size_t> written_star_count(const Expr& starred) {
  const Expr& value = *starred.as<Expr::Starred>()->value;
  const std::vector<Expr>* elements = nullptr;
  if (const auto* list = value.as<Expr::List>()) elements = &list->elements;
  if (const auto* tuple = value.as<Expr::Tuple>()) elements = &tuple->elements;
  if (elements == nullptr) return std::nullopt;
  for (const Expr& element : *elements) {
    if (element.is<Expr::Starred>()) return std::nullopt;
  }
  return elements->size();
}

}  // namespace

// The name reaches the module's own binding: no enclosing function or
// comprehension binds it, and no class body under way has it as an
// attribute.
bool reaches_module_binding(const Emitter& e, const NameKey& name) {
  for (std::size_t i = 1; i < e.scopes.size(); ++i) {
    if (e.scopes[i].function_locals.contains(name) || e.scopes[i].declared_names.contains(name)) return false;
  }
  return !e.class_body_context;
}

bool emit_static_keyword_call(Emitter& e, std::string_view callee, const std::vector<Expr>& args,
                              const std::vector<Keyword>& keywords) {
  if (keywords.empty() || !reaches_module_binding(e, callee)) return false;
  const std::vector<Param>* params = nullptr;
  bool is_class = false;
  if (const auto init = e.module_class_inits.find(callee); init != e.module_class_inits.end()) {
    if (init->second == nullptr || e.module_classes_with_new.contains(callee)) return false;
    params = init->second;
    is_class = true;
  } else if (const auto fn = e.module_signatures.find(callee);
             fn != e.module_signatures.end() && !has_uppercase_initial(callee)) {
    params = fn->second;
  }
  if (params == nullptr) return false;
  const auto bound = bind_plain_keywords(*params, is_class, args, keywords);
  if (!bound || !keyword_order_kept(e, args, *bound)) return false;
  std::size_t written = bound->size();
  while (written > 0 && (*bound)[written - 1] == nullptr) --written;
  write_pieces(e, is_class ? "new " : "", escape_js_reserved(callee), '(');
  for (std::size_t i = 0; i < written; ++i) {
    if (i > 0) e.write_flat(", ");
    if ((*bound)[i] == nullptr) {
      e.write_flat("undefined");
    } else {
      emit_expr_guarded(e, *(*bound)[i]);
    }
  }
  e.write_flat(")");
  return true;
}

std::optional<const std::vector<Param>*> class_init_signature(const Stmt::ClassDef& cls) {
  if (!cls.decorators.empty()) return std::nullopt;
  const Stmt::FuncDef* init = nullptr;
  for (const Stmt& stmt : cls.body) {
    const auto* def = stmt.as<Stmt::FuncDef>();
    if (def == nullptr) {
      // An `__init__` or `__new__` bound any other way cannot be read here.
      NameSet bound;
      collect_declared_names_in_stmt(stmt, bound, true);
      if (bound.contains("__init__") || bound.contains("__new__")) return std::nullopt;
      continue;
    }
    if (def->name == "__new__") return std::nullopt;
    if (def->name != "__init__") continue;
    if (init != nullptr || !def->decorators.empty() || def->params.empty() || def->params[0].star ||
        def->params[0].keyword_only) {
      return std::nullopt;
    }
    init = def;
  }
  if (init != nullptr) return &init->params;
  if (cls.bases.empty()) return nullptr;
  return std::nullopt;
}

bool emit_static_arity_error(Emitter& e, std::string_view callee, const std::vector<Expr>& args,
                             const std::vector<Keyword>& keywords) {
  if (!keywords.empty()) return false;
  for (const Expr& arg : args) {
    if (arg.is<Expr::Starred>()) return false;
  }
  if (!reaches_module_binding(e, callee)) return false;
  std::optional<std::string> message;
  if (const auto init = e.module_class_inits.find(callee); init != e.module_class_inits.end()) {
    if (init->second == nullptr) {
      if (!args.empty()) message = fmt::format(fmt::runtime(kTakesNoArguments), callee);
    } else {
      message = arity_message(fmt::format("{}.__init__", callee), *init->second, args.size(), true);
    }
  } else if (const auto fn = e.module_signatures.find(callee);
             fn != e.module_signatures.end() && !has_uppercase_initial(callee)) {
    message = arity_message(callee, *fn->second, args.size(), false);
  }
  if (!message) return false;
  need_runtime(e, "__pyCallError");
  e.write_flat("__pyCallError(");
  e.write_flat(js_string_literal(*message));
  for (const Expr& arg : args) {
    e.write_flat(", ");
    emit_expr_guarded(e, arg);
  }
  e.write_flat(")");
  return true;
}

bool emit_star_counted_call(Emitter& e, std::string_view callee, const std::vector<Expr>& args,
                            const std::vector<Keyword>& keywords) {
  if (!keywords.empty() || has_uppercase_initial(callee) || !reaches_module_binding(e, callee)) return false;
  const auto fn = e.module_signatures.find(callee);
  if (fn == e.module_signatures.end()) return false;
  const std::vector<Param>& params = *fn->second;
  // `*args`, keyword-only parameters and `**kwargs` count for themselves.
  if (keyword_section(params)) return false;
  for (const Param& p : params) {
    if (p.double_star) return false;
  }
  std::size_t known = 0;
  bool counted = true;
  for (const Expr& arg : args) {
    if (!arg.is<Expr::Starred>()) {
      ++known;
    } else if (const auto count = written_star_count(arg)) {
      known += *count;
    } else {
      counted = false;
    }
  }
  // Every value written out: the plain call's own checks suffice.
  if (counted) return false;
  const std::string js = escape_js_reserved(callee);
  need_runtime(e, "__pyStarCount");
  write_pieces(e, js, "(...__pyStarCount(", js, ", ", std::to_string(params.size()), ", ");
  if (args.size() == 1) {
    emit_starred_value(e, args[0]);
  } else {
    e.write_flat("[");
    emit_argument_list(e, args);
    e.write_flat("]");
  }
  e.write_flat("))");
  return true;
}

}  // namespace norva::js
