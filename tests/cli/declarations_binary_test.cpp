// The declarations `norva compile` writes, used the way a TypeScript user
// uses them: a caller type-checked by `tsc --strict` against the written
// `.d.ts` and the run-time package, then run by Node.js on the written
// module. What type-checks must read the values it was promised, what the
// module exports must all be declared, and the misreadings the old
// declarations invited must be refused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "support/norva_binary.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

const char* const kLibrary = R"(from collections import Counter


class Item:
    def __init__(self, name: str, price: float):
        self.name = name
        self.price = price


def word_lengths(words: list[str]) -> dict[str, int]:
    return {w: len(w) for w in words}


def half(n: int) -> float:
    return n / 2


def power(base: int, exp: int) -> int:
    return base ** exp


def letters(text: str) -> set[str]:
    return set(text)


def pair(a: int, b: str) -> tuple[int, str]:
    return (a, b)


def cheapest(items: list[Item]) -> Item:
    return min(items, key=lambda i: i.price)


def tally(words: list[str]) -> dict[str, int]:
    return dict(Counter(words))


def defaults() -> dict[str, int]:
    return {'width': 3, 'height': 2}


def scale(values: list[float], by: float) -> list[float]:
    return [v * by for v in values]


def lookup(words: list[str], w: str) -> int | None:
    return words.index(w) if w in words else None


LIMIT = 3
first, *rest = ["ab", "c", "d"]
ratio: float
ratio = 0.5
pending: int
for i in range(2):
    seen = i
if LIMIT > 2:
    big = True
)";

