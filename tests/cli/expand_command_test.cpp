// `norva expand` end to end: the built binary in temporary directories,
// checking its exact streams and exit codes, what it writes, and what it
// refuses to touch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "support/norva_binary.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

// Shorthand: a hook, a keyword shorthand and a built-in `$` value.
const std::string kShorthand = "count = us(0)\nbox(st=$c1)\n";
// Here us becomes use_state, st becomes style, and $c1 becomes a quoted colour string.
const std::string kExpanded = "count = use_state(0)\nbox(style=\"#9ca3af\")\n";

// Runs the binary in the root of the temporary tree, so the relative names in arguments and
// messages are the ones given to put().
class ExpandCommandTest : public testing::TempTreeTest {
 protected:
  ProcessResult run(std::vector<std::string> args) const { return testing::run_norva(root_, args); }
};

TEST_F(ExpandCommandTest, PrintsTheExpansionExactly) {
  // No line break is added, at any verbosity; a `.nv` file is expanded too.
  put("app.nvc", "x = us(1)");
  put("plain.nv", kShorthand);
  // The input has no final line break and none may appear, so the output can be compared whole.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"expand", "app.nvc"}, {"--quiet", "expand", "app.nvc"}, {"expand", "app.nvc", "--verbose"}}) {
    const ProcessResult r = run(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "x = use_state(1)");
    EXPECT_EQ(r.err, "");
  }
  const ProcessResult plain = run({"expand", "plain.nv"});
  EXPECT_EQ(plain.exit_code, 0) << plain.err;
  EXPECT_EQ(plain.out, kExpanded);
}

