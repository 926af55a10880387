// compile_wasm with the real emitter and WABT, over the kernel files that the
// emitter's goldens, the bridge's fixtures and the differential harness keep: every module it hands over is one that both WABT's
// library and its `wasm-validate` accept, the two validators agree on every
// module the emitter builds, and the twins of every fragment have the shape
// the glue relies on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "codegen_js/entry_points.h"
#include "codegen_wasm/bridge.h"
#include "codegen_wasm/driver.h"
#include "codegen_wasm/emit_wasm.h"
#include "support/parse.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::parse_ok;

std::vector<std::string> kernel_files() {
  std::vector<std::string> files;
  const std::pair<const char*, const char*> places[] = {
      {"/tests/golden/codegen_wasm", ".nv"},
      {"/tests/codegen_wasm/fixtures", ".nv"},
      {"/tests/codegen_wasm/harness/kernels", ".py"},  // beside them, their row tables
  };
  for (const auto& [dir, extension] : places) {
    const std::string root = std::string(NORVA_SOURCE_DIR) + dir;
    auto listing = list_directory(root);
    if (!listing.ok()) continue;
    for (const DirEntry& entry : listing.value()) {
      if (entry.name.ends_with(extension) && !entry.name.ends_with("_rows.py")) files.push_back(root + "/" + entry.name);
    }
  }
  return files;
}

// wasm-validate's verdict on `bytes`.
bool cli_validates(const testing::TempDir& dir, const std::string& bytes) {
  static const auto tool = search_path("wasm-validate");
  EXPECT_TRUE(tool) << "wasm-validate is not on PATH (Debian package wabt)";
  if (!tool) return false;
  const std::string path = dir / "module.wasm";
  EXPECT_TRUE(write_file(path, bytes).ok());
  ProcessOptions options;
  options.capture = true;
  auto ran = run_process(*tool, {path}, options);
  return ran.ok() && ran.value().success();
}

TEST(RealDriver, EveryKernelFileGivesAModuleBothValidatorsAccept) {
  const testing::TempDir dir;
  const std::vector<std::string> files = kernel_files();
  ASSERT_GE(files.size(), 5u);
  int modules = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const Module module = parse_ok(read_file(file).value());
    const WasmOutput out = compile_wasm(module.body);
    EXPECT_EQ(out.overflow_checked, !out.bytes.empty());
    EXPECT_EQ(out.signatures.size(), out.admitted_names.size());
    if (out.bytes.empty()) continue;
    ++modules;
    EXPECT_TRUE(validate_wasm(out.bytes));
    EXPECT_TRUE(cli_validates(dir, out.bytes));
  }
  EXPECT_GE(modules, 5);
}

TEST(RealDriver, TheLibraryAnswersLikeWasmValidate) {
  const testing::TempDir dir;
  std::vector<std::string> modules = {
      std::string("\0asm\x01\0\0\0", 8),               // the empty module
      std::string("\0asm\x02\0\0\0", 8),               // another version
      std::string("\0asm\x01\0\0\0\x01\x05\x01", 11),  // a section cut short
      "not a module at all",
  };
  // What the emitter makes of every kernel, before any function is sent
  // back, with every function of the file it can be made to emit.
  for (const std::string& file : kernel_files()) {
    const Module module = parse_ok(read_file(file).value());
    modules.push_back(emit_wasm(module.body, analyze_wasm_admission(module.body)).bytes);
  }
  // A function that stores an int into a float local: invalid by design.
  const Module invalid = parse_ok("def f(n: int) -> int:\n    y = 2.5\n    y = 1\n    return 0\n");
  modules.push_back(emit_wasm(invalid.body, analyze_wasm_admission(invalid.body)).bytes);
  int rejected = 0;
  for (std::size_t i = 0; i < modules.size(); ++i) {
    SCOPED_TRACE(i);
    const bool library = validate_wasm(modules[i]);
    EXPECT_EQ(library, cli_validates(dir, modules[i]));
    rejected += library ? 0 : 1;
  }
  EXPECT_GE(rejected, 4);
  EXPECT_TRUE(validate_wasm(""));
}

