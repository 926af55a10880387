/*
 * Produces the bytes of the WebAssembly binary format, from single numbers up to whole function
 * bodies. Each instruction method of Code comes from one row of wasm_ops.def: the row's immediate
 * kind selects an NV_WASM_IMM_ macro, whose method writes the opcode and then the operands to the
 * Code's own ByteWriter. The same table is expanded again to map bytes back to text names.
 * group_locals shrinks a list of slot types into the groups that function_body places ahead of the
 * instructions.
 */
#include "codegen_wasm/wasm_encoder.h"

#include <bit>
#include <cstring>

namespace norva::wasm_bin {

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
// Testing at the bottom of the loop makes zero still write one byte.
void ByteWriter::u32(std::uint32_t v) {
  do {
    std::uint8_t b = v & 0x7F;
    v >>= 7;
    if (v != 0) b |= 0x80;
    byte(b);
  } while (v != 0);
}

// Widening keeps the value, and the shortest form depends on the value alone, so the bytes are the
// same.
void ByteWriter::s32(std::int32_t v) { s64(v); }

void ByteWriter::s64(std::int64_t v) {
  // Stop once the remaining bits are all copies of the sign bit that the
  // last byte's bit 6 already carries: the shortest form.
  while (true) {
    const std::uint8_t b = static_cast<std::uint8_t>(v & 0x7F);
    v >>= 7;  // arithmetic: the sign is copied in
    const bool sign_bit = (b & 0x40) != 0;
    // Bit 6 must agree with the sign: -64 fits in the single byte 40, but 64 needs C0 00, since 40
    // alone would read back as -64.
    if ((v == 0 && !sign_bit) || (v == -1 && sign_bit)) {
      byte(b);
      return;
    }
    byte(b | 0x80);
  }
}

void ByteWriter::f32(float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  // Shifting the bits out gives little-endian order on any host: 1.0 becomes 00 00 80 3F.
  for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ByteWriter::f64(double v) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ByteWriter::name(std::string_view text) {
  u32(static_cast<std::uint32_t>(text.size()));
  raw(text);
}

void ByteWriter::vec(std::uint32_t count, std::string_view content) {
  u32(count);
  raw(content);
}

void ByteWriter::section(SectionId id, std::string_view content) {
  byte(static_cast<std::uint8_t>(id));
  u32(static_cast<std::uint32_t>(content.size()));
  raw(content);
}

// Prefix 0 means a plain one-byte opcode. After a real prefix the code is a LEB128 number, so 0x80
// and above take two bytes.
void Code::opcode(std::uint8_t prefix, std::uint8_t code) {
  if (prefix != 0) {
    out_.byte(prefix);
    out_.u32(code);
  } else {
    out_.byte(code);
  }
}

#define NV_WASM_IMM_none(id, p, c) \
  void Code::id() { opcode(p, c); }
#define NV_WASM_IMM_block(id, p, c) \
  void Code::id(BlockType type) {    \
    opcode(p, c);                    \
    out_.byte(type.code);            \
  }
#define NV_WASM_IMM_label(id, p, c) \
  void Code::id(std::uint32_t depth) { \
    opcode(p, c);                      \
    out_.u32(depth);                   \
  }
#define NV_WASM_IMM_func(id, p, c)        \
  void Code::id(std::uint32_t function) { \
    opcode(p, c);                         \
    out_.u32(function);                   \
  }
#define NV_WASM_IMM_indirect(id, p, c)                        \
  void Code::id(std::uint32_t type, std::uint32_t table) {    \
    opcode(p, c);                                             \
    out_.u32(type);                                           \
    out_.u32(table);                                          \
  }
#define NV_WASM_IMM_local(id, p, c)    \
  void Code::id(std::uint32_t local) { \
    opcode(p, c);                      \
    out_.u32(local);                   \
  }
#define NV_WASM_IMM_global(id, p, c)    \
  void Code::id(std::uint32_t global) { \
    opcode(p, c);                       \
    out_.u32(global);                   \
  }
// The format takes `align` as a power-of-two exponent, 3 for eight bytes, and wants it before the
// offset.
#define NV_WASM_IMM_mem(id, p, c)                              \
  void Code::id(std::uint32_t align, std::uint32_t offset) {   \
    opcode(p, c);                                              \
    out_.u32(align);                                           \
    out_.u32(offset);                                          \
  }
#define NV_WASM_IMM_memidx(id, p, c) \
  void Code::id() {                  \
    opcode(p, c);                    \
    out_.byte(0);                    \
  }
// The two zero bytes are the destination and source memory indices.
#define NV_WASM_IMM_memcopy(id, p, c) \
  void Code::id() {                   \
    opcode(p, c);                     \
    out_.byte(0);                     \
    out_.byte(0);                     \
  }
// The constant is signed, so the bit pattern 0xFFFFFFFF is passed as -1 and written as 7F.
#define NV_WASM_IMM_i32(id, p, c)     \
  void Code::id(std::int32_t value) { \
    opcode(p, c);                     \
    out_.s32(value);                  \
  }
#define NV_WASM_IMM_i64(id, p, c)     \
  void Code::id(std::int64_t value) { \
    opcode(p, c);                     \
    out_.s64(value);                  \
  }
#define NV_WASM_IMM_f32(id, p, c) \
  void Code::id(float value) {    \
    opcode(p, c);                 \
    out_.f32(value);              \
  }
#define NV_WASM_IMM_f64(id, p, c) \
  void Code::id(double value) {   \
    opcode(p, c);                 \
    out_.f64(value);              \
  }
#define NV_WASM_OP(id, prefix, code, imm, text) NV_WASM_IMM_##imm(id, prefix, code)
#include "codegen_wasm/wasm_ops.def"
#undef NV_WASM_OP

// Only neighbours merge, because a local's index is its position: I32, I32, I64, I32 gives three
// groups, not two.
std::vector<LocalGroup> group_locals(const std::vector<ValType>& locals) {
  std::vector<LocalGroup> groups;
  for (ValType t : locals) {
    if (!groups.empty() && groups.back().type == t) {
      ++groups.back().count;
    } else {
      groups.push_back(LocalGroup{1, t});
    }
  }
  return groups;
}

std::string function_body(const std::vector<LocalGroup>& locals, const Code& code) {
  ByteWriter body;
  body.u32(static_cast<std::uint32_t>(locals.size()));
  for (const LocalGroup& g : locals) {
    body.u32(g.count);
    body.byte(static_cast<std::uint8_t>(g.type));
  }
  body.raw(code.bytes());
  // The size prefix varies in length and excludes itself, so the body is finished in its own
  // writer first.
  ByteWriter entry;
  entry.u32(static_cast<std::uint32_t>(body.size()));
  entry.raw(body.bytes());
  return entry.take();
}

std::string_view instruction_name(std::uint8_t prefix, std::uint8_t opcode) {
#define NV_WASM_OP(id, p, c, imm, text) \
  if (prefix == (p) && opcode == (c)) return text;
#include "codegen_wasm/wasm_ops.def"
#undef NV_WASM_OP
  return {};
}

}  // namespace norva::wasm_bin
