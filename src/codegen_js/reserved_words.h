#pragma once
// The names that generated JavaScript never binds as they stand (the 42
// reserved words, and the host globals a program might shadow): a Python
// name that is one of them is written with "$" appended. The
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
// A host global that the run-time or the generated code reaches by name
// (`Map`, `Object`, `console`, ...), or a name the run-time declares or
// exports (`pyPrint`, `OverflowError`, `TypeError_`): a program's own
// binding of one is escaped too, so that it shadows neither, while a name
// the program does not bind is the host's or the run-time's;
// is_js_reserved includes these.
bool is_host_global(std::string_view name);

}  // namespace norva::js
