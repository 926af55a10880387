// Relative star-import expansion against module files in a temporary
// directory. Statements are shown in a compact import syntax so each case
// reads as "source in, imports out".

#include "modules/star_imports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fs.h"
#include "base/path.h"
#include "base/temp_dir.h"
#include "parser/parser.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

std::string render(const Stmt& s) {
  if (const auto* side = s.as<Stmt::ImportSideEffect>()) return "import \"" + side->specifier + "\"";
  if (const auto* from = s.as<Stmt::ImportFrom>()) {
    std::string out = "from " + std::string(from->level, '.') + from->module + " import ";
    for (std::size_t i = 0; i < from->names.size(); ++i) {
      if (i > 0) out += ", ";
      out += from->names[i].name;
      if (from->names[i].alias) out += " as " + *from->names[i].alias;
    }
    return out;
  }
  return std::string(s.kind_name());
}

// Fixture for running the expansion on files below root_. A test first lays out modules with
// put(), then calls expand() and compares the rendered lines.
class StarImportTest : public testing::TempTreeTest {
 protected:
  // Expands `source` as the file `rel`; the rendered statements, or the
  // error text prefixed with "error: ".
  std::vector<std::string> expand(const std::string& rel, const std::string& source) {
    // The importing file is written to disk too, because a module it imports may import it back,
    // as in the mutual import case.
    put(rel, source);
    ParseResult parsed = parse(source);
    EXPECT_TRUE(parsed.ok()) << source;
    // The failed check above does not stop the function, so it has to return before value() is
    // used.
    if (!parsed.ok()) return {};
    std::vector<Stmt> body = std::move(parsed.value().body);
    // Cleared on each call, so a test that expands several times sees only the warnings of the
    // latest run.
    warnings_.clear();
    // The statement list is rewritten in place, and warnings arrive through the callback while it
    // runs.
    Status st = expand_star_imports(body, root_ + "/" + rel, [&](const std::string& w) { warnings_.push_back(w); });
    if (!st.ok()) return {"error: " + st.error().message()};
    std::vector<std::string> out;
    for (const Stmt& s : body) out.push_back(render(s));
    return out;
  }

  // Warning texts of the latest expand() call, in the order they were reported.
  std::vector<std::string> warnings_;
};

using Lines = std::vector<std::string>;

// The check works on raw text without parsing: `from`, one space, then more spaces or tabs, then a
// dot. Comments, strings and `xfrom` therefore match too, while a tab directly after `from` does
// not. The last row shows that the search goes on after a `from` that does not fit.
TEST(HasRelativeImport, TextualTest) {
  struct Case {
    const char* text;
    bool found;
  };
  const Case cases[] = {
      {"from .m import x", true},
      {"from  \t.x import y", true},
      {"# from . in a comment", true},
      {"s = 'from .'", true},
      {"xfrom .m import y", true},
      {"from\t.m import x", false},
      {"from os import path", false},
      {"", false},
      {"from ", false},
      {"from x from  .", true},
  };
  for (const Case& c : cases) EXPECT_EQ(has_relative_import(c.text), c.found) << c.text;
}

// A star becomes one side-effect import of the named module, followed by imports from the modules
// that define the names. `slug` is thus taken straight from `.util.text` and not through lib.nv,
// `_helper` is dropped as private, and `os` can only be warned about.
TEST_F(StarImportTest, WorkedExampleWithNestedStarAndWarning) {
  put("lib.nv", "def run():\n    pass\nimport os\nfrom .util.text import *\n_helper = 1\n");
  put("util/text.nv", "def slug(s):\n    return s\n");
  EXPECT_EQ(expand("app.nv", "from .lib import *\nprint(run)\n"),
            (Lines{"import \"./lib.js\"", "from .lib import run", "from .util.text import slug", "ExprStmt"}));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], "warning: `from .lib import *` (" + root_ +
                              "/app.nv): the following star-visible names are bound by absolute imports or submodule "
                              "bindings inside " +
                              root_ +
                              "/lib.nv and cannot be re-imported through the star — import them explicitly if "
                              "needed: os\n");
}

