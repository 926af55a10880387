#pragma once
// A WebAssembly binary encoder: LEB128 numbers, names, section framing and
// instruction bodies. Every number is written in its shortest LEB128 form,
// so equal inputs always give equal bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norva::wasm_bin {

// Value types by their binary codes.
enum class ValType : std::uint8_t { I32 = 0x7F, I64 = 0x7E, F32 = 0x7D, F64 = 0x7C };

// The type of a block, loop or if: empty, or one result value.
struct BlockType {
  std::uint8_t code = 0x40;
  static constexpr BlockType empty() { return BlockType{}; }
  static constexpr BlockType of(ValType t) { return BlockType{static_cast<std::uint8_t>(t)}; }
};

// Section ids.
enum class SectionId : std::uint8_t {
  Custom = 0,
  Type = 1,
  Import = 2,
  Function = 3,
  Table = 4,
  Memory = 5,
  Global = 6,
  Export = 7,
  Start = 8,
  Element = 9,
  Code = 10,
  Data = 11,
  DataCount = 12,
};

// Export and import kinds.
enum class ExternKind : std::uint8_t { Func = 0, Table = 1, Memory = 2, Global = 3 };

// A growable byte string with the encodings of the binary format.
class ByteWriter {
 public:
  void byte(std::uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  void raw(std::string_view bytes) { bytes_.append(bytes); }
  void u32(std::uint32_t v);  // unsigned LEB128
  void s32(std::int32_t v);   // signed LEB128
  void s64(std::int64_t v);   // signed LEB128
  void f32(float v);          // 4 bytes, little-endian
  void f64(double v);         // 8 bytes, little-endian
  void name(std::string_view text);  // length, then the UTF-8 bytes
  // A vector of `count` entries whose encodings are already in `content`.
  void vec(std::uint32_t count, std::string_view content);
  // Section framing: id, content size, content.
  void section(SectionId id, std::string_view content);

  const std::string& bytes() const { return bytes_; }
  std::string take() { return std::move(bytes_); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

// The code of one function body: its instructions, appended one method
// call per instruction. The methods are generated from wasm_ops.def.
class Code {
 public:
#define NV_WASM_IMM_none(id) void id();
#define NV_WASM_IMM_block(id) void id(BlockType type = BlockType::empty());
#define NV_WASM_IMM_label(id) void id(std::uint32_t depth);
#define NV_WASM_IMM_func(id) void id(std::uint32_t function);
#define NV_WASM_IMM_indirect(id) void id(std::uint32_t type, std::uint32_t table);
#define NV_WASM_IMM_local(id) void id(std::uint32_t local);
#define NV_WASM_IMM_global(id) void id(std::uint32_t global);
#define NV_WASM_IMM_mem(id) void id(std::uint32_t align, std::uint32_t offset);
#define NV_WASM_IMM_memidx(id) void id();
#define NV_WASM_IMM_memcopy(id) void id();
#define NV_WASM_IMM_i32(id) void id(std::int32_t value);
#define NV_WASM_IMM_i64(id) void id(std::int64_t value);
#define NV_WASM_IMM_f32(id) void id(float value);
#define NV_WASM_IMM_f64(id) void id(double value);
#define NV_WASM_OP(id, prefix, opcode, imm, text) NV_WASM_IMM_##imm(id)
#include "codegen_wasm/wasm_ops.def"
#undef NV_WASM_OP
#undef NV_WASM_IMM_none
#undef NV_WASM_IMM_block
#undef NV_WASM_IMM_label
#undef NV_WASM_IMM_func
#undef NV_WASM_IMM_indirect
#undef NV_WASM_IMM_local
#undef NV_WASM_IMM_global
#undef NV_WASM_IMM_mem
#undef NV_WASM_IMM_memidx
#undef NV_WASM_IMM_memcopy
#undef NV_WASM_IMM_i32
#undef NV_WASM_IMM_i64
#undef NV_WASM_IMM_f32
#undef NV_WASM_IMM_f64

  const std::string& bytes() const { return out_.bytes(); }
  std::size_t size() const { return out_.size(); }

 private:
  void opcode(std::uint8_t prefix, std::uint8_t code);
  ByteWriter out_;
};

// One (count, type) group of a function's local declarations.
struct LocalGroup {
  std::uint32_t count = 0;
  ValType type = ValType::I32;
};

// Groups consecutive locals of equal type, in order.
std::vector<LocalGroup> group_locals(const std::vector<ValType>& locals);

// A complete code-section entry: size, local groups, instructions. The
// instructions must end with the function's final `end`.
std::string function_body(const std::vector<LocalGroup>& locals, const Code& code);

// The text name of each instruction, for listings and messages; empty for
// bytes that are no instruction of the table.
std::string_view instruction_name(std::uint8_t prefix, std::uint8_t opcode);

}  // namespace norva::wasm_bin
