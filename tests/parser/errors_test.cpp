// Every message and note the parser produces, with its span, and the order
// and recovery rules of the error list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parse_util.h"
#include "parser/state.h"

namespace norva {
namespace {

using testing::parse_errors;
using testing::parse_ok;

// The tail shared by the rows that end in "Unexpected token after statement", joined to the text
// of the offending token. Messages are compared with `==`, so the run of spaces before "newline"
// is part of what is expected: tidying it here without changing the parser's own text makes each
// of those rows fail.
const std::string kAfterStatement =
    "; a statement ends at a              newline, a `;` (inside a one-line suite), or the end of "
    "the block";

// One row: a source, and an error that parsing it must give. `source` is a C string, so a row
// cannot carry a NUL byte inside its text. `message` owns its text because many rows build it with
// `+ kAfterStatement`. Empty `notes` demands an error without notes; it does not mean that notes
// go unchecked.
struct ErrorCase {
  const char* source;
  std::string message;
  Span span;
  std::vector<std::string> notes;
};

// Each source gives the error of its row (an error inside a suite comes
// after the enclosing statement's own "Expected at least one statement in
// block").
TEST(ParseErrors, EveryMessageWithItsSpanAndNotes) {
  // Spans are byte offsets, start included and end excluded: in `x = 1 2` the stray `2` is {6, 7}.
  // NEWLINE and EOF have empty spans, as in `global`, {6, 6}. Bytes count, not characters: the one
  // euro sign in the bytes literal takes {2, 5}, and each `\r\n` in the CRLF f-string row counts
  // two, giving {0, 15}. Two spellings of a missing colon are also fixed here: `if`, `while`,
  // `for`, `def` and `class` headers quote it and add a note, while `elif`, `try`, `except`,
  // `with` and `match` write a bare `:` with no note.
  const std::vector<ErrorCase> cases = {
      // The module frame and the cursor steps.
      {"x = 1 2\n", "Unexpected token after statement: 2" + kAfterStatement, {6, 7}, {}},
      {"x += 1, 2\n", "Unexpected token after statement: ," + kAfterStatement, {6, 7}, {}},
      {"del a + b\n", "Unexpected token after statement: +" + kAfterStatement, {6, 7}, {}},
      {"if x:\n", "Expected INDENT, found EOF", {6, 6}, {}},
      {"global 1\n", "Expected identifier, found 1", {7, 8}, {}},
      {"global\n", "Expected identifier, found NEWLINE", {6, 6}, {}},
      // Statements.
      {"class A(*bases):\n    pass\n", "a class's bases are written one by one here (no `*bases`, no generator)", {9, 14}, {}},
      {"break\n", "'break' outside loop", {0, 5}, {}},
      {"continue\n", "'continue' outside loop", {0, 8}, {}},
      {"return 1\n", "'return' outside function", {0, 6}, {}},
      {"class A:\n    return 1\n", "'return' outside function", {13, 19}, {}},
      // A `yield` no function encloses: inside a comprehension the
      // comprehension is named, as the first iterable runs outside it.
      {"(yield)\n", "'yield' outside function", {1, 6}, {}},
      {"if a:\n    x = (yield 1)\n", "'yield' outside function", {15, 20}, {}},
      {"class A:\n    y = (yield)\n", "'yield' outside function", {18, 23}, {}},
      {"x = [i for i in (yield)]\n", "'yield' outside function", {17, 22}, {}},
      {"x = [(yield) for i in y]\n", "'yield' inside list comprehension", {6, 11}, {}},
      {"x = {(yield from a) for i in y}\n", "'yield' inside set comprehension", {6, 11}, {}},
      {"x = {i: (yield) for i in y}\n", "'yield' inside dict comprehension", {9, 14}, {}},
      {"x = ((yield) for i in y)\n", "'yield' inside generator expression", {6, 11}, {}},
      {"x = [[(yield) for j in a] for i in y]\n", "'yield' inside list comprehension", {7, 12}, {}},
      {"def f():\n    x = [(yield) for i in y]\n", "'yield' inside list comprehension", {19, 24}, {}},
      {"while x:\n    pass\nelse:\n    break\n", "'break' outside loop", {28, 33}, {}},
      {"for x in y:\n    def f():\n        break\n", "'break' outside loop", {33, 38}, {}},
      {"async x\n", "Expected 'def', 'for', or 'with' after 'async'", {6, 7}, {}},
      {"@a\nx = 1\n", "Expected 'def' or 'class' after decorator", {3, 4}, {}},
      {"pirnt('hi')\n", "Unknown statement 'pirnt', found pirnt", {0, 5}, {"did you mean 'print'?"}},
      {"elseif x:\n", "Unknown statement 'elseif', found elseif", {0, 6}, {"did you mean 'elif'?"}},
      {"if b\n", "Expected ':', found NEWLINE", {4, 4}, {"add ':' after the 'if' statement to start a block"}},
      {"while b pass\n", "Expected ':', found pass", {8, 12}, {"add ':' after the 'while' statement to start a block"}},
      {"for x in y\n", "Expected ':', found NEWLINE", {10, 10}, {"add ':' after the 'for' statement to start a block"}},
      {"def f()\n", "Expected ':', found NEWLINE", {7, 7}, {"add ':' after the 'def' statement to start a block"}},
      {"class A\n", "Expected ':', found NEWLINE", {7, 7}, {"add ':' after the 'class' statement to start a block"}},
      {"if a:\n    pass\nelif b\n", "Expected :, found NEWLINE", {21, 21}, {}},
      {"try\n", "Expected :, found NEWLINE", {3, 3}, {}},
      {"try:\n    pass\nexcept A, B:\n    pass\n", "Expected :, found ,", {22, 23}, {}},
      {"with a, :\n    pass\n", "Unexpected token: :", {8, 9}, {}},
      {"with f() as x.y:\n    pass\n", "Expected :, found .", {13, 14}, {}},
      {"print x\n", "Python 2-style print statement — use print(...) instead. In Python 3 (and "
                    "Norvaforge), print is a function: write `print(x)`, not `print x`.",
       {6, 7}, {}},
      {"print 1j\n", "Unexpected token after statement: 1j" + kAfterStatement, {6, 8}, {}},
      // Definitions.
      {"def f(a b): pass\n", "Expected ')', found b", {8, 9}, {"you may have an unmatched '(' — add the closing ')'"}},
      {"def f(**kw, a): pass\n", "parameter after **kwargs — the var-keyword parameter must be last", {12, 13}, {}},
      {"def f(a, a): pass\n", "duplicate parameter 'a' in function definition", {9, 10}, {}},
      {"def f(a, *a): pass\n", "duplicate parameter 'a' in function definition", {10, 11}, {}},
      {"def f(a, b): pass\ndef g(b, c, b): pass\n", "duplicate parameter 'b' in function definition", {30, 31}, {}},
      {"def f(a, b=lambda a: a, **a): pass\n", "duplicate parameter 'a' in function definition", {26, 27}, {}},
      {"def f(a=1, b): pass\n", "non-default parameter follows a default parameter", {11, 12}, {}},
      {"def f(*): pass\n", "Expected identifier, found )", {7, 8}, {}},
      {"class A(metaclass=M): pass\n",
       "a class's metaclass cannot be chosen here: every class is made by `type` (customise subclasses with "
       "`__init_subclass__` or a class decorator)",
       {8, 17},
       {}},
      // Imports.
      {"import \"x\" as y\n", "Unexpected token after side-effect import string literal; `import \"<path>\"` "
                              "accepts no alias, no trailing comma, and no further names",
       {11, 13}, {}},
      {"import a,\n", "Expected identifier, found NEWLINE", {9, 9}, {}},
      {"import b\"x\"\n", "Expected identifier, found b\"x\"", {7, 11}, {}},
      {"import a.if\n", "Expected identifier, found if", {9, 11}, {}},
      {"from import x\n", "Expected module name after 'from'", {5, 11}, {}},
      {"from m import (a b)\n", "Expected ), found b", {17, 18}, {}},
      {"from m import (*)\n", "Expected identifier, found *", {15, 16}, {}},
      {"from m import a.b\n", "Unexpected token after statement: ." + kAfterStatement, {15, 16}, {}},
      // Expressions.
      {"x = \n", "Unexpected token: NEWLINE", {4, 4}, {}},
      {"f(,)\n", "Unexpected token: ,", {2, 3}, {}},
      {"x |> lambda y: y\n", "Unexpected token: lambda", {5, 11}, {}},
      {"a if b\n", "Expected else, found NEWLINE", {6, 6}, {}},
      {"a if b ?? c else d\n", "Expected else, found ??", {7, 9}, {}},
      {"lambda *, x: 0\n", "Expected identifier, found ,", {8, 9}, {}},
      {"lambda *a=1: 0\n", "Expected :, found =", {9, 10}, {}},
      {"f(a.b=1)\n", "Invalid keyword argument", {6, 7}, {}},
      {"f(1=2)\n", "Invalid keyword argument", {4, 5}, {}},
      {"f(a b)\n", "Expected ), found b", {4, 5}, {}},
      {"f(*a=1)\n", "Expected ), found =", {4, 5}, {}},
      {"f(=1)\n", "Expected identifier, found 1", {3, 4}, {}},
      {"x.[0]\n", "Expected identifier, found [", {2, 3}, {}},
      {"x[1:2:3:4]\n", "Expected ], found :", {7, 8}, {}},
      {"{**a for x in y}\n", "Expected }, found for", {5, 8}, {}},
      {"{a: 1, b}\n", "Expected :, found }", {8, 9}, {}},
      {"def f():\n    [yield]\n", "Unexpected token: ]", {19, 20}, {}},
      {"[x for x in y async]\n", "Expected ], found async", {14, 19}, {}},
      {"(x for x in y, )\n", "Expected ), found ,", {13, 14}, {}},
      {"[x for a.b in c]\n", "Expected in, found .", {8, 9}, {}},
      {"b'a' 'b'\n", "Unexpected token after statement: \"b\"" + kAfterStatement, {5, 8}, {}},
      {"b'\xe2\x82\xac'\n", "bytes literal can only hold characters up to U+00FF, found U+20AC", {2, 5},
       {"write the byte values as \\x escapes, or encode a string at run time"}},
      // F-strings: every error carries the f-string token's span.
      // (a single-quoted f-string with an open field already fails in the
      // lexer; a triple-quoted body reaches the field reader)
      {"f'''{x'''\n", "f-string: expecting '}'", {0, 9}, {}},
      {"f'''{'''\n", "f-string: expecting '}'", {0, 8}, {}},
      {"f'''{'x}'''\n", "f-string: expecting '}'", {0, 11}, {}},
      {"f'{}'\n", "Error in f-string expression: Unexpected token: EOF", {0, 5}, {}},
      {"f'{x==}'\n", "Error in f-string expression: Unexpected token: NEWLINE", {0, 8}, {}},
      {"f'{a b}'\n", "Error in f-string expression: Unexpected token after expression: b", {0, 8}, {}},
      {"f'{$}'\n", "Error in f-string expression: Unexpected character '$' — not valid in Norvaforge", {0, 6}, {}},
      {"f\"{x:{'{'}}\"\n", "Unterminated replacement field in f-string format spec: {'{'}", {0, 12}, {}},
      {"f'{x:{a b}}'\n", "Error in f-string format-spec expression: Unexpected token after expression: b", {0, 12}, {}},
      {"'s' f'{)}'\n", "Error in f-string expression: Unexpected token: )", {0, 3}, {}},
      {"x = f'ok {a} {b c}'\n", "Error in f-string expression: Unexpected token after expression: c", {4, 19}, {}},
      {"f'{f\"{a b}\"}'\n",
       "Error in f-string expression: Error in f-string expression: Unexpected token after expression: b",
       {0, 13},
       {}},
      {"f'{x:{y!r}}'\n",
       "Error in f-string format-spec expression: Unexpected character '!' \u2014 not valid in Norvaforge",
       {0, 12},
       {}},
      {"f'''a\r\n{1 +}'''\r\n", "Error in f-string expression: Unexpected token: NEWLINE", {0, 15}, {}},
      {"f'{a\\n}'\n", "Error in f-string expression: Unexpected character '\\' \u2014 not valid in Norvaforge",
       {0, 8},
       {}},
      // A field is judged as code of the function around it.
      {"s = f'{(yield)}'\n", "'yield' outside function", {8, 13}, {}},
      {"x = [f'{(yield)}' for i in y]\n", "'yield' inside list comprehension", {9, 14}, {}},
      {"def g():\n    return f'{await h()}'\n",
       "Error in f-string expression: 'await' outside async function",
       {20, 34},
       {}},
      // Patterns.
      {"match x:\n    case *rest, a:\n        pass\n", "Unexpected token in pattern: Star", {18, 19}, {}},
      {"match x:\n    case -1.5:\n        pass\n",
       "float literal -1.5 is not accepted as a pattern in Norvaforge \u2014 capture the value and compare it in a "
       "guard: case x if x == -1.5:",
       {18, 22},
       {}},
      {"match x:\n    case -a:\n        pass\n", "Expected number after '-' in pattern", {19, 20}, {}},
      {"match x:\n    case Point(x=1):\n        pass\n",
       "keyword sub-pattern 'x=' is not accepted in Norvaforge \u2014 write the class's sub-patterns positionally, "
       "in the order of its __match_args__",
       {24, 26},
       {}},
      {"match x:\n    case Point(1 2):\n        pass\n", "Expected ), found 2", {26, 27}, {}},
      {"match x:\n    case a.if:\n        pass\n", "Expected identifier, found if", {20, 22}, {}},
      {"match x:\n    case {**rest}:\n        pass\n",
       "'**rest' in a mapping pattern is not accepted in Norvaforge \u2014 match the keys you need; the other "
       "entries stay readable in the subject itself",
       {19, 25},
       {}},
      {"match x:\n    case {**}:\n        pass\n", "Unexpected token: **", {19, 21}, {}},
      {"match x:\n    case 'a' 'b':\n        pass\n", "Expected :, found \"b\"", {22, 25}, {}},
      {"match x:\n    case a as 1:\n        pass\n", "Expected identifier, found 1", {23, 24}, {}},
      {"match a, b:\n    case 1:\n        pass\n", "Expected :, found ,", {7, 8}, {}},
  };
  // A row passes when its error is somewhere in the list, so follow-on errors from recovery
  // neither help nor hurt. How many errors there are, and in what order, is left to the tests
  // further down.
  for (const ErrorCase& c : cases) {
    // Kept in a named local because `found` is an iterator into it and is read until the end of
    // the loop body.
    const std::vector<ParseError> errors = parse_errors(c.source);
    // Takes the first error with exactly this message. If a source gave the same message twice,
    // the span and notes of the earlier one would be compared, so a new row should have a message
    // that is unique within its source.
    const auto found = std::find_if(errors.begin(), errors.end(),
                                    [&](const ParseError& e) { return e.message == c.message; });
    // Must be an ASSERT: the next two checks dereference `found`, which is not allowed on the end
    // iterator. It leaves the whole test, so rows after a missing message are not run until that
    // one is settled; a wrong span or note lets the loop go on.
    ASSERT_NE(found, errors.end()) << c.source << "\n" << debug_string(errors);
    EXPECT_EQ(found->span, c.span) << c.source;
    EXPECT_EQ(found->notes, c.notes) << c.source;
  }
}

// The suggestions at the edges of the table (shortest and longest words,
// capitals, an underscore), and words near them that are none.
TEST(ParseErrors, MisspeltKeywordSuggestions) {
  // Pairs of a word and the suggestion expected for it. Near misses sit beside hits to pin an
  // exact, case-sensitive match of the whole word: `contniue` is known but `contniues` is not, and
  // `else_if` is known but `Else_if` is not. The last word is given with its length, 5, so that
  // its NUL byte belongs to the view; built from the bare literal, the view would end after the 4
  // letters of `ture`.
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {"dfe", "def"},   {"contniue", "continue"}, {"Ture", "True"}, {"Flase", "False"}, {"else_if", "elif"},
      {"elseIf", "elif"}, {"whiel", "while"},      {"dfx", ""},      {"contniues", ""},   {"ture_", ""},
      {"", ""},         {"d", ""},                {"x", ""},        {"Else_if", ""},     {std::string_view("ture\0", 5), ""},
  };
  // Calls the lookup directly, with no parse around it, so the empty word and the word with a NUL
  // can be tried although no statement could begin with them.
  for (const auto& [word, suggestion] : cases) EXPECT_EQ(parsing::suggest_keyword(word), suggestion) << word;
}

// A parameter list longer than a function may have is refused with its
// whole count at its last parameter, and the rules hold to its end.
TEST(ParseErrors, LongParameterListsAreCheckedToTheirEnd) {
  // The largest count that is accepted. The same number is spelled out in the messages below, so
  // the two have to change together.
  constexpr std::size_t kMost = 65534;
  // Writes `count` parameters p0, p1, ... and then `tail`, so the list holds `count` plus whatever
  // `tail` adds: def_with(2, "last") gives `def f(p0, p1, last): pass`. The generated names are
  // all different, so a duplicate can come only from `tail`.
  auto def_with = [](std::size_t count, const std::string& tail) {
    std::string source = "def f(";
    for (std::size_t i = 0; i < count; ++i) source += "p" + std::to_string(i) + ", ";
    return source + tail + "): pass\n";
  };

  // 65533 generated parameters and `last` make 65534, exactly the limit, which must still parse
  // with nothing dropped. The first refused case below is one parameter longer.
  const std::string most = def_with(kMost - 1, "last");
  const Module m = parse_ok(most);
  ASSERT_EQ(m.body.size(), 1u);
  const auto* def = m.body[0].as<Stmt::FuncDef>();
  ASSERT_NE(def, nullptr);
  ASSERT_EQ(def->params.size(), kMost);
  EXPECT_EQ(def->params.back().name, "last");

  struct Case {
    std::size_t before;
    std::string tail;
    std::string message;
  };
  // Counts include the tail: 65534 + 1 gives the 65535 of the first message, and 66534 + 1 the
  // 66535 of the second. The last two lists are over the limit as well, yet expect the duplicate
  // or the missing default to be reported instead of the count. Those rules must therefore still
  // be applied past the limit, and their error replaces the one about length.
  const std::vector<Case> cases = {
      {kMost, "last", "too many parameters (65535): at most 65534 are supported"},
      {kMost + 1000, "last", "too many parameters (66535): at most 65534 are supported"},
      {kMost + 1000, "p7", "duplicate parameter 'p7' in function definition"},
      {kMost + 1000, "last=1, tail", "non-default parameter follows a default parameter"},
  };
  for (const Case& c : cases) {
    const std::string source = def_with(c.before, c.tail);
    const std::vector<ParseError> errors = parse_errors(source);
    // Exactly one error: an overlong list must not also give a count error beside the rule it
    // breaks, nor one error for each parameter too many.
    ASSERT_EQ(errors.size(), 1u) << c.message;
    EXPECT_EQ(errors[0].message, c.message);
    // Every case's error is at the last parameter written.
    const std::size_t last = source.rfind(", ") + 2;
    // The span runs from just after the last ", " to the closing parenthesis, the last `)` in the
    // source. For the tail `last=1, tail` that search finds the comma inside the tail, so the span
    // covers `tail`, the parameter lacking a default, and not `last=1`.
    EXPECT_EQ(errors[0].span, (Span{last, source.rfind(')')})) << c.message;
  }
}

TEST(ParseErrors, MatchBodyLinesMustBeCases) {
  // The failed match header leaves its body to recovery: INDENT and DEDENT
  // each fail as statements of their own.
  const std::vector<ParseError> errors = parse_errors("match x:\n    pass\n");
  // Recovery may add errors after the first, and their number is not fixed here. The ASSERT is
  // what makes reading `errors[0]` valid.
  ASSERT_GE(errors.size(), 1u);
  // Reading cases stops at the first line that is not one, and the end of the block is then
  // expected, hence the wording about DEDENT. The span is `pass` itself: 9 bytes of header line
  // and 4 of indentation put it at 13.
  EXPECT_EQ(errors[0].message, "Expected DEDENT, found pass");
  EXPECT_EQ(errors[0].span, (Span{13, 17}));
}

TEST(ParseErrors, LexicalErrorsComeFirstAndAloneWhenTheRestParses) {
  // A clean module loop with a lexical error returns only that error.
  std::vector<ParseError> errors = parse_errors("x = 1 $\n");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "Unexpected character '$' — not valid in Norvaforge");
  EXPECT_TRUE(errors[0].notes.empty());

