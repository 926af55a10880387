// compile_wasm over real modules and the real placement analysis, with a
// stand-in emitter and validator whose answers the tests decide: the
// emitted "module" names its functions, and the validator rejects any
// module that holds a function marked broken.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "codegen_wasm/driver.h"
#include "codegen_wasm/emit_wasm.h"
#include "support/parse.h"

namespace norva {
namespace {

using testing::parse_ok;

// "def NAME(x: int) -> int: return x" for each name, in the order given.
std::string kernels(const std::vector<std::string>& names) {
  std::string source;
  for (const std::string& name : names) source += fmt::format("def {}(x: int) -> int:\n    return x\n\n", name);
  return source;
}

struct FakeBackEnd {
  std::set<std::string> broken;  // a module holding any of these does not validate
  // Refusals by pass (1 for the first emission): the emitter refuses these
  // names when it is asked to emit them.
  std::function<std::vector<std::string>(int pass, const AdmissionResult&)> refuse;
  EmittedModule extras;  // flags, math imports and error codes of every emission

  int emissions = 0;
  std::vector<std::string> validated;  // the modules validated, in order

  WasmBackEnd back_end() {
    return {
        [this](const Block&, const AdmissionResult& analysis) {
          EmittedModule out = extras;
          ++emissions;
          out.bytes = fmt::format("#{}:", emissions);
          for (const auto& entry : analysis.admitted) out.bytes += entry.first + ",";
          if (refuse) {
            for (const std::string& name : refuse(emissions, analysis)) out.rejections.emplace_back(name, "refused " + name);
          }
          return out;
        },
        [this](std::string_view bytes) {
          const std::string names(bytes.substr(bytes.find(':') + 1));
          validated.push_back(names);
          for (const std::string& name : broken) {
            if (names.find(name + ",") == 0 || names.find("," + name + ",") != std::string::npos) return false;
          }
          return true;
        },
    };
  }
};

std::vector<std::string> names_of(const std::vector<Rejection>& rejections) {
  std::vector<std::string> out;
  for (const auto& r : rejections) out.push_back(r.first);
  return out;
}

using Names = std::vector<std::string>;

TEST(CompileWasm, NothingAdmittedGivesTheEmptyResultWithTheAnalysisReasons) {
  FakeBackEnd fake;
  const Module none = parse_ok("x = 1\n");
  EXPECT_EQ(compile_wasm(none.body, fake.back_end()), WasmOutput{});

  const Module js_only = parse_ok("def greet(name: str) -> str:\n    return name\n");
  const WasmOutput out = compile_wasm(js_only.body, fake.back_end());
  ASSERT_EQ(out.rejections.size(), 1u);
  EXPECT_EQ(out.rejections[0].first, "greet");
  EXPECT_TRUE(out.bytes.empty());
  EXPECT_FALSE(out.overflow_checked);
  EXPECT_EQ(fake.emissions, 0);
}

TEST(CompileWasm, EmitterRefusingEverythingLeavesTheAnalysisReasonsThenItsOwn) {
  FakeBackEnd fake;
  fake.refuse = [](int, const AdmissionResult& analysis) {
    Names all;
    for (const auto& entry : analysis.admitted) all.push_back(entry.first);
    return all;
  };
  const Module module = parse_ok("def s(t: str) -> str:\n    return t\n\n" + kernels({"b", "a"}));
  const WasmOutput out = compile_wasm(module.body, fake.back_end());
  EXPECT_EQ(names_of(out.rejections), (Names{"s", "a", "b"}));
  EXPECT_EQ(out.rejections[1].second, "refused a");
  EXPECT_TRUE(out.bytes.empty());
  EXPECT_TRUE(out.admitted_names.empty());
  EXPECT_FALSE(out.overflow_checked);
  EXPECT_EQ(fake.emissions, 1);
  EXPECT_TRUE(fake.validated.empty());
}

TEST(CompileWasm, EveryRefusalPairIsKeptEvenForANameAlreadyGone) {
  FakeBackEnd fake;
  fake.refuse = [](int pass, const AdmissionResult&) { return pass == 1 ? Names{"a", "a"} : Names{}; };
  const WasmOutput out = compile_wasm(parse_ok(kernels({"a", "b"})).body, fake.back_end());
  EXPECT_EQ(names_of(out.rejections), (Names{"a", "a"}));
  EXPECT_EQ(out.admitted_names, Names{"b"});
}

TEST(CompileWasm, AValidModuleIsNotIsolatedAndItsBytesComeFromTheFinalEmission) {
  FakeBackEnd fake;
  fake.extras.math_imports = {"log10", "sqrt"};
  fake.extras.error_codes = {{"AppError", 100}};
  fake.extras.uses_heap = true;
  fake.extras.raises_errors = true;
  const WasmOutput out = compile_wasm(parse_ok(kernels({"a", "b"})).body, fake.back_end());
  // The feedback pass, the emission that is validated, the final one.
  EXPECT_EQ(fake.emissions, 3);
  EXPECT_EQ(fake.validated, Names{"a,b,"});
  EXPECT_EQ(out.bytes, "#3:a,b,");
  EXPECT_EQ(out.admitted_names, (Names{"a", "b"}));
  EXPECT_TRUE(out.rejections.empty());
  EXPECT_EQ(out.math_imports, (std::set<std::string>{"log10", "sqrt"}));
  EXPECT_EQ(out.error_codes.at("AppError"), 100u);
  EXPECT_TRUE(out.uses_heap);
  EXPECT_TRUE(out.raises_errors);
  EXPECT_FALSE(out.uses_dicts);
  EXPECT_TRUE(out.overflow_checked);
}

TEST(CompileWasm, NamesAndSignaturesAreInByteOrderWhateverTheSourceOrder) {
  FakeBackEnd fake;
  const WasmOutput out = compile_wasm(parse_ok(kernels({"zeta", "beta", "Alpha"})).body, fake.back_end());
  EXPECT_EQ(out.admitted_names, (Names{"Alpha", "beta", "zeta"}));
  ASSERT_EQ(out.signatures.size(), 3u);
  EXPECT_EQ(out.signatures[0].name, "Alpha");
  EXPECT_EQ(out.signatures[2].name, "zeta");
  EXPECT_EQ(out.signatures[1].params, (std::vector<std::pair<std::string, WasmType>>{{"x", WasmType::i64()}}));
  EXPECT_EQ(out.signatures[1].ret, WasmType::i64());
}

TEST(CompileWasm, IsolationFindsTheBrokenFunctions) {
  const std::string reason = kInvalidCodeReason;
  const struct {
    const char* what;
    Names functions;
    std::set<std::string> broken;
    Names refused;     // in order
    Names remaining;
  } cases[] = {
      {"the only function: its trial leaves nothing", {"f"}, {"f"}, {"f"}, {}},
      {"one of three, by its single trial", {"a", "b", "c"}, {"b"}, {"b"}, {"a", "c"}},
      {"two that break the module each alone: the pair", {"a", "b"}, {"a", "b"}, {"a", "b"}, {}},
      {"two among good ones: the pair", {"a", "b", "c", "d"}, {"b", "d"}, {"b", "d"}, {"a", "c"}},
      {"three: the fallback takes the first, then the pair", {"a", "b", "c"}, {"a", "b", "c"}, {"a", "b", "c"}, {}},
      // Exhaustive, not clever: when no pair finds them, the first function
      // goes, broken or not.
      {"three among good ones", {"a", "b", "c", "d", "e"}, {"b", "c", "e"}, {"a", "b", "c", "e"}, {"d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeBackEnd fake;
    fake.broken = c.broken;
    const WasmOutput out = compile_wasm(parse_ok(kernels(c.functions)).body, fake.back_end());
    EXPECT_EQ(names_of(out.rejections), c.refused);
    for (const auto& r : out.rejections) EXPECT_EQ(r.second, reason);
    EXPECT_EQ(out.admitted_names, c.remaining);
    EXPECT_EQ(out.bytes.empty(), c.remaining.empty());
    EXPECT_EQ(out.overflow_checked, !c.remaining.empty());
  }
}

TEST(CompileWasm, TrialsRunSinglesThenPairsInAscendingOrder) {
  FakeBackEnd fake;
  fake.broken = {"a", "c"};
  const WasmOutput out = compile_wasm(parse_ok(kernels({"c", "b", "a"})).body, fake.back_end());
  EXPECT_EQ(names_of(out.rejections), (Names{"a", "c"}));
  // The whole module, the singles without a, b and c, then the pairs
  // (a, b) and (a, c); the final module is not validated again.
  EXPECT_EQ(fake.validated, (Names{"a,b,c,", "b,c,", "a,c,", "a,b,", "c,", "b,"}));
}

TEST(CompileWasm, RejectionsRunAnalysisThenEmitterPassesThenIsolation) {
  FakeBackEnd fake;
  fake.broken = {"z"};
  // The emitter refuses x in its first pass, and y only once x is gone.
  fake.refuse = [](int pass, const AdmissionResult&) {
    if (pass == 1) return Names{"x"};
    if (pass == 2) return Names{"y"};
    return Names{};
  };
  const Module module = parse_ok(kernels({"z", "y", "x", "w"}) + "def s(t: str) -> str:\n    return t\n");
  const WasmOutput out = compile_wasm(module.body, fake.back_end());
  EXPECT_EQ(names_of(out.rejections), (Names{"s", "x", "y", "z"}));
  EXPECT_EQ(out.admitted_names, Names{"w"});
}

TEST(CompileWasm, AnEmitterThatRefusesWhatItWasNotAskedForCannotHangTheDriver) {
  FakeBackEnd fake;
  fake.refuse = [](int, const AdmissionResult&) { return Names{"ghost"}; };
  const WasmOutput out = compile_wasm(parse_ok(kernels({"a"})).body, fake.back_end());
  EXPECT_EQ(names_of(out.rejections), Names{"ghost"});
  EXPECT_EQ(out.admitted_names, Names{"a"});
}

TEST(LowerSignatures, LowersParametersAndReturnsAndSkipsWhatHasNoLowering) {
  std::map<std::string, FnSignature> admitted;
  admitted["f"] = FnSignature{"f", {{"n", Type::int_()}, {"s", Type::none()}, {"xs", Type::list(Type::float_())}},
                              Type::void_(), 0};
  admitted["g"] = FnSignature{"g", {}, Type::bool_(), 1};
  const std::vector<WasmSignature> sigs = lower_signatures(admitted);
  ASSERT_EQ(sigs.size(), 2u);
  EXPECT_EQ(sigs[0].params, (std::vector<std::pair<std::string, WasmType>>{
                                {"n", WasmType::i64()}, {"xs", WasmType::list(WasmType::f64())}}));
  EXPECT_FALSE(sigs[0].ret.has_value());
  EXPECT_EQ(sigs[1].ret, WasmType::i32());
}

TEST(BuildWasmFragment, KeepsImportsAndTheNamedDefsInSourceOrder) {
  const Module module = parse_ok(
      "import math\n"
      "def other(x: int) -> int:\n    return x\n"
      "import \"./side.css\"\n"
      "class Box:\n    pass\n"
      "from .helpers import scale as s\n"
      "LIMIT = 3\n"
      "def kernel(x: int) -> int:\n    return x + 1\n");
  Module fragment = build_wasm_fragment(module, {"kernel"});
  ASSERT_EQ(fragment.body.size(), 3u);
  EXPECT_TRUE(fragment.body[0].is<Stmt::Import>());
  EXPECT_TRUE(fragment.body[1].is<Stmt::ImportFrom>());
  ASSERT_TRUE(fragment.body[2].is<Stmt::FuncDef>());
  EXPECT_EQ(fragment.body[2].as<Stmt::FuncDef>()->name, "kernel");
  EXPECT_EQ(fragment.span.start, module.span.start);
  EXPECT_EQ(fragment.span.end, module.span.end);

  // A deep copy: changing the fragment leaves the module as it was.
  fragment.body[2].as<Stmt::FuncDef>()->name = "changed";
  fragment.body[2].as<Stmt::FuncDef>()->body.clear();
  const auto* original = module.body[6].as<Stmt::FuncDef>();
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(original->name, "kernel");
  EXPECT_EQ(original->body.size(), 1u);

  // No names: only the imports; names are compared byte for byte.
  EXPECT_EQ(build_wasm_fragment(module, {}).body.size(), 2u);
  EXPECT_EQ(build_wasm_fragment(module, {"Kernel"}).body.size(), 2u);
}

}  // namespace
}  // namespace norva
