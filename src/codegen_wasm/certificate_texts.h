/*
 * Holds the message templates that check_admission_certificate fills in, one for each kind of
 * disagreement it can report. Placeholders are filled by position, so their number and order must
 * match the arguments at the call that uses the template.
 */
#pragma once
// Violation texts of the WASM-admission certificate check. {fmt} templates;
// keep them byte for byte.

namespace norva::certificate_text {

inline constexpr const char* kAdmittedNotRederived =
    "function `{}`: certificate records ADMITTED but re-derivation from the module does not admit it (boundary "
    "rejected or body not in the WASM fragment) — body-in-fragment evidence is checked, not trusted";
inline constexpr const char* kRejectedButRederived =
    "function `{}`: certificate records REJECTED but re-derivation admits it";
inline constexpr const char* kNotRecorded =
    "function `{}`: re-derivation admits it but the certificate does not record it as admitted";
inline constexpr const char* kParamRejected =
    "function `{}`: admitted but param `{}` has boundary type `{}` which the admission rule rejects";
// Takes the function, the parameter and the type text, in the same order as the template above;
// the check passes both the same three values.
inline constexpr const char* kParamNoLowering =
    "function `{}`: admitted but param `{}` boundary type `{}` has NO WASM lowering (to_wasm_type = None) — codegen "
    "would panic";
inline constexpr const char* kReturnNoLowering = "function `{}`: admitted but return type `{}` has no WASM lowering";
inline constexpr const char* kNoFragmentEvidence = "function `{}`: admitted without body-in-fragment evidence";
// The only template here whose placeholder is a number: the count of admitted records.
inline constexpr const char* kEmptyModule = "certificate admits {} function(s) but the emitted WASM is empty";
// Added to the violations as it stands, without passing through fmt, so a doubled brace here would
// be shown doubled.
inline constexpr const char* kUnreadableExports = "could not parse the WASM export section from the emitted binary";
inline constexpr const char* kAdmittedNotExported = "function `{}`: admitted but absent from the emitted WASM exports";
inline constexpr const char* kRejectedButExported =
    "function `{}`: recorded as REJECTED but present in the emitted WASM exports";

}  // namespace norva::certificate_text