  errors = parse_errors("x = 1 2\ny = $\n");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].message, "Unexpected character '$' — not valid in Norvaforge");
  EXPECT_EQ(errors[1].span, (Span{6, 7}));
  EXPECT_EQ(errors[2].message, "Unexpected token: NEWLINE");
}

TEST(ParseErrors, SuiteErrorsFollowTopLevelErrors) {
  // Line 2 fails inside a suite, line 5 at the top level: line 5 comes first.
  const std::vector<ParseError> errors = parse_errors(
      "if a:\n"
      "    x = 1 2\n"
      "    y = 3\n"
      "z = 4\n"
      "w = 5 6\n");
  // Just two errors, because `y = 3` leaves the suite with one good statement; without it the
  // enclosing `if` would fail too. The `2` at 16 precedes the `6` at 40 in the text but follows it
  // in the list, so callers cannot take the list to be sorted by position.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].span, (Span{40, 41}));
  EXPECT_EQ(errors[1].span, (Span{16, 17}));
}

TEST(ParseErrors, MisspeltKeywordIsANameWhereTheModuleBindsIt) {
  // Bound by a def, a class, an import or an assignment anywhere in the
  // module (later too): an ordinary name.
  for (const char* source : {
           "pirnt(1)\ndef pirnt(x):\n    pass\n",
           "def f():\n    clas.x = 1\nclass clas:\n    pass\n",
           "from log import pirnt\npirnt('hi')\n",
           "import ture as prnt\nprnt.x = 1\n",
           "ture = 1\nture += 1\nflase, treu = 0, 1\nprnt: int = 3\nprnt\n",
       }) {
    SCOPED_TRACE(source);
    // Each source uses a misspelt word where it would be refused if nothing bound it. The last one
    // covers plain, tuple and annotated assignment. In `import ture as prnt` it is the alias that
    // becomes a name, and so `prnt.x = 1` is accepted.
    EXPECT_TRUE(parse(source).ok());
  }
  // Not bound: refused, after the errors of the lines it precedes, and a
  // line that does not parse is refused as the misspelling.
  const std::vector<ParseError> errors = parse_errors("pirnt(1)\nx = 1 2\nretrun x\n");
  // `pirnt(1)` parses as a call, so whether it is an error depends on bindings that may come on
  // any later line; its error therefore ends the list although it stands at offset 0. `retrun x`
  // does not parse at all and is reported in its turn. Its span is the misspelt word, {17, 23},
  // and not the `x` at 24 where reading stopped.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].span, (Span{15, 16}));
  EXPECT_EQ(errors[1].message, "Unknown statement 'retrun', found retrun");
  EXPECT_EQ(errors[1].span, (Span{17, 23}));
  EXPECT_EQ(errors[2].message, "Unknown statement 'pirnt', found pirnt");
  EXPECT_EQ(errors[2].span, (Span{0, 5}));
  EXPECT_EQ(errors[2].notes, (std::vector<std::string>{"did you mean 'print'?"}));
}

