#include "lexer/token.h"

#include <fmt/format.h>

#include "base/debug_text.h"
#include "base/float_text.h"
#include "base/int128_text.h"

namespace norva {
namespace {

constexpr std::string_view kNames[kTokenKindCount] = {
    "False", "None_", "True_", "And", "As", "Assert", "Async", "Await", "Break", "Class",
    "Continue", "Def", "Del", "Elif", "Else", "Except", "Finally", "For", "From", "Global",
    "If", "Import", "In", "Is", "Lambda", "Nonlocal", "Not", "Or", "Pass", "Raise",
    "Return", "Try", "While", "With", "Yield", "Match", "Integer", "Float", "Imaginary",
    "String_", "BytesString", "FString", "Identifier", "Plus", "Minus", "Star", "DoubleStar",
    "Slash", "DoubleSlash", "Percent", "At", "AtEq", "EqEq", "NotEq", "Lt", "LtEq", "Gt",
    "GtEq", "Eq", "PlusEq", "MinusEq", "StarEq", "SlashEq", "DoubleSlashEq", "PercentEq",
    "DoubleStarEq", "AmpEq", "PipeEq", "CaretEq", "ShiftLeftEq", "ShiftRightEq", "ColonEq",
    "Amp", "Pipe", "Caret", "Tilde", "ShiftLeft", "ShiftRight", "Arrow", "QuestionDot",
    "QuestionQuestion", "PipeGt", "LParen", "RParen", "LBracket", "RBracket", "LBrace",
    "RBrace", "Comma", "Colon", "Semicolon", "Dot", "Ellipsis", "Comment", "Newline",
    "Indent", "Dedent", "Eof",
};

// For the payload kinds these are words for the kind itself; a token's
// spelling formats its payload instead (append_token_spelling).
constexpr std::string_view kSpellings[kTokenKindCount] = {
    "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class",
    "continue", "def", "del", "elif", "else", "except", "finally", "for", "from", "global",
    "if", "import", "in", "is", "lambda", "nonlocal", "not", "or", "pass", "raise",
    "return", "try", "while", "with", "yield", "match", "integer", "float", "imaginary",
    "string", "bytes", "f-string", "identifier", "+", "-", "*", "**",
    "/", "//", "%", "@", "@=", "==", "!=", "<", "<=", ">",
    ">=", "=", "+=", "-=", "*=", "/=", "//=", "%=",
    "**=", "&=", "|=", "^=", "<<=", ">>=", ":=",
    "&", "|", "^", "~", "<<", ">>", "->", "?.",
    "??", "|>", "(", ")", "[", "]", "{",
    "}", ",", ":", ";", ".", "...", "#comment", "NEWLINE",
    "INDENT", "DEDENT", "EOF",
};

}  // namespace

std::string_view token_kind_name(TokenKind kind) { return kNames[static_cast<int>(kind)]; }

std::string_view token_kind_spelling(TokenKind kind) { return kSpellings[static_cast<int>(kind)]; }

void append_token_spelling(std::string& out, const Token& token) {
  switch (token.kind) {
    case TokenKind::Integer: append_int128(out, token.integer()); return;
    case TokenKind::Float: append_float_display(out, token.number()); return;
    case TokenKind::Imaginary:
      append_float_display(out, token.number());
      out += 'j';
      return;
    case TokenKind::String_:
      out += '"';
      out += token.text();
      out += '"';
      return;
    case TokenKind::BytesString:
      out += "b\"";
      out += token.text();
      out += '"';
      return;
    case TokenKind::FString:
      out += "f\"";
      out += token.text();
      out += '"';
      return;
    case TokenKind::Identifier: out += token.text(); return;
    default: out += token_kind_spelling(token.kind); return;
  }
}

std::string token_spelling(const Token& token) {
  std::string out;
  append_token_spelling(out, token);
  return out;
}

std::string token_debug(const Token& token) {
  std::string out(token_kind_name(token.kind));
  switch (token.kind) {
    case TokenKind::Integer:
      out += '(';
      append_int128(out, token.integer());
      out += ')';
      break;
    case TokenKind::Float:
    case TokenKind::Imaginary:
      out += '(';
      append_float_debug(out, token.number());
      out += ')';
      break;
    case TokenKind::String_:
    case TokenKind::BytesString:
    case TokenKind::FString:
    case TokenKind::Identifier:
      out += '(';
      append_debug_quoted(out, token.text());
      out += ')';
      break;
    default: break;
  }
  return out;
}

}  // namespace norva
