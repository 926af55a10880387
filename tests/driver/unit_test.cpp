// The compilation unit over files in a temporary directory: which phase
// stops it and with what, which phases it timed, what it said on the way,
// and that its lowerings are the back end's own.

#include "driver/unit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/thread.h"
#include "codegen_js/entry_points.h"
#include "codegen_wasm/driver.h"
#include "parser/parser.h"
#include "support/temp_dir.h"

namespace norva::driver {
namespace {

using testing::ScopedCwd;
using testing::TempDir;

// Deep trees are legal input: the compiler runs on a worker with a large
// stack, and so do these tests.
void on_big_stack(const std::function<void()>& body) {
  ASSERT_TRUE(run_thread("driver-test", std::size_t{512} << 20, body).ok());
}

std::vector<Phase> timed_phases(const Unit& unit) {
  std::vector<Phase> phases;
  for (const PhaseTime& t : unit.timings()) phases.push_back(t.phase);
  return phases;
}

// Every path below `root` with its bytes, to show that nothing was written.
std::vector<std::string> listing(const std::string& root) {
  std::vector<std::string> out;
  EXPECT_TRUE(walk_directory(root, [&](const std::string& p, PathKind kind) {
                out.push_back(p);
                if (kind == PathKind::Regular) out.push_back(read_file(p).value());
                return true;
              }).ok());
  return out;
}

enum class Request { Front, TypeCheck, LowerImport, LowerInline };

bool run(Unit& unit, Request request) {
  switch (request) {
    case Request::Front: return unit.run_to(Phase::StarImports);
    case Request::TypeCheck: return unit.type_check();
    case Request::LowerImport: return unit.lower_js({}).has_value();
    case Request::LowerInline: {
      JsRequest inline_request;
      inline_request.inline_runtime = true;
      return unit.lower_js(inline_request).has_value();
    }
  }
  return false;
}

TEST(Unit, EachPhaseFailureStopsTheUnitWithItsReasonAndWritesNothing) {
  struct Case {
    const char* what;
    const char* file;           // the source, relative to the directory
    std::string bytes;          // written there unless empty
    Request request;
    bool star_imports;
    Phase phase;
    std::string message;        // the failure's message (a prefix), when it has one
    std::size_t diagnostics;    // how many reports, when it has them
    Severity severity;
    std::size_t compile_errors;
    std::vector<Phase> timed;
  };
  const std::vector<Phase> front{Phase::Read, Phase::Config, Phase::Parse, Phase::StarImports};
  // Parsed one operator at a time, but lowered one level per operator.
  std::string deep = "x = 1";
  for (int i = 0; i < 1100; ++i) deep += " + 1";
  deep += "\n";
  const std::vector<Case> cases = {
      {"missing file", "absent.nv", "", Request::Front, true, Phase::Read, "File not found: ", 0, Severity::Error, 0,
       {Phase::Read}},
      {"a directory", "folder.nv", "", Request::Front, true, Phase::Read, "cannot read ", 0, Severity::Error, 0,
       {Phase::Read}},
      // Read, a pipe with no writer would wait for ever.
      {"a pipe", "pipe.nv", "", Request::Front, true, Phase::Read, "cannot read ", 0, Severity::Error, 0,
       {Phase::Read}},
      {"not UTF-8", "latin1.nv", "s = '\xe9t\xe9'\n", Request::Front, true, Phase::Read, "cannot read ", 0,
       Severity::Error, 0, {Phase::Read}},
      {"parse errors", "syntax.nv", "x = )\ny = ]\n", Request::LowerImport, true, Phase::Parse, "", 2, Severity::Error,
       0, {Phase::Read, Phase::Config, Phase::Parse}},
      {"star import of no module", "star.nv", "from .nowhere import *\n", Request::LowerImport, true,
       Phase::StarImports, "", 1, Severity::Error, 0, front},
      {"type findings", "types.nv", "x: int = 'a'\ny: str = 1\n", Request::TypeCheck, true, Phase::TypeCheck, "", 2,
       Severity::Warning, 0, {Phase::Read, Phase::Config, Phase::Parse, Phase::StarImports, Phase::TypeCheck}},
      {"compile error", "relative.nv", "from .sibling import *\n", Request::LowerImport, false, Phase::Lower, "", 0,
       Severity::Error, 1, {Phase::Read, Phase::Config, Phase::Parse, Phase::Lower}},
      {"nested too deeply", "deep.nv", deep, Request::LowerInline, true,
       Phase::Lower, "", 1, Severity::Error, 0, {Phase::Read, Phase::Config, Phase::Parse, Phase::StarImports,
                                                   Phase::Lower}},
  };
  on_big_stack([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      TempDir tmp;
      ScopedCwd cwd(tmp.path());
      tmp.mkdir("folder.nv");
      ASSERT_EQ(::mkfifo((tmp / "pipe.nv").c_str(), 0600), 0);
      if (!c.bytes.empty()) tmp.write(c.file, c.bytes);
      const std::vector<std::string> before = listing(tmp.path());

      std::vector<Notice> notices;
      Unit unit({.file = tmp / c.file, .star_imports = c.star_imports},
                [&](const Notice& n) { notices.push_back(n); });
      EXPECT_FALSE(run(unit, c.request));
      ASSERT_TRUE(unit.stopped());
      const Failure& failure = *unit.failure();
      EXPECT_EQ(failure.phase, c.phase) << phase_name(failure.phase);
      if (!c.message.empty()) {
        EXPECT_EQ(failure.message.rfind(c.message, 0), 0u) << failure.message;
      } else if (c.diagnostics == 0 && c.compile_errors == 0) {
        EXPECT_FALSE(failure.message.empty());
      }
      EXPECT_EQ(failure.diagnostics.size(), c.diagnostics);
      for (const Diagnostic& d : failure.diagnostics) EXPECT_EQ(d.severity, c.severity) << d.message;
      EXPECT_EQ(failure.compile_errors.size(), c.compile_errors);
      // Each compile error was also a notice of the lowering, as it was met:
      // a report naming the file, line and column of the construct (here
      // the module `.sibling` the refused import names).
      std::size_t error_notices = 0;
      for (const Notice& n : notices) {
        if (n.severity == Severity::Error) {
          ++error_notices;
          EXPECT_EQ(n.phase, Phase::Lower);
          EXPECT_TRUE(n.text.starts_with("Error: " + failure.compile_errors.at(0) + "\n")) << n.text;
          EXPECT_NE(n.text.find(std::string("[") + c.file + ":1:6]"), std::string::npos) << n.text;
        }
      }
      EXPECT_EQ(error_notices, c.compile_errors);
      if (c.phase == Phase::Parse) {
        EXPECT_EQ(unit.parse_errors().size(), c.diagnostics);
      }

      // A stopped unit runs nothing more.
      EXPECT_FALSE(unit.lower_js({}).has_value());
      EXPECT_FALSE(unit.declarations().has_value());
      EXPECT_FALSE(unit.admission());
      EXPECT_EQ(timed_phases(unit), c.timed);
      for (const PhaseTime& t : unit.timings()) EXPECT_TRUE(unit.ran(t.phase));
      EXPECT_EQ(listing(tmp.path()), before);
    }
  });
}

TEST(Unit, TimesEveryPhaseThatRanAndOnlyThose) {
  TempDir tmp;
  tmp.write("norva.toml", "[expand]\nmode = \"always\"\n");
  tmp.write("app/helpers.nv", "def double(n: int) -> int:\n    return n * 2\n");
  const std::string file = tmp.write("app/main.nv", "from .helpers import *\nprint(double(21))\n");
  ScopedCwd cwd(tmp.path());

  Unit unit({.file = file});
  ASSERT_TRUE(unit.type_check());
  ASSERT_TRUE(unit.admission());
  ASSERT_TRUE(unit.lower_js({}).has_value());
  ASSERT_TRUE(unit.lower_js({.inline_runtime = true}).has_value());
  ASSERT_TRUE(unit.declarations().has_value());
  EXPECT_EQ(timed_phases(unit),
            (std::vector<Phase>{Phase::Read, Phase::Config, Phase::Expand, Phase::Parse, Phase::StarImports,
                                Phase::TypeCheck, Phase::Admission, Phase::Lower, Phase::Lower,
                                Phase::Declarations}));
  EXPECT_EQ(unit.time_of(Phase::Lower), unit.timings()[7].ns + unit.timings()[8].ns);
  EXPECT_TRUE(unit.config().config_path.has_value());
  EXPECT_EQ(unit.display_name(), "main.nv");

  // Bytes handed over, no configuration, no expansion, no star imports:
  // the first phase that runs is the parse.
  Unit given({.file = file, .text = "x = 1\n", .read_config = false, .expand = ExpandMode::Never,
              .star_imports = false});
  ASSERT_TRUE(given.run_to(Phase::StarImports));
  EXPECT_EQ(timed_phases(given), (std::vector<Phase>{Phase::Parse}));
  EXPECT_FALSE(given.time_of(Phase::Read).has_value());
  EXPECT_EQ(given.source(), "x = 1\n");

  // Auto mode expands a .nvc file only.
  tmp.write("norva.toml", "");
  Unit plain({.file = file});
  ASSERT_TRUE(plain.run_to(Phase::Parse));
  EXPECT_FALSE(plain.ran(Phase::Expand));
  EXPECT_FALSE(plain.ran(Phase::StarImports));
}

TEST(Unit, SourceIsTheRawTextItselfUnlessExpanded) {
  TempDir tmp;
  const std::string plain_file = tmp.write("plain.nv", "x = us(1)\n");
  const std::string short_file = tmp.write("short.nvc", "x = us(1)\n");
  ScopedCwd cwd(tmp.path());

  // Without an expansion the parsed text is the one read, not a copy of it.
  Unit plain({.file = plain_file});
  ASSERT_TRUE(plain.run_to(Phase::Parse));
  EXPECT_EQ(&plain.source(), &plain.raw_text());
  EXPECT_EQ(plain.source(), "x = us(1)\n");

  // With one, the source is the expansion and the raw text stays as read.
  Unit expanded({.file = short_file});
  ASSERT_TRUE(expanded.run_to(Phase::Parse));
  EXPECT_TRUE(expanded.ran(Phase::Expand));
  EXPECT_EQ(expanded.source(), "x = use_state(1)\n");
  EXPECT_EQ(expanded.raw_text(), "x = us(1)\n");
}

TEST(Unit, NoticesComeInTheOrderThePhasesSayThem) {
  TempDir tmp;
  tmp.write("norva.toml", "[expand]\nmode = 2\n");
  tmp.write("lib.nv", "import json\nvalue = 1\n");
  const std::string file = tmp.write("main.nv", "from .lib import *\nfrom elsewhere import *\nprint(value)\n");
  ScopedCwd cwd(tmp.path());

  std::vector<Notice> notices;
  Unit unit({.file = file}, [&](const Notice& n) { notices.push_back(n); });
  ASSERT_TRUE(unit.lower_js({}).has_value());
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0].phase, Phase::Config);
  EXPECT_EQ(notices[0].text.rfind("warning: could not parse " + (tmp / "norva.toml") + ": ", 0), 0u)
      << notices[0].text;
  EXPECT_TRUE(notices[0].text.ends_with(" \u2014 using defaults\n")) << notices[0].text;
  EXPECT_EQ(notices[1].phase, Phase::StarImports);
  EXPECT_TRUE(notices[1].text.ends_with("if needed: json\n")) << notices[1].text;
  EXPECT_EQ(notices[2].phase, Phase::Lower);
  EXPECT_EQ(notices[2].text.rfind("warning: `from elsewhere import *`", 0), 0u) << notices[2].text;
  for (const Notice& n : notices) EXPECT_EQ(n.severity, Severity::Warning);
  EXPECT_FALSE(unit.stopped());
}

