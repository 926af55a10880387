#pragma once
// The state of one JavaScript lowering of one module.
//
// The lowering has no intermediate representation: it walks the syntax tree
// and appends JavaScript text to `output`, consulting and updating the tables
// below as it goes. Every lowering rule (expressions, statements, calls,
// classes, imports, module assembly) is a free function over this one record;
// the cross-file declarations live in "codegen_js/lowering.h".
//
// One emitter serves one module and one pass: an entry point constructs it,
// `emit_module` fills it, and module assembly takes the results out of it.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/spill_file.h"
#include "codegen_js/name_table.h"
#include "parser/ast.h"

namespace norva {

// ---------------------------------------------------------------------------
// Name containers. Lookups take a string_view without allocating.

// NameSet and NameMap (codegen_js/name_table.h) iterate in an order fixed
// by their operations; used where iteration order never reaches the output.
// Ordered by name; used wherever iteration order reaches the output.
using SortedNameSet = std::set<std::string, std::less<>>;
template <class V>
using SortedNameMap = std::map<std::string, V, std::less<>>;

// ---------------------------------------------------------------------------
// Static facts about operands.

// The kind of value an expression produces, as far as its own shape and the
// names assigned so far tell.
enum class RecvTy : std::uint8_t { Primitive, Float, List, Dict, Set, Tuple, Unknown };

// Companion of RecvTy for comparisons; booleans count as Number.
enum class ScalarKind : std::uint8_t { Number, Str, None, Unknown };

// Which unbound check a read of a name gets (absent: none).
enum class BindingClass : std::uint8_t { Local, Enclosing, Global };

// How the name `self` is written: "self", "this" or "__self".
enum class SelfMode : std::uint8_t { Self = 0, This = 1, OuterSelf = 2 };

// The module a React name really comes from.
enum class ReactHelperSource : std::uint8_t { React = 0, ReactDom = 1, ReactDomClient = 2, Runtime = 3 };

// ---------------------------------------------------------------------------
// Subscript-routing certificate sites.

enum class Route : std::uint8_t { PySlice = 0, NativeInbounds = 1, PyGetItem = 2, Native = 3 };

struct InboundsEvidence {
  std::uint64_t list_len = 0;
  __int128 index = 0;
};

struct SiteInput {
  bool is_slice = false;
  bool is_lhs = false;
  bool is_optional = false;
  bool provably_inbounds = false;
  std::optional<InboundsEvidence> inbounds_evidence;
  RecvTy recv_ty = RecvTy::Unknown;
};

struct CertSite {
  SiteInput input;
  // Byte offsets into the module body (before the prologue is added).
  std::optional<std::size_t> js_start;
  std::optional<std::size_t> js_end;
  std::uint64_t src_start = 0;
  std::uint64_t src_end = 0;
  Route route = Route::PyGetItem;
};

// ---------------------------------------------------------------------------
// Source maps.

// One recorded position pair; lines 0-based, columns in UTF-16 code units
// (what Node, browsers and the source-map libraries count).
struct Mapping {
  std::uint32_t gen_line = 0;
  std::uint32_t gen_col = 0;
  std::uint32_t src_line = 0;
  std::uint32_t src_col = 0;
  friend bool operator==(const Mapping&, const Mapping&) = default;
};

struct SourceMapBuilder {
  std::vector<Mapping> mappings;  // in recording order
  std::string source_path;        // the single entry of `sources`
  std::string file;
  // The source, written into the map and read for the names of mapped
  // identifiers, and the finished module's text, read for those names too:
  // views, which the caller keeps alive while the map is written.
  std::optional<std::string_view> sources_content;
  std::optional<std::string_view> generated_text;
  std::uint32_t line_shift = 0;
  std::uint32_t shift_boundary = 0;
  // Lines written in front of the module in its file (the ownership
  // marker), which every mapping moves down past.
  std::uint32_t leading_lines = 0;

