#pragma once
// The compiler parses and analyses on a worker thread with a 512 MiB stack;
// the fuzz targets give their code under test the same room. A new thread per
// input is slow under ASan (it clears the shadow of the whole stack on exit),
// so when the calling thread already has that much stack (start the fuzzer
// under `ulimit -s 1048576`) the input runs on it directly.
#include <cstddef>
#include <cstdlib>

#include "base/thread.h"

namespace fuzz {

inline constexpr std::size_t kWorkerStack = std::size_t{512} << 20;

template <class Body>
void run_on_big_stack(const Body& body) {
  static const bool enough = norva::current_thread_stack_size() >= kWorkerStack;
  if (enough) {
    body();
    return;
  }
  if (!norva::run_thread("fuzz-worker", kWorkerStack, body).ok()) std::abort();
}

}  // namespace fuzz
