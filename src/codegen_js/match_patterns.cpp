// Match patterns: the test that a subject matches a pattern, and the lines
// that bind the pattern's captures once it did.
//
// Both work on the subject as JavaScript text: a sub-pattern's subject is an
// index or property read built from its parent's text, so the outer subject
// must be free of side effects (the match lowering passes its constant).

#include <algorithm>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/statement_messages.h"

namespace norva::js {

namespace {

// A class pattern with one of these names is tested through `__pyIsInstance` with the name as a
// string. Any other class name is written as a JavaScript identifier after `instanceof`.
constexpr std::string_view kBuiltinClassPatterns[] = {"str",   "int",   "set",   "list",  "bool",
                                                      "dict",  "tuple", "float", "bytes", "bytearray"};

bool is_builtin_class_pattern(std::string_view name) {
  return std::find(std::begin(kBuiltinClassPatterns), std::end(kBuiltinClassPatterns), name) !=
         std::end(kBuiltinClassPatterns);
}

// The i-th positional sub-subject of a class pattern on `subject`.
std::string match_arg(Emitter& e, std::string_view subject, std::string_view cls, std::size_t i) {
  // The test and the binding each write this call for the same position, so one argument can be
  // read more than once at run time. For index 1 of `Point` the text is `__pyMatchArg(__match0,
  // Point, 1)`.
  need_runtime(e, "__pyMatchArg");
  return fmt::format("__pyMatchArg({}, {}, {})", subject, cls, i);
}

// True for patterns that accept whatever subject they get, so callers leave out their `&&` term.
// An `as` pattern is not looked into: `_ as x` still adds a harmless `true`.
bool binds_nothing_to_test(const Pattern& p) { return p.is<Pattern::Wildcard>() || p.is<Pattern::Capture>(); }

// Reads a key from either a Map or a plain object. The subject text appears three times in the
// result, so nested mapping patterns grow quickly.
std::string mapping_value(std::string_view subject, std::string_view key) {
  return fmt::format("({0} instanceof Map ? {0}.get({1}) : {0}[{1}])", subject, key);
}

void emit_value_test(Emitter& e, const Expr& value, std::string_view subject) {
  // Python compares value patterns with `==`: None matches null and
  // undefined, and numbers compare across int and float (`case 1.0:`
  // matches 1).
  if (value.is<Expr::NoneLiteral>()) {
    e.write(fmt::format("{} == null", subject));
    return;
  }
  if (const auto* b = value.as<Expr::BoolLiteral>()) {
    // Strict equality keeps `case True:` from matching 1, as in Python, where True and False
    // patterns compare by identity.
    e.write(fmt::format("{} === {}", subject, b->value ? "true" : "false"));
    return;
  }
  need_runtime(e, "pyEq");
  e.write(fmt::format("pyEq({}, ", subject));
  emit_expr_guarded(e, value);
  e.write(")");
}

// Drops every enclosing `as`, since the name it binds has no effect on whether the subject
// matches. The result refers into the given pattern and must not outlive it.
const Pattern& strip_as(const Pattern& pattern) {
  const Pattern* p = &pattern;
  while (const auto* as = p->as<Pattern::As>()) p = as->pattern.get();
  return *p;
}

// Writes `let` only for a name that is not hoisted and when the caller has not asked for plain
// assignment. Captures that the match lowering predeclared are hoisted by now, so they are
// assigned and stay visible after the case's block.
void declare_or_assign(Emitter& e, std::string_view name, std::string_view value, bool assign_only) {
  const std::string js = escape_js_reserved(name);
  if (!assign_only && !e.innermost().hoisted_locals.contains(name)) {
    e.write_line(fmt::format("let {} = {};", js, value));
    e.innermost().declared_names.emplace(name);
  } else {
    e.write_line(fmt::format("{} = {};", js, value));
  }
}

void bind_pattern(Emitter& e, const Pattern& pattern, const std::string& subject, bool assign_only);

// Elements before the star are read from the front and those after it from the end, because the
// star's length is unknown until run time. For `[a, *rest, b]` on `s`, n is 3 and the star is at
// 1: `a` reads `s[0]`, `rest` reads `s.slice(1, s.length - 1)` and `b` reads `s[s.length - 1]`.
// The length check in the pattern test must already have passed.
void bind_sequence(Emitter& e, const std::vector<Pattern>& elements, const std::string& subject, bool assign_only) {
  const std::size_t n = elements.size();
  std::optional<std::size_t> star;
  for (std::size_t j = 0; j < n; ++j) {
    if (elements[j].is<Pattern::Star>()) {
      star = j;
      break;
    }
  }
  for (std::size_t j = 0; j < n; ++j) {
    if (star && j == *star) {
      const auto& name = elements[j].as<Pattern::Star>()->name;
      // A star without a name binds nothing, but still shifts the later elements to reading from
      // the end.
      if (!name) continue;
      const bool declare = !assign_only && !e.innermost().hoisted_locals.contains(*name);
      e.write_line(fmt::format("{}{} = {}.slice({}, {}.length - {});", declare ? "let " : "",
                               escape_js_reserved(*name), subject, j, subject, n - j - 1));
      e.innermost().declared_names.insert(*name);
      continue;
    }
    const std::string sub = (star && j > *star) ? fmt::format("{}[{}.length - {}]", subject, subject, n - j)
                                                : fmt::format("{}[{}]", subject, j);
    bind_pattern(e, elements[j], sub, assign_only);
  }
}

// Walks the pattern in the same shape as the test and writes one line per capture. Value and
// wildcard patterns write nothing. `assign_only` is handed down unchanged except below an
// or-pattern, which forces it on.
void bind_pattern(Emitter& e, const Pattern& pattern, const std::string& subject, bool assign_only) {
  if (const auto* capture = pattern.as<Pattern::Capture>()) {
    declare_or_assign(e, capture->name, subject, assign_only);
  } else if (const auto* as = pattern.as<Pattern::As>()) {
    declare_or_assign(e, as->name, subject, assign_only);
    bind_pattern(e, *as->pattern, subject, assign_only);
  } else if (const auto* cls = pattern.as<Pattern::Class>()) {
    if (is_builtin_class_pattern(cls->name) && cls->args.size() == 1) {
      // `case int(n):` binds the subject itself.
      bind_pattern(e, cls->args[0], subject, assign_only);
      return;
    }
    for (std::size_t i = 0; i < cls->args.size(); ++i) {
      bind_pattern(e, cls->args[i], match_arg(e, subject, cls->name, i), assign_only);
    }
  } else if (const auto* seq = pattern.as<Pattern::Sequence>()) {
    bind_sequence(e, seq->elements, subject, assign_only);
  } else if (const auto* mapping = pattern.as<Pattern::Mapping>()) {
    for (const auto& [key, value] : mapping->entries) {
      const auto* text = key.as<Expr::StringLiteral>();
      if (text == nullptr) continue;
      bind_pattern(e, value, mapping_value(subject, js_string_literal(text->value)), assign_only);
    }
  } else if (const auto* alt = pattern.as<Pattern::Or>()) {
    // The test shows that some alternative matched but not which one, so the alternatives are
    // tested again here to pick the right bindings. Without captures the choice does not matter
    // and nothing is written.
    NameSet captures;
    collect_pattern_captures(pattern, captures);
    if (captures.empty()) return;
    if (!assign_only) {
      // The names are declared ahead of the branches, because a `let` inside one would end with
      // it. Sorting keeps the output independent of the set's iteration order.
      std::vector<std::string> sorted(captures.begin(), captures.end());
      std::sort(sorted.begin(), sorted.end());
      for (const std::string& name : sorted) {
        if (e.innermost().hoisted_locals.contains(name)) continue;
        e.write_line(fmt::format("let {};", escape_js_reserved(name)));
        e.innermost().declared_names.insert(name);
      }
    }
    const std::size_t n = alt->alternatives.size();
    for (std::size_t i = 0; i < n; ++i) {
      // The last alternative needs no test: the whole pattern has matched, so if the others fail
      // it must be the one. A single alternative still gets its `if`.
      if (i + 1 == n && n > 1) {
        e.write_line("} else {");
      } else {
        e.write_indent();
        e.write(i == 0 ? "if (" : "} else if (");
        emit_match_pattern_test(e, alt->alternatives[i], subject);
        e.write(") {\n");
      }
      ++e.indent;
      // Assignment only, since the names are declared outside this branch.
      bind_pattern(e, alt->alternatives[i], subject, true);
      --e.indent;
    }
    e.write_line("}");
  }
}

}  // namespace

// Writes one JavaScript expression and binds nothing. Composite tests are parenthesised and check
// the subject's type first, so `&&` short-circuits before a nested test reads an element or key of
// an unsuitable value.
void emit_match_pattern_test(Emitter& e, const Pattern& pattern, std::string_view subject) {
  const Pattern& p = strip_as(pattern);
  if (const auto* value = p.as<Pattern::Value>()) {
    emit_value_test(e, value->value, subject);
  } else if (const auto* dotted = p.as<Pattern::DottedValue>()) {
    emit_value_test(e, dotted->value, subject);
  } else if (const auto* cls = p.as<Pattern::Class>()) {
    if (is_builtin_class_pattern(cls->name)) {
      need_runtime(e, "__pyIsInstance");
      // The parenthesis opened here is closed either in the single-argument branch or after the
      // argument loop, which also serves `int()` with no arguments.
      e.write(fmt::format("(__pyIsInstance({}, \"{}\")", subject, cls->name));
      if (cls->args.size() == 1) {
        // A builtin type's one positional sub-pattern matches the subject
        // itself.
        if (!binds_nothing_to_test(cls->args[0])) {
          e.write(" && ");
          emit_match_pattern_test(e, cls->args[0], subject);
        }
        e.write(")");
        return;
      }
      if (cls->args.size() > 1) {
        // Reporting does not stop the lowering, so the expression is still completed below.
        report_error(e, fmt::format(fmt::runtime(stmt_msg::kBuiltinClassPatternArity), cls->name, cls->args.size()));
      }
    } else {
      e.write(fmt::format("({} instanceof {}", subject, cls->name));
    }
    for (std::size_t i = 0; i < cls->args.size(); ++i) {
      if (binds_nothing_to_test(cls->args[i])) continue;
      e.write(" && ");
      emit_match_pattern_test(e, cls->args[i], match_arg(e, subject, cls->name, i));
    }
    e.write(")");
  } else if (const auto* seq = p.as<Pattern::Sequence>()) {
    const std::size_t n = seq->elements.size();
    std::optional<std::size_t> star;
    for (std::size_t j = 0; j < n; ++j) {
      if (seq->elements[j].is<Pattern::Star>()) {
        star = j;
        break;
      }
    }
    if (star) {
      // The star may be empty, so only the other n - 1 elements are required: `[a, *rest, b]`
      // accepts length 2. Without a star the length must be exact. Strings fail `Array.isArray`,
      // matching Python, where they are not sequences for patterns.
      e.write(fmt::format("(Array.isArray({0}) && {0}.length >= {1}", subject, n - 1));
    } else {
      e.write(fmt::format("(Array.isArray({0}) && {0}.length === {1}", subject, n));
    }
    for (std::size_t j = 0; j < n; ++j) {
      const Pattern& element = seq->elements[j];
      if (binds_nothing_to_test(element) || element.is<Pattern::Star>()) continue;
      e.write(" && ");
      const std::string sub = (star && j > *star) ? fmt::format("{0}[{0}.length - {1}]", subject, n - j)
                                                  : fmt::format("{}[{}]", subject, j);
      emit_match_pattern_test(e, element, sub);
    }
    e.write(")");
  } else if (const auto* mapping = p.as<Pattern::Mapping>()) {
    // `typeof null` is also "object", as is that of an array, so both are excluded explicitly.
    e.write(fmt::format("({0} !== null && typeof {0} === \"object\" && !Array.isArray({0})", subject));
    std::vector<std::string> keys;
    // Key presence is tested before any value, so a missing key fails the match instead of being
    // compared as undefined. Keys beyond those listed are ignored. The key text is kept for the
    // value reads below.
    for (const auto& entry : mapping->entries) {
      std::string key = expr_text(e, entry.first);
      e.write(fmt::format(" && ({0} instanceof Map ? {0}.has({1}) : ({1} in {0}))", subject, key));
      keys.push_back(std::move(key));
    }
    for (std::size_t i = 0; i < mapping->entries.size(); ++i) {
      const Pattern& entry_pattern = mapping->entries[i].second;
      if (binds_nothing_to_test(entry_pattern)) continue;
      e.write(" && ");
      emit_match_pattern_test(e, entry_pattern, mapping_value(subject, keys[i]));
    }
    e.write(")");
  } else if (const auto* alt = p.as<Pattern::Or>()) {
    // `||` binds looser than `&&`, so the parentheses are needed inside a larger test: `[1 | 2]`
    // on `s` ends in `&& (pyEq(s[0], 1) || pyEq(s[0], 2))`.
    e.write("(");
    for (std::size_t i = 0; i < alt->alternatives.size(); ++i) {
      if (i > 0) e.write(" || ");
      emit_match_pattern_test(e, alt->alternatives[i], subject);
    }
    e.write(")");
  } else {
    // Wildcards and captures land here, so `case x:` becomes `if (true)`.
    e.write("true");
  }
}

// Called inside the case's `if`, before its guard is written, so the guard can read the captures.
// A predeclared capture therefore keeps its new value even when the guard then fails.
void emit_pattern_bindings(Emitter& e, const MatchCase& match_case, std::string_view subject) {
  bind_pattern(e, match_case.pattern, std::string(subject), false);
}

}  // namespace norva::js
