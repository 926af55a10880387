/*
 * Turns the command line's target and output path into a resolved target and a full set of file
 * names, and refuses combinations or names that cannot be used. Every derived name hangs on the
 * one main output path, whether typed or built from the source. The functions keep no state, and
 * apart from ensure_output_dir, which may create folders, they leave the disk unchanged.
 */
#include "output/names.h"

#include <fmt/format.h>

#include "base/debug_text.h"
#include "base/fs.h"
#include "base/path.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "output/messages.h"
#include "output/write_plan_internal.h"

namespace norva {
namespace {

namespace msg = out::msg;

// 0x00 to 0x1f takes in tab and line feed, 0x7f to 0x9f takes in DEL and the C1 controls. U+2028
// and U+2029 end a line in JavaScript, so they would also end a `//` comment holding the name.
bool is_forbidden_in_name(char32_t cp) {
  return cp <= 0x1f || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029;
}

std::string joined_in(const std::string& dir, std::string_view name) {
  return dir.empty() ? std::string(name) : path::join(dir, name);
}

}  // namespace

// Works by exclusion: a name added to kTargets counts as needing wasm unless it is listed here,
// and wasm_only follows from that.
bool ResolvedTarget::needs_wasm() const { return name != "js" && name != "worker"; }

bool ResolvedTarget::wasm_only() const { return needs_wasm() && name != "js+wasm"; }

int ResolvedTarget::loader_kind() const {
  if (name == "wasm-edge") return 1;
  if (name == "wasi") return 2;
  if (name == "deno") return 3;
  return 0;
}

Result<ResolvedTarget> resolve_target(const std::optional<std::string>& target, bool stdout_flag) {
  if (!target) return ResolvedTarget{stdout_flag ? "js" : "js+wasm", false};
  for (std::string_view t : kTargets) {
    if (*target == t) return ResolvedTarget{*target, true};
  }
  return make_error(msg::kUnknownTarget, *target, fmt::join(kTargets, ", "));
}

// The output flags are tested before the target, so a run that breaks both rules hears about
// --stdout/--sourcemap first.
Status check_option_compatibility(const ResolvedTarget& target, bool emit_cert, bool stdout_flag, bool sourcemap) {
  if (!emit_cert) return {};
  if (stdout_flag || sourcemap) return Error(msg::kCertWithStdout);
  if (target.name != "js" && target.name != "wasm" && target.name != "js+wasm") return Error(msg::kCertTarget);
  return {};
}

std::string default_output_path(std::string_view source) {
  const std::string stem = path::file_stem(source).value_or("");
  const auto parent = path::parent(source);
  return joined_in(parent.value_or("."), stem + ".js");
}

std::string declaration_path(std::string_view out) {
  const auto name = path::file_name(out);
  const auto stem = path::file_stem(out);
  if (!name || !stem) return std::string(out) + ".d.ts";
  // Searches from the end because the file name may also occur earlier as a folder. For
  // `dist/app.js` it finds 5, keeps `dist/` as typed and gives `dist/app.d.ts`.
  const std::size_t at = out.rfind(*name);
  return std::string(out.substr(0, at)) + *stem + ".d.ts";
}

// Some names replace the extension and others are added to the whole output name. `dist/app.js`
// gives `dist/app.wasm` and `dist/app.glue.js`, but `dist/app.js.map` and
// `dist/app.js.wasm.cert.json`.
Result<OutputPaths> derive_output_paths(std::string_view source, const std::optional<std::string>& output) {
  OutputPaths p;
  p.out = output ? *output : default_output_path(source);
  const auto stem = path::file_stem(p.out);
  if (!stem || stem->empty()) return make_error(msg::kNoOutputName, path::display(p.out));
  p.stem = *stem;
  const auto parent = path::parent(p.out);
  p.dir = parent ? *parent : ".";
  p.wasm = joined_in(p.dir, p.stem + ".wasm");
  p.wasm_cert = p.out + ".wasm.cert.json";
  p.glue = joined_in(p.dir, p.stem + ".glue.js");
  p.map = p.out + ".map";
  p.cert = p.out + ".cert.json";
  p.dts = declaration_path(p.out);
  return p;
}

Status check_name_characters(std::string_view what, std::string_view name) {
  std::size_t pos = 0;
  while (pos < name.size()) {
    const unicode::Decoded d = unicode::decode_utf8(name, pos);
    // A byte that does not decode has length 0; stepping over it by one keeps the loop moving.
    if (d.length == 0) {
      ++pos;
      continue;
    }
    if (is_forbidden_in_name(d.cp)) {
      return make_error(msg::kControlCharacter, what, debug_quoted(name), static_cast<std::uint32_t>(d.cp));
    }
    pos += d.length;
  }
  return {};
}

Result<OutputDir> ensure_output_dir(std::string_view out) {
  const std::string parent = path::parent(out).value_or("");
  auto info = stat_path(parent);
  if (parent.empty() || (info.ok() && info.value().kind != PathKind::Absent)) {
    auto dir = Dir::open(parent);
    if (!dir.ok()) return OutputDir();
    return std::make_shared<const Dir>(std::move(dir.value()));
  }
  // A folder the tool makes is made where the path says, never inside
  // whatever a link on the way points to.
  std::string link;
  auto made = create_directories_no_follow(parent, link);
  if (!made.ok()) {
    if (!link.empty()) return make_error(msg::kOutputDirThroughLink, path::display(parent), path::display(link));
    return make_error(msg::kCreateOutputDir, path::display(parent), system_text(made.error()));
  }
  return std::make_shared<const Dir>(std::move(made.value()));
}

// `canonical` must already be in canonical form, since only `p` is resolved here. A path that
// cannot be resolved is Undetermined, which callers must not read as Different.
SameFile is_same_file(const std::string& p, const std::string& canonical) {
  auto canon = canonicalize(p);
  if (!canon.ok()) return SameFile::Undetermined;
  if (canon.value() == canonical || path::same_components(canon.value(), canonical)) return SameFile::Same;
  return SameFile::Different;
}

}  // namespace norva
