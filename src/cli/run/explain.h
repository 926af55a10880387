#pragma once
// `norva run --explain`: a short boxed explanation of a crash, read from the
// standard error of `node --enable-source-maps`, whose stack frames already
// name the source file.

#include <optional>
#include <string>
#include <string_view>

namespace norva::cli {

// The box (it begins with a line break and ends with one), or nothing when
// the text holds no error line. `file_name` is the last component of the
// source path ("app.nv").
std::optional<std::string> explain_crash(std::string_view stderr_text, std::string_view file_name);

}  // namespace norva::cli
