#pragma once

// Safe writing of generated outputs. A command declares every file it will
// write, the pre-flight checks them all before a single byte is written
// (no links followed, regular files with one link only, and proof that an
// existing file is this tool's own), and each write re-checks its
// destination against what the pre-flight saw.
//
// Between `OutputPlan::preflight` and `write_planned_output` the caller may
// do anything; tests use that gap to change a destination behind the plan's
// back.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dir.h"
#include "base/fs.h"
#include "base/result.h"
#include "base/spill_file.h"
#include "output/names.h"

namespace norva {

struct OutputKind {
  enum Tag {
    Text,        // proven by the marker line
    Wasm,        // proven by the ownership section
    Sidecar,     // proven by its primary output
    CreateOnly,  // never replaced
  };
  Tag tag = Text;
  std::string primary;  // Sidecar only

  static OutputKind text() { return {Text, {}}; }
  static OutputKind wasm() { return {Wasm, {}}; }
  static OutputKind create_only() { return {CreateOnly, {}}; }
};

struct PlannedOutput {
  std::string path;
  OutputKind kind;
};

PlannedOutput plan_sidecar(std::string_view path, std::string_view primary);
PlannedOutput plan_sidecar_of(std::string_view path, const std::string& primary);

// A destination's folder, held open from the pre-flight on: every check and
// write of the file goes through it, so a folder renamed or swapped for a
// link after the checks cannot send the bytes anywhere else.
struct DestinationPlace {
  OutputDir dir;         // null when the folder could not be opened
  std::string name;      // the file's name inside it
  int missing_code = 0;  // why the folder could not be opened (ENOENT, ENOTDIR)
};

enum class SnapshotState { Absent, KeepExisting, MarkerProven, SectionProven, ContentSnapshot };

struct DestinationSnapshot {
  SnapshotState state = SnapshotState::Absent;
  FileIdentity identity;  // not meaningful for Absent and KeepExisting
  OutputKind kind;
  std::string content;  // ContentSnapshot only: the file's complete bytes
  bool force_offered = true;  // whether a refusal at write time may advise --force
  DestinationPlace place;
};

class OutputPlan {
 public:
  // Whether the command has a --force its refusals may advise.
  enum class ForceOption { Offered, NotOffered };

  // Checks every entry in order and stops at the first refusal. Writes
  // nothing and leaves no file open. `force` accepts existing files that
  // cannot be proven generated (never links, non-regular files or files
  // with several links). `made` is the folder ensure_output_dir opened
  // (or made): outputs in that folder are written into that very one.
  static Result<OutputPlan> preflight(const std::vector<PlannedOutput>& outputs, bool force,
                                      ForceOption option = ForceOption::Offered, const OutputDir& made = nullptr);

  // The snapshot declared for `path` (compared component by component).
  const DestinationSnapshot* find(std::string_view path) const;
  const std::map<std::string, DestinationSnapshot>& snapshots() const { return snapshots_; }

  // What this plan wrote, guarded so a plan may be shared between threads.
  std::optional<FileIdentity> written(std::string_view path) const;
  void record_written(const std::string& path, FileIdentity identity);

 private:
  OutputPlan() : lock_(std::make_unique<std::mutex>()) {}
  std::map<std::string, DestinationSnapshot> snapshots_;
  std::map<std::string, FileIdentity> written_;
  std::unique_ptr<std::mutex> lock_;
};

// Refuses (as a shared destination) when two of the paths resolve to one
// file, letter case ignored; the first path of such a pair is named first.
// The pre-flight runs it over its entries; a compiler also runs it over its
// input followed by its outputs, so that no output name, even with --force,
// can overwrite the source it reads.
Status check_distinct_destinations(const std::vector<std::string>& paths);

// The folder of `path` held open: `made` when it is that folder, else
// opened now. A missing folder is not an error here (nothing can be at the
// path); other failures are the inspection refusal.
Result<DestinationPlace> place_of(const std::string& path, const OutputDir& made);

// Absent (nullopt-like: PathKind::Absent), a regular file, or a refusal
// (links, non-regular files, inspection failures).
Result<PathKind> inspect_destination(const DestinationPlace& place, const std::string& path);
Result<std::uint64_t> hard_link_count(const File& file);
Result<FileIdentity> file_identity(const File& file);

// Writes `bytes` to a destination declared in the plan. True when written,
// false when a CreateOnly destination already existed and was kept.
Result<bool> write_planned_output(OutputPlan& plan, const std::string& path, std::string_view bytes);
// The same for a text handed over in pieces (a module whose body was
// spilled): the pieces go to the file in order, never held together, and a
// failure part-way leaves no file, as above.
Result<bool> write_planned_output(OutputPlan& plan, const std::string& path, const PieceSource& pieces);
// Replaces an output this plan has already written (the optimised .wasm).
Status rewrite_written_output(OutputPlan& plan, const std::string& path, std::string_view bytes);
// Plans, checks and writes one file.
Result<bool> safe_write_file(const std::string& path, std::string_view bytes, OutputKind kind, bool force,
                             const OutputDir& made = nullptr);
// The `expand -o` writer: link and file-kind checks. An expansion carries no
// ownership marker, so an existing file is replaced only with `force`; one
// that already holds exactly `bytes` is left as it is.
Status write_user_output(const std::string& path, std::string_view bytes, bool force, const OutputDir& made = nullptr);

}  // namespace norva
