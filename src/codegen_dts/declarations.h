#pragma once

// TypeScript declarations (`.d.ts`) of a module, from its syntax tree alone:
// top-level functions, classes and annotated names, typed by their source
// annotations. The text always type-checks on its own (given a JSX
// namespace for components): forms TypeScript cannot express are widened
// to `any` rather than written invalid.

#include <memory>
#include <string>
#include <vector>

#include "parser/ast.h"

namespace norva {

// The TypeScript type model of the declarations.
struct TsType {
  enum Kind { Number, String, Boolean, Null, Any, Void, Array, Tuple, Record, Union, Optional, Set, Named, Function };
  Kind kind = Any;
  std::vector<TsType> items;  // Array/Optional/Set: [inner]; Record: [key, value]; Tuple/Union: members;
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
