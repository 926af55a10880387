// The placement analysis over parsed modules: one reason per refused
// function, exactly as worded, and the order of the rejections.

#include <gtest/gtest.h>

#include <regex>

#include "parser/parser.h"
#include "wasm/admission.h"
#include "wasm/admission_messages.h"
#include "support/parse.h"
#include "wasm/admission_rules.h"

namespace norva {
namespace {

using testing::parse_ok;

// The reason the analysis gives `fn`, or "" when it admits it.
std::string reason_for(const std::string& source, const std::string& fn) {
  // The whole module is analysed even though one function is asked about, because a verdict can
  // depend on its neighbours. With `h` returning `print(n)` and `f` returning `h(n)`, `f` is
  // refused only because `h` is, and a module-level `g = 3` after both defs refuses an `f` that
  // calls `g`.
  const AdmissionResult result = analyze_wasm_admission(parse_ok(source).body);
  // Starts as a text that no row expects, so a function that is neither rejected nor admitted, or
  // a misspelled `fn`, fails the comparison. Starting from an empty string would make a forgotten
  // function look admitted.
  std::string found = "<no verdict>";
  // Rejections are name and reason pairs in a sequence, so they are searched one by one and the
  // first entry for the name decides. A second entry for the same function would not be noticed
  // here.
  for (const auto& [name, reason] : result.rejections) {
    // Returning at once gives a rejection precedence over admission: a function listed on both
    // sides is reported with its reason, so a row that expects "" still fails for it.
    if (name == fn) return reason;
  }
  // Reached only when no rejection carries the name. Clearing the marker yields the "" that the
  // table uses for an admitted function; without a hit in `admitted` the marker text is returned
  // unchanged.
  if (result.admitted.count(fn)) found.clear();
  return found;
}

// One row of the table, built from plain pointers to string literals, which live for the whole
// program, so rows can be copied or kept by reference freely. The fields are filled by position,
// so their order must stay in step with the rows: module text, function name, expected reason.
struct ReasonCase {
  // Complete module text in which line breaks and indentation count. A long source is split into
  // adjacent literals that the compiler joins with nothing in between, so each piece has to bring
  // its own `\n` and leading spaces. In the try/else row, for instance, the piece starting with `
  // else:` relies on the `\n` that ends the piece before it.
  const char* source;
  // Compared exactly with the names the analysis reports. Every row passes "f"; helper defs such
  // as `g`, `h`, `ratio` or `scale` shape the verdict on `f`, but their own verdicts are not
  // checked, so a row says nothing about them.
  const char* fn;
  // The final text with its placeholders already filled in, compared character by character.
  // Changing the wording of a template therefore means changing each row that quotes it, including
  // rows that differ only in the inserted name or type.
  const char* reason;  // "" for admitted
};

// Each case is a whole module; `f` is the function judged unless named.
const ReasonCase kReasonCases[] = {
    // Signature rules.
    {"@wasm\ndef f(n: int) -> int:\n    return n\n", "f", ""},
    {"async def f(*xs: int) -> int:\n    return 0\n", "f", "async functions are not supported"},
    {"@cache\ndef f(*xs: int) -> int:\n    return 0\n", "f", "*args is not supported"},
    {"def f(**kw: int) -> int:\n    return 0\n", "f", "**kwargs is not supported"},
    {"@cache\ndef f(n: int) -> int:\n    return n\n", "f", "decorator @cache is not supported"},
    {"@wasm()\ndef f(n: int) -> int:\n    return n\n", "f", "non-name decorator is not supported"},
    {"@a.b\ndef f(n: int) -> int:\n    return n\n", "f", "non-name decorator is not supported"},
    {"def f(n) -> int:\n    return 0\n", "f", "parameter 'n' has no type annotation"},
    {"def f(n: int, xs: List[float], a: Array[float64, 2]) -> int:\n    return n\n", "f", ""},
    {"def f(s: str) -> int:\n    return 0\n", "f",
     "parameter 's' type `str` is not a WASM numeric-kernel type (scalar or flat list-of-scalar); "
     "the function stays on the JS path"},
    {"def f(m: Dict[str, int]) -> int:\n    return 0\n", "f",
     "parameter 'm' type `Dict[str, int]` is not a WASM numeric-kernel type (scalar or flat "
     "list-of-scalar); the function stays on the JS path"},
    {"def f(xs: List[List[int]]) -> int:\n    return 0\n", "f",
     "parameter 'xs' type `List[List[int]]` is not a WASM numeric-kernel type (scalar or flat "
     "list-of-scalar); the function stays on the JS path"},
    {"def f(n: int) -> Array[float64, 1]:\n    return n\n", "f",
     "return type Array[float64, 1] is not supported on the WASM fast path (array returns are "
     "#377 \u2192 M6; the function stays on the JS path)"},
    {"def f(n: int) -> Optional[int]:\n    return n\n", "f",
     "return type Optional[int] is not supported"},
    {"def f(n: int):\n    if n:\n        return n + 1\n", "f",
     "function returns a value but has no return-type annotation (WASM needs an explicit return "
     "type)"},
    {"def f(n: int):\n    if n:\n        return\n    pass\n", "f", ""},
    // No value for the signature rule, but None is no kernel expression.
    {"def f(n: int):\n    return None\n", "f", "None is not supported in WASM expressions"},
    {"def f(n: int) -> str:\n    return n\n", "f",
     "return type `str` is not a WASM-fast-path scalar (int/float/bool/str/None); the function "
     "stays on the JS path"},
    {"def f(n: int) -> List[int]:\n    return n\n", "f",
     "return type `List[int]` is not a WASM-fast-path scalar (int/float/bool/str/None); the "
     "function stays on the JS path"},
    {"def f(n: int) -> None:\n    pass\n", "f", ""},
    // Module-level rules.
    {"def f(n: int) -> int:\n    return n\nf = 3\n", "f",
     "the name is rebound later at module scope (a later def or `from math import ... as` shadows "
     "this def); it stays JS so the final binding wins"},
    {"def f(n: int) -> int:\n    return n\nfrom math import sqrt as f\n", "f",
     "the name is rebound later at module scope (a later def or `from math import ... as` shadows "
     "this def); it stays JS so the final binding wins"},
    {"def f(abs: int) -> int:\n    return abs(abs)\n", "f",
     "calls `abs`, which the function binds locally (a param or local shadows the builtin/module "
     "name inside this body); the function stays JS"},
    {"def g(n: int) -> int:\n    return n\n\ndef f(n: int) -> int:\n    g = n\n    return g(n)\n",
     "f",
     "calls `g`, which the function binds locally (a param or local shadows the builtin/module "
     "name inside this body); the function stays JS"},
    {"def range(n: int) -> int:\n    return n\n\ndef f(n: int) -> int:\n    for i in range(n):\n"
     "        pass\n    return 0\n",
     "f",
     "iterates `range(...)`, a user-defined function shadowing a builtin iterator (not the builtin "
     "`range`); the function stays JS"},
    {"def f(n: int) -> int:\n    for i in range(n):\n        pass\n    return 0\n", "f", ""},
    // Statement rules.
    {"def f(n: int) -> int:\n    del n\n    return 0\n", "f", "unsupported statement: Del"},
    {"def f(n: int) -> int:\n    def g():\n        pass\n    return 0\n", "f",
     "unsupported statement: FuncDef"},
    {"def f(n: int) -> int:\n    class C:\n        pass\n    return 0\n", "f",
     "unsupported statement: ClassDef"},
    {"def f(n: int) -> int:\n    import os\n    return 0\n", "f", "unsupported statement: Import"},
    {"def f(n: int) -> int:\n    from os import path\n    return 0\n", "f",
     "unsupported statement: ImportFrom"},
    {"def f(n: int) -> int:\n    global q\n    return 0\n", "f", "unsupported statement: Global"},
    {"def f(n: int) -> int:\n    with n:\n        pass\n    return 0\n", "f",
     "unsupported statement: With"},
    {"def f(n: int) -> int:\n    match n:\n        case 1:\n            pass\n    return 0\n", "f",
     "unsupported statement: Match"},
    {"def f(n: int) -> int:\n    for i in range(n, step=2):\n        pass\n    return 0\n", "f",
     "range() with keyword arguments is not supported"},
    {"def f(n: int) -> int:\n    for i in range():\n        pass\n    return 0\n", "f",
     "range() requires 1-3 positional arguments"},
    {"def f(n: int) -> int:\n    for i in range(1, 2, 3, 4):\n        pass\n    return 0\n", "f",
     "range() requires 1-3 positional arguments"},
    {"def f(n: int) -> int:\n    for i in range(0, n, 2):\n        pass\n    return 0\n", "f", ""},
    {"def f(n: int) -> int:\n    async for i in n:\n        pass\n    return 0\n", "f",
     "async for is not supported"},
    {"def f(n: int) -> int:\n    try:\n        pass\n    return 0\n", "f",
     "try requires at least one except handler"},
    {"def f(xs: List[int], i: int) -> int:\n    xs?.[i] = 0\n    return 0\n", "f",
     "optional subscript assignment is not supported in WASM"},
    {"def f(n: int) -> int:\n    for a, b in n:\n        pass\n    return 0\n", "f",
     "tuple-unpacking assignment is not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    try:\n        pass\n    except ValueError:\n        pass\n"
     "    else:\n        pass\n    finally:\n        pass\n    return 0\n",
     "f", "try/else is not supported in WASM"},
    {"def f(n: int) -> int:\n    try:\n        pass\n    finally:\n        pass\n    return 0\n", "f",
     "try/finally is not supported in WASM"},
    {"def f(n: int) -> int:\n    try:\n        pass\n    except errors.Bad:\n        pass\n"
     "    return 0\n",
     "f", "except handler type must reference a built-in exception"},
    {"def f(n: int) -> int:\n    try:\n        pass\n    except MyError:\n        pass\n"
     "    return 0\n",
     "f", "except handler for 'MyError' is not supported in WASM (only built-ins)"},
    {"class MyError(ValueError):\n    pass\n\ndef f(n: int) -> int:\n    try:\n        pass\n"
     "    except MyError:\n        pass\n    return 0\n",
     "f", ""},
    {"def f(n: int) -> int:\n    try:\n        pass\n    except ValueError as e:\n        pass\n"
     "    return 0\n",
     "f", "'except E as name' binding is not supported in WASM"},
    {"def f(xs: List[int], i: int) -> int:\n    try:\n        return xs[i]\n    except IndexError:\n"
     "        return -1\n",
     "f",
     "a subscript inside a `return` within a try/except that catches IndexError is not supported "
     "on the WASM fast path (the IndexError would bypass the handler); function stays on the JS "
     "backend"},
    {"def f(xs: List[int], i: int) -> int:\n    try:\n        return xs[i]\n    except KeyError:\n"
     "        return -1\n",
     "f", ""},
    {"def f(n: int) -> int:\n    raise ValueError('bad size')\n", "f", ""},
    {"def f(n: int) -> int:\n    raise ValueError from n\n", "f",
     "'raise X from Y' is not supported in WASM"},
    {"def f(n: int) -> int:\n    raise\n", "f",
     "bare 'raise' is not supported in WASM (use a specific exception)"},
    {"def f(n: int) -> int:\n    raise errors.Bad()\n", "f",
     "raise expression must reference a built-in exception class"},
    {"def f(n: int) -> int:\n    raise MyError()\n", "f",
     "custom exception 'MyError' is not supported in WASM (only built-ins)"},
    {"def f(n: int) -> int:\n    x: Optional[int] = None\n    return 0\n", "f",
     "annotated type Optional[int] is not supported"},
    {"def f(n: int) -> int:\n    x: int = 3\n    return x\n", "f", ""},
    {"def f(xs: List[int]) -> int:\n    xs[-1] = 0\n    return 0\n", "f",
     "negative subscript index (arr[-k] = v) is not supported on the WASM fast path (function "
     "stays JS)"},
    {"def f(xs: List[int]) -> int:\n    xs[-0] = 0\n    return 0\n", "f", ""},
    {"def f(xs: List[int]) -> int:\n    xs[1:2] = xs\n    return 0\n", "f",
     "slice assignment is not supported on the WASM fast path (function stays JS)"},
    {"def f(xs: List[int]) -> int:\n    xs.n = 1\n    return 0\n", "f",
     "only simple variable or subscript assignment is supported"},
    // Expression rules.
    {"def f(n: int) -> int:\n    return 9223372036854775807\n", "f", ""},
    {"def f(n: int) -> int:\n    return 9223372036854775808\n", "f",
     "int literal 9223372036854775808 exceeds the i64 range (WASM fast path); the function stays "
     "on the arbitrary-precision JS path"},
    {"def f(n: int) -> int:\n    return -9223372036854775808\n", "f", ""},
    {"def f(n: int) -> int:\n    return -9223372036854775809\n", "f",
     "int literal -9223372036854775809 exceeds the i64 range (WASM fast path); the function stays "
     "on the arbitrary-precision JS path"},
    {"def f(n: int) -> int:\n    return 2j\n", "f",
     "complex literals are not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    'doc'\n    return n\n", "f",
     "string literals are not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    x = b'a'\n    return n\n", "f",
     "bytes literals are not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    x = f'{n}'\n    return n\n", "f",
     "f-strings are not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    x = None\n    return n\n", "f",
     "None is not supported in WASM expressions"},
    {"def f(n: int) -> bool:\n    return n in n\n", "f", "operator In is not supported in WASM"},
    {"def f(n: int) -> bool:\n    return n is None\n", "f", "operator Is is not supported in WASM"},
    {"def f(n: int) -> int:\n    return n ?? 1\n", "f",
     "operator NullishCoalesce is not supported in WASM"},
    {"def f(n: int) -> int:\n    return n |> abs\n", "f", "operator Pipeline is not supported in WASM"},
    {"def f(x: int, y: int, z: int) -> int:\n    return x * 2 + y // 3 - z % 4 ** 2\n", "f", ""},
    {"def f(xs: List[int]) -> int:\n    x = xs[1:3]\n    return 0\n", "f",
     "slicing is not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    x = (1, 2)\n    return n\n", "f",
     "tuple literals are not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    x = {1: 2}\n    return n\n", "f",
     "dict literals are not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    x = {1}\n    return n\n", "f",
     "set literals are not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    x = [i for i in n]\n    return n\n", "f",
     "list comprehensions are not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    x = {i: i for i in n}\n    return n\n", "f",
     "dict comprehensions are not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    x = {i for i in n}\n    return n\n", "f",
     "set comprehensions are not supported in WASM"},
    {"def f(n: int) -> int:\n    x = (i for i in n)\n    return n\n", "f",
     "generator expressions are not supported in WASM"},
    {"def f(n: int) -> int:\n    x = lambda: 0\n    return n\n", "f",
     "lambdas are not supported on the WASM fast path (function stays JS)"},
    {"def f(n: int) -> int:\n    x = [*n]\n    return n\n", "f",
     "starred expressions are not supported in WASM"},
    {"def f(n: int) -> int:\n    yield n\n", "f", "yield is not supported in WASM"},
    {"def f(n: int) -> int:\n    yield from n\n", "f", "yield from is not supported in WASM"},
    {"def f(n: int) -> int:\n    x = (y := 3)\n    return n\n", "f",
     "walrus operator is not supported in WASM"},
    {"def f(n: int) -> int:\n    return f?.(n)\n", "f", "optional calls (?.) are not supported in WASM"},
    {"def f(n: int) -> int:\n    print(n, end=0)\n    return n\n", "f",
     "keyword arguments are not supported in WASM"},
    {"def f(xs: List[int]) -> int:\n    return len()\n", "f",
     "builtin `len` called with 0 argument(s) on the WASM fast path (expects exactly 1 "
     "argument(s)); the function stays on the JS path"},
    {"def f(n: int) -> int:\n    return range(1, 2, 3, 4)\n", "f",
     "builtin `range` called with 4 argument(s) on the WASM fast path (expects 1 to 3 arguments); "
     "the function stays on the JS path"},
    {"def f(n: int) -> int:\n    print(n)\n    return n\n", "f",
     "builtin/function `print` is not on the WASM numeric-kernel whitelist (function stays JS)"},
    {"def f(n: int) -> int:\n    return min(n, 1)\n", "f",
     "builtin/function `min` is not on the WASM numeric-kernel whitelist (function stays JS)"},
    {"def f(xs: List[int]) -> int:\n    xs?.append(1)\n    return 0\n", "f",
     "optional method calls (?.) are not supported in WASM"},
    {"def f(x: float) -> float:\n    return math.pow(x)\n", "f",
     "math.pow called with 1 argument(s) on the WASM fast path (expects exactly 2); the function "
     "stays on the JS path"},
    {"def f(x: float, y: float) -> float:\n    return math.sqrt(x) + math.atan2(y, x) + sqrt(x) + "
     "math.pi * x\n",
     "f", ""},
    {"def f(x: float, y: float) -> float:\n    return math.hypot(x, y)\n", "f",
     "method 'hypot' is not on the WASM numeric-kernel whitelist (function stays JS)"},
    {"def f(n: int) -> int:\n    return f(n)(n)\n", "f",
     "only direct function calls are supported in WASM"},
    {"def f(n: int) -> int:\n    x = n?.b\n    return n\n", "f",
     "optional attribute access (?.) is not supported in WASM"},
    {"def f(n: int) -> int:\n    return self.n\n", "f", "attribute access is not supported in WASM"},
    {"def f(n: int) -> int:\n    return a.b.c\n", "f", "attribute access is not supported in WASM"},
    {"def f(xs: List[int], i: int) -> int:\n    return xs?.[i]\n", "f",
     "optional subscript (?.[]) is not supported in WASM"},
    {"def f(xs: List[int]) -> int:\n    return xs[-1]\n", "f",
     "negative subscript index (a[-k]) is not supported on the WASM fast path (function stays JS)"},
    {"def f(m: Array[float64, 2], i: int, j: int, k: int) -> float:\n    return m[i, j, k]\n", "f",
     "only a 2-element tuple index (a[i, j], for a 2-D array) is supported on the WASM fast path "
     "(function stays JS)"},
    // Array, shape and integer-width rules.
    {"def f(m: Array[float64, 2], i: int, j: int) -> float:\n    return m[i][j] + m[i, j] + "
     "m.shape[0] + m.shape[1]\n",
     "f", ""},
    {"def f(m: Array[float64, 2], i: int) -> float:\n    s = m[i]\n    return 0.0\n", "f",
     "a bare row `m[i]` of the 2-D array param `m` is used as a value on the WASM fast path; only "
     "the full element access `m[i, j]` or `m[i][j]` is supported (there is no row-view value in "
     "the array ABI). The function stays on the JS path"},
    {"def f(v: Array[float64, 1]) -> float:\n    for x in v:\n        pass\n    return 0.0\n", "f",
     "iterating an array param `v` directly (`for x in v`) is not supported on the WASM fast path "
     "yet (use `for i in range(len(v))`); the function stays on the JS path"},
    {"def f(v: Array[int32, 1], a: int, b: int) -> int:\n    return a // b\n", "f",
     "a non-ring integer op (// % << >> & | ^ ** ~) on a sub-64-bit int array (int32/uint8) kernel "
     "is not supported on the WASM fast path \u2014 the fixed-width WRAP would diverge from NumPy "
     "on an overflowing intermediate; the function stays on the JS path (int64/float array ops are "
     "unaffected)"},
    {"def f(v: Array[int64, 1], a: int, b: int) -> int:\n    return a // b ^ ~a\n", "f", ""},
    {"def f(m: Array[float64, 2]) -> int:\n    s = m.shape\n    return 0\n", "f",
     "a bare `.shape` (as a value) is not supported on the WASM fast path; use `p.shape[0]` / "
     "`p.shape[1]`; the function stays on the JS path"},
    {"def f(m: Array[float64, 2], k: int) -> int:\n    return m.shape[k]\n", "f",
     "`m.shape[k]` needs a literal index 0 (rows) or 1 (cols) on the WASM fast path; the function "
     "stays on the JS path"},
    {"def f(v: Array[float64, 1]) -> int:\n    return v.shape[0]\n", "f",
     "`.shape` is only supported on a 2-D array param on the WASM fast path (got `v.shape`); the "
     "function stays on the JS path"},
    {"def f(v: Array[float64, 1], i: int, j: int) -> float:\n    return v[i, j]\n", "f",
     "a 2-element tuple index `a[i, j]` is only supported on a 2-D array param on the WASM fast "
     "path; the function stays on the JS path"},
    // Division inside try/except, through a call chain.
    {"def ratio(a: int, b: int) -> int:\n    return a % b\n\ndef scale(a: int) -> int:\n"
     "    return ratio(a, 2)\n\ndef f(n: int) -> int:\n    try:\n        n = scale(n)\n"
     "    except ZeroDivisionError:\n        pass\n    return n\n",
     "f",
     "a division (`/`, `//`, `%`, `**`, or `divmod`) \u2014 or a call to a function that divides "
     "\u2014 inside a try/except that catches ZeroDivisionError is not supported on the WASM fast "
     "path (a zero divisor would trap or yield inf instead of running the handler); function stays "
     "on the JS backend"},
    {"def f(a: int, b: int) -> int:\n    try:\n        a = a // b\n    except ValueError:\n"
     "        pass\n    return a\n",
     "f", ""},
    // Callee checks.
    {"def h(n: int) -> int:\n    return print(n)\n\ndef f(n: int) -> int:\n    return h(n)\n", "f",
     "calls `h`, which is not WASM-eligible (function stays JS)"},
    {"def g(n: int) -> int:\n    return n\n\ndef f(n: int) -> int:\n    return g(n)\n\ng = 3\n", "f",
     "calls `g`, which is rebound at module scope by a assignment (the WASM body cannot resolve it "
     "at call time) (function stays JS)"},
    {"def g(n: int) -> int:\n    return n\n\ndef f(n: int) -> int:\n    return g(n)\n\nclass C:\n"
     "    global g\n    g = 5\n",
     "f",
     "calls `g`, which is rebound at module scope by a global write (the WASM body cannot resolve "
     "it at call time) (function stays JS)"},
    {"from math import sqrt as root\n\ndef f(x: float) -> float:\n    return root(x)\n", "f",
     "builtin/function `root` is not on the WASM numeric-kernel whitelist (function stays JS)"},
    {"from math import sqrt\n\ndef f(x: float) -> float:\n    return sqrt(x)\n", "f", ""},
    {"len = 3\n\ndef f(xs: List[int]) -> int:\n    return len(xs)\n", "f",
     "calls `len`, which is rebound at module scope by a assignment (the WASM body cannot resolve "
     "it at call time) (function stays JS)"},
};

// Some rows break two rules at once and so fix which one is reported. An async def with `*xs` must
// give the async reason, `@cache` on a def with `*xs` must give the `*args` reason and not the
// decorator one, and a try with both `else` and `finally` must name the `else`. Reordering the
// checks in the analysis fails these rows even if each check still works alone.
TEST(Admission, EveryReasonIsWordedExactly) {
  // Many rows sit next to a near twin that marks the exact limit of a rule. 9223372036854775807
  // (2^63 - 1) is admitted and 9223372036854775808 is refused, yet -9223372036854775808 is
  // admitted, so the minus sign has to be taken together with the literal before the range is
  // judged; -9223372036854775809 is refused again. Likewise `xs[-1] = 0` is refused while `xs[-0]
  // = 0` passes, and `a // b` is refused beside an int32 array but not beside an int64 one.
  for (const ReasonCase& c : kReasonCases) {
    // The left side is a std::string, so the contents are compared and not the two pointers.
    // EXPECT lets the loop go on after a mismatch, so one run shows each failing row, and the
    // source is printed because rows have no name of their own to find them by.
    EXPECT_EQ(reason_for(c.source, c.fn), c.reason) << c.source;
  }
}

// The parser refuses `await` outside an async def and the signature check
// refuses every async def, so only a tree built without the parser reaches
// the body walk with an `await`: it must still be named, not lowered.
TEST(Admission, AwaitInABodyIsNamedEvenWhenTheSignatureAllowsIt) {
  // The source has to say `async def` for the parser to accept the `await`. The module is kept in
  // a named, non-const variable because the tree is edited below and then analysed as it stands;
  // `reason_for` cannot serve here, since it takes text and parses it again.
  Module module = parse_ok("async def f(n: int) -> int:\n    x = await n\n    return n\n");
  // ASSERT and not EXPECT, because the next line indexes element 0 and must not run on an empty
  // body.
  ASSERT_EQ(module.body.size(), 1u);
  // The result points into `module`, so a write through it changes the very tree that is analysed
  // later, and it is valid only while `module` lives and its body is not resized.
  auto* def = module.body[0].as<Stmt::FuncDef>();
  // A null here means that the statement is not a function definition. The ASSERT leaves the test
  // before the pointer is dereferenced.
  ASSERT_NE(def, nullptr);
  // Only the flag changes; the `await` expression stays in the body. With the flag still set, the
  // signature check would answer first with the async reason, as the async row of the table shows,
  // and the walk over the body would never be put to the test.
  def->is_async = false;
  // Takes the edited statements directly, with no second parse that would bring the async flag
  // back.
  const AdmissionResult result = analyze_wasm_admission(module.body);
  // One function must give exactly one reason, even though its body has more statements after the
  // `await`. Being an ASSERT, it also guards the two accesses to element 0 that follow.
  ASSERT_EQ(result.rejections.size(), 1u);
  EXPECT_EQ(result.rejections[0].first, "f");
  // The constant is compared as it is, without going through `reason_text`, so this holds only as
  // long as the text has no placeholder to fill in.
  EXPECT_EQ(result.rejections[0].second, wasm_msg::kAwait);
}

// Every reason template must be produced by at least one case above, so a
// text nobody produces shows here.
TEST(Admission, EveryReasonTextIsProducedByACase) {
  namespace m = wasm_msg;
  // Each template is paired with its own name because C++ cannot recover the name of a constant at
  // run time, and a failure has to print it. The list is kept by hand: a template added to the
  // messages header is not checked until it is entered here too, and a removed one stops this from
  // compiling.
  const std::pair<const char*, const char*> templates[] = {
      {"kAsync", m::kAsync}, {"kStarArgs", m::kStarArgs}, {"kKwArgs", m::kKwArgs},
      {"kDecorator", m::kDecorator}, {"kNonNameDecorator", m::kNonNameDecorator},
      {"kParamNoAnnotation", m::kParamNoAnnotation}, {"kParamType", m::kParamType},
      {"kArrayReturn", m::kArrayReturn}, {"kReturnType", m::kReturnType},
      {"kReturnsValueUnannotated", m::kReturnsValueUnannotated},
      {"kReturnNotScalar", m::kReturnNotScalar}, {"kReboundLater", m::kReboundLater},
      {"kLocallyShadowed", m::kLocallyShadowed}, {"kDefIteration", m::kDefIteration},
      {"kNesting", m::kNesting}, {"kUnsupportedStatement", m::kUnsupportedStatement},
      {"kAsyncFor", m::kAsyncFor}, {"kRangeKeywords", m::kRangeKeywords},
      {"kRangeArity", m::kRangeArity}, {"kTryElse", m::kTryElse}, {"kTryFinally", m::kTryFinally},
      {"kTryNoHandler", m::kTryNoHandler}, {"kHandlerNotBuiltin", m::kHandlerNotBuiltin},
      {"kHandlerUnknown", m::kHandlerUnknown}, {"kHandlerBinding", m::kHandlerBinding},
      {"kTryReturnSubscript", m::kTryReturnSubscript}, {"kRaiseFrom", m::kRaiseFrom},
      {"kBareRaise", m::kBareRaise}, {"kRaiseNotBuiltin", m::kRaiseNotBuiltin},
      {"kRaiseCustom", m::kRaiseCustom}, {"kAnnotatedType", m::kAnnotatedType},
      {"kOptionalSubscriptAssign", m::kOptionalSubscriptAssign},
      {"kNegativeIndexAssign", m::kNegativeIndexAssign}, {"kSliceAssign", m::kSliceAssign},
      {"kTupleAssign", m::kTupleAssign}, {"kAssignTarget", m::kAssignTarget},
      {"kIntLiteral", m::kIntLiteral}, {"kNegIntLiteral", m::kNegIntLiteral},
      {"kComplex", m::kComplex}, {"kString", m::kString}, {"kBytes", m::kBytes},
      {"kFString", m::kFString}, {"kNone", m::kNone}, {"kOperator", m::kOperator},
      {"kSlicing", m::kSlicing}, {"kTuple", m::kTuple}, {"kDict", m::kDict}, {"kSet", m::kSet},
      {"kListComp", m::kListComp}, {"kDictComp", m::kDictComp}, {"kSetComp", m::kSetComp},
      {"kGenerator", m::kGenerator}, {"kLambda", m::kLambda}, {"kStarred", m::kStarred},
      {"kAwait", m::kAwait}, {"kYield", m::kYield}, {"kYieldFrom", m::kYieldFrom},
      {"kWalrus", m::kWalrus}, {"kOptionalCall", m::kOptionalCall},
      {"kKeywordArgs", m::kKeywordArgs}, {"kBuiltinArity", m::kBuiltinArity},
      {"kNotWhitelisted", m::kNotWhitelisted}, {"kOptionalMethodCall", m::kOptionalMethodCall},
      {"kMathArity", m::kMathArity}, {"kMethodNotWhitelisted", m::kMethodNotWhitelisted},
      {"kIndirectCall", m::kIndirectCall}, {"kOptionalAttribute", m::kOptionalAttribute},
      {"kAttribute", m::kAttribute}, {"kOptionalSubscript", m::kOptionalSubscript},
      {"kNegativeIndex", m::kNegativeIndex}, {"kTupleIndexArity", m::kTupleIndexArity},
      {"kRow", m::kRow}, {"kArrayIteration", m::kArrayIteration}, {"kIntWidth", m::kIntWidth},
      {"kBareShape", m::kBareShape}, {"kShapeIndex", m::kShapeIndex},
      {"kShapeBase", m::kShapeBase}, {"kTupleIndex", m::kTupleIndex},
      {"kDivisionInTry", m::kDivisionInTry}, {"kCalleeNotEligible", m::kCalleeNotEligible},
      {"kCalleeRebound", m::kCalleeRebound}, {"kRebindingOrder", m::kRebindingOrder},
  };
  // Holds the expected texts and not fresh output of the analysis, which this test never runs. It
  // leans on EveryReasonIsWordedExactly to show that the analysis really yields them, so a pass
  // here means little while that test fails.
  std::vector<std::string> produced;
  // Rows for admitted functions add empty strings. These do no harm: a template with any fixed
  // text cannot match an empty string.
  for (const ReasonCase& c : kReasonCases) produced.push_back(c.reason);
  // Reasons that only the dedicated tests below produce.
  produced.push_back(wasm::reason_text(m::kNesting, 65, 64));
  // The table has no row for this text, because `reason_for` goes through the parser. It is added
  // as the bare constant, the same form in which the await test compares it.
  produced.push_back(m::kAwait);
  // The arguments fill the placeholders in order, here two names and a number. Their values do not
  // matter for the match, since each placeholder becomes a wildcard in the pattern; only the fixed
  // text around them counts.
  produced.push_back(wasm::reason_text(m::kRebindingOrder, "g", "g", 3));
  // Builds a reason in which the callee text sits between a shared prefix and suffix. The template
  // covers only the middle part, and it is still found because the pattern below allows any text
  // before and after it.
  produced.push_back(std::string(m::kCallsPrefix) +
                     wasm::reason_text(m::kCalleeNotEligible, "c") + m::kCallsSuffix);
  // Works from the templates towards the reasons, so it finds templates without a reason. The
  // other direction, a reason that belongs to no template, is not looked for.
  for (const auto& [id, text] : templates) {
    // A template becomes a pattern: placeholders match anything.
    std::string pattern;
    // Builds the pattern one character at a time up to the terminating zero. A template reading `x
    // {} (y)`, for example, becomes `x .* \(y\)`.
    for (const char* p = text; *p; ++p) {
      // Whatever stands between the braces is dropped, so `{}` and `{0}` lead to the same pattern.
      // The scan relies on each opening brace having its closing one in the template.
      if (*p == '{') {
        while (*p && *p != '}') ++p;
        // Matches an empty insertion as well as a long one, so the check shows that the fixed text
        // occurs and says nothing about what was put in.
        pattern += ".*";
        // `p` now stands on the closing brace, and the loop's own `++p` steps over it. Falling
        // through instead would add that brace to the pattern as a literal that no finished reason
        // contains.
        continue;
      }
      // Reason texts are full of characters that mean something to a regex. Unescaped, the star in
      // `*args` would be a quantifier, `a[i, j]` would hold a character class and the parentheses
      // would form a group, so a text could fail to match itself. The backslash has to go in
      // before the character it protects.
      if (std::string_view("\\^$.|?*+()[]{}").find(*p) != std::string_view::npos) pattern += '\\';
      // Copied for escaped and plain characters alike. Bytes outside ASCII, such as those of the
      // long dash in some reasons, are not in the escape set and pass through unchanged.
      pattern += *p;
    }
    // `regex_match` demands that the whole string fits, so the wildcards at both ends are what
    // allow a prefix or suffix around the template. Because `.` does not match a line break, a
    // reason has to stay on one line to be found. The regex is built once per template, outside
    // the loop over the reasons, as building it is costly.
    const std::regex re(".*" + pattern + ".*");
    bool found = false;
    // The `||` stops evaluating once `found` is true, so later reasons cost no further regex
    // match. Putting the match on the left would run it for each reason, and assigning its result
    // alone would let a later miss erase an earlier hit.
    for (const std::string& r : produced) found = found || std::regex_match(r, re);
    // EXPECT keeps the loop going, so one run lists each template without a matching reason, by
    // the name of its constant.
    EXPECT_TRUE(found) << "no case produces " << id;
  }
}

}  // namespace
}  // namespace norva
