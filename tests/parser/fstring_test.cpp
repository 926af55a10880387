// F-strings: literal parts, fields, conversions, self-documenting fields,
// format specs lowered into run-time helper calls, literal runs, and the
// module offsets of nodes parsed from inside a field.
#include <gtest/gtest.h>

#include "parse_util.h"
#include "parser/format_spec.h"
#include "parser/state.h"

namespace norva {
namespace {

using testing::expr_of;
using testing::parse_ok;

TEST(FString, PartsAndLowering) {
  struct Case {
    const char* source;
    const char* shape;
  };
  const std::vector<Case> cases = {
      {"f''", "(F)"},
      {"f'abc'", "(F 'abc')"},
      {"f'a\\tb'", "(F 'a\\tb')"},
      {"f'{{x}}'", "(F '{x}')"},
      {"f'a}b'", "(F 'a}b')"},
      {"f'a{x}b'", "(F 'a' x 'b')"},
      {"f'{x!r}'", "(F (Call pyRepr x))"},
      {"f'{x !r}'", "(F (Call pyRepr x))"},
      {"f'{x!r }'", "(F (Call pyRepr x))"},
      {"f'{x!s}'", "(F (Call pyStr x))"},
      {"f'{x!a}'", "(F (Call pyAscii x))"},
      {"f'{a!=b}'", "(F (Compare a NotEq b))"},
      {"f'{x=}'", "(F 'x=' (Call pyRepr x))"},
      {"f'{x = }'", "(F 'x = ' (Call pyRepr x))"},
      {"f'{x=!s}'", "(F 'x=' (Call pyStr x))"},
      {"f'{x=:>4}'", "(F 'x=' (Call pyFormatSpec x {'raw':'>4' 'align':'>' 'width':4}))"},
      {"f'{ x }'", "(F x)"},
      {"f'{x:}'", "(F x)"},
      {"f'{x:.2f}'", "(F (Call pyFixed x 2))"},
      {"f'{x:.2F}'", "(F (Call pyFixed x 2))"},
      {"f'{x:-.2f}'", "(F (Call pyFixed x 2))"},
      {"f'{x:+.2f}'", "(F (Call pyFormatSpec x {'raw':'+.2f' 'sign':'+' 'precision':2 'type':'f'}))"},
      {"f'{x: .2f}'", "(F (Call pyFormatSpec x {'raw':' .2f' 'sign':' ' 'precision':2 'type':'f'}))"},
      {"f'{x:08.2f}'",
       "(F (Call pyFormatSpec x {'raw':'08.2f' 'zero':True 'width':8 'precision':2 'type':'f'}))"},
      {"f'{v!r:>10}'", "(F (Call pyFormatSpec (Call pyRepr v) {'raw':'>10' 'align':'>' 'width':10}))"},
      {"f'{v:,.2f}'",
       "(F (Call pyFormatSpec v {'raw':',.2f' 'grouping':',' 'precision':2 'type':'f'}))"},
      {"f'{x:<}'", "(F (Call pyFormatSpec x {'raw':'<' 'align':'<'}))"},
      {"f'{x:*^10}'", "(F (Call pyFormatSpec x {'raw':'*^10' 'fill':'*' 'align':'^' 'width':10}))"},
      {"f'{x:z#010_.3_e}'",
       "(F (Call pyFormatSpec x {'raw':'z#010_.3_e' 'z':True 'alt':True 'zero':True 'width':10 "
       "'grouping':'_' 'precision':3 'fracGrouping':'_' 'type':'e'}))"},
      {"f'{v:{w}}'", "(F (Call pyFormatDynamic v (F w)))"},
      {"f'{x:{w}.{p}f}'", "(F (Call pyFormatDynamic x (F w '.' p 'f')))"},
      {"f'{v:q}'", "(F (Call pyFormatDynamic v 'q'))"},
      {"f'{x:.}'", "(F (Call pyFormatDynamic x '.'))"},
      {"f'{x:10.q}'", "(F (Call pyFormatDynamic x '10.q'))"},
      {"f'{x:dd}'", "(F (Call pyFormatDynamic x 'dd'))"},
      {"f'{x:4294967295}'", "(F (Call pyFormatSpec x {'raw':'4294967295' 'width':4294967295}))"},
      {"f'{x:4294967296}'", "(F (Call pyFormatDynamic x '4294967296'))"},
      {"f\"{d['a:b']}\"", "(F ([] d 'a:b'))"},
      {"f'{x[1:2]}'", "(F ([] x (Slice 1 2 _)))"},
      {"f'{(y := 3)}'", "(F (:= y 3))"},
      {"f\"{'}'}\"", "(F '}')"},
      {"f'{f\"{x}\"}'", "(F (F x))"},
      {"f'{a if b else c}'", "(F (IfExp b a c))"},
      // Literal runs.
      {"'a' f'{x}' 'b'", "(F 'a' x 'b')"},
      {"'' f'{x}'", "(F '' x)"},
      {"f'a' 'b'", "(F 'a' 'b')"},
      {"f'a' f'b'", "(F 'a' 'b')"},
  };
  for (const Case& c : cases) EXPECT_EQ(expr_of(c.source), c.shape) << c.source;
}

TEST(FString, HelperNodesCarryTheTokenSpanAndFieldNodesModuleOffsets) {
  // 0123456789012345678
  // y = f'{ab!r:>3}'
  const Module m = parse_ok("y = f'{ab!r:>3}'");
  const Expr& fs = m.body[0].as<Stmt::Assign>()->value;
  EXPECT_EQ(fs.span, (Span{4, 16}));
  const auto& spec_call = *fs.as<Expr::FString>()->parts[0].expr()->as<Expr::Call>();
  EXPECT_EQ(spec_call.func->span, (Span{4, 16}));
  const auto& repr_call = *spec_call.args[0].as<Expr::Call>();
  EXPECT_EQ(repr_call.func->span, (Span{4, 16}));
  EXPECT_EQ(repr_call.args[0].span, (Span{7, 9}));  // `ab` where it stands in the module

  // The second f-string of a run: helper nodes take the run's first span,
  // field nodes their own place.
  //            0123456789012345678
  const Module run = parse_ok("'s' f'{a!r}' f'{ b }'");
  const auto& parts = run.body[0].as<Stmt::ExprStmt>()->value.as<Expr::FString>()->parts;
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1].expr()->span, (Span{0, 3}));
  EXPECT_EQ(parts[1].expr()->as<Expr::Call>()->args[0].span, (Span{7, 8}));
  EXPECT_EQ(parts[2].expr()->span, (Span{17, 18}));