  static SourceMapBuilder create(std::string source_path, std::string file);
};

// ---------------------------------------------------------------------------
// Options and results of the back-end entry points.

// Receives the message of every compile error (without the "error: "
// prefix), or the whole text of a warning. The back end prints nothing
// itself: a caller that wants the reports on a terminal passes sinks.
using ErrorSink = std::function<void(std::string_view message)>;

// A compile error with the byte span of the construct being lowered when it
// was met, so that the report can show where it is.
using LocatedErrorSink = std::function<void(std::string_view message, std::uint64_t start, std::uint64_t end)>;

struct EmitSinks {
  ErrorSink error;    // each compile error as it is met
  ErrorSink warning;  // each warning, whole lines ending in "\n"
  // When set, each compile error goes here, with its place, instead of to
  // `error`.
  LocatedErrorSink located_error;
  // When set, each warning about a place in the source goes here (the
  // message alone, without "warning: "), instead of to `warning`.
  LocatedErrorSink located_warning;
};

struct EmitOptions {
  std::optional<std::vector<std::string>> wasm_functions;
  std::optional<std::string> wasm_glue;
  const std::map<std::string, std::string>* module_overrides = nullptr;
  bool react_refresh = false;
  bool worker = false;
  // Only the compile errors are wanted (`check`): the text of each
  // top-level statement is dropped once it is lowered, so the lowering never
  // holds the whole module, and the returned code is not a module.
  bool errors_only = false;
  // Whether each subscript records its route and place for the subscript
  // certificate (`compile --emit-cert`). A module has tens of thousands of
  // subscripts and a site is a hundred bytes, so a lowering that writes no
  // certificate leaves them out. Never recorded with `errors_only`: the
  // places would point into text that is dropped.
  bool cert_sites = true;
  // Import mode only, without a map or certificate sites: once the body
  // holds this many bytes at the end of a top-level statement, its finished
  // lines move to a spill file (`GenerateReport::spilled`), so that the
  // lowering of a large module never holds its whole text beside the tree.
  // 0 keeps the body in memory.
  std::size_t spill_over = 0;
  // What `__name__` reads in the module: its file stem, as an imported
  // Python module's own name; empty for "__main__".
  std::string module_name;
  // Whether the relative import `level` dots up naming `module` (dotted)
  // stands for a package folder rather than a module file; unset, every
  // relative import names a module file.
  std::function<bool(std::uint32_t level, std::string_view module)> relative_is_package;
  // Whether an absolute import names a module file of the program, and
  // then the level a relative import would name it with; unset, every
  // absolute import that is not the run-time's names an installed package.
  std::function<std::optional<std::uint32_t>(std::string_view module)> local_module_level;
  // Whether `from module import name`, with `module` a package of the
  // program found `level` dots up, names the submodule file `module.name`
  // rather than a name the package's __init__ binds; unset, never.
  std::function<bool(std::uint32_t level, std::string_view module, std::string_view name)> local_submodule;
  EmitSinks sinks;
};

struct GenerateReport {
  // The module's text; when `spilled` is set, that file's text belongs at
  // `directive_len + prologue_len` of it (write_with_spilled).
  std::string code;
  std::shared_ptr<const SpillFile> spilled;
  std::vector<CertSite> cert_sites;
  std::size_t prologue_len = 0;
  std::size_t directive_len = 0;
  std::vector<std::string> compile_errors;
};

// ---------------------------------------------------------------------------
// Records kept by the emitter.

// One class whose braces are open.
struct ClassContext {
  std::string name;  // as written in the source
  NameSet globals;   // names a `global` statement of the class body declares
  bool registered = false;  // lowered onto the cooperative PyObject model
  bool has_bases = false;   // at least one effective base
};

// What an imported local name stands for in this scope.
struct ImportBinding {
  std::string text;           // JavaScript text (or "specifier\0member" key)
  bool is_temporary = false;  // the text is a generated import temporary
};

// Dotted `import a.b` bookkeeping of one scope.
struct DottedImportScope {
  NameSet heads;
  NameSet namespaces;
  NameSet modules;
};

// One frame of the per-scope stacks: the module has one from construction
// on, every function, lambda, comprehension and class scope being lowered
// one more. The frames are pushed and popped together.
struct ScopeFrame {
  NameSet declared_names;   // bound by a declaration or assignment in this scope
  NameSet function_locals;  // the function's local-name set (empty for the module)
  NameSet global_decls;     // declared `global`
  NameSet nonlocal_decls;   // declared `nonlocal` (and not `global`)
  NameSet rebound_by_nested;  // locals a nested function declares `nonlocal`
  NameSet hoisted_locals;   // already declared by a line in this JavaScript scope
  NameSet unbound_locals;   // declared with the `__UNBOUND` sentinel
  // Function bodies only: locals bound by nothing but one undecorated `def`
  // of the body, so a call of one runs that function.
  NameSet def_only_locals;
  // Function bodies only: the locals bound on every path to the statement
  // being lowered (by earlier statements of the enclosing blocks, or as the
  // target of the loop whose body it is). Their reads need no unbound
  // check. A name the function may unbind again (`del`, an `except ... as`
  // name, in the body or in a nested function) never enters.
  bool tracks_bound = false;
  NameSet assigned_here;
  NameSet ever_unbound;
  int handler_depth = 0;    // `except` clauses of this scope around the current statement
  // The `finally` blocks of this scope around the current statement that
  // handle the exception they run for: the variable holding it (null on the
  // normal way out) and `handler_depth` where the block began.
  std::vector<std::pair<std::string, int>> finally_pending;
  // Inside an `except` clause of a generator or async function that may
  // suspend in it: the record of what the code that resumes this frame
  // handles (`__handled_frame`), which a `yield` or `await` puts back while
  // the frame is suspended. False elsewhere.
  bool handling_may_suspend = false;
  // Temporaries of the inline number path of arithmetic (`__nt0`, ...),
  // declared by one `var` line at the end of the function body.
  std::uint32_t number_temps_live = 0;
  std::uint32_t number_temps_declared = 0;
  // An eager comprehension's frame: it runs to its end inside one
  // activation of the frame below, so it takes its number temporaries there.
  bool borrows_number_temps = false;
  // The handler lists of the `try` statements whose body is being lowered
  // in this scope, innermost last: a `raise` one of them is sure to catch
  // needs no record of where it was made.
  std::vector<const std::vector<ExceptHandler>*> catching_handlers;
  // The `raise` statements of the `try` bodies being lowered that reach
  // their own `try`'s clauses with nothing between (no loop, `with`,
  // other `try` or function): each stores what it raises in the variable
  // (first) and leaves the body by the label (second) to the clauses,
  // without the host's throw and catch.
  std::unordered_map<const Stmt::Raise*, std::pair<std::string, std::string>> raise_jumps;
  // The depth variable of the outermost `try` of this scope whose body is
  // being lowered and pops the run-time's record of running `try`
  // statements itself (no `finally`): a `return` goes back to it. Empty
  // outside such a body.
  std::string quiet_return_depth;
  NameMap<RecvTy> recv_types;
  NameMap<ScalarKind> static_kinds;
  // Names whose kinds above hold for the whole scope (settle_scope_kinds).
  NameSet settled_names;
  // Locals held as raw doubles, and the parameters known to hold JavaScript
  // numbers, in the body being lowered (plan_raw_floats).
  NameSet raw_floats;
  NameSet raw_numbers;
  // Parameters known to hold ints within ±raw_int_bound, so that int
  // arithmetic over them and small literals stays a safe int (plan_raw_floats).
  NameSet raw_ints;
  std::int64_t raw_int_bound = 0;
  // Locals holding floats encoded as the double itself (any number is a
  // float, a whole one too) or, for any other value, the run-time's
  // wrapper of it (plan_encoded_floats, float_fields.cpp).
  NameSet encoded_floats;
  bool class_body = false;  // a class body: its names are no variables of the code nested in it
  // A function body's frame: the enclosing scope's fresh-name counters
  // (`temp_counter`, `loop_flag_counter`) when the body began. Leaving the
  // frame puts them back, so the temporaries of a function never shift the
  // numbers of the code after it (see enter_function_body_scope).
  std::optional<std::pair<std::uint64_t, std::uint64_t>> outer_counters;
  // Function bodies only (plan_pair_keys): locals that stand for a display
  // of two or three of the function's parameters and are used only as keys
  // (the display each names), and the assignments that bound them, which
  // are not written.
  NameMap<const Expr*> pair_keys;
  std::vector<const Stmt*> pair_key_assigns;
  // Function and class bodies (settle_scope_kinds): names bound only by
  // `for name in range(...)` loops starting at an int literal with a
  // positive literal step (or none), with the least start. Such a name
  // holding a number holds a safe int at least that start (past the safe
  // range a loop's items are BigInts).
  NameMap<std::int64_t> range_floors;
  NameMap<ImportBinding> import_bindings;
  DottedImportScope dotted_import_scopes;
};

// An entry of `star_imports`: the namespace temporary holding the module,
// and whether the name is a class.
struct StarImport {
  std::string namespace_temp;
  bool is_class = false;
};

// An entry of `module_import_registry`: "module\0member" and the
// JavaScript name that binds it.
struct RegisteredImport {
  std::string description;
  std::string js_name;
};

// ---------------------------------------------------------------------------

struct Emitter {
  // --- Output and position ------------------------------------------------
  std::string output;              // the generated module body
  // The generated position of byte `counted.offset` of `output`. The writers
  // only append; `position()` counts what was written since, in one pass,
  // when a mapping needs it. Counting lines and UTF-16 units per written
  // piece scanned every piece twice, and was paid without a source map too.
  struct Position {
    std::uint32_t line = 0;    // generated line
    std::uint32_t column = 0;  // UTF-16 units since the last "\n"
    std::size_t offset = 0;    // the byte of `output` the line and column are of
  };
  Position counted;
  std::uint64_t indent = 0;        // one level is 4 spaces
  std::optional<std::uint64_t> top_level_index;  // top-level statement being lowered