class DeclarationsBinaryTest : public testing::TempTreeTest {
 protected:
  void SetUp() override {
    TempTreeTest::SetUp();
    node_ = search_path("node").value_or("");
    ASSERT_FALSE(node_.empty()) << "node is needed by this test";
    ASSERT_TRUE(stat_path(tsc_).ok() && stat_path(tsc_).value().kind != PathKind::Absent)
        << "the npm typescript package is needed by this test (tools/install-deps.sh installs it)";
    put("package.json", "{\"type\": \"module\"}\n");
    ASSERT_TRUE(create_directories(at("node_modules")).ok());
    ASSERT_EQ(::symlink(NORVA_BINARY_DIR "/runtime/node_modules/norva-runtime", at("node_modules/norva-runtime").c_str()),
              0);
    put("lib.nv", kLibrary);
    const ProcessResult r = testing::run_norva(root_, {"compile", "lib.nv"}, {{"NORVA_NO_CACHE", "1"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }

  // tsc over one caller, as a project set up for Node.js would run it.
  ProcessResult tsc(const std::string& caller, bool emit) const {
    std::vector<std::string> args = {tsc_,       "--strict", "--pretty", "false", "--module", "nodenext",
                                     "--target", "es2022",   at(caller)};
    if (!emit) args.push_back("--noEmit");
    auto r = run_process(node_, args, {.capture = true, .cwd = root_});
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : ProcessResult{};
  }

  std::string node_;
  const std::string tsc_ = std::string(NORVA_SOURCE_DIR) + "/node_modules/typescript/bin/tsc";
};

TEST_F(DeclarationsBinaryTest, TypeCheckedCallerReadsTheDeclaredValues) {
  put("main.ts", R"(import { Item, LIMIT, cheapest, first, half, letters, lookup, pair, power, ratio, rest, scale,
  tally, word_lengths, defaults } from "./lib.js";
import { PyDict, PyFloat } from "norva-runtime";

// A dict arrives as a PyDict, or as a plain object when its keys are all
// strings: the caller tells them apart.
function entries<V>(d: PyDict<string, V> | Record<string, V>): string {
  const pairs: [string, V][] = d instanceof PyDict ? [...d.entries()] : Object.entries(d);
  return pairs.map(([k, v]) => `${k}=${v}`).join(",");
}
const lengths = word_lengths(["ab", "ccc"]);
console.log(lengths instanceof PyDict, entries(lengths));
const shape = defaults();
console.log(shape instanceof PyDict, entries(shape), JSON.stringify(shape));
const whole = half(4);
const part = half(3);
console.log(typeof whole, Number(whole), typeof part, Number(part));
const big = power(2, 100);
const small = power(2, 3);
console.log(typeof big, big.toString(), typeof small, small.toString());
const seen = letters("abca");
console.log(seen.has("a"), seen.size);
const [n, s] = pair(1, "x");
console.log(n.toString(), s.toUpperCase());
const item: Item = cheapest([new Item("pen", 2.5), new Item("cap", 0.5)]);
console.log(item.name, Number(item.price));
const scaled = scale([1.5, 2], new PyFloat(2));
console.log(scaled.map((v) => Number(v)).join(","));
console.log(LIMIT, first, rest.join(","), Number(ratio));
const counted = tally(["a", "b", "a"]);
console.log(counted instanceof PyDict, entries(counted));
const found = lookup(["ab", "c"], "c");
console.log(found === null ? "none" : found.toString(), lookup(["ab"], "zz") === null);
)");
  const ProcessResult checked = tsc("main.ts", true);
  ASSERT_TRUE(checked.success()) << checked.out << checked.err << get("lib.d.ts");
  auto ran = run_process(node_, {at("main.js")}, {.capture = true, .cwd = root_});
  ASSERT_TRUE(ran.ok());
  EXPECT_EQ(ran.value().out,
            "true ab=2,ccc=3\n"
            "false width=3,height=2 {\"width\":3,\"height\":2}\n"
            "object 2 number 1.5\n"
            "bigint 1267650600228229401496703205376 number 8\n"
            "true 3\n"
            "1 X\n"
            "cap 0.5\n"
            "3,4\n"
            "3 ab c,d 0.5\n"
            "true a=2,b=1\n"
            "1 true\n")
      << ran.value().err;
}

// What a caller of the old declarations wrote and read `undefined` (or a
// box) from: each is now a type error on its own line.
TEST_F(DeclarationsBinaryTest, MisreadingsAreTypeErrors) {
  put("misread.ts", R"(import { half, lookup, power, word_lengths } from "./lib.js";
const a: number | undefined = word_lengths(["ab"])["ab"];
const b: number = half(4) * 2;
const c: number = power(2, 3) + 1;
const d: number = half(4);
const e: number = lookup(["ab"], "ab");
console.log(a, b, c, d, e);
)");
  const ProcessResult checked = tsc("misread.ts", false);
  EXPECT_FALSE(checked.success());
  for (int line = 2; line <= 6; ++line) {
    EXPECT_NE(checked.out.find("misread.ts(" + std::to_string(line) + ","), std::string::npos)
        << "line " << line << " type-checks:\n"
        << checked.out;
  }
}

// Every name the module exports is declared, and nothing else: a declared
// name the module does not export fails to link in Node.js.
TEST_F(DeclarationsBinaryTest, DeclaredNamesAreTheExportedNames) {
  auto listed = run_process(
      node_, {"--input-type=module", "-e", "console.log(Object.keys(await import('./lib.js')).sort().join('\\n'))"},
      {.capture = true, .cwd = root_});
  ASSERT_TRUE(listed.ok());
  ASSERT_TRUE(listed.value().success()) << listed.value().err;
  std::vector<std::string> exported;
  std::istringstream lines(listed.value().out);
  for (std::string name; std::getline(lines, name);) exported.push_back(name);

  // "export declare <kind> <name>" at the start of a line, one per name.
  std::vector<std::string> declared;
  const std::string dts = get("lib.d.ts");
  std::istringstream dts_lines(dts);
  for (std::string line; std::getline(dts_lines, line);) {
    if (!line.starts_with("export declare ")) continue;
    std::istringstream words(line.substr(15));
    std::string kind;
    std::string name;
    words >> kind >> name;
    name = name.substr(0, name.find_first_of("(:<"));
    if (std::find(declared.begin(), declared.end(), name) == declared.end()) declared.push_back(name);
  }
  std::sort(declared.begin(), declared.end());
  EXPECT_EQ(declared, exported) << dts;
  EXPECT_EQ(std::count(exported.begin(), exported.end(), "pending"), 0);
}

}  // namespace
}  // namespace norva
