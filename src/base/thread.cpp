/*
 * Runs a function on a thread of a chosen name and stack size, and reports the calling thread's
 * own name and stack size. run_thread() blocks until the new thread ends, which lets it hand over
 * data from its own stack frame.
 */
#include "base/thread.h"

#include <pthread.h>

#include <cstring>
#include <memory>

namespace norva {
namespace {

// Lives in run_thread's frame and only borrows body; both stay valid because the join comes before
// the return.
struct Start {
  std::string name;
  const std::function<void()>* body;
};

void* thread_main(void* arg) {
  auto* start = static_cast<Start*>(arg);
  // Naming is best effort: a name the system refuses leaves the default.
  ::pthread_setname_np(::pthread_self(), start->name.c_str());
  (*start->body)();
  return nullptr;
}

// The pthread calls return their error code instead of setting errno, so it is passed in.
Error pthread_error(const char* what, int code) {
  return make_error("{}: {}", what, std::strerror(code));
}

}  // namespace

Status run_thread(std::string_view name, std::size_t stack_bytes,
                  const std::function<void()>& body) {
  pthread_attr_t attr;
  if (int rc = ::pthread_attr_init(&attr); rc != 0) return pthread_error("pthread_attr_init", rc);
  // Destroys the attributes on every return from here on, including the early ones.
  std::unique_ptr<pthread_attr_t, int (*)(pthread_attr_t*)> guard(&attr, ::pthread_attr_destroy);
  if (int rc = ::pthread_attr_setstacksize(&attr, stack_bytes); rc != 0) {
    return pthread_error("cannot set the thread's stack size", rc);
  }
  // Linux keeps at most 15 bytes of a thread name.
  Start start{std::string(name.substr(0, 15)), &body};
  pthread_t thread;
  if (int rc = ::pthread_create(&thread, &attr, thread_main, &start); rc != 0) {
    return pthread_error("cannot create the thread", rc);
  }
  // Must come before start goes out of scope, as the thread reads it.
  if (int rc = ::pthread_join(thread, nullptr); rc != 0) {
    return pthread_error("cannot wait for the thread", rc);
  }
  return {};
}

std::string current_thread_name() {
  char name[64] = {};
  if (::pthread_getname_np(::pthread_self(), name, sizeof name) != 0) return {};
  return name;
}

std::size_t current_thread_stack_size() {
  pthread_attr_t attr;
  // On success this fills attr with resources of its own, so it has to be destroyed below; on
  // failure there is nothing to destroy and the size is given as 0.
  if (::pthread_getattr_np(::pthread_self(), &attr) != 0) return 0;
  std::size_t size = 0;
  ::pthread_attr_getstacksize(&attr, &size);
  ::pthread_attr_destroy(&attr);
  return size;
}

}  // namespace norva
