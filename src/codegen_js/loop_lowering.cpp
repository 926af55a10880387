// `while` and `for` loops with their `else` blocks, `break` and `continue`.
//
// A loop `else` runs when the loop ends without `break`; JavaScript has no
// such thing, so a loop with `else` gets a flag that every `break` of that
// loop sets before it leaves. `for` over the builtin `range` counts with
// `__pyRangeIter` over bounds evaluated once; every other `for` iterates the
// iterable as `emit_iterable` prepares it.

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/text_pieces.h"

namespace norva::js {

namespace {

// Writes the flag line of a loop with `else` and pushes the loop's entry.
std::optional<std::string> open_loop(Emitter& e, const std::optional<Block>& orelse, std::string_view kind) {
  std::optional<std::string> flag;
  if (orelse) {
    flag = fmt::format("__{}_broke_{}", kind, e.loop_flag_counter++);
    e.write_line(fmt::format("let {} = false;", *flag));
  }
  e.loop_break_flags.push_back(flag);
  return flag;
}

void close_loop(Emitter& e, const std::optional<std::string>& flag, const std::optional<Block>& orelse) {
  e.loop_break_flags.pop_back();
  if (!orelse) return;
  e.write_line(fmt::format("if (!{}) {{", *flag));
  ++e.indent;
  emit_block(e, *orelse);
  --e.indent;
  e.write_line("}");
}

void emit_body(Emitter& e, const Block& body) {
  ++e.indent;
  emit_block(e, body);
  --e.indent;
}

// The counting form: `for i in range(...)` over the builtin range.
const Expr::Call* builtin_range_call(const Emitter& e, const Stmt::For& loop) {
  if (loop.is_async || !loop.target.is<Expr::Name>()) return nullptr;
  return builtin_range_iterable(e, loop.iter);
}

// The frame of the two stepped forms below (range, words of split()): the
// loop's else flag and a block that holds the loop's temporaries. The body
// comes once, after a line binding the target to `value` (the stepped value
// or what the fallback iterator gave).
std::optional<std::string> open_stepped_loop(Emitter& e, const Stmt::For& loop) {
  auto flag = open_loop(e, loop.orelse, "for");
  e.write_line("{");
  ++e.indent;
  return flag;
}

void close_stepped_loop(Emitter& e, const Stmt::For& loop, const std::optional<std::string>& flag,
                        std::string_view header, std::string_view value, ScalarKind kind) {
  const std::string& target = loop.target.as<Expr::Name>()->id;
  const bool declared = e.innermost().hoisted_locals.contains(target);
  e.write_line(header);
  ++e.indent;
  e.write_line(fmt::format("{}{} = {};", declared ? "" : "let ", escape_js_reserved(target), value));
  bind_target_names(e, loop.target);
  if (kind == ScalarKind::Number) {
    set_name_number(e, target);
  } else if (!kinds_settled(e, target)) {
    e.innermost().static_kinds.insert_or_assign(target, kind);
  }
  emit_loop_block(e, loop.body, loop.target);
  --e.indent;
  e.write_line("}");
  --e.indent;
  e.write_line("}");
  close_loop(e, flag, loop.orelse);
}

void emit_range_for(Emitter& e, const Stmt::For& loop, const Expr::Call& call) {
  const std::uint64_t n = e.temp_counter++;
  const auto flag = open_stepped_loop(e, loop);
  write_range_bounds(e, call, n, true);
  // A counter of the raw-number body must stay a Number, which its proven
  // bounds allow.
  const bool counter = e.innermost().raw_numbers.contains(loop.target.as<Expr::Name>()->id);
  const CountedRange counted = counted_range(e, n, call.args.size() == 3, counter);
  e.write_line(counted.bounds_check);
  close_stepped_loop(e, loop, flag, counted.head, counted.value, ScalarKind::Number);
}

void write_iterable(Emitter& e, const Stmt::For& loop) {
  if (!loop.is_async && emit_items_walk(e, loop.target, loop.iter)) return;
  emit_loop_iterable(e, loop.iter, loop.is_async, true, &loop.target);
}

// The word form: `for w in s.split()` with no arguments over a name `s`.
const Expr* white_split_receiver(const Stmt::For& loop) {
  if (loop.is_async || !loop.target.is<Expr::Name>()) return nullptr;
  const auto* call = loop.iter.as<Expr::Call>();
  if (call == nullptr || call->optional || !call->args.empty() || !call->keywords.empty()) return nullptr;
  const auto* attr = call->func->as<Expr::Attribute>();
  if (attr == nullptr || attr->optional || attr->attr != "split") return nullptr;
  return attr->value->is<Expr::Name>() ? attr->value.get() : nullptr;
}

// When the receiver holds a str, the loop walks its words in place instead
// of building the list of `s.split()`; any other receiver iterates what the
// general lowering of the call gives (reading the name again is harmless: it
// was just read). One loop serves both, so the body is written once.
void emit_white_split_for(Emitter& e, const Stmt::For& loop, const Expr& receiver) {
  const std::uint64_t n = e.temp_counter++;
  const std::string text = fmt::format("__ws_{}", n);
  const std::string iter = fmt::format("__ws_it_{}", n);
  const std::string start = fmt::format("__wi_{}", n);
  const std::string end = fmt::format("__we_{}", n);
  const std::string next = fmt::format("__wn_{}", n);

  const auto flag = open_stepped_loop(e, loop);
  e.write_indent();
  e.write(fmt::format("const {} = ", text));
  emit_expr_guarded(e, receiver);
  e.write(";\n");
  e.write_indent();
  e.write(fmt::format("const {} = typeof {} === \"string\" ? null : (", iter, text));
  write_iterable(e, loop);
  e.write(")[Symbol.iterator]();\n");
  need_runtime(e, "__pyWordStart");
  need_runtime(e, "__pyWordEnd");
  close_stepped_loop(e, loop, flag,
                     fmt::format("for (let {0} = {1} === null ? __pyWordStart({2}, 0) : 0, {3} = 0, {4}; {1} === "
                                 "null ? {0} < {2}.length : !({4} = {1}.next()).done; {0} = {1} === null ? "
                                 "__pyWordStart({2}, {3} + 1) : 0) {{",
                                 start, iter, text, end, next),
                     fmt::format("{0} === null ? {1}.slice({2}, {3} = __pyWordEnd({1}, {2} + 1)) : {4}.value", iter,
                                 text, start, end, next),
                     ScalarKind::Unknown);
}

// The reversed form: `for x in reversed(xs)` over the builtin reversed.
const Expr* reversed_argument(const Emitter& e, const Stmt::For& loop) {
  if (loop.is_async || !loop.target.is<Expr::Name>()) return nullptr;
  const auto* call = loop.iter.as<Expr::Call>();
  if (call == nullptr || call->optional || call->args.size() != 1 || !call->keywords.empty() ||
      call->args[0].is<Expr::Starred>()) {
    return nullptr;
  }
  return calls_builtin(e, *call, "reversed") ? &call->args[0] : nullptr;
}

// A list or tuple without a __reversed__ of its own is walked by index from
// its end, as Python's reverse list iterator does: it stops when the index
// leaves the list, which a loop shortening the list makes it do early. Any
// other value iterates what reversed() gives. The argument is evaluated and
// reversed() called before the loop, as Python calls it.
void emit_reversed_for(Emitter& e, const Stmt::For& loop, const Expr& argument) {
  const std::uint64_t n = e.temp_counter++;
  const std::string seq = fmt::format("__rv_{}", n);
  const std::string iter = fmt::format("__rv_it_{}", n);
  const std::string index = fmt::format("__rvi_{}", n);
  const std::string next = fmt::format("__rvn_{}", n);
  const auto flag = open_stepped_loop(e, loop);
  e.write_indent();
  e.write(fmt::format("const {} = ", seq));
  emit_expr_guarded(e, argument);
  e.write(";\n");
  need_runtime(e, "pyReversed");
  e.write_line(fmt::format(
      "const {1} = Array.isArray({0}) && {0}.__reversed__ === undefined ? null : pyReversed({0})[Symbol.iterator]();",
      seq, iter));
  close_stepped_loop(e, loop, flag,
                     fmt::format("for (let {0} = {1} === null ? {2}.length - 1 : 0, {3}; {1} === null ? {0} >= 0 && "
                                 "{0} < {2}.length : !({3} = {1}.next()).done; {0}--) {{",
                                 index, iter, seq, next),
                     fmt::format("{0} === null ? {1}[{2}] : {3}.value", iter, seq, index, next), ScalarKind::Unknown);
}

// The walked form of a `for` loop (hand_walk): the iterable is evaluated
// once and the body written once. Writes up to the loop's head, leaving the
// indent inside the loop; the walk's tail closes it.
HandWalk write_walk_head(Emitter& e, const Expr& source, const Expr* target) {
  const std::string n = std::to_string(e.temp_counter++);
  const std::string seq = concat("__fa", n);
  e.write_indent();
  write_pieces(e, "const ", seq, " = ");
  const bool proven_seq = static_recv_ty(e, source) == RecvTy::List || static_recv_ty(e, source) == RecvTy::Tuple;
  if (target != nullptr && !proven_seq) {
    emit_unpack_source(e, *target, source);
  } else {
    emit_expr_guarded(e, source);
  }
  const bool rows = target != nullptr && !proven_seq && walks_unpack_rows(e, *target, source);
  HandWalk walk = hand_walk(e, n, seq, !proven_seq && held_iterable(source), rows);
  write_pieces(e, ", ", walk.iter_init, ";\n");
  e.write_line(walk.state_init);
  // The temporaries' names are the loop's own, so no block encloses them;
  // `try` and the loop share a line, the body one indent deeper.
  e.write_line(walk.head);
  ++e.indent;
  return walk;
}

// An item or slice target: the loop binds a temporary that is stored into
// the container at the top of each iteration (a declaration keyword cannot
// stand before such a target, and stores go through the item protocol).
void emit_subscript_target_for(Emitter& e, const Stmt::For& loop, const Expr::Subscript& sub) {
  const auto flag = open_loop(e, loop.orelse, "for");
  const std::string item = fmt::format("__for_item{}", e.temp_counter++);
  e.write_indent();
  e.write(loop.is_async ? "for await (const " : "for (const ");
  e.write(item);
  e.write(" of ");
  write_iterable(e, loop);
  e.write(") {\n");
  ++e.indent;
  if (loop.is_async) write_async_loop_resumed(e);
  emit_subscript_store(e, sub, [&] { e.write(item); });
  emit_block(e, loop.body);
  --e.indent;
  e.write_line("}");
  if (loop.is_async) write_async_loop_resumed(e);
  close_loop(e, flag, loop.orelse);
}

}  // namespace

const Expr::Call* builtin_range_iterable(const Emitter& e, const Expr& iter) {
  const auto* call = iter.as<Expr::Call>();
  if (call == nullptr || call->optional || !call->keywords.empty()) return nullptr;
  const auto* func = call->func->as<Expr::Name>();
  if (func == nullptr || func->id != "range") return nullptr;
  if (call->args.empty() || call->args.size() > 3) return nullptr;
  for (const Expr& arg : call->args) {
    if (arg.is<Expr::Starred>()) return nullptr;
  }
  if (is_bound_in_scope(e, "range") || e.module_declared_names.contains("range") ||
      e.module_binding_names.contains("range") || e.star_imports.contains("range")) {
    return nullptr;
  }
  // A literal zero step keeps the general form, whose error is raised where
  // the range is built.
  if (call->args.size() == 3) {
    if (const auto* step = call->args[2].as<Expr::IntLiteral>(); step != nullptr && step->value == 0) return nullptr;
  }
  return call;
}

std::string range_bound_name(std::string_view part, std::uint64_t n) {
  std::string name = "__r_";
  name += part;
  name += '_';
  name += std::to_string(n);
  return name;
}

void write_range_bounds(Emitter& e, const Expr::Call& call, std::uint64_t n, bool lines) {
  const std::size_t count = call.args.size();
  const std::pair<std::string_view, const Expr*> bounds[] = {
      {"start", count == 1 ? nullptr : &call.args[0]},
      {"stop", count == 1 ? &call.args[0] : &call.args[1]},
      {"step", count == 3 ? &call.args[2] : nullptr},
  };
  for (const auto& [part, arg] : bounds) {
    if (part == "step" && arg == nullptr) break;
    if (lines) e.write_indent();
    write_pieces(e, "let ", range_bound_name(part, n), " = ");
    if (arg == nullptr) {
      e.write("0");
    } else {
      emit_expr_guarded(e, *arg);
    }
    e.write(lines ? ";\n" : "; ");
  }
}

// A counted loop when the bounds are plain ints whose span is exact in a
// double (what the generator would yield as Numbers). Any other bounds are
// checked and converted once, before the loop, by `__pyRangeBounds`: to
// Numbers (bools), or to BigInts when the values would leave the safe range,
// which `<`, `++` and `+=` count over just the same. Either way the body
// sees the counter itself, so it is written once and has no fallback inside.
CountedRange counted_range(Emitter& e, std::uint64_t n, bool has_step, bool number_bounds) {
  // Written by concatenation: a loop over range is among the commonest
  // statements, and each piece formatted was a format string parsed again.
  const std::string index = "__ri_" + std::to_string(n);
  const std::string start = range_bound_name("start", n);
  const std::string stop = range_bound_name("stop", n);
  const std::string step_var = range_bound_name("step", n);
  std::string counted = "Number.isSafeInteger(" + start + ") && Number.isSafeInteger(" + stop + ")";
  if (!number_bounds) counted += " && Number.isSafeInteger(" + stop + " - " + start + ")";
  std::string in_bounds = index + " < " + stop;
  std::string advance = index + "++";
  std::string bounds = start + ", " + stop;
  if (has_step) {
    counted += " && Number.isSafeInteger(" + step_var + ") && " + step_var + " !== 0";
    in_bounds = "(" + step_var + " > 0 ? " + index + " < " + stop + " : " + index + " > " + stop + ")";
    advance = index + " += " + step_var;
    bounds += ", " + step_var;
  }
  need_runtime(e, "__pyRangeBounds");
  CountedRange out;
  out.bounds_check = "if (!(" + counted + ")) [" + bounds + "] = __pyRangeBounds(" + bounds + (has_step ? "" : ", 1") + ");";
  out.head = "for (let " + index + " = " + start + "; " + in_bounds + "; " + advance + ") {";
  out.value = index;
  return out;
}

// Whether `call` calls the builtin `name`: the program neither binds the
// name nor star-imports it.
bool calls_builtin(const Emitter& e, const Expr::Call& call, const NameKey& name) {
  const auto* func = call.func->as<Expr::Name>();
  if (func == nullptr || func->id != name.text()) return false;
  return !is_bound_in_scope(e, name) && !e.module_declared_names.contains(name) &&
         !e.module_binding_names.contains(name) && !e.star_imports.contains(name);
}

// A start of enumerate written as a small int literal (`1`, `-1`).
std::optional<std::int64_t> small_int_start(const Expr& start) {
  const Expr* literal = &start;
  bool negative = false;
  if (const auto* unary = start.as<Expr::Unary>(); unary != nullptr && unary->op == UnaryOp::Neg) {
    literal = &*unary->operand;
    negative = true;
  }
  const auto* value = literal->as<Expr::IntLiteral>();
  if (value == nullptr || value->value > (Int128(1) << 31)) return std::nullopt;
  const auto magnitude = static_cast<std::int64_t>(value->value);
  return negative ? -magnitude : magnitude;
}

// `for i, x in enumerate(xs)` over the builtin enumerate, with no start or
// a small int literal as the start: the loop walks `xs` itself and counts
// beside it, building no pairs. The argument is iterated as a loop over it
// would be, so it is taken at the same moment and an iterator the program
// holds stays open after `break`.
std::optional<CountedSource> enumerate_source(const Emitter& e, const Expr& iter, bool is_async,
                                              const std::vector<Expr>* elements) {
  if (is_async || elements == nullptr || elements->size() != 2) return std::nullopt;
  for (const Expr& element : *elements) {
    if (element.is<Expr::Starred>()) return std::nullopt;
  }
  const auto* call = iter.as<Expr::Call>();
  if (call == nullptr || call->optional || call->args.empty() || call->args.size() + call->keywords.size() > 2) {
    return std::nullopt;
  }
  for (const Expr& arg : call->args) {
    if (arg.is<Expr::Starred>()) return std::nullopt;
  }
  const Expr* start = call->args.size() == 2 ? &call->args[1] : nullptr;
  if (!call->keywords.empty()) {
    if (call->keywords[0].name != "start") return std::nullopt;
    start = &call->keywords[0].value;
  }
  CountedSource out{&call->args[0], 0};
  if (start != nullptr) {
    const std::optional<std::int64_t> first = small_int_start(*start);
    if (!first) return std::nullopt;
    out.start = *first;
  }
  if (!calls_builtin(e, *call, "enumerate")) return std::nullopt;
  return out;
}

// `for a, b in zip(xs, ys)` over the builtin zip with as many positional
// arguments as there are plain targets.
const Expr::Call* zip_source(const Emitter& e, const Expr& iter, bool is_async, const std::vector<Expr>* elements) {
  if (is_async || elements == nullptr || elements->size() < 2) return nullptr;
  for (const Expr& element : *elements) {
    if (element.is<Expr::Starred>()) return nullptr;
  }
  const auto* call = iter.as<Expr::Call>();
  if (call == nullptr || call->optional || !call->keywords.empty() || call->args.size() != elements->size()) {
    return nullptr;
  }
  for (const Expr& arg : call->args) {
    if (arg.is<Expr::Starred>()) return nullptr;
  }
  return calls_builtin(e, *call, "zip") ? call : nullptr;
}

// The loop walks one iterator per argument (a list or tuple by index, as
// its iterator reads it) and builds no tuples. As zip does: the arguments
// are evaluated first, then each is made an iterator in turn, and each
// round advances them in order, ending at the first that is exhausted
// without advancing the ones after it. However the loop is left,
// the iterators made for it alone are closed, the last first, as Python
// closes them when it drops the zip object; one the program holds in a name
// or an attribute stays open.
void emit_zip_for(Emitter& e, const Stmt::For& loop, const Expr::Call& call, const std::vector<Expr>& elements,
                  std::string_view keyword) {
  const std::string base = fmt::format("__zip{}", e.temp_counter++);
  const std::size_t n = call.args.size();
  e.write_line("{");
  ++e.indent;
  e.write_indent();
  e.write("const ");
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) e.write(", ");
    e.write(fmt::format("{}_{} = ", base, i));
    emit_expr_guarded(e, call.args[i]);
  }
  e.write(";\n");
  e.write_indent();
  e.write("const ");
  std::vector<std::size_t> closed;
  std::vector<ZipArgText> texts;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) e.write(", ");
    if (zip_closes_arg(e, call.args[i])) closed.push_back(i);
    texts.push_back(zip_arg_text(e, base, i, fmt::format("{}_{}", base, i), held_iterable(call.args[i])));
    e.write(texts.back().make);
  }
  e.write(";\n");
  if (!closed.empty()) {
    e.write_line("try {");
    ++e.indent;
  }
  e.write_indent();
  e.write(fmt::format("for (let {}_k = 0", base));
  for (std::size_t i = 0; i < n; ++i) e.write(fmt::format(", {0}_r{1}, {0}_v{1}", base, i));
  e.write(fmt::format("; ; {}_k++) {{\n", base));
  ++e.indent;
  std::vector<std::string> values;
  for (ZipArgText& text : texts) {
    e.write_line(text.step);
    values.push_back(std::move(text.value));
  }
  bind_target_names(e, loop.target);
  std::vector<std::string> bound;
  target_name_list(elements, bound);
  for (const std::string& name : bound) {
    if (!kinds_settled(e, name)) e.innermost().static_kinds.insert_or_assign(name, ScalarKind::Unknown);
  }
  emit_unpacked_values(e, elements, values, keyword);
  emit_loop_block(e, loop.body, loop.target);
  --e.indent;
  e.write_line("}");
  if (!closed.empty()) {
    --e.indent;
    e.write_line("} finally {");
    ++e.indent;
    for (auto i = closed.rbegin(); i != closed.rend(); ++i) e.write_line(fmt::format("{}_it{}?.return?.();", base, *i));
    --e.indent;
    e.write_line("}");
  }
  --e.indent;
  e.write_line("}");
}

