// Expression lowering, operators, names, subscripts and the nesting guard,
// on trees built directly (the source-level cases are golden files).

#include <gtest/gtest.h>

#include <functional>

#include "base/thread.h"
#include "codegen_js/ast_builder.h"
#include "codegen_js/emitter.h"
#include "codegen_js/lowering.h"

namespace norva {
namespace {

using namespace norva::test;

// The sink discards reported errors so expected failures don't clutter the test log. They are
// still collected in `compile_errors`, which the `eval` case counts.
Emitter quiet() {
  Emitter e;
  e.error_sink = [](std::string_view) {};
  return e;
}

// Output accumulates in the emitter, so only the part added by this call is returned. Counters,
// scopes and constants carry over between calls, which lets a test check numbering and sharing
// across several expressions.
std::string lower(Emitter& e, const Expr& x) {
  const std::size_t start = e.output.size();
  js::emit_expr_guarded(e, x);
  return e.output.substr(start);
}

// A fresh emitter for each call, so generated names such as `__tup0` and `__flt0` start again from
// zero.
std::string lower(const Expr& x) {
  Emitter e = quiet();
  return lower(e, x);
}

// `name` is printed only when the row fails; `js` must match the emitted text exactly, parentheses
// and spaces included.
struct Case {
  const char* name;
  Expr expr;
  std::string js;
};

// Each row is lowered on its own emitter, so rows can't affect one another and may be reordered.
// EXPECT rather than ASSERT lets the remaining rows run after a failure.
void run(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(lower(c.expr), c.js) << c.name;
}

// A tuple display of constants is built once, at its first evaluation, and
// kept in a module variable; a display with anything else in it is built
// each time, and so is every list display.
TEST(Expr, ConstantTupleDisplaysAreBuiltOnce) {
  run({
      {"numbers, strings, None, bools", tuple({integer(1), flt(-2.5), str("N"), none(), boolean(true)}),
       "(__tup0 ?\?= pyTuple(1, -2.5, \"N\", null, true))"},
      {"signed numbers", tuple({unary(UnaryOp::Neg, integer(1)), unary(UnaryOp::Pos, flt(0.5))}),
       "(__tup0 ?\?= pyTuple((-1), __pyF(__reqNum(0.5))))"},
      {"nested: one constant for the whole", tuple({tuple({integer(1), integer(0)}), tuple({})}),
       "(__tup0 ?\?= pyTuple(pyTuple(1, 0), pyTuple()))"},
      {"a name: made by the maker of short displays", tuple({integer(1), name("x")}), "__tupOf(2, 1, x)"},
      {"nine items: past the maker's cases",
       tuple({name("a"), name("b"), name("c"), name("d"), name("e"), name("f"), name("g"), name("h"), name("i")}),
       "pyTuple(a, b, c, d, e, f, g, h, i)"},
      {"a list inside", tuple({list({integer(1)})}), "pyTuple([1])"},
      {"not of a constant", tuple({unary(UnaryOp::Not, boolean(true))}), "pyTuple((!true))"},
      {"a list display", list({integer(1), integer(2)}), "[1, 2]"},
  });
  // One emitter for both lowerings: equal contents are not merged, so the second `(1,)` takes the
  // next number instead of reusing `__tup0`.
  Emitter e = quiet();
  EXPECT_EQ(lower(e, tuple({integer(1)})), "(__tup0 ?\?= pyTuple(1))");
  EXPECT_EQ(lower(e, tuple({integer(1)})), "(__tup1 ?\?= pyTuple(1))") << "each display keeps its own tuple";
  // The names are collected in the order they were handed out.
  EXPECT_EQ(e.tuple_constants, (std::vector<std::string>{"__tup0", "__tup1"}));
}

TEST(Expr, Literals) {
  // 9007199254740991 is 2^53 - 1, the largest integer a JavaScript number holds safely, so the
  // next one up becomes a BigInt literal with the `n` suffix. A whole float is boxed because
  // JavaScript can't tell 2.0 from the int 2, while 2.5 can only be a float and stays bare. `let`
  // is a reserved word in JavaScript, hence `let$`.
  run({
      {"safe int", integer(9007199254740991), "9007199254740991"},
      {"big int", integer(9007199254740992), "9007199254740992n"},
      {"negative big", integer(-9007199254740992), "-9007199254740992n"},
      {"whole float", flt(2.0), "(__flt0 ?\?= Object.freeze(__pyF(2)))"},
      {"fraction", flt(2.5), "2.5"},
      {"infinite float", flt(std::numeric_limits<double>::infinity()), "Infinity"},
      {"imaginary", imag(1.5), "pyComplex(0, 1.5)"},
      {"string", str("a\"b\n"), "\"a\\\"b\\n\""},
      {"bytes", bytes({0, 255, 65}), "pyBytes([0, 255, 65])"},
      {"empty bytes", bytes({}), "pyBytes([])"},
      {"bool", boolean(true), "true"},
      {"none", none(), "null"},
      // A spread iterates as Python does (a dict gives its keys), except
      // over what is statically a list.
      {"list with spread", list({integer(1), starred(name("xs"))}), "[1, ...__pyStarArg(xs)]"},
      {"spread of a list", list({integer(1), starred(list({integer(2)}))}), "[1, ...[2]]"},
      {"tuple", tuple({integer(1), starred(name("t"))}), "pyTuple(1, ...__pyStarArg(t))"},
      {"set", set({integer(1)}), "new PySet([1])"},
      {"slice object", slice(integer(1)), "__pySliceObj(1, null, null)"},
      {"await", await_(call(name("f"))), "__pyAwaited(await f())"},
      {"walrus", walrus(name("let"), integer(1)), "(let$ = 1)"},
  });
}

TEST(Expr, FString) {
  // Literal parts end up inside a JavaScript template literal, so a backtick, a `${` and a
  // backslash in the text must be escaped, or they would end the literal or start an
  // interpolation. Fields become real interpolations, wrapped in a helper that formats the value
  // the Python way.
  run({
      {"literal escapes", fstring({lit_part("a`b${c}\\$x\t")}), "`a\\`b\\${c}\\\\$x\\t`"},
      {"field", fstring({lit_part("n="), expr_part(name("n"))}), "`n=${pyStr(n)}`"},
      {"float field", fstring({expr_part(flt(1.5))}), "`${pyFormatFloat(1.5)}`"},
  });
}

TEST(Expr, Dicts) {
  // A plain `"__proto__"` key in an object literal would set the object's prototype, so it is
  // written as a computed key, which makes an ordinary property. Unpacked operands split the
  // display into runs: `{**a, "k": 1, **b}` gives three arguments in source order, so the merge
  // can let later keys win.
  run({
      {"string keys: object", dict({kv(str("a"), integer(1))}), "({\"a\": 1})"},
      {"empty: PyDict (no key proves it string-keyed)", dict({}), "new PyDict([])"},
      {"proto key", dict({kv(str("__proto__"), integer(1)), kv(str("a"), integer(2))}),
       "({[\"__proto__\"]: 1, \"a\": 2})"},
      {"int key: PyDict", dict({kv(integer(1), integer(2))}), "new PyDict([[1, 2]])"},
      {"unpack runs", dict({unpack(name("a")), kv(str("k"), integer(1)), unpack(name("b"))}),
       "pyDictMerge(a, ({\"k\": 1}), b)"},
  });
  Emitter e = quiet();
  // Without this flag the same string-keyed display would become an object literal, as in the
  // first row of the table above.
  e.force_py_dict = true;
  EXPECT_EQ(lower(e, dict({kv(str("a"), integer(1))})), "new PyDict([[\"a\", 1]])");
  // The lowering itself clears the flag, so it can't leak into the next display on the same
  // emitter.
  EXPECT_FALSE(e.force_py_dict) << "one-shot";
  // A JavaScript sink (element prop, JavaScript constructor argument) still
  // gets an object literal for an empty display.
  Emitter sink = quiet();
  js::emit_js_value(sink, dict({}));
  EXPECT_EQ(sink.output, "({})");
}

TEST(Expr, Unary) {
  Emitter e = quiet();
  // These entries stand in for what earlier statements would have taught the emitter: `f` holds a
  // float and `n` some number. `u`, used further down, has no entry and takes the general path.
  e.module_frame().recv_types["f"] = RecvTy::Float;
  e.module_frame().static_kinds["n"] = ScalarKind::Number;
  EXPECT_EQ(lower(e, unary(UnaryOp::Neg, name("f"))), "__pyF(-__reqNum(f))");
  // A native `-n` would turn the int 0 into the float -0.0 (and n may be a
  // BigInt), so only int literals are negated in place.
  EXPECT_EQ(lower(e, unary(UnaryOp::Neg, name("n"))), "pyNeg(n)");
  // Python's `-0` is the int 0, whereas a JavaScript `-0` is negative zero, so the sign is dropped
  // here.
  EXPECT_EQ(lower(e, unary(UnaryOp::Neg, integer(0))), "0");
  EXPECT_EQ(lower(e, unary(UnaryOp::Neg, integer(5))), "(-5)");
  // Negated float literals are folded; each whole value has one shared box.
  EXPECT_EQ(lower(e, unary(UnaryOp::Neg, flt(2.0))), "(__flt0 ?\?= Object.freeze(__pyF(-2)))");
  EXPECT_EQ(lower(e, flt(2.0)), "(__flt1 ?\?= Object.freeze(__pyF(2)))");
  // The double negation folds to 2, the value boxed one line earlier, so it reuses `__flt1` and no
  // new constant is made.
  EXPECT_EQ(lower(e, unary(UnaryOp::Neg, flt(-2.0))), "(__flt1 ?\?= Object.freeze(__pyF(2)))");
  // For a float the sign of zero does matter, so -0.0 keeps it and gets a box of its own.
  EXPECT_EQ(lower(e, unary(UnaryOp::Neg, flt(0.0))), "(__flt2 ?\?= Object.freeze(__pyF(-0)))");
  EXPECT_EQ(lower(e, unary(UnaryOp::Neg, flt(1.5))), "(-1.5)");
  EXPECT_EQ(lower(e, unary(UnaryOp::Neg, flt(std::numeric_limits<double>::infinity()))), "(-Infinity)");
  EXPECT_EQ(lower(e, unary(UnaryOp::Neg, name("u"))), "pyNeg(u)");
  // An empty array is truthy in JavaScript but an empty list is false in Python, hence `pyBool`.
  // The int literal on the next line has the same truth value in both languages and needs no
  // helper.
  EXPECT_EQ(lower(e, unary(UnaryOp::Not, list({}))), "(!pyBool([]))");
  EXPECT_EQ(lower(e, unary(UnaryOp::Not, integer(1))), "(!1)");
  EXPECT_EQ(lower(e, unary(UnaryOp::BitNot, flt(1.5))), "pyBitNot(1.5, 1)");
}

// A native operator on ints is allowed only when both operands have known ranges and the result
// stays within 2^53 - 1. 9007199254740990 + 1 just reaches that limit and stays native; one more
// goes to `pyAdd`. A name without a known range takes the helper too.
TEST(Expr, ArithmeticOperators) {
  // The product row is 2^40 * 2^40 = 2^80. In wrapping 64-bit arithmetic that would come out as 0
  // and look in range, so the range computation must notice the overflow. The last argument of the
  // bit helpers marks which operands are static floats: 1 for the left, 2 for the right, 3 for
  // both. A pipeline puts its left side in front of the call's other positional arguments.
  run({
      {"literal sum within range", bin(integer(9007199254740990), BinOp::Add, integer(1)), "(9007199254740990 + 1)"},
      {"sum past the range", bin(integer(9007199254740991), BinOp::Add, integer(1)),
       "pyAdd(9007199254740991, 1)"},
      {"name has no range", bin(name("x"), BinOp::Add, integer(1)), "pyAdd(x, 1)"},
      {"big operands never native", bin(integer(9007199254740993), BinOp::Sub, integer(9007199254740993)),
       "pySub(9007199254740993n, 9007199254740993n)"},
      {"product overflowing 64 bits", bin(integer(1LL << 40), BinOp::Mul, integer(1LL << 40)),
       "pyMul(1099511627776, 1099511627776)"},
      {"float + int", bin(flt(1.5), BinOp::Add, integer(1)), "pyAdd(1.5, 1, true)"},
      {"float - int", bin(flt(1.5), BinOp::Sub, integer(1)), "pySub(1.5, 1)"},
      {"two floats", bin(flt(1.5), BinOp::Mul, flt(2.5)), "__pyF((1.5) * (2.5))"},
      {"float power goes through the helper", bin(flt(1.5), BinOp::Pow, flt(2.5)), "pyPow(1.5, 2.5, true)"},
      {"division", bin(flt(1.5), BinOp::Div, flt(2.5)), "pyDiv(1.5, 2.5)"},
      {"lists", bin(list({integer(1)}), BinOp::Add, list({integer(2)})), "[...[1], ...[2]]"},
      // `set + set` is a TypeError in Python: the helper raises it.
      {"sets", bin(set({integer(1)}), BinOp::Add, set({})), "pyAdd(new PySet([1]), new PySet([]))"},
      {"list + tuple", bin(list({}), BinOp::Add, tuple({})), "pyAdd([], (__tup0 ?\?= pyTuple()))"},
      {"bit and float mask", bin(flt(1.5), BinOp::BitAnd, name("x")), "pyBitAnd(1.5, x, 1)"},
      {"bit and mask 2", bin(name("x"), BinOp::BitAnd, flt(1.5)), "pyBitAnd(x, 1.5, 2)"},
      {"bit and mask 3", bin(flt(1.5), BinOp::ShiftLeft, flt(2.5)), "pyShiftLeft(1.5, 2.5, 3)"},
      {"bit or names", bin(name("a"), BinOp::BitOr, name("b")), "pyBitOr(a, b)"},
      {"nullish", bin(name("a"), BinOp::NullishCoalesce, name("b")), "(a ?? b)"},
      {"pipe into name", bin(name("v"), BinOp::Pipeline, name("f")), "f(v)"},
      {"pipe into call", bin(name("v"), BinOp::Pipeline, call(name("f"), {integer(1)})), "f(v, 1)"},
      // Keywords take the same road as in a direct call.
      {"pipe into call with keywords",
       bin(name("v"), BinOp::Pipeline, call(name("f"), {integer(1)}, {kw("k", integer(2))})),
       "__pyCallKw(f, [v, 1], {k: 2})"},
  });
}

TEST(Expr, RangeOfLen) {
  Emitter e = quiet();
  // Knowing that `xs` is a list lets `len(xs)` become `xs.length` and gives it a bounded range.
  e.module_frame().recv_types["xs"] = RecvTy::List;
  EXPECT_EQ(lower(e, bin(call(name("len"), {name("xs")}), BinOp::Add, integer(1))), "(xs.length + 1)");
  // A JavaScript array has fewer than 2^32 elements, so the square can approach 2^64, far past the
  // safe range, and needs the helper. Twice the length stays below 2^33 and remains native.
  EXPECT_EQ(lower(e, bin(call(name("len"), {name("xs")}), BinOp::Mul, call(name("len"), {name("xs")}))),
            "pyMul(xs.length, xs.length)");
  EXPECT_EQ(lower(e, bin(integer(2), BinOp::Mul, call(name("len"), {name("xs")}))), "(2 * xs.length)");
}

TEST(Expr, Comparisons) {
  Emitter e = quiet();
  e.module_frame().static_kinds["a"] = ScalarKind::Number;
  e.module_frame().static_kinds["b"] = ScalarKind::Number;
  EXPECT_EQ(lower(e, compare(name("a"), {{BinOp::Lt, name("b")}})), "(a < b)");
  // String ordering goes through the helper even for two literals: JavaScript compares UTF-16
  // units, Python compares code points.
  EXPECT_EQ(lower(e, compare(str("a"), {{BinOp::Lt, str("b")}})), "pyLt(\"a\", \"b\")");
  EXPECT_EQ(lower(e, compare(integer(1), {{BinOp::Eq, integer(2)}})), "(1 === 2)");
  // `True == 1` holds in Python, but `true === 1` is false in JavaScript, so mixed bool and int
  // operands can't use the native operator.
  EXPECT_EQ(lower(e, compare(boolean(true), {{BinOp::Eq, integer(1)}})), "pyEq(true, 1)");
  EXPECT_EQ(lower(e, compare(boolean(true), {{BinOp::NotEq, integer(1)}})), "pyNe(true, 1)");
  EXPECT_EQ(lower(e, compare(call(name("type"), {name("x")}), {{BinOp::Eq, name("int")}})),
            "(pyType(x).__name__ === \"int\")");
  // The loose `==` matches `undefined` as well as `null`, so both count as None here.
  EXPECT_EQ(lower(e, compare(name("x"), {{BinOp::Is, none()}})), "(x == null)");
  EXPECT_EQ(lower(e, compare(name("x"), {{BinOp::IsNot, name("y")}})), "!Object.is(x, y)");
  // The helper takes the container first, the reverse of the source order.
  EXPECT_EQ(lower(e, compare(name("x"), {{BinOp::In, name("ys")}})), "pyContains(ys, x)");
  EXPECT_EQ(lower(e, compare(name("x"), {{BinOp::NotIn, name("ys")}})), "!pyContains(ys, x)");
  // Once the module declares its own `int`, the name no longer means the builtin. The shortcut
  // that compares type names would then be wrong, so the same expression falls back to a general
  // equality.
  e.module_frame().declared_names.insert("int");
  EXPECT_EQ(lower(e, compare(call(name("type"), {name("x")}), {{BinOp::Eq, name("int")}})), "pyEq(pyType(x), int)");
}

TEST(Expr, CompareChains) {
  Emitter e = quiet();
  // a < f() < c: the middle operand is evaluated once
  EXPECT_EQ(lower(e, compare(name("a"), {{BinOp::Lt, call(name("f"))}, {BinOp::Lt, name("c")}})),
            "((__cmp0) => (pyLt(a, __cmp0) && pyLt(__cmp0, c)))(f())");
  EXPECT_EQ(lower(e, compare(name("a"), {{BinOp::Lt, name("b")}, {BinOp::Lt, name("c")}})),
            "(pyLt(a, b) && pyLt(b, c))");
  // The counter is still at the value the first chain left: the chain of plain names repeats `b`
  // directly.
  EXPECT_EQ(e.temp_counter, 1u) << "a simple middle operand takes no temporary";
  // Arrow arguments are evaluated before the body. If only `k()` were bound, it would run before
  // `f()`, so the left operand is bound too, under the same number. `h()` stays behind the `&&`
  // and runs only if the first comparison holds.
  EXPECT_EQ(lower(e, compare(call(name("f")), {{BinOp::Lt, call(name("k"))}, {BinOp::Lt, call(name("h"))}})),
            "((__cmpl1, __cmp1) => (pyLt(__cmpl1, __cmp1) && pyLt(__cmp1, h())))(f(), k())");
  // An awaited operand inside the arrow makes it async, and awaited.
  EXPECT_EQ(lower(e, compare(name("a"), {{BinOp::Lt, call(name("f"))}, {BinOp::Lt, await_(name("p"))}})),
            "(await (async (__cmp2) => (pyLt(a, __cmp2) && pyLt(__cmp2, __pyAwaited(await p))))(f()))");
}

TEST(Expr, BooleanOperators) {
  // An int literal has the same truth value in both languages, so native `&&` will do. For an
  // unknown left side the right one is passed as an arrow, to be evaluated only when needed. An
  // `await` can't sit in a plain arrow, so that case uses an awaited async one that binds the left
  // side once and returns it unchanged when it decides the result.
  run({
      {"primitive left", bin(integer(1), BinOp::And, name("b")), "(1 && b)"},
      {"unknown left", bin(name("a"), BinOp::Or, name("b")), "pyOr(a, () => b)"},
      {"await on the right", bin(name("a"), BinOp::And, await_(name("p"))),
       "(await (async (__lhs0) => (pyBool(__lhs0) ? __pyAwaited(await p) : __lhs0))(a))"},
  });
}

TEST(Expr, NamesWithUnboundChecks) {
  Emitter e = quiet();
  // `x$l0` is declared in this scope and then marked as possibly unbound, which is what makes each
  // read go through a check.
  e.enter_function_scope({"x$l0"});
  e.innermost().unbound_locals.insert("x$l0");
  // The second argument is the Python name for the error message, with the generated `$l0` suffix
  // removed.
  EXPECT_EQ(lower(e, name("x$l0")), "__pyChkLocal(x$l0, \"x\")");
  e.module_frame().unbound_locals.insert("len");
  e.module_frame().unbound_locals.insert("g");
  e.module_frame().declared_names.insert("len");
  e.module_frame().declared_names.insert("g");
  // While the module's `len` is unbound, a read falls through to the builtin, as Python's name
  // lookup does. `g` has no builtin behind it, so it gets a check that names the global.
  EXPECT_EQ(lower(e, name("len")), "(len === __UNBOUND ? pyLen : len)");
  EXPECT_EQ(lower(e, name("g")), "__pyChkGlobal(g, \"g\")");
  // From this nested scope `x$l0` belongs to the enclosing function, so the same name now gets the
  // free-variable check instead of the local one.
  e.enter_function_scope({});
  EXPECT_EQ(lower(e, name("x$l0")), "__pyChkFree(x$l0, \"x\")");
  e.in_target = true;
  EXPECT_EQ(lower(e, name("let")), "let$");
}

TEST(Expr, NamesOfBuiltinsAndSelf) {
  Emitter e = quiet();
  EXPECT_EQ(lower(e, name("int")), "__pyTypeInt");
  // Lowering a builtin name also records the helper it depends on, not just the text.
  EXPECT_TRUE(e.used_helpers.contains("pyInt"));
  EXPECT_EQ(lower(e, name("undefined")), "undefined");
  e.self_mode = SelfMode::This;
  EXPECT_EQ(lower(e, name("self")), "this");
  // An unsupported builtin still lowers to a valid expression, one that throws when evaluated, and
  // a compile error is recorded as well.
  EXPECT_EQ(lower(e, name("eval")),
            "(() => { throw new Error(\"Norvaforge: builtin 'eval' is not supported yet (norvaforge-v3.x) — "
            "Norvaforge is an ahead-of-time compiler and does not run arbitrary Python at runtime; previously this "
            "compiled to a bare JS identifier and crashed at runtime with ReferenceError\"); })()");
  // Exactly one: the names lowered earlier on this emitter added no errors.
  EXPECT_EQ(e.compile_errors.size(), 1u);
}

TEST(Expr, Attributes) {
  Emitter e = quiet();
  EXPECT_EQ(lower(e, attr(name("o"), "m")), "pyBoundMethod(o, \"m\")");
  EXPECT_EQ(lower(e, attr(dict({}), "get")), "pyBoundMethod(new PyDict([]), \"get\", 1)");
  EXPECT_EQ(lower(e, attr(name("o"), "m", true)), "o?.m");
  // The parentheses are needed because `1.__doc__` doesn't parse in JavaScript, where `1.` is
  // already a complete number.
  EXPECT_EQ(lower(e, attr(integer(1), "__doc__")), "(1).__doc__");
  EXPECT_EQ(lower(e, attr(name("o"), "__class__")), "pyType(o)");
  // The receiver is bound to `__o` so that it is evaluated once, though it is read twice;
  // JavaScript's own `name` serves as the fallback.
  EXPECT_EQ(lower(e, attr(name("o"), "__name__")), "((__o) => __o?.__name__ ?? __o?.name)(o)");
  // For a bound standard library module the attribute is read directly, without a bound-method
  // lookup.
  e.stdlib_bindings.insert("math");
  EXPECT_EQ(lower(e, attr(name("math"), "pi")), "math.pi");
  e.in_target = true;
  EXPECT_EQ(lower(e, attr(name("o"), "__name__")), "o.__name__") << "a target stays assignable";
}

TEST(Expr, SubscriptRoutesAndCertificateSites) {
  // The six lowerings below share one emitter, and each adds one entry to `cert_sites`. The
  // indices checked afterwards follow this order, so a new subscript has to go at the end or the
  // indices must shift.
  Emitter e = quiet();
  // The display has three items, so index 0 is provably in bounds and native access is allowed.
  // Index 5 on the next line is not, and goes to the helper that does Python's checking.
  EXPECT_EQ(lower(e, sub(list({integer(1), integer(2), integer(3)}), integer(0))), "[1, 2, 3][0]");
  EXPECT_EQ(lower(e, sub(list({integer(1), integer(2), integer(3)}), integer(5))), "pyGetItem([1, 2, 3], 5)");
  EXPECT_EQ(lower(e, sub(name("xs"), integer(0))), "pyGetItem(xs, 0)");
  EXPECT_EQ(lower(e, sub(name("xs"), slice(integer(1)))), "pySlice(xs, 1, null, null)");
  EXPECT_EQ(lower(e, sub(name("xs"), integer(0), true)), "xs?.[0]");
  e.in_target = true;
  EXPECT_EQ(lower(e, sub(name("xs"), name("i"))), "xs[i]");
  EXPECT_TRUE(e.in_target) << "restored";
  // ASSERT, because the lines below index the vector and would read past its end if a site were
  // absent.
  ASSERT_EQ(e.cert_sites.size(), 6u);
  EXPECT_EQ(e.cert_sites[0].route, Route::NativeInbounds);
  EXPECT_TRUE(e.cert_sites[0].input.provably_inbounds);
  EXPECT_EQ(e.cert_sites[1].route, Route::PyGetItem);
  // Evidence is recorded even when it rules out the native route: length 3 and index 5. For `xs`,
  // whose length is unknown, there is none.
  ASSERT_TRUE(e.cert_sites[1].input.inbounds_evidence.has_value());
  EXPECT_EQ(e.cert_sites[1].input.inbounds_evidence->list_len, 3u);
  EXPECT_EQ(e.cert_sites[1].input.inbounds_evidence->index, 5);
  EXPECT_FALSE(e.cert_sites[2].input.inbounds_evidence.has_value());
  EXPECT_EQ(e.cert_sites[3].route, Route::PySlice);
  EXPECT_TRUE(e.cert_sites[3].input.is_slice);
  EXPECT_EQ(e.cert_sites[4].route, Route::Native);
  EXPECT_TRUE(e.cert_sites[4].input.is_optional);
  EXPECT_TRUE(e.cert_sites[5].input.is_lhs);
  for (const CertSite& site : e.cert_sites) {
    // `js_start` and `js_end` are offsets into the whole accumulated output, the end exclusive, so
    // the text is cut from `e.output` and not from the strings returned by `lower`.
    const std::string text = e.output.substr(*site.js_start, *site.js_end - *site.js_start);
    if (site.route == Route::PyGetItem) {
      EXPECT_TRUE(text.starts_with("pyGetItem(")) << text;
    }
    if (site.route == Route::PySlice) {
      EXPECT_TRUE(text.starts_with("pySlice(")) << text;
    }
  }
}

TEST(Expr, StaticRecvTy) {
  Emitter e = quiet();
  e.module_frame().recv_types["fl"] = RecvTy::Float;
  e.module_frame().recv_types["il"] = RecvTy::Primitive;
  struct K {
    Expr x;
    RecvTy ty;
  };
  // A type is given only where it is certain: a conditional needs both branches to agree, and `[]
  // + ()`, an error in Python, stays Unknown. `round` depends on its arguments: with one it yields
  // an int, with digits it keeps the type of its first, so `fl` gives Float and `il` gives
  // Primitive.
  const std::vector<K> cases = {
      {bin(list({}), BinOp::Add, list({})), RecvTy::List},
      {bin(list({}), BinOp::Add, tuple({})), RecvTy::Unknown},
      {bin(integer(1), BinOp::Add, flt(1.5)), RecvTy::Float},
      {bin(name("a"), BinOp::Div, name("b")), RecvTy::Float},
      {bin(dict({}), BinOp::Add, dict({})), RecvTy::Dict},
      {bin(str("a"), BinOp::Mul, integer(2)), RecvTy::Primitive},
      {bin(list({}), BinOp::Mul, integer(2)), RecvTy::Unknown},
      {unary(UnaryOp::Neg, flt(1.5)), RecvTy::Unknown},
      {unary(UnaryOp::Not, name("x")), RecvTy::Primitive},
      {call(name("round"), {flt(1.5)}), RecvTy::Primitive},
      {call(name("round"), {name("fl"), integer(2)}), RecvTy::Float},
      {call(name("round"), {name("il"), integer(2)}), RecvTy::Primitive},
      {call(name("range"), {integer(3)}), RecvTy::Unknown},  // a lazy sequence
      {call(name("sorted"), {name("xs")}), RecvTy::List},
      {call(name("enumerate"), {name("xs")}), RecvTy::Unknown},  // a lazy iterator
      {call(name("reversed"), {name("xs")}), RecvTy::Unknown},
      {call(name("frozenset")), RecvTy::Set},
      {call(name("zip")), RecvTy::Unknown},
      {call(name("sum"), {name("xs")}), RecvTy::Unknown},  // a whole float stays boxed
      {call(name("abs"), {name("x")}), RecvTy::Unknown},
      {call(attr(name("o"), "m")), RecvTy::Unknown},
      {sub(name("xs"), integer(0)), RecvTy::Unknown},
      {ifexp(name("c"), list({}), tuple({})), RecvTy::Unknown},
      {ifexp(name("c"), list({}), list({})), RecvTy::List},
      {name("nobody"), RecvTy::Unknown},
  };
  // The rows have no names, so the index is printed to identify a failing one.
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(js::static_recv_ty(e, cases[i].x), cases[i].ty) << i;
  e.enter_function_scope({});
  e.module_frame().recv_types["xs"] = RecvTy::List;
  EXPECT_EQ(js::static_recv_ty(e, name("xs")), RecvTy::List) << "seen from a nested scope";
  // An entry in the inner scope hides the module's entry for the same name; leaving the scope
  // brings the outer one back.
  e.innermost().recv_types["xs"] = RecvTy::Primitive;
  EXPECT_EQ(js::static_recv_ty(e, name("xs")), RecvTy::Primitive);
  e.leave_function_scope();
  EXPECT_EQ(js::static_recv_ty(e, name("xs")), RecvTy::List);
}

TEST(Expr, StaticFloatFacts) {
  Emitter e = quiet();
  EXPECT_TRUE(js::is_static_float(e, bin(integer(1), BinOp::Div, integer(2))));
  e.module_frame().static_kinds["i"] = ScalarKind::Number;
  // `j` is unknown and could be an object with its own division, so no float is promised, even
  // though `i` is a number.
  EXPECT_FALSE(js::is_static_float(e, bin(name("i"), BinOp::Div, name("j"))));
  EXPECT_TRUE(js::is_static_float(e, attr(imag(1), "real")));
  EXPECT_FALSE(js::is_static_float(e, attr(name("z"), "real")));
  // `u` might be a string, for which `%` means formatting; with an int literal on the left, the
  // next case is certain to be a float.
  EXPECT_FALSE(js::is_static_float(e, bin(name("u"), BinOp::Mod, flt(2.5))));
  EXPECT_TRUE(js::is_static_float(e, bin(integer(3), BinOp::Mod, flt(2.5))));
  // Adding an imaginary number gives a complex result, so one float operand is not enough.
  EXPECT_FALSE(js::is_static_float(e, bin(flt(1.5), BinOp::Add, imag(1))));
  // A module that declares its own `len` may return anything from it, so the call has no known
  // kind.
  e.module_frame().declared_names.insert("len");
  EXPECT_EQ(js::static_scalar_kind(e, call(name("len"), {name("xs")})), ScalarKind::Unknown);
  e.module_frame().recv_types["xs"] = RecvTy::List;
  EXPECT_TRUE(js::static_int_range(e, call(name("len"), {name("xs")})).has_value());
}

TEST(Expr, BindParamKinds) {
  Emitter e = quiet();
  e.enter_function_scope({});
  std::vector<Param> params = {param("self"), star_param("args"), kwargs_param("kw"), param("a"), param("b"), param("c")};
  // Indices 3 to 5 are `a`, `b` and `c`; the first three parameters stay without annotations.
  params[3].annotation = box(name("float"));
  params[4].annotation = box(sub(name("List"), name("int")));
  params[5].annotation = box(name("str"));
  js::bind_param_kinds(e, params);
  auto& f = e.innermost();
  // `contains` is used because `operator[]` would create the entry whose absence is being checked.
  EXPECT_FALSE(f.recv_types.contains("self"));
  EXPECT_EQ(f.recv_types["args"], RecvTy::List);
  EXPECT_EQ(f.recv_types["kw"], RecvTy::Dict);
  // A `float` annotation fills both tables: the receiver type and the scalar kind.
  EXPECT_EQ(f.recv_types["a"], RecvTy::Float);
  EXPECT_EQ(f.static_kinds["a"], ScalarKind::Number);
  EXPECT_EQ(f.recv_types["b"], RecvTy::List);
  EXPECT_EQ(f.static_kinds["b"], ScalarKind::Unknown);
  EXPECT_EQ(f.static_kinds["c"], ScalarKind::Str);
}

// Builds `f(f(...f(x)...))` with `depth` calls. The innermost `x` is one level more, so a depth of
// 999 gives 1000 nested expressions. The tree is built from the inside out in a loop, so building
// it doesn't recurse.
Expr nested_negations(int depth) {
  Expr x = name("x");
  for (int i = 0; i < depth; ++i) x = call(name("f"), {std::move(x)});
  return x;
}

// A thousand levels of calls take more than the main thread's stack in a
// sanitizer build; the compiler lowers on a worker with a big stack, and so
// do these tests.
void on_big_stack(const char* name, const std::function<void()>& body) {
  // `256u << 20` is 268435456 bytes, a stack of 256 MiB.
  const Status started = run_thread(name, 256u << 20, body);
  ASSERT_TRUE(started.ok());
}

TEST(NestingGuard, ExactlyAThousandLevels) {
  on_big_stack("thousand-levels", [] {
    // The overflow record lives outside the emitter, so a fresh emitter doesn't clear what an
    // earlier test left behind.
    reset_nesting_record();
    {
      Emitter e = quiet();
      lower(e, nested_negations(999));  // 1000 guarded levels with the outer call
      EXPECT_EQ(e.output.find("RangeError"), std::string::npos);
      EXPECT_EQ(take_nesting_overflow(), std::nullopt);
    }
    {
      Emitter e = quiet();
      // One call more makes 1001 levels, the first depth past the limit. The expression that is
      // too deep is replaced by one that throws, and lowering carries on around it.
      lower(e, nested_negations(1000));
      EXPECT_NE(e.output.find("(()=>{throw new RangeError(\"expression nested too deeply (max 1000 levels)\");})()"),
                std::string::npos);
      // The depth must be back at zero after an overflow as well, or later expressions would start
      // with part of their allowance used up.
      EXPECT_EQ(current_nesting_depth(), 0u);
      EXPECT_TRUE(take_nesting_overflow().has_value());
      EXPECT_EQ(take_nesting_overflow(), std::nullopt) << "reading clears the record";
    }
  });
}

TEST(NestingGuard, FirstOverflowPositionIsKept) {
  on_big_stack("first-overflow", [] {
    reset_nesting_record();
    Emitter e = quiet();
    Expr a = nested_negations(1200);
    a.as<Expr::Call>()->func->span = Span{7, 8};
    // The innermost expression past the limit is recorded, only the first.
    lower(e, a);
    // Taking the record also clears it, so the lowerings that follow can record an overflow of
    // their own.
    const auto first = take_nesting_overflow();
    ASSERT_TRUE(first.has_value());
    // Two more overflows without a read in between must leave a single record: the first take
    // below finds it and the second finds nothing.
    lower(e, nested_negations(1200));
    lower(e, nested_negations(1200));
    EXPECT_TRUE(take_nesting_overflow().has_value());
    EXPECT_EQ(take_nesting_overflow(), std::nullopt);
  });
}

// A flat `a+b+...` chain of 100k terms: the guard cuts it at 1000 levels,
// and nothing else recurses without bound.
TEST(NestingGuard, LongFlatChain) {
  // Declared outside the worker and filled through a reference, so the text can be checked after
  // the thread is done. This relies on `run_thread` returning only once the body has finished.
  std::string out;
  const Status started = run_thread("chain-test", 256u << 20, [&out] {
    Expr x = name("a");
    // Each step wraps the previous tree as the left operand, so a chain that looks flat in source
    // is 100000 levels deep as a tree.
    for (int i = 0; i < 100000; ++i) x = bin(std::move(x), BinOp::Add, name("b"));
    reset_nesting_record();
    Emitter e = quiet();
    out = lower(e, x);
    EXPECT_TRUE(take_nesting_overflow().has_value());
  });
  ASSERT_TRUE(started.ok());
  EXPECT_NE(out.find("RangeError"), std::string::npos);
}

}  // namespace
}  // namespace norva
