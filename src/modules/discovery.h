#pragma once
// Finding the source files below a path for `fmt`, `lint` and `test`: one
// recursive walk that skips hidden directories, build output and installed
// packages, with a file filter per command, and the order the commands then
// process the files in.
//
// The walk never follows a symbolic link, neither into a directory (a link
// to an ancestor would walk forever) nor to a file (rewriting it would
// modify a file outside the tree, or replace the link). Only regular files
// are taken; devices, pipes and sockets are passed over.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace norva {

// Each walk appends the files below `dir` that pass its filter to `files`,
// and returns the first I/O error met (what was appended so far stays).
// `dir` itself is never tested against the skip rules, so "." walks.
Status collect_source_files(const std::string& dir, std::vector<std::string>& files);  // fmt
Status collect_lint_files(const std::string& dir, std::vector<std::string>& files);    // lint
Status collect_test_files(const std::string& dir, std::vector<std::string>& files);    // test

// The filters, on a file's name: "nv" exactly as its extension; for tests
// also a stem that begins with "test_" or ends with "_test".
bool is_source_file_name(std::string_view name);
bool is_test_file_name(std::string_view name);

// Whether the walk skips a directory of this name: hidden ones, "target"
// and "node_modules".
bool is_skipped_directory_name(std::string_view name);

// Component by component, each compared as bytes: "a/b.nv" comes before
// "a-b.nv" because "a" sorts before "a-b.nv".
bool path_less(std::string_view a, std::string_view b);
void sort_paths(std::vector<std::string>& paths);

using FileWalk = Status (*)(const std::string& dir, std::vector<std::string>& files);

// The files `fmt` and `lint` work on for their path argument: a path that
// is not a directory alone, whatever its name (reading it then says what is
// wrong with it); else the files `walk` finds below it, sorted. A path that
// does not exist fails as the walk's listing fails.
Result<std::vector<std::string>> files_for_path(const std::string& path, FileWalk walk);

}  // namespace norva
