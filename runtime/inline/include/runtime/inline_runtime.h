#pragma once
// Inline mode: the run-time helpers a module uses, written into the module's
// own text instead of an import line (`run`, `test`, `bundle`).
//
// The text is a banner, the helper snippets whose trigger names are used
// (runtime/inline/snippets/, embedded at build time), then declarations
// cut out of the four helper modules of the package for every used name the
// snippets leave undeclared, together with everything those declarations
// mention, and an end line.

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

// Every helper name the code generator may write into generated code (the
// contract with the package), by the module that declares it.
struct RuntimeSymbol {
  std::string_view name;
  std::string_view module;  // "runtime.js", "operators.js", "types.js" or "classes.js"
};
// Sized by its own initialiser, so two changes that each add a name merge
// without a count to reconcile.
extern const std::span<const RuntimeSymbol> EMITTABLE_RUNTIME_SYMBOLS;

// Names that only inline mode adds to the used set (never imported).
inline constexpr std::array<std::string_view, 8> INLINE_ONLY_RUNTIME_SYMBOLS = {
    "__fixedHalfEven", "__pyBytesKind", "__pyDictWrite", "__pyOwnKeys",
    "__pyPropKey",     "__pyTypeName",  "__seqLt",       "pyStrMod"};

// Whether `name` is one of the contract names.
bool is_emittable_runtime_symbol(std::string_view name);

inline constexpr std::string_view INLINE_RUNTIME_BANNER = "// --- Norvaforge Runtime (inlined) ---";
inline constexpr std::string_view INLINE_RUNTIME_END = "// --- End Runtime ---";
inline constexpr std::string_view EXTRACTED_RUNTIME_BANNER = "// --- Extracted from package runtime (#170 fallback) ---";

// The inline snippets, by number (index 0 is snippet 1), as embedded from
// runtime/inline/snippets/: a snippet that is the package's own text unchanged
// (a .cut file; today every one) is stored as the names of its declarations
// (one a line, "#" lines are comments), so the two cannot drift apart.
inline constexpr std::size_t INLINE_SNIPPET_COUNT = 33;
struct InlineSnippetSource {
  std::string_view text;  // the snippet's text, or the declaration names
  bool cut_from_package;
};
extern const InlineSnippetSource INLINE_SNIPPET_SOURCES[INLINE_SNIPPET_COUNT];

// The snippet texts, by number (index 0 is snippet 1); the cut ones are made
// from the package texts on first use: their declarations, in the order
// named, separated by one empty line.
const std::array<std::string, INLINE_SNIPPET_COUNT>& inline_snippets();

using HelperSet = std::set<std::string, std::less<>>;

// The whole inlined run-time for the used helper names, from the banner
// line to the end line and its newline. `used` is not changed. With
// `program`, the texts of the module the run-time goes into (all of them),
// the builtin types' method tables keep only the methods a name written in
// them or in the run-time reached could look up, unless the module looks
// names up at run time.
std::string inline_runtime(const HelperSet& used, const std::vector<std::string_view>* program = nullptr);

// Every name the inline run-time for `used` declares: the helpers and all
// they reach. A program's own name among them would be declared twice.
HelperSet inline_runtime_declarations(const HelperSet& used);

// Appends to `text` the package declarations of every name of `names` that
// `text` does not declare yet, with everything they mention, under the
// extraction banner. Appends nothing (no banner either) when no name needs
// extracting.
void extract_runtime_fallback(const HelperSet& names, std::string& text);

// A program's standard-library modules written into its own text, so that
// it runs without loading the package: each module becomes one constant,
// `const __pyStdlib_NAME = (() => { ... })();`, its module body wrapped so
// that its own names stay its own, its imports of the helper modules bound
// to the inlined helpers and its imports of other standard-library modules
// to their constants (written first), and its value an object like the
// module's namespace (its exports by name, sorted, frozen, no prototype).
struct InlinedStdlib {
  std::string text;   // the constants, dependencies first
  HelperSet helpers;  // the helpers the modules import, by declared name
};

// The constant `name` ("math") is bound to.
std::string stdlib_namespace_binding(std::string_view name);

// The texts for the modules `names`; nothing when one of them, or a module
// one imports, cannot be written this way (a module the package does not
// have, an import from outside the helper modules and the standard library,
// an export that can change after the module ran, a load at run time).
// A module named in `wanted` is imported by the program only by those
// names: it is cut to the declarations they reach (and the statements it
// runs), unless another module imports it.
std::optional<InlinedStdlib> inline_stdlib_modules(
    const std::vector<std::string>& names, const std::map<std::string, std::set<std::string, std::less<>>>& wanted = {});

// One top-level declaration of a helper module as the inline run-time cuts
// it. `comment` holds the column-0 "//" lines (and the blank lines among
// them) between the code above and its first line: they describe this
// declaration, so they go where the declaration goes. `code` runs from the
// first line to the next declaration's comment or first line, without its
// trailing blanks and "export ", ending in one newline. Both view `text`
// where they are one piece of it, else copies kept in `owned` (a line the
// cut leaves out, such as "export { ... }", or a carriage return).
struct CutDeclaration {
  std::string_view name;
  std::string_view comment;
  std::string_view code;
};
std::vector<CutDeclaration> cut_declarations(std::string_view text, std::deque<std::string>& owned);

// Whether `text` holds `function NAME(`, `function NAME (`, `function* NAME(`,
// `class NAME `, `class NAME{`, `class NAME {`, `const NAME `, `const NAME=`
// or `const NAME =` anywhere (a plain substring search; `let` is not seen).
bool text_declares(std::string_view text, std::string_view name);

// The longest prefix of `text` made of ASCII letters, digits, '_' and '$'.
std::string_view scan_js_identifier(std::string_view text);

}  // namespace norva
