// Calls of methods of builtin values (`s.strip()`, `xs.append(x)`,
// `d.get(k, 0)`): JavaScript strings, arrays and the run-time's dict and set
// classes lack these methods or have them with other behaviour. From the
// method's name and a few facts about the receiver, a call becomes a native
// method call, a short inline expression, or a run-time helper taking the
// receiver first; or the rule declines and the general call lowering writes
// the call.

#include <algorithm>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "runtime/package_layout.h"

namespace norva::js {

namespace {

// StrNative: the host's string method when the receiver is known to be a
// str, else the helper (bytes and class instances have their own method).
enum class Dispatch : std::uint8_t { Native, InlineOrHelper, Helper, StrNative };

enum class Form : std::uint8_t {
  None,
  Push,
  PushSpread,
  Splice,
  Slice,
  Truncate,
  Letters,
  Ascii,
  Whitespace,
  IntegerTest,
  Upper,
  Lower,
};

struct MethodRow {
  std::string_view method;
  Dispatch dispatch;
  Form form;
  std::string_view js_name;
};

constexpr MethodRow kMethodTable[] = {
    {"capitalize", Dispatch::Helper, Form::None, "pyStrCapitalize"},
    {"casefold", Dispatch::Helper, Form::None, "pyStrCasefold"},
    {"center", Dispatch::Helper, Form::None, "pyStrCenter"},
    {"encode", Dispatch::Helper, Form::None, "pyStrEncode"},
    {"endswith", Dispatch::Helper, Form::None, "pyStrEndswith"},
    {"expandtabs", Dispatch::Helper, Form::None, "pyStrExpandtabs"},
    {"format", Dispatch::Helper, Form::None, "pyStrFormat"},
    {"format_map", Dispatch::Helper, Form::None, "pyStrFormatMap"},
    {"isalnum", Dispatch::Helper, Form::None, "pyStrIsalnum"},
    {"isdecimal", Dispatch::Helper, Form::None, "pyStrIsdecimal"},
    {"isdigit", Dispatch::Helper, Form::None, "pyStrIsdigit"},
    {"isidentifier", Dispatch::Helper, Form::None, "pyStrIsidentifier"},
    {"islower", Dispatch::Helper, Form::None, "pyStrIslower"},
    {"isnumeric", Dispatch::Helper, Form::None, "pyStrIsnumeric"},
    {"isprintable", Dispatch::Helper, Form::None, "pyStrIsprintable"},
    {"istitle", Dispatch::Helper, Form::None, "pyStrIstitle"},
    {"isupper", Dispatch::Helper, Form::None, "pyStrIsupper"},
    {"join", Dispatch::Helper, Form::None, "pyStrJoin"},
    {"ljust", Dispatch::Helper, Form::None, "pyStrLjust"},
    {"lstrip", Dispatch::Helper, Form::None, "pyStrLstrip"},
    {"maketrans", Dispatch::Helper, Form::None, "pyStrMaketrans"},
    {"partition", Dispatch::Helper, Form::None, "pyStrPartition"},
    {"removeprefix", Dispatch::Helper, Form::None, "pyStrRemoveprefix"},
    {"removesuffix", Dispatch::Helper, Form::None, "pyStrRemovesuffix"},
    {"rfind", Dispatch::Helper, Form::None, "pyStrRfind"},
    {"rindex", Dispatch::Helper, Form::None, "pyStrRindex"},
    {"rjust", Dispatch::Helper, Form::None, "pyStrRjust"},
    {"rpartition", Dispatch::Helper, Form::None, "pyStrRpartition"},
    {"rsplit", Dispatch::Helper, Form::None, "pyStrRsplit"},
    {"rstrip", Dispatch::Helper, Form::None, "pyStrRstrip"},
    {"split", Dispatch::Helper, Form::None, "pyStrSplit"},
    {"splitlines", Dispatch::Helper, Form::None, "pyStrSplitlines"},
    {"startswith", Dispatch::Helper, Form::None, "pyStrStartswith"},
    {"strip", Dispatch::Helper, Form::None, "pyStrStrip"},
    {"swapcase", Dispatch::Helper, Form::None, "pyStrSwapcase"},
    {"title", Dispatch::Helper, Form::None, "pyStrTitle"},
    {"translate", Dispatch::Helper, Form::None, "pyStrTranslate"},
    {"zfill", Dispatch::Helper, Form::None, "pyStrZfill"},
    {"difference", Dispatch::Helper, Form::None, "pySetDifference"},
    {"difference_update", Dispatch::Helper, Form::None, "pySetDifferenceUpdate"},
    {"intersection", Dispatch::Helper, Form::None, "pySetIntersection"},
    {"intersection_update", Dispatch::Helper, Form::None, "pySetIntersectionUpdate"},
    {"isdisjoint", Dispatch::Helper, Form::None, "pySetIsdisjoint"},
    {"issubset", Dispatch::Helper, Form::None, "pySetIssubset"},
    {"issuperset", Dispatch::Helper, Form::None, "pySetIssuperset"},
    {"symmetric_difference", Dispatch::Helper, Form::None, "pySetSymmetricDifference"},
    {"symmetric_difference_update", Dispatch::Helper, Form::None, "pySetSymmetricDifferenceUpdate"},
    {"union", Dispatch::Helper, Form::None, "pySetUnion"},
    {"fromkeys", Dispatch::Helper, Form::None, "pyDictFromkeys"},
    {"get", Dispatch::Helper, Form::None, "pyDictGet"},
    {"items", Dispatch::Helper, Form::None, "pyDictItemsView"},
    {"keys", Dispatch::Helper, Form::None, "pyDictKeysView"},
    {"popitem", Dispatch::Helper, Form::None, "pyDictPopitem"},
    {"setdefault", Dispatch::Helper, Form::None, "pyDictSetdefault"},
    {"values", Dispatch::Helper, Form::None, "pyDictValuesView"},
    {"count", Dispatch::Helper, Form::None, "pyCount"},
    {"find", Dispatch::Helper, Form::None, "pyFind"},
    {"index", Dispatch::Helper, Form::None, "pyIndex"},
    {"replace", Dispatch::Helper, Form::None, "pyStrReplaceSmart"},
    {"lower", Dispatch::StrNative, Form::Lower, "pyStrLower"},
    {"upper", Dispatch::StrNative, Form::Upper, "pyStrUpper"},
    {"isalpha", Dispatch::InlineOrHelper, Form::Letters, "pyStrIsalpha"},
    {"isascii", Dispatch::InlineOrHelper, Form::Ascii, "pyStrIsascii"},
    {"isspace", Dispatch::InlineOrHelper, Form::Whitespace, "pyStrIsspace"},
    {"append", Dispatch::InlineOrHelper, Form::Push, "pyAppend"},
    {"extend", Dispatch::InlineOrHelper, Form::PushSpread, "pyExtend"},
    {"insert", Dispatch::InlineOrHelper, Form::Splice, "pyInsert"},
    {"copy", Dispatch::InlineOrHelper, Form::Slice, "pyCopy"},
    {"clear", Dispatch::InlineOrHelper, Form::Truncate, "pyClear"},
    {"pop", Dispatch::Helper, Form::None, "pyPop"},
    {"remove", Dispatch::Helper, Form::None, "pyRemove"},
    {"reverse", Dispatch::Native, Form::None, "reverse"},
    {"sort", Dispatch::Helper, Form::None, "pyListSort"},
    {"close", Dispatch::Helper, Form::None, "pyGenClose"},
    {"send", Dispatch::Helper, Form::None, "pyGenSend"},
    {"throw", Dispatch::Helper, Form::None, "pyGenThrow"},
    {"conjugate", Dispatch::Helper, Form::None, "pyConjugate"},
    {"update", Dispatch::Helper, Form::None, "pyUpdate"},
    {"add", Dispatch::Native, Form::None, "add"},
    {"discard", Dispatch::Helper, Form::None, "pyDiscard"},
    {"is_integer", Dispatch::InlineOrHelper, Form::IntegerTest, "pyIsInteger"},
    {"bit_length", Dispatch::Helper, Form::None, "pyIntBitLength"},
    {"bit_count", Dispatch::Helper, Form::None, "pyIntBitCount"},
    {"to_bytes", Dispatch::Helper, Form::None, "pyIntToBytes"},
    {"as_integer_ratio", Dispatch::Helper, Form::None, "pyAsIntegerRatio"},
    {"hex", Dispatch::Helper, Form::None, "pyValueHex"},
    {"decode", Dispatch::Helper, Form::None, "pyBytesDecode"},
};

const MethodRow* find_method(std::string_view name) {
  for (const MethodRow& row : kMethodTable) {
    if (row.method.size() == name.size() && row.method == name) return &row;
  }
  return nullptr;
}

enum Kinds : std::uint8_t { kList = 1, kDict = 2, kSet = 4, kTuple = 8 };

struct MethodSignature {
  std::size_t min = 0;
  std::size_t max = 0;
  std::uint8_t kinds = 0;
};

// Methods that several container types share, with their arities. (The
// generator methods' helpers take any count: they pass every argument on to
// another object's own method.)
std::optional<MethodSignature> shared_method_signature(std::string_view name) {
  struct Entry {
    std::string_view name;
    MethodSignature signature;
  };
  static constexpr Entry kEntries[] = {
      {"add", {1, 1, kSet}},
      {"pop", {0, 2, kList | kDict | kSet}},
      {"get", {1, 2, kDict}},
      {"copy", {0, 0, kList | kDict | kSet}},
      {"keys", {0, 0, kDict}},
      {"clear", {0, 0, kList | kDict | kSet}},
      {"items", {0, 0, kDict}},
      {"count", {1, 3, kList | kTuple}},
      {"index", {1, 3, kList | kTuple}},
      {"append", {1, 1, kList}},
      {"extend", {1, 1, kList}},
      {"insert", {2, 2, kList}},
      {"remove", {1, 1, kList | kSet}},
      {"values", {0, 0, kDict}},
      {"reverse", {0, 0, kList}},
      {"discard", {1, 1, kSet}},
      {"popitem", {0, 0, kDict}},
  };
  for (const Entry& entry : kEntries) {
    if (entry.name.size() == name.size() && entry.name == name) return entry.signature;
  }
  return std::nullopt;
}

constexpr std::uint8_t kStr = 16;
constexpr std::uint8_t kNum = 32;

// The kinds of value whose builtin methods share a name in the run-time's
// argument-count table: a set and a frozenset are one kind to the
// compiler, as are an int and a float.
std::uint8_t arity_kind(std::string_view type) {
  if (type == "str") return kStr;
  if (type == "list") return kList;
  if (type == "tuple") return kTuple;
  if (type == "dict") return kDict;
  if (type == "set" || type == "frozenset") return kSet;
  if (type == "int" || type == "float") return kNum;
  return 0;
}

// Whether `n` positional arguments are a wrong count for the builtin method
// `name` of every kind in `kinds` that has it (and some kind has it). The
// counts are the run-time's own (BUILTIN_METHOD_ARITIES is read from its
// table when the package is built), so a call declined here raises there.
bool wrong_builtin_count(std::string_view name, std::uint8_t kinds, std::size_t n) {
  bool listed = false;
  for (const BuiltinMethodArity& row : BUILTIN_METHOD_ARITIES) {
    if (row.name != name || (arity_kind(row.type) & kinds) == 0) continue;
    listed = true;
    if (n >= row.min && n <= row.max) return false;
  }
  return listed;
}

std::uint8_t kind_bit(RecvTy ty) {
  switch (ty) {
    case RecvTy::List: return kList;
    case RecvTy::Dict: return kDict;
    case RecvTy::Set: return kSet;
    case RecvTy::Tuple: return kTuple;
    default: return 0;
  }
}

std::size_t form_arity(Form form) {
  switch (form) {
    case Form::Push:
    case Form::PushSpread: return 1;
    case Form::Splice: return 2;
    default: return 0;
  }
}

// Writes an inline form; `receiver` writes the receiver text.
template <class WriteReceiver>
void write_inline_form(Emitter& e, Form form, const WriteReceiver& receiver, const std::vector<Expr>& args) {
  switch (form) {
    case Form::Push:
      receiver();
      e.write(".push(");
      emit_expr_guarded(e, args[0]);
      e.write(")");
      return;
    case Form::PushSpread:
      receiver();
      e.write(".push(...");
      emit_expr_guarded(e, args[0]);
      e.write(")");
      return;
    case Form::Splice:
      receiver();
      e.write(".splice(");
      emit_expr_guarded(e, args[0]);
      e.write(", 0, ");
      emit_expr_guarded(e, args[1]);
      e.write(")");
      return;
    case Form::Slice:
      receiver();
      e.write(".slice()");
      return;
    case Form::Truncate:
      e.write("(");
      receiver();
      e.write(".length = 0)");
      return;
    case Form::Letters:
      e.write("/^\\p{L}+$/u.test(");
      receiver();
      e.write(")");
      return;
    case Form::Ascii:
      e.write("[...");
      receiver();
      e.write("].every(__c => __c.charCodeAt(0) < 128)");
      return;
    case Form::Whitespace:
      e.write("/^[ \\t\\n\\r\\v\\f\\u001c-\\u001f\\u0085\\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000]+$/.test(");
      receiver();
      e.write(")");
      return;
    case Form::IntegerTest:
      e.write("Number.isInteger(Number(");
      receiver();
      e.write("))");
      return;
    case Form::Upper:
      receiver();
      e.write(".toUpperCase()");
      return;
    case Form::Lower:
      receiver();
      e.write(".toLowerCase()");
      return;
    case Form::None:
      return;
  }
}

bool emit_inline_method(Emitter& e, const Expr& receiver, const std::vector<Expr>& args, Form form) {
  if (args.size() != form_arity(form)) return false;
  for (const Expr& arg : args) {
    if (arg.is<Expr::Starred>()) return false;
  }
  write_inline_form(e, form, [&] { emit_expr_guarded(e, receiver); }, args);
  return true;
}

bool has_optional_link(const Expr& expr) {
  const Expr* x = &expr;
  while (true) {
    if (const auto* call = x->as<Expr::Call>()) {
      if (call->optional) return true;
      x = call->func.get();
    } else if (const auto* attr = x->as<Expr::Attribute>()) {
      if (attr->optional) return true;
      x = attr->value.get();
    } else if (const auto* sub = x->as<Expr::Subscript>()) {
      if (sub->optional) return true;
      x = sub->value.get();
    } else {
      return false;
    }
  }
}

// Whether a replacement field of the format template `text` may read an
// attribute: a `.` in a field's name part (nested fields after the `:`
// included). A `.` inside an index (`{0[a.b]}`) counts too.
bool template_may_read_attributes(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    for (std::size_t j = i + 1; j < text.size() && text[j] != ':' && text[j] != '!' && text[j] != '}' && text[j] != '{';
         ++j) {
      if (text[j] == '.') return true;
    }
  }
  return false;
}

void emit_method_helper_call(Emitter& e, std::string_view helper, const Expr& receiver,
                             const std::vector<Expr>& args, const std::vector<Keyword>& keywords, bool optional) {
  need_method_helper(e, helper, receiver);
  const bool has_arguments = !args.empty() || !keywords.empty();
  if (optional || has_optional_link(receiver)) {
    const std::string t = fmt::format("__optrecv{}", e.temp_counter++);
    // Arguments that await need an async wrapper, awaited in turn.
    const bool awaited = arguments_contain_await(args, keywords) && e.in_async_function;
    if (awaited) e.write(awaited_open(e));
    e.write(fmt::format("{}{}) => {} == null ? undefined : {}({}", awaited ? "(async (" : "((", t, t, helper, t));
    if (has_arguments) e.write(", ");
    emit_call_args_with_kw_object(e, args, keywords);
    e.write("))(");
    emit_expr_guarded(e, receiver);
    e.write(")");
    if (awaited) e.write(awaited_close(e));
    return;
  }
  e.write(fmt::format("{}(", helper));
  emit_expr_guarded(e, receiver);
  if (has_arguments) e.write(", ");
  emit_call_args_with_kw_object(e, args, keywords);
  e.write(")");
}

// `d.get((a, b), default)`: the value under the stored tuple its two items
// name, looked up without making the key (`__pyDictGet2`, which makes it
// and asks `pyDictGet` for anything but a plain dict). The operands are read
// in the order the general call reads them.
bool emit_pair_key_get(Emitter& e, const MethodRow& row, const Expr& receiver, const std::vector<Expr>& args,
                       const std::vector<Keyword>& keywords, bool optional) {
  if (row.method != "get" || optional || has_optional_link(receiver) || !keywords.empty() || args.size() != 2 ||
      args[1].is<Expr::Starred>()) {
    return false;
  }
  const Expr::Tuple* pair = two_item_display(args[0]);
  if (pair == nullptr || pair->elements[0].is<Expr::Slice>() || pair->elements[1].is<Expr::Slice>()) return false;
  need_runtime(e, "__pyDictGet2");
  e.write("__pyDictGet2(");
  emit_expr_guarded(e, receiver);
  for (const Expr* operand : {&pair->elements[0], &pair->elements[1], &args[1]}) {
    e.write(", ");
    emit_expr_guarded(e, *operand);
  }
  e.write(")");
  return true;
}

// `s.add((a, b))` as a statement on a known set: the pair is added by its
// items (`__pySetAdd2`, which makes the tuple only where the set must see
// it). Only for a set: on another receiver the method is read before the
// items are, as Python reads it.
bool emit_pair_set_add(Emitter& e, const MethodRow& row, const Expr& receiver, const std::vector<Expr>& args,
                       const std::vector<Keyword>& keywords, bool optional) {
  if (row.method != "add" || optional || has_optional_link(receiver) || !keywords.empty() || args.size() != 1 ||
      static_recv_ty(e, receiver) != RecvTy::Set) {
    return false;
  }
  const Expr::Tuple* pair = two_item_display(args[0]);
  if (pair == nullptr || pair->elements[0].is<Expr::Slice>() || pair->elements[1].is<Expr::Slice>()) return false;
  need_runtime(e, "__pySetAdd2");
  e.write("__pySetAdd2(");
  emit_expr_guarded(e, receiver);
  for (const Expr& item : pair->elements) {
    e.write(", ");
    emit_expr_guarded(e, item);
  }
  e.write(")");
  return true;
}

// Inline forms whose host value differs from Python's None: fine where the
// value is dropped, wrong where it is read (`n = xs.append(v)`).
bool form_gives_host_value(Form form) {
  return form == Form::Push || form == Form::PushSpread || form == Form::Splice || form == Form::Truncate;
}

// Host methods that give their receiver back where Python gives None.
std::optional<std::string_view> none_giving_helper(std::string_view method) {
  if (method == "reverse") return "pyListReverse";
  if (method == "add") return "pySetAdd";
  return std::nullopt;
}

bool inline_form_fits(Form form, RecvTy ty) {
  switch (form) {
    // A tuple has none of these methods: its helper raises Python's error.
    case Form::Push:
    case Form::PushSpread:
    case Form::Splice:
    case Form::Slice:
    case Form::Truncate: return ty == RecvTy::List;
    case Form::Letters:
    case Form::Ascii:
    case Form::Whitespace: return ty == RecvTy::Primitive;
    case Form::IntegerTest: return ty == RecvTy::Float;
    default: return false;
  }
}

// The receiver is proven a str, number, None, list, tuple, dict or set.
// `str.keys(...)`-style reads through a type, and receivers that the method
// lowering leaves to the general call (a host class called by name), keep
// their own lowering: the dict-view snapshot and the items walk skip them.
bool keeps_own_view_lowering(const Emitter& e, const Expr& receiver) {
  if (builtin_type_name(receiver)) return true;
  if (const auto* inner = receiver.as<Expr::Call>()) {
    if (const auto* func = inner->func->as<Expr::Name>();
        func != nullptr && is_js_global_class(func->id) && !e.module_class_names.contains(func->id)) {
      return true;
    }
  }
  return false;
}

bool is_builtin_receiver(const Emitter& e, const Expr& receiver) {
  return static_recv_ty(e, receiver) != RecvTy::Unknown || static_scalar_kind(e, receiver) != ScalarKind::Unknown;
}

}  // namespace

