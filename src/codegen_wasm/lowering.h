#pragma once
// Internal to the emitter: the per-function state and the lowering
// routines that call one another (expressions, statements, operators,
// comparisons, errors). One header so the recursion has one place to look.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen_wasm/emit_wasm.h"
#include "codegen_wasm/wasm_encoder.h"

namespace norva::wasm_emit {

using wasm_bin::BlockType;
using wasm_bin::Code;
using wasm_bin::ValType;

// A named local: its type and slot.
struct LocalSlot {
  WasmType type;
  std::uint32_t slot = 0;
};

// The hidden locals of one `for` statement: a range loop's counter, stop,
// step and next value, or a list loop's list address and index.
struct ForSlots {
  bool range = false;
  std::uint32_t counter = 0;
  std::uint32_t stop = 0;
  std::uint32_t step = 0;
  std::uint32_t next = 0;
  std::uint32_t ptr = 0;
  std::uint32_t index = 0;
};

// The state of the one function being emitted.
struct FuncState {
  std::string name;  // the function's source name (refusals name it)

  std::vector<std::pair<std::uint32_t, std::uint32_t>> loop_labels;  // (break, continue) depths
  std::vector<std::uint32_t> tmp_i32;     // __t0 .. __t7
  std::vector<std::uint32_t> save_slots;  // __sv0 .. __sv3
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sub_pairs_a;  // __subl, __subi per level
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sub_pairs_b;  // __subn, __subL per level
  std::vector<std::array<std::uint32_t, 8>> array2d_slots;          // per level, or zeros
  std::vector<CaptureRecord> captures;    // a lifted lambda's environment
  std::vector<std::uint32_t> ck_i64;      // __ck0 .. __ck3
  std::vector<std::uint32_t> pw_i64;      // __pw0 .. __pw2
  std::vector<std::uint32_t> ckf_f64;     // __ckf0, __ckf1
  std::optional<WasmType> ret_type;
  // The source's own names (parameters and inferred locals) and the
  // chained-comparison names ("$ch..."), which no source name can spell.
  std::map<std::string, LocalSlot> locals;
  std::uint32_t save_depth = 0;
  std::uint32_t subscript_depth = 0;
  std::array<std::pair<std::uint32_t, std::uint32_t>, 3> lc_pairs{};  // $lca_, $lcb_ by class
  std::uint32_t next_local = 0;
  std::uint32_t block_depth = 0;
  std::uint32_t in_try = 0;
  std::array<std::uint32_t, 3> lg_slots{};
  std::array<std::uint32_t, 3> chl_slots{};
  std::array<std::uint32_t, 3> chr_slots{};
  std::array<std::uint32_t, 5> lc_slots{};  // $lc_pa, pb, la, lb, ix

