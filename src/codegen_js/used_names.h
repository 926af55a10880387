#pragma once
// The names a module uses, as far as the temporaries the lowering makes up
// must avoid them.

#include <string_view>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva::js {

// Adds to `out` the names `body` uses or binds (as `collect_used_names`
// finds them) that start with `prefix`. The lowering's temporaries all
// start with "__", so the module-wide set it checks them against needs no
// other names.
void collect_used_names_with_prefix(const Block& body, std::string_view prefix, NameSet& out);

// The same names, and in one walk with them the names
// `collect_subscript_assigned_names` finds (assigned through a subscript,
// or given keys by `setdefault`/`update`): the module's two whole-tree
// walks before its statements are lowered, as one.
void collect_module_name_facts(const Block& body, std::string_view prefix, NameSet& used,
                               NameSet& subscript_assigned);

}  // namespace norva::js
