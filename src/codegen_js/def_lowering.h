#pragma once
// Functions, methods and classes: parameter layouts, the keyword prologue,
// arity checks and the lines a class body adds.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva::js {

// ===========================================================================

// Generators fed to `sum`/`list`/`tuple`/`sorted` or walked by a `for`
// statement (generator_drivers.cpp): the module's simple generators some
// such call consumes, found before the body is lowered; the loop form
// written after such a generator's `def`; a `yield` statement inside the
// loop form; the consumer's call of it (false, nothing written, where the
// call does not qualify).
void find_driven_generators(Emitter& e, const Block& module_body);
void emit_generator_driver(Emitter& e, const Stmt::FuncDef& def);
bool emit_driven_yield(Emitter& e, const Stmt::ExprStmt& stmt);
bool emit_driven_reduce(Emitter& e, std::string_view consumer, const Expr& arg);
// The call of `for ... in iter:` with a body `body` that may run as the
// loop form, or null: a qualifying call of the module's binding, and a body
// that cannot suspend (it becomes the sink function).
const Expr::Call* driven_loop_call(const Emitter& e, const Expr& iter, const Block& body);
// The call when `iter`, the first iterable of a comprehension or generator
// expression whose clauses may be the sink, is such a call, or null.
const Expr::Call* driven_source_call(const Emitter& e, const Expr& iter);
// Writes `g$drive(args..., ` for such a call (defaults of the parameters it
// leaves out included); the sink follows.
void write_drive_call_head(Emitter& e, const Expr::Call& call);
// Appends `d1, d2, ` for the parameters such a call leaves out.
void append_drive_defaults(const Emitter& e, const Expr::Call& call, std::string& out);
// Appends the loop form's arguments for such a call, given the texts of
// its argument values: those values, the defaults it leaves out, and the
// tuple of the values past the plain parameters when it takes `*args`.
void append_drive_args(Emitter& e, const Expr::Call& call, const std::vector<std::string>& args, std::string& out);
// Inside a loop form, where its consumer asked to stop: the loop form
// returns true (through the sinks of loops it stands in), which tells a
// loop form delegating to it to stop too.
void emit_walk_stop(Emitter& e);
// The module constant holding the default of `param` of a generator with a
// loop form (its def and the calls leaving the parameter out both read it),
// and the name recorded for a driven generator's parameter, or null.
std::string default_temp_name(std::string_view function, std::string_view param);
const std::string* driven_default(const Emitter& e, std::string_view function, std::string_view param);

// Functions and methods.
struct VarargsLayout {
  std::vector<const Param*> kwonly;
  std::size_t star_index = 0;
  const Param* catch_all = nullptr;
};
std::optional<VarargsLayout> varargs_layout(const std::vector<Param>& params);
// Where the parameters that take no positional value start: the `*args`
// parameter, or after a bare `*` the first keyword-only parameter. A bare
// `*` is written as a rest parameter of this name, which must stay empty.
struct KeywordSection {
  std::size_t index = 0;
  bool bare = false;
};
inline constexpr std::string_view kBareStarRest = "__extra";
std::optional<KeywordSection> keyword_section(const std::vector<Param>& params);
// What the prologue may check about the call. `receiver` is set when the
// first parameter is the receiver (`this`), which Python counts;
// `arguments` when the function has JavaScript's `arguments` (not an arrow)
// and is called by Python code with its positional values.
struct ArityCheck {
  bool receiver = false;
  bool arguments = false;
};
void emit_kwargs_prologue(Emitter& e, const std::vector<Param>& params, std::string_view display_name,
                          ArityCheck arity = {});
// The test that a call left out a required positional parameter (the
// receiver's left out when `receiver`), and the statement raising Python's
// TypeError then; nothing when every positional parameter has a default.
struct MissingArgumentsTest {
  std::string condition;
  std::string raise;
};
std::optional<MissingArgumentsTest> missing_arguments_test(Emitter& e, const std::vector<Param>& params,
                                                           std::string_view display_name, bool receiver = false);
