#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "support/golden.h"

namespace norva {
namespace {

struct ReportCase {
  const char* name;
  std::string source;
  std::vector<Diagnostic> diagnostics;
};

Diagnostic error(std::string message, std::uint64_t start, std::uint64_t end,
                 std::vector<std::string> notes = {}) {
  Diagnostic d;
  d.message = std::move(message);
  d.start = start;
  d.end = end;
  d.notes = std::move(notes);
  return d;
}

Diagnostic with_severity(Diagnostic d, Severity s) {
  d.severity = s;
  return d;
}

std::vector<ReportCase> report_cases() {
  const std::string three = "x = 1\ny = \"a\" + 2\nz = y\n";
  std::vector<ReportCase> cases;
  cases.push_back({"error_with_note", three,
                   {error("Unsupported operand types for +: str and int", 10, 17,
                          {"Python raises TypeError for mixed str/number '+'; convert with "
                           "str(...) or use an f-string"})}});
  cases.push_back({"warning", three,
                   {with_severity(error("Type mismatch: cannot assign str to variable 'x' of "
                                        "type int",
                                        0, 5, {"'x' was declared as int"}),
                                  Severity::Warning)}});
  cases.push_back({"advice_three_notes", three,
                   {with_severity(error("consider a constant", 0, 1, {"one", "two", "three"}),
                                  Severity::Advice)}});
  cases.push_back({"several_reports", three,
                   {error("first", 0, 1), error("second", 6, 7), error("third", 18, 19)}});
  cases.push_back({"first_and_last_line", three, {error("on the first line", 4, 5)}});
  cases.push_back({"last_line_without_newline", "a = 1\nb = 2", {error("last", 10, 11)}});
  cases.push_back({"zero_length_at_eof", "def f(:\n", {error("unexpected end of file", 8, 8)}});
  cases.push_back({"crlf_source", "a = 1\r\nb = a +\r\nc = 3\r\n",
                   {error("expected an expression", 13, 14, {"after '+'"})}});
  cases.push_back({"tab_indented", "def f():\n\treturn\tx\n", {error("name 'x'", 17, 18)}});
  cases.push_back({"cjk_before_span", "s = \"\xe6\xbc\xa2\xe5\xad\x97\" + 1\n",
                   {error("mixed +", 4, 16)}});
  cases.push_back({"control_characters", "x = \"\x1b[31m\" + 1\n",
                   {error("bad \x1b[2J message\x7f", 0, 16, {"note \x07 here"})}});
  cases.push_back({"reversed_and_past_end", "abc\n", {error("reversed", 3, 1), error("far", 90, 99)}});
  cases.push_back({"span_inside_multibyte", "a = \"\xc3\xa9t\xc3\xa9\"\n", {error("mid", 6, 10)}});
  cases.push_back({"multi_line_span", "x = [\n  1,\n]\ny = 2\n", {error("whole statement", 0, 12)}});
  cases.push_back({"line_separators", "a\x0b" "b\x0c" "c\xc2\x85" "d\xe2\x80\xa8" "e\xe2\x80\xa9" "f\rg\n",
                   {error("on g", 17, 18)}});
  // A message quoting a literal that spans lines stays one headline and
  // one label row: the breaks are spelt, the frame is not cut.
  Diagnostic quoting = error("Unexpected character ''a\nb c' \u2014 not valid", 4, 10);
  quoting.labels = {{"assigned\r\nhere", 0, 1}};
  cases.push_back({"message_quoting_line_breaks", "x = 'a\nb c'\n", {quoting}});
  Diagnostic labelled = error("conflicting types", 14, 17);
  labelled.labels = {{"declared here", 0, 1}, {"first use", 10, 11}, {"second use", 4, 9}};
  cases.push_back({"secondary_labels", "x = value; x = 1.0 + x\n", {labelled}});
  cases.push_back({"wide_line_numbers", std::string(11, '\n') + "bad\n", {error("line twelve", 11, 14)}});
  // A long line is shown as a window around its first marked place, the
  // cut ends marked; the column in the location row still counts from the
  // line's real start.
  const std::string long_line = "total = " + std::string(600, 'a') + " + " + std::string(600, 'b') + "\n";
  cases.push_back({"long_line_cut_both_ends", long_line, {error("in the middle", 609, 610)}});
  cases.push_back({"long_line_cut_at_the_end", long_line, {error("at the start", 0, 5)}});
  cases.push_back({"long_line_cut_at_the_start", long_line, {error("at the end", 1208, 1211)}});
  Diagnostic far_label = error("two places on one long line", 609, 610);
  far_label.labels = {{"far away", 1, 3}};
  cases.push_back({"long_line_with_a_label_outside_the_window", long_line, {far_label}});
  cases.push_back({"long_message_keeps_head_and_tail", long_line,
                   {error("Integer literal '" + std::string(2000, '7') + "' is too large", 8, 1208,
                          {"a note quoting \xe6\xbc\xa2" + std::string(500, '9')})}});
  cases.push_back({"long_line_of_wide_characters", std::string("s = \"") + [] {
                     std::string w;
                     for (int i = 0; i < 300; ++i) w += "\xe6\xbc\xa2";
                     return w;
                   }() + "\"\n", {error("here", 455, 458)}});
  return cases;
}

TEST(RenderGolden, ReportsMatchGoldenTexts) {
  for (const ReportCase& c : report_cases()) {
    SCOPED_TRACE(c.name);
    testing::expect_golden(std::string("diagnostics/render/") + c.name + ".txt",
                           render_diagnostics(c.source, "main.nv", c.diagnostics, false));
    testing::expect_golden(std::string("diagnostics/render/") + c.name + ".colour.txt",
                           render_diagnostics(c.source, "main.nv", c.diagnostics, true));
  }
}

TEST(Render, EmptyListIsEmptyText) {
  EXPECT_EQ(render_diagnostics("x = 1\n", "m.nv", {}, false), "");
  EXPECT_TRUE(render_each({}, "x = 1\n", "m.nv", true).empty());
}

TEST(Render, ReportsAreJoinedByOneLineFeed) {
  const std::string src = "a\nb\n";
  const std::vector<Diagnostic> two{error("one", 0, 1), error("two", 2, 3)};
  const std::vector<std::string> each = render_each(two, src, "m.nv", false);
  ASSERT_EQ(each.size(), 2u);
  EXPECT_EQ(render_diagnostics(src, "m.nv", two, false), each[0] + "\n" + each[1]);
  EXPECT_EQ(each[0], render_diagnostic(src, "m.nv", two[0], false));
  EXPECT_EQ(each[0].back(), '\n');
}

TEST(Render, HeadlineSpellsTheSeverity) {
  const struct {
    Severity severity;
    const char* headline;
  } table[] = {{Severity::Error, "Error: m\n"},
               {Severity::Warning, "Warning: m\n"},
               {Severity::Advice, "Advice: m\n"}};
  for (const auto& row : table) {
    const std::string out = render_diagnostic("x\n", "f.nv", with_severity(error("m", 0, 1), row.severity), false);
    EXPECT_EQ(out.substr(0, std::string(row.headline).size()), row.headline);
  }
}

TEST(Render, ColumnCountsCharactersNotBytes) {
  // Two three-byte characters before the span: the column is 10, not 14.
  const std::string src = "s = \"\xe6\xbc\xa2\xe5\xad\x97\" + 1\n";
  const std::string out = render_diagnostic(src, "f.nv", error("m", 13, 14), false);
  EXPECT_NE(out.find("[f.nv:1:10]"), std::string::npos) << out;
}

TEST(Render, NoControlCharacterFromTheInputReachesTheReport) {
  const std::string src = std::string("x = '\x1b]0;title\x07' \x9b") + "\xc2\x9b" + "\n";
  Diagnostic d = error("msg \x1b[2J", 0, 12, {"note\x1b"});
  d.labels = {{"lab\x1b", 2, 3}};
  const std::string out = render_diagnostic(src, "na\x1bme.nv", d, false);
  for (char c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    EXPECT_TRUE(u == '\n' || u >= 0x20) << "control byte " << int(u) << " in\n" << out;
  }
  EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos);
}

TEST(Render, EverySpanOfASmallSourceRenders) {
  // CR LF, a tab, a two-byte and a four-byte character, NEL and no final
  // line feed: every (start, end) pair, in range and past the end, in
  // either order, must give a report.
  const std::string src = "a\t\xc3\xa9\r\n\xf0\x9f\x98\x80 b\xc2\x85" "c";
  const std::uint64_t n = src.size() + 2;
  for (std::uint64_t s = 0; s <= n; ++s) {
    for (std::uint64_t e = 0; e <= n; ++e) {
      Diagnostic d = error("m", s, e, {"n"});
      d.labels = {{"l", e, s}};
      const std::string out = render_diagnostic(src, "f.nv", d, true);
      ASSERT_FALSE(out.empty()) << s << ".." << e;
      ASSERT_EQ(out.back(), '\n');
    }
  }
}

}  // namespace
}  // namespace norva
