// Each expander pass alone, as a table of input and expected output.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expand/expand.h"

namespace norva {
namespace {

struct Case {
  std::string input;
  std::string expected;
};

template <class Pass>
void run_table(const std::vector<Case>& cases, Pass pass) {
  for (const Case& c : cases) {
    EXPECT_EQ(pass(c.input), c.expected) << "input: " << testing::PrintToString(c.input);
  }
}

TEST(ExpandIdioms, PercentNamesFromTheProjectMap) {
  const ExpandMap idioms = {{"btn", "us(0)"}, {"b", "B"}, {"a", "%b"}, {"q", "'%b'"}};
  run_table(
      {
          {"%btn", "us(0)"},
          {"x = %btn\n", "x = us(0)\n"},
          {"%btn2", "%btn2"},          // longest run of name characters
          {"%zz", "%zz"},              // unknown
          {"'%btn'", "'%btn'"},        // in a string
          {"\"\"\"\n%btn\n\"\"\"", "\"\"\"\n%btn\n\"\"\""},
          {"# %btn", "# %btn"},        // in a comment
          {"a %b", "a B"},             // fires after an operand too
          {"a%b", "aB"},
          {"%", "%"},                  // `%` as the last byte
          {"% b", "% b"},
          {"%%b", "%B"},
          {"%a", "%b"},                // inserted text is not rescanned
          {"%q", "'%b'"},              // and is written verbatim
          {"%b\r\n%b\r\n", "B\r\nB\r\n"},
      },
      [&](const std::string& s) { return expand_idioms(s, idioms); });
  // With no idioms `%` never triggers.
  run_table({{"%btn", "%btn"}, {"a %b", "a %b"}}, [](const std::string& s) { return expand_idioms(s, {}); });
}

TEST(ExpandLines, ImportPresetsAndDecorators) {
  const std::string react = "from norva.react import component, use_state";
  run_table(
      {
          {"R.", react},
          {"    R.  \n", "    " + react + "\n"},  // trailing blanks dropped
          {"R.\r\n", react + "\r\n"},
          {"\tR.\t\r\n", "\t" + react + "\r\n"},
          {"\xE3\x80\x80R.\n", "\xE3\x80\x80" + react + "\n"},  // U+3000 indentation
          {"R.\xC2\xA0\n", react + "\n"},                        // U+00A0 trailing
          {"R. x\n", "R. x\n"},
          {"R..\n", "R..\n"},
          {"r.\n", "r.\n"},
          {"x = 1\nT*\n", "x = 1\nfrom dataclasses import dataclass\n"},
          {"@c", "@component"},
          {"@c\n", "@component\n"},
          {"@c(\"x\")  \r\n", "@component(\"x\")  \r\n"},  // the rest keeps its blanks
          {"  @k\n", "  @check\n"},
          {"@cx\n", "@cx\n"},
          {"@c1\n", "@c1\n"},
          {"@c_x\n", "@component_x\n"},  // `_` ends a decorator name
          {"@_c\n", "@_c\n"},
          {"@\n", "@\n"},
          {"x @c\n", "x @c\n"},
          {"   \n", "   \n"},
          {"\r\n", "\r\n"},
          {"\n\n", "\n\n"},
          // Lines that start inside a string are left alone.
          {"x = '''\nR.\n@c\n'''\n", "x = '''\nR.\n@c\n'''\n"},
          {"x = 'a\nR.\n'\n", "x = 'a\nR.\n'\n"},
          {"x = 'a\\\nR.\n", "x = 'a\\\nR.\n"},
          // A preset after a closed string is code again.
          {"x = '''\n'''\nR.\n", "x = '''\n'''\n" + react + "\n"},
      },
      [](const std::string& s) { return expand_lines(s, line_zones(s)); });
  // Lines past the end of the zone list count as code.
  EXPECT_EQ(expand_lines("R.\n@d", {}), react + "\n@dataclass");
}

TEST(ExpandKwargs, KeywordShorthandsAfterAnOpeningOrAComma) {
  run_table(
      {
          {"div(st={\"a\": 1}, cn=\"x\")", "div(style={\"a\": 1}, class_name=\"x\")"},
          {"f(\n    ph=\"...\"\n)", "f(\n    placeholder=\"...\"\n)"},
          {"f(\r\n\tdis=True)", "f(\r\n\tdisabled=True)"},
          {"def box(st=None, ph=None):", "def box(style=None, placeholder=None):"},
          {"f(oc=a,oh=b,os=c,oa=d,cl=e)", "f(on_click=a,on_change=b,on_submit=c,on_acknowledge=d,className=e)"},
          {"f(st=", "f(style="},      // `=` as the last byte
          {"f(st==1)", "f(st==1)"},
          {"f(st = 1)", "f(st = 1)"},
          {"f(st)", "f(st)"},
          {"x = st=1", "x = st=1"},
          {"f(a st=1)", "f(a st=1)"},
          {"f(xst=1)", "f(xst=1)"},
          {"f(st1=1)", "f(st1=1)"},
          {"f(_st=1)", "f(_st=1)"},
          {"f(1, st=1)", "f(1, style=1)"},
          {"f(\"a\"st=1)", "f(\"a\"st=1)"},  // a string clears the flag
          {"f( # c\n st=1)", "f( # c\n st=1)"},  // so does a comment
          {"f('st=1')", "f('st=1')"},
          {"f(*, st=1)", "f(*, style=1)"},
          {"f(**st=1)", "f(**st=1)"},
      },
      [](const std::string& s) { return expand_kwargs(s); });
}

TEST(ExpandHooks, BareCallsOnly) {
  run_table(
      {
          {"x = us(0)", "x = use_state(0)"},
          {"us(ue(um(uc(ur(ux(0))))))", "use_state(use_effect(use_memo(use_callback(use_ref(use_context(0))))))"},
          {"[us(0)]", "[use_state(0)]"},
          {"obj.us(0)", "obj.us(0)"},
          {"obj. us(0)", "obj. us(0)"},
          {"obj.\tus(0)", "obj.\tus(0)"},
          {"obj.\nus(0)", "obj.\nuse_state(0)"},  // a newline clears the dot flag
          {"obj.x(us(0))", "obj.x(use_state(0))"},
          {"us (0)", "us (0)"},
          {"fus(0)", "fus(0)"},
          {"1us(0)", "1us(0)"},
          {"_us(0)", "_us(0)"},
          {"us", "us"},
          {"us = 1", "us = 1"},
          {"'us(0)'", "'us(0)'"},
          {"# us(0)", "# us(0)"},
          {"'x'us(0)", "'x'use_state(0)"},        // a string clears the word flag
          {"\xC3\xA9us(0)", "\xC3\xA9use_state(0)"},  // non-ASCII ends a name
          {"a = us(0)\r\nb = ue(f)\r\n", "a = use_state(0)\r\nb = use_effect(f)\r\n"},
      },
      [](const std::string& s) { return expand_hooks(s); });
}

TEST(ExpandStrings, BuiltInDictionary) {
  run_table(
      {
          {"$c1", "\"#9ca3af\""},
          {"$ff_k", "\"font_family\""},
          {"$ff", "\"system-ui, sans-serif\""},
          {"x = {$pad: $p1}", "x = {\"padding\": \"12px\"}"},
          {"$zz", "$zz"},
          {"$c1x", "$c1x"},    // longest run, then unknown
          {"a$c1", "a\"#9ca3af\""},  // the byte before `$` is not examined
          {"$$c1", "$\"#9ca3af\""},
          {"'$c1'", "'$c1'"},
          {"# $c1", "# $c1"},
          {"$", "$"},
          {"x$", "x$"},
          {"$ c1", "$ c1"},
          {"$C1", "$C1"},      // case-sensitive
      },
      [](const std::string& s) { return expand_strings(s, {}); });
}

TEST(ExpandStrings, ConfiguredValuesFirstWithTheirQuotingRule) {
  const ExpandMap dictionary = {
      {"title", "Hello"},    {"q", "'x'"},    {"dq", "\"y\""},    {"one", "\""},
      {"empty", ""},         {"mixed", "'a\""}, {"c1", "red"},   {"two", "''"},
      {"sq", "'"},           {"esc", "a\\b"},
  };
  run_table(
      {
          {"$title", "\"Hello\""},
          {"$q", "'x'"},            // already quoted: unchanged
          {"$dq", "\"y\""},
          {"$two", "''"},
          {"$one", "\"\"\""},       // one quote becomes three
          {"$sq", "\"'\""},
          {"$empty", "\"\""},
          {"$mixed", "\"'a\"\""},   // different ends: enclosed, nothing escaped
          {"$esc", "\"a\\b\""},
          {"$c1", "\"red\""},       // shadows the built-in entry
          {"$c2", "\"#ffffff\""},   // the built-in one is still there
      },
      [&](const std::string& s) { return expand_strings(s, dictionary); });
}

}  // namespace
}  // namespace norva
