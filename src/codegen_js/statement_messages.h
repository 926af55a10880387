#pragma once
// Compile-error and warning texts of the statement, definition, class and
// import lowering. The texts are part of the tool's behaviour: keep them
// byte for byte. Templates are {fmt} format strings.

#include <string_view>

namespace norva::js::stmt_msg {

// {} the feature name.
inline constexpr std::string_view kUnknownFutureFeature = "future feature {} is not defined";

inline constexpr std::string_view kFutureNotFirst = "from __future__ imports must occur at the beginning of the file";

inline constexpr std::string_view kSecondDefaultExport =
    "a module can have only one default export: `__default__` is assigned, or a `handler` function is defined, a "
    "second time at module level";

// {} the operator.
inline constexpr std::string_view kAugAssignOptionalTarget =
    "augmented assignment `{}` to an optional (`?.`) target is not supported — JavaScript cannot assign through "
    "optional chaining; test the object first";

// {} the operator.
inline constexpr std::string_view kAugAssignOtherTarget = "augmented assignment `{}` to this kind of target is not supported";

// {0} the name, {1} "global" or "nonlocal".
inline constexpr std::string_view kAnnotatedDeclaredName =
    "annotated name `{0}` can't be {1} (CPython rejects an annotated assignment to a `{1}`-declared name; drop the "
    "annotation or the `{1}` declaration)";

// {0} the exception class.
inline constexpr std::string_view kMissingExceptionClass =
    "`except {0}`: the run-time library has no `{0}` class, so testing this clause would fail with a ReferenceError "
    "that hides the exception being handled; catch `Exception` (or a class of your program) instead";

// {0} the exception class.
inline constexpr std::string_view kMissingRaisedExceptionClass =
    "`raise {0}`: the run-time library has no `{0}` class, so this statement would stop with a NameError instead "
    "of raising it; raise a class of your program (derived from `Exception`) instead";

// {0} the exception class.
inline constexpr std::string_view kMissingExceptionClassValue =
    "`{0}`: the run-time library has no `{0}` class, so reading it would stop with a NameError; use a class of "
    "your program (derived from `Exception`) instead";

// {0} the builtin type, {1} the number of sub-patterns.
inline constexpr std::string_view kBuiltinClassPatternArity =
    "`case {0}(...)`: a `{0}` pattern accepts one positional sub-pattern ({1} given)";

inline constexpr std::string_view kConstructorCollision =
    "`def constructor(self, ...)` collides with the JavaScript class `constructor` slot — the emitted method would "
    "silently replace the class constructor and make the class un-instantiable. Rename the method (Python's own "
    "constructor is `__init__`).";

// {} the local name, {} the earlier import, {} the new one.
inline constexpr std::string_view kImportNameCollision =
    "import name collision: `{}` is bound by two different imports ({} vs {}) at module scope. ES modules cannot bind "
    "one name twice. Alias one side.";

// {} the module as written (`typing`, `typing.io`).
inline constexpr std::string_view kTypingModuleImport =
    "`import {}` is not supported — the typing module exists only for the names imported from it, which the "
    "compiler reads in annotations; write `from typing import List, Optional, ...` with the names you use";

// {0} the local name, {1} typing's name.
inline constexpr std::string_view kTypingBase =
    "a class cannot derive from `{0}` (typing.{1}), which has no value at run time: annotate its values with "
    "what they are (a TypedDict's as `Dict[str, ...]`)";

inline constexpr std::string_view kNorvaReactImport =
    "`import norva.react` is not supported — `norva.react` is a hybrid surface whose symbols live in several "
    "different modules, so it has no single namespace. Use `from norva.react import create_element, use_state, "
    "...` (member access like `R.create_element` cannot be routed).";

// {0} the dotted name, {1} its head.
inline constexpr std::string_view kDottedHeadBound =
    "`import {0}`: `{1}` is already bound in this scope (a plain `import {1}`, a parameter, or a local). ES module "
    "namespace objects are immutable, so the submodule cannot be attached to the existing binding; alias the dotted "
    "import (`import {0} as <name>`) or the plain one.";

// {0} the dotted name, {1} its head.
inline constexpr std::string_view kDottedHeadCollision =
    "`import {0}`: the package head `{1}` collides with an earlier import's JS binding of the same name. Alias the "
    "dotted import (`import {0} as <name>`) or the earlier import.";

// {} the specifier, debug-quoted.
inline constexpr std::string_view kInvalidSideEffectSpecifier =
    "invalid side-effect import specifier {}: module specifiers may not contain quote, backslash, or newline "
    "characters";

// {0} the relative module text.
inline constexpr std::string_view kRelativeStarImport =
    "wildcard relative import `from {0} import *` was not expanded — this compilation context has no source-file "
    "access to resolve the sibling module's public names. Compile through the norva CLI, or list the imported names "
    "explicitly (`from {0} import a, b`).";

// {0} the module.
inline constexpr std::string_view kStarImportWarning =
    "warning: `from {0} import *` (star-import) binds names only for stdlib modules — names from `{0}` used "
    "unqualified WILL raise ReferenceError at runtime. Use `import {0}` + qualified access or name the imports "
    "explicitly.\n";

// {0} the module as imported, {1} its npm specifier.
inline constexpr std::string_view kUnprovidedPythonModule =
    "`{0}` is a Python standard-library module this language does not provide: this imports the npm package "
    "\"{1}\"";

// {} the module, {} the name.
inline constexpr std::string_view kImportlibMember =
    "`from {} import {}` is not supported (norvaforge-v3.x); only `from importlib import import_module` is "
    "implemented (→ native dynamic `import()`).";

// {0} the module, {1} the name.
inline constexpr std::string_view kStdlibNameMissing =
    "`from {0} import {1}`: this language's `{0}` module has no `{1}` (its standard-library modules hold a "
    "subset of Python's names)";

// {0} the binding as written, {1} the module, {2} the attribute.
inline constexpr std::string_view kStdlibAttributeMissing =
    "`{0}.{2}`: this language's `{1}` module has no `{2}` (its standard-library modules hold a subset of "
    "Python's names)";

// {0} the name, {1} the standard-library modules joined by ", ".
inline constexpr std::string_view kNotNorvaStdlib =
    "`from norva import {0}`: `{0}` is not a Norvaforge stdlib module. Supported forms: `import {0}` or `from norva "
    "import <stdlib>` (stdlib: {1}), `import norva.<web>` (dom, fetch, storage, router), or `from norva.<module> "
    "import ...`.";

// The standard-library modules as kNotNorvaStdlib has always listed them,
// which is not the package's order (`operator` comes after `fractions`): the
// text stays as users have seen it. A test keeps the names equal to the
// package's STDLIB_MODULES.
inline constexpr std::string_view kNotNorvaStdlibModules =
    "math, json, itertools, functools, collections, random, datetime, re, decimal, fractions, operator, copy, "
    "string, heapq, bisect, sys, cmath, unicodedata";

inline constexpr std::string_view kGeneratorInComprehension =
    "internal error: entered unreachable code: genexps lower through emit_generator_exp";

// {0} the field without a default, {1} an earlier field with one.
inline constexpr std::string_view kNamedTupleFieldOrder = "Non-default namedtuple field {0} cannot follow default field {1}";

// Builtin types a class cannot derive from: Python's own refusal, and the
// types whose subclasses the run-time does not make (their instances would
// silently be the builtin's, without the class's methods or attributes).
inline constexpr std::string_view kNotAnAcceptableBase = "type '{0}' is not an acceptable base type";
inline constexpr std::string_view kUnsupportedBuiltinBase =
    "a class cannot derive from '{0}' here: its instances would be plain {0} values without the class's methods "
    "and attributes. Builtin types a class may derive from: str, int, float, list, dict, set, tuple (or hold the "
    "{0} value in an attribute).";

}  // namespace norva::js::stmt_msg
