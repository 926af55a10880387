/*
 * Carries out the writes that the pre-flight authorized, and the plain user-output write that has
 * no plan. A planned write looks up its snapshot, then either creates the file exclusively or
 * opens the existing one, proves again that it is the file seen earlier, and cuts and refills it
 * through that same handle. The identity of each written file is recorded in the plan, and
 * rewrite_written_output relies on that record, so a rewrite must follow a write of the same
 * output. A write that fails part-way ends in discard_partial.
 */
#include <fmt/format.h>

#include <cstring>

#include "output/marker.h"
#include "output/messages.h"
#include "output/write_plan.h"
#include "output/write_plan_internal.h"
#include "wasm/sections.h"

namespace norva {
namespace {

using out::show;
namespace msg = out::msg;

// Must not be smaller than the limit of the same name used by the pre-flight, or a marker accepted
// there could lie beyond what is read here and the overwrite would be refused.
constexpr std::size_t kMarkerReadLimit = 4096;

// A write that stopped part-way (a full disk, a file-size limit) must not
// leave a file that looks finished: its first line already carries the
// marker, and a cut-off module can still be valid JavaScript. The file this
// run was writing goes, unless something else has taken its place.
Error discard_partial(const DestinationPlace& place, const File& file, const std::string& path,
                      const Error& failure) {
  // The identity comes from the open handle, not from the path, so the removal is tied to the file
  // this run wrote. If it cannot be read, no removal is tried and the message says that a part is
  // left.
  auto identity = file_identity(file);
  Status removed = identity.ok() ? place.dir->remove_if_same(place.name, identity.value()) : Status(identity.error());
  if (!removed.ok()) {
    return make_error(msg::kWriteFailedPartLeft, show(path), system_text(failure), system_text(removed.error()));
  }
  return make_error(msg::kWriteFailed, show(path), system_text(failure));
}

// An open that failed on an existing file: a read-only file is said to be
// one, rather than blamed on a link swapped in.
Error open_failure(const DestinationPlace& place, const char* refusal, const std::string& path,
                   const Error& failure) {
  // Asked only after the open has failed, so it changes the wording of the error and not the
  // outcome.
  if (place.dir->is_read_only(place.name)) return make_error(msg::kReadOnly, show(path), system_text(failure));
  return make_error(fmt::runtime(refusal), show(path), system_text(failure));
}

// Hands the source a sink that passes each piece to the file, so large output need not be joined
// in memory first.
Status write_all_pieces(File& file, const PieceSource& pieces) {
  return pieces([&file](std::string_view piece) { return file.write_all(piece); });
}

// Captures the view, not the bytes: the buffer behind it must outlive the returned source.
PieceSource one_piece(std::string_view bytes) {
  return [bytes](const PieceSink& take) { return take(bytes); };
}

Result<FileIdentity> create_new_output(const DestinationPlace& place, const std::string& path,
                                       const PieceSource& pieces) {
  // No folder handle means the parent was missing when the place was looked up; the errno kept
  // from then explains the failure.
  if (!place.dir) return make_error(msg::kCreateFailed, show(path), std::strerror(place.missing_code));
  auto file = place.dir->create_exclusive(place.name);
  if (!file.ok()) {
    // Exclusive creation fails on anything at the path, a dangling link
    // included: that is the race this refusal reports.
    auto now = place.dir->inspect(place.name);
    if (now.ok() && now.value() != PathKind::Absent) return make_error(msg::kAppeared, show(path));
    return make_error(msg::kCreateFailed, show(path), system_text(file.error()));
  }
  if (Status s = write_all_pieces(file.value(), pieces); !s.ok()) {
    return discard_partial(place, file.value(), path, s.error());
  }
  // Read from the handle that did the writing, so the plan remembers this file and not whatever
  // has the name by now.
  return file_identity(file.value());
}

// Checks and writes through one handle, so the file that passes the checks is the file that gets
// cut, even if the name is pointed elsewhere in between. Every check comes before the truncation;
// up to there a refusal leaves the old content untouched.
Result<FileIdentity> verify_and_overwrite(const std::string& path, const DestinationSnapshot& snap,
                                          const PieceSource& pieces) {
  const DestinationPlace& place = snap.place;
  if (!place.dir) return make_error(msg::kCreateFailed, show(path), std::strerror(place.missing_code));
  auto file = place.dir->open_read_write(place.name);
  if (!file.ok()) return open_failure(place, msg::kOpenNoFollowFailed, path, file.error());
  auto identity = out::check_open_destination(file.value(), path, msg::kNotRegularOpened);
  if (!identity.ok()) return identity.error();
  if (!(identity.value() == snap.identity)) return make_error(msg::kReplaced, show(path));
  // Repeats the proof the pre-flight relied on, as the same file may have been edited in place
  // since, which leaves its identity unchanged.
  switch (snap.state) {
    case SnapshotState::MarkerProven: {
      auto head = file.value().read_at_most(kMarkerReadLimit);
      if (!head.ok()) return Error(system_text(head.error()));
      if (!out::has_generated_marker(head.value())) {
        return make_error(msg::kNoMarker, show(path), wasm::kGeneratedTag,
                          snap.force_offered ? msg::kAdviceForeign : msg::kAdviceForeignNoForce);
      }
      break;
    }
    case SnapshotState::SectionProven: {
      auto all = file.value().read_all();
      if (!all.ok()) return Error(system_text(all.error()));
      if (!wasm::has_generated_section(all.value())) {
        return make_error(msg::kLostSection, wasm::kGeneratedSectionName, show(path));
      }
      break;
    }
    case SnapshotState::ContentSnapshot: {
      auto all = file.value().read_all();
      if (!all.ok()) return Error(system_text(all.error()));
      if (all.value() != snap.content) return make_error(msg::kChanged, show(path));
      break;
    }
    case SnapshotState::Absent:
    case SnapshotState::KeepExisting: break;  // never reach here
  }
  // The earlier content is gone once the file is cut, so a failure from
  // here on leaves no file rather than a part.
  Status s = file.value().rewind_and_truncate();
  // The proof above moved the read position, so writing starts only if the rewind and cut
  // succeeded.
  if (s.ok()) s = write_all_pieces(file.value(), pieces);
  if (!s.ok()) return discard_partial(place, file.value(), path, s.error());
  // Cutting and refilling in place keeps the same file, so the identity checked at opening still
  // holds.
  return identity.value();
}

}  // namespace

Result<bool> write_planned_output(OutputPlan& plan, const std::string& path, std::string_view bytes) {
  return write_planned_output(plan, path, one_piece(bytes));
}

// True means the bytes were written; false means an existing create-only file was kept, which is
// no error. A path the plan does not know is refused before the disk is touched.
Result<bool> write_planned_output(OutputPlan& plan, const std::string& path, const PieceSource& pieces) {
  const DestinationSnapshot* snap = plan.find(path);
  if (snap == nullptr) return make_error(msg::kUnplannedWrite, show(path));
  Result<FileIdentity> written = Error("");
  switch (snap->state) {
    case SnapshotState::KeepExisting: return false;
    case SnapshotState::Absent: written = create_new_output(snap->place, path, pieces); break;
    case SnapshotState::MarkerProven:
    case SnapshotState::SectionProven:
    case SnapshotState::ContentSnapshot: written = verify_and_overwrite(path, *snap, pieces); break;
  }
  if (!written.ok()) return written.error();
  // Recorded only after a complete write, so a failed output cannot be rewritten later.
  plan.record_written(path, written.value());
  return true;
}

Status rewrite_written_output(OutputPlan& plan, const std::string& path, std::string_view bytes) {
  const DestinationSnapshot* declared = plan.find(path);
  if (declared == nullptr) return make_error(msg::kUnplannedRewrite, show(path));
  const auto identity = plan.written(path);
  if (!identity) return make_error(msg::kRewriteUnwritten, show(path));
  DestinationSnapshot snap;
  snap.kind = declared->kind;
  // Takes the identity recorded by the write, because a file that was absent at pre-flight had
  // none to declare.
  snap.identity = *identity;
  snap.place = declared->place;
  // The state follows the output's kind, not the declared state. That one describes the disk
  // before the first write: Absent for a new file, or under --force a copy of bytes that the write
  // has since replaced, which would no longer match.
  switch (declared->kind.tag) {
    case OutputKind::Text: snap.state = SnapshotState::MarkerProven; break;
    case OutputKind::Wasm: snap.state = SnapshotState::SectionProven; break;
    case OutputKind::Sidecar:
    case OutputKind::CreateOnly: return make_error(msg::kRewriteWithoutProof, show(path));
  }
  auto written = verify_and_overwrite(path, snap, one_piece(bytes));
  if (!written.ok()) return written.error();
  plan.record_written(path, written.value());
  return {};
}

// Runs a one-entry plan and its write back to back. The result has the same meaning as
// write_planned_output's, so false is possible for a create-only kind.
Result<bool> safe_write_file(const std::string& path, std::string_view bytes, OutputKind kind, bool force,
                             const OutputDir& made) {
  auto plan = OutputPlan::preflight({PlannedOutput{path, std::move(kind)}}, force, OutputPlan::ForceOption::Offered, made);
  if (!plan.ok()) return plan.error();
  return write_planned_output(plan.value(), path, bytes);
}

Status write_user_output(const std::string& path, std::string_view bytes, bool force, const OutputDir& made) {
  auto place = place_of(path, made);
  if (!place.ok()) return place.error();
  auto kind = inspect_destination(place.value(), path);
  if (!kind.ok()) return kind.error();
  // A missing folder also counts as Absent and ends in create_new_output, which reports it. Past
  // this branch the folder handle is therefore set and can be used without a check.
  if (kind.value() == PathKind::Absent) {
    auto created = create_new_output(place.value(), path, one_piece(bytes));
    if (!created.ok()) return created.error();
    return {};
  }
  auto file = place.value().dir->open_read_write(place.value().name);
  if (!file.ok()) return open_failure(place.value(), msg::kUserOpenFailed, path, file.error());
  auto checked = out::check_open_destination(file.value(), path, msg::kUserNotRegular);
  if (!checked.ok()) return checked.error();
  if (!force) {
    // Nothing proves the file is an earlier expansion: it may be notes or a
    // hand-written module. Only a rerun that would change nothing goes on.
    auto current = file.value().read_all();
    if (!current.ok()) return make_error(msg::kReadFailed, show(path), system_text(current.error()));
    // Equal bytes count as success without touching the file, so repeating the same command works
    // without --force.
    if (current.value() == bytes) return {};
    return make_error(msg::kUserExisting, show(path));
  }
  // With --force the old content is not read, but the link and regular-file checks above still
  // apply.
  if (Status s = file.value().truncate_and_rewrite(bytes); !s.ok()) {
    return discard_partial(place.value(), file.value(), path, s.error());
  }
  return {};
}

}  // namespace norva
