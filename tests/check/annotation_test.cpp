/*
 * Checks how the type checker turns annotation syntax into types and which type it gives a binary
 * operation. The two table tests feed hand-built inputs straight to type_from_annotation and
 * binary_op_result_type, so no source text is parsed and a failing row points at the rule itself.
 * Expected values are compared as whole types, and type_to_string mostly serves the failure
 * messages. The starts_upper_case test covers the letter-case question that also separates class
 * names from unknown names in the annotation table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/tree_builders.h"
#include "check/types.h"
#include "parser/ast.h"

namespace norva {
namespace {

using namespace norva::testing;

const Type I = Type::int_();
const Type F = Type::float_();
const Type S = Type::str();
const Type B = Type::bool_();
const Type N = Type::none();
// Doubles as the fallback result: unrecognised annotations and operand pairs without a rule are
// expected to give this type, not an error. A row expecting it therefore cannot tell an explicit
// Any from a fallback.
const Type A = Type::any();

// Bare names fall into three groups. One capital letter, alone or followed by _co or _contra, is a
// type variable, so T_co qualifies but TT, T1 and AB_co are class names. Other names starting
// upper-case are also class names, and unknown names starting any other way become Any. Argument
// counts matter per constructor: Dict[str, int, bool] drops the third argument, while List[int,
// str] falls back to a list of Any.
TEST(TypeFromAnnotation, Table) {
  const struct {
    const char* what;
    // The tree shape matters: several subscript arguments arrive as one tuple expression, a single
    // argument as itself. Tuple[int] and Tuple[(int,)] are thus different trees that must give the
    // same type.
    Expr annotation;
    Type expected;
  } table[] = {
      {"None literal", none_lit(), N},
      {"int", name("int"), I},
      {"str", name("str"), S},
      {"float", name("float"), F},
      {"bool", name("bool"), B},
      {"None name", name("None"), N},
      {"Any", name("Any"), A},
      {"bare list", name("list"), Type::list(A)},
      {"bare List", name("List"), Type::list(A)},
      {"bare dict", name("Dict"), Type::dict(A, A)},
      {"bare set", name("set"), Type::set(A)},
      {"bare tuple", name("tuple"), Type::tuple({})},
      {"Int is a class name", name("Int"), Type::named("Int")},
      {"T", name("T"), Type::type_var("T")},
      {"T_co", name("T_co"), Type::type_var("T_co")},
      {"K_contra", name("K_contra"), Type::type_var("K_contra")},
      {"TT", name("TT"), Type::named("TT")},
      {"T1", name("T1"), Type::named("T1")},
      {"AB_co", name("AB_co"), Type::named("AB_co")},
      {"_T", name("_T"), A},
      {"lower case", name("myType"), A},
      {"_co alone", name("_co"), A},
      {"upper-case non-ASCII", name("\xc3\x89l\xc3\xa9ment"), Type::named("\xc3\x89l\xc3\xa9ment")},
      {"Greek capital", name("\xce\xa9mega"), Type::named("\xce\xa9mega")},
      {"lower-case non-ASCII", name("\xc3\xa9t\xc3\xa9"), A},
      {"title-case letter is not upper-case", name("\xc7\x85x"), A},
      {"List[int]", sub(name("List"), name("int")), Type::list(I)},
      {"list[str]", sub(name("list"), name("str")), Type::list(S)},
      {"typing.List[int]", sub(attr(name("typing"), "List"), name("int")), A},
      {"attribute path", attr(name("typing"), "List"), A},
      {"string annotation", str_lit("int"), A},
      {"int | None", bin(name("int"), BinOp::BitOr, none_lit()), A},
      {"Dict[str]", sub(name("Dict"), name("str")), Type::dict(S, A)},
      {"Dict[str, int, bool]", sub(name("Dict"), tuple({name("str"), name("int"), name("bool")})),
       Type::dict(S, I)},
      {"Dict[()]", sub(name("dict"), tuple({})), Type::dict(A, A)},
      {"Union[int]", sub(name("Union"), name("int")), I},
      {"Union[int, None]", sub(name("Union"), tuple({name("int"), none_lit()})), Type::union_({I, N})},
      {"Tuple[int]", sub(name("Tuple"), name("int")), Type::tuple({I})},
      {"Tuple[(int,)]", sub(name("Tuple"), tuple({name("int")})), Type::tuple({I})},
      {"Tuple[()]", sub(name("tuple"), tuple({})), Type::tuple({})},
      {"List[int, str]", sub(name("List"), tuple({name("int"), name("str")})), Type::list(A)},
      {"Set[bool]", sub(name("Set"), name("bool")), Type::set(B)},
      {"Optional[int]", sub(name("Optional"), name("int")), Type::optional(I)},
      {"Callable[[int, str], bool]",
       sub(name("Callable"), tuple({list({name("int"), name("str")}), name("bool")})),
       Type::callable({I, S}, B)},
      {"Callable[int, bool]", sub(name("Callable"), tuple({name("int"), name("bool")})),
       Type::callable({I}, B)},
      {"Callable[..., Any]", sub(name("Callable"), tuple({name("..."), name("Any")})),
       Type::callable({A}, A)},
      {"Callable[[int]]", sub(name("Callable"), list({name("int")})), A},
      {"Array[float64]", sub(name("Array"), name("float64")), Type::array(1, ArrayDtype::Float64)},
      {"Array[int32, 2]", sub(name("Array"), tuple({name("int32"), int_lit(2)})),
       Type::array(2, ArrayDtype::Int32)},
      {"Array[uint8, 1]", sub(name("Array"), tuple({name("uint8"), int_lit(1)})),
       Type::array(1, ArrayDtype::Uint8)},
      {"Array[int32, 3]", sub(name("Array"), tuple({name("int32"), int_lit(3)})), A},
      {"Array[double]", sub(name("Array"), name("double")), A},
      {"Array[int64, x]", sub(name("Array"), tuple({name("int64"), name("x")})), A},
      {"Sequence[int]", sub(name("Sequence"), name("int")), A},
      {"Int[int]", sub(name("Int"), name("int")), A},
      {"subscript of a call", sub(sub(name("List"), name("int")), name("int")), A},
  };
  for (const auto& row : table) {
    // A mismatch does not end the loop, so one run reports every failing row. The second
    // conversion, in the message, is evaluated only on failure.
    EXPECT_EQ(type_from_annotation(row.annotation), row.expected)
        << row.what << ": got " << type_to_string(type_from_annotation(row.annotation));
  }
}

TEST(TypeFromAnnotation, DeepAnnotationsConvertRecursively) {
  // Conversion has to recurse through both forms of argument: Dict takes its two from a tuple,
  // List and Optional each take a lone expression. The innermost T must still come out as a type
  // variable.
  const Expr e = sub(name("Dict"), tuple({name("str"), sub(name("List"), sub(name("Optional"), name("T")))}));
  EXPECT_EQ(type_to_string(type_from_annotation(e)), "Dict[str, List[Optional[T]]]");
}

TEST(StartsUpperCase, UsesTheUnicodeProperty) {
  EXPECT_TRUE(starts_upper_case("A"));
  EXPECT_FALSE(starts_upper_case("a"));
  // With no first character to test, the answer is false.
  EXPECT_FALSE(starts_upper_case(""));
  // Only the first character counts, and an underscore has no case; this agrees with _T becoming
  // Any in the annotation table.
  EXPECT_FALSE(starts_upper_case("_A"));
  EXPECT_TRUE(starts_upper_case("\xc3\x80"));       // U+00C0
  EXPECT_FALSE(starts_upper_case("\xc2\xaa"));      // U+00AA, below U+00C0
  // Takes four UTF-8 bytes and lies above U+FFFF, so decoding that stops at 16 bits would fail
  // here.
  EXPECT_TRUE(starts_upper_case("\xf0\x9d\x90\x80"));  // U+1D400 MATHEMATICAL BOLD CAPITAL A
  // Its general category is letter number, not upper-case letter, so a check of the category alone
  // would miss it.
  EXPECT_TRUE(starts_upper_case("\xe2\x85\xa0"));   // U+2160 ROMAN NUMERAL ONE (Other_Uppercase)
  // This byte can never begin a UTF-8 sequence; undecodable input yields false.
  EXPECT_FALSE(starts_upper_case("\xff"));          // not UTF-8
}

// Float is considered before string: float + str and str % float both give float. Bool is not
// treated as int, so bool + bool gives int but int + bool gives Any. Comparisons, membership and
// identity give bool even for operands of type Any.
TEST(BinaryOpResultType, Table) {
  const Type LI = Type::list(I);
  // Differs from the other list only in element type, to show that adding two lists keeps the left
  // operand's type.
  const Type LS = Type::list(S);
  const struct {
    // Operand order is significant, so some pairs appear both ways round, such as str * int and
    // int * str, which both give str.
    Type left;
    BinOp op;
    Type right;
    Type expected;
  } table[] = {
      {I, BinOp::Add, I, I},
      {F, BinOp::Add, S, F},
      {S, BinOp::Add, F, F},
      {I, BinOp::Sub, F, F},
      {B, BinOp::Add, B, I},
      {I, BinOp::Add, B, A},
      {B, BinOp::Add, I, A},
      {S, BinOp::Mul, I, S},
      {I, BinOp::Mul, S, S},
      {S, BinOp::Add, S, S},
      {S, BinOp::Sub, S, A},
      {LI, BinOp::Mul, I, LI},
      {LI, BinOp::Add, LS, LI},
      {LI, BinOp::Sub, LI, A},
      {I, BinOp::Pow, I, I},
      {A, BinOp::Add, I, A},
      {I, BinOp::Div, I, F},
      {F, BinOp::Div, I, F},
      {B, BinOp::Div, I, A},
      {I, BinOp::FloorDiv, I, I},
      {F, BinOp::Mod, I, F},
      {I, BinOp::Mod, F, F},
      {S, BinOp::Mod, I, S},
      {S, BinOp::Mod, F, F},
      {S, BinOp::FloorDiv, I, A},
      {I, BinOp::And, I, I},
      {LI, BinOp::Or, LI, LI},
      {I, BinOp::Or, S, A},
      {I, BinOp::BitAnd, I, I},
      {B, BinOp::BitOr, B, B},
      {I, BinOp::ShiftLeft, B, A},
      {I, BinOp::MatMul, I, A},
      {I, BinOp::NullishCoalesce, I, A},
      {I, BinOp::Pipeline, I, A},
      {S, BinOp::Lt, I, B},
      {A, BinOp::In, A, B},
      {N, BinOp::IsNot, N, B},
  };
  for (const auto& row : table) {
    // Rows carry no label here, so the message rebuilds the operation from its operand types and
    // the operator's spelling.
    EXPECT_EQ(binary_op_result_type(row.left, row.op, row.right), row.expected)
        << type_to_string(row.left) << " " << binop_spelling(row.op) << " " << type_to_string(row.right);
  }
}

}  // namespace
}  // namespace norva
