/*
 * Feeds small Python sources to the checker and compares what it reports, text for text, with the
 * expected findings. Tables of FindingCase rows go through run_table, which calls findings on each
 * source; the inference table asks type_of_last for the type of a source's last expression
 * instead. A finding is one string with parts joined by " | ": the message, then a note where the
 * rule has one, then the source text it concerns. The last two tests build very long operator
 * chains and run the checker through run_thread, which gets the stack size to use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/thread.h"
#include "check/check_util.h"

namespace norva {
namespace {

using testing::findings;
using Findings = std::vector<std::string>;

// The middle part of each + finding, compared character for character. It is kept once here so
// that a changed wording in the checker needs one edit in these tests.
const char* kAddNote =
    "Python raises TypeError for mixed str/number '+'; convert with str(...) or use an f-string";

// Builds the finding for a + between str and a number. l and r are type names in source order, so
// "s" + 1 gives str and int while 1 + "s" gives int and str. text must match the quoted source
// exactly, including parentheses around the sum: ("s" + 1) is reported with them.
std::string add_finding(const std::string& l, const std::string& r, const std::string& text) {
  return "Unsupported operand types for +: " + l + " and " + r + " | " + kAddNote + " | " + text;
}

// One row of a table. what only labels a failure. source is a std::string so that rows can append
// to a shared prefix such as opt or shapes. An empty expected list is a real check: the source
// must give no finding at all.
struct FindingCase {
  const char* what;
  std::string source;
  Findings expected;
};

// Uses EXPECT_EQ so that a failing row does not stop the ones after it. The vectors are compared
// whole, so a surplus finding fails a row, and so do the right findings in another order.
void run_table(const std::vector<FindingCase>& table) {
  for (const FindingCase& c : table) EXPECT_EQ(findings(c.source), c.expected) << c.what << "\n" << c.source;
}

// The first typed value fixes a variable's type, and a refused assignment leaves that type alone:
// after x = 1, both x = "a" and x = "b" are reported against int. An untyped value fixes nothing,
// so after x = unknown() it is x = "a" that makes x a str. Destructuring goes element by element
// only if the lengths agree; in a, b, c = 1, 2 they do not, so c gets Tuple[int, int] and c = 3 is
// refused.
TEST(CheckerStatements, Table) {
  // Several rows hold a plain mismatch and still expect nothing, for instance inside class bodies,
  // try, with and the else of a loop. They mark where the checker does not look, and will fail
  // once it starts to. Scope differs by statement too: a name first bound in an if branch is gone
  // afterwards, while one bound in a while body is still known in a later for.
  run_table({
      {"empty module", "", {}},
      {"reassigning another type",
       "x = 1\nx = \"a\"\n",
       {"Type mismatch: cannot assign str to variable 'x' of type int | 'x' was declared as int | x = \"a\""}},
      {"the variable keeps its first type",
       "x = 1\nx = \"a\"\nx = \"b\"\n",
       {"Type mismatch: cannot assign str to variable 'x' of type int | 'x' was declared as int | x = \"a\"",
        "Type mismatch: cannot assign str to variable 'x' of type int | 'x' was declared as int | x = \"b\""}},
      {"untyped first value binds nothing", "x = unknown()\nx = \"a\"\nx = 1\n",
       {"Type mismatch: cannot assign int to variable 'x' of type str | 'x' was declared as str | x = 1"}},
      {"float accepts int", "x = 1.5\nx = 2\n", {}},
      {"annotated value",
       "x: int = \"a\"\n",
       {"Type mismatch: expected int, got str | The annotated type is int but the value is str | x: int = \"a\""}},
      {"annotation without value declares",
       "x: int\nx = \"s\"\n",
       {"Type mismatch: cannot assign str to variable 'x' of type int | 'x' was declared as int | x = \"s\""}},
      {"annotation replaces an earlier binding without a check", "x = \"a\"\nx: int = 1\n", {}},
      {"unknown annotation accepts anything", "x: typing.List = 1\nx = \"s\"\n", {}},
      {"tuple destructuring binds each element",
       "a, b = 1, \"s\"\na = \"t\"\nb = 2\n",
       {"Type mismatch: cannot assign str to variable 'a' of type int | 'a' was declared as int | a = \"t\"",
        "Type mismatch: cannot assign int to variable 'b' of type str | 'b' was declared as str | b = 2"}},
      {"list value gives each element its element type",
       "[a, b] = [1, 2]\nb = \"s\"\n",
       {"Type mismatch: cannot assign str to variable 'b' of type int | 'b' was declared as int | b = \"s\""}},
      {"length mismatch gives each element the whole type",
       "a, b, c = 1, 2\nc = 3\n",
       {"Type mismatch: cannot assign int to variable 'c' of type Tuple[int, int] | 'c' was declared as "
        "Tuple[int, int] | c = 3"}},
      {"starred target is a list of Any",
       "a, *rest = 1, 2, 3\nrest = 5\n",
       {"Type mismatch: cannot assign int to variable 'rest' of type List[Any] | 'rest' was declared as "
        "List[Any] | rest = 5"}},
      {"chained targets are checked left to right",
       "a = 1\nb = \"s\"\na = b = 2.5\n",
       {"Type mismatch: cannot assign float to variable 'a' of type int | 'a' was declared as int | a = b = 2.5",
        "Type mismatch: cannot assign float to variable 'b' of type str | 'b' was declared as str | a = b = 2.5"}},
      {"value findings come before target findings",
       "x = 1\nx = \"a\" + 1\n",
       {add_finding("str", "int", "\"a\" + 1")}},
      {"attribute and subscript targets bind nothing", "o.a = 1\no.a = \"s\"\nd[0] = 1\n", {}},
      {"module variable assigned in a function",
       "x = 1\ndef f():\n    x = \"s\"\n",
       {"Type mismatch: cannot assign str to variable 'x' of type int | 'x' was declared as int | x = \"s\""}},
      {"names bound in a branch are forgotten", "if c:\n    y = 1\ny = \"s\"\n", {}},
      {"while and for bodies share the scope",
       "while c:\n    z = 1\nfor i in r:\n    z = \"s\"\n",
       {"Type mismatch: cannot assign str to variable 'z' of type int | 'z' was declared as int | z = \"s\""}},
      {"class bodies and methods are not examined",
       "class C:\n    x: int = \"s\"\n    def m(self) -> int:\n        return \"s\"\n", {}},
      {"try, with, match and augmented assignments are skipped",
       "try:\n    x: int = \"a\"\nexcept E:\n    pass\nwith o as p:\n    y: int = \"b\"\nn = 1\nn += \"c\"\n", {}},
      {"for else and while else blocks are skipped",
       "for i in r:\n    pass\nelse:\n    x: int = \"a\"\n", {}},
  });
}

// Return statements are compared with the declared type after the whole body has been walked. That
// is why return x followed by x = 1 is reported as returning int, and why a return finding comes
// after the body's + finding even where the return stands first. A name bound in an if branch has
// been dropped by then, so returning it gives no finding.
TEST(CheckerFunctions, Table) {
  // Returns are looked for inside if, elif and else, but those in for and while bodies are not
  // compared. A starred parameter takes its annotation as it stands: *rest: str makes rest a str,
  // so rest = 1 is reported against str and not against a tuple or list of str.
  run_table({
      {"return type mismatch",
       "def f(n: int) -> str:\n    return n\n",
       {"Return type mismatch: expected str, got int | Function declares return type str but returns int | "
        "return n"}},
      {"returns inside if branches are checked",
       "def f(n: int) -> str:\n    if n:\n        return 1\n    elif n:\n        return \"a\"\n    else:\n"
       "        return 2.5\n",
       {"Return type mismatch: expected str, got int | Function declares return type str but returns int | "
        "return 1",
        "Return type mismatch: expected str, got float | Function declares return type str but returns float | "
        "return 2.5"}},
      {"a None return annotation is never compared", "def f() -> None:\n    return 1\n", {}},
      {"returns in loops are not compared",
       "def f() -> str:\n    for i in r:\n        return 1\n    while c:\n        return 2\n", {}},
      {"returns are inferred after the whole body",
       "def f() -> str:\n    return x\n    x = 1\n",
       {"Return type mismatch: expected str, got int | Function declares return type str but returns int | "
        "return x"}},
      {"names bound in a branch are gone by the return check",
       "def f() -> str:\n    if c:\n        y = 1\n        return y\n",
       {}},
      {"body findings come before return findings",
       "def f() -> str:\n    return 1\n    a = \"a\" + 1\n",
       {add_finding("str", "int", "\"a\" + 1"),
        "Return type mismatch: expected str, got int | Function declares return type str but returns int | "
        "return 1"}},
      {"self and cls are not bound",
       "def f(a, self: int, cls: int) -> int:\n    return self\n", {}},
      {"nested functions are examined",
       "def f():\n    def g() -> int:\n        return \"s\"\n",
       {"Return type mismatch: expected int, got str | Function declares return type int but returns str | "
        "return \"s\""}},
      {"parameters take their annotation",
       "def f(a: int, *rest: str):\n    a = \"s\"\n    rest = 1\n",
       {"Type mismatch: cannot assign str to variable 'a' of type int | 'a' was declared as int | a = \"s\"",
        "Type mismatch: cannot assign int to variable 'rest' of type str | 'rest' was declared as str | rest = 1"}},
  });
}

// Narrowing is seen through the probe n: int = v. Optional[int] does not fit int, so silence means
// v was narrowed to int, and a finding that names Optional[int] means it was not. Only the body of
// the branch that makes the test gains from it: the code after the if and the else of an is None
// test still see Optional[int].
TEST(CheckerNarrowing, Table) {
  // Ends just after the def line, so each row that uses it must supply a body indented by four
  // spaces.
  const std::string opt = "def g(v: Optional[int]):\n";
  // In the isinstance rows the probe works the other way round. An unannotated v would pass
  // silently, so the finding "got str" is what proves it was narrowed to str. With a class the
  // checker does not know, v keeps its declared str, and the finding shows that the old type
  // survived.
  run_table({
      {"is not None narrows inside the body", opt + "    if v is not None:\n        n: int = v\n", {}},
      {"no narrowing after the if",
       opt + "    if v is not None:\n        pass\n    n: int = v\n",
       {"Type mismatch: expected int, got Optional[int] | The annotated type is int but the value is "
        "Optional[int] | n: int = v"}},
      {"elif narrows its own body", opt + "    if c:\n        pass\n    elif v is not None:\n        n: int = v\n", {}},
      {"is None does not narrow the else branch",
       opt + "    if v is None:\n        pass\n    else:\n        n: int = v\n",
       {"Type mismatch: expected int, got Optional[int] | The annotated type is int but the value is "
        "Optional[int] | n: int = v"}},
      {"isinstance narrows",
       "def g(v):\n    if isinstance(v, str):\n        n: int = v\n",
       {"Type mismatch: expected int, got str | The annotated type is int but the value is str | n: int = v"}},
      {"isinstance with an unknown class does not narrow",
       "def g(v: str):\n    if isinstance(v, foo.Bar):\n        n: int = v\n",
       {"Type mismatch: expected int, got str | The annotated type is int but the value is str | n: int = v"}},
      {"isinstance with a keyword still counts two positionals",
       "def g(v):\n    if isinstance(v, str, k=1):\n        n: int = v\n",
       {"Type mismatch: expected int, got str | The annotated type is int but the value is str | n: int = v"}},
      {"a name bound nowhere is not narrowed", "if w is not None:\n    n: int = w\n", {}},
  });
}

// The rule fires when one operand is str and the other is int, float or bool. None, an Optional
// and an untyped operand stay quiet. A refused sum has type Any, so in ("s" + 1) + "t" only the
// inner + is reported; were it typed str or int, the outer + could be judged by a made-up type.
TEST(CheckerExpressions, PlusRule) {
  // Order matters where one statement gives two findings. In -(1 + "s") if ("t" + 2) else 0 the
  // condition is reported first although it stands second in the source. For "s" + f() the arity
  // finding of the operand comes before that of the + around it. Displays, comparisons,
  // attributes, subscripts and lambdas are not entered, but call arguments and while tests are.
  run_table({
      {"str + int", "a = \"s\" + 1\n", {add_finding("str", "int", "\"s\" + 1")}},
      {"int + str", "a = 1 + \"s\"\n", {add_finding("int", "str", "1 + \"s\"")}},
      {"bool + str", "a = True + \"s\"\n", {add_finding("bool", "str", "True + \"s\"")}},
      {"float + str", "a = 1.5 + \"s\"\n", {add_finding("float", "str", "1.5 + \"s\"")}},
      {"str + str", "a = \"s\" + \"t\"\n", {}},
      {"str + None", "a = \"s\" + None\n", {}},
      {"str + untyped", "a = \"s\" + u\n", {}},
      {"str + optional", "def f(o: Optional[int]):\n    a = \"s\" + o\n", {}},
      {"a mismatched sum is Any, so the outer + is quiet",
       "a = (\"s\" + 1) + \"t\"\n",
       {add_finding("str", "int", "(\"s\" + 1)")}},
      {"post-order: the operand's findings first, then the + finding",
       "def f(a) -> int:\n    pass\nx = \"s\" + f()\n",
       {"Function 'f' expects at least 1 argument(s), got 0 | f()", add_finding("str", "int", "\"s\" + f()")}},
      {"nested inside a call argument", "print(\"s\" + 1)\n", {add_finding("str", "int", "\"s\" + 1")}},
      {"inside unary and conditional expressions",
       "a = -(1 + \"s\") if (\"t\" + 2) else 0\n",
       {add_finding("str", "int", "(\"t\" + 2)"), add_finding("int", "str", "(1 + \"s\")")}},
      {"not examined inside displays, comparisons, attributes, subscripts, lambdas",
       "a = [\"s\" + 1]\nb = (\"s\" + 1) == 2\nc = (\"s\" + 1).x\nd = e[\"s\" + 1]\nf = lambda: \"s\" + 1\n", {}},
      {"while test is checked", "while \"s\" + 1:\n    pass\n", {add_finding("str", "int", "\"s\" + 1")}},
  });
}

// Arity is settled first, and a call that fails it gets no argument type check: k("s", 2) against
// k(n: int) yields only the "at most 1" finding. Spread arguments such as *pair and **named
// silence the "too few" check. Only names defined by a module-level def have a signature here;
// nested defs, methods and builtins are not checked.
TEST(CheckerExpressions, CallChecks) {
  // One required parameter and one with a default, so the accepted range is one to two arguments:
  // f() is below it and f(1, 2, 3) above it.
  const std::string f = "def f(a, b=1):\n    pass\n";
  // The two limits count differently. For k(a, *, b, c=1) the minimum includes the required
  // keyword-only b, so k(1) reports "at least 2, got 1". The maximum counts positional parameters
  // alone, so k(1, 2) reports "at most 1, got 2" and does not go on to mention b. A keyword counts
  // only if it names a parameter: g(1, c=2) against g(a, b) still has one argument.
  run_table({
      {"too few", f + "f()\n", {"Function 'f' expects at least 1 argument(s), got 0 | f()"}},
      {"too many", f + "f(1, 2, 3)\n", {"Function 'f' expects at most 2 argument(s), got 3 | f(1, 2, 3)"}},
      {"keyword fills a default", f + "f(1, b=2)\n", {}},
      {"a keyword fills the parameter of its name", "def g(a, b):\n    pass\ng(1, b=2)\ng(b=1, a=2)\n", {}},
      {"a keyword of another name fills nothing",
       "def g(a, b):\n    pass\ng(1, c=2)\n",
       {"Function 'g' expects at least 2 argument(s), got 1 | g(1, c=2)"}},
      {"a double-star parameter needs nothing", "def h(**kw):\n    pass\nh()\nh(x=1)\n", {}},
      {"keyword-only parameters are filled by keywords only",
       "def k(a, *, b, c=1):\n    pass\nk(1, b=2)\nk(1)\nk(1, 2)\n",
       {"Function 'k' expects at least 2 argument(s), got 1 | k(1)",
        "Function 'k' expects at most 1 argument(s), got 2 | k(1, 2)"}},
      {"spread arguments are not counted", "def g(a, b):\n    pass\ng(*pair)\ng(**named)\ng(1, **rest)\n", {}},
      {"variadic: count not compared, first argument compared",
       "def v(*xs: int):\n    pass\nv(\"s\", 1, 2)\n",
       {"Argument type mismatch: parameter 'xs' of 'v' expects int, got str | Expected int for parameter 'xs' | "
        "\"s\""}},
      {"argument type",
       "def k(n: int):\n    pass\nk(\"s\")\n",
       {"Argument type mismatch: parameter 'n' of 'k' expects int, got str | Expected int for parameter 'n' | "
        "\"s\""}},
      {"untyped argument is not compared", "def k(n: int):\n    pass\nk(u())\n", {}},
      {"a starred argument counts as one", f + "f(*xs)\n", {}},
      {"a module function's self is an ordinary parameter", "def m(self, a):\n    pass\nm(o, 1)\nm(1)\n",
       {"Function 'm' expects at least 2 argument(s), got 1 | m(1)"}},
      {"the later def wins",
       "def f(a):\n    pass\ndef f(a, b):\n    pass\nf(1)\n",
       {"Function 'f' expects at least 2 argument(s), got 1 | f(1)"}},
      {"pre-order: call checks before the arguments' own",
       "def k(n: int):\n    pass\nk(k(\"s\"))\n",
       {"Argument type mismatch: parameter 'n' of 'k' expects int, got str | Expected int for parameter 'n' | "
        "\"s\""}},
      {"arity finding skips the argument types",
       "def k(n: int):\n    pass\nk(\"s\", 2)\n",
       {"Function 'k' expects at most 1 argument(s), got 2 | k(\"s\", 2)"}},
      {"call inside a print call is examined", f + "print(f())\n",
       {"Function 'f' expects at least 1 argument(s), got 0 | f()"}},
      {"calls in displays, comparisons and methods are not", f + "a = [f()]\nb = f() == 1\no.f()\n", {}},
      {"nested defs get no signature",
       "def outer():\n    def inner(a):\n        pass\n    inner()\n", {}},
      {"a local of the same name does not hide the function",
       f + "def g():\n    f = 1\n    f()\n",
       {"Function 'f' expects at least 1 argument(s), got 0 | f()"}},
      {"builtins get no call checks", "len()\nprint(1, 2, 3)\n", {}},
      {"return findings use the declared return of a call",
       "def s() -> str:\n    pass\nx: int = s()\n",
       {"Type mismatch: expected int, got str | The annotated type is int but the value is str | x: int = s()"}},
  });
}

// What the module says about its named types: a class accepts its derived
// classes' instances, a Protocol class anything, an alias what its type
// accepts; and `x = None` starts a name without declaring it None.
TEST(CheckerNamedTypes, Table) {
  // Gives a chain of two steps, Square to Rect to Shape, with Other outside it. Rows append their
  // calls to this text, so it must end with a newline and at module level.
  const std::string shapes = "class Shape:\n    pass\nclass Rect(Shape):\n    pass\nclass Square(Rect):\n    pass\n"
                             "class Other:\n    pass\ndef area(s: Shape) -> int:\n    return 1\n";
  // Acceptance walks from the argument's class up through its bases, never downwards, so Shape()
  // is refused where Square is expected. The row in which A and B name each other as base needs
  // that walk to stop by itself; it must still refuse A() for Other. Findings name an alias as
  // written, Vector and not List[float]. After best = None, even best = 1.5 does not fix a type,
  // so the str that follows is accepted, whereas count = 0 does fix one.
  run_table({
      {"a derived class's instance is accepted, also two levels down",
       shapes + "area(Rect())\narea(Square())\nx: Shape = Square()\n", {}},
      {"an unrelated class's instance is still refused", shapes + "area(Other())\n",
       {"Argument type mismatch: parameter 's' of 'area' expects Shape, got Other | Expected Shape for parameter "
        "'s' | Other()"}},
      {"a base is not one of its subclasses", shapes + "def side(s: Square) -> int:\n    return 1\nside(Shape())\n",
       {"Argument type mismatch: parameter 's' of 'side' expects Square, got Shape | Expected Square for "
        "parameter 's' | Shape()"}},
      {"bases that name each other end the walk", "class A(B):\n    pass\nclass B(A):\n    pass\n"
       "def f(c: Other) -> int:\n    return 1\nf(A())\n",
       {"Argument type mismatch: parameter 'c' of 'f' expects Other, got A | Expected Other for parameter 'c' | "
        "A()"}},
      {"a Protocol class is structural",
       "class Greeter(Protocol):\n    def greet(self) -> str: ...\nclass En:\n    pass\n"
       "def welcome(g: Greeter) -> str:\n    return \"\"\nwelcome(En())\nwelcome(3)\n", {}},
      {"type aliases stand for their types, also inside other aliases",
       "Vector = List[float]\nGrid = Dict[str, Vector]\nMaybe = Optional[int]\n"
       "def scale(v: Vector) -> Vector:\n    return [1.5]\ndef cell(g: Grid) -> Maybe:\n    return None\n"
       "scale([1.0, 2.0])\ncell({\"a\": [1.0]})\nscale(\"no\")\n",
       {"Argument type mismatch: parameter 'v' of 'scale' expects Vector, got str | Expected Vector for parameter "
        "'v' | \"no\""}},
      {"TypeVar, NewType and the operator union accept anything",
       "K = TypeVar(\"K\")\nUid = NewType(\"Uid\", int)\nNum = int | float\n"
       "def f(k: K, u: Uid, n: Num) -> int:\n    return 1\nf(\"a\", 5, \"s\")\n", {}},
      {"a TypedDict class is a dict keyed by str",
       "class Movie(TypedDict):\n    title: str\nm: Movie = {\"title\": \"x\"}\nn: Movie = 3\n",
       {"Type mismatch: expected Movie, got int | The annotated type is Movie but the value is int | n: Movie = 3"}},
      {"a lambda fits a Callable parameter by its result",
       "def run(h: Callable[[int], str]) -> str:\n    return h(1)\nrun(lambda n: \"x\")\n", {}},
      {"None first starts the name without declaring it",
       "best = None\nbest = 1.5\nbest = \"s\"\ncount = 0\ncount = \"s\"\n",
       {"Type mismatch: cannot assign str to variable 'count' of type int | 'count' was declared as int | "
        "count = \"s\""}},
  });
}

// Checks inferred types directly, including those that produce no finding and so could not be seen
// through the other tables.
TEST(CheckerInference, Table) {
  // Unknown names such as u, o and r are left unbound on purpose. Calling an unknown name that
  // starts with a capital gives a type of that name, so Widget() is Widget while widget() is
  // untyped; the row with bytes C3 89, the letter É, extends this beyond ASCII. Its literal is
  // split after the second escape because a hex escape swallows the hex digits that follow, and
  // the c of cran would be taken as one.
  const struct {
    // Lines before the last expression only set up names for it, as in x = 1 followed by x. With
    // use_state the argument decides T throughout the result: use_state(1) gives Tuple[int,
    // Callable[[int], None]], and without an argument T stays as it is.
    std::string source;
    // "untyped" and "Any" are separate answers and must not be swapped. An untyped branch drops
    // out of a conditional, so u if c else 's' is str, while inside a display it turns into Any,
    // as in Tuple[int, Any]. Element types must be the same to be kept: [1, True] is List[Any],
    // although -True alone is int.
    const char* type;
  } table[] = {
      {"1", "int"},
      {"1.5", "float"},
      {"'s'", "str"},
      {"f'{x}'", "str"},
      {"True", "bool"},
      {"1 < 2", "bool"},
      {"None", "None"},
      {"2j", "untyped"},
      {"b'x'", "untyped"},
      {"x", "untyped"},
      {"x = 1\nx", "int"},
      {"[1, 2]", "List[int]"},
      {"[1, 's']", "List[Any]"},
      {"[]", "List[Any]"},
      {"[1, True]", "List[Any]"},
      {"[1, 2.5]", "List[Any]"},
      {"[u, 1]", "List[Any]"},
      {"{1, 2}", "Set[int]"},
      {"(1, 's')", "Tuple[int, str]"},
      {"(1, u)", "Tuple[int, Any]"},
      {"{'a': 1}", "Dict[Any, Any]"},
      {"{k: v for k in r}", "Dict[Any, Any]"},
      {"[i for i in r]", "List[Any]"},
      {"{i for i in r}", "Set[Any]"},
      {"(i for i in r)", "Any"},
      {"lambda a: 1", "Callable[[], Any]"},
      {"o.attr", "Any"},
      {"1 if c else 2", "int"},
      {"1 if c else 's'", "int | str"},
      {"u if c else 's'", "str"},
      {"u if c else w", "untyped"},
      {"-True", "int"},
      {"-'s'", "Any"},
      {"-1.5", "float"},
      {"+1", "int"},
      {"not 1", "bool"},
      {"~1.5", "Any"},
      {"~True", "int"},
      {"1 + 2.5", "float"},
      {"u + 1", "Any"},
      {"3 / 2", "float"},
      {"-(1 + 2.5) if c else 1 + 2", "float | int"},
      {"1 + 2 * 3.5 - True", "float"},
      {"'a' + 's' * 2 + f'{x}'", "str"},
      {"not (1 + 's')", "bool"},
      {"-(u + 1)", "Any"},
      {"x: List[float] = []\n(x[0] if c else 2.5) * 2", "float"},
      {"x: List[int] = []\nx[0]", "int"},
      {"x: Dict[str, float] = {}\nx['a']", "float"},
      {"x: str = ''\nx[0]", "str"},
      {"x: Tuple[int, str] = (1, 's')\nx[0]", "Any"},
      {"u[0]", "untyped"},
      {"x: int = 1\n(y := x)", "int"},
      {"len(u)", "int"},
      {"def len(a) -> str:\n    pass\nlen(1)", "int"},
      {"input()", "str"},
      {"print(1)", "None"},
      {"sorted(u)", "List[Any]"},
      {"dict()", "Dict[Any, Any]"},
      {"set()", "Set[Any]"},
      {"tuple(u)", "Tuple[]"},
      {"range(3)", "Any"},
      {"def f() -> str:\n    pass\nf()", "str"},
      {"def f(a):\n    pass\nf()", "Any"},
      {"def f():\n    pass\nf", "untyped"},
      {"Widget()", "Widget"},
      {"\xc3\x89" "cran()", "\xc3\x89" "cran"},
      {"widget()", "untyped"},
      {"X = 1\nX()", "X"},
      {"o.m()", "untyped"},
      {"g()()", "untyped"},
      {"c: Callable[[int], str] = u\nc(1)", "str"},
      {"from react import use_state\nuse_state(1)", "Tuple[int, Callable[[int], None]]"},
      {"from react import use_state\nuse_state()", "Tuple[T, Callable[[T], None]]"},
      {"from react import use_memo\nuse_memo(lambda: 1, [])", "Any"},
      {"from react import use_id\nuse_id(1, 2, 3)", "str"},
  };
  // Rows have no label, so the source itself is printed to tell which one failed.
  for (const auto& row : table) EXPECT_EQ(testing::type_of_last(row.source), row.type) << row.source;
}

// Joins two steps that the tables test apart. The argument 0 sets T to int, the call then returns
// a tuple of two, and destructuring hands int to count; the finding on count = "s" appears only if
// both steps worked.
TEST(CheckerInference, GenericCallResultDestructures) {
  EXPECT_EQ(findings("from react import use_state\ncount, set_count = use_state(0)\ncount = \"s\"\n"),
            Findings{"Type mismatch: cannot assign str to variable 'count' of type int | 'count' was declared "
                     "as int | count = \"s\""});
}

// The call passes a str for an int and one argument too many, yet neither is reported, since c is
// a variable with a Callable type and not a def. Its declared result is still used: x becomes str,
// which the finding on x = 1 shows.
TEST(CheckerInference, CallableVariableArgumentsAreNotCompared) {
  EXPECT_EQ(findings("c: Callable[[int], str] = u\nx = c(\"s\", 2)\nx = 1\n"),
            Findings{"Type mismatch: cannot assign int to variable 'x' of type str | 'x' was declared as str | "
                     "x = 1"});
}

}  // namespace
}  // namespace norva

namespace norva {
namespace {

// A sum of 30000 terms is a left-deep tree of that depth; the checker
// walks it recursively, as the compiler does on its big-stack worker.
TEST(CheckerDeepTrees, LongFlatSumOnABigStack) {
  // The str stands first, so the only + with a str and an int operand is the innermost one, at the
  // bottom of the tree. Its result is Any, which keeps the thousands of sums above it quiet.
  std::string source = "x = 's'";
  for (int i = 0; i < 30000; ++i) source += " + 1";
  source += "\n";
  // Declared outside the lambda, which fills it by reference, because the comparison takes place
  // on the calling thread once run_thread has returned.
  std::vector<std::string> got;
  // 512 << 20 is 536870912 bytes, that is 512 MiB. ASSERT_TRUE ends the test if the thread did not
  // run, so that an empty got is not mistaken for a checker result.
  ASSERT_TRUE(run_thread("deep-check", std::size_t{512} << 20, [&] { got = findings(source); }).ok());
  EXPECT_EQ(got, Findings{add_finding("str", "int", "'s' + 1")});
}

}  // namespace
}  // namespace norva

namespace norva {
namespace {

// Operator chains of any length are typed without the stack growing with
// them: a hundred thousand terms of each operator are checked on an
// 8 MiB stack, far less than such a chain needs when walked recursively.
// The chain's type must still reach the annotation, and the `+` rule must
// still see the mixed operands at the bottom of the first chain.
TEST(CheckerDeepTrees, OperatorChainsOnASmallStack) {
  // Counts the terms in each chain, including the leading 1.
  const std::size_t terms = 100000;
  // On int operands each of these operators gives int, so one set of expectations serves them all.
  for (const char* op : {" and ", " or ", " * ", " | ", " + ", " - ", " & ", " << "}) {
    std::string chain = "1";
    // Six characters per term covers the longest case, " and " with five plus the digit: 1 + 99999
    // * 6 is 599995, below the 600000 reserved, so the string does not grow while it is filled.
    chain.reserve(terms * 6);
    // Starts at 1 because the first term is already in the string. The nested += appends in place
    // and makes no temporary for each term.
    for (std::size_t i = 1; i < terms; ++i) (chain += op) += "1";
    // substr(1) drops the leading 1 so that ('s' + 1) can take its place at the bottom of the
    // first chain. The second line uses the untouched chain, whose int result must clash with the
    // str annotation. Each line therefore gives one finding, in this order.
    const std::string source = "x = ('s' + 1)" + chain.substr(1) + "\ny: str = " + chain + "\n";
    std::vector<std::string> got;
    // 8 << 20 is 8388608 bytes. This size is the point of the test: with a larger stack, a walk
    // that recurses once per term could pass unnoticed.
    ASSERT_TRUE(run_thread("small-check", std::size_t{8} << 20, [&] { got = findings(source); }).ok()) << op;
    // Has to be an ASSERT, since the next lines index got[0] and got[1]. It leaves the test at the
    // first operator that fails, and op in the message names it.
    ASSERT_EQ(got.size(), 2u) << op;
    EXPECT_EQ(got[0], add_finding("str", "int", "('s' + 1)")) << op;
    // Compares just the 39 characters up to and including the first " | ". What follows ends with
    // the quoted statement, which here holds the complete chain.
    EXPECT_EQ(got[1].substr(0, 39), "Type mismatch: expected str, got int | ") << op;
  }
}

}  // namespace
}  // namespace norva
