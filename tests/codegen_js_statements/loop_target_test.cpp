// `for` targets that the source grammar reaches only through hand-built
// trees: an attribute is assigned without a declaration keyword, an item or
// slice is stored through the run-time with a fresh temporary per loop.

#include <gtest/gtest.h>

#include <string>

#include "codegen_js/emitter.h"
#include "codegen_js/lowering.h"

namespace norva {
namespace {

Expr name(std::string id) { return Expr(Expr::Name{std::move(id)}, Span{}); }
Expr integer(int v) { return Expr(Expr::IntLiteral{v}, Span{}); }

std::string lower_for(Expr target) {
  Block body;
  body.push_back(Stmt{Stmt::Pass{}, Span{}});
  Block module;
  module.push_back(Stmt{Stmt::For{std::move(target), name("values"), std::move(body), std::nullopt, false}, Span{}});
  Emitter e;
  js::emit_module(e, module);
  // A loop of the module body runs in a function of its own.
  const std::string head = "(() => {\n";
  const std::string tail = "})();\n";
  std::string out = e.output;
  EXPECT_EQ(out.substr(0, head.size()), head);
  EXPECT_GE(out.size(), head.size() + tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  std::string inner = out.substr(head.size(), out.size() - head.size() - tail.size());
  // The loop itself, one level less indented.
  std::string dedented;
  std::size_t at = 0;
  while (at < inner.size()) {
    std::size_t end = inner.find('\n', at);
    if (end == std::string::npos) end = inner.size() - 1;
    std::string line = inner.substr(at, end - at + 1);
    EXPECT_EQ(line.substr(0, 4), "    ");
    dedented += line.substr(line.size() > 4 ? 4 : line.size());
    at = end + 1;
  }
  return dedented;
}

TEST(LoopTargets, AttributeAndItemTargetsAreAssignedNotDeclared) {
  struct Case {
    const char* label;
    Expr target;
    const char* expected;
  };
  Case cases[] = {
      {"attribute", Expr(Expr::Attribute{box(name("obj")), "x", false}, Span{}),
       "const __fa0 = values, __fi0 = __pyLoopIter(__fa0, 1);\n"
       "let __fs0 = 0;\n"
       "try { for (let __fk0 = 0, __fv0; __fi0 === null ? __fk0 < __fa0.length : (__fs0 = 1, !(__fv0 = "
       "__fi0.next()).done && !(__fs0 = 0)); ) {\n"
       "    obj.x = __fi0 === null ? __fa0[__fk0++] : __fv0.value;\n"
       "} } catch (__fe0) { __fs0 ||= 2; throw __fe0; } finally { __pyLoopClose(__fi0, __fs0); }\n"},
      {"item", Expr(Expr::Subscript{box(name("table")), box(integer(0)), false}, Span{}),
       "for (const __for_item0 of pyForIter(values, 1)) {\n    pySetItem(table, 0, __for_item0);\n}\n"},
      {"slice",
       Expr(Expr::Subscript{box(name("table")), box(Expr(Expr::Slice{box(integer(1)), nullptr, nullptr}, Span{})),
                            false},
            Span{}),
       "for (const __for_item0 of pyForIter(values, 1)) {\n    pySetSlice(table, 1, null, null, __for_item0);\n}\n"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(lower_for(std::move(c.target)), c.expected);
  }
}

}  // namespace
}  // namespace norva
