#pragma once
// One function per nvdump mode; each returns the process exit code.

#include <string>
#include <vector>

namespace nvdump {

int dump_tokens(const std::string& path, const std::string& text);
int dump_ast(const std::string& path, const std::string& text);
int dump_admission(const std::string& path, const std::string& text);
int dump_wasm(const std::vector<std::string>& args);
int dump_glue(const std::string& path, const std::string& text, const std::string& dir);

}  // namespace nvdump
