#pragma once
// Texts of the compilation unit's failures. {fmt} templates; keep them byte
// for byte.

#include <cstddef>

namespace norva::driver::msg {

inline constexpr const char* kFileNotFound = "File not found: {}";
// A device, pipe or socket: reading one can block for ever (a pipe with no
// writer) or never end (/dev/zero), and a compile would write its outputs
// beside it.
inline constexpr const char* kNotRegular = "cannot read {}: not a regular file (a device, pipe or socket)";
inline constexpr const char* kNotUtf8 = "cannot read {}: stream did not contain valid UTF-8";
inline constexpr const char* kNesting = "expression nested too deeply to compile (exceeds the maximum of {} levels)";
inline constexpr const char* kNestingNote =
    "simplify or split the deeply-nested expression — this limit guards against stack exhaustion on pathological "
    "input";
// How many reports of one kind a terminal is shown: a file can hold
// thousands of faults of one kind (10,000 nested blocks), and past the
// first few more reports only bury them. The rest are counted in one line;
// the failure keeps them all.
inline constexpr std::size_t kShownReports = 50;
inline constexpr const char* kMoreCompileErrors = "... and {} more compile error(s) not shown\n";

}  // namespace norva::driver::msg
