#pragma once
// Ctrl-C while the tool holds something it must clean up (a working
// directory with a running program in it). While an InterruptScope lives,
// the first SIGINT, SIGTERM or SIGHUP does not end the process at once: it
// is recorded, passed on to the child process run_process is waiting for,
// and the owner, once it has cleaned up, ends the process by that signal,
// as a shell expects of an interrupted command. A signal the process
// ignored when the scope began stays ignored.

namespace norva {

class InterruptScope {
 public:
  InterruptScope();
  ~InterruptScope();
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

  // The signal received since the outermost scope began, or 0.
  static int received();
  // Flushes the standard streams and ends the process by `signal`, with
  // the signal's default action.
  [[noreturn]] static void end_by(int signal);
};

// The child a recorded signal is passed on to while it runs (0: none).
// For run_process; a no-op outside a scope.
void forward_interrupts_to(int pid);

}  // namespace norva
