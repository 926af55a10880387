// The itertools module against CPython 3.11. Keyword arguments are passed
// both ways a caller can: through the keyword protocol generated code uses
// (__pyCallKw) and as a trailing plain object.
import test from "node:test";
import assert from "node:assert/strict";
import { differential, importPkg } from "./lib/harness.mjs";

globalThis.__nvItertools = await importPkg("src/stdlib/itertools.js");
const it = globalThis.__nvItertools;
// L(x) lists an iterator; take(n, x) its first n items (for endless ones).
const setup = `return { it: globalThis.__nvItertools, L: (g) => [...g],
  take: (n, g) => { const out = []; for (let r; out.length < n && !(r = g.next()).done;) out.push(r.value); return out; } };`;
const pySetup = "import itertools as it\nL = list\ntake = lambda n, g: list(it.islice(g, n))";

differential("itertools: infinite and terminating iterators", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["L(it.chain([1, 2], 'ab', pyTuple(3)))", "L(it.chain([1, 2], 'ab', (3,)))"],
    ["L(it.chain())", "L(it.chain())"],
    ["L(it.chain.from_iterable(['ab', [1]]))", "L(it.chain.from_iterable(['ab', [1]]))"],
    ["L(it.chain_from_iterable([[1], [], [2, 3]]))", "L(it.chain.from_iterable([[1], [], [2, 3]]))"],
    ["L(it.chain(new PyDict([[1, 'x'], [2, 'y']])))", "L(it.chain({1: 'x', 2: 'y'}))"],
    ["L(it.chain([1], 5))", "L(it.chain([1], 5))"],
    ["take(4, it.count())", "take(4, it.count())"],
    ["take(3, it.count(10, 5))", "take(3, it.count(10, 5))"],
    ["take(3, __pyCallKw(it.count, [], { step: -2 }))", "take(3, it.count(step=-2))"],
    ["take(3, it.count({ start: 1, step: 2 }))", "take(3, it.count(start=1, step=2))"],
    ["take(4, it.count(0, 0.5))", "take(4, it.count(0, 0.5))"],
    ["take(3, it.count(9007199254740991))", "take(3, it.count(9007199254740991))"],
    ["take(3, it.count(__pyF(1), 1))", "take(3, it.count(1.0, 1))"],
    ["it.count('a')", "it.count('a')"],
    ["__pyCallKw(it.count, [], { begin: 1 })", "it.count(begin=1)"],
    ["__pyCallKw(it.count, [1], { start: 1 })", "it.count(1, start=1)"],
    ["take(7, it.cycle('abc'))", "take(7, it.cycle('abc'))"],
    ["L(it.cycle([]))", "L(it.cycle([]))"],
    ["L(it.repeat('x', 3))", "L(it.repeat('x', 3))"],
    ["L(__pyCallKw(it.repeat, [[1]], { times: 2 }))", "L(it.repeat([1], times=2))"],
    ["L(it.repeat(1, { times: 2 }))", "L(it.repeat(1, times=2))"],
    ["L(it.repeat(1, -4))", "L(it.repeat(1, -4))"],
    ["take(3, it.repeat(null))", "take(3, it.repeat(None))"],
    ["it.repeat()", "it.repeat()"],
    ["L(it.accumulate([1, 2, 3, 4]))", "L(it.accumulate([1, 2, 3, 4]))"],
    ["L(it.accumulate([[1], [2], [3]]))", "L(it.accumulate([[1], [2], [3]]))"],
    ["L(it.accumulate(['a', 'b']))", "L(it.accumulate(['a', 'b']))"],
    ["L(it.accumulate([9007199254740991, 2]))", "L(it.accumulate([9007199254740991, 2]))"],
    ["L(it.accumulate([3, 1, 4, 1, 5], pyMax))", "L(it.accumulate([3, 1, 4, 1, 5], max))"],
    ["L(__pyCallKw(it.accumulate, [[1, 2, 3]], { func: (a, b) => a * b, initial: 10 }))",
      "L(it.accumulate([1, 2, 3], func=lambda a, b: a * b, initial=10))"],
    ["L(it.accumulate([1, 2], { initial: 100 }))", "L(it.accumulate([1, 2], initial=100))"],
    ["L(__pyCallKw(it.accumulate, [[]], { initial: 0 }))", "L(it.accumulate([], initial=0))"],
    ["L(it.accumulate([]))", "L(it.accumulate([]))"],
    ["it.accumulate([1], null, 0)", "it.accumulate([1], None, 0)"],
    ["L(it.takewhile((x) => x < 3, [1, 2, 3, 1]))", "L(it.takewhile(lambda x: x < 3, [1, 2, 3, 1]))"],
    ["L(it.takewhile((x) => x, [[1], [], [2]]))", "L(it.takewhile(lambda x: x, [[1], [], [2]]))"],
    ["L(it.dropwhile((x) => x < 3, [1, 2, 3, 1]))", "L(it.dropwhile(lambda x: x < 3, [1, 2, 3, 1]))"],
    ["L(it.dropwhile((x) => x, [[1], [], [2]]))", "L(it.dropwhile(lambda x: x, [[1], [], [2]]))"],
    ["L(it.filterfalse((x) => x % 2, [1, 2, 3, 4]))", "L(it.filterfalse(lambda x: x % 2, [1, 2, 3, 4]))"],
    ["L(it.filterfalse(null, [0, 1, '', 'a', [], [0]]))", "L(it.filterfalse(None, [0, 1, '', 'a', [], [0]]))"],
    ["L(it.compress('abcdef', [1, 0, 1, 0, 1, 1]))", "L(it.compress('abcdef', [1, 0, 1, 0, 1, 1]))"],
    ["L(it.compress('abc', [[], [0], '']))", "L(it.compress('abc', [[], [0], '']))"],
    ["L(it.compress('abcdef', [1, 1]))", "L(it.compress('abcdef', [1, 1]))"],
    ["L(__pyCallKw(it.compress, [], { data: 'ab', selectors: [0, 1] }))", "L(it.compress(data='ab', selectors=[0, 1]))"],
    ["L(it.starmap(pyPow, [pyTuple(2, 5), [3, 2]]))", "L(it.starmap(pow, [(2, 5), [3, 2]]))"],
    ["L(it.starmap((a, b) => a + b, ['ab', 'cd']))", "L(it.starmap(lambda a, b: a + b, ['ab', 'cd']))"],
    ["L(it.zip_longest('abc', [1]))", "L(it.zip_longest('abc', [1]))"],
    ["L(__pyCallKw(it.zip_longest, ['ab', [1], []], { fillvalue: '-' }))",
      "L(it.zip_longest('ab', [1], [], fillvalue='-'))"],
    ["L(it.zip_longest([1], 'xy', { fillvalue: 0 }))", "L(it.zip_longest([1], 'xy', fillvalue=0))"],
    ["L(it.zip_longest())", "L(it.zip_longest())"],
    ["L(it.zip_longest([], []))", "L(it.zip_longest([], []))"],
    ["it.zip_longest([1], 2)", "it.zip_longest([1], 2)"],
    ["L(it.pairwise('abcd'))", "L(it.pairwise('abcd'))"],
    ["L(it.pairwise([1]))", "L(it.pairwise([1]))"],
    // Stopping early leaves a shared generator open and usable, as in Python.
    ["((s) => [L(it.takewhile((x) => x < 2, s)), L(s)])((function* () { yield* [1, 2, 3, 4]; })())",
      "(lambda s: [L(it.takewhile(lambda x: x < 2, s)), L(s)])(x for x in [1, 2, 3, 4])"],
    ["((s) => { const c = it.chain(s); for (const x of c) break; return L(s); })((function* () { yield* [1, 2, 3]; })())",
      "(lambda s: (lambda c: (next(c), L(s))[1])(it.chain(s)))(x for x in [1, 2, 3])"],
    ["__pyCallKw(it.chain, [[1]], { x: 1 })", "it.chain([1], x=1)"],
    ["__pyCallKw(it.product, [[1]], { x: 1 })", "it.product([1], x=1)"],
  ],
});

