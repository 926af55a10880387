// The WASM-admission certificate over real modules and hand-made records
// and bytes: what it records, its text, and every violation the check
// reports, in order.

#include "codegen_wasm/certificate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/thread.h"
#include "codegen_wasm/driver.h"
#include "support/parse.h"

namespace norva {
namespace {

using testing::parse_ok;

// The source order is dot, main, add, while the records come in name order: add is 0, dot is 1 and
// main is 2. The tests below index records by that order. add and dot are admitted; main is the
// function that stays out, so one module gives both kinds of record.
const std::string kModule =
    "def dot(a: List[float], b: List[float]) -> float:\n"
    "    total = 0.0\n"
    "    for i in range(len(a)):\n"
    "        total += a[i] * b[i]\n"
    "    return total\n"
    "\n"
    "def main() -> None:\n"
    "    print('x')\n"
    "\n"
    "def add(x: int, y: int) -> int:\n"
    "    return x + y\n";

// The module's bytes as the compile command has them.
std::string emitted(const Block& module) {
  // The lambda fills this string by reference from the other thread, so it may be returned only
  // once run_thread has finished. If the run fails, the expectation reports it and the string
  // comes back empty.
  std::string bytes;
  EXPECT_TRUE(run_thread("cert-test", std::size_t{64} << 20, [&] { bytes = compile_wasm(module).bytes; }).ok());
  return bytes;
}

// Builds one section as id byte, size byte, payload. The size is a LEB128 number written as a
// single byte, so a payload must stay below 128 bytes: 8 is written as 0x08, but 128 would be
// 0x80, which says that another byte follows.
std::string section(std::uint8_t id, const std::string& payload) {
  return std::string(1, static_cast<char>(id)) + static_cast<char>(payload.size()) + payload;
}
// The length is given because the first byte is NUL: built from the bare literal, the string would
// be empty.
const std::string kHeader("\0asm\1\0\0\0", 8);

TEST(AdmissionCertificate, RecordsAndTextOfARealModule) {
  const Module m = parse_ok(kModule);
  const std::vector<AdmissionRecord> records = build_admission_certificate(m.body);
  // The whole text is compared, so record order, spacing and the missing comma after the last
  // record all count. A rejected function keeps its record, and the None return of main is written
  // as void.
  EXPECT_EQ(admission_certificate_json(records),
            "{\n"
            "  \"pass\": \"wasm-admission\",\n"
            "  \"funcs\": [\n"
            "    {\"name\": \"add\", \"admitted\": true, \"body_in_fragment\": true, \"return\": \"int\", \"params\": "
            "[{\"name\": \"x\", \"ty\": \"int\"}, {\"name\": \"y\", \"ty\": \"int\"}]},\n"
            "    {\"name\": \"dot\", \"admitted\": true, \"body_in_fragment\": true, \"return\": \"float\", \"params\": "
            "[{\"name\": \"a\", \"ty\": \"List[float]\"}, {\"name\": \"b\", \"ty\": \"List[float]\"}]},\n"
            "    {\"name\": \"main\", \"admitted\": false, \"body_in_fragment\": false, \"return\": \"void\", "
            "\"params\": []}\n"
            "  ]\n"
            "}\n");
  // An empty list of violations is the passing result.
  EXPECT_EQ(check_admission_certificate(records, emitted(m.body), m.body), std::vector<std::string>{});

  const Module empty = parse_ok("x = 1\n");
  EXPECT_EQ(admission_certificate_json(build_admission_certificate(empty.body)),
            "{\n  \"pass\": \"wasm-admission\",\n  \"funcs\": [\n  ]\n}\n");
  // With nothing admitted the compiled module is empty, and that is no violation. The same empty
  // bytes are one in the table below, where the records admit two functions.
  EXPECT_EQ(check_admission_certificate({}, emitted(empty.body), empty.body), std::vector<std::string>{});
}

// In both sources the later def is the plain int one, which is the binding Python keeps. The name
// must give one admitted record, and the check, which derives admission again from the same body,
// must agree with it and find the export.
TEST(AdmissionCertificate, ANameDefinedTwiceHasOneRecordAndHolds) {
  for (const char* source : {"async def f(n: int) -> int:\n    return n\n\ndef f(n: int) -> int:\n    return n + 1\n",
                             "def f(s: str) -> str:\n    return s\n\ndef f(n: int) -> int:\n    return n + 1\n"}) {
    SCOPED_TRACE(source);
    const Module m = parse_ok(source);
    const std::vector<AdmissionRecord> records = build_admission_certificate(m.body);
    // Stops the test here if the count is off, since the next line reads the first record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].admitted);
    EXPECT_EQ(check_admission_certificate(records, emitted(m.body), m.body), std::vector<std::string>{});
  }
}

TEST(AdmissionCertificate, Violations) {
  const Module m = parse_ok(kModule);
  const std::vector<AdmissionRecord> good = build_admission_certificate(m.body);
  const std::string bytes = emitted(m.body);
  // The edits below go by position, so the name order has to hold before add is changed at 0 and
  // main at 2.
  ASSERT_EQ(good[0].name, "add");

  // Both flags are cleared so that the record is a consistent rejection. Only the comparison with
  // the module and with its real exports can then show that it is wrong.
  std::vector<AdmissionRecord> flipped = good;
  flipped[0].admitted = false;
  flipped[0].body_in_fragment = false;
  std::vector<AdmissionRecord> claimed = good;  // main claimed admitted with an unlowerable boundary
  claimed[2] = {"main", {{"s", Type::any()}}, Type::any(), true, false};
  // A global export named like a rejected function is no function export.
  const std::string global_main = kHeader + section(7, std::string("\1\4main\3\0", 8));
  // Each row changes the records or the bytes and leaves the other as it was. Bytes that are empty
  // or cannot be parsed give a single violation in place of one per function. The truncated row
  // announces a section of 16 bytes (0x10) and supplies 4.
  const struct {
    const char* what;
    std::vector<AdmissionRecord> records;
    std::string bytes;
    std::vector<std::string> violations;
  } cases[] = {
      {"an admitted record flipped",
       flipped,
       bytes,
       {"function `add`: certificate records REJECTED but re-derivation admits it",
        "function `add`: re-derivation admits it but the certificate does not record it as admitted",
        "function `add`: recorded as REJECTED but present in the emitted WASM exports"}},
      {"a rejected function claimed",
       claimed,
       bytes,
       {"function `main`: certificate records ADMITTED but re-derivation from the module does not admit it "
        "(boundary rejected or body not in the WASM fragment) \xE2\x80\x94 body-in-fragment evidence is checked, "
        "not trusted",
        "function `main`: admitted but param `s` has boundary type `Any` which the admission rule rejects",
        "function `main`: admitted but param `s` boundary type `Any` has NO WASM lowering (to_wasm_type = None) "
        "\xE2\x80\x94 codegen would panic",
        "function `main`: admitted but return type `Any` has no WASM lowering",
        "function `main`: admitted without body-in-fragment evidence",
        "function `main`: admitted but absent from the emitted WASM exports"}},
      {"no export section",
       good,
       kHeader,
       {"function `add`: admitted but absent from the emitted WASM exports",
        "function `dot`: admitted but absent from the emitted WASM exports"}},
      {"empty module", good, "", {"certificate admits 2 function(s) but the emitted WASM is empty"}},
      {"a global export", good, global_main,
       {"function `add`: admitted but absent from the emitted WASM exports",
        "function `dot`: admitted but absent from the emitted WASM exports"}},
      {"a truncated export section",
       good,
       kHeader + std::string("\7\x10\1\3add", 6),
       {"could not parse the WASM export section from the emitted binary"}},
  };
  // The module is the same for every row, and the lists are compared whole, so an extra, missing
  // or reordered violation fails.
  for (const auto& c : cases) {
    EXPECT_EQ(check_admission_certificate(c.records, c.bytes, m.body), c.violations) << c.what;
  }
}

// Tells an unreadable module (nullopt) from a readable one that exports no function (an empty
// list). In the first row the entries are b, a and c; a has kind 3, a global, so b and c remain.
// In the row with a name past its section, the length says 5 and the file does hold abcde, but the
// section ends after ab: the limit is the section's end, not the file's.
TEST(AdmissionCertificate, ExportReader) {
  const struct {
    const char* what;
    std::string bytes;
    std::optional<std::vector<std::string>> names;
  } cases[] = {
      {"functions only, in entry order", kHeader + section(1, "") + section(7, std::string("\3\1b\0\0\1a\3\0\1c\0\1", 13)),
       std::vector<std::string>{"b", "c"}},
      {"no export section", kHeader + section(0, "x"), std::vector<std::string>{}},
      {"too short", std::string("\0asm\1\0\0", 7), std::nullopt},
      {"not a module", "\0wasm\1\0\0\0", std::nullopt},
      {"a section past the end", kHeader + std::string("\1\5\0", 3), std::nullopt},
      {"a name past its section", kHeader + section(7, std::string("\1\5ab", 4)) + "cde\0\0", std::nullopt},
      {"a name not UTF-8", kHeader + section(7, std::string("\1\1\xff\0\0", 5)), std::nullopt},
      {"a kind byte past the end", kHeader + section(7, std::string("\1\1a", 3)), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(wasm_function_exports(c.bytes), c.names) << c.what;
}

// Seven bits come from each byte, the lowest group first: e5 8e 26 is 101 + 14 * 128 + 38 * 16384
// = 624485. Nine bytes fill 63 bits, so the tenth has room for one more.
TEST(AdmissionCertificate, Leb128) {
  const struct {
    std::string bytes;
    std::optional<std::uint64_t> value;
    std::size_t cursor;  // after a successful read
  } cases[] = {
      {std::string("\0", 1), 0, 1},
      {"\x7f", 127, 1},
      {"\xe5\x8e\x26", 624485, 3},
      {"\x80\x01rest", 128, 2},
      {"\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", UINT64_MAX, 10},
      {"\x80\x80\x80\x80\x80\x80\x80\x80\x80\x7f", std::uint64_t{1} << 63, 10},  // only the tenth byte's low bit
      {"\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01", std::nullopt, 0},          // a tenth byte that goes on
      {"\x80\x80", std::nullopt, 0},                                               // runs out
      {"", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    std::size_t cursor = 0;
    EXPECT_EQ(read_leb128_u64(c.bytes, cursor), c.value) << ::testing::PrintToString(c.bytes);
    // Checked for failed reads too: their expected cursor is 0, so a failure leaves it where it
    // started. After 80 01 it stands at 2, before the bytes that follow the number.
    EXPECT_EQ(cursor, c.cursor);
  }
}

}  // namespace
}  // namespace norva
