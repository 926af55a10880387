// Canonical printing of expressions: operator precedence decides where
// parentheses go, literals get one spelling each (decimal integers, shortest
// round-trip floats, double-quoted strings, single-quoted bytes).
#include <cmath>
#include <string>
#include <string_view>

#include "base/float_text.h"
#include "base/int128_text.h"
#include "expand/canonical.h"
#include "expand/canonical_internal.h"

namespace norva {
namespace canon {
namespace {

// Binding levels; higher binds tighter.
constexpr int kLoosest = 0;    // if-else, lambda, yield, :=
// Levels run consecutively because callers ask for `level + 1` to mean "strictly tighter". A level
// inserted in the middle needs the ones above it renumbered, or that arithmetic picks the wrong
// neighbour.
constexpr int kPipeline = 1;
constexpr int kNullish = 2;
constexpr int kOr = 3;
constexpr int kAnd = 4;
// Sits below the comparisons, so `not a < b` prints bare (level 6 against a minimum of 5), while a
// `not` that is the left side of a comparison is wrapped (5 against a minimum of 7).
constexpr int kNot = 5;
constexpr int kCompare = 6;
constexpr int kBitOr = 7;
constexpr int kBitXor = 8;
constexpr int kBitAnd = 9;
constexpr int kShift = 10;
constexpr int kSum = 11;
constexpr int kTerm = 12;
constexpr int kPrefix = 13;  // unary -, +, ~ and await
// Above the prefix operators: the operand of a minus may be a bare power, as in `-a ** b`, but a
// minus that is itself the base of a power is wrapped, as in `(-a) ** b`.
constexpr int kPower = 14;

// The level that put_operand compares against for both sides of a binary node, and that
// precedence() reports when such a node is itself a child. Both uses must agree, so they share
// this one table.
int binop_level(BinOp op) {
  switch (op) {
    case BinOp::Pipeline: return kPipeline;
    case BinOp::NullishCoalesce: return kNullish;
    case BinOp::Or: return kOr;
    case BinOp::And: return kAnd;
    case BinOp::BitOr: return kBitOr;
    case BinOp::BitXor: return kBitXor;
    case BinOp::BitAnd: return kBitAnd;
    case BinOp::ShiftLeft:
    case BinOp::ShiftRight: return kShift;
    case BinOp::Add:
    case BinOp::Sub: return kSum;
    case BinOp::Mul:
    case BinOp::Div:
    case BinOp::FloorDiv:
    case BinOp::Mod:
    case BinOp::MatMul: return kTerm;
    case BinOp::Pow: return kPower;
    // An operator added to BinOp without a case above lands here silently and is parenthesized as
    // if it were a comparison.
    default: return kCompare;  // the comparison operators
  }
}

// Kinds that print bare as the callee of a call or the value of an attribute
// or a subscript.
bool postfix_safe(const Expr& e) {
  // There is no default, so a new tag has to be sorted by hand into one of the two groups. The
  // groups are not the same as having or lacking a level in precedence().
  switch (e.tag()) {
    case Expr::Tag::IntLiteral:
    case Expr::Tag::FloatLiteral:
    case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::StringLiteral:
    case Expr::Tag::FString:
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::NoneLiteral:
    case Expr::Tag::Name:
    case Expr::Tag::Call:
    case Expr::Tag::Attribute:
    case Expr::Tag::Subscript:
    case Expr::Tag::List:
    case Expr::Tag::Tuple:
    case Expr::Tag::Dict:
    case Expr::Tag::Set:
    case Expr::Tag::ListComp:
    case Expr::Tag::DictComp:
    case Expr::Tag::SetComp:
    case Expr::Tag::GeneratorExp: return true;
    // Bytes have no binding level and so stay bare as an operand, yet they are wrapped here: a
    // subscripted literal prints as `(b'ab')[0]`.
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::Binary:
    case Expr::Tag::Unary:
    case Expr::Tag::Compare:
    case Expr::Tag::Slice:
    case Expr::Tag::Lambda:
    case Expr::Tag::IfExp:
    case Expr::Tag::Starred:
    case Expr::Tag::Await:
    case Expr::Tag::Yield:
    case Expr::Tag::YieldFrom:
    case Expr::Tag::NamedExpr: return false;
  }
  unreachable_kind();
}

// The one place where optional parentheses are written. put_expr adds none around the expression
// it is given, apart from those that belong to a tuple or a generator, so each caller decides here
// whether its child needs them.
void put_wrapped(CanonicalPrinter& p, const Expr& e, std::string& out, bool wrap) {
  if (wrap) out += '(';
  put_expr(p, e, out);
  if (wrap) out += ')';
}

// Wrapped when it has a level below `min_level`.
void put_operand(CanonicalPrinter& p, const Expr& e, std::string& out, int min_level) {
  // A child without a level is an atom or a closed form and stays bare whatever the minimum. For
  // `(a + b) * c` the left child has level 11 and the minimum is 12, so it is wrapped; for `a * b
  // + c` it has 12 against 11 and stays bare.
  const std::optional<int> level = precedence(e);
  put_wrapped(p, e, out, level && *level < min_level);
}

// The grammar reads some children at a narrower level than a full
// expression; a bare child of a looser kind would be read back as a
// different tree (`(a if b else c) if d else e` as `a if b else (c if ...)`).
enum class Slot {
  Full,         // any expression
  Conditional,  // anything but `:=` (a lambda body, an if-else's else part)
  Pipeline,     // no if-else, lambda, yield or `:=` (an if-else's body)
  OrTest,       // `or` and tighter (conditions, comprehension iterables)
};

// Turns a grammar position into a wrapping rule. The two narrower slots can be expressed as a
// minimum level; Conditional cannot.
void put_child(CanonicalPrinter& p, const Expr& e, std::string& out, Slot slot) {
  switch (slot) {
    case Slot::Full: put_expr(p, e, out); return;
    // Tested by kind rather than by level, because `:=`, if-else, lambda and yield all share level
    // 0 and only the first of them must be wrapped here.
    case Slot::Conditional: put_wrapped(p, e, out, e.is<Expr::NamedExpr>()); return;
    // A minimum of 1 wraps exactly the level 0 kinds.
    case Slot::Pipeline: put_operand(p, e, out, kPipeline); return;
    // A minimum of 3 also wraps pipelines (1) and null-coalescing (2), which the Pipeline slot
    // lets through bare.
    case Slot::OrTest: put_operand(p, e, out, kOr); return;
  }
}

// The callee of a call, the value of an attribute or subscript. An integer
// before `.attr` needs parentheses too: `1.real` reads as the float `1.`.
void put_postfix_value(CanonicalPrinter& p, const Expr& e, std::string& out, bool before_dot) {
  // Only an integer needs the dot rule, since a finite float already carries a `.` or an exponent
  // by the time it is printed. Before a call or a subscript the integer stays bare, as in `1[0]`.
  const bool wrap = !postfix_safe(e) || (before_dot && e.is<Expr::IntLiteral>());
  put_wrapped(p, e, out, wrap);
}

// Two lowercase digits, high half first, so the width is fixed and a following hex-like character
// cannot be taken into the escape: byte 0x1f followed by `a` gives `\x1fa`. Only the low eight
// bits of `byte` are used.
void put_hex_escape(std::string& out, unsigned byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[(byte >> 4) & 0xF];
  out += kHex[byte & 0xF];
}

// Appends the digits of a float or of the number before `j`; the caller adds the `j` itself, also
// after the infinity spelling.
void put_float(std::string& out, double value, bool imaginary) {
  if (std::isinf(value)) {
    // No positional spelling reads back as infinity; the smallest overflowing
    // literal does.
    out += "1e999";
    return;
  }
  // `out` may already hold earlier parts of the expression, so the search for a point below must
  // start at this number. In `x.y + 2.0` the dot of `x.y` would otherwise count, and the float
  // would be printed as the integer `2`.
  const std::size_t start = out.size();
  append_float_display(out, value);
  // The `j` already keeps the literal from reading as an integer, so an imaginary 2 prints as `2j`
  // and not `2.0j`.
  if (imaginary) return;
  if (out.find_first_of(".eE", start) == std::string::npos) out += ".0";
}

// Delimited by single quotes, so a `"` byte stays bare and a `'` is escaped. That also keeps
// double quotes out of the text by itself, which matters to put_fstring when it chooses its
// delimiters.
void put_bytes(const std::vector<std::uint8_t>& bytes, std::string& out) {
  out += "b'";
  for (const std::uint8_t b : bytes) {
    switch (b) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\'': out += "\\'"; break;
      case '\\': out += "\\\\"; break;
      default:
        // Unlike put_escaped, bytes from 0x7F up are escaped as well, so the literal is pure
        // printable ASCII: the bytes 0x41 0xFF become `b'A\xff'`.
        if (b < 0x20 || b > 0x7E) {
          put_hex_escape(out, b);
        } else {
          out += static_cast<char>(b);
        }
    }
  }
  out += '\'';
}

// Shared by plain strings and the literal parts of f-strings. Only the latter set `double_braces`,
// because a single brace there would open or close a field. The caller writes the surrounding
// quotes.
void put_escaped(std::string_view text, std::string& out, bool double_braces) {
  for (const char c : text) {
    // Plain char may be signed, in which case bytes from 0x80 up would be negative and pass the `<
    // 0x20` test below. Compared as unsigned they are copied unchanged, so UTF-8 text survives
    // byte for byte.
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '{':
        out += double_braces ? "{{" : "{";
        break;
      case '}':
        out += double_braces ? "}}" : "}";
        break;
      default:
        if (u < 0x20 || u == 0x7F) {
          put_hex_escape(out, u);
        } else {
          out += c;
        }
    }
  }
}

// Builds the whole body first and picks the delimiters afterwards, since the choice depends on
// which quotes the printed fields contain. Literal parts are escaped with doubled braces; fields
// are printed by put_expr like any other expression.
void put_fstring(CanonicalPrinter& p, const std::vector<FStringPart>& parts, std::string& out) {
  std::string body;
  for (const FStringPart& part : parts) {
    if (const auto* literal = part.literal()) {
      put_escaped(literal->value, body, true);
      continue;
    }
    const Expr& e = *part.expr();
    // A field's text ends at a top-level `:` or `!`, and `{{` reads as a
    // literal brace, so a loose expression is parenthesized and a display
    // that opens with a brace is set apart from the field's own.
    const std::size_t field = body.size();
    body += '{';
    const std::optional<int> level = precedence(e);
    // Only level 0 is wrapped: a lambda shows a `:` at the top level of the field, so it is
    // written as `{(lambda x: x)}`. A sum, at level 11, stays bare.
    put_wrapped(p, e, body, level && *level == kLoosest);
    if (body.size() > field + 1 && body[field + 1] == '{') body.insert(field + 1, 1, ' ');
    body += '}';
  }
  // A `"` can come from a string inside a field or from an escaped quote in literal text; either
  // one moves the whole f-string to the `'''` form below.
  if (body.find('"') == std::string::npos) {
    out += "f\"";
    out += body;
    out += '"';
    return;
  }
  // A nested f-string that needed the `'''` form itself brings these quotes in. The text is still
  // completed after the flag is set; canonicalize looks at the flag once all statements are
  // printed and returns an error instead of the text.
  if (body.find("'''") != std::string::npos) p.unrepresentable_fstring = true;
  // A quote just before the closing `'''` would close the string early.
  std::size_t quotes = 0;
  while (quotes < body.size() && body[body.size() - 1 - quotes] == '\'') ++quotes;
  // Trailing quotes can only come from literal text, since a field ends with `}`. They are cut off
  // and put back escaped: a body ending in two quotes ends in `\'\'` before the closing `'''`.
  body.resize(body.size() - quotes);
  for (std::size_t i = 0; i < quotes; ++i) body += "\\'";
  out += "f'''";
  out += body;
  out += "'''";
}

// An absent name marks an unpacked mapping, so `f(**d)` and `f(d=d)` differ only in the prefix
// written here.
void put_keyword(CanonicalPrinter& p, const Keyword& k, std::string& out) {
  if (k.name) {
    out += *k.name;
    out += '=';
  } else {
    out += "**";
  }
  put_expr(p, k.value, out);
}

// A subscript index. A tuple holding a slice has no parenthesized spelling
// (`a[(1:2, 3)]` does not parse), so it is written bare, as in the source.
void put_index(CanonicalPrinter& p, const Expr& index, std::string& out) {
  const auto* tuple = index.as<Expr::Tuple>();
  bool has_slice = false;
  if (tuple) {
    for (const Expr& e : tuple->elements) has_slice = has_slice || e.is<Expr::Slice>();
  }
  // Every other index, including a tuple without slices, goes through put_expr and gets its usual
  // parentheses: `a[1, 2]` and `a[(1, 2)]` both print as `a[(1, 2)]`.
  if (!has_slice) {
    put_expr(p, index, out);
    return;
  }
  put_joined(tuple->elements, out, [&](const Expr& e) { put_expr(p, e, out); });
  // Keeps a tuple of one slice apart from the slice alone: `a[1:2,]` against `a[1:2]`.
  if (tuple->elements.size() == 1) out += ',';
}

void put_elements(CanonicalPrinter& p, const std::vector<Expr>& elements, std::string& out) {
  put_joined(elements, out, [&](const Expr& e) { put_expr(p, e, out); });
}

// Prints the clauses in tree order, each `for` directly followed by its own conditions, because
// their nesting gives them meaning. The caller has already written the space before the first
// clause.
void put_clauses(CanonicalPrinter& p, const std::vector<Comprehension>& clauses, std::string& out) {
  bool first = true;
  for (const Comprehension& c : clauses) {
    if (!first) out += ' ';
    first = false;
    out += c.is_async ? "async for " : "for ";
    put_expr(p, c.target, out);
    out += " in ";
    // Narrower than a full expression: a bare if-else here would put its own ` if ` where a
    // condition of the clause is expected, so it is wrapped, as in `for x in (a if b else c)`.
    put_child(p, c.iter, out, Slot::OrTest);
    for (const Expr& cond : c.ifs) {
      out += " if ";
      put_child(p, cond, out, Slot::OrTest);
    }
  }
}

void put_param(CanonicalPrinter& p, const Param& param, std::string& out) {
  if (param.star) {
    out += '*';
  } else if (param.double_star) {
    out += "**";
  }
  out += param.name;
  if (param.annotation) {
    out += ": ";
    put_expr(p, *param.annotation, out);
  }
  if (param.default_) {
    out += '=';
    put_expr(p, *param.default_, out);
  }
}

// The parameters with the `/` after the positional-only ones and a bare `*`
// before keyword-only ones that no `*args` introduces: without them the
// printed definition would bind its arguments differently.
void put_params(CanonicalPrinter& p, const std::vector<Param>& params, std::string& out) {
  // The count is compared with a position below, which relies on the positional-only parameters
  // standing first in the list.
  std::size_t positional_only = 0;
  for (const Param& param : params) {
    if (param.positional_only) ++positional_only;
  }
  bool star_seen = false;
  bool first = true;
  auto separate = [&] {
    if (!first) out += ", ";
    first = false;
  };
  for (std::size_t i = 0; i < params.size(); ++i) {
    const Param& param = params[i];
    // For `(a, /, b, *, c)`: `a` is the one positional-only parameter, so `, /` follows it; `b`
    // prints plainly; `c` is keyword-only and no star has been seen, so a bare `*` goes before it.
    // With `*args` in the list, star_seen is already set and no second star appears.
    if (param.keyword_only && !star_seen) {
      separate();
      out += '*';
      star_seen = true;
    }
    separate();
    put_param(p, param, out);
    star_seen = star_seen || param.star;
    if (positional_only > 0 && i + 1 == positional_only) {
      out += ", /";
    }
  }
}

}  // namespace