void need_method_helper(Emitter& e, std::string_view helper, const Expr& receiver) {
  need_runtime(e, helper);
  if (!e.inline_runtime || (helper != "pyStrFormat" && helper != "pyStrFormatMap")) return;
  const auto* literal = receiver.as<Expr::StringLiteral>();
  if (literal == nullptr || template_may_read_attributes(literal->value)) {
    need_runtime(e, "__pyBuiltinAttr");
    need_runtime(e, "__PY_BUILTIN_OPERATORS");
  }
}

bool emit_method_call(Emitter& e, const Expr& call_expr, const Expr::Attribute& callee,
                      const std::vector<Expr>& args, const std::vector<Keyword>& keywords, bool optional) {
  const MethodRow* row = find_method(callee.attr);
  if (row == nullptr) return false;
  // `str.upper(s)` is the method of its first argument (`s.upper()`);
  // `str.maketrans` alone is a static method of the type.
  if (const auto* type = callee.value->as<Expr::Name>(); type != nullptr && type->id == "str" && !args.empty() &&
      !optional && !callee.optional && callee.attr != "maketrans" && !args[0].is<Expr::Starred>() &&
      is_builtin_visible(e, "str")) {
    const Expr::Attribute bound{Box<Expr>(args[0]), callee.attr, false};
    const std::vector<Expr> rest(args.begin() + 1, args.end());
    return emit_method_call(e, call_expr, bound, rest, keywords, false);
  }
  const Expr& receiver = *callee.value;
  // `super().append(x)` calls the base class's method itself: no helper
  // takes the super object as its receiver.
  if (const auto* call = receiver.as<Expr::Call>()) {
    if (const auto* func = call->func->as<Expr::Name>(); func != nullptr && func->id == "super") return false;
  }
  const bool o = optional || callee.optional;
  const std::size_t n = args.size();
  const bool value_read = &call_expr != e.discarded_value;

  // Keywords on a receiver not known to be a builtin value: a class of the
  // program may define a method of this name with keyword parameters, and
  // only a builtin value takes the helper's trailing keyword object.
  if (!keywords.empty() && !o && !is_builtin_receiver(e, receiver)) {
    std::string_view helper = row->js_name;
    if (row->dispatch == Dispatch::Native) helper = none_giving_helper(row->method).value_or(row->js_name);
    need_method_helper(e, helper, receiver);
    need_runtime(e, "__pyMethodKw");
    e.write("__pyMethodKw(");
    emit_expr_guarded(e, receiver);
    e.write(fmt::format(", {}, [", js_string_literal(callee.attr)));
    emit_argument_list(e, args);
    e.write("], ");
    emit_keyword_object(e, keywords);
    e.write(fmt::format(", {})", helper));
    return true;
  }

  if (row->method == "sort" && n >= 1) return false;
  // `sep.join(x for ...)` with a str literal as the separator: join makes
  // its list of the whole generator before joining, so one loop filling
  // that list takes the generator's place.
  if (row->method == "join" && n == 1 && keywords.empty() && !o && receiver.is<Expr::StringLiteral>()) {
    if (const auto* gen = args[0].as<Expr::GeneratorExp>()) {
      need_runtime(e, "pyStrJoin");
      e.write("pyStrJoin(");
      emit_expr_guarded(e, receiver);
      e.write(", ");
      if (emit_generator_reduce(e, "list", *gen)) {
        e.write(")");
        return true;
      }
      emit_expr_guarded(e, args[0]);
      e.write(")");
      return true;
    }
    // Of a generator's call, its loop form fills the list.
    if (driven_source_call(e, args[0]) != nullptr) {
      need_runtime(e, "pyStrJoin");
      e.write("pyStrJoin(");
      emit_expr_guarded(e, receiver);
      e.write(", ");
      emit_driven_reduce(e, "list", args[0]);
      e.write(")");
      return true;
    }
  }
  if (row->method == "replace" && n >= 1) {
    // A regular expression or a replacement function stays with
    // JavaScript's own `replace`.
    if (const auto* call = args[0].as<Expr::Call>()) {
      if (const auto* func = call->func->as<Expr::Name>(); func != nullptr && func->id == "RegExp") return false;
    }
    if (n >= 2) {
      if (args[1].is<Expr::Lambda>()) return false;
      if (const auto* name = args[1].as<Expr::Name>(); name != nullptr && e.module_function_names.contains(name->id)) {
        return false;
      }
    }
  }
  // A wrong count for the builtin method takes the general call, which
  // raises CPython's TypeError for a builtin value and calls a program
  // class's own method of that name with what it was given.
  if (keywords.empty() && std::none_of(args.begin(), args.end(), [](const Expr& a) { return a.is<Expr::Starred>(); })) {
    std::uint8_t kinds = kind_bit(static_recv_ty(e, receiver));
    const ScalarKind scalar = static_scalar_kind(e, receiver);
    if (scalar == ScalarKind::Str) kinds = kStr;
    if (scalar == ScalarKind::Number || static_recv_ty(e, receiver) == RecvTy::Float) kinds = kNum;
    if (kinds == 0) kinds = kList | kDict | kSet | kTuple | kStr | kNum;
    if (wrong_builtin_count(callee.attr, kinds, n)) return false;
  }
  if (const auto signature = shared_method_signature(callee.attr)) {
    const std::uint8_t bit = kind_bit(static_recv_ty(e, receiver));
    if ((bit & signature->kinds) == 0) {
      if (n < signature->min || n > signature->max) return false;
      if (const auto* call = receiver.as<Expr::Call>()) {
        if (const auto* func = call->func->as<Expr::Name>();
            func != nullptr && is_js_global_class(func->id) && !e.module_class_names.contains(func->id)) {
          return false;
        }
      }
    }
  }

  switch (row->dispatch) {
    case Dispatch::Native:
      if (!value_read && emit_pair_set_add(e, *row, receiver, args, keywords, o)) return true;
      // A tuple is a host array too: only a known list may be reversed in place
      // by the host method.
      if (const auto helper = none_giving_helper(row->method);
          helper && (value_read || (row->method == "reverse" && static_recv_ty(e, receiver) != RecvTy::List))) {
        emit_method_helper_call(e, *helper, receiver, args, keywords, o);
        return true;
      }
      emit_expr_guarded(e, receiver);
      e.write(o ? "?." : ".");
      e.write(row->js_name);
      e.write("(");
      emit_call_args_with_kw_object(e, args, keywords);
      e.write(")");
      return true;
    case Dispatch::InlineOrHelper:
      if (o) {
        emit_method_helper_call(e, row->js_name, receiver, args, keywords, true);
        return true;
      }
      if (is_literal_or_name(receiver) && keywords.empty() && !(value_read && form_gives_host_value(row->form)) &&
          inline_form_fits(row->form, static_recv_ty(e, receiver)) &&
          emit_inline_method(e, receiver, args, row->form)) {
        return true;
      }
      emit_method_helper_call(e, row->js_name, receiver, args, keywords, false);
      return true;
    case Dispatch::Helper:
      if (emit_pair_key_get(e, *row, receiver, args, keywords, o)) return true;
      emit_method_helper_call(e, row->js_name, receiver, args, keywords, o);
      return true;
    case Dispatch::StrNative:
      if (!o && keywords.empty() && static_scalar_kind(e, receiver) == ScalarKind::Str &&
          emit_inline_method(e, receiver, args, row->form)) {
        return true;
      }
      emit_method_helper_call(e, row->js_name, receiver, args, keywords, o);
      return true;
  }
  return false;
}

