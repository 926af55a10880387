/*
 * Defines the wording of the parser's errors and notes as compile-time character arrays, plus the
 * one numeric limit that two of the texts mention. The f-string and import code hands a plain text
 * straight to `Parser::fail`, while a template goes through `fmt::format` first. Placeholders are
 * filled by position, so changing their number or order means changing the callers too. A lone
 * brace is fine in a plain text, as in "expecting '}'", but in a template it would have to be
 * doubled.
 */
#pragma once
// Every message and note text of the parser, in one place. Texts with `{}`
// are fmt format strings; the others are used as they are.

#include <cstddef>

namespace norva::parsing::msg {

// Cursor steps and the module frame.
inline constexpr char kExpected[] = "Expected {}, found {}";
inline constexpr char kExpectedIdentifier[] = "Expected identifier, found {}";
inline constexpr char kEmptyBlock[] = "Expected at least one statement in block";
// The run of 14 blanks after "at a" is part of the text.
inline constexpr char kAfterStatement[] =
    "Unexpected token after statement: {}; a statement ends at a              newline, a `;` "
    "(inside a one-line suite), or the end of the block";
// Takes the kind of construct first and the limit second; swapping the arguments would still
// format, but read as nonsense.
inline constexpr char kNestedTooDeeply[] = "{} nested too deeply (exceeds the maximum of {} levels)";
inline constexpr char kNestedNote[] =
    "simplify or split the deeply-nested {} — this limit guards against stack exhaustion on "
    "pathological input";

// Statements.
inline constexpr char kBreakOutsideLoop[] = "'break' outside loop";
inline constexpr char kContinueOutsideLoop[] = "'continue' outside loop";
inline constexpr char kReturnOutsideFunction[] = "'return' outside function";
inline constexpr char kAfterAsync[] = "Expected 'def', 'for', or 'with' after 'async'";
inline constexpr char kAfterDecorator[] = "Expected 'def' or 'class' after decorator";
inline constexpr char kUnknownStatement[] = "Unknown statement '{}', found {}";
inline constexpr char kDidYouMean[] = "did you mean '{}'?";
inline constexpr char kExpectedBlockColon[] = "Expected ':', found {}";
inline constexpr char kBlockColonNote[] = "add ':' after the '{}' statement to start a block";
inline constexpr char kPython2Print[] =
    "Python 2-style print statement — use print(...) instead. In Python 3 (and Norvaforge), "
    "print is a function: write `print(x)`, not `print x`.";

// Placement of `yield` and `await`.
inline constexpr char kYieldOutsideFunction[] = "'yield' outside function";
// The text supplies no article, so the argument has to be a full noun phrase that reads well after
// "inside".
inline constexpr char kYieldInside[] = "'yield' inside {}";
inline constexpr char kYieldFromInsideAsync[] = "'yield from' inside async function";
inline constexpr char kAwaitOutsideAsync[] = "'await' outside async function";
inline constexpr char kYieldInLambda[] =
    "a lambda cannot contain 'yield': it would be a generator, which a compiled lambda cannot be \u2014 "
    "use a def";

// The host's own limits: a JavaScript call takes at most 65,534 arguments
// and a JavaScript function at most 65,534 parameters.
inline constexpr std::size_t kMaxArguments = 65534;
// The placeholder is the actual count; the limit is spelled out in the text. Changing
// `kMaxArguments` therefore means editing this text and the next one by hand. "At most" makes
// 65534 acceptable and 65535 the first count to refuse.
inline constexpr char kTooManyArguments[] = "too many arguments in one call ({}): at most 65534 are supported";
inline constexpr char kTooManyParameters[] = "too many parameters ({}): at most 65534 are supported";

// Targets of assignments, loops, `with` and `del`.
inline constexpr char kCannotAssign[] = "cannot assign to {}";
inline constexpr char kCannotAssignHere[] = "cannot assign to {} here. Maybe you meant '==' instead of '='?";
inline constexpr char kCannotDelete[] = "cannot delete {}";
inline constexpr char kIllegalAugmentedTarget[] = "'{}' is an illegal expression for augmented assignment";
inline constexpr char kAnnotatedMany[] = "only single target (not {}) can be annotated";
inline constexpr char kIllegalAnnotatedTarget[] = "illegal target for annotation";
inline constexpr char kStarredAlone[] = "starred assignment target must be in a list or tuple";
inline constexpr char kStarredTwice[] = "multiple starred expressions in assignment";

// Definitions.
inline constexpr char kExpectedCloseParen[] = "Expected ')', found {}";
inline constexpr char kUnmatchedParenNote[] = "you may have an unmatched '(' — add the closing ')'";
inline constexpr char kParamAfterKwargs[] =
    "parameter after **kwargs — the var-keyword parameter must be last";
inline constexpr char kDuplicateParam[] = "duplicate parameter '{}' in function definition";
inline constexpr char kNonDefaultAfterDefault[] = "non-default parameter follows a default parameter";

// Imports.
inline constexpr char kAfterSideEffectImport[] =
    "Unexpected token after side-effect import string literal; `import \"<path>\"` accepts no "
    "alias, no trailing comma, and no further names";
// Raised when `import` follows `from` with no leading dots. `from import x` has level 0 and fails,
// whereas `from . import x` has level 1 and needs no module name.
inline constexpr char kFromWithoutModule[] = "Expected module name after 'from'";

// Expressions.
inline constexpr char kUnexpectedToken[] = "Unexpected token: {}";
inline constexpr char kInvalidKeywordArgument[] = "Invalid keyword argument";
inline constexpr char kClassBaseForm[] = "a class's bases are written one by one here (no `*bases`, no generator)";
inline constexpr char kClassMetaclass[] =
    "a class's metaclass cannot be chosen here: every class is made by `type` (customise subclasses with "
    "`__init_subclass__` or a class decorator)";
// `{:04X}` needs an integer argument and pads to at least four uppercase hex digits: 0x100 prints
// as U+0100, while 0x1F600 keeps its five digits as U+1F600.
inline constexpr char kBytesAboveLatin1[] =
    "bytes literal can only hold characters up to U+00FF, found U+{:04X}";
// The doubled backslash prints as `\x`; a single one would start a hex escape of the C++ literal
// itself.
inline constexpr char kBytesAboveLatin1Note[] =
    "write the byte values as \\x escapes, or encode a string at run time";

// F-strings.
inline constexpr char kFStringExpectingBrace[] = "f-string: expecting '}'";
// Wraps a complete inner message, so an f-string nested in a field's expression gains one prefix
// per level. The inner text is passed as an argument, so braces in it are not taken for
// placeholders. The wrapped error is reported at the f-string's span, not at the inner token's.
inline constexpr char kFStringExpression[] = "Error in f-string expression: {}";
// Receives the whole spec text with its escapes still unprocessed, not just the field left open.
inline constexpr char kFStringSpecUnterminated[] =
    "Unterminated replacement field in f-string format spec: {}";
// Used for a field inside a spec, such as `w` in `{v:>{w}}`; an error in `v` itself gets
// `kFStringExpression` instead.
inline constexpr char kFStringSpecExpression[] = "Error in f-string format-spec expression: {}";
// The inner message for tokens left over after a field's expression.
inline constexpr char kAfterFieldExpression[] = "Unexpected token after expression: {}";

// Patterns.
inline constexpr char kUnexpectedInPattern[] = "Unexpected token in pattern: {}";
inline constexpr char kPatternMinus[] = "Expected number after '-' in pattern";
// Pattern spellings Python has and this language does not; each names the
// spelling to use instead.
inline constexpr char kPatternKeyword[] =
    "keyword sub-pattern '{}=' is not accepted in Norvaforge \u2014 write the class's sub-patterns "
    "positionally, in the order of its __match_args__";
inline constexpr char kPatternDoubleStar[] =
    "'**{}' in a mapping pattern is not accepted in Norvaforge \u2014 match the keys you need; the other "
    "entries stay readable in the subject itself";
inline constexpr char kPatternFloat[] =
    "float literal {} is not accepted as a pattern in Norvaforge \u2014 capture the value and compare it in a "
    "guard: case x if x == {}:";

// Methods whose instance parameter is not named `self` (receivers.cpp).
inline constexpr char kReceiverNameTaken[] =
    "method `{}` takes its instance as `{}` and also uses the name `self` for something else";
// Same argument order as `kReceiverNameTaken`: the method's name, then its instance parameter.
inline constexpr char kReceiverNameObservable[] =
    "method `{}` takes its instance as `{}` and also uses that name as a function or class name, in "
    "`global`, in an import or as an attribute of a class defined inside it";
// Takes only the parameter's name, unlike the two messages above, which need the method's name
// first.
inline constexpr char kReceiverNote[] =
    "norva compiles a method's instance parameter under the name `self`; name it `self` instead of `{}`, "
    "or rename the other use";

}  // namespace norva::parsing::msg