  // Locals the emitter invents, by name. Kept apart from `locals` so that a
  // source variable called `__t0` never shares a slot with the scratch
  // local of that name.
  std::map<std::string, std::uint32_t> hidden;
  // The value type of every slot, parameters included, by slot number.
  std::vector<ValType> slot_types;
  std::uint32_t param_count = 0;
  // Slots that hold the address of a display under construction, one per
  // display nesting depth, and the current depth.
  std::vector<std::uint32_t> display_slots;
  std::uint32_t display_depth = 0;
  // Locals that may be read before they are bound: name -> the i32 slot
  // that says whether the local holds a value yet.
  std::map<std::string, std::uint32_t> bound_flags;
  // Every `for` statement's hidden locals, declared with the others.
  std::map<const Stmt::For*, ForSlots> for_slots;
  // The dispatch labels of the try bodies being lowered, innermost last: a
  // pending error inside one branches there at once.
  std::vector<std::uint32_t> try_dispatch;
  // Element stores whose value holds a call: the slot the value waits in
  // while the container and the index are lowered (Python evaluates the
  // value first, so its side effects and errors come before IndexError).
  std::map<const Expr::Subscript*, std::uint32_t> store_values;
  // The f64 slot that holds a math call's result while it is checked.
  std::optional<std::uint32_t> math_result;
};

// The locals a body binds, with their types, in discovery order.
using LocalList = std::vector<std::pair<std::string, WasmType>>;

// Index of a type's class in the three-entry slot arrays: I64 1, F64 2,
// everything else 0.
std::size_t type_class(const WasmType& t);

// ---- slots (emit_locals.cpp)
std::uint32_t declare_local(FuncState& st, const std::string& name, const WasmType& type);
std::uint32_t declare_hidden(FuncState& st, const std::string& name, const WasmType& type);
std::uint32_t local_slot(FuncState& st, const std::string& name, const WasmType& type);
std::string bind_chain_slot(FuncState& st, const std::string& side, const WasmType& type);
const LocalSlot* lookup_local(const FuncState& st, const std::string& name);
// The scratch every function (and lifted lambda) declares, and the local
// groups of the slots from `first` on.
void declare_fixed_scratch(FuncState& st);
void declare_subscript_levels(FuncState& st, std::size_t levels, bool array2d);
void declare_check_locals(FuncState& st);
void declare_memory_scratch(FuncState& st);
std::vector<wasm_bin::LocalGroup> declared_locals(const FuncState& st, std::uint32_t first);

// ---- types (emit_types.cpp)
ValType wasm_val_type(const WasmType& t);
std::vector<ValType> lower_param_types(const std::vector<ParamSig>& params);
std::vector<std::pair<std::string, WasmType>> lambda_param_types(const std::vector<Param>& params);
std::vector<std::pair<std::string, WasmType>> hinted_lambda_params(
    const std::vector<Param>& params, const std::vector<std::optional<WasmType>>& hints);
WasmType numeric_join(const WasmType& a, const WasmType& b);
WasmType join_types(const WasmType& a, const WasmType& b);
std::optional<WasmType> common_type(const WasmType& a, const WasmType& b);
WasmType expr_type(const WasmEmitter& ctx, const Expr& e, const FuncState& st);
WasmType container_aware_type(const WasmEmitter& ctx, const Expr& e, const FuncState& st);
WasmType lambda_body_type(const Expr& e, const std::vector<std::pair<std::string, WasmType>>& params);
bool is_scalar(const WasmType& t);
// Whether a call of the plain name `n` reaches the builtin or math function
// of that name: neither a local nor a module-level binding other than a
// math import takes its place.
bool is_shadowed(const WasmEmitter& ctx, const std::string& n, const FuncState* st);

// ---- pre-scans (emit_prescan.cpp, emit_strings.cpp, emit_local_types.cpp)
bool is_math_constant(std::string_view name);
bool stmt_uses_memory(const Stmt& s);
bool stmt_raises(const Stmt& s);
bool stmt_uses_dicts(const Stmt& s);
bool stmt_calls_name(const Stmt& s, const std::string& name);
void collect_math_uses(const Block& body, const std::map<std::string, std::string>& aliases,
                       std::set<std::string>& imports);
WasmType quick_expr_type(const Expr& e, const std::map<std::string, WasmType>& vars);
void scan_variable_types(const Block& body, std::map<std::string, WasmType>& vars);
void intern_string(WasmEmitter& ctx, const std::string& text);
void intern_body_strings(WasmEmitter& ctx, const Block& body);
WasmType module_expr_type(const WasmEmitter& ctx, const Expr& e);
WasmType prepass_expr_type(const WasmEmitter& ctx, const Expr& e, const LocalList& locals);
void infer_local_types(const WasmEmitter& ctx, const Block& stmts, LocalList& locals,
                       std::set<std::string>& seen);
// The deepest nesting of list, tuple and dict displays the body lowers.
std::uint32_t display_nesting(const Block& body);
// The locals that some read may find unbound (every other read follows a
// binding on every path to it).
std::set<std::string> maybe_unbound_reads(const Block& body, const std::set<std::string>& params);

// ---- selection routines (emit_coerce.cpp)
void emit_coerce(const WasmType& from, const WasmType& to, Code& out);
void emit_truth_test(const WasmEmitter& ctx, const WasmType& t, Code& out);
void emit_zero_value(const std::optional<WasmType>& t, Code& out);
void emit_bool_op(WasmEmitter& ctx, BinOp op, const Expr& a, const Expr& b, FuncState& st, Code& out);
void emit_load(const WasmType& kind, std::uint32_t offset, Code& out);
void emit_store(const WasmType& kind, std::uint32_t offset, Code& out);
std::uint32_t value_width(const WasmType& kind);
BlockType block_type_of(const WasmType& t);

// ---- expressions and statements (emit_expr.cpp, emit_stmt.cpp)
void emit_expr(WasmEmitter& ctx, const Expr& e, FuncState& st, Code& out);
void emit_stmt(WasmEmitter& ctx, const Stmt& s, FuncState& st, Code& out);
void emit_block_statements(WasmEmitter& ctx, const Block& body, FuncState& st, Code& out);
// Constructs that statements nested in them may branch out of.
std::uint32_t open_construct(FuncState& st);
void close_construct(FuncState& st, Code& out);
std::uint32_t branch_depth(const FuncState& st, std::uint32_t label);
void mark_name_bound(const FuncState& st, const std::string& name, Code& out);
// At the top of every loop iteration: a raised `__ovf` traps, so no loop
// runs on with wrapped values.
void emit_overflow_stop(const WasmEmitter& ctx, Code& out);

// ---- calls, subscripts, stores, loops, try, strings, lambdas
void emit_call(WasmEmitter& ctx, const Expr::Call& call, FuncState& st, Code& out);
void emit_expr_statement(WasmEmitter& ctx, const Expr& e, FuncState& st, Code& out);
// Whether the call expression leaves a value (an admitted function without
// a return type leaves none).
bool call_leaves_value(const WasmEmitter& ctx, const Expr& e, const FuncState& st);
void emit_subscript(WasmEmitter& ctx, const Expr::Subscript& sub, FuncState& st, Code& out);
void emit_store_subscript(WasmEmitter& ctx, const Expr::Subscript& target, const Expr& value,
                          FuncState& st, Code& out);
void declare_store_value_slots(const WasmEmitter& ctx, const Block& body, FuncState& st);
void emit_for(WasmEmitter& ctx, const Stmt::For& loop, FuncState& st, Code& out);
// The iterable's unshadowed `range(...)` call, or null.
const Expr::Call* range_call(const WasmEmitter& ctx, const Expr& iter, const FuncState& st);
void declare_loop_slots(const WasmEmitter& ctx, const Block& body, FuncState& st);
void emit_try(WasmEmitter& ctx, const Stmt::Try& t, FuncState& st, Code& out);
void emit_str_concat(WasmEmitter& ctx, const Expr& a, const Expr& b, FuncState& st, Code& out);
void emit_str_concat_core(WasmEmitter& ctx, FuncState& st, Code& out);
void emit_list_repeat(WasmEmitter& ctx, const Expr& list, const Expr& count, const WasmType& list_type,
                      FuncState& st, Code& out);
void emit_closure(WasmEmitter& ctx, const Expr::Lambda& lambda, FuncState& st, Code& out);
// The record the collector made for this lambda expression, or null.
const LambdaRecord* lambda_record(const WasmEmitter& ctx, const Expr::Lambda& lambda);
// `map`, `filter`, `reduce` and `sorted` (emit_list_builtins.cpp).
void emit_map_call(WasmEmitter& ctx, const Expr::Call& call, FuncState& st, Code& out);
void emit_filter_call(WasmEmitter& ctx, const Expr::Call& call, FuncState& st, Code& out);
void emit_reduce_call(WasmEmitter& ctx, const Expr::Call& call, FuncState& st, Code& out);
void emit_sorted_call(WasmEmitter& ctx, const Expr::Call& call, FuncState& st, Code& out);
// `upper`, `lower`, `find`, `startswith`, `endswith` on a string; false
// when `name` is none of them.
bool emit_str_method(WasmEmitter& ctx, const Expr& object, const std::string& name, const Expr::Call& call,
                     FuncState& st, Code& out);

// ---- string bytes (emit_string_bytes.cpp)
// `first` in __t0, `second` in __t1. `first` waits in the save slot of
// this depth while `second` is lowered, so a string operation inside
// `second` parks one deeper.
void emit_string_operands(WasmEmitter& ctx, const Expr& first, const Expr& second, FuncState& st,
                          Code& out);
// The byte lengths of the strings in __t0 and __t1 into __t2 and __t3.
void emit_string_lengths(const FuncState& st, Code& out);
// Both of the above.
void emit_string_pair(WasmEmitter& ctx, const Expr& first, const Expr& second, FuncState& st, Code& out);
// Pushes byte k of the string in local `s` (k = the sum of the `parts` locals).
void emit_string_byte(std::uint32_t s, std::initializer_list<std::uint32_t> parts, Code& out);
// Adds one to the i32 local `slot`.
void emit_increment(std::uint32_t slot, Code& out);

// ---- comparisons (emit_compare.cpp)
void emit_compare_op(BinOp op, const WasmType& cls, Code& out);
void emit_compare_coerce(const WasmType& from, const WasmType& to, const FuncState& st, Code& out);
void emit_compare(WasmEmitter& ctx, BinOp op, const Expr& a, const Expr& b, FuncState& st, Code& out);
void emit_compare_chain(WasmEmitter& ctx, const Expr& left,
                        const std::vector<std::pair<BinOp, Expr>>& pairs, FuncState& st, Code& out);

// ---- operators (emit_arith.cpp)
void emit_binop_instr(WasmEmitter& ctx, BinOp op, const WasmType& operand, FuncState& st, Code& out);
void emit_checked_mul(const WasmEmitter& ctx, const FuncState& st, Code& out);

// ---- errors (emit_errors.cpp)
void emit_set_overflow(const WasmEmitter& ctx, Code& out);
// Leaves for a pending error: to the enclosing try's dispatch, or out of
// the function with the zero of its return type.
void emit_error_exit(const WasmEmitter& ctx, const FuncState& st, Code& out);
// After a call of an admitted function: a code it left set is acted on.
void emit_pending_error_check(const WasmEmitter& ctx, FuncState& st, Code& out);
// Signals error `code`; unless `has_message`, the message global is
// cleared, so the host never reads an earlier raise's message.
void emit_raise_code(const WasmEmitter& ctx, std::uint32_t code, const FuncState& st, Code& out,
                     bool has_message = false);
void emit_raise_index_error(const WasmEmitter& ctx, const FuncState& st, Code& out);
std::string exception_class_name(const Expr& e);
std::uint32_t error_code_of(const WasmEmitter& ctx, const std::string& name);
void emit_raise(WasmEmitter& ctx, const Stmt::Raise& raise, FuncState& st, Code& out);
void emit_assert(WasmEmitter& ctx, const Stmt::Assert& a, FuncState& st, Code& out);

// ---- second-stage checks (emit_checks.cpp)
// The first reason a statement gives to keep its function on JavaScript.
std::optional<std::string> check_stmt(const WasmEmitter& ctx, const Stmt& s, const FuncState& st);

// ---- lambdas
// Collects the lambdas of the admitted functions, in emission order.
void collect_module_lambdas(WasmEmitter& ctx, const Block& module,
                            const std::vector<const FnSignature*>& by_source);
// The code-section entry of the lifted function of lambda `index`.
std::string emit_lambda_function(WasmEmitter& ctx, std::size_t index);

// ---- functions (emit_function.cpp)
// Declares the slots of an admitted function, checks it and lowers its
// body into a complete code-section entry.
std::string emit_function(WasmEmitter& ctx, const Stmt::FuncDef& def, const FnSignature& sig);
// The slots alone, as the function's emission declares them.
FuncState prepare_function(WasmEmitter& ctx, const Stmt::FuncDef& def, const FnSignature& sig);

// ---- refusals
// The function cannot be lowered faithfully here: it is refused (unless it
// already has a reason) and `unreachable` stands in for the construct.
void refuse(WasmEmitter& ctx, const FuncState& st, Code& out);
bool has_rejection(const WasmEmitter& ctx, const std::string& name);

}  // namespace norva::wasm_emit
