// Expression lowering: the dispatch over the 31 expression kinds, literals,
// f-strings, displays, unary operators, `await`/`yield` and `:=`.

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/messages.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

void write_separated(Emitter& e, const std::vector<Expr>& elements) {
  bool first = true;
  for (const Expr& element : elements) {
    if (!first) e.write_flat(", ");
    first = false;
    emit_expr_guarded(e, element);
  }
}

void write_optional_or_null(Emitter& e, const Box<Expr>& part) {
  if (part) {
    emit_expr_guarded(e, *part);
  } else {
    e.write_flat("null");
  }
}

void emit_int_literal(Emitter& e, __int128 value) {
  const unsigned __int128 magnitude =
      value < 0 ? static_cast<unsigned __int128>(-(value + 1)) + 1 : static_cast<unsigned __int128>(value);
  e.write_flat(i128_to_decimal(value));
  if (magnitude >= (static_cast<unsigned __int128>(1) << 53)) e.write_flat("n");
}

bool is_constant_tuple(const Expr& expr) {
  const auto* tuple = expr.as<Expr::Tuple>();
  if (tuple == nullptr) return false;
  for (const Expr& x : tuple->elements) {
    const Expr* item = &x;
    if (const auto* unary = item->as<Expr::Unary>();
        unary != nullptr && (unary->op == UnaryOp::Neg || unary->op == UnaryOp::Pos)) {
      item = unary->operand.get();
      if (!item->is<Expr::IntLiteral>() && !item->is<Expr::FloatLiteral>()) return false;
      continue;
    }
    const bool constant = item->is<Expr::IntLiteral>() || item->is<Expr::FloatLiteral>() ||
                          item->is<Expr::StringLiteral>() || item->is<Expr::BoolLiteral>() ||
                          item->is<Expr::NoneLiteral>() || is_constant_tuple(*item);
    if (!constant) return false;
  }
  return true;
}

void emit_float_literal(Emitter& e, double value) {
  const bool whole = std::isfinite(value) && std::trunc(value) == value;
  if (whole) {
    // Every evaluation of the literal shares one box instead of allocating
    // (frozen: storing an attribute on it fails as on any other float). It
    // is made where first needed rather than in a `const`, so a function
    // called before the module body has run (an import cycle) still works.
    need_runtime(e, "__pyF");
    const std::string text = js_float_text(value);
    auto [found, added] = e.float_constant_names.try_emplace(text);
    if (added) {
      found->second = fmt::format("__flt{}", e.float_constants.size());
      e.float_constants.push_back(found->second);
    }
    e.write_flat(fmt::format("({0} ?\?= Object.freeze(__pyF({1})))", found->second, text));
  } else {
    e.write_flat(js_float_text(value));
  }
}

// One literal piece of an f-string, as the text of a template literal.
std::string template_literal_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '`') {
      out += "\\`";
    } else if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '{') {
      out += "\\${";
      ++i;
    } else if (!append_common_js_escape(out, text, i)) {
      out.push_back(text[i]);
    }
  }
  return out;
}

// A long f-string that is kept (appended to a list) is made by joining an
// array of its pieces. A template literal makes it as a chain of the
// engine's concatenation nodes, one per piece: kept in a list, every node
// survives each collection of the young generation and is copied by it;
// joined, the text is one flat string from the start. For a text printed
// or dropped at once the template is cheaper, and so is it for a short
// one (the engine copies short concatenations flat).
bool joins_fstring(const Emitter& e, const Expr::FString& fstring) {
  if (e.kept_fstring != &fstring) return false;
  std::size_t values = 0;
  std::size_t length = 0;
  for (const FStringPart& part : fstring.parts) {
    if (const auto* literal = part.literal()) {
      length += literal->value.size();
    } else {
      ++values;
      length += 4;
    }
  }
  return values >= 3 && length >= 24;
}

void emit_fstring_value(Emitter& e, const Expr& value) {
  if (is_static_float(e, value)) {
    need_runtime(e, "pyFormatFloat");
    e.write_flat("pyFormatFloat(");
    emit_float_operand(e, value);
  } else {
    need_runtime(e, "pyStr");
    e.write_flat("pyStr(");
    emit_expr_guarded(e, value);
  }
  e.write_flat(")");
}