TEST_F(ExpandCommandTest, ReadsTheProjectDictionaryAndIgnoresTheMode) {
  // The expansion has two steps: %hi becomes print($brand), then $brand becomes the quoted string
  // "Norva". The mode "never" does not stop an explicit expand.
  put("norva.toml", "[expand]\nmode = \"never\"\n[expand.dictionary]\nbrand = \"Norva\"\n[expand.idioms]\nhi = \"print($brand)\"\n");
  put("src/app.nv", "%hi\n");
  // Started in src/, so the configuration has to be found in the parent directory.
  const ProcessResult r = testing::run_norva(at("src"), {"expand", "app.nv"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "print(\"Norva\")\n");
}

TEST_F(ExpandCommandTest, WritesTheOutputFile) {
  put("app.nvc", kShorthand);
  // The out directory does not exist yet; the command creates it.
  const ProcessResult r = run({"expand", "app.nvc", "-o", "out/app.nv"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "Expanded app.nvc \xE2\x86\x92 out/app.nv\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(get("out/app.nv"), kExpanded);

  // Running it again changes nothing and succeeds.
  const ProcessResult again = run({"expand", "app.nvc", "-o", "out/app.nv"});
  // The destination exists but already holds the same text, so no --force is needed.
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(get("out/app.nv"), kExpanded);

  // A file that is already there and holds something else may be
  // hand-written: it is kept unless --force says otherwise; -q silences the
  // status line.
  put("mine.nv", "old\n");
  const ProcessResult kept = run({"expand", "app.nvc", "-o", "mine.nv"});
  EXPECT_EQ(kept.exit_code, 1);
  // rfind with position 0 matches only at the start, so this is a prefix check; the advice that
  // follows is checked separately.
  EXPECT_EQ(kept.err.rfind("Error: refusing to overwrite an existing file:\n    mine.nv\n", 0), 0u) << kept.err;
  EXPECT_NE(kept.err.find("pass --force"), std::string::npos) << kept.err;
  EXPECT_EQ(get("mine.nv"), "old\n");
  const ProcessResult quiet = run({"--quiet", "expand", "app.nvc", "-o", "mine.nv", "--force"});
  EXPECT_EQ(quiet.exit_code, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(get("mine.nv"), kExpanded);
}

TEST_F(ExpandCommandTest, RefusesDestinationsItMustNotTouch) {
  put("app.nvc", kShorthand);
  put("victim.txt", "keep\n");
  ASSERT_EQ(::symlink(at("victim.txt").c_str(), at("link.nv").c_str()), 0);
  ASSERT_TRUE(create_directories(at("dir.nv")).ok());
  struct Refusal {
    std::string output;
    std::string message_start;
  };
  // The source is recognised under other spellings, not just by equal text. APP.NVC is refused
  // even where the file system tells the two names apart, so letter case is ignored in the
  // comparison.
  const Refusal refusals[] = {
      {"link.nv", "Error: refusing to write"},
      {"dir.nv", "Error: refusing to write"},
      // The shorthand source is never replaced by its expansion.
      {"app.nvc", "Error: refusing to write output: app.nvc is the file being expanded\n"},
      {"./app.nvc", "Error: refusing to write output: ./app.nvc is the file being expanded\n"},
      {"APP.NVC", "Error: refusing to write output: APP.NVC is the file being expanded\n"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.output);
    const ProcessResult r = run({"expand", "app.nvc", "-o", c.output});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(c.message_start, 0), 0u) << r.err;
  }
  // Had the link been followed, the expansion would be in this file.
  EXPECT_EQ(get("victim.txt"), "keep\n");
  EXPECT_EQ(get("app.nvc"), kShorthand);
}

TEST_F(ExpandCommandTest, InputErrors) {
  // The byte 0xff cannot occur in valid UTF-8.
  put("bad.nvc", std::string("x = '\xff'\n"));
  ASSERT_TRUE(create_directories(at("folder.nvc")).ok());
  const ProcessResult missing = run({"expand", "nope.nvc"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "Error: File not found: nope.nvc\n");
  const ProcessResult invalid = run({"expand", "bad.nvc"});
  EXPECT_EQ(invalid.exit_code, 1);
  EXPECT_EQ(invalid.err, "Error: cannot read bad.nvc: stream did not contain valid UTF-8\n");
  const ProcessResult folder = run({"expand", "folder.nvc"});
  EXPECT_EQ(folder.exit_code, 1);
  // Only the prefix is pinned, as the rest of the message for a directory is left open.
  EXPECT_EQ(folder.err.rfind("Error: ", 0), 0u);
  EXPECT_FALSE(exists("nope.nv"));
}

// One run of --verify: the two files to put in place, the extra arguments, and the exact exit code
// and streams expected.
struct VerifyCase {
  const char* name;
  std::string nvc;
  std::optional<std::string> sibling;  // app.nv; absent when none
  std::vector<std::string> extra;      // arguments after `expand app.nvc --verify`
  int exit_code;
  std::string out;
  std::string err;
};

// Verify expands app.nvc and compares its canonical form with that of the sibling app.nv. Layout,
// quote style, comments and redundant parentheses vanish in that form; a change of meaning does
// not.
TEST_F(ExpandCommandTest, VerifyChecksTheRoundTrip) {
  const std::string verified = "verified: app.nvc round-trips to app.nv\n";
  const std::string ignored = "--verify: -o out.nv ignored (verify mode writes nothing)\n";
  // In "x = \n" the characters before the line break take offsets 0 to 3, so the parser stops at
  // 4. The same bad text is used on both sides, so one string serves both errors.
  const std::string syntax_error =
      "[ParseError { message: \"Unexpected token: NEWLINE\", span: Span { start: 4, end: 4 }, notes: [] }]";
  // Two cases fix finer rules. A missing sibling is reported even when the shorthand would not
  // parse, so the sibling is looked for first. Regrouping counts as a difference because it
  // changes the value: with a=5, b=3, c=1, a - (b - c) is 3 but a - b - c is 1.
  const VerifyCase cases[] = {
      {"layout, quoting and parentheses differ", kShorthand,
       "count = (use_state(0))   # hooks\n\n\nbox(style='#9ca3af')", {}, 0, verified, ""},
      {"quiet", kShorthand, kExpanded, {"--quiet"}, 0, "", ""},
      {"-o is ignored, with a warning", kShorthand, kExpanded, {"-o", "out.nv"}, 0, verified, ignored},
      {"the warning survives -q", kShorthand, kExpanded, {"-o", "out.nv", "--quiet"}, 0, "", ignored},
      {"no sibling", kShorthand, std::nullopt, {}, 1, "", "Error: --verify needs a sibling app.nv\n"},
      {"no sibling, and no parse either", "x = (\n", std::nullopt, {}, 1, "",
       "Error: --verify needs a sibling app.nv\n"},
      {"sibling not UTF-8", kShorthand, std::string("x = '\xff'\n"), {}, 1, "",
       "Error: --verify needs a sibling app.nv\n"},
      {"canonical texts differ", kShorthand, "count = use_state(1)\nbox(style=\"#9ca3af\")\n", {}, 1, "",
       "Error: Iron Rule violation: canonicalize(expand(app.nvc)) != canonicalize(app.nv)\n"},
      {"regrouping is a difference", "x = a - (b - c)\n", "x = a - b - c\n", {}, 1, "",
       "Error: Iron Rule violation: canonicalize(expand(app.nvc)) != canonicalize(app.nv)\n"},
      {"expansion does not parse", "x = \n", kExpanded, {}, 1, "",
       "Error: expanded .nvc does not parse: " + syntax_error + "\n"},
      {"sibling does not parse", kShorthand, "x = \n", {}, 1, "",
       "Error: sibling .nv does not parse: " + syntax_error + "\n"},
  };
  for (const VerifyCase& c : cases) {
    SCOPED_TRACE(c.name);
    put("app.nvc", c.nvc);
    // The cases share one directory, so a case without a sibling must remove the one left by an
    // earlier case. Two such cases follow each other, so removing an absent file has to succeed
    // too.
    if (c.sibling) {
      put("app.nv", *c.sibling);
    } else {
      ASSERT_TRUE(remove_all(at("app.nv")).ok());
    }
    std::vector<std::string> args{"expand", "app.nvc", "--verify"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ProcessResult r = run(args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    // Checked for every case, including those that pass -o out.nv: verify writes no output and
    // leaves the source as it was.
    EXPECT_FALSE(exists("out.nv"));
    EXPECT_EQ(get("app.nvc"), c.nvc);
  }
}

// With no extension to replace, .nv is appended: page gives page.nv, where app.nvc gives app.nv.
TEST_F(ExpandCommandTest, VerifySiblingOfANameWithoutExtension) {
  put("page", kShorthand);
  put("page.nv", kExpanded);
  const ProcessResult r = run({"expand", "page", "--verify"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "verified: page round-trips to page.nv\n");
}

}  // namespace
}  // namespace norva
