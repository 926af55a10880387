/*
 * Checks how a list of argument words becomes either a typed command value or a report, without
 * starting the binary. The words go through the parser together with the command definition, then
 * through the conversion to Cli. The table tests share one helper that runs both stages, so a case
 * has two outcomes to tell apart. One table inspects the command value of accepted lines, a second
 * the text, exit code and stream of reported ones, and a third calls the number parser directly.
 * The last test sends pseudo-random lines through the same helper and checks what must hold for
 * either outcome.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cli/args/parser.h"
#include "cli/convert.h"
#include "cli/definition.h"
#include "cli/dispatch.h"

namespace norva::cli {
namespace {

using Args = std::vector<std::string>;

// Runs both stages on argv, which holds only the words after the program name; "norva" is passed
// separately. A report from the parser is returned at once, so conversion is reached only with
// matches in hand.
std::variant<Cli, args::Report> parse(const Args& argv) {
  args::ParseResult parsed = args::parse_args(build_cli(), "norva", argv);
  if (auto* report = std::get_if<args::Report>(&parsed)) return *report;
  Result<Cli> cli = to_cli(std::get<args::Matches>(parsed));
  // A line that parses but fails to convert comes back as a report too. Its "conversion: " prefix
  // is the one mark that tells it from a usage error, since exit code 2 and the stream are the
  // same; the random test searches for that prefix, so the two must change together.
  if (!cli.ok()) return args::Report{"conversion: " + cli.error().message(), false, 2};
  return std::move(cli).value();
}

// One accepted command line and the checks on its value. The check runs only once parsing and
// conversion have both succeeded, so it may take the Cli as complete.
struct Accepted {
  Args argv;
  std::function<void(const Cli&)> check;
};

// Gives the command as a T, recording a test failure if the line became another command. The
// reference normally points into cli, so it must not outlive it.
template <typename T>
const T& as(const Cli& cli) {
  EXPECT_TRUE(std::holds_alternative<T>(cli.command));
  // Stands in when the command has another type, so the caller's field checks fail in an ordinary
  // way instead of reading through a null pointer. The fatal ASSERT macros can't be used here,
  // because they return without a value.
  static const T empty{};
  const T* got = std::get_if<T>(&cli.command);
  return got != nullptr ? *got : empty;
}

TEST(CommandLine, AcceptedCommandLinesBecomeTheirCommandValue) {
  const Accepted cases[] = {
      {{"compile", "app.nv"},
       [](const Cli& c) {
         const auto& a = as<CompileArgs>(c);
         EXPECT_EQ(a.file, "app.nv");
         EXPECT_FALSE(a.output || a.target || a.expand);
         EXPECT_FALSE(a.stdout || a.sourcemap || a.no_sources_content || a.timings || a.dts ||
                      a.no_dts || a.watch || a.emit_cert || a.react_refresh || a.force);
         // Verbosity runs from 0 to 2, with 1 when neither flag is given. Rows further down pin
         // the rest: --verbose alone gives 2, and --quiet with --verbose gives 0, so quiet wins.
         EXPECT_EQ(verbosity_of(c.quiet, c.verbose), 1u);
       }},
      {{"compile", "app.nv", "-o", "out.js", "--stdout", "--sourcemap", "--no-sources-content",
        "--timings", "--dts", "--no-dts", "--target", "anything", "--watch", "--expand", "never",
        "--emit-cert", "--react-refresh", "--force"},
       [](const Cli& c) {
         const auto& a = as<CompileArgs>(c);
         EXPECT_EQ(a.output, "out.js");
         // The parser takes any word as a target, whereas --expand is held to auto, always and
         // never, in lower case.
         EXPECT_EQ(a.target, "anything");
         EXPECT_EQ(a.expand, ExpandMode::Never);
         // --dts and --no-dts are accepted on one line and both recorded; parsing does not settle
         // which of them counts.
         EXPECT_TRUE(a.stdout && a.sourcemap && a.no_sources_content && a.timings && a.dts &&
                     a.no_dts && a.watch && a.emit_cert && a.react_refresh && a.force);
       }},
      {{"compile", "--output=o.js", "app.nv", "--expand=always"},
       [](const Cli& c) {
         EXPECT_EQ(as<CompileArgs>(c).output, "o.js");
         EXPECT_EQ(as<CompileArgs>(c).expand, ExpandMode::Always);
       }},
      {{"compile", "-oo.js", "app.nv", "--expand", "auto"},
       [](const Cli& c) {
         // In -oo.js the first o is the option's letter and the rest, o.js, is its value.
         EXPECT_EQ(as<CompileArgs>(c).output, "o.js");
         EXPECT_EQ(as<CompileArgs>(c).expand, ExpandMode::Auto);
       }},
      {{"compile", "app.nv", "-o", "-"}, [](const Cli& c) { EXPECT_EQ(as<CompileArgs>(c).output, "-"); }},
      {{"compile", "--", "-app.nv"}, [](const Cli& c) { EXPECT_EQ(as<CompileArgs>(c).file, "-app.nv"); }},
      {{"--quiet", "--verbose", "compile", "f"},
       [](const Cli& c) { EXPECT_EQ(verbosity_of(c.quiet, c.verbose), 0u); }},
      {{"compile", "f", "--verbose"},
       [](const Cli& c) { EXPECT_EQ(verbosity_of(c.quiet, c.verbose), 2u); }},
      {{"expand", "a.nvc", "--output", "a.nv", "--verify"},
       [](const Cli& c) {
         const auto& a = as<ExpandArgs>(c);
         EXPECT_EQ(a.file, "a.nvc");
         EXPECT_EQ(a.output, "a.nv");
         EXPECT_TRUE(a.verify);
         EXPECT_FALSE(a.force);
       }},
      {{"expand", "a.nvc", "-o", "a.nv", "--force"}, [](const Cli& c) { EXPECT_TRUE(as<ExpandArgs>(c).force); }},
      {{"check", "a.nv", "--syntax-only"},
       [](const Cli& c) { EXPECT_TRUE(as<CheckArgs>(c).syntax_only); }},
      {{"run", "a.nv", "--explain"}, [](const Cli& c) { EXPECT_TRUE(as<RunArgs>(c).explain); }},
      {{"init"}, [](const Cli& c) { EXPECT_EQ(as<InitArgs>(c).name, std::nullopt); }},
      {{"init", "proj"}, [](const Cli& c) { EXPECT_EQ(as<InitArgs>(c).name, "proj"); }},
      {{"test"},
       [](const Cli& c) {
         EXPECT_EQ(as<TestArgs>(c).path, std::nullopt);
         EXPECT_FALSE(as<TestArgs>(c).verbose);
       }},
      {{"--quiet", "test", "-v"},
       [](const Cli& c) {
         // The short -v belongs to test alone: the table of reports has it refused ahead of
         // compile.
         EXPECT_TRUE(as<TestArgs>(c).verbose);
         EXPECT_TRUE(c.quiet);
       }},
      {{"test", "--verbose", "dir"},
       [](const Cli& c) {
         EXPECT_TRUE(as<TestArgs>(c).verbose) << "test's own flag shadows the global one";
         EXPECT_FALSE(c.verbose);
         EXPECT_EQ(as<TestArgs>(c).path, "dir");
       }},
      {{"--verbose", "test"},
       [](const Cli& c) {
         // Position decides which flag is meant. Ahead of the subcommand --verbose sets the global
         // flag; after test it sets the one in TestArgs, and in neither case is the other one set.
         EXPECT_FALSE(as<TestArgs>(c).verbose);
         EXPECT_TRUE(c.verbose);
       }},
      {{"fmt"}, [](const Cli& c) { EXPECT_EQ(as<FmtArgs>(c).indent, 4u); }},
      {{"fmt", "src", "--check", "--indent", "2"},
       [](const Cli& c) {
         // The indent is read as decimal, with an optional plus sign and leading zeros: the rows
         // below turn +2 into 2 and 010 into 10, not 8. Both 0 and 64 are accepted, and 4 is used
         // when the option is absent.
         EXPECT_EQ(as<FmtArgs>(c).indent, 2u);
         EXPECT_TRUE(as<FmtArgs>(c).check);
         EXPECT_EQ(as<FmtArgs>(c).path, "src");
       }},
      {{"fmt", "--indent", "+2"}, [](const Cli& c) { EXPECT_EQ(as<FmtArgs>(c).indent, 2u); }},
      {{"fmt", "--indent=010"}, [](const Cli& c) { EXPECT_EQ(as<FmtArgs>(c).indent, 10u); }},
      {{"fmt", "--indent", "64"}, [](const Cli& c) { EXPECT_EQ(as<FmtArgs>(c).indent, 64u); }},
      {{"fmt", "--indent", "0"}, [](const Cli& c) { EXPECT_EQ(as<FmtArgs>(c).indent, 0u); }},
      {{"lint", "src"}, [](const Cli& c) { EXPECT_EQ(as<LintArgs>(c).path, "src"); }},
      {{"bundle", "main.nv", "-o", "b.js", "--minify", "--sourcemap", "--no-sources-content"},
       [](const Cli& c) {
         const auto& a = as<BundleArgs>(c);
         EXPECT_EQ(a.entry, "main.nv");
         EXPECT_EQ(a.output, "b.js");
         EXPECT_TRUE(a.minify && a.sourcemap && a.no_sources_content);
       }},
      {{"cache", "status"},
       [](const Cli& c) { EXPECT_EQ(as<CacheArgs>(c).action, CacheAction::Status); }},
      {{"cache", "clear", "--quiet"},
       [](const Cli& c) {
         EXPECT_EQ(as<CacheArgs>(c).action, CacheAction::Clear);
         EXPECT_TRUE(c.quiet) << "global flags are accepted after a nested subcommand";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.argv));
    auto result = parse(c.argv);
    if (auto* report = std::get_if<args::Report>(&result)) {
      ADD_FAILURE() << report->text;
      // Moves on to the next row, so one refused line does not hide the results of the others.
      continue;
    }
    c.check(std::get<Cli>(result));
  }
}

// A command line that ends in a report instead of a command. That includes help and version
// requests, which exit with 0 on standard output; the usage errors exit with 2 and leave to_stdout
// false.
struct Refused {
  Args argv;
  int exit_code;
  bool to_stdout;
  // Only a part of the report's text, so a row pins the wording it is about and leaves the rest
  // free to change.
  std::string contains;
};

TEST(CommandLine, HelpVersionAndUsageErrors) {
  // Some neighbouring rows differ in a subtle way. After -o, --stdout is not taken as the value,
  // so the value is missing, yet -2 after --indent is taken and then refused as invalid. A
  // repeated --quiet is refused even when one stands before the subcommand and the other after it.
  const Refused cases[] = {
      {{}, 2, false, "Usage: norva [OPTIONS] <COMMAND>"},
      {{"--version"}, 0, true, "norva 0.2.9\n"},
      {{"-V"}, 0, true, "norva 0.2.9\n"},
      {{"-h"}, 0, true, "Commands:\n  compile  Compile a .nv or .nvc file to JavaScript\n"},
      {{"help", "fmt"}, 0, true, "Usage: norva fmt [OPTIONS] [PATH]"},
      {{"cache", "help", "status"}, 0, true, "Usage: norva cache status [OPTIONS]"},
      {{"help", "cache", "clear"}, 0, true, "Delete the entire cache"},
      {{"compile", "x", "--help"}, 0, true, "Usage: norva compile [OPTIONS] <FILE>"},
      {{"help", "frob"}, 2, false, "error: unrecognized subcommand 'frob'"},
      {{"cache"}, 2, false, "Usage: norva cache [OPTIONS] <COMMAND>"},
      {{"--quiet"}, 2, false, "error: 'norva' requires a subcommand but one was not provided"},
      {{"cache", "--quiet"}, 2, false, "'norva cache' requires a subcommand"},
      {{"cache", "frob"}, 2, false, "error: the subcommand 'frob' wasn't recognized"},
      {{"frob"}, 2, false, "error: the subcommand 'frob' wasn't recognized"},
      {{"compile", "--version"}, 2, false, "error: unexpected argument '--version' found"},
      {{"compile", "x", "-V"}, 2, false, "error: unexpected argument '-V' found"},
      {{"-q", "compile", "x"}, 2, false, "error: unexpected argument '-q' found"},
      {{"-v", "compile", "x"}, 2, false, "error: unexpected argument '-v' found"},
      {{"compile", "x", "-f"}, 2, false, "error: unexpected argument '-f' found"},
      {{"compile", "-x.nv"}, 2, false, "use '-- -x.nv'"},
      {{"compile"}, 2, false, "the following required argument was not provided: <FILE>"},
      {{"bundle"}, 2, false, "the following required argument was not provided: <ENTRY>"},
      {{"compile", "a", "b"}, 2, false, "error: unexpected argument 'b' found"},
      {{"compile", "x", "-o", "a", "-o", "b"}, 2, false,
       "the argument '--output <OUTPUT>' cannot be used multiple times"},
      {{"compile", "x", "--stdout", "--stdout"}, 2, false,
       "the argument '--stdout' cannot be used multiple times"},
      {{"--quiet", "compile", "x", "--quiet"}, 2, false, "the argument '--quiet' cannot be used"},
      {{"compile", "x", "--output="}, 2, false, "a value is required for '--output <OUTPUT>'"},
      {{"compile", "x", "--output"}, 2, false, "a value is required for '--output <OUTPUT>'"},
      {{"compile", "x", "-o", "--stdout"}, 2, false, "a value is required for '--output <OUTPUT>'"},
      {{"compile", "x", "--stdout=yes"}, 2, false, "unexpected value 'yes' for '--stdout'"},
      {{"compile", "x", "--expand", "ALWAYS"}, 2, false,
       "invalid value 'ALWAYS' for '--expand <EXPAND>'\n  [possible values: auto, always, never]"},
      {{"fmt", "--indent", "-2"}, 2, false, "invalid value '-2' for '--indent <INDENT>'"},
      {{"fmt", "--indent", "two"}, 2, false, "invalid value 'two' for '--indent <INDENT>'"},
      {{"fmt", "--indent", "+"}, 2, false, "invalid value '+' for '--indent <INDENT>'"},
      {{"fmt", "--indent", "2x"}, 2, false, "invalid value '2x'"},
      {{"fmt", "--indent", " 2"}, 2, false, "invalid value ' 2'"},
      {{"fmt", "--indent", "65"}, 2, false, "the largest value accepted is 64"},
      {{"fmt", "--indent", "18446744073709551616"}, 2, false, "number too large"},
      {{"fmt", "--indent", "4", "--indent", "2"}, 2, false, "cannot be used multiple times"},
      {{"compile", "caf\xff.nv"}, 2, false, "invalid UTF-8 was detected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.argv));
    auto result = parse(c.argv);
    auto* report = std::get_if<args::Report>(&result);
    // Must be fatal, as the lines below read through the pointer. It also ends the test, so rows
    // after a wrongly accepted one are not tried.
    ASSERT_NE(report, nullptr) << "accepted";
    EXPECT_EQ(report->exit_code, c.exit_code);
    EXPECT_EQ(report->to_stdout, c.to_stdout);
    EXPECT_NE(report->text.find(c.contains), std::string::npos) << report->text;
    // The closing hint is required only of reports that open with "error: ". The rows for an empty
    // line and a bare cache also exit with 2, but look for usage text.
    if (c.exit_code == 2 && report->text.rfind("error: ", 0) == 0) {
      EXPECT_TRUE(report->text.ends_with("\n\nFor more information, try '--help'.\n")) << report->text;
    }
  }
}

TEST(CommandLine, IndentValueRules) {
  const struct {
    const char* text;
    // Holds the number on success and the message on failure. Comparing variants compares which
    // alternative is held as well, so a number can't match a message.
    std::variant<unsigned long long, std::string> expected;
  } cases[] = {
      {"0", 0ull}, {"7", 7ull}, {"+7", 7ull}, {"007", 7ull},
      {"18446744073709551615", 18446744073709551615ull},
      {"18446744073709551616", std::string("number too large to fit in target type")},
      {"", std::string("cannot parse integer from empty string")},
      {"+", std::string("cannot parse integer from empty string")},
      {"-0", std::string("a negative number is not allowed here")},
      {"++1", std::string("invalid digit found in string")},
      {"1_000", std::string("invalid digit found in string")},
  };
  for (const auto& c : cases) {
    // The limit is the largest unsigned long long, so it refuses nothing that fits the type and
    // these rows test only the digit, sign and overflow rules.
    EXPECT_EQ(args::parse_unsigned(c.text, ~0ull), c.expected) << c.text;
  }
  // With a real limit, 65 fits the type but exceeds 64, which gives a different message from
  // overflow.
  EXPECT_EQ(args::parse_unsigned("65", kMaxIndent),
            (std::variant<unsigned long long, std::string>(std::string("the largest value accepted is 64"))));
}

// Random command lines built from the vocabulary never crash the parser:
// each one is either accepted and converts cleanly, or gives a report with
// exit 0 on standard output or exit 2 on standard error.
TEST(CommandLine, RandomCommandLinesAreAcceptedOrReported) {
  const std::vector<std::string> words = {
      "compile", "expand", "check", "run", "init", "test", "fmt", "lint", "bundle", "cache",
      "status", "clear", "help", "--quiet", "--verbose", "-v", "-q", "-h", "--help", "-V",
      "--version", "-o", "--output", "--output=", "--output=x", "-ox", "--stdout", "--target",
      "--expand", "auto", "ALWAYS", "--indent", "-2", "+3", "99", "--indent=4", "--", "-", "a.nv",
      "", "=", "--=", "---", "-vv", "--watch", "--emit-cert", "\xff", "--frob", "-o=",
  };
  // The fixed seed makes a failure repeatable with the same standard library; the standard leaves
  // it to each library how the distributions map the generator's output.
  std::mt19937 rng(12345);
  // Both ends of the range are included, so the upper one is size() - 1; size() itself would index
  // past the end.
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  std::uniform_int_distribution<int> length(0, 7);
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    Args argv;
    for (int n = length(rng); n > 0; --n) argv.push_back(words[pick(rng)]);
    auto result = parse(argv);
    if (std::holds_alternative<Cli>(result)) {
      ++accepted;
      continue;
    }
    const auto& report = std::get<args::Report>(result);
    // Has to be checked apart from the two shapes below, because a failed conversion has exit code
    // 2 off standard output and would pass as a usage error.
    ASSERT_EQ(report.text.rfind("conversion: ", 0), std::string::npos)
        << ::testing::PrintToString(argv) << report.text;
    const bool help = report.exit_code == 0 && report.to_stdout;
    const bool usage = report.exit_code == 2 && !report.to_stdout;
    // Mixed forms fail, such as exit code 0 off standard output or 2 on it.
    ASSERT_TRUE(help || usage) << ::testing::PrintToString(argv);
    ASSERT_FALSE(report.text.empty());
  }
  // Without this, a parser that refused every line would pass the loop and the conversion would
  // never have been tried.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace norva::cli
