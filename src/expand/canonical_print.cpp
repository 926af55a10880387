// Canonical printing of statements and match patterns: one statement per
// line, four spaces per block level, no blank lines and no comments.
#include <string>
#include <string_view>

#include "expand/canonical.h"
#include "expand/canonical_internal.h"
#include "expand/messages.h"

namespace norva {
namespace {

using canon::put_expr;
using canon::put_joined;

// The depth is restored on the way out, so nested blocks can share one printer. An empty block
// prints nothing, as no `pass` is supplied here; a block is expected to hold a statement.
void print_block(CanonicalPrinter& p, const Block& block) {
  ++p.indent;
  for (const Stmt& s : block) print_stmt(p, s);
  --p.indent;
}

// A header line ("else:", "try:") followed by its block.
void print_clause(CanonicalPrinter& p, std::string_view header, const Block& block) {
  write_line(p, header);
  print_block(p, block);
}

void put_import_names(const std::vector<ImportName>& names, std::string& out) {
  put_joined(names, out, [&](const ImportName& n) {
    out += n.name;
    if (n.alias) {
      out += " as ";
      out += *n.alias;
    }
  });
}

void put_exprs(CanonicalPrinter& p, const std::vector<Expr>& exprs, std::string& out) {
  put_joined(exprs, out, [&](const Expr& e) { put_expr(p, e, out); });
}

void put_names(const std::vector<std::string>& names, std::string& out) {
  put_joined(names, out, [&](const std::string& n) { out += n; });
}

// Each decorator gets its own line at the current indent, so this must run before the definition's
// header line is written. The order is kept because it decides how the decorators are applied.
void print_decorators(CanonicalPrinter& p, const std::vector<Expr>& decorators) {
  for (const Expr& d : decorators) {
    std::string line = "@";
    put_expr(p, d, line);
    write_line(p, line);
  }
}

// The counterpart of put_expr for match patterns: it recurses over the pattern tree and appends to
// one text, handing embedded values and mapping keys to put_expr.
void put_pattern(CanonicalPrinter& p, const Pattern& pattern, std::string& out) {
  switch (pattern.tag()) {
    case Pattern::Tag::Wildcard: {
      out += '_';
      break;
    }
    case Pattern::Tag::Capture: {
      const auto& k = *pattern.as<Pattern::Capture>();
      out += k.name;
      break;
    }
    case Pattern::Tag::Value: {
      const auto& k = *pattern.as<Pattern::Value>();
      put_expr(p, k.value, out);
      break;
    }
    case Pattern::Tag::DottedValue: {
      const auto& k = *pattern.as<Pattern::DottedValue>();
      put_expr(p, k.value, out);
      break;
    }
    case Pattern::Tag::Class: {
      const auto& k = *pattern.as<Pattern::Class>();
      out += k.name;
      // The parentheses are written even without arguments. A class pattern printed as a bare name
      // would look exactly like a capture, which binds the name instead of testing the class.
      out += '(';
      put_joined(k.args, out, [&](const Pattern& a) { put_pattern(p, a, out); });
      out += ')';
      break;
    }
    case Pattern::Tag::Sequence: {
      const auto& k = *pattern.as<Pattern::Sequence>();
      out += '[';
      put_joined(k.elements, out, [&](const Pattern& e) { put_pattern(p, e, out); });
      out += ']';
      break;
    }
    case Pattern::Tag::Mapping: {
      const auto& k = *pattern.as<Pattern::Mapping>();
      out += '{';
      put_joined(k.entries, out, [&](const auto& entry) {
        put_expr(p, entry.first, out);
        out += ": ";
        put_pattern(p, entry.second, out);
      });
      out += '}';
      break;
    }
    case Pattern::Tag::Or: {
      const auto& k = *pattern.as<Pattern::Or>();
      bool first = true;
      for (const Pattern& alt : k.alternatives) {
        if (!first) out += " | ";
        first = false;
        put_pattern(p, alt, out);
      }
      break;
    }
    case Pattern::Tag::As: {
      const auto& k = *pattern.as<Pattern::As>();
      put_pattern(p, *k.pattern, out);
      out += " as ";
      out += k.name;
      break;
    }
    case Pattern::Tag::Star: {
      const auto& k = *pattern.as<Pattern::Star>();
      out += '*';
      // An unnamed star still needs something after the `*`, so it prints as `*_`.
      out += k.name ? *k.name : std::string("_");
      break;
    }
  }
}

// The lines of one statement kind; `line` is an empty scratch text.
struct StmtPrinter {
  // Held by reference, so the indent, the output and the f-string flag are those of the whole run.
  // The overloads below are chosen by statement kind through visit_kind in print_stmt; a line is
  // built completely before write_line adds it.
  CanonicalPrinter& p;

