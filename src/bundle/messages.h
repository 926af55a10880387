/*
 * Holds the wording of the bundler's errors and status lines, most of it as templates whose "{}"
 * places are filled strictly in order. Moving a placeholder therefore means changing the calls
 * that use the text, because nothing but position ties an argument to its place.
 */
#pragma once
// Texts of the bundler: {fmt} templates, kept byte for byte.

namespace norva::bundle::msg {

// The command's checks before any module is read.
inline constexpr const char* kEntryNotFound = "Entry file not found: {}";
inline constexpr const char* kMinifyWithSourcemap =
    "--minify with --sourcemap is not supported yet (the map would not match the minified layout) — drop one of "
    "the two flags";
inline constexpr const char* kEntryNameWhat = "entry file name";
// This noun and the next are no templates: discover_modules hands them to check_name_characters to
// say which kind of name is being checked.
inline constexpr const char* kModuleStemWhat = "module file name";
inline constexpr const char* kModulePathWhat = "module path";
inline constexpr const char* kBundlingFrom = "Bundling from entry: {}";
inline constexpr const char* kCannotResolveEntry = "cannot resolve entry path {}: {}";
inline constexpr const char* kOutputNotAFile = "bundle: output path {} does not name a file";

// Reading and lowering the modules.
inline constexpr const char* kNotRegular = "cannot read {}: not a regular file";
inline constexpr const char* kNotUtf8 = "cannot read {}: stream did not contain valid UTF-8";
// The second place takes all parse errors of the module, joined with ", ".
inline constexpr const char* kParseError = "Parse error in {}: {}";
// The count comes before the module, as in "2 compile error(s) in sub/mod.nv".
inline constexpr const char* kCompileErrors = "bundle: {} compile error(s) in {} — bundle not written";
inline constexpr const char* kLowerFailed = "bundle: {} in {}";

// The graph.
inline constexpr const char* kUnresolvedRelative =
    "bundle: cannot resolve relative import \"{}\" from {} — no .nv/.py module or package __init__ found";
// The importer whose import closes the cycle comes first, then the module it leads back to; others
// on a longer cycle are not named.
inline constexpr const char* kCycle = "bundle: circular relative imports cannot be inlined — cycle through {} and {}";
inline constexpr const char* kEntryNotLast = "bundle: internal error — entry must be last in post-order";

// Rewriting.
inline constexpr const char* kUnrecognizedImport = "bundle: unrecognized import statement in generated JS for {}: {}";
inline constexpr const char* kUnrecognizedExport = "bundle: unrecognized export statement in generated JS for {}: {}";
inline constexpr const char* kNotInlined =
    "bundle: relative import \"{}\" in {} resolved to {} which was not inlined (internal bundling error)";
inline constexpr const char* kNotTransformed =
    "bundle: internal error — {} imported by {} was not transformed before its importer";
// Filled with the specifier as written, the target's path, the missing name and the importer.
inline constexpr const char* kMissingExport =
    "bundle: module \"{}\" (inlined from {}) does not export `{}`, imported by {} — a per-module compile fails the "
    "same way at ESM link time. Define/export the name in the module, or import the module namespace instead.";
inline constexpr const char* kReexport =
    "bundle: `export … from` re-exports are not supported when inlining {} — compile per-module instead";

// Writing.
inline constexpr const char* kWritten = "Bundle written to {} ({} bytes)";
inline constexpr const char* kWrittenWithMap = "Bundle written to {} ({} bytes, + {})";
// Carries its own line feed, unlike the other texts.
inline constexpr const char* kMapComment = "//# sourceMappingURL={}\n";

}  // namespace norva::bundle::msg