std::optional<std::string_view> method_call_helper(const Emitter& e, const Expr::Attribute& callee, std::size_t n,
                                                  bool value_read) {
  const MethodRow* row = find_method(callee.attr);
  if (row == nullptr) return std::nullopt;
  // The forms emit_method_call may decline or write without a helper.
  if (row->method == "sort" || row->method == "replace" || row->method == "join") return std::nullopt;
  if (callee.optional || builtin_type_name(*callee.value) || is_builtin_receiver(e, *callee.value)) return std::nullopt;
  if (const auto signature = shared_method_signature(callee.attr)) {
    if (n < signature->min || n > signature->max) return std::nullopt;
  }
  if (wrong_builtin_count(callee.attr, kList | kDict | kSet | kTuple | kStr | kNum, n)) return std::nullopt;
  if (row->dispatch == Dispatch::Native) {
    const auto helper = none_giving_helper(row->method);
    if (helper && (value_read || row->method == "reverse")) return helper;
    return std::nullopt;
  }
  return row->js_name;
}

namespace {

// The receiver of `x.keys()`, `x.values()` or `x.items()` that the dict-view
// lowering takes, or null.
const Expr::Attribute* dict_view_callee(const Emitter& e, const Expr& expr) {
  const auto* call = expr.as<Expr::Call>();
  if (call == nullptr || call->optional || !call->args.empty() || !call->keywords.empty()) return nullptr;
  const auto* callee = call->func->as<Expr::Attribute>();
  if (callee == nullptr || callee->optional || has_optional_link(*callee->value)) return nullptr;
  if (callee->attr != "keys" && callee->attr != "values" && callee->attr != "items") return nullptr;
  return keeps_own_view_lowering(e, *callee->value) ? nullptr : callee;
}

// The receiver `X` of a source `X.items()` that the items walk takes for
// `target`, or null.
const Expr* items_walk_receiver(const Emitter& e, const Expr& target, const Expr& iter) {
  const std::vector<Expr>* elements = nullptr;
  if (const auto* tuple = target.as<Expr::Tuple>()) elements = &tuple->elements;
  if (const auto* list = target.as<Expr::List>()) elements = &list->elements;
  if (elements == nullptr || elements->size() != 2) return nullptr;
  for (const Expr& element : *elements) {
    if (element.is<Expr::Starred>()) return nullptr;
  }
  const auto* call = iter.as<Expr::Call>();
  if (call == nullptr || call->optional || !call->args.empty() || !call->keywords.empty()) return nullptr;
  const auto* callee = call->func->as<Expr::Attribute>();
  if (callee == nullptr || callee->optional || callee->attr != "items" || has_optional_link(*callee->value)) {
    return nullptr;
  }
  return keeps_own_view_lowering(e, *callee->value) ? nullptr : callee->value.get();
}

}  // namespace