// Recurses through the helpers above, all appending to the same text. No outer parentheses are
// added on behalf of the surroundings, so a caller that places the result beside an operator must
// go through put_operand or put_child instead.
void put_expr(CanonicalPrinter& p, const Expr& expr, std::string& out) {
  switch (expr.tag()) {
    case Expr::Tag::IntLiteral: {
      const auto& k = *expr.as<Expr::IntLiteral>();
      append_int128(out, k.value);
      break;
    }
    case Expr::Tag::FloatLiteral: {
      const auto& k = *expr.as<Expr::FloatLiteral>();
      put_float(out, k.value, false);
      break;
    }
    case Expr::Tag::ImaginaryLiteral: {
      const auto& k = *expr.as<Expr::ImaginaryLiteral>();
      put_float(out, k.value, true);
      out += 'j';
      break;
    }
    case Expr::Tag::StringLiteral: {
      const auto& k = *expr.as<Expr::StringLiteral>();
      out += '"';
      put_escaped(k.value, out, false);
      out += '"';
      break;
    }
    case Expr::Tag::BytesLiteral: {
      const auto& k = *expr.as<Expr::BytesLiteral>();
      put_bytes(k.value, out);
      break;
    }
    case Expr::Tag::FString: {
      const auto& k = *expr.as<Expr::FString>();
      put_fstring(p, k.parts, out);
      break;
    }
    case Expr::Tag::BoolLiteral: {
      const auto& k = *expr.as<Expr::BoolLiteral>();
      out += k.value ? "True" : "False";
      break;
    }
    case Expr::Tag::NoneLiteral: {
      out += "None";
      break;
    }
    case Expr::Tag::Name: {
      const auto& k = *expr.as<Expr::Name>();
      out += k.id;
      break;
    }
    case Expr::Tag::Binary: {
      const auto& k = *expr.as<Expr::Binary>();
      const int level = binop_level(k.op);
      const bool pow = k.op == BinOp::Pow;
      // Equal levels group to the left, so only the right side demands one level more: `a - b - c`
      // stays bare, while `a - (b - c)` has 11 against 12 and is wrapped. Power groups to the
      // right and swaps the two minimums, giving `(a ** b) ** c` but `a ** b ** c`. A negative
      // exponent is wrapped too, 13 against 14.
      put_operand(p, *k.left, out, pow ? level + 1 : level);
      out += ' ';
      out += binop_spelling(k.op);
      out += ' ';
      put_operand(p, *k.right, out, pow ? level : level + 1);
      break;
    }
    case Expr::Tag::Unary: {
      const auto& k = *expr.as<Expr::Unary>();
      out += unaryop_spelling(k.op);
      // A word operator needs the space to stay apart from its operand; the symbols are written
      // tight, as in `-a`.
      if (k.op == UnaryOp::Not) out += ' ';
      // The minimum is the operator's own level, not one above, so stacked operators such as `not
      // not a` print without parentheses.
      put_operand(p, *k.operand, out, k.op == UnaryOp::Not ? kNot : kPrefix);
      break;
    }
    case Expr::Tag::Compare: {
      const auto& k = *expr.as<Expr::Compare>();
      // A comparison inside a comparison keeps its parentheses: bare, it
      // would join the outer chain (`(a < b) == c` is no `a < b == c`).
      put_operand(p, *k.left, out, kCompare + 1);
      for (const auto& [op, operand] : k.comparisons) {
        out += ' ';
        out += binop_spelling(op);
        out += ' ';
        put_operand(p, operand, out, kCompare + 1);
      }
      break;
    }
    case Expr::Tag::Call: {
      const auto& k = *expr.as<Expr::Call>();
      put_postfix_value(p, *k.func, out, false);
      out += k.optional ? "?.(" : "(";
      // A generator passed as the only argument still gets its own parentheses, `f((x for x in
      // y))`, because the argument list makes no exception for it.
      put_elements(p, k.args, out);
      if (!k.args.empty() && !k.keywords.empty()) out += ", ";
      put_joined(k.keywords, out, [&](const Keyword& kw) { put_keyword(p, kw, out); });
      out += ')';
      break;
    }
    case Expr::Tag::Attribute: {
      const auto& k = *expr.as<Expr::Attribute>();
      put_postfix_value(p, *k.value, out, true);
      out += k.optional ? "?." : ".";
      out += k.attr;
      break;
    }
    case Expr::Tag::Subscript: {
      const auto& k = *expr.as<Expr::Subscript>();
      put_postfix_value(p, *k.value, out, false);
      out += k.optional ? "?.[" : "[";
      put_index(p, *k.index, out);
      out += ']';
      break;
    }
    case Expr::Tag::Slice: {
      const auto& k = *expr.as<Expr::Slice>();
      // The first colon is written even when both bounds are missing, and the second only with a
      // step: `:`, `1:`, `::2`.
      if (k.lower) put_expr(p, *k.lower, out);
      out += ':';
      if (k.upper) put_expr(p, *k.upper, out);
      if (k.step) {
        out += ':';
        put_expr(p, *k.step, out);
      }
      break;
    }
    case Expr::Tag::List: {
      const auto& k = *expr.as<Expr::List>();
      out += '[';
      put_elements(p, k.elements, out);
      out += ']';
      break;
    }
    case Expr::Tag::Tuple: {
      const auto& k = *expr.as<Expr::Tuple>();
      out += '(';
      put_elements(p, k.elements, out);
      // Without the comma, `(a,)` would read back as a parenthesized `a`. An empty tuple prints as
      // `()`.
      if (k.elements.size() == 1) out += ',';
      out += ')';
      break;
    }
    case Expr::Tag::Dict: {
      const auto& k = *expr.as<Expr::Dict>();
      out += '{';
      put_joined(k.items, out, [&](const DictItem& item) {
        if (const auto* kv = item.template as<DictItem::KeyValue>()) {
          put_expr(p, kv->key, out);
          out += ": ";
          put_expr(p, kv->value, out);
        } else {
          out += "**";
          put_expr(p, item.template as<DictItem::Unpack>()->value, out);
        }
      });
      out += '}';
      break;
    }
    case Expr::Tag::Set: {
      const auto& k = *expr.as<Expr::Set>();
      out += '{';
      put_elements(p, k.elements, out);
      out += '}';
      break;
    }
    case Expr::Tag::ListComp: {
      const auto& k = *expr.as<Expr::ListComp>();
      out += '[';
      put_expr(p, *k.element, out);
      out += ' ';
      put_clauses(p, k.generators, out);
      out += ']';
      break;
    }
    case Expr::Tag::DictComp: {
      const auto& k = *expr.as<Expr::DictComp>();
      out += '{';
      put_expr(p, *k.key, out);
      out += ": ";
      put_expr(p, *k.value, out);
      out += ' ';
      put_clauses(p, k.generators, out);
      out += '}';
      break;
    }
    case Expr::Tag::SetComp: {
      const auto& k = *expr.as<Expr::SetComp>();
      out += '{';
      put_expr(p, *k.element, out);
      out += ' ';
      put_clauses(p, k.generators, out);
      out += '}';
      break;
    }
    case Expr::Tag::GeneratorExp: {
      const auto& k = *expr.as<Expr::GeneratorExp>();
      out += '(';
      put_expr(p, *k.element, out);
      out += ' ';
      put_clauses(p, k.generators, out);
      out += ')';
      break;
    }
    case Expr::Tag::Lambda: {
      const auto& k = *expr.as<Expr::Lambda>();
      out += "lambda ";
      put_params(p, k.params, out);
      out += ": ";
      // An if-else body stays bare, since it belongs to the lambda anyway: `lambda x: a if b else
      // c`.
      put_child(p, *k.body, out, Slot::Conditional);
      break;
    }
    case Expr::Tag::IfExp: {
      const auto& k = *expr.as<Expr::IfExp>();
      // The three positions differ: an if-else is wrapped as the body or the condition but stays
      // bare after `else`, where `a if b else c if d else e` already groups to the right.
      put_child(p, *k.body, out, Slot::Pipeline);
      out += " if ";
      put_child(p, *k.test, out, Slot::OrTest);
      out += " else ";
      put_child(p, *k.orelse, out, Slot::Conditional);
      break;
    }
    case Expr::Tag::Starred: {
      const auto& k = *expr.as<Expr::Starred>();
      out += '*';
      put_expr(p, *k.value, out);
      break;
    }
    case Expr::Tag::Await: {
      const auto& k = *expr.as<Expr::Await>();
      out += "await ";
      put_operand(p, *k.value, out, kPrefix);
      break;
    }
    case Expr::Tag::Yield: {
      const auto& k = *expr.as<Expr::Yield>();
      out += "yield";
      if (k.value) {
        out += ' ';
        put_expr(p, *k.value, out);
      }
      break;
    }
    case Expr::Tag::YieldFrom: {
      const auto& k = *expr.as<Expr::YieldFrom>();
      out += "yield from ";
      put_expr(p, *k.value, out);
      break;
    }
    case Expr::Tag::NamedExpr: {
      const auto& k = *expr.as<Expr::NamedExpr>();
      // `:=` groups to the right, so a walrus target keeps its parentheses.
      put_child(p, *k.target, out, Slot::Conditional);
      out += " := ";
      put_expr(p, *k.value, out);
      break;
    }
  }
}

}  // namespace canon

