#pragma once
// Shared by the modes that print something of a parsed module.

#include <functional>
#include <string>

#include "parser/parser.h"

namespace nvdump {

// Runs `work` on a thread with a stack as large as the compiler's worker
// (deep trees are legal input), then prints the text it left in its
// argument; `work` returns the exit code.
int print_on_big_stack(const std::string& path, const char* thread_name,
                       const std::function<int(std::string& output)>& work);

// Parses `text` and prints `render(module)`, or the parse errors in their
// debug form (exit code 1).
int print_parsed(const std::string& path, const std::string& text, const char* thread_name,
                 const std::function<std::string(const norva::Module&)>& render);

}  // namespace nvdump
