#pragma once
// Shared by the modes that print something of a parsed module.

#include <functional>
#include <string>

#include "parser/parser.h"

namespace nvdump {

// Parses `text` and prints `render(module)`, or the parse errors in their
// debug form (exit code 1). Deep trees are legal input, so parsing and
// rendering run on a thread with a stack as large as the compiler's worker.
int print_parsed(const std::string& path, const std::string& text, const char* thread_name,
                 const std::function<std::string(const norva::Module&)>& render);

}  // namespace nvdump
