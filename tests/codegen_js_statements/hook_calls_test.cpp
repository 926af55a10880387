// The Fast Refresh key of a component body: the hooks its render body
// calls, in walk order, joined by line feeds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen_js/lowering.h"
#include "parser/parser.h"

namespace norva {
namespace {

// The key of the body of the first (only) def of `source`.
std::string key_of(const std::string& source) {
  ParseResult parsed = parse(source);
  EXPECT_TRUE(parsed.ok()) << source;
  if (!parsed.ok()) return "<parse error>";
  const auto* def = parsed.value().body.at(0).as<Stmt::FuncDef>();
  EXPECT_NE(def, nullptr);
  return def == nullptr ? "" : js::hook_signature_key(def->body);
}

TEST(HookSignatureKey, WalksTheRenderBodyOnly) {
  struct Case {
    const char* source;
    const char* key;
  };
  const std::vector<Case> cases = {
      // Nested defs are not the render body; an `if` block is.
      {"def C():\n    a = use_state(0)\n    if a:\n        useEffect(f)\n    def g():\n        use_memo(h)\n", "use_state\nuseEffect"},
      // An attribute callee lists its own name; a plain call lists nothing.
      {"def C():\n    x.use_ref()\n    user()\n    use()\n    useless()\n    React.useContext(ctx)\n", "use_ref\nuseContext"},
      // A hook before the hooks of its callee and arguments; duplicates kept.
      {"def C():\n    use_a(use_b(), k=use_c())\n    use_a()\n", "use_a\nuse_b\nuse_c\nuse_a"},
      {"def C():\n    use_x().use_y(use_z())\n", "use_y\nuse_x\nuse_z"},
      // Loop else blocks, match statements, dict comprehensions and `:=` are
      // not entered; loop bodies, try parts and with items are.
      {"def C(xs):\n    for x in use_items():\n        use_row()\n    else:\n        use_else()\n"
       "    while use_w():\n        pass\n    else:\n        use_welse()\n"
       "    try:\n        use_t()\n    except E:\n        use_e()\n    else:\n        use_o()\n    finally:\n        use_f()\n"
       "    with use_ctx() as c:\n        use_in()\n"
       "    match x:\n        case 1:\n            use_m()\n"
       "    d = {k: use_dc() for k in xs}\n    (y := use_walrus())\n",
       "use_items\nuse_row\nuse_w\nuse_t\nuse_e\nuse_o\nuse_f\nuse_ctx\nuse_in"},
      // Expressions that are entered: displays, comprehensions, lambdas,
      // f-strings, await, subscripts, conditionals, comparisons.
      {"async def C(xs):\n    v = [use_a(), (use_b(),), {use_c()}, {use_d(): use_e()}]\n"
       "    w = [use_f(x) for x in use_g() if use_h()]\n    z = lambda: use_i()\n"
       "    s = f\"{use_j()}\"\n    t = await use_k()\n    u = use_l()[use_m()]\n"
       "    q = use_n() if use_o() else use_p()\n    r = use_q() < use_r()\n    return -use_s() + use_t()\n",
       "use_a\nuse_b\nuse_c\nuse_d\nuse_e\nuse_f\nuse_g\nuse_h\nuse_i\nuse_j\nuse_k\nuse_l\nuse_m\nuse_n\nuse_o\n"
       "use_p\nuse_q\nuse_r\nuse_s\nuse_t"},
      // Other statements contribute nothing.
      {"def C():\n    raise use_a()\n    assert use_b()\n    del x[use_c()]\n    class K:\n        y = use_d()\n", ""},
      {"def C():\n    x: int = use_a()\n    y: int\n    x += use_b()\n", "use_a\nuse_b"},
  };
  for (const Case& c : cases) EXPECT_EQ(key_of(c.source), c.key) << c.source;
}

}  // namespace
}  // namespace norva