void emit_while(Emitter& e, const Stmt& /*stmt*/, const Stmt::While& loop) {
  const auto flag = open_loop(e, loop.orelse, "while");
  e.write_indent();
  e.write("while (");
  emit_truthy(e, loop.test);
  e.write(") {\n");
  emit_body(e, loop.body);
  e.write_line("}");
  close_loop(e, flag, loop.orelse);
}

// Whether `break`/`continue` written here leaves the body of a loop run by
// a generator's loop form: the body is the sink function it calls per item.
bool jumps_out_of_sink(const Emitter& e) {
  return !e.sink_loops.empty() && e.sink_loops.back().loop_depth == e.loop_break_flags.size() &&
         e.sink_loops.back().scope_depth == e.scopes.size();
}

void emit_break(Emitter& e, const Stmt& /*stmt*/) {
  if (!e.loop_break_flags.empty() && e.loop_break_flags.back()) {
    e.write_line(fmt::format("{} = true;", *e.loop_break_flags.back()));
  }
  // The sink asks the loop form to stop.
  e.write_line(jumps_out_of_sink(e) ? "return true;" : "break;");
}

void emit_continue(Emitter& e, const Stmt& /*stmt*/) {
  e.write_line(jumps_out_of_sink(e) ? "return false;" : "continue;");
}

