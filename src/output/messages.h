/*
 * Holds the format strings for the errors that the name checks, the pre-flight and the writers
 * return. Callers fill the `{}` slots by position through make_error, so the order of the slots is
 * part of each text's contract: moving one means changing every call that uses it. The texts on
 * open failures and on non-regular files opened travel as plain `const char*` parameters and are
 * formatted through fmt::runtime, where fmt cannot check slots against arguments at compile time.
 * Several refusals end in an empty slot that takes one of the advice lines, chosen by whether the
 * command offers --force.
 */
#pragma once

// Texts of the safe-write refusals and of the output-name guards. Refusals
// are several lines: a headline, paths indented by four blanks,
// explanations indented by two, joined by single line feeds.

namespace norva::out::msg {

// Pre-flight.
inline constexpr const char* kSameDestination =
    "refusing to build: two generated outputs resolve to the same destination:\n    {}\n    {}\n"
    "  Choose a different output path (-o) so every artifact has its own file.";
// Raised by inspect_destination from the directory entry itself, before anything is opened; the
// slot is the path as the caller gave it.
inline constexpr const char* kSymlink =
    "refusing to write generated output through a symlink:\n    {}\n"
    "  this path is a symbolic link; writing would modify its target instead of creating a compiled output.\n"
    "  Remove the link or choose a different output path (-o).";
// Used for directories and special files, and also by place_of when the path has no final
// component to serve as a file name.
inline constexpr const char* kNotRegularAtInspection =
    "refusing to write generated output over a non-regular file (directory, device, or pipe):\n    {}";
// Slots are the path, then the system's reason. It covers a folder that cannot be opened for a
// reason other than being absent, as well as an entry that cannot be inspected.
inline constexpr const char* kInspectFailed =
    "refusing to write generated output: could not inspect the destination\n    {}\n"
    "  {} — cannot prove it is safe to write.";
// Comes after inspection reported a regular file, so a failed open here means a permission problem
// or a change in between; the last slot gives the system's reason.
inline constexpr const char* kOpenFailed =
    "refusing to write generated output: could not open the destination for pre-flight verification "
    "(possible symlink swapped in after inspection):\n    {}\n  {}";
// Passed to check_open_destination as its `not_regular` argument and formatted at run time with
// the path alone, so it must keep exactly one slot.
inline constexpr const char* kNotRegularOpened = "refusing to write generated output over a non-regular file:\n    {}";
inline constexpr const char* kLinkCountUnknown =
    "refusing to write generated output: could not query the destination's hard-link count ({}) — cannot prove "
    "it is safe to write.";
// Slots are the count, then the path. Any count but 1 is refused: 2 when the file has a second
// name, 0 when its last name went while it was held open.
inline constexpr const char* kLinkCount =
    "refusing to write generated output to a file with a hard-link count of {}:\n    {}\n"
    "  a link count above 1 means writing would rewrite the file's other names too; 0 means it was unlinked "
    "while being inspected.\n"
    "  Break the link (or re-run the build) or choose a different output path (-o).";
inline constexpr const char* kIdentityUnknown =
    "refusing to write generated output: could not query the destination's file identity ({}) — cannot prove "
    "it is the file the pre-flight check authorized overwriting.";
inline constexpr const char* kReadFailed =
    "refusing to write generated output: could not read the existing destination for verification:\n    {}\n  {}";
// Slots are the path, the marker tag and an advice line. The pre-flight uses it, and so does the
// overwrite when the marker is gone on the second look.
inline constexpr const char* kNoMarker =
    "refusing to overwrite a file Norvaforge did not generate:\n    {}\n"
    "  it lacks the `{}` marker, so it looks hand-written and would be lost.\n  {}";
// The path comes first and the section name second, the reverse of kLostSection.
inline constexpr const char* kNoSection =
    "refusing to overwrite a `.wasm` Norvaforge cannot prove it created:\n    {}\n"
    "  it lacks the `{}` ownership section. Modules built by Norvaforge ≥ 0.2.2 carry it; pass --force once to "
    "adopt an older or foreign file, or build into a clean output directory.";
// Slots are the sidecar, its primary and an advice line from the kAdviceSidecar pair. It is raised
// before the sidecar's own content is looked at.
inline constexpr const char* kSidecarOfUnproven =
    "refusing to overwrite an existing file with a generated sidecar output:\n    {}\n"
    "  it carries no ownership marker, and its primary output\n    {}\n"
    "  is not a Norvaforge-generated file it could belong to — so Norvaforge cannot prove the sidecar is its own.\n"
    "  {}";
// Raised once the primary has been proven but the sidecar's content does not match it; the advice
// comes from the kAdviceForeign pair.
inline constexpr const char* kSidecarNotOurs =
    "refusing to overwrite a file Norvaforge did not generate:\n    {}\n"
    "  it is neither a source map of\n    {}\n"
    "  nor a certificate Norvaforge writes, so it looks hand-written and would be lost.\n  {}";
// The last line of the refusals above: what the user can do about a file
// that is not provably ours. A command without --force (bundle) must not
// advise it.
inline constexpr const char* kAdviceForeign = "Move it aside, choose a different output path (-o), or pass --force.";
inline constexpr const char* kAdviceForeignNoForce = "Move it aside or choose a different output path (-o).";
inline constexpr const char* kAdviceSidecar = "Move it aside, pass --force, or build into a clean output directory.";
inline constexpr const char* kAdviceSidecarNoForce = "Move it aside or build into a clean output directory.";
// The first slot is the primary output, not the sidecar that was about to be written.
inline constexpr const char* kPrimaryInspectFailed =
    "refusing to write generated output: could not inspect the primary output\n    {}\n"
    "  {} — cannot prove its sidecar is safe to write.";

// Writing.
inline constexpr const char* kAppeared =
    "refusing to write generated output: the destination appeared while it was being checked:\n    {}\n"
    "  Re-run the build.";
// Goes through open_failure, which supplies the path and the system's reason at run time;
// kUserOpenFailed takes the same two slots and the two must stay alike.
inline constexpr const char* kOpenNoFollowFailed =
    "refusing to write generated output: could not open the destination no-follow (possible symlink swapped in "
    "after inspection):\n    {}\n  {}";
// Depends on file identity alone and is raised before any content is reread, so a replacement with
// equal bytes is refused too.
inline constexpr const char* kReplaced =
    "refusing to write generated output: the destination was replaced while the build was running:\n    {}\n"
    "  it is no longer the same file the pre-flight check authorized overwriting (a different file — even a "
    "Norvaforge-generated one — was moved into place).\n"
    "  Re-run the build.";
// Takes the section name first and the path second, unlike the pre-flight's kNoSection.
inline constexpr const char* kLostSection =
    "refusing to overwrite a `.wasm` Norvaforge cannot prove it created (it lacks the `{}` ownership "
    "section):\n    {}\n  Pass --force to adopt it.";
// Belongs to destinations authorized by a copy of their bytes: forced overwrites and sidecars.
inline constexpr const char* kChanged =
    "refusing to write generated output: the destination changed while the build was running:\n    {}\n"
    "  its content no longer matches what the pre-flight check authorized overwriting.\n"
    "  Re-run the build.";
inline constexpr const char* kCreateFailed = "could not create the output file:\n    {}\n  {}";
// Promises that nothing is left, so it may be used only after the removal has succeeded; otherwise
// kWriteFailedPartLeft applies.
inline constexpr const char* kWriteFailed =
    "could not write the output file:\n    {}\n  {}\n  the part written was removed; nothing of it is left at that path.";
// Slots are the path, the reason the write failed, then the reason the removal failed.
inline constexpr const char* kWriteFailedPartLeft =
    "could not write the output file:\n    {}\n  {}\n"
    "  the part written could not be removed ({}): delete the file before using it.";
// Takes the place of the caller's own open refusal when the directory reports the entry as
// read-only.
inline constexpr const char* kReadOnly =
    "refusing to write output: the destination is read-only:\n    {}\n  {}";
inline constexpr const char* kUserExisting =
    "refusing to overwrite an existing file:\n    {}\n"
    "  an expansion carries no ownership marker, so Norvaforge cannot tell this file from one written by hand.\n"
    "  Move it aside, choose a different output path (-o), or pass --force.";
inline constexpr const char* kUserOpenFailed =
    "refusing to write output: could not open the destination no-follow (possible symlink swapped in after "
    "inspection):\n    {}\n  {}";
inline constexpr const char* kUserNotRegular = "refusing to write output over a non-regular file:\n    {}";
inline constexpr const char* kUnplannedWrite =
    "internal error: write of an unplanned output:\n    {}\n"
    "  every generated output must be declared to OutputPlan::preflight first.";
inline constexpr const char* kUnplannedRewrite =
    "internal error: rewrite of an unplanned output:\n    {}\n"
    "  every generated output must be declared to OutputPlan::preflight first.";
inline constexpr const char* kRewriteUnwritten =
    "internal error: rewrite of an output this invocation has not written:\n    {}\n"
    "  rewrite may only replace an artifact this same plan produced.";
// Given for sidecars and create-only outputs, whose content has no marker or section that a
// rewrite could check again.
inline constexpr const char* kRewriteWithoutProof =
    "internal error: rewrite is only supported for outputs that carry their own ownership proof (text marker / "
    "wasm section):\n    {}";

// Targets and output names.
inline constexpr const char* kUnknownTarget = "unknown --target `{}` (expected one of: {})";
inline constexpr const char* kCertWithStdout = "--emit-cert does not support --sourcemap/--stdout";
inline constexpr const char* kCertTarget =
    "--emit-cert supports --target js (subscript-routing) and js+wasm / wasm (WASM-admission) only";
// Slots are what the name belongs to, the quoted name and the code point. `{:04X}` pads to at
// least four hex digits, so 0x7 prints as U+0007 and 0x2028 as U+2028.
inline constexpr const char* kControlCharacter =
    "refusing to build: the {} {} contains a control or line-separator character (U+{:04X}).\n"
    "  Such a name can break out of a generated comment or config file; rename the source file or choose a "
    "different output path (-o).";
inline constexpr const char* kCreateOutputDir = "could not create output directory {}: {}";
// Used when directory creation names the link that stopped it; the first slot is the wanted
// folder, the second that link.
inline constexpr const char* kOutputDirThroughLink =
    "refusing to create output directory {} through a symbolic link:\n    {}\n"
    "  the folders would be made wherever the link points.\n"
    "  Create the directory yourself, or give its path without the link.";
inline constexpr const char* kNoOutputName =
    "refusing to build: the output path `{}` does not name a file (it has no file stem); choose an output path "
    "such as -o dist/app.js.";

}  // namespace norva::out::msg
