#pragma once
// Compile-error messages of the JavaScript emitter. The texts are part of
// the tool's behaviour: keep them byte for byte. Templates are {fmt} format
// strings.

#include <string_view>

namespace norva::js::msg {

inline constexpr std::string_view kEllipsisValue =
    "the Ellipsis value `...` is not supported; `...` may only stand alone as a statement (`def f(): ...`)";

// {0} the local name, {1} typing's name.
inline constexpr std::string_view kTypingNameAsValue =
    "`{0}` (typing.{1}) can be used in annotations only: it has no value at run time";

inline constexpr std::string_view kHostSlotTarget =
    "cannot unpack into the attribute '{}' here; assign it in a statement of its own";

inline constexpr std::string_view kImportModuleAsValue =
    "`import_module` lowers to the native dynamic `import(...)` form and cannot be used as a value — only "
    "called directly, e.g. `await import_module(\"./mod.js\")`.";

// {} the local name bound to importlib.
inline constexpr std::string_view kImportlibAsValue =
    "`{}` (importlib) has no runtime binding in the compiled output — only `import_module` is supported: use "
    "`from importlib import import_module` (or the bare `import_module(...)` builtin) and call "
    "`await import_module(\"./mod.js\")`. Other importlib APIs (reload, util, machinery, …) cannot be lowered "
    "(norvaforge-v3.x).";

// {0} module alias, {1} member, {2} JavaScript name, {3} exporting module,
// {4} module that was used.
inline constexpr std::string_view kReactOtherSource =
    "`{0}.{1}` — `{2}` is exported by \"{3}\", not \"{4}\": the member access would be `undefined` at runtime. "
    "Import it from the right module, or use `from norva.react import {1}` (auto-routes to the correct package).";

inline constexpr std::string_view kImportlibMemberForm =
    "`importlib.import_module(...)` (member form) is not supported. Use `from importlib import import_module` "
    "then call `import_module(\"./mod.js\")`, or the bare `import_module(...)` builtin — both lower to native "
    "dynamic `import()`.";

inline constexpr std::string_view kImportModuleKeywords =
    "`import_module(...)` does not support keyword arguments (e.g. `package=`): it lowers to the native dynamic "
    "`import()`, which has no relative-import anchor. Pass one fully-resolved specifier as the only argument.";

inline constexpr std::string_view kTypeArgumentCount = "type() takes 1 or 3 arguments";

inline constexpr std::string_view kVarsNoArguments =
    "vars() with no arguments is locals(), which is not supported yet (norvaforge-v3.x)";

// {0} the tag name (both places).
inline constexpr std::string_view kHtmlTagOutsideElement =
    "`{0}` is an intrinsic HTML/SVG element tag, only available inside @component/@nvx — decorate this function "
    "with @nvx, or `{0}` is undefined here";

// {0} the tag name (both places).
inline constexpr std::string_view kHtmlTagCollision =
    "`{0}` collides with the HTML intrinsic element tag inside @component/@nvx; your binding of `{0}` is shadowed "
    "— rename it (or use a Capitalized component name)";

inline constexpr std::string_view kCreateElementNoTag =
    "createElement needs a tag or component as its first positional argument — keyword props alone "
    "(`create_element(on_click=...)`) have nothing to attach to.";

inline constexpr std::string_view kCreateElementAmbiguous =
    "ambiguous createElement call: pass props EITHER as the 2nd positional dict (`create_element(tag, {\"on_click\": "
    "f}, *children)`) OR as keywords (`create_element(tag, *children, on_click=f)`), not both — a dict literal is "
    "not a valid React child, so mixing the forms would silently drop one props set.";

// {} the builtin, {} its reason (possibly empty).
inline constexpr std::string_view kUnsupportedBuiltin =
    "builtin '{}' is not supported yet (norvaforge-v3.x){}; previously this compiled to a bare JS identifier and "
    "crashed at runtime with ReferenceError";

// Captured-global rename: {0} dotted name, {1} function, {2} head.
inline constexpr std::string_view kDottedImportOfCapturedGlobal =
    "`import {0}` inside `{1}`: the package head `{2}` is a local of `{1}` that a nested scope declares "
    "`global {2}`. A dotted import's head cannot be renamed (aliasing it would bind the submodule), so the nested "
    "`global {2}` write would silently land on the local package object instead of the module binding. Alias the "
    "import (`import {0} as <name>`) or rename the local.";

// A class body runs after its class is made, in code of its own: a
// `return` written directly in it has no function to leave. (The grammar
// accepts it inside a function; Python refuses it when it compiles.)
inline constexpr std::string_view kReturnInClassBody = "'return' outside function";

// {} the construct that is not lowered yet.
inline constexpr std::string_view kNotBuiltYet = "{} is not built yet";

}  // namespace norva::js::msg
