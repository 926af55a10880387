// `nvdump ast FILE`: the syntax tree as indented JSON, or the parse errors
// in their debug form. Every node is an object whose "kind" is the node's
// kind name and whose "span" is [start, end]; the other members are the
// kind's fields in their declared order. Absent optional parts are null.
#include <fmt/format.h>

#include <cstdio>
#include <span>
#include <string>
#include <variant>

#include "base/float_text.h"
#include "base/int128_text.h"
#include "modes.h"
#include "parsed.h"
#include "parser/parser.h"

namespace nvdump {
namespace {

using namespace norva;

// Walks a parsed module recursively and appends indented JSON to one string. The tree methods open
// an object, write its kind and mostly its span, then let overload resolution on the node's
// variant choose the stmt_fields, expr_fields or pattern_fields that adds the remaining members to
// that open object. Commas and indentation come from first_ and depth_, shared by all primitives,
// so key() must precede each member value and element() each array item. dump_ast drives it:
// module() once, then take().
class JsonWriter {
 public:
  // Moves the text out, so it belongs after the last write; the writer is not meant for use
  // afterwards.
  std::string take() { return std::move(out_); }

  void module(const Module& m) {
    open_object();
    key("kind");
    string("Module");
    span(m.span);
    key("body");
    block(m.body);
    close_object();
  }

 private:
  // ---- JSON primitives ---------------------------------------------------
  void newline() {
    out_ += '\n';
    out_.append(depth_ * 2, ' ');
  }
  // first_ means that nothing has been written yet in the current container. No stack is needed:
  // closing a child clears the flag, and the parent then holds at least that child.
  void separator() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void open_object() {
    out_ += '{';
    ++depth_;
    first_ = true;
  }
  // The depth drops before the line break so that the brace lines up with the line that opened the
  // object. If first_ is still set the object is empty and closes on the same line as {}.
  void close_object() {
    --depth_;
    if (!first_) newline();
    out_ += '}';
    first_ = false;
  }
  void open_array() {
    out_ += '[';
    ++depth_;
    first_ = true;
  }
  void close_array() {
    --depth_;
    if (!first_) newline();
    out_ += ']';
    first_ = false;
  }
  // Starts an array element.
  void element() {
    // Writes just the comma and indentation; the caller writes the value next. For two strings,
    // the first call finds first_ set and skips the comma, string() clears it, and the second call
    // writes the comma.
    separator();
    newline();
  }
  // The name goes through string(), which clears first_, so the flag is set again afterwards. The
  // value that follows clears it in turn.
  void key(std::string_view name) {
    separator();
    newline();
    string(name);
    out_ += ": ";
    first_ = true;  // the value follows directly
  }
  void string(std::string_view text) {
    out_ += '"';
    // Reading as unsigned char matters: bytes from 0x80 up pass through unchanged, so UTF-8 text
    // survives, whereas a signed char would be negative and fall under the c < 0x20 test.
    for (unsigned char c : text) {
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (c < 0x20 || c == 0x7f) {
            out_ += fmt::format("\\u{:04x}", c);
          } else {
            out_ += static_cast<char>(c);
          }
      }
    }
    out_ += '"';
    first_ = false;
  }
  // Appends without quoting or escaping, so the caller must pass text that is already a complete
  // JSON value.
  void raw(std::string_view text) {
    out_ += text;
    first_ = false;
  }
  void boolean(bool value) { raw(value ? "true" : "false"); }
  void null() { raw("null"); }
  void number(double value) {
    // JSON has no infinities or NaN: those are written as strings.
    const std::string text = float_debug(value);
    // The test is on the characters of the text: 1e+16 passes and is written bare, while inf
    // contains letters outside the set and is quoted. Readers must therefore accept a string where
    // a number is usual.
    if (text.find_first_not_of("0123456789.-+e") != std::string::npos) {
      string(text);
    } else {
      raw(text);
    }
  }
  // Writes key and value together, on one line instead of through open_array, so it must be called
  // where a member may start.
  void span(Span s) {
    key("span");
    raw(fmt::format("[{}, {}]", s.start, s.end));
  }
  void name_list(const std::vector<std::string>& names) {
    open_array();
    for (const std::string& n : names) {
      element();
      string(n);
    }
    close_array();
  }
  // Tests presence and not content: an empty string is written as "" and an absent one as null.
  void optional_string(const std::optional<std::string>& text) {
    if (text) {
      string(*text);
    } else {
      null();
    }
  }

