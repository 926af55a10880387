#include "codegen_wasm/wasm_opt.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "base/fs.h"
#include "base/path.h"
#include "base/process.h"
#include "base/temp_dir.h"
#include "base/utf8.h"
#include "codegen_wasm/wasm_opt_texts.h"
#include "wasm/sections.h"

namespace norva {
namespace {

namespace txt = wasm_opt_text;

WasmOptOutcome failed(std::string message) {
  WasmOptOutcome outcome;
  outcome.kind = WasmOptOutcome::Kind::Failed;
  outcome.message = std::move(message);
  return outcome;
}

const char* level_name(OptLevel level) {
  switch (level) {
    case OptLevel::O2: return "O2";
    case OptLevel::O3: return "O3";
    case OptLevel::Os: break;
  }
  return "Os";
}

}  // namespace

std::vector<std::string> wasm_opt_args(OptLevel level, const std::string& input, const std::string& output) {
  // The optimiser sees a leading "-" as an option: a module named like one
  // is passed as a path.
  const std::string in = !input.empty() && input.front() == '-' ? "./" + input : input;
  // Debian's binaryen enables only the original feature set by default and
  // refuses modules that copy memory in bulk (list repetition) or convert
  // floats to ints with saturation.
  return {fmt::format("-{}", level_name(level)), in, "-o", output, "--enable-mutable-globals",
          "--enable-bulk-memory", "--enable-nontrapping-float-to-int"};
}

WasmOptOutcome run_wasm_opt(const std::string& tool, const std::string& wasm_path, OptLevel level) {
  // A tool that starts is used whatever its version answers.
  if (!run_process(tool, {"--version"}, {.capture = true}).ok()) return {};

  const Result<FileInfo> info = stat_path(wasm_path);
  if (!info.ok()) return failed(fmt::format(txt::kCannotReadInput, wasm_path, info.error().message()));
  if (info.value().kind == PathKind::Absent) {
    return failed(fmt::format(txt::kCannotReadInput, wasm_path, std::strerror(ENOENT)));
  }
  const std::uint64_t size_before = info.value().size;

  const std::optional<std::string> parent = path::parent(wasm_path);
  Result<TempDir> dir = TempDir::create(parent && !parent->empty() ? *parent : ".", ".norva-opt-");
  if (!dir.ok()) return failed(fmt::format(txt::kCannotCreateDir, dir.error().message()));
  // From here on the directory goes away with `dir`, on every path.
  const std::string output = path::join(dir.value().path(), "out.wasm");

  Result<ProcessResult> ran = run_process(tool, wasm_opt_args(level, wasm_path, output), {.capture = true});
  if (!ran.ok()) return failed(fmt::format(txt::kCannotRun, ran.error().message()));
  if (!ran.value().success()) return failed(fmt::format(txt::kToolFailed, utf8_lossy(ran.value().err)));

  Result<std::string> bytes = read_file(output);
  if (!bytes.ok()) return failed(fmt::format(txt::kCannotReadOutput, bytes.error().message()));
  WasmOptOutcome outcome;
  outcome.kind = WasmOptOutcome::Kind::Optimized;
  outcome.bytes = std::move(bytes).value();
  wasm::append_generated_section(outcome.bytes);
  if (!wasm::has_matching_abi_section(outcome.bytes)) outcome.bytes += wasm::abi_custom_section();
  outcome.level = level_name(level);
  outcome.size_before = size_before;
  outcome.size_after = outcome.bytes.size();
  return outcome;
}

}  // namespace norva
