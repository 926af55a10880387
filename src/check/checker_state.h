#pragma once
// The state of one type-checker run, shared by the statement walk
// (checker.cpp), expression inference and call checks (infer.cpp) and the
// from-import binding (stub_binding.cpp).

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/checker.h"
#include "check/types.h"

namespace norva::typeck {

struct CallParam {
  std::string name;
  Type ty;  // Any without an annotation
  bool has_default = false;
  bool keyword_only = false;  // after `*` or `*args`: never filled by position
  bool double_star = false;   // `**kwargs`: takes any keywords, needs none
};

// A top-level `def` of the module, without its self/cls parameters.
struct CallSignature {
  std::vector<CallParam> params;
  Type ret;  // Any without a return annotation
  bool variadic = false;  // a kept *args parameter
};

// An inferred type, or nothing for an untyped expression (which is not Any).
using MaybeType = std::optional<Type>;

class Checker {
 public:
  explicit Checker(std::vector<std::string> stub_paths);

  std::vector<TypeCheckError> run(const Block& statements);

  // Statements (checker.cpp).
  void check_stmt(const Stmt& stmt);
  void bind_target(const Expr& target, MaybeType value, Span span);
  void define_var(const std::string& name, Type type);
  const Type* lookup_var(std::string_view name) const;
  std::vector<std::pair<std::string, Type>> test_narrowings(const Expr& test) const;
  void check_returns(const Stmt& stmt, const Type& declared);

  // Expressions (infer.cpp). infer_expr reads the state and never reports.
  // check_expr reports the findings inside `expr`; asked for the type too,
  // it gives what infer_expr would, from the same walk.
  MaybeType infer_expr(const Expr& expr) const;
  MaybeType check_expr(const Expr& expr, bool want_type = false);
  Type common_element_type(const std::vector<Expr>& elements) const;
  Type instantiate_call(std::span<const Type> params, const Type& ret,
                        const std::vector<Expr>& args) const;

  // From-imports (stub_binding.cpp).
  void bind_import_from(const Stmt::ImportFrom& import);

 private:
  void add_finding(std::string message, Span span, std::optional<std::string> note);
  void push_scope();
  void pop_scope();
  void check_block(const Block& block);
  void check_func_def(const Stmt::FuncDef& def);
  void check_if(const Stmt::If& stmt);
  void collect_named_types(const Block& statements);
  void check_call(const Expr::Call& call, Span span);
  void check_add(const MaybeType& left, const MaybeType& right, Span span);
  MaybeType infer_node(const Expr& expr) const;  // any kind; Binary through infer_expr
  MaybeType infer_call(const Expr::Call& call) const;

  std::vector<TypeCheckError> errors_;
  std::vector<std::unordered_map<std::string, Type>> scopes_;
  std::vector<std::string> stub_paths_;
  std::unordered_map<std::string, CallSignature> signatures_;
  NamedTypes named_;  // the module's classes, protocols and type aliases
};

// Parameter list of a module-level function's signature, `self` and `cls`
// included; *args sets variadic; keyword-only and **kwargs are marked.
std::pair<std::vector<CallParam>, bool> signature_params(const std::vector<Param>& params);

}  // namespace norva::typeck
