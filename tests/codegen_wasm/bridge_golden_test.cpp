// The bridge's texts against golden files: tests/golden/bridge/<case>.mjs,
// one per section, condition and kind. With NORVA_UPDATE_GOLDEN=1 the files
// are rewritten instead (tools/update-golden.sh codegen_wasm; review the
// result with `git diff`). Every file must also pass `node --check` as an ES module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "codegen_wasm/bridge.h"
#include "codegen_wasm/bridge_internal.h"

namespace norva {
namespace {

// The texts live in the source tree, found through a path fixed at compile time, so the working
// directory does not matter and an update rewrites the files in place. The comparing tests and the
// `node --check` test share this directory. The latter counts its `.mjs` files, so nothing else
// with that ending may be kept here.
const std::string kGoldenDir = std::string(NORVA_SOURCE_DIR) + "/tests/golden/bridge";

using Params = std::vector<std::pair<std::string, WasmType>>;

// A `ret` of `std::nullopt` describes a function without a result, as `tick` does below.
WasmSignature sig(std::string name, Params params, std::optional<WasmType> ret) {
  return WasmSignature{std::move(name), std::move(params), std::move(ret)};
}

// Its name and parameters agree with the function that `kAddTwins` exports, so a case can pair the
// two. Change them together.
const WasmSignature kAdd = sig("add", {{"a", WasmType::i64()}, {"b", WasmType::i64()}}, WasmType::i64());

// Twins as the JavaScript back end writes them: single-line imports and
// `export function` declarations.
constexpr const char* kAddTwins =
    "import { pyAdd } from \"norva-runtime\";\n"
    "\n"
    "export function add(a, b) {\n"
    "    return pyAdd(a, b);\n"
    "}\n"
    "add.__pyparams__ = [\"a\", \"b\"];\n";

// The module-level inputs of one case; a field left alone is empty or false.
struct Inputs {
  // The cases set fields with designated initializers, which C++ accepts only in declaration
  // order, so moving a field can stop a case from compiling. Cases that leave `kind` at 0 produce
  // the glue; the names of the others tie 1 to edge, 2 to WASI and 3 to Deno.
  BridgeKind kind = 0;
  // Nothing has to exist at this address: the texts are compared and parsed here, never run.
  std::string url = "./kernels.wasm";
  std::string bytes = {};
  std::vector<WasmSignature> signatures = {};
  // A set iterates in sorted order, so the order written in a case has no effect: {"sqrt", "log2",
  // "log10"} is handed over as log10, log2, sqrt.
  std::set<std::string> math = {};
  bool uses_heap = false;
  bool raises_errors = false;
  std::map<std::string, std::uint32_t> error_codes = {};
  bool uses_dicts = false;
  // Off by default, which `twins_unchecked`, `wrapper_bare` and `wrapper_unusual_types` rely on. A
  // new case that wants the checked form has to say so.
  bool overflow_checked = false;
  // The default is no twins at all, which is a different value from twins with an empty text.
  std::optional<std::string> twins = {};
  // Not an argument of `generate_bridge`: `generate` reads it to decide whether to extend the
  // finished text.
  bool fetch_handler = false;
  std::string module_specifier = {};
};

// The arguments are positional, and `uses_heap` and `raises_errors`, like `uses_dicts` and
// `overflow_checked`, are neighbouring booleans. Swapping such a pair still compiles and shows
// only as a difference in the golden texts.
std::string generate(const Inputs& in) {
  std::string text = generate_bridge(in.kind, in.url, in.bytes, in.signatures, in.math, in.uses_heap,
                                     in.raises_errors, in.error_codes, in.uses_dicts, in.overflow_checked, in.twins,
                                     in.module_specifier);
  // The handler is added in place to a complete module, so this has to follow `generate_bridge`.
  // It gets the same signatures as the module did.
  if (in.fetch_handler) append_fetch_handler(text, in.signatures);
  return text;
}

struct Case {
  // Also the stem of the golden file, so it must be unique. Two cases with one name would share a
  // file, and the file count in the last test would come out one short.
  const char* name;
  // A function rather than a value, so the inputs are built when the case runs.
  std::function<Inputs()> inputs;
};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The table serves twice: for the comparison and for the number of files expected in the
// directory.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // Kinds.
      {"glue_add", [] { return Inputs{.signatures = {kAdd}, .overflow_checked = true, .twins = kAddTwins}; }},
      {"wasi_add", [] { return Inputs{.kind = 2, .signatures = {kAdd}, .overflow_checked = true}; }},
      {"deno_add", [] { return Inputs{.kind = 3, .signatures = {kAdd}, .overflow_checked = true}; }},
      {"edge_empty_bytes", [] { return Inputs{.kind = 1, .overflow_checked = true}; }},
      {"edge_fetch_handler",
       [] {
         // The explicit length 8 matters: the bytes begin with a NUL, so a string made from the
         // bare literal would be empty. The eight bytes are the header of a WebAssembly module,
         // its magic number and version 1.
         return Inputs{.kind = 1,
                       .bytes = std::string("\0asm\x01\0\0\0", 8),
                       .signatures = {sig("delete", {{"a", WasmType::i64()}}, WasmType::i64()),
                                      sig("pick",
                                          {{"flag", WasmType::i32()},
                                           {"ratio", WasmType::f64()},
                                           {"label", WasmType::ptr()},
                                           {"xs", WasmType::list(WasmType::i64())},
                                           {"grid", WasmType::array(Dtype::Float64, 2)}},
                                          WasmType::f64())},
                       .uses_heap = true,
                       .overflow_checked = true,
                       .fetch_handler = true};
       }},
      {"glue_url_escapes", [] { return Inputs{.url = "./it's\\a\tb\xe2\x80\xa8.wasm", .overflow_checked = true}; }},
      // The import object.
      {"imports_none", [] { return Inputs{.overflow_checked = true}; }},
      {"imports_math", [] { return Inputs{.math = {"sqrt", "log2", "log10"}, .overflow_checked = true}; }},
      {"imports_dict", [] { return Inputs{.uses_heap = true, .uses_dicts = true, .overflow_checked = true}; }},
      {"imports_math_dict",
       [] {
         return Inputs{.math = {"cos", "fabs", "gamma"}, .uses_heap = true, .uses_dicts = true,
                       .overflow_checked = true};
       }},
      // The error table and both forms of its check.
      {"errors_plain",
       [] {
         // Errors are raised here with an empty code table and no heap; the next two cases add
         // both.
         return Inputs{.signatures = {sig("f", {{"x", WasmType::i64()}}, WasmType::i64())},
                       .raises_errors = true,
                       .overflow_checked = true};
       }},
      {"errors_heap_two_classes",
       [] {
         // The map sorts by class name, so although `BadInput` is written first, the generator
         // meets `AppError` (100) before `BadInput` (101).
         return Inputs{.signatures = {sig("f", {{"x", WasmType::i64()}}, WasmType::i64())},
                       .uses_heap = true,
                       .raises_errors = true,
                       .error_codes = {{"BadInput", 101}, {"AppError", 100}},
                       .overflow_checked = true,
                       .twins = kAddTwins};
       }},
      // With the module beside it, the module's classes are imported back
      // and raised as themselves; a class named like a name the twins
      // import (or like the glue's own) stays in the name table only.
      {"errors_module_classes",
       [] {
         // `pyAdd` is the name that `kAddTwins` imports, so changing that import would quietly
         // take the collision out of this case. The apostrophe and the space in the specifier make
         // the golden text show how it is quoted.
         return Inputs{.signatures = {sig("f", {{"x", WasmType::i64()}}, WasmType::i64())},
                       .uses_heap = true,
                       .raises_errors = true,
                       .error_codes = {{"BadInput", 101}, {"AppError", 100}, {"pyAdd", 102}, {"__wasm", 103}},
                       .overflow_checked = true,
                       .twins = kAddTwins,
                       .module_specifier = "./it's kernels.js"};
       }},
      // The twins block.
      {"twins_crlf_no_final_newline",
       [] {
         // Unlike `kAddTwins`, every line break is CRLF and the closing brace has none after it,
         // so splitting at LF leaves a CR on the lines and the last line ends with the text.
         return Inputs{.signatures = {kAdd},
                       .overflow_checked = true,
                       // "import" alone stays in the block (here inside a
                       // template literal, where it is valid JavaScript).
                       .twins = "import { pyAdd } from \"norva-runtime\";\r\n\r\n"
                                "export function add(a, b) {\r\n    const note = `\r\nimport\r\n`;\r\n"
                                "    return pyAdd(a, b);\r\n}"};
       }},
      {"twins_unchecked", [] { return Inputs{.signatures = {kAdd}, .twins = kAddTwins}; }},
      // Wrappers.
      {"wrapper_no_params",
       [] {
         return Inputs{.signatures = {sig("seed", {}, WasmType::i64())},
                       .overflow_checked = true,
                       .twins = "export function seed() {\n    return 7;\n}\n"};
       }},
      {"wrapper_reserved_names",
       [] {
         // The signatures keep the source names `delete` and `var`, while the twins spell them
         // `delete$` and `var$`. The generated text has to join the two spellings, for a function
         // name and for a parameter name.
         return Inputs{.signatures = {sig("delete", {{"a", WasmType::i64()}}, WasmType::i64()),
                                      sig("twice", {{"var", WasmType::i64()}}, WasmType::i64())},
                       .overflow_checked = true,
                       .twins = "export function delete$(a) {\n    return a;\n}\n"
                                "export function twice(var$) {\n    return var$ + var$;\n}\n"};
       }},
      {"wrapper_reserved_names_loader",
       [] {
         // The same signatures without twins, so the reserved names have to be handled from the
         // signatures alone.
         return Inputs{.kind = 2,
                       .signatures = {sig("delete", {{"a", WasmType::i64()}}, WasmType::i64()),
                                      sig("twice", {{"var", WasmType::i64()}}, WasmType::i64())},
                       .overflow_checked = true};
       }},
      {"wrapper_float_list_heap",
       [] {
         return Inputs{.signatures = {sig("mean", {{"x", WasmType::f64()}, {"xs", WasmType::list(WasmType::f64())}},
                                          WasmType::f64())},
                       .uses_heap = true,
                       .overflow_checked = true,
                       .twins = "export function mean(x, xs) {\n    return x;\n}\n"};
       }},
      // With twins, arrays reach them through the views; other arguments
      // as they came.
      {"wrapper_arrays_twins",
       [] {
         // The scalar `k` stands between the two arrays, so a mix-up of argument positions would
         // change the text.
         return Inputs{.signatures = {sig("blend",
                                          {{"grid", WasmType::array(Dtype::Float64, 2)},
                                           {"k", WasmType::i64()},
                                           {"counts", WasmType::array(Dtype::Int64, 1)}},
                                          WasmType::f64())},
                       .uses_heap = true,
                       .overflow_checked = true,
                       .twins = "import { pyGetItem } from \"norva-runtime\";\n\n"
                                "export function blend(grid, k, counts) {\n    return pyGetItem(counts, k);\n}\n"};
       }},
      {"wrapper_bare", [] { return Inputs{.signatures = {sig("tick", {}, std::nullopt)}}; }},
      {"wrapper_containers",
       [] {
         // The element types differ on purpose of coverage: lists of i64 and i32, arrays of three
         // dtypes, one of them two-dimensional, with a scalar among them.
         return Inputs{.kind = 2,
                       .signatures = {sig("fill",
                                          {{"ns", WasmType::list(WasmType::i64())},
                                           {"k", WasmType::i64()},
                                           {"flags", WasmType::list(WasmType::i32())},
                                           {"pixels", WasmType::array(Dtype::Uint8, 1)},
                                           {"grid", WasmType::array(Dtype::Float64, 2)},
                                           {"counts", WasmType::array(Dtype::Int32, 1)}},
                                          WasmType::i32())},
                       .uses_heap = true,
                       .raises_errors = true,
                       .overflow_checked = true};
       }},
      {"wrapper_unusual_types",
       [] {
         // Pointer, f32, array and list stand as results here; in the other cases results are i64,
         // f64, i32 or absent.
         return Inputs{.kind = 2,
                       .signatures = {sig("label", {{"s", WasmType::ptr()}}, WasmType::ptr()),
                                      sig("narrow", {{"f", WasmType::f32()}}, WasmType::f32()),
                                      sig("table", {{"d", WasmType::dict(WasmType::ptr(), WasmType::i64())}},
                                          WasmType::array(Dtype::Float64, 1)),
                                      sig("values", {}, WasmType::list(WasmType::f64()))},
                       .uses_heap = true};
       }},
  };
  return all;
}

