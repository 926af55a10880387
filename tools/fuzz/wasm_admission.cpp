// libFuzzer target for the placement analysis: parse the bytes, and when they
// form a module, analyse it. Any module must get an answer without a crash,
// and the answer must keep the analysis' invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "big_stack.h"
#include "parser/parser.h"
#include "wasm/admission.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

void check_module(const norva::Module& module) {
  const norva::AdmissionResult result = norva::analyze_wasm_admission(module.body);

  // Every top-level def ends either admitted or with exactly one reason, and
  // only top-level defs appear in the result.
  std::set<std::string> defs;
  std::size_t def_count = 0;
  for (const norva::Stmt& stmt : module.body) {
    if (!stmt.is<norva::Stmt::FuncDef>()) continue;
    defs.insert(stmt.as<norva::Stmt::FuncDef>()->name);
    ++def_count;
  }
  require(result.rejections.size() + result.admitted.size() == def_count);
  for (const auto& [name, reason] : result.rejections) require(defs.count(name) == 1 && !reason.empty());
  for (const auto& [name, signature] : result.admitted) {
    require(defs.count(name) == 1 && signature.name == name);
    require(signature.stmt_index < module.body.size());
    const norva::Stmt& def = module.body[signature.stmt_index];
    require(def.is<norva::Stmt::FuncDef>() && def.as<norva::Stmt::FuncDef>()->name == name);
  }

  // A pure function: a second run, and a run over a deep copy, agree.
  require(norva::analyze_wasm_admission(module.body) == result);
  const norva::Block copy = module.body;
  require(norva::analyze_wasm_admission(copy) == result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::run_on_big_stack([&] {
    const norva::ParseResult parsed = norva::parse(text);
    if (parsed.ok()) check_module(parsed.value());
  });
  return 0;
}