TEST_F(StarImportTest, LookupOrder) {
  // Each step removes the winner and the next candidate takes over.
  put("m.nv", "a = 1\n");
  put("m.py", "b = 1\n");
  put("m/__init__.nv", "c = 1\n");
  put("m/__init__.py", "d = 1\n");
  EXPECT_EQ(expand("app.nv", "from .m import *\n"), (Lines{"import \"./m.js\"", "from .m import a"}));
  ASSERT_TRUE(remove_all(root_ + "/m.nv").ok());
  EXPECT_EQ(expand("app.nv", "from .m import *\n"), (Lines{"import \"./m.js\"", "from .m import b"}));
  ASSERT_TRUE(remove_all(root_ + "/m.py").ok());
  EXPECT_EQ(expand("app.nv", "from .m import *\n"), (Lines{"import \"./m/__init__.js\"", "from .m import c"}));
  ASSERT_TRUE(remove_all(root_ + "/m/__init__.nv").ok());
  EXPECT_EQ(expand("app.nv", "from .m import *\n"), (Lines{"import \"./m/__init__.js\"", "from .m import d"}));
  EXPECT_EQ(find_module_file(root_, 1, "m"), root_ + "/m/__init__.py");
  // Level 1 means the given directory and each further level goes one up, so level 2 from root_/m
  // looks in root_ again.
  EXPECT_EQ(find_module_file(root_ + "/m", 2, "m"), root_ + "/m/__init__.py");
  EXPECT_EQ(find_module_file(root_, 1, "none"), std::nullopt);
  // Going up more levels than the path has must end in no result.
  EXPECT_EQ(find_module_file("/", 3, "x"), std::nullopt);
}

// A literal `__all__` sets both the names and their order, and it may list private ones. Otherwise
// the public names are used in order of first binding: `import x`, `y = 1`, `x = 1` gives x, y.
// The last assignment to `__all__` decides, so a later None brings the public names back. A name
// last bound by an absolute import is dropped from an implicit star, but listing it in `__all__`
// is an error.
TEST_F(StarImportTest, AllHandling) {
  // The module text is written to m.nv and imported by the same one-line app.nv. ROOT in the
  // expected lines stands for the temporary directory.
  struct Case {
    const char* what;
    const char* module;
    Lines expected;
  };
  const Case cases[] = {
      {"order of __all__, private names listed", "a = 1\nb = 2\n_c = 3\n__all__ = (\"b\", \"_c\", \"a\")\n",
       {"import \"./m.js\"", "from .m import b, _c, a"}},
      {"non-literal element", "a = 1\n_b = 2\n__all__ = [\"a\", make()]\n", {"import \"./m.js\"", "from .m import a"}},
      {"name list", "a = 1\n__all__ = names\n", {"import \"./m.js\"", "from .m import a"}},
      {"reassigned to a non-list", "a = 1\n__all__ = [\"a\"]\n__all__ = None\nb = 2\n",
       {"import \"./m.js\"", "from .m import a, b"}},
      {"empty", "a = 1\n__all__ = []\n", {"import \"./m.js\""}},
      {"defined twice keeps first position", "a = 1\nb = 2\na = 3\n", {"import \"./m.js\"", "from .m import a, b"}},
      {"imported then defined", "import x\ny = 1\nx = 1\n", {"import \"./m.js\"", "from .m import x, y"}},
      {"defined then rebound absolutely", "x = 1\ny = 2\nfrom os import path as x\n",
       {"import \"./m.js\"", "from .m import y"}},
      {"lists an absolute binding", "import os\n__all__ = [\"os\"]\n",
       {"error: ROOT/app.nv: cannot expand `from .m import *`: __all__ in ROOT/m.nv lists `os`, which is bound by "
        "an absolute import or submodule binding — not star-expandable; import it explicitly"}},
      {"lists an undefined name", "__all__ = [\"ghost\"]\n",
       {"error: ROOT/app.nv: cannot expand `from .m import *`: __all__ in ROOT/m.nv lists `ghost` but no top-level "
        "definition of that name was found"}},
      {"parse error", "def (:\n",
       {"error: ROOT/app.nv: cannot expand `from .m import *`: parse error in ROOT/m.nv: "}},
  };
  for (const Case& c : cases) {
    put("m.nv", c.module);
    Lines got = expand("app.nv", "from .m import *\n");
    Lines want = c.expected;
    for (std::string& w : want) {
      // Repeats until no ROOT is left, since one error line can hold two paths.
      for (std::size_t at; (at = w.find("ROOT")) != std::string::npos;) w.replace(at, 4, root_);
    }
    // The parser's own wording follows the fixed prefix, so only the prefix is compared; the size
    // check then makes sure that some detail does follow.
    if (c.what == std::string("parse error")) {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_TRUE(got[0].starts_with(want[0])) << got[0];
      EXPECT_GT(got[0].size(), want[0].size());
    } else {
      EXPECT_EQ(got, want) << c.what;
    }
  }
  // x bound by an import and later defined is still named in the warning.
  put("m.nv", "import x\nx = 1\n");
  // The returned lines are not needed here, only the warning that the call leaves in warnings_.
  expand("app.nv", "from .m import *\n");
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_TRUE(warnings_[0].ends_with("needed: x\n")) << warnings_[0];
}