  // ---- tree ------------------------------------------------------------------
  void block(const Block& body) {
    open_array();
    for (const Stmt& s : body) {
      element();
      stmt(s);
    }
    close_array();
  }
  // Keeps an absent block (null) distinct from a present but empty one ([]).
  void optional_block(const std::optional<Block>& body) {
    if (body) {
      block(*body);
    } else {
      null();
    }
  }
  void exprs(std::span<const Expr> list) {
    open_array();
    for (const Expr& e : list) {
      element();
      expr(e);
    }
    close_array();
  }
  // Takes a pointer so that children held by smart pointer can be passed with get(); null stands
  // for an absent part.
  void optional_expr(const Expr* e) {
    if (e != nullptr) {
      expr(*e);
    } else {
      null();
    }
  }
  // The conditional has type const Expr*, so this call picks the pointer overload above and does
  // not recurse into itself.
  void optional_expr(const std::optional<Expr>& e) { optional_expr(e ? &*e : nullptr); }

  void params(const std::vector<Param>& list) {
    open_array();
    for (const Param& p : list) {
      element();
      open_object();
      key("kind");
      string("Param");
      span(p.span);
      key("name");
      string(p.name);
      key("annotation");
      optional_expr(p.annotation.get());
      // The field is default_ because default is a C++ keyword; the JSON member drops the
      // underscore.
      key("default");
      optional_expr(p.default_.get());
      key("star");
      boolean(p.star);
      key("double_star");
      boolean(p.double_star);
      close_object();
    }
    close_array();
  }

  // These objects carry a kind but no span, unlike the parameters above.
  void generators(const std::vector<Comprehension>& list) {
    open_array();
    for (const Comprehension& c : list) {
      element();
      open_object();
      key("kind");
      string("Comprehension");
      key("target");
      expr(c.target);
      key("iter");
      expr(c.iter);
      key("ifs");
      exprs(c.ifs);
      key("is_async");
      boolean(c.is_async);
      close_object();
    }
    close_array();
  }

  // The entries have neither kind nor span; alias is null when the import has none.
  void import_names(const std::vector<ImportName>& names) {
    open_array();
    for (const ImportName& n : names) {
      element();
      open_object();
      key("name");
      string(n.name);
      key("alias");
      optional_string(n.alias);
      close_object();
    }
    close_array();
  }

  // Writes what all statements share, then calls the stmt_fields overload for the kind held. The
  // overloads write into the object opened here and must leave it open, since it is closed on
  // return.
  void stmt(const Stmt& s) {
    open_object();
    key("kind");
    string(s.kind_name());
    span(s.span);
    visit_kind([&](const auto& k) { stmt_fields(k); }, s);
    close_object();
  }

