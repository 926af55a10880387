// One emission: the context is derived from the admitted functions first
// (imports, strings, flags, error codes, indices), so that every index the
// lowering needs is known before the first body is written; then the module
// is written section by section.
#include <algorithm>

#include "codegen_wasm/lowering.h"
#include "wasm/admission_tables.h"
#include "wasm/sections.h"

namespace norva::wasm_emit {

namespace {

using wasm_bin::ByteWriter;
using wasm_bin::ExternKind;
using wasm_bin::SectionId;

// The host's dictionary functions, in the order they are imported.
struct DictImport {
  const char* name;
  std::vector<ValType> params;
  std::vector<ValType> results;
};
// The table order fixes the import indices, the function types and the import entries, which are
// produced by separate loops over this table. Reordering it is fine as long as all of them keep
// using it; a different order in one loop would bind calls to the wrong host function.
const std::vector<DictImport>& dict_imports() {
  static const std::vector<DictImport> table = {
      {"__dict_del_str", {ValType::I32, ValType::I32}, {}},
      {"__dict_get_str", {ValType::I32, ValType::I32}, {ValType::I64}},
      {"__dict_has_str", {ValType::I32, ValType::I32}, {ValType::I32}},
      {"__dict_len", {ValType::I32}, {ValType::I32}},
      {"__dict_new", {}, {ValType::I32}},
      {"__dict_set_str", {ValType::I32, ValType::I32, ValType::I64}, {}},
  };
  return table;
}

struct FuncType {
  std::vector<ValType> params;
  std::vector<ValType> results;
};

// Writes 0x60, the tag of a function type, then the parameter and result lists, each preceded by
// its length.
void write_func_type(ByteWriter& w, const FuncType& t) {
  w.byte(0x60);
  w.u32(static_cast<std::uint32_t>(t.params.size()));
  for (ValType v : t.params) w.byte(static_cast<std::uint8_t>(v));
  w.u32(static_cast<std::uint32_t>(t.results.size()));
  for (ValType v : t.results) w.byte(static_cast<std::uint8_t>(v));
}

// A signature refers to its function by position in the module, so `module` must be the same block
// the analysis saw. A position past the end or on another kind of statement throws.
const Stmt::FuncDef& admitted_def(const Block& module, const FnSignature& sig) {
  if (sig.stmt_index >= module.size() || !module[sig.stmt_index].is<Stmt::FuncDef>()) {
    throw WasmEmitterFault("internal error: entered unreachable code: Expected FuncDef");
  }
  return *module[sig.stmt_index].as<Stmt::FuncDef>();
}

// The allocator: returns the heap pointer and advances it by `size`,
// growing the memory by whole pages when the new end lies beyond it.
std::string alloc_body() {
  // Parameter 0 is the size, local 1 the old heap pointer, which is the result, and local 2 the
  // number of bytes missing. Global 0 must be the heap pointer, an order derive_context and the
  // global section both keep.
  Code c;
  c.global_get(0);
  c.local_tee(1);
  c.local_get(0);
  c.i32_add();
  c.global_set(0);
  // Computes new end minus memory size. With one page, a heap pointer of 65000 and a size of 1000,
  // the new end is 66000 and 464 bytes are missing.
  c.global_get(0);
  c.memory_size();
  c.i32_const(65536);
  c.i32_mul();
  c.i32_sub();
  c.local_tee(2);
  c.i32_const(0);
  // The comparison is signed because the difference is negative while there is room; read as
  // unsigned it would look huge and grow the memory on each such call.
  c.i32_gt_s();
  c.if_();
  // Rounds up to whole pages: (464 + 65535) / 65536 gives 1.
  c.local_get(2);
  c.i32_const(65535);
  c.i32_add();
  c.i32_const(65536);
  c.i32_div_u();
  c.memory_grow();
  c.drop();
  c.end();
  c.local_get(1);
  c.end();
  return wasm_bin::function_body({wasm_bin::LocalGroup{2, ValType::I32}}, c);
}

// A return type without a WebAssembly counterpart means a function with no result, not an error,
// whereas derive_context throws for such a parameter.
std::optional<ValType> result_of(const Type& ret) {
  std::optional<WasmType> t = to_wasm_type(ret);
  if (!t) return std::nullopt;
  return wasm_val_type(*t);
}

// Passes just the top-level statements of each admitted body; the scans walk into nested ones
// themselves. Stops at the first hit.
bool any_stmt(const WasmEmitter& ctx, const Block& module, bool (*scan)(const Stmt&)) {
  for (const auto& [name, sig] : ctx.admitted) {
    for (const Stmt& s : admitted_def(module, sig).body) {
      if (scan(s)) return true;
    }
  }
  return false;
}

// Steps 1 to 12: everything the lowering looks up.
void derive_context(WasmEmitter& ctx, const Block& module, const AdmissionResult& analysis,
                    std::vector<const FnSignature*>& by_source) {
  // by_source will hold pointers into this copy, so ctx.admitted must not change between here and
  // the end of the emission.
  ctx.admitted = analysis.admitted;
  for (const auto& [name, sig] : ctx.admitted) {
    (void)admitted_def(module, sig);
    for (const ParamSig& p : sig.params) {
      if (!to_wasm_type(p.ty)) {
        throw WasmEmitterFault("internal error: parameter `" + p.name + "` of `" + name +
                               "` has no WebAssembly type");
      }
    }
  }
  ctx.module_names.clear();
  ctx.math_aliases.clear();
  for (const auto& [name, binding] : analysis.bindings) {
    ctx.module_names.insert(name);
    // Only aliases of functions with a known arity are kept; an alias of anything else in math is
    // left out and gets no import.
    if (binding.kind.tag == BindingKind::Tag::MathAlias && math_function_arity(binding.kind.text)) {
      ctx.math_aliases.emplace(name, binding.kind.text);
    }
  }
  ctx.math_imports.clear();
  for (const auto& [name, sig] : ctx.admitted) {
    collect_math_uses(admitted_def(module, sig).body, ctx.math_aliases, ctx.math_imports);
  }
  ctx.import_indices.clear();
  ctx.string_data.clear();
  ctx.string_addrs.clear();
  ctx.data_end = 0;
  for (const auto& [name, sig] : ctx.admitted) intern_body_strings(ctx, admitted_def(module, sig).body);

  // Memory is needed if there is an interned string, a pointer in a signature, or a statement that
  // needs it. The cheap checks come first and the body scan runs only if they find nothing.
  ctx.uses_memory = !ctx.string_data.empty();
  for (const auto& [name, sig] : ctx.admitted) {
    if (ctx.uses_memory) break;
    for (const ParamSig& p : sig.params) {
      std::optional<WasmType> t = to_wasm_type(p.ty);
      if (t && t->is_pointer()) ctx.uses_memory = true;
    }
    std::optional<WasmType> r = to_wasm_type(sig.ret);
    if (r && r->is_pointer()) ctx.uses_memory = true;
  }
  if (!ctx.uses_memory) ctx.uses_memory = any_stmt(ctx, module, stmt_uses_memory);
  ctx.raises_errors = any_stmt(ctx, module, stmt_raises);
  ctx.error_codes.clear();
  ctx.exception_bases.clear();
  if (ctx.raises_errors) {
    // Codes count up from 100 in collection order. A class met twice keeps its first code and base
    // and uses up no number, so the codes stay dense.
    std::uint32_t next = 100;
    for (const auto& [cls, base] : collect_exception_classes(module)) {
      if (ctx.error_codes.emplace(cls, next).second) ++next;
      ctx.exception_bases.emplace(cls, base);
    }
  }
  ctx.uses_dicts = any_stmt(ctx, module, stmt_uses_dicts);

  by_source.clear();
  for (const auto& [name, sig] : ctx.admitted) by_source.push_back(&sig);
  // Source order decides the function indices and the order of bodies and exports, independent of
  // the order in which ctx.admitted iterates.
  std::stable_sort(by_source.begin(), by_source.end(),
                   [](const FnSignature* a, const FnSignature* b) { return a->stmt_index < b->stmt_index; });

  collect_module_lambdas(ctx, module, by_source);

  // Function indices run through math imports, dictionary imports, the allocator if memory is
  // used, admitted functions, then lambdas. With 2 math imports, no dictionaries and memory, the
  // allocator is 2 and the first admitted function 3. The types and bodies in emit_wasm_module
  // must follow the same order.
  std::uint32_t index = 0;
  for (const std::string& f : ctx.math_imports) ctx.import_indices[f] = index++;
  if (ctx.uses_dicts) {
    for (const DictImport& d : dict_imports()) ctx.import_indices[d.name] = index++;
  }
  ctx.import_count = index;
  if (ctx.uses_memory) ++index;
  ctx.func_indices.clear();
  for (const FnSignature* sig : by_source) ctx.func_indices[sig->name] = index++;
  for (LambdaRecord& l : ctx.lambdas) l.func_index = index++;

  // Global 0 is the heap pointer when memory is used. The error code, the error message and the
  // overflow flag follow, as far as they exist; with memory and errors they are 1, 2 and 3.
  std::uint32_t global = ctx.uses_memory ? 1 : 0;
  if (ctx.raises_errors) {
    ctx.err_code_global = global++;
    if (ctx.uses_memory) ctx.err_msg_global = global++;
  }
  ctx.ovf_global = global;
}

}  // namespace

}  // namespace norva::wasm_emit

