// Local slots: parameters first, then the body's own variables, then the
// scratch locals every lowering relies on, all declared before the body is
// lowered. The lowering looks slots up by name or through FuncState's
// lists; a slot made while lowering lies outside the declaration, which
// leaves the function invalid (and so on JavaScript).
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

namespace {

// Slot numbers and positions in slot_types advance together, so the entry at index n gives the
// value type of slot n. declared_locals depends on this pairing when it cuts the list.
std::uint32_t next_slot(FuncState& st, const WasmType& type) {
  const std::uint32_t slot = st.next_local++;
  st.slot_types.push_back(wasm_val_type(type));
  return slot;
}

}  // namespace

// Declaring a name again points it at a new slot. The old slot stays in slot_types and is still
// declared, but the name no longer reaches it.
std::uint32_t declare_local(FuncState& st, const std::string& name, const WasmType& type) {
  const std::uint32_t slot = next_slot(st, type);
  st.locals.insert_or_assign(name, LocalSlot{type, slot});
  return slot;
}

// Hidden slots go into a map of their own, so lookup_local does not find them and they cannot
// shadow a source variable. Only the slot number is kept there, not the full type.
std::uint32_t declare_hidden(FuncState& st, const std::string& name, const WasmType& type) {
  const std::uint32_t slot = next_slot(st, type);
  st.hidden.insert_or_assign(name, slot);
  return slot;
}

// An existing slot is returned whatever type it was declared with; `type` matters only when the
// name is new.
std::uint32_t local_slot(FuncState& st, const std::string& name, const WasmType& type) {
  if (auto it = st.locals.find(name); it != st.locals.end()) return it->second.slot;
  return declare_local(st, name, type);
}

// Returns null for an unknown name. The pointer refers into st.locals, and a later declaration of
// the same name overwrites the entry behind it.
const LocalSlot* lookup_local(const FuncState& st, const std::string& name) {
  auto it = st.locals.find(name);
  return it != st.locals.end() ? &it->second : nullptr;
}

namespace {
// Indexed by type_class, in the same order as `types` in declare_fixed_scratch.
constexpr const char* kClassSuffix[3] = {"i32", "i64", "f64"};
}  // namespace

// Reserves nothing: it gives a scratch slot from declare_fixed_scratch, which must have run, a
// name that lookups can find. Side "l" with an i64 yields "$chl_i64"; any other side means right.
// The entry records the full `type`, and a second bind of the same side and class replaces it.
std::string bind_chain_slot(FuncState& st, const std::string& side, const WasmType& type) {
  const std::size_t cls = type_class(type);
  const bool left = side == "l";
  std::string name = std::string("$ch") + (left ? "l" : "r") + "_" + kClassSuffix[cls];
  const std::uint32_t slot = left ? st.chl_slots[cls] : st.chr_slots[cls];
  st.locals.insert_or_assign(name, LocalSlot{type, slot});
  return name;
}

// Makes five slots for each of the three classes and five i32 slots besides, 20 in all.
void declare_fixed_scratch(FuncState& st) {
  const WasmType types[3] = {WasmType::i32(), WasmType::i64(), WasmType::f64()};
  for (std::size_t c = 0; c < 3; ++c) {
    const std::string suffix = kClassSuffix[c];
    st.lg_slots[c] = declare_hidden(st, "$lg_" + suffix, types[c]);
    st.chl_slots[c] = declare_hidden(st, "$chl_" + suffix, types[c]);
    st.chr_slots[c] = declare_hidden(st, "$chr_" + suffix, types[c]);
    st.lc_pairs[c].first = declare_hidden(st, "$lca_" + suffix, types[c]);
    st.lc_pairs[c].second = declare_hidden(st, "$lcb_" + suffix, types[c]);
  }
  const char* names[5] = {"pa", "pb", "la", "lb", "ix"};
  for (std::size_t i = 0; i < 5; ++i) {
    st.lc_slots[i] = declare_hidden(st, std::string("$lc_") + names[i], WasmType::i32());
  }
}

// Each level adds one entry to each of the three lists, so starting from empty lists, index d
// belongs to nesting level d. A level costs 4 slots, or 12 with array2d.
void declare_subscript_levels(FuncState& st, std::size_t levels, bool array2d) {
  for (std::size_t d = 0; d < levels; ++d) {
    const std::string n = std::to_string(d);
    const std::uint32_t l = declare_hidden(st, "__subl" + n, WasmType::i32());
    const std::uint32_t i = declare_hidden(st, "__subi" + n, WasmType::i32());
    st.sub_pairs_a.emplace_back(l, i);
    const std::uint32_t sn = declare_hidden(st, "__subn" + n, WasmType::i64());
    const std::uint32_t sl = declare_hidden(st, "__subL" + n, WasmType::i64());
    st.sub_pairs_b.emplace_back(sn, sl);
    // Without array2d the entry is still pushed, to keep the indexes aligned. Its zeros are not
    // reserved slots, so they must not be used as such.
    std::array<std::uint32_t, 8> a2{};
    if (array2d) {
      const char* i32s[4] = {"__a2arr", "__a2i", "__a2j", "__a2oob"};
      const char* i64s[4] = {"__a2n0", "__a2l0", "__a2n1", "__a2l1"};
      for (std::size_t k = 0; k < 4; ++k) a2[k] = declare_hidden(st, i32s[k] + n, WasmType::i32());
      for (std::size_t k = 0; k < 4; ++k) a2[4 + k] = declare_hidden(st, i64s[k] + n, WasmType::i64());
    }
    st.array2d_slots.push_back(a2);
  }
}

void declare_check_locals(FuncState& st) {
  for (int i = 0; i < 4; ++i) st.ck_i64.push_back(declare_hidden(st, "__ck" + std::to_string(i), WasmType::i64()));
  for (int i = 0; i < 3; ++i) st.pw_i64.push_back(declare_hidden(st, "__pw" + std::to_string(i), WasmType::i64()));
  for (int i = 0; i < 2; ++i) {
    st.ckf_f64.push_back(declare_hidden(st, "__ckf" + std::to_string(i), WasmType::f64()));
  }
}

void declare_memory_scratch(FuncState& st) {
  for (int i = 0; i < 8; ++i) st.tmp_i32.push_back(declare_hidden(st, "__t" + std::to_string(i), WasmType::i32()));
  for (int i = 0; i < 4; ++i) {
    st.save_slots.push_back(declare_hidden(st, "__sv" + std::to_string(i), WasmType::i32()));
  }
}

// `first` is the number of leading slots to leave out, which is how parameters, already declared
// by the function type, stay out of the local declarations. It must not exceed the size of
// slot_types.
std::vector<wasm_bin::LocalGroup> declared_locals(const FuncState& st, std::uint32_t first) {
  std::vector<ValType> types(st.slot_types.begin() + first, st.slot_types.end());
  return wasm_bin::group_locals(types);
}

}  // namespace norva::wasm_emit
