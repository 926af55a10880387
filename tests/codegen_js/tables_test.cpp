// The fixed tables: builtins, React and DOM names, module specifiers, and
// the small tree predicates.

#include <gtest/gtest.h>

#include "codegen_js/ast_builder.h"
#include "codegen_js/emitter.h"
#include "codegen_js/lowering.h"
#include "codegen_js/name_list.h"
#include "runtime/package_files.h"

namespace norva {
namespace {

using namespace norva::test;

// Names that share lengths, first letters and prefixes, so that a lookup
// must compare whole keys; "id" is listed twice.
constexpr std::array<std::string_view, 12> kSampleNames = {"a", "ab", "abc", "id", "ID", "Id", "b",
                                                          "ba", "id", "__init__", "__init", "x" };
// The two "len" rows carry different values, 1 and 3, so the result shows which row answered. The
// empty string is a real key here, unlike in kSampleNames.
constexpr std::array<std::pair<std::string_view, int>, 5> kSampleRows = {
    {{"len", 1}, {"lens", 2}, {"len", 3}, {"", 4}, {"Len", 5}}};
// A list of length zero must still compile as a template argument and simply find nothing.
constexpr std::array<std::string_view, 0> kNoNames = {};

TEST(NameLists, EveryEntryIsFoundAndNothingElse) {
  for (std::string_view n : kSampleNames) EXPECT_TRUE(js::in_name_list<kSampleNames>(n)) << n;
  // Each of these is close to an entry: a prefix, an extension, another letter case or the same
  // length. "__init_", for instance, falls between the entries "__init" and "__init__".
  for (std::string_view n : {"", "c", "abcd", "iD", "__init_", "__init__x", "xx", "A"}) {
    EXPECT_FALSE(js::in_name_list<kSampleNames>(n)) << n;
  }
  EXPECT_FALSE(js::in_name_list<kNoNames>("a"));
  // A key listed twice answers with its first row, as a scan from the front would.
  const struct { std::string_view key; int value; } rows[] = {{"len", 1}, {"lens", 2}, {"", 4}, {"Len", 5}};
  for (const auto& row : rows) {
    const int* found = js::find_in_rows<kSampleRows>(row.key);
    // A miss is reported as a null pointer, so the test has to stop here before the value is
    // dereferenced.
    ASSERT_NE(found, nullptr) << row.key;
    EXPECT_EQ(*found, row.value) << row.key;
  }
  EXPECT_EQ(js::find_in_rows<kSampleRows>("le"), nullptr);
  EXPECT_EQ(js::find_in_rows<kSampleRows>("LEN"), nullptr);
}

// Two lookups are compared: one for a builtin as a function, one for its name used as a value.
// They often give the same helper, but either may be empty where the other is not.
TEST(BuiltinTables, FunctionAndValueHelpers) {
  const auto print = js::builtin_function_helper("print");
  ASSERT_TRUE(print);
  EXPECT_EQ(print->text, "pyPrint");
  const auto print_value = js::builtin_value_helper("print");
  ASSERT_TRUE(print_value);
  EXPECT_EQ(print_value->text, "pyPrint");
  EXPECT_EQ(print_value->helpers, (std::vector<std::string_view>{"pyPrint"}));
  const auto int_value = js::builtin_value_helper("int");
  ASSERT_TRUE(int_value);
  EXPECT_EQ(int_value->text, "__pyTypeInt");
  // The helper list can be longer than the text: int is written as __pyTypeInt but lists pyInt as
  // well, so taking the text alone as the needed helper would lose one.
  EXPECT_EQ(int_value->helpers, (std::vector<std::string_view>{"__pyTypeInt", "pyInt"}));
  EXPECT_EQ(js::builtin_value_helper("list")->helpers, (std::vector<std::string_view>{"__pyTypeList", "pyListOf"}));
  EXPECT_EQ(js::builtin_value_helper("object")->text, "__pyTypeObject");
  // object exists as a value but has no function helper. import_module, at the end of this test,
  // is the opposite case: it has a function entry of its own kind and no value form.
  EXPECT_FALSE(js::builtin_function_helper("object"));
  EXPECT_EQ(js::builtin_function_helper("getattr")->text, "pyGetattr");
  EXPECT_EQ(js::builtin_function_helper("reversed")->text, "pyReversed");
  EXPECT_EQ(js::builtin_function_helper("pow")->text, "pyPowBuiltin");
  EXPECT_EQ(js::builtin_value_helper("pow")->text, "pyPowBuiltin");
  EXPECT_EQ(js::builtin_function_helper("filter")->text, "pyFilter");
  EXPECT_EQ(js::builtin_value_helper("filter")->text, "pyFilter");
  // Used as values (`map(hex, xs)`, `check = isinstance`) they are their helper:
  // a bare name would be a ReferenceError when the module runs.
  for (const auto& [name, helper] : std::vector<std::pair<std::string_view, std::string_view>>{
           {"bin", "pyBin"}, {"hex", "pyHex"}, {"oct", "pyOct"}, {"isinstance", "__pyIsInstance"},
           {"issubclass", "__pyIsSubclass"}}) {
    EXPECT_EQ(js::builtin_function_helper(name)->text, helper) << name;
    ASSERT_TRUE(js::builtin_value_helper(name)) << name;
    EXPECT_EQ(js::builtin_value_helper(name)->text, helper) << name;
  }
  EXPECT_EQ(js::builtin_function_helper("import_module")->kind, js::BuiltinHelper::Kind::DynamicImport);
  EXPECT_FALSE(js::builtin_value_helper("import_module"));
}

TEST(BuiltinTables, UnsupportedAndRuntimeBuiltins) {
  const std::vector<std::string_view> unsupported = {"__import__", "aiter", "anext",  "breakpoint", "compile",
                                                     "eval",       "exec",  "globals", "help",      "id",
                                                     "input",      "locals", "memoryview", "open"};
  for (std::string_view n : unsupported) EXPECT_TRUE(js::is_unsupported_builtin(n)) << n;
  // Matching is case-sensitive, so "Eval" is not reported although "eval" is. Names such as super
  // or staticmethod are also absent from this list, whether or not they have a helper.
  for (std::string_view n :
       {"super", "staticmethod", "classmethod", "hex", "print", "exit", "hash", "Print", "LEN", "Eval"}) {
    EXPECT_FALSE(js::is_unsupported_builtin(n)) << n;
  }
  EXPECT_EQ(js::unsupported_builtin_message("id"),
            "builtin 'id' is not supported yet (norvaforge-v3.x); previously this compiled to a bare JS identifier "
            "and crashed at runtime with ReferenceError");
  // The message can carry a reason specific to the name; for open it is appended after a dash, so
  // only that part is searched for.
  EXPECT_NE(js::unsupported_builtin_message("open").find(" — file I/O is host-specific"), std::string::npos);
  EXPECT_TRUE(js::is_runtime_builtin("import_module"));
  EXPECT_TRUE(js::is_runtime_builtin("exit"));
  EXPECT_TRUE(js::is_runtime_builtin("quit"));
  EXPECT_FALSE(js::is_runtime_builtin("Print"));
  // The same name can be in several tables: open is an unsupported builtin above and also a
  // browser global function.
  EXPECT_TRUE(js::is_browser_global_function("open"));
  // Neither class set contains the other: Map is in both, Array only among the value classes and
  // WeakRef only among the global classes, so one lookup cannot replace the other.
  EXPECT_TRUE(js::is_js_global_class("Map"));
  EXPECT_TRUE(js::is_js_value_class("Map"));
  EXPECT_TRUE(js::is_js_value_class("Array"));
  EXPECT_FALSE(js::is_js_global_class("Array"));
  EXPECT_TRUE(js::is_js_global_class("WeakRef"));
  EXPECT_FALSE(js::is_js_value_class("WeakRef"));
}

// Every exception class the run-time defines can be named in `raise` and
// `except`: the emitter's list and the package text agree.
TEST(BuiltinTables, EveryRunTimeExceptionClassIsKnown) {
  const std::string_view text = runtime_package_text("src/runtime.js");
  ASSERT_FALSE(text.empty());
  std::size_t found = 0;
  // Exception classes are declared through the process-wide class set; other
  // classes plainly.
  for (const std::string_view marker : {std::string_view("\nexport class "), std::string_view("= __pyShared(class ")}) {
    // Each marker scans the whole text again from the start, with rest as the part not yet
    // searched.
    for (std::string_view rest = text;;) {
      const std::size_t at = rest.find(marker);
      if (at == std::string_view::npos) break;
      std::string_view name = rest.substr(at + marker.size());
      // The class name runs up to the first space, so "KeyError extends X" would give "KeyError".
      name = name.substr(0, name.find(' '));
      // The advance must come before the suffix test below, because its continue would otherwise
      // find the same declaration again and never end.
      rest.remove_prefix(at + marker.size());
      if (!name.ends_with("Error") && !name.ends_with("Exception") && !name.ends_with("Iteration")) continue;
      ++found;
      EXPECT_TRUE(js::is_runtime_exception_name(name)) << name;
    }
  }
  // The lower bound keeps the test from passing on nothing: if the declarations changed form and
  // the markers stopped matching, the loop would check no names at all.
  EXPECT_GE(found, 19U);
  EXPECT_TRUE(js::is_runtime_exception_name("TypeError"));
  // OSError's other names are bindings of the same class, not declarations.
  EXPECT_TRUE(js::is_runtime_exception_name("IOError"));
  EXPECT_TRUE(js::is_runtime_exception_name("EnvironmentError"));
  EXPECT_FALSE(js::is_runtime_exception_name("ImportError"));
}

// Every builtin name is classified, and every table entry is filled.
TEST(BuiltinTables, AllSeventyOneNamesAreKnown) {
  const char* names[] = {"abs", "aiter", "all", "anext", "any", "ascii", "bin", "bool", "breakpoint", "bytearray",
                         "bytes", "callable", "chr", "classmethod", "compile", "complex", "delattr", "dict", "dir",
                         "divmod", "enumerate", "eval", "exec", "filter", "float", "format", "frozenset", "getattr",
                         "globals", "hasattr", "hash", "help", "hex", "id", "input", "int", "isinstance", "issubclass",
                         "iter", "len", "list", "locals", "map", "max", "memoryview", "min", "next", "object", "oct",
                         "open", "ord", "pow", "print", "property", "range", "repr", "reversed", "round", "set",
                         "setattr", "slice", "sorted", "staticmethod", "str", "sum", "super", "tuple", "type", "vars",
                         "zip", "__import__"};
  int helpers = 0;
  int values = 0;
  // A name need not have an entry in either table, but is_builtin_name must accept it all the
  // same. The two totals therefore catch an entry that was added or dropped without its name
  // changing class.
  for (const char* n : names) {
    EXPECT_TRUE(js::is_builtin_name(n)) << n;
    if (const auto h = js::builtin_function_helper(n)) {
      ++helpers;
      EXPECT_FALSE(h->text.empty()) << n;
    }
    if (const auto v = js::builtin_value_helper(n)) {
      ++values;
      EXPECT_FALSE(v->text.empty()) << n;
    }
  }
  EXPECT_EQ(helpers, 53);  // 54 with import_module, which is no builtin name
  EXPECT_EQ(values, 54);
  EXPECT_FALSE(js::is_builtin_name(""));
}

// Whole-name spellings take precedence over the general rule. Joining words alone would turn
// dangerously_set_inner_html into a name ending in "Html", and aria_role would never become
// "role".
TEST(ReactTables, CamelCase) {
  // In general an underscore goes and the next letter is raised, with a double underscore acting
  // as one. Leading and trailing underscores stay. A data_ name becomes hyphenated and keeps its
  // letter case, while an aria_ name is hyphenated when a lower-case letter follows: aria_live
  // gives "aria-live", but aria_Label gives "ariaLabel".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"class_name", "className"},
      {"use_state", "useState"},
      {"on_double_click", "onDoubleClick"},
      {"aria_Label", "ariaLabel"},
      {"aria_", "aria_"},
      {"data_", "data_"},
      {"data_X_1", "data-X-1"},
      {"data_test_id", "data-test-id"},
      {"aria_described_by", "aria-described-by"},
      {"aria_live", "aria-live"},
      {"aria_role", "role"},
      {"as_type", "as"},
      {"\xC3\xA9_", "\xC3\xA9_"},
      {"margin_width", "marginWidth"},
      {"marginal_width", "marginWidth"},
      {"image_size_set", "imageSrcSet"},
      {"dangerously_set_inner_html", "dangerouslySetInnerHTML"},
      {"find_dom_node", "findDOMNode"},
      {"create_listing_matcher", "createListenerMiddleware"},
      {"a__b", "aB"},
      {"_private", "_private"},
      {"x_", "x_"},
      {"font_size", "fontSize"},
      {"item_2", "item2"},
      {"plain", "plain"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(js::react_camel_case(in), out) << in;
}

TEST(ReactTables, ExportsAndModules) {
  using S = ReactHelperSource;
  // The lookup accepts both spellings, the JavaScript one as in useState and the underscored one
  // as in create_root.
  EXPECT_EQ(js::react_export_source("useState"), S::React);
  EXPECT_EQ(js::react_export_source("create_root"), S::ReactDomClient);
  EXPECT_EQ(js::react_export_source("nvx"), S::Runtime);
  const auto found = js::resolve_react_export(S::ReactDomClient, "createRoot");
  EXPECT_EQ(found.kind, js::ReactExport::Kind::Found);
  EXPECT_EQ(found.js_name, "createRoot");
  // The name is known but belongs to another module. The result then carries both the JavaScript
  // name and the module that has it, enough for a caller to name the right import.
  const auto other = js::resolve_react_export(S::React, "create_root");
  EXPECT_EQ(other.kind, js::ReactExport::Kind::OtherSource);
  EXPECT_EQ(other.js_name, "createRoot");
  EXPECT_EQ(other.source, S::ReactDomClient);
  EXPECT_EQ(js::resolve_react_export(S::ReactDom, "render").kind, js::ReactExport::Kind::Removed);
  // React has no such export; a name shaped like a hook is still converted to camel case.
  EXPECT_EQ(js::resolve_react_export(S::React, "use_anything").js_name, "useAnything");
  EXPECT_EQ(js::react_module_source("react_dom.client"), S::ReactDomClient);
  EXPECT_EQ(js::react_module_source("react-dom"), S::ReactDom);
  // norva.react has no React source here even though is_known_package accepts it, so the two
  // lookups must not be used in place of each other.
  EXPECT_EQ(js::react_module_source("norva.react"), std::nullopt);
  EXPECT_TRUE(js::react_dom_legacy_name("unmountComponentAtNode").has_value());
  EXPECT_FALSE(js::react_dom_legacy_name("create_root").has_value());
}

TEST(ReactTables, KnownPackagesAndHooks) {
  // Some entries are prefixes that include their separator: "next/" and "next.router" match while
  // plain "next" does not, and "at_tanstack" needs a package after the scope. "react" does not let
  // in "react-redux".
  for (std::string_view m : {"react", "react_dom", "react-dom", "next/", "next.router", "at_tanstack.react_query",
                             "at_testing_library.react", "norva.react", "motion.react"}) {
    EXPECT_TRUE(js::is_known_package(m)) << m;
  }
  for (std::string_view m : {"next", "react-redux", "at_tanstack", "lodash", ""}) EXPECT_FALSE(js::is_known_package(m)) << m;
  EXPECT_TRUE(js::is_hook_name("use_x"));
  EXPECT_TRUE(js::is_hook_name("useA"));
  // Something must follow the prefix, and it must be an underscore with more text or an upper-case
  // letter. "user" fails on its lower-case r, and the last name continues with the two bytes of a
  // lower-case accented e.
  for (std::string_view n : {"use", "use_", "user", "use\xC3\xA9"}) EXPECT_FALSE(js::is_hook_name(n)) << n;
  EXPECT_TRUE(js::is_effect_hook_name("use_layout_effect"));
  EXPECT_FALSE(js::is_effect_hook_name("use_state"));
  EXPECT_TRUE(js::nextjs_export_name("get_server_side_props"));
  EXPECT_TRUE(js::is_html_tag_name("div"));
  EXPECT_TRUE(js::is_html_tag_name("foreignObject"));
  EXPECT_FALSE(js::is_html_tag_name("Div"));
}

TEST(ModuleSpecifier, Resolution) {
  Emitter e;
  // Known modules are mapped first, so datetime and norva.datetime meet at one path. Other names
  // turn dots into slashes and underscores into hyphens, even when that leaves an empty segment,
  // as in "a//b". The at_ prefix becomes "@" only when a dot follows the scope: at_a.b.c_d gives
  // "@a/b/c-d", but at_scope gives "at-scope".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"asyncio", "norva-runtime/asyncio"},
      {"datetime", "norva-runtime/stdlib/datetime"},
      {"norva.datetime", "norva-runtime/stdlib/datetime"},
      {"norva.fetch", "norva-runtime/web/fetch"},
      {"norva.web.fetch", "norva-runtime/web/fetch"},
      {"norva.web", "norva-runtime/web"},
      {"norva.utils.tenacity", "norva-runtime/utils/tenacity"},
      {"norva.", "norva-runtime/"},
      {"react_dom.client", "react-dom/client"},
      {"react_dom.test_utils", "react-dom/test-utils"},
      {"at_scope", "at-scope"},
      {"at_a.b.c_d", "@a/b/c-d"},
      {"at_tanstack.react_query", "@tanstack/react-query"},
      {"my_lib.sub_mod", "my-lib/sub-mod"},
      {"a..b", "a//b"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(js::resolve_module_specifier(e, in), out) << in;
  // Overrides are set after the table has run because both parts share this emitter. They win over
  // the built-in mapping, as math shows, but match the whole name only, so react_dom.client keeps
  // its usual target.
  e.specifier_overrides["react_dom"] = "preact/compat";
  e.specifier_overrides["math"] = "./my-math.js";
  EXPECT_EQ(js::resolve_module_specifier(e, "react_dom"), "preact/compat");
  EXPECT_EQ(js::resolve_module_specifier(e, "math"), "./my-math.js");
  EXPECT_EQ(js::resolve_module_specifier(e, "react_dom.client"), "react-dom/client");
}

TEST(CallLowering, UppercaseInitialFollowsTheUnicodeProperty) {
  // Names with an upper-case initial are called as constructors. U+01C5 is
  // title case; U+2160 and U+24B6 are upper case by Other_Uppercase only;
  // U+1C89 is new in Unicode 16; the last two are malformed UTF-8.
  const std::pair<std::string_view, bool> cases[] = {
      {"Point", true},          {"point", false},        {"_Point", false},     {"", false},
      {"\u00c9lan", true},       {"\u00e9lan", false},     {"\u03a9mega", true},   {"\u01c5x", false},
      {"\u2160", true},          {"\u24b6", true},         {"\U0001d400x", true},  {"\u1c89", true},
      {"\xc3", false},           {"\xaa", false},
  };
  // The first character has to be decoded, not its first byte: U+00C9 and U+00E9 both begin with
  // byte C3 in UTF-8 yet differ in case. Only that character counts, so "_Point" is not upper
  // case.
  for (const auto& [name, upper] : cases) EXPECT_EQ(js::has_uppercase_initial(name), upper) << name;
}

TEST(TreePredicates, DictKeysAndCallableClasses) {
  // An unpacked mapping does not spoil the answer, although its keys cannot be seen here.
  EXPECT_TRUE(js::dict_keys_are_strings({kv(str("a"), integer(1)), unpack(name("m"))}));
  // str(k) or "10" may be an array index, which a plain object would list first.
  EXPECT_FALSE(js::dict_keys_are_strings({kv(call(name("str"), {name("k")}), integer(1))}));
  // One index-like key is enough to refuse the whole dict, since JavaScript lists integer keys in
  // ascending order before the others and "10" would move ahead of "a".
  EXPECT_FALSE(js::dict_keys_are_strings({kv(str("a"), integer(1)), kv(str("10"), integer(1))}));
  // An array index is a canonical decimal from 0 to 4294967294, so a leading zero disqualifies
  // "01". The eleven-digit value guards against overflow: reduced to 32 bits it would be
  // 1215752191 and look valid.
  for (const auto& [key, index] : std::vector<std::pair<std::string, bool>>{
           {"0", true}, {"10", true}, {"4294967294", true}, {"4294967295", false}, {"01", false},
           {"-1", false}, {"", false}, {"1a", false}, {"99999999999", false}}) {
    EXPECT_EQ(js::is_array_index_string(key), index) << key;
  }
  EXPECT_FALSE(js::dict_keys_are_strings({kv(integer(1), integer(1))}));
  EXPECT_FALSE(js::dict_keys_are_strings({kv(name("k"), integer(1))}));
  // With no entries there is no key to object to, so the answer is true.
  EXPECT_TRUE(js::dict_keys_are_strings({}));

  Stmt::ClassDef cls;
  cls.name = "C";
  cls.body.push_back(def("__call__", {param("self")}, block(pass())));
  Stmt callable_class = stmt(std::move(cls));
  // The class sits inside an if block within the function, so the search has to descend through
  // nested statements and not just look at the function's direct body.
  const Stmt fn = def("outer", {}, block(if_(name("c"), block(std::move(callable_class)))));
  EXPECT_TRUE(js::contains_callable_class(fn));
  // A function that is merely named __call__ does not count; it has to be defined in a class body.
  EXPECT_FALSE(js::contains_callable_class(def("__call__", {}, block(pass()))));

  // The def is in the loop's second block while the first holds only pass, so a walk that visited
  // just the loop body would miss it.
  Stmt::For loop{name("x"), name("xs"), block(pass()), block(def("g", {}, block(pass()))), false};
  EXPECT_TRUE(js::contains_nested_def(stmt(std::move(loop))));
  // A lambda is an expression and is not counted as a nested def, even when it is assigned to a
  // name.
  EXPECT_FALSE(js::contains_nested_def(assign(name("f"), lambda({}, integer(1)))));
}

TEST(TreePredicates, Iterables) {
  // Every call uses a new emitter because output accumulates in it, and a shared one would return
  // the earlier text too.
  auto iterable = [](const Expr& x) {
    Emitter e;
    js::emit_iterable(e, x);
    return e.output;
  };
  // A list literal is written as a bare array without pyForIter, since nothing else in the program
  // can hold it and change it during the walk.
  EXPECT_EQ(iterable(list({integer(1)})), "[1]");
  EXPECT_EQ(iterable(call(name("range"), {integer(3)})), "pyForIter(pyRange(3))");
  // Dicts and sets are walked by pyForIter, which sees a change of size.
  EXPECT_EQ(iterable(dict({})), "pyForIter(new PyDict([]))");
  EXPECT_EQ(iterable(name("xs")), "pyForIter(xs)");
  EXPECT_EQ(iterable(call(name("zip"), {name("a")})), "pyForIter(pyZip(a))");
  // A `for` statement keeps an iterator the program holds open when left
  // early; one made for the loop alone (a call) is closed as Python does.
  auto loop_iterable = [](const Expr& x) {
    // The flag shows up as a second argument of 1, and only for a name or an attribute, which may
    // still be used after the loop. Calls and list literals are written as without it.
    Emitter e;
    js::emit_iterable(e, x, /*keep_held_open=*/true);
    return e.output;
  };
  EXPECT_EQ(loop_iterable(name("g")), "pyForIter(g, 1)");
  EXPECT_EQ(loop_iterable(attr(name("self"), "it")), "pyForIter(pyBoundMethod(self, \"it\"), 1)");
  EXPECT_EQ(loop_iterable(call(name("gen"), {})), "pyForIter(gen())");
  EXPECT_EQ(loop_iterable(list({integer(1)})), "[1]");
}

TEST(TreePredicates, CallArgsWithKeywordObject) {
  Emitter e;
  // All keywords go into one trailing object in source order, so a later entry can replace one
  // spread from m. The "__proto__" key is computed because the plain form in a JavaScript literal
  // would set the prototype instead of creating a property.
  js::emit_call_args_with_kw_object(e, {name("a")}, {kw("x", integer(1)), kwargs(name("m")), kw("__proto__", integer(2))});
  EXPECT_EQ(e.output, "a, {x: 1, ...m, [\"__proto__\"]: 2}");
  // Without positional arguments the object must come first with no comma before it. A second
  // emitter keeps the earlier output out of the comparison.
  Emitter only_kw;
  js::emit_call_args_with_kw_object(only_kw, {}, {kw("x", integer(1))});
  EXPECT_EQ(only_kw.output, "{x: 1}");
}

}  // namespace
}  // namespace norva
