#pragma once

// TypeScript declarations (`.d.ts`) of a module, from its syntax tree alone:
// every name the module exports (top-level functions, classes and the names
// its top-level statements bind), typed by their source annotations as the
// values a JavaScript caller receives: an int is a number or a bigint, a
// float a number or the run-time's float box, a dict and a set the
// run-time's own classes, whose types the declarations import from the
// run-time package. The text type-checks given that package (and a JSX
// namespace for components): forms TypeScript cannot express are widened to
// `any` rather than written invalid.

#include <memory>
#include <string>
#include <vector>

#include "parser/ast.h"

namespace norva {

// The TypeScript type model of the declarations.
struct TsType {
  // Int: number | bigint; Float: number | PyFloat; Dict: PyDict<K, V> | Record<string, V>;
  // Set: PySet<T>.
  enum Kind { Int, Float, String, Boolean, Null, Any, Void, Array, Tuple, Dict, Union, Optional, Set, Named, Function };
  Kind kind = Any;
  std::vector<TsType> items;  // Array/Optional/Set: [inner]; Dict: [key, value]; Tuple/Union: members;
                              // Function: parameters then the return type last
  std::string name;           // Named

  static TsType of(Kind k) { return TsType{k, {}, {}}; }
  static TsType wrap(Kind k, TsType inner) { return TsType{k, {std::move(inner)}, {}}; }
};

// The type an annotation expression stands for.
TsType annotation_ts_type(const Expr& annotation);
std::string render_ts_type(const TsType& type);

// The declaration text of a module (no marker line, no trailing blank line).
std::string generate_dts(const std::vector<Stmt>& statements);

}  // namespace norva
