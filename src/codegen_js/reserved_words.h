#pragma once
// The 42 names that generated JavaScript never binds as they stand: a
// Python name that is one of them is written with "$" appended. The
// WebAssembly glue names its wrappers by the same table, so a module that
// imports `delete$` from the glue finds exactly that export.

#include <string>
#include <string_view>

namespace norva::js {

bool is_js_reserved(std::string_view name);
// The name, or the name followed by "$" when it is a JavaScript reserved
// name. Does not allocate for other names.
std::string_view escape_js_reserved(std::string_view name, std::string& storage);
std::string escape_js_reserved(std::string_view name);

}  // namespace norva::js
