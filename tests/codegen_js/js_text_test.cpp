// JavaScript text: string escapes (checked by evaluating them in Node),
// reserved names, number texts.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>

#include "codegen_js/lowering.h"

namespace norva {
namespace {

// Checks the functions that turn names, strings and numbers into JavaScript source text, mostly by
// comparing their results with literal tables. One test instead writes a script, runs it with Node
// and compares what the process prints, so it needs `node` on the PATH and a writable temporary
// directory. The tests share no state and can run in any order.
TEST(JsText, EscapeTable) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "plain"},
      {"\t\"\x01", "\\t\\\"\\x01"},
      {"a\nb\rc", "a\\nb\\rc"},
      {"back\\slash", "back\\\\slash"},
      {"\x7f", "\\x7f"},
      {"\xE2\x80\xA8|\xE2\x80\xA9", "\\u2028|\\u2029"},
      {"it's `raw` é 😀", "it's `raw` é 😀"},
      {std::string("nul\0x", 5), "nul\\x00x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(js::escape_js_string(in), out);
}

// Node reads every escaped literal back to the original text.
TEST(JsText, EscapesRoundTripThroughNode) {
  std::vector<std::string> texts = {"", "tab\there", "quote\"and\\slash", "\xE2\x80\xA8\xE2\x80\xA9",
                                    "é€😀", "ctl\x01\x1f\x7f", "line\nfeed\r", "${not a template}"};
  // Covers each control character from 0x01 to 0x1f in one string, so a wrong escape shows up even
  // for those the list above leaves out. NUL is not among them; the escape table covers it.
  std::string all_controls;
  for (int c = 1; c < 0x20; ++c) all_controls.push_back(static_cast<char>(c));
  texts.push_back(all_controls);
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "/escape_round_trip.mjs";
  {
    // The inner scope closes the stream, which flushes the script to disk before Node opens it.
    std::ofstream out(script, std::ios::binary);
    // Each literal is followed by a comma, the last one too: a trailing comma adds no element to a
    // JavaScript array.
    out << "const got = [";
    for (const auto& t : texts) out << js::js_string_literal(t) << ",\n";
    // Hex of the UTF-8 bytes keeps the output plain ASCII, so JSON quoting cannot hide or alter a
    // difference.
    out << "];\nprocess.stdout.write(JSON.stringify(got.map((s) => Buffer.from(s, 'utf8').toString('hex'))));\n";
  }
  FILE* pipe = popen(("node " + script).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string json;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) json.append(buf, n);
  // A literal that breaks the script's syntax makes Node exit with a non-zero status, which stops
  // the test here.
  ASSERT_EQ(pclose(pipe), 0) << json;
  std::string expected = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) expected += ",";
    expected += "\"";
    // Bytes must be unsigned: 0xE2 gives indexes 14 and 2, so "e2", while a negative char would
    // index before the table.
    for (unsigned char c : texts[i]) {
      static const char* hex = "0123456789abcdef";
      expected.push_back(hex[c >> 4]);
      expected.push_back(hex[c & 15]);
    }
    expected += "\"";
  }
  expected += "]";
  EXPECT_EQ(json, expected);
}

TEST(JsText, ReservedNames) {
  for (std::string_view name : {"do", "in", "of", "let", "NaN", "this", "await", "yield", "default", "function",
                                "Infinity", "undefined", "arguments", "instanceof", "implements"}) {
    EXPECT_EQ(js::escape_js_reserved(name), std::string(name) + "$") << name;
  }
  // Matching is by whole word and exact case, and some JavaScript keywords, such as `class` and
  // `return`, also come back unchanged.
  for (std::string_view name : {"Let", "x", "lets", "", "nan", "class", "return", "self", "print"}) {
    EXPECT_EQ(js::escape_js_reserved(name), name) << name;
  }
  std::string storage;
  const std::string_view plain = "value";
  // With a storage argument the result views the caller's own characters when nothing is escaped,
  // so it lives only as long as they do.
  EXPECT_EQ(js::escape_js_reserved(plain, storage).data(), plain.data()) << "no copy for ordinary names";
  EXPECT_TRUE(storage.empty());
}

