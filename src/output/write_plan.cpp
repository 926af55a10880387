/*
 * Decides, before anything is written, what may happen to each destination, and keeps the evidence
 * for the writers. The pre-flight refuses outputs that collide, then takes each one through its
 * folder handle: inspect the entry, open it, check the open file, and prove ownership by marker,
 * section or content. The outcome is one snapshot per path, holding the state, the identity and,
 * where needed, the old bytes. Writers fetch snapshots with find and report back through
 * record_written; the written identities are guarded by a lock.
 */
#include "output/write_plan.h"

#include <cerrno>
#include <clocale>
#include <memory>
#include <cwctype>
#include <locale.h>
#include <set>

#include <fmt/format.h>

#include "base/path.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "output/marker.h"
#include "output/messages.h"
#include "output/sidecar.h"
#include "output/write_plan_internal.h"
#include "wasm/sections.h"

namespace norva {
namespace out {

std::string show(std::string_view path) { return path::display(path); }

}  // namespace out

namespace {

using out::show;
namespace msg = out::msg;

// A marker that lies beyond the first 4096 bytes of a text output is not found, and the file then
// counts as foreign.
constexpr std::size_t kMarkerReadLimit = 4096;

// Lower-cases with the C library's Unicode tables, so that two names that
// differ only in letter case count as one destination on any file system.
std::string lower_case(std::string_view text) {
  // Made once on the first call and kept for the life of the process. If the locale cannot be had
  // it is null, and letters outside ASCII keep their case.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unicode::Decoded d = unicode::decode_utf8(text, pos);
    if (d.length == 0) {  // cannot happen after display(); keep the byte
      out += text[pos++];
      continue;
    }
    char32_t cp = d.cp;
    // ASCII is handled by arithmetic, so it works without the locale: 'A' is 65, and adding 32
    // gives 97, 'a'.
    if (cp < 0x80) {
      if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    } else if (utf8 != static_cast<locale_t>(nullptr)) {
      cp = static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), utf8));
    }
    unicode::append_utf8(out, cp);
    pos += d.length;
  }
  return out;
}

// Gives one key to different spellings of a destination. An output not yet on disk cannot be
// resolved itself, so its folder is resolved and the name joined on: with neither file present,
// `./app.js` and `app.js` get the same key. When the folder cannot be resolved either, the path
// stands as typed.
std::string destination_key(const std::string& p) {
  if (auto canon = canonicalize(p); canon.ok()) return canon.value();
  const auto parent = path::parent(p);
  const std::string dir = parent && !parent->empty() ? *parent : std::string(".");
  if (auto canon = canonicalize(dir); canon.ok()) {
    return path::join(canon.value(), path::file_name(p).value_or(""));
  }
  return p;
}

// The length test counts bytes of the extension without its dot; `WASM` and `wasm` both pass.
bool is_wasm_extension(std::string_view p) {
  const auto ext = path::extension(p);
  if (!ext || ext->size() != 4) return false;
  return lower_case(*ext) == "wasm";
}

// Judges a sidecar's primary as it is on disk before this run writes.
Result<bool> primary_is_generated(const std::string& primary, const std::vector<PlannedOutput>& outputs) {
  auto kind = inspect_path(primary);
  if (!kind.ok()) return make_error(msg::kPrimaryInspectFailed, show(primary), system_text(kind.error()));
  // A primary that is absent, a folder or a link proves nothing, so a sidecar already lying beside
  // it will be refused.
  if (kind.value() != PathKind::Regular && kind.value() != PathKind::Other) return false;
  bool section_test = is_wasm_extension(primary);
  // If this run also writes the primary, its declared kind outranks the extension: one planned as
  // text is tested for the marker even if its name ends in `.wasm`.
  for (const PlannedOutput& o : outputs) {
    if (path::same_components(o.path, primary)) {
      section_test = o.kind.tag == OutputKind::Wasm;
      break;
    }
  }
  auto file = File::open_read(primary);
  // A primary that cannot be opened or read counts as unproven instead of raising an error of its
  // own; the caller then refuses the sidecar.
  if (!file.ok()) return false;
  // The section test gets the whole module, while the marker test needs just the head of the file.
  auto bytes = section_test ? file.value().read_all() : file.value().read_at_most(kMarkerReadLimit);
  if (!bytes.ok()) return false;
  return section_test ? wasm::has_generated_section(bytes.value()) : out::has_generated_marker(bytes.value());
}

}  // namespace

PlannedOutput plan_sidecar(std::string_view path, std::string_view primary) {
  return {std::string(path), {OutputKind::Sidecar, std::string(primary)}};
}

PlannedOutput plan_sidecar_of(std::string_view path, const std::string& primary) {
  return plan_sidecar(path, primary);
}

namespace {

// Two spellings of one folder ("" and "." both being the working one).
bool same_folder(std::string_view a, std::string_view b) {
  return path::same_components(a.empty() ? "." : a, b.empty() ? "." : b);
}

}  // namespace

