// `norva expand FILE [-o OUTPUT] [--verify]`: the `.nvc` shorthand expander
// over one file, whatever its extension and whatever `[expand] mode` says.
// The expanded text goes to standard output as it is, or to `-o`. With
// `--verify` nothing is written: the expansion and the `.nv` sibling must
// print the same canonical text (the "Iron Rule").

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/console.h"
#include "base/fs.h"
#include "base/path.h"
#include "base/utf8.h"
#include "cli/commands/commands.h"
#include "cli/commands/unit_output.h"
#include "driver/unit.h"
#include "expand/canonical.h"
#include "output/names.h"
#include "output/write_plan.h"
#include "parser/parser.h"

namespace norva::cli {
namespace {

constexpr const char* kExpanded = "Expanded {} \u2192 {}";
constexpr const char* kNeedsSibling = "--verify needs a sibling {}";
constexpr const char* kExpandedUnparsable = "expanded .nvc does not parse: {}";
constexpr const char* kSiblingUnparsable = "sibling .nv does not parse: {}";
constexpr const char* kIronRule = "Iron Rule violation: canonicalize(expand({})) != canonicalize({})";
constexpr const char* kVerified = "verified: {} round-trips to {}";
constexpr const char* kOutputIgnored = "--verify: -o {} ignored (verify mode writes nothing)";
constexpr const char* kOutputIsSource = "refusing to write output: {} is the file being expanded";

// x.nvc -> x.nv; a name without an extension gets ".nv" added.
std::string sibling_path(const std::string& file) { return path::with_extension(file, "nv"); }

Result<std::string> read_utf8(const std::string& file) {
  Result<std::string> bytes = read_file(file);
  if (!bytes.ok()) return bytes.error();
  if (!is_valid_utf8(bytes.value())) return Error("not UTF-8");
  return bytes;
}

// The canonical text, or the error `message` with the parse errors in their
// debug form.
Result<std::string> canonical_or(std::string_view text, const char* message) {
  CanonicalResult r = canonicalize(text);
  if (auto* errors = std::get_if<std::vector<ParseError>>(&r)) {
    return Error(fmt::format(fmt::runtime(message), debug_string(*errors)));
  }
  return std::get<std::string>(std::move(r));
}

Status verify(const ExpandArgs& args, const std::string& expanded, const Context& ctx) {
  const std::string sibling = sibling_path(args.file);
  const Result<std::string> sibling_text = read_utf8(sibling);
  if (!sibling_text.ok()) return make_error(kNeedsSibling, path::display(sibling));

  const Result<std::string> left = canonical_or(expanded, kExpandedUnparsable);
  if (!left.ok()) return left.error();
  const Result<std::string> right = canonical_or(sibling_text.value(), kSiblingUnparsable);
  if (!right.ok()) return right.error();
  if (left.value() != right.value()) {
    return make_error(kIronRule, path::display(args.file), path::display(sibling));
  }
  if (ctx.verbosity != 0) print_success(fmt::format(kVerified, path::display(args.file), path::display(sibling)));
  if (args.output) print_warning(fmt::format(kOutputIgnored, path::display(*args.output)));
  return {};
}

}  // namespace

Status expand_command(const ExpandArgs& args, const Context& ctx) {
  driver::Unit unit({.file = args.file, .expand = ExpandMode::Always}, print_notice);
  if (!unit.run_to(driver::Phase::Expand)) return failure_error(unit);
  const std::string& expanded = unit.source();

  if (args.verify) return verify(args, expanded, ctx);

  if (!args.output) {
    return write_product(expanded);
  }
  // The shorthand source is never replaced by its own expansion (the check
  // resolves both paths and ignores letter case).
  if (!check_distinct_destinations({args.file, *args.output}).ok()) {
    return make_error(kOutputIsSource, path::display(*args.output));
  }
  // As for compile's -o, a missing folder of the output is created.
  Result<OutputDir> out_dir = ensure_output_dir(*args.output);
  if (!out_dir.ok()) return out_dir.error();
  if (Status s = write_user_output(*args.output, expanded, args.force, out_dir.value()); !s.ok()) return s;
  if (ctx.verbosity != 0) {
    print_success(fmt::format(kExpanded, path::display(args.file), path::display(*args.output)));
  }
  return {};
}

}  // namespace norva::cli