TEST(JsText, HostGlobalsAndRunTimeNamesAreEscapedOnlyByTheirExactName) {
  struct Case {
    std::string_view name;
    bool host;
  };
  const std::vector<Case> cases = {
      {"Array", true},         {"queueMicrotask", true}, {"console", true},    {"escape", true},
      {"fetch", true},         {"isNaN", true},          {"JSON", true},       {"globalThis", true},
      {"Arrays", false},       {"Arra", false},          {"fetchx", false},    {"fetc", false},
      {"console2", false},     {"f", false},             {"", false},          {"json", false},
      {"isNan", false},        {"queueMicrotasks", false},
      {"globalThisIsAVeryLongNameIndeedAndThenSome", false},
      // The run-time's own names, which the inlined helpers declare in the
      // program's module: Python's builtin classes it makes among them.
      {"pyPrint", true},       {"TypeError", true},      {"TypeError_", true}, {"OverflowError", true},
      {"__pyTypeObject", true}, {"PyDict", true},        {"NotImplemented", true},
      {"pyprint", false},      {"pyPrin", false},        {"pyPrints", false},  {"TypeError__", false},
      {"Overflow", false},     {"py", false},            {"__py", false},
  };
  // One flag drives all three checks: for these names, being a host global, being reserved and
  // gaining the `$` suffix go together.
  for (const Case& c : cases) {
    EXPECT_EQ(js::is_host_global(c.name), c.host) << c.name;
    EXPECT_EQ(js::is_js_reserved(c.name), c.host) << c.name;
    EXPECT_EQ(js::escape_js_reserved(c.name), c.host ? std::string(c.name) + "$" : std::string(c.name)) << c.name;
  }
}

TEST(JsText, FloatText) {
  // Finite values are written without an exponent, even where JavaScript itself would print 1e+21
  // or 1e-7, and whole values carry no ".0".
  const std::vector<std::pair<double, std::string>> cases = {
      {2.0, "2"},
      {2.5, "2.5"},
      {0.1, "0.1"},
      {1e21, "1000000000000000000000"},
      {1e-7, "0.0000001"},
      {1.5e-7, "0.00000015"},
      {123456789.125, "123456789.125"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(js::js_float_text(v), text);
}

TEST(JsText, Int128Text) {
  // The shift is done unsigned because 2^127 does not fit the signed type; the cast then gives the
  // smallest value, and its complement below is the largest, 2^127 - 1.
  const __int128 min128 = static_cast<__int128>(static_cast<unsigned __int128>(1) << 127);
  EXPECT_EQ(js::i128_to_decimal(0), "0");
  EXPECT_EQ(js::i128_to_decimal(-42), "-42");
  EXPECT_EQ(js::i128_to_decimal(9007199254740992), "9007199254740992");
  // The smallest value has no positive counterpart in the type, so a conversion that simply
  // negated its input would overflow here.
  EXPECT_EQ(js::i128_to_decimal(min128), "-170141183460469231731687303715884105728");
  EXPECT_EQ(js::i128_to_decimal(~min128), "170141183460469231731687303715884105727");
}

TEST(JsText, AugAssignOperators) {
  EXPECT_EQ(js::aug_assign_operator(AugOp::Add), "+=");
  // JavaScript has no `//=` or `@=`, so these two yield a block comment, not a usable operator;
  // callers must lower them another way.
  EXPECT_EQ(js::aug_assign_operator(AugOp::FloorDiv), "/* //= */");
  EXPECT_EQ(js::aug_assign_operator(AugOp::MatMul), "/* @= */");
  EXPECT_EQ(js::aug_assign_operator(AugOp::ShiftRight), ">>=");
}

}  // namespace
}  // namespace norva