bool walks_dict_view(const Emitter& e, const Expr* target, const Expr& iter) {
  return dict_view_callee(e, iter) != nullptr || (target != nullptr && items_walk_receiver(e, *target, iter) != nullptr);
}

bool emit_dict_view_snapshot(Emitter& e, const Expr& expr, std::string_view wrapper, bool live) {
  const Expr::Attribute* callee = dict_view_callee(e, expr);
  if (callee == nullptr) return false;
  const bool loop = live || wrapper == "pyForIter";
  std::string_view helper;
  if (callee->attr == "keys") {
    helper = loop ? "pyDictKeysView" : "pyDictKeys";
  } else if (callee->attr == "values") {
    helper = loop ? "pyDictValuesView" : "pyDictValues";
  } else {
    helper = loop ? "pyDictItemsView" : "pyDictItems";
  }
  need_runtime(e, wrapper);
  need_runtime(e, helper);
  e.write_flat(fmt::format("{}({}(", wrapper, helper));
  emit_expr_guarded(e, *callee->value);
  e.write_flat(live ? "), true)" : "))");
  return true;
}

bool emit_items_walk(Emitter& e, const Expr& target, const Expr& iter) {
  const Expr* receiver = items_walk_receiver(e, target, iter);
  if (receiver == nullptr) return false;
  need_runtime(e, "__pyItemsWalk");
  e.write_flat("__pyItemsWalk(");
  emit_expr_guarded(e, *receiver);
  e.write_flat(")");
  return true;
}