  // --- Results for module assembly and the entry points -------------------
  SortedNameSet used_helpers;      // only through need_runtime
  // The same names, hashed: a lowering asks for a helper every few
  // characters of output, nearly always for one it has asked for before.
  NameSet used_helper_index;
  std::vector<std::string> hoisted_imports;  // complete import lines, no duplicates
  // The same lines for the duplicate test of `hoist_import`: a module with
  // many nested imports would otherwise compare each against every earlier one.
  NameSet hoisted_import_lines;
  // Integer-valued float literals: one frozen box per value, made at its
  // first evaluation; the names are declared at the end of the module.
  std::vector<std::string> float_constants;
  NameMap<std::string> float_constant_names;  // JavaScript value text -> name
  // Tuple displays made of constants: one tuple per display, made at its
  // first evaluation; the names are declared at the end of the module.
  std::vector<std::string> tuple_constants;
  bool in_constant_tuple = false;  // lowering the items of one of them
  std::vector<std::string> compile_errors;   // in the order reported
  std::vector<CertSite> cert_sites;  // only while `records_cert_sites`
  bool records_cert_sites = true;
  bool needs_create_element = false;
  bool needs_fragment = false;
  std::optional<SourceMapBuilder> source_map;
  std::optional<std::string_view> source_text;  // the caller's, alive while lowering
  // The body's finished lines moved out of `output` (EmitOptions::spill_over).
  std::size_t spill_over = 0;
  std::optional<SpillFile> spill;
  std::size_t spill_kept = 0;  // bytes at the start of `output` that stay: the directive
  // What the whole body is expected to take: reserved at once when spilling
  // stops, so that the rest of the body does not grow `output` by doubling.
  std::size_t body_estimate = 0;
  // Each tail of the spilled text that starts with "import " and runs to
  // the end of its line (line feed included): what module assembly looks
  // for in the body before it hoists an import line.
  std::vector<std::string> spilled_import_tails;
  bool omit_sources_content = false;

