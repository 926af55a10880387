#pragma once
// The state of one type-checker run, shared by the statement walk
// (checker.cpp), expression inference and call checks (infer.cpp) and the
// from-import binding (stub_binding.cpp).

#include <cstdint>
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
  MaybeType infer_expr(const Expr& expr) const;
  void check_expr(const Expr& expr);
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
  void check_call(const Expr::Call& call, Span span);
  void check_add(const Expr::Binary& add, Span span);
  MaybeType infer_uncached(const Expr& expr) const;
  MaybeType infer_call(const Expr::Call& call) const;

  std::vector<TypeCheckError> errors_;
  std::vector<std::unordered_map<std::string, Type>> scopes_;
  std::vector<std::string> stub_paths_;
  std::unordered_map<std::string, CallSignature> signatures_;

  // Inference results of operator nodes, valid while the scopes are unchanged:
  // the `+` rule infers both operands at every Add node, which would be
  // quadratic on a long flat sum without it. Any change of the scopes
  // starts a new generation, so no stale result is ever read.
  struct Memo {
    std::uint64_t generation;
    MaybeType type;
  };
  mutable std::unordered_map<const Expr*, Memo> memo_;
  const Memo* fresh_memo(const Expr& expr) const;  // null when absent or stale
  std::uint64_t generation_ = 0;
};

// Parameter list of a signature: self/cls left out; *args sets variadic;
// **kwargs stays as a required parameter.
std::pair<std::vector<CallParam>, bool> signature_params(const std::vector<Param>& params);

}  // namespace norva::typeck
