/*
 * Pins down how a build's target and output names are settled before anything is generated. A
 * target name is resolved from the optional choice and the stdout flag, its traits follow from
 * that name, and the certificate option is then checked against it. Separate tests cover turning a
 * source path and an optional output path into the set of artifact paths, refusing unusable names,
 * and preparing the output folder. Apart from the folder and same-file tests, which work in
 * temporary directories, these checks pass in plain values. Refusal texts are mostly compared in
 * full, so rewording a message means changing the expectation too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "base/fs.h"
#include "base/temp_dir.h"
#include "output/names.h"

namespace norva {
namespace {

// Without a choice the stdout flag decides: js+wasm normally, js for stdout, both with explicit_
// false. A given name wins over the flag. Names match exactly, so neither letter case nor blanks
// are forgiven, and an empty string is an unknown target rather than an absent choice.
TEST(Targets, Resolution) {
  auto dflt = resolve_target(std::nullopt, false);
  ASSERT_TRUE(dflt.ok());
  EXPECT_EQ(dflt.value().name, "js+wasm");
  EXPECT_FALSE(dflt.value().explicit_);
  auto to_stdout = resolve_target(std::nullopt, true);
  ASSERT_TRUE(to_stdout.ok());
  EXPECT_EQ(to_stdout.value().name, "js");
  EXPECT_FALSE(to_stdout.value().explicit_);
  auto given = resolve_target(std::string("js+wasm"), true);
  ASSERT_TRUE(given.ok());
  EXPECT_EQ(given.value().name, "js+wasm");
  EXPECT_TRUE(given.value().explicit_);
  for (const char* bad : {"JS", " js", "js ", ""}) {
    auto r = resolve_target(std::string(bad), false);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_EQ(r.error().message(), std::string("unknown --target `") + bad +
                                       "` (expected one of: js, worker, wasm, js+wasm, wasm-edge, wasi, deno)");
  }
}

// Only js+wasm separates the two flags: it needs wasm without being wasm_only. Four names share
// loader 0; wasm-edge, wasi and deno get 1, 2 and 3.
TEST(Targets, Traits) {
  struct Case {
    const char* name;
    bool needs_wasm, wasm_only;
    int loader;
  };
  const Case cases[] = {{"js", false, false, 0},       {"worker", false, false, 0}, {"wasm", true, true, 0},
                        {"js+wasm", true, false, 0},   {"wasm-edge", true, true, 1}, {"wasi", true, true, 2},
                        {"deno", true, true, 3}};
  for (const Case& c : cases) {
    const ResolvedTarget t{c.name, true};
    EXPECT_EQ(t.needs_wasm(), c.needs_wasm) << c.name;
    EXPECT_EQ(t.wasm_only(), c.wasm_only) << c.name;
    EXPECT_EQ(t.loader_kind(), c.loader) << c.name;
  }
}

// Nothing is checked while emit_cert is false, so wasi with both stdout and a source map passes.
// When two rules are broken, the stdout or source map conflict is reported before the target: wasi
// with emit_cert and stdout gets on_stdout.
TEST(Targets, EmitCertCompatibility) {
  const std::string on_stdout = "--emit-cert does not support --sourcemap/--stdout";
  const std::string on_target =
      "--emit-cert supports --target js (subscript-routing) and js+wasm / wasm (WASM-admission) only";
  struct Case {
    const char* target;
    bool emit_cert, to_stdout, sourcemap;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {"wasi", false, true, true, ""},     {"js", true, false, false, ""},
      {"wasm", true, false, false, ""},    {"js+wasm", true, false, false, ""},
      {"wasi", true, false, false, on_target}, {"worker", true, false, false, on_target},
      {"wasi", true, true, false, on_stdout},  {"js", true, false, true, on_stdout},
  };
  for (const Case& c : cases) {
    Status s = check_option_compatibility({c.target, true}, c.emit_cert, c.to_stdout, c.sourcemap);
    EXPECT_EQ(s.ok() ? std::string() : s.error().message(), c.error) << c.target;
  }
}

TEST(OutputNames, DerivedFromSourceAndDashO) {
  struct Case {
    const char* source;
    std::optional<std::string> output;
    // Filled by position, so each row depends on the order in which OutputPaths declares its
    // members.
    OutputPaths expected;
  };
  const Case cases[] = {
      {"src/app.nv", std::nullopt,
       {"src/app.js", "app", "src", "src/app.wasm", "src/app.js.wasm.cert.json", "src/app.glue.js", "src/app.js.map",
        "src/app.js.cert.json", "src/app.d.ts"}},
      {"x.nv", "dist/bundle.mjs",
       {"dist/bundle.mjs", "bundle", "dist", "dist/bundle.wasm", "dist/bundle.mjs.wasm.cert.json",
        "dist/bundle.glue.js", "dist/bundle.mjs.map", "dist/bundle.mjs.cert.json", "dist/bundle.d.ts"}},
      {"app.nv", std::nullopt,
       {"app.js", "app", "", "app.wasm", "app.js.wasm.cert.json", "app.glue.js", "app.js.map", "app.js.cert.json",
        "app.d.ts"}},
      {"app.nv", "build",
       {"build", "build", "", "build.wasm", "build.wasm.cert.json", "build.glue.js", "build.map", "build.cert.json",
        "build.d.ts"}},
      {"app.test.nv", std::nullopt,
       {"app.test.js", "app.test", "", "app.test.wasm", "app.test.js.wasm.cert.json", "app.test.glue.js",
        "app.test.js.map", "app.test.js.cert.json", "app.test.d.ts"}},
      {"/abs/m.nvc", std::nullopt,
       {"/abs/m.js", "m", "/abs", "/abs/m.wasm", "/abs/m.js.wasm.cert.json", "/abs/m.glue.js", "/abs/m.js.map",
        "/abs/m.js.cert.json", "/abs/m.d.ts"}},
  };
  for (const Case& c : cases) {
    auto got = derive_output_paths(c.source, c.output);
    ASSERT_TRUE(got.ok()) << c.source;
    const OutputPaths& g = got.value();
    const OutputPaths& e = c.expected;
    EXPECT_EQ(g.out, e.out);
    EXPECT_EQ(g.stem, e.stem);
    EXPECT_EQ(g.dir, e.dir);
    EXPECT_EQ(g.wasm, e.wasm);
    EXPECT_EQ(g.wasm_cert, e.wasm_cert);
    EXPECT_EQ(g.glue, e.glue);
    EXPECT_EQ(g.map, e.map);
    EXPECT_EQ(g.cert, e.cert);
    EXPECT_EQ(g.dts, e.dts);
  }
}

// The source is valid in each round, so the refusal comes from the output path alone: a root or a
// final dot component leaves no file name to derive from.
TEST(OutputNames, PathWithoutStemIsRefused) {
  for (const char* bad : {"..", "/", "a/..", "."}) {
    auto got = derive_output_paths("app.nv", std::string(bad));
    ASSERT_FALSE(got.ok()) << bad;
    EXPECT_NE(got.error().message().find("does not name a file"), std::string::npos) << got.error().message();
  }
}

TEST(OutputNames, ControlCharacters) {
  struct Case {
    // A std::string rather than a C string, because one row holds an embedded null that would
    // otherwise cut the name short.
    std::string name;
    std::string error;  // empty: passes
  };
  const auto refusal = [](const std::string& quoted, const char* cp) {
    return "refusing to build: the output stem " + quoted +
           " contains a control or line-separator character (U+" + cp +
           ").\n  Such a name can break out of a generated comment or config file; rename the source file or "
           "choose a different output path (-o).";
  };
  const Case cases[] = {
      {"app", ""},
      {"caf\u00e9\u00a0x", ""},  // no-break space passes
      {"a\tb", refusal(R"("a\tb")", "0009")},
      {"a\u2028b", refusal(R"("a\u{2028}b")", "2028")},
      {"a\u2029", refusal(R"("a\u{2029}")", "2029")},
      {std::string("a\0b", 3), refusal(R"("a\0b")", "0000")},
      {"\"q\\\x7f", refusal(R"("\"q\\\u{7f}")", "007F")},
      {"x\u0085", refusal(R"("x\u{85}")", "0085")},
  };
  for (const Case& c : cases) {
    Status s = check_name_characters("output stem", c.name);
    EXPECT_EQ(s.ok() ? std::string() : s.error().message(), c.error);
  }
}

// The argument is the path of the output file; the folders above it are what gets made.
TEST(OutputNames, EnsureOutputDir) {
  auto dir = TempDir::create();
  ASSERT_TRUE(dir.ok());
  const std::string root = dir.value().path();
  ASSERT_TRUE(ensure_output_dir(root + "/a/b/c/app.js").ok());
  auto made = inspect_path(root + "/a/b/c");
  ASSERT_TRUE(made.ok());
  EXPECT_EQ(made.value(), PathKind::Directory);
  // A bare file name has no parent folder, so there is nothing to create.
  EXPECT_TRUE(ensure_output_dir("app.js").ok());
  // A file in place of the directory is left for the pre-flight to refuse.
  ASSERT_TRUE(write_file(root + "/f", "x").ok());
  EXPECT_TRUE(ensure_output_dir(root + "/f/app.js").ok());
  // A directory that cannot be made names itself and the reason.
  auto s = ensure_output_dir(root + "/f/sub/app.js");
  ASSERT_FALSE(s.ok());
  EXPECT_TRUE(s.error().message().starts_with("could not create output directory " + root + "/f/sub: "))
      << s.error().message();

  // No folder is made through a link, wherever on the way it stands; an
  // existing folder reached through one is used as it is.
  const std::string real = canonicalize(root).value();
  // Built on the canonical root, so a link in the temporary path itself cannot be the one that
  // gets reported.
  ASSERT_TRUE(create_directories(real + "/real/deep").ok());
  ASSERT_EQ(::symlink((real + "/real").c_str(), (real + "/link").c_str()), 0);
  // The relative target resolves beside the link, at real + "/nowhere", which is checked at the
  // end.
  ASSERT_EQ(::symlink("nowhere", (real + "/dangling").c_str()), 0);
  EXPECT_TRUE(ensure_output_dir(real + "/link/deep/app.js").ok());
  const auto through = [&](const std::string& parent, const std::string& link) {
    return "refusing to create output directory " + parent + " through a symbolic link:\n    " + link +
           "\n  the folders would be made wherever the link points.\n"
           "  Create the directory yourself, or give its path without the link.";
  };
  struct Case {
    std::string parent;
    std::string link;
  };
  // The message names the full folder requested and the link met on the way, even when existing
  // folders lie between them, as with link/deep/new/newer.
  const Case cases[] = {
      {real + "/link/new", real + "/link"},
      {real + "/link/deep/new/newer", real + "/link"},
      {real + "/dangling/new", real + "/dangling"},
      {real + "/dangling", real + "/dangling"},
  };
  for (const Case& c : cases) {
    auto refused = ensure_output_dir(c.parent + "/app.js");
    ASSERT_FALSE(refused.ok()) << c.parent;
    EXPECT_EQ(refused.error().message(), through(c.parent, c.link));
  }
  // Looks where the links lead: a refusal must come before the first folder is made, or these
  // paths would exist.
  EXPECT_EQ(inspect_path(real + "/real/new").value(), PathKind::Absent);
  EXPECT_EQ(inspect_path(real + "/real/deep/new").value(), PathKind::Absent);
  EXPECT_EQ(inspect_path(real + "/nowhere").value(), PathKind::Absent);
}

// Equal text is not taken as proof: a missing file compared with itself is Undetermined. One
// existing and one missing path, as with a.js and b.js, count as Different.
TEST(OutputNames, SameFile) {
  auto dir = TempDir::create();
  ASSERT_TRUE(dir.value().path().size() > 0);
  const std::string root = canonicalize(dir.value().path()).value();
  ASSERT_TRUE(write_file(root + "/a.js", "x").ok());
  EXPECT_EQ(is_same_file(root + "/./a.js", root + "/a.js"), SameFile::Same);
  EXPECT_EQ(is_same_file(root + "/a.js", root + "/b.js"), SameFile::Different);
  EXPECT_EQ(is_same_file(root + "/none.js", root + "/none.js"), SameFile::Undetermined);
}

}  // namespace
}  // namespace norva