// Only the exact value "1" switches to rewriting; an unset variable, an empty one or "true" leaves
// the tests comparing.
bool updating() {
  const char* update = std::getenv("NORVA_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

// An `ASSERT_` here returns from this helper alone, so after a missing file the caller's loop goes
// on to the next case. When updating, nothing is compared: the run passes whatever the text, as
// long as it can be written.
void check_against_golden(const std::string& file, const std::string& actual) {
  const std::string path = kGoldenDir + "/" + file;
  if (updating()) {
    ASSERT_TRUE(write_file(path, actual).ok()) << path;
    return;
  }
  auto expected = read_file(path);
  ASSERT_TRUE(expected.ok()) << "missing " << path << " (tools/update-golden.sh codegen_wasm writes it)";
  EXPECT_EQ(actual, expected.value()) << file;
}

TEST(BridgeGolden, EveryCaseMatchesItsFile) {
  ASSERT_TRUE(create_directories(kGoldenDir).ok());
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    check_against_golden(std::string(c.name) + ".mjs", generate(c.inputs()));
  }
}

// A JavaScript module of rows [literal, code points]: the test under Node
// checks that each literal means exactly its code points.
TEST(BridgeGolden, QuoteJsStringTable) {
  // The NUL row needs its length of 4, or the string would end before its first character. The
  // rows also cover control characters, U+2028 and U+2029, both kinds of quotes, a backslash and
  // template syntax.
  const std::vector<std::u32string> inputs = {
      U"", U"./kernels.wasm", U"it's", U"a\\b", U"\t\n\r", U"say \"hi\"", std::u32string(U"\0\x01\x1f\x7f", 4),
      U"\u2028\u2029", U"caf\u00e9 \U0001F600", U"\u0080\u009f", U"`${x}`",
  };
  std::string out = "// quote_js_string: [the literal written, the code points it must mean]\nexport default [\n";
  for (const std::u32string& text : inputs) {
    // Both columns come from the same code points, but `points` never passes through
    // `quote_js_string`, so it is an independent statement of what the literal must mean.
    std::string utf8;
    std::string points;
    for (char32_t c : text) {
      if (!points.empty()) points += ", ";
      points += std::to_string(static_cast<unsigned>(c));
      // UTF-8 by hand, one branch per sequence length. U+00E9 takes the second: 0xe9 >> 6 is 3,
      // giving c3, and the low six bits are 0x29, giving a9. The input must be valid code points,
      // since no branch filters surrogates.
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else if (c < 0x800) {
        utf8 += static_cast<char>(0xc0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3f));
      } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xe0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        utf8 += static_cast<char>(0x80 | (c & 0x3f));
      } else {
        // For U+1F600 the shifts by 18, 12, 6 and 0 leave 0, 0x1f, 0x18 and 0, so the bytes are f0
        // 9f 98 80.
        utf8 += static_cast<char>(0xf0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        utf8 += static_cast<char>(0x80 | (c & 0x3f));
      }
    }
    out += "  [" + quote_js_string(utf8) + ", [" + points + "]],\n";
  }
  // The last row keeps its comma, which a JavaScript array literal allows without adding an
  // element.
  out += "];\n";
  check_against_golden("quote_js_string.mjs", out);
}

