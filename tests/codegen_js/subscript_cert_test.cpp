// The subscript-routing certificate: its text, the routing rules, the bound
// re-derivation, the emitted-text check and the call counts.

#include "codegen_js/subscript_cert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen_js/entry_points.h"
#include "parser/parser.h"

namespace norva {
namespace {

// Sets just the route and the source span. The rest keeps its defaults, which the text form prints
// as false flags, -1 for both evidence numbers and the type "unknown".
CertSite site(Route route, std::uint64_t start, std::uint64_t end) {
  CertSite s;
  s.route = route;
  s.src_start = start;
  s.src_end = end;
  return s;
}

// Derives the flag and the route from the evidence, so the record agrees with itself: length 3
// with index 2 gives native-inbounds, length 3 with index 3 gives pyGetItem. Tests that need a
// contradictory record overwrite fields afterwards.
CertSite list_literal_site(std::uint64_t len, __int128 index) {
  CertSite s = site(Route::PyGetItem, 4, 13);
  s.input.recv_ty = RecvTy::List;
  s.input.inbounds_evidence = InboundsEvidence{len, index};
  // Index equal to the length is already outside, and a negative index fails the first half. A
  // 128-bit integer holds every 64-bit length, so the comparison cannot wrap.
  s.input.provably_inbounds = index >= 0 && index < static_cast<__int128>(len);
  s.route = s.input.provably_inbounds ? Route::NativeInbounds : Route::PyGetItem;
  return s;
}

TEST(SubscriptCert, Text) {
  EXPECT_EQ(write_subscript_cert({}), "{\n  \"pass\": \"subscript-routing\",\n  \"sites\": [\n  ]\n}\n");
  CertSite slice = site(Route::PySlice, 0, 6);
  slice.input.is_slice = true;
  EXPECT_EQ(write_subscript_cert({list_literal_site(3, 2), list_literal_site(3, 3), slice}),
            "{\n  \"pass\": \"subscript-routing\",\n  \"sites\": [\n"
            "    {\"start\": 4, \"end\": 13, \"slice\": false, \"lhs\": false, \"optional\": false, \"inbounds\": true, "
            "\"ev_len\": 3, \"ev_idx\": 2, \"ty\": \"list\", \"route\": \"native-inbounds\"},\n"
            "    {\"start\": 4, \"end\": 13, \"slice\": false, \"lhs\": false, \"optional\": false, \"inbounds\": false, "
            "\"ev_len\": 3, \"ev_idx\": 3, \"ty\": \"list\", \"route\": \"pyGetItem\"},\n"
            "    {\"start\": 0, \"end\": 6, \"slice\": true, \"lhs\": false, \"optional\": false, \"inbounds\": false, "
            "\"ev_len\": -1, \"ev_idx\": -1, \"ty\": \"unknown\", \"route\": \"pySlice\"}\n"
            "  ]\n}\n");
}

TEST(SubscriptCert, RouteRules) {
  struct Case {
    bool slice, inbounds, lhs, optional;
    Route route;
  };
  // The rows fix the precedence. With all flags set the slice wins; a proven bound beats being an
  // assignment target; a target or an optional access without a bound is a plain native index;
  // pyGetItem is what remains.
  const Case cases[] = {
      {true, true, true, true, Route::PySlice},          {false, true, true, false, Route::NativeInbounds},
      {false, false, true, false, Route::Native},        {false, false, false, true, Route::Native},
      {false, false, false, false, Route::PyGetItem},
  };
  for (const Case& c : cases) {
    SiteInput in;
    in.is_slice = c.slice;
    in.provably_inbounds = c.inbounds;
    in.is_lhs = c.lhs;
    in.is_optional = c.optional;
    EXPECT_EQ(route_for_site(in), c.route);
  }
}

TEST(SubscriptCert, Violations) {
  // Prologue of 10 bytes after a 14-byte directive; the body's site text
  // starts at body offset 14.
  const std::string code = std::string("\"use client\";\n") + "import {};\n" + "pyGetItem(xs, 1);\nys[0];\n";
  // Recorded offsets count the directive but not the prologue, so the validator adds 11 to find
  // the text: 14..30 becomes 25..41 in the code, which is exactly "pyGetItem(xs, 1)".
  CertSite good = site(Route::PyGetItem, 0, 5);
  good.js_start = 14;
  good.js_end = 30;
  EXPECT_TRUE(validate_subscript_cert({good}, 11, 14, code).empty());

  // Claims native for an lhs, but the text is a pyGetItem call: exactly one
  // message, about the emitted text.
  CertSite lhs = good;
  // Flag and route are changed together so that the routing rules still agree, which leaves the
  // emitted text as the one thing that contradicts the record.
  lhs.input.is_lhs = true;
  lhs.route = Route::Native;
  EXPECT_EQ(validate_subscript_cert({lhs}, 11, 14, code),
            std::vector<std::string>{
                "site @0..5 — route native but emitted JS at [25..41] is \"pyGetItem(xs, 1)\""});

  // A wrong route and an unjustified bound.
  CertSite lying = list_literal_site(3, 3);
  // The evidence stays at length 3, index 3. The false flag makes the rules ask for
  // native-inbounds while the record says pyGetItem, and the empty code has no call to match that
  // promise, hence three messages.
  lying.input.provably_inbounds = true;
  lying.route = Route::PyGetItem;
  const auto v = validate_subscript_cert({lying}, 0, 0, "");
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0],
            "site @4..13 — recorded route `pyGetItem` but the rules give `native-inbounds` for SiteInput { is_slice: "
            "false, is_lhs: false, is_optional: false, provably_inbounds: true, inbounds_evidence: "
            "Some(InboundsEvidence { list_len: 3, index: 3 }), recv_ty: List }");
  EXPECT_EQ(v[1],
            "site @4..13 — provably_inbounds=true is not justified by its evidence Some(InboundsEvidence { list_len: "
            "3, index: 3 }) (the bound 0 <= index < list_len re-derives to false)");
  EXPECT_EQ(v[2], "JS has 0 pyGetItem call sites but the certificate promises 1");

