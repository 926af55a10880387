// The lowering of checker types into WebAssembly value types, their text
// form, equality and hashing.

#include <gtest/gtest.h>

#include <unordered_set>

#include "wasm/value_model.h"

namespace norva {
namespace {

// One row of the table. The expected type is given as its debug text, so a row checks to_wasm_type
// and to_string together, and a change to the text form breaks rows whose lowering is still right.
struct LoweringCase {
  const char* what;
  Type type;
  const char* expected;  // debug text, or nullptr for "no lowering"
};

// Any becomes Ptr inside a container or callable but has no lowering when bare. None and void are
// accepted only as a callable's result, where they give `ret: None`. A single part without a
// lowering leaves the whole type without one, so Tuple[int, Optional[int]] gives nothing rather
// than a partial tuple.
TEST(ValueModel, LowersCheckerTypesByTheTable) {
  const Type any = Type::any();
  const LoweringCase cases[] = {
      {"int", Type::int_(), "I64"},
      {"float", Type::float_(), "F64"},
      {"str", Type::str(), "Ptr"},
      {"bool", Type::bool_(), "I32"},
      {"List[Any]", Type::list(any), "PtrList(Ptr)"},
      {"List[List[float]]", Type::list(Type::list(Type::float_())), "PtrList(PtrList(F64))"},
      {"Set[int] shares the list form", Type::set(Type::int_()), "PtrList(I64)"},
      {"Dict[str, Any]", Type::dict(Type::str(), any), "PtrDict(Ptr, Ptr)"},
      {"Tuple[int, Any]", Type::tuple({Type::int_(), any}), "PtrTuple([I64, Ptr])"},
      {"empty tuple", Type::tuple({}), "PtrTuple([])"},
      {"Callable[[int], None]", Type::callable({Type::int_()}, Type::none()),
       "PtrClosure { params: [I64], ret: None }"},
      {"Callable[[], void]", Type::callable({}, Type::void_()), "PtrClosure { params: [], ret: None }"},
      {"Callable[[Any, float], Any]", Type::callable({any, Type::float_()}, any),
       "PtrClosure { params: [Ptr, F64], ret: Some(Ptr) }"},
      {"Callable[[int], float]", Type::callable({Type::int_()}, Type::float_()),
       "PtrClosure { params: [I64], ret: Some(F64) }"},
      {"Array[float32, 2] is an address, never F32", Type::array(2, ArrayDtype::Float32),
       "PtrArray { dtype: Float32, ndim: 2 }"},
      {"Array[uint8, 1]", Type::array(1, ArrayDtype::Uint8), "PtrArray { dtype: Uint8, ndim: 1 }"},
      {"bare Any", any, nullptr},
      {"None", Type::none(), nullptr},
      {"void", Type::void_(), nullptr},
      {"Optional[int]", Type::optional(Type::int_()), nullptr},
      {"int | str", Type::union_({Type::int_(), Type::str()}), nullptr},
      {"named", Type::named("Point"), nullptr},
      {"type variable", Type::type_var("T"), nullptr},
      {"Tuple[int, Optional[int]]: one part without a lowering",
       Type::tuple({Type::int_(), Type::optional(Type::int_())}), nullptr},
      {"List[None]", Type::list(Type::none()), nullptr},
      {"Dict[str, Point]", Type::dict(Type::str(), Type::named("Point")), nullptr},
      {"Callable returning Optional", Type::callable({}, Type::optional(Type::int_())), nullptr},
      {"Callable with a void parameter", Type::callable({Type::void_()}, Type::int_()), nullptr},
  };
  for (const LoweringCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto lowered = to_wasm_type(c.type);
    if (!c.expected) {
      // The dereference is sound because the streamed message is evaluated only when the check
      // fails, that is, when there is a value.
      EXPECT_FALSE(lowered.has_value()) << to_string(*lowered);
    } else {
      // ASSERT rather than EXPECT: it leaves the test before the next line can dereference an
      // empty optional.
      ASSERT_TRUE(lowered.has_value());
      EXPECT_EQ(to_string(*lowered), c.expected);
    }
  }
}

// Pins the numeric values, so inserting or reordering enumerators fails here even where all code
// that uses them by name still compiles.
TEST(ValueModel, VariantAndDtypeNumbersAreTheContract) {
  EXPECT_EQ(static_cast<int>(WasmKind::I64), 0);
  EXPECT_EQ(static_cast<int>(WasmKind::Ptr), 4);
  EXPECT_EQ(static_cast<int>(WasmKind::PtrArray), 9);
  const ArrayDtype dtypes[] = {ArrayDtype::Int32, ArrayDtype::Int64, ArrayDtype::Float32,
                               ArrayDtype::Float64, ArrayDtype::Uint8};
  const char* names[] = {"Int32", "Int64", "Float32", "Float64", "Uint8"};
  // The index i serves as the position in both arrays and as the expected number, so the two
  // arrays must stay in step. Going through to_dtype also checks the mapping from the checker's
  // own dtype.
  for (int i = 0; i < 5; ++i) {
    const Dtype d = to_dtype(dtypes[i]);
    EXPECT_EQ(static_cast<int>(d), i);
    EXPECT_EQ(dtype_name(d), names[i]);
  }
}

TEST(ValueModel, CopiesAreDeepAndEqualityAndHashingAreStructural) {
  WasmType nested = WasmType::closure(
      {WasmType::list(WasmType::dict(WasmType::ptr(), WasmType::i64()))}, WasmType::f64());
  WasmType copy = nested;
  EXPECT_EQ(copy, nested);
  // Equal values must hash alike, or a hash set could hold both and miss lookups.
  EXPECT_EQ(std::hash<WasmType>{}(copy), std::hash<WasmType>{}(nested));
  // The path leads from the closure's first parameter, a list, to its element, a dict, and then to
  // the dict's value type, which turns from I64 into F64.
  copy.items[0].items[0].items[1] = WasmType::f64();  // change deep inside the copy
  EXPECT_NE(copy, nested);
  // The original still prints I64, so the copy shares no inner node with it.
  EXPECT_EQ(to_string(nested), "PtrClosure { params: [PtrList(PtrDict(Ptr, I64))], ret: Some(F64) }");

  // Values that differ only in a payload are different keys.
  std::unordered_set<WasmType> keys = {
      WasmType::closure({WasmType::i64()}, std::nullopt),
      WasmType::closure({WasmType::i64()}, WasmType::i64()),
      WasmType::closure({}, WasmType::i64()),
      WasmType::array(Dtype::Float64, 1),
      WasmType::array(Dtype::Float64, 2),
      WasmType::array(Dtype::Int64, 2),
      WasmType::tuple({WasmType::i64(), WasmType::f64()}),
      WasmType::tuple({WasmType::f64(), WasmType::i64()}),
      WasmType::list(WasmType::i32()),
      WasmType::i32(),
      WasmType::f32(),
  };
  // All eleven values must stay distinct. Two that compared equal would merge and lower the count;
  // a mere hash collision would not.
  EXPECT_EQ(keys.size(), 11u);
  // A freshly built equal value finds the stored key, so lookup goes by content, not by identity.
  EXPECT_TRUE(keys.count(WasmType::array(Dtype::Float64, 2)));
  EXPECT_FALSE(keys.count(WasmType::array(Dtype::Float32, 2)));
}

}  // namespace
}  // namespace norva