// A call of a module function with plain positional arguments that its
// parameter list cannot take: writes a call that evaluates the arguments and
// raises Python's TypeError, and returns true; otherwise writes nothing.
bool emit_static_arity_error(Emitter& e, std::string_view callee, const std::vector<Expr>& args,
                             const std::vector<Keyword>& keywords);
// A call of a module function with unpacked positional arguments
// (`f(*args)`) whose count only the run time knows, where the function
// takes a fixed number of positional values: writes the call with the
// values counted first (more than the function takes raise Python's
// TypeError, which the plain spread would drop), and returns true;
// otherwise writes nothing.
bool emit_star_counted_call(Emitter& e, std::string_view callee, const std::vector<Expr>& args,
                            const std::vector<Keyword>& keywords);
// A call of a module function or of a module class (its own `__init__`)
// with keyword arguments that bind, at compile time, to its plain parameter
// list: written as the plain positional call (`f(a, undefined, c)` for a
// parameter left to its default), and true; otherwise nothing is written.
bool emit_static_keyword_call(Emitter& e, std::string_view callee, const std::vector<Expr>& args,
                              const std::vector<Keyword>& keywords);
// What a call of the class binds its arguments to: its own undecorated
// `__init__` (the parameter list, self included), null when the class has
// no bases and takes no arguments, nothing when it cannot be told.
std::optional<const std::vector<Param>*> class_init_signature(const Stmt::ClassDef& cls);
// The number of leading parameters, among those `__pyparams__` lists, that
// take no keyword (written before `/`); a method's receiver is not counted.
std::size_t positional_only_count(const std::vector<Param>& params, bool skip_receiver = false);
// Whether the list has a `**` parameter.
bool has_catch_all(const std::vector<Param>& params);
// A value stored as a class attribute (a class body's assignment, an entry
// of type()'s namespace): a lambda comes with its parameter names, so that
// it binds as a method.
void emit_class_attribute_value(Emitter& e, const Expr& value);
void emit_method(Emitter& e, std::string_view name, const std::vector<Param>& params, const Block& body,
                 const std::vector<Expr>& decorators, bool is_async);
void emit_this_expr(Emitter& e, const Expr& expr);

// ===========================================================================
// Docstrings and class bodies

// The cleaned docstring of a body whose first statement is a string literal.
std::optional<std::string> body_docstring(const Block& body);
// Quoted names of a method's parameters for `__pyparams__`: neither `*` nor
// `**`, not the receiver (the first one, when `skip_receiver`), and below
// `limit` when one is given.
std::vector<std::string> quoted_method_param_names(const std::vector<Param>& params,
                                                   std::optional<std::size_t> limit, bool skip_receiver);
// Whether a statement of an ordinary class body runs after the class, in
// source order with the class attributes: a loop, a branch, a `try`, an
// assignment to an item or attribute — everything that is neither a member,
// a class attribute, a declaration nor an import.
bool runs_with_class_attributes(const Stmt& stmt);
// A method's default values are evaluated once, where its `def` stands in
// the class body and in the class's namespace, into variables declared
// before the class: the parameters that take one, and the variable of each
// (named after the def's place in the source, so it is unique in a module).
bool method_default_held(const Param& p);
std::string method_default_temp(const Stmt& def_stmt, const Param& p);
// The lines after a class's closing brace that come from its body: class
// attributes and statements binding `global` names, nested classes, method
// metadata and wrappers, the parameter list of a model class (present for a
// model class: the names of its constructor's fields) and the toString
// bridge. Model classes: codegen_js/model_class.h.
void emit_class_body_lines(Emitter& e, std::string_view class_js_name, const Block& body, const NameSet& globals,
                           const std::optional<std::vector<std::string>>& model_params);

}  // namespace norva::js
