// The kernel vocabulary: exception codes and classes, call arities, value
// types and the except-clause families.

#include <gtest/gtest.h>

#include "tree.h"
#include "wasm/admission_tables.h"

namespace norva {
namespace {

using namespace test_tree;

// Lookup takes the whole name and is case-sensitive: "keyerror", "KeyErr" and "KeyError " with a
// trailing space all get no code. RuntimeError and Exception share code 7, so a code cannot always
// be turned back into one name. BaseException has no code at all.
TEST(AdmissionTables, ExceptionCodes) {
  const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
      {"ValueError", 1},        {"TypeError", 2},       {"IndexError", 3},
      {"KeyError", 4},          {"ZeroDivisionError", 5}, {"AssertionError", 6},
      {"RuntimeError", 7},      {"Exception", 7},       {"BaseException", std::nullopt},
      {"LookupError", std::nullopt}, {"keyerror", std::nullopt}, {"KeyErr", std::nullopt},
      {"KeyError ", std::nullopt},   {"", std::nullopt},
  };
  for (const auto& [name, code] : cases) {
    EXPECT_EQ(builtin_exception_code(name), code) << name;
  }
  // Every built-in exception name has a code.
  for (std::string_view n : BUILTIN_EXCEPTION_NAMES) {
    // Walks the table's own list, so a name added there without a code fails here even if the
    // cases above stay as they are. BaseException must stay out of that list, since it is expected
    // to have no code.
    EXPECT_TRUE(builtin_exception_code(n).has_value()) << n;
  }
}

// A class is listed when its first base is a built-in exception with a code or a class listed
// earlier, and it is paired with that direct base, not with the root: B gives "A", not
// "ValueError". One forward pass is what is expected here, so C is dropped although D turns out to
// be an exception.
TEST(AdmissionTables, ExceptionClassesFollowTheirFirstBaseInStatementOrder) {
  Block module;
  module.push_back(class_def("A", {name("ValueError")}));
  module.push_back(class_def("B", {name("A")}));
  module.push_back(class_def("C", {name("D")}));  // D comes later: not counted
  module.push_back(class_def("D", {name("KeyError")}));
  // The unknown first base settles it: the ValueError in second place is not looked at, so E is
  // missing from the expected list.
  module.push_back(class_def("E", {name("Base"), name("ValueError")}));  // first base only
  // A base written as a call counts by the name called, so F is paired with ValueError.
  module.push_back(class_def("F", {call(name("ValueError"), {str("x")})}));
  module.push_back(class_def("G", {}));
  // A dotted base is not resolved to an exception, so H is left out.
  module.push_back(class_def("H", {attr(name("errors"), "Bad")}));
  module.push_back(class_def("A", {name("TypeError")}));  // listed twice
  module.push_back(expr_stmt(name("x")));
  // A vector, not a map: order matters, and the second A adds its own entry at the end instead of
  // replacing the first. Code that searches these pairs must expect duplicate names.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"A", "ValueError"}, {"B", "A"}, {"D", "KeyError"}, {"F", "ValueError"}, {"A", "TypeError"}};
  EXPECT_EQ(collect_exception_classes(module), expected);
}

// A range holds the least and the greatest argument count, both included, so range takes 1 to 3.
// An empty result means the table gives no arity for that name, as for min, max and print; it does
// not mean zero arguments.
TEST(AdmissionTables, CallArities) {
  using Range = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
  const std::pair<const char*, Range> builtins[] = {
      {"len", std::make_pair(1u, 1u)},   {"abs", std::make_pair(1u, 1u)},
      {"int", std::make_pair(1u, 1u)},   {"float", std::make_pair(1u, 1u)},
      {"range", std::make_pair(1u, 3u)}, {"pow", std::make_pair(2u, 2u)},
      {"atan2", std::make_pair(2u, 2u)}, {"sqrt", std::make_pair(1u, 1u)},
      {"log10", std::make_pair(1u, 1u)}, {"min", std::nullopt},
      {"max", std::nullopt},             {"print", std::nullopt},
      {"hypot", std::nullopt},           {"Len", std::nullopt},
  };
  for (const auto& [n, range] : builtins) EXPECT_EQ(builtin_call_arity(n), range) << n;

  int math_names = 0;
  for (const char* n : {"sin", "cos", "tan", "log", "exp", "sqrt", "asin", "acos", "atan", "log2",
                        "ceil", "fabs", "log10", "floor", "pow", "atan2"}) {
    auto arity = math_function_arity(n);
    ASSERT_TRUE(arity) << n;
    // Wrapping n in a string_view compares the characters; a plain == on const char* would compare
    // addresses.
    EXPECT_EQ(*arity, std::string_view(n) == "pow" || std::string_view(n) == "atan2" ? 2u : 1u);
    ++math_names;
  }
  // Guards the list above: a name removed from it would otherwise just go untested.
  EXPECT_EQ(math_names, 16);
  // The math table is separate from the built-in one: len has an arity there but none here, while
  // sqrt, pow and atan2 are in both.
  for (const char* n : {"log1p", "hypot", "len", "e", "pi", "SQRT"}) {
    EXPECT_FALSE(math_function_arity(n)) << n;
  }
}

// Any is refused alone but accepted as a part of a list, dict, tuple or callable. None is accepted
// only as a callable's result. A refused part refuses the whole type, as in List[Optional[int]],
// and arrays stop at two dimensions.
TEST(AdmissionTables, WasmValueTypes) {
  const Type any = Type::any();
  const std::pair<const char*, std::pair<Type, bool>> cases[] = {
      {"int", {Type::int_(), true}},
      {"str", {Type::str(), true}},
      {"Any alone", {any, false}},
      {"None", {Type::none(), false}},
      {"void", {Type::void_(), false}},
      {"Optional[int]", {Type::optional(Type::int_()), false}},
      {"List[Any]", {Type::list(any), true}},
      {"Set[List[int]]", {Type::set(Type::list(Type::int_())), true}},
      {"List[Optional[int]]", {Type::list(Type::optional(Type::int_())), false}},
      {"Dict[str, Any]", {Type::dict(Type::str(), any), true}},
      {"Dict[Point, int]", {Type::dict(Type::named("Point"), Type::int_()), false}},
      {"Tuple[]", {Type::tuple({}), true}},
      {"Tuple[int, Any]", {Type::tuple({Type::int_(), any}), true}},
      {"Tuple[int, None]", {Type::tuple({Type::int_(), Type::none()}), false}},
      {"Callable[[int], None]", {Type::callable({Type::int_()}, Type::none()), true}},
      {"Callable[[Any], Any]", {Type::callable({any}, any), true}},
      {"Callable[[T], int]", {Type::callable({Type::type_var("T")}, Type::int_()), false}},
      {"Array 1-D", {Type::array(1, ArrayDtype::Int32), true}},
      {"Array 2-D", {Type::array(2, ArrayDtype::Float64), true}},
      {"Array 3-D", {Type::array(3, ArrayDtype::Float64), false}},
      {"union", {Type::union_({Type::int_(), Type::str()}), false}},
  };
  for (const auto& [what, c] : cases) EXPECT_EQ(is_wasm_value_type(c.first), c.second) << what;
}

// Each clause type is put to both questions, since one clause may catch both errors, as Exception
// does. Tuples are searched at any depth shown and one matching member is enough: (KeyError,
// (IndexError,)) catches index errors. A call is read by its callee, but errors.IndexError matches
// nothing despite its last part.
TEST(AdmissionTables, ExceptFamilies) {
  struct Case {
    const char* what;
    Expr type;
    bool index_error;
    bool zero_division;
  };
  Case cases[] = {
      {"Exception", name("Exception"), true, true},
      {"BaseException", name("BaseException"), true, true},
      {"IndexError", name("IndexError"), true, false},
      {"LookupError", name("LookupError"), true, false},
      {"ArithmeticError", name("ArithmeticError"), false, true},
      {"ZeroDivisionError()", call(name("ZeroDivisionError")), false, true},
      {"(KeyError, ArithmeticError)", tuple({name("KeyError"), name("ArithmeticError")}), false,
       true},
      {"(KeyError, (IndexError,))", tuple({name("KeyError"), tuple({name("IndexError")})}), true,
       false},
      {"errors.IndexError", attr(name("errors"), "IndexError"), false, false},
      {"ValueError", name("ValueError"), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(catches_index_error(c.type), c.index_error) << c.what;
    EXPECT_EQ(catches_zero_division(c.type), c.zero_division) << c.what;
  }
}

}  // namespace
}  // namespace norva
