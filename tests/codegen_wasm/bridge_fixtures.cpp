// bridge_fixtures SOURCE_DIR OUT_DIR RUNTIME_PACKAGE: lays out what the Node
// tests of the bridge import. For each kernel file (fixtures/<stem>.nv with
// its hand-written fixtures/<stem>.wat): the module built by wat2wasm with
// the "norva.abi" section appended, the twins (the JavaScript back end's
// lowering of the fragment module), the glue, the WASI loader, and for
// scalars the edge and Deno loaders. Beside them, modules whose ABI record is wrong, each with a
// glue of its own. The signatures come from the placement analysis of the
// kernel file, so the glue is generated from what the driver would hand over.
//
// bridge_fixtures --wasi-loader FILE DIR: writes DIR/<stem>.wasi.js, the WASI
// loader of what the real driver makes of FILE, beside the DIR/<stem>.wasm
// that `nvdump glue FILE DIR` writes (the driver's bytes are the same on
// every run). The differential harness calls it through this loader.
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/path.h"
#include "base/process.h"
#include "codegen_js/entry_points.h"
#include "codegen_wasm/bridge.h"
#include "codegen_wasm/driver.h"
#include "parser/parser.h"
#include "wasm/admission.h"
#include "wasm/sections.h"

namespace {

using namespace norva;

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "bridge_fixtures: %s\n", message.c_str());
  std::exit(1);
}

std::string read_or_fail(const std::string& p) {
  auto text = read_file(p);
  if (!text.ok()) fail("cannot read " + p);
  return text.value();
}

void write_or_fail(const std::string& p, std::string_view bytes) {
  if (!write_file(p, bytes).ok()) fail("cannot write " + p);
}

// The module of `wat` without any custom section of ours.
std::string assemble(const std::string& wat, const std::string& out_dir) {
  const auto wat2wasm = search_path("wat2wasm");
  if (!wat2wasm) fail("wat2wasm is not on PATH (Debian package wabt)");
  const std::string out = path::join(out_dir, "assembled.tmp.wasm");
  ProcessOptions options;
  options.capture = true;
  auto ran = run_process(*wat2wasm, {wat, "-o", out}, options);
  if (!ran.ok() || !ran.value().success()) fail("wat2wasm failed on " + wat + ": " + (ran.ok() ? ran.value().err : ""));
  std::string bytes = read_or_fail(out);
  (void)remove_all(out);
  return bytes;
}

// A custom section with any name and payload (for the broken ABI records).
std::string custom_section(std::string_view name, std::string_view payload) {
  auto leb = [](std::string& out, std::size_t value) {
    do {
      unsigned char byte = value & 0x7f;
      value >>= 7;
      if (value != 0) byte |= 0x80;
      out.push_back(static_cast<char>(byte));
    } while (value != 0);
  };
  std::string content;
  leb(content, name.size());
  content += name;
  content += payload;
  std::string out(1, '\0');
  leb(out, content.size());
  return out + content;
}

struct Kernel {
  std::string stem;
  std::vector<std::string> extra_names;  // JavaScript-only functions the WAT still exports
  bool uses_heap = false;
  bool raises_errors = false;
  std::map<std::string, std::uint32_t> error_codes;
};

// The twins, and the WasmOutput the driver would hand over for the kernel.
WasmOutput describe(const Kernel& kernel, const Module& module, std::string bytes) {
  AdmissionResult analysis = analyze_wasm_admission(module.body);
  for (const std::string& name : kernel.extra_names) {
    // Refused by the analysis (the WAT models a module that misbehaves);
    // its signature is taken as written.
    for (const Stmt& stmt : module.body) {
      const auto* def = stmt.as<Stmt::FuncDef>();
      if (!def || def->name != name) continue;
      FnSignature sig;
      sig.name = name;
      for (const Param& param : def->params) {
        sig.params.push_back({param.name, type_from_annotation(*param.annotation)});
      }
      sig.ret = Type::void_();
      analysis.admitted.emplace(name, sig);
    }
  }
  WasmOutput out;
  out.bytes = std::move(bytes);
  for (const auto& entry : analysis.admitted) out.admitted_names.push_back(entry.first);
  out.signatures = lower_signatures(analysis.admitted);
  out.uses_heap = kernel.uses_heap;
  out.raises_errors = kernel.raises_errors;
  out.error_codes = kernel.error_codes;
  out.overflow_checked = true;
  return out;
}