void emit_for(Emitter& e, const Stmt& /*stmt*/, const Stmt::For& loop) {
  if (const Expr::Call* range = builtin_range_call(e, loop)) {
    emit_range_for(e, loop, *range);
    return;
  }
  if (const Expr* receiver = white_split_receiver(loop)) {
    emit_white_split_for(e, loop, *receiver);
    return;
  }
  if (const Expr* argument = reversed_argument(e, loop)) {
    emit_reversed_for(e, loop, *argument);
    return;
  }
  if (const auto* sub = loop.target.as<Expr::Subscript>()) {
    emit_subscript_target_for(e, loop, *sub);
    return;
  }

  const auto flag = open_loop(e, loop.orelse, "for");
  const NameSet& hoisted = e.innermost().hoisted_locals;
  std::optional<std::string_view> keyword;
  bool opened_block = false;
  const std::vector<Expr>* elements = nullptr;
  if (const auto* list = loop.target.as<Expr::List>()) elements = &list->elements;
  if (const auto* tuple = loop.target.as<Expr::Tuple>()) elements = &tuple->elements;

  if (const auto* name = loop.target.as<Expr::Name>()) {
    if (hoisted.contains(name->id)) keyword = "";
  } else if (elements != nullptr) {
    std::vector<std::string> names;
    target_name_list(*elements, names);
    bool any_hoisted = false;
    for (const std::string& n : names) any_hoisted = any_hoisted || hoisted.contains(n);
    if (any_hoisted) {
      keyword = "";
      NameSet seen;
      std::vector<std::string> missing;
      for (const std::string& n : names) {
        if (!hoisted.contains(n) && seen.insert(n).second) missing.push_back(n);
      }
      if (!missing.empty()) {
        e.write_line("{");
        ++e.indent;
        opened_block = true;
        for (const std::string& n : missing) write_line_pieces(e, "let ", escape_js_reserved(n), ';');
      }
    }
  } else if (loop.target.is<Expr::Attribute>()) {
    // An attribute is assigned, never declared.
    keyword = "";
  }
  if (!keyword) {
    std::vector<std::string> target_names;
    push_target_names(loop.target, target_names);
    NameSet assigned;
    collect_assignment_targets(loop.body, assigned);
    bool reassigned = false;
    for (const std::string& n : target_names) reassigned = reassigned || assigned.contains(n);
    keyword = reassigned ? "let " : "const ";
  }

  if (const Expr::Call* zipped = zip_source(e, loop.iter, loop.is_async, elements)) {
    emit_zip_for(e, loop, *zipped, *elements, *keyword);
    if (opened_block) {
      --e.indent;
      e.write_line("}");
    }
    close_loop(e, flag, loop.orelse);
    return;
  }

  // A call of a module generator with a loop form: the body becomes the
  // sink function the loop form calls per item.
  const Expr::Call* driven = loop.is_async ? nullptr : driven_loop_call(e, loop.iter, loop.body);
  std::string driven_id;

  // A target list whose count the iterable does not prove is bound from
  // each item inside the body, its count checked.
  const std::optional<CountedSource> counted = enumerate_source(e, loop.iter, loop.is_async, elements);
  const Expr* counted_source = counted ? counted->iterable : nullptr;
  // `enumerate(g(...))`: the loop form runs, the loop counting beside it.
  if (driven == nullptr && counted_source != nullptr) driven = driven_loop_call(e, *counted_source, loop.body);
  const bool checked = counted_source != nullptr || (elements != nullptr && unpack_needs_check(e, *elements, &loop.iter));
  const std::string item = checked ? concat("__item", e.temp_counter++) : std::string();
  const std::string count = counted_source != nullptr ? concat("__count", e.temp_counter++) : std::string();
  if (counted_source != nullptr) {
    e.write_line("{");
    ++e.indent;
    write_line_pieces(e, "let ", count, " = ", counted->start, ';');
  }
  // A list or tuple display is walked by index: it is a fresh value no other
  // code reaches, so nothing changes its length during the loop, and the
  // host's iterator protocol (slow over a tuple) is left out.
  const bool by_index = !loop.is_async && counted_source == nullptr &&
                        (loop.iter.is<Expr::List>() || loop.iter.is<Expr::Tuple>()) &&
                        (loop.target.is<Expr::Name>() || elements != nullptr);
  // The loop target: the head of `for (TARGET of ...)`, or the left side of
  // the first statement of an indexed loop's body.
  auto write_target = [&] {
    const ModeScope target_mode(e.in_target, true);
    if (checked) {
      write_pieces(e, "const ", item);
    } else if (elements != nullptr) {
      e.write(*keyword);
      emit_assign_pattern(e, *elements);
    } else {
      e.write(*keyword);
      emit_expr_guarded(e, loop.target);
    }
  };
  // Every other loop outside `async for` and the dict-view forms walks its
  // iterable by hand: a plain list or tuple by index, anything else through
  // pyForIter's iterator (see write_walk_head).
  const Expr& source = counted_source != nullptr ? *counted_source : loop.iter;
  const bool walked = driven == nullptr && !by_index && !loop.is_async &&
                       !walks_dict_view(e, counted_source != nullptr ? nullptr : &loop.target, source);
  HandWalk walked_loop;
  if (walked) {
    walked_loop = write_walk_head(e, source, counted_source != nullptr ? nullptr : &loop.target);
    e.write_indent();
    write_target();
    write_pieces(e, " = ", walked_loop.value, ";\n");
    --e.indent;
  } else if (driven != nullptr) {
    e.write_indent();
    // Whatever the body raises is kept and thrown once the loop form has
    // returned: the generator's own handling (a StopIteration it raises
    // becomes RuntimeError) must not see it, and the generator runs no
    // further, as when Python drops it.
    driven_id = std::to_string(e.temp_counter++);
    // A `yield` inside a loop form stops the walk through the same flag.
    const bool returns = has_own_return(loop.body) || (!e.yield_sink.empty() && contains_yield(loop.body));
    need_runtime(e, "__pyNoItem");
    e.write("{\n");
    ++e.indent;
    write_line_pieces(e, "let __fe", driven_id, " = __pyNoItem",
                      returns ? concat(", __fr", driven_id, " = false, __fv", driven_id) : std::string(), ';');
    e.write_indent();
    write_drive_call_head(e, *driven);
    write_pieces(e, "(__fi", driven_id, ") => {\n");
    ++e.indent;
    e.write_line("try {");
    ++e.indent;
    e.write_indent();
    write_target();
    write_pieces(e, " = __fi", driven_id, ";\n");
    --e.indent;
    e.sink_loops.push_back(Emitter::SinkLoop{e.loop_break_flags.size(), e.scopes.size(),
                                             returns ? concat("__fr", driven_id) : std::string(),
                                             returns ? concat("__fv", driven_id) : std::string()});
  } else if (by_index) {
    e.write_indent();
    const std::uint64_t n = e.temp_counter++;
    const std::string seq = concat("__fa", n);
    const std::string index = concat("__fk", n);
    write_pieces(e, "for (let ", index, " = 0, ", seq, " = ");
    emit_expr_guarded(e, loop.iter);
    write_pieces(e, "; ", index, " < ", seq, ".length; ", index, "++) {\n");
    ++e.indent;
    e.write_indent();
    write_target();
    write_pieces(e, " = ", seq, '[', index, "];\n");
    --e.indent;
  } else {
    e.write_indent();
    e.write(loop.is_async ? "for await (" : "for (");
    write_target();
    e.write(" of ");
    if (counted_source != nullptr) {
      emit_iterable(e, *counted_source, true);
    } else {
      write_iterable(e, loop);
    }
    e.write(") {\n");
  }

  bind_target_names(e, loop.target);
  std::vector<std::string> bound;
  if (const auto* name = loop.target.as<Expr::Name>()) {
    bound.push_back(name->id);
  } else if (elements != nullptr) {
    target_name_list(*elements, bound);
  }
  for (const std::string& n : bound) {
    if (!kinds_settled(e, n)) e.innermost().static_kinds.insert_or_assign(n, ScalarKind::Unknown);
  }

  ++e.indent;
  if (loop.is_async) write_async_loop_resumed(e);
  if (counted_source != nullptr) {
    const std::string index = concat(count, "_at");
    write_line_pieces(e, "const ", index, " = ", count, "++;");
    emit_unpacked_values(e, *elements, {index, item}, *keyword);
    if (const auto* name = (*elements)[0].as<Expr::Name>()) set_name_number(e, name->id);
  } else if (checked) {
    emit_checked_unpack(e, *elements, [&] { e.write_flat(item); }, *keyword, false, walked ? walked_loop.rows : "");
  }
  emit_loop_block(e, loop.body, loop.target);
  --e.indent;
  if (driven != nullptr) {
    e.sink_loops.pop_back();
    write_line_pieces(e, "} catch (__fx", driven_id, ") {");
    write_line_pieces(e, "    __fe", driven_id, " = __fx", driven_id, ';');
    e.write_line("    return true;");
    e.write_line("}");
    e.write_line("return false;");
    --e.indent;
    e.write_line("});");
    write_line_pieces(e, "if (__fe", driven_id, " !== __pyNoItem) throw __fe", driven_id, ';');
    if (has_own_return(loop.body) || (!e.yield_sink.empty() && contains_yield(loop.body))) {
      write_line_pieces(e, "if (__fr", driven_id, ") {");
      ++e.indent;
      emit_return_of(e, concat("__fv", driven_id));
      --e.indent;
      e.write_line("}");
    }
    --e.indent;
  }
  if (walked) {
    e.write_line(walked_loop.tail);
  } else {
    e.write_line("}");
  }
  if (counted_source != nullptr) {
    --e.indent;
    e.write_line("}");
  }
  if (opened_block) {
    --e.indent;
    e.write_line("}");
  }
  if (loop.is_async) write_async_loop_resumed(e);
  close_loop(e, flag, loop.orelse);
}