  // Nested spec fields and nested f-strings are placed too.
  //            0123456789012345678901
  const Module spec = parse_ok("f'{x:{w}}' f'{f\"{z}\"}'");
  const auto& spec_parts = spec.body[0].as<Stmt::ExprStmt>()->value.as<Expr::FString>()->parts;
  const auto& dynamic = *spec_parts[0].expr()->as<Expr::Call>();
  EXPECT_EQ(dynamic.args[0].span, (Span{3, 4}));
  EXPECT_EQ(dynamic.args[1].as<Expr::FString>()->parts[0].expr()->span, (Span{6, 7}));
  const Expr& inner = *spec_parts[1].expr();
  EXPECT_EQ(inner.span, (Span{14, 20}));
  EXPECT_EQ(inner.as<Expr::FString>()->parts[0].expr()->span, (Span{17, 18}));
}

TEST(FString, TripleQuotedBodiesMapLineBreaksBackToTheSource) {
  // CR LF line ends are one LF in the body; offsets after them still point
  // at the right bytes of the source.
  const std::string source = "f'''a\r\nb\r\n{val}'''\r\n";
  const Module m = parse_ok(source);
  const auto& parts = m.body[0].as<Stmt::ExprStmt>()->value.as<Expr::FString>()->parts;
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].literal()->value, "a\nb\n");
  const Span s = parts[1].expr()->span;
  EXPECT_EQ(source.substr(s.start, s.end - s.start), "val");
}

