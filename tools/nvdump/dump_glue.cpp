// `nvdump glue FILE DIR`: the whole WebAssembly road of a js+wasm build as a
// library call. Runs the driver over FILE, lowers the fragment of the
// admitted functions into their JavaScript twins, and writes DIR/<stem>.wasm
// (the driver's bytes) and DIR/<stem>.glue.js (the glue, loading
// "./<stem>.wasm"). Prints the functions that stay on JavaScript, one line
// each, in the driver's order:
//   rejected NAME: REASON
// then one line per function compiled to WebAssembly:
//   wasm NAME
// The marker line and the write plan of `norva compile` are not applied.
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "base/path.h"
#include "base/thread.h"
#include "codegen_js/entry_points.h"
#include "codegen_wasm/bridge.h"
#include "codegen_wasm/driver.h"
#include "modes.h"
#include "parser/parser.h"

namespace nvdump {
namespace {

using namespace norva;

bool write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string file_stem(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

int dump_glue(const std::string& path, const std::string& text, const std::string& dir) {
  constexpr std::size_t kStackBytes = std::size_t{512} << 20;
  int status = 0;
  std::string report;
  WasmOutput output;
  std::optional<std::string> twins;
  const Status started = run_thread("nvdump-glue", kStackBytes, [&] {
    ParseResult parsed = parse(text);
    if (!parsed.ok()) {
      report = debug_string(parsed.errors()) + "\n";
      status = 1;
      return;
    }
    try {
      output = compile_wasm(parsed.value().body);
    } catch (const std::exception& e) {
      report = std::string(e.what()) + "\n";
      status = 101;
      return;
    }
    // The twins are the JavaScript back end's own lowering of the fragment,
    // with no WebAssembly names and no glue of their own.
    if (!output.admitted_names.empty()) {
      const Module fragment = build_wasm_fragment(parsed.value(), output.admitted_names);
      twins = generate_with_options(fragment.body, EmitOptions{});
    }
    for (const auto& [name, reason] : output.rejections) report += fmt::format("rejected {}: {}\n", name, reason);
    for (const std::string& name : output.admitted_names) report += fmt::format("wasm {}\n", name);
  });
  if (!started.ok()) {
    fmt::print(stderr, "Error: {}: {}\n", path, started.error().message());
    return 1;
  }
  if (status != 0) {
    std::fwrite(report.data(), 1, report.size(), status == 101 ? stderr : stdout);
    return status;
  }
  const std::string stem = file_stem(path);
  const std::string wasm_path = dir + "/" + stem + ".wasm";
  const std::string glue_path = dir + "/" + stem + ".glue.js";
  if (!write_bytes(wasm_path, output.bytes)) {
    fmt::print(stderr, "Error: cannot write '{}'\n", wasm_path);
    return 1;
  }
  if (!write_bytes(glue_path, generate_wasm_glue(output, fmt::format("./{}.wasm", stem), twins))) {
    fmt::print(stderr, "Error: cannot write '{}'\n", glue_path);
    return 1;
  }
  std::fwrite(report.data(), 1, report.size(), stdout);
  return 0;
}

}  // namespace nvdump
