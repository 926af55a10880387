// The module's sections, indices, globals, exports, data and allocator, as
// WABT's disassembler and Node see them.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "codegen_wasm/emit_wasm.h"
#include "emit_support.h"

namespace norva {
namespace {

using testing::emit_all;
using testing::emit_analysed;
using testing::objdump;
using testing::run_node;
using testing::validation_error;

// Section names in the order wasm-objdump -h lists them.
std::vector<std::string> sections(const std::string& bytes) {
  // Lines that do not look like a section entry, such as the headings of the dump, are skipped. A
  // section with a quoted name is returned as kind and name joined by a colon, as in
  // "Custom:norva.abi".
  std::vector<std::string> out;
  const std::string dump = objdump(bytes, "-h");
  // The middle part has to be lazy. A greedy one would swallow the quoted name, and since that
  // group is optional the match would still succeed, with the name lost.
  static const std::regex line(R"re(^\s*(\w+) start=.*?(?:"([^"]+)")?\s*$)re");
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (!std::regex_match(l, m, line)) continue;
    out.push_back(m[2].matched ? m[1].str() + ":" + m[2].str() : m[1].str());
  }
  return out;
}

// The lines of one section of wasm-objdump -x, without the header line.
std::string section_details(const std::string& bytes, const std::string& name) {
  // Returns the detail lines with a newline after each, or an empty string when the dump has no
  // such section.
  const std::string dump = objdump(bytes);
  // The leading newline ties the name to the start of a line, and the bracket that follows it
  // keeps a longer name with the same beginning from matching.
  const auto start = dump.find("\n" + name + "[");
  if (start == std::string::npos) return "";
  auto end = dump.find("\n", dump.find("\n", start + 1));
  std::string out;
  // Searching from `start + 1` steps over the newline matched above, so this finds the end of the
  // header line and `pos` lands on the first detail line.
  std::size_t pos = dump.find("\n", start + 1) + 1;
  // Detail lines begin with " -"; the first line that does not ends the section.
  while (pos < dump.size() && dump.compare(pos, 2, " -") == 0) {
    end = dump.find("\n", pos);
    out += dump.substr(pos, end - pos) + "\n";
    pos = end + 1;
  }
  return out;
}

// With no function to emit, the Type, Function and Code sections are still present, while Import
// and Data are not. Memory, `__ovf` and `__norva_abi` are exported even so.
TEST(ModuleLayout, NothingAdmittedStillMakesAModule) {
  const auto e = emit_analysed("x = 1\n");
  EXPECT_EQ(validation_error(e.bytes), "");
  EXPECT_EQ(sections(e.bytes),
            (std::vector<std::string>{"Type", "Function", "Memory", "Global", "Export", "Custom:norva.abi", "Code"}));
  EXPECT_EQ(section_details(e.bytes, "Export"),
            " - memory[0] -> \"memory\"\n"
            " - global[0] -> \"__ovf\"\n"
            " - global[1] -> \"__norva_abi\"\n");
  EXPECT_EQ(section_details(e.bytes, "Global"),
            " - global[0] i32 mutable=1 <__ovf> - init i32=0\n"
            " - global[1] i32 mutable=0 <__norva_abi> - init i32=1\n");
}

// The globals and exports of the four combinations of memory use and
// error raising.
TEST(ModuleLayout, GlobalsAndExportsFollowTheFlags) {
  // Globals have no fixed index. The optional ones come first, in the order `__heap_ptr`,
  // `__err_code`, `__err_msg`, and push `__ovf` and `__norva_abi` back, so a host should look them
  // up by export name.
  struct Case {
    const char* source;
    const char* globals;
    const char* exports;
  };
  // Memory use also adds `__alloc` as function 0, which moves `f` to 1. Raising without a message
  // needs neither the heap nor `__err_msg`; a message brings in both. The heap starts right after
  // the static strings: "ab" at 4 has a four-byte length and two bytes, so 10, and "negative"
  // gives 4 + 4 + 8 = 16.
  const Case cases[] = {
      {"def f(n: int) -> int:\n    return n\n",
       " - global[0] i32 mutable=1 <__ovf> - init i32=0\n"
       " - global[1] i32 mutable=0 <__norva_abi> - init i32=1\n",
       " - func[0] <f> -> \"f\"\n - memory[0] -> \"memory\"\n - global[0] -> \"__ovf\"\n"
       " - global[1] -> \"__norva_abi\"\n"},
      {"def f(s: str) -> str:\n    return \"ab\"\n",
       " - global[0] i32 mutable=1 <__heap_ptr> - init i32=10\n"
       " - global[1] i32 mutable=1 <__ovf> - init i32=0\n"
       " - global[2] i32 mutable=0 <__norva_abi> - init i32=1\n",
       " - func[1] <f> -> \"f\"\n - memory[0] -> \"memory\"\n - func[0] <__alloc> -> \"__alloc\"\n"
       " - global[0] -> \"__heap_ptr\"\n - global[1] -> \"__ovf\"\n - global[2] -> \"__norva_abi\"\n"},
      {"def f(n: int) -> int:\n    if n < 0:\n        raise ValueError\n    return n\n",
       " - global[0] i32 mutable=1 <__err_code> - init i32=0\n"
       " - global[1] i32 mutable=1 <__ovf> - init i32=0\n"
       " - global[2] i32 mutable=0 <__norva_abi> - init i32=1\n",
       " - func[0] <f> -> \"f\"\n - memory[0] -> \"memory\"\n - global[0] -> \"__err_code\"\n"
       " - global[1] -> \"__ovf\"\n - global[2] -> \"__norva_abi\"\n"},
      {"def f(n: int) -> int:\n    if n < 0:\n        raise ValueError(\"negative\")\n    return n\n",
       " - global[0] i32 mutable=1 <__heap_ptr> - init i32=16\n"
       " - global[1] i32 mutable=1 <__err_code> - init i32=0\n"
       " - global[2] i32 mutable=1 <__err_msg> - init i32=0\n"
       " - global[3] i32 mutable=1 <__ovf> - init i32=0\n"
       " - global[4] i32 mutable=0 <__norva_abi> - init i32=1\n",
       " - func[1] <f> -> \"f\"\n - memory[0] -> \"memory\"\n - func[0] <__alloc> -> \"__alloc\"\n"
       " - global[0] -> \"__heap_ptr\"\n - global[1] -> \"__err_code\"\n - global[2] -> \"__err_msg\"\n"
       " - global[3] -> \"__ovf\"\n - global[4] -> \"__norva_abi\"\n"},
  };
  for (const Case& c : cases) {
    const auto e = emit_all(c.source);
    EXPECT_EQ(validation_error(e.bytes), "") << c.source;
    EXPECT_EQ(section_details(e.bytes, "Global"), c.globals) << c.source;
    EXPECT_EQ(section_details(e.bytes, "Export"), c.exports) << c.source;
  }
}

// A string is stored as a four-byte little-endian length followed by its bytes, with no terminator
// and no alignment. "ab" fills 4 to 9, "xyz" 10 to 16, and the heap starts at 17. The second "ab"
// shares the first one's address, so two entries serve three raises.
TEST(ModuleLayout, StringsFromAddressFourWithoutPadding) {
  const auto e = emit_all(
      "def f(n: int) -> int:\n"
      "    if n == 1:\n        raise ValueError(\"ab\")\n"
      "    if n == 2:\n        raise ValueError(\"xyz\")\n"
      "    if n == 3:\n        raise ValueError(\"ab\")\n"
      "    return n\n");
  EXPECT_EQ(e.ctx.string_data, (std::vector<std::pair<std::string, std::uint32_t>>{{"ab", 4}, {"xyz", 10}}));
  EXPECT_EQ(e.ctx.data_end, 17u);
  EXPECT_NE(section_details(e.bytes, "Global").find("<__heap_ptr> - init i32=17"), std::string::npos);
  // The static data as the module's memory holds it, and the message that
  // reaches the host: code 1, with __err_msg at "xyz".
  EXPECT_EQ(run_node(e.bytes,
                     "console.log(Buffer.from(e.memory.buffer, 0, 18).toString('hex'));\n"
                     "console.log(call('f', 2n), e.__err_code.value, e.__err_msg.value);"),
            "000000000200000061620300000078797a00\n0 1 10\n");
}

TEST(ModuleLayout, AllocatorGrowsByWholePages) {
  // The `str` parameter makes the module use memory, which is what brings `__alloc` and
  // `__heap_ptr` into it.
  const auto e = emit_all("def f(s: str) -> int:\n    return 0\n");
  ASSERT_EQ(validation_error(e.bytes), "");
  // From 17, a request for 70000 bytes ends at 70017, past the 65536 of one page, so memory grows
  // to two. The start address 17 comes back unrounded, so callers that need alignment must arrange
  // it themselves. The next block begins at 70017 and fits without growth. `pages` reads the
  // buffer anew each time because growing a memory detaches the old one.
  EXPECT_EQ(run_node(e.bytes,
                     "e.__heap_ptr.value = 17;\n"
                     "const pages = () => e.memory.buffer.byteLength / 65536;\n"
                     "console.log(pages(), e.__alloc(70000), pages(), e.__heap_ptr.value, e.__alloc(1), pages());"),
            "1 17 2 70017 70017 2\n");
}

// "log10" sorts before "log2" because the byte '1' is less than '2', although the source uses them
// the other way round. The `**` operator is imported as `math.pow`, a name the source never
// mentions.
TEST(ModuleLayout, MathImportsInByteOrderWithPowForTheOperator) {
  const auto e = emit_analysed(
      "import math\n"
      "def f(x: float) -> float:\n"
      "    return math.log2(x) + math.log10(x) + x ** 2.0\n"
      "def g(n: int) -> int:\n"
      "    return n ** 2\n");
  EXPECT_EQ(validation_error(e.bytes), "");
  // Each import has its own type index, even `log10` and `log2`, which both take one float and
  // return one. The integer power in `g` adds no further import.
  EXPECT_EQ(section_details(e.bytes, "Import"),
            " - func[0] sig=0 <math.log10> <- math.log10\n"
            " - func[1] sig=1 <math.log2> <- math.log2\n"
            " - func[2] sig=2 <math.pow> <- math.pow\n");
}

// Source order fixes function indices and exports; name order places the
// strings.
TEST(ModuleLayout, FunctionsInSourceOrderStringsInNameOrder) {
  // The two names are out of alphabetical order on purpose, so source order and name order give
  // different answers.
  const auto e = emit_all(
      "def zed(n: int) -> int:\n    if n < 0:\n        raise ValueError(\"z\")\n    return n\n"
      "def abc(n: int) -> int:\n    if n < 0:\n        raise ValueError(\"a\")\n    return n\n");
  EXPECT_EQ(e.ctx.func_indices.at("zed"), 1u);
  EXPECT_EQ(e.ctx.func_indices.at("abc"), 2u);
  // "a" is placed first though the source reaches "z" first. It takes four bytes of length and one
  // of text, so "z" follows at 4 + 5 = 9.
  EXPECT_EQ(e.ctx.string_addrs.at("a"), 4u);
  EXPECT_EQ(e.ctx.string_addrs.at("z"), 9u);
  // Forty-five characters cover the first export line, 26 with its newline, and the second up to
  // its arrow.
  EXPECT_EQ(section_details(e.bytes, "Export").substr(0, 45),
            " - func[1] <zed> -> \"zed\"\n - func[2] <abc> ->");
}

// Classes of the module are numbered from 100 in source order, whatever their base: `C` derives
// from `A` yet gets 102, after `B`. The `assert` in `f` is enough to count as raising, although
// none of the three classes is raised.
TEST(ModuleLayout, ErrorCodesOfModuleClassesOnlyWhenSomethingRaises) {
  const std::string classes =
      "class A(ValueError):\n    pass\nclass B(Exception):\n    pass\nclass C(A):\n    pass\n";
  const auto raising = emit_all(classes + "def f(n: int) -> int:\n    assert n > 0\n    return n\n");
  EXPECT_EQ(raising.ctx.error_codes, (std::map<std::string, std::uint32_t>{{"A", 100}, {"B", 101}, {"C", 102}}));
  const auto quiet = emit_all(classes + "def f(n: int) -> int:\n    return n\n");
  EXPECT_TRUE(quiet.ctx.error_codes.empty());
}

// The source mixes an import alias, a math constant, a message string and two functions out of
// name order, so that an unstable order in one of the emitter's tables would have a chance to
// change the bytes.
TEST(ModuleLayout, SameInputSameBytes) {
  const std::string source =
      "import math\nfrom math import sqrt as r\n"
      "def g(x: float, n: int) -> float:\n    return r(x) + math.pi * n\n"
      "def f(s: str, n: int) -> int:\n    if n > 2:\n        raise ValueError(\"big\")\n    return n\n";
  const auto a = emit_all(source);
  const auto b = emit_all(source);
  EXPECT_EQ(a.bytes, b.bytes);
}

}  // namespace
}  // namespace norva