TEST(BridgeGolden, SanitizeJsIdentifierTable) {
  // `Delete` and `NAN` are near misses of `delete` and `NaN`, so they show that matching is by
  // exact case.
  const std::vector<std::string> names = {
      "do", "in", "of", "let", "var", "new", "NaN", "this", "void", "case", "enum", "null", "true", "eval",
      "const", "catch", "throw", "false", "await", "yield", "super", "typeof", "delete", "switch", "export",
      "static", "public", "import", "default", "extends", "package", "private", "finally", "function", "debugger",
      "Infinity", "undefined", "arguments", "interface", "protected", "instanceof", "implements",
      // Unchanged: other keywords (never Python names), other cases, $ and
      // non-ASCII names.
      "if", "for", "class", "while", "Delete", "NAN", "x$", "$", "\xc3\xa9t\xc3\xa9", "kernel"};
  std::string out = "// sanitize_js_identifier: [source name, the name generated code uses]\nexport default [\n";
  for (const std::string& name : names) {
    // The source name is quoted as well, so a non-ASCII name still gives a valid row.
    out += "  [" + quote_js_string(name) + ", " + quote_js_string(sanitize_js_identifier(name)) + "],\n";
  }
  out += "];\n";
  check_against_golden("sanitize_js_identifier.mjs", out);
}