// Follows names through modules that pass them on: renamed, from a package, in a cycle, and across
// directories. In each case the import names the module that defines the name, relative to the
// importing file.
TEST_F(StarImportTest, AliasesPackagesAndMutualImports) {
  put("n.nv", "y = 1\n");
  put("m.nv", "from .n import y as z\n");
  // `z` is the name visible in m.nv, but n.nv defines it as `y`, so the import goes to n.nv and
  // carries the alias.
  EXPECT_EQ(expand("app.nv", "from .m import *\n"), (Lines{"import \"./m.js\"", "from .n import y as z"}));

  put("pkg/__init__.nv", "x = 1\n");
  // The side-effect import needs the real file and names __init__.js, while the from import keeps
  // the package name.
  EXPECT_EQ(expand("app.nv", "from .pkg import *\n"), (Lines{"import \"./pkg/__init__.js\"", "from .pkg import x"}));

  // Mutual star imports: each module is collected once per statement, and
  // the importing file itself is not visited at the start.
  put("m.nv", "from .a import *\ndef own():\n    pass\n");
  // The walk starts at m.nv, goes through its star into a.nv and finds m.nv already collected
  // there, which ends the cycle. `x` precedes `own` because the star stands above the def in m.nv.
  // The file's own assignment is kept after the imports.
  EXPECT_EQ(expand("a.nv", "from .m import *\nx = 1\n"),
            (Lines{"import \"./m.js\"", "from .a import x", "from .m import own", "Assign"}));

  // From a subdirectory, the defining module sits one level up.
  put("top.nv", "t = 1\n");
  put("sub/mid.nv", "from ..top import *\n");
  // `..top` in sub/mid.nv and in sub/app.nv mean the same file, since both sit in sub.
  EXPECT_EQ(expand("sub/app.nv", "from .mid import *\n"), (Lines{"import \"./mid.js\"", "from ..top import t"}));
  EXPECT_EQ(expand("sub/app2.nv", "from ..top import *\n"), (Lines{"import \"../top.js\"", "from ..top import t"}));
}

// `from . import *` in p/a.nv resolves to p/__init__.nv. A name defined in that file is refused
// with an error; a name it merely imports from `.core` is accepted, because the import can then
// name `.core` directly.
TEST_F(StarImportTest, OwnPackageInit) {
  put("p/__init__.nv", "x = 1\n");
  EXPECT_EQ(expand("p/a.nv", "from . import *\n"),
            (Lines{"error: " + root_ + "/p/a.nv: cannot expand `from . import *` — `x` is defined in this package's own "
                   "__init__ (" + root_ + "/p/__init__.nv); importing a package's own symbols via a star is not "
                   "supported — import them explicitly"}));
  put("p/__init__.nv", "from .core import x\n");
  put("p/core.nv", "x = 1\n");
  EXPECT_EQ(expand("p/a.nv", "from . import *\n"), (Lines{"import \"./__init__.js\"", "from .core import x"}));
}

TEST_F(StarImportTest, ExplicitNamesAndSubmodules) {
  put("m.nv", "a = 1\n");
  put("m/sub.nv", "s = 1\n");
  put("util.nv", "u = 1\n");
  put("__init__.nv", "VERSION = 1\n");
  struct Case {
    const char* source;
    Lines expected;
  };
  const Case cases[] = {
      {"from .m import sub\n", {"from . import m/sub as sub"}},
      {"from .m import a, sub as s2\n", {"from . import m/sub as s2", "from .m import a"}},
      {"from .m import missing\n", {"from .m import missing"}},
      {"from . import util\n", {"from . import util"}},
      {"from . import VERSION, util\n", {"from . import util", "from .. import VERSION"}},
      {"from .nowhere import q\n", {"from .nowhere import q"}},
  };
  for (const Case& c : cases) EXPECT_EQ(expand("app.nv", c.source), c.expected) << c.source;
}