  void stmt_fields(const Stmt::ExprStmt& k) {
    key("value");
    expr(k.value);
  }
  // targets is an array even when there is a single target.
  void stmt_fields(const Stmt::Assign& k) {
    key("targets");
    exprs(k.targets);
    key("value");
    expr(k.value);
  }
  void stmt_fields(const Stmt::AugAssign& k) {
    key("target");
    expr(k.target);
    key("op");
    string(augop_name(k.op));
    key("value");
    expr(k.value);
  }
  void stmt_fields(const Stmt::FuncDef& k) {
    key("name");
    string(k.name);
    key("params");
    params(k.params);
    key("return_annotation");
    optional_expr(k.return_annotation);
    key("body");
    block(k.body);
    key("decorators");
    exprs(k.decorators);
    key("is_async");
    boolean(k.is_async);
  }
  void stmt_fields(const Stmt::ClassDef& k) {
    key("name");
    string(k.name);
    key("bases");
    exprs(k.bases);
    key("body");
    block(k.body);
    key("decorators");
    exprs(k.decorators);
  }
  void stmt_fields(const Stmt::Return& k) {
    key("value");
    optional_expr(k.value);
  }
  void stmt_fields(const Stmt::If& k) {
    key("test");
    expr(k.test);
    key("body");
    block(k.body);
    // The elif branches stay a flat array beside orelse instead of being nested as further if
    // statements. Each holds just a test and a body, without kind or span.
    key("elifs");
    open_array();
    for (const ElifClause& e : k.elifs) {
      element();
      open_object();
      key("test");
      expr(e.test);
      key("body");
      block(e.body);
      close_object();
    }
    close_array();
    key("orelse");
    optional_block(k.orelse);
  }
  void stmt_fields(const Stmt::While& k) {
    key("test");
    expr(k.test);
    key("body");
    block(k.body);
    key("orelse");
    optional_block(k.orelse);
  }
  void stmt_fields(const Stmt::For& k) {
    key("target");
    expr(k.target);
    key("iter");
    expr(k.iter);
    key("body");
    block(k.body);
    key("orelse");
    optional_block(k.orelse);
    key("is_async");
    boolean(k.is_async);
  }
  // Statements without fields still need an overload for the dispatch in stmt(); their objects end
  // after kind and span.
  void stmt_fields(const Stmt::Break&) {}
  void stmt_fields(const Stmt::Continue&) {}
  void stmt_fields(const Stmt::Pass&) {}
  void stmt_fields(const Stmt::Import& k) {
    key("names");
    import_names(k.names);
  }
  void stmt_fields(const Stmt::ImportSideEffect& k) {
    key("specifier");
    string(k.specifier);
  }
  void stmt_fields(const Stmt::ImportFrom& k) {
    key("module");
    string(k.module);
    key("names");
    import_names(k.names);
    key("level");
    // The level is written as a bare number, not a string.
    raw(std::to_string(k.level));
  }
  void stmt_fields(const Stmt::Try& k) {
    key("body");
    block(k.body);
    key("handlers");
    open_array();
    for (const ExceptHandler& h : k.handlers) {
      element();
      open_object();
      key("kind");
      string("ExceptHandler");
      span(h.span);
      key("type");
      // A handler without a type or a bound name shows null for those members, so each handler has
      // the same five keys.
      optional_expr(h.type);
      key("name");
      optional_string(h.name);
      key("body");
      block(h.body);
      close_object();
    }
    close_array();
    key("orelse");
    optional_block(k.orelse);
    key("finalbody");
    optional_block(k.finalbody);
  }
  // Both members are written even for a bare raise, where each is null.
  void stmt_fields(const Stmt::Raise& k) {
    key("exc");
    optional_expr(k.exc);
    key("cause");
    optional_expr(k.cause);
  }
  void stmt_fields(const Stmt::Assert& k) {
    key("test");
    expr(k.test);
    key("msg");
    optional_expr(k.msg);
  }
  void stmt_fields(const Stmt::Global& k) {
    key("names");
    name_list(k.names);
  }
  void stmt_fields(const Stmt::Nonlocal& k) {
    key("names");
    name_list(k.names);
  }
  void stmt_fields(const Stmt::Del& k) {
    key("targets");
    exprs(k.targets);
  }
  void stmt_fields(const Stmt::With& k) {
    // Items are objects of context and target without a kind; target is null where nothing is
    // bound.
    key("items");
    open_array();
    for (const WithItem& item : k.items) {
      element();
      open_object();
      key("context");
      expr(item.context);
      key("target");
      optional_expr(item.target);
      close_object();
    }
    close_array();
    key("body");
    block(k.body);
    key("is_async");
    boolean(k.is_async);
  }
  void stmt_fields(const Stmt::AnnAssign& k) {
    key("target");
    expr(k.target);
    key("annotation");
    expr(k.annotation);
    key("value");
    // The value is null for a declaration that assigns nothing, while the annotation is required
    // and has no null form.
    optional_expr(k.value);
  }
  void stmt_fields(const Stmt::Match& k) {
    key("subject");
    expr(k.subject);
    key("cases");
    open_array();
    for (const MatchCase& c : k.cases) {
      element();
      open_object();
      key("pattern");
      pattern(c.pattern);
      key("guard");
      // A case without a guard gets null here, which differs from a guard that is the literal
      // None: that one is a node object.
      optional_expr(c.guard);
      key("body");
      block(c.body);
      close_object();
    }
    close_array();
  }

  // Patterns carry no span of their own; a position is found just in the expressions inside them.
  void pattern(const Pattern& p) {
    open_object();
    key("kind");
    string(p.kind_name());
    // std::visit instantiates the lambda for every alternative, so a pattern kind added to the
    // variant needs a pattern_fields overload before this compiles.
    std::visit([&](const auto& k) { pattern_fields(k); }, p.kind);
    close_object();
  }
  void patterns(const std::vector<Pattern>& list) {
    open_array();
    for (const Pattern& p : list) {
      element();
      pattern(p);
    }
    close_array();
  }
  void pattern_fields(const Pattern::Wildcard&) {}
  void pattern_fields(const Pattern::Capture& k) {
    key("name");
    string(k.name);
  }
  void pattern_fields(const Pattern::Value& k) {
    key("value");
    expr(k.value);
  }
  void pattern_fields(const Pattern::Class& k) {
    key("name");
    string(k.name);
    key("args");
    patterns(k.args);
  }
  void pattern_fields(const Pattern::Sequence& k) {
    key("elements");
    patterns(k.elements);
  }
  void pattern_fields(const Pattern::Mapping& k) {
    key("entries");
    open_array();
    // The binding is called entry_key because a variable named key would hide the key() method
    // used in the loop. Mapping keys are expressions, so entries become an array of key and value
    // pairs and not a JSON object.
    for (const auto& [entry_key, value] : k.entries) {
      element();
      open_object();
      key("key");
      expr(entry_key);
      key("value");
      pattern(value);
      close_object();
    }
    close_array();
  }
  void pattern_fields(const Pattern::Or& k) {
    key("alternatives");
    patterns(k.alternatives);
  }
  void pattern_fields(const Pattern::As& k) {
    key("pattern");
    // The inner pattern is dereferenced without a test, so it must be present; optional parts go
    // through the optional_ helpers instead.
    pattern(*k.pattern);
    key("name");
    string(k.name);
  }
  void pattern_fields(const Pattern::Star& k) {
    key("name");
    optional_string(k.name);
  }
  void pattern_fields(const Pattern::DottedValue& k) {
    key("value");
    expr(k.value);
  }