  // --- Options, set by the entry point before lowering --------------------
  bool inline_runtime = false;
  std::string runtime_specifier = "norva-runtime";
  SortedNameMap<std::string> specifier_overrides;  // module path -> ES specifier
  NameSet wasm_functions;
  std::optional<std::string> wasm_glue;            // specifier of the glue module
  bool react_refresh = false;
  bool errors_only = false;  // see EmitOptions

  // --- Module-wide facts, filled by module lowering before any statement --
  NameSet module_declared_names;
  NameSet module_class_names;
  // Names the module binds to a subscript (`IntStack = Stack[int]`, a
  // generic alias): whatever their initial, they are called as values, not
  // constructed with `new`.
  NameSet module_alias_names;
  // The module-level reads of names that start unbound which every path
  // reaches bound (module_reads_before_binding): read without the check.
  std::unordered_set<const Expr*> module_bound_reads;
  NameSet module_classes_with_new;  // constructed through __pyNew
  // Classes lowered so far whose subclasses' class statements call an
  // `__init_subclass__` (see class_lowering.cpp).
  NameSet init_subclass_classes;
  // Classes of this module lowered so far as exception classes: a class
  // deriving from one is an exception class too (it extends a JavaScript
  // Error, so the PyObject constructor that calls `__init__` never runs).
  NameSet exception_class_names;
  NameSet used_names;              // generated temporaries avoid these
  NameSet project_import_names;
  NameSet top_level_def_names;
  NameSet float_functions;
  // Module functions with a twin giving their float result as a double
  // (raw_return_plan): the function's name -> the twin's JavaScript name.
  NameMap<std::string> raw_return_twins;
  NameSet subscript_assigned_names;
  NameMap<std::uint64_t> wasm_last_definition;
  std::optional<std::string> module_docstring;  // cleaned
  std::string module_name = "__main__";         // what `__name__` reads
  std::function<bool(std::uint32_t, std::string_view)> relative_is_package;
  std::function<std::optional<std::uint32_t>(std::string_view)> local_module_level;
  std::function<bool(std::uint32_t, std::string_view, std::string_view)> local_submodule;
  // The `from __future__ import` statements that open the module (after its
  // docstring): the only place Python accepts them.
  std::vector<const Stmt*> leading_future_imports;
  SortedNameMap<std::optional<std::string>> module_hoisted_names;
  bool has_callable_classes = false;
  // Every name bound at module scope, imports included: a builtin of such a
  // name is never meant (is_builtin_visible).
  NameSet module_binding_names;
  // Data attributes of the module's classes (data_attributes.cpp): name ->
  // the classes whose instances hold it as their own property.
  NameMap<std::vector<std::string>> data_attribute_classes;
  // Float fields (float_fields.cpp): class -> the attributes its instances
  // keep as unboxed doubles, in the order `__init__` stores them.
  NameMap<std::vector<std::string>> float_fields;
  // Every attribute name that is a float field of some class: all classes
  // whose `__init__` stores it keep it so.
  NameSet float_field_names;
  // Plain methods of the same classes: name -> the classes whose body
  // defines it by one undecorated `def`.
  NameMap<std::vector<std::string>> plain_method_classes;
  // The same classes, as one list each (in a list of one): bound once, their
  // whole hierarchy in the module, no attribute hook anywhere. Whatever
  // their instances' attributes, none comes from the host but Object's own.
  NameMap<std::vector<std::string>> plain_hierarchy_classes;
  // The plain methods of those classes as the class statement left them,
  // keyed "Class.method": the module variable holding the function, which a
  // call `o.m(...)` compares `o.m` with to call it directly, and how many
  // positional values after the receiver it names (SIZE_MAX with `*args`).
  struct MethodCapture {
    std::string var;
    std::size_t max_positional = 0;
  };
  NameMap<MethodCapture> method_captures;
  // Those classes' marks: the module variable holding the symbol each class
  // statement put on its prototype (`__cls0 = __pyClassMark(C);`), which the
  // guards test instead of `instanceof`.
  NameMap<std::string> class_marks;