  void operator()(const Stmt::ExprStmt& s) { line_of(s.value); }
  void operator()(const Stmt::Assign& s) {
    std::string line;
    // Every target is followed by ` = `, so the targets `a` and `b` with the value 1 give `a = b =
    // 1`. Tuple targets come out parenthesized, since put_expr always writes a tuple that way.
    for (const Expr& t : s.targets) {
      put_expr(p, t, line);
      line += " = ";
    }
    put_expr(p, s.value, line);
    write_line(p, line);
  }
  void operator()(const Stmt::AugAssign& s) {
    std::string line;
    put_expr(p, s.target, line);
    line += ' ';
    line += augop_spelling(s.op);
    line += ' ';
    put_expr(p, s.value, line);
    write_line(p, line);
  }
  void operator()(const Stmt::AnnAssign& s) {
    std::string line;
    put_expr(p, s.target, line);
    line += ": ";
    put_expr(p, s.annotation, line);
    // A declaration without a value is a valid statement of its own, `x: int`, and must not gain
    // an ` = `.
    if (s.value) {
      line += " = ";
      put_expr(p, *s.value, line);
    }
    write_line(p, line);
  }
  void operator()(const Stmt::FuncDef& s) {
    print_decorators(p, s.decorators);
    std::string line = s.is_async ? "async def " : "def ";
    line += s.name;
    line += '(';
    line += print_params(p, s.params);
    line += ')';
    if (s.return_annotation) {
      line += " -> ";
      put_expr(p, *s.return_annotation, line);
    }
    line += ':';
    print_clause(p, line, s.body);
  }
  void operator()(const Stmt::ClassDef& s) {
    print_decorators(p, s.decorators);
    std::string line = "class " + s.name;
    // With neither bases nor keywords the parentheses are left out, so `class A():` and `class A:`
    // come out the same when the tree holds nothing between them.
    if (!s.bases.empty() || !s.keywords.empty()) {
      line += '(';
      put_exprs(p, s.bases, line);
      // Bases and keywords are joined separately, so the comma between the two groups is needed
      // only when both have entries.
      if (!s.bases.empty() && !s.keywords.empty()) line += ", ";
      put_joined(s.keywords, line, [&](const Keyword& kw) {
        if (kw.name) {
          line += *kw.name;
          line += '=';
        } else {
          line += "**";
        }
        put_expr(p, kw.value, line);
      });
      line += ')';
    }
    line += ':';
    print_clause(p, line, s.body);
  }
  void operator()(const Stmt::Return& s) { keyword_line("return", s.value); }
  void operator()(const Stmt::If& s) {
    header_with("if ", s.test, s.body);
    // The tree keeps elif clauses apart from the else block, so an `if` nested inside an `else`
    // stays nested and is not folded into an `elif`.
    for (const ElifClause& e : s.elifs) header_with("elif ", e.test, e.body);
    if (s.orelse) print_clause(p, "else:", *s.orelse);
  }
  void operator()(const Stmt::While& s) {
    header_with("while ", s.test, s.body);
    if (s.orelse) print_clause(p, "else:", *s.orelse);
  }
  void operator()(const Stmt::For& s) {
    std::string line = s.is_async ? "async for " : "for ";
    put_expr(p, s.target, line);
    line += " in ";
    put_expr(p, s.iter, line);
    line += ':';
    print_clause(p, line, s.body);
    // The else block is optional rather than merely empty: its absence prints no header at all.
    if (s.orelse) print_clause(p, "else:", *s.orelse);
  }
  void operator()(const Stmt::Break&) { write_line(p, "break"); }
  void operator()(const Stmt::Continue&) { write_line(p, "continue"); }
  void operator()(const Stmt::Pass&) { write_line(p, "pass"); }
  void operator()(const Stmt::Import& s) {
    std::string line = "import ";
    put_import_names(s.names, line);
    write_line(p, line);
  }
  void operator()(const Stmt::ImportSideEffect& s) {
    // Reuses the string literal escaping, so a quote or a backslash in the specifier cannot end
    // the text early.
    write_line(p, "import \"" + escape_string(s.specifier) + "\"");
  }
  void operator()(const Stmt::ImportFrom& s) {
    std::string line = "from ";
    // One dot per level: level 2 with module `pkg` gives `from ..pkg import`, and level 1 with an
    // empty module gives `from . import`. Level 0 adds no dots.
    line.append(s.level, '.');
    line += s.module;
    line += " import ";
    put_import_names(s.names, line);
    write_line(p, line);
  }
  void operator()(const Stmt::Try& s) {
    print_clause(p, "try:", s.body);
    // Handlers keep their source order, because the first one that matches is the one that runs.
    for (const ExceptHandler& h : s.handlers) {
      std::string line = "except";
      if (h.type) {
        line += ' ';
        put_expr(p, *h.type, line);
        // A name is written only after a type, since `as` has nothing to attach to in a bare
        // `except:`.
        if (h.name) {
          line += " as ";
          line += *h.name;
        }
      }
      line += ':';
      print_clause(p, line, h.body);
    }
    if (s.orelse) print_clause(p, "else:", *s.orelse);
    if (s.finalbody) print_clause(p, "finally:", *s.finalbody);
  }
  void operator()(const Stmt::Raise& s) {
    std::string line = "raise";
    if (s.exc) {
      line += ' ';
      put_expr(p, *s.exc, line);
      // The cause is nested under the exception for the same reason: a bare `raise` has no place
      // for `from`.
      if (s.cause) {
        line += " from ";
        put_expr(p, *s.cause, line);
      }
    }
    write_line(p, line);
  }
  void operator()(const Stmt::Assert& s) {
    std::string line = "assert ";
    // A tuple as the condition prints in parentheses, so its commas cannot be mistaken for the one
    // before the message.
    put_expr(p, s.test, line);
    if (s.msg) {
      line += ", ";
      put_expr(p, *s.msg, line);
    }
    write_line(p, line);
  }
  void operator()(const Stmt::Global& s) { names_line("global ", s.names); }
  void operator()(const Stmt::Nonlocal& s) { names_line("nonlocal ", s.names); }
  void operator()(const Stmt::Del& s) {
    std::string line = "del ";
    put_exprs(p, s.targets, line);
    write_line(p, line);
  }
  void operator()(const Stmt::With& s) {
    std::string line = s.is_async ? "async with " : "with ";
    put_joined(s.items, line, [&](const WithItem& item) {
      put_expr(p, item.context, line);
      if (item.target) {
        line += " as ";
        put_expr(p, *item.target, line);
      }
    });
    line += ':';
    print_clause(p, line, s.body);
  }
  void operator()(const Stmt::Match& s) {
    std::string line = "match ";
    put_expr(p, s.subject, line);
    line += ':';
    write_line(p, line);
    // Cases stand one level below `match`, and print_clause adds another for their bodies: with
    // `match` at column 0, `case` starts at column 4 and its statements at column 8.
    ++p.indent;
    for (const MatchCase& c : s.cases) {
      std::string head = "case ";
      put_pattern(p, c.pattern, head);
      if (c.guard) {
        head += " if ";
        put_expr(p, *c.guard, head);
      }
      head += ':';
      print_clause(p, head, c.body);
    }
    --p.indent;
  }