// Splits a path into a folder held open and a name within it, so that later steps work relative to
// the handle and a renamed or swapped folder does not redirect them. A missing folder is not an
// error here: `dir` stays null and `missing_code` says why.
Result<DestinationPlace> place_of(const std::string& path, const OutputDir& made) {
  DestinationPlace place;
  const std::optional<std::string> name = path::file_name(path);
  if (!name) return make_error(msg::kNotRegularAtInspection, show(path));
  place.name = *name;
  const std::string folder = path::parent(path).value_or("");
  // Reuses the caller's handle instead of opening the path again, which might by now lead to
  // another folder.
  if (made && same_folder(made->path(), folder)) {
    place.dir = made;
    return place;
  }
  int code = 0;
  auto dir = Dir::open(folder, &code);
  if (dir.ok()) {
    place.dir = std::make_shared<const Dir>(std::move(dir.value()));
    return place;
  }
  // ENOENT and ENOTDIR show that no file can exist at the path. Other failures, such as EACCES,
  // leave that open, so they are refused.
  if (code != ENOENT && code != ENOTDIR) return make_error(msg::kInspectFailed, show(path), system_text(dir.error()));
  place.missing_code = code;
  return place;
}

Result<PathKind> inspect_destination(const DestinationPlace& place, const std::string& path) {
  // Without a folder there can be no file, and the later attempt to create one reports the reason.
  if (!place.dir) return PathKind::Absent;
  auto kind = place.dir->inspect(place.name);
  if (!kind.ok()) return make_error(msg::kInspectFailed, show(path), system_text(kind.error()));
  // The switch lists the kinds one by one; those that go on are Absent and Regular, so callers
  // need no further test for links or folders.
  switch (kind.value()) {
    case PathKind::Symlink: return make_error(msg::kSymlink, show(path));
    case PathKind::Directory:
    case PathKind::Other: return make_error(msg::kNotRegularAtInspection, show(path));
    case PathKind::Absent:
    case PathKind::Regular: break;
  }
  return kind.value();
}

Result<std::uint64_t> hard_link_count(const File& file) {
  auto info = file.info();
  if (!info.ok()) return make_error(msg::kLinkCountUnknown, system_text(info.error()));
  return info.value().link_count;
}

Result<FileIdentity> file_identity(const File& file) {
  auto info = file.info();
  if (!info.ok()) return make_error(msg::kIdentityUnknown, system_text(info.error()));
  return info.value().identity;
}

namespace out {

// Looks at the open handle, so the answers hold for the very file that will be read or written,
// whatever the name points to meanwhile. The text in `not_regular` must have a single slot for the
// path.
Result<FileIdentity> check_open_destination(const File& file, const std::string& path, const char* not_regular) {
  auto info = file.info();
  if (!info.ok()) return Error(system_text(info.error()));
  if (info.value().kind != PathKind::Regular) return make_error(fmt::runtime(not_regular), show(path));
  auto links = hard_link_count(file);
  if (!links.ok()) return links.error();
  // With a count of 2, cutting the file would also change what its other name shows.
  if (links.value() != 1) return make_error(msg::kLinkCount, links.value(), show(path));
  return file_identity(file);
}

}  // namespace out

Status check_distinct_destinations(const std::vector<std::string>& paths) {
  // Two entries that land on one file would silently overwrite each other;
  // letter case is ignored so the check holds on case-insensitive volumes.
  std::map<std::string, const std::string*> seen;
  for (const std::string& p : paths) {
    // Resolves first and folds case second, since resolving needs the real spelling on disk.
    // `dist/App.js` and `dist/app.js` end up with one key and are refused even where the file
    // system keeps them apart.
    std::string key = lower_case(path::display(destination_key(p)));
    // The map keeps the first path for a key, so the message can name both; the stored pointers
    // refer into `paths`, which outlives the map.
    auto [it, fresh] = seen.emplace(std::move(key), &p);
    if (!fresh) return make_error(msg::kSameDestination, show(*it->second), show(p));
  }
  return {};
}