TEST(ParseErrors, SuiteGoesOnAfterABadLine) {
  const std::vector<ParseError> errors = parse_errors(
      "def f():\n"
      "    a = 1 2\n"
      "    b = 3\n"
      "    c = 4 5\n");
  // Both bad lines are reported, which shows that the suite is still being read after the first.
  // `b = 3` between them keeps the suite from being empty, so no error about the block joins them.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].span, (Span{19, 20}));
  EXPECT_EQ(errors[1].span, (Span{41, 42}));

  // A suite whose only line fails fails the statement too, first.
  const std::vector<ParseError> only = parse_errors("if x:\n    y = 1 2\n");
  // The block's error comes first although it lies later in the text: it is an empty span at 18,
  // where the source ends, while the bad line's `2` is at 16. It belongs to the enclosing
  // statement, and errors inside a suite follow those of the level around it.
  ASSERT_EQ(only.size(), 2u);
  EXPECT_EQ(only[0].message, "Expected at least one statement in block");
  EXPECT_EQ(only[0].span, (Span{18, 18}));
  EXPECT_EQ(only[1].span, (Span{16, 17}));
}

TEST(ParseErrors, RecoveryReportsEveryBadLine) {
  std::string source;
  for (int i = 0; i < 50; ++i) source += "x = 1 2\n";
  source += "ok = 1\n";
  const std::vector<ParseError> errors = parse_errors(source);
  // One error a line: a bad line must neither hide the next one nor give a second error, and the
  // good line at the end adds none. This also rules out any cap on the list below 50.
  ASSERT_EQ(errors.size(), 50u);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    // Each line `x = 1 2` is 8 bytes with its newline and has its stray `2` at offset 6, so line i
    // fails at 8i + 6; the last, i = 49, at 398.
    EXPECT_EQ(errors[i].span.start, i * 8 + 6);
  }
}

