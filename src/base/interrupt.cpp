#include "base/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace norva {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kCount = sizeof kSignals / sizeof kSignals[0];

volatile std::sig_atomic_t g_received = 0;
std::atomic<int> g_child{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads it");

struct sigaction g_previous[kCount];
bool g_caught[kCount] = {};
int g_depth = 0;

extern "C" void on_interrupt(int signal) {
  if (g_received == 0) g_received = signal;
  const int child = g_child.load(std::memory_order_relaxed);
  if (child > 0) ::kill(child, signal);
}

}  // namespace

InterruptScope::InterruptScope() {
  if (g_depth++ > 0) return;
  g_received = 0;
  struct sigaction action = {};
  action.sa_handler = on_interrupt;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kCount; ++i) {
    g_caught[i] = false;
    if (::sigaction(kSignals[i], nullptr, &g_previous[i]) != 0) continue;
    if (g_previous[i].sa_handler == SIG_IGN) continue;  // nohup, a background job
    g_caught[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

InterruptScope::~InterruptScope() {
  if (--g_depth > 0) return;
  for (std::size_t i = 0; i < kCount; ++i) {
    if (g_caught[i]) ::sigaction(kSignals[i], &g_previous[i], nullptr);
  }
}

int InterruptScope::received() { return g_received; }

void InterruptScope::end_by(int signal) {
  std::fflush(nullptr);
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  std::_Exit(128 + signal);
}

void forward_interrupts_to(int pid) {
  g_child.store(pid, std::memory_order_relaxed);
  // A signal that came while the child was being started found no child to
  // pass it on to: it goes now. (One that comes after the store above is
  // passed on by the handler; the child may get it twice, which ends it
  // all the same.)
  const int signal = g_received;
  if (pid > 0 && signal != 0) ::kill(pid, signal);
}

}  // namespace norva