differential("itertools: islice", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["L(it.islice('abcdefg', 2))", "L(it.islice('abcdefg', 2))"],
    ["L(it.islice('abcdefg', 2, 4))", "L(it.islice('abcdefg', 2, 4))"],
    ["L(it.islice('abcdefg', 2, null))", "L(it.islice('abcdefg', 2, None))"],
    ["L(it.islice('abcdefg', 0, null, 2))", "L(it.islice('abcdefg', 0, None, 2))"],
    ["L(it.islice('abcdefg', null, null, null))", "L(it.islice('abcdefg', None, None, None))"],
    ["take(3, it.islice(it.count(), 2, null, 3))", "take(3, it.islice(it.count(), 2, None, 3))"],
    ["L(it.islice('abc', 5, 2))", "L(it.islice('abc', 5, 2))"],
    ["L(it.islice('abc', 10))", "L(it.islice('abc', 10))"],
    ["L(it.islice('abcdef', true, 9007199254740993n))", "L(it.islice('abcdef', True, 2**53 + 1))"],
    // What the slice leaves of a shared iterator: up to stop is consumed.
    ["((s) => [L(it.islice(s, 0, 5, 3)), L(s)])(pyIter([0, 1, 2, 3, 4, 5, 6]))",
      "(lambda s: [L(it.islice(s, 0, 5, 3)), L(s)])(iter([0, 1, 2, 3, 4, 5, 6]))"],
    ["((s) => [L(it.islice(s, 0)), L(s)])(pyIter([1, 2]))", "(lambda s: [L(it.islice(s, 0)), L(s)])(iter([1, 2]))"],
    ["((s) => [L(it.islice(s, 1, 2)), L(s)])(pyIter([1, 2, 3]))",
      "(lambda s: [L(it.islice(s, 1, 2)), L(s)])(iter([1, 2, 3]))"],
    ["it.islice([1], -1)", "it.islice([1], -1)"],
    ["it.islice([1], -1, 2)", "it.islice([1], -1, 2)"],
    ["it.islice([1], 0, -2)", "it.islice([1], 0, -2)"],
    ["it.islice([1], 'a')", "it.islice([1], 'a')"],
    ["it.islice([1], 1.5)", "it.islice([1], 1.5)"],
    ["it.islice([1], 0, 2, 0)", "it.islice([1], 0, 2, 0)"],
    ["it.islice([1], 0, 2, -1)", "it.islice([1], 0, 2, -1)"],
    ["it.islice([1], 18446744073709551616n)", "it.islice([1], 2 ** 64)"],
    ["it.islice(5, 2)", "it.islice(5, 2)"],
  ],
});

