// The minifier against a table of texts that a line-based cut gets wrong
// (a "//" inside strings, regular expressions, block comments and
// templates; backticks inside strings; continued strings), with Node as
// the judge: the minified text must still parse and print the same values.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/fs.h"
#include "bundle/minify.h"
#include "support/temp_dir.h"

namespace norva::bundle {
namespace {

struct Case {
  const char* name;
  const char* input;
  const char* minified;
};

// The inputs are also joined into one module, so no two rows may declare the same name. A new
// row's values count in the Node comparison only when they are added to the printed list in the
// Table test.
const Case kCases[] = {
    {"indented call with a trailing comment", "    Math.abs(1);   // why\n\n\n  // only a comment\n\t\n",
     "Math.abs(1);\n"},
    {"string holding //", "const u = \"http://x\"; // note\n", "const u = \"http://x\";\n"},
    {"escaped quote before a URL", "const a = \"<a href=\\\"http://x\\\">\"; // c\n",
     "const a = \"<a href=\\\"http://x\\\">\";\n"},
    {"single quotes and a backtick in a string", "const b = 'it`s // fine'; // c\nconst c = 1; // d\n",
     "const b = 'it`s // fine';\nconst c = 1;\n"},
    {"regular expression with //", "const r = /^https?:\\/\\//; // c\nconst s = /[/]/g.source;\n",
     "const r = /^https?:\\/\\//;\nconst s = /[/]/g.source;\n"},
    {"division is no regular expression", "const d = (8) / 2 / 1; // c\nconst e = d / 2; // x / y\n",
     "const d = (8) / 2 / 1;\nconst e = d / 2;\n"},
    {"block comment holding //", "/* see http://x */ const f = 1; // c\n  /* a\n  // inside\n  */ const g = 2;\n",
     "/* see http://x */ const f = 1;\n/* a\n  // inside\n  */ const g = 2;\n"},
    {"template spanning lines", "const t = `a\n  // kept\n    ${ \"}\" + `in${1}` } //x\n  `; // c\n",
     "const t = `a\n  // kept\n    ${ \"}\" + `in${1}` } //x\n  `;\n"},
    {"template closed on its first line", "  const t2 = `x // y`; // c\n", "const t2 = `x // y`;\n"},
    {"string continued by a backslash", "const s2 = \"a\\\n  // b\";  \nconst z = 0;\n",
     "const s2 = \"a\\\n  // b\";\nconst z = 0;\n"},
    {"keyword before a regular expression", "function k(x) { return /\\/\\//.test(x); } // c\n",
     "function k(x) { return /\\/\\//.test(x); }\n"},
    {"carriage returns and no final line feed", "  const w = 1; // c\r\n  const v = 2;", "const w = 1;\nconst v = 2;\n"},
};

// Returns standard output and standard error together. `args` goes into a shell command unquoted,
// so paths in it must hold no spaces or shell characters. A failure appends the raw wait status,
// 256 for exit code 1 on Linux, so it cannot pass for a quiet success.
std::string run_node(const std::string& args) {
  std::string out;
  FILE* p = ::popen(("node " + args + " 2>&1").c_str(), "r");
  if (p == nullptr) return "popen failed";
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  if (status != 0) out += "\n[exit status " + std::to_string(status) + "]";
  return out;
}

TEST(Minify, Table) {
  testing::TempDir dir;
  std::string program;  // every case, then every value it defines, printed
  for (const Case& c : kCases) {
    EXPECT_EQ(minify_bundle(c.input), c.minified) << c.name;
    EXPECT_EQ(minify_bundle(c.minified), c.minified) << c.name << " (a second pass changes nothing)";
    program += c.input;
    program += "\n";
  }
  // JSON.stringify turns a RegExp into {}, so r is printed by its source, and k is called so that
  // the expression inside it runs.
  program += "console.log(JSON.stringify([u, a, b, c, r.source, s, d, e, f, g, t, t2, s2, z, k('//'), w, v]));\n";
  const std::string original = dir.write("original.mjs", program);
  // The joined text is minified in one go, so a string or template wrongly left open in one row
  // would spoil the rows after it.
  const std::string minified = dir.write("minified.mjs", minify_bundle(program));
  // --check parses without running; an empty result means no complaint and a zero status.
  EXPECT_EQ(run_node("--check " + minified), "");
  const std::string expected = run_node(original);
  // Without this, a missing Node would fail both runs alike and the comparison below would pass.
  EXPECT_NE(expected.find("http://x"), std::string::npos) << expected;
  EXPECT_EQ(run_node(minified), expected);
}

// Once a string, template, block comment or regular expression is left open, the rest stays byte
// for byte, trailing spaces included. Lines before the opening are still cut, as "  a(); // c"
// shows.
TEST(Minify, UnclosedTextIsKeptToTheEnd) {
  const struct {
    const char* input;
    const char* minified;
  } rows[] = {
      {"  a(); // c\nconst s = \"open\n  // kept\n  b(); // kept\n", "a();\nconst s = \"open\n  // kept\n  b(); // kept\n"},
      {"  a(); // c\nconst t = `open\n  // kept  \n", "a();\nconst t = `open\n  // kept  \n"},
      {"  a(); // c\n/* open\n  // kept  \n", "a();\n/* open\n  // kept  \n"},
      {"x = /open\n  // kept\n", "x = /open\n  // kept\n"},
  };
  for (const auto& row : rows) EXPECT_EQ(minify_bundle(row.input), row.minified) << row.input;
}

}  // namespace
}  // namespace norva::bundle
