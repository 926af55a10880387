#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace norva {

// Runs `body` on a new thread with the given name (at most 15 bytes are
// kept by the system) and stack size, and waits for it to finish. An error
// means the thread could not be started; `body` has then not run. `body`
// must not let an exception escape (the process would terminate).
Status run_thread(std::string_view name, std::size_t stack_bytes, const std::function<void()>& body);

// The calling thread's name as the system records it.
std::string current_thread_name();

// The size of the calling thread's stack in bytes.
std::size_t current_thread_stack_size();

}  // namespace norva
