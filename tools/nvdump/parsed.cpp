/*
 * Runs a mode's work on a thread with a large stack and prints its text afterwards from the
 * calling thread; print_parsed builds on this by parsing and rendering inside that work.
 */
#include "parsed.h"

#include <fmt/format.h>

#include <cstdio>

#include "base/thread.h"

namespace nvdump {

int print_on_big_stack(const std::string& path, const char* thread_name,
                       const std::function<int(std::string& output)>& work) {
  constexpr std::size_t kStackBytes = std::size_t{512} << 20;
  int status = 0;
  std::string output;
  // Both locals are captured by reference and read just below, so this relies on the work being
  // finished when run_thread returns.
  const norva::Status started = norva::run_thread(thread_name, kStackBytes, [&] { status = work(output); });
  if (!started.ok()) {
    fmt::print(stderr, "Error: {}: {}\n", path, started.error().message());
    return 1;
  }
  std::fwrite(output.data(), 1, output.size(), stdout);
  return status;
}

int print_parsed(const std::string& path, const std::string& text, const char* thread_name,
                 const std::function<std::string(const norva::Module&)>& render) {
  return print_on_big_stack(path, thread_name, [&](std::string& output) {
    // Parsed, rendered and destroyed inside the work, so deep recursion stays on the big stack.
    norva::ParseResult result = norva::parse(text);
    if (!result.ok()) {
      output = norva::debug_string(result.errors()) + "\n";
      return 1;
    }
    output = render(result.value());
    return 0;
  });
}

}  // namespace nvdump