  // Counterpart of stmt() for expressions, with the same contract: expr_fields adds members to the
  // object opened here. Operands lead back into this method, so call depth grows with the nesting
  // of the source.
  void expr(const Expr& e) {
    open_object();
    key("kind");
    string(e.kind_name());
    span(e.span);
    visit_kind([&](const auto& k) { expr_fields(k); }, e);
    close_object();
  }
  void expr_fields(const Expr::IntLiteral& k) {
    key("value");
    // The 128-bit value is written as a bare number with all its digits. A reader that stores
    // numbers as doubles loses precision above 2^53: 9007199254740993 would come back as
    // 9007199254740992.
    raw(int128_text(k.value));
  }
  void expr_fields(const Expr::FloatLiteral& k) {
    key("value");
    number(k.value);
  }
  // The members have the same shape as those of a float literal, so the kind is what tells the two
  // apart.
  void expr_fields(const Expr::ImaginaryLiteral& k) {
    key("value");
    number(k.value);
  }
  void expr_fields(const Expr::StringLiteral& k) {
    key("value");
    string(k.value);
  }
  void expr_fields(const Expr::BytesLiteral& k) {
    key("value");
    // The list is built by hand and written raw to keep it on one line, where open_array and
    // element would give each byte its own. The bytes of "AB" become [65, 66], and an empty
    // literal becomes [].
    std::string list = "[";
    for (std::size_t i = 0; i < k.value.size(); ++i) {
      if (i > 0) list += ", ";
      list += std::to_string(k.value[i]);
    }
    raw(list + "]");
  }
  void expr_fields(const Expr::FString& k) {
    key("parts");
    open_array();
    for (const FStringPart& part : k.parts) {
      element();
      // A part is either literal text, written as a small object without a span, or an embedded
      // expression, written as an ordinary node. literal() yields null for the latter, which is
      // why expr() is dereferenced in the other branch.
      if (const auto* literal = part.literal()) {
        open_object();
        key("kind");
        string("Literal");
        key("value");
        string(literal->value);
        close_object();
      } else {
        expr(*part.expr());
      }
    }
    close_array();
  }
  void expr_fields(const Expr::BoolLiteral& k) {
    key("value");
    boolean(k.value);
  }
  void expr_fields(const Expr::NoneLiteral&) {}
  void expr_fields(const Expr::Name& k) {
    key("id");
    string(k.id);
  }
  void expr_fields(const Expr::Binary& k) {
    key("left");
    expr(*k.left);
    key("op");
    string(binop_name(k.op));
    key("right");
    expr(*k.right);
  }
  void expr_fields(const Expr::Unary& k) {
    key("op");
    string(unaryop_name(k.op));
    key("operand");
    expr(*k.operand);
  }
  // A chain stays flat: a < b < c has a as left and two comparisons, < with b and < with c. The
  // operators share binop_name with the binary expressions.
  void expr_fields(const Expr::Compare& k) {
    key("left");
    expr(*k.left);
    key("comparisons");
    open_array();
    for (const auto& [op, right] : k.comparisons) {
      element();
      open_object();
      key("op");
      string(binop_name(op));
      key("right");
      expr(right);
      close_object();
    }
    close_array();
  }
  void expr_fields(const Expr::Call& k) {
    key("func");
    expr(*k.func);
    key("args");
    exprs(k.args);
    key("keywords");
    // Keyword arguments are kept apart from args, so their order relative to the positional ones
    // can be recovered from the spans alone. The name may be null.
    open_array();
    for (const Keyword& kw : k.keywords) {
      element();
      open_object();
      key("kind");
      string("Keyword");
      span(kw.span);
      key("name");
      optional_string(kw.name);
      key("value");
      expr(kw.value);
      close_object();
    }
    close_array();
    key("optional");
    boolean(k.optional);
  }
  void expr_fields(const Expr::Attribute& k) {
    key("value");
    expr(*k.value);
    key("attr");
    string(k.attr);
    key("optional");
    boolean(k.optional);
  }
  void expr_fields(const Expr::Subscript& k) {
    key("value");
    expr(*k.value);
    key("index");
    expr(*k.index);
    key("optional");
    boolean(k.optional);
  }
  // Omitted bounds are null, so xs[1:] has a lower bound and null for upper and step.
  void expr_fields(const Expr::Slice& k) {
    key("lower");
    optional_expr(k.lower.get());
    key("upper");
    optional_expr(k.upper.get());
    key("step");
    optional_expr(k.step.get());
  }
  void expr_fields(const Expr::List& k) {
    key("elements");
    exprs(k.elements);
  }
  void expr_fields(const Expr::Tuple& k) {
    key("elements");
    exprs(k.elements);
  }
  void expr_fields(const Expr::Set& k) {
    key("elements");
    exprs(k.elements);
  }
  void expr_fields(const Expr::Dict& k) {
    key("items");
    open_array();
    for (const DictItem& item : k.items) {
      element();
      open_object();
      // Items have no span; their kind tells a key and value pair from an unpacked mapping. The
      // other branch dereferences the Unpack pointer unchecked, which relies on these being the
      // sole two alternatives.
      if (const auto* kv = item.as<DictItem::KeyValue>()) {
        key("kind");
        string("KeyValue");
        key("key");
        expr(kv->key);
        key("value");
        expr(kv->value);
      } else {
        key("kind");
        string("Unpack");
        key("value");
        expr(item.as<DictItem::Unpack>()->value);
      }
      close_object();
    }
    close_array();
  }
  void expr_fields(const Expr::ListComp& k) { element_and_generators(*k.element, k.generators); }
  void expr_fields(const Expr::SetComp& k) { element_and_generators(*k.element, k.generators); }
  void expr_fields(const Expr::GeneratorExp& k) { element_and_generators(*k.element, k.generators); }
  // Has a key and a value where the other comprehensions have one element, so it cannot use the
  // shared helper.
  void expr_fields(const Expr::DictComp& k) {
    key("key");
    expr(*k.key);
    key("value");
    expr(*k.value);
    key("generators");
    generators(k.generators);
  }
  // Writes into the object already opened by expr(). The parameter element hides the element()
  // method inside this body.
  void element_and_generators(const Expr& element, const std::vector<Comprehension>& gens) {
    key("element");
    expr(element);
    key("generators");
    generators(gens);
  }
  void expr_fields(const Expr::Lambda& k) {
    key("params");
    params(k.params);
    // The body is a single expression object here, whereas a function definition has an array of
    // statements under the same member name.
    key("body");
    expr(*k.body);
  }
  // The test comes first in the output although the source form x if t else y puts it in the
  // middle.
  void expr_fields(const Expr::IfExp& k) {
    key("test");
    expr(*k.test);
    key("body");
    expr(*k.body);
    key("orelse");
    expr(*k.orelse);
  }
  void expr_fields(const Expr::Starred& k) {
    key("value");
    expr(*k.value);
  }
  void expr_fields(const Expr::Await& k) {
    key("value");
    expr(*k.value);
  }
  void expr_fields(const Expr::Yield& k) {
    key("value");
    // A bare yield gives null; the operand of yield from below is required.
    optional_expr(k.value.get());
  }
  void expr_fields(const Expr::YieldFrom& k) {
    key("value");
    expr(*k.value);
  }
  void expr_fields(const Expr::NamedExpr& k) {
    key("target");
    expr(*k.target);
    key("value");
    expr(*k.value);
  }

  std::string out_;
  // Counts the open objects and arrays; newline() indents by two spaces for each, so depth 3 gives
  // six.
  std::size_t depth_ = 0;
  // Describes the innermost open container and is updated by each primitive that writes a value or
  // a bracket. Text appended to out_ directly as a value would leave it stale and misplace a
  // comma.
  bool first_ = true;
};

}  // namespace

int dump_ast(const std::string& path, const std::string& text) {
  return print_parsed(path, text, "nvdump-ast", [](const Module& module) {
    // A fresh writer for each call starts at depth 0 with empty output. Line breaks are written
    // before items and not after them, so the closing brace ends the text and the final newline is
    // added here.
    JsonWriter writer;
    writer.module(module);
    return writer.take() + "\n";
  });
}

}  // namespace nvdump
