#pragma once
// The value types of the WebAssembly fast path: what a parameter, result,
// local or intermediate of an admitted function is at the WebAssembly level,
// and how the glue passes it across the boundary.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/types.h"

namespace norva {

// The element type of an array value; same variants, same numbers as
// ArrayDtype (and as the glue's dtype tags).
enum class Dtype : std::uint8_t { Int32 = 0, Int64 = 1, Float32 = 2, Float64 = 3, Uint8 = 4 };

[[nodiscard]] Dtype to_dtype(ArrayDtype dtype);
// "Int32" ... "Uint8".
[[nodiscard]] std::string_view dtype_name(Dtype dtype);

// The variant number is part of the contract: tables are indexed by it.
enum class WasmKind : std::uint8_t {
  I64 = 0,         // a Python int
  F64 = 1,         // a Python float
  F32 = 2,         // a 32-bit float; no checker type lowers to it
  I32 = 3,         // a bool
  Ptr = 4,         // a string address; also Any inside a container
  PtrList = 5,     // list or set: element
  PtrDict = 6,     // key, value
  PtrTuple = 7,    // elements in order
  PtrClosure = 8,  // params, optional ret
  PtrArray = 9,    // dtype, ndim
};

// A WasmType owns its nested types: copying copies the whole tree; equality
// and hashing are structural.
struct WasmType {
  WasmKind kind = WasmKind::I64;
  // PtrList: {element}; PtrDict: {key, value}; PtrTuple: elements;
  // PtrClosure: the parameters.
  std::vector<WasmType> items;
  // PtrClosure: the return type, absent when the callable returns None or
  // nothing. A vector of zero or one entry keeps the copy deep and the
  // type complete here.
  std::vector<WasmType> ret;
  Dtype dtype = Dtype::Int32;  // PtrArray
  std::uint32_t ndim = 0;      // PtrArray

  static WasmType scalar(WasmKind k) { return WasmType{k, {}, {}, Dtype::Int32, 0}; }
  static WasmType i64() { return scalar(WasmKind::I64); }
  static WasmType f64() { return scalar(WasmKind::F64); }
  static WasmType f32() { return scalar(WasmKind::F32); }
  static WasmType i32() { return scalar(WasmKind::I32); }
  static WasmType ptr() { return scalar(WasmKind::Ptr); }
  static WasmType list(WasmType element) {
    return WasmType{WasmKind::PtrList, {std::move(element)}, {}, Dtype::Int32, 0};
  }
  static WasmType dict(WasmType key, WasmType value) {
    return WasmType{WasmKind::PtrDict, {std::move(key), std::move(value)}, {}, Dtype::Int32, 0};
  }
  static WasmType tuple(std::vector<WasmType> elements) {
    return WasmType{WasmKind::PtrTuple, std::move(elements), {}, Dtype::Int32, 0};
  }
  static WasmType closure(std::vector<WasmType> params, std::optional<WasmType> ret) {
    WasmType t{WasmKind::PtrClosure, std::move(params), {}, Dtype::Int32, 0};
    if (ret) t.ret.push_back(std::move(*ret));
    return t;
  }
  static WasmType array(Dtype dtype, std::uint32_t ndim) {
    return WasmType{WasmKind::PtrArray, {}, {}, dtype, ndim};
  }

  // Carried as an i32 address into linear memory (every Ptr* variant).
  bool is_pointer() const { return kind >= WasmKind::Ptr; }
  const WasmType& element() const { return items[0]; }  // PtrList
  const WasmType& key() const { return items[0]; }      // PtrDict
  const WasmType& value() const { return items[1]; }    // PtrDict
  const WasmType* closure_ret() const { return ret.empty() ? nullptr : &ret[0]; }

  friend bool operator==(const WasmType&, const WasmType&) = default;
};

// The debug text used in messages: I64, PtrList(F64), PtrDict(Ptr, I64),
// PtrTuple([I64, Ptr]), PtrClosure { params: [I64], ret: Some(F64) },
// PtrArray { dtype: Float64, ndim: 2 }.
[[nodiscard]] std::string to_string(const WasmType& type);

[[nodiscard]] std::size_t hash_value(const WasmType& type);

// The lowering of a checker type, or nothing. `Any` nested inside a
// container, tuple or callable lowers to Ptr; a type with any part that has
// no lowering has none.
[[nodiscard]] std::optional<WasmType> to_wasm_type(const Type& type);

}  // namespace norva

template <>
struct std::hash<norva::WasmType> {
  std::size_t operator()(const norva::WasmType& t) const noexcept { return norva::hash_value(t); }
};
