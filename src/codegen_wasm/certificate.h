#pragma once
// The WASM-admission certificate: for every top-level function, whether it
// runs as WebAssembly. It is built from a fresh run of the placement
// analysis, not from what the WebAssembly driver finally kept, and checked
// against a second run and against the export section of the module that
// was really emitted, so that a function the driver sent back to
// JavaScript, or a module that does not match the decision, shows up as a
// violation instead of a silently wrong certificate.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/types.h"
#include "parser/ast.h"
#include "wasm/admission.h"

namespace norva {

struct AdmissionRecord {
  std::string name;
  std::vector<ParamSig> params;  // empty for a rejected function
  Type ret;                      // Void for a rejected function
  bool admitted = false;
  // The body is among the definitions the JavaScript twins are made from:
  // true exactly for admitted records.
  bool body_in_fragment = false;

  friend bool operator==(const AdmissionRecord&, const AdmissionRecord&) = default;
};

// Admitted functions by name, then rejected ones by name, each name once.
[[nodiscard]] std::vector<AdmissionRecord> build_admission_certificate(const Block& module);

// The certificate file: fixed layout, names and type texts as they are.
[[nodiscard]] std::string admission_certificate_json(const std::vector<AdmissionRecord>& records);

// Every way the records disagree with a re-run of the analysis, with the
// boundary types' lowering, or with the functions `wasm_bytes` exports, in
// a fixed order. Empty when the certificate holds.
[[nodiscard]] std::vector<std::string> check_admission_certificate(const std::vector<AdmissionRecord>& records,
                                                                   std::string_view wasm_bytes, const Block& module);

// The names of a module's function exports in section order; nothing when
// the bytes are not a readable module. The check's own reader, independent
// of the emitter's and the validator's.
[[nodiscard]] std::optional<std::vector<std::string>> wasm_function_exports(std::string_view bytes);

// One unsigned LEB128 number at `cursor`, which moves past it. At most ten
// bytes; a tenth byte must end the number and gives only bit 63.
[[nodiscard]] std::optional<std::uint64_t> read_leb128_u64(std::string_view bytes, std::size_t& cursor);

}  // namespace norva
