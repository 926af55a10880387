/*
 * Records which functions the placement analysis admits to WebAssembly, writes the records as
 * JSON, and tests them against a second analysis and the emitted bytes. Building and checking each
 * run the analysis on the module they are given, so they share no state beyond the records passed
 * in. The check collects violations as text instead of stopping at the first, going from the
 * analysis to the boundary types and then to the module's exports. For the exports it walks the
 * binary's sections with a small reader, in which a moving position is handed from one LEB128
 * number to the next.
 */
#include "codegen_wasm/certificate.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "base/utf8.h"
#include "codegen_wasm/certificate_texts.h"
#include "wasm/admission_tables.h"
#include "wasm/value_model.h"

namespace norva {
namespace {

namespace txt = certificate_text;

constexpr std::uint8_t kExportSection = 7;
constexpr std::uint8_t kFunctionExport = 0;

// The names of the export section's function entries; nothing when an
// entry cannot be read.
std::optional<std::vector<std::string>> read_exports(std::string_view bytes, std::size_t pos, std::size_t end) {
  // The view starts at byte 0 rather than at the section, so a position means the same in both
  // views. Its cut at `end` keeps the number reader from running into the next section.
  std::string_view section = bytes.substr(0, end);
  const std::optional<std::uint64_t> count = read_leb128_u64(section, pos);
  if (!count) return std::nullopt;
  std::vector<std::string> names;
  // The count comes from the file and is not used to reserve memory. A count larger than the real
  // number of entries ends in a failed read.
  for (std::uint64_t i = 0; i < *count; ++i) {
    const std::optional<std::uint64_t> length = read_leb128_u64(section, pos);
    // A successful read leaves pos at or before end, so the subtraction cannot wrap. Comparing in
    // 64 bits first also makes the narrowing casts below lossless.
    if (!length || *length > end - pos) return std::nullopt;
    const std::string_view name = section.substr(pos, static_cast<std::size_t>(*length));
    if (!is_valid_utf8(name)) return std::nullopt;
    pos += static_cast<std::size_t>(*length);
    if (pos >= bytes.size()) return std::nullopt;
    const auto kind = static_cast<std::uint8_t>(bytes[pos++]);
    // The index is read only to move past it. Entries of other kinds must be readable too,
    // although their names are dropped.
    if (!read_leb128_u64(section, pos)) return std::nullopt;
    if (kind == kFunctionExport) names.emplace_back(name);
  }
  return names;
}

}  // namespace

// Seven bits per byte, lowest group first; the high bit says that more follow. The bytes AC 02
// give 44 + (2 << 7) = 300. The cursor is written only on success, so after a failure it still
// stands where the number began.
std::optional<std::uint64_t> read_leb128_u64(std::string_view bytes, std::size_t& cursor) {
  std::uint64_t value = 0;
  std::size_t pos = cursor;
  for (unsigned i = 0; i < 10; ++i) {
    if (pos >= bytes.size()) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(bytes[pos++]);
    // Nine groups have filled 9 * 7 = 63 bits by now.
    if (i == 9) {
      // Only bit 63 is left for the tenth group.
      if ((byte & 0x80) != 0) return std::nullopt;
      value |= static_cast<std::uint64_t>(byte & 1) << 63;
      cursor = pos;
      return value;
    }
    value |= static_cast<std::uint64_t>(byte & 0x7f) << (7 * i);
    if ((byte & 0x80) == 0) {
      cursor = pos;
      return value;
    }
  }
  return std::nullopt;
}

// Checks the magic and passes over the four version bytes without comparing them. A module without
// an export section gives an empty list, which differs from nullopt for bytes that cannot be read.
// Sections after the first export section are not looked at.
std::optional<std::vector<std::string>> wasm_function_exports(std::string_view bytes) {
  // The explicit length is needed because the literal begins with a zero byte, where a plain C
  // string would end.
  if (bytes.size() < 8 || bytes.substr(0, 4) != std::string_view("\0asm", 4)) return std::nullopt;
  std::size_t pos = 8;
  while (pos < bytes.size()) {
    const auto id = static_cast<std::uint8_t>(bytes[pos++]);
    const std::optional<std::uint64_t> size = read_leb128_u64(bytes, pos);
    // Testing the size against the bytes left, before adding it to pos, keeps `end` inside the
    // buffer and the sum from overflowing.
    if (!size || *size > bytes.size() - pos) return std::nullopt;
    const std::size_t end = pos + static_cast<std::size_t>(*size);
    if (id == kExportSection) return read_exports(bytes, pos, end);
    pos = end;
  }
  return std::vector<std::string>{};
}

std::vector<AdmissionRecord> build_admission_certificate(const Block& module) {
  const AdmissionResult analysis = analyze_wasm_admission(module);
  std::vector<AdmissionRecord> records;
  for (const auto& [name, sig] : analysis.admitted) {  // the map is in name order
    records.push_back({name, sig.params, sig.ret, true, true});
  }
  // A name defined twice may be refused once and admitted later: the
  // function that runs is the admitted one, and it gets one record.
  std::set<std::string> rejected;
  for (const Rejection& r : analysis.rejections) {
    if (!analysis.admitted.contains(r.first)) rejected.insert(r.first);
  }
  // The set has merged repeated refusals of one name and put the names in order, so the records do
  // not depend on the order of the rejections.
  for (const std::string& name : rejected) records.push_back({name, {}, Type::void_(), false, false});
  return records;
}

// Doubled braces in the templates are fmt's escape for a literal brace. The last placeholder of a
// record takes the comma, left out after the final one because JSON allows no trailing comma. No
// records give an empty array.
std::string admission_certificate_json(const std::vector<AdmissionRecord>& records) {
  std::string out = "{\n  \"pass\": \"wasm-admission\",\n  \"funcs\": [\n";
  for (std::size_t i = 0; i < records.size(); ++i) {
    const AdmissionRecord& r = records[i];
    std::string params;
    for (const ParamSig& p : r.params) {
      if (!params.empty()) params += ", ";
      params += fmt::format(R"({{"name": "{}", "ty": "{}"}})", p.name, type_to_string(p.ty));
    }
    out += fmt::format(
        R"(    {{"name": "{}", "admitted": {}, "body_in_fragment": {}, "return": "{}", "params": [{}]}}{})"
        "\n",
        r.name, r.admitted, r.body_in_fragment, type_to_string(r.ret), params, i + 1 < records.size() ? "," : "");
  }
  out += "  ]\n}\n";
  return out;
}

std::vector<std::string> check_admission_certificate(const std::vector<AdmissionRecord>& records,
                                                     std::string_view wasm_bytes, const Block& module) {
  const AdmissionResult again = analyze_wasm_admission(module);
  std::vector<std::string> violations;

  for (const AdmissionRecord& r : records) {
    const bool rederived = again.admitted.contains(r.name);
    if (r.admitted && !rederived) violations.push_back(fmt::format(txt::kAdmittedNotRederived, r.name));
    if (!r.admitted && rederived) violations.push_back(fmt::format(txt::kRejectedButRederived, r.name));
  }

  // The opposite direction to the loop above, which cannot notice a function that has no record.
  // An admitted function recorded as rejected is reported by both loops, so it gives two
  // violations.
  for (const auto& entry : again.admitted) {
    const std::string& name = entry.first;
    const bool recorded =
        std::ranges::any_of(records, [&](const AdmissionRecord& r) { return r.name == name && r.admitted; });
    if (!recorded) violations.push_back(fmt::format(txt::kNotRecorded, name));
  }

  for (const AdmissionRecord& r : records) {
    if (!r.admitted) continue;
    for (const ParamSig& p : r.params) {
      const std::string ty = type_to_string(p.ty);
      // The two tests are independent, and one parameter can fail both.
      if (!is_wasm_value_type(p.ty)) violations.push_back(fmt::format(txt::kParamRejected, r.name, p.name, ty));
      if (!to_wasm_type(p.ty)) violations.push_back(fmt::format(txt::kParamNoLowering, r.name, p.name, ty));
    }
    // None and Void are exempt because such a function has no result to lower.
    if (r.ret.kind != TypeKind::None && r.ret.kind != TypeKind::Void && !to_wasm_type(r.ret)) {
      violations.push_back(fmt::format(txt::kReturnNoLowering, r.name, type_to_string(r.ret)));
    }
    if (!r.body_in_fragment) violations.push_back(fmt::format(txt::kNoFragmentEvidence, r.name));
  }

  // Empty bytes are the expected output when nothing was admitted, so they count as a violation
  // only beside an admitted record. Either way there are no exports to compare.
  if (wasm_bytes.empty()) {
    const auto admitted = std::ranges::count_if(records, [](const AdmissionRecord& r) { return r.admitted; });
    if (admitted > 0) violations.push_back(fmt::format(txt::kEmptyModule, admitted));
    return violations;
  }
  const std::optional<std::vector<std::string>> exports = wasm_function_exports(wasm_bytes);
  if (!exports) {
    violations.emplace_back(txt::kUnreadableExports);
    return violations;
  }
  for (const AdmissionRecord& r : records) {
    // The comparison starts from the records, so an export whose name has no record is not
    // reported.
    const bool exported = std::ranges::find(*exports, r.name) != exports->end();
    if (r.admitted && !exported) violations.push_back(fmt::format(txt::kAdmittedNotExported, r.name));
    if (!r.admitted && exported) violations.push_back(fmt::format(txt::kRejectedButExported, r.name));
  }
  return violations;
}

}  // namespace norva