void emit_fstring(Emitter& e, const Expr::FString& fstring) {
  if (joins_fstring(e, fstring)) {
    e.write_flat("[");
    bool first = true;
    for (const FStringPart& part : fstring.parts) {
      if (!first) e.write_flat(", ");
      first = false;
      if (const auto* literal = part.literal()) {
        e.write_flat(js_string_literal(literal->value));
      } else {
        emit_fstring_value(e, *part.expr());
      }
    }
    e.write_flat("].join(\"\")");
    return;
  }
  e.write_flat("`");
  for (const FStringPart& part : fstring.parts) {
    if (const auto* literal = part.literal()) {
      // Escaped text holds no raw line feed.
      e.write_flat(template_literal_text(literal->value));
      continue;
    }
    e.write_flat("${");
    emit_fstring_value(e, *part.expr());
    e.write_flat("}");
  }
  e.write_flat("`");
}

void emit_unary(Emitter& e, const Expr::Unary& unary) {
  const Expr& operand = *unary.operand;
  switch (unary.op) {
    case UnaryOp::Neg:
      if (emit_raw_int_neg(e, operand)) {
        return;
      } else if (const auto* lit = operand.as<Expr::FloatLiteral>()) {
        // A negative number in parentheses, so a member access after it
        // applies to the number.
        const bool whole = std::isfinite(lit->value) && std::trunc(lit->value) == lit->value;
        if (!whole) e.write_flat("(");
        emit_float_literal(e, -lit->value);
        if (!whole) e.write_flat(")");
      } else if (static_recv_ty(e, operand) == RecvTy::Float) {
        need_runtime(e, "__pyF");
        need_runtime(e, "__reqNum");
        e.write_flat("__pyF(-__reqNum(");
        emit_expr_guarded(e, operand);
        e.write_flat("))");
      } else if (const auto* int_lit = operand.as<Expr::IntLiteral>()) {
        // JavaScript's `-0` is the float -0.0; the int 0 negated stays 0.
        if (int_lit->value == 0) {
          e.write_flat("0");
        } else {
          e.write_flat("(-");
          emit_expr_guarded(e, operand);
          e.write_flat(")");
        }
      } else {
        // A number is negated in place (`0 - x`, as the helper computes
        // it, so the int 0 stays 0); anything else goes to the helper
        // (__neg__, bools, big ints, the type error).
        need_runtime(e, "pyNeg");
        std::optional<FunctionTemp> temp;
        const bool inline_test = !runs_once(e);
        if (inline_test && is_plain_name_read(e, operand)) {
          e.write_flat("(typeof ");
          const std::size_t start = e.output.size();
          emit_expr_guarded(e, operand);
          const std::string x = e.output.substr(start);
          e.write_flat(fmt::format(" === \"number\" ? 0 - {0} : pyNeg({0}))", x));
        } else if (inline_test && temp.emplace(e).available()) {
          e.write_flat(fmt::format("(typeof ({} = ", temp->name()));
          emit_expr_guarded(e, operand);
          e.write_flat(fmt::format(") === \"number\" ? 0 - {0} : pyNeg({0}))", temp->name()));
        } else {
          e.write_flat("pyNeg(");
          emit_expr_guarded(e, operand);
          e.write_flat(")");
        }
      }
      return;
    case UnaryOp::Pos:
      if (static_recv_ty(e, operand) == RecvTy::Float) {
        need_runtime(e, "__pyF");
        need_runtime(e, "__reqNum");
        e.write_flat("__pyF(__reqNum(");
        emit_expr_guarded(e, operand);
        e.write_flat("))");
      } else {
        need_runtime(e, "pyPos");
        e.write_flat("pyPos(");
        emit_expr_guarded(e, operand);
        e.write_flat(")");
      }
      return;
    case UnaryOp::Not:
      if (static_recv_ty(e, operand) == RecvTy::Primitive) {
        e.write_flat("(!");
        emit_expr_guarded(e, operand);
        e.write_flat(")");
      } else {
        need_runtime(e, "pyBool");
        e.write_flat("(!pyBool(");
        emit_expr_guarded(e, operand);
        e.write_flat("))");
      }
      return;
    case UnaryOp::BitNot:
      need_runtime(e, "pyBitNot");
      e.write_flat("pyBitNot(");
      emit_expr_guarded(e, operand);
      if (is_static_float(e, operand)) e.write_flat(", 1");
      e.write_flat(")");
      return;
  }
}

