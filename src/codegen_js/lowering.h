#pragma once
// Every lowering rule of the JavaScript emitter that another file calls.
//
// The emitter's rules call one another freely (statements lower
// expressions, calls lower lambdas, comprehensions lower statements), so a
// file of the emitter includes this header and sees all of them. They are
// declared by concern in the headers below; a file that adds a lowering rule
// declares it in the header of its concern.
//
// Conventions:
// - "guarded" means written through emit_expr_guarded (the 1000-level
//   nesting guard).
// - A name written as a JavaScript binding goes through escape_js_reserved.
// - Every run-time helper whose name is written is marked with need_runtime
//   in the same step.
// - Refusals are compile errors (emit_compile_error_expr / _stmt or
//   report_error); the lowering never stops.

#include "codegen_js/call_lowering.h"
#include "codegen_js/def_lowering.h"
#include "codegen_js/emitter.h"
#include "codegen_js/expr_lowering.h"
#include "codegen_js/fast_paths.h"
#include "codegen_js/js_text.h"
#include "codegen_js/module_lowering.h"
#include "codegen_js/numeric_lowering.h"
#include "codegen_js/react_lowering.h"
#include "codegen_js/reserved_words.h"
#include "codegen_js/scope_analysis.h"
#include "codegen_js/scoped_exprs.h"
#include "codegen_js/stmt_lowering.h"
#include "parser/ast.h"
