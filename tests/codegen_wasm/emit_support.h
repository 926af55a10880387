#pragma once
// Helpers of the emitter's tests: emit a module from source text (through
// the placement analysis, or with every function admitted by hand), and
// put the bytes to WABT's tools and to Node.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "check/types.h"
#include "codegen_wasm/emit_wasm.h"
#include "parser/parser.h"
#include "support/parse.h"
#include "support/temp_dir.h"
#include "wasm/admission.h"

namespace norva::testing {

struct Emitted {
  Module module;
  AdmissionResult analysis;
  WasmEmitter ctx;
  std::string bytes;
};

// Admits every top-level def with the types its annotations say, as the
// placement analysis would for a kernel it accepts; the bindings are the
// analysis's own. Reaches what the analysis refuses today.
inline AdmissionResult admit_all(const Module& module) {
  AdmissionResult result;
  result.bindings = analyze_wasm_admission(module.body).bindings;
  for (std::size_t i = 0; i < module.body.size(); ++i) {
    const auto* def = module.body[i].as<Stmt::FuncDef>();
    if (def == nullptr) continue;
    FnSignature sig;
    sig.name = def->name;
    sig.stmt_index = i;
    for (const Param& p : def->params) {
      sig.params.push_back(ParamSig{p.name, p.annotation ? type_from_annotation(*p.annotation) : Type::any()});
    }
    sig.ret = def->return_annotation ? type_from_annotation(*def->return_annotation) : Type::void_();
    result.admitted.emplace(def->name, std::move(sig));
  }
  return result;
}

// Through the placement analysis.
inline Emitted emit_analysed(const std::string& source) {
  Emitted e{parse_ok(source), {}, {}, {}};
  e.analysis = analyze_wasm_admission(e.module.body);
  e.bytes = emit_wasm_module(e.ctx, e.module.body, e.analysis);
  return e;
}

// Every function admitted.
inline Emitted emit_all(const std::string& source) {
  Emitted e{parse_ok(source), {}, {}, {}};
  e.analysis = admit_all(e.module);
  e.bytes = emit_wasm_module(e.ctx, e.module.body, e.analysis);
  return e;
}

inline ProcessResult run_tool(const std::string& program, const std::vector<std::string>& args) {
  std::optional<std::string> found = search_path(program);
  if (!found) {
    ADD_FAILURE() << program << " is not on PATH";
    return ProcessResult{false, 127, 0, {}, {}};
  }
  Result<ProcessResult> r = run_process(*found, args, {.capture = true});
  if (!r.ok()) {
    ADD_FAILURE() << program << ": " << r.error().message();
    return ProcessResult{false, 127, 0, {}, {}};
  }
  return r.value();
}

// WABT's verdict: "" when the module validates, else its message.
inline std::string validation_error(const std::string& bytes) {
  TempDir dir;
  const std::string path = dir.write("m.wasm", bytes);
  ProcessResult r = run_tool("wasm-validate", {path});
  return r.success() ? "" : r.err + r.out;
}

inline std::string objdump(const std::string& bytes, const std::string& flag = "-x") {
  TempDir dir;
  const std::string path = dir.write("m.wasm", bytes);
  return run_tool("wasm-objdump", {flag, path}).out;
}

inline std::string wat(const std::string& bytes) {
  TempDir dir;
  const std::string path = dir.write("m.wasm", bytes);
  ProcessResult r = run_tool("wasm2wat", {path});
  EXPECT_TRUE(r.success()) << r.err;
  return r.out;
}

// Instantiates the module in Node with the math imports the glue supplies
// and runs `script` with the exports in `e`; returns what it prints.
inline std::string run_node(const std::string& bytes, const std::string& script) {
  TempDir dir;
  dir.write("m.wasm", bytes);
  const std::string js = dir.write(
      "run.mjs",
      "import fs from 'fs';\n"
      "const math = {};\n"
      "for (const f of ['sqrt','sin','cos','tan','asin','acos','atan','log','log2','log10','exp',"
      "'ceil','floor']) math[f] = Math[f];\n"
      "math.fabs = Math.abs; math.atan2 = Math.atan2; math.pow = Math.pow;\n"
      "const { instance } = await WebAssembly.instantiate(fs.readFileSync(new URL('./m.wasm', "
      "import.meta.url)), { math });\n"
      "const e = instance.exports;\n"
      "const call = (f, ...a) => { try { return String(e[f](...a)); } catch (x) { return 'trap'; } };\n" +
          script + "\n");
  ProcessResult r = run_tool("node", {js});
  EXPECT_TRUE(r.success()) << r.err;
  return r.out;
}

}  // namespace norva::testing
