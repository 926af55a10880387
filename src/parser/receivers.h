#pragma once
// An instance method's receiver is its first parameter, whatever it is
// called: `def __init__(s, n): s.n = n` and `def area(this)` are methods
// like any other. The lowering and the checker know a receiver by the name
// `self`, so before they run, a method whose receiver has another name has
// that parameter renamed to `self` in its whole body (nested functions,
// lambdas and comprehensions included, which see the same variable).
//
// The rename is an exact alpha-renaming only when nothing else in the
// method is called `self` and the receiver's name never becomes a name the
// program can observe (a nested function or class named like it, a
// class-level binding of a class nested in the method, a `global`
// declaration, an import binding it). A method that does any of that is
// refused with a located error asking for the receiver to be named
// `self`, rather than compiled with another meaning.
//
// Static methods (and `__new__`, static without the decorator) take no
// receiver; class methods (and `__init_subclass__`, `__class_getitem__`)
// take their class under any name already, so neither is touched.

#include <vector>

#include "parser/ast.h"
#include "parser/parser.h"

namespace norva {

// Renames the receivers of the methods of every class in `module`, nested
// classes included. Returns one error per method that cannot be renamed
// exactly (the tree is left as it was for those methods).
[[nodiscard]] std::vector<ParseError> name_method_receivers(Block& module);

}  // namespace norva
