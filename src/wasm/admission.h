#pragma once
// The placement analysis: which top-level functions of a module run as
// WebAssembly, and why every other one stays JavaScript.
//
// `analyze_wasm_admission` is a pure function of the statement list: it
// prints nothing, never fails, and two runs on the same statements give
// equal results (the admission certificate re-runs it and relies on that).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/types.h"
#include "parser/ast.h"

namespace norva {

// One parameter of an admitted function (or candidate).
struct ParamSig {
  std::string name;
  Type ty;  // the annotation's type; Any when unannotated

  friend bool operator==(const ParamSig&, const ParamSig&) = default;
};

// The checker-level signature of one admitted function (or candidate).
struct FnSignature {
  std::string name;
  std::vector<ParamSig> params;  // declaration order
  Type ret;                      // Void when the def has no return annotation
  std::size_t stmt_index = 0;    // index of the def among the top-level statements

  friend bool operator==(const FnSignature&, const FnSignature&) = default;
};

// What bound a module-level name last.
struct BindingKind {
  enum class Tag : std::uint8_t { Def, Labelled, MathAlias };
  Tag tag = Tag::Def;
  // Labelled: one of the nine label texts ("assignment", "for-target",
  // "class", "import", "del", "with-target", "except-target",
  // "match-capture", "global write"). MathAlias: the imported math
  // function's own name (not the alias). Def: empty.
  std::string text;

  static BindingKind def() { return {}; }
  static BindingKind labelled(std::string label) { return {Tag::Labelled, std::move(label)}; }
  static BindingKind math_alias(std::string imported) {
    return {Tag::MathAlias, std::move(imported)};
  }
  bool is_def() const { return tag == Tag::Def; }

  friend bool operator==(const BindingKind&, const BindingKind&) = default;
};

// Index of a global write: a name that some function or class body declares
// `global` and binds; it counts as bound after every top-level statement.
inline constexpr std::size_t kGlobalWriteIndex = std::numeric_limits<std::size_t>::max();

struct Binding {
  std::size_t index = 0;  // top-level statement index, or kGlobalWriteIndex
  BindingKind kind;

  friend bool operator==(const Binding&, const Binding&) = default;
};

// Every name bound at module scope, with its final binding. Ordered by the
// names' bytes, so walks over it are in name order.
using ModuleBindings = std::map<std::string, Binding>;

using Rejection = std::pair<std::string, std::string>;  // (function name, reason)

struct AdmissionResult {
  std::vector<Rejection> rejections;              // in finding order
  ModuleBindings bindings;                        // the module's final bindings
  std::map<std::string, FnSignature> admitted;    // by name, byte order

  friend bool operator==(const AdmissionResult&, const AdmissionResult&) = default;
};

[[nodiscard]] AdmissionResult analyze_wasm_admission(const Block& module);

// The first `for` loop (depth first) whose iterable is a call of a name
// bound at module scope by a def; that name, or nothing.
[[nodiscard]] std::optional<std::string> find_def_iteration(const Stmt& stmt,
                                                            const ModuleBindings& bindings);

}  // namespace norva