  // --- Per-scope stacks (innermost last, never empty) ---------------------
  std::vector<ScopeFrame> scopes;

  // --- Tables filled by import lowering, module-wide ----------------------
  NameSet import_bound_names;
  NameMap<RegisteredImport> module_import_registry;
  NameMap<std::string> import_temporaries;        // local name -> `__pyimp_` temporary
  NameMap<std::string> temporary_import_origins;  // binding key -> "specifier\0member"
  NameMap<std::string> module_js_bindings;        // JS name -> "specifier\0member"
  NameMap<StarImport> star_imports;
  NameSet react_snake_names;         // imported without alias from React-family modules
  NameSet react_bindings;            // every local name bound by such an import
  NameSet react_ecosystem_bindings;  // names bound to React-family modules
  NameMap<ReactHelperSource> react_module_bindings;
  NameSet motion_bindings;
  NameSet create_element_bindings;
  NameSet asyncio_bindings;
  NameSet asyncio_run_bindings;
  NameSet stdlib_bindings;           // names bound to stdlib run-time modules
  // `import m` of a standard-library module: the binding -> every name m
  // has, so that `m.missing` is refused where it is written.
  struct StdlibModule {
    std::string module;
    NameSet names;
  };
  NameMap<StdlibModule> stdlib_module_names;
  NameSet datetime_module_bindings;
  NameSet import_module_bindings;
  NameSet importlib_bindings;
  NameSet namespace_import_names;    // non-stdlib modules: `import m`, `from . import m`
  NameSet relative_import_names;     // names bound by relative from-imports

