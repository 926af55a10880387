#pragma once
// One test module of `norva test` taken from its source to its verdict:
// lowered with the run-time helpers inlined, written alone into a fresh
// working directory next to an installed run-time package, run under
// Node.js with both streams captured, and the directory removed before the
// verdict is handed back.

#include <string>

namespace norva::cli {

struct TestVerdict {
  bool passed = false;
  std::string output;   // passed: the program's standard output, decoded
  std::string failure;  // failed: the failure text
};

// `file` is the path as found; `name` its last component, as the messages
// name the module.
TestVerdict run_test_file(const std::string& file, const std::string& name);

}  // namespace norva::cli
