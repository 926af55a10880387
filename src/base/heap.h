#pragma once

#include <cstddef>
#include <string_view>

namespace norva {

// Sets up the process heap for a compiler's pattern of work: millions of
// small records that live until the command ends.
//
// Every thread allocates from the one heap, which grows `step_bytes` at a
// time, and the first step is advised to the kernel as huge-page memory.
// On a machine where a fresh 4 KiB page costs a fault on first touch (most
// of all a virtualised one), those faults were the largest single cost of a
// compile; with 2 MiB pages there are 512 times fewer. Nothing is touched
// up front: resident memory still grows only with use, in 2 MiB steps.
//
// Call it once, early in `main`, before any other thread starts. Where the
// allocator or the kernel does not offer these settings, it changes nothing.
void prepare_heap(std::size_t step_bytes);

// Gives the heap's free memory back to the kernel: the top above the
// highest block in use and the free pages between blocks. The settings
// above keep up to `step_bytes` of free heap for the next allocation, right
// for one command; a process that waits between pieces of work (watch
// mode) calls this after each piece, so it does not hold its largest
// piece's memory while idle. Changes nothing where the allocator cannot.
void release_free_heap();

// A copy of a text in pages mapped for it alone, outside the heap, given
// back to the kernel when the copy is destroyed. For a large buffer that
// lives for one phase (a cleaned copy of the source the parse reads): in
// the heap its freed block would stay resident, a hole the later phases'
// larger blocks do not fit in, and count once more in the command's peak.
class PageText {
 public:
  PageText() noexcept = default;
  explicit PageText(std::string_view text);  // throws std::bad_alloc
  PageText(PageText&& other) noexcept;
  PageText& operator=(PageText&& other) noexcept;
  PageText(const PageText&) = delete;
  PageText& operator=(const PageText&) = delete;
  ~PageText();

  [[nodiscard]] char* data() noexcept { return data_; }
  [[nodiscard]] std::string_view view() const noexcept { return {data_, size_}; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace norva