TEST(RealDriver, EmitterAndIsolationRefusalsBecomeReasons) {
  const Module module = parse_ok(
      "def narrows(x: float) -> int:\n    return x\n\n"
      "def widens(n: int) -> int:\n    y = 2.5\n    y = 1\n    return 0\n\n"
      "def add(a: int, b: int) -> int:\n    return a + b\n");
  const WasmOutput out = compile_wasm(module.body);
  EXPECT_EQ(out.admitted_names, std::vector<std::string>{"add"});
  ASSERT_EQ(out.rejections.size(), 2u);
  EXPECT_EQ(out.rejections[0].first, "narrows");  // the emitter's refusal comes first
  EXPECT_NE(out.rejections[0].second, kInvalidCodeReason);
  EXPECT_EQ(out.rejections[1], (Rejection{"widens", kInvalidCodeReason}));
  EXPECT_TRUE(validate_wasm(out.bytes));
}

TEST(RealDriver, TwinsKeepImportsOnOneLineAndExportEveryAdmittedFunction) {
  for (const std::string& file : kernel_files()) {
    SCOPED_TRACE(file);
    const Module module = parse_ok(read_file(file).value());
    const WasmOutput out = compile_wasm(module.body);
    if (out.admitted_names.empty()) continue;
    const std::string twins = generate_with_options(build_wasm_fragment(module, out.admitted_names).body, EmitOptions{});
    std::size_t start = 0;
    while (start < twins.size()) {
      std::size_t end = twins.find('\n', start);
      if (end == std::string::npos) end = twins.size();
      const std::string_view line(twins.data() + start, end - start);
      if (line.starts_with("import")) {
        EXPECT_TRUE(line.starts_with("import ") && line.ends_with(";")) << line;
        EXPECT_NE(line.find(" from \""), std::string_view::npos) << line;
      }
      start = end + 1;
    }
    for (const std::string& name : out.admitted_names) {
      // A function named like a builtin is exported as a binding the
      // definition assigns (`export let len = pyLen;`).
      const std::string js = sanitize_js_identifier(name);
      EXPECT_TRUE(twins.find("\nexport function " + js + "(") != std::string::npos ||
                  twins.find("\nexport let " + js + " = ") != std::string::npos)
          << name;
    }
  }
}

TEST(NvdumpGlue, WritesTheModuleAndTheGlueAndPrintsWhatStaysJavaScript) {
  const testing::TempDir dir;
  const std::string source = dir.write("kernels.nv",
                                       "def add(a: int, b: int) -> int:\n    return a + b\n\n"
                                       "def greet(name: str) -> str:\n    return name\n");
  ProcessOptions options;
  options.capture = true;
  auto ran = run_process(std::string(NORVA_BINARY_DIR) + "/nvdump", {"glue", source, dir.path()}, options);
  ASSERT_TRUE(ran.ok());
  ASSERT_TRUE(ran.value().success()) << ran.value().err;
  EXPECT_TRUE(ran.value().out.starts_with("rejected greet: ")) << ran.value().out;
  EXPECT_TRUE(ran.value().out.ends_with("\nwasm add\n")) << ran.value().out;

  const auto bytes = read_file(dir / "kernels.wasm");
  ASSERT_TRUE(bytes.ok());
  EXPECT_TRUE(validate_wasm(bytes.value()));
  EXPECT_FALSE(bytes.value().empty());
  const auto glue = read_file(dir / "kernels.glue.js");
  ASSERT_TRUE(glue.ok());
  EXPECT_NE(glue.value().find("new URL('./kernels.wasm', import.meta.url)"), std::string::npos);
  EXPECT_NE(glue.value().find("\nexport function add(a, b) {\n"), std::string::npos);
  EXPECT_EQ(glue.value().find("@generated"), std::string::npos) << "the marker line is compile's";
  const std::string module_copy = dir.write("glue_check.mjs", glue.value());
  auto checked = run_process(*find_tool("node", "NORVA_NODE"), {"--check", module_copy}, options);
  ASSERT_TRUE(checked.ok());
  EXPECT_TRUE(checked.value().success()) << checked.value().err;
}

}  // namespace
}  // namespace norva
