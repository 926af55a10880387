#pragma once
// The WebAssembly module emitter: turns the functions that the placement
// analysis admitted, and the lambdas inside them, into one module.
//
// Every emission uses a fresh `WasmEmitter`; the same statements and
// admission result always give the same bytes. The emitter refuses a
// function it cannot lower faithfully by recording (name, reason) in
// `rejections` and goes on emitting; the driver takes such functions back
// to JavaScript and emits again. A broken internal invariant throws
// `WasmEmitterFault`.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "parser/ast.h"
#include "wasm/admission.h"
#include "wasm/value_model.h"

namespace norva {

// A broken invariant of the emitter (an admitted entry that names no
// function definition, a math import the pre-scan did not register, ...).
// The message is the invariant's own text, e.g.
// "internal error: entered unreachable code: Expected FuncDef".
class WasmEmitterFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// One variable a lambda captures: its type and its byte offset in the
// closure's environment.
struct CaptureRecord {
  std::string name;
  WasmType ty;
  std::uint32_t offset = 0;
};

// One lambda lifted into a function of its own.
struct LambdaRecord {
  std::optional<WasmType> ret;  // the type of the body
  Expr body;                    // a copy of the body, with its span
  // The closure signature: PtrClosure of the parameter types and `ret`;
  // the key of `closure_type_indices`.
  WasmType signature;
  std::vector<std::pair<std::string, WasmType>> params;
  std::vector<CaptureRecord> captures;  // first-use order
  std::uint32_t func_index = 0;         // set when indices are assigned
  // The lambda expression itself: the lowering finds its record by it.
  const Expr::Lambda* source = nullptr;
  std::string owner;  // the admitted function it was found in
};

// The module-level context of one emission. Default construction gives the
// empty context: every list, map and set empty, every counter 0, every flag
// false. `emit_wasm_module` derives every field but `rejections` afresh.
struct WasmEmitter {
  // String constants in the static data area, in placement order.
  std::vector<std::pair<std::string, std::uint32_t>> string_data;
  // Lifted lambdas, in the order the lambda pre-pass found them.
  std::vector<LambdaRecord> lambdas;
  // Function index of every admitted function.
  std::map<std::string, std::uint32_t> func_indices;
  // Every name bound at module level.
  std::set<std::string> module_names;
  // Module-level `from math import f [as a]`: bound name -> f.
  std::map<std::string, std::string> math_aliases;
  // Function index of every imported function, by import name.
  std::map<std::string, std::uint32_t> import_indices;
  // Address of each string constant.
  std::map<std::string, std::uint32_t> string_addrs;
  // Type index of each lifted lambda's function type, by closure signature.
  std::unordered_map<WasmType, std::uint32_t> closure_type_indices;
  // A copy of the admission result's admitted functions, by name.
  std::map<std::string, FnSignature> admitted;
  // The math functions the admitted bodies use: one import each.
  std::set<std::string> math_imports;
  // Error codes of the module's own exception classes (100 and up).
  std::map<std::string, std::uint32_t> error_codes;
  // The base class of each of the module's exception classes.
  std::map<std::string, std::string> exception_bases;
  // (function name, reason) of the functions refused while emitting; at
  // most one entry per function and run.
  std::vector<Rejection> rejections;
  std::uint32_t data_end = 0;        // first free address after the strings
  std::uint32_t import_count = 0;    // imported functions; `__alloc`'s index
  std::uint32_t err_code_global = 0;
  std::uint32_t err_msg_global = 0;
  std::uint32_t ovf_global = 0;
  std::uint32_t ovf_suppress = 0;    // nonzero: overflow does not set __ovf
  std::uint32_t lambda_counter = 0;  // lambdas lowered so far
  bool uses_memory = false;          // the heap and `__alloc` are needed
  bool raises_errors = false;        // a body holds raise, assert or try
  bool uses_dicts = false;           // a body works with dictionaries
};

// Emits the module of `analysis.admitted` and returns its bytes; the
// refusals found on the way are appended to `ctx.rejections`. Afterwards
// `ctx` also tells the module's math imports, error codes and flags.
[[nodiscard]] std::string emit_wasm_module(WasmEmitter& ctx, const Block& module,
                                           const AdmissionResult& analysis);

struct WasmEmission {
  std::string bytes;
  std::vector<Rejection> rejections;  // in the order they were found
};

// One emission with a fresh context: the bytes and the refusals.
[[nodiscard]] WasmEmission emit_wasm(const Block& module, const AdmissionResult& analysis);

// The reason of a function whose code cannot be lowered to valid
// WebAssembly: it stays on JavaScript.
inline constexpr const char* kInvalidCodeReason =
    "WASM codegen produced invalid WASM for this function (type-lowering gap); it stays on the "
    "correct JS path (#364 compile-time fallback)";

}  // namespace norva
