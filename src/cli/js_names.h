#pragma once

// How a source name is written as a JavaScript binding: words JavaScript
// reserves (or globals the generated code relies on) get a trailing "$",
// exactly as the JavaScript back end writes them, so declarations name the
// bindings the module really exports.

#include <string>
#include <string_view>

namespace norva {

bool is_js_reserved(std::string_view name);
std::string escape_js_reserved(std::string_view name);

}  // namespace norva
