/*
 * Holds the wording for running programs and tests, together with the file name pattern for a test
 * module. Texts with braces are fmt patterns filled by position, so changing the number or order
 * of placeholders means changing the callers too. Texts without braces can be handed on as they
 * are, as start_node does when it builds an Error.
 */
#pragma once

// Texts of `norva run` and `norva test`.

namespace norva::cli::msg {

inline constexpr const char* kNodeNotFound =
    "could not find `node` on PATH — install Node.js or set NORVA_NODE to its path";
// The last resort in start_node: an interrupt, a noted write failure and a requested exit are
// handled first, so an uncaught SystemExit with status 3 returns 3 instead of this text.
inline constexpr const char* kNodeFailed = "Node.js execution failed";
// The program's output could not be written: Python's exception line.
inline constexpr const char* kOutputWriteFailed = "{}: [Errno {}] {}\n";
inline constexpr const char* kRunning = "Running {} via Node.js...";

// The crash explanation box: an empty line, the title rule (63 characters),
// the explanation, an empty line, the location, a closing rule of 64.
inline constexpr const char* kExplainBox =
    "\n─── Norvaforge runtime error ──────────────────────────────────\n{}\n\nSource location: "
    "{}\n────────────────────────────────────────────────────────────────\n";
inline constexpr const char* kNoFrame = "(no .nv frame found in trace)";
// The line breaks are fixed in the text, so a long detail lengthens only the first line.
inline constexpr const char* kExplainKeyError =
    "KeyError — your code tried to read a missing dict key ({}). \nIn Python this raises KeyError; Norvaforge "
    "follows the same rule rather than \nsilently returning undefined as raw JS would.";
inline constexpr const char* kExplainIndexError =
    "IndexError — your code tried to read past the end of a sequence ({}). \nIn Python this raises IndexError; "
    "Norvaforge follows the same rule rather than \nsilently returning undefined as raw JS would.";
inline constexpr const char* kExplainValueError = "ValueError — a value was the right type but the wrong content ({}).";
inline constexpr const char* kExplainTypeError =
    "TypeError — a value had the wrong type for the operation ({}). \nIn Python this raises TypeError.";
inline constexpr const char* kExplainAssertionError =
    "AssertionError — an `assert` statement failed: {}. \nCheck the asserted condition.";
inline constexpr const char* kExplainAttributeError =
    "AttributeError — your code accessed an attribute on a value that doesn't have it ({}). \nIn Python this "
    "raises AttributeError.";
inline constexpr const char* kExplainZeroDivisionError =
    "ZeroDivisionError — your code divided by zero ({}). \nIn Python this raises ZeroDivisionError; raw JS would "
    "have produced Infinity or NaN.";
// Takes two values, where the texts above for named exceptions take one.
inline constexpr const char* kExplainOther = "{} — {}.";

// test
inline constexpr const char* kPathNotFound = "Path not found: {}";
inline constexpr const char* kNoTestFiles = "No test files found (looking for test_*.nv or *_test.nv)\n";
inline constexpr const char* kDiscovered = "Discovered {} test file(s)\n\n";
inline constexpr const char* kRunningTest = "Running {}...\n";
// A file name, not a message: stem "test_math" gives "norva_test_test_math.mjs". The .mjs ending
// makes Node load it as an ES module, which the import line appended to each test needs.
inline constexpr const char* kTestModule = "norva_test_{}.mjs";
inline constexpr const char* kTestParseError = "Parse error in {}: {}";
// Used only when the failure has no message of its own; compile errors come first, then
// diagnostics, joined by commas.
inline constexpr const char* kTestCompileError = "Compile error in {}: {}";
// Filled with the child's error output, or its standard output when that is empty.
inline constexpr const char* kTestFailed = "Test failed:\n{}";
inline constexpr const char* kPass = "  PASS {}";
inline constexpr const char* kFail = "  FAIL {}\n";
inline constexpr const char* kIndented = "    {}\n";
inline constexpr const char* kTestSummary = "\n{} passed, {} failed, {} total\n";
inline constexpr const char* kFailures = "\nFailures:\n";
inline constexpr const char* kFailureLine = "  {} \u2014 {}\n";
inline constexpr const char* kTestsFailed = "{} test(s) failed";

}  // namespace norva::cli::msg
