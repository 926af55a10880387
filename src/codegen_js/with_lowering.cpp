// `with` and `async with`: the context-manager protocol expanded inline.
//
// Each context expression is evaluated once; `__enter__` is called when the
// object has it (else the object itself is the value), and `__exit__` runs
// exactly once: from `catch` with the exception's type and the exception
// (the traceback is null), whose true result swallows it, or from
// `finally` with three nulls. An object without an exit method is closed
// with `close()` when it has one. Several items nest, the later ones inside
// the `try` of the earlier ones.

#include <fmt/core.h>

#include "codegen_js/lowering.h"

namespace norva::js {

void emit_with(Emitter& e, const std::vector<WithItem>& items, std::size_t first, const Block& body, bool is_async) {
  if (first >= items.size()) {
    emit_block(e, body);
    return;
  }
  const WithItem& item = items[first];
  const std::string m = fmt::format("__cm{}", e.temp_counter++);
  const std::string_view enter = is_async ? "__aenter__" : "__enter__";
  const std::string_view exit = is_async ? "__aexit__" : "__exit__";
  // In a coroutine keeping a handling record (coroutine_handling.cpp) each
  // await hands over what it handles and takes it back.
  const bool coroutine = is_async && e.coro_frame;
  if (coroutine) {
    need_runtime(e, "__pyCoroAway");
    need_runtime(e, "__pyCoroBack");
  }
  const std::string_view await_open = !is_async ? "" : coroutine ? "__pyCoroBack(await __pyCoroAway(" : "await ";
  const std::string_view await_close = coroutine ? ", __coro), __coro)" : "";

  e.write_indent();
  e.write(fmt::format("const {} = ", m));
  emit_expr_guarded(e, item.context);
  e.write(";\n");
  // An awaited method's result comes boxed when it has a `then` of its own
  // (the host would otherwise take it for a promise): the value is unboxed.
  if (is_async) need_runtime(e, "__pyAwaited");
  const std::string_view unbox_open = is_async ? "__pyAwaited(" : "";
  const std::string_view unbox_close = is_async ? ")" : "";
  if (!item.target) {
    e.write_line(fmt::format("if ({0} !== null && typeof {0}.{1} === \"function\") {2}{0}.{1}(){3};", m, enter,
                             await_open, await_close));
  } else {
    const std::string result = fmt::format("{}_r", m);
    e.write_line(fmt::format("const {0} = ({1} !== null && typeof {1}.{2} === \"function\") ? {4}{3}{1}.{2}(){6}{5} : {1};",
                             result, m, enter, await_open, unbox_open, unbox_close, await_close));
    std::vector<Expr> targets;
    targets.push_back(*item.target);
    emit_assign(e, targets, Expr(Expr::Name{result}, item.context.span));
  }
  e.write_line(fmt::format("let {}_exc = null;", m));
  e.write_line("try {");
  ++e.indent;
  emit_with(e, items, first + 1, body, is_async);
  --e.indent;
  e.write_line(fmt::format("}} catch ({}_e) {{", m));
  ++e.indent;
  e.write_line(fmt::format("{0}_exc = {0}_e;", m));
  // The exit method runs while the exception is being handled, as an
  // `except` clause does: a bare `raise` in it (or in a function it calls)
  // throws it again, and another exception it raises records it as its
  // context.
  need_runtime(e, "__pyChain");
  // An asynchronous exit method may suspend: its frame keeps a handling
  // record as a suspending `except` clause does (a coroutine's clause, the
  // coroutine's record).
  const bool coroutine_record = e.coro_frame;
  if (coroutine_record) {
    need_runtime(e, "__pyCoroHandle");
    need_runtime(e, "__pyCoroHandled");
    e.write_line(fmt::format("const {0}_h = __pyCoroHandle(__coro, {0}_e);", m));
  } else if (is_async) {
    need_runtime(e, "__pyHandleFrame");
    need_runtime(e, "__pySuspending");
    need_runtime(e, "__pyResumed");
    e.write_line(fmt::format("const {0}_h = __pyHandleFrame({0}_e);", m));
  } else {
    need_runtime(e, "__pyHandleFrom");
    e.write_line(fmt::format("const {0}_h = __pyHandleFrom({0}_e);", m));
  }
  e.write_line("try {");
  ++e.indent;
  // The exit method gets the exception's type and the exception, as
  // Python passes them (`issubclass(kind, KeyError)` must work on the first).
  // Its result swallows the exception when it is true as Python tests
  // truth (an empty list or dict does not).
  need_runtime(e, "pyType");
  need_runtime(e, "pyBool");
  if (coroutine) {
    e.write_line(fmt::format("if ({0} !== null && typeof {0}.{1} === \"function\") "
                             "{{ if (!pyBool(__pyAwaited(__pyCoroBack(await __pyCoroAway({0}.{1}(pyType({0}_e), "
                             "{0}_e, null), __coro), __coro)))) throw {0}_e; }}",
                             m, exit));
  } else if (is_async) {
    e.write_line(fmt::format("if ({0} !== null && typeof {0}.{1} === \"function\") "
                             "{{ if (!pyBool(__pyAwaited(__pyResumed(await __pySuspending({0}.{1}(pyType({0}_e), "
                             "{0}_e, null), {0}_h), {0}_e, {0}_h)))) throw {0}_e; }}",
                             m, exit));
  } else {
    e.write_line(fmt::format("if ({0} !== null && typeof {0}.{1} === \"function\") "
                             "{{ if (!pyBool({0}.{1}(pyType({0}_e), {0}_e, null))) throw {0}_e; }}",
                             m, exit));
  }
  e.write_line(fmt::format("else {{ {0}?.close?.(); throw {0}_e; }}", m));
  --e.indent;
  if (coroutine_record) {
    e.write_line(fmt::format("}} catch ({0}_x) {{ throw __pyChain({0}_x, {0}_e); }} finally {{ __pyCoroHandled(__coro, {0}_h); }}", m));
  } else {
    need_runtime(e, "__pyHandleTo");
    e.write_line(fmt::format("}} catch ({0}_x) {{ throw __pyChain({0}_x, {0}_e); }} finally {{ __pyHandleTo({0}_h{1}); }}",
                             m, is_async ? ".before" : ""));
  }
  --e.indent;
  e.write_line("} finally {");
  ++e.indent;
  e.write_line(fmt::format("if ({0}_exc === null) {{ if ({0} !== null && typeof {0}.{1} === \"function\") "
                           "{2}{0}.{1}(null, null, null){3}; else {0}?.close?.(); }}",
                           m, exit, await_open, await_close));
  --e.indent;
  e.write_line("}");
}

}  // namespace norva::js
