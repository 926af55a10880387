#pragma once
// What the files of the bridge generator share: one function per section
// of the generated module, and the small text helpers they all use.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codegen_wasm/bridge.h"

namespace norva::bridge {

// A double-quoted JavaScript string literal (names, kinds, dtype names).
std::string double_quote_js(std::string_view text);
// Standard Base64: the RFC 4648 alphabet, "=" padding, no line breaks.
std::string base64(std::string_view bytes);
// The lines of a text split at each line feed, the line feed and one
// carriage return before it removed; a final line feed starts no further
// line, so an empty text has no lines.
std::vector<std::string_view> split_lines(std::string_view text);

// "i64", "f64" or "i32": how the elements of a list of `element` sit in
// linear memory.
std::string_view list_kind(const WasmType& element);
// "int32" ... "uint8": the dtype name of an array, as annotations write it.
std::string_view dtype_key(Dtype dtype);

// Section 5: the loader of `kind` with its import-object line.
void append_loader(std::string& out, BridgeKind kind, std::string_view url, std::string_view bytes,
                   const std::set<std::string>& math_imports, bool uses_dicts);
// The import-object line alone.
std::string import_object_line(const std::set<std::string>& math_imports, bool uses_dicts);

// Sections 7 to 13, each under its condition.
void append_helpers(std::string& out, const std::vector<WasmSignature>& signatures, bool uses_heap,
                    bool overflow_checked);

// Whether some function takes an array (the marshalling helpers, and with
// twins the views the twins see arrays through).
bool takes_arrays(const std::vector<WasmSignature>& signatures);

// Section 15: one wrapper. `fallback`: the twins are there to answer.
void append_wrapper(std::string& out, const WasmSignature& signature, bool uses_heap, bool raises_errors,
                    bool overflow_checked, bool fallback);

}  // namespace norva::bridge
