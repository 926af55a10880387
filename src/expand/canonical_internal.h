#pragma once
// Shared by the statement and expression halves of the canonical printer:
// expressions are appended to a text rather than returned, so printing a
// long chain (`a + a + ...`, `x.a.a...`) copies each piece once.

#include <string>

#include "expand/canonical.h"

namespace norva::canon {

// Appends the canonical text of `expr`.
void put_expr(CanonicalPrinter& printer, const Expr& expr, std::string& out);
// Appends the items of a list joined by ", ".
template <class List, class Put>
void put_joined(const List& items, std::string& out, const Put& put) {
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ", ";
    first = false;
    put(item);
  }
}

}  // namespace norva::canon
