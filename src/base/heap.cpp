#include "base/heap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <unistd.h>

namespace norva {

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
char* const kNoBreak = reinterpret_cast<char*>(-1);

}  // namespace

void prepare_heap(std::size_t step_bytes) {
#if defined(__GLIBC__)
  // One arena: the worker thread that runs a command would otherwise get a
  // heap of its own, mapped in 64 MiB pieces the advice below never covers.
  mallopt(M_ARENA_MAX, 1);
  // Grow (and give back) in large steps; blocks up to the largest fixed
  // threshold come from the heap too, so a growing output buffer or body
  // reuses advised memory instead of a fresh mapping per doubling.
  mallopt(M_TOP_PAD, static_cast<int>(step_bytes));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(step_bytes));
  mallopt(M_MMAP_THRESHOLD, 32 << 20);

  // Make the heap take its first large step now and advise that range:
  // blocks of 1 MiB until the break moves (the free space at the top of a
  // heap that has already been used may hold a few of them).
  auto* const before = static_cast<char*>(sbrk(0));
  constexpr int kMaxProbes = 64;
  // Volatile: the compiler would otherwise drop blocks freed unused.
  void* volatile probes[kMaxProbes] = {};
  char* after = before;
  for (int i = 0; i < kMaxProbes && after == before; ++i) {
    probes[i] = std::malloc(std::size_t{1} << 20);
    after = static_cast<char*>(sbrk(0));
  }
  // The free space the probes were cut from is where the next blocks come
  // from: advise from the lowest probe on, not only the new step.
  auto lowest = reinterpret_cast<std::uintptr_t>(after);
  for (void* probe : probes) {
    if (probe != nullptr) lowest = std::min(lowest, reinterpret_cast<std::uintptr_t>(probe));
  }
  for (void* probe : probes) std::free(probe);
  if (before == kNoBreak || after == kNoBreak || after <= before) return;
  const std::uintptr_t first = lowest & ~(kPage - 1);
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(after) & ~(kHugePage - 1);
  if (last > first) {
    // Advice only: where huge pages are off, the heap keeps small pages.
    (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
#else
  (void)step_bytes;
#endif
}

void release_free_heap() {
#if defined(__GLIBC__)
  (void)malloc_trim(0);
#endif
}

PageText::PageText(std::string_view text) : size_(text.size()) {
  if (text.empty()) return;
  void* pages = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<char*>(pages);
  std::memcpy(data_, text.data(), size_);
}

PageText::PageText(PageText&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PageText& PageText::operator=(PageText&& other) noexcept {
  if (this != &other) {
    PageText gone(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

PageText::~PageText() {
  if (data_ != nullptr) (void)munmap(data_, size_);
}

}  // namespace norva
