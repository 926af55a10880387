// Classes of very many methods through the built binary. Node's parser
// overflows its stack on one class literal of some hundred thousand
// members, and its module instantiation on far fewer beside as many module
// names: a class of 64,000 methods (CPython runs it) failed to load at all.
// Such a class is written as several class literals joined at run time, and
// the members of the later literals keep their meaning: `super`, accessors
// whose getter and setter fall in different literals, static and class
// methods.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "support/norva_binary.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

class LargeClasses : public testing::TempTreeTest {
 protected:
  void SetUp() override {
    testing::TempTreeTest::SetUp();
    if (!search_path("node")) GTEST_SKIP() << "node is not installed";
  }
  ProcessResult run(std::vector<std::string> args) const { return testing::run_norva(root_, args); }
};

// `count` methods named f0, f1, ... returning their number.
std::string numbered_methods(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out += "    def f" + std::to_string(i) + "(self): return " + std::to_string(i) + "\n";
  }
  return out;
}

TEST_F(LargeClasses, ClassesOfManyMethodsRunAsInCPython) {
  struct Case {
    const char* what;
    std::string source;
    std::string out;  // what python3 prints
    bool compile;     // also `compile`, and `node --check` what it writes
  };
  const Case cases[] = {
      {"a class of 64,000 methods, each called directly or through getattr",
       "class C:\n" + numbered_methods(64000) +
           "\n\nc = C()\nprint(c.f0(), c.f63999(), sum(getattr(c, 'f' + str(i))() for i in range(0, 64000, 6400)))\n",
       "0 63999 288000\n", false},
      // The first literal ends after 8,192 methods: the property's getter is
      // in it, its setter and the methods after it in the next one.
      {"members after the first literal keep super, accessors, static and class methods",
       "class Base:\n    def hello(self):\n        return 'base'\n\n\nclass Big(Base):\n" + numbered_methods(8190) +
           "    @property\n    def value(self):\n        return self._v\n"
           "    def f_last(self):\n        return -1\n"
           "    @value.setter\n    def value(self, v):\n        self._v = v * 2\n"
           "    def __init__(self):\n        self._v = 1\n"
           "    def hello(self):\n        return 'big+' + super().hello()\n"
           "    @staticmethod\n    def twice(x):\n        return 2 * x\n"
           "    @classmethod\n    def make(cls):\n        return cls.__name__\n"
           "\n\nb = Big()\nprint(b.value)\nb.value = 5\n"
           "print(b.value, b.hello(), Big.twice(4), b.twice(5), Big.make(), b.f0(), b.f8189(), b.f_last())\n"
           "print(isinstance(b, Base), hasattr(b, 'f100'), 'f8000' in dir(Big), 'f_last' in dir(b))\n",
       "1\n10 big+base 8 10 Big 0 8189 -1\nTrue True True True\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("big.nv", c.source);
    const ProcessResult ran = run({"run", "big.nv"});
    EXPECT_EQ(ran.exit_code, 0) << ran.err.substr(0, 800);
    EXPECT_EQ(ran.out, c.out);
    if (!c.compile) continue;
    // The module `compile` writes loads too (its run-time is the package).
    const ProcessResult compiled = run({"compile", "big.nv", "-o", "big.mjs", "--force"});
    EXPECT_EQ(compiled.exit_code, 0) << compiled.err.substr(0, 800);
    const auto checked = run_process(*search_path("node"), {"--check", at("big.mjs")}, {.capture = true});
    ASSERT_TRUE(checked.ok());
    EXPECT_EQ(checked.value().exit_code, 0) << checked.value().err.substr(0, 800);
  }
}

}  // namespace
}  // namespace norva
