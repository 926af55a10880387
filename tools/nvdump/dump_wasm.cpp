// `nvdump wasm FILE -o OUT [--exclude NAME]... [--admit-all]`: parses the
// file, runs the placement analysis, emits the WebAssembly module of the
// admitted functions (less the excluded ones) and writes its bytes to OUT.
// `--admit-all` admits every top-level def with its annotated types, as if
// the analysis accepted it, to reach what the analysis refuses. Prints, in
// this order:
//   admission NAME: REASON        the analysis's rejections
//   refused NAME: REASON          the emitter's rejections
//   wasm NAME(PARAM: TYPE, ...) -> TYPE
//                                 each emitted function, by name, with its
//                                 lowered types (`-> None` without result)
//   error CLASS CODE              the module's own exception codes
// A broken invariant of the emitter prints "internal error: ..." and exits
// with 101, as the compiler's worker does.
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/thread.h"
#include "check/types.h"
#include "codegen_wasm/emit_wasm.h"
#include "modes.h"
#include "parser/parser.h"
#include "wasm/admission.h"

namespace nvdump {
namespace {

using namespace norva;

std::string render(const AdmissionResult& analysis, const WasmEmitter& ctx) {
  std::string out;
  for (const auto& [name, reason] : analysis.rejections) out += fmt::format("admission {}: {}\n", name, reason);
  for (const auto& [name, reason] : ctx.rejections) out += fmt::format("refused {}: {}\n", name, reason);
  for (const auto& [name, sig] : ctx.admitted) {
    std::string params;
    for (const ParamSig& p : sig.params) {
      if (!params.empty()) params += ", ";
      const std::optional<WasmType> t = to_wasm_type(p.ty);
      params += fmt::format("{}: {}", p.name, t ? to_string(*t) : "?");
    }
    const std::optional<WasmType> r = to_wasm_type(sig.ret);
    out += fmt::format("wasm {}({}) -> {}\n", name, params, r ? to_string(*r) : "None");
  }
  for (const auto& [cls, code] : ctx.error_codes) out += fmt::format("error {} {}\n", cls, code);
  return out;
}

void admit_every_def(const Block& body, AdmissionResult& analysis) {
  analysis.rejections.clear();
  analysis.admitted.clear();
  for (std::size_t i = 0; i < body.size(); ++i) {
    const auto* def = body[i].as<Stmt::FuncDef>();
    if (def == nullptr) continue;
    FnSignature sig;
    sig.name = def->name;
    sig.stmt_index = i;
    for (const Param& p : def->params) {
      sig.params.push_back(ParamSig{p.name, p.annotation ? type_from_annotation(*p.annotation) : Type::any()});
    }
    sig.ret = def->return_annotation ? type_from_annotation(*def->return_annotation) : Type::void_();
    analysis.admitted.insert_or_assign(def->name, std::move(sig));
  }
}

}  // namespace

int dump_wasm(const std::vector<std::string>& args) {
  std::string path, output;
  std::vector<std::string> excluded;
  bool admit_all = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == "--admit-all") {
      admit_all = true;
    } else if (args[i] == "--exclude" && i + 1 < args.size()) {
      excluded.push_back(args[++i]);
    } else if (path.empty()) {
      path = args[i];
    } else {
      fmt::print(stderr, "usage: nvdump wasm FILE -o OUT [--exclude NAME]... [--admit-all]\n");
      return 2;
    }
  }
  if (path.empty() || output.empty()) {
    fmt::print(stderr, "usage: nvdump wasm FILE -o OUT [--exclude NAME]... [--admit-all]\n");
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fmt::print(stderr, "Error: cannot read '{}'\n", path);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  constexpr std::size_t kStackBytes = std::size_t{512} << 20;
  int status = 0;
  std::string report, bytes;
  const Status started = run_thread("nvdump-wasm", kStackBytes, [&] {
    ParseResult parsed = parse(text);
    if (!parsed.ok()) {
      report = debug_string(parsed.errors()) + "\n";
      status = 1;
      return;
    }
    AdmissionResult analysis = analyze_wasm_admission(parsed.value().body);
    if (admit_all) admit_every_def(parsed.value().body, analysis);
    for (const std::string& name : excluded) analysis.admitted.erase(name);
    try {
      WasmEmitter ctx;
      bytes = emit_wasm_module(ctx, parsed.value().body, analysis);
      report = render(analysis, ctx);
    } catch (const std::exception& e) {
      report = std::string(e.what()) + "\n";
      status = 101;
    }
  });
  if (!started.ok()) {
    fmt::print(stderr, "Error: {}: {}\n", path, started.error().message());
    return 1;
  }
  if (status == 0) {
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      fmt::print(stderr, "Error: cannot write '{}'\n", output);
      return 1;
    }
  }
  std::fwrite(report.data(), 1, report.size(), status == 101 ? stderr : stdout);
  return status;
}

}  // namespace nvdump