TEST(Unit, LowersAsTheBackEndDoes) {
  TempDir tmp;
  tmp.write("norva.toml", "[npm]\nimports = { \"widgets\" = \"@acme/widgets\" }\n");
  const std::string source = "import widgets\n\ndef area(w: int, h: int) -> int:\n    return w * h\n\n"
                             "print(area(3, 4), widgets)\n";
  const std::string file = tmp.write("shapes.nv", source);
  ScopedCwd cwd(tmp.path());
  ParseResult parsed = parse(source);
  ASSERT_TRUE(parsed.ok());
  const Block& tree = parsed.value().body;

  Unit unit({.file = file});
  const std::map<std::string, std::string> overrides{{"widgets", "@acme/widgets"}};
  EmitOptions options;
  options.module_overrides = &overrides;
  const std::optional<JsModule> imported = unit.lower_js({});
  ASSERT_TRUE(imported.has_value());
  const GenerateReport report = generate_with_report(tree, options);
  EXPECT_EQ(imported->code, report.code);
  EXPECT_NE(imported->code.find("\"@acme/widgets\""), std::string::npos) << imported->code;
  EXPECT_EQ(imported->prologue_len, report.prologue_len);
  EXPECT_EQ(imported->cert_sites.size(), report.cert_sites.size());

  JsRequest mapped;
  mapped.source_map = true;
  mapped.map_file = "shapes.js";
  const std::optional<JsModule> with_map = unit.lower_js(mapped);
  ASSERT_TRUE(with_map.has_value());
  const ModuleWithMap direct_map = generate_with_options_and_map(tree, source, "shapes.nv", "shapes.js", options, false);
  EXPECT_EQ(with_map->code, direct_map.code);
  EXPECT_EQ(with_map->source_map, direct_map.source_map);

  const std::optional<JsModule> inlined = unit.lower_js({.inline_runtime = true});
  ASSERT_TRUE(inlined.has_value());
  EXPECT_EQ(inlined->code, generate(tree).code);
  EXPECT_FALSE(inlined->source_map.has_value());

  JsRequest inline_mapped{.inline_runtime = true, .source_map = true, .map_file = "norva_shapes.mjs"};
  const std::optional<JsModule> inline_map = unit.lower_js(inline_mapped);
  ASSERT_TRUE(inline_map.has_value());
  const InlineModuleWithMap direct_inline = generate_with_source_map(tree, source, "shapes.nv", "norva_shapes.mjs");
  EXPECT_EQ(inline_map->code, direct_inline.code);
  EXPECT_EQ(inline_map->source_map, direct_inline.source_map);

  const std::optional<JsModule> raw = unit.lower_js({.inline_runtime = true, .raw_mappings = true});
  ASSERT_TRUE(raw.has_value());
  EXPECT_EQ(raw->mappings, generate_with_mappings(tree, source, "shapes.nv").mappings);
  EXPECT_FALSE(raw->mappings.empty());

  // Import mode with raw mappings: the same module, and the map made from
  // them afterwards is the one the mapped lowering writes, a marker line in
  // front moving every mapping down one line.
  std::optional<JsModule> raw_import = unit.lower_js({.raw_mappings = true});
  ASSERT_TRUE(raw_import.has_value());
  EXPECT_EQ(raw_import->code, report.code);
  JsModule copy = *raw_import;
  EXPECT_EQ(unit.source_map_json(*raw_import, {.map_file = "shapes.js"}), direct_map.source_map);
  const std::string shifted = unit.source_map_json(copy, {.map_file = "shapes.js", .leading_lines = 1});
  const std::string key = "\"mappings\":\"";
  std::string expected = direct_map.source_map;
  expected.insert(expected.find(key) + key.size(), ";");
  EXPECT_EQ(shifted, expected);
  const ModuleWithMap bare = generate_with_options_and_map(tree, source, "shapes.nv", "shapes.js", options, true);
  raw_import = unit.lower_js({.raw_mappings = true});
  EXPECT_EQ(unit.source_map_json(*raw_import, {.map_file = "shapes.js", .omit_sources_content = true}),
            bare.source_map);
}

}  // namespace
}  // namespace norva::driver