void emit_dict(Emitter& e, const Expr::Dict& dict) {
  const bool force = e.force_py_dict;
  e.force_py_dict = false;
  bool has_unpack = false;
  for (const DictItem& item : dict.items) has_unpack = has_unpack || item.as<DictItem::Unpack>() != nullptr;
  if (!has_unpack) {
    std::vector<const DictItem*> entries;
    entries.reserve(dict.items.size());
    for (const DictItem& item : dict.items) entries.push_back(&item);
    // An empty display has no key that proves it string-keyed, and the keys
    // it gets later (setdefault, update, a callee's item assignment) may
    // be anything: a plain object would turn them into strings.
    if (force || entries.empty() || !dict_keys_are_strings(dict.items)) {
      emit_dict_display(e, entries);
    } else {
      emit_dict_as_object(e, entries);
    }
    return;
  }
  need_runtime(e, "pyDictMerge");
  e.write_flat("pyDictMerge(");
  bool first = true;
  std::vector<const DictItem*> run;
  auto flush_run = [&] {
    if (run.empty()) return;
    if (!first) e.write_flat(", ");
    first = false;
    emit_dict_run(e, run);
    run.clear();
  };
  for (const DictItem& item : dict.items) {
    if (const auto* unpack = item.as<DictItem::Unpack>()) {
      flush_run();
      if (!first) e.write_flat(", ");
      first = false;
      emit_expr_guarded(e, unpack->value);
    } else {
      run.push_back(&item);
    }
  }
  flush_run();
  e.write_flat(")");
}

void emit_named_expr(Emitter& e, const Expr::NamedExpr& named) {
  if (const auto* name = named.target->as<Expr::Name>()) forget_import_binding(e, name->id);
  e.write_flat("(");
  {
    const ModeScope target_mode(e.in_target, true);
    emit_expr_guarded(e, *named.target);
  }
  e.write_flat(" = ");
  emit_expr_guarded(e, *named.value);
  e.write_flat(")");
}

bool is_asyncio_run_call(const Emitter& e, const Expr::Call& call) {
  if (const auto* name = call.func->as<Expr::Name>()) return e.asyncio_run_bindings.contains(name->id);
  if (const auto* attr = call.func->as<Expr::Attribute>()) {
    if (attr->attr != "run") return false;
    const auto* value = attr->value->as<Expr::Name>();
    return value != nullptr && e.asyncio_bindings.contains(value->id);
  }
  return false;
}


// A `yield` or `await` inside an `except` clause that keeps a handling
// record (`__handled_frame`, see emit_handlers): while the frame is
// suspended its resumer's handled exception is put back, and on resuming
// the frame handles its own again:
//   __pyResumed((yield __pySuspending(value, __handled_frame)), __exc, __handled_frame)
class SuspensionInClause {
 public:
  explicit SuspensionInClause(Emitter& e) : e_(e), active_(e.innermost().handling_may_suspend) {
    if (active_) {
      need_runtime(e, "__pySuspending");
      need_runtime(e, "__pyResumed");
    }
  }
  [[nodiscard]] bool active() const { return active_; }
  void open() const {
    if (active_) e_.write_flat("__pyResumed(");
  }
  void value_open() const {
    if (active_) e_.write_flat("__pySuspending(");
  }
  void value_close() const {
    if (active_) e_.write_flat(", __handled_frame)");
  }
  void close() const {
    if (active_) e_.write_flat(", __exc, __handled_frame)");
  }

 private:
  Emitter& e_;
  bool active_;
};

}  // namespace

void emit_compile_error_expr(Emitter& e, std::string_view message) {
  report_error(e, message);
  e.write(fmt::format("(() => {{ throw new Error({}); }})()", js_string_literal(fmt::format("Norvaforge: {}", message))));
}

