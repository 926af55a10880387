// Declarations from hand-built trees: the exact text, and the TypeScript
// compiler's verdict on it.

#include "codegen_dts/declarations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "base/fs.h"
#include "base/process.h"
#include "base/temp_dir.h"
#include "check/tree_builders.h"
#include "output/marker.h"

namespace norva {
namespace {

using testing::attr;
using testing::bin;
using testing::list;
using testing::name;
using testing::none_lit;
using testing::str_lit;
using testing::sub;
using testing::tuple;

// The annotation and the default are boxed only when given, so a test can tell `x`, `x: int` and
// `x=None` apart: the last one passes a None literal as its default, not an absent one.
Param param(std::string n, std::optional<Expr> annotation = std::nullopt, std::optional<Expr> dflt = std::nullopt) {
  Param p;
  p.name = std::move(n);
  if (annotation) p.annotation = Box<Expr>(std::move(*annotation));
  if (dflt) p.default_ = Box<Expr>(std::move(*dflt));
  return p;
}
// Builds `*n`. The name is stored without the asterisk, and the flag alone marks the parameter as
// collecting positional arguments.
Param star(std::string n) {
  Param p = param(std::move(n));
  p.star = true;
  return p;
}
Param double_star(std::string n) {
  Param p = param(std::move(n));
  p.double_star = true;
  return p;
}

// FuncDef is filled by position, so the arguments here are reordered to its member order: the body
// comes before the decorators there, but last here because most calls leave it out.
Stmt def(std::string n, std::vector<Param> params, std::optional<Expr> ret = std::nullopt,
         std::vector<Expr> decorators = {}, bool is_async = false, Block body = {}) {
  return Stmt(Stmt::FuncDef{std::move(n), std::move(params), std::move(ret), std::move(body), std::move(decorators),
                            is_async},
              Span{});
}
// Bases are expressions, not strings, so a test can pass a dotted base such as `mod.Mixin` as well
// as a plain name.
Stmt cls(std::string n, std::vector<Expr> bases, Block body, std::vector<Expr> decorators = {}) {
  return Stmt(Stmt::ClassDef{std::move(n), std::move(bases), std::move(body), std::move(decorators), {}}, Span{});
}
// Builds `target: annotation` with no value. Such a statement binds nothing, so a module-level
// name also needs an assign() before it is exported.
Stmt ann(Expr target, Expr annotation) {
  return Stmt(Stmt::AnnAssign{std::move(target), std::move(annotation), std::nullopt}, Span{});
}
// Assign holds a list of targets, as `a = b = v` needs; this builder always gives it exactly one.
Stmt assign(Expr target, Expr value) {
  std::vector<Expr> targets;
  targets.push_back(std::move(target));
  return Stmt(Stmt::Assign{std::move(targets), std::move(value)}, Span{});
}

// Builds the module whose declarations are kExpected. The statements and that text have to change
// together, since ModuleText compares them exactly and AcceptedByTypeScript compiles the result.
Block module() {
  Block m;
  // `self` is dropped even outside a class, and the default makes `x` optional. `**kw` becomes an
  // optional record written ahead of `*args`, because a TypeScript rest parameter must come last.
  // The None return annotation gives `void`, not `null`.
  m.push_back(def("f", [] {
    std::vector<Param> ps;
    ps.push_back(param("self"));
    ps.push_back(param("x", name("int"), testing::int_lit(0)));
    ps.push_back(star("args"));
    ps.push_back(double_star("kw"));
    return ps;
  }(), none_lit()));
  // An async function without a return annotation is declared as `Promise<any>`.
  m.push_back(def("g", {}, std::nullopt, {}, true));
  // `delete`, `new` and `typeof` are reserved in TypeScript, so each is written with a trailing
  // `$`; the function gets its own name back through the closing `export { delete$ as delete }`.
  // `later` has no default, yet it is written as optional because TypeScript refuses a required
  // parameter after an optional one.
  m.push_back(def("delete", [] {
    std::vector<Param> ps;
    ps.push_back(param("new"));
    ps.push_back(param("typeof", name("int"), testing::int_lit(1)));
    ps.push_back(param("later"));
    return ps;
  }(), sub(name("Optional"), sub(name("Callable"), tuple([] {
         std::vector<Expr> e;
         // The empty list stands for a callable without parameters, `Callable[[], int]`. Inside
         // Optional the resulting arrow type needs parentheses, or `| null` would belong to its
         // return type.
         e.push_back(list({}));
         e.push_back(name("int"));
         return e;
       }())))));
  m.push_back(cls("Base", {}, {}));
  Block init_body;
  // Assignments to `self` in `__init__` become fields. `x` takes the type of the parameter it is
  // assigned from; `y` comes from a parameter without annotation and is `any`; `tag` is `any` too,
  // although its value is a string literal.
  init_body.push_back(assign(attr(name("self"), "x"), name("x")));
  init_body.push_back(assign(attr(name("self"), "y"), name("y")));
  init_body.push_back(assign(attr(name("self"), "tag"), str_lit("p")));
  Block point_body;
  // This says int while the `__init__` parameter says float. The expected field is `number |
  // PyFloat`, so the parameter's type is the one written, and the field appears once.
  point_body.push_back(ann(name("x"), name("int")));
  point_body.push_back(def("__init__", [] {
    std::vector<Param> ps;
    ps.push_back(param("self"));
    ps.push_back(param("x", name("float")));
    ps.push_back(param("y"));
    return ps;
  }(), std::nullopt, {}, false, std::move(init_body)));
  point_body.push_back(def("norm", [] {
    std::vector<Param> ps;
    ps.push_back(param("self"));
    return ps;
  }(), name("float")));
  point_body.push_back(def("tag", {param("self")}));  // clashes with the field
  std::vector<Expr> bases;
  // A TypeScript class can extend only one class. The expected text names `Base`, which this
  // module declares, and leaves out the dotted `mod.Mixin` and the undeclared `Unknown`.
  bases.push_back(name("Base"));
  bases.push_back(attr(name("mod"), "Mixin"));
  bases.push_back(name("Unknown"));
  m.push_back(cls("Point", std::move(bases), std::move(point_body)));
  Block user_body;
  user_body.push_back(ann(name("name"), name("str")));
  // The class refers to itself, which a declaration file allows: the field becomes `User[]`.
  user_body.push_back(ann(name("friends"), sub(name("List"), name("User"))));
  // A dict is written as a union of the run-time's class and a plain object. The key type appears
  // only in the first half, `PyDict<boolean, Point>`; the record half is keyed by string.
  user_body.push_back(ann(name("keys"), sub(name("Dict"), tuple([] {
                                          std::vector<Expr> e;
                                          e.push_back(name("bool"));
                                          e.push_back(name("Point"));
                                          return e;
                                        }()))));
  // An `__init__` that takes nothing but `self` adds no constructor line to the expected text.
  user_body.push_back(def("__init__", {param("self")}));
  std::vector<Expr> dataclass;
  dataclass.push_back(name("dataclass"));
  m.push_back(cls("User", {}, std::move(user_body), std::move(dataclass)));
  // The decorator changes the signature's shape: all parameters become members of one `props`
  // object and the result is `JSX.Element`. The None default makes `subtitle` optional, and
  // `**rest` turns into an index signature.
  std::vector<Expr> component;
  component.push_back(name("component"));
  m.push_back(def("Card", [] {
    std::vector<Param> ps;
    ps.push_back(param("title"));
    ps.push_back(param("subtitle", std::nullopt, none_lit()));
    ps.push_back(double_star("rest"));
    return ps;
  }(), std::nullopt, std::move(component)));
  m.push_back(ann(name("LIMIT"), name("int")));
  // Neither `default` nor `Missing` occurs in the expected text, since no assignment to `default`
  // follows.
  m.push_back(ann(name("default"), sub(name("Union"), tuple([] {
                                       std::vector<Expr> e;
                                       e.push_back(name("int"));
                                       e.push_back(name("Missing"));
                                       return e;
                                     }()))));
  m.push_back(ann(name("LIMIT"), name("str")));  // a second declaration is not written
  // The target is an attribute, not a plain name, so there is nothing the module could export for
  // it.
  m.push_back(ann(attr(name("obj"), "a"), name("int")));
  // An annotation alone exports nothing; the binding that follows exports
  // the name with the annotation's type. A binding without one is `any`.
  m.push_back(assign(name("LIMIT"), testing::int_lit(3)));
  m.push_back(assign(name("count"), testing::int_lit(0)));
  return m;
}

// The import line names only the run-time classes the declarations use, here PyDict and PyFloat.
// The text is compared whole, so spacing, declaration order and the final line feed count.
const std::string kExpected =
    "import type { PyDict, PyFloat } from \"norva-runtime\";\n"
    "export declare function f(x?: number | bigint, kw?: Record<string, any>, ...args: any[]): void;\n"
    "export declare function g(): Promise<any>;\n"
    "export declare function delete$(new$: any, typeof$?: number | bigint, later?: any): (() => number | bigint) | "
    "null;\n"
    "export declare class Base {\n"
    "}\n"
    "export declare class Point extends Base {\n"
    "    x: number | PyFloat;\n"
    "    y: any;\n"
    "    tag: any;\n"
    "    constructor(x: number | PyFloat, y: any);\n"
    "    norm(): number | PyFloat;\n"
    "}\n"
    "export declare class User {\n"
    "    name: string;\n"
    "    friends: User[];\n"
    "    keys: PyDict<boolean, Point> | Record<string, Point>;\n"
    "}\n"
    "export declare function Card(props: { title: any; subtitle?: any; [key: string]: any }): JSX.Element;\n"
    "export declare const LIMIT: number | bigint;\n"
    "export declare let count: any;\n"
    "export { delete$ as delete };\n";

TEST(Declarations, ModuleText) { EXPECT_EQ(generate_dts(module()), kExpected); }

// An annotation without a value binds nothing: the module exports nothing.
TEST(Declarations, EmptyModuleGivesNoText) {
  Block m;
  m.push_back(ann(name("x"), name("int")));
  EXPECT_EQ(generate_dts(m), "");
}

// What the compiler writes (marker line and declarations) type-checks as it
// stands; a JSX namespace stands in for React's.
TEST(Declarations, AcceptedByTypeScript) {
  const std::string tsc = std::string(NORVA_SOURCE_DIR) + "/node_modules/typescript/bin/tsc";
  const auto node = search_path("node");
  auto tsc_info = stat_path(tsc);
  // A missing Node or TypeScript skips this test, whereas the corpus test fails on it. The order
  // of the conditions matters: value() may be read only once ok() has held.
  if (!node || !tsc_info.ok() || tsc_info.value().kind == PathKind::Absent) GTEST_SKIP() << "typescript missing";
  auto dir = TempDir::create();
  ASSERT_TRUE(dir.ok());
  const std::string root = dir.value().path();
  ASSERT_TRUE(write_file(root + "/app.d.ts", out::marker_line() + generate_dts(module())).ok());
  ASSERT_TRUE(write_file(root + "/jsx.d.ts", "declare namespace JSX { interface Element {} }\n").ok());
  ASSERT_TRUE(create_directories(root + "/node_modules").ok());
  // The declarations import types from "norva-runtime"; this link lets the compiler find the
  // package next to app.d.ts.
  ASSERT_EQ(::symlink(NORVA_BINARY_DIR "/runtime/node_modules/norva-runtime", (root + "/node_modules/norva-runtime").c_str()),
            0);
  auto res = run_process(*node,
                         {tsc, "--noEmit", "--strict", "--pretty", "false", "--target", "es2020", "--module", "esnext", "--moduleResolution",
                          "bundler", root + "/app.d.ts", root + "/jsx.d.ts"},
                         {.capture = true});
  ASSERT_TRUE(res.ok());
  EXPECT_TRUE(res.value().success()) << res.value().out << res.value().err;
}

// Each case takes an annotation through both steps, from syntax tree to type and from type to
// text. The expected text is also the failure message, so it tells which case broke.
TEST(Declarations, AnnotationMapping) {
  struct Case {
    Expr annotation;
    const char* rendered;
  };
  std::vector<Case> cases;
  const auto add = [&](Expr e, const char* r) { cases.push_back({std::move(e), r}); };
  // `X[a, b]` is a subscript whose index is a two-item tuple; this builds that index.
  const auto pair = [](Expr a, Expr b) {
    std::vector<Expr> e;
    e.push_back(std::move(a));
    e.push_back(std::move(b));
    return tuple(std::move(e));
  };
  add(none_lit(), "null");
  add(name("int"), "number | bigint");
  add(name("float"), "number | PyFloat");
  add(name("str"), "string");
  add(name("bool"), "boolean");
  add(name("None"), "null");
  add(name("User"), "User");
  // A type the mapping doesn't support becomes `any`, while an unfamiliar name such as `User`
  // above is kept as written.
  add(name("bytes"), "any");
  // `[]` binds tighter than `|`: without the parentheses, `number | bigint | null[]` would make
  // only the null part an array.
  add(sub(name("List"), sub(name("Optional"), name("int"))), "(number | bigint | null)[]");
  add(sub(name("List"), sub(name("Union"), pair(name("int"), name("str")))), "(number | bigint | string)[]");
  // Only the inner union needs parentheses. `(number | bigint)[]` is already an array type, so the
  // outer list just adds another `[]`.
  add(sub(name("list"), sub(name("list"), name("int"))), "(number | bigint)[][]");
  // Nested unions are flattened: Optional adds `null` at the end of the inner union's members
  // instead of wrapping them.
  add(sub(name("Optional"), sub(name("Union"), pair(name("int"), name("str")))), "number | bigint | string | null");
  add(sub(name("Union"), name("int")), "number | bigint");
  add(bin(name("float"), BinOp::BitOr, none_lit()), "number | PyFloat | null");
  // `int | str | None` groups to the left, so the tree is a union within a union; the text is
  // still one flat list.
  add(bin(bin(name("int"), BinOp::BitOr, name("str")), BinOp::BitOr, name("None")),
      "number | bigint | string | null");
  add(sub(name("list"), bin(name("User"), BinOp::BitOr, none_lit())), "(User | null)[]");
  // An arrow type takes everything after `=>` as its return type, so the parentheses keep `| null`
  // outside it.
  add(bin(sub(name("Callable"), pair(list({}), name("int"))), BinOp::BitOr, none_lit()),
      "(() => number | bigint) | null");
  // Only `|` between types forms a union; another operator gives `any`.
  add(bin(name("int"), BinOp::BitAnd, name("str")), "any");
  add(sub(name("Dict"), pair(name("str"), sub(name("List"), name("int")))), "PyDict<string, (number | bigint)[]> | Record<string, (number | bigint)[]>");
  // With a single argument it is taken as the key, and the value type falls back to `any`.
  add(sub(name("Dict"), name("str")), "PyDict<string, any> | Record<string, any>");
  add(sub(name("list"), sub(name("dict"), pair(name("str"), name("int")))),
      "(PyDict<string, number | bigint> | Record<string, number | bigint>)[]");
  add(sub(name("Tuple"), pair(name("int"), name("str"))), "[number | bigint, string]");
  // An index that is not a tuple counts as a single element, so `Tuple[int]` has length one; the
  // empty tuple below gives `[]`.
  add(sub(name("Tuple"), name("int")), "[number | bigint]");
  add(sub(name("tuple"), tuple({})), "[]");
  add(sub(name("Set"), name("str")), "PySet<string>");
  // Function types in TypeScript need parameter names, so they are numbered from zero: arg0, arg1.
  add(sub(name("Callable"), pair(list([] {
                                     std::vector<Expr> e;
                                     e.push_back(name("int"));
                                     e.push_back(name("str"));
                                     return e;
                                   }()),
                                   name("bool"))),
      "(arg0: number | bigint, arg1: string) => boolean");
  // The ellipsis, given here as a name, yields an empty parameter list but keeps the return type.
  // A Callable without the pair of parameters and result, as in the next case, is `any`.
  add(sub(name("Callable"), pair(name("..."), name("int"))), "() => number | bigint");
  add(sub(name("Callable"), name("int")), "any");
  add(sub(name("Sequence"), name("int")), "any");
  // Only the bare name `List` is recognised; the same name reached through a module gives `any`.
  add(sub(attr(name("typing"), "List"), name("int")), "any");
  // A quoted annotation is not looked into: the string "User" gives `any`, while the name `User`
  // is kept.
  add(str_lit("User"), "any");
  for (const Case& c : cases) EXPECT_EQ(render_ts_type(annotation_ts_type(c.annotation)), c.rendered) << c.rendered;
}

}  // namespace
}  // namespace norva