TEST(FString, FieldSplitAcrossLinesIsRefused) {
  // The second line of the field would otherwise be lost.
  const std::vector<ParseError> errors = testing::parse_errors("f'''{a\nb}'''\n");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "Error in f-string expression: Unexpected token after expression: b");
  // Line breaks inside brackets are fine.
  EXPECT_EQ(expr_of("f'''{(a\n+ b)}'''\n"), "(F (Add a b))");
}

// Fields are read one after the other by one reader per nesting level;
// what a failed field (lexical or syntactic, at any level) leaves behind
// must not reach the fields read after it.
TEST(FString, FieldsAfterAFailedFieldReadAsOnTheirOwn) {
  const std::vector<std::string> failing = {
      "x = f'{a b}' f'{(c}'\n",
      "f'{f\"{f'{$}'}\"}'\n",
      "f'{x:{(y}}'\n",
      "def g():\n    return f'{[}'\n",
  };
  //                      0123456789012345678901234567890123456
  const std::string good = "y = f'{cd[1]}' f'{f\"{e!r:>{w}}\"}'\n";
  for (const std::string& bad : failing) {
    EXPECT_FALSE(testing::parse_errors(bad).empty()) << bad;
    EXPECT_EQ(expr_of(good.substr(4)),
              "(F ([] cd 1) (F (Call pyFormatDynamic (Call pyRepr e) (F '>' w))))")
        << bad;
    const Module m = parse_ok(good);
    const auto& parts = m.body[0].as<Stmt::Assign>()->value.as<Expr::FString>()->parts;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].expr()->span, (Span{7, 12})) << bad;
    const auto& dynamic = *parts[1].expr()->as<Expr::FString>()->parts[0].expr()->as<Expr::Call>();
    EXPECT_EQ(dynamic.args[0].as<Expr::Call>()->args[0].span, (Span{21, 22})) << bad;
    EXPECT_EQ(dynamic.args[1].as<Expr::FString>()->parts[1].expr()->span, (Span{27, 28})) << bad;
    EXPECT_EQ(parsing::nesting_depth(), 0u);
  }
}

// `yield` and `await` in a field belong to the function around the
// f-string (refused where no function or no async function encloses it:
// see the error table).
TEST(FString, FieldsAreCodeOfTheFunctionAroundThem) {
  for (const char* source : {"def g():\n    return f'{(yield)}'\n", "def g():\n    x = f'{(yield from h())!r}'\n",
                             "async def g():\n    return f'{await h()}'\n"}) {
    EXPECT_EQ(parse_ok(source).body.size(), 1u) << source;
  }
}

TEST(FormatSpec, ReadsEveryField) {
  using parsing::FormatSpec;
  const auto spec = parsing::parse_format_spec("é=+z#012,.5_%");
  ASSERT_TRUE(spec.has_value());
  EXPECT_EQ(spec->fill, U'é');
  EXPECT_EQ(spec->align, FormatSpec::Align::AfterSign);
  EXPECT_EQ(spec->sign, FormatSpec::Sign::Plus);
  EXPECT_TRUE(spec->z && spec->alt && spec->zero);
  EXPECT_EQ(spec->width, 12u);
  EXPECT_EQ(spec->grouping, ',');
  EXPECT_EQ(spec->precision, 5u);
  EXPECT_EQ(spec->frac_grouping, '_');
  EXPECT_EQ(spec->type_char, '%');

  for (const char* rejected : {".", "10.q", "dd", "4294967296", ".99999999999f", "<<<", "x_"}) {
    EXPECT_FALSE(parsing::parse_format_spec(rejected).has_value()) << rejected;
  }
  for (const char* accepted : {"", "<", "<<", "._", ".,f", "010", " ", "n"}) {
    EXPECT_TRUE(parsing::parse_format_spec(accepted).has_value()) << accepted;
  }
}

}  // namespace
}  // namespace norva
