/*
 * Describes the whole command line as constant tables: arguments are grouped per subcommand, the
 * subcommands hang under one root, and a single accessor hands that root out. The conversion step
 * looks values up by `id` and picks the command by `name`, so renaming either here, or adding an
 * entry, needs the matching change there. Arguments stand before the commands that list them,
 * because a constexpr initialiser needs its parts defined already.
 */
#include "cli/definition.h"

#include "base/version.h"

// Help and about texts are user-visible and quoted exactly: the backticks,
// em dashes and runs of blanks belong to them.

namespace norva::cli {
namespace {

using args::ArgDef;
using args::ArgKind;
using args::Choice;
using args::CommandDef;
using args::ValueType;

// The long name is spelled without its dashes, and the id can differ from it, as with `no_dts` and
// `no-dts`. Designated initialisers must follow the members' declaration order, and members left
// out keep their defaults.
constexpr ArgDef flag(std::string_view id, std::string_view long_name, std::string_view help) {
  return {.id = id, .kind = ArgKind::Flag, .long_name = long_name, .help = help};
}

// A `short_name` of 0 is passed where there is no one-letter form, as for `--target`.
constexpr ArgDef option(std::string_view id, std::string_view long_name, char short_name,
                        std::string_view value_name, std::string_view help) {
  return {.id = id, .kind = ArgKind::Option, .long_name = long_name, .short_name = short_name,
          .value_name = value_name, .help = help};
}

// `required` has to agree with the conversion: a positional it reads with `required()` must be
// true here, as for `file`, and one it reads with `optional()` may be false, as for `path`.
constexpr ArgDef positional(std::string_view id, std::string_view value_name, bool required,
                            std::string_view help) {
  return {.id = id, .kind = ArgKind::Positional, .value_name = value_name, .required = required,
          .help = help};
}

// The conversion compares against these three words and has no branch for others: a fourth word
// listed here alone would be a valid choice and then fail as a missing argument.
constexpr Choice kExpandValues[] = {
    {"auto", "Default: expand `.nvc` files; pass `.nv` files through untouched"},
    {"always", "Expand every input regardless of extension"},
    {"never", "Never expand, even for `.nvc`. Useful for debugging"},
};

// `--target` is a plain text option without a choices list, so the names in its help are not
// enforced by this table, whereas `--expand` is tied to kExpandValues. `--expand` has no
// default_value either: for an absent value the conversion yields nullopt, not Auto, and applying
// the `auto` named in its help is left to later code.
constexpr ArgDef kCompileArgs[] = {
    positional("file", "FILE", true, "Input file path (.nv or .nvc)"),
    option("output", "output", 'o', "OUTPUT", "Output file path (default: same name with .js extension)"),
    flag("stdout", "stdout", "Print compiled JS to stdout instead of writing to file"),
    flag("sourcemap", "sourcemap", "Emit source map"),
    flag("no_sources_content", "no-sources-content",
         "Omit `sourcesContent` from the emitted `.js.map` (A17). The map still resolves generated "
         "positions to `.nv` line:col, but the original source text (comments, server-side logic, "
         "secrets) is NOT inlined \xE2\x80\x94 recommended for production/edge builds where the "
         "`.map` may ship. Only meaningful with `--sourcemap`"),
    flag("timings", "timings", "Print per-phase timing breakdown"),
    flag("dts", "dts",
         "Emit TypeScript declaration file (.d.ts). Declarations are now emitted BY DEFAULT for "
         "file builds, so this flag is a redundant explicit-on (kept so existing scripts don't "
         "break); use --no-dts to suppress"),
    flag("no_dts", "no-dts",
         "Suppress the default TypeScript declaration (.d.ts) emission. Declarations are emitted "
         "by default whenever a `.js` module file is written (never for --stdout)"),
    option("target", "target", 0, "TARGET",
           "Compilation target. When omitted, the compiler routes automatically: numeric-kernel "
           "functions go to WASM with transparent glue, everything else stays JavaScript "
           "(`js+wasm` semantics \xE2\x80\x94 zero config). Pass an explicit target to pin "
           "placement instead. One of: "
           "js        \xE2\x80\x94 JavaScript only "
           "worker    \xE2\x80\x94 JS with runtime imports from norva-runtime/core (DOM-free, "
           "Cloudflare Worker / edge-safe; B-030 follow-up D) "
           "wasm      \xE2\x80\x94 WASM only "
           "js+wasm   \xE2\x80\x94 JS + WASM with browser glue "
           "wasm-edge \xE2\x80\x94 Cloudflare Workers (base64-embedded WASM) "
           "wasi      \xE2\x80\x94 WASI (Node.js node:wasi) "
           "deno      \xE2\x80\x94 Deno (Deno.readFile loader)"),
    flag("watch", "watch",
         "Watch the source file and recompile on change. Combines well with the incremental "
         "cache: subsequent compiles after no-op edits are near-instant"),
    {.id = "expand",
     .kind = ArgKind::Option,
     .long_name = "expand",
     .value_name = "EXPAND",
     .help = "Control `.nvc` compressed-source expansion. `auto` (default): expand `.nvc`, pass "
             "`.nv` through. `always`: expand every file regardless of extension. `never`: never "
             "expand, even `.nvc` files",
     .type = ValueType::Choice,
     .choices = kExpandValues},
    flag("emit_cert", "emit-cert",
         "Emit + self-check a subscript-routing certificate (credible compilation): writes "
         "`<output>.cert.json` and validates the recorded routing decisions against the rules and "
         "the emitted JS. Non-zero exit on any violation. (JS target only.)"),
    flag("react_refresh", "react-refresh",
         "Emit React Refresh `$RefreshSig$` / `$RefreshReg$` boilerplate for `@component` "
         "functions. Intended for dev-mode builds run behind a build plugin (Vite, Next.js) that "
         "installs the matching runtime globals. Off by default"),
    flag("force", "force",
         "Overwrite a pre-existing output file even if it does not look Norvaforge-generated "
         "(lacks the generated marker). By default the compiler refuses to clobber a hand-written "
         "sibling (e.g. a hand-written `Counter.js` next to `Counter.nv`). Symlinked outputs are "
         "refused regardless of this flag"),
};

// `force` and `output` reuse ids of the compile table. That is no clash, because the conversion
// reads them from the matches of the chosen subcommand.
constexpr ArgDef kExpandArgs[] = {
    positional("file", "FILE", true, "Input file path (.nvc or .nv)"),
    option("output", "output", 'o', "OUTPUT", "Output file path (default: stdout)"),
    flag("verify", "verify",
         "Verify the round-trip Iron Rule: canonicalize(expand(file)) must equal "
         "canonicalize(the sibling .nv). Exits non-zero on mismatch"),
    flag("force", "force",
         "Replace an existing -o file. Without it an existing file is kept and the command fails, "
         "unless it already holds exactly the expansion. Symlinked outputs are refused regardless"),
};

// The id has an underscore and the option a hyphen: users type `--syntax-only`, the conversion
// asks for `syntax_only`.
constexpr ArgDef kCheckArgs[] = {
    positional("file", "FILE", true, "Input file path (.nv)"),
    flag("syntax_only", "syntax-only",
         "Stop after the parser; skip the type checker. Exposes the authoritative parser's "
         "verdict in isolation (used by scripts/grammar-fuzz.py to compare against "
         "grammar/norva.lark, which is a purely syntactic acceptor)"),
};

constexpr ArgDef kRunArgs[] = {
    positional("file", "FILE", true, "Input file path (.nv)"),
    flag("explain", "explain",
         "When the program crashes, print a Python-style explanation paragraph above the trace "
         "and map locations back to `.nv` source via source maps. Adds a small startup cost; "
         "useful for debugging"),
};

// With no name given the conversion passes on an empty optional, not an empty string.
constexpr ArgDef kInitArgs[] = {
    positional("name", "NAME", false, "Project name"),
};

// This `verbose` shares its id with the global flag but is read from the subcommand's matches into
// TestArgs; the global one is read from the root's matches into Cli.
constexpr ArgDef kTestArgs[] = {
    positional("path", "PATH", false, "Path to test file or directory (default: current directory)"),
    {.id = "verbose", .kind = ArgKind::Flag, .long_name = "verbose", .short_name = 'v',
     .help = "Show verbose output"},
};

// `indent` needs its default: the conversion treats a missing value as an error, so without the
// "4" a plain `norva fmt` would be refused. It is text because the conversion parses it into a
// number. kMaxIndent is the bound that counts, as the conversion sets none below the 64-bit
// maximum.
constexpr ArgDef kFmtArgs[] = {
    positional("path", "PATH", false, "Path to file or directory (default: current directory)"),
    flag("check", "check", "Check formatting without writing changes"),
    {.id = "indent",
     .kind = ArgKind::Option,
     .long_name = "indent",
     .value_name = "INDENT",
     .help = "Indentation size in spaces (default: 4)",
     .type = ValueType::Unsigned,
     .default_value = "4",
     .max_value = kMaxIndent},
};

constexpr ArgDef kLintArgs[] = {
    positional("path", "PATH", false, "Path to file or directory (default: current directory)"),
};

constexpr ArgDef kBundleArgs[] = {
    positional("entry", "ENTRY", true, "Entry file path (.nv)"),
    option("output", "output", 'o', "OUTPUT", "Output file path (default: <entry>.bundle.js)"),
    flag("minify", "minify", "Minify the output"),
    flag("sourcemap", "sourcemap",
         "Emit a `<bundle>.js.map` alongside the bundle: user code maps to its `.nv` sources; the "
         "runtime/glue sections are ignore-listed (`ignoreList` + `x_google_ignoreList`) so "
         "DevTools step-into stays in `.nv` code. Not combinable with --minify"),
    flag("no_sources_content", "no-sources-content",
         "Omit `sourcesContent` from the emitted bundle `.js.map` (A17 parity with `compile`): the "
         "map still resolves generated positions to their `.nv` sources, but the original source "
         "text is not inlined \xE2\x80\x94 recommended for production/edge bundles where the `.map` "
         "may ship. Only meaningful with `--sourcemap`"),
};

// The conversion compares these two names and turns them into a CacheAction; another name added
// here alone would end as an unknown subcommand.
constexpr CommandDef kCacheCommands[] = {
    {.name = "status", .about = "Print cache location and statistics"},
    {.name = "clear", .about = "Delete the entire cache (next compile will rebuild from scratch)"},
};

// `cache` is the one entry with subcommands in place of arguments. They are marked required
// because the conversion has no action to fall back on and answers a bare `norva cache` with an
// error.
constexpr CommandDef kSubcommands[] = {
    {.name = "compile", .about = "Compile a .nv or .nvc file to JavaScript", .args = kCompileArgs},
    {.name = "expand", .about = "Expand a .nvc file into canonical .nv without compiling",
     .args = kExpandArgs},
    {.name = "check", .about = "Type-check a .nv file without compiling", .args = kCheckArgs},
    {.name = "run", .about = "Compile and run a .nv file using Node.js", .args = kRunArgs},
    {.name = "init", .about = "Initialize a new Norvaforge project", .args = kInitArgs},
    {.name = "test", .about = "Run Norvaforge test files", .args = kTestArgs},
    {.name = "fmt", .about = "Format Norvaforge source files", .args = kFmtArgs},
    {.name = "lint", .about = "Lint Norvaforge files for common issues", .args = kLintArgs},
    {.name = "bundle", .about = "Bundle a Norvaforge project into a single JS file",
     .args = kBundleArgs},
    {.name = "cache", .about = "Manage the incremental-compilation cache (Step 9)",
     .subcommands = kCacheCommands, .subcommand_required = true},
};

// Both are marked `global`, and the conversion reads them from the root's matches whichever
// subcommand was chosen.
constexpr ArgDef kGlobalArgs[] = {
    {.id = "quiet", .kind = ArgKind::Flag, .long_name = "quiet",
     .help = "Suppress non-error output", .global = true},
    {.id = "verbose", .kind = ArgKind::Flag, .long_name = "verbose",
     .help = "Show verbose output (timings, debug info)", .global = true},
};

// The em dash is written as its three UTF-8 bytes. A hex escape runs on through following hex
// digits, so the blank after `\x94` matters: a letter such as `a` directly behind it would become
// part of the escape.
constexpr CommandDef kRoot = {
    .name = "norva",
    .about = "Norvaforge \xE2\x80\x94 Python you already know, compiled for the web. "
             "Write it once and ship it as JavaScript and WebAssembly.",
    .args = kGlobalArgs,
    .subcommands = kSubcommands,
    .subcommand_required = true,
    .version = kVersion,
};

}  // namespace

// kRoot has static storage, so the reference stays valid for the whole run.
const args::CommandDef& build_cli() { return kRoot; }

}  // namespace norva::cli
