// The safe-write layer: pre-flight refusals, and writes that re-check what
// the pre-flight saw. The gap between OutputPlan::preflight and
// write_planned_output is where these tests play the other process.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/fs.h"
#include "base/temp_dir.h"
#include "output/marker.h"
#include "output/write_plan.h"
#include "support/temp_tree.h"
#include "wasm/sections.h"

namespace norva {
namespace {

using namespace std::string_literals;

class WritePlanTest : public testing::TempTreeTest {
 protected:
  static std::string generated(const std::string& body) { return out::marker_line() + body; }
  static std::string marked_wasm() {
    std::string m = "\0asm\x01\0\0\0"s;
    wasm::append_generated_section(m);
    return m;
  }
  // The refusal text, or "" when the pre-flight accepted.
  static std::string refusal(const std::vector<PlannedOutput>& outputs, bool force) {
    auto plan = OutputPlan::preflight(outputs, force);
    return plan.ok() ? std::string() : plan.error().message();
  }
  static SnapshotState state_of(const OutputPlan& plan, const std::string& p) {
    const DestinationSnapshot* s = plan.find(p);
    EXPECT_NE(s, nullptr) << p;
    return s ? s->state : SnapshotState::Absent;
  }
};

TEST_F(WritePlanTest, FirstBuildThenRebuild) {
  const std::vector<PlannedOutput> outputs = {
      {at("app.js"), OutputKind::text()},    {at("app.wasm"), OutputKind::wasm()},
      plan_sidecar(at("app.js.map"), at("app.js")), {at("app.d.ts"), OutputKind::text()},
      {at("deno.json"), OutputKind::create_only()},
  };
  auto first = OutputPlan::preflight(outputs, false);
  ASSERT_TRUE(first.ok()) << first.error().message();
  for (const auto& o : outputs) EXPECT_EQ(state_of(first.value(), o.path), SnapshotState::Absent);
  for (const auto& o : outputs) {
    const std::string bytes = o.kind.tag == OutputKind::Wasm      ? marked_wasm()
                              : o.kind.tag == OutputKind::Sidecar ? R"({"version":3,"file":"app.js","mappings":""})"
                                                                  : generated(o.path);
    auto w = write_planned_output(first.value(), o.path, bytes);
    ASSERT_TRUE(w.ok()) << w.error().message();
    EXPECT_TRUE(w.value());
  }
  // The second build proves each file by its own means.
  auto second = OutputPlan::preflight(outputs, false);
  ASSERT_TRUE(second.ok()) << second.error().message();
  EXPECT_EQ(state_of(second.value(), at("app.js")), SnapshotState::MarkerProven);
  EXPECT_EQ(state_of(second.value(), at("app.wasm")), SnapshotState::SectionProven);
  EXPECT_EQ(state_of(second.value(), at("app.js.map")), SnapshotState::ContentSnapshot);
  EXPECT_EQ(state_of(second.value(), at("deno.json")), SnapshotState::KeepExisting);
  auto kept = write_planned_output(second.value(), at("deno.json"), "new");
  ASSERT_TRUE(kept.ok());
  EXPECT_FALSE(kept.value());
  EXPECT_EQ(get("deno.json"), generated(at("deno.json")));
  auto w = write_planned_output(second.value(), at("app.js"), generated("v2"));
  ASSERT_TRUE(w.ok()) << w.error().message();
  EXPECT_EQ(get("app.js"), generated("v2"));
  EXPECT_TRUE(OutputPlan::preflight({}, false).ok());
}

TEST_F(WritePlanTest, PreflightRefusals) {
  put("hand.js", "export const x = 1;\n");
  put("late.js", std::string(600, ' ') + out::marker_line());
  put("bom.js", "\xEF\xBB\xBF" + out::marker_line());
  put("blank.js", "\n\n\n   " + out::marker_line());
  put("old.wasm", "\0asm\x01\0\0\0"s);
  put("orphan.js.map", R"({"version":3,"file":"orphan.js","sources":[],"mappings":""})");
  put("gen.js", generated(""));
  // Beside the generated gen.js: the compiler's own map and certificates,
  // and JSON files written by hand that only resemble them.
  put("ours.js.map", R"({"file":"out/gen.js","mappings":";AAAA","names":[],"sources":["a.nv"],"version":3})");
  put("cert.json", "{\n  \"pass\": \"subscript-routing\",\n  \"sites\": [\n  ]\n}\n");
  put("wasm.cert.json", R"( {"pass":"wasm-admission","funcs":[{"name":"f","params":[{"ty":"int"}]}]} )");
  put("empty.js.map", "{}");
  put("other.js.map", R"({"version":3,"file":"other.js","mappings":""})");
  put("v2.js.map", R"({"version":2,"file":"gen.js","mappings":""})");
  put("twice.js.map", R"({"version":3,"file":"gen.js","file":"x.js","mappings":""})");
  put("trail.js.map", R"({"version":3,"file":"gen.js","mappings":""} junk)");
  put("notes.cert.json", R"({"pass":"my-own-review","sites":[]})");
  put("nested.js.map", R"({"version":3,"file":"gen.js","mappings":"","x":[[[[}]]]})");
  put("deep.js.map", R"({"version":3,"file":"gen.js","mappings":"","x":)" + std::string(200000, '[') +
                         std::string(200000, ']') + "}");
  put("twice.js", generated(""));
  ASSERT_EQ(::link(at("twice.js").c_str(), at("twice2.js").c_str()), 0);
  ASSERT_EQ(::symlink(at("gen.js").c_str(), at("link.js").c_str()), 0);
  ASSERT_EQ(::mkdir(at("dir.js").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(at("fifo.js").c_str(), 0644), 0);

  const auto m11 = [&](const std::string& p) {
    return "refusing to overwrite a file Norvaforge did not generate:\n    " + at(p) +
           "\n  it lacks the `@generated by Norvaforge` marker, so it looks hand-written and would be lost.\n"
           "  Move it aside, choose a different output path (-o), or pass --force.";
  };
  const std::string m2 = "refusing to write generated output through a symlink:\n    " + at("link.js") +
                         "\n  this path is a symbolic link; writing would modify its target instead of creating a "
                         "compiled output.\n  Remove the link or choose a different output path (-o).";
  const std::string m3 =
      "refusing to write generated output over a non-regular file (directory, device, or pipe):\n    ";
  const std::string m8 = "refusing to write generated output to a file with a hard-link count of 2:\n    " +
                         at("twice.js") +
                         "\n  a link count above 1 means writing would rewrite the file's other names too; 0 means "
                         "it was unlinked while being inspected.\n  Break the link (or re-run the build) or choose "
                         "a different output path (-o).";
  const std::string m12 = "refusing to overwrite a `.wasm` Norvaforge cannot prove it created:\n    " +
                          at("old.wasm") +
                          "\n  it lacks the `norvaforge.generated` ownership section. Modules built by Norvaforge ≥ "
                          "0.2.2 carry it; pass --force once to adopt an older or foreign file, or build into a "
                          "clean output directory.";
  const std::string m13 = "refusing to overwrite an existing file with a generated sidecar output:\n    " +
                          at("orphan.js.map") + "\n  it carries no ownership marker, and its primary output\n    " +
                          at("orphan.js") +
                          "\n  is not a Norvaforge-generated file it could belong to — so Norvaforge cannot prove "
                          "the sidecar is its own.\n  Move it aside, pass --force, or build into a clean output "
                          "directory.";
  const auto m13b = [&](const std::string& p) {
    return "refusing to overwrite a file Norvaforge did not generate:\n    " + at(p) +
           "\n  it is neither a source map of\n    " + at("gen.js") +
           "\n  nor a certificate Norvaforge writes, so it looks hand-written and would be lost.\n"
           "  Move it aside, choose a different output path (-o), or pass --force.";
  };
  struct Case {
    const char* what;
    std::vector<PlannedOutput> outputs;
    std::string without_force;  // "" accepted
    std::string with_force;
  };
  const Case cases[] = {
      {"hand-written text", {{at("hand.js"), OutputKind::text()}}, m11("hand.js"), ""},
      {"marker at byte 600", {{at("late.js"), OutputKind::text()}}, m11("late.js"), ""},
      {"marker after a byte-order mark", {{at("bom.js"), OutputKind::text()}}, m11("bom.js"), ""},
      {"marker after blank lines", {{at("blank.js"), OutputKind::text()}}, "", ""},
      {"symlink to a generated file", {{at("link.js"), OutputKind::text()}}, m2, m2},
      {"symlink, even create-only", {{at("link.js"), OutputKind::create_only()}}, m2, m2},
      {"directory", {{at("dir.js"), OutputKind::text()}}, m3 + at("dir.js"), m3 + at("dir.js")},
      {"pipe", {{at("fifo.js"), OutputKind::text()}}, m3 + at("fifo.js"), m3 + at("fifo.js")},
      {"second hard link", {{at("twice.js"), OutputKind::text()}}, m8, m8},
      {"old wasm without section", {{at("old.wasm"), OutputKind::wasm()}}, m12, ""},
      {"map whose primary is absent", {plan_sidecar(at("orphan.js.map"), at("orphan.js"))}, m13, ""},
      {"map whose primary is hand-written",
       {plan_sidecar(at("orphan.js.map"), at("hand.js"))},
       "refusing to overwrite an existing file with a generated sidecar output:\n    " + at("orphan.js.map") +
           "\n  it carries no ownership marker, and its primary output\n    " + at("hand.js") +
           "\n  is not a Norvaforge-generated file it could belong to — so Norvaforge cannot prove the sidecar is "
           "its own.\n  Move it aside, pass --force, or build into a clean output directory.",
       ""},
      {"map of another primary beside a generated one", {plan_sidecar(at("orphan.js.map"), at("gen.js"))},
       m13b("orphan.js.map"), ""},
      {"our map of a generated primary", {plan_sidecar(at("ours.js.map"), at("gen.js"))}, "", ""},
      {"our routing certificate", {plan_sidecar(at("cert.json"), at("gen.js"))}, "", ""},
      {"our admission certificate", {plan_sidecar(at("wasm.cert.json"), at("gen.js"))}, "", ""},
      {"hand-written empty map", {plan_sidecar(at("empty.js.map"), at("gen.js"))}, m13b("empty.js.map"), ""},
      {"map of another file", {plan_sidecar(at("other.js.map"), at("gen.js"))}, m13b("other.js.map"), ""},
      {"map of another version", {plan_sidecar(at("v2.js.map"), at("gen.js"))}, m13b("v2.js.map"), ""},
      {"member named twice", {plan_sidecar(at("twice.js.map"), at("gen.js"))}, m13b("twice.js.map"), ""},
      {"text after the object", {plan_sidecar(at("trail.js.map"), at("gen.js"))}, m13b("trail.js.map"), ""},
      {"certificate of an unknown pass", {plan_sidecar(at("notes.cert.json"), at("gen.js"))},
       m13b("notes.cert.json"), ""},
      {"unbalanced nested value", {plan_sidecar(at("nested.js.map"), at("gen.js"))}, m13b("nested.js.map"), ""},
      {"deeply nested member", {plan_sidecar(at("deep.js.map"), at("gen.js"))}, "", ""},
      {"hand-written create-only", {{at("hand.js"), OutputKind::create_only()}}, "", ""},
      // The first failure in list order wins.
      {"order", {{at("hand.js"), OutputKind::text()}, {at("link.js"), OutputKind::text()}}, m11("hand.js"), m2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal(c.outputs, false), c.without_force) << c.what;
    EXPECT_EQ(refusal(c.outputs, true), c.with_force) << c.what << " (--force)";
  }
  // Nothing was written by any of them.
  EXPECT_EQ(get("hand.js"), "export const x = 1;\n");
  EXPECT_EQ(get("empty.js.map"), "{}");
  EXPECT_EQ(get("old.wasm"), "\0asm\x01\0\0\0"s);
}

TEST_F(WritePlanTest, SameDestinationIsRefusedBeforeAnyInspection) {
  ASSERT_EQ(::symlink("nowhere", at("link.js").c_str()), 0);
  put("x.js", generated(""));
  const auto m1 = [](const std::string& a, const std::string& b) {
    return "refusing to build: two generated outputs resolve to the same destination:\n    " + a + "\n    " + b +
           "\n  Choose a different output path (-o) so every artifact has its own file.";
  };
  struct Case {
    const char* what;
    std::vector<PlannedOutput> outputs;
    std::string error;
  };
  const Case cases[] = {
      {"same text", {{at("a.js"), OutputKind::text()}, {at("a.js"), OutputKind::text()}}, m1(at("a.js"), at("a.js"))},
      {"letter case", {{at("A.js"), OutputKind::text()}, {at("a.js"), OutputKind::text()}},
       m1(at("A.js"), at("a.js"))},
      {"non-ASCII letter case", {{at("\u00c9.js"), OutputKind::text()}, {at("\u00e9.js"), OutputKind::text()}},
       m1(at("\u00c9.js"), at("\u00e9.js"))},
      {"dot segments", {{at("x.js"), OutputKind::text()}, {root_ + "/./sub/../x.js", OutputKind::text()}}, ""},
      {"existing file through another spelling",
       {{at("x.js"), OutputKind::text()}, {root_ + "//x.js", OutputKind::text()}},
       m1(at("x.js"), root_ + "//x.js")},
      {"before the link is inspected",
       {{at("link.js"), OutputKind::text()}, {at("LINK.js"), OutputKind::text()}},
       m1(at("link.js"), at("LINK.js"))},
      {"different files", {{at("a.js"), OutputKind::text()}, {at("b.js"), OutputKind::text()}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.outputs, true), c.error) << c.what;
}

// The compiler's guard for its own input: an output named like the source,
// in any spelling, is refused whatever the flags.
TEST_F(WritePlanTest, SourceIsNeverADestination) {
  put("app.js", "print(1)\n");
  struct Case {
    std::vector<std::string> paths;
    bool refused;
  };
  const Case cases[] = {
      {{at("app.js"), at("app.js")}, true},
      {{at("app.js"), root_ + "/./app.js"}, true},
      {{at("app.js"), at("APP.JS")}, true},
      {{at("app.js"), at("app.mjs"), at("app.d.ts")}, false},
      {{at("app.js")}, false},
  };
  for (const Case& c : cases) {
    Status s = check_distinct_destinations(c.paths);
    EXPECT_EQ(!s.ok(), c.refused) << c.paths.back();
    if (!s.ok()) {
      EXPECT_EQ(s.error().message(),
                "refusing to build: two generated outputs resolve to the same destination:\n    " + c.paths.front() +
                    "\n    " + c.paths.back() +
                    "\n  Choose a different output path (-o) so every artifact has its own file.");
    }
  }
  EXPECT_EQ(get("app.js"), "print(1)\n");
}

TEST_F(WritePlanTest, WritesRecheckTheDestination) {
  put("gen.js", generated("old"));
  put("hand.js", "mine");
  auto plan = OutputPlan::preflight({{at("new.js"), OutputKind::text()},
                                     {at("dangling.js"), OutputKind::text()},
                                     {at("gen.js"), OutputKind::text()},
                                     {at("hand.js"), OutputKind::text()}},
                                    true);
  ASSERT_TRUE(plan.ok()) << plan.error().message();
  // W1: something appears at an absent destination, a file or a link.
  put("new.js", "someone else");
  ASSERT_EQ(::symlink(at("elsewhere").c_str(), at("dangling.js").c_str()), 0);
  for (const char* name : {"new.js", "dangling.js"}) {
    auto w = write_planned_output(plan.value(), at(name), "ours");
    ASSERT_FALSE(w.ok()) << name;
    EXPECT_EQ(w.error().message(),
              "refusing to write generated output: the destination appeared while it was being checked:\n    " +
                  at(name) + "\n  Re-run the build.");
  }
  EXPECT_EQ(get("new.js"), "someone else");
  EXPECT_EQ(inspect_path(at("elsewhere")).value(), PathKind::Absent);
  // W3: replaced by another file, even a generated one.
  put("other.js", generated("other"));
  ASSERT_EQ(::rename(at("other.js").c_str(), at("gen.js").c_str()), 0);
  auto w3 = write_planned_output(plan.value(), at("gen.js"), "ours");
  ASSERT_FALSE(w3.ok());
  EXPECT_EQ(w3.error().message(),
            "refusing to write generated output: the destination was replaced while the build was running:\n    " +
                at("gen.js") +
                "\n  it is no longer the same file the pre-flight check authorized overwriting (a different file — "
                "even a Norvaforge-generated one — was moved into place).\n  Re-run the build.");
  // W5: a --force-accepted file edited in place.
  put("hand.js", "mine, edited");
  auto w5 = write_planned_output(plan.value(), at("hand.js"), "ours");
  ASSERT_FALSE(w5.ok());
  EXPECT_EQ(w5.error().message(),
            "refusing to write generated output: the destination changed while the build was running:\n    " +
                at("hand.js") +
                "\n  its content no longer matches what the pre-flight check authorized overwriting.\n  Re-run the "
                "build.");
  EXPECT_EQ(get("hand.js"), "mine, edited");
}

TEST_F(WritePlanTest, WriteTimeProofAndLinks) {
  put("gen.js", generated("old"));
  put("gen.wasm", marked_wasm());
  put("gen2.js", generated("old"));
  auto plan = OutputPlan::preflight(
      {{at("gen.js"), OutputKind::text()}, {at("gen.wasm"), OutputKind::wasm()}, {at("gen2.js"), OutputKind::text()}},
      false);
  ASSERT_TRUE(plan.ok()) << plan.error().message();
  // The marker removed in place: M11 at write time.
  {
    auto f = File::open_read_write(at("gen.js"));
    ASSERT_TRUE(f.ok());
    ASSERT_TRUE(f.value().truncate_and_rewrite("hand-written now").ok());
  }
  auto w = write_planned_output(plan.value(), at("gen.js"), "x");
  ASSERT_FALSE(w.ok());
  EXPECT_TRUE(w.error().message().starts_with("refusing to overwrite a file Norvaforge did not generate:"));
  // The section stripped in place: W4.
  {
    auto f = File::open_read_write(at("gen.wasm"));
    ASSERT_TRUE(f.ok());
    ASSERT_TRUE(f.value().truncate_and_rewrite("\0asm\x01\0\0\0"s).ok());
  }
  auto w4 = write_planned_output(plan.value(), at("gen.wasm"), "x");
  ASSERT_FALSE(w4.ok());
  EXPECT_EQ(w4.error().message(),
            "refusing to overwrite a `.wasm` Norvaforge cannot prove it created (it lacks the `norvaforge.generated` "
            "ownership section):\n    " +
                at("gen.wasm") + "\n  Pass --force to adopt it.");
  // A second link made after the pre-flight: M8 at write time.
  ASSERT_EQ(::link(at("gen2.js").c_str(), at("gen2-link.js").c_str()), 0);
  auto m8 = write_planned_output(plan.value(), at("gen2.js"), "x");
  ASSERT_FALSE(m8.ok());
  EXPECT_TRUE(m8.error().message().starts_with(
      "refusing to write generated output to a file with a hard-link count of 2:"));
  EXPECT_EQ(get("gen2-link.js"), generated("old"));
}

TEST_F(WritePlanTest, UnplannedWritesAndRewrites) {
  put("gen.wasm", marked_wasm());
  auto plan = OutputPlan::preflight({{at("gen.wasm"), OutputKind::wasm()},
                                     {at("a.js"), OutputKind::text()},
                                     plan_sidecar(at("a.js.map"), at("a.js"))},
                                    false);
  ASSERT_TRUE(plan.ok()) << plan.error().message();
  auto unplanned = write_planned_output(plan.value(), at("A.js"), "x");
  ASSERT_FALSE(unplanned.ok());
  EXPECT_EQ(unplanned.error().message(),
            "internal error: write of an unplanned output:\n    " + at("A.js") +
                "\n  every generated output must be declared to OutputPlan::preflight first.");
  // Declared paths match component by component.
  auto same = write_planned_output(plan.value(), root_ + "//a.js", generated(""));
  ASSERT_TRUE(same.ok()) << same.error().message();

  Status not_written = rewrite_written_output(plan.value(), at("gen.wasm"), marked_wasm());
  ASSERT_FALSE(not_written.ok());
  EXPECT_EQ(not_written.error().message(),
            "internal error: rewrite of an output this invocation has not written:\n    " + at("gen.wasm") +
                "\n  rewrite may only replace an artifact this same plan produced.");
  Status unplanned_rewrite = rewrite_written_output(plan.value(), at("b.js"), "x");
  ASSERT_FALSE(unplanned_rewrite.ok());
  EXPECT_TRUE(unplanned_rewrite.error().message().starts_with("internal error: rewrite of an unplanned output:"));

  std::string optimised = "\0asm\x01\0\0\0"s + "\x00\x03\x02hi"s;
  wasm::append_generated_section(optimised);
  ASSERT_TRUE(write_planned_output(plan.value(), at("gen.wasm"), marked_wasm()).ok());
  Status rewritten = rewrite_written_output(plan.value(), at("gen.wasm"), optimised);
  ASSERT_TRUE(rewritten.ok()) << rewritten.error().message();
  EXPECT_EQ(get("gen.wasm"), optimised);
  // A rewrite that dropped the section is refused by the next rewrite.
  ASSERT_TRUE(rewrite_written_output(plan.value(), at("gen.wasm"), "\0asm\x01\0\0\0"s).ok());
  EXPECT_FALSE(rewrite_written_output(plan.value(), at("gen.wasm"), optimised).ok());

  ASSERT_TRUE(write_planned_output(plan.value(), at("a.js.map"), "{}").ok());
  Status sidecar = rewrite_written_output(plan.value(), at("a.js.map"), "{}");
  ASSERT_FALSE(sidecar.ok());
  EXPECT_EQ(sidecar.error().message(),
            "internal error: rewrite is only supported for outputs that carry their own ownership proof (text "
            "marker / wasm section):\n    " +
                at("a.js.map"));
}

TEST_F(WritePlanTest, OneFileWriterAndUserOutput) {
  auto created = safe_write_file(at("main.nv"), "print(1)\n", OutputKind::create_only(), false);
  ASSERT_TRUE(created.ok());
  EXPECT_TRUE(created.value());
  auto kept = safe_write_file(at("main.nv"), "other\n", OutputKind::create_only(), false);
  ASSERT_TRUE(kept.ok());
  EXPECT_FALSE(kept.value());
  EXPECT_EQ(get("main.nv"), "print(1)\n");
  EXPECT_FALSE(safe_write_file(at("main.nv"), "x", OutputKind::text(), false).ok());
  ASSERT_TRUE(safe_write_file(at("main.nv"), "x", OutputKind::text(), true).ok());
  EXPECT_EQ(get("main.nv"), "x");

  // An existing file is replaced only with force; a rerun that would write
  // the same bytes changes nothing and succeeds.
  put("hand.txt", "hand-written");
  Status kept_hand = write_user_output(at("hand.txt"), "expanded", false);
  ASSERT_FALSE(kept_hand.ok());
  EXPECT_EQ(kept_hand.error().message(),
            "refusing to overwrite an existing file:\n    " + at("hand.txt") +
                "\n  an expansion carries no ownership marker, so Norvaforge cannot tell this file from one written "
                "by hand.\n  Move it aside, choose a different output path (-o), or pass --force.");
  EXPECT_EQ(get("hand.txt"), "hand-written");
  ASSERT_TRUE(write_user_output(at("hand.txt"), "expanded", true).ok());
  EXPECT_EQ(get("hand.txt"), "expanded");
  ASSERT_TRUE(write_user_output(at("hand.txt"), "expanded", false).ok());
  EXPECT_EQ(get("hand.txt"), "expanded");
  ASSERT_TRUE(write_user_output(at("fresh.txt"), "new", false).ok());
  EXPECT_EQ(get("fresh.txt"), "new");
  ASSERT_EQ(::symlink(at("hand.txt").c_str(), at("link.txt").c_str()), 0);
  Status via_link = write_user_output(at("link.txt"), "x", true);
  ASSERT_FALSE(via_link.ok());
  EXPECT_TRUE(via_link.error().message().starts_with("refusing to write generated output through a symlink:"));
  ASSERT_EQ(::link(at("hand.txt").c_str(), at("hard.txt").c_str()), 0);
  Status two_links = write_user_output(at("hand.txt"), "x", true);
  ASSERT_FALSE(two_links.ok());
  EXPECT_TRUE(two_links.error().message().starts_with(
      "refusing to write generated output to a file with a hard-link count of 2:"));
  EXPECT_EQ(get("hand.txt"), "expanded");
}

TEST_F(WritePlanTest, AFolderSwappedForALinkIsNotWrittenThrough) {
  // Another process renames the output folder away and puts a link to a
  // folder of its own in its place: after the folder was made or opened,
  // after the pre-flight, or between a write and its rewrite. The bytes
  // still go to the folder that was checked.
  enum class Swap { AfterFolder, AfterPreflight, AfterFirstWrite };
  enum class Writer { Create, Overwrite, Rewrite, User };
  struct Case {
    const char* name;
    bool existing;
    Swap swap;
    Writer writer;
  };
  const Case cases[] = {
      {"made", false, Swap::AfterFolder, Writer::Create},
      {"made-checked", false, Swap::AfterPreflight, Writer::Create},
      {"rebuilt", true, Swap::AfterPreflight, Writer::Overwrite},
      {"rebuilt-early", true, Swap::AfterFolder, Writer::Overwrite},
      {"rewritten", false, Swap::AfterFirstWrite, Writer::Rewrite},
      {"expanded", false, Swap::AfterFolder, Writer::User},
      {"expanded-over", true, Swap::AfterFolder, Writer::User},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string row = c.name;
    const std::string out = at(row + "/out/app.js");
    if (c.existing) put(row + "/out/app.js", generated("old"));
    put(row + "/theirs/app.js", generated("old"));
    const auto swap = [&] {
      ASSERT_EQ(::rename(at(row + "/out").c_str(), at(row + "/moved").c_str()), 0);
      ASSERT_EQ(::symlink("theirs", at(row + "/out").c_str()), 0);
    };
    auto dir = ensure_output_dir(out);
    ASSERT_TRUE(dir.ok()) << dir.error().message();
    if (c.swap == Swap::AfterFolder) swap();
    const std::string bytes = generated("new");
    if (c.writer == Writer::User) {
      Status s = write_user_output(out, bytes, true, dir.value());
      ASSERT_TRUE(s.ok()) << s.error().message();
    } else {
      auto plan =
          OutputPlan::preflight({{out, OutputKind::text()}}, false, OutputPlan::ForceOption::Offered, dir.value());
      ASSERT_TRUE(plan.ok()) << plan.error().message();
      if (c.swap == Swap::AfterPreflight) swap();
      auto w = write_planned_output(plan.value(), out, c.writer == Writer::Rewrite ? generated("first") : bytes);
      ASSERT_TRUE(w.ok()) << w.error().message();
      if (c.swap == Swap::AfterFirstWrite) swap();
      if (c.writer == Writer::Rewrite) {
        Status r = rewrite_written_output(plan.value(), out, bytes);
        ASSERT_TRUE(r.ok()) << r.error().message();
      }
    }
    EXPECT_EQ(get(row + "/moved/app.js"), bytes);
    EXPECT_EQ(get(row + "/theirs/app.js"), generated("old"));
    EXPECT_EQ(list_directory(at(row + "/theirs")).value().size(), 1u);
  }
}

}  // namespace
}  // namespace norva
