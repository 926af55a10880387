#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/heap.h"

namespace norva {
namespace {

// The "VmFlags" line of the mapping of /proc/self/smaps that holds `address`.
std::string vm_flags_at(std::uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long long first = 0;
    unsigned long long last = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx ", &first, &last) == 2 && line.find(':') > line.find(' ')) {
      inside = first <= address && address < last;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

bool huge_pages_on_advice() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::stringstream text;
  text << setting.rdbuf();
  return text.str().find("[always]") != std::string::npos || text.str().find("[madvise]") != std::string::npos;
}

// The heap a command allocates from after `prepare_heap` is advised as
// huge-page memory, even when earlier work left free space at its top.
TEST(Heap, LaterBlocksLieInAdvisedMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's allocator replaces the process heap";
#endif
  if (!huge_pages_on_advice()) GTEST_SKIP() << "huge pages are off on this machine";
  // Free space at the top of the heap, as a program's start-up leaves it.
  void* volatile early = std::malloc(std::size_t{3} << 20);
  std::free(early);

  prepare_heap(std::size_t{64} << 20);
  // Small and large blocks, the way a syntax tree and an output text grow.
  // The first small blocks may reuse chunks freed below the advised range
  // by earlier work (the test framework's own); a tree's millions of
  // records come after those are used up, so the last of a batch is the
  // one that must lie in advised memory.
  for (std::size_t size : {std::size_t{96}, std::size_t{336}, std::size_t{8} << 20}) {
    const std::size_t count = size < 4096 ? 20000 : 1;
    std::vector<void*> blocks;
    blocks.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      blocks.push_back(std::malloc(size));
      ASSERT_NE(blocks.back(), nullptr);
    }
    const std::string flags = vm_flags_at(reinterpret_cast<std::uintptr_t>(blocks.back()));
    EXPECT_NE(flags.find(" hg"), std::string::npos) << size << " bytes: " << flags;
    for (void* block : blocks) std::free(block);
  }
}

}  // namespace
}  // namespace norva
