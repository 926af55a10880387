// Fresh temporaries are numbered per function body: a function's lowering
// depends on the code around it, never on the bodies of the functions
// before it, so that a lowering change in one function leaves the text of
// every other function as it was.

#include <gtest/gtest.h>

#include <string>

#include "support/js_golden.h"

namespace norva {
namespace {

std::string lower(const std::string& source) {
  return testing::lower_for_golden(source, [](const testing::LoweredModule& lowered) {
    EXPECT_TRUE(lowered.parsed) << lowered.output;
    EXPECT_TRUE(lowered.errors.empty());
    return lowered.output;
  });
}

// The definition of the module function `name`, up to the line that
// records its parameters.
std::string definition(const std::string& js, const std::string& name) {
  const std::size_t at = js.find("function " + name + "(");
  const std::size_t last = js.find("\n" + name + ".__pyparams__", at);
  EXPECT_NE(last, std::string::npos) << js;
  if (at == std::string::npos || last == std::string::npos) return {};
  return js.substr(at, js.find('\n', last + 1) - at);
}

TEST(TemporaryNumbering, AFunctionIsLoweredTheSameWhateverTheFunctionsBeforeItHold) {
  const std::string later =
      "def later(rows, scale=2):\n"
      "    total = 0\n"
      "    for i, (a, b) in enumerate(rows):\n"
      "        total += a * b * scale + i\n"
      "    def inner(values, scale=3):\n"
      "        return [v * scale for v in values if 0 < v < 9]\n"
      "    try:\n"
      "        first, *rest = inner([r[0] for r in rows])\n"
      "    finally:\n"
      "        total += 1\n"
      "    return total, first, rest\n";
  const char* const earlier[] = {
      "",
      "def earlier():\n"
      "    return 1\n",
      "def earlier(items):\n"
      "    for x, y in items:\n"
      "        for k in range(x):\n"
      "            try:\n"
      "                y += k // x\n"
      "            except ZeroDivisionError:\n"
      "                pass\n"
      "    a, b, *c = items\n"
      "    return 0 < a < b < 5, [(p, q) for p, q in zip(a, b)]\n",
      "class Earlier:\n"
      "    def method(self, xs):\n"
      "        def nested(ys):\n"
      "            for y in reversed(ys):\n"
      "                yield y\n"
      "        return sorted(nested(xs), key=lambda v: [w for w in xs if w < v])\n",
  };
  const std::string expected = definition(lower(later), "later");
  for (const char* before : earlier) {
    SCOPED_TRACE(before);
    EXPECT_EQ(definition(lower(std::string(before) + later), "later"), expected);
  }
}

}  // namespace
}  // namespace norva
