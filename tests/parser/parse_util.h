/*
 * Turns syntax trees into short one-line strings, so that a test can compare a whole tree with a
 * literal instead of walking its nodes. Source text goes through the parser, then `sexpr` visits
 * the root and calls itself for the children, while small helpers format parameter lists,
 * comprehension clauses and node lists. Expressions and patterns have an overload each, and the
 * pattern one hands the expressions it holds to the other. The strings leave out spans and some
 * flags, so tests check those on the nodes themselves. The remaining helpers collect expected
 * errors and run a test body on a large stack.
 */
#pragma once
// Helpers for the parser tests: parse or fail the test, and a compact
// one-line form of expressions, statements and patterns for tables.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/float_text.h"
#include "base/int128_text.h"
#include "base/thread.h"
#include "parser/parser.h"
#include "support/parse.h"

namespace norva {
// Spans print as `start..end` in test failures.
inline void PrintTo(const Span& s, std::ostream* os) { *os << s.start << ".." << s.end; }
}  // namespace norva

namespace norva::testing {

// Declared ahead because the recursion is mutual: the list and parameter helpers below call
// `sexpr`, and its definition calls them.
std::string sexpr(const Expr& e);
std::string sexpr(const Pattern& p);

// Escapes the quote, the backslash, newline and tab, and copies other bytes unchanged. The text
// a'b becomes 'a\'b'.
inline std::string quote_text(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // Adds only the backslash; the character itself is appended by the last branch below.
    if (c == '\'' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The separator goes between parts only, so an empty list gives an empty string, which
// `with_items` relies on.
inline std::string join(const std::vector<std::string>& parts, std::string_view sep = " ") {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += sep;
    out += parts[i];
  }
  return out;
}

// A missing child still fills its place: a slice with only the lower bound 1 prints as `(Slice 1 _
// _)`, so lower, upper and step can't be confused.
inline std::string sexpr_opt(const Expr* e) { return e ? sexpr(*e) : "_"; }

// Writes star, name, annotation and default in that order, as in `(*args x:int=3)`. The
// positional-only and keyword-only flags are not shown, so a test must read them from the `Param`.
inline std::string sexpr_params(const std::vector<Param>& params) {
  std::vector<std::string> out;
  for (const Param& p : params) {
    std::string s = p.star ? "*" : p.double_star ? "**" : "";
    s += p.name;
    if (p.annotation) s += ":" + sexpr(*p.annotation);
    if (p.default_) s += "=" + sexpr(*p.default_);
    out.push_back(s);
  }
  return "(" + join(out) + ")";
}

// Clauses keep their order, and one clause may carry several conditions: `(for x in xs if a if
// b)`.
inline std::string sexpr_generators(const std::vector<Comprehension>& gens) {
  std::vector<std::string> out;
  for (const Comprehension& c : gens) {
    std::string s = c.is_async ? "(async-for " : "(for ";
    s += sexpr(c.target) + " in " + sexpr(c.iter);
    for (const Expr& cond : c.ifs) s += " if " + sexpr(cond);
    out.push_back(s + ")");
  }
  return join(out);
}

inline std::string sexpr_list(const std::vector<Expr>& list) {
  std::vector<std::string> out;
  for (const Expr& e : list) out.push_back(sexpr(e));
  return join(out);
}

// `head` brings its own opening parenthesis and this adds the closing one. The space is left out
// when there are no items: `(Tuple` gives `(Tuple)` or `(Tuple x y)`.
inline std::string with_items(std::string head, const std::string& items) {
  return items.empty() ? head + ")" : head + " " + items + ")";
}

// Literals print as Python would write them; every node with children is
// `(Kind children...)`.
inline std::string sexpr(const Expr& e) {
  struct V {
    std::string operator()(const Expr::IntLiteral& k) { return int128_text(k.value); }
    std::string operator()(const Expr::FloatLiteral& k) { return float_debug(k.value); }
    std::string operator()(const Expr::ImaginaryLiteral& k) { return float_debug(k.value) + "j"; }
    std::string operator()(const Expr::StringLiteral& k) { return quote_text(k.value); }
    // Bytes print as decimal numbers, so unprintable ones stay readable: the bytes of `AB` give
    // `b[65,66]`.
    std::string operator()(const Expr::BytesLiteral& k) {
      std::vector<std::string> out;
      for (auto b : k.value) out.push_back(std::to_string(b));
      return "b[" + join(out, ",") + "]";
    }
    std::string operator()(const Expr::FString& k) {
      std::vector<std::string> out;
      for (const FStringPart& part : k.parts) {
        // A part without a literal is taken to hold an expression. Quoting the literal text keeps
        // the two apart: `f'a{b}'` gives `(F 'a' b)`.
        out.push_back(part.literal() ? quote_text(part.literal()->value) : sexpr(*part.expr()));
      }
      return with_items("(F", join(out));
    }
    std::string operator()(const Expr::BoolLiteral& k) { return k.value ? "True" : "False"; }
    std::string operator()(const Expr::NoneLiteral&) { return "None"; }
    std::string operator()(const Expr::Name& k) { return k.id; }
    std::string operator()(const Expr::Binary& k) {
      return "(" + std::string(binop_name(k.op)) + " " + sexpr(*k.left) + " " + sexpr(*k.right) + ")";
    }
    std::string operator()(const Expr::Unary& k) {
      return "(" + std::string(unaryop_name(k.op)) + " " + sexpr(*k.operand) + ")";
    }
    // A chained comparison stays one flat node, not nested pairs: `s > t > 0` gives `(Compare s Gt
    // t Gt 0)`.
    std::string operator()(const Expr::Compare& k) {
      std::string s = "(Compare " + sexpr(*k.left);
      for (const auto& [op, right] : k.comparisons) {
        s += " " + std::string(binop_name(op)) + " " + sexpr(right);
      }
      return s + ")";
    }
    // Positional arguments come before keywords, whatever their order in the source.
    std::string operator()(const Expr::Call& k) {
      std::vector<std::string> out{sexpr(*k.func)};
      for (const Expr& a : k.args) out.push_back(sexpr(a));
      for (const Keyword& kw : k.keywords) {
        // A keyword without a name is a `**` unpacking.
        out.push_back(kw.name ? *kw.name + "=" + sexpr(kw.value) : "**" + sexpr(kw.value));
      }
      return (k.optional ? "(Call? " : "(Call ") + join(out) + ")";
    }
    std::string operator()(const Expr::Attribute& k) {
      return (k.optional ? "(?. " : "(. ") + sexpr(*k.value) + " " + k.attr + ")";
    }
    std::string operator()(const Expr::Subscript& k) {
      return (k.optional ? "(?[] " : "([] ") + sexpr(*k.value) + " " + sexpr(*k.index) + ")";
    }
    std::string operator()(const Expr::Slice& k) {
      return "(Slice " + sexpr_opt(k.lower.get()) + " " + sexpr_opt(k.upper.get()) + " " +
             sexpr_opt(k.step.get()) + ")";
    }
    std::string operator()(const Expr::List& k) { return "[" + sexpr_list(k.elements) + "]"; }
    std::string operator()(const Expr::Tuple& k) { return with_items("(Tuple", sexpr_list(k.elements)); }
    std::string operator()(const Expr::Set& k) { return with_items("(Set", sexpr_list(k.elements)); }
    std::string operator()(const Expr::Dict& k) {
      std::vector<std::string> out;
      for (const DictItem& item : k.items) {
        // `as` gives null for another kind, so an item that is not a key and value is read as an
        // unpacking: `{'a':1 **d}`.
        if (const auto* kv = item.as<DictItem::KeyValue>()) {
          out.push_back(sexpr(kv->key) + ":" + sexpr(kv->value));
        } else {
          out.push_back("**" + sexpr(item.as<DictItem::Unpack>()->value));
        }
      }
      return "{" + join(out) + "}";
    }
    std::string operator()(const Expr::ListComp& k) {
      return "(ListComp " + sexpr(*k.element) + " " + sexpr_generators(k.generators) + ")";
    }
    std::string operator()(const Expr::SetComp& k) {
      return "(SetComp " + sexpr(*k.element) + " " + sexpr_generators(k.generators) + ")";
    }
    std::string operator()(const Expr::GeneratorExp& k) {
      return "(Gen " + sexpr(*k.element) + " " + sexpr_generators(k.generators) + ")";
    }
    std::string operator()(const Expr::DictComp& k) {
      return "(DictComp " + sexpr(*k.key) + ":" + sexpr(*k.value) + " " +
             sexpr_generators(k.generators) + ")";
    }
    std::string operator()(const Expr::Lambda& k) {
      return "(Lambda " + sexpr_params(k.params) + " " + sexpr(*k.body) + ")";
    }
    // The test comes first, unlike in the source: `a if b else c` gives `(IfExp b a c)`.
    std::string operator()(const Expr::IfExp& k) {
      return "(IfExp " + sexpr(*k.test) + " " + sexpr(*k.body) + " " + sexpr(*k.orelse) + ")";
    }
    std::string operator()(const Expr::Starred& k) { return "*" + sexpr(*k.value); }
    std::string operator()(const Expr::Await& k) { return "(Await " + sexpr(*k.value) + ")"; }
    std::string operator()(const Expr::Yield& k) {
      return k.value ? "(Yield " + sexpr(*k.value) + ")" : "(Yield)";
    }
    std::string operator()(const Expr::YieldFrom& k) { return "(YieldFrom " + sexpr(*k.value) + ")"; }
    std::string operator()(const Expr::NamedExpr& k) {
      return "(:= " + sexpr(*k.target) + " " + sexpr(*k.value) + ")";
    }
  };
  return visit_kind(V{}, e);
}

inline std::string sexpr_patterns(const std::vector<Pattern>& list) {
  std::vector<std::string> out;
  for (const Pattern& p : list) out.push_back(sexpr(p));
  return join(out);
}

inline std::string sexpr(const Pattern& p) {
  struct V {
    std::string operator()(const Pattern::Wildcard&) { return "_"; }
    // The prefixes separate binding from comparing: `?x` captures into a name, `=1` matches a
    // value.
    std::string operator()(const Pattern::Capture& k) { return "?" + k.name; }
    std::string operator()(const Pattern::Value& k) { return "=" + sexpr(k.value); }
    std::string operator()(const Pattern::Class& k) {
      return with_items("(Class " + k.name, sexpr_patterns(k.args));
    }
    std::string operator()(const Pattern::Sequence& k) { return "[" + sexpr_patterns(k.elements) + "]"; }
    std::string operator()(const Pattern::Mapping& k) {
      std::vector<std::string> out;
      // Keys are expressions, so they carry no `=` prefix; only the value side is a pattern, as in
      // `{'k':?v}`.
      for (const auto& [key, value] : k.entries) out.push_back(sexpr(key) + ":" + sexpr(value));
      return "{" + join(out) + "}";
    }
    std::string operator()(const Pattern::Or& k) { return "(Or " + sexpr_patterns(k.alternatives) + ")"; }
    std::string operator()(const Pattern::As& k) { return "(As " + sexpr(*k.pattern) + " " + k.name + ")"; }
    // A star without a name prints as `*_`, the same text as one written `*_`.
    std::string operator()(const Pattern::Star& k) { return "*" + k.name.value_or("_"); }
    std::string operator()(const Pattern::DottedValue& k) { return "(Dotted " + sexpr(k.value) + ")"; }
  };
  // `std::visit` needs an overload for every alternative, so a new pattern kind does not compile
  // until `V` handles it.
  return std::visit(V{}, p.kind);
}

// For sources that must fail. If the parse succeeds, the test is marked failed but goes on with an
// empty list, so check the size before indexing.
inline std::vector<ParseError> parse_errors(std::string_view source) {
  ParseResult r = parse(source);
  if (r.ok()) {
    ADD_FAILURE() << "expected parse errors for:\n" << source;
    return {};
  }
  return r.errors();
}

// The first statement's expression (for `ExprStmt`) in compact form.
inline std::string expr_of(std::string_view source) {
  // Other outcomes give a text in angle brackets, so a wrong statement kind shows up as a readable
  // mismatch instead of a null dereference.
  Module m = parse_ok(source);
  if (m.body.empty()) return "<no statement>";
  if (const auto* s = m.body[0].as<Stmt::ExprStmt>()) return sexpr(s->value);
  return "<" + std::string(m.body[0].kind_name()) + ">";
}

// Runs `body` on a thread with a 512 MiB stack, like the compiler's worker.
inline void on_big_stack(const std::function<void()>& body) {
  const Status started = run_thread("parser-test", std::size_t{512} << 20, body);
  // `ASSERT_TRUE` returns from this helper only; the calling test continues after the failure is
  // recorded.
  ASSERT_TRUE(started.ok()) << started.error().message();
}

}  // namespace norva::testing