namespace norva {

using namespace wasm_emit;

std::string emit_wasm_module(WasmEmitter& ctx, const Block& module, const AdmissionResult& analysis) {
  std::vector<const FnSignature*> by_source;
  derive_context(ctx, module, analysis, by_source);

  // Function types: one per function, in function-index order.
  std::vector<FuncType> types;
  for (const std::string& f : ctx.math_imports) {
    // The arity is dereferenced unchecked, so each collected name must be in the arity table.
    // collect_math_uses tests this for `math.f` calls but inserts "pow" directly, so the table has
    // to list it.
    types.push_back(FuncType{std::vector<ValType>(*math_function_arity(f), ValType::F64), {ValType::F64}});
  }
  if (ctx.uses_dicts) {
    for (const DictImport& d : dict_imports()) types.push_back(FuncType{d.params, d.results});
  }
  if (ctx.uses_memory) types.push_back(FuncType{{ValType::I32}, {ValType::I32}});
  for (const FnSignature* sig : by_source) {
    FuncType t{lower_param_types(sig->params), {}};
    if (std::optional<ValType> r = result_of(sig->ret)) t.results.push_back(*r);
    types.push_back(std::move(t));
  }
  for (const LambdaRecord& l : ctx.lambdas) {
    // Each lambda takes an extra i32 ahead of its own parameters. Its type index is stored under
    // its signature, and a later lambda with an equal signature replaces the entry.
    FuncType t{{ValType::I32}, {}};
    for (const auto& [name, pt] : l.params) t.params.push_back(wasm_val_type(pt));
    if (l.ret) t.results.push_back(wasm_val_type(*l.ret));
    ctx.closure_type_indices[l.signature] = static_cast<std::uint32_t>(types.size());
    types.push_back(std::move(t));
  }

  // Bodies first (they may refuse functions); the sections follow.
  std::vector<std::string> bodies;
  if (ctx.uses_memory) bodies.push_back(alloc_body());
  for (const FnSignature* sig : by_source) {
    bodies.push_back(emit_function(ctx, admitted_def(module, *sig), *sig));
  }
  for (std::size_t i = 0; i < ctx.lambdas.size(); ++i) bodies.push_back(emit_lambda_function(ctx, i));

  ByteWriter m;
  // The length is given explicitly because the header contains zero bytes, at which a plain C
  // string would end.
  m.raw(std::string("\0asm\x01\0\0\0", 8));
  {
    ByteWriter w;
    for (const FuncType& t : types) write_func_type(w, t);
    ByteWriter s;
    s.vec(static_cast<std::uint32_t>(types.size()), w.bytes());
    m.section(SectionId::Type, s.bytes());
  }
  if (ctx.import_count > 0) {
    ByteWriter w;
    // The type index counts along with the imports, which works because `types` begins with the
    // imported functions in this same order.
    std::uint32_t type = 0;
    for (const std::string& f : ctx.math_imports) {
      w.name("math");
      w.name(f);
      w.byte(static_cast<std::uint8_t>(ExternKind::Func));
      w.u32(type++);
    }
    if (ctx.uses_dicts) {
      for (const DictImport& d : dict_imports()) {
        w.name("__dict");
        w.name(d.name);
        w.byte(static_cast<std::uint8_t>(ExternKind::Func));
        w.u32(type++);
      }
    }
    ByteWriter s;
    s.vec(ctx.import_count, w.bytes());
    m.section(SectionId::Import, s.bytes());
  }
  {
    // Type and function indices coincide, as `types` has one entry per function, so defined
    // function i simply names type import_count + i.
    const auto defined = static_cast<std::uint32_t>(types.size()) - ctx.import_count;
    ByteWriter w;
    for (std::uint32_t i = 0; i < defined; ++i) w.u32(ctx.import_count + i);
    ByteWriter s;
    s.vec(defined, w.bytes());
    m.section(SectionId::Function, s.bytes());
  }
  if (!ctx.lambdas.empty()) {
    ByteWriter s;
    s.u32(1);
    s.byte(0x70);  // funcref
    s.byte(0x01);  // minimum = maximum
    s.u32(static_cast<std::uint32_t>(ctx.lambdas.size()));
    s.u32(static_cast<std::uint32_t>(ctx.lambdas.size()));
    m.section(SectionId::Table, s.bytes());
  }
  {
    // One page of memory is declared, and exported below, even when ctx.uses_memory is false.
    ByteWriter s;
    s.u32(1);
    s.byte(0x00);  // no maximum
    s.u32(1);
    m.section(SectionId::Memory, s.bytes());
  }
  {
    ByteWriter w;
    std::uint32_t count = 0;
    // Each call appends one global, so the order of the calls is the index order set in
    // derive_context. A global added here must be counted there too.
    const auto global = [&](bool mutable_, std::int32_t init) {
      w.byte(static_cast<std::uint8_t>(ValType::I32));
      w.byte(mutable_ ? 1 : 0);
      Code c;
      c.i32_const(init);
      c.end();
      w.raw(c.bytes());
      ++count;
    };
    // The heap starts where the string data ends, so allocations do not overwrite the literals.
    if (ctx.uses_memory) global(true, static_cast<std::int32_t>(ctx.data_end));
    if (ctx.raises_errors) {
      global(true, 0);
      if (ctx.uses_memory) global(true, 0);
    }
    global(true, 0);   // __ovf
    global(false, 1);  // __norva_abi
    ByteWriter s;
    s.vec(count, w.bytes());
    m.section(SectionId::Global, s.bytes());
  }
  {
    ByteWriter w;
    std::uint32_t count = 0;
    const auto exp = [&](std::string_view name, ExternKind kind, std::uint32_t index) {
      w.name(name);
      w.byte(static_cast<std::uint8_t>(kind));
      w.u32(index);
      ++count;
    };
    for (const FnSignature* sig : by_source) exp(sig->name, ExternKind::Func, ctx.func_indices.at(sig->name));
    exp("memory", ExternKind::Memory, 0);
    if (ctx.uses_memory) {
      // The allocator is the first function after the imports, hence its index equals
      // import_count.
      exp("__alloc", ExternKind::Func, ctx.import_count);
      exp("__heap_ptr", ExternKind::Global, 0);
    }
    if (ctx.raises_errors) {
      exp("__err_code", ExternKind::Global, ctx.err_code_global);
      if (ctx.uses_memory) exp("__err_msg", ExternKind::Global, ctx.err_msg_global);
    }
    exp("__ovf", ExternKind::Global, ctx.ovf_global);
    exp("__norva_abi", ExternKind::Global, ctx.ovf_global + 1);
    ByteWriter s;
    s.vec(count, w.bytes());
    m.section(SectionId::Export, s.bytes());
  }
  // Appended without a section call, so the returned bytes must already include the section's id
  // and size. The format allows custom sections between any others.
  m.raw(wasm::abi_custom_section());
  if (!ctx.lambdas.empty()) {
    ByteWriter s;
    s.u32(1);
    s.u32(2);  // active, explicit table index
    s.u32(0);
    Code offset;
    offset.i32_const(0);
    offset.end();
    s.raw(offset.bytes());
    s.byte(0x00);  // function references
    s.u32(static_cast<std::uint32_t>(ctx.lambdas.size()));
    for (const LambdaRecord& l : ctx.lambdas) s.u32(l.func_index);
    m.section(SectionId::Element, s.bytes());
  }
  // The format places the data count after the elements and before the code, which lets a
  // validator check data references in bodies before reaching the data itself. The value is 1
  // because all strings share one segment.
  if (!ctx.string_data.empty()) {
    ByteWriter s;
    s.u32(1);
    m.section(SectionId::DataCount, s.bytes());
  }
  {
    ByteWriter w;
    for (const std::string& b : bodies) w.raw(b);
    ByteWriter s;
    s.vec(static_cast<std::uint32_t>(bodies.size()), w.bytes());
    m.section(SectionId::Code, s.bytes());
  }
  if (!ctx.string_data.empty()) {
    ByteWriter bytes;
    // Four zero bytes keep address 0 free of strings. Each string then has a 4-byte little-endian
    // length and its bytes, without padding: a first string "ab" has its length at 4 and text at
    // 8, and the next entry begins at 10. The addresses handed out while interning must match this
    // layout.
    bytes.raw(std::string(4, '\0'));
    for (const auto& [text, addr] : ctx.string_data) {
      const auto n = static_cast<std::uint32_t>(text.size());
      for (int i = 0; i < 4; ++i) bytes.byte(static_cast<std::uint8_t>(n >> (8 * i)));
      bytes.raw(text);
    }
    ByteWriter s;
    s.u32(1);
    s.u32(0);  // active, memory 0
    Code offset;
    offset.i32_const(0);
    offset.end();
    s.raw(offset.bytes());
    s.vec(static_cast<std::uint32_t>(bytes.size()), bytes.bytes());
    m.section(SectionId::Data, s.bytes());
  }
  return m.take();
}

// Rejections are moved out only after the emission has finished, since lowering the bodies is what
// can add them.
WasmEmission emit_wasm(const Block& module, const AdmissionResult& analysis) {
  WasmEmitter ctx;
  std::string bytes = emit_wasm_module(ctx, module, analysis);
  return WasmEmission{std::move(bytes), std::move(ctx.rejections)};
}

}  // namespace norva