namespace {

// The truth of `a or b`, `a and b` and `not (a or b)` where only the truth
// counts (if, elif, while, assert, a conditional expression's test,
// comprehension filters, match guards). The value the operator would pick
// is thrown away there, so each operand is tested once, in order, joined
// with native `||` / `&&`: no closure is made for the right operand on
// every test, and no `__bool__` runs a second time on the operand that
// decided, as it would if the picked value were tested again.
bool emit_truth_of_bool_op(Emitter& e, const Expr& expr) {
  if (const auto* unary = expr.as<Expr::Unary>(); unary != nullptr && unary->op == UnaryOp::Not) {
    const auto* inner = unary->operand->as<Expr::Binary>();
    if (inner == nullptr || (inner->op != BinOp::And && inner->op != BinOp::Or)) return false;
    e.write_flat("(!");
    emit_truthy(e, *unary->operand);
    e.write_flat(")");
    return true;
  }
  const auto* binary = expr.as<Expr::Binary>();
  if (binary == nullptr || (binary->op != BinOp::And && binary->op != BinOp::Or)) return false;
  // `a or b or c` nests to the left: walk that spine without recursion, so
  // that a long chain stays one flat JavaScript sequence.
  std::vector<const Expr*> operands{binary->right.get()};
  const Expr* left = binary->left.get();
  for (;;) {
    const auto* link = left->as<Expr::Binary>();
    if (link == nullptr || link->op != binary->op) break;
    operands.push_back(link->right.get());
    left = link->left.get();
  }
  operands.push_back(left);
  e.write_flat("(");
  for (auto it = operands.rbegin(); it != operands.rend(); ++it) {
    if (it != operands.rbegin()) e.write_flat(binary->op == BinOp::And ? " && " : " || ");
    emit_truthy(e, **it);
  }
  e.write_flat(")");
  return true;
}

}  // namespace

namespace {

// `s.isdigit()`, `s.startswith(p)`, ...: the str methods whose result is a
// bool on every str (a receiver of another type answers with whatever its
// own method returns).
bool is_str_predicate_call(const Expr& expr) {
  static constexpr std::array<std::string_view, 14> kPredicates{
      "endswith", "isalnum", "isalpha", "isascii", "isdecimal", "isdigit", "isidentifier",
      "islower", "isnumeric", "isprintable", "isspace", "istitle", "isupper", "startswith"};
  const auto* call = expr.as<Expr::Call>();
  if (call == nullptr || call->optional) return false;
  const auto* attr = call->func->as<Expr::Attribute>();
  return attr != nullptr && !attr->optional &&
         std::find(kPredicates.begin(), kPredicates.end(), std::string_view(attr->attr)) != kPredicates.end();
}

}  // namespace

void emit_truthy(Emitter& e, const Expr& expr) {
  if (emit_truth_of_bool_op(e, expr)) return;
  if (static_recv_ty(e, expr) == RecvTy::Primitive) {
    emit_expr_guarded(e, expr);
    return;
  }
  need_runtime(e, "pyBool");
  // A name known to hold a list (`while stack:`) is tested by its length
  // behind a test that it is an array with neither __bool__ nor __len__ of
  // a subclass; pyBool takes anything else (an annotated parameter given
  // None).
  if (expr.is<Expr::Name>() && static_recv_ty(e, expr) == RecvTy::List) {
    const FunctionTemp list(e);
    if (list.available()) {
      const std::string& t = list.name();
      write_pieces(e, "(Array.isArray(", t, " = ");
      emit_expr_guarded(e, expr);
      write_pieces(e, ") && ", t, ".__bool__ === undefined && ", t, ".__len__ === undefined ? ", t,
                   ".length !== 0 : pyBool(", t, "))");
      return;
    }
  }
  // A str predicate's bool is the condition itself; pyBool is asked only
  // for another value (a receiver of another type, its own method's result).
  if (is_str_predicate_call(expr)) {
    const FunctionTemp result(e);
    if (result.available()) {
      const std::string& t = result.name();
      write_pieces(e, "((", t, " = ");
      emit_expr_guarded(e, expr);
      write_pieces(e, ") === true || ", t, " !== false && pyBool(", t, "))");
      return;
    }
  }
  e.write_flat("pyBool(");
  emit_expr_guarded(e, expr);
  e.write_flat(")");
}

