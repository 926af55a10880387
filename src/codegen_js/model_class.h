#pragma once
// Model classes (classes decorated with `dataclass`): the records their
// lowering works with and the rules of model_class.cpp (the generated class
// members) and field_checks.cpp (the run-time checks of the generated
// constructor). Class lowering recognises a model class and hands its body
// to emit_model_class.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva::js {

// ===========================================================================
// Run-time field checks (field_checks.cpp)

// What the constructor checks a field's value against, read from its
// annotation.
struct CheckType {
  enum class Tag : std::uint8_t { Int, Float, Str, Bool, List, Dict, Named, Optional, Any };
  Tag tag = Tag::Any;
  // List: the element type; Optional: the inner type; Dict: the key type.
  // Absent when the annotation gives none.
  Box<CheckType> inner;
  Box<CheckType> value;  // Dict: the value type
  std::string name;      // Named: the class name

  bool is(Tag t) const { return tag == t; }
};

// A value of `choices=[...]`.
struct ChoiceValue {
  enum class Kind : std::uint8_t { Str, Int, Float };
  Kind kind = Kind::Str;
  std::string text;
  Int128 int_value = 0;
  double float_value = 0.0;
};

// The options of one field that the validators enforce.
struct FieldOptions {
  std::optional<double> gt;
  std::optional<double> ge;
  std::optional<double> lt;
  std::optional<double> le;
  std::optional<std::int64_t> min_length;
  std::optional<std::int64_t> max_length;
  std::optional<double> multiple_of;
  std::vector<ChoiceValue> choices;
  std::optional<std::string> pattern;
  std::optional<std::string> default_factory;
  std::optional<std::string> starts_with;
  std::optional<std::string> ends_with;
  std::optional<std::string> includes;
  bool email = false;
  bool url = false;
  bool uuid = false;
  bool trim = false;
  bool to_lower = false;
  bool to_upper = false;
  bool positive = false;
  bool negative = false;
  bool nonnegative = false;
  bool finite = false;
  // Python's dataclass switches: a field left out of the repr, of `==` and
  // ordering, or of `__init__`'s parameters (it then starts from its
  // default, or stays unset without one).
  bool repr = true;
  bool compare = true;
  bool init = true;
};

CheckType annotation_check_type(const Expr& annotation);
// One check line: throws, or pushes onto `__errors` while the constructor
// collects its errors (`collect_errors_mode`).
void emit_check_failure(Emitter& e, std::string_view condition, std::string_view message);
// `value` is the JavaScript text of the value under test.
void emit_field_type_check(Emitter& e, std::string_view class_name, std::string_view field, std::string_view value,
                           const CheckType& type);
void emit_field_coercion(Emitter& e, std::string_view class_name, std::string_view field, std::string_view value,
                         const CheckType& type);
// `value_is_str`: the value is known to be a string here (its type check
// passed), so a length check may look at its UTF-16 length first.
void emit_field_validators(Emitter& e, std::string_view class_name, std::string_view value, std::string_view field,
                           const FieldOptions& options, bool value_is_str = false);
// Whether emit_field_validators writes anything for these options.
bool has_field_validators(const FieldOptions& options);
std::string render_choice(const ChoiceValue& choice);
// A bound, multiple or float choice as JavaScript: an integer when the value
// is integral and below 1e15 in magnitude, else the shortest round-trip
// decimal; never an exponent; Infinity, -Infinity and NaN as such.
std::string number_text(double value);

// ===========================================================================
// Model-class members (model_class.cpp)

struct DataclassOptions {
  bool frozen = false;
  bool coerce = false;
  bool collect_errors = false;
  bool order = false;
};

// One annotated field of a model class. The expressions point into the
// statements it was read from.
struct ModelField {
  FieldOptions options;
  std::string name;
  const Expr* annotation = nullptr;
  const Expr* default_value = nullptr;  // absent: no default
  // The name given as `default_factory=` (its span places the call written
  // for it).
  const Expr* factory = nullptr;
  bool computed = false;  // the value is a call of `property`
};

// The options of a `dataclass` decorator (the plain name, or a call of it
// with keyword options); nothing for any other decorator.
std::optional<DataclassOptions> dataclass_decorator_options(const Expr& decorator);
// The fields of the annotated assignments of a statement list (not nested
// blocks), without `ClassVar` ones, in order.
std::vector<ModelField> dataclass_fields(const std::vector<Stmt>& statements);
// The fields of several lists in order, a field of a name seen before
// taking that field's place.
std::vector<ModelField> merge_model_fields(std::vector<ModelField> fields);
// The names of the constructor's fields of a model class whose recorded
// field statements these are: merged, without `property(...)` fields and
// fields made with `init=False`.
std::vector<std::string> model_constructor_field_names(const std::vector<Stmt>& statements);
std::optional<double> numeric_literal_value(const Expr& expr);
std::vector<Expr> method_decorators_without_checks(const std::vector<Expr>& decorators);
// Writes the members of a model class's body at the current indent level.
void emit_model_class(Emitter& e, std::string_view class_name, const Block& body,
                      const std::vector<Stmt>& inherited, bool has_bases,
                      const std::vector<std::string>& parent_field_names, const DataclassOptions& options);
// Whether the class body defines its own `__init__` (which then stays the
// constructor).
bool defines_own_init(const Block& body);

}  // namespace norva::js
