/*
 * Copies parsed command-line matches into the typed command value. A Reader looks values up by
 * identifier and, when a needed one is missing or unusable, returns a default such as false or an
 * empty string and remembers the identifier. A command can thus be filled in one go and checked
 * once at the end, where a remembered error discards it. The subcommand is converted before the
 * global flags, so its error is the one reported if both fail.
 */
#include "cli/convert.h"

#include <variant>

#include "cli/args/texts.h"

namespace norva::cli {
namespace {

using args::Matches;

Error missing(std::string_view id) { return make_error(args::kMissingRequired, id); }

// Field readers: each records the first missing identifier in `error`.
class Reader {
 public:
  explicit Reader(const Matches& m) : m_(m) {}

  bool flag(std::string_view id) {
    auto v = m_.flag(id);
    if (!v) note(id);
    return v.value_or(false);
  }
  std::string required(std::string_view id) {
    auto v = m_.value(id);
    if (!v) note(id);
    return v.value_or(std::string());
  }
  // Absence is a valid answer here, so nothing is noted.
  std::optional<std::string> optional(std::string_view id) { return m_.value(id); }

  std::size_t indent(std::string_view id) {
    auto v = m_.value(id);
    if (!v) {
      note(id);
      return 0;
    }
    // The limit passed is the largest 64-bit value, 18446744073709551615, so no smaller bound is
    // applied here; the one for `fmt` is max_value in the command definition.
    auto parsed = args::parse_unsigned(*v, ~0ull);
    if (auto* n = std::get_if<unsigned long long>(&parsed)) return static_cast<std::size_t>(*n);
    note(id);
    return 0;
  }

  std::optional<ExpandMode> expand(std::string_view id) {
    auto v = m_.value(id);
    if (!v) return std::nullopt;
    if (*v == "auto") return ExpandMode::Auto;
    if (*v == "always") return ExpandMode::Always;
    if (*v == "never") return ExpandMode::Never;
    // An unknown word is noted like a missing value, so a new choice in the definition needs its
    // own case here.
    note(id);
    return std::nullopt;
  }

  std::optional<Error> error() const {
    if (missing_.empty()) return std::nullopt;
    return missing(missing_);
  }

 private:
  void note(std::string_view id) {
    // Later misses are dropped, so the error names the first one.
    if (missing_.empty()) missing_ = std::string(id);
  }
  const Matches& m_;
  std::string missing_;
};

Result<Command> to_command(const Matches& sub) {
  const std::string_view name = sub.def().name;
  Reader r(sub);
  Command command;
  if (name == "compile") {
    CompileArgs a;
    a.file = r.required("file");
    a.output = r.optional("output");
    a.stdout = r.flag("stdout");
    a.sourcemap = r.flag("sourcemap");
    a.no_sources_content = r.flag("no_sources_content");
    a.timings = r.flag("timings");
    a.dts = r.flag("dts");
    a.no_dts = r.flag("no_dts");
    a.target = r.optional("target");
    a.watch = r.flag("watch");
    a.expand = r.expand("expand");
    a.emit_cert = r.flag("emit_cert");
    a.react_refresh = r.flag("react_refresh");
    a.force = r.flag("force");
    command = std::move(a);
  } else if (name == "expand") {
    // Braced initialisers are evaluated left to right, so the fields are read in this order and
    // the first missing one is reported.
    command = ExpandArgs{r.required("file"), r.optional("output"), r.flag("verify"), r.flag("force")};
  } else if (name == "check") {
    command = CheckArgs{r.required("file"), r.flag("syntax_only")};
  } else if (name == "run") {
    command = RunArgs{r.required("file"), r.flag("explain")};
  } else if (name == "init") {
    command = InitArgs{r.optional("name")};
  } else if (name == "test") {
    command = TestArgs{r.optional("path"), r.flag("verbose")};
  } else if (name == "fmt") {
    command = FmtArgs{r.optional("path"), r.flag("check"), r.indent("indent")};
  } else if (name == "lint") {
    command = LintArgs{r.optional("path")};
  } else if (name == "bundle") {
    command = BundleArgs{r.required("entry"), r.optional("output"), r.flag("minify"),
                         r.flag("sourcemap"), r.flag("no_sources_content")};
  } else if (name == "cache") {
    const Matches* action = sub.subcommand();
    if (action == nullptr) return make_error(args::kMissingSubcommand, "norva cache", "status, clear");
    if (action->def().name == "status") {
      command = CacheArgs{CacheAction::Status};
    } else if (action->def().name == "clear") {
      command = CacheArgs{CacheAction::Clear};
    } else {
      return make_error(args::kUnknownSubcommand, action->def().name);
    }
  } else {
    return make_error(args::kUnknownSubcommand, name);
  }
  // Must come after the fields are read: until here a missing value has merely been replaced by a
  // default.
  if (auto e = r.error()) return *e;
  return command;
}

}  // namespace

Result<Cli> to_cli(const Matches& root) {
  const Matches* sub = root.subcommand();
  if (sub == nullptr) return Error("a subcommand is required but one was not provided");
  Result<Command> command = to_command(*sub);
  if (!command.ok()) return command.error();
  Reader r(root);
  Cli cli{std::move(command).value()};
  cli.quiet = r.flag("quiet");
  cli.verbose = r.flag("verbose");
  if (auto e = r.error()) return *e;
  return cli;
}

}  // namespace norva::cli