differential("itertools: combinatorics", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["L(it.product('ab', [1, 2]))", "L(it.product('ab', [1, 2]))"],
    ["L(__pyCallKw(it.product, ['ab'], { repeat: 2 }))", "L(it.product('ab', repeat=2))"],
    ["L(it.product([0, 1], { repeat: 3 }))", "L(it.product([0, 1], repeat=3))"],
    ["L(it.product())", "L(it.product())"],
    ["L(it.product('ab', []))", "L(it.product('ab', []))"],
    ["L(it.product('ab', { repeat: 0 }))", "L(it.product('ab', repeat=0))"],
    ["it.product('ab', { repeat: -1 })", "it.product('ab', repeat=-1)"],
    ["L(it.permutations('abc'))", "L(it.permutations('abc'))"],
    ["L(it.permutations([1, 2, 3, 4], 2))", "L(it.permutations([1, 2, 3, 4], 2))"],
    ["L(__pyCallKw(it.permutations, ['abcd'], { r: 3 }))", "L(it.permutations('abcd', r=3))"],
    ["L(it.permutations('ab', 3))", "L(it.permutations('ab', 3))"],
    ["L(it.permutations('ab', 0))", "L(it.permutations('ab', 0))"],
    // Long enough for every position's index rotation, in full and cut.
    ["L(it.permutations('abcde'))", "L(it.permutations('abcde'))"],
    ["L(it.permutations([1, 2, 3, 4, 5, 6], 4))", "L(it.permutations([1, 2, 3, 4, 5, 6], 4))"],
    ["L(it.permutations([]))", "L(it.permutations([]))"],
    ["it.permutations('ab', -1)", "it.permutations('ab', -1)"],
    ["L(it.combinations('abcd', 2))", "L(it.combinations('abcd', 2))"],
    ["L(it.combinations([0, 1, 2, 3, 4], 3))", "L(it.combinations(range(5), 3))"],
    ["L(it.combinations([0, 1, 2, 3], 5))", "L(it.combinations(range(4), 5))"],
    ["L(it.combinations('abc', 0))", "L(it.combinations('abc', 0))"],
    ["L(it.combinations([], 0))", "L(it.combinations([], 0))"],
    ["it.combinations('abc')", "it.combinations('abc')"],
    ["it.combinations('abc', -1)", "it.combinations('abc', -1)"],
    ["it.combinations('abc', __pyF(2))", "it.combinations('abc', 2.0)"],
    ["L(it.combinations_with_replacement('abc', 2))", "L(it.combinations_with_replacement('abc', 2))"],
    ["L(it.combinations_with_replacement([1, 2], 3))", "L(it.combinations_with_replacement([1, 2], 3))"],
    ["L(it.combinations_with_replacement([], 2))", "L(it.combinations_with_replacement([], 2))"],
    ["L(it.combinations_with_replacement([], 0))", "L(it.combinations_with_replacement([], 0))"],
    ["L(it.combinations_with_replacement('a', 0))", "L(it.combinations_with_replacement('a', 0))"],
    ["it.combinations_with_replacement('a')", "it.combinations_with_replacement('a')"],
  ],
});

