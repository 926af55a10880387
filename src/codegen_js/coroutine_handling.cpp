// What a coroutine handles across its awaits. A function called from an
// `except` clause sees the clause's exception as handled (a bare `raise` in
// it throws that exception again). A coroutine awaited from a clause must
// see it after its own awaits too, but the host resumes it from its job
// queue, where the awaiter's clause is not running. So an async function
// that may suspend keeps a record of what it handles (the run-time's
// __pyCoroFrame):
//
//   const __coro = __pyCoroFrame();
//   try {
//       ... __pyCoroAwaited(await __pyCoroAway(value, __coro), __coro) ...
//   } finally {
//       __pyCoroLeave(__coro);
//   }
//
// Every `await` of its body hands over what the code it suspends into
// handles and takes its own back on resuming; its clauses record what they
// handle in it (try_lowering.cpp, with_lowering.cpp).

#include "codegen_js/lowering.h"

namespace norva::js {

void emit_function_body(Emitter& e, const Block& body, bool is_async, bool is_generator) {
  if (!is_async || is_generator || !may_suspend(body)) {
    emit_body_block(e, body, is_generator && !is_async);
    return;
  }
  need_runtime(e, "__pyCoroFrame");
  need_runtime(e, "__pyCoroLeave");
  const ModeScope coro_scope(e.coro_frame, true);
  e.write_line("const __coro = __pyCoroFrame();");
  e.write_line("try {");
  ++e.indent;
  emit_body_block(e, body, false);
  --e.indent;
  e.write_line("} finally {");
  e.write_line("    __pyCoroLeave(__coro);");
  e.write_line("}");
}

std::string_view awaited_open(Emitter& e) {
  if (!e.coro_frame) return "(await ";
  need_runtime(e, "__pyCoroBack");
  need_runtime(e, "__pyCoroAway");
  return "(__pyCoroBack(await __pyCoroAway(";
}

std::string_view awaited_close(const Emitter& e) { return e.coro_frame ? ", __coro), __coro))" : ")"; }

void write_async_loop_resumed(Emitter& e) {
  if (!e.coro_frame) return;
  need_runtime(e, "__pyCoroBack");
  e.write_line("__pyCoroBack(null, __coro);");
}

}  // namespace norva::js
