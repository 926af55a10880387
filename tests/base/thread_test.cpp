/*
 * Runs callables on threads of a requested name and stack size, and checks the clock and the
 * terminal probe. The callables write to locals of the test, which reads them straight after
 * run_thread returns, so the call must not return before the thread has finished.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "base/clock.h"
#include "base/console.h"
#include "base/thread.h"
#include "support/capture.h"

namespace norva {
namespace {

// Uses about `depth` * 4 KiB of stack; returns depth + 1 when every frame
// kept its contents.
int deep(int depth) {
  volatile char frame[4096];
  std::memset(const_cast<char*>(frame), depth & 0xff, sizeof frame);
  const int below = depth == 0 ? 0 : deep(depth - 1);
  // The check follows the deeper calls, so a frame they overwrote lowers the count. At depth 5000
  // it reads frame[904] and expects 136; both sides are char, so signedness does not matter.
  return below + (frame[depth % sizeof frame] == static_cast<char>(depth & 0xff) ? 1 : 0);
}

TEST(Thread, HasTheRequestedNameAndStack) {
  constexpr std::size_t kStack = std::size_t{256} << 20;
  std::string name;
  std::size_t stack = 0;
  int sum = -1;
  Status status = run_thread("norva-test-thrd", kStack, [&] {
    name = current_thread_name();
    stack = current_thread_stack_size();
    sum = deep(16384);  // 64 MiB: far beyond a default 8 MiB stack
  });
  ASSERT_TRUE(status.ok()) << status.error().message();
  EXPECT_EQ(name, "norva-test-thrd");
  EXPECT_GE(stack, kStack);
  EXPECT_EQ(sum, 16385);
}

TEST(Thread, LongNamesAreCutToWhatTheSystemKeeps) {
  std::string name;
  // Linux keeps 16 bytes for a thread name, the closing NUL included, which leaves 15 characters.
  ASSERT_TRUE(run_thread("a-name-longer-than-fifteen", 1 << 20, [&] { name = current_thread_name(); }).ok());
  EXPECT_EQ(name, "a-name-longer-t");
}

TEST(Thread, ImpossibleStackIsAnErrorNotACrash) {
  bool ran = false;
  Status status = run_thread("huge", ~std::size_t{0} >> 1, [&] { ran = true; });
  EXPECT_FALSE(status.ok());
  EXPECT_FALSE(ran);
}

TEST(Clock, MonotonicAndSleep) {
  const auto before = monotonic_ns();
  sleep_for(std::chrono::milliseconds(20));
  const auto after = monotonic_ns();
  EXPECT_GE(after - before, 20'000'000u);
  EXPECT_GT(unix_seconds(), 1'700'000'000);
}

TEST(Console, ColourTerminalProbeNeedsATerminal) {
  // Inside the capture standard error is a file, never a terminal.
  bool colour = true;
  // `colour` starts as true, so a probe that never ran would fail the test too.
  testing::capture_fd(2, [&] { colour = stderr_is_colour_terminal(); });
  EXPECT_FALSE(colour);
}

}  // namespace
}  // namespace norva