differential("itertools: groupby and tee", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["L(it.groupby('aabba'))", "[(k, L(g)) for k, g in it.groupby('aabba')]"],
    ["L(it.groupby([]))", "[(k, L(g)) for k, g in it.groupby([])]"],
    ["L(__pyCallKw(it.groupby, [[1, 3, 2, 4, 5]], { key: (x) => x % 2 }))",
      "[(k, L(g)) for k, g in it.groupby([1, 3, 2, 4, 5], key=lambda x: x % 2)]"],
    ["L(it.groupby(['ab', 'cd', 'e'], { key: pyLen }))", "[(k, L(g)) for k, g in it.groupby(['ab', 'cd', 'e'], key=len)]"],
    ["L(it.groupby([pyTuple(1, 2), pyTuple(1, 2), [1, 2]], { key: (x) => x }))",
      "[(k, L(g)) for k, g in it.groupby([(1, 2), (1, 2), [1, 2]], key=lambda x: x)]"],
    ["L(it.groupby([1, __pyF(1), true, 2]))", "[(k, L(g)) for k, g in it.groupby([1, 1.0, True, 2])]"],
    { js: "L(it.groupby('aab'))", py: "L(it.groupby('aab'))", deviation: "a group is a list, not an iterator",
      expect: "[('a', ['a', 'a']), ('b', ['b'])]" },
    ["it.tee([1, 2, 3]).map(L)", "[L(t) for t in it.tee([1, 2, 3])]"],
    ["it.tee([1, 2], 3).length", "len(it.tee([1, 2], 3))"],
    ["it.tee([1, 2], 0)", "it.tee([1, 2], 0)"],
    ["it.tee([1, 2], -1)", "it.tee([1, 2], -1)"],
    ["((p) => [take(2, p[0]), take(3, p[1]), take(2, p[0])])(it.tee(it.count()))",
      "(lambda p: [take(2, p[0]), take(3, p[1]), take(2, p[0])])(it.tee(it.count()))"],
    ["((p) => [pyNext(p[0]), L(p[1]), L(p[0])])(it.tee('abc'))",
      "(lambda p: [next(p[0]), L(p[1]), L(p[0])])(it.tee('abc'))"],
  ],
});

test("the functions bind keywords through the run-time's keyword protocol", () => {
  for (const name of ["count", "repeat", "zip_longest", "product", "groupby", "accumulate"]) {
    assert.deepEqual(it[name].__pyparams__, [], name);
    assert.equal(it[name].__pyva__, true, name);
    assert.equal(it[name].__pykw__, true, name);
  }
});

test("a loop that leaves one of the module's iterators early does not close it", () => {
  const g = it.count(3);
  for (const x of g) if (x === 4) break;
  const [first] = it.islice(g, 1);
  assert.deepEqual([first, g.next().value], [5, 6]);
  const t = it.tee("abc")[0];
  for (const x of t) break;
  assert.deepEqual([...t], ["b", "c"]);
});