// The parser takes its tokens in batches while it goes: in a long module the
// errors of every kind keep their order and spans wherever the batches end.
TEST(ParseErrors, OrderAndSpansHoldThroughoutALongModule) {
  // One error of each kind, in a block that can be repeated. The `return` line must stay valid: it
  // gives the function body a good statement, so the bad line above it does not also make the
  // `def` fail. The offsets noted beside the lines are relative to the start of the block.
  const std::string block =
      "a = 1 $\n"                // lexical error at 6
      "b = 1 2\n"                // top-level error at 14
      "def f(x, y):\n"
      "    c = [x, y, x, y] 3\n"  // suite error at 50
      "    return f'{x!r:>{y}}'\n";
  // The block parsed alone is the reference for the long module. Its three errors come out as
  // lexical, top level, suite, and the index into `one` below relies on that order.
  const std::vector<ParseError> one = parse_errors(block);
  ASSERT_EQ(one.size(), 3u);
  constexpr std::size_t kCopies = 600;  // far more tokens than one batch
  std::string source;
  for (std::size_t i = 0; i < kCopies; ++i) source += block;
  const std::vector<ParseError> all = parse_errors(source);
  ASSERT_EQ(all.size(), 3 * kCopies);
  for (std::size_t kind = 0; kind < 3; ++kind) {
    for (std::size_t i = 0; i < kCopies; ++i) {
      // The long list is grouped by kind, not by copy: 600 lexical errors, then 600 at the top
      // level, then 600 from suites, each group in source order. Copy i begins at i times the
      // block's 77 bytes, so the top-level error of copy 2 is entry 602 and starts at 14 + 154 =
      // 168.
      const ParseError& got = all[kind * kCopies + i];
      const ParseError& want = one[kind];
      const std::size_t shift = i * block.size();
      ASSERT_EQ(got.message, want.message) << "copy " << i;
      ASSERT_EQ(got.span, (Span{want.span.start + shift, want.span.end + shift})) << "copy " << i;
    }
  }
}

