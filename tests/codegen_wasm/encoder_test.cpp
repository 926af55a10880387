// The binary encoder against the format's own examples and against WABT's
// disassembler, which decodes every opcode of the instruction table.
#include "codegen_wasm/wasm_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "support/temp_dir.h"

namespace norva::wasm_bin {
namespace {

// Two lowercase digits per byte, separated by spaces, and "" for no bytes. The loop variable is
// unsigned because a negative char would make `c >> 4` a negative index into `digits`.
std::string hex(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    static const char* digits = "0123456789abcdef";
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(Leb128, ShortestForms) {
  struct U { std::uint32_t v; const char* bytes; };
  // Seven bits per byte, low group first, with the high bit set on all but the last: 128 has a
  // zero low group (80) and then 1 (01). The 32-bit maximum needs five bytes, the last holding
  // only four bits.
  for (const U& c : std::vector<U>{{0, "00"},
                                   {127, "7f"},
                                   {128, "80 01"},
                                   {624485, "e5 8e 26"},
                                   {0xFFFFFFFFu, "ff ff ff ff 0f"}}) {
    ByteWriter w;
    w.u32(c.v);
    EXPECT_EQ(hex(w.bytes()), c.bytes) << c.v;
  }
  struct S { std::int64_t v; const char* bytes; };
  // Bit 6 of the last byte is the sign, so the pairs sit on either side of the one-byte limit: 63
  // fits as 3f, but 64 written as 40 would read back as -64 and needs c0 00. The extremes take ten
  // bytes, the last one only extending the sign.
  for (const S& c : std::vector<S>{{0, "00"},
                                   {-1, "7f"},
                                   {63, "3f"},
                                   {64, "c0 00"},
                                   {-64, "40"},
                                   {-65, "bf 7f"},
                                   {-123456, "c0 bb 78"},
                                   {std::numeric_limits<std::int64_t>::max(),
                                    "ff ff ff ff ff ff ff ff ff 00"},
                                   {std::numeric_limits<std::int64_t>::min(),
                                    "80 80 80 80 80 80 80 80 80 7f"}}) {
    ByteWriter w;
    w.s64(c.v);
    EXPECT_EQ(hex(w.bytes()), c.bytes) << c.v;
  }
}

TEST(Encoder, LocalGroupsRunLength) {
  // The final I32 stays a group of its own: local indices follow declaration order, so merging it
  // with the first two would renumber the I64.
  const auto groups = group_locals({ValType::I32, ValType::I32, ValType::I64, ValType::I32});
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].count, 2u);
  EXPECT_EQ(groups[1].type, ValType::I64);
  EXPECT_EQ(groups[2].count, 1u);
  Code code;
  code.end();
  // The leading 08 counts the bytes after it: one for the group count, six for three count and
  // type pairs, one for `end`.
  EXPECT_EQ(hex(function_body(groups, code)), "08 03 02 7f 01 7e 01 7f 0b");
}

// One function holding every instruction of the table once, in table order,
// disassembled by wasm-objdump: each line must carry the table's name.
TEST(Encoder, EveryInstructionDecodesUnderItsTextName) {
  Code code;
  std::vector<std::string> names;
#define NV_WASM_IMM_none(id) code.id();
#define NV_WASM_IMM_block(id) code.id();
#define NV_WASM_IMM_label(id) code.id(0);
#define NV_WASM_IMM_func(id) code.id(0);
#define NV_WASM_IMM_indirect(id) code.id(0, 0);
#define NV_WASM_IMM_local(id) code.id(0);
#define NV_WASM_IMM_global(id) code.id(0);
#define NV_WASM_IMM_mem(id) code.id(0, 8);
#define NV_WASM_IMM_memidx(id) code.id();
#define NV_WASM_IMM_memcopy(id) code.id();
#define NV_WASM_IMM_i32(id) code.id(-5);
#define NV_WASM_IMM_i64(id) code.id(-5);
#define NV_WASM_IMM_f32(id) code.id(1.5f);
#define NV_WASM_IMM_f64(id) code.id(1.5);
// Pasting `imm` picks the emitter for that kind of immediate, and a kind with no macro above fails
// to compile. The instruction and its name are appended in one expansion, which keeps the two
// sequences in step.
#define NV_WASM_OP(id, prefix, opcode, imm, text) \
  NV_WASM_IMM_##imm(id) names.emplace_back(text);
#include "codegen_wasm/wasm_ops.def"
#undef NV_WASM_OP
  // block, loop and if/else are still open after the table's one `end`.
  code.end();
  code.end();
  code.end();

  // A single function type taking one i32 and returning nothing; the parameter is local 0, which
  // the local instructions name.
  ByteWriter types;
  types.byte(0x60);
  types.u32(1);
  types.byte(static_cast<std::uint8_t>(ValType::I32));
  types.u32(0);
  ByteWriter module;
  // The explicit length matters: the literal starts with a NUL, so building the string from the
  // pointer alone would give an empty one.
  module.raw(std::string("\0asm\1\0\0\0", 8));
  // Sections go in the order the format requires, and each payload starts with its entry count,
  // here one. They supply the type, table, memory and global at index 0 that the immediates refer
  // to.
  module.section(SectionId::Type, std::string("\x01", 1) + types.bytes());
  module.section(SectionId::Function, std::string("\x01\x00", 2));
  module.section(SectionId::Table, std::string("\x01\x70\x00\x01", 4));
  module.section(SectionId::Memory, std::string("\x01\x00\x01", 3));
  // One mutable i32 global, initialised by `i32.const 0` and closed by `end`.
  module.section(SectionId::Global, std::string("\x01\x7f\x01\x41\x00\x0b", 6));
  ByteWriter bodies;
  bodies.u32(1);
  bodies.raw(function_body({LocalGroup{1, ValType::I32}}, code));
  module.section(SectionId::Code, bodies.bytes());

  norva::testing::TempDir dir;
  const std::string path = dir.write("all.wasm", module.bytes());
  auto result = run_process("/usr/bin/wasm-objdump", {"-d", path}, {.capture = true});
  ASSERT_TRUE(result.ok());
  ASSERT_TRUE(result.value().success()) << result.value().err;
  // Disassembly lines look like " 00001d: 41 7b  | i32.const -5".
  std::vector<std::string> decoded;
  std::istringstream lines(result.value().out);
  for (std::string line; std::getline(lines, line);) {
    const auto bar = line.find("| ");
    if (bar == std::string::npos) continue;
    std::string text = line.substr(bar + 2);
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    // A line with no text after the bar, or the one declaring locals, holds no instruction;
    // keeping either would shift every later index against `names`.
    if (text.empty() || text.rfind("local[", 0) == 0) continue;  // the locals line
    // Only the first word is kept, so "i32.const -5" compares as "i32.const" and operands are not
    // checked here.
    decoded.push_back(text.substr(0, text.find(' ')));
  }
  // At least, not exactly, as many: the closing `end`s added after the table are decoded too but
  // have no entry in `names`.
  ASSERT_GE(decoded.size(), names.size()) << result.value().out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(decoded[i], names[i]) << "instruction " << i;
  }
}

// Prefix 0 selects the one-byte opcodes, and a pair absent from the table gives an empty name.
TEST(Encoder, InstructionNamesFromTheTable) {
  EXPECT_EQ(instruction_name(0, 0x7C), "i64.add");
  EXPECT_EQ(instruction_name(0xFC, 0x0A), "memory.copy");
  EXPECT_EQ(instruction_name(0, 0xFF), "");
}

}  // namespace
}  // namespace norva::wasm_bin
