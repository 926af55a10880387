// Differential tests against CPython: its tokenize module for layout and
// token boundaries, and float() for the values of float literals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include "lex_test_util.h"
#include "python_oracle.h"

namespace norva {
namespace {

using testing::quoted;
using testing::read_file;
using testing::run_python;

// The norva tokens in the shape cpython_tokens.py prints. A string prefix
// that CPython accepts but this language does not (rb, u, F, ...) is an
// error piece right before the string, and letters no prefix is made of
// (ub) an Identifier: either is merged with the string into one token, as
// CPython reads them, and the prefix's own error is left out.
std::string norva_shape(std::string_view text) {
  const LexOutput out = tokenize(text);
  std::string s;
  const auto& toks = out.tokens;
  for (std::size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    std::size_t start = t.span.start;
    std::size_t end = t.span.end;
    // A refused prefix is an error piece right before its string: CPython
    // reads the two as one STRING token, so they are merged, as above.
    if (has_text_payload(t.kind) && t.kind != TokenKind::Identifier) {
      const auto prefix = std::find_if(out.errors.begin(), out.errors.end(), [&](const LexError& e) {
        return e.span.end == t.span.start && e.message.starts_with("String prefix '");
      });
      if (prefix != out.errors.end()) start = prefix->span.start;
    }
    if (t.kind == TokenKind::Identifier && out.payloads.text(t).size() <= 2 &&
        out.payloads.text(t).find_first_not_of("rRbBuUfF") == std::string::npos && i + 1 < toks.size() &&
        has_text_payload(toks[i + 1].kind) && toks[i + 1].kind != TokenKind::Identifier &&
        toks[i + 1].span.start == t.span.end) {
      end = toks[++i].span.end;
    }
    switch (t.kind) {
      case TokenKind::Newline: s += "Newline"; break;
      case TokenKind::Indent: s += "Indent"; break;
      case TokenKind::Dedent: s += "Dedent"; break;
      case TokenKind::Eof: s += "Eof"; break;
      default: s += "T"; break;
    }
    s += ' ' + std::to_string(start) + ' ' + std::to_string(end) + '\n';
  }
  s += "--\n";
  for (const LexError& e : out.errors) {
    if (!e.message.starts_with("String prefix '")) s += "error: " + e.message + '\n';
  }
  return s;
}

std::vector<std::string> input_files() {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(NORVA_SOURCE_DIR "/tests/lexer/cpython")) {
    if (entry.path().extension() == ".py") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  // Real-world code: a few modules of the interpreter's own library.
  const auto stdlib = run_python("-c 'import sysconfig; print(sysconfig.get_paths()[\"stdlib\"], end=\"\")'");
  if (stdlib) {
    for (const char* name : {"bisect.py", "heapq.py", "textwrap.py", "string.py", "functools.py",
                             "dataclasses.py", "tokenize.py", "ast.py", "argparse.py", "fractions.py",
                             "json/decoder.py", "json/encoder.py", "collections/__init__.py", "shlex.py",
                             "statistics.py", "difflib.py", "enum.py", "inspect.py"}) {
      const std::string path = *stdlib + "/" + name;
      if (fs::exists(path)) files.push_back(path);
    }
  }
  return files;
}

TEST(CPythonDiff, LayoutAndTokenBoundariesMatchTokenize) {
  const std::vector<std::string> files = input_files();
  ASSERT_GE(files.size(), 10u) << "the interpreter's library modules were not found";
  std::string args = quoted(NORVA_SOURCE_DIR "/tests/lexer/cpython_tokens.py");
  for (const std::string& f : files) args += ' ' + quoted(f);
  const auto expected = run_python(args);
  ASSERT_TRUE(expected.has_value()) << "python3 tokenize failed";
  // Split CPython's output into one block per file.
  std::size_t pos = 0;
  for (const std::string& f : files) {
    const std::size_t end = expected->find("--\n", pos);
    ASSERT_NE(end, std::string::npos) << f;
    const std::string theirs = expected->substr(pos, end + 3 - pos);
    pos = end + 3;
    const std::string text = read_file(f);
    const std::string ours = norva_shape(text);
    if (ours != theirs) {
      // Name the first token that differs and where it is in the file.
      std::size_t i = 0;
      while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i]) ++i;
      const std::size_t line_start = ours.rfind('\n', i == 0 ? 0 : i - 1);
      const std::size_t from = line_start == std::string::npos ? 0 : line_start + 1;
      ADD_FAILURE() << f << ": first difference at token line\n  norva:   " << ours.substr(from, ours.find('\n', from) - from)
                    << "\n  CPython: " << theirs.substr(from, theirs.find('\n', from) - from);
    }
  }
}