TEST(ParseErrors, FailedHeaderRecoversOnTheNextLines) {
  // The header fails; its suite's INDENT and the DEDENT after it then fail
  // as statements of their own, and the rest of the DEDENT's line is lost.
  const std::vector<ParseError> errors = parse_errors(
      "if x y:\n"
      "    a = 1\n"
      "b = 2\n");
  // The bodies `a = 1` and `b = 2` are valid, so all three errors stem from the header. A change
  // in how recovery skips lines will show up in this count first.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].message, "Expected ':', found y");
  EXPECT_EQ(errors[1].message, "Unexpected token: INDENT");
  EXPECT_EQ(errors[2].message, "Unexpected token: DEDENT");
}

// A pattern spelling the language refuses is one error at the spelling; the
// pattern reads on as if the accepted one stood there, so the case body and
// every later line still parse, and a later fault is still found.
TEST(ParseErrors, RefusedPatternIsOneErrorAndParsingGoesOn) {
  // `message_start` is a prefix, since the full texts are checked in the table of messages.
  // `refusals` is how many errors must begin with it.
  struct Case {
    const char* pattern;
    const char* message_start;
    std::size_t refusals;
  };
  // The second pattern refuses both `x=` and `y=`, so its prefix stops before the name and matches
  // either. The space that ends the float prefixes keeps `1.5` from matching a longer number.
  // `**rest` is tried last and first, to show that the keys after it are still read.
  const Case cases[] = {
      {"Point(0, y=0)", "keyword sub-pattern 'y='", 1},
      {"Point(x=0, y=[a, b])", "keyword sub-pattern '", 2},
      {"{\"kind\": k, **rest}", "'**rest' in a mapping pattern", 1},
      {"{**rest, \"kind\": k}", "'**rest' in a mapping pattern", 1},
      {"1.5 | 2", "float literal 1.5 ", 1},
      {"[-0.25, _] as pair", "float literal -0.25 ", 1},
  };
  for (const Case& c : cases) {
    // The lines after the pattern are the proof that parsing went on: the second case and `after =
    // 1` must add no error, and `bad = 1 2` must add exactly one.
    const std::string source = std::string("match subject:\n    case ") + c.pattern +
                               ":\n        pass\n    case _:\n        pass\nafter = 1\nbad = 1 2\n";
    const std::vector<ParseError> errors = parse_errors(source);
    std::size_t refusals = 0;
    for (const ParseError& e : errors) {
      if (e.message.starts_with(c.message_start)) ++refusals;
    }
    // The refusals plus the one fault of `bad = 1 2`. Together with the next check this leaves no
    // room for an error of another kind caused by the refused pattern.
    ASSERT_EQ(errors.size(), c.refusals + 1) << c.pattern << "\n" << debug_string(errors);
    EXPECT_EQ(refusals, c.refusals) << c.pattern << "\n" << debug_string(errors);
    // The later line's own fault, at the `2` of `bad = 1 2`.
    const std::size_t two = source.rfind('2');
    // Searching from the back matters, as `1.5 | 2` and `-0.25` hold a `2` of their own. The fault
    // is looked for anywhere in the list, so its place among the refusals is not fixed.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [&](const ParseError& e) { return e.span == Span{two, two + 1}; }))
        << c.pattern << "\n" << debug_string(errors);
  }
}

TEST(ParseErrorDebugForm, EscapesLikeTheDebugFormatOfStrings) {
  const ParseError e{"say \"hi\"\\\n\r\t" + std::string(1, '\0') + "\x1b é", Span{3, 9},
                     {"note one", "two"}};
  EXPECT_EQ(debug_string(e),
            "ParseError { message: \"say \\\"hi\\\"\\\\\\n\\r\\t\\0\\u{1b} é\", "
            "span: Span { start: 3, end: 9 }, notes: [\"note one\", \"two\"] }");
  // Empty notes still print as `[]`, and a list of errors is the same form for each one, joined by
  // a comma and a space inside square brackets.
  const ParseError plain{"m", Span{0, 0}, {}};
  EXPECT_EQ(debug_string(std::vector<ParseError>{plain, plain}),
            "[ParseError { message: \"m\", span: Span { start: 0, end: 0 }, notes: [] }, "
            "ParseError { message: \"m\", span: Span { start: 0, end: 0 }, notes: [] }]");
}

}  // namespace
}  // namespace norva