// Must stay in step with what put_expr writes: a kind that prints an operator or keyword at its
// outer edge needs a level here, or put_operand leaves it bare and it regroups on reading.
std::optional<int> precedence(const Expr& expr) {
  using namespace canon;
  switch (expr.tag()) {
    case Expr::Tag::IfExp:
    case Expr::Tag::Lambda:
    case Expr::Tag::Yield:
    case Expr::Tag::YieldFrom:
    case Expr::Tag::NamedExpr: return kLoosest;
    case Expr::Tag::Binary: return binop_level(expr.as<Expr::Binary>()->op);
    case Expr::Tag::Unary:
      return expr.as<Expr::Unary>()->op == UnaryOp::Not ? kNot : kPrefix;
    case Expr::Tag::Compare: return kCompare;
    case Expr::Tag::Await: return kPrefix;
    case Expr::Tag::IntLiteral:
    case Expr::Tag::FloatLiteral:
    case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::StringLiteral:
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::FString:
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::NoneLiteral:
    case Expr::Tag::Name:
    case Expr::Tag::Call:
    case Expr::Tag::Attribute:
    case Expr::Tag::Subscript:
    case Expr::Tag::Slice:
    case Expr::Tag::List:
    case Expr::Tag::Tuple:
    case Expr::Tag::Dict:
    case Expr::Tag::Set:
    case Expr::Tag::ListComp:
    case Expr::Tag::DictComp:
    case Expr::Tag::SetComp:
    case Expr::Tag::GeneratorExp:
    case Expr::Tag::Starred: return std::nullopt;
  }
  unreachable_kind();
}

// Starts a fresh text for callers outside the printer's own recursion. Inside it, put_expr is used
// directly so that nested pieces are not copied at each level.
std::string print_expr(CanonicalPrinter& printer, const Expr& expr) {
  std::string out;
  canon::put_expr(printer, expr, out);
  return out;
}

// Returns the body without quotes. Braces stay single, so the result suits a plain string but not
// the literal part of an f-string.
std::string escape_string(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  canon::put_escaped(text, out, false);
  return out;
}

std::string print_param(CanonicalPrinter& printer, const Param& param) {
  std::string out;
  canon::put_param(printer, param, out);
  return out;
}

std::string print_params(CanonicalPrinter& printer, const std::vector<Param>& params) {
  std::string out;
  canon::put_params(printer, params, out);
  return out;
}

std::string print_comprehension(CanonicalPrinter& printer, const std::vector<Comprehension>& clauses) {
  std::string out;
  canon::put_clauses(printer, clauses, out);
  return out;
}

}  // namespace norva