// The optional last argument receives the place and text of a failure, next to the returned
// status. Its message lacks the file name, which the status puts in front.
TEST_F(StarImportTest, AStarImportThatCannotBeExpandedIsLocated) {
  // The report underlines the module as written, with the text the renderer shows
  // under the file's name; the one-line failure still names the file.
  put("ok.nv", "a = 1\n");
  put("bad.nv", "from .gone import *\n");
  struct Case {
    const char* source;
    const char* module;
    std::string message;
  };
  // In the second row the missing module is named inside bad.nv, yet the place is the statement in
  // app.nv that led there. That statement has doubled spaces, which the message evens out, while
  // the span must still fit the text as written.
  const Case cases[] = {
      {"x = 1\nfrom .gone import *\n", ".gone",
       "cannot expand `from .gone import *` — no module file found for `.gone` (looked for .nv/.py and a package "
       "__init__ relative to " + root_ + ")"},
      {"from .ok import *\nif x:\n    pass\nfrom  .bad  import  *\n", ".bad",
       "cannot expand `from .bad import *`: " + root_ + "/bad.nv: no module file found for `from .gone import *`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    put("app.nv", c.source);
    ParseResult parsed = parse(c.source);
    ASSERT_TRUE(parsed.ok());
    std::vector<Stmt> body = std::move(parsed.value().body);
    // Declared inside the loop, so no row can pass on a value left by the one before.
    std::optional<LocatedStarError> located;
    Status st = expand_star_imports(body, root_ + "/app.nv", {}, &located);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().message(), root_ + "/app.nv: " + c.message);
    ASSERT_TRUE(located.has_value());
    // The span is a pair of offsets into the source with the end excluded. In the first row
    // `.gone` starts after "x = 1\n" (6) and "from " (5), which gives 11 to 16, leading dot
    // included.
    EXPECT_EQ(std::string(c.source).substr(located->span.start, located->span.end - located->span.start), c.module)
        << located->span.start;
    EXPECT_EQ(located->message, c.message);
  }
  // A failure about no one statement has no place.
  ParseResult rel = parse("from .m import x\n");
  std::vector<Stmt> rel_body = std::move(rel.value().body);
  std::optional<LocatedStarError> located;
  // The directory of the importing file cannot be resolved, which concerns the whole file, so the
  // call fails without filling in a place.
  EXPECT_FALSE(expand_star_imports(rel_body, "/no/such/dir/app.nv", {}, &located).ok());
  EXPECT_FALSE(located.has_value());
}

// Covers input that must pass through unchanged and the ways an expansion fails. Only top-level
// statements are expanded; this test writes no m.nv, so an attempt to follow the nested stars
// would show up as an error line.
TEST_F(StarImportTest, LeftAloneAndFailures) {
  // No relative import: the disk is never consulted, even for a missing
  // directory.
  ParseResult parsed = parse("import os\nx = 1\n");
  ASSERT_TRUE(parsed.ok());
  std::vector<Stmt> body = std::move(parsed.value().body);
  // Success with a directory that does not exist shows that the path is not resolved unless a
  // relative import is present.
  EXPECT_TRUE(expand_star_imports(body, "/no/such/dir/app.nv").ok());
  EXPECT_EQ(body.size(), 2u);
  // Nested relative stars stay as written.
  EXPECT_EQ(expand("app.nv", "def f():\n    from .m import *\nif x:\n    from .m import *\n"),
            (Lines{"FuncDef", "If"}));
  // A missing star module fails the whole expansion, whatever comes after.
  put("ok.nv", "a = 1\n");
  // The first star could be expanded, but the error is the only line expected.
  EXPECT_EQ(expand("app.nv", "from .ok import *\nfrom .gone import *\n"),
            (Lines{"error: " + root_ + "/app.nv: cannot expand `from .gone import *` — no module file found for "
                   "`.gone` (looked for .nv/.py and a package __init__ relative to " + root_ + ")"}));
  put("bad.nv", "from .gone import *\n");
  // The message names both files: app.nv, whose star was being expanded, and bad.nv, where the
  // unresolved import stands.
  EXPECT_EQ(expand("app.nv", "from .bad import *\n"),
            (Lines{"error: " + root_ + "/app.nv: cannot expand `from .bad import *`: " + root_ +
                   "/bad.nv: no module file found for `from .gone import *`"}));
  // A module that exports nothing leaves the side-effect import alone.
  put("empty.nv", "_private = 1\n");
  // With no public name there is nothing to import, but the module is still loaded for its
  // effects.
  EXPECT_EQ(expand("app.nv", "from .empty import *\n"), (Lines{"import \"./empty.js\""}));
  // An unresolvable base directory.
  ParseResult rel = parse("from .m import x\n");
  std::vector<Stmt> rel_body = std::move(rel.value().body);
  Status st = expand_star_imports(rel_body, "/no/such/dir/app.nv");
  ASSERT_FALSE(st.ok());
  // Only the start is compared, because the rest is the reason given for the failed lookup.
  EXPECT_TRUE(st.error().message().starts_with("cannot resolve directory of /no/such/dir: ")) << st.error().message();
  // The statement list must still hold its one import after the failure.
  EXPECT_EQ(rel_body.size(), 1u);
}

}  // namespace
}  // namespace norva