bool walks_unpack_rows(const Emitter& e, const Expr& target, const Expr& iter) {
  const std::vector<Expr>* elements = nullptr;
  if (const auto* tuple = target.as<Expr::Tuple>()) elements = &tuple->elements;
  if (const auto* list = target.as<Expr::List>()) elements = &list->elements;
  bool taken_apart = elements != nullptr && elements->size() >= 2;
  if (taken_apart) {
    for (const Expr& element : *elements) {
      if (element.is<Expr::Starred>()) taken_apart = false;
    }
  }
  const auto* call = iter.as<Expr::Call>();
  const auto* callee_name = call == nullptr ? nullptr : call->func->as<Expr::Name>();
  const auto* callee_attr = call == nullptr ? nullptr : call->func->as<Expr::Attribute>();
  const auto* module_name =
      callee_attr == nullptr || callee_attr->optional ? nullptr : callee_attr->value->as<Expr::Name>();
  const bool imported =
      (callee_name != nullptr && e.import_bound_names.contains(callee_name->id)) ||
      (module_name != nullptr &&
       (e.stdlib_bindings.contains(module_name->id) || e.import_bound_names.contains(module_name->id)));
  return taken_apart && call != nullptr && !call->optional && imported;
}

void emit_unpack_source(Emitter& e, const Expr& target, const Expr& iter) {
  if (!walks_unpack_rows(e, target, iter)) {
    emit_expr_guarded(e, iter);
    return;
  }
  const std::size_t count = (target.is<Expr::Tuple>() ? target.as<Expr::Tuple>()->elements
                                                      : target.as<Expr::List>()->elements).size();
  need_runtime(e, "__pyUnpackWalk");
  e.write_flat("__pyUnpackWalk(");
  emit_expr_guarded(e, iter);
  e.write_flat(fmt::format(", {})", count));
}

}  // namespace norva::js
