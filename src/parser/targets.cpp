// What may stand where a value is stored or deleted. Storing into a call,
// a literal or an operator expression has no meaning (and would become
// JavaScript that the host refuses), so such targets are syntax errors with
// Python's own wording and the span of the first offending part.
#include <cctype>

#include <fmt/format.h>

#include "parser/messages.h"
#include "parser/state.h"

namespace norva::parsing {
namespace {

enum class TargetUse : std::uint8_t { Store, ForStore, Delete };

// The words Python uses for an expression that cannot be a target.
std::string_view kind_words(const Expr& e) {
  using E = Expr;
  switch (e.tag()) {
    case E::Tag::Lambda: return "lambda";
    case E::Tag::Call: return "function call";
    case E::Tag::Binary:
    case E::Tag::Unary: return "expression";
    case E::Tag::GeneratorExp: return "generator expression";
    case E::Tag::Yield:
    case E::Tag::YieldFrom: return "yield expression";
    case E::Tag::Await: return "await expression";
    case E::Tag::ListComp: return "list comprehension";
    case E::Tag::SetComp: return "set comprehension";
    case E::Tag::DictComp: return "dict comprehension";
    case E::Tag::Dict: return "dict literal";
    case E::Tag::Set: return "set display";
    case E::Tag::FString: return "f-string expression";
    case E::Tag::NoneLiteral: return "None";
    case E::Tag::BoolLiteral: return e.as<E::BoolLiteral>()->value ? "True" : "False";
    case E::Tag::Compare: return "comparison";
    case E::Tag::IfExp: return "conditional expression";
    case E::Tag::NamedExpr: return "named expression";
    case E::Tag::Starred: return "starred";
    case E::Tag::Tuple: return "tuple";
    case E::Tag::List: return "list";
    case E::Tag::Name: return e.as<E::Name>()->id == "..." ? "ellipsis" : "name";
    case E::Tag::IntLiteral:
    case E::Tag::FloatLiteral:
    case E::Tag::ImaginaryLiteral:
    case E::Tag::StringLiteral:
    case E::Tag::BytesLiteral:
    case E::Tag::Attribute:
    case E::Tag::Subscript:
    case E::Tag::Slice: return "literal";
  }
  unreachable_kind();
}

bool is_ellipsis(const Expr& e) {
  const auto* name = e.as<Expr::Name>();
  return name != nullptr && name->id == "...";
}

// The first part of `e` that cannot be a target, or null. Names,
// attributes and subscripts can be; lists and tuples when all their
// elements can; a starred part when what it stars can (never in `del`).
// The loop of a `for` reads `x in y` as its target and iterable when the
// target is not a plain one.
const Expr* first_invalid(const Expr& e, TargetUse use) {
  using E = Expr;
  switch (e.tag()) {
    case E::Tag::Name:
      return is_ellipsis(e) ? &e : nullptr;
    case E::Tag::Attribute:
    case E::Tag::Subscript:
      return nullptr;
    case E::Tag::List:
    case E::Tag::Tuple: {
      const auto& elements = e.is<E::List>() ? e.as<E::List>()->elements : e.as<E::Tuple>()->elements;
      for (const Expr& element : elements) {
        if (const Expr* bad = first_invalid(element, use)) return bad;
      }
      return nullptr;
    }
    case E::Tag::Starred:
      return use == TargetUse::Delete ? &e : first_invalid(*e.as<E::Starred>()->value, use);
    case E::Tag::Compare: {
      const auto* c = e.as<E::Compare>();
      if (use == TargetUse::ForStore && c->comparisons.front().first == BinOp::In) return first_invalid(*c->left, use);
      return &e;
    }
    case E::Tag::IntLiteral:
    case E::Tag::FloatLiteral:
    case E::Tag::ImaginaryLiteral:
    case E::Tag::StringLiteral:
    case E::Tag::BytesLiteral:
    case E::Tag::FString:
    case E::Tag::BoolLiteral:
    case E::Tag::NoneLiteral:
    case E::Tag::Binary:
    case E::Tag::Unary:
    case E::Tag::Call:
    case E::Tag::Slice:
    case E::Tag::Dict:
    case E::Tag::Set:
    case E::Tag::ListComp:
    case E::Tag::DictComp:
    case E::Tag::SetComp:
    case E::Tag::GeneratorExp:
    case E::Tag::Lambda:
    case E::Tag::IfExp:
    case E::Tag::Await:
    case E::Tag::Yield:
    case E::Tag::YieldFrom:
    case E::Tag::NamedExpr:
      return &e;
  }
  unreachable_kind();
}

// Where a starred target is misplaced: alone, or twice in one list.
void check_starred(const Expr& target) {
  if (target.is<Expr::Starred>()) Parser::fail(msg::kStarredAlone, target.span);
  const std::vector<Expr>* elements = nullptr;
  if (const auto* l = target.as<Expr::List>()) elements = &l->elements;
  if (const auto* t = target.as<Expr::Tuple>()) elements = &t->elements;
  if (elements == nullptr) return;
  bool starred = false;
  for (const Expr& element : *elements) {
    if (element.is<Expr::Starred>()) {
      if (starred) Parser::fail(msg::kStarredTwice, target.span);
      starred = true;
      check_starred(*element.as<Expr::Starred>()->value);
    } else {
      check_starred(element);
    }
  }
}

void check_debug_name(const Expr& target, const char* format) {
  if (const auto* name = target.as<Expr::Name>(); name != nullptr && name->id == "__debug__") {
    Parser::fail(fmt::format(fmt::runtime(format), "__debug__"), target.span);
  }
  const std::vector<Expr>* elements = nullptr;
  if (const auto* l = target.as<Expr::List>()) elements = &l->elements;
  if (const auto* t = target.as<Expr::Tuple>()) elements = &t->elements;
  if (const auto* s = target.as<Expr::Starred>()) check_debug_name(*s->value, format);
  if (elements == nullptr) return;
  for (const Expr& element : *elements) check_debug_name(element, format);
}

bool written_in_parentheses(const Expr& e, std::string_view source) {
  return e.span.start < source.size() && source[e.span.start] == '(';
}

bool starts_with_word(std::string_view text, std::string_view word) {
  if (!text.starts_with(word)) return false;
  if (text.size() == word.size()) return true;
  const unsigned char next = static_cast<unsigned char>(text[word.size()]);
  return !(std::isalnum(next) || next == '_' || next >= 0x80);
}

// Python's `f() = 1` reads as a comparison written with one `=` too few:
// the hint is given when the bad part is an operand-level expression that
// is the whole single target (or an element of a bare tuple target), and
// the value starts as an operand and is not itself assigned on.
bool wants_equality_hint(const Expr& bad, const Expr& target, const Expr& value, std::string_view source) {
  using E = Expr;
  const bool whole = &bad == &target;
  bool element = false;
  if (const auto* t = target.as<E::Tuple>(); t != nullptr && !written_in_parentheses(target, source)) {
    for (const Expr& x : t->elements) element = element || &x == &bad;
  }
  if (!whole && !element) return false;
  if (!written_in_parentheses(bad, source)) {
    if (bad.is<E::NoneLiteral>() || bad.is<E::BoolLiteral>() || bad.is<E::GeneratorExp>() || bad.is<E::Compare>() ||
        bad.is<E::Lambda>() || bad.is<E::IfExp>() || bad.is<E::NamedExpr>()) {
      return false;
    }
    if (const auto* b = bad.as<E::Binary>()) {
      switch (b->op) {
        case BinOp::And: case BinOp::Or: case BinOp::NullishCoalesce: case BinOp::Pipeline: return false;
        default: break;
      }
    }
    if (const auto* u = bad.as<E::Unary>(); u != nullptr && u->op == UnaryOp::Not) return false;
  }
  if (value.is<E::NamedExpr>() && !written_in_parentheses(value, source)) return false;
  const std::string_view rest = value.span.start < source.size() ? source.substr(value.span.start) : "";
  return !(starts_with_word(rest, "not") || starts_with_word(rest, "lambda") || starts_with_word(rest, "yield") ||
           rest.starts_with("*"));
}

}  // namespace

void Parser::check_assignment_targets(const std::vector<Expr>& targets, const Expr& value) const {
  for (const Expr& target : targets) {
    if (const Expr* bad = first_invalid(target, TargetUse::Store)) {
      const std::string_view words = kind_words(*bad);
      if (targets.size() == 1 && wants_equality_hint(*bad, target, value, source_)) {
        fail(fmt::format(msg::kCannotAssignHere, words), bad->span);
      }
      fail(fmt::format(msg::kCannotAssign, words), bad->span);
    }
  }
  for (const Expr& target : targets) {
    check_starred(target);
    check_debug_name(target, msg::kCannotAssign);
  }
}

void Parser::check_loop_target(const Expr& target) {
  if (const Expr* bad = first_invalid(target, TargetUse::ForStore)) {
    fail(fmt::format(msg::kCannotAssign, kind_words(*bad)), bad->span);
  }
  check_starred(target);
  check_debug_name(target, msg::kCannotAssign);
}

void Parser::check_delete_target(const Expr& target) {
  if (const Expr* bad = first_invalid(target, TargetUse::Delete)) {
    fail(fmt::format(msg::kCannotDelete, kind_words(*bad)), bad->span);
  }
  check_debug_name(target, msg::kCannotDelete);
}

void Parser::check_augmented_target(const Expr& target) {
  if (target.is<Expr::Name>() && !is_ellipsis(target)) {
    check_debug_name(target, msg::kCannotAssign);
    return;
  }
  if (target.is<Expr::Attribute>() || target.is<Expr::Subscript>()) return;
  fail(fmt::format(msg::kIllegalAugmentedTarget, kind_words(target)), target.span);
}

void Parser::check_annotated_target(const Expr& target) {
  if (target.is<Expr::Name>() && !is_ellipsis(target)) {
    check_debug_name(target, msg::kCannotAssign);
    return;
  }
  if (target.is<Expr::Attribute>() || target.is<Expr::Subscript>()) return;
  if (target.is<Expr::Tuple>()) fail(fmt::format(msg::kAnnotatedMany, "tuple"), target.span);
  if (target.is<Expr::List>()) fail(fmt::format(msg::kAnnotatedMany, "list"), target.span);
  fail(msg::kIllegalAnnotatedTarget, target.span);
}

}  // namespace norva::parsing
