#pragma once
// What the WebAssembly driver hands to the later steps of a compilation: the
// module's bytes, which functions made it and why the others did not, and
// the facts about the module that the JavaScript bridge generates code from.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "wasm/admission.h"
#include "wasm/value_model.h"

namespace norva {

// The lowered signature of one admitted function.
struct WasmSignature {
  std::string name;
  // Declaration order; a parameter whose type has no lowering is left out
  // (the analysis admits no function that has one).
  std::vector<std::pair<std::string, WasmType>> params;
  // Absent when the return type has no lowering: for an admitted function,
  // a return of None or no annotation at all.
  std::optional<WasmType> ret;

  friend bool operator==(const WasmSignature&, const WasmSignature&) = default;
};

struct WasmOutput {
  std::string bytes;                        // the module; empty when nothing is admitted
  std::vector<std::string> admitted_names;  // ascending byte order
  std::vector<Rejection> rejections;        // analysis, then emitter passes, then isolation
  std::vector<WasmSignature> signatures;    // one per admitted function, by name
  std::set<std::string> math_imports;       // host math functions of the "math" namespace
  std::map<std::string, std::uint32_t> error_codes;  // the module's own exception classes
  bool uses_heap = false;         // the module exports __alloc and __heap_ptr
  bool raises_errors = false;     // the module exports __err_code (and __err_msg with the heap)
  bool uses_dicts = false;        // the module imports the host "__dict" namespace
  bool overflow_checked = false;  // true exactly when `bytes` holds a module

  friend bool operator==(const WasmOutput&, const WasmOutput&) = default;
};

}  // namespace norva
