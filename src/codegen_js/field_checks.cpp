// Run-time field checks of a model class's constructor: the annotation of
// each field becomes a type check, each `Field(...)` option a validator, and
// with `coerce` a string argument is first converted to the annotated
// scalar type. A failed check throws a TypeError, or, while the constructor
// collects its errors, pushes the message onto `__errors`.
//
// The checks follow the run-time's value model: an int beyond 2**53 - 1 is
// a BigInt, an integral float is a PyFloat box, and `len` counts code
// points; so numeric validators read the value through `__pyJs`, equality
// is `pyEq` and lengths are `pyLen`.

#include <fmt/core.h>

#include <cmath>
#include <string>
#include <utility>

#include "base/unicode.h"
#include "codegen_js/lowering.h"
#include "codegen_js/model_class.h"

namespace norva::js {

namespace {

// The generated texts. {0} is the value, {1} the class, {2} the field and
// {3} the annotated class of a `Named` check. Every class and field name
// inside a string literal has been through escape_js_string.
constexpr std::string_view kThrowLine = "if ({}) throw new TypeError({});";
// Takes the condition and the message in the same order as kThrowLine, so emit_check_failure can
// pick either one by mode without touching its arguments.
constexpr std::string_view kCollectLine = "if ({}) __errors.push({});";
// The type text is fixed when the code is generated, while the actual type is appended at run
// time. For class User and field age this yields "User.age: expected int, got string". Since it
// uses typeof, a list or null is reported as "object".
constexpr std::string_view kExpectedMessage = "\"{1}.{2}: expected {3}, got \" + typeof {0}";
// True when the value is not an int. 3 and a BigInt pass; 3.5, a boolean and a float box (typeof
// "object") are refused.
constexpr std::string_view kIntCondition =
    "typeof {0} !== \"bigint\" && (typeof {0} !== \"number\" || !Number.isInteger({0}))";
// Any number or BigInt passes, so an int is accepted where a float is annotated. The null test
// must come before the symbol lookup, because reading a property of null or undefined would itself
// throw.
constexpr std::string_view kFloatCondition =
    "typeof {0} !== \"number\" && typeof {0} !== \"bigint\" && !({0} != null && {0}[Symbol.for(\"norva.float\")] === true)";
constexpr std::string_view kStrCondition = "typeof {0} !== \"string\"";
constexpr std::string_view kBoolCondition = "typeof {0} !== \"boolean\"";
constexpr std::string_view kListCondition = "!Array.isArray({0})";
// typeof gives "object" for null and for arrays too, so both need their own test to be refused.
constexpr std::string_view kDictCondition = "typeof {0} !== \"object\" || {0} === null || Array.isArray({0})";
// {3} is written as code, not as text: it must be a name that the generated module can resolve to
// a class.
constexpr std::string_view kNamedCondition = "!({0} instanceof {3})";
// Opens a block only. The caller raises the indent, writes the body and writes the closing brace;
// the same holds for kPresentBlock.
constexpr std::string_view kElementLoop = "for (const {} of {}) {{";
constexpr std::string_view kPresentBlock = "if ({0} !== null && {0} !== undefined) {{";

// Assigns the result back to {0}, so the value text must be something assignable. Only strings are
// touched, and a parse error is replaced by a TypeError that names the class and the field.
constexpr std::string_view kCoerceInt =
    "if (typeof {0} === \"string\") {{ try {{ {0} = pyInt({0}); }} catch {{ throw new TypeError(\"{1}.{2}: cannot "
    "coerce to int\"); }} }}";
constexpr std::string_view kCoerceFloat =
    "if (typeof {0} === \"string\") {{ try {{ {0} = pyFloat({0}); }} catch {{ throw new TypeError(\"{1}.{2}: "
    "cannot coerce to float\"); }} }}";
constexpr std::string_view kCoerceStr = "if (typeof {0} !== \"string\") {{ {0} = pyStr({0}); }}";
// A string gives true only if it is exactly "true"; "false", "yes" and "" give false. A number
// gives false for 0 and true otherwise. Values of other types are left for the type check.
constexpr std::string_view kCoerceBool =
    "if (typeof {0} === \"string\") {{ {0} = {0} === \"true\"; }} else if (typeof {0} === \"number\") {{ {0} = {0} "
    "!== 0; }}";

// Validators: {0} the value, {1} the class, {2} the field, {3} the option's
// number text or (escaped) string.
constexpr std::string_view kBoundMessage = "\"{1}.{2}: must be {4} {3}, got \" + {0}";
constexpr std::string_view kMinLengthCondition = "pyLen({0}) < {3}";
constexpr std::string_view kMinLengthMessage = "\"{1}.{2}: length must be >= {3}\"";
constexpr std::string_view kMaxLengthCondition = "pyLen({0}) > {3}";
constexpr std::string_view kMaxLengthMessage = "\"{1}.{2}: length must be <= {3}\"";
// Twice a minimum length stays an exact JavaScript number below this.
constexpr std::int64_t kMaxGuardedLength = std::int64_t{1} << 50;
// The pattern sits inside a JavaScript string literal, so it has to be escaped before it is filled
// in. test() searches, it does not anchor: the pattern ab accepts "xaby" unless it carries its own
// ^ and $.
constexpr std::string_view kPatternCondition = "!new RegExp(\"{3}\").test({0})";
// Plain text with {} slots, unlike the messages spelled with their own quotes. message_literal
// fills it and then quotes the whole, so it takes raw names and raw text. The other {} messages
// below work the same way.
constexpr std::string_view kPatternMessage = "{}.{}: must match pattern /{}/";
constexpr std::string_view kEmailCondition = "!/^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$/.test({0})";
constexpr std::string_view kEmailMessage = "\"{1}.{2}: must be a valid email\"";
constexpr std::string_view kUrlCondition = "!/^https?:\\/\\/.+/.test({0})";
constexpr std::string_view kUrlMessage = "\"{1}.{2}: must be a valid URL\"";
// The doubled braces are for fmt and come out as single ones, so {{8}} becomes the regular
// expression's {8}. The i flag admits upper-case hex digits.
constexpr std::string_view kUuidCondition =
    "!/^[0-9a-f]{{8}}-[0-9a-f]{{4}}-[0-9a-f]{{4}}-[0-9a-f]{{4}}-[0-9a-f]{{12}}$/i.test({0})";
constexpr std::string_view kUuidMessage = "\"{1}.{2}: must be a valid UUID\"";
constexpr std::string_view kStartsWithCondition = "!{0}.startsWith(\"{3}\")";
constexpr std::string_view kStartsWithMessage = "{}.{}: must start with '{}'";
constexpr std::string_view kEndsWithCondition = "!{0}.endsWith(\"{3}\")";
constexpr std::string_view kEndsWithMessage = "{}.{}: must end with '{}'";
constexpr std::string_view kIncludesCondition = "!{0}.includes(\"{3}\")";
constexpr std::string_view kIncludesMessage = "{}.{}: must include '{}'";
constexpr std::string_view kPositiveCondition = "__pyJs({0}) <= 0";
constexpr std::string_view kPositiveMessage = "\"{1}.{2}: must be positive\"";
constexpr std::string_view kNegativeCondition = "__pyJs({0}) >= 0";
constexpr std::string_view kNegativeMessage = "\"{1}.{2}: must be negative\"";
constexpr std::string_view kNonnegativeCondition = "__pyJs({0}) < 0";
constexpr std::string_view kNonnegativeMessage = "\"{1}.{2}: must be nonnegative\"";
// pyBool turns the remainder into the failure flag: with 3 as the option, 7 leaves 1 and fails,
// while 9 leaves 0 and passes.
constexpr std::string_view kMultipleOfCondition = "pyBool(pyMod({0}, {3}))";
constexpr std::string_view kMultipleOfMessage = "\"{1}.{2}: must be a multiple of {3}\"";
// Number.isFinite is false for a BigInt, so without the first test each int held as a BigInt would
// be refused although it is finite.
constexpr std::string_view kFiniteCondition = "typeof {0} !== \"bigint\" && !Number.isFinite(__pyJs({0}))";
constexpr std::string_view kFiniteMessage = "\"{1}.{2}: must be finite\"";
constexpr std::string_view kChoicesMessage = "{}.{}: must be one of [{}]";

// The typing names that check nothing, though capitalised.
constexpr std::string_view kTypingNames[] = {
    "Any",      "Set",       "Type",      "Text",       "Union",      "Tuple",          "Final",
    "Never",    "AnyStr",    "Mapping",   "Literal",    "TypeVar",    "ClassVar",       "Optional",
    "Callable", "Iterable",  "Iterator",  "Sequence",   "NoReturn",   "Hashable",       "Protocol",
    "FrozenSet", "Generator", "Coroutine", "Awaitable", "TypedDict",  "NamedTuple",     "MutableMapping",
    "MutableSequence"};

bool is_typing_name(std::string_view name) {
  for (std::string_view t : kTypingNames) {
    if (t == name) return true;
  }
  return false;
}

// An upper-case letter (General_Category Lu) starts the name. The Uppercase
// property of the tables also holds the Other_Uppercase characters (Roman
// numerals, circled and squared letters), which are no letters.
bool starts_with_upper_case_letter(std::string_view name) {
  if (name.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(name[0]);
  // An ASCII first byte is settled without the Unicode tables; digits and "_" are refused here.
  if (first < 0x80) return first >= 'A' && first <= 'Z';
  const unicode::Decoded d = unicode::decode_utf8(name, 0);
  // A decoded length of 0 means there is no usable character at the start, which counts as not
  // upper-case.
  if (d.length == 0 || !unicode::has_uppercase(d.cp)) return false;
  const char32_t cp = d.cp;
  const bool other_uppercase = (cp >= 0x2160 && cp <= 0x216F) || (cp >= 0x24B6 && cp <= 0x24CF) ||
                               (cp >= 0x1F130 && cp <= 0x1F149) || (cp >= 0x1F150 && cp <= 0x1F169) ||
                               (cp >= 0x1F170 && cp <= 0x1F189);
  return !other_uppercase;
}

CheckType make(CheckType::Tag tag) {
  CheckType t;
  t.tag = tag;
  return t;
}

CheckType with_inner(CheckType::Tag tag, CheckType inner) {
  CheckType t = make(tag);
  t.inner = Box<CheckType>(std::move(inner));
  return t;
}

// Indexed by the numeric value of the tag, so Int, Float, Str, Bool, List and Dict must keep the
// enumerator values 0 to 5 in this order. Reordering the enum would silently put wrong type names
// into messages.
const std::string_view kTypeNames[] = {"int", "float", "str", "bool", "list", "dict"};

// Gives the failure condition of a tag. Optional and Any have none and yield an empty template;
// emit_field_type_check returns for both before it gets here.
std::string_view condition_template(CheckType::Tag tag) {
  switch (tag) {
    case CheckType::Tag::Int: return kIntCondition;
    case CheckType::Tag::Float: return kFloatCondition;
    case CheckType::Tag::Str: return kStrCondition;
    case CheckType::Tag::Bool: return kBoolCondition;
    case CheckType::Tag::List: return kListCondition;
    case CheckType::Tag::Dict: return kDictCondition;
    case CheckType::Tag::Named: return kNamedCondition;
    case CheckType::Tag::Optional:
    case CheckType::Tag::Any: break;
  }
  return {};
}

// Fills a template of this file: {0} value, {1} class, {2} field, {3} extra,
// {4} a second extra.
std::string fill(std::string_view tmpl, std::string_view value, std::string_view cls, std::string_view field,
                 std::string_view extra = {}, std::string_view extra2 = {}) {
  return fmt::format(fmt::runtime(tmpl), value, cls, field, extra, extra2);
}

// A whole message as one JavaScript string literal.
std::string message_literal(std::string_view tmpl, std::string_view cls, std::string_view field,
                            std::string_view text) {
  return js_string_literal(fmt::format(fmt::runtime(tmpl), cls, field, text));
}

// Spells a choice either as code to compare with or as text for the message. With in_code,
// 9007199254740992 (2**53) becomes 9007199254740992n, since a plain number literal of that size
// would not be the BigInt the run-time holds; the message shows it without the suffix.
std::string choice_text(const ChoiceValue& choice, bool in_code) {
  switch (choice.kind) {
    case ChoiceValue::Kind::Str: return js_string_literal(choice.text);
    case ChoiceValue::Kind::Float: return number_text(choice.float_value);
    case ChoiceValue::Kind::Int: {
      // The run-time holds an int beyond 2**53 - 1 as a BigInt.
      constexpr Int128 kMaxSafe = 9007199254740991;
      std::string text = i128_to_decimal(choice.int_value);
      if (in_code && (choice.int_value > kMaxSafe || choice.int_value < -kMaxSafe)) text += "n";
      return text;
    }
  }
  return {};
}

}  // namespace

// Maps an annotation to the tree that the emitters below walk, recursing into subscripts.
// Optional[list[int]] becomes Optional, whose inner is List, whose inner is Int. Whatever is not
// recognised becomes Any, which emits no check, so an unfamiliar annotation does not reject
// values.
CheckType annotation_check_type(const Expr& annotation) {
  using Tag = CheckType::Tag;
  if (const auto* name = annotation.as<Expr::Name>()) {
    const std::string& id = name->id;
    if (id == "int") return make(Tag::Int);
    if (id == "float") return make(Tag::Float);
    if (id == "str") return make(Tag::Str);
    if (id == "bool") return make(Tag::Bool);
    if (id == "list" || id == "List") return make(Tag::List);
    if (id == "dict" || id == "Dict") return make(Tag::Dict);
    // Any other capitalised name is taken for a class and tested with instanceof. The typing names
    // must be sorted out first, or a field annotated Sequence would be tested against a class of
    // that name.
    if (is_typing_name(id) || !starts_with_upper_case_letter(id)) return make(Tag::Any);
    CheckType named = make(Tag::Named);
    named.name = id;
    return named;
  }
  const auto* sub = annotation.as<Expr::Subscript>();
  const auto* head = sub != nullptr ? sub->value->as<Expr::Name>() : nullptr;
  // Reached by annotations that are neither a bare name nor a subscript of one. A dotted head as
  // in typing.Optional[int], or a union written int | None, therefore gets no check.
  if (head == nullptr) return make(Tag::Any);
  const Expr& index = *sub->index;
  if (head->id == "Optional") return with_inner(Tag::Optional, annotation_check_type(index));
  if (head->id == "list" || head->id == "List") return with_inner(Tag::List, annotation_check_type(index));
  if (head->id == "dict" || head->id == "Dict") {
    CheckType dict = make(Tag::Dict);
    // dict[str, int] puts str in inner and int in value. A tuple index may be shorter than two, so
    // each element is read only after its size test; a single index such as dict[str] fills inner
    // alone.
    if (const auto* tuple = index.as<Expr::Tuple>()) {
      if (!tuple->elements.empty()) dict.inner = Box<CheckType>(annotation_check_type(tuple->elements[0]));
      if (tuple->elements.size() > 1) dict.value = Box<CheckType>(annotation_check_type(tuple->elements[1]));
    } else {
      dict.inner = Box<CheckType>(annotation_check_type(index));
    }
    return dict;
  }
  return make(Tag::Any);
}

// Both arguments are JavaScript expressions: a condition that is true on failure, and a message
// that must already be quoted or concatenated. They are passed as format arguments, so braces
// inside them, as in a regular expression, are not parsed again.
void emit_check_failure(Emitter& e, std::string_view condition, std::string_view message) {
  e.write_line(fmt::format(fmt::runtime(e.collect_errors_mode ? kCollectLine : kThrowLine), condition, message));
}

void emit_field_type_check(Emitter& e, std::string_view class_name, std::string_view field, std::string_view value,
                           const CheckType& type) {
  using Tag = CheckType::Tag;
  const std::string cls = escape_js_string(class_name);
  const std::string name = escape_js_string(field);
  switch (type.tag) {
    case Tag::Any: return;
    // The inner check runs on the same value inside a block that skips null and undefined, so an
    // absent value passes and a present one must meet the inner type.
    case Tag::Optional:
      e.write_line(fmt::format(fmt::runtime(kPresentBlock), value));
      ++e.indent;
      if (type.inner) emit_field_type_check(e, class_name, field, value, *type.inner);
      --e.indent;
      e.write_line("}");
      return;
    default: break;
  }
  // The class name is used twice in different forms: escaped here for the message's string
  // literal, and as it stands below as the right side of instanceof.
  const std::string expected =
      type.is(Tag::Named) ? escape_js_string(type.name) : std::string(kTypeNames[static_cast<int>(type.tag)]);
  emit_check_failure(e, fill(condition_template(type.tag), value, cls, name, type.name),
                     fill(kExpectedMessage, value, cls, name, expected));
  // A list of Any gets no loop, since its body would be empty.
  if (type.is(Tag::List) && type.inner && !type.inner->is(Tag::Any)) {
    // The loop variable is derived from the value's text: self.rows gives self_rows_el, because a
    // declared name cannot hold a dot. For list[list[int]] the inner loop then uses
    // self_rows_el_el. The suffix keeps each variable different from the expression it iterates;
    // "for (const x of x)" would read x before it is initialised and throw.
    std::string element(value);
    for (char& c : element) {
      if (c == '.') c = '_';
    }
    element += "_el";
    e.write_line(fmt::format(fmt::runtime(kElementLoop), element, value));
    ++e.indent;
    emit_field_type_check(e, class_name, field, element, *type.inner);
    --e.indent;
    e.write_line("}");
  }
}

// Writes code that replaces the value in place, so it has to run before the type check of the same
// value: "42" for an int field fails that check until it has become 42.
void emit_field_coercion(Emitter& e, std::string_view class_name, std::string_view field, std::string_view value,
                         const CheckType& type) {
  using Tag = CheckType::Tag;
  const std::string cls = escape_js_string(class_name);
  const std::string name = escape_js_string(field);
  switch (type.tag) {
    case Tag::Int:
      // Outside text takes Python's int() rules: whitespace and `_`
      // separators, no trailing garbage, exact beyond 2**53.
      need_runtime(e, "pyInt");
      e.write_line(fill(kCoerceInt, value, cls, name));
      return;
    case Tag::Float:
      need_runtime(e, "pyFloat");
      e.write_line(fill(kCoerceFloat, value, cls, name));
      return;
    case Tag::Str:
      // Python's str(): None, True and 2.0 read "None", "True" and "2.0".
      need_runtime(e, "pyStr");
      e.write_line(fill(kCoerceStr, value, cls, name));
      return;
    case Tag::Bool: e.write_line(fill(kCoerceBool, value, cls, name)); return;
    case Tag::Optional:
      // The guard matters most for Optional[str]: without it, pyStr would turn an absent value
      // into the text "None".
      e.write_line(fmt::format(fmt::runtime(kPresentBlock), value));
      ++e.indent;
      if (type.inner) emit_field_coercion(e, class_name, field, value, *type.inner);
      --e.indent;
      e.write_line("}");
      return;
    // Containers and class instances are passed on unchanged, and the elements of a list are not
    // converted either: list[int] given ["1"] still holds a string when it is type-checked.
    case Tag::List:
    case Tag::Dict:
    case Tag::Named:
    case Tag::Any: return;
  }
}

// Has to name each option that emit_field_validators handles; a new option missing here would make
// a field that uses only that option look as if it had no validators. The bounds are optionals
// tested for presence, so a limit of 0 counts as set.
bool has_field_validators(const FieldOptions& o) {
  return o.gt || o.ge || o.lt || o.le || o.min_length || o.max_length || o.pattern || o.email || o.url || o.uuid ||
         o.starts_with || o.ends_with || o.includes || o.positive || o.negative || o.nonnegative || o.multiple_of ||
         o.finite || !o.choices.empty();
}

// The value comes before the field here, the reverse of the two emitters above. Both are string
// views, so the compiler will not notice a swap. Each option given emits its own check in the
// order below, and value_is_str promises that the value is a JavaScript string with a length
// property.
void emit_field_validators(Emitter& e, std::string_view class_name, std::string_view value, std::string_view field,
                           const FieldOptions& o, bool value_is_str) {
  const std::string cls = escape_js_string(class_name);
  const std::string name = escape_js_string(field);
  auto check = [&](std::string_view condition, std::string_view message, std::string_view extra = {},
                   std::string_view extra2 = {}) {
    emit_check_failure(e, fill(condition, value, cls, name, extra, extra2),
                       fill(message, value, cls, name, extra, extra2));
  };
  // op is the relation shown to the user and fails is its opposite, used in the test. For gt = 5
  // these are ">" and "<=", giving the condition "__pyJs(x) <= 5" and the message "must be > 5,
  // got ...". The two must be changed together.
  auto bound = [&](const std::optional<double>& limit, std::string_view op, std::string_view fails) {
    if (!limit) return;
    need_runtime(e, "__pyJs");
    const std::string n = number_text(*limit);
    const std::string condition = fmt::format("__pyJs({0}) {1} {2}", value, fails, n);
    emit_check_failure(e, condition, fill(kBoundMessage, value, cls, name, n, op));
  };
  bound(o.gt, ">", "<=");
  bound(o.ge, ">=", "<");
  bound(o.lt, "<", ">=");
  bound(o.le, "<=", ">");
  // A string of L UTF-16 units holds between L/2 and L code points, so its
  // UTF-16 length alone settles most length checks; pyLen, which counts
  // code points, runs only when it cannot.
  if (o.min_length) {
    need_runtime(e, "pyLen");
    const std::int64_t limit = *o.min_length;
    const std::string n = std::to_string(limit);
    // With a limit of 3, a string of 6 units has at least 3 code points and passes without pyLen.
    // One of 4 units may be two surrogate pairs, so pyLen decides, finds 2 and the check fails.
    // The limit must also be small enough that doubling it stays exact.
    if (value_is_str && limit > 0 && limit <= kMaxGuardedLength) {
      emit_check_failure(e, fmt::format("{0}.length < {1} && pyLen({0}) < {2}", value, 2 * limit, n),
                         fill(kMinLengthMessage, value, cls, name, n));
    } else {
      check(kMinLengthCondition, kMinLengthMessage, n);
    }
  }
  if (o.max_length) {
    need_runtime(e, "pyLen");
    const std::string n = std::to_string(*o.max_length);
    // The unit length is an upper limit on the code points, so a string no longer than n passes at
    // once. For n = 3, two surrogate pairs have length 4, but pyLen gives 2 and they pass as well.
    if (value_is_str) {
      emit_check_failure(e, fmt::format("{0}.length > {1} && pyLen({0}) > {1}", value, n),
                         fill(kMaxLengthMessage, value, cls, name, n));
    } else {
      check(kMaxLengthCondition, kMaxLengthMessage, n);
    }
  }
  auto text_check = [&](const std::optional<std::string>& text, std::string_view condition,
                        std::string_view message) {
    if (!text) return;
    // The condition gets the escaped text because its template supplies the quotes. The message
    // gets the raw class, field and text, since message_literal escapes the finished string;
    // passing cls and name there would escape them twice.
    emit_check_failure(e, fill(condition, value, cls, name, escape_js_string(*text)),
                       message_literal(message, class_name, field, *text));
  };
  text_check(o.pattern, kPatternCondition, kPatternMessage);
  if (o.email) check(kEmailCondition, kEmailMessage);
  if (o.url) check(kUrlCondition, kUrlMessage);
  if (o.uuid) check(kUuidCondition, kUuidMessage);
  text_check(o.starts_with, kStartsWithCondition, kStartsWithMessage);
  text_check(o.ends_with, kEndsWithCondition, kEndsWithMessage);
  text_check(o.includes, kIncludesCondition, kIncludesMessage);
  if (o.positive || o.negative || o.nonnegative) need_runtime(e, "__pyJs");
  if (o.positive) check(kPositiveCondition, kPositiveMessage);
  if (o.negative) check(kNegativeCondition, kNegativeMessage);
  if (o.nonnegative) check(kNonnegativeCondition, kNonnegativeMessage);
  if (o.multiple_of) {
    // Python's `%` (BigInt and float boxes included), tested for a remainder.
    need_runtime(e, "pyBool");
    need_runtime(e, "pyMod");
    check(kMultipleOfCondition, kMultipleOfMessage, number_text(*o.multiple_of));
  }
  if (o.finite) {
    need_runtime(e, "__pyJs");
    check(kFiniteCondition, kFiniteMessage);
  }
  // Choices 1 and "a" give the condition !(pyEq(v, 1) || pyEq(v, "a")). The empty list is left out
  // because "!()" is not valid JavaScript.
  if (!o.choices.empty()) {
    // Each choice by Python's ==: 2 matches 2.0, and a float box matches.
    need_runtime(e, "pyEq");
    std::string condition = "!(";
    std::string shown;
    for (std::size_t i = 0; i < o.choices.size(); ++i) {
      if (i > 0) {
        condition += " || ";
        shown += ", ";
      }
      condition += fmt::format("pyEq({}, {})", value, choice_text(o.choices[i], true));
      // String choices arrive here with their own quotes, so the joined list goes through
      // message_literal, which escapes those quotes for the surrounding literal.
      shown += render_choice(o.choices[i]);
    }
    condition += ")";
    emit_check_failure(e, condition, message_literal(kChoicesMessage, class_name, field, shown));
  }
}

std::string render_choice(const ChoiceValue& choice) { return choice_text(choice, false); }

// Writes whole values without a fraction, so a bound of 5.0 reads 5 in both code and message,
// while 0.5 goes to js_float_text. The limit of 1e15 keeps the cast within the range of long long;
// larger values, infinities and NaN take the other path.
std::string number_text(double value) {
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15) {
    return fmt::format("{}", static_cast<long long>(value));
  }
  return js_float_text(value);
}

}  // namespace norva::js