  // Missing evidence with a claimed bound.
  CertSite bare = site(Route::NativeInbounds, 1, 2);
  // Route and flag agree here, so only the evidence check speaks: a claimed bound with no evidence
  // counts as unproven instead of being skipped.
  bare.input.provably_inbounds = true;
  EXPECT_EQ(validate_subscript_cert({bare}, 0, 0, "x[0]"),
            std::vector<std::string>{"site @1..2 — provably_inbounds=true is not justified by its evidence None (the "
                                     "bound 0 <= index < list_len re-derives to false)"});

  // Offsets that do not fall in the code are not examined.
  CertSite outside = good;
  // Shifted by the prologue, this end lies far past the code, so no text can be cut out for
  // comparison. The call count still holds, since the code has its one pyGetItem call.
  outside.js_end = 500;
  EXPECT_TRUE(validate_subscript_cert({outside}, 11, 14, code).empty());
  CertSite before_directive = good;
  // Offset 3 is below the directive length of 14, so it points into the directive and not into the
  // body.
  before_directive.js_start = 3;
  EXPECT_TRUE(validate_subscript_cert({before_directive}, 11, 14, code).empty());

  // A slice promised but not in the code.
  CertSite slice = site(Route::PySlice, 0, 1);
  slice.input.is_slice = true;
  EXPECT_EQ(validate_subscript_cert({slice}, 0, 0, "function pySlice(a) {}\n"),
            std::vector<std::string>{"JS has 0 pySlice call sites but the certificate promises 1"});
}

TEST(SubscriptCert, CallCounts) {
  EXPECT_EQ(count_call_sites("function pyGetItem(a, b) {}\npyGetItem(x, 1); pyGetItem(y, 2);", "pyGetItem"), 2);
  // Only a name directly followed by an opening parenthesis counts, so the first mention is passed
  // over. A declaration has the parenthesis too and is excluded by the word before it.
  EXPECT_EQ(count_call_sites("pyGetItem pyGetItem(", "pyGetItem"), 1);
  EXPECT_EQ(count_call_sites("function pySlice(", "pySlice"), 0);
  EXPECT_EQ(count_call_sites("", "pySlice"), 0);
}


// The sites the real lowering records hold up against the rules and the
// code it produced; a tampered record does not.
TEST(SubscriptCert, LoweredModuleValidatesAndTamperingIsCaught) {
  // The bound is proven from a literal list alone: xs[0] goes through pyGetItem although xs was
  // assigned three items, while [1, 2, 3][2] becomes native and [1, 2, 3][3] does not.
  ParseResult parsed = parse("xs = [1, 2, 3]\nprint(xs[0], [1, 2, 3][2], [1, 2, 3][3], xs[1:])\n");
  ASSERT_TRUE(parsed.ok());
  const GenerateReport r = generate_with_report(parsed.value().body, EmitOptions{});
  std::vector<Route> routes;
  for (const CertSite& s : r.cert_sites) routes.push_back(s.route);
  EXPECT_EQ(routes,
            (std::vector<Route>{Route::PyGetItem, Route::NativeInbounds, Route::PyGetItem, Route::PySlice}));
  EXPECT_TRUE(validate_subscript_cert(r.cert_sites, r.prologue_len, r.directive_len, r.code).empty());

  std::vector<CertSite> tampered = r.cert_sites;
  tampered[0].route = Route::Native;  // claims a plain index where pyGetItem was written
  const std::vector<std::string> v = validate_subscript_cert(tampered, r.prologue_len, r.directive_len, r.code);
  // One message comes from the rules and one from the emitted text. The code now holds more
  // pyGetItem calls than the certificate promises, and that surplus yields no third message.
  ASSERT_EQ(v.size(), 2u);
  EXPECT_TRUE(v[0].starts_with("site @")) << v[0];
  EXPECT_NE(v[0].find("recorded route `native` but the rules give `pyGetItem`"), std::string::npos) << v[0];
  EXPECT_NE(v[1].find("route native but emitted JS at ["), std::string::npos) << v[1];
}

}  // namespace
}  // namespace norva