// A plain list or tuple (__pyLoopIter gives null) is read by index with its
// length taken at every step, as Python's list iterator does, and anything
// else is stepped through the iterator pyForIter gives. Before the engine
// optimises a function, a for-of over an array costs a call and a result
// object per item; the index walk costs neither.
//
// A walk left early (break, return, an exception) closes the iterator, as a
// for-of does: `__fsN` is 1 while the iterator itself is stepping (its own
// exception or its end leaves nothing to close), 2 once an exception of
// the body is on its way (then an error of the closing is dropped).
HandWalk hand_walk(Emitter& e, std::string_view n, std::string_view seq, bool held, bool rows) {
  need_runtime(e, "__pyLoopIter");
  need_runtime(e, "__pyLoopClose");
  const std::string iter = concat("__fi", n);
  const std::string index = concat("__fk", n);
  const std::string state = concat("__fs", n);
  const std::string item = concat("__fv", n);
  HandWalk walk;
  walk.iter_init = concat(iter, " = __pyLoopIter(", seq, held ? ", 1)" : ")");
  if (rows) {
    need_runtime(e, "__PyScratchWalk");
    walk.rows = concat("__fr", n);
    append_pieces(walk.iter_init, ", ", walk.rows, " = ", iter, " instanceof __PyScratchWalk");
  }
  walk.state_init = concat("let ", state, " = 0;");
  walk.head = concat("try { for (let ", index, " = 0, ", item, "; ", iter, " === null ? ", index, " < ", seq,
                     ".length : (", state, " = 1, !(", item, " = ", iter, ".next()).done && !(", state, " = 0)); ) {");
  walk.value = concat(iter, " === null ? ", seq, '[', index, "++] : ", item, ".value");
  walk.tail = concat("} } catch (__fe", n, ") { ", state, " ||= 2; throw __fe", n, "; } finally { __pyLoopClose(", iter,
                     ", ", state, "); }");
  return walk;
}

}  // namespace norva::js