void emit_jsx_child(Emitter& e, const Expr& expr) {
  if (expr.is<Expr::Starred>()) {
    emit_expr_guarded(e, expr);
  } else {
    emit_js_value(e, expr);
  }
}

void emit_dict_run(Emitter& e, const std::vector<const DictItem*>& entries) {
  bool all_string_like = true;
  for (const DictItem* item : entries) {
    const auto* kv = item->as<DictItem::KeyValue>();
    if (kv != nullptr && !is_string_like_key(kv->key)) {
      all_string_like = false;
      break;
    }
  }
  if (all_string_like) {
    emit_dict_as_object(e, entries);
  } else {
    emit_dict_display(e, entries);
  }
}

void emit_isinstance_type_arg(Emitter& e, const Expr& arg) {
  if (const auto type_name = builtin_type_name(arg); type_name && !is_bound_in_scope(e, *type_name)) {
    e.write_flat(fmt::format("\"{}\"", *type_name));
    return;
  }
  emit_expr_guarded(e, arg);
}

void emit_expr(Emitter& e, const Expr& expr) {
  e.record_mapping(expr.span.start);
  const ConstructScope construct(e, expr.span);
  if (!e.chain_receivers.empty()) {
    if (const auto cut = e.chain_receivers.find(&expr); cut != e.chain_receivers.end()) {
      e.write_flat(cut->second);
      return;
    }
  }
  if ((expr.is<Expr::Call>() || expr.is<Expr::Attribute>() || expr.is<Expr::Subscript>()) &&
      emit_optional_chain(e, expr)) {
    return;
  }
  switch (expr.tag()) {
    case Expr::Tag::IntLiteral:
      emit_int_literal(e, expr.as<Expr::IntLiteral>()->value);
      return;
    case Expr::Tag::FloatLiteral:
      emit_float_literal(e, expr.as<Expr::FloatLiteral>()->value);
      return;
    case Expr::Tag::ImaginaryLiteral:
      need_runtime(e, "pyComplex");
      e.write_flat("pyComplex(0, ");
      e.write_flat(js_float_text(expr.as<Expr::ImaginaryLiteral>()->value));
      e.write_flat(")");
      return;
    case Expr::Tag::StringLiteral:
      e.write(js_string_literal(expr.as<Expr::StringLiteral>()->value));
      return;
    case Expr::Tag::BytesLiteral: {
      need_runtime(e, "pyBytes");
      std::string text = "pyBytes([";
      bool first = true;
      for (std::uint8_t byte : expr.as<Expr::BytesLiteral>()->value) {
        if (!first) text += ", ";
        first = false;
        text += std::to_string(byte);
      }
      text += "])";
      e.write_flat(text);
      return;
    }
    case Expr::Tag::FString:
      emit_fstring(e, *expr.as<Expr::FString>());
      return;
    case Expr::Tag::BoolLiteral:
      e.write_flat(expr.as<Expr::BoolLiteral>()->value ? "true" : "false");
      return;
    case Expr::Tag::NoneLiteral:
      e.write_flat("null");
      return;
    case Expr::Tag::Name:
      emit_name(e, expr, *expr.as<Expr::Name>());
      return;
    case Expr::Tag::Binary: {
      const auto& bin = *expr.as<Expr::Binary>();
      emit_binary_op(e, *bin.left, bin.op, *bin.right);
      return;
    }
    case Expr::Tag::Unary:
      emit_unary(e, *expr.as<Expr::Unary>());
      return;
    case Expr::Tag::Compare: {
      const auto& cmp = *expr.as<Expr::Compare>();
      if (cmp.comparisons.size() == 1) {
        emit_binary_op(e, *cmp.left, cmp.comparisons[0].first, cmp.comparisons[0].second);
      } else {
        emit_compare_chain(e, *cmp.left, cmp.comparisons);
      }
      return;
    }
    case Expr::Tag::Call: {
      const auto& call = *expr.as<Expr::Call>();
      const bool wrap = e.in_async_function && is_asyncio_run_call(e, call);
      if (wrap) {
        need_runtime(e, "__pyAwaited");
        e.write_flat("__pyAwaited");
        e.write_flat(awaited_open(e));
      }
      emit_call(e, expr, *call.func, call.args, call.keywords, call.optional);
      if (wrap) e.write_flat(awaited_close(e));
      return;
    }
    case Expr::Tag::Attribute:
      emit_attribute(e, expr, *expr.as<Expr::Attribute>());
      return;
    case Expr::Tag::Subscript:
      emit_subscript(e, expr, *expr.as<Expr::Subscript>());
      return;
    case Expr::Tag::Slice: {
      const auto& slice = *expr.as<Expr::Slice>();
      need_runtime(e, "__pySliceObj");
      e.write_flat("__pySliceObj(");
      write_optional_or_null(e, slice.lower);
      e.write_flat(", ");
      write_optional_or_null(e, slice.upper);
      e.write_flat(", ");
      write_optional_or_null(e, slice.step);
      e.write_flat(")");
      return;
    }
    case Expr::Tag::List:
      e.write_flat("[");
      write_separated(e, expr.as<Expr::List>()->elements);
      e.write_flat("]");
      return;
    case Expr::Tag::Tuple: {
      // V8 takes at most 65,535 arguments in one call: a longer display
      // is handed over as one array instead of one argument per item.
      constexpr std::size_t kMostItemsAsArguments = 65534;
      const auto& elements = expr.as<Expr::Tuple>()->elements;
      const bool as_array = elements.size() > kMostItemsAsArguments;
      // A display of constants gives an equal tuple on every evaluation and
      // a tuple never changes, so the display is built once, where first
      // evaluated (a loop over `((1, 0), (0, 1))` or a test `d in ("N",
      // "S")` no longer allocates per pass). Python keeps such a display as
      // one constant object of its code too.
      const bool hoisted = !e.in_target && !e.in_constant_tuple && is_constant_tuple(expr);
      if (hoisted) {
        const std::string name = fmt::format("__tup{}", e.tuple_constants.size());
        e.tuple_constants.push_back(name);
        e.write_flat(fmt::format("({} ?\?= ", name));
      }
      const ModeScope constant_scope(e.in_constant_tuple, e.in_constant_tuple || hoisted);
      // Two to eight plain items: made by `new` in a maker the engine
      // calls (see __tupOf).
      const bool by_new = !hoisted && !e.in_constant_tuple && elements.size() >= 2 && elements.size() <= 8 &&
                          std::none_of(elements.begin(), elements.end(),
                                       [](const Expr& item) { return item.is<Expr::Starred>(); });
      if (by_new) {
        need_runtime(e, "__tupOf");
        write_pieces(e, "__tupOf(", std::to_string(elements.size()), ", ");
        write_separated(e, elements);
        e.write_flat(")");
        return;
      }
      need_runtime(e, as_array ? "pyTupleOf" : "pyTuple");
      e.write_flat(as_array ? "pyTupleOf([" : "pyTuple(");
      write_separated(e, elements);
      e.write_flat(as_array ? "])" : ")");
      if (hoisted) e.write_flat(")");
      return;
    }
    case Expr::Tag::Dict:
      emit_dict(e, *expr.as<Expr::Dict>());
      return;
    case Expr::Tag::Set:
      need_runtime(e, "PySet");
    {
      e.write_flat("new PySet([");
      const ModeScope set_elements(e.star_set_elements, &expr.as<Expr::Set>()->elements);
      write_separated(e, expr.as<Expr::Set>()->elements);
      e.write_flat("])");
      return;
    }
    case Expr::Tag::ListComp:
    case Expr::Tag::DictComp:
    case Expr::Tag::SetComp:
      emit_comprehension_expr(e, expr);
      return;
    case Expr::Tag::GeneratorExp:
      emit_generator_exp(e, expr, *expr.as<Expr::GeneratorExp>());
      return;
    case Expr::Tag::Lambda:
      emit_lambda(e, expr, *expr.as<Expr::Lambda>());
      return;
    case Expr::Tag::IfExp: {
      const auto& ifexp = *expr.as<Expr::IfExp>();
      e.write_flat("(");
      emit_truthy(e, *ifexp.test);
      e.write_flat(" ? ");
      emit_expr_guarded(e, *ifexp.body);
      e.write_flat(" : ");
      emit_expr_guarded(e, *ifexp.orelse);
      e.write_flat(")");
      return;
    }
    case Expr::Tag::Starred:
      // A spread iterates the way Python does (a dict gives its keys, None
      // raises Python's TypeError); a target stays a plain rest element.
      e.write_flat("...");
      if (e.in_target) {
        emit_expr_guarded(e, *expr.as<Expr::Starred>()->value);
      } else {
        emit_starred_value(e, expr);
      }
      return;
    case Expr::Tag::Await: {
      // What an async function gives boxed (a value with a callable `then`)
      // is taken out here.
      if (e.coro_frame) {
        // A coroutine keeping a handling record (coroutine_handling.cpp).
        need_runtime(e, "__pyCoroAwaited");
        need_runtime(e, "__pyCoroAway");
        e.write_flat("__pyCoroAwaited(await __pyCoroAway(");
        emit_expr_guarded(e, *expr.as<Expr::Await>()->value);
        e.write_flat(", __coro), __coro)");
        return;
      }
      need_runtime(e, "__pyAwaited");
      const SuspensionInClause clause(e);
      e.write_flat("__pyAwaited(");
      clause.open();
      e.write_flat("await ");
      clause.value_open();
      emit_expr_guarded(e, *expr.as<Expr::Await>()->value);
      clause.value_close();
      clause.close();
      e.write_flat(")");
      return;
    }
    case Expr::Tag::Yield: {
      const auto& yield = *expr.as<Expr::Yield>();
      const SuspensionInClause clause(e);
      if (clause.active() && !e.in_async_function) {
        // A generator's yield is delegated to one that restores the
        // clause's handling however the generator is resumed: sent a
        // value, thrown into or closed.
        need_runtime(e, "__pyYieldHandled");
        e.write_flat("(yield* __pyYieldHandled(");
        if (yield.value) {
          emit_expr_guarded(e, *yield.value);
        } else {
          e.write_flat("undefined");
        }
        e.write_flat(", __exc, __handled_frame))");
        return;
      }
      clause.open();
      e.write_flat("(yield");
      if (yield.value) {
        e.write_flat(" ");
        clause.value_open();
        emit_expr_guarded(e, *yield.value);
        clause.value_close();
      } else if (clause.active()) {
        e.write_flat(" ");
        clause.value_open();
        e.write_flat("undefined");
        clause.value_close();
      }
      e.write_flat(")");
      clause.close();
      return;
    }
    case Expr::Tag::YieldFrom: {
      const SuspensionInClause clause(e);
      clause.open();
      e.write_flat("(yield* ");
      clause.value_open();
      emit_expr_guarded(e, *expr.as<Expr::YieldFrom>()->value);
      clause.value_close();
      e.write_flat(")");
      clause.close();
      return;
    }
    case Expr::Tag::NamedExpr:
      emit_named_expr(e, *expr.as<Expr::NamedExpr>());
      return;
  }
  unreachable_kind();
}

