/*
 * Supplies the wording for refusals as constant character arrays. A rule either returns a text as
 * it stands, as check_expression does with kNone, or passes it through reason_text to have its
 * fields filled. That helper wraps the text in fmt::runtime, so the compiler does not match fields
 * against arguments: changing the number or order of fields means changing the callers too, and a
 * field left without an argument throws at run time. Some entries are fragments meant to sit
 * inside a longer sentence, such as the arity phrases and the binding labels.
 */
#pragma once
// Every reason text of the placement analysis, in one place. Placeholders
// are filled with fmt; the texts are the system's own wording, byte for byte.

namespace norva::wasm_msg {

// Signature rules.
inline constexpr const char kAsync[] = "async functions are not supported";
inline constexpr const char kStarArgs[] = "*args is not supported";
inline constexpr const char kKwArgs[] = "**kwargs is not supported";
// The `@` belongs to the text, so the argument is the bare name: `cache` gives `decorator @cache`.
inline constexpr const char kDecorator[] = "decorator @{} is not supported";
inline constexpr const char kNonNameDecorator[] = "non-name decorator is not supported";
inline constexpr const char kParamNoAnnotation[] = "parameter '{}' has no type annotation";
// Adjacent string pieces are joined with nothing between them; the blank that ends a piece is what
// keeps the words apart.
inline constexpr const char kParamType[] =
    "parameter '{}' type `{}` is not a WASM numeric-kernel type (scalar or flat list-of-scalar); "
    "the function stays on the JS path";
// The arrow is written as an escape, which keeps the source ASCII. In UTF-8 it takes three bytes,
// so the byte length is greater than the number of characters.
inline constexpr const char kArrayReturn[] =
    "return type {} is not supported on the WASM fast path (array returns are #377 \u2192 M6; the "
    "function stays on the JS path)";
inline constexpr const char kReturnType[] = "return type {} is not supported";
inline constexpr const char kReturnsValueUnannotated[] =
    "function returns a value but has no return-type annotation (WASM needs an explicit return "
    "type)";
inline constexpr const char kReturnNotScalar[] =
    "return type `{}` is not a WASM-fast-path scalar (int/float/bool/str/None); the function stays "
    "on the JS path";

// Module-level rules.
inline constexpr const char kReboundLater[] =
    "the name is rebound later at module scope (a later def or `from math import ... as` shadows "
    "this def); it stays JS so the final binding wins";
inline constexpr const char kLocallyShadowed[] =
    "calls `{}`, which the function binds locally (a param or local shadows the builtin/module "
    "name inside this body); the function stays JS";
inline constexpr const char kDefIteration[] =
    "iterates `{}(...)`, a user-defined function shadowing a builtin iterator (not the builtin "
    "`range`); the function stays JS";
// Three fields filled from left to right. The called name and the rebound name are separate
// arguments, so a name that is both has to be passed twice.
inline constexpr const char kRebindingOrder[] =
    "calls `{}` and is reachable from module-level code that runs BEFORE `{}` is rebound "
    "(top-level statement {}); a WASM body bakes the final binding, so the function stays JS "
    "(#491 call-time resolution)";
inline constexpr const char kGlobalWritePlace[] = "<global write>";

// Statement rules.
inline constexpr const char kNesting[] =
    "list-subscript nesting is {} levels deep (WASM supports up to {}); function stays on the JS "
    "backend";
inline constexpr const char kUnsupportedStatement[] = "unsupported statement: {}";
inline constexpr const char kAsyncFor[] = "async for is not supported";
inline constexpr const char kRangeKeywords[] = "range() with keyword arguments is not supported";
inline constexpr const char kRangeArity[] = "range() requires 1-3 positional arguments";
inline constexpr const char kTryElse[] = "try/else is not supported in WASM";
inline constexpr const char kTryFinally[] = "try/finally is not supported in WASM";
inline constexpr const char kTryNoHandler[] = "try requires at least one except handler";
inline constexpr const char kHandlerNotBuiltin[] =
    "except handler type must reference a built-in exception";
inline constexpr const char kHandlerUnknown[] =
    "except handler for '{}' is not supported in WASM (only built-ins)";
inline constexpr const char kHandlerBinding[] =
    "'except E as name' binding is not supported in WASM";
inline constexpr const char kTryReturnSubscript[] =
    "a subscript inside a `return` within a try/except that catches IndexError is not supported "
    "on the WASM fast path (the IndexError would bypass the handler); function stays on the JS "
    "backend";
inline constexpr const char kRaiseFrom[] = "'raise X from Y' is not supported in WASM";
inline constexpr const char kBareRaise[] =
    "bare 'raise' is not supported in WASM (use a specific exception)";
inline constexpr const char kRaiseNotBuiltin[] =
    "raise expression must reference a built-in exception class";
inline constexpr const char kRaiseCustom[] =
    "custom exception '{}' is not supported in WASM (only built-ins)";
inline constexpr const char kAnnotatedType[] = "annotated type {} is not supported";
inline constexpr const char kOptionalSubscriptAssign[] =
    "optional subscript assignment is not supported in WASM";
inline constexpr const char kNegativeIndexAssign[] =
    "negative subscript index (arr[-k] = v) is not supported on the WASM fast path (function "
    "stays JS)";
inline constexpr const char kSliceAssign[] =
    "slice assignment is not supported on the WASM fast path (function stays JS)";
inline constexpr const char kTupleAssign[] =
    "tuple-unpacking assignment is not supported on the WASM fast path (function stays JS)";
inline constexpr const char kAssignTarget[] =
    "only simple variable or subscript assignment is supported";

// Expression rules.
inline constexpr const char kIntLiteral[] =
    "int literal {} exceeds the i64 range (WASM fast path); the function stays on the "
    "arbitrary-precision JS path";
// The minus sign is in the text and the argument is the operand without it. check_expression
// accepts the negation of 9223372036854775808, the smallest i64, and refuses 9223372036854775809
// with this text.
inline constexpr const char kNegIntLiteral[] =
    "int literal -{} exceeds the i64 range (WASM fast path); the function stays on the "
    "arbitrary-precision JS path";
// Given for the imaginary literal alone: in `1 + 2j` the operator and the 1 pass first, and the
// right operand brings the refusal.
inline constexpr const char kComplex[] =
    "complex literals are not supported on the WASM fast path (function stays JS)";
inline constexpr const char kString[] =
    "string literals are not supported on the WASM fast path (function stays JS)";
inline constexpr const char kBytes[] =
    "bytes literals are not supported on the WASM fast path (function stays JS)";
inline constexpr const char kFString[] =
    "f-strings are not supported on the WASM fast path (function stays JS)";
inline constexpr const char kNone[] = "None is not supported in WASM expressions";
// Shared by binary operators and comparisons, which check in a different order. A binary node
// judges its operator before its operands; a comparison judges its left operand first, so an
// unsupported operand there is reported instead of the operator.
inline constexpr const char kOperator[] = "operator {} is not supported in WASM";
// Reached through the index of a subscript: in `a[1:2]` the base is checked first, then the slice
// is refused as an expression of its own.
inline constexpr const char kSlicing[] =
    "slicing is not supported on the WASM fast path (function stays JS)";
// A tuple written directly as an index does not get here, since check_subscript checks its
// elements one by one. `a[i, j]` can pass, while `a[(i, j), k]` is refused for its inner tuple.
inline constexpr const char kTuple[] =
    "tuple literals are not supported on the WASM fast path (function stays JS)";
inline constexpr const char kDict[] =
    "dict literals are not supported on the WASM fast path (function stays JS)";
inline constexpr const char kSet[] =
    "set literals are not supported on the WASM fast path (function stays JS)";
// Comprehensions are refused by kind, without a look inside. A plain list display has no text here
// because its elements are checked instead.
inline constexpr const char kListComp[] =
    "list comprehensions are not supported on the WASM fast path (function stays JS)";
inline constexpr const char kDictComp[] =
    "dict comprehensions are not supported on the WASM fast path (function stays JS)";
inline constexpr const char kSetComp[] = "set comprehensions are not supported in WASM";
inline constexpr const char kGenerator[] = "generator expressions are not supported in WASM";
inline constexpr const char kLambda[] =
    "lambdas are not supported on the WASM fast path (function stays JS)";
// A starred item among a call's arguments counts as one towards the arity, which is tested first.
// A builtin that needs two arguments and gets one starred item is therefore refused with
// kBuiltinArity.
inline constexpr const char kStarred[] = "starred expressions are not supported in WASM";
inline constexpr const char kAwait[] = "await is not supported in WASM";
inline constexpr const char kYield[] = "yield is not supported in WASM";
inline constexpr const char kYieldFrom[] = "yield from is not supported in WASM";
inline constexpr const char kWalrus[] = "walrus operator is not supported in WASM";
inline constexpr const char kOptionalCall[] = "optional calls (?.) are not supported in WASM";
// Tested before the callee is looked at, so it also refuses keywords in calls to candidate
// functions.
inline constexpr const char kKeywordArgs[] = "keyword arguments are not supported in WASM";
// The last field takes a phrase from arity_text, not a number: four arguments against a range of 1
// to 3 end in `expects 1 to 3 arguments`. A name among the candidates skips this check.
inline constexpr const char kBuiltinArity[] =
    "builtin `{}` called with {} argument(s) on the WASM fast path (expects {}); the function "
    "stays on the JS path";
inline constexpr const char kNotWhitelisted[] =
    "builtin/function `{}` is not on the WASM numeric-kernel whitelist (function stays JS)";
inline constexpr const char kOptionalMethodCall[] =
    "optional method calls (?.) are not supported in WASM";
// The word `exactly` is part of the text, so the expected count goes in as a plain number and not
// through arity_text.
inline constexpr const char kMathArity[] =
    "math.{} called with {} argument(s) on the WASM fast path (expects exactly {}); the function "
    "stays on the JS path";
// Also covers a call on `math` whose function has no known arity; only the attribute name is
// shown, not the object.
inline constexpr const char kMethodNotWhitelisted[] =
    "method '{}' is not on the WASM numeric-kernel whitelist (function stays JS)";
// Given when the callee is neither a name nor an attribute, as in `f(1)(2)`.
inline constexpr const char kIndirectCall[] = "only direct function calls are supported in WASM";
inline constexpr const char kOptionalAttribute[] =
    "optional attribute access (?.) is not supported in WASM";
// What passes instead is `math.e`, `math.pi`, `math.tau`, `math.inf` and `.shape` on a plain name.
// With any other base, as in `a[0].shape`, the attribute is refused here.
inline constexpr const char kAttribute[] = "attribute access is not supported in WASM";
inline constexpr const char kOptionalSubscript[] =
    "optional subscript (?.[]) is not supported in WASM";
// Judged from literals only: `a[-1]` is refused, while `a[-0]` and `a[-i]` are not caught by this
// test.
inline constexpr const char kNegativeIndex[] =
    "negative subscript index (a[-k]) is not supported on the WASM fast path (function stays JS)";
// The elements are counted before the base or any element is checked, so `a[i, j, k]` gets this
// text whatever its parts are.
inline constexpr const char kTupleIndexArity[] =
    "only a 2-element tuple index (a[i, j], for a 2-D array) is supported on the WASM fast path "
    "(function stays JS)";
// arity_text picks this form when both bounds are equal: 2 and 2 give `exactly 2 argument(s)`, 1
// and 3 give the range form below.
inline constexpr const char kArityExactly[] = "exactly {} argument(s)";
inline constexpr const char kArityRange[] = "{} to {} arguments";

// Array, shape and integer-width rules.
inline constexpr const char kRow[] =
    "a bare row `{0}[i]` of the 2-D array param `{0}` is used as a value on the WASM fast path; "
    "only the full element access `{0}[i, j]` or `{0}[i][j]` is supported (there is no row-view "
    "value in the array ABI). The function stays on the JS path";
// The numbered field repeats one argument in three places. fmt does not allow `{}` and `{0}` in
// the same text, so a further field would have to be `{1}`.
inline constexpr const char kArrayIteration[] =
    "iterating an array param `{0}` directly (`for x in {0}`) is not supported on the WASM fast "
    "path yet (use `for i in range(len({0}))`); the function stays on the JS path";
// Sums and products keep the same low bits whether they wrap at each step or at the end; division
// does not. In 32 bits 2147483647 + 1 wraps to -2147483648 and halves to -1073741824, against
// 1073741824 without the wrap.
inline constexpr const char kIntWidth[] =
    "a non-ring integer op (// % << >> & | ^ ** ~) on a sub-64-bit int array (int32/uint8) kernel "
    "is not supported on the WASM fast path \u2014 the fixed-width WRAP would diverge from NumPy "
    "on an overflowing intermediate; the function stays on the JS path (int64/float array ops are "
    "unaffected)";
inline constexpr const char kBareShape[] =
    "a bare `.shape` (as a value) is not supported on the WASM fast path; use `p.shape[0]` / "
    "`p.shape[1]`; the function stays on the JS path";
// Only the name is a field; `[k]` is literal text.
inline constexpr const char kShapeIndex[] =
    "`{}.shape[k]` needs a literal index 0 (rows) or 1 (cols) on the WASM fast path; the function "
    "stays on the JS path";
inline constexpr const char kShapeBase[] =
    "`.shape` is only supported on a 2-D array param on the WASM fast path (got `{}.shape`); the "
    "function stays on the JS path";
// check_subscript accepts a pair as index without knowing the rank of the base, so the 2-D
// condition needs this text of its own.
inline constexpr const char kTupleIndex[] =
    "a 2-element tuple index `a[i, j]` is only supported on a 2-D array param on the WASM fast "
    "path; the function stays on the JS path";

// Division inside try/except.
inline constexpr const char kDivisionInTry[] =
    "a division (`/`, `//`, `%`, `**`, or `divmod`) \u2014 or a call to a function that divides "
    "\u2014 inside a try/except that catches ZeroDivisionError is not supported on the WASM fast "
    "path (a zero divisor would trap or yield inf instead of running the handler); function stays "
    "on the JS backend";

// Callee checks.
inline constexpr const char kCalleeNotEligible[] = "`{}`, which is not WASM-eligible";
// The second field follows `by a`, so it takes a bare noun such as the labels below: `by a
// with-target`.
inline constexpr const char kCalleeRebound[] =
    "`{}`, which is rebound at module scope by a {} (the WASM body cannot resolve it at call "
    "time)";
// The blank at the end here and the one that opens the suffix are needed when a callee fragment
// stands between them: ``calls `f`, which is not WASM-eligible (function stays JS)``.
inline constexpr const char kCallsPrefix[] = "calls ";
inline constexpr const char kCallsSuffix[] = " (function stays JS)";

// Binding labels.
inline constexpr const char kLabelAssignment[] = "assignment";
inline constexpr const char kLabelForTarget[] = "for-target";
inline constexpr const char kLabelClass[] = "class";
inline constexpr const char kLabelImport[] = "import";
inline constexpr const char kLabelDel[] = "del";
inline constexpr const char kLabelWithTarget[] = "with-target";
inline constexpr const char kLabelExceptTarget[] = "except-target";
inline constexpr const char kLabelMatchCapture[] = "match-capture";
// Distinct from kGlobalWritePlace, which has angle brackets; the two are not interchangeable in a
// byte-exact text.
inline constexpr const char kLabelGlobalWrite[] = "global write";

}  // namespace norva::wasm_msg
