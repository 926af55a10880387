/*
 * Checks which scopes the resolver makes for a source and what it notes about each name in them.
 * describe parses the source, passes the body to resolve_module and renders each scope as one line
 * of text; the table compares the complete list, so the order of scopes and their parent numbers
 * count as well. Reading "f0: p=AP" gives a function scope inside scope 0, the module, with an
 * assigned parameter p that is not read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/check_util.h"
#include "check/resolve.h"

namespace norva {
namespace {

// One text per scope: "<kind><parent>: name=flags name=flags", names
// sorted; flags from G(lobal) N(onlocal) A(ssigned) P(arameter)
// I(mported) U(sed); kind m(odule) f(unction) c(lass).
std::vector<std::string> describe(const std::string& source) {
  const Module m = testing::parse_ok(source);
  const Resolution r = resolve_module(m.body);
  std::vector<std::string> out;
  for (const Scope& s : r.scopes) {
    // Comprehensions and lambdas print as f too, as the table rows show, so an f line need not
    // come from a def.
    std::string line = s.kind == ScopeKind::Module ? "m" : s.kind == ScopeKind::Function ? "f" : "c";
    // The parent is a position in r.scopes, and the module scope has none and prints "-". A
    // function nested in the first function therefore shows as f1.
    line += s.parent ? std::to_string(*s.parent) : "-";
    line += ":";
    std::vector<std::string> names;
    for (const auto& [name, info] : s.names) {
      std::string flags;
      // The letters are appended in a fixed order, G N A P I U, and expected rows must keep to it:
      // a parameter that is read is APU.
      if (info.is_global) flags += 'G';
      if (info.is_nonlocal) flags += 'N';
      if (info.assigned) flags += 'A';
      if (info.parameter) flags += 'P';
      if (info.imported) flags += 'I';
      if (info.used) flags += 'U';
      names.push_back(name + "=" + flags);
    }
    // Makes the text independent of the order in which s.names is walked. The comparison is by
    // bytes, so capitals come before small letters, as in "B=AU C=A d=AU".
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) line += " " + n;
    out.push_back(line);
  }
  return out;
}

// Reads are recorded as the walk goes, on a binding that exists by then. In def f(): return x
// followed by x = 1, the x of the module stays A without U.
TEST(Resolver, ScopesAndFlags) {
  const struct {
    const char* what;
    const char* source;
    // The expected scopes in the resolver's order, module first. With x = 1 and then x += 1 inside
    // f, the read marks the module's x as used and the assignment makes a new x in f, giving x=AU
    // and x=A. A global name is noted in the function that declares it, as GA, and no entry
    // appears in the module.
    std::vector<std::string> scopes;
  } table[] = {
      {"empty", "", {"m-:"}},
      {"module name read in a function", "x = 1\ndef f():\n    return x\n", {"m-: f=A x=AU", "f0:"}},
      {"read before the binding records nothing", "def f():\n    return x\nx = 1\n", {"m-: f=A x=A", "f0:"}},
      {"default read after the parameter", "def f(a, b=a):\n    pass\n", {"m-: f=A", "f0: a=APU b=AP"}},
      {"default reads outward", "x = 1\ndef f(a=x):\n    pass\n", {"m-: f=A x=AU", "f0: a=AP"}},
      {"unread parameter", "def f(p):\n    pass\n", {"m-: f=A", "f0: p=AP"}},
      {"dotted import stays whole", "import os.path\nos\n", {"m-: os.path=AI"}},
      {"import alias", "import numpy as np\nnp.zeros\n", {"m-: np=AIU"}},
      {"star import", "from m import *\n", {"m-: *=AI"}},
      {"from import alias", "from m import a as b, c\nc\n", {"m-: b=AI c=AIU"}},
      {"global declaration", "def f():\n    global g\n    g = 1\n", {"m-: f=A", "f0: g=GA"}},
      {"nonlocal declaration",
       "def f():\n    v = 1\n    def g():\n        nonlocal v\n        v = 2\n",
       {"m-: f=A", "f0: g=A v=A", "f1: v=NA"}},
      {"comprehension target in its own scope",
       "def f(i):\n    return [i for i in r]\n",
       {"m-: f=A", "f0: i=AP", "f1: i=AU"}},
      {"class scope entries are visible to methods",
       "class C:\n    k = 1\n    def m(self):\n        return k\n",
       {"m-: C=A", "c0: k=AU m=A", "f1: self=AP"}},
      {"augmented assignment reads and assigns", "x = 1\ndef f():\n    x += 1\n", {"m-: f=A x=AU", "f0: x=A"}},
      {"class bases and decorators are read",
       "B = 1\nd = 2\n@d\nclass C(B):\n    pass\n",
       {"m-: B=AU C=A d=AU", "c0:"}},
      {"for, with and except bind",
       "for i in r:\n    pass\nwith o as w:\n    pass\ntry:\n    pass\nexcept E as e:\n    e\n",
       {"m-: e=AU i=A w=A"}},
      {"targets: attribute and subscript read, starred binds",
       "a = b = 0\na.x = 1\nb[i] = 2\n*s, t = u\n",
       {"m-: a=AU b=AU s=A t=A"}},
      {"annotated assignment binds, annotation not read",
       "T = int\nx: T = 1\n",
       {"m-: T=A x=A"}},
      {"lambda parameters",
       "f = lambda a, b=c: a\n",
       {"m-: f=A", "f0: a=APU b=AP"}},
      {"lambda default reads outward", "c = 1\nf = lambda a=c: a\n", {"m-: c=AU f=A", "f0: a=APU"}},
      {"walrus binds in the comprehension's scope",
       "[y := i for i in r]\n",
       {"m-:", "f0: i=AU y=A"}},
      {"match patterns bind",
       "match v:\n    case [a, *rest]:\n        pass\n    case {\"k\": b} | C(c) as d:\n        pass\n",
       {"m-: a=A b=A c=A d=A rest=A"}},
      {"del, raise, assert and f-strings read",
       "a = b = c = d = 1\ndel a\nraise b from c\nassert d, f\"{d}\"\n",
       {"m-: a=AU b=AU c=AU d=AU"}},
      {"dict comprehension: key and value in its scope",
       "{k: v for k, v in items}\n",
       {"m-:", "f0: k=AU v=AU"}},
  };
  // All rows run even if one fails, and what names the failing one.
  for (const auto& row : table) EXPECT_EQ(describe(row.source), row.scopes) << row.what;
}

}  // namespace
}  // namespace norva
