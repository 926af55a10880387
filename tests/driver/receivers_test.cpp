// A method's instance parameter under any name is renamed to `self` before
// the checker and the lowerings read the tree, exactly where that keeps the
// program's meaning, and refused with a located error where it would not.
// What the renamed program does is checked against CPython by the
// conformance program method_receiver_names.nv; these cases pin down which
// names change.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "expand/canonical.h"
#include "parser/receivers.h"
#include "support/parse.h"

namespace norva {
namespace {

std::string printed(const Block& body) {
  CanonicalPrinter printer;
  for (const Stmt& s : body) print_stmt(printer, s);
  return printer.out;
}

TEST(MethodReceivers, RenamedWhereverTheParameterIsMeant) {
  const struct {
    std::string_view source;
    std::string_view expected;
  } table[] = {
      // Every use in the body, nested functions, lambdas, comprehensions,
      // `nonlocal`, `except ... as` and pattern captures follow; attribute
      // names, keyword names, defaults (evaluated in the class) and the
      // method's other parameters do not.
      {"class A:\n"
       "    def m(s, n=s):\n"
       "        s.s = n\n"
       "        f(s=s)\n"
       "        def inner(k):\n"
       "            nonlocal s\n"
       "            return [s for _ in k]\n"
       "        return lambda: s.n\n",
       "class A:\n"
       "    def m(self, n=s):\n"
       "        self.s = n\n"
       "        f(s=self)\n"
       "        def inner(k):\n"
       "            nonlocal self\n"
       "            return [self for _ in k]\n"
       "        return lambda : self.n\n"},
      // A nested function's own parameter of that name is renamed with its
      // uses: the same binding structure under another name.
      {"class A:\n"
       "    def m(this):\n"
       "        def g(this):\n"
       "            return this\n"
       "        try:\n"
       "            pass\n"
       "        except E as this:\n"
       "            pass\n"
       "        match 1:\n"
       "            case [this, *rest]:\n"
       "                pass\n",
       "class A:\n"
       "    def m(self):\n"
       "        def g(self):\n"
       "            return self\n"
       "        try:\n"
       "            pass\n"
       "        except E as self:\n"
       "            pass\n"
       "        match 1:\n"
       "            case [self, *rest]:\n"
       "                pass\n"},
      // Static methods, `__new__`, class methods and the implicit class
      // methods keep their first parameter; functions outside classes too.
      {"class A:\n"
       "    @staticmethod\n"
       "    def s(x):\n"
       "        return x\n"
       "    def __new__(klass):\n"
       "        return klass\n"
       "    @classmethod\n"
       "    def c(klass):\n"
       "        return klass\n"
       "    def __init_subclass__(klass):\n"
       "        pass\n"
       "    def star(*args):\n"
       "        return args\n"
       "def f(this):\n"
       "    return this\n",
       "class A:\n"
       "    @staticmethod\n"
       "    def s(x):\n"
       "        return x\n"
       "    def __new__(klass):\n"
       "        return klass\n"
       "    @classmethod\n"
       "    def c(klass):\n"
       "        return klass\n"
       "    def __init_subclass__(klass):\n"
       "        pass\n"
       "    def star(*args):\n"
       "        return args\n"
       "def f(this):\n"
       "    return this\n"},
      // Classes nested in functions and in classes are visited too.
      {"def make():\n"
       "    class B:\n"
       "        class C:\n"
       "            def m(me):\n"
       "                return me\n"
       "    return B\n",
       "def make():\n"
       "    class B:\n"
       "        class C:\n"
       "            def m(self):\n"
       "                return self\n"
       "    return B\n"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.source);
    Module module = testing::parse_ok(row.source);
    EXPECT_TRUE(name_method_receivers(module.body).empty());
    EXPECT_EQ(printed(module.body), row.expected);
  }
}

TEST(MethodReceivers, RefusedWhereARenameWouldChangeTheProgram) {
  const struct {
    std::string_view source;
    std::string_view message;
    std::string_view at;  // the text the error's span covers
  } table[] = {
      {"class A:\n    def m(this, other):\n        self = other\n",
       "method `m` takes its instance as `this` and also uses the name `self` for something else", "this"},
      {"class A:\n    def m(this, self):\n        pass\n",
       "method `m` takes its instance as `this` and also uses the name `self` for something else", "this"},
      {"class A:\n    def m(s):\n        def s():\n            pass\n",
       "method `m` takes its instance as `s` and also uses that name as a function or class name, in `global`, "
       "in an import or as an attribute of a class defined inside it",
       "s"},
      {"class A:\n    def m(s):\n        def g():\n            global s\n", "", "s"},
      {"class A:\n    def m(s):\n        import s\n", "", "s"},
      {"class A:\n    def m(s):\n        class B:\n            s = 1\n", "", "s"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.source);
    Module module = testing::parse_ok(row.source);
    const std::string before = printed(module.body);
    const std::vector<ParseError> errors = name_method_receivers(module.body);
    ASSERT_EQ(errors.size(), 1U);
    if (!row.message.empty()) {
      EXPECT_EQ(errors[0].message, row.message);
    }
    EXPECT_EQ(row.source.substr(errors[0].span.start, errors[0].span.end - errors[0].span.start), row.at);
    EXPECT_EQ(errors[0].notes.size(), 1U);
    // The refused method is left as written.
    EXPECT_EQ(printed(module.body), before);
  }
}

}  // namespace
}  // namespace norva
