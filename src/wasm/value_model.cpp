/*
 * Lowers checker types to WebAssembly value types, and gives those types their debug text and
 * hash. All three are recursive over the type tree: to_wasm_type builds it through lower_inner and
 * lower_all, giving up on the whole type as soon as one part has no lowering, while to_string and
 * hash_value walk the finished tree.
 */
#include "wasm/value_model.h"

#include <array>
#include <fmt/format.h>

namespace norva {

namespace {

// Indexed by the numeric value of WasmKind, so the order must match the enum; kDtypeNames depends
// on Dtype in the same way.
constexpr std::array<std::string_view, 10> kKindNames = {
    "I64", "F64", "F32", "I32", "Ptr", "PtrList", "PtrDict", "PtrTuple", "PtrClosure", "PtrArray"};
constexpr std::array<std::string_view, 5> kDtypeNames = {"Int32", "Int64", "Float32", "Float64",
                                                         "Uint8"};

// Declared ahead because append and append_list call each other.
void append(std::string& out, const WasmType& t);

void append_list(std::string& out, const std::vector<WasmType>& items) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    append(out, items[i]);
  }
  out += ']';
}

void append(std::string& out, const WasmType& t) {
  out += kKindNames[static_cast<std::size_t>(t.kind)];
  switch (t.kind) {
    case WasmKind::PtrList:
      out += '(';
      append(out, t.element());
      out += ')';
      break;
    case WasmKind::PtrDict:
      out += '(';
      append(out, t.key());
      out += ", ";
      append(out, t.value());
      out += ')';
      break;
    case WasmKind::PtrTuple:
      out += '(';
      append_list(out, t.items);
      out += ')';
      break;
    case WasmKind::PtrClosure:
      out += " { params: ";
      append_list(out, t.items);
      out += ", ret: ";
      // An absent result prints as None, so a closure from I64 to nothing reads `PtrClosure {
      // params: [I64], ret: None }`.
      if (const WasmType* r = t.closure_ret()) {
        out += "Some(";
        append(out, *r);
        out += ')';
      } else {
        out += "None";
      }
      out += " }";
      break;
    case WasmKind::PtrArray:
      out += fmt::format(" {{ dtype: {}, ndim: {} }}", dtype_name(t.dtype), t.ndim);
      break;
    default:
      break;
  }
}

// A nested part: Any stands for a pointer to a boxed value.
std::optional<WasmType> lower_inner(const Type& t) {
  // Any is accepted only on this nested path; to_wasm_type itself returns nothing for it. As
  // strings lower to Ptr too, `list[str]` and `list[Any]` both become PtrList(Ptr).
  if (t.is(TypeKind::Any)) return WasmType::ptr();
  return to_wasm_type(t);
}

std::optional<std::vector<WasmType>> lower_all(std::span<const Type> types) {
  std::vector<WasmType> out;
  out.reserve(types.size());
  for (const Type& t : types) {
    auto lowered = lower_inner(t);
    if (!lowered) return std::nullopt;
    out.push_back(std::move(*lowered));
  }
  return out;
}

}  // namespace

// A plain cast, valid only while Dtype and ArrayDtype number their variants alike.
Dtype to_dtype(ArrayDtype dtype) { return static_cast<Dtype>(static_cast<std::uint8_t>(dtype)); }

std::string_view dtype_name(Dtype dtype) { return kDtypeNames[static_cast<std::size_t>(dtype)]; }

std::string to_string(const WasmType& type) {
  std::string out;
  append(out, type);
  return out;
}

// Every field that the defaulted equality compares is mixed in, so equal types hash equally. A
// field added to WasmType should be mixed here as well, or types differing only in it will
// collide.
std::size_t hash_value(const WasmType& type) {
  std::size_t h = static_cast<std::size_t>(type.kind) * 0x9e3779b97f4a7c15ULL;
  auto mix = [&](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  // The lengths mark where `items` ends and `ret` begins. Without them, parameters [I64, F64] with
  // no result would feed in the same child hashes as parameters [I64] with result F64.
  mix(type.items.size());
  for (const WasmType& item : type.items) mix(hash_value(item));
  mix(type.ret.size());
  for (const WasmType& r : type.ret) mix(hash_value(r));
  mix(static_cast<std::size_t>(type.dtype));
  mix(type.ndim);
  return h;
}

std::optional<WasmType> to_wasm_type(const Type& type) {
  switch (type.kind) {
    case TypeKind::Int:
      return WasmType::i64();
    case TypeKind::Float:
      return WasmType::f64();
    case TypeKind::Str:
      return WasmType::ptr();
    case TypeKind::Bool:
      return WasmType::i32();
    case TypeKind::List:
    // A set lowers to the same type as a list, so `set[int]` and `list[int]` compare equal
    // afterwards and the difference cannot be recovered from the WasmType.
    case TypeKind::Set: {
      auto element = lower_inner(type.element());
      if (!element) return std::nullopt;
      return WasmType::list(std::move(*element));
    }
    case TypeKind::Dict: {
      auto key = lower_inner(type.key());
      if (!key) return std::nullopt;
      auto value = lower_inner(type.value());
      if (!value) return std::nullopt;
      return WasmType::dict(std::move(*key), std::move(*value));
    }
    case TypeKind::Tuple: {
      auto elements = lower_all(type.items());
      if (!elements) return std::nullopt;
      return WasmType::tuple(std::move(*elements));
    }
    case TypeKind::Callable: {
      auto params = lower_all(type.params());
      if (!params) return std::nullopt;
      const Type& r = type.ret();
      // A missing result is a valid closure, so it must be handled before lower_inner, which would
      // return nothing for None or Void and reject the whole callable.
      if (r.is(TypeKind::None) || r.is(TypeKind::Void)) {
        return WasmType::closure(std::move(*params), std::nullopt);
      }
      auto ret = lower_inner(r);
      if (!ret) return std::nullopt;
      return WasmType::closure(std::move(*params), std::move(*ret));
    }
    case TypeKind::Array:
      return WasmType::array(to_dtype(type.dtype), type.ndim);
    case TypeKind::None:
    case TypeKind::Optional:
    case TypeKind::Union:
    case TypeKind::Named:
    case TypeKind::TypeVar:
    case TypeKind::Any:
    case TypeKind::Void:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace norva
