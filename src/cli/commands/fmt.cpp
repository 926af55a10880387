// `norva fmt [PATH] [--check] [--indent N]`: normalises the layout of the
// source files at PATH (see format/format.h) and rewrites those that
// change. A file that does not parse, or whose new text would no longer
// parse, is left as it is.

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/console.h"
#include "base/fs.h"
#include "base/lines.h"
#include "base/path.h"
#include "base/utf8.h"
#include "cli/commands/commands.h"
#include "cli/project/messages.h"
#include "driver/messages.h"
#include "format/format.h"
#include "modules/discovery.h"
#include "parser/parser.h"

namespace norva::cli {
namespace {

namespace msg = project_msg;

std::string shown(const std::string& file) { return escape_controls(path::display(file)); }

// A source as read, with what proves later that it is still the same file.
struct Source {
  std::string text;
  FileIdentity identity;
};

Result<Source> read_source(const std::string& file) {
  // The file is rewritten by renaming a new one over it, which would turn a
  // link into a plain file: links are refused before anything is read.
  auto kind = inspect_path(file);
  if (!kind.ok()) return kind.error();
  if (kind.value() == PathKind::Symlink) return make_error(msg::kThroughLink, shown(file));
  auto opened = File::open_read(file);
  if (!opened.ok()) return opened.error();
  auto info = opened.value().info();
  if (!info.ok()) return info.error();
  if (info.value().kind != PathKind::Regular) return make_error(msg::kNotRegular, shown(file));
  auto bytes = opened.value().read_all();
  if (!bytes.ok()) return bytes.error();
  if (!is_valid_utf8(bytes.value())) return make_error(driver::msg::kNotUtf8, shown(file));
  return Source{std::move(bytes).value(), info.value().identity};
}

}  // namespace

Status fmt_command(const FmtArgs& args, const Context& ctx) {
  const bool talk = ctx.verbosity != 0;
  const std::string root = args.path.value_or(".");
  // The walk passes over links; a link named on the command line is refused
  // the same way whether it leads to a file (read_source) or a folder.
  if (auto kind = inspect_path(root); kind.ok() && kind.value() == PathKind::Symlink) {
    if (auto target = stat_path(root); target.ok() && target.value().kind == PathKind::Directory) {
      return make_error(msg::kFolderLink, shown(root));
    }
  }
  auto files = files_for_path(root, collect_source_files);
  if (!files.ok()) return files.error();
  if (files.value().empty()) {
    if (talk) write_console(stdout, msg::kNoSourceFiles);
    return {};
  }

  std::uint32_t changed = 0;
  std::uint32_t unchanged = 0;
  std::uint32_t refused = 0;
  std::uint32_t unparsed = 0;
  for (const std::string& file : files.value()) {
    auto source = read_source(file);
    if (!source.ok()) return source.error();
    const std::string& text = source.value().text;
    const std::string formatted = format_source(text, args.indent);
    if (formatted == text) {
      ++unchanged;
      continue;
    }
    // The layout of a file that does not parse cannot be trusted (an
    // unclosed """ makes code of a string and a string of code): it is left
    // as it is. One that parsed must still parse.
    // The layout rules see lines ending in LF; a file of lone CRs would
    // come out with two kinds of line end.
    const char* left_as_is = nullptr;
    if (!parse(text).ok()) {
      left_as_is = msg::kDoesNotParse;
    } else if (find_lone_carriage_return(text) != std::string_view::npos) {
      left_as_is = msg::kLoneCarriageReturns;
    }
    if (left_as_is != nullptr) {
      ++unparsed;
      if (talk) print_warning(fmt::format(msg::kLeftAsIs, left_as_is, shown(file)));
      continue;
    }
    if (!parse(formatted).ok()) {
      ++refused;
      if (talk) print_warning(fmt::format(msg::kRefused, shown(file), msg::kRefusedReason));
      continue;
    }
    ++changed;
    if (args.check) {
      if (talk) print_warning(fmt::format(msg::kWouldReformat, shown(file)));
      continue;
    }
    if (Status s = replace_file_contents(file, formatted, source.value().identity, text); !s.ok()) return s;
    if (talk) print_success(fmt::format(msg::kReformatted, shown(file)));
  }

  if (refused > 0) return make_error(msg::kUntouched, refused);
  if (unparsed > 0) return make_error(msg::kLeftUntouched, unparsed);
  if (args.check && changed > 0) {
    if (talk) write_console(stdout, fmt::format(msg::kCheckSummary, changed, unchanged));
    return make_error(msg::kNeedFormatting, changed);
  }
  if (talk) write_console(stdout, fmt::format(msg::kSummary, changed, unchanged));
  return {};
}

}  // namespace norva::cli