  // --- Definition bookkeeping ---------------------------------------------
  NameSet module_function_names;     // defined at indent level 0
  // Module-level names exported under an escaped binding (`TimeoutError$`,
  // `delete$`): the module exports each under its own name too.
  std::set<std::string, std::less<>> escaped_exports;
  // The parameter lists of module functions bound once, by an undecorated
  // `def`: calls of them are checked against the list while lowering.
  NameMap<const std::vector<Param>*> module_signatures;
  // Likewise for module classes: the `__init__` parameter list (self
  // included), or null for a class without bases that takes no arguments.
  NameMap<const std::vector<Param>*> module_class_inits;
  NameSet emitted_class_names;
  NameMap<std::vector<Stmt>> model_class_fields;
  NameSet typing_namedtuple_names;  // local names `from typing import NamedTuple` binds
  NameMap<std::string> typing_imports;  // local name -> typing's own name, read as a value
  std::vector<ClassContext> class_stack;
  // Present while class attributes are lowered: class name and method names.
  std::optional<std::pair<std::string, NameSet>> class_body_context;
  // The class attributes assigned so far in that body, and the scope depth
  // of the body itself: a later attribute value reads them from the class,
  // as Python's class namespace does (nested functions do not see them).
  NameSet class_body_attributes;
  std::size_t class_body_depth = 0;
  // The names a class-body statement that runs after the class binds (its
  // block's locals, stored back as class attributes).
  NameSet class_statement_names;
  // Classes of the module with `__slots__`: every name some slot list
  // names, and whether a list is not written out (then no store is known
  // to land in a slot). A store of another name on an instance goes
  // through setattr, which refuses it on a slotted instance.
  bool has_slotted_classes = false;
  bool slot_names_unknown = false;
  NameSet slot_names;
  // Receivers of a chain cut at an optional link (`a?.b.m()`): while the
  // chain is lowered, each of these nodes is written as its temporary.
  std::unordered_map<const Expr*, std::string> chain_receivers;
  NameMap<std::string> default_temps;  // parameter -> temporary holding its default
  NameSet wasm_aliased_names;
  std::vector<std::optional<std::string>> loop_break_flags;
  bool default_export_written = false;  // `export default` is one per module

  // --- Counters ------------------------------------------------------------
  // Fresh temporaries and loop flags are numbered per function body: a body
  // goes on from the enclosing scope's count and the enclosing scope takes
  // its count back when the body ends (ScopeFrame::outer_counters).
  std::uint64_t temp_counter = 0;
  std::uint64_t loop_flag_counter = 0;
  std::uint32_t import_temp_counter = 0;