TEST(BridgeGolden, EveryFilePassesNodeCheck) {
  // An update run therefore says nothing about syntax; the rewritten files are checked by the next
  // ordinary run.
  if (updating()) GTEST_SKIP() << "rewriting";
  const auto node = find_tool("node", "NORVA_NODE");
  ASSERT_TRUE(node) << "node not found";
  auto listing = list_directory(kGoldenDir);
  ASSERT_TRUE(listing.ok());
  int checked = 0;
  for (const DirEntry& entry : listing.value()) {
    if (!entry.name.ends_with(".mjs")) continue;
    ProcessOptions options;
    options.capture = true;
    auto ran = run_process(*node, {"--check", kGoldenDir + "/" + entry.name}, options);
    // This asks only whether node could be run. Its verdict on the file is the exit status below,
    // where `EXPECT_TRUE` lets the remaining files be checked too.
    ASSERT_TRUE(ran.ok());
    EXPECT_TRUE(ran.value().success()) << entry.name << "\n" << ran.value().err;
    ++checked;
  }
  // The two extra files are the `quote_js_string` and `sanitize_js_identifier` tables, so 23 cases
  // make 25. A golden file left behind by a renamed or removed case fails here, though no
  // comparison would notice it.
  EXPECT_EQ(checked, static_cast<int>(cases().size()) + 2);
}

}  // namespace
}  // namespace norva