bool expr_contains_await(const Expr& expr) {
  // An explicit stack: operand chains can be long.
  ExprStack stack(&expr);
  auto push_all = [&stack](const std::vector<Expr>& list) { stack.push_elements(list); };
  auto push_comprehensions = [&stack](const std::vector<Comprehension>& gens) {
    for (const Comprehension& g : gens) {
      stack.push_back(&g.iter);
      for (const Expr& cond : g.ifs) stack.push_back(&cond);
    }
  };
  while (!stack.empty()) {
    const Expr& x = *stack.back();
    stack.pop_back();
    switch (x.tag()) {
      case Expr::Tag::Await: {
        stack.clear();
        stack.push_back(nullptr);  // found
        break;
      }
      case Expr::Tag::FString: {
        const auto& k = *x.as<Expr::FString>();
        for (const FStringPart& part : k.parts) {
          if (const Expr* inner = part.expr()) stack.push_back(inner);
        }
        break;
      }
      case Expr::Tag::Binary: {
        const auto& k = *x.as<Expr::Binary>();
        stack.push_back(k.left.get());
        stack.push_back(k.right.get());
        break;
      }
      case Expr::Tag::Unary: {
        const auto& k = *x.as<Expr::Unary>();
        stack.push_back(k.operand.get());
        break;
      }
      case Expr::Tag::Compare: {
        const auto& k = *x.as<Expr::Compare>();
        stack.push_back(k.left.get());
        for (const auto& [op, operand] : k.comparisons) stack.push_back(&operand);
        break;
      }
      case Expr::Tag::Call: {
        const auto& k = *x.as<Expr::Call>();
        stack.push_back(k.func.get());
        push_all(k.args);
        for (const Keyword& kw : k.keywords) stack.push_back(&kw.value);
        break;
      }
      case Expr::Tag::Attribute: {
        const auto& k = *x.as<Expr::Attribute>();
        stack.push_back(k.value.get());
        break;
      }
      case Expr::Tag::Subscript: {
        const auto& k = *x.as<Expr::Subscript>();
        stack.push_back(k.value.get());
        stack.push_back(k.index.get());
        break;
      }
      case Expr::Tag::Slice: {
        const auto& k = *x.as<Expr::Slice>();
        if (k.lower) stack.push_back(k.lower.get());
        if (k.upper) stack.push_back(k.upper.get());
        if (k.step) stack.push_back(k.step.get());
        break;
      }
      case Expr::Tag::List: {
        const auto& k = *x.as<Expr::List>();
        push_all(k.elements);
        break;
      }
      case Expr::Tag::Tuple: {
        const auto& k = *x.as<Expr::Tuple>();
        push_all(k.elements);
        break;
      }
      case Expr::Tag::Set: {
        const auto& k = *x.as<Expr::Set>();
        push_all(k.elements);
        break;
      }
      case Expr::Tag::Dict: {
        const auto& k = *x.as<Expr::Dict>();
        for (const DictItem& item : k.items) {
          if (const auto* kv = item.template as<DictItem::KeyValue>()) {
            stack.push_back(&kv->key);
            stack.push_back(&kv->value);
          } else {
            stack.push_back(&item.template as<DictItem::Unpack>()->value);
          }
        }
        break;
      }
      case Expr::Tag::ListComp: {
        const auto& k = *x.as<Expr::ListComp>();
        stack.push_back(k.element.get());
        push_comprehensions(k.generators);
        break;
      }
      case Expr::Tag::SetComp: {
        const auto& k = *x.as<Expr::SetComp>();
        stack.push_back(k.element.get());
        push_comprehensions(k.generators);
        break;
      }
      case Expr::Tag::DictComp: {
        const auto& k = *x.as<Expr::DictComp>();
        stack.push_back(k.key.get());
        stack.push_back(k.value.get());
        push_comprehensions(k.generators);
        break;
      }
      case Expr::Tag::GeneratorExp: {
        const auto& k = *x.as<Expr::GeneratorExp>();
        // Only the first iterable is evaluated outside the generator.
        if (!k.generators.empty()) stack.push_back(&k.generators[0].iter);
        break;
      }
      case Expr::Tag::IfExp: {
        const auto& k = *x.as<Expr::IfExp>();
        stack.push_back(k.test.get());
        stack.push_back(k.body.get());
        stack.push_back(k.orelse.get());
        break;
      }
      case Expr::Tag::Starred: {
        const auto& k = *x.as<Expr::Starred>();
        stack.push_back(k.value.get());
        break;
      }
      case Expr::Tag::YieldFrom: {
        const auto& k = *x.as<Expr::YieldFrom>();
        stack.push_back(k.value.get());
        break;
      }
      case Expr::Tag::Yield: {
        const auto& k = *x.as<Expr::Yield>();
        if (k.value) stack.push_back(k.value.get());
        break;
      }
      case Expr::Tag::NamedExpr: {
        const auto& k = *x.as<Expr::NamedExpr>();
        stack.push_back(k.target.get());
        stack.push_back(k.value.get());
        break;
      }
      // Literals and names hold no await; a lambda body is its own
      // (non-async) function.
      case Expr::Tag::IntLiteral:
      case Expr::Tag::FloatLiteral:
      case Expr::Tag::ImaginaryLiteral:
      case Expr::Tag::StringLiteral:
      case Expr::Tag::BytesLiteral:
      case Expr::Tag::BoolLiteral:
      case Expr::Tag::NoneLiteral:
      case Expr::Tag::Name:
      case Expr::Tag::Lambda:
        break;
    }
    if (!stack.empty() && stack.back() == nullptr) return true;
  }
  return false;
}

}  // namespace norva::js
