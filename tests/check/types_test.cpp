/*
 * Pins down the type operations of the checker: printing, equality, assignability, and the binding
 * and replacing of type variables. Most tests walk a table of small types built from the shared
 * constants below. Many compare through type_to_string, so a printing error can show up in the
 * unify and substitution tests too. Each unify test starts from its own bindings, because unify
 * adds to whatever the map already holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/types.h"

namespace norva {
namespace {

const Type I = Type::int_();
const Type F = Type::float_();
const Type S = Type::str();
const Type B = Type::bool_();
const Type N = Type::none();
const Type A = Type::any();
const Type T = Type::type_var("T");

// A union prints its members joined by " | " without nesting: List[int] with an inner union of str
// and float gives one flat row of three. A union of one prints as that member alone. The array
// constructor takes the dimension first, but the text puts it last.
TEST(TypeToString, SpellsEveryKind) {
  const struct {
    Type type;
    const char* text;
  } table[] = {
      {I, "int"},
      {F, "float"},
      {S, "str"},
      {B, "bool"},
      {N, "None"},
      {A, "Any"},
      {Type::void_(), "void"},
      {Type::list(I), "List[int]"},
      {Type::list(A), "List[Any]"},
      {Type::dict(S, Type::list(F)), "Dict[str, List[float]]"},
      {Type::optional(I), "Optional[int]"},
      {Type::tuple({I, S}), "Tuple[int, str]"},
      {Type::tuple({}), "Tuple[]"},
      {Type::set(B), "Set[bool]"},
      {Type::union_({I, N}), "int | None"},
      {Type::union_({I}), "int"},
      {Type::union_({}), ""},
      {Type::union_({Type::list(I), Type::union_({S, F})}), "List[int] | str | float"},
      {Type::named("Decimal"), "Decimal"},
      {Type::type_var("K_co"), "K_co"},
      {Type::callable({I, S}, B), "Callable[[int, str], bool]"},
      {Type::callable({}, N), "Callable[[], None]"},
      {Type::array(1, ArrayDtype::Float64), "Array[float64, 1]"},
      {Type::array(2, ArrayDtype::Int32), "Array[int32, 2]"},
      {Type::array(1, ArrayDtype::Int64), "Array[int64, 1]"},
      {Type::array(1, ArrayDtype::Float32), "Array[float32, 1]"},
      {Type::array(2, ArrayDtype::Uint8), "Array[uint8, 2]"},
  };
  for (const auto& row : table) EXPECT_EQ(type_to_string(row.type), row.text);
}

TEST(TypeEquality, IsStructuralAndOrdered) {
  EXPECT_EQ(Type::union_({I, S}), Type::union_({I, S}));
  // Member order counts here, so two unions that accept the same values can still compare unequal.
  EXPECT_NE(Type::union_({I, S}), Type::union_({S, I}));
  EXPECT_NE(Type::named("A"), Type::type_var("A"));
  EXPECT_NE(Type::callable({I}, S), Type::callable({I, I}, S));
  EXPECT_NE(Type::array(1, ArrayDtype::Int32), Type::array(2, ArrayDtype::Int32));
  Type copy = Type::list(Type::dict(S, I));
  // Taken before the change below, so it shows whether the nested children were really copied.
  const Type original = copy;
  copy.children[0].children[1] = F;  // a deep copy shares nothing
  EXPECT_EQ(type_to_string(original), "List[Dict[str, int]]");
}

// Any and type variables match in both directions. Widening is not transitive: bool goes to int
// and int to float, yet bool does not go to float. A union value needs each of its members
// accepted, so an empty one fits int. A union target needs one accepting member, which is how bool
// enters str | int. List, set and dict values widen with their contents, while tuple, callable and
// Optional rows with int for float are refused.
TEST(IsAssignable, Table) {
  const struct {
    Type target;
    Type value;
    bool ok;
  } table[] = {
      {I, I, true},
      {A, I, true},
      {I, A, true},
      {T, S, true},
      {S, T, true},
      {F, I, true},
      {F, B, false},
      {I, B, true},
      {B, I, false},
      {I, F, false},
      {S, I, false},
      {Type::optional(I), N, true},
      {Type::optional(I), I, true},
      {Type::optional(I), S, false},
      {I, N, false},
      {N, N, true},
      {Type::union_({S, N}), N, true},
      {Type::union_({S, Type::optional(I)}), N, true},
      {Type::union_({S, I}), N, false},
      {Type::union_({S, I}), B, true},
      {I, Type::union_({I, B}), true},
      {I, Type::union_({I, S}), false},
      {I, Type::union_({}), true},
      {Type::list(F), Type::list(I), true},
      {Type::list(I), Type::list(F), false},
      {Type::set(I), Type::set(B), true},
      {Type::dict(S, F), Type::dict(S, I), true},
      {Type::dict(S, F), Type::dict(I, F), false},
      {Type::named("A"), Type::named("A"), true},
      {Type::named("A"), Type::named("B"), false},
      {Type::tuple({F}), Type::tuple({I}), false},
      {Type::callable({F}, I), Type::callable({I}, I), false},
      {Type::optional(F), Type::optional(I), false},
      {Type::list(I), Type::set(I), false},
      {Type::array(1, ArrayDtype::Int32), Type::array(1, ArrayDtype::Int32), true},
      {Type::array(1, ArrayDtype::Int32), Type::array(1, ArrayDtype::Int64), false},
  };
  for (const auto& row : table) {
    // The target comes first and the value second; swapping them would turn rows such as float and
    // int around.
    EXPECT_EQ(is_assignable(row.target, row.value), row.ok)
        << type_to_string(row.target) << " <- " << type_to_string(row.value);
  }
}

TEST(Unify, BindsAndWidens) {
  // One map is kept through all four calls, so each step depends on the one before: T goes from
  // int to float, then to float | str, and then stays.
  TypeBindings b;
  unify(Type::list(T), Type::list(I), b);
  EXPECT_EQ(b.at("T"), I);
  unify(Type::list(T), Type::list(F), b);
  EXPECT_EQ(b.at("T"), F);  // float accepts the old int: rebind to the wider
  unify(Type::list(T), Type::list(S), b);
  EXPECT_EQ(b.at("T"), Type::union_({F, S}));  // neither accepts the other: old binding first
  unify(Type::list(T), Type::list(I), b);
  EXPECT_EQ(b.at("T"), Type::union_({F, S}));  // the union already accepts int
}

// A shape mismatch leaves the map empty instead of keeping partial matches: Tuple[T, U] against
// Tuple[int] does not bind T, and a callable of another arity does not bind U from its return
// type. A union parameter binds nothing either, although Optional[T] does accept a plain argument.
TEST(Unify, Table) {
  const Type U = Type::type_var("U");
  const struct {
    const char* what;
    Type param;
    Type arg;
    const char* bound;  // "T=...;U=..." in name order, "" for none
  } table[] = {
      {"plain", T, I, "T=int"},
      {"optional param, plain arg", Type::optional(T), S, "T=str"},
      {"optional both", Type::optional(T), Type::optional(S), "T=str"},
      {"list", Type::list(T), Type::list(I), "T=int"},
      {"list against set", Type::list(T), Type::set(I), ""},
      {"set", Type::set(T), Type::set(S), "T=str"},
      {"dict", Type::dict(T, U), Type::dict(S, I), "T=str;U=int"},
      {"tuple", Type::tuple({T, U}), Type::tuple({I, S}), "T=int;U=str"},
      {"tuple length differs", Type::tuple({T, U}), Type::tuple({I}), ""},
      {"empty tuple", Type::tuple({}), Type::tuple({}), ""},
      {"callable", Type::callable({T}, U), Type::callable({I}, S), "T=int;U=str"},
      {"callable arity differs", Type::callable({T}, U), Type::callable({}, S), ""},
      {"union param binds nothing", Type::union_({T, N}), I, ""},
      {"scalar param", I, I, ""},
      {"same var twice widens", Type::tuple({T, T}), Type::tuple({I, S}), "T=int | str"},
      {"same var, narrower second", Type::tuple({T, T}), Type::tuple({F, I}), "T=float"},
  };
  for (const auto& row : table) {
    // Fresh for each row; a T left from an earlier row would be widened instead of bound.
    TypeBindings b;
    unify(row.param, row.arg, b);
    std::string got;
    // Joins the bindings into one string, such as "T=int;U=str", so that a missing, extra or wrong
    // binding fails the same comparison.
    for (const auto& [name, type] : b) {
      if (!got.empty()) got += ';';
      got += name + "=" + type_to_string(type);
    }
    EXPECT_EQ(got, row.bound) << row.what;
  }
}

TEST(SubstituteTypeVars, ReplacesBoundVariablesOnce) {
  const Type U = Type::type_var("U");
  TypeBindings b;
  b.emplace("T", I);
  b.emplace("U", Type::list(T));  // not applied again to what it brings in
  // Places variables in a parameter, a tuple element and an Optional, so the replacement has to
  // reach each of these. V has no binding and must survive as it is.
  const Type in = Type::callable({T, Type::type_var("V")}, Type::tuple({U, Type::optional(T)}));
  EXPECT_EQ(type_to_string(substitute_type_vars(in, b)),
            "Callable[[int, V], Tuple[List[T], Optional[int]]]");
  // A named type that happens to be spelled T is not a variable and stays untouched.
  EXPECT_EQ(substitute_type_vars(Type::named("T"), b), Type::named("T"));
}

// Variables are found at depth and in a callable's return type. A named T and Any do not count as
// variables.
TEST(ContainsTypeVar, Table) {
  EXPECT_TRUE(contains_type_var(T));
  EXPECT_TRUE(contains_type_var(Type::dict(S, Type::list(T))));
  EXPECT_TRUE(contains_type_var(Type::callable({}, T)));
  EXPECT_TRUE(contains_type_var(Type::union_({I, T})));
  EXPECT_FALSE(contains_type_var(Type::named("T")));
  EXPECT_FALSE(contains_type_var(Type::callable({I}, Type::tuple({S}))));
  EXPECT_FALSE(contains_type_var(A));
}

TEST(StripOptional, UnwrapsOneLevel) {
  EXPECT_EQ(strip_optional(Type::optional(I)), I);
  // Only the outer Optional goes, so a nested one is still optional afterwards; a type that is not
  // optional comes back unchanged.
  EXPECT_EQ(strip_optional(Type::optional(Type::optional(I))), Type::optional(I));
  EXPECT_EQ(strip_optional(S), S);
}

}  // namespace
}  // namespace norva