// Lines far longer than the lexer's slice of text, in every setting a line
// can be in: brackets closed on a later line, a backslash continuation, a
// multi-line string starting at the end of the long line or ending at its
// start, an indented block, a comment at the end, no final line feed.
TEST(CPythonDiff, LongLinesMatchTokenize) {
  auto repeat = [](std::string_view piece, std::size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += piece;
    return s;
  };
  const std::size_t kLong = 70000;
  const std::vector<std::string> texts = {
      "x = [" + repeat("1, 'a', (2, 3), {4: 5}, ", kLong) + "\n  6]\ny = 1\n",
      "x = 1 + " + repeat("2 + ", kLong) + "\\\n    3\nz = 2\n",
      "s = " + repeat("'ab' + ", kLong) + "\"\"\"tail\nmore\n\"\"\" + 'c'\nprint(s)\n",
      "s = '''head\nend''' + " + repeat("'x' + ", kLong) + "'y'\nt = 1\n",
      "if True:\n    v = (" + repeat("a.b(c)[d] - ", kLong) + "e)\nw = 0\n",
      "def f():\n    return " + repeat("g(h) * ", kLong) + "1  # " + repeat("note ", 1000) + "\n",
      "q = {" + repeat("'k': [1, (2,)], ", kLong) + "}",
  };
  std::string args = quoted(NORVA_SOURCE_DIR "/tests/lexer/cpython_tokens.py");
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    paths.push_back(NORVA_BINARY_DIR "/lexer_long_line_" + std::to_string(i) + ".py");
    testing::write_file(paths.back(), texts[i]);
    args += ' ' + testing::quoted(paths.back());
  }
  const auto expected = run_python(args);
  ASSERT_TRUE(expected.has_value()) << "python3 tokenize failed";
  std::size_t pos = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::size_t end = expected->find("--\n", pos);
    ASSERT_NE(end, std::string::npos) << paths[i];
    EXPECT_TRUE(norva_shape(texts[i]) == expected->substr(pos, end + 3 - pos)) << "text " << i << " differs";
    pos = end + 3;
  }
  for (const std::string& path : paths) std::filesystem::remove(path);
}

// Random decimal literals, read by float_value and by CPython's float().
TEST(CPythonDiff, FloatValuesMatchCPythonFloat) {
  std::mt19937_64 rng(20261214);
  auto digits = [&](int max) {
    std::string s;
    const int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(max));
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
  };
  std::vector<std::string> literals;
  for (int i = 0; i < 20000; ++i) {
    std::string lit;
    switch (rng() % 5) {
      case 0: lit = digits(20) + "." + digits(20); break;
      case 1: lit = digits(40) + "e" + std::to_string(static_cast<int>(rng() % 700) - 350); break;
      case 2: lit = "." + digits(30) + "e-" + std::to_string(rng() % 330); break;
      case 3: lit = digits(3) + "." + digits(800); break;  // long digit strings, ties
      default: lit = "0." + std::string(rng() % 320, '0') + digits(25); break;  // subnormals
    }
    literals.push_back(lit);
  }
  std::string input;
  for (const std::string& l : literals) input += l + '\n';
  const std::string in_path = NORVA_BINARY_DIR "/lexer_float_literals.txt";
  testing::write_file(in_path, input);
  const auto out = run_python(
      "-c 'import struct,sys\nfor l in open(sys.argv[1]):\n print(struct.unpack(\"<Q\", "
      "struct.pack(\"<d\", float(l)))[0])' " +
      quoted(in_path));
  ASSERT_TRUE(out.has_value());
  std::istringstream lines(*out);
  std::size_t mismatches = 0;
  for (const std::string& lit : literals) {
    std::uint64_t theirs = 0;
    lines >> theirs;
    const LexOutput lexed = tokenize(lit);
    ASSERT_EQ(lexed.tokens.size(), 3u) << lit;
    ASSERT_EQ(lexed.tokens[0].kind, TokenKind::Float) << lit;
    std::uint64_t ours;
    const double value = lexed.payloads.number(lexed.tokens[0]);
    std::memcpy(&ours, &value, sizeof ours);
    if (ours != theirs && ++mismatches <= 5) ADD_FAILURE() << lit << ": " << ours << " vs CPython " << theirs;
  }
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace norva