// All or nothing: the first refusal returns an error instead of a plan, so no output is written
// when one of them is not allowed.
Result<OutputPlan> OutputPlan::preflight(const std::vector<PlannedOutput>& outputs, bool force,
                                         ForceOption option, const OutputDir& made) {
  const bool offered = option == ForceOption::Offered;
  const char* foreign_advice = offered ? msg::kAdviceForeign : msg::kAdviceForeignNoForce;
  std::vector<std::string> paths;
  paths.reserve(outputs.size());
  for (const PlannedOutput& o : outputs) paths.push_back(o.path);
  // Comes before any destination is opened, because the loop judges outputs one at a time and
  // would not notice two that meet in one file.
  if (Status distinct = check_distinct_destinations(paths); !distinct.ok()) return distinct.error();

  OutputPlan plan;
  // Outputs that share a folder share one handle, so they all land in the
  // same directory whatever happens to its path meanwhile.
  OutputDir opened = made;
  for (const PlannedOutput& o : outputs) {
    DestinationSnapshot snap;
    snap.kind = o.kind;
    snap.force_offered = offered;
    auto place = place_of(o.path, opened);
    if (!place.ok()) return place.error();
    snap.place = std::move(place.value());
    // Carries the latest open folder on to the next output; place_of takes it again if that path
    // has the same parent and opens the folder otherwise.
    if (snap.place.dir) opened = snap.place.dir;
    auto kind = inspect_destination(snap.place, o.path);
    if (!kind.ok()) return kind.error();
    if (kind.value() == PathKind::Absent) {
      snap.state = SnapshotState::Absent;
      plan.snapshots_[o.path] = std::move(snap);
      continue;
    }
    // Stands before the open and the force branch, so an existing create-only file is kept unread
    // and --force does not change that.
    if (o.kind.tag == OutputKind::CreateOnly) {
      snap.state = SnapshotState::KeepExisting;
      plan.snapshots_[o.path] = std::move(snap);
      continue;
    }
    auto file = snap.place.dir->open_read(snap.place.name);
    if (!file.ok()) return make_error(msg::kOpenFailed, show(o.path), system_text(file.error()));
    auto identity = out::check_open_destination(file.value(), o.path, msg::kNotRegularOpened);
    if (!identity.ok()) return identity.error();
    // Ties the authorization to this file; the overwrite compares it with what it finds when it
    // opens the name again.
    snap.identity = identity.value();

    auto read_all = [&]() -> Result<std::string> {
      auto bytes = file.value().read_all();
      if (!bytes.ok()) return make_error(msg::kReadFailed, show(o.path), system_text(bytes.error()));
      return bytes;
    };
    // Force skips the proof of ownership but not the protection against changes: the bytes are
    // kept, and the overwrite refuses if they differ by then. The link and regular-file checks
    // above apply as well.
    if (force) {
      auto bytes = read_all();
      if (!bytes.ok()) return bytes.error();
      snap.state = SnapshotState::ContentSnapshot;
      snap.content = std::move(bytes.value());
    } else if (o.kind.tag == OutputKind::Text) {
      auto head = file.value().read_at_most(kMarkerReadLimit);
      // A head that cannot be read is treated like one without the marker.
      if (!head.ok() || !out::has_generated_marker(head.value())) {
        return make_error(msg::kNoMarker, show(o.path), wasm::kGeneratedTag, foreign_advice);
      }
      snap.state = SnapshotState::MarkerProven;
    } else if (o.kind.tag == OutputKind::Wasm) {
      auto bytes = read_all();
      if (!bytes.ok()) return bytes.error();
      if (!wasm::has_generated_section(bytes.value())) {
        return make_error(msg::kNoSection, show(o.path), wasm::kGeneratedSectionName);
      }
      snap.state = SnapshotState::SectionProven;
    } else {
      // The primary must be proven before the sidecar's own content counts, as a certificate is
      // recognized by its pass name, which does not say which output it belongs to.
      auto proven = primary_is_generated(o.kind.primary, outputs);
      if (!proven.ok()) return proven.error();
      if (!proven.value()) {
        return make_error(msg::kSidecarOfUnproven, show(o.path), show(o.kind.primary),
                          offered ? msg::kAdviceSidecar : msg::kAdviceSidecarNoForce);
      }
      auto bytes = read_all();
      if (!bytes.ok()) return bytes.error();
      // A generated primary does not make every file beside it ours.
      if (!out::is_generated_sidecar(bytes.value(), path::file_name(o.kind.primary).value_or(""))) {
        return make_error(msg::kSidecarNotOurs, show(o.path), show(o.kind.primary), foreign_advice);
      }
      // A sidecar has no marker to look for again, so the copied bytes serve as the proof at write
      // time.
      snap.state = SnapshotState::ContentSnapshot;
      snap.content = std::move(bytes.value());
    }
    // Stored under the path as declared, which is the spelling find tries first.
    plan.snapshots_[o.path] = std::move(snap);
  }
  return plan;
}

// Tries the exact spelling, then compares component by component. The pointer leads into the
// plan's own map, so it must not be used after the plan is gone; null means the path was not
// declared.
const DestinationSnapshot* OutputPlan::find(std::string_view p) const {
  if (auto it = snapshots_.find(std::string(p)); it != snapshots_.end()) return &it->second;
  for (const auto& [declared, snap] : snapshots_) {
    if (path::same_components(declared, p)) return &snap;
  }
  return nullptr;
}

// Returns a copy taken under the lock, so the caller holds no reference into a map that another
// thread may be changing.
std::optional<FileIdentity> OutputPlan::written(std::string_view p) const {
  std::lock_guard guard(*lock_);
  for (const auto& [declared, identity] : written_) {
    if (path::same_components(declared, p)) return identity;
  }
  return std::nullopt;
}

void OutputPlan::record_written(const std::string& p, FileIdentity identity) {
  std::lock_guard guard(*lock_);
  // A path already recorded under another spelling is updated in place. A second entry would let
  // written() return the older identity, and the next rewrite would be refused as replaced.
  for (auto& [declared, id] : written_) {
    if (path::same_components(declared, p)) {
      id = identity;
      return;
    }
  }
  written_[p] = identity;
}

}  // namespace norva