int write_wasi_loader(const std::string& file, const std::string& out_dir) {
  ParseResult parsed = parse(read_or_fail(file));
  if (!parsed.ok()) fail(file + " does not parse: " + debug_string(parsed.errors()));
  const WasmOutput output = compile_wasm(parsed.value().body);
  const std::string stem = path::file_stem(file).value_or("module");
  write_or_fail(path::join(out_dir, stem + ".wasi.js"),
                generate_wasm_loader(2, fmt::format("./{}.wasm", stem), output));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--wasi-loader") return write_wasi_loader(argv[2], argv[3]);
  if (argc != 4) fail("usage: bridge_fixtures SOURCE_DIR OUT_DIR RUNTIME_PACKAGE | --wasi-loader FILE DIR");
  const std::string source_dir = argv[1];
  const std::string out_dir = argv[2];
  const auto runtime_package_path = canonicalize(argv[3]);
  if (!runtime_package_path.ok()) fail(std::string("no run-time package at ") + argv[3]);
  const std::string& runtime_package = runtime_package_path.value();

  (void)remove_all(out_dir);
  if (!create_directories(path::join(out_dir, "node_modules")).ok()) fail("cannot create " + out_dir);
  write_or_fail(path::join(out_dir, "package.json"), "{ \"type\": \"module\" }\n");
  if (symlink(runtime_package.c_str(), path::join(out_dir, "node_modules/norva-runtime").c_str()) != 0) {
    fail("cannot link the run-time package " + runtime_package);
  }

  const std::vector<Kernel> kernels = {
      {"kernels", {"drop_last"}, true, true, {{"AppError", 100}}},
      {"scalars", {}, false, false, {}},
  };
  for (const Kernel& kernel : kernels) {
    const std::string source = read_or_fail(path::join(source_dir, kernel.stem + ".nv"));
    ParseResult parsed = parse(source);
    if (!parsed.ok()) fail(kernel.stem + ".nv does not parse: " + debug_string(parsed.errors()));
    const Module& module = parsed.value();
    const std::string bytes = assemble(path::join(source_dir, kernel.stem + ".wat"), out_dir) + wasm::abi_custom_section();
    const WasmOutput output = describe(kernel, module, bytes);

    const Module fragment = build_wasm_fragment(module, output.admitted_names);
    const std::string twins = generate_with_options(fragment.body, EmitOptions{});
    const std::string url = fmt::format("./{}.wasm", kernel.stem);
    write_or_fail(path::join(out_dir, kernel.stem + ".wasm"), output.bytes);
    write_or_fail(path::join(out_dir, kernel.stem + ".twins.js"), twins);
    write_or_fail(path::join(out_dir, kernel.stem + ".glue.js"), generate_wasm_glue(output, url, twins));
    // The WASI loader has no twins: where the glue falls back, it throws,
    // which tells which path answered a call.
    write_or_fail(path::join(out_dir, kernel.stem + ".wasi.js"), generate_wasm_loader(2, url, output));
    if (kernel.stem != "scalars") continue;

    std::string edge = generate_wasm_loader(1, url, output);
    append_fetch_handler(edge, output.signatures);
    write_or_fail(path::join(out_dir, "scalars.edge.js"), edge);
    write_or_fail(path::join(out_dir, "scalars.deno.js"), generate_wasm_loader(3, url, output));

    // Modules whose ABI record the glue must refuse, each with its glue.
    const std::string bare = assemble(path::join(source_dir, "scalars.wat"), out_dir);
    std::string changed = wasm::abi_section_payload();
    changed[changed.find("list-v1") + 6] = '2';
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"abi_changed", bare + custom_section(wasm::kAbiSectionName, changed)},
        {"abi_twice", bare + wasm::abi_custom_section() + wasm::abi_custom_section()},
        {"abi_none", bare},
        {"abi_not_json", bare + custom_section(wasm::kAbiSectionName, "{\"abi\":1,")},
    };
    for (const auto& [stem, module_bytes] : broken) {
      write_or_fail(path::join(out_dir, stem + ".wasm"), module_bytes);
      write_or_fail(path::join(out_dir, stem + ".glue.js"),
                    generate_wasm_glue(output, fmt::format("./{}.wasm", stem), twins));
    }
  }
  return 0;
}