namespace norva::driver {
namespace {

// The WebAssembly phase is the WebAssembly driver's own result, timed once;
// the twins are the JavaScript back end's lowering of the fragment, with
// the configuration's npm imports.
TEST(Unit, LowersWasmAndTwinsAsTheBackEndsDo) {
  TempDir tmp;
  tmp.write("norva.toml", "[npm]\nimports = { \"widgets\" = \"@acme/widgets\" }\n");
  const std::string source = "import widgets\n\ndef area(w: int, h: int) -> int:\n    return w * h\n\n"
                             "def name() -> str:\n    return 'x'\n\nprint(area(3, 4), widgets)\n";
  const std::string file = tmp.write("shapes.nv", source);
  ScopedCwd cwd(tmp.path());
  ParseResult parsed = parse(source);
  ASSERT_TRUE(parsed.ok());

  on_big_stack([&] {
    Unit unit({.file = file});
    const std::optional<WasmOutput> wasm = unit.lower_wasm();
    ASSERT_TRUE(wasm.has_value());
    EXPECT_EQ(*wasm, compile_wasm(parsed.value().body));
    EXPECT_EQ(wasm->admitted_names, std::vector<std::string>{"area"});
    EXPECT_EQ(unit.lower_wasm(), wasm);
    EXPECT_EQ(std::ranges::count(timed_phases(unit), Phase::Wasm), 1);

    const std::optional<std::string> twins = unit.lower_twins(wasm->admitted_names);
    ASSERT_TRUE(twins.has_value());
    const std::map<std::string, std::string> overrides{{"widgets", "@acme/widgets"}};
    EmitOptions options;
    options.module_overrides = &overrides;
    EXPECT_EQ(*twins, generate_with_options(build_wasm_fragment(parsed.value(), {"area"}).body, options));
    EXPECT_NE(twins->find("\"@acme/widgets\""), std::string::npos) << *twins;
    EXPECT_EQ(twins->find("function name"), std::string::npos) << *twins;
    // The unit's own statements are untouched by the fragment.
    EXPECT_EQ(unit.module().size(), parsed.value().body.size());
    EXPECT_EQ(unit.lower_js({})->code, generate_with_options(parsed.value().body, options));
  });
}

}  // namespace
}  // namespace norva::driver