  // --- Mode flags, each saved, set and restored by its owner ---------------
  bool in_target = false;
  bool returns_elements = false;  // element calls are recognised
  bool in_classmethod = false;    // a classmethod body with a receiver parameter
  bool collect_errors_mode = false;
  bool force_py_dict = false;     // one-shot, cleared by the dict display
  bool no_bound_method = false;   // a member access written as callee stays plain
  // A reduction over a generator expression (emit_generator_reduce) wrote
  // a consumer step that sets its `_in` flag.
  bool consumer_step_flagged = false;
  // One-shot, cleared by the lambda: a lambda a name is bound to (`f =
  // lambda a, b: ...`) checks for missing arguments, as a def does. One
  // written where the host may call it (an argument, an element's
  // attribute) takes what it is given.
  bool lambda_checks_arguments = false;
  // The `key=` lambda of a call of the builtin sorted whose body is a tuple
  // display: it gives its items as a plain array marked by __pyRowKey,
  // which the sort reads as the tuple (see emit_lambda).
  const Expr* row_key_lambda = nullptr;
  // The f-string given to an `append` call being written: the string it
  // makes is kept (see emit_fstring).
  const Expr::FString* kept_fstring = nullptr;
  // The call whose arguments are being written: a `*x` among them names its
  // function when `x` is not iterable. A set display's elements: a `*x`
  // among them says what iter() says.
  const std::vector<Expr>* star_call_args = nullptr;
  const Expr* star_call_func = nullptr;
  const std::vector<Expr>* star_set_elements = nullptr;
  // A namedtuple() call being written: it names the calling module.
  bool in_namedtuple_call = false;
  // The call of an expression statement, whose value nobody reads: list and
  // set methods keep their host forms there (`xs.push(v)` gives the length,
  // Python's `append` gives None).
  const Expr* discarded_value = nullptr;
  // What Python's qualified names put before a definition here: "" at
  // module level, "outer.<locals>." in a function body, "C." in a class body.
  std::string qual_prefix;
  bool in_async_function = true;  // `await` may be written (true at module level)
  // The body of a coroutine that keeps a handling record `__coro` is being
  // written (coroutine_handling.cpp): its awaits hand the handled exception
  // over and take it back, its clauses record what they handle in it.
  bool coro_frame = false;
  // While the loop form of a generator is lowered (generator_drivers.cpp):
  // the sink each `yield` statement hands its value to.
  std::string yield_sink;
  // Module generators some `sum(g(...))`, `list(g(...))` or `for x in
  // g(...)` consumes, which get a loop form beside them.
  NameMap<const Stmt::FuncDef*> driven_generators;
  // `for` loops over such a loop form whose bodies are being written
  // (loop_lowering.cpp), innermost last. Each body is the sink function the
  // loop form calls per item: `break` and `continue` of that loop return
  // from it, and a `return` of the enclosing function stores its value and
  // sets the loop's flag, read when the loop form has returned.
  struct SinkLoop {
    std::size_t loop_depth;   // loop_break_flags' size inside the loop
    std::size_t scope_depth;  // scopes' size inside the loop
    std::string returned;     // the flag a `return` sets
    std::string value;        // and the value it stores
  };
  std::vector<SinkLoop> sink_loops;
  // "generator\nparameter" -> the module constant holding that default,
  // for the parameters with defaults of generators with a loop form.
  NameMap<std::string> driven_defaults;
  SelfMode self_mode = SelfMode::Self;
  // Index of the scope frame whose body is being written with number
  // temporaries, or kNoNumberTemps: they live in that body only while its
  // frame is the innermost (one activation per call, so recursion cannot
  // clobber them; parameter defaults and class bodies get none). Frame 0 is
  // the module's, so 0 cannot also mean "none".
  static constexpr std::size_t kNoNumberTemps = static_cast<std::size_t>(-1);
  std::size_t number_temp_scope = kNoNumberTemps;

  // --- Error reporting -----------------------------------------------------
  ErrorSink error_sink;
  ErrorSink warning_sink;
  LocatedErrorSink located_error_sink;
  LocatedErrorSink located_warning_sink;
  // The statement or expression being lowered, innermost: where a compile
  // error met now is reported.
  Span construct{};

  // --- Source positions for mappings (derived, see writer.cpp) ------------
  std::vector<std::size_t> source_line_starts;
  struct SourceCursor {
    std::size_t line = 0;
    std::size_t byte = 0;
    std::uint32_t col = 0;
  } source_cursor;

