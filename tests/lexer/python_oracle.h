#pragma once
// Runs CPython (python3) as an oracle from the lexer tests.

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace norva::testing {

// Runs `python3 <args>` through the shell and returns its standard output,
// or nothing when it could not run or failed. `args` is shell-quoted by
// the caller (test-controlled paths only).
inline std::optional<std::string> run_python(const std::string& args) {
  const std::string command = "python3 " + args;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char buf[65536];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  if (pclose(pipe) != 0) return std::nullopt;
  return out;
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

inline std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace norva::testing
