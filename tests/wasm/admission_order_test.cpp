// The order of the rejections, the worked examples of module-level
// rebinding, and the incremental passes against their literal forms.

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "parser/parser.h"
#include "wasm/admission.h"
#include "wasm/admission_messages.h"
#include "support/parse.h"
#include "wasm/admission_rules.h"

namespace norva {
namespace {

using wasm::NameList;
using wasm::NameSet;

using testing::parse_ok;

// Pins down which functions the WASM admission analysis refuses, in what order and with which
// reason, and then checks its faster passes against slow, direct ones. The first tests feed small
// hand-written modules to the analysis or to its name and binding collectors and compare exact
// results. The last test generates random modules, builds a set of admitted functions from their
// bindings, and runs the library's rebinding and propagation passes next to literal_rebinding and
// literal_propagation on equal input. Positions throughout are indices of top-level statements,
// counted from 0.
std::vector<std::string> names_of(const std::vector<Rejection>& rejections) {
  std::vector<std::string> out;
  for (const auto& r : rejections) out.push_back(r.first);
  return out;
}

// The place is the index of the rebinding statement as text, or "<global write>" when the name is
// written from another scope.
std::string rebinding_text(const std::string& n, const std::string& place) {
  return wasm::reason_text(wasm_msg::kRebindingOrder, n, n, place);
}

TEST(AdmissionOrder, RebindingExample) {
  const Module m = parse_ok(
      "def g(x: int) -> int:\n    return x\n"
      "def f(x: int) -> int:\n    return g(x)\n"
      "print(f(2))\n"
      "def g(x: int) -> int:\n    return x + 1\n"
      "def h(x: int) -> int:\n    return f(x)\n");
  // Statement 2 calls f before statement 3 rebinds g, and f calls g, so f is refused with place 3.
  // Nothing is wrong with h itself; it falls only because it calls the refused f.
  const AdmissionResult r = analyze_wasm_admission(m.body);
  ASSERT_EQ(r.rejections.size(), 3u);
  EXPECT_EQ(r.rejections[0], Rejection("g", wasm_msg::kReboundLater));
  EXPECT_EQ(r.rejections[1], Rejection("f", rebinding_text("g", "3")));
  EXPECT_EQ(r.rejections[2],
            Rejection("h", "calls `f`, which is not WASM-eligible (function stays JS)"));
  ASSERT_EQ(r.admitted.size(), 1u);
  // The name g is both refused and admitted: the refusal belongs to the definition at 0, the
  // admission to the final one at 3.
  EXPECT_EQ(r.admitted.at("g").stmt_index, 3u);
}

TEST(AdmissionOrder, AsyncThenPlainDefinitionDescribesBoth) {
  const Module m = parse_ok(
      "async def f(n: int) -> int:\n    return n\n"
      "def f(n: int) -> int:\n    return n\n");
  const AdmissionResult r = analyze_wasm_admission(m.body);
  // Refusals belong to single definitions, so the async one is reported although a later
  // definition of the same name is admitted.
  EXPECT_EQ(r.rejections, (std::vector<Rejection>{{"f", wasm_msg::kAsync}}));
  ASSERT_EQ(r.admitted.count("f"), 1u);
  EXPECT_EQ(r.admitted.at("f").stmt_index, 1u);
}

TEST(AdmissionOrder, FiveStagesInOrder) {
  const Module m = parse_ok(
      "async def a1(n: int) -> int:\n    return n\n"            // 0: signature
      "def b1(n: int) -> int:\n    return print(n)\n"           // 1: body
      "def c1(n: int) -> int:\n    return b1(n)\n"              // 2: first propagation
      "def g(x: int) -> int:\n    return x\n"                   // 3: body (rebound later)
      "def f(x: int) -> int:\n    return g(x)\n"                // 4: rebinding order
      "print(f(2))\n"                                           // 5
      "def g(x: int) -> int:\n    return x + 1\n"               // 6
      "def h(x: int) -> int:\n    return f(x)\n");              // 7: second propagation
  const AdmissionResult r = analyze_wasm_admission(m.body);
  // The order follows the stages, not the source: g at statement 3 comes before c1 at statement 2,
  // because body checks finish before the first propagation. Likewise h has to wait for the
  // refusal of f.
  EXPECT_EQ(names_of(r.rejections),
            (std::vector<std::string>{"a1", "b1", "g", "c1", "f", "h"}));
  EXPECT_EQ(r.rejections[4].second, rebinding_text("g", "6"));
  // What remains is the second g, from statement 6.
  EXPECT_EQ(r.admitted.size(), 1u);
}

TEST(AdmissionOrder, PropagationFindsOneFunctionPerPass) {
  const Module m = parse_ok(
      "def a(n: int) -> int:\n    return b(n)\n"
      "def b(n: int) -> int:\n    return c(n)\n"
      "def c(n: int) -> int:\n    return nowhere(n)\n"
      "def nowhere(s: str) -> int:\n    return 0\n");
  const AdmissionResult r = analyze_wasm_admission(m.body);
  // The refusal travels backwards along the calls. While c is still admitted, b looks fine, and a
  // likewise while b is; each pass therefore removes just one function, giving c, b, a after
  // nowhere.
  EXPECT_EQ(names_of(r.rejections), (std::vector<std::string>{"nowhere", "c", "b", "a"}));
  EXPECT_TRUE(r.admitted.empty());
}

TEST(AdmissionOrder, MethodCallsAddNoCalleeAndNestedCallsKeepVisitOrder) {
  const Module m = parse_ok("x = f(g(1)).append(h(2))\nassert k(1), m(2)\nraise r(3)\n");
  NameList callees;
  for (const Stmt& s : m.body) wasm::collect_callee_names(s, callees);
  // An outer call is listed before the calls in its arguments. The method name append is left out,
  // and so are m in the assert message and r in the raise statement.
  EXPECT_EQ(callees, (NameList{"f", "g", "h", "k"}));
}

TEST(AdmissionOrder, SubscriptNestingLimit) {
  // Builds a function returning a with the given number of subscripts, so depth 2 gives "return
  // a[i][i]".
  auto module = [](int depth) {
    std::string s = "def f(a: List[int], i: int) -> int:\n    return a";
    for (int k = 0; k < depth; ++k) s += "[i]";
    return s + "\n";
  };
  // Tests both sides of the limit: 64 subscripts still pass and 65 are refused, with both numbers
  // in the message.
  EXPECT_EQ(analyze_wasm_admission(parse_ok(module(64)).body).admitted.count("f"), 1u);
  const AdmissionResult r = analyze_wasm_admission(parse_ok(module(65)).body);
  ASSERT_EQ(r.rejections.size(), 1u);
  EXPECT_EQ(r.rejections[0].second, wasm::reason_text(wasm_msg::kNesting, 65, 64));
}

TEST(AdmissionOrder, BindingKinds) {
  const Module m = parse_ok(
      "def f(n: int) -> int:\n    return n\n"         // 0
      "f = 1\n"                                        // 1
      "if (w := 2):\n    def d(): pass\n"             // 2
      "from math import sqrt as root, pi\n"            // 3
      "from cmath import sqrt\n"                       // 4
      "import os.path, a.b as p\n"                     // 5
      "for t in x:\n    pass\n"                        // 6
      "with c as v:\n    pass\n"                       // 7
      "try:\n    pass\nexcept E as e:\n    pass\n"    // 8
      "match s:\n    case [q, *rest] | {1: q} as whole:\n        pass\n"  // 9
      "del t\n"                                        // 10
      "class K:\n    global counter\n    counter = 1\n"  // 11
      "ann: int\n"                                     // 12
      "def bump():\n    global counter2\n    counter2 += 1\n"  // 13
      "def reads():\n    global counter3\n    return counter3\n");  // 14
  const ModuleBindings b = wasm::collect_module_bindings(m.body);
  auto labelled = [](std::size_t i, const char* t) { return Binding{i, BindingKind::labelled(t)}; };
  // The last binding of a name wins: f is the assignment at 1, not the def at 0, and t is the del
  // at 10, not the loop at 6. Nested bindings such as w and d take the index of their enclosing
  // top-level statement. Only sqrt from math is kept as an alias with its original name; pi and
  // the cmath sqrt are plain imports. A write through a global declaration gets kGlobalWriteIndex
  // instead of a position.
  const ModuleBindings expected = {
      {"f", labelled(1, "assignment")},
      {"w", labelled(2, "assignment")},
      {"d", Binding{2, BindingKind::def()}},
      {"root", Binding{3, BindingKind::math_alias("sqrt")}},
      {"pi", labelled(3, "import")},
      {"sqrt", labelled(4, "import")},
      {"os", labelled(5, "import")},
      {"p", labelled(5, "import")},
      {"t", labelled(10, "del")},
      {"v", labelled(7, "with-target")},
      {"e", labelled(8, "except-target")},
      {"q", labelled(9, "match-capture")},
      {"rest", labelled(9, "match-capture")},
      {"whole", labelled(9, "match-capture")},
      {"K", labelled(11, "class")},
      {"counter", labelled(kGlobalWriteIndex, "global write")},
      {"bump", Binding{13, BindingKind::def()}},
      {"counter2", labelled(kGlobalWriteIndex, "global write")},
      {"reads", Binding{14, BindingKind::def()}},
  };
  // Comparing the whole map also proves absences: ann is only annotated and counter3 only read, so
  // neither may appear.
  EXPECT_EQ(b, expected);
}

// ---- The literal passes, as first written, for comparison ----------------

std::vector<Rejection> literal_rebinding(const Block& module, const ModuleBindings& bindings,
                                         const std::map<std::string, FnSignature>& admitted) {
  std::map<std::string, std::set<std::string>> references;
  for (const Stmt& s : module) {
    std::string name;
    if (const auto* d = s.as<Stmt::FuncDef>()) name = d->name;
    else if (const auto* c = s.as<Stmt::ClassDef>()) name = c->name;
    else continue;
    NameSet mentioned;
    wasm::collect_mentioned_names(s, false, mentioned);
    // Assigning instead of merging means that the last definition of a name replaces what earlier
    // ones mentioned.
    references[name] = std::set<std::string>(mentioned.names.begin(), mentioned.names.end());
  }
  std::vector<Rejection> late;
  std::set<std::string> refused;
  for (const auto& [n, binding] : bindings) {
    const std::size_t s = binding.index;
    // Only statements before the rebinding can run too early, so for a name bound at 3 the scan
    // covers 0 to 2. A global write has no fixed moment, so there the whole module counts.
    const std::size_t end = s == kGlobalWriteIndex ? module.size() : std::min(s, module.size());
    std::set<std::string> reachable;
    for (std::size_t i = 0; i < end; ++i) {
      NameSet mentioned;
      wasm::collect_mentioned_names(module[i], true, mentioned);
      reachable.insert(mentioned.names.begin(), mentioned.names.end());
    }
    // Follows references until a full round adds nothing: if a statement mentions f and f mentions
    // g, then g becomes reachable too.
    for (bool grew = true; grew;) {
      grew = false;
      // Loops over a copy because the body inserts into reachable; names added now are followed in
      // the next round.
      for (const std::string& r : std::set<std::string>(reachable)) {
        auto it = references.find(r);
        if (it == references.end()) continue;
        // The insert must stand to the left of the ||, or it would be skipped as soon as grew is
        // true and names would be lost.
        for (const std::string& x : it->second) grew = reachable.insert(x).second || grew;
      }
    }
    for (const auto& [fname, sig] : admitted) {
      // A function is refused once at most, with the first rebinding that catches it as the
      // reason.
      if (!reachable.count(fname) || refused.count(fname)) continue;
      // Each stmt_index must point at a function definition of this same module, since the result
      // of as is dereferenced unchecked.
      const NameList callees =
          wasm::body_callee_names(module[sig.stmt_index].as<Stmt::FuncDef>()->body);
      // Reachability is transitive, but this check is direct: a function that reaches the rebound
      // name only through another function is not refused here.
      if (std::find(callees.begin(), callees.end(), n) == callees.end()) continue;
      refused.insert(fname);
      late.emplace_back(fname, rebinding_text(n, s == kGlobalWriteIndex
                                                     ? std::string("<global write>")
                                                     : std::to_string(s)));
    }
  }
  return late;
}

void literal_propagation(const Block& module, const ModuleBindings& bindings,
                         std::map<std::string, FnSignature>& admitted,
                         std::vector<Rejection>& rejections) {
  for (;;) {
    // A fresh snapshot for each pass, so that the previous removal is visible to the remaining
    // callers.
    NameSet current;
    for (const auto& [name, sig] : admitted) current.insert(name);
    bool removed = false;
    for (const auto& [name, sig] : admitted) {
      const NameList callees =
          wasm::body_callee_names(module[sig.stmt_index].as<Stmt::FuncDef>()->body);
      if (auto r = wasm::find_ineligible_callee(callees, bindings, current)) {
        // The entry is recorded before the erase because name refers to the key stored inside the
        // erased element. The erase also invalidates the loop's iterator, hence the break and a
        // new pass from the start.
        rejections.emplace_back(name, "calls " + *r + " (function stays JS)");
        admitted.erase(name);
        removed = true;
        break;
      }
    }
    // Each further pass has removed one entry from a finite map, so the loop ends.
    if (!removed) return;
  }
}

// A module of functions calling each other, module-level calls between the
// definitions, rebinding defs and assignments, and classes.
std::string generated_module(std::mt19937& rng, int functions) {
  // Needs n above zero. Taking the remainder directly, without a library distribution, keeps the
  // results the same across standard libraries.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::string s;
  for (int i = 0; i < functions; ++i) {
    // Drawn from a small pool, so names repeat and rebind each other, while some are called
    // without ever being defined.
    const std::string name = "f" + std::to_string(pick(functions));
    switch (pick(8)) {
      case 0:
        s += "print(" + name + "(1))\n";
        break;
      case 1:
        s += "f" + std::to_string(pick(functions)) + " = 3\n";
        break;
      case 2:
        s += "class C" + std::to_string(i) + ":\n    x = " + name + "(2)\n";
        break;
      // The g and C names carry the loop index and stay unique; only the f names can be bound more
      // than once.
      case 3:
        s += "def g" + std::to_string(i) + "():\n    global " + name + "\n    " + name + " = 1\n";
        break;
      // Values 4 to 7 land here, so about half of the statements are definitions, each with zero
      // to two calls.
      default: {
        s += "def " + name + "(n: int) -> int:\n";
        const int calls = pick(3);
        s += "    r = n\n";
        for (int c = 0; c < calls; ++c) {
          s += "    r = r + f" + std::to_string(pick(functions)) + "(n)\n";
        }
        if (pick(10) == 0) s += "    print(n)\n";
        s += "    return r\n";
      }
    }
  }
  return s;
}

TEST(AdmissionOrder, IncrementalPassesEqualTheLiteralOnesOnGeneratedModules) {
  // The fixed seed makes each run test the same modules, so a failure can be repeated.
  std::mt19937 rng(12345);
  int compared_refusals = 0;
  for (int round = 0; round < 150; ++round) {
    // Sizes run from 4 to 33 top-level statements, each used in five of the 150 rounds.
    const Module m = parse_ok(generated_module(rng, 4 + round % 30));
    const ModuleBindings bindings = wasm::collect_module_bindings(m.body);
    // Every def that is the final binding of its name, as if admitted.
    std::map<std::string, FnSignature> admitted;
    for (std::size_t i = 0; i < m.body.size(); ++i) {
      const auto* d = m.body[i].as<Stmt::FuncDef>();
      auto b = bindings.find(d ? d->name : "");
      // The index check drops definitions that something later rebinds. Statements that are not
      // definitions look up an empty name and are ruled out by the test of d.
      if (d && b != bindings.end() && b->second.kind.is_def() && b->second.index == i) {
        // The literal passes read only the map key and stmt_index, so an empty parameter list is
        // enough.
        admitted[d->name] = FnSignature{d->name, {}, Type::int_(), i};
      }
    }
    EXPECT_EQ(wasm::rebinding_order_refusals(m.body, bindings, admitted),
              literal_rebinding(m.body, bindings, admitted));
    // Each pass gets its own copy because propagation erases from the map it is given. Both start
    // from the full admitted set, without the rebinding refusals taken out.
    auto fast = admitted;
    auto slow = admitted;
    std::vector<Rejection> fast_rejections, slow_rejections;
    wasm::propagate_callee_rejections(m.body, bindings, fast, fast_rejections);
    literal_propagation(m.body, bindings, slow, slow_rejections);
    EXPECT_EQ(fast_rejections, slow_rejections);
    EXPECT_EQ(fast, slow);
    compared_refusals += static_cast<int>(slow_rejections.size());
    // Pure: a second run gives an equal result.
    EXPECT_EQ(analyze_wasm_admission(m.body), analyze_wasm_admission(m.body));
  }
  // Guards against an empty comparison: if no generated module led to a refusal, the equalities
  // above would prove little.
  EXPECT_GT(compared_refusals, 0);
}

}  // namespace
}  // namespace norva
