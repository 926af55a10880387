// libFuzzer target for the WebAssembly emitter: the bytes choose a kernel
// from a small grammar of what the placement analysis admits (int, float
// and bool scalars, a list parameter; if, while, for over ranges and the
// list, try, raise, assert, subscripts, stores, calls of math and of the
// module's own functions), the analysis runs and the emitter emits. Every
// input must end in a module or a refused function, never a crash, and a
// second emission must give the same bytes and refusals. (Validation of
// the modules is the harness's and the driver's part.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "big_stack.h"
#include "codegen_wasm/emit_wasm.h"
#include "parser/parser.h"
#include "wasm/admission.h"

namespace {

// Turns fuzz bytes into the source text of one kernel function and pushes it through parse,
// analysis and two emissions. A single Bytes cursor is passed by reference through block,
// statement and the expression builders, and each choice consumes a byte, so the shape of the
// program follows from how far the cursor has moved. Recursion ends by depth limits or when the
// bytes run out, since later picks then take the first alternative. A broken expectation aborts
// the process, which libFuzzer reports as a crash; unlike the assert macro, this check stays
// active under NDEBUG.
void require(bool ok) {
  if (!ok) std::abort();
}

// Read cursor over the fuzzer's buffer. It does not own the data, so it must not outlive the call
// that supplied it.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Maps the next byte to 0..n-1, so n must not be zero: byte 13 with n = 11 gives 2. After the
  // last byte it returns 0 without advancing, which makes entry 0 of each table the fallback.
  unsigned pick(unsigned n) { return pos_ < size_ ? data_[pos_++] % n : 0; }
  bool more() const { return pos_ < size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The counts passed to pick are written by hand and must match these tables: 8 here, then 5, 11,
// 7, 6 and 6. The two long literals are the limits of a signed 64-bit integer.
const char* const kInts[] = {"a", "n", "0", "1", "-7", "9223372036854775807", "-9223372036854775808", "len(xs)"};
const char* const kFloats[] = {"x", "0.5", "-0.0", "1e308", "math.inf"};
const char* const kIntOps[] = {"+", "-", "*", "//", "%", "<<", ">>", "&", "|", "^", "**"};
const char* const kFloatOps[] = {"+", "-", "*", "/", "//", "%", "**"};
const char* const kCompares[] = {"<", "<=", "==", "!=", ">", ">="};
const char* const kMath[] = {"sqrt", "log", "exp", "sin", "floor", "fabs"};

std::string int_expr(Bytes& b, int depth) {
  // Past depth 4 or at the end of input a leaf ends the recursion; with no bytes left that leaf is
  // "a".
  if (depth > 4 || !b.more()) return kInts[b.pick(8)];
  switch (b.pick(7)) {
    case 0: return "(" + int_expr(b, depth + 1) + " " + kIntOps[b.pick(11)] + " " + int_expr(b, depth + 1) + ")";
    case 1: return "xs[" + int_expr(b, depth + 1) + "]";
    case 2: return "abs(" + int_expr(b, depth + 1) + ")";
    case 3: return "int(" + std::string(kFloats[b.pick(5)]) + ")";
    case 4: return "helper(" + int_expr(b, depth + 1) + ")";
    case 5: return "(" + int_expr(b, depth + 1) + " if " + int_expr(b, depth + 1) + " < a else a)";
    default: return kInts[b.pick(8)];
  }
}

std::string float_expr(Bytes& b, int depth) {
  if (depth > 4 || !b.more()) return kFloats[b.pick(5)];
  switch (b.pick(5)) {
    case 0:
      return "(" + float_expr(b, depth + 1) + " " + kFloatOps[b.pick(7)] + " " + float_expr(b, depth + 1) + ")";
    case 1: return "math." + std::string(kMath[b.pick(6)]) + "(" + float_expr(b, depth + 1) + ")";
    case 2: return "float(" + int_expr(b, depth + 1) + ")";
    case 3: return "(" + int_expr(b, depth + 1) + " / " + int_expr(b, depth + 1) + ")";
    default: return kFloats[b.pick(5)];
  }
}

std::string test_expr(Bytes& b, int depth) {
  std::string t = int_expr(b, depth) + " " + kCompares[b.pick(6)] + " " + int_expr(b, depth);
  // On exhausted input both extensions apply, because pick returns 0: "a < a" grows to "a < a < a"
  // and then to "(a < a < a) and x < x".
  if (b.pick(3) == 0) t += " < " + int_expr(b, depth);
  if (b.pick(3) == 0) t = "(" + t + ") and " + float_expr(b, depth) + " " + kCompares[b.pick(6)] + " x";
  return t;
}

void block(Bytes& b, int depth, int loops, std::string& out);

void statement(Bytes& b, int depth, int loops, std::string& out) {
  const std::string pad(static_cast<std::size_t>(4 * depth), ' ');
  // At depth 5 the choice shrinks to cases 0 to 5, none of which opens a block, so nesting stops
  // there.
  const unsigned kinds = depth < 5 ? 12 : 6;
  switch (b.pick(kinds)) {
    case 0: out += pad + "a = " + int_expr(b, 0) + "\n"; return;
    case 1: out += pad + "x = " + float_expr(b, 0) + "\n"; return;
    case 2: out += pad + "a += " + int_expr(b, 0) + "\n"; return;
    case 3: out += pad + "xs[" + int_expr(b, 0) + "] = " + int_expr(b, 0) + "\n"; return;
    case 4: out += pad + (b.pick(2) ? "raise ValueError(\"v\")\n" : "assert " + test_expr(b, 0) + "\n"); return;
    case 5:
      // loops counts the enclosing loops that a break or continue may target; at 0 a return is
      // written instead.
      if (loops > 0) {
        out += pad + (b.pick(2) ? "break\n" : "continue\n");
      } else {
        out += pad + "return " + int_expr(b, 0) + "\n";
      }
      return;
    case 6:
      out += pad + "if " + test_expr(b, 0) + ":\n";
      block(b, depth + 1, loops, out);
      if (b.pick(2)) {
        out += pad + "else:\n";
        block(b, depth + 1, loops, out);
      }
      return;
    case 7:
      out += pad + "while " + test_expr(b, 0) + ":\n";
      block(b, depth + 1, loops + 1, out);
      return;
    case 8: {
      const char* var = b.pick(2) ? "i" : "a";
      out += pad + "for " + var + " in range(" + int_expr(b, 0) + ", " + int_expr(b, 0) + ", " + int_expr(b, 0) + "):\n";
      block(b, depth + 1, loops + 1, out);
      return;
    }
    case 9:
      out += pad + "for a in xs:\n";
      block(b, depth + 1, loops + 1, out);
      if (b.pick(2)) {
        out += pad + "else:\n";
        // The else branch lies outside the loop body, so it gets the outer count and not loops +
        // 1.
        block(b, depth + 1, loops, out);
      }
      return;
    case 10:
      out += pad + "try:\n";
      // The count restarts at 0, so no break or continue jumps out of the try body to a loop
      // around it; loops opened inside count afresh.
      block(b, depth + 1, 0, out);
      out += pad + (b.pick(2) ? "except (ValueError, IndexError):\n" : "except:\n");
      block(b, depth + 1, loops, out);
      return;
    default: out += pad + "xs = [" + int_expr(b, 0) + "] * " + int_expr(b, 0) + "\n"; return;
  }
}

void block(Bytes& b, int depth, int loops, std::string& out) {
  // At least one statement, as an indented body cannot be empty. Without input this is one "a =
  // a".
  const unsigned n = 1 + b.pick(3);
  for (unsigned k = 0; k < n; ++k) statement(b, depth, loops, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes b(data, size);
  std::string source =
      "import math\nfrom typing import List\n"
      "def helper(v: int) -> int:\n    if v < 0:\n        raise IndexError(\"i\")\n    return v\n"
      "def kernel(a: int, n: int, x: float, xs: List[int]) -> int:\n";
  block(b, 1, 0, source);
  // Indented to match depth 1, this gives every path that falls off the generated block an int
  // result.
  source += "    return a\n";
  fuzz::run_on_big_stack([&] {
    const norva::ParseResult parsed = norva::parse(source);
    // The grammar is meant to yield valid syntax, so a parse error counts as a failure and is not
    // skipped.
    require(parsed.ok());
    const norva::Block& body = parsed.value().body;
    const norva::AdmissionResult analysis = norva::analyze_wasm_admission(body);
    const norva::WasmEmission first = norva::emit_wasm(body, analysis);
    const norva::WasmEmission second = norva::emit_wasm(body, analysis);
    require(first.bytes == second.bytes && first.rejections == second.rejections);
    // The size check covers the 4-byte magic and 4-byte version. The explicit length 4 is needed
    // because the literal starts with a NUL and would otherwise give an empty string.
    require(first.bytes.size() >= 8 && first.bytes.compare(0, 4, std::string("\0asm", 4)) == 0);
  });
  return 0;
}
