// compile_wasm: the feedback loop over the emitter, validation, and the
// isolation of the functions whose code does not validate.

#include "codegen_wasm/driver.h"

#include <utility>

#include "codegen_wasm/emit_wasm.h"
#include "wasm/value_model.h"

namespace norva {
namespace {

WasmOutput empty_result(AdmissionResult& analysis) {
  WasmOutput out;
  out.rejections = std::move(analysis.rejections);
  return out;
}

void refuse(AdmissionResult& analysis, const std::string& name) {
  analysis.admitted.erase(name);
  analysis.rejections.emplace_back(name, kInvalidCodeReason);
}

// A trial succeeds when the module without `left_out` validates, or when
// nothing would be left to emit.
bool trial_succeeds(const Block& module, const AdmissionResult& analysis, std::initializer_list<std::string_view> left_out,
                    const WasmBackEnd& back_end) {
  AdmissionResult trial;
  trial.bindings = analysis.bindings;
  for (const auto& [name, sig] : analysis.admitted) {
    bool keep = true;
    for (std::string_view out : left_out) keep = keep && name != out;
    if (keep) trial.admitted.emplace(name, sig);
  }
  if (trial.admitted.empty()) return true;
  // What the emitter refuses during a trial does not count.
  return back_end.validate(back_end.emit(module, trial).bytes);
}

// Sends the functions that break validation back to JavaScript. The search
// is exhaustive: every single function, then every pair, and when neither
// finds the culprits, the first function goes and the search starts over.
void isolate(const Block& module, AdmissionResult& analysis, const WasmBackEnd& back_end) {
  while (!analysis.admitted.empty()) {
    std::vector<std::string> names;
    names.reserve(analysis.admitted.size());
    for (const auto& entry : analysis.admitted) names.push_back(entry.first);  // ascending byte order

    for (const std::string& name : names) {
      if (trial_succeeds(module, analysis, {name}, back_end)) {
        refuse(analysis, name);
        return;
      }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      for (std::size_t k = i + 1; k < names.size(); ++k) {
        if (trial_succeeds(module, analysis, {names[i], names[k]}, back_end)) {
          refuse(analysis, names[i]);
          refuse(analysis, names[k]);
          return;
        }
      }
    }
    refuse(analysis, names.front());
  }
}

}  // namespace

WasmOutput compile_wasm(const Block& module, const WasmBackEnd& back_end) {
  AdmissionResult analysis = analyze_wasm_admission(module);
  if (analysis.admitted.empty()) return empty_result(analysis);

  // Feed the emitter's refusals back until it refuses nothing. A pair is
  // kept even when its name already left `admitted`.
  for (;;) {
    EmittedModule pass = back_end.emit(module, analysis);
    if (pass.rejections.empty()) break;
    std::size_t removed = 0;
    for (Rejection& rejection : pass.rejections) {
      removed += analysis.admitted.erase(rejection.first);
      analysis.rejections.push_back(std::move(rejection));
    }
    if (analysis.admitted.empty()) return empty_result(analysis);
    // Emission is deterministic: a pass that took nothing away would be
    // repeated for ever. Only an emitter that refuses a function it was not
    // asked to emit gets here.
    if (removed == 0) break;
  }

  if (!back_end.validate(back_end.emit(module, analysis).bytes)) isolate(module, analysis, back_end);
  if (analysis.admitted.empty()) return empty_result(analysis);

  // The final module is emitted afresh; the set either validated above or
  // is exactly the set of a successful trial.
  EmittedModule final_module = back_end.emit(module, analysis);
  WasmOutput out;
  out.bytes = std::move(final_module.bytes);
  for (const auto& entry : analysis.admitted) out.admitted_names.push_back(entry.first);
  out.signatures = lower_signatures(analysis.admitted);
  out.math_imports = std::move(final_module.math_imports);
  out.error_codes = std::move(final_module.error_codes);
  out.uses_heap = final_module.uses_heap;
  out.raises_errors = final_module.raises_errors;
  out.uses_dicts = final_module.uses_dicts;
  out.overflow_checked = true;
  out.rejections = std::move(analysis.rejections);
  return out;
}

std::vector<WasmSignature> lower_signatures(const std::map<std::string, FnSignature>& admitted) {
  std::vector<WasmSignature> out;
  out.reserve(admitted.size());
  for (const auto& [name, sig] : admitted) {
    WasmSignature lowered;
    lowered.name = name;
    for (const ParamSig& param : sig.params) {
      if (auto type = to_wasm_type(param.ty)) lowered.params.emplace_back(param.name, std::move(*type));
    }
    lowered.ret = to_wasm_type(sig.ret);
    out.push_back(std::move(lowered));
  }
  return out;
}

}  // namespace norva
