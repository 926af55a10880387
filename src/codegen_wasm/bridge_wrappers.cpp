// Section 15: one exported wrapper per admitted function. A wrapper guards
// its 64-bit arguments, copies lists and arrays into linear memory, calls
// the export, checks the overflow flag, copies containers back in place,
// checks for a raised exception, converts the result and gives back the
// memory of the call; with twins, whatever the fast path cannot answer
// exactly is answered by the twin.

#include <fmt/format.h>

#include "codegen_wasm/bridge_internal.h"
#include "codegen_wasm/bridge_texts.h"

namespace norva::bridge {
namespace {

namespace text = bridge_text;

// Gives the text of one argument in the call to the export. Scalars and plain pointers convert the
// parameter expression in place. A list or array is referred to by its position instead, because
// append_wrapper has already written a line that copies it in under that same position; the two
// templates must agree on how that name is formed.
std::string argument_expression(const WasmType& type, std::string_view x, std::size_t position) {
  switch (type.kind) {
    case WasmKind::I64: return fmt::format(text::kArgI64Fmt, x);
    case WasmKind::F64: return fmt::format(text::kArgF64Fmt, x);
    case WasmKind::I32: return fmt::format(text::kArgI32Fmt, x);
    case WasmKind::Ptr: return fmt::format(text::kArgPtrFmt, x);
    case WasmKind::PtrList:
    case WasmKind::PtrArray: return fmt::format(text::kArgWriteBackFmt, position);
    case WasmKind::F32: return fmt::format(text::kArgF32Fmt, x);
    case WasmKind::PtrDict:
    case WasmKind::PtrTuple:
    case WasmKind::PtrClosure: break;
  }
  return fmt::format(text::kArgOtherFmt, x);
}

// Wraps the raw call result in its conversion. `raw` may be the whole call expression or the name
// of the variable that holds it, and append_wrapper picks which. Kinds without a conversion,
// arrays among them, get the refusal text at the end.
std::string result_expression(const WasmType& type, std::string_view raw) {
  switch (type.kind) {
    case WasmKind::I64: return fmt::format(text::kResI64Fmt, raw);
    case WasmKind::F64: return fmt::format(text::kResF64Fmt, raw);
    case WasmKind::I32: return fmt::format(text::kResI32Fmt, raw);
    case WasmKind::Ptr: return fmt::format(text::kResPtrFmt, raw);
    case WasmKind::PtrList: return fmt::format(text::kResListFmt, raw, double_quote_js(list_kind(type.element())));
    default: break;
  }
  // The refusal quotes the expression inside a single-quoted literal; an
  // argument that is itself a refusal brings quotes of its own.
  const std::string quoted = quote_js_string(raw);
  // quote_js_string returns at least its two quotes, so the substr is in range even for empty
  // text. Only the escaping is wanted here, since the template has its own quotes: g('x') goes in
  // as g(\'x\').
  return fmt::format(text::kResOtherFmt, std::string_view(quoted).substr(1, quoted.size() - 2));
}

// Neither pointer owns anything. `name` points into the wrapper's vector of names and `type` into
// the signature, so both must stay alive and unmoved while containers are in use.
struct Container {
  std::size_t position;
  const std::string* name;  // sanitised
  const WasmType* type;
};

}  // namespace

// Builds the text in pieces and joins them at the end. With overflow checks, no twin, and
// parameters n (I64) and xs (PtrList), the order is: guard on n, copy-in of xs at position 1, flag
// reset, call, overflow check, write-back of xs, error check if the function can raise, return.
// The flags must describe the module that the wrapper will call, because they alone decide which
// checks are written.
void append_wrapper(std::string& out, const WasmSignature& sig, bool uses_heap, bool raises_errors,
                    bool overflow_checked, bool fallback) {
  // The sanitised name is used for the wrapper and its twin. The call to the export and the thrown
  // messages take sig.name unchanged.
  const std::string f = sanitize_js_identifier(sig.name);
  const std::string_view indent = uses_heap ? "    " : "  ";

  std::vector<std::string> names;
  names.reserve(sig.params.size());
  // All names are in place before the loop below stores pointers to them; adding one later could
  // move the strings.
  for (const auto& param : sig.params) names.push_back(sanitize_js_identifier(param.first));
  std::string param_list;
  // The twin sees each array through a view that indexes it as NumPy does.
  std::string twin_args;
  for (std::size_t j = 0; j < names.size(); ++j) {
    if (j) {
      param_list += ", ";
      twin_args += ", ";
    }
    param_list += names[j];
    const WasmType& type = sig.params[j].second;
    twin_args += type.kind == WasmKind::PtrArray && fallback
                     ? fmt::format(text::kArrayViewArgFmt, names[j], double_quote_js(dtype_key(type.dtype)), type.ndim)
                     : names[j];
  }

  std::string guard_condition;
  std::vector<Container> lists;
  std::vector<Container> arrays;
  std::string arguments;
  for (std::size_t j = 0; j < sig.params.size(); ++j) {
    const WasmType& type = sig.params[j].second;
    if (type.kind == WasmKind::I64) {
      if (!guard_condition.empty()) guard_condition += text::kGuardJoin;
      // One term per I64 parameter, joined into a single condition. Without such a parameter the
      // condition stays empty and no guard is written.
      guard_condition += fmt::format(text::kGuardTermFmt, names[j]);
    }
    if (type.kind == WasmKind::PtrList) lists.push_back({j, &names[j], &type});
    if (type.kind == WasmKind::PtrArray) arrays.push_back({j, &names[j], &type});
    if (j) arguments += ", ";
    arguments += argument_expression(type, names[j], j);
  }
  const bool write_backs = !lists.empty() || !arrays.empty();
  const std::string call = fmt::format(text::kCallFmt, sig.name, arguments);

  // G: a BigInt beyond 64 bits never reaches the module.
  std::string guard;
  if (overflow_checked && !guard_condition.empty()) {
    guard = fallback ? fmt::format(text::kGuardFallbackFmt, guard_condition, f, twin_args)
                     : fmt::format(text::kGuardThrowFmt, guard_condition, sig.name);
  }

  // V: the module flagged a result or intermediate beyond 64 bits.
  std::string overflow;
  if (overflow_checked) {
    // This text goes in front of the write-backs. An overflowed call therefore leaves the caller's
    // lists and arrays as they were, and the twin starts from the original arguments.
    overflow += fmt::format(text::kOvfOpenFmt, indent, indent);
    if (raises_errors) overflow += fmt::format(text::kOvfClearErrFmt, indent);
    overflow += fallback ? fmt::format(text::kOvfFallbackFmt, indent, f, twin_args)
                         : fmt::format(text::kOvfThrowFmt, indent, sig.name);
    overflow += fmt::format(text::kOvfCloseFmt, indent);
  }

  // W, then K.
  std::string after;
  after += overflow;
  for (const Container& c : lists) {
    after += fmt::format(text::kListWriteBackFmt, indent, *c.name, c.position,
                         double_quote_js(list_kind(c.type->element())));
  }
  for (const Container& c : arrays) {
    after += fmt::format(text::kArrayWriteBackFmt, indent, *c.name, c.position,
                         double_quote_js(dtype_key(c.type->dtype)), c.type->ndim);
  }
  // The error check follows the write-backs, so changes made to a list or array before an
  // exception was raised still reach the caller.
  if (raises_errors) after += fmt::format(text::kCheckErrCallFmt, indent);

  std::string body;
  for (const Container& c : lists) {
    body += fmt::format(text::kListArgFmt, indent, c.position, *c.name, double_quote_js(list_kind(c.type->element())));
  }
  for (const Container& c : arrays) {
    body += fmt::format(text::kArrayArgFmt, indent, c.position, *c.name, double_quote_js(dtype_key(c.type->dtype)),
                        c.type->ndim);
  }
  // The flag is reset right before the call, so that a value left by an earlier call is not taken
  // for an overflow of this one.
  if (overflow_checked) body += fmt::format(text::kOvfResetFmt, indent);
  if (!sig.ret) {
    body += fmt::format(text::kCallStatementFmt, indent, call);
    body += after;
  } else if (!overflow_checked && !raises_errors && !write_backs) {
    // Nothing has to run between the call and the conversion, so the call expression goes straight
    // into the return.
    body += fmt::format(text::kReturnFmt, indent, result_expression(*sig.ret, call));
  } else {
    // The raw result is held in a variable because the checks and write-backs must run after the
    // call but before the conversion and return.
    body += fmt::format(text::kRawFmt, indent, call);
    body += after;
    body += fmt::format(text::kReturnFmt, indent, result_expression(*sig.ret, text::kRaw));
  }

  // The guard stands before the heap is saved: a refused argument leaves the wrapper before there
  // is anything to restore.
  std::string protected_part = guard;
  if (uses_heap) {
    protected_part += text::kHeapSave;
    // Copy-in, call, write-backs and result conversion all sit between save and restore, since
    // each may use linear memory that the restore gives back.
    protected_part += body;
    protected_part += text::kHeapRestore;
  } else {
    protected_part += body;
  }

  out += fmt::format(text::kWrapperOpenFmt, f, param_list);
  if (fallback) {
    // The guard is inside the try part as well, so an exception thrown while it is evaluated also
    // reaches the catch text.
    out += text::kFallbackTry;
    out += protected_part;
    out += fmt::format(text::kFallbackCatchFmt, f, twin_args);
  } else {
    out += protected_part;
  }
  out += text::kWrapperClose;
  if (!sig.params.empty()) {
    std::string quoted_names;
    for (const auto& param : sig.params) {
      if (!quoted_names.empty()) quoted_names += ", ";
      // These are the parameter names as the signature has them, not the sanitised ones. A
      // function without parameters gets no such line.
      quoted_names += double_quote_js(param.first);
    }
    out += fmt::format(text::kPyParamsFmt, f, quoted_names);
  }
}

}  // namespace norva::bridge
