// The wasm-opt runner against stand-in optimisers (shell scripts that do
// one thing each) and against Debian's binaryen over every kernel file the
// emitter's tests keep.

#include "codegen_wasm/wasm_opt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "base/thread.h"
#include "codegen_wasm/driver.h"
#include "support/parse.h"
#include "support/temp_dir.h"
#include "wasm/sections.h"

namespace norva {
namespace {

using Kind = WasmOptOutcome::Kind;

// The explicit length is required: the text starts with a zero byte, so building the string from
// the bare literal would give an empty one.
const std::string kHeader("\0asm\1\0\0\0", 8);

// A module as the compile command writes it: both sections at the end.
std::string written_module() {
  std::string bytes = kHeader + wasm::abi_custom_section();
  wasm::append_generated_section(bytes);
  return bytes;
}

class WasmOptTest : public ::testing::Test {
 protected:
  // Writing a tool under a name already used replaces the earlier script. The mode is set
  // explicitly because a file must be executable to be started by its path.
  std::string tool(const std::string& name, const std::string& body) const {
    const std::string p = tmp_.write("bin/" + name, "#!/bin/sh\n" + body);
    EXPECT_EQ(::chmod(p.c_str(), 0755), 0);
    return p;
  }
  // No private directory is ever left beside the module.
  void expect_no_private_dir(const std::string& dir) const {
    // Only the direct entries of `dir` are looked at, which is enough because the private
    // directory is created next to the module.
    auto entries = list_directory(dir);
    ASSERT_TRUE(entries.ok());
    for (const DirEntry& e : entries.value()) EXPECT_FALSE(e.name.starts_with(".norva-opt-")) << e.name;
  }
  testing::TempDir tmp_;
};

// The tool would read a relative name starting with a dash as an option, so such a name gains a
// "./" prefix. An absolute path already starts with a slash and stays as it is.
TEST_F(WasmOptTest, Arguments) {
  EXPECT_EQ(wasm_opt_args(OptLevel::Os, "out/k.wasm", "d/out.wasm"),
            (std::vector<std::string>{"-Os", "out/k.wasm", "-o", "d/out.wasm", "--enable-mutable-globals",
                                      "--enable-bulk-memory", "--enable-nontrapping-float-to-int"}));
  EXPECT_EQ(wasm_opt_args(OptLevel::O3, "-O4.wasm", "o")[0], "-O3");
  EXPECT_EQ(wasm_opt_args(OptLevel::O2, "-O4.wasm", "o")[1], "./-O4.wasm") << "a name is never an option";
  EXPECT_EQ(wasm_opt_args(OptLevel::O2, "/abs/-O4.wasm", "o")[1], "/abs/-O4.wasm");
}

TEST_F(WasmOptTest, Outcomes) {
  const std::string module = written_module();
  // What a tool that drops custom sections gives back: its own bytes, then
  // the ownership section and the ABI section, in that order.
  std::string restored = kHeader;
  // This order is the reverse of `written_module`, so a module with restored sections can be told
  // from one whose sections survived the tool.
  wasm::append_generated_section(restored);
  restored += wasm::abi_custom_section();
  // Pins the size at 231 bytes, so a change in the length of either section is noticed here before
  // the cases run.
  ASSERT_EQ(restored.size(), 8u + 47 + 176);
  // One mebibyte is far more than a pipe buffers. A runner that read one stream to its end before
  // the other would leave the tool blocked on its write, and both would wait for ever.
  const std::string mb = "head -c 1048576 /dev/zero | tr '\\0' x";
  // The runner also calls the tool with `--version`, and the scripts that exit early on that
  // argument keep the probe from having side effects. A failed probe must not stop the real run. A
  // byte that is not UTF-8 in the tool's message, \377 here, comes out as the replacement
  // character. An exit status of 0 without an output file still counts as a failure.
  const struct {
    const char* what;
    std::string script;  // $2 is the input, $4 the output
    Kind kind;
    std::string bytes;    // Optimized
    std::string message;  // Failed: the whole text, or its start when it ends in "…"
  } cases[] = {
      {"strips the sections", "printf '\\000asm\\001\\000\\000\\000' > \"$4\"\n", Kind::Optimized, restored, ""},
      {"keeps both sections", "cp \"$2\" \"$4\"\n", Kind::Optimized, module, ""},
      {"a probe that fails does not stop the run", "[ \"$1\" = --version ] && exit 3\ncp \"$2\" \"$4\"\n",
       Kind::Optimized, module, ""},
      {"exit 1, nothing said", "[ \"$1\" = --version ] && exit 0\nexit 1\n", Kind::Failed, "", "wasm-opt failed: "},
      {"exit 2 with a message", "[ \"$1\" = --version ] && exit 0\nprintf 'bad \\377 input\\n' >&2\nexit 2\n",
       Kind::Failed, "", "wasm-opt failed: bad \xEF\xBF\xBD input\n"},
      {"no output", "exit 0\n", Kind::Failed, "", "Cannot read wasm-opt output: \xE2\x80\xA6"},
      {"floods both pipes and leaves files",
       "[ \"$1\" = --version ] && exit 0\n" + mb + "\n" + mb + " >&2\ntouch \"$(dirname \"$4\")/junk\"\n"
       "mkdir \"$(dirname \"$4\")/sub\"\ncp \"$2\" \"$4\"\n",
       Kind::Optimized, module, ""},
  };
  const std::string ellipsis = "\xE2\x80\xA6";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = tmp_.mkdir("out");
    // The module is written anew for each case, so damage done in one cannot carry over into the
    // next.
    const std::string wasm = tmp_.write("out/k.wasm", module);
    const WasmOptOutcome outcome = run_wasm_opt(tool("wasm-opt", c.script), wasm, OptLevel::Os);
    ASSERT_EQ(outcome.kind, c.kind) << outcome.message;
    if (c.kind == Kind::Optimized) {
      EXPECT_EQ(outcome.bytes, c.bytes);
      EXPECT_EQ(outcome.level, "Os");
      // Both sizes include the custom sections. The first script writes only the 8 header bytes,
      // yet `size_after` is 231, because it is taken after the sections are put back.
      EXPECT_EQ(outcome.size_before, module.size());
      EXPECT_EQ(outcome.size_after, c.bytes.size());
    } else if (c.message.ends_with(ellipsis)) {
      // Only the part before the ellipsis is compared, because the rest of such a message depends
      // on the run.
      EXPECT_TRUE(outcome.message.starts_with(c.message.substr(0, c.message.size() - ellipsis.size())))
          << outcome.message;
    } else {
      EXPECT_EQ(outcome.message, c.message);
    }
    EXPECT_EQ(read_file(wasm).value(), module) << "the written module is never touched";
    // For the last case this also shows that the cleanup copes with a stray file and a
    // subdirectory left by the tool.
    expect_no_private_dir(dir);
  }
}

// A tool that cannot be started gives Skipped, while a module that cannot be read gives Failed.
// The tool in the second run exits with 0, so the failure can come only from reading the module.
TEST_F(WasmOptTest, ToolsThatCannotStartAndModulesThatCannotBeRead) {
  const std::string wasm = tmp_.write("k.wasm", written_module());
  EXPECT_EQ(run_wasm_opt(tmp_ / "bin/missing", wasm, OptLevel::Os).kind, Kind::Skipped);
  const WasmOptOutcome missing = run_wasm_opt(tool("wasm-opt", "exit 0\n"), tmp_ / "absent.wasm", OptLevel::Os);
  EXPECT_EQ(missing.kind, Kind::Failed);
  EXPECT_EQ(missing.message, "Cannot read " + (tmp_ / "absent.wasm") + ": No such file or directory");
  expect_no_private_dir(tmp_.path());
}

TEST_F(WasmOptTest, ARelativeModuleNamedLikeAnOption) {
  // The private directory is made in the current directory, and the module
  // reaches the tool as a path.
  const std::string log = tmp_ / "args";
  // Leaving before the log is written keeps the version probe out of it, so the file holds the
  // arguments of the real run alone.
  const std::string opt = tool("wasm-opt", "[ \"$1\" = --version ] && exit 0\necho \"$@\" > '" + log +
                                                "'\ncp \"$2\" \"$4\"\n");
  tmp_.write("-O4.wasm", written_module());
  // The module is named by a bare relative path below, so the working directory has to be the one
  // it was written to.
  testing::ScopedCwd cwd(tmp_.path());
  const WasmOptOutcome outcome = run_wasm_opt(opt, "-O4.wasm", OptLevel::Os);
  EXPECT_EQ(outcome.kind, Kind::Optimized) << outcome.message;
  const std::string args = read_file(log).value();
  // The rest of the private directory's name varies from run to run, so the line is checked from
  // both ends around it. The final newline comes from `echo`.
  EXPECT_TRUE(args.starts_with("-Os ./-O4.wasm -o ./.norva-opt-")) << args;
  EXPECT_TRUE(args.ends_with("/out.wasm --enable-mutable-globals --enable-bulk-memory "
                             "--enable-nontrapping-float-to-int\n"))
      << args;
  expect_no_private_dir(tmp_.path());
}

// Binaryen as Debian ships it takes every module the emitter writes, list
// repetition (bulk memory) and saturating conversions included, and what
// it gives back still validates and keeps both sections.
TEST_F(WasmOptTest, DebianBinaryenTakesEveryKernelModule) {
  const auto real = search_path("wasm-opt");
  const auto validate = search_path("wasm-validate");
  ASSERT_TRUE(real && validate) << "binaryen and WABT are needed by this test";
  const std::string root = std::string(NORVA_SOURCE_DIR) + "/tests/codegen_wasm/harness/kernels";
  auto listing = list_directory(root);
  ASSERT_TRUE(listing.ok());
  int optimised = 0;
  for (const DirEntry& entry : listing.value()) {
    // The directory also holds `_rows.py` files, which are not compiled here.
    if (!entry.name.ends_with(".py") || entry.name.ends_with("_rows.py")) continue;
    SCOPED_TRACE(entry.name);
    std::string bytes;
    const Module module = testing::parse_ok(read_file(root + "/" + entry.name).value());
    // The compiler runs on a thread of its own with a size of 64 << 20, or 67108864 bytes. Its
    // result comes back through the captured `bytes`, which is read only once `run_thread` has
    // returned.
    ASSERT_TRUE(run_thread("opt-test", std::size_t{64} << 20, [&] { bytes = compile_wasm(module.body).bytes; }).ok());
    ASSERT_FALSE(bytes.empty());
    // The emitter already writes the ABI section, so only the ownership section has to be added to
    // match what the compile command writes.
    wasm::append_generated_section(bytes);
    const std::string wasm = tmp_.write("k.wasm", bytes);
    const WasmOptOutcome outcome = run_wasm_opt(*real, wasm, OptLevel::Os);
    ASSERT_EQ(outcome.kind, Kind::Optimized) << outcome.message;
    EXPECT_TRUE(wasm::has_matching_abi_section(outcome.bytes));
    EXPECT_TRUE(wasm::has_generated_section(outcome.bytes));
    const std::string result = tmp_.write("opt.wasm", outcome.bytes);
    // Output is captured so that the validator's complaint can be shown when it rejects a module.
    auto checked = run_process(*validate, {result}, {.capture = true});
    ASSERT_TRUE(checked.ok());
    EXPECT_TRUE(checked.value().success()) << checked.value().err;
    ++optimised;
  }
  // Without this count, a kernel directory with nothing left after the filter would let the test
  // pass with no module optimised.
  EXPECT_GT(optimised, 5);
  expect_no_private_dir(tmp_.path());
}

}  // namespace
}  // namespace norva
