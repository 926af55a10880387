#pragma once

// What makes an existing source map or certificate this tool's own. Those
// files carry no marker line (JSON has no comments), so their primary
// output's proof is not enough: a map written by hand beside a generated
// module would be lost. They are judged by their content instead.

#include <string_view>

namespace norva::out {

// True when `bytes` is a JSON object that is either a source map of the
// file named `primary_name` ("version" 3, a "mappings" string and a "file"
// whose last path component is `primary_name`) or a certificate of one of
// the compiler's passes ("pass" naming the pass).
bool is_generated_sidecar(std::string_view bytes, std::string_view primary_name);

}  // namespace norva::out