  void line_of(const Expr& e) {
    std::string line;
    put_expr(p, e, line);
    write_line(p, line);
  }
  // An absent value prints the word alone, so `return` and `return None` remain different texts,
  // as they are different trees.
  void keyword_line(std::string_view word, const std::optional<Expr>& value) {
    std::string line(word);
    if (value) {
      line += ' ';
      put_expr(p, *value, line);
    }
    write_line(p, line);
  }
  // Shared by `if`, `elif` and `while`. The word passed in must carry its trailing space, unlike
  // the one for keyword_line, which adds the space itself.
  void header_with(std::string_view word, const Expr& test, const Block& body) {
    std::string line(word);
    put_expr(p, test, line);
    line += ':';
    print_clause(p, line, body);
  }
  void names_line(std::string_view word, const std::vector<std::string>& names) {
    std::string line(word);
    put_names(names, line);
    write_line(p, line);
  }
};

}  // namespace

// Adds the indentation and the newline, so `text` should contain neither. Newlines inside literals
// arrive already escaped as `\n`, which keeps each simple statement on a single line.
void write_line(CanonicalPrinter& printer, std::string_view text) {
  printer.out.append(printer.indent * 4, ' ');
  printer.out += text;
  printer.out += '\n';
}

// The temporary StmtPrinter holds only a reference, so everything it prints lands in `printer`.
// Nested blocks come back here through print_block.
void print_stmt(CanonicalPrinter& printer, const Stmt& stmt) {
  visit_kind(StmtPrinter{printer}, stmt);
}

std::string print_pattern(CanonicalPrinter& printer, const Pattern& pattern) {
  std::string out;
  put_pattern(printer, pattern, out);
  return out;
}

// Parses first and prints only when that succeeds, so no text is produced for a source with
// errors. The statements are printed in order into one printer that starts at depth 0.
CanonicalResult canonicalize(std::string_view text) {
  ParseResult parsed = parse(text);
  if (!parsed.ok()) return std::move(parsed).errors();
  CanonicalPrinter printer;
  // Only an estimate to limit reallocation: canonical layout can be longer or shorter than the
  // input.
  printer.out.reserve(text.size());
  for (const Stmt& s : parsed.value().body) print_stmt(printer, s);
  // Checked once at the end, so several such f-strings still give a single error, and the text
  // printed so far is discarded.
  if (printer.unrepresentable_fstring) {
    return std::vector<ParseError>{ParseError{canon::msg::kUnrepresentableFString, Span{0, text.size()},
                                              {canon::msg::kUnrepresentableFStringNote}}};
  }
  // `out` is a member and not a local variable of its own, so without the move the whole text
  // would be copied into the result.
  return std::move(printer.out);
}

}  // namespace norva
