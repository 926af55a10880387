/*
 * Builds and finds the custom sections that mark a WebAssembly module with its ABI description and
 * a generated tag. Writing wraps a payload with custom_section; reading goes through
 * walk_custom_sections, which hands each matching payload to a callback. The ABI check compares
 * payload text exactly, so writer and reader must share abi_section_payload.
 */
#include "wasm/sections.h"

#include <cstdint>
#include <optional>

#include <fmt/format.h>

namespace norva::wasm {
namespace {

constexpr std::string_view kCompilerVersion = "0.2.9";

// Writes seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
// 0xAC 0x02. The do-while makes zero produce one byte instead of none.
void append_leb128(std::string& out, std::uint64_t value) {
  do {
    std::uint8_t byte = value & 0x7f;
    value >>= 7;
    if (value != 0) byte |= 0x80;
    out.push_back(static_cast<char>(byte));
  } while (value != 0);
}

// An unsigned LEB128 of at most five bytes at `pos`; nothing when the bytes
// end inside it or a fifth byte still asks for more.
std::optional<std::uint64_t> read_leb128(std::string_view bytes, std::size_t& pos) {
  std::uint64_t value = 0;
  for (int i = 0; i < 5; ++i) {
    if (pos >= bytes.size()) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(bytes[pos++]);
    value |= static_cast<std::uint64_t>(byte & 0x7f) << (7 * i);
    if ((byte & 0x80) == 0) return value;
  }
  return std::nullopt;
}

// The section size covers the name's length prefix, the name and the payload, so the content is
// built first and measured. A 3-byte name with a 2-byte payload gives 1 + 3 + 2 = 6. The leading
// zero byte is the custom section id.
std::string custom_section(std::string_view name, std::string_view payload) {
  std::string content;
  append_leb128(content, name.size());
  content.append(name);
  content.append(payload);
  std::string out(1, '\0');
  append_leb128(out, content.size());
  out += content;
  return out;
}

// Calls `found(payload)` for each custom section named `name`, in file
// order, until it returns false. A malformed size ends the walk; a malformed
// name only skips its section.
template <class F>
void walk_custom_sections(std::string_view bytes, std::string_view name, F&& found) {
  // The header is eight bytes, so a module without sections also ends here.
  if (bytes.size() < 9 || bytes.substr(0, 4) != std::string_view("\0asm", 4)) return;
  std::size_t pos = 8;
  while (pos < bytes.size()) {
    if (bytes.size() - pos == 1) return;
    const auto id = static_cast<std::uint8_t>(bytes[pos++]);
    const auto size = read_leb128(bytes, pos);
    if (!size) return;
    // Comparing with the bytes that remain, instead of adding `*size` to `pos`, avoids overflow
    // and keeps `end` within the buffer.
    if (*size > bytes.size() - pos) return;
    const std::size_t start = pos;
    const std::size_t end = pos + static_cast<std::size_t>(*size);
    // `pos` moves to the next section before the name is examined, so each `continue` below skips
    // exactly one section.
    pos = end;
    if (id != 0 || start == bytes.size()) continue;
    std::size_t at = start;
    const auto name_len = read_leb128(bytes, at);
    if (!name_len || *name_len != name.size()) continue;
    // The name length was read against the whole buffer and may have run past this section, so `at
    // > end` must be ruled out before the unsigned subtraction.
    if (at > end || end - at < name.size()) continue;
    if (bytes.substr(at, name.size()) != name) continue;
    at += name.size();
    if (!found(bytes.substr(at, end - at))) return;
  }
}

}  // namespace

std::string abi_section_payload() {
  // Doubled braces are fmt's escape for literal ones. The compiler version is part of the text, so
  // changing it makes has_matching_abi_section reject modules stamped earlier.
  return fmt::format(
      R"({{"abi":{0},"list_layout":"{1}","array_layout":"{2}","compiler":"{3}","history":[[{0},"{1}","{2}"]]}})",
      kAbiVersion, kListLayout, kArrayLayout, kCompilerVersion);
}

std::string abi_custom_section() { return custom_section(kAbiSectionName, abi_section_payload()); }

std::vector<std::string> find_abi_sections(std::string_view bytes) {
  std::vector<std::string> payloads;
  walk_custom_sections(bytes, kAbiSectionName, [&](std::string_view payload) {
    payloads.emplace_back(payload);
    return true;
  });
  return payloads;
}

bool has_matching_abi_section(std::string_view bytes) {
  const auto payloads = find_abi_sections(bytes);
  // Exactly one section is required: a duplicate fails even when both copies match.
  return payloads.size() == 1 && payloads.front() == abi_section_payload();
}

bool has_generated_section(std::string_view bytes) {
  bool marked = false;
  walk_custom_sections(bytes, kGeneratedSectionName, [&](std::string_view payload) {
    marked = payload == kGeneratedTag;
    // The walk goes on past sections with another payload and stops at the first that holds the
    // tag.
    return !marked;
  });
  return marked;
}

void append_generated_section(std::string& bytes) {
  // Makes a repeated call harmless: a module that already carries the tag is left as it is.
  if (has_generated_section(bytes)) return;
  bytes += custom_section(kGeneratedSectionName, kGeneratedTag);
}

}  // namespace norva::wasm