  // Import mode (compile, check).
  Emitter();
  // Inline mode (run, test, bundle): identical except `inline_runtime`.
  static Emitter create_inline();

  Emitter(Emitter&&) = default;
  Emitter& operator=(Emitter&&) = default;
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;

  // --- Writer ---------------------------------------------------------------
  void write(std::string_view text) { output.append(text); }
  void write_line(std::string_view text);
  void write_indent();
  // Appends text known to hold no "\n".
  void write_flat(std::string_view text) { output.append(text); }
  // The position of the next character written: `counted`, brought up to
  // the end of `output`.
  const Position& position();
  // Removes `count` bytes of `output` from `from` on (text moved to the
  // spill file or thrown away); the position stays where the text ended.
  void drop_output(std::size_t from, std::size_t count);

  // --- Scopes ---------------------------------------------------------------
  void enter_function_scope(NameSet locals);
  void leave_function_scope();
  ScopeFrame& innermost() { return scopes.back(); }
  const ScopeFrame& innermost() const { return scopes.back(); }
  ScopeFrame& module_frame() { return scopes.front(); }
  const ScopeFrame& module_frame() const { return scopes.front(); }
  bool at_module_scope() const { return scopes.size() == 1; }

  // --- Source maps ------------------------------------------------------------
  // `source` is viewed, not copied: it must outlive the lowering.
  void enable_source_map(std::string_view source, std::string source_path, std::string file);
  // Appends one mapping for a node starting at `source_offset` (no-op unless
  // a source map is being recorded).
  void record_mapping(std::size_t source_offset);
};

// Makes `span` the construct being lowered for the lifetime of the scope.
class ConstructScope {
 public:
  ConstructScope(Emitter& e, Span span) : e_(e), saved_(e.construct) { e.construct = span; }
  ~ConstructScope() { e_.construct = saved_; }
  ConstructScope(const ConstructScope&) = delete;
  ConstructScope& operator=(const ConstructScope&) = delete;

 private:
  Emitter& e_;
  Span saved_;
};

// Applies the entry point's options to a fresh emitter.
void apply_emit_options(Emitter& e, const EmitOptions& options);

// The single operation that records a run-time helper as used.
void need_runtime(Emitter& e, std::string_view helper);

// Adds one complete import line to `hoisted_imports` unless it is there.
void hoist_import(Emitter& e, std::string_view line);

// Reports a compile error: through the sink, and into `compile_errors`.
void report_error(Emitter& e, std::string_view message);
// Reports a warning (whole lines) through the sink.
void report_warning(Emitter& e, std::string_view text);
// Reports a warning about the construct being lowered: with its place where
// the caller takes one, else as a "warning: " line.
void report_located_warning(Emitter& e, std::string_view message);

// Scope queries shared by the lowering rules.
std::optional<BindingClass> classify_binding(const Emitter& e, const NameKey& name);
bool is_bound_in_scope(const Emitter& e, const NameKey& name);
void bind_import_name(Emitter& e, std::string_view name, std::string text, bool is_temporary);
void unbind_import_name(Emitter& e, std::string_view name);
// Same as unbind_import_name; the name the `:=` lowering uses.
void forget_import_binding(Emitter& e, std::string_view name);
void bind_target_names(Emitter& e, const Expr& target);
bool add_to_innermost(std::vector<ScopeFrame>& scopes, NameSet ScopeFrame::*stack, std::string_view name);
// Adds the name to the innermost declared_names and hoisted_locals; returns
// whether it was new in hoisted_locals.
bool declare_name(Emitter& e, std::string_view name);

// The thread-local expression nesting record.
inline constexpr std::uint64_t kMaxExprNesting = 1000;
// Chains of `and`, `or` or comparisons with more links than this are
// written flat, so the output's nesting does not grow with them.
inline constexpr std::size_t kFlatChainLinks = 32;
// Clears the recorded overflow and returns the span start it held.
std::optional<std::uint64_t> take_nesting_overflow();
// Resets the whole record (depth and overflow); every lowering starts here.
void reset_nesting_record();
std::uint64_t current_nesting_depth();

}  // namespace norva
