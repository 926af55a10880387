#pragma once
// React and DOM: element syntax, hooks, naming tables and plain JavaScript
// values for props and children.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva::js {

// ===========================================================================
// react_tables.cpp — React and DOM naming tables
//
// Import lowering's "React-ecosystem module" test is is_known_package; its
// React module kind is react_module_source; its Next.js page-export test is
// nextjs_export_name.

struct ReactExport {
  enum class Kind : std::uint8_t { Found, Removed, OtherSource };
  Kind kind = Kind::Found;
  std::string js_name;   // Found, OtherSource
  std::string message;   // Removed
  ReactHelperSource source = ReactHelperSource::React;  // OtherSource
};
std::string react_camel_case(std::string_view name);
bool is_html_tag_name(std::string_view name);
std::optional<std::string> react_library_name(std::string_view name);
std::optional<std::string> dom_prop_name(std::string_view name);
std::optional<std::string_view> react_dom_legacy_name(std::string_view name);
ReactHelperSource react_export_source(std::string_view name);
ReactExport resolve_react_export(ReactHelperSource source, std::string_view member);
std::optional<ReactHelperSource> react_module_source(std::string_view module);
std::string_view react_source_specifier(ReactHelperSource source);
bool is_known_package(std::string_view module);
bool is_hook_name(std::string_view name);
bool is_effect_hook_name(std::string_view name);
bool nextjs_export_name(std::string_view name);

// ===========================================================================

// element_lowering.cpp — element syntax. An element name is an HTML or SVG
// tag, a name with an upper-case initial, or a custom element name.
bool is_element_name(const Emitter& e, std::string_view name);
// One createElement call: `tag` as written (possibly dotted), positional
// arguments as children, keywords as props.
void emit_element(Emitter& e, std::string_view tag, const std::vector<Expr>& children,
                  const std::vector<Keyword>& props);
// `createElement(Fragment, null, ...children)`, for `return (a, b)`.
void emit_fragment(Emitter& e, const std::vector<Expr>& elements);
// The argument list of an explicit `create_element(tag, props, *children)`
// or `create_element(tag, *children, **props)` call (at least one argument
// when keywords are given).
void emit_create_element_args(Emitter& e, const std::vector<Expr>& args, const std::vector<Keyword>& keywords);
// A quoted key of the explicit form: the DOM prop table's name, else the
// name itself; then ": ".
void emit_prop_key(Emitter& e, std::string_view name);
// The value of a `style` prop: a dict display with camel-cased keys, else
// the run-time normaliser around the value.
void emit_style_value(Emitter& e, const Expr& value);
// The parameters of a lambda split into those that capture a name of the
// same name (`i=i`) and the others, each in parameter order.
struct CapturedSplit {
  std::vector<Param> captured;
  std::vector<Param> others;
};
CapturedSplit split_captured_params(const std::vector<Param>& params);
// Whether a body returns a call of an HTML or SVG tag that nothing of the
// program binds, looking into if/elif/else, while and for bodies only.
bool returns_jsx_element(const Emitter& e, const Block& body);

// hook_calls.cpp — the React hooks a component body calls, in order.
void collect_hook_calls(const Stmt& stmt, std::vector<std::string>& out);
void collect_hook_calls_in_expr(const Expr& expr, std::vector<std::string>& out);
// The hook names of a body joined by line feeds: the Fast Refresh key.
std::string hook_signature_key(const Block& body);

// js_values.cpp: an expression as a plain JavaScript value (boxed floats
// unboxed), for JavaScript constructors, element props and children.
void emit_js_value(Emitter& e, const Expr& expr);

}  // namespace norva::js
