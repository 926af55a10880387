// An optional link below the end of a chain (`a?.b.m()`, `a?.b.c`,
// `a?.b[k]`) stops the whole chain where its receiver is None, as
// JavaScript's `?.` does: nothing further is read, indexed or called, and
// the chain's value is None. Run under Node, so the test sees what the
// program does, not the text it was lowered to.

#include <gtest/gtest.h>

#include "base/process.h"
#include "support/norva_binary.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

class OptionalChains : public testing::TempTreeTest {
 protected:
  void SetUp() override {
    testing::TempTreeTest::SetUp();
    if (!search_path("node")) GTEST_SKIP() << "node is needed";
  }
};

TEST_F(OptionalChains, ALinkBelowStopsTheWholeChain) {
  put("chains.nv",
      "calls = []\n"
      "def seen(label):\n"
      "    calls.append(label)\n"
      "    return label\n"
      "class Leaf:\n"
      "    def __init__(self):\n"
      "        self.c = {'k': 'leaf item'}\n"
      "    def m(self, value):\n"
      "        return 'leaf ' + value\n"
      "class Node:\n"
      "    def __init__(self, b):\n"
      "        self.b = b\n"
      "def find(present):\n"
      "    seen('find')\n"
      "    return Node(Leaf()) if present else None\n"
      "for present in [True, False]:\n"
      "    print(find(present)?.b.m(seen('arg')))\n"
      "    print(find(present)?.b.c['k'])\n"
      "    print(find(present)?.b.c.get('k'))\n"
      "    print(callable(find(present)?.b.m))\n"
      "print(calls)\n"
      "n = Node(None)\n"
      "print(n.b?.m('x'), n?.b?.c['k'])\n"
      "try:\n"
      "    print(n?.b.m('x'))\n"
      "except AttributeError as exc:\n"
      "    print('AttributeError:', exc)\n");
  const ProcessResult r = testing::run_norva(root_, {"run", "chains.nv"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // A missing receiver: the arguments are not evaluated and nothing is
  // called; a None further up (`n?.b.m`) is no optional link and raises.
  EXPECT_EQ(r.out,
            "leaf arg\n"
            "leaf item\n"
            "leaf item\n"
            "True\n"
            "None\nNone\nNone\nFalse\n"
            "['find', 'arg', 'find', 'find', 'find', 'find', 'find', 'find', 'find']\n"
            "None None\n"
            "AttributeError: 'NoneType' object has no attribute 'm'\n");
}

}  // namespace
}  // namespace norva
